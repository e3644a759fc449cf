/*
 * Turns calls on handles into reads and changes of the shared core. A handle locks its weak
 * pointer first, and a core that is gone or killed makes the call return a neutral value or do
 * nothing. Ending a tween goes through the core's registry, which fires the callbacks, while
 * setters write fields that later moves read. The sequence builders work out a time on the
 * timeline and leave the checks on the timeline and the added tween to SequenceCore.
 */
#include "platform/tween/Tween.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/tween/TweenCore.h"

namespace quillo::platform {

std::string TweenId::ToString() const {
    if (const int* number = std::get_if<int>(&_value)) return std::to_string(*number);
    if (const std::string* text = std::get_if<std::string>(&_value)) return *text;
    return "(none)";
}

namespace {

// A handle's core when it is still running.
std::shared_ptr<detail::TweenCore> Alive(const std::shared_ptr<detail::TweenCore>& core) {
    return (core && !core->killed) ? core : nullptr;
}

// Timing of a tween is fixed once it runs or belongs to a sequence (the sequence laid out its time).
bool TimingOpen(const detail::TweenCore& core, const char* setting) {
    if (core.parent) {
        Log::Warning(fmt::format("Tweens: {} on a tween inside a sequence; ignored", setting));
        return false;
    }
    // MoveTo sets everMoved even inside the delay, so a tween that is still waiting refuses too.
    if (core.everMoved) {
        Log::Warning(fmt::format("Tweens: {} after the tween started; ignored", setting));
        return false;
    }
    return true;
}

}  // namespace

bool TweenHandle::IsActive() const {
    return Alive(Lock()) != nullptr;
}

bool TweenHandle::IsPlaying() const {
    auto core = Alive(Lock());
    if (!core) return false;
    // Starts at the core itself and climbs, so a pause at whatever depth above a nested tween
    // counts.
    for (const detail::TweenCore* c = core.get(); c; c = c->parent) {
        if (c->paused) return false;
    }
    return true;
}

bool TweenHandle::IsSequence() const {
    auto core = Alive(Lock());
    return core && core->isSequence;
}

bool TweenHandle::HasStarted() const {
    auto core = Alive(Lock());
    return core && core->started;
}

float TweenHandle::Duration(bool includeLoops) const {
    auto core = Alive(Lock());
    if (!core) return 0.0f;
    if (!includeLoops) return static_cast<float>(core->Duration());
    // Has to come before the line below, as Span is infinite here. Span includes the delay, so a
    // delay of 1 with three loops of 2 gives 7 - 1 = 6.
    if (core->EffectiveLoops() < 0) return -1.0f;
    return static_cast<float>(core->Span() - core->delay);
}

float TweenHandle::Elapsed() const {
    auto core = Alive(Lock());
    // A sequence that is rewound moves its tweens to positions below 0, which read as 0 here.
    return core ? static_cast<float>(std::max(core->position, 0.0)) : 0.0f;
}

TweenId TweenHandle::Id() const {
    auto core = Alive(Lock());
    return core ? core->id : TweenId();
}

const void* TweenHandle::Target() const {
    auto core = Alive(Lock());
    return core ? core->target : nullptr;
}

void TweenHandle::Kill(bool complete) {
    // The local shared pointer keeps the core alive while callbacks run, whatever they release.
    auto core = Alive(Lock());
    if (!core) return;
    if (complete)
        core->registry->CompleteAndEnd(*core);
    else
        core->registry->End(*core, false);
}

void TweenHandle::Complete() {
    auto core = Alive(Lock());
    if (core) core->registry->CompleteAndEnd(*core);
}

void TweenHandle::Pause() {
    auto core = Alive(Lock());
    if (!core) return;
    if (core->parent) {
        Log::Warning("Tweens: Pause on a tween inside a sequence has no effect; pause the sequence");
        return;
    }
    core->paused = true;
}

void TweenHandle::Play() {
    auto core = Alive(Lock());
    // Also allowed inside a sequence: a pause set before the tween was added still makes IsPlaying
    // false, and this clears it.
    if (core) core->paused = false;
}

void TweenHandle::DoSetEase(Ease ease) {
    auto core = Alive(Lock());
    if (!core) return;
    if (core->isSequence) {
        Log::Warning("Tweens: SetEase has no effect on a sequence; ease its tweens instead");
        return;
    }
    core->ease = ease;
}

void TweenHandle::DoSetDelay(float seconds) {
    auto core = Alive(Lock());
    if (!core || !TimingOpen(*core, "SetDelay")) return;
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        Log::Warning(fmt::format("Tweens: SetDelay({}) is not a usable delay; 0 is used", seconds));
        seconds = 0.0f;
    }
    core->delay = seconds;
}

