#include "WebBridge.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <string>

#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "gameplay/input/MouseTouchListening.h"
#include "platform/Runtime.h"
#include "screens/GameScreens.h"
#include "script/UiQuery.h"

namespace quillo {
namespace {

platform::Runtime* g_runtime = nullptr;
GameScope* g_scope = nullptr;
// The last answer, kept until the next call so the page can read it.
std::string g_answer;

const char* Answer(std::string text) {
    g_answer = std::move(text);
    return g_answer.c_str();
}

}  // namespace

void InstallWebBridge(platform::Runtime& runtime, GameScope& scope) {
    g_runtime = &runtime;
    g_scope = &scope;
}

}  // namespace quillo

extern "C" {

// The UI as `quillo --script`'s dump-ui writes it.
EMSCRIPTEN_KEEPALIVE const char* quillo_dump_ui() {
    if (!quillo::g_runtime) return quillo::Answer("null");
    return quillo::Answer(quillo::DumpUi(quillo::g_runtime->scene()));
}

// The screen point (pixels of the drawing surface) of cell (x, y) of the board: "[x, y]", or null
// without a board.
EMSCRIPTEN_KEEPALIVE const char* quillo_cell_point(int x, int y) {
    if (!quillo::g_scope) return quillo::Answer("null");
    const quillo::MouseTouchListening* area = quillo::CurrentTouchArea(*quillo::g_scope);
    if (!area) return quillo::Answer("null");
    const glm::vec2 p = area->Screen().ScreenOf(quillo::Vec2i{x, y});
    return quillo::Answer("[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]");
}

// {"scene", "maxLv", "running"}: where the player is, the highest level reached, whether the cars move.
EMSCRIPTEN_KEEPALIVE const char* quillo_state() {
    if (!quillo::g_runtime || !quillo::g_scope) return quillo::Answer("null");
    quillo::GameManager& game = quillo::g_scope->Game();
    const quillo::IPlayerRecords* records = game.Services().records;
    return quillo::Answer("{\"scene\": \"" + quillo::CurrentSceneName(quillo::g_runtime->scene()) +
                          "\", \"maxLv\": " + std::to_string(records ? records->MaxLv() : 0) +
                          ", \"running\": " + (game.IsMoveing() ? "true" : "false") + "}");
}

}  // extern "C"

#else

namespace quillo {
void InstallWebBridge(platform::Runtime&, GameScope&) {}
}  // namespace quillo

#endif
