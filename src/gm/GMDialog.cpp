/*
 * Builds the GM dialog in code and connects its buttons to a GMController. BuildGMDialog lays out
 * the objects and hands their references to the new GMDialog, Awake attaches the click handlers to
 * them, and Create supplies the controller and shows the first command. A click on a command
 * button leads to OnSelected, which fills in the titles and description for that row. The confirm
 * button leads to SetInfo, which sends both texts to SetDate; the controller calls back into
 * OnSelected before SetInfo writes the result line.
 */
#include "gm/GMDialog.h"

#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "ui/MButton.h"
#include "ui/UIKit.h"
#include "ui/UIMgr.h"

namespace quillo {
namespace {

using platform::Scene;
using platform::SceneObject;
namespace uk = uikit;

// The MButton sits on the shape's root object, which is why OnSelected looks for the "Face" child
// below the button when it recolours one.
MButton* AddButton(Scene& scene, SceneObject* parent, const char* name, glm::vec2 size, glm::vec2 offset,
                   glm::vec4 face, glm::vec4 shade, std::string_view label) {
    uk::ButtonShape shape = uk::AddButtonShape(scene, parent, name, size, offset, face, shade, label);
    return shape.object->AddComponent<MButton>();
}

// A labelled text field: the label above, the field (a framed strip with its text) below.
platform::ui::InputField* AddField(Scene& scene, SceneObject* parent, const char* name, glm::vec2 offset,
                                   platform::ui::Text** labelOut) {
    // The InputField ends up on the "Input" box inside this group, with the label as its sibling.
    // Hiding the group therefore hides both, which the second field relies on.
    SceneObject& group = uk::AddCentred(scene, parent, name, {640.0f, 190.0f}, offset)->sceneObject();
    SceneObject& label =
        uk::AddCentred(scene, &group, "Title", {640.0f, 70.0f}, {0.0f, 55.0f})->sceneObject();
    *labelOut =
        uk::AddText(label, "", uk::font::kSmall, uk::palette::kInk, platform::ui::TextAnchor::MiddleLeft);
    SceneObject& box = uk::AddCentred(scene, &group, "Input", {640.0f, 96.0f}, {0.0f, -40.0f})->sceneObject();
    uk::AddImage(box, uk::palette::kWhite);
    SceneObject& textObject = uk::AddFill(scene, &box, "Text", 14.0f)->sceneObject();
    platform::ui::Text* text =
        uk::AddText(textObject, "", uk::font::kBody, uk::palette::kInk, platform::ui::TextAnchor::MiddleLeft);
    auto* input = box.AddComponent<platform::ui::InputField>();
    input->SetTextComponent(text);
    // Twelve characters are enough for the longest int32, "-2147483648", which takes eleven.
    input->SetCharacterLimit(12);
    return input;
}

// The names given here matter beyond layout: "Body" is looked up in the panel that AddPanel
// returns, so the content is parented to that child and not to the panel itself.
SceneObject* BuildGMDialog(Scene& scene, SceneObject* parent) {
    SceneObject& self = uk::AddFill(scene, parent, GMDialog::kPath)->sceneObject();
    uk::AddImage(self, {0.0f, 0.0f, 0.0f, 0.55f});
    SceneObject* panel = uk::AddPanel(scene, &self, "Root", {900.0f, 1240.0f}, {0.0f, 0.0f});
    SceneObject* body = panel->Find("Body");
    uk::AddLabel(scene, body, "Header", {800.0f, 110.0f}, {0.0f, 540.0f}, "GM", uk::font::kTitle,
                 uk::palette::kInk);
    MButton* items[3] = {};
    const auto& info = GMController::GameInfo();
    // The dialog has three button slots, so a fourth table row would get no button, and with fewer
    // rows the remaining slots stay null. The buttons are 260 wide at x = -280, 0 and 280, which
    // leaves gaps of 20.
    for (size_t i = 0; i < info.size() && i < 3; ++i) {
        const std::string name = "Item" + std::to_string(i);
        items[i] = AddButton(scene, body, name.c_str(), {260.0f, 110.0f},
                             {-280.0f + 280.0f * static_cast<float>(i), 410.0f}, uk::palette::kHeader,
                             uk::palette::kHeaderEdge, info[i].Title);
    }
    SceneObject& des = uk::AddCentred(scene, body, "Des", {800.0f, 170.0f}, {0.0f, 250.0f})->sceneObject();
    platform::ui::Text* desText =
        uk::AddText(des, "", uk::font::kSmall, uk::palette::kInk, platform::ui::TextAnchor::UpperLeft);
    platform::ui::Text *title1 = nullptr, *title2 = nullptr;
    platform::ui::InputField* input1 = AddField(scene, body, "Field1", {0.0f, 70.0f}, &title1);
    platform::ui::InputField* input2 = AddField(scene, body, "Field2", {0.0f, -140.0f}, &title2);
    SceneObject& resultObject =
        uk::AddCentred(scene, body, "Result", {800.0f, 80.0f}, {0.0f, -290.0f})->sceneObject();
    platform::ui::Text* result = uk::AddText(resultObject, "", uk::font::kSmall, uk::palette::kNoShade);
    MButton* confirm = AddButton(scene, body, "ConfirmButton", {360.0f, 130.0f}, {-200.0f, -450.0f},
                                 uk::palette::kYes, uk::palette::kYesShade, "OK");
    MButton* close = AddButton(scene, body, "CloseButton", {360.0f, 130.0f}, {200.0f, -450.0f},
                               uk::palette::kNo, uk::palette::kNoShade, "Close");
    // GMDialog's constructor runs this function, so the local pointers captured by reference are
    // still alive when it copies them into the fields.
    self.AddComponent<GMDialog>([&](GMDialog& d) {
        d.root = panel;
        // The parent of the field's box is the whole "Field2" group, label included; OnSelected
        // switches it off for commands with one field.
        d._inputFile = input2->sceneObject().parent();
        d._des = desText;
        d._title1 = title1;
        d._title2 = title2;
        d._result = result;
        d._input1 = input1;
        d._input2 = input2;
        for (size_t i = 0; i < 3; ++i)
            d._items[i] = items[i];
        d._confirm = confirm;
        d._close = close;
    });
    return &self;
}

}  // namespace

// Registering again with the same resources does nothing, so every new GMPanel can call this.
void RegisterGMDialogTemplate(platform::Resources& resources) {
    if (!resources.HasTemplate(GMDialog::kPath)) resources.RegisterTemplate(GMDialog::kPath, BuildGMDialog);
}

GMDialog* GMDialog::Create(GMController& controller) {
    GMDialog* dialog = UIMgr::AddTopNode<GMDialog>(kPath);
    if (!dialog) return nullptr;
    dialog->_controller = &controller;
    // The controller can outlive the dialog, so the callback holds a Ref and does nothing once the
    // dialog is gone. Assigning it replaces the callback of an earlier dialog, so one dialog at a
    // time hears the controller.
    controller.onSelected = [dialog = platform::Ref<GMDialog>(dialog)](std::int32_t index) {
        if (GMDialog* d = dialog.Get()) d->OnSelected(index);
    };
    // The texts are still empty after building, so the first row is filled in before the dialog
    // opens.
    dialog->OnSelected(0);
    dialog->OnOpen(nullptr);
    return dialog;
}

// The handlers go onto the references set by the constructor's authoring call; an empty slot is
// skipped.
void GMDialog::Awake() {
    DialogBase::Awake();
    for (auto& item : _items)
        if (MButton* b = item.Get()) b->AddClick(MButton::Handler::Member(this, &GMDialog::OnItemClick));
    if (MButton* b = _confirm.Get()) b->AddClick(MButton::Handler::Member(this, &GMDialog::OnConfirmClick));
    if (MButton* b = _close.Get()) b->AddClick(MButton::Handler::Member(this, &GMDialog::OnCloseClick));
}

// The three command buttons share this handler, and the sender's address tells which row was
// meant.
void GMDialog::OnItemClick(MButton& button) {
    for (std::int32_t i = 0; i < 3; ++i)
        if (_items[i].Get() == &button) OnSelected(i);
}

void GMDialog::OnSelected(std::int32_t index) {
    const auto& info = GMController::GameInfo();
    // SetDate passes on the type's number, which need not be a row: ClearAccount is 4 and the
    // table has three rows. Such an index leaves the selection as it was, so _selected remains
    // valid for the lookup in SetInfo.
    if (index < 0 || static_cast<size_t>(index) >= info.size()) return;
    _selected = index;
    const GMInfo& row = info[static_cast<size_t>(index)];
    if (auto* t = _title1.Get()) t->SetText(row.InputTitle1);
    if (auto* t = _title2.Get()) t->SetText(row.InputTitle2);
    if (auto* t = _des.Get()) t->SetText(row.Des);
    // An empty second title marks a command with one field. The text of the hidden field is kept,
    // and SetInfo still passes it on, but the level commands never read it.
    if (auto* group = _inputFile.Get()) group->SetActive(!row.InputTitle2.empty());
    for (std::int32_t i = 0; i < 3; ++i)
        if (MButton* b = _items[i].Get())
            if (auto* face = b->sceneObject().Find("Face"))
                if (auto* image = face->GetComponent<platform::ui::Image>())
                    image->SetColor(i == index ? uk::palette::kYes : uk::palette::kHeader);
}

// Does nothing until Create has supplied a controller.
void GMDialog::SetInfo() {
    if (!_controller) return;
    const auto& info = GMController::GameInfo();
    const GMType type = info[static_cast<size_t>(_selected)].Type;
    // Named copies keep the characters alive while SetDate works on views of them. A missing field
    // counts as empty text, which ParseField refuses.
    const std::string one = _input1.Get() ? _input1.Get()->text() : std::string();
    const std::string two = _input2.Get() ? _input2.Get()->text() : std::string();
    const bool done = _controller->SetDate(type, one, two);
    if (auto* t = _result.Get()) t->SetText(done ? "done" : std::string(GMController::kBadInput));
}

}  // namespace quillo
