#pragma once
// Helpers for building UI templates in code, and the warm palette of the game's dialogs. Sizes are canvas
// units of the 1080 x 1920 reference screen.

#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace quillo {
class MButton;
}

namespace quillo::uikit {

namespace palette {
constexpr glm::vec4 kMask{0.10f, 0.06f, 0.04f, 1.0f};        // warm near-black behind dialogs
constexpr glm::vec4 kShadow{0.18f, 0.10f, 0.05f, 0.30f};     // soft drop shadow
constexpr glm::vec4 kFrame{0.64f, 0.42f, 0.25f, 1.0f};       // panel rim, caramel
constexpr glm::vec4 kPaper{1.00f, 0.96f, 0.89f, 1.0f};       // panel body, cream
constexpr glm::vec4 kHeader{0.95f, 0.61f, 0.29f, 1.0f};      // title band, apricot
constexpr glm::vec4 kHeaderEdge{0.83f, 0.48f, 0.20f, 1.0f};  // under the title band
constexpr glm::vec4 kInk{0.36f, 0.23f, 0.14f, 1.0f};         // body text, cocoa
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kYes{0.42f, 0.73f, 0.35f, 1.0f};  // leaf green
constexpr glm::vec4 kYesShade{0.29f, 0.55f, 0.25f, 1.0f};
constexpr glm::vec4 kNo{0.93f, 0.55f, 0.42f, 1.0f};  // coral
constexpr glm::vec4 kNoShade{0.76f, 0.39f, 0.29f, 1.0f};
constexpr glm::vec4 kTextOutline{0.45f, 0.26f, 0.12f, 0.9f};  // outline of white labels
constexpr glm::vec4 kSpinner{1.00f, 0.80f, 0.45f, 1.0f};      // honey
constexpr glm::vec4 kBadge{0.83f, 0.31f, 0.22f, 1.0f};        // count badges, ribbons, warnings, brick
constexpr glm::vec4 kBand{1.0f, 0.96f, 0.89f, 0.94f};         // the screens' cream top and bottom bands
constexpr glm::vec4 kBarTrack{0.36f, 0.23f, 0.14f, 0.85f};    // a progress bar's empty track
constexpr glm::vec4 kBarFill{1.0f, 0.78f, 0.30f, 1.0f};       // a progress bar's fill
}  // namespace palette

namespace font {
constexpr int kTitle = 64;
constexpr int kBody = 52;
constexpr int kButton = 56;
constexpr int kSmall = 44;
}  // namespace font

// An object with a rect under parent.
platform::ui::RectTransform* AddRect(platform::Scene& scene, platform::SceneObject* parent, std::string name,
                                     glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                                     glm::vec2 sizeDelta, glm::vec2 anchoredPosition);
// A centred rect of a size at an offset from the parent's centre.
platform::ui::RectTransform* AddCentred(platform::Scene& scene, platform::SceneObject* parent,
                                        std::string name, glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f));
// A rect anchored at one point of its parent (0..1 on each axis), centred at an offset from it.
platform::ui::RectTransform* AddAt(platform::Scene& scene, platform::SceneObject* parent, std::string name,
                                   glm::vec2 anchor, glm::vec2 size, glm::vec2 offset);
// A rect filling its parent, inset by inset on every side.
platform::ui::RectTransform* AddFill(platform::Scene& scene, platform::SceneObject* parent, std::string name,
                                     float inset = 0.0f);

platform::ui::Image* AddImage(platform::SceneObject& object, glm::vec4 color, bool raycastTarget = true);
// The sprite of a resource name from the current context's sprite library.
platform::ui::Sprite GetSprite(std::string_view name);
// An untinted image of a named sprite that keeps the picture's aspect; by default it lets touches through.
platform::ui::Image* AddSprite(platform::SceneObject& object, std::string_view sprite,
                               bool raycastTarget = false);
platform::ui::Text* AddText(platform::SceneObject& object, std::string_view text, int fontSize,
                            glm::vec4 color,
                            platform::ui::TextAnchor alignment = platform::ui::TextAnchor::MiddleCenter);
// A soft outline and a drop shadow that keep a light label readable on any colour.
void AddLabelEffects(platform::SceneObject& object, glm::vec4 outline = palette::kTextOutline);
// A coloured plate under a white sign (a count, a mark) on object, drawn with the label effects.
platform::ui::Text* AddSign(platform::SceneObject& object, glm::vec4 color, std::string_view sign,
                            int fontSize);
// A centred label of a size at an offset; a white one gets the label effects.
platform::ui::Text* AddLabel(platform::Scene& scene, platform::SceneObject* parent, std::string name,
                             glm::vec2 size, glm::vec2 offset, std::string_view text, int fontSize,
                             glm::vec4 color);

// A framed panel centred at offset: children "Shadow", "Rim" and "Body" (the cream body, inset from the
// rim), drawn in that order. The panel's own object has no graphic; the rim takes the touches.
platform::SceneObject* AddPanel(platform::Scene& scene, platform::SceneObject* parent, std::string name,
                                glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f));

// The title band along the top of parent: "Header" of a height, with the white title on it in an object
// of titleName.
struct TitleBand {
    platform::SceneObject* band = nullptr;
    platform::ui::Text* title = nullptr;
};
TitleBand AddTitleBand(platform::Scene& scene, platform::SceneObject* parent, float height,
                       std::string_view title, std::string titleName = "Title");

// A dialog's panel (AddPanel) with its title band across the top of the body.
struct TitledPanel {
    platform::SceneObject* panel = nullptr;
    platform::SceneObject* body = nullptr;
    platform::ui::Text* title = nullptr;
};
TitledPanel AddTitledPanel(platform::Scene& scene, platform::SceneObject* parent, std::string name,
                           glm::vec2 size, glm::vec2 offset, std::string_view title,
                           std::string titleName = "Title");

// The pieces of a button built by AddButtonShape: the object takes the touches (its image is the shade
// under the face) and the label sits on the face.
struct ButtonShape {
    platform::SceneObject* object = nullptr;
    platform::SceneObject* face = nullptr;
    platform::ui::Text* label = nullptr;
};
ButtonShape AddButtonShape(platform::Scene& scene, platform::SceneObject* parent, std::string name,
                           glm::vec2 size, glm::vec2 offset, glm::vec4 face, glm::vec4 shade,
                           std::string_view label);
// A pressable AddButtonShape with a text label: it scales while pressed.
MButton* AddTextButton(platform::Scene& scene, platform::SceneObject* parent, std::string name,
                       glm::vec2 size, glm::vec2 offset, glm::vec4 face, glm::vec4 shade,
                       std::string_view label);
// The coral "X" button that closes a dialog, anchored at one point of its parent and centred at an offset
// from it.
MButton* AddCloseButton(platform::Scene& scene, platform::SceneObject* parent, std::string name,
                        glm::vec2 size, glm::vec2 offset, glm::vec2 anchor = glm::vec2(0.5f));

// Registers a template's factory under path unless one is registered there already.
void RegisterTemplateIfMissing(platform::Resources& resources, const char* path,
                               platform::Resources::Factory factory);

}  // namespace quillo::uikit
