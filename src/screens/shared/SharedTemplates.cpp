/*
 * Builds the object tree of the shared levels' list in code and wires it to a SharedLevelsDialog.
 * EnsureSharedTemplates registers BuildSharedLevels under the dialog's path; when run, that builds
 * the mask, the panel, one page of rows and the page controls, then adds the dialog component with
 * references to them. Texts that depend on the list start empty, and ShowPage fills them.
 */
#include "screens/shared/SharedTemplates.h"

#include <string>

#include "platform/Resources.h"
#include "screens/HudSprites.h"
#include "screens/shared/SharedLevelsDialog.h"
#include "ui/MButton.h"
#include "ui/UIKit.h"
#include "ui/UISeams.h"

namespace quillo {
namespace {

using platform::Scene;
using platform::SceneObject;
using platform::ui::Image;
using platform::ui::Text;
using namespace uikit;

constexpr glm::vec4 kRow{0.97f, 0.90f, 0.78f, 1.0f};
// The row centres stand at 330, 180, 30, -120 and -270; rows 130 high at a step of 150 leave a gap
// of 20.
constexpr float kFirstRowY = 330.0f;
constexpr float kRowStep = 150.0f;

// Each star starts out empty; ShowPage swaps the sprite once it knows the level's stars.
Image* AddStar(Scene& scene, SceneObject* parent, std::string name, glm::vec2 offset) {
    return AddSprite(AddCentred(scene, parent, std::move(name), {60.0f, 60.0f}, offset)->sceneObject(),
                     hud::kStarEmpty);
}

// One row: the level's name and the start of its code on the left, its stars, and its play button
// ("SharedPlay1" for the first row of a page).
SharedLevelsDialog::Row AddRow(Scene& scene, SceneObject* body, std::size_t index) {
    // Object names count from 1, while index counts from 0.
    const std::string number = std::to_string(index + 1);
    SharedLevelsDialog::Row row;
    SceneObject& root = AddCentred(scene, body, "SharedRow" + number, {780.0f, 130.0f},
                                   {0.0f, kFirstRowY - kRowStep * static_cast<float>(index)})
                            ->sceneObject();
    AddImage(root, kRow, false);
    row.root = &root;
    Text* title =
        AddLabel(scene, &root, "Title", {260.0f, 70.0f}, {-240.0f, 22.0f}, "", font::kSmall, palette::kInk);
    title->SetAlignment(platform::ui::TextAnchor::MiddleLeft);
    row.title = title;
    Text* code = AddLabel(scene, &root, "Code", {260.0f, 50.0f}, {-240.0f, -32.0f}, "", 36, palette::kInk);
    code->SetAlignment(platform::ui::TextAnchor::MiddleLeft);
    row.code = code;
    // The centres fall at -30, 40 and 110, so stars 60 wide stand 10 apart.
    for (std::size_t k = 0; k < 3; ++k)
        row.stars[k] = AddStar(scene, &root, "Star" + std::to_string(k + 1),
                               {-30.0f + 70.0f * static_cast<float>(k), 0.0f});
    row.play = AddTextButton(scene, &root, "SharedPlay" + number, {190.0f, 100.0f}, {280.0f, 0.0f},
                             palette::kYes, palette::kYesShade, UILanguage::Get("Main_Play"));
    return row;
}

SceneObject* BuildSharedLevels(Scene& scene, SceneObject* parent) {
    SceneObject& self = AddFill(scene, parent, "SharedLevels")->sceneObject();
    AddImage(self, palette::kMask);
    const TitledPanel titled = AddTitledPanel(scene, &self, "Root", {860.0f, 1200.0f}, {0.0f, 40.0f},
                                              UILanguage::Get("Shared_Title"));
    SceneObject* panel = titled.panel;
    SceneObject* body = titled.body;

    // Sized by kRowsPerPage, the same constant ShowPage uses to turn a page into list positions,
    // so the rows built and the rows filled agree in number.
    std::array<SharedLevelsDialog::Row, SharedLevelsDialog::kRowsPerPage> rows;
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = AddRow(scene, body, i);
    // Shares the body with the rows; ShowPage shows it only when the list is empty.
    Text* empty = AddLabel(scene, body, "emptyText", {700.0f, 300.0f}, {0.0f, 100.0f},
                           UILanguage::Get("Shared_Empty"), font::kBody, palette::kInk);
    MButton* prev = AddTextButton(scene, body, "sharedPrev", {160.0f, 110.0f}, {-250.0f, -440.0f},
                                  palette::kHeader, palette::kHeaderEdge, "<");
    Text* page =
        AddLabel(scene, body, "pageText", {240.0f, 90.0f}, {0.0f, -440.0f}, "", font::kBody, palette::kInk);
    MButton* next = AddTextButton(scene, body, "sharedNext", {160.0f, 110.0f}, {250.0f, -440.0f},
                                  palette::kHeader, palette::kHeaderEdge, ">");
    MButton* close = AddCloseButton(scene, panel, "closeButton", {110.0f, 110.0f}, {385.0f, 545.0f});

    // Added last, when the objects it refers to exist. The dialog's constructor runs this
    // function, so the references are set before Awake binds clicks to the buttons.
    self.AddComponent<SharedLevelsDialog>([&](SharedLevelsDialog& d) {
        d.root = panel;
        d.maskAlpha = 0.7f;
        d.rows = rows;
        d.emptyText = empty;
        d.pageText = page;
        d.prevButton = prev;
        d.nextButton = next;
        d.closeButton = close;
        // The order matters: ShowPage takes index 0 for an empty star and 1 for an earned one.
        d.starSprites = {hud::Sprite(hud::kStarEmpty), hud::Sprite(hud::kStarEarned)};
    });
    return &self;
}

}  // namespace

// SharedLevelsDialog::Create calls this at each opening, so it has to bear being repeated.
void EnsureSharedTemplates(platform::Resources& resources) {
    RegisterTemplateIfMissing(resources, SharedLevelsDialog::kPath, BuildSharedLevels);
}

}  // namespace quillo
