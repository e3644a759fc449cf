/*
 * Builds UI object trees in code, from bare rects up to titled panels and buttons. AddRect creates
 * every object here; the other builders choose its anchors and offsets, then attach images, texts
 * and effects to what it returns. The order of the calls matters, because later siblings are drawn
 * over earlier ones. The raycast flag decides what takes touches: decoration passes false, while a
 * panel's rim and body and a button's shade keep the default of true.
 */
#include "ui/UIKit.h"

#include "platform/Runtime.h"
#include "platform/ui/UIRoot.h"
#include "ui/MButton.h"
#include "util/GameContext.h"

namespace quillo::uikit {

using platform::Scene;
using platform::SceneObject;
using platform::ui::Image;
using platform::ui::RectTransform;
using platform::ui::Text;

RectTransform* AddRect(Scene& scene, SceneObject* parent, std::string name, glm::vec2 anchorMin,
                       glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 sizeDelta,
                       glm::vec2 anchoredPosition) {
    SceneObject* o = scene.CreateObject(std::move(name), parent);
    auto* rect = o->AddComponent<RectTransform>();
    // With both anchors at one point sizeDelta is the size itself; with anchors spread apart it is
    // added to the stretch between them, so a negative value shrinks the rect.
    rect->Set(anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition);
    return rect;
}

RectTransform* AddCentred(Scene& scene, SceneObject* parent, std::string name, glm::vec2 size,
                          glm::vec2 offset) {
    return AddRect(scene, parent, std::move(name), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, offset);
}

RectTransform* AddAt(Scene& scene, SceneObject* parent, std::string name, glm::vec2 anchor, glm::vec2 size,
                     glm::vec2 offset) {
    // Equal anchors keep the size fixed whatever the parent's size, and the middle pivot makes
    // offset point at the rect's centre.
    return AddRect(scene, parent, std::move(name), anchor, anchor, {0.5f, 0.5f}, size, offset);
}

RectTransform* AddFill(Scene& scene, SceneObject* parent, std::string name, float inset) {
    // The inset is taken off twice per axis, once for each side: an inset of 12 gives a sizeDelta
    // of -24, so a 100 x 100 parent holds a 76 x 76 rect. A negative inset would make the rect
    // overhang its parent.
    return AddRect(scene, parent, std::move(name), {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f},
                   glm::vec2(-2.0f * inset), {0.0f, 0.0f});
}

Image* AddImage(SceneObject& object, glm::vec4 color, bool raycastTarget) {
    auto* image = object.AddComponent<Image>();
    image->SetColor(color);
    image->SetRaycastTarget(raycastTarget);
    return image;
}

platform::ui::Sprite GetSprite(std::string_view name) {
    // Needs a current GameContext, since the sprite library is reached through its runtime's
    // scene.
    return platform::ui::UIRoot::Get(GameContext::Current().Runtime().scene()).sprites().Get(name);
}

Image* AddSprite(SceneObject& object, std::string_view sprite, bool raycastTarget) {
    Image* image = AddImage(object, palette::kWhite, raycastTarget);
    image->SetSprite(GetSprite(sprite));
    image->SetPreserveAspect(true);
    return image;
}

Text* AddText(SceneObject& object, std::string_view text, int fontSize, glm::vec4 color,
              platform::ui::TextAnchor alignment) {
    auto* t = object.AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetAlignment(alignment);
    // Texts let touches through, so a press on a button's label still reaches the button's image.
    t->SetRaycastTarget(false);
    return t;
}

Text* AddLabel(Scene& scene, SceneObject* parent, std::string name, glm::vec2 size, glm::vec2 offset,
               std::string_view text, int fontSize, glm::vec4 color) {
    SceneObject& o = AddCentred(scene, parent, std::move(name), size, offset)->sceneObject();
    Text* t = AddText(o, text, fontSize, color);
    // The comparison is exact and includes alpha, so a white of alpha 0.5 gets no effects, nor
    // does a dark colour such as kInk.
    if (color == palette::kWhite) AddLabelEffects(o);
    return t;
}

Text* AddSign(SceneObject& object, glm::vec4 color, std::string_view sign, int fontSize) {
    // Plate and sign are components of the same object; the plate is added first because it lies
    // under the text.
    AddImage(object, color, false);
    Text* text = AddText(object, sign, fontSize, palette::kWhite);
    AddLabelEffects(object);
    return text;
}

void AddLabelEffects(SceneObject& object, glm::vec4 outline) {
    auto* o = object.AddComponent<platform::ui::Outline>();
    o->effectColor = outline;
    o->effectDistance = {2.0f, -2.0f};
    auto* s = object.AddComponent<platform::ui::Shadow>();
    s->effectColor = {0.0f, 0.0f, 0.0f, 0.25f};
    // Negative y points down, so this shadow falls 4 units straight below the text.
    s->effectDistance = {0.0f, -4.0f};
}

SceneObject* AddPanel(Scene& scene, SceneObject* parent, std::string name, glm::vec2 size, glm::vec2 offset) {
    SceneObject* panel = &AddCentred(scene, parent, std::move(name), size, offset)->sceneObject();
    // Drawn in order: the shadow peeks out below the rim, the body leaves a rim around it.
    SceneObject* shadow = &AddRect(scene, panel, "Shadow", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f},
                                   {12.0f, 12.0f}, {0.0f, -14.0f})
                               ->sceneObject();
    // The shadow is 12 larger than the panel, 6 on each side, and sits 14 lower: it reaches 20
    // below the panel's bottom edge, and its top edge stays hidden 8 below the panel's top.
    AddImage(*shadow, palette::kShadow, false);
    // The rim fills the whole panel and takes touches, so a press anywhere on the panel stops here
    // or at the body.
    AddImage(AddFill(scene, panel, "Rim")->sceneObject(), palette::kFrame);
    // The inset of 12 is the visible width of the rim: a 900 x 600 panel gets an 876 x 576 body.
    AddImage(AddFill(scene, panel, "Body", 12.0f)->sceneObject(), palette::kPaper);
    return panel;
}

