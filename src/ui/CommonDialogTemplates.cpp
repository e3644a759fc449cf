/*
 * Builds the object trees of the black cut, waiting and tip dialogs in code and registers each
 * builder under its dialog's path. A builder hangs a filling object under the given parent, adds
 * the images and texts, and adds the dialog component last, because the authoring callback hands
 * that component pointers to parts that must already exist. Registration only stores the builders;
 * the trees are made when a builder is called.
 */
#include "ui/CommonDialogTemplates.h"

#include <cmath>
#include <string>

#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/BlackCutDialog.h"
#include "ui/MButton.h"
#include "ui/TipDialog.h"
#include "ui/UIKit.h"
#include "ui/WaitingDialog.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

using platform::Scene;
using platform::SceneObject;
using namespace uikit;

// The group sits on the same object as the opaque black image, so fading that one group fades the
// whole cover.
SceneObject* BuildBlackCut(Scene& scene, SceneObject* parent) {
    SceneObject& self = AddFill(scene, parent, "BlackCutDialog")->sceneObject();
    AddImage(self, {0.0f, 0.0f, 0.0f, 1.0f});
    auto* group = self.AddComponent<platform::ui::CanvasGroup>();
    self.AddComponent<BlackCutDialog>([group](BlackCutDialog& d) { d.group = group; });
    return &self;
}

SceneObject* BuildWaiting(Scene& scene, SceneObject* parent) {
    SceneObject& self = AddFill(scene, parent, "WaitingDialog")->sceneObject();
    AddImage(self, palette::kMask);
    // Eight dots round a circle, the leading one brightest, the rest trailing off behind it.
    SceneObject& spinner = AddCentred(scene, &self, "Spinner", {200.0f, 200.0f})->sceneObject();
    constexpr int kDots = 8;
    constexpr float kRadius = 74.0f;
    for (int i = 0; i < kDots; ++i) {
        // Dot 0 sits at 90 degrees, the top, and each further dot is 45 degrees clockwise: dot 2
        // lands at (74, 0), dot 4 at (0, -74).
        const float angle = glm::radians(90.0f - 45.0f * static_cast<float>(i));
        // Counts how far a dot trails the leading one. Dot 0 gives 8 % 8 = 0 and alpha 1.0, dot 7
        // gives 1 and 0.89, dot 1 gives 7 and 0.23, so brightness falls off counter-clockwise from
        // the top. Without the modulo dot 0 would come out dimmest.
        const int behind = (kDots - i) % kDots;
        glm::vec4 color = palette::kSpinner;
        color.a = 1.0f - 0.11f * static_cast<float>(behind);
        SceneObject& dot = AddCentred(scene, &spinner, "Dot" + std::to_string(i), {34.0f, 34.0f},
                                      {kRadius * std::cos(angle), kRadius * std::sin(angle)})
                               ->sceneObject();
        AddImage(dot, color, false);
    }
    // The percentage hangs on the dialog rather than on the spinner, so turning or scaling the
    // spinner leaves the text alone.
    SceneObject& value = AddCentred(scene, &self, "Value", {420.0f, 80.0f}, {0.0f, -180.0f})->sceneObject();
    auto* text = AddText(value, "0%", font::kSmall, palette::kWhite);
    AddLabelEffects(value);
    self.AddComponent<WaitingDialog>([&](WaitingDialog& d) {
        d.root = &spinner;
        d.maskAlpha = 0.5f;
        d.valueObj = &value;
        d.valueTex = text;
    });
    return &self;
}

// Returns the button and hands its label back through labelOut, which is written unchecked and so
// must not be null.
MButton* AddTipButton(Scene& scene, SceneObject* parent, const char* name, glm::vec2 size, glm::vec2 offset,
                      glm::vec4 face, glm::vec4 shade, const char* label, platform::ui::Text** labelOut) {
    ButtonShape shape = AddButtonShape(scene, parent, name, size, offset, face, shade, label);
    *labelOut = shape.label;
    shape.object->AddComponent<ButtonClickBlendableScale>();
    return shape.object->AddComponent<MButton>();
}

