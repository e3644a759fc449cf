/*
 * Builds a curve from circle arcs and lines through given points and looks up position and
 * direction by distance. Build makes one stretch per neighbouring pair and measures each into a
 * table of arc lengths, with running totals for the points. Evaluate goes the other way: it finds
 * the stretch, then the table step, then the parameter t, and asks the stretch's arcs for the
 * point and derivative. Each Build replaces all earlier data, and a curve with fewer than two
 * points has no stretches and zero length.
 */
#include "platform/spline/SplineCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace quillo::platform {
namespace {

// Below this sine of the turn at the middle point, three points count as lying on a line.
constexpr float kCollinearSine = 1e-4f;

// Smooth blend weight from the first circle (t = 0) to the second (t = 1), and its derivative.
float Blend(float t) {
    // The slope is zero at both ends, so a stretch leaves its first point along the first circle
    // and reaches its last along the second. The next stretch starts on that same circle, which
    // keeps the direction continuous at the shared point.
    return t * t * (3.0f - 2.0f * t);
}
float BlendDerivative(float t) {
    return 6.0f * t * (1.0f - t);
}

// Five-point Gauss-Legendre nodes and weights on [-1, 1].
constexpr std::array<float, 5> kGaussNodes = {0.0f, -0.5384693101f, 0.5384693101f, -0.9061798459f,
                                              0.9061798459f};
constexpr std::array<float, 5> kGaussWeights = {0.5688888889f, 0.4786286705f, 0.4786286705f, 0.2369268851f,
                                                0.2369268851f};

}  // namespace

glm::vec3 SplineCurve::Arc::At(float t) const {
    // At t = 0 the circle form gives centre + u, which is from. Its speed is constant at angle
    // times the radius, which Build relies on for stretches with a single arc.
    if (straight) return from + (to - from) * t;
    const float a = angle * t;
    return centre + std::cos(a) * u + std::sin(a) * v;
}

glm::vec3 SplineCurve::Arc::Derivative(float t) const {
    if (straight) return to - from;
    const float a = angle * t;
    return angle * (std::cos(a) * v - std::sin(a) * u);
}

glm::vec3 SplineCurve::Stretch::At(float t) const {
    if (hasFirst && hasSecond) {
        const glm::vec3 a = first.At(t);
        return a + Blend(t) * (second.At(t) - a);
    }
    return hasFirst ? first.At(t) : second.At(t);
}

glm::vec3 SplineCurve::Stretch::Derivative(float t) const {
    // Product rule: the last term comes from the changing weight acting on the gap between the two
    // arcs.
    if (hasFirst && hasSecond) {
        const glm::vec3 da = first.Derivative(t);
        return da + Blend(t) * (second.Derivative(t) - da) +
               BlendDerivative(t) * (second.At(t) - first.At(t));
    }
    return hasFirst ? first.Derivative(t) : second.Derivative(t);
}

SplineCurve::Arc SplineCurve::MakeLine(const glm::vec3& from, const glm::vec3& to) {
    Arc arc;
    arc.straight = true;
    arc.from = from;
    arc.to = to;
    return arc;
}

SplineCurve::Arc SplineCurve::MakeArc(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                      const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 ab = b - a;
    const glm::vec3 ac = c - a;
    const glm::vec3 n = glm::cross(ab, ac);
    const float nn = glm::dot(n, n);
    const float scale = glm::dot(ab, ab) * glm::dot(ac, ac);
    // nn is scale times the squared sine of the angle between ab and ac, so the test does not
    // depend on the size of the triangle. Coinciding points make both sides zero and also give a
    // line, which avoids dividing by zero below.
    if (!(nn > kCollinearSine * kCollinearSine * scale)) return MakeLine(from, to);
    // Circumcentre of the triangle a, b, c.
    const glm::vec3 centre =
        a + (glm::dot(ab, ab) * glm::cross(ac, n) + glm::dot(ac, ac) * glm::cross(n, ab)) / (2.0f * nn);
    Arc arc;
    arc.straight = false;
    arc.from = from;
    arc.to = to;
    arc.centre = centre;
    arc.u = from - centre;
    // Turning by the triangle's normal goes round the circle in the order a, b, c.
    arc.v = glm::cross(glm::normalize(n), arc.u);
    const glm::vec3 d = to - centre;
    float angle = std::atan2(glm::dot(d, arc.v), glm::dot(d, arc.u));
    // atan2 gives at most half a turn either way, while the sweep must run forward from u towards
    // v. An angle of -90 degrees therefore becomes 270, the long way round through the circle.
    if (angle < 0.0f) angle += 2.0f * std::numbers::pi_v<float>;
    arc.angle = angle;
    return arc;
}

float SplineCurve::ArcLength(const Stretch& stretch, float t0, float t1) {
    // The weights add up to 2, the width of [-1, 1], so half scales the sum to the width of [t0,
    // t1].
    const float half = 0.5f * (t1 - t0);
    const float mid = 0.5f * (t0 + t1);
    float sum = 0.0f;
    for (size_t i = 0; i < kGaussNodes.size(); ++i)
        sum += kGaussWeights[i] * glm::length(stretch.Derivative(mid + half * kGaussNodes[i]));
    return sum * half;
}

