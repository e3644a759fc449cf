/*
 * Moves tweens through time and holds the running ones. Update advances the unpaused roots, and
 * MoveTo turns a position, delay included, into a loop and a time within it. Scrub or ShowEnd then
 * shows that time: a value tween writes its value, while a sequence calls MoveTo on its children,
 * so nesting repeats the same path. Reaching the end just sets atEnd, and Update ends the root
 * afterwards. Callbacks can kill a core in the middle of a move, so killed is tested before work
 * goes on; killed cores stay in roots until Update compacts them.
 */
#include "platform/tween/TweenCore.h"

#include <fmt/format.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Log.h"

namespace quillo::platform::detail {
namespace {

// A single move never replays more loops than this (a long hitch on a very short endless loop); the
// loops in between are skipped without their callbacks.
constexpr int64_t kMaxLoopsPerMove = 1000;

// Resets a flag when leaving scope, also on an exception thrown by a callback.
class FlagGuard {
public:
    explicit FlagGuard(bool& flag) : _flag(flag) { _flag = true; }
    ~FlagGuard() { _flag = false; }
    // A copy would reset the flag early, while the walk it marks is still running.
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& _flag;
};

float SanitizeDelta(float dt) {
    return (std::isfinite(dt) && dt > 0.0f) ? dt : 0.0f;
}

}  // namespace

// ---- TweenCore ----

int64_t TweenCore::EffectiveLoops() const {
    // Written as a negation so that NaN lands here too. A tween without duration counts as one
    // loop even when set to endless, which keeps its Span finite.
    if (!(Duration() > 0.0)) return 1;
    if (loops < 0) return -1;
    return std::max(loops, 1);
}

double TweenCore::Span() const {
    const int64_t n = EffectiveLoops();
    if (n < 0) return std::numeric_limits<double>::infinity();
    // The delay counts once, not per loop: delay 0.5 with three loops of 2 gives 6.5.
    return delay + std::max(0.0, Duration()) * static_cast<double>(n);
}

double TweenCore::CompletionPosition() const {
    if (EffectiveLoops() >= 0) return Span();
    const double dur = Duration();
    const double p = std::max(0.0, position - delay);
    // Only endless tweens get here, so dur is above 0. With delay 1, dur 2 and position 3.5, p is
    // 2.5 and k is 1: Restart ends at 1 + 2 * 2 = 5. For Yoyo loop 1 runs backwards, so k becomes
    // 2 and the end is 7.
    auto k = static_cast<int64_t>(std::floor(p / dur));
    if (loopType == LoopType::Yoyo && (k & 1)) ++k;
    return delay + static_cast<double>(k + 1) * dur;
}

// Takes an absolute position, not a step. Values below the delay, negative ones included, mean
// "before the start"; values above the span are cut to it. With silent the values are shown but
// the tween's callbacks are skipped.
void TweenCore::MoveTo(double newPosition, bool silent) {
    if (killed) return;
    if (LinkExpired()) {
        registry->End(*this, true);
        return;
    }
    if (std::isnan(newPosition)) newPosition = 0.0;
    const double span = Span();
    if (newPosition > span) newPosition = span;
    everMoved = true;
    // A rearmed tween goes on even at an unchanged position, because what sits at its start is due
    // again.
    if (started && newPosition == position && !rearmed) return;

    const double old = position;
    position = newPosition;
    const bool forward = newPosition >= old;
    bool fresh = false;
    if (!started) {
        // Still waiting: the position is kept but no start value is taken, so changes made to the
        // target during the delay are respected.
        if (newPosition < delay) return;
        started = true;
        fresh = true;
        // Runs before onStart, so a callback that changes the value does not alter the captured
        // start.
        Capture();
        if (!silent && onStart) {
            onStart();
            if (killed) return;
        }
    } else if (forward) {
        // After a silent rewind to the start, the next forward move counts as a new beginning,
        // though onStart does not fire again.
        fresh = rearmed;
    }
    if (forward) rearmed = false;

    const double dur = Duration();
    if (!(dur > 0.0)) {
        // Without duration, reaching the start is reaching the end.
        const bool reached = newPosition >= delay;
        // Already shown on this side of the start, so there is nothing to write or report.
        if (reached == atEnd && !fresh) return;
        ShowEnd(reached, fresh, silent);
        if (killed) return;
        if (!reached) {
            atEnd = false;
            if (silent) rearmed = true;
            if (!silent && onUpdate) onUpdate();
            return;
        }
        if (!silent && onStepComplete) {
            onStepComplete();
            if (killed) return;
        }
        if (!silent && onUpdate) {
            onUpdate();
            if (killed) return;
        }
        atEnd = true;
        if (!silent && onComplete) onComplete();
        return;
    }

    const int64_t loopCount = EffectiveLoops();
    const bool endless = loopCount < 0;
    const bool yoyo = loopType == LoopType::Yoyo;
    // Splits a time p into loop k and the time within it. With dur 2 and three loops, p = 4 gives
    // loop 2 at 0 and p = 5 loop 2 at 1, but p = 6 stays in loop 2 at 2 because no loop 3 exists.
    auto locate = [&](double p, int64_t& k, double& local) {
        if (!endless && p >= dur * static_cast<double>(loopCount)) {
            k = loopCount - 1;
            local = dur;
            return;
        }
        const double q = std::floor(p / dur);
        k = static_cast<int64_t>(q);
        local = std::max(0.0, p - q * dur);
        // Rounding in p - q * dur can yield a full loop length; that is the start of the next
        // loop, or the end of the last one.
        if (local >= dur) {
            ++k;
            local = 0.0;
            if (!endless && k >= loopCount) {
                k = loopCount - 1;
                local = dur;
            }
        }
    };
    // Loop-local time as shown: every second loop of a Yoyo runs backwards.
    auto shown = [&](int64_t k, double t) { return (yoyo && (k & 1)) ? dur - t : t; };

    const double p0 = fresh ? 0.0 : std::max(0.0, old - delay);
    const double p1 = std::max(0.0, newPosition - delay);
    int64_t k0 = 0, k1 = 0;
    double l0 = 0.0, l1 = 0.0;
    locate(p0, k0, l0);
    locate(p1, k1, l1);

    if (forward) {
        if (k1 - k0 > kMaxLoopsPerMove) {
            // An even gap steps back 2 loops and an odd one 1: from 3 to 2003 restarts at 2001,
            // from 3 to 2004 at 2003, odd like the 3.
            k0 = k1 - (((k1 - k0) % 2 == 0) ? 2 : 1);  // keeps the direction of a Yoyo
            l0 = 0.0;
        }
        for (int64_t k = k0;; ++k) {
            const double from = (k == k0) ? l0 : 0.0;
            const double to = (k == k1) ? l1 : dur;
            // A later Restart loop enters its start anew, so callbacks at time 0 run again. A Yoyo
            // loop turns around at a point the loop before has already passed, and a fresh start
            // would run its callbacks twice.
            const bool loopFresh = (k == k0) ? fresh : !yoyo;
            // Without NeedsPath the loops in between are not shown, yet onStepComplete below still
            // fires for them.
            if (NeedsPath() || k == k1) {
                Scrub(shown(k, from), shown(k, to), loopFresh, silent);
                if (killed) return;
            }
            // Inner loops end by k < k1, as locate puts their boundary in the next loop. Only the
            // last loop of a finite tween can reach dur itself.
            const bool loopEnded = k < k1 || (to >= dur && p1 > p0);
            if (loopEnded) {
                if (!silent && onStepComplete) {
                    onStepComplete();
                    if (killed) return;
                }
                // The target -1 lies before time 0, so children placed at 0 are taken back as
                // well. Being silent, the rewind rearms them for the next loop.
                if (k < k1 && !yoyo && NeedsPath()) {
                    // Restart: back to the start values before the next loop begins.
                    Scrub(dur, -1.0, false, true);
                    if (killed) return;
                }
            }
            if (k == k1) break;
        }
    } else {
        const bool beforeStart = newPosition < delay;
        for (int64_t k = k0;; --k) {
            const double from = (k == k0) ? l0 : dur;
            const double to = (k == k1) ? l1 : 0.0;
            if (NeedsPath() || k == k1) {
                // At 0 a child without duration placed at 0 still counts as reached; only a time
                // below 0 undoes it.
                const double shownTo = (k == k1 && beforeStart) ? -1.0 : shown(k, to);
                Scrub(shown(k, from), shownTo, false, silent);
                if (killed) return;
            }
            if (k == k1) break;
            if (!yoyo && NeedsPath()) {
                // Backwards over a Restart: the loop before ends at its end values.
                Scrub(-1.0, dur, false, true);
                if (killed) return;
            }
        }
        atEnd = false;
        if (silent && p1 <= 0.0) rearmed = true;
    }

    if (!silent && onUpdate) {
        onUpdate();
        if (killed) return;
    }
    // atEnd keeps onComplete to one call per arrival; moving backwards clears it.
    if (forward && !endless && newPosition >= span && !atEnd) {
        atEnd = true;
        if (!silent && onComplete) onComplete();
    }
}

// ---- value tweens ----

template <class T>
void BlendGroup<T>::Write(const Access<T>& access) {
    const T current = access.Read();
    // A value that differs from the last write was changed from outside, and the difference goes
    // into base. With base 10, contributions 3 and 2 and no settled part, 15 was written; if the
    // game sets 20, base becomes 15 and the tweens go on adding to it.
    if (current != lastWritten) base = base + (current - lastWritten);
    T sum = settled;
    for (const ValueTween<T>* member : members)
        sum = sum + member->contribution;
    const T value = base + sum;
    access.Write(value);
    lastWritten = value;
}

// Blend mode takes no start value: it joins the group with a contribution of 0. Otherwise the
// start is the given from value or the current one, and a relative end is added to it: start 4 and
// endValue 3 end at 7, not 3.
template <class T>
void ValueTween<T>::Capture() {
    if (mode == Mode::Blend) {
        contribution = T(0.0f);
        group = registry->JoinBlend<T>(blendKey, *this);
        return;
    }
    start = from ? *from : access.Read();
    end = relative ? start + endValue : endValue;
}

// The value depends on the target time alone, not on the path taken, so from, fresh and silent are
// unused. Times at or below 0, such as the -1 of a rewind, show the start.
template <class T>
void ValueTween<T>::Scrub(double, double to, bool, bool) {
    double f = 1.0;
    if (to <= 0.0)
        f = 0.0;
    else if (to < duration)
        f = to / duration;
    Apply(EaseValue(ease, static_cast<float>(f)));
}

template <class T>
void ValueTween<T>::ShowEnd(bool reached, bool, bool) {
    Apply(reached ? 1.0f : 0.0f);
}

template <class T>
void ValueTween<T>::Apply(float eased) {
    if (mode == Mode::Blend) {
        // The exact 1 is handled apart so that the end lands on endValue itself, without rounding.
        contribution = eased == 1.0f ? endValue : endValue * eased;
        if (group) group->Write(access);
        return;
    }
    if (eased == 0.0f)
        access.Write(start);
    else if (eased == 1.0f)
        access.Write(end);
    else
        access.Write(start + (end - start) * eased);
}

template <class T>
void ValueTween<T>::OnEnd() {
    // A tween that never started, or does not blend, has no group to leave.
    if (!group) return;
    registry->LeaveBlend<T>(blendKey, *this);
    group.reset();
}

// The member definitions are in this source file, so a new value type has to be instantiated here
// or it will not link.
template class ValueTween<float>;
template class ValueTween<double>;
template class ValueTween<glm::vec2>;
template class ValueTween<glm::vec3>;
template class ValueTween<glm::vec4>;

// ---- sequences ----

bool SequenceCore::CanChange(const char* operation) const {
    if (killed) {
        Log::Warning(fmt::format("Tweens: Sequence.{} on a sequence that has ended; ignored", operation));
        return false;
    }
    // Scrub holds references into entries while it walks; an insertion could reallocate them.
    if (everMoved) {
        Log::Warning(fmt::format("Tweens: Sequence.{} after the sequence started; ignored", operation));
        return false;
    }
    return true;
}

bool SequenceCore::AddTween(double at, const std::shared_ptr<TweenCore>& tween, const char* operation) {
    if (!CanChange(operation)) return false;
    const char* problem = nullptr;
    // The first match wins, and the null test has to lead because the later ones read the tween.
    if (!tween || tween->killed)
        problem = "the tween is not active";
    else if (tween->registry != registry)
        problem = "the tween belongs to another manager";
    else if (tween.get() == this)
        problem = "a sequence cannot contain itself";
    else if (tween->parent)
        problem = "the tween already belongs to a sequence";
    else if (tween->everMoved)
        problem = "the tween already runs on its own";
    // If A contains B, adding A to B would close a circle that MoveTo would follow without end. A
    // may have no parent itself, so the test above does not catch this.
    for (const TweenCore* up = this; !problem && up; up = up->parent) {
        if (up == tween.get()) problem = "a sequence cannot contain one of its own parents";
    }
    if (problem) {
        Log::Warning(fmt::format("Tweens: Sequence.{}: {}; nothing added", operation, problem));
        return false;
    }
    // An endless span would make the duration of the whole sequence infinite. One without duration
    // counts as a single loop anyway and is left alone.
    if (tween->loops < 0 && tween->Duration() > 0.0) {
        Log::Warning(
            fmt::format("Tweens: Sequence.{}: an endless tween plays once inside a sequence", operation));
        tween->loops = 1;
    }
    if (!std::isfinite(at) || at < 0.0) at = 0.0;
    tween->parent = this;
    registry->needsCompaction = true;  // no longer a root of its own
    Insert(Entry{at, tween, {}});
    lastAddedAt = at;
    // A tween at 1 with delay 0.5 and two loops of 1 ends at 3.5, so a duration of 3 grows to 3.5,
    // while one of 5 stays.
    duration = std::max(duration, at + tween->Span());
    return true;
}

void SequenceCore::AddCallback(double at, std::function<void()> callback) {
    if (!CanChange("AppendCallback")) return;
    if (!callback) {
        Log::Warning("Tweens: a sequence callback was empty; nothing added");
        return;
    }
    if (!std::isfinite(at) || at < 0.0) at = 0.0;
    Insert(Entry{at, nullptr, std::move(callback)});
    duration = std::max(duration, at);
}

void SequenceCore::Insert(Entry entry) {
    // upper_bound places the entry behind those with an equal time: a new 1 in 0, 1, 1, 2 goes to
    // index 3, which keeps the order of adding.
    auto it = std::upper_bound(entries.begin(), entries.end(), entry.at,
                               [](double at, const Entry& e) { return at < e.at; });
    entries.insert(it, std::move(entry));
}

void SequenceCore::Scrub(double from, double to, bool fresh, bool silent) {
    // The entries do not change once the sequence runs, and stay in place until it is destroyed, so
    // they can be walked by index while callbacks run.
    if (to >= from) {
        for (size_t i = 0; i < entries.size(); ++i) {
            Entry& e = entries[i];
            if (e.at > to) break;
            if (e.callback) {
                // Covers the range after from up to and including to, so moves 0 to 1 and 1 to 2
                // run a callback at 1 once. Only a fresh start includes from itself.
                if (!silent && (e.at > from || (fresh && e.at == from))) {
                    e.callback();
                    if (killed) return;
                }
                continue;
            }
            TweenCore& child = *e.tween;
            if (child.killed) continue;
            const double childSpan = child.Span();
            if (e.at + childSpan < from) continue;  // finished before this range
            child.MoveTo(std::min(to - e.at, childSpan), silent);
            if (killed) return;
        }
    } else {
        // Backwards in reverse order: if A moves x from 0 to 5 and B then from 5 to 9, a full
        // rewind writes 5 first and 0 last.
        for (size_t i = entries.size(); i-- > 0;) {
            Entry& e = entries[i];
            if (e.at > from) continue;  // not reached
            if (e.callback) {
                // Mirrors the forward range: to is included and from is not, so 2 to 1 runs a
                // callback at 1 and 1 to 0 does not.
                if (!silent && e.at >= to && e.at < from) {
                    e.callback();
                    if (killed) return;
                }
                continue;
            }
            TweenCore& child = *e.tween;
            if (child.killed || !child.started) continue;
            if (e.at + child.Span() < to) continue;  // stays at its end
            // Can be negative: a child at 2 with the timeline at 1 gets -1, which shows its start
            // values.
            child.MoveTo(to - e.at, silent);
            if (killed) return;
        }
    }
}

void SequenceCore::ShowEnd(bool reached, bool fresh, bool silent) {
    if (reached)
        Scrub(0.0, 0.0, fresh, silent);
    else
        Scrub(0.0, -1.0, false, silent);
}

// The children are ended by TweenRegistry::End, which knows whether their callbacks may fire.
void SequenceCore::OnEnd() {}

// ---- the registry ----

TweenRegistry::~TweenRegistry() {
    Clear();
}

void TweenRegistry::Clear() {
    // Moved out first: destroying a tween destroys its callbacks, and whatever they hold may call
    // back into the manager while this runs.
    for (int round = 0; round < 8 && !roots.empty(); ++round) {
        std::vector<std::shared_ptr<TweenCore>> doomed = std::move(roots);
        // A moved-from vector has no guaranteed content; this makes it empty for tweens added
        // meanwhile.
        roots.clear();
        for (auto& core : doomed)
            core->killed = true;
        doomed.clear();
    }
    tweenCount = 0;
    sequenceCount = 0;
}

void TweenRegistry::Add(std::shared_ptr<TweenCore> core) {
    int& count = core->isSequence ? sequenceCount : tweenCount;
    int& capacity = core->isSequence ? sequenceCapacity : tweenCapacity;
    ++count;
    // The capacity is no limit, just the mark for a warning. It doubles until it fits, and max
    // lets it grow from 0.
    if (count > capacity) {
        const int before = capacity;
        while (count > capacity)
            capacity = std::max(1, capacity * 2);
        Log::Warning(
            fmt::format("Tweens: {} {} running, more than the capacity of {}; the capacity grows to {}",
                        count, core->isSequence ? "sequences" : "tweens", before, capacity));
    }
    roots.push_back(std::move(core));
}

void TweenRegistry::End(TweenCore& core, bool silent) {
    if (core.killed) return;
    // Set before anything else runs, so a callback that ends the same core again returns at once
    // and onKill fires at most once.
    core.killed = true;
    if (core.isSequence)
        --sequenceCount;
    else
        --tweenCount;
    if (!core.parent) needsCompaction = true;
    core.OnEnd();
    // Children end before the sequence's own onKill, and they inherit silent.
    if (core.isSequence) {
        auto& sequence = static_cast<SequenceCore&>(core);
        for (size_t i = 0; i < sequence.entries.size(); ++i) {
            if (sequence.entries[i].tween) End(*sequence.entries[i].tween, silent);
        }
    }
    if (!silent && core.onKill) core.onKill();
}

void TweenRegistry::CompleteAndEnd(TweenCore& core) {
    if (core.killed) return;
    const bool endless = core.EffectiveLoops() < 0;
    core.MoveTo(core.CompletionPosition(), false);
    if (core.killed) return;
    // MoveTo does not set atEnd for an endless tween, so its completion is reported here.
    if (endless && !core.atEnd) {
        core.atEnd = true;
        if (core.onComplete) {
            core.onComplete();
            if (core.killed) return;
        }
    }
    End(core, false);
}

namespace {
void Collect(const std::shared_ptr<TweenCore>& core, const std::function<bool(const TweenCore&)>& match,
             std::vector<std::shared_ptr<TweenCore>>& found) {
    if (core->killed) return;
    // A matching sequence is taken whole; its children are not listed, since ending it ends them.
    if (match(*core)) {
        found.push_back(core);
        return;
    }
    if (!core->isSequence) return;
    for (const auto& entry : static_cast<const SequenceCore&>(*core).entries) {
        if (entry.tween) Collect(entry.tween, match, found);
    }
}
}  // namespace

int TweenRegistry::KillMatching(const std::function<bool(const TweenCore&)>& match, bool complete) {
    // Collected first, because callbacks fired while ending may add to roots. The shared pointers
    // keep the found cores alive until the end.
    std::vector<std::shared_ptr<TweenCore>> found;
    for (const auto& core : roots) {
        // A tween just added to a sequence stays in roots until the next compaction; without this
        // test it would be found twice.
        if (!core->parent) Collect(core, match, found);
    }
    int ended = 0;
    for (const auto& core : found) {
        if (core->killed) continue;  // ended by an earlier one's callbacks
        if (complete)
            CompleteAndEnd(*core);
        else
            End(*core, false);
        ++ended;
    }
    return ended;
}

bool TweenRegistry::AnyMatching(const std::function<bool(const TweenCore&)>& match) const {
    std::vector<std::shared_ptr<TweenCore>> found;
    for (const auto& core : roots) {
        if (!core->parent) Collect(core, match, found);
        if (!found.empty()) return true;
    }
    return false;
}

void TweenRegistry::Update(float deltaTime, float unscaledDeltaTime) {
    if (updating) {
        Log::Warning("Tweens: Update was called from inside a tween callback; ignored");
        return;
    }
    const double scaled = SanitizeDelta(deltaTime);
    const double real = SanitizeDelta(unscaledDeltaTime);
    {
        FlagGuard guard(updating);
        // Tweens made by callbacks during this walk are appended and start on the next Update.
        const size_t count = roots.size();
        for (size_t i = 0; i < count; ++i) {
            // Callbacks may add tweens and reallocate roots, but that moves the shared pointers,
            // not the cores they point to.
            TweenCore* core = roots[i].get();
            if (core->killed || core->parent) continue;
            // Tested before the pause, so a paused tween whose owner is gone ends too.
            if (core->LinkExpired()) {
                End(*core, true);
                continue;
            }
            if (core->paused) continue;
            core->Advance(core->updateType == UpdateType::Unscaled ? real : scaled);
            if (!core->killed && core->atEnd) End(*core, false);
        }
    }
    if (!needsCompaction) return;
    // Cleared before the dropped tweens are destroyed, so a request made by what they release
    // holds for the next Update.
    needsCompaction = false;
    std::vector<std::shared_ptr<TweenCore>> dropped;
    size_t kept = 0;
    // Closes the gaps in order: with A, killed B and C, A stays, B goes to dropped and C moves to
    // slot 1.
    for (size_t i = 0; i < roots.size(); ++i) {
        if (roots[i]->killed || roots[i]->parent)
            dropped.push_back(std::move(roots[i]));
        else if (kept++ != i)
            roots[kept - 1] = std::move(roots[i]);
    }
    roots.resize(kept);
    // dropped goes here, once roots is consistent again.
}

}  // namespace quillo::platform::detail