TitleBand AddTitleBand(Scene& scene, SceneObject* parent, float height, std::string_view title,
                       std::string titleName) {
    TitleBand band;
    // Anchors and pivot lie on the parent's top edge, so the band spans the full width and grows
    // downwards by height.
    band.band = &AddRect(scene, parent, "Header", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, height},
                         {0.0f, 0.0f})
                     ->sceneObject();
    AddImage(*band.band, palette::kHeader, false);
    // The inset keeps the title off the band's edges: a band 150 high leaves 118 for the text.
    SceneObject& titleObject = AddFill(scene, band.band, std::move(titleName), 16.0f)->sceneObject();
    band.title = AddText(titleObject, title, font::kTitle, palette::kWhite);
    AddLabelEffects(titleObject);
    return band;
}

TitledPanel AddTitledPanel(Scene& scene, SceneObject* parent, std::string name, glm::vec2 size,
                           glm::vec2 offset, std::string_view title, std::string titleName) {
    TitledPanel parts;
    parts.panel = AddPanel(scene, parent, std::move(name), size, offset);
    // Found by name, so this must match the name AddPanel gives the body. The title band goes
    // under the body to stay inside the rim.
    parts.body = parts.panel->Find("Body");
    parts.title = AddTitleBand(scene, parts.body, 150.0f, title, std::move(titleName)).title;
    return parts;
}

ButtonShape AddButtonShape(Scene& scene, SceneObject* parent, std::string name, glm::vec2 size,
                           glm::vec2 offset, glm::vec4 face, glm::vec4 shade, std::string_view label) {
    ButtonShape shape;
    shape.object = &AddCentred(scene, parent, std::move(name), size, offset)->sceneObject();
    // The shade sits on the button's own object and is its only graphic that takes touches; face,
    // gloss and label let them through.
    AddImage(*shape.object, shade);
    // The face covers the shade but for a lip at the bottom.
    RectTransform* faceRect = AddRect(scene, shape.object, "Face", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f},
                                      {0.0f, -10.0f}, {0.0f, 5.0f});
    // The face is 10 shorter than the shade and moved up by 5, so the top edges meet and a lip of
    // 10 shows at the bottom.
    shape.face = &faceRect->sceneObject();
    AddImage(*shape.face, face, false);
    // A lighter band along the top of the face.
    RectTransform* gloss = AddRect(scene, shape.face, "Gloss", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                                   {-24.0f, 14.0f}, {0.0f, -8.0f});
    // The gloss leaves 12 free on each side and covers the strip from 8 to 22 below the face's
    // top. Translucent white lightens whatever face colour is given.
    AddImage(gloss->sceneObject(), {1.0f, 1.0f, 1.0f, 0.22f}, false);
    // Added after the gloss, so the text is drawn over it.
    SceneObject* text = &AddFill(scene, shape.face, "Label", 12.0f)->sceneObject();
    shape.label = AddText(*text, label, font::kButton, palette::kWhite);
    AddLabelEffects(*text);
    return shape;
}

MButton* AddTextButton(Scene& scene, SceneObject* parent, std::string name, glm::vec2 size, glm::vec2 offset,
                       glm::vec4 face, glm::vec4 shade, std::string_view label) {
    ButtonShape shape = AddButtonShape(scene, parent, std::move(name), size, offset, face, shade, label);
    // The scale goes on the outermost object, so face, gloss and label shrink or grow together
    // with the shade.
    shape.object->AddComponent<ButtonClickBlendableScale>();
    return shape.object->AddComponent<MButton>();
}

// The shape is built centred and re-anchored only for another anchor: an anchor of (1, 1) with an
// offset of (-40, -40) puts the button's centre 40 left of and 40 below the parent's top right
// corner.
MButton* AddCloseButton(Scene& scene, SceneObject* parent, std::string name, glm::vec2 size, glm::vec2 offset,
                        glm::vec2 anchor) {
    ButtonShape shape =
        AddButtonShape(scene, parent, std::move(name), size, offset, palette::kNo, palette::kNoShade, "X");
    // Re-anchoring keeps the offset, now taken from the anchor.
    if (anchor != glm::vec2(0.5f)) shape.object->GetComponent<RectTransform>()->SetAnchors(anchor, anchor);
    shape.object->AddComponent<ButtonClickBlendableScale>();
    return shape.object->AddComponent<MButton>();
}

void RegisterTemplateIfMissing(platform::Resources& resources, const char* path,
                               platform::Resources::Factory factory) {
    // The first registration wins, so calling this again is harmless and a template registered
    // earlier under the path is kept.
    if (!resources.HasTemplate(path)) resources.RegisterTemplate(path, std::move(factory));
}

}  // namespace quillo::uikit
