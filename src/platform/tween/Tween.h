#pragma once
// Handles to running tweens and sequences. A handle never owns what it names: the manager does. Once
// the tween has finished or was killed the handle turns inactive and every call on it does nothing, so
// a handle kept in a component can never dangle.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/tween/Ease.h"

namespace quillo::platform {

class Object;

namespace detail {
class TweenCore;
class SequenceCore;
}  // namespace detail

// How the loops of a tween follow each other: Restart jumps back to the start values, Yoyo runs every
// second loop backwards.
enum class LoopType { Restart, Yoyo };

// Normal tweens run on the scaled frame time and stop while the game's time scale is 0; Unscaled ones
// run on real time (pause menus, fades during a slowed game).
enum class UpdateType { Normal, Unscaled };

// A tween's id for Kill, Complete and IsTweening: a number or a text. The number 5 and the text "5" are
// different ids. An empty id matches nothing.
class TweenId {
public:
    TweenId() = default;
    TweenId(int value) : _value(value) {}                                    // NOLINT: implicit on purpose
    TweenId(const char* value) : _value(std::string(value ? value : "")) {}  // NOLINT
    TweenId(std::string value) : _value(std::move(value)) {}                 // NOLINT
    TweenId(std::string_view value) : _value(std::string(value)) {}          // NOLINT

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(_value); }
    bool operator==(const TweenId& other) const = default;
    // For log texts: the number, the text, or "(none)".
    std::string ToString() const;

private:
    std::variant<std::monostate, int, std::string> _value;
};

// The untyped part of a handle; Tween and Sequence add the chaining setters.
class TweenHandle {
public:
    TweenHandle() = default;

    // True while the tween exists: not finished, not killed.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // True while it is active, not paused and not waiting inside a sequence that is paused.
    bool IsPlaying() const;
    bool IsSequence() const;
    // True once it started: its delay passed and it took its start values.
    bool HasStarted() const;

    // Seconds of one loop (without the delay), or of all loops; an endless tween reports -1 for all.
    float Duration(bool includeLoops = false) const;
    // Seconds since it was first updated, delay included.
    float Elapsed() const;
    TweenId Id() const;
    const void* Target() const;

    // Ends the tween. With complete, it first jumps to its end values and fires OnComplete (as
    // Complete); without, it stays where it is and OnComplete does not fire. OnKill fires in both cases.
    void Kill(bool complete = false);
    // Jumps to the end values, runs every callback of a sequence it skips, fires OnComplete, then ends
    // the tween (OnKill). An endless tween jumps to the end of the loop it is in (for Yoyo, of the next
    // forward loop) and ends there.
    void Complete();
    void Pause();
    void Play();

protected:
    explicit TweenHandle(std::weak_ptr<detail::TweenCore> core) : _core(std::move(core)) {}

    void DoSetEase(Ease ease);
    void DoSetDelay(float seconds);
    void DoSetLoops(int loops, LoopType type);
    void DoSetRelative(bool relative);
    void DoSetUpdate(UpdateType type);
    void DoSetId(TweenId id);
    void DoSetTarget(const void* target);
    void DoSetLink(std::weak_ptr<const void> life);
    void DoSetLink(const Object& owner);
    enum class Hook { Start, Update, StepComplete, Complete, Kill };
    void DoSetHook(Hook hook, std::function<void()> callback);

    std::shared_ptr<detail::TweenCore> Lock() const { return _core.lock(); }

    std::weak_ptr<detail::TweenCore> _core;

    friend class TweenManager;
    friend class Sequence;
};

// The setters return the handle itself so that they chain:
//   tweens.To(&alpha, 1.0f, 0.3f).SetEase(Ease::InOutQuad).SetId("Fade").OnComplete(done);
template <class Self>
class BasicTween : public TweenHandle {
public:
    BasicTween() = default;

    Self& SetEase(Ease ease) {
        DoSetEase(ease);
        return self();
    }
    // Waits this long before starting (once, not before every loop). Only before it started.
    Self& SetDelay(float seconds) {
        DoSetDelay(seconds);
        return self();
    }
    // loops: 1 plays once, n plays n times, -1 (any negative) repeats until killed.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        DoSetLoops(loops, type);
        return self();
    }
    // The end value is taken as a change from the start value instead. Only before it started.
    Self& SetRelative(bool relative = true) {
        DoSetRelative(relative);
        return self();
    }
    Self& SetUpdate(UpdateType type) {
        DoSetUpdate(type);
        return self();
    }
    Self& SetId(TweenId id) {
        DoSetId(std::move(id));
        return self();
    }
    // The key KillTarget, CompleteTarget and IsTargetTweening find it by. A tween made on a pointer has
    // that pointer as its target until this changes it.
    Self& SetTarget(const void* target) {
        DoSetTarget(target);
        return self();
    }
    // Ties the tween to an owner's life: once the owner is gone the tween is killed before it would
    // write again, without firing any callback (they would reach a dead owner).
    Self& SetLink(std::weak_ptr<const void> life) {
        DoSetLink(std::move(life));
        return self();
    }
    Self& SetLink(const Object& owner) {
        DoSetLink(owner);
        return self();
    }

    // Once, when the delay has passed and the start values were taken.
    Self& OnStart(std::function<void()> f) {
        DoSetHook(Hook::Start, std::move(f));
        return self();
    }
    // After every update that moved it.
    Self& OnUpdate(std::function<void()> f) {
        DoSetHook(Hook::Update, std::move(f));
        return self();
    }
    // At the end of every loop.
    Self& OnStepComplete(std::function<void()> f) {
        DoSetHook(Hook::StepComplete, std::move(f));
        return self();
    }
    // When it reaches its end (never for an endless tween, unless Complete is called).
    Self& OnComplete(std::function<void()> f) {
        DoSetHook(Hook::Complete, std::move(f));
        return self();
    }
    // When it ends for whatever reason: finished, killed or completed.
    Self& OnKill(std::function<void()> f) {
        DoSetHook(Hook::Kill, std::move(f));
        return self();
    }

protected:
    explicit BasicTween(std::weak_ptr<detail::TweenCore> core) : TweenHandle(std::move(core)) {}

private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public BasicTween<Tween> {
public:
    Tween() = default;

private:
    explicit Tween(std::weak_ptr<detail::TweenCore> core) : BasicTween(std::move(core)) {}
    friend class TweenManager;
};

// A timeline of tweens and callbacks. Build it before its first update; a tween added to it stops being
// updated on its own and follows the sequence's time (its own SetUpdate and Pause no longer matter, and
// its delay and loops are fixed; an endless one plays once). Times are seconds from the sequence's
// start; what sits at the same time runs in the order it was added. Restart loops rewind the tweens to
// their start values and run the callbacks again; Yoyo loops run the timeline backwards, passing the
// callbacks again on the way back. The timeline runs linearly: SetEase has no effect on a sequence.
class Sequence : public BasicTween<Sequence> {
public:
    Sequence() = default;

    // At the current end of the sequence.
    Sequence& Append(const TweenHandle& tween);
    // At the same time as the tween added last by Append, Join or Insert (0 when there is none).
    Sequence& Join(const TweenHandle& tween);
    // At the given time; the sequence grows when the tween ends beyond its end.
    Sequence& Insert(float atTime, const TweenHandle& tween);
    // Empty time at the end.
    Sequence& AppendInterval(float seconds);
    // A callback at the current end; it runs when the timeline passes that point.
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

private:
    explicit Sequence(std::weak_ptr<detail::TweenCore> core) : BasicTween(std::move(core)) {}
    friend class TweenManager;
};

}  // namespace quillo::platform
