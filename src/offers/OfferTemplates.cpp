/*
 * Builds the two offers as trees of scene objects and registers each builder under its dialog's
 * path. A builder calls BuildOffer for the shared frame, then AddBigIcon, then adds its own
 * labels, and adds the dialog component last. That component's authoring callback copies the
 * collected pointers into the dialog's fields. OfferParts carries the pointers between these steps
 * and lasts only for the builder call.
 */
#include "offers/OfferTemplates.h"

#include <string>
#include <vector>

#include "economy/PropID.h"
#include "offers/EnergyNotEnoughDialog.h"
#include "offers/GamePropNotEnoughDialog.h"
#include "offers/PropText.h"
#include "offers/UpdateEnergy.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "ui/MButton.h"
#include "ui/SpriteNames.h"
#include "ui/UIKit.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

using platform::Scene;
using platform::SceneObject;
using platform::ui::Image;
using platform::ui::Text;
using namespace uikit;

constexpr glm::vec2 kPanel{900.0f, 1040.0f};

// A button drawn with a face sprite: an icon on the left and a count text beside it.
struct OfferButton {
    MButton* button = nullptr;
    Image* icon = nullptr;
    Text* text = nullptr;
    SceneObject* object = nullptr;
};

// The face goes on the button object itself, while icon and text are its children and so move and
// scale with it. Measured from the centre, the icon spans -152 to -60 and the text -54 to 166,
// which keeps both inside the 380 wide face without overlapping.
OfferButton AddOfferButton(Scene& scene, SceneObject* parent, const char* name, glm::vec2 offset,
                           std::string_view face, std::string_view icon) {
    OfferButton b;
    b.object = &AddCentred(scene, parent, name, {380.0f, 150.0f}, offset)->sceneObject();
    // Without this the face would keep the sprite's own proportions instead of filling 380 by 150.
    AddSprite(*b.object, face, true)->SetPreserveAspect(false);
    b.icon =
        AddSprite(AddCentred(scene, b.object, "Icon", {92.0f, 92.0f}, {-106.0f, 6.0f})->sceneObject(), icon);
    b.text = AddLabel(scene, b.object, std::string(name) + "Value", {220.0f, 110.0f}, {56.0f, 6.0f}, "",
                      font::kButton, palette::kWhite);
    b.object->AddComponent<ButtonClickBlendableScale>();
    b.button = b.object->AddComponent<MButton>();
    return b;
}

// Borrowed pointers to the pieces of one offer. BuildOffer leaves bigIcon and getValue null and
// AddBigIcon fills them, so LinkBuyDialog has to run after both.
struct OfferParts {
    SceneObject* self = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* body = nullptr;
    Text* title = nullptr;
    MButton* close = nullptr;
    Image* bigIcon = nullptr;
    Text* getValue = nullptr;
    OfferButton gold, ads;
    Text* goldGet = nullptr;
    Text* adTimes = nullptr;
    SceneObject* adTimeBg = nullptr;
};

// The shape both offers share: a title band, a close button, the prop's big icon with the amount the
// gold buys, and the gold and advert buttons along the bottom.
OfferParts BuildOffer(Scene& scene, SceneObject* parent, const char* objectName, const char* title) {
    OfferParts p;
    p.self = &AddFill(scene, parent, objectName)->sceneObject();
    // The mask is drawn by the outermost object and the panel is a child of it. LinkBuyDialog
    // gives the dialog the panel as its root, so the mask stays outside that root.
    AddImage(*p.self, palette::kMask);
    const TitledPanel dialog = AddTitledPanel(scene, p.self, "Root", kPanel, {0.0f, 20.0f}, title);
    p.panel = dialog.panel;
    p.body = dialog.body;
    p.title = dialog.title;

    p.close = AddCloseButton(scene, p.panel, "closeButton", {112.0f, 112.0f}, {-30.0f, -30.0f}, {1.0f, 1.0f});

    // The buttons' strip along the bottom of the body.
    SceneObject& strip = AddRect(scene, p.body, "Buttons", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f},
                                 {0.0f, 230.0f}, {0.0f, 0.0f})
                             ->sceneObject();
    // With centres 400 apart and a width of 380, the gold button spans -390 to -10 and the advert
    // button 10 to 390, leaving a gap of 20.
    p.gold = AddOfferButton(scene, &strip, "goldButton", {-200.0f, 0.0f}, sprites::kButtonPrimary,
                            sprites::PropIcon(static_cast<std::int32_t>(PropID::Money)));
    // AddOfferButton named this text "goldButtonValue"; it is renamed after the dialog field that
    // LinkBuyDialog sets to it. The advert text below is renamed for the same reason.
    p.gold.text->sceneObject().SetName("goldPriceTex");
    p.ads =
        AddOfferButton(scene, &strip, "adsButton", {200.0f, 0.0f}, sprites::kButtonSecondary, sprites::kPlay);
    p.ads.text->sceneObject().SetName("adsGetValueTex");
    // What the gold buys, a badge on the gold button's corner.
    SceneObject& goldGetBg =
        AddCentred(scene, p.gold.object, "goldGetValueBg", {110.0f, 70.0f}, {-150.0f, 66.0f})->sceneObject();
    AddImage(goldGetBg, palette::kYesShade, false);
    p.goldGet = AddLabel(scene, &goldGetBg, "goldGetValueTex", {110.0f, 70.0f}, {0.0f, 0.0f}, "",
                         font::kSmall, palette::kWhite);
    // The adverts left today, a badge on the advert button's corner.
    p.adTimeBg =
        &AddCentred(scene, p.ads.object, "_adTimeBg", {76.0f, 76.0f}, {176.0f, 66.0f})->sceneObject();
    p.adTimes = AddSign(*p.adTimeBg, palette::kBadge, "", font::kSmall);
    return p;
}

