/*
 * Builds the settings panel and the settings dialog as scene objects in code and registers the
 * builders as templates. Each builder makes the objects and buttons first and adds the view
 * components last, because the views' authored references are filled from the pointers collected
 * on the way. The panel's root carries two views, one for the switches and one for the language
 * and the dialog's entrance; the dialog's root carries the dialog itself and the view of its body.
 * Texts that change at run time are built empty and filled by the views' Start.
 */
#include "screens/settings/SettingTemplates.h"

#include <string>

#include "platform/Resources.h"
#include "screens/MainPanels.h"
#include "screens/settings/SettingControlSwitchView.h"
#include "screens/settings/SettingDialog.h"
#include "screens/settings/SettingPanelView.h"
#include "screens/settings/SettingView.h"
#include "ui/InteractableSet.h"
#include "ui/MButton.h"
#include "ui/UIKit.h"
#include "ui/UISeams.h"

namespace quillo {
namespace {

using platform::Scene;
using platform::SceneObject;
using platform::ui::RectTransform;
using platform::ui::Text;
using namespace uikit;

constexpr glm::vec4 kOffFace{0.62f, 0.62f, 0.60f, 1.0f};
// Shared by the switch rows and the language row, so that they look alike.
constexpr glm::vec4 kRow{0.97f, 0.90f, 0.78f, 1.0f};

// Makes a labelled button and returns its MButton, the part a view binds its handler to; the
// object and label made with it stay in the scene under the given parent.
MButton* AddTextButton(Scene& scene, SceneObject* parent, std::string name, glm::vec2 size, glm::vec2 offset,
                       glm::vec4 face, glm::vec4 shade, std::string_view label) {
    ButtonShape shape = AddButtonShape(scene, parent, std::move(name), size, offset, face, shade, label);
    shape.object->AddComponent<ButtonClickBlendableScale>();
    return shape.object->AddComponent<MButton>();
}

// A row with a label on the left and, on the right, an on/off switch: the button's "On" face while it
// is interactable, its "Off" face otherwise.
MButton* AddSwitchRow(Scene& scene, SceneObject* parent, std::string name, float y, std::string_view label) {
    // The row's name is built before the name is moved into the button below: "musicBtn" gives a
    // row "musicBtnRow" with the button "musicBtn" in it.
    SceneObject& row = AddCentred(scene, parent, name + "Row", {780.0f, 150.0f}, {0.0f, y})->sceneObject();
    AddImage(row, kRow, false);
    // Measured from the row's centre, the label covers x from -370 to 70 and the button from 120
    // to 360, both inside the row's half width of 390.
    Text* text =
        AddLabel(scene, &row, "Label", {440.0f, 120.0f}, {-150.0f, 0.0f}, label, font::kBody, palette::kInk);
    text->SetAlignment(platform::ui::TextAnchor::MiddleLeft);
    SceneObject& button =
        AddCentred(scene, &row, std::move(name), {240.0f, 110.0f}, {240.0f, 0.0f})->sceneObject();
    AddImage(button, palette::kFrame);
    SceneObject& on = AddFill(scene, &button, "On", 6.0f)->sceneObject();
    AddImage(on, palette::kYes, false);
    AddText(on, "ON", font::kSmall, palette::kWhite);
    AddLabelEffects(on);
    SceneObject& off = AddFill(scene, &button, "Off", 6.0f)->sceneObject();
    AddImage(off, kOffFace, false);
    AddText(off, "OFF", font::kSmall, palette::kWhite);
    AddLabelEffects(off);
    // Both faces fill the same area, so just one may be active. The template starts with "On"; the
    // stored state is applied later, when SettingControlSwitchView::Start sets the button.
    off.SetActive(false);
    // The order matters: the first object is the interactable face, the second the other one.
    // Exchanged, each switch would show the opposite of its state.
    button.AddComponent<InteractableSetShow>(&on, &off);
    button.AddComponent<ButtonClickBlendableScale>();
    return button.AddComponent<MButton>();
}

// Builds the main screen's settings panel under the given parent and returns its root, the object
// that carries both views.
SceneObject* BuildPanel(Scene& scene, SceneObject* parent) {
    SceneObject& self = AddFill(scene, parent, "SettingPanel")->sceneObject();
    SceneObject* panel = AddPanel(scene, &self, "Root", {900.0f, 1300.0f}, {0.0f, 40.0f});
    SceneObject* body = panel->Find("Body");
    // Anchored to both top corners with a width of 0, the header stretches over the whole width of
    // the body and hangs 150 down from its top edge.
    SceneObject& header =
        AddRect(scene, body, "Header", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 150.0f}, {0.0f, 0.0f})
            ->sceneObject();
    AddImage(header, palette::kHeader, false);
    SceneObject& title = AddFill(scene, &header, "Title", 16.0f)->sceneObject();
    AddText(title, UILanguage::Get("Settings_Title"), font::kTitle, palette::kWhite);
    AddLabelEffects(title);

