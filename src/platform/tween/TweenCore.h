#pragma once
// Internal to the tweening library: the running state behind the handles. Only the library's own
// sources include this header.
//
// Time model: a tween's position is the time since it began, delay included. One loop lasts Duration()
// seconds; loops follow each other after the delay. MoveTo(position) brings the tween to a position in
// either direction: the manager moves root tweens forward by the frame time, a sequence moves its
// children to the time its own position implies (backwards too, on a Yoyo loop or a Restart rewind).
// A negative position means "before it began": a rewound child goes back to its start values.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace quillo::platform::detail {

class TweenRegistry;
class SequenceCore;

class TweenCore {
public:
    TweenCore(TweenRegistry& owner, bool sequence) : registry(&owner), isSequence(sequence) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Settings.
    TweenRegistry* registry;
    const bool isSequence;
    SequenceCore* parent = nullptr;  // the sequence that drives it, if any
    TweenId id;
    const void* target = nullptr;
    std::weak_ptr<const void> link;
    bool linked = false;
    Ease ease = Ease::OutQuad;
    double delay = 0.0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    UpdateType updateType = UpdateType::Normal;
    bool relative = false;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    double position = 0.0;
    bool started = false;  // took its start values
    bool atEnd = false;    // sits at the end of its last loop
    bool killed = false;
    bool paused = false;
    bool rearmed = false;    // rewound silently to before its start: the next forward move begins afresh
    bool everMoved = false;  // moved at least once (a tween that ran cannot join a sequence)

    // Seconds of one loop.
    virtual double Duration() const = 0;
    // The loop count that is played: -1 endless, otherwise at least 1. A tween without duration plays once.
    int64_t EffectiveLoops() const;
    // Delay plus all loops; infinity when endless.
    double Span() const;
    bool LinkExpired() const { return linked && link.expired(); }

    // Brings the tween to newPosition (see the time model above). silent skips every callback.
    void MoveTo(double newPosition, bool silent);
    // The root step: forward by dt seconds.
    void Advance(double dt) { MoveTo(std::max(position, 0.0) + dt, false); }
    // The position Complete jumps to.
    double CompletionPosition() const;

protected:
    // Takes the start values (once, when the delay has passed).
    virtual void Capture() {}
    // Shows the state between loop-local times from and to (each in [0, Duration()], or negative for
    // "before the start" on a rewind). fresh: the loop begins here, so what sits exactly at from runs too.
    virtual void Scrub(double from, double to, bool fresh, bool silent) = 0;
    // A sequence needs every time range it passes; a value tween only its final state.
    virtual bool NeedsPath() const { return false; }
    // A tween without duration: shows its end (reached) or its start.
    virtual void ShowEnd(bool reached, bool fresh, bool silent) = 0;

public:
    // Called once when the tween ends (before OnKill).
    virtual void OnEnd() {}
};

// Where a value tween reads and writes: a plain pointer (the fast path) or a pair of accessors.
template <class T>
struct Access {
    T* ptr = nullptr;
    std::function<T()> get;
    std::function<void(T)> set;

    T Read() const { return ptr ? *ptr : (get ? get() : T(0.0f)); }
    void Write(const T& v) const {
        if (ptr)
            *ptr = v;
        else if (set)
            set(v);
    }
};

template <class T>
class ValueTween;

// The blendable tweens running on one value. The value is kept as base + (settled + the running
// contributions): the changes are summed first, so changes that cancel give exactly the base back.
// A change made to the value from outside (by another tween or by code) moves the base along.
class BlendGroupBase {
public:
    virtual ~BlendGroupBase() = default;
};

template <class T>
class BlendGroup final : public BlendGroupBase {
public:
    explicit BlendGroup(T current) : base(current), settled(T(0.0f)), lastWritten(current) {}

    void Write(const Access<T>& access);

    T base;
    T settled;
    T lastWritten;
    std::vector<ValueTween<T>*> members;
};

template <class T>
class ValueTween final : public TweenCore {
public:
    enum class Mode { To, Blend };

    ValueTween(TweenRegistry& owner, Access<T> valueAccess, T endOrChange, double seconds, Mode tweenMode,
               const void* key)
        : TweenCore(owner, false),
          access(std::move(valueAccess)),
          endValue(endOrChange),
          duration(seconds),
          mode(tweenMode),
          blendKey(key) {}

    double Duration() const override { return duration; }
    void OnEnd() override;

