/*
 * Turns the public tween calls into work for one registry, which holds the running tweens and the
 * shared settings. Value tweens and counters are built by Make, which checks the accessors, cleans
 * the duration, fills in defaults and registers the result; sequences register directly. Nothing
 * moves at creation: values change when Update passes the frame times on. The kill, complete and
 * query calls turn an id or a target into a predicate that the registry tests against its tweens.
 */
#include "platform/tween/TweenManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/tween/TweenCore.h"

namespace quillo::platform {

using detail::Access;
using detail::TweenCore;
using detail::ValueTween;

namespace {

// NaN, infinite and negative durations become 0 instead of being refused, so the tween is still
// made; zero itself is valid and gives no warning.
double SanitizeDuration(float duration, const char* what) {
    if (std::isfinite(duration) && duration >= 0.0f) return duration;
    Log::Warning(fmt::format("Tweens: {} with duration {}; 0 is used", what, duration));
    return 0.0;
}

}  // namespace

TweenManager::TweenManager() : _registry(std::make_unique<detail::TweenRegistry>()) {}

// Defined here because the unique_ptr needs the complete registry type to delete it. Clear drops
// the remaining tweens without firing their callbacks.
TweenManager::~TweenManager() {
    _registry->Clear();
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    _registry->Update(deltaTime, unscaledDeltaTime);
}

namespace {

// A value tween on the registry, or null (with an error logged) when it has nothing to write to.
template <class T>
std::shared_ptr<ValueTween<T>> Make(detail::TweenRegistry& registry, Access<T> access, T value,
                                    float duration, typename ValueTween<T>::Mode mode, const void* key,
                                    const char* what) {
    const bool usable = access.ptr || (access.get && access.set);
    // Blending needs a key because the registry finds the shared group by key and value type; with
    // null keys, unrelated values of one type would land in the same group.
    if (!usable || (mode == ValueTween<T>::Mode::Blend && !key)) {
        Log::Error(fmt::format("Tweens: {} without a target to tween; nothing is done", what));
        return nullptr;
    }
    auto core = std::make_shared<ValueTween<T>>(registry, std::move(access), value,
                                                SanitizeDuration(duration, what), mode, key);
    // The default is copied now, so a later SetDefaultEase leaves this tween as it is.
    core->ease = registry.defaultEase;
    core->target = key;
    registry.Add(core);
    return core;
}

template <class T>
Access<T> Pointer(T* target) {
    Access<T> access;
    access.ptr = target;
    return access;
}

template <class T>
Access<T> Accessors(std::function<T()> get, std::function<void(T)> set) {
    Access<T> access;
    access.get = std::move(get);
    access.set = std::move(set);
    return access;
}

}  // namespace

// The handle's weak pointer does not keep the tween alive, and a null core, from a refused Make,
// becomes an inactive handle.
Tween TweenManager::Wrap(const std::shared_ptr<detail::TweenCore>& core) {
    return core ? Tween(std::weak_ptr<detail::TweenCore>(core)) : Tween();
}

// ---- To and BlendableBy ----

#define QUILLO_TWEEN_FORMS(T)                                                                            \
    Tween TweenManager::To(T* target, T end, float duration) {                                           \
        return Wrap(                                                                                     \
            Make<T>(*_registry, Pointer(target), end, duration, ValueTween<T>::Mode::To, target, "To")); \
    }                                                                                                    \
    Tween TweenManager::To(Getter<T> get, Setter<T> set, T end, float duration) {                        \
        return Wrap(Make<T>(*_registry, Accessors<T>(std::move(get), std::move(set)), end, duration,     \
                            ValueTween<T>::Mode::To, nullptr, "To"));                                    \
    }                                                                                                    \
    Tween TweenManager::BlendableBy(T* target, T change, float duration) {                               \
        return Wrap(Make<T>(*_registry, Pointer(target), change, duration, ValueTween<T>::Mode::Blend,   \
                            target, "BlendableBy"));                                                     \
    }                                                                                                    \
    Tween TweenManager::BlendableBy(const void* key, Getter<T> get, Setter<T> set, T change,             \
                                    float duration) {                                                    \
        return Wrap(Make<T>(*_registry, Accessors<T>(std::move(get), std::move(set)), change, duration,  \
                            ValueTween<T>::Mode::Blend, key, "BlendableBy"));                            \
    }

// Each line defines four members for its type: To and BlendableBy, both by pointer and by
// accessors. A further type needs its line here and matching declarations in the header.
QUILLO_TWEEN_FORMS(float)
QUILLO_TWEEN_FORMS(glm::vec2)
QUILLO_TWEEN_FORMS(glm::vec3)
QUILLO_TWEEN_FORMS(glm::vec4)

#undef QUILLO_TWEEN_FORMS

// ---- counters ----

Tween TweenManager::Counter(float from, float to, float duration, std::function<void(float)> onUpdate) {
    Access<float> access;
    // Make insists on a getter, so this one returns the fixed start; an absent onUpdate likewise
    // becomes an empty function, and the counter still runs.
    access.get = [from] { return from; };
    access.set = onUpdate ? std::move(onUpdate) : [](float) {};
    auto core = Make<float>(*_registry, std::move(access), to, duration, ValueTween<float>::Mode::To, nullptr,
                            "Counter");
    if (core) {
        // Set after Make has registered the tween, which is in time because start values are taken
        // in a later Update. Linear replaces the default ease that Make copied.
        core->from = from;
        core->ease = Ease::Linear;
    }
    return Wrap(core);
}

Tween TweenManager::Counter(int from, int to, float duration, std::function<void(int)> onUpdate) {
    // Counted in double so that every int is exact, then rounded to the nearest whole number.
    Access<double> access;
    access.get = [from] { return static_cast<double>(from); };
    if (onUpdate)
        access.set = [onUpdate = std::move(onUpdate)](double v) {
            // lround takes halves away from zero: counting from 0 to 10, a quarter of the way is
            // 2.5 and arrives as 3, while -2.5 would arrive as -3.
            onUpdate(static_cast<int>(std::lround(v)));
        };
    else
        access.set = [](double) {};
    auto core = Make<double>(*_registry, std::move(access), static_cast<double>(to), duration,
                             ValueTween<double>::Mode::To, nullptr, "Counter");
    if (core) {
        core->from = static_cast<double>(from);
        core->ease = Ease::Linear;
    }
    return Wrap(core);
}

// ---- sequences ----

Sequence TweenManager::CreateSequence() {
    // The registry's default ease is not applied here: the SequenceCore constructor sets Linear,
    // so a sequence starts out without easing.
    auto core = std::make_shared<detail::SequenceCore>(*_registry);
    _registry->Add(core);
    return Sequence(std::weak_ptr<TweenCore>(core));
}

// ---- kill and complete ----

int TweenManager::Kill(const TweenId& id, bool complete) {
    if (id.IsEmpty()) return 0;
    return _registry->KillMatching([&id](const TweenCore& c) { return c.id == id; }, complete);
}

int TweenManager::KillTarget(const void* target, bool complete) {
    // Counters, sequences and accessor tweens made without a key start with a null target, so
    // letting null through would match those.
    if (!target) return 0;
    return _registry->KillMatching([target](const TweenCore& c) { return c.target == target; }, complete);
}

int TweenManager::Complete(const TweenId& id) {
    return Kill(id, true);
}

int TweenManager::CompleteTarget(const void* target) {
    return KillTarget(target, true);
}

int TweenManager::KillAll(bool complete) {
    return _registry->KillMatching([](const TweenCore&) { return true; }, complete);
}

bool TweenManager::IsTweening(const TweenId& id) const {
    if (id.IsEmpty()) return false;
    return _registry->AnyMatching([&id](const TweenCore& c) { return c.id == id; });
}

bool TweenManager::IsTargetTweening(const void* target) const {
    if (!target) return false;
    return _registry->AnyMatching([target](const TweenCore& c) { return c.target == target; });
}

// ---- settings ----

void TweenManager::SetCapacity(int tweens, int sequences) {
    // Capacity grows by doubling, and 0 doubled stays 0, so the floor is 1. Lowering it below the
    // running count ends nothing here.
    _registry->tweenCapacity = std::max(1, tweens);
    _registry->sequenceCapacity = std::max(1, sequences);
}

int TweenManager::TweenCapacity() const {
    return _registry->tweenCapacity;
}
int TweenManager::SequenceCapacity() const {
    return _registry->sequenceCapacity;
}
int TweenManager::ActiveTweens() const {
    return _registry->tweenCount;
}
int TweenManager::ActiveSequences() const {
    return _registry->sequenceCount;
}

void TweenManager::SetDefaultEase(Ease ease) {
    _registry->defaultEase = ease;
}
Ease TweenManager::DefaultEase() const {
    return _registry->defaultEase;
}

}  // namespace quillo::platform
