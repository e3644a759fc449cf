#pragma once
// Named animation states of a model and which one plays (a marker's bobbing, a cloud cover's pass).
// The renderer poses the model from the current state and its time; this component keeps the state.
//
// A state has a length in seconds and loops or not. Play(state) starts it from its beginning; a state
// that does not loop plays once and then holds its last pose (still current, no longer playing). The
// default state, if set, starts when the animator first runs. Time runs with the game's scaled time
// times the animator's speed, and only while the component is enabled on an active object.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace quillo::platform {

class Animator final : public Component {
public:
    // Adds a state; false (with a warning) for an empty or taken name or a negative length.
    bool AddState(std::string name, float length, bool loop = false);
    bool HasState(std::string_view name) const;

    // Starts the state from its beginning. An unknown state is an error: it is logged and nothing
    // changes (false).
    bool Play(std::string_view state);
    void Stop();
    bool IsPlaying() const { return _playing; }
    // The state last played (empty before any).
    const std::string& currentState() const { return _current; }
    // Seconds into the current state, and that as a fraction of its length (1 at the end).
    float stateTime() const { return _time; }
    float normalizedTime() const;

    float speed() const { return _speed; }
    // Zero or more; anything else is refused with a warning.
    void SetSpeed(float speed);

    const std::string& defaultState() const { return _default; }
    void SetDefaultState(std::string state) { _default = std::move(state); }

protected:
    void Start() override;
    void Update(float deltaTime) override;

private:
    struct State {
        std::string name;
        float length;
        bool loop;
    };
    const State* FindState(std::string_view name) const;

    std::vector<State> _states;
    std::string _current;
    std::string _default;
    float _time = 0.0f;
    float _speed = 1.0f;
    bool _playing = false;
};

}  // namespace quillo::platform