SceneObject* BuildTip(Scene& scene, SceneObject* parent) {
    SceneObject& self = AddFill(scene, parent, "TipDialog")->sceneObject();
    AddImage(self, palette::kMask);
    SceneObject* panel = AddPanel(scene, &self, "Root", {900.0f, 680.0f}, {0.0f, 40.0f});
    // Header, message and buttons all hang on this child, which is found by name; the string has
    // to match the name AddPanel gives it.
    SceneObject* body = panel->Find("Body");

    SceneObject& header =
        AddRect(scene, body, "Header", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 150.0f}, {0.0f, 0.0f})
            ->sceneObject();
    AddImage(header, palette::kHeader, false);
    // Anchored to the header's bottom with its pivot at the top, so the 8 unit edge hangs below
    // the band instead of covering it.
    AddImage(
        AddRect(scene, &header, "Edge", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}, {0.0f, 8.0f}, {0.0f, 0.0f})
            ->sceneObject(),
        palette::kHeaderEdge, false);
    SceneObject& title = AddFill(scene, &header, "Title", 16.0f)->sceneObject();
    auto* titleText = AddText(title, "", font::kTitle, palette::kWhite);
    AddLabelEffects(title);

    // The message between the title band and the buttons.
    auto* contentRect = AddFill(scene, body, "Content");
    // The bottom inset of 220 clears the 210 unit button strip by 10; the top inset of 186 clears
    // the 150 unit header and its 8 unit edge by 28.
    contentRect->SetOffsetMin({64.0f, 220.0f});
    contentRect->SetOffsetMax({-64.0f, -186.0f});
    auto* content = AddText(contentRect->sceneObject(), "", font::kBody, palette::kInk);
    content->SetLineSpacing(1.15f);

    SceneObject& strip = AddRect(scene, body, "Buttons", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f},
                                 {0.0f, 210.0f}, {0.0f, 0.0f})
                             ->sceneObject();
    // No and Yes share a parent so the pair can be switched as one through twoButtonsObj. Their
    // centres are 392 apart and each is 340 wide, which leaves a gap of 52. The single button lies
    // over the same area, directly on the strip.
    SceneObject& two = AddFill(scene, &strip, "TwoButtons")->sceneObject();
    platform::ui::Text *noLabel = nullptr, *yesLabel = nullptr, *oneLabel = nullptr;
    MButton* no = AddTipButton(scene, &two, "NoBtn", {340.0f, 136.0f}, {-196.0f, 10.0f}, palette::kNo,
                               palette::kNoShade, "No", &noLabel);
    MButton* yes = AddTipButton(scene, &two, "YesBtn", {340.0f, 136.0f}, {196.0f, 10.0f}, palette::kYes,
                                palette::kYesShade, "Yes", &yesLabel);
    MButton* one = AddTipButton(scene, &strip, "OneYesBtn", {420.0f, 136.0f}, {0.0f, 10.0f}, palette::kYes,
                                palette::kYesShade, "OK", &oneLabel);

    // The callback captures this function's locals by reference, so it may only run while the
    // builder is still running.
    self.AddComponent<TipDialog>([&](TipDialog& d) {
        d.root = panel;
        d.maskAlpha = 0.7f;
        d.twoButtonsObj = &two;
        d.yesBtn = yes;
        d.noBtn = no;
        d.oneYesBtn = one;
        d.yesTex = yesLabel;
        d.noTex = noLabel;
        d.oneYesTex = oneLabel;
        d.contentTex = content;
        d.titleTex = titleText;
    });
    return &self;
}

}  // namespace

void RegisterCommonDialogTemplates(platform::Resources& resources) {
    RegisterTemplateIfMissing(resources, BlackCutDialog::kPath, BuildBlackCut);
    RegisterTemplateIfMissing(resources, WaitingDialog::kPath, BuildWaiting);
    RegisterTemplateIfMissing(resources, TipDialog::kPath, BuildTip);
}

// Looks the context up on every call instead of keeping the resources, so after a change of
// context the templates go to the new one.
void EnsureCommonDialogTemplates() {
    RegisterCommonDialogTemplates(GameContext::Current().Runtime().resources());
}

}  // namespace quillo
