#pragma once
// What the page may ask the game in the browser build, for its own tests and tools: the UI as JSON,
// where a board cell is on the screen, and the state of play. Nothing is exported on the desktop.

namespace quillo {
namespace platform {
class Runtime;
}
class GameScope;

// Makes the exported functions answer for this runtime and scope until the game ends.
void InstallWebBridge(platform::Runtime& runtime, GameScope& scope);

}  // namespace quillo