void SplineCurve::Build(std::span<const glm::vec3> points) {
    _points.assign(points.begin(), points.end());
    _stretches.clear();
    _pointDistance.assign(_points.size(), 0.0f);
    _length = 0.0f;
    if (_points.size() < 2) return;

    const size_t count = _points.size();
    _stretches.resize(count - 1);
    for (size_t i = 0; i + 1 < count; ++i) {
        Stretch& s = _stretches[i];
        const glm::vec3& p = _points[i];
        const glm::vec3& q = _points[i + 1];
        // With four points, the first stretch has only a second circle, the middle one blends two,
        // and the last has only a first. Two points alone give neither, so the line below is used.
        if (i >= 1) {
            s.first = MakeArc(_points[i - 1], p, q, p, q);
            s.hasFirst = true;
        }
        if (i + 2 < count) {
            s.second = MakeArc(p, q, _points[i + 2], p, q);
            s.hasSecond = true;
        }
        if (!s.hasFirst && !s.hasSecond) {
            s.first = MakeLine(p, q);
            s.hasFirst = true;
        }
        s.start = _length;
        s.table[0] = 0.0f;
        if (p == q) {
            s.table.fill(0.0f);
        } else if (s.hasFirst != s.hasSecond) {
            // A single circle or line runs at constant speed: its table is exactly proportional.
            const Arc& arc = s.hasFirst ? s.first : s.second;
            const float total = arc.straight ? glm::length(q - p) : arc.angle * glm::length(arc.u);
            for (int k = 1; k <= kSteps; ++k)
                s.table[k] = total * static_cast<float>(k) / kSteps;
        } else {
            // Each entry adds the length of one sixteenth of the parameter range to the entry
            // before, so the table never decreases, as the binary search in Evaluate needs.
            for (int k = 1; k <= kSteps; ++k)
                s.table[k] = s.table[k - 1] +
                             ArcLength(s, static_cast<float>(k - 1) / kSteps, static_cast<float>(k) / kSteps);
        }
        s.length = s.table[kSteps];
        _length += s.length;
        // Stretches of length 2 and 3 give point distances 0, 2 and 5.
        _pointDistance[i + 1] = _length;
    }
}

float SplineCurve::PointDistance(size_t index) const {
    // Without this test, size() - 1 would wrap round for an empty vector.
    if (_pointDistance.empty()) return 0.0f;
    return _pointDistance[std::min(index, _pointDistance.size() - 1)];
}

SplineCurve::Sample SplineCurve::Evaluate(float s) const {
    Sample out;
    if (_points.empty()) return out;
    if (_stretches.empty()) {
        out.position = _points.front();
        return out;
    }
    if (!(s > 0.0f)) s = 0.0f;  // also catches NaN
    s = std::min(s, _length);
    // The last stretch starting at or before s (zero-length stretches are passed over, since the
    // stretch after one starts at the same length).
    auto it = std::upper_bound(_stretches.begin(), _stretches.end(), s,
                               [](float value, const Stretch& st) { return value < st.start; });
    // With starts 0, 2, 2, 5 and s = 2, the search stops at 5 and the third stretch is taken, not
    // the empty second one.
    const Stretch& st = it == _stretches.begin() ? _stretches.front() : *(it - 1);
    float t = 0.0f;
    if (st.length > 0.0f) {
        const float local = std::clamp(s - st.start, 0.0f, st.length);
        auto k = std::upper_bound(st.table.begin(), st.table.end(), local);
        // At the full length the search runs off the table and returns 17; holding it to 16
        // selects the last step.
        size_t hi = std::min<size_t>(static_cast<size_t>(k - st.table.begin()), kSteps);
        if (hi == 0) hi = 1;
        const size_t lo = hi - 1;
        const float span = st.table[hi] - st.table[lo];
        const float frac = span > 0.0f ? (local - st.table[lo]) / span : 0.0f;
        const float t0 = static_cast<float>(lo) / kSteps;
        // Example: entries 4 and 5 hold 1.0 and 1.5, and local is 1.2. Then frac is 0.4 and t is
        // 4.4 / 16 = 0.275.
        t = (static_cast<float>(lo) + std::clamp(frac, 0.0f, 1.0f)) / kSteps;
        if (st.hasFirst && st.hasSecond) {
            // A blend does not run at constant speed: one Newton step on the arc length within the
            // table step brings the parameter to the distance asked for.
            const float speed = glm::length(st.Derivative(t));
            if (speed > 1e-8f) {
                // error is how far t lies past the wanted distance; dividing by speed turns it
                // into a change of t. An error of 0.02 at speed 4 moves t back by 0.005, and the
                // clamp keeps it inside the table step.
                const float error = st.table[lo] + ArcLength(st, t0, t) - local;
                t = std::clamp(t - error / speed, t0, static_cast<float>(hi) / kSteps);
            }
        }
    }
    out.position = st.At(t);
    const glm::vec3 d = st.Derivative(t);
    const float len = glm::length(d);
    if (len > 1e-8f) out.tangent = d / len;
    return out;
}

}  // namespace quillo::platform
