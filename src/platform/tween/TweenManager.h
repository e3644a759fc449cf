#pragma once
// The tweening library: values moved over time towards an end value along an easing curve, timelines
// of them (sequences), and counters. The runtime owns one manager and advances it once per frame in the
// Tweens phase with the scaled and the real frame time; game code reaches it through runtime.tweens().
//
// Tweens start on the first Update after they were made (one made during Update starts on the next):
// that is when they take their start values, so whatever else moved the value in between is respected.
// A tween that reached its end fires OnComplete and then OnKill and is gone; its handle turns inactive.
// Tweens advance in the order they were made, so of two plain tweens on one value the later one wins.
//
// Blendable tweens (BlendableBy) add their change to the value instead of owning it: several of them on
// the same value add up, and a pair of changes that cancel (a button's press +d and release -d) brings
// the value back exactly to where it was, even when the second starts before the first has finished.
// A change that code makes to the value meanwhile is kept and the blendable changes add to it; a plain
// To on the same value sets all of it every frame and so overrides them while it runs.
//
// Capacity: the manager expects up to TweenCapacity() tweens and SequenceCapacity() sequences at once
// (500 and 50 unless set). It never refuses one: going beyond doubles the capacity and logs a warning.

#include <functional>
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace quillo::platform {

namespace detail {
class TweenCore;
class TweenRegistry;
}  // namespace detail

class TweenManager {
public:
    template <class T>
    using Getter = std::function<T()>;
    template <class T>
    using Setter = std::function<void(T)>;

    static constexpr int kDefaultTweenCapacity = 500;
    static constexpr int kDefaultSequenceCapacity = 50;

    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every running tween by the scaled (Normal) or the real (Unscaled) time. Negative or
    // non-finite times count as 0. Calling it from inside a tween callback does nothing.
    void Update(float deltaTime, float unscaledDeltaTime);

    // Moves the value at target to end over duration seconds. The target must outlive the tween (or
    // be killed with KillTarget(target) first); the pointer is the tween's target key. A null target
    // is an error: it is logged and the returned handle is inactive.
    Tween To(float* target, float end, float duration);
    Tween To(glm::vec2* target, glm::vec2 end, float duration);
    Tween To(glm::vec3* target, glm::vec3 end, float duration);
    Tween To(glm::vec4* target, glm::vec4 end, float duration);  // colours (r, g, b, a)
    // The same for a value behind accessors (a scene object's scale, a group's opacity). The tween has
    // no target key until SetTarget gives it one. Missing accessors are an error as above.
    Tween To(Getter<float> get, Setter<float> set, float end, float duration);
    Tween To(Getter<glm::vec2> get, Setter<glm::vec2> set, glm::vec2 end, float duration);
    Tween To(Getter<glm::vec3> get, Setter<glm::vec3> set, glm::vec3 end, float duration);
    Tween To(Getter<glm::vec4> get, Setter<glm::vec4> set, glm::vec4 end, float duration);

    // Adds change to the value over duration seconds, blending with the other blendable tweens on the
    // same value (see above). With accessors, key names the value (usually the object that owns it) and
    // is also the tween's target key.
    Tween BlendableBy(float* target, float change, float duration);
    Tween BlendableBy(glm::vec2* target, glm::vec2 change, float duration);
    Tween BlendableBy(glm::vec3* target, glm::vec3 change, float duration);
    Tween BlendableBy(glm::vec4* target, glm::vec4 change, float duration);
    Tween BlendableBy(const void* key, Getter<float> get, Setter<float> set, float change, float duration);
    Tween BlendableBy(const void* key, Getter<glm::vec2> get, Setter<glm::vec2> set, glm::vec2 change,
                      float duration);
    Tween BlendableBy(const void* key, Getter<glm::vec3> get, Setter<glm::vec3> set, glm::vec3 change,
                      float duration);
    Tween BlendableBy(const void* key, Getter<glm::vec4> get, Setter<glm::vec4> set, glm::vec4 change,
                      float duration);

    // Counts from from to to over duration seconds and hands every update's value to onUpdate; the
    // first value is exactly from and the last exactly to. Counters run linearly unless SetEase says
    // otherwise. The int form rounds to the nearest whole number.
    Tween Counter(float from, float to, float duration, std::function<void(float)> onUpdate);
    Tween Counter(int from, int to, float duration, std::function<void(int)> onUpdate);

    // An empty sequence to build with Append, Join, Insert and the callbacks.
    Sequence CreateSequence();

    // Manager-wide forms of Kill and Complete. They reach tweens inside sequences too: such a tween
    // stops writing (its sequence keeps its timing and goes on with the rest). Each answers how many
    // tweens it ended. An empty id or a null target matches nothing.
    int Kill(const TweenId& id, bool complete = false);
    int KillTarget(const void* target, bool complete = false);
    int Complete(const TweenId& id);
    int CompleteTarget(const void* target);
    int KillAll(bool complete = false);
    // Whether a tween with this id or target is active (running, paused or waiting for its delay).
    bool IsTweening(const TweenId& id) const;
    bool IsTargetTweening(const void* target) const;

    void SetCapacity(int tweens, int sequences);
    int TweenCapacity() const;
    int SequenceCapacity() const;
    // Active tweens (sequences not counted, tweens inside sequences counted) and active sequences.
    int ActiveTweens() const;
    int ActiveSequences() const;

    // The curve of tweens made from now on (OutQuad unless set); counters stay Linear.
    void SetDefaultEase(Ease ease);
    Ease DefaultEase() const;

private:
    static Tween Wrap(const std::shared_ptr<detail::TweenCore>& core);

    std::unique_ptr<detail::TweenRegistry> _registry;
};

}  // namespace quillo::platform