void TweenHandle::DoSetLoops(int loops, LoopType type) {
    auto core = Alive(Lock());
    if (!core) return;
    if (core->parent && loops < 0) {
        Log::Warning("Tweens: SetLoops(-1) on a tween inside a sequence; ignored");
        return;
    }
    if (!TimingOpen(*core, "SetLoops")) return;
    // 0 becomes 1, -7 becomes -1 and 3 stays 3.
    core->loops = loops < 0 ? -1 : std::max(loops, 1);
    core->loopType = type;
}

void TweenHandle::DoSetRelative(bool relative) {
    auto core = Alive(Lock());
    if (!core) return;
    // Tests started and not everMoved: the flag is read when the start values are taken, so it can
    // still change during the delay. It moves no times, so a parent does not matter either.
    if (core->started) {
        Log::Warning("Tweens: SetRelative after the tween started; ignored");
        return;
    }
    core->relative = relative;
}

void TweenHandle::DoSetUpdate(UpdateType type) {
    auto core = Alive(Lock());
    if (core) core->updateType = type;
}

void TweenHandle::DoSetId(TweenId id) {
    auto core = Alive(Lock());
    if (core) core->id = std::move(id);
}

void TweenHandle::DoSetTarget(const void* target) {
    auto core = Alive(Lock());
    if (core) core->target = target;
}

void TweenHandle::DoSetLink(std::weak_ptr<const void> life) {
    auto core = Alive(Lock());
    if (!core) return;
    core->link = std::move(life);
    // An expired weak pointer looks the same as one that was never set; this flag tells the two
    // apart.
    core->linked = true;
}

void TweenHandle::DoSetLink(const Object& owner) {
    DoSetLink(owner.LifeToken());
}

void TweenHandle::DoSetHook(Hook hook, std::function<void()> callback) {
    auto core = Alive(Lock());
    if (!core) return;
    // One slot per hook: a second callback for the same hook replaces the first, and an empty one
    // removes it.
    switch (hook) {
        case Hook::Start:
            core->onStart = std::move(callback);
            break;
        case Hook::Update:
            core->onUpdate = std::move(callback);
            break;
        case Hook::StepComplete:
            core->onStepComplete = std::move(callback);
            break;
        case Hook::Complete:
            core->onComplete = std::move(callback);
            break;
        case Hook::Kill:
            core->onKill = std::move(callback);
            break;
    }
}

// ---- Sequence ----

namespace {
// A killed sequence that something still holds passes here; CanChange then refuses it with its own
// warning.
detail::SequenceCore* AsSequence(const std::shared_ptr<detail::TweenCore>& core) {
    return (core && core->isSequence) ? static_cast<detail::SequenceCore*>(core.get()) : nullptr;
}
void WarnEnded(const char* operation) {
    Log::Warning(fmt::format("Tweens: Sequence.{} on a sequence that is not active; ignored", operation));
}
}  // namespace

Sequence& Sequence::Append(const TweenHandle& tween) {
    auto core = Lock();
    // With a duration of 2, a tween of span 3 is placed at 2 and the duration becomes 5.
    if (auto* sequence = AsSequence(core))
        sequence->AddTween(sequence->duration, tween.Lock(), "Append");
    else
        WarnEnded("Append");
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    auto core = Lock();
    // Intervals and callbacks leave lastAddedAt alone, so a Join after AppendInterval still starts
    // with the last tween, not after the gap.
    if (auto* sequence = AsSequence(core))
        sequence->AddTween(sequence->lastAddedAt, tween.Lock(), "Join");
    else
        WarnEnded("Join");
    return *this;
}

Sequence& Sequence::Insert(float atTime, const TweenHandle& tween) {
    auto core = Lock();
    if (auto* sequence = AsSequence(core))
        sequence->AddTween(atTime, tween.Lock(), "Insert");
    else
        WarnEnded("Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto core = Lock();
    auto* sequence = AsSequence(core);
    if (!sequence) {
        WarnEnded("AppendInterval");
    } else if (!std::isfinite(seconds) || seconds < 0.0f) {
        Log::Warning(
            fmt::format("Tweens: Sequence.AppendInterval({}) is not a usable time; ignored", seconds));
    } else if (sequence->CanChange("AppendInterval")) {
        // Nothing is stored for the gap; the end just moves, so the next Append lands later.
        sequence->duration += seconds;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto core = Lock();
    // Takes no time: a tween appended next gets the same time and, being added later, moves after
    // the callback has run.
    if (auto* sequence = AsSequence(core))
        sequence->AddCallback(sequence->duration, std::move(callback));
    else
        WarnEnded("AppendCallback");
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    auto core = Lock();
    if (auto* sequence = AsSequence(core))
        sequence->AddCallback(atTime, std::move(callback));
    else
        WarnEnded("InsertCallback");
    return *this;
}

}  // namespace quillo::platform