    // The rows step down by 170 from 380 to the language row at -300. At a height of 150 that
    // leaves a gap of 20, so a further row needs the ones below it, and the entrance button, moved
    // by the same step.
    MButton* music = AddSwitchRow(scene, body, "musicBtn", 380.0f, UILanguage::Get("Settings_Music"));
    MButton* sound = AddSwitchRow(scene, body, "soundBtn", 210.0f, UILanguage::Get("Settings_Sound"));
    MButton* vibrate = AddSwitchRow(scene, body, "vibrateBtn", 40.0f, UILanguage::Get("Settings_Vibration"));
    MButton* colourMarks =
        AddSwitchRow(scene, body, "colourMarksBtn", -130.0f, UILanguage::Get("Settings_ColourMarks"));

    SceneObject& languageRow =
        AddCentred(scene, body, "languageRow", {780.0f, 150.0f}, {0.0f, -300.0f})->sceneObject();
    AddImage(languageRow, kRow, false);
    Text* languageLabel = AddLabel(scene, &languageRow, "Label", {340.0f, 120.0f}, {-200.0f, 0.0f},
                                   UILanguage::Get("Settings_Language"), font::kBody, palette::kInk);
    languageLabel->SetAlignment(platform::ui::TextAnchor::MiddleLeft);
    // The label is empty here; SettingPanelView::ShowLanguage writes the language's description
    // into it. The shape is kept whole because the view needs its label as well as its button.
    ButtonShape languageShape = AddButtonShape(scene, &languageRow, "languageBtn", {380.0f, 110.0f},
                                               {180.0f, 0.0f}, palette::kHeader, palette::kHeaderEdge, "");
    languageShape.object->AddComponent<ButtonClickBlendableScale>();
    MButton* language = languageShape.object->AddComponent<MButton>();

    MButton* entrance =
        AddTextButton(scene, body, "settingEntrance", {520.0f, 140.0f}, {0.0f, -480.0f}, palette::kYes,
                      palette::kYesShade, UILanguage::Get("Main_Settings") + " …");
    // The lambda captures the locals by reference. That holds because the view's constructor runs
    // it at once, while this function is still active, and so the buttons are set before Start
    // binds them.
    self.AddComponent<SettingControlSwitchView>([&](SettingControlSwitchView& v) {
        v.musicBtn = music;
        v.soundBtn = sound;
        v.vibrateBtn = vibrate;
        v.colourMarksBtn = colourMarks;
    });
    self.AddComponent<SettingPanelView>([&](SettingPanelView& v) {
        v.settingEntrance = entrance;
        v.languageBtn = language;
        v.languageTex = languageShape.label;
    });
    return &self;
}

// Builds the dialog: a full-size mask with the panel on it. SettingDialog gets the panel as its
// root, while the mask stays on the outer object.
SceneObject* BuildDialog(Scene& scene, SceneObject* parent) {
    SceneObject& self = AddFill(scene, parent, "SettingDialog")->sceneObject();
    AddImage(self, palette::kMask);
    SceneObject* panel = AddPanel(scene, &self, "Root", {860.0f, 1060.0f}, {0.0f, 40.0f});
    SceneObject* body = panel->Find("Body");
    SceneObject& header =
        AddRect(scene, body, "Header", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 150.0f}, {0.0f, 0.0f})
            ->sceneObject();
    AddImage(header, palette::kHeader, false);
    SceneObject& title = AddFill(scene, &header, "Title", 16.0f)->sceneObject();
    AddText(title, UILanguage::Get("Settings_Title"), font::kTitle, palette::kWhite);
    AddLabelEffects(title);

