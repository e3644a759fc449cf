#pragma once
// The UI's single instance: the persistent root "Main Canvas" (a canvas with its scaler) holding the four
// UI layers, back to front DownRootUI, MainRootUI, TopRootUI and SuperRootUI; the screen size; the
// pointer; keyboard focus for text inputs; the font metrics and the sprite library. Created on first use
// from the scene; it goes when the scene is cleared.
//
// Draw order, and so hit order reversed: root canvases by sorting order (then by their order among the
// roots), and within a canvas the tree order, a parent before its children and siblings in order.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/Component.h"
#include "platform/FrameLoop.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/Sprite.h"

namespace quillo::platform {
class Scene;
}

namespace quillo::platform::ui {

class Canvas;
class FontMetrics;
class Graphic;
class InputField;

enum class UILayer { Down, Main, Top, Super };

const char* UILayerName(UILayer layer);

// Keys a text input understands.
enum class Key { Backspace, Delete, Left, Right, Home, End, Enter, Escape };

// One graphic as drawn this frame. Two frames whose draw lists compare equal look the same, so a renderer
// can skip the second.
struct UIDrawItem {
    Graphic* graphic = nullptr;
    glm::mat4 localToScreen{1.0f};       // the graphic's space to screen pixels (y down)
    Rect localRect;                      // the graphic's rect in its own space
    std::array<glm::vec2, 4> corners{};  // screen corners: lower-left, upper-left, upper-right, lower-right
    std::optional<Rect> clip;            // screen-space clip of the rect masks above, if any
    glm::vec4 color{1.0f};               // the graphic's colour with its groups' opacity
    bool blocksRaycasts = true;          // no group above lets the pointer through
    uint64_t revision = 0;               // the graphic's revision when collected

    bool operator==(const UIDrawItem&) const = default;
};

class UIRoot final : public Component {
public:
    static constexpr const char* kObjectName = "Main Canvas";
    static constexpr glm::vec2 kDefaultScreenSize{1080.0f, 1920.0f};

    // The UI root of this scene, created (with its layers) on first use.
    static UIRoot& Get(Scene& scene);
    static UIRoot* Find(const Scene& scene);

    SceneObject* Layer(UILayer layer) const;
    Canvas& mainCanvas() const { return *_canvas; }

    // --- screen ---
    glm::vec2 screenSize() const { return _screenSize; }
    // The window's drawable size in pixels; the layout follows at once.
    void SetScreenSize(glm::vec2 pixels);

    // --- layout and drawing ---
    // Places every canvas and syncs every rect to its parent.
    void Layout();
    // Root canvases, back to front.
    std::vector<Canvas*> Canvases() const;
    // Every active, enabled graphic, back to front.
    std::vector<UIDrawItem> CollectDrawList();
    // The front-most UI object under a screen position that takes the pointer; null when none does.
    SceneObject* Raycast(glm::vec2 screen);
    bool IsPointerOverUI(glm::vec2 screen) { return Raycast(screen) != nullptr; }

    // --- input ---
    PointerInput& pointer() { return _pointer; }
    // The focused text input, if any.
    InputField* focusedInput() const;
    // Typed text and editing keys for the focused input. True when an input took them, so the caller does
    // not treat them as shortcuts.
    bool SendText(std::string_view utf8);
    bool SendKey(Key key);

    // --- fonts and sprites ---
    // The fixed-width stand-in until a real font is set.
    const FontMetrics& fontMetrics() const { return *_font; }
    void SetFontMetrics(std::unique_ptr<FontMetrics> metrics);
    SpriteLibrary& sprites() { return _sprites; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class InputField;
    friend class PointerInput;
    void SetFocus(InputField* input);
    // A press went down on hit (null: no UI); a focused input elsewhere loses focus.
    void NotePress(SceneObject* hit);
    void Traverse(const std::function<void(const UIDrawItem&)>& visit);

    std::array<SceneObject*, 4> _layers{};
    Canvas* _canvas = nullptr;
    glm::vec2 _screenSize = kDefaultScreenSize;
    PointerInput _pointer{*this};
    Ref<InputField> _focus;
    std::unique_ptr<FontMetrics> _font;
    SpriteLibrary _sprites;
    FrameLoop::StepId _inputStep = 0;
};

}  // namespace quillo::platform::ui