// The icon starts with the sprite of id 0 in both offers; LinkBuyDialog hands the image to the
// dialog through iconImages. The amount label hangs on the same holder, so the offset moves icon
// and amount together.
void AddBigIcon(Scene& scene, OfferParts& p, glm::vec2 offset) {
    SceneObject& holder = AddCentred(scene, p.body, "Prop", {300.0f, 300.0f}, offset)->sceneObject();
    p.bigIcon = AddSprite(AddCentred(scene, &holder, "iconImage", {240.0f, 240.0f})->sceneObject(),
                          sprites::PropIcon(0));
    p.getValue = AddLabel(scene, &holder, "getValueTex", {220.0f, 90.0f}, {110.0f, -110.0f}, "", font::kTitle,
                          palette::kWhite);
}

// Takes the base type that both dialogs convert to, so one function links the shared fields of
// either. It copies pointers only, so every part must already exist.
void LinkBuyDialog(BuyPropDialog& d, const OfferParts& p) {
    d.root = p.panel;
    d.maskAlpha = 0.8f;
    d.closeButton = p.close;
    d.goldButton = p.gold.button;
    d.adsButton = p.ads.button;
    d.goldPriceTex = p.gold.text;
    d.goldGetValueTex = p.goldGet;
    d.adsGetValueTex = p.ads.text;
    d.getValueTex = p.getValue;
    d.iconImages = {p.bigIcon};
    d._adTimes = p.adTimes;
    d._adTimeBg = p.adTimeBg;
}

SceneObject* BuildPropOffer(Scene& scene, SceneObject* parent) {
    OfferParts p = BuildOffer(scene, parent, "GamePropNotEnoughDialog", "More tracks");
    AddBigIcon(scene, p, {0.0f, 120.0f});
    AddLabel(scene, p.body, "_description", {760.0f, 110.0f}, {0.0f, -120.0f},
             "Lay extra track beyond the budget", font::kSmall, palette::kInk);
    // The callback captures p by reference, so it has to run before this function returns.
    p.self->AddComponent<GamePropNotEnoughDialog>([&](GamePropNotEnoughDialog& d) { LinkBuyDialog(d, p); });
    return p.self;
}

// The description and the time row are built before the dialog component because its callback
// stores their addresses. The time row carries its own UpdateEnergy, so the countdown does not
// pass through the dialog.
SceneObject* BuildEnergyOffer(Scene& scene, SceneObject* parent) {
    OfferParts p = BuildOffer(scene, parent, "EnergyNotEnoughDialog", "Out of energy");
    AddBigIcon(scene, p, {0.0f, 140.0f});
    SceneObject& description =
        AddCentred(scene, p.body, "_description", {780.0f, 100.0f}, {0.0f, -20.0f})->sceneObject();
    AddText(description, "Energy comes back by itself", font::kSmall, palette::kInk);
    // The time to the next point, counted down by an energy counter of its own.
    SceneObject& timeLeft =
        AddCentred(scene, p.body, "_timeLeftRoot", {640.0f, 100.0f}, {0.0f, -120.0f})->sceneObject();
    // The header colour at a quarter of full opacity, so the row is only tinted.
    AddImage(timeLeft, {palette::kHeader.r, palette::kHeader.g, palette::kHeader.b, 0.25f}, false);
    AddLabel(scene, &timeLeft, "Caption", {360.0f, 90.0f}, {-110.0f, 0.0f}, "Next in", font::kSmall,
             palette::kInk);
    Text* time = AddLabel(scene, &timeLeft, "timeValueTex", {260.0f, 90.0f}, {170.0f, 0.0f}, "", font::kBody,
                          palette::kInk);
    // Only the time text is linked. UpdateEnergy checks each of its links before use, so it runs
    // here without a number, an icon or an add button.
    timeLeft.AddComponent<UpdateEnergy>([&](UpdateEnergy& e) { e.timeValueTex = time; });
    p.self->AddComponent<EnergyNotEnoughDialog>([&](EnergyNotEnoughDialog& d) {
        // Links the shared fields first; the three after it belong to the energy offer alone.
        LinkBuyDialog(d, p);
        d._background = p.panel;
        d._timeLeftRoot = &timeLeft;
        d._description = &description;
    });
    return p.self;
}

}  // namespace

// Hands over the builder functions, not finished objects. The builders are local to this file, so
// other code reaches them through the registered paths.
void RegisterOfferTemplates(platform::Resources& resources) {
    RegisterTemplateIfMissing(resources, EnergyNotEnoughDialog::kPath, BuildEnergyOffer);
    RegisterTemplateIfMissing(resources, GamePropNotEnoughDialog::kPath, BuildPropOffer);
}

// Needs a current game context with its runtime in place, since the resources are taken from
// there.
void EnsureOfferTemplates() {
    RegisterOfferTemplates(GameContext::Current().Runtime().resources());
}

}  // namespace quillo