    // The four buttons and the version line step down by 160, from 270 to -370; buttons 130 high
    // leave 30 between them.
    MButton* terms = AddTextButton(scene, body, "termsBtn", {620.0f, 130.0f}, {0.0f, 270.0f},
                                   palette::kHeader, palette::kHeaderEdge, UILanguage::Get("Settings_Terms"));
    MButton* privacy =
        AddTextButton(scene, body, "privacyBtn", {620.0f, 130.0f}, {0.0f, 110.0f}, palette::kHeader,
                      palette::kHeaderEdge, UILanguage::Get("Settings_Privacy"));
    MButton* clear = AddTextButton(scene, body, "btnCloseAccount", {620.0f, 130.0f}, {0.0f, -50.0f},
                                   palette::kNo, palette::kNoShade, UILanguage::Get("Settings_ClearAccount"));
    MButton* quit = AddTextButton(scene, body, "quitBtn", {620.0f, 130.0f}, {0.0f, -210.0f}, palette::kNo,
                                  palette::kNoShade, UILanguage::Get("Settings_Quit"));
    // Filled by SettingView::ShowVersion, which also rewrites it on a language change.
    Text* version = AddLabel(scene, body, "versionTex", {620.0f, 90.0f}, {0.0f, -370.0f}, "", font::kSmall,
                             palette::kInk);
    // A child of the panel, not of the body, so that it can sit on the corner. The panel reaches
    // 430 to the right and 530 up; the button reaches 385 + 55 = 440 and 485 + 55 = 540, so it
    // stands out by 10 on both sides.
    ButtonShape closeShape = AddButtonShape(scene, panel, "closeBtn", {110.0f, 110.0f}, {385.0f, 485.0f},
                                            palette::kNo, palette::kNoShade, "X");
    closeShape.object->AddComponent<ButtonClickBlendableScale>();
    MButton* close = closeShape.object->AddComponent<MButton>();
    // Added before SettingView, which needs this pointer to close the dialog from its close button
    // and after the account is cleared.
    auto* dialog = self.AddComponent<SettingDialog>([&](SettingDialog& d) {
        d.root = panel;
        d.maskAlpha = 0.7f;
    });
    self.AddComponent<SettingView>([&](SettingView& v) {
        v.quitBtn = quit;
        v.closeBtn = close;
        v.btnCloseAccount = clear;
        v.termsBtn = terms;
        v.privacyBtn = privacy;
        v.versionTex = version;
        v._dialog = dialog;
    });
    return &self;
}

void RegisterIfMissing(platform::Resources& resources, const char* path,
                       platform::Resources::Factory factory) {
    // A repeated call changes nothing, which lets SettingDialog::Create ask for the template each
    // time it opens the dialog.
    if (!resources.HasTemplate(path)) resources.RegisterTemplate(path, std::move(factory));
}

}  // namespace

void RegisterSettingScreens(platform::Resources& resources) {
    RegisterMainPanel(resources, kSettingPanel, BuildPanel);
    EnsureSettingTemplates(resources);
}

// Kept apart from RegisterSettingScreens so that the dialog can be opened where the main screen's
// panel was not registered.
void EnsureSettingTemplates(platform::Resources& resources) {
    RegisterIfMissing(resources, SettingDialog::kPath, BuildDialog);
}

}  // namespace quillo