    Access<T> access;
    T endValue;  // the end (To) or the change (relative To, Blend)
    double duration;
    Mode mode;
    const void* blendKey;
    std::optional<T> from;  // a fixed start value (counters) instead of reading the target
    T start = T(0.0f);
    T end = T(0.0f);
    T contribution = T(0.0f);  // Blend: the part of the change applied so far
    std::shared_ptr<BlendGroup<T>> group;

protected:
    void Capture() override;
    void Scrub(double from, double to, bool fresh, bool silent) override;
    void ShowEnd(bool reached, bool fresh, bool silent) override;

private:
    void Apply(float eased);
};

class SequenceCore final : public TweenCore {
public:
    struct Entry {
        double at;
        std::shared_ptr<TweenCore> tween;  // or
        std::function<void()> callback;
    };

    explicit SequenceCore(TweenRegistry& owner) : TweenCore(owner, true) { ease = Ease::Linear; }

    double Duration() const override { return duration; }
    void OnEnd() override;

    // Adds a tween at a time; false (with a warning logged) when it cannot be added.
    bool AddTween(double at, const std::shared_ptr<TweenCore>& tween, const char* operation);
    void AddCallback(double at, std::function<void()> callback);
    bool CanChange(const char* operation) const;

    std::vector<Entry> entries;  // by time, then in the order added
    double duration = 0.0;
    double lastAddedAt = 0.0;

protected:
    void Scrub(double from, double to, bool fresh, bool silent) override;
    bool NeedsPath() const override { return true; }
    void ShowEnd(bool reached, bool fresh, bool silent) override;

private:
    void Insert(Entry entry);
};

// The manager's state: the root tweens, the blend groups, the counts.
class TweenRegistry {
public:
    ~TweenRegistry();

    // Drops every tween without callbacks (the manager is going away).
    void Clear();

    // Takes a new root tween (checks the capacity).
    void Add(std::shared_ptr<TweenCore> core);
    // Ends a tween: blend share kept, children ended, OnKill fired (unless silent).
    void End(TweenCore& core, bool silent);
    // Jumps to the end, fires OnComplete, then ends.
    void CompleteAndEnd(TweenCore& core);
    // Kill or complete every tween (root or nested) that matches.
    int KillMatching(const std::function<bool(const TweenCore&)>& match, bool complete);
    bool AnyMatching(const std::function<bool(const TweenCore&)>& match) const;
    void Update(float deltaTime, float unscaledDeltaTime);

    template <class T>
    std::shared_ptr<BlendGroup<T>> JoinBlend(const void* key, ValueTween<T>& member);
    template <class T>
    void LeaveBlend(const void* key, ValueTween<T>& member);

    std::vector<std::shared_ptr<TweenCore>> roots;
    bool updating = false;
    bool needsCompaction = false;
    int tweenCount = 0;
    int sequenceCount = 0;
    int tweenCapacity = 500;
    int sequenceCapacity = 50;
    Ease defaultEase = Ease::OutQuad;

private:
    struct BlendKey {
        const void* key;
        std::type_index type;
        bool operator==(const BlendKey&) const = default;
    };
    struct BlendKeyHash {
        size_t operator()(const BlendKey& k) const {
            return std::hash<const void*>()(k.key) ^ (k.type.hash_code() * 31u);
        }
    };
    std::unordered_map<BlendKey, std::shared_ptr<BlendGroupBase>, BlendKeyHash> _blendGroups;
};

template <class T>
std::shared_ptr<BlendGroup<T>> TweenRegistry::JoinBlend(const void* key, ValueTween<T>& member) {
    auto& slot = _blendGroups[BlendKey{key, std::type_index(typeid(T))}];
    std::shared_ptr<BlendGroup<T>> group = std::static_pointer_cast<BlendGroup<T>>(slot);
    if (!group) {
        group = std::make_shared<BlendGroup<T>>(member.access.Read());
        slot = group;
    }
    group->members.push_back(&member);
    return group;
}

template <class T>
void TweenRegistry::LeaveBlend(const void* key, ValueTween<T>& member) {
    auto it = _blendGroups.find(BlendKey{key, std::type_index(typeid(T))});
    if (it == _blendGroups.end()) return;
    auto group = std::static_pointer_cast<BlendGroup<T>>(it->second);
    auto& members = group->members;
    for (size_t i = 0; i < members.size(); ++i) {
        if (members[i] == &member) {
            members.erase(members.begin() + static_cast<std::ptrdiff_t>(i));
            group->settled = group->settled + member.contribution;
            break;
        }
    }
    if (members.empty()) _blendGroups.erase(it);
}

}  // namespace quillo::platform::detail
