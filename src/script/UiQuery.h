#pragma once
// What a player script asks of the screen: objects found by the end of their path of names, whether
// they are shown, where they are on the screen, whether they take a press, what they say; and the whole
// UI written out as JSON for someone writing a script.
//
// A path is the names from the scene root down, joined by "/" ("Main Canvas/MainRootUI/GameView/_go").
// A script names an object by a suffix of whole names ("GameView/_go" or "_go", never "go").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/Geometry.h"

namespace quillo::platform {
class Scene;
class SceneObject;
}  // namespace quillo::platform

namespace quillo {

std::string ObjectPath(const platform::SceneObject& object);
// Whether path ends with suffix at a boundary between names. An empty suffix matches nothing.
bool PathEndsWith(std::string_view path, std::string_view suffix);

// Active objects (in the hierarchy) whose path ends with suffix, in tree order: scene roots in order, a
// parent before its children.
std::vector<platform::SceneObject*> FindActiveObjects(const platform::Scene& scene, std::string_view suffix);
// The first of them that is shown, else the first of them; null when none is active.
platform::SceneObject* FindActiveObject(const platform::Scene& scene, std::string_view suffix);

// Active in the hierarchy and not faded out by an opacity group above it.
bool IsShown(const platform::SceneObject& object);
// The screen rectangle (pixels, y down) of a UI object; none for an object without a UI rectangle.
std::optional<platform::ui::Rect> ScreenRectOf(platform::SceneObject& object);
// Whether a press on the object would reach a handler on it: it has a pointer handler, is shown, its
// groups let presses through and its button, if any, is interactable.
bool IsInteractable(const platform::SceneObject& object);
// The text of the object's own label, if it has one.
std::optional<std::string> TextOf(const platform::SceneObject& object);
// The text of the object's own label, else the first label below it that is shown.
std::optional<std::string> TextAtOrBelow(const platform::SceneObject& object);

// The screen the player is on: the scene manager's current screen, or the game scene when the game
// built its board screen directly.
std::string CurrentSceneName(const platform::Scene& scene);

// The tutorial's pointing hand while it is shown: its object, the cell under its fingertip (to the
// nearest cell while it slides) and the screen position of that cell's centre.
struct GuideHandInfo {
    platform::SceneObject* object = nullptr;
    glm::ivec2 cell{0, 0};
    glm::vec2 screen{0.0f, 0.0f};
};
std::optional<GuideHandInfo> FindGuideHand(const platform::Scene& scene);

// JSON: {"scene", "screen": [w, h], "dialogs": [resource path...] bottom first, "objects": [{"name",
// "path", "rect": [x, y, w, h] or null, "interactable", "text"?}...]} for every active named object of the
// UI, in tree order, and the tutorial's hand ("GuideHand", with "cell": "x,y") while it is shown.
std::string DumpUi(const platform::Scene& scene);

}  // namespace quillo
