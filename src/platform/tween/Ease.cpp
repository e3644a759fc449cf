/*
 * Turns a tween's progress into its eased share, with the curve formulas taken from the tweeny
 * library. EaseValue settles the ends of the range first and passes only progress strictly between
 * 0 and 1 to Curve, which picks the formula and evaluates it through Run. EaseName is a separate
 * lookup from a curve to its text. Nothing here keeps state, so calls need no order and do not
 * affect each other.
 */
#include "platform/tween/Ease.h"

#include <tweeny/easing.h>

#include <cmath>

namespace quillo::platform {
namespace {

// A template because tweeny gives each curve its own type, with run as a member template and no
// common base to pass by.
template <class Curve>
float Run(const Curve& curve, float t) {
    // Running from 0 to 1 makes the result the share itself: quadraticIn at 0.5 gives 0.25. The
    // ends must stay floats, since run deduces its value type from them and integers would lose
    // the fraction.
    return curve.run(t, 0.0f, 1.0f);
}

// Expects t strictly inside (0, 1), which EaseValue ensures; the results at the ends are not
// corrected here.
float Curve(Ease ease, float t) {
    using E = tweeny::easing;
    // There is no default case, so compilers can warn when a new enumerator has no formula.
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return Run(E::sinusoidalIn, t);
        case Ease::OutSine:
            return Run(E::sinusoidalOut, t);
        case Ease::InOutSine:
            return Run(E::sinusoidalInOut, t);
        case Ease::InQuad:
            return Run(E::quadraticIn, t);
        case Ease::OutQuad:
            return Run(E::quadraticOut, t);
        case Ease::InOutQuad:
            return Run(E::quadraticInOut, t);
        case Ease::InCubic:
            return Run(E::cubicIn, t);
        case Ease::OutCubic:
            return Run(E::cubicOut, t);
        case Ease::InOutCubic:
            return Run(E::cubicInOut, t);
        case Ease::InQuart:
            return Run(E::quarticIn, t);
        case Ease::OutQuart:
            return Run(E::quarticOut, t);
        case Ease::InOutQuart:
            return Run(E::quarticInOut, t);
        case Ease::InQuint:
            return Run(E::quinticIn, t);
        case Ease::OutQuint:
            return Run(E::quinticOut, t);
        case Ease::InOutQuint:
            return Run(E::quinticInOut, t);
        case Ease::InExpo:
            return Run(E::exponentialIn, t);
        case Ease::OutExpo:
            return Run(E::exponentialOut, t);
        case Ease::InOutExpo:
            return Run(E::exponentialInOut, t);
        case Ease::InCirc:
            return Run(E::circularIn, t);
        case Ease::OutCirc:
            return Run(E::circularOut, t);
        case Ease::InOutCirc:
            return Run(E::circularInOut, t);
        case Ease::InElastic:
            return Run(E::elasticIn, t);
        case Ease::OutElastic:
            return Run(E::elasticOut, t);
        case Ease::InOutElastic:
            return Run(E::elasticInOut, t);
        case Ease::InBack:
            return Run(E::backIn, t);
        case Ease::OutBack:
            return Run(E::backOut, t);
        case Ease::InOutBack:
            return Run(E::backInOut, t);
        case Ease::InBounce:
            return Run(E::bounceIn, t);
        case Ease::OutBounce:
            return Run(E::bounceOut, t);
        case Ease::InOutBounce:
            return Run(E::bounceInOut, t);
    }
    // Reached only by a value outside the cases, such as a number cast to Ease; it then runs
    // linearly, 0.4 giving 0.4.
    return t;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // Several of the curves only come close to their ends (the exponential ones miss by about 0.001),
    // so the ends are fixed here rather than left to the formulas.
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    // Positive infinity ends here too, so Curve only sees finite progress.
    if (t >= 1.0f) return 1.0f;
    // The result is not clamped, because the back and elastic curves need to leave [0, 1] to
    // overshoot.
    const float v = Curve(ease, t);
    // A formula that yields NaN or infinity falls back to linear progress, so a tweened value is
    // never multiplied by a non-finite share.
    return std::isfinite(v) ? v : t;
}

// Returns string literals, which live as long as the program: callers may keep the pointer and
// must not free it. The texts are written by hand, so renaming an enumerator does not change its
// name here.
const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InQuint:
            return "InQuint";
        case Ease::OutQuint:
            return "OutQuint";
        case Ease::InOutQuint:
            return "InOutQuint";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InCirc:
            return "InCirc";
        case Ease::OutCirc:
            return "OutCirc";
        case Ease::InOutCirc:
            return "InOutCirc";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
    }
    // A value outside the enumerators still gets a printable text, never null.
    return "Unknown";
}

}  // namespace quillo::platform
