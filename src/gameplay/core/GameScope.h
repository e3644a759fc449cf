#pragma once
// What gameplay code works with, handed to it once instead of being looked up where it is used: the
// game controller, its seams (GameServices), the board's track lookup, the train show of the level in
// play, the constant tables and the runtime. The single instances stay in the game context, which owns
// them and is the one place a test resets; the scope only names them.
//
// Gameplay single instances take their scope in their constructor (GameContext builds them with
// T(GameContext&)); objects made per level get what they use from the code that makes them.

namespace quillo::platform {
class Runtime;
}

namespace quillo {

struct ConstManager;
class GameContext;
class GameManager;
class GameTextureManager;
class TrackManager;
struct base_const;
struct GameServices;

class GameScope {
public:
    explicit GameScope(GameContext& context) : _context(&context) {}

    // The scope of a context (made on first use). Set-up code (the programs, tools and test fixtures)
    // starts here; gameplay code is handed its scope.
    static GameScope& Of(GameContext& context);
    // The scope of the installed context, for the same set-up code.
    static GameScope& Current();

    GameContext& Context() const { return *_context; }
    platform::Runtime& Runtime() const;
    GameManager& Game() const;
    GameServices& Services() const;
    TrackManager& Tracks() const;
    // The track lookup if it still exists (null while the context is being taken down).
    TrackManager* FindTracks() const;
    GameServices* FindServices() const;
    GameTextureManager& Textures() const;
    ConstManager& Constants() const;
    base_const& BaseConstants() const;

private:
    GameContext* _context;
};

}  // namespace quillo
