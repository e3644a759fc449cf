/*
 * Builds the game screen with its HUD, the root objects of the 3D level, the pause dialog and the
 * star explanation box, and registers a factory for each. AddIconButton and AddTool make the
 * repeated pieces; the builders place them and hand the pointers to the components, which do the
 * work at run time. Offsets count from the anchor, so negative values lead down from the top edge
 * or left from the right edge. EnsureScreenTemplates is the way in and also registers the common
 * dialogs and the main screen's templates.
 */
#include "screens/ScreenTemplates.h"

#include <string>

#include "economy/PropID.h"
#include "offers/UpdateEnergy.h"
#include "platform/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "screens/GameGudiance.h"
#include "screens/GameMgr.h"
#include "screens/GameView.h"
#include "screens/HudSprites.h"
#include "screens/MainSceneTemplates.h"
#include "screens/PauseDialog.h"
#include "screens/StarDiscriptionBox.h"
#include "screens/StarView.h"
#include "screens/ToolButtons.h"
#include "ui/CommonDialogTemplates.h"
#include "ui/MButton.h"
#include "ui/UIKit.h"
#include "ui/UISeams.h"

namespace quillo {
namespace {

using platform::Scene;
using platform::SceneObject;
using platform::ui::Image;
using platform::ui::RectTransform;
using platform::ui::Text;
using namespace uikit;

constexpr glm::vec4 kSelected{0.42f, 0.73f, 0.35f, 1.0f};

// An icon button: the shade and face of AddButtonShape, with an icon on the face and, when label is
// given, a label beside it.
MButton* AddIconButton(Scene& scene, SceneObject* parent, std::string name, glm::vec2 anchor, glm::vec2 size,
                       glm::vec2 offset, glm::vec4 face, glm::vec4 shade, std::string_view icon,
                       std::string_view label = {}) {
    ButtonShape shape = AddButtonShape(scene, parent, std::move(name), size, offset, face, shade, label);
    // AddButtonShape takes no anchor, so it is set afterwards and the offset then counts from it.
    // With anchor (0, 1), an offset of (110, -105) puts the button 110 right of and 105 below the
    // upper left corner.
    if (auto* rect = shape.object->GetComponent<RectTransform>()) rect->SetAnchors(anchor, anchor);
    // The icon takes 0.62 of the shorter side. For 330 x 190 that is 117.8; with a label its
    // centre goes to -165 + 58.9 + 18 = -88.1, which leaves 18 units to the left edge. Without a
    // label it stays in the middle.
    const float iconSize = std::min(size.x, size.y) * 0.62f;
    const float iconX = label.empty() ? 0.0f : -size.x * 0.5f + iconSize * 0.5f + 18.0f;
    AddSprite(AddCentred(scene, shape.face, "Icon", {iconSize, iconSize}, {iconX, 0.0f})->sceneObject(),
              icon);
    if (!label.empty()) {
        auto* labelRect = shape.label->sceneObject().GetComponent<RectTransform>();
        // Moves the label's left side past the icon: with an icon of 117.8 it begins at 141.8.
        labelRect->SetOffsetMin({iconSize + 24.0f, 0.0f});
    }
    shape.object->AddComponent<ButtonClickBlendableScale>();
    return shape.object->AddComponent<MButton>();
}

// One tool button: glow, selected ring, the button with its icon, and a count badge.
struct ToolParts {
    SceneObject* root = nullptr;
    SceneObject* glow = nullptr;
    SceneObject* selected = nullptr;
    MButton* button = nullptr;
    // These two stay null unless AddTool is asked for them.
    Text* number = nullptr;
    SceneObject* add = nullptr;
};

// Adds one tool, x units from the left edge and 180 above the lower one. The parts are added from
// back to front: glow, ring, button, badges. The caller's component goes on the root, so the parts
// are returned instead of being wired here.
ToolParts AddTool(Scene& scene, SceneObject* band, std::string name, float x, std::string_view icon,
                  glm::vec4 face, bool withNumber, bool withAdd) {
    ToolParts parts;
    parts.root =
        &AddAt(scene, band, std::move(name), {0.0f, 0.0f}, {210.0f, 210.0f}, {x, 180.0f})->sceneObject();
    // At 330 the glow reaches 60 units beyond each side of the 210 root and shows around the
    // button.
    parts.glow = &AddCentred(scene, parts.root, "Glow", {330.0f, 330.0f})->sceneObject();
    AddSprite(*parts.glow, hud::kGlow);
    // The ring is a filled square behind the button: 214 against 190 leaves a rim of 12 units on
    // each side.
    parts.selected = &AddCentred(scene, parts.root, "Selected", {214.0f, 214.0f})->sceneObject();
    AddImage(*parts.selected, kSelected, false);
    parts.button = AddIconButton(scene, parts.root, "Button", {0.5f, 0.5f}, {190.0f, 190.0f}, {0.0f, 0.0f},
                                 face, palette::kFrame, icon);
    if (withNumber) {
        parts.number =
            AddSign(AddCentred(scene, parts.root, "Number", {84.0f, 84.0f}, {78.0f, 78.0f})->sceneObject(),
                    palette::kBadge, "0", font::kSmall);
    }
    // The plus has the same place and size as the count, so a tool with both must show only one at
    // a time.
    if (withAdd) {
        parts.add = &AddCentred(scene, parts.root, "Add", {84.0f, 84.0f}, {78.0f, 78.0f})->sceneObject();
        AddSign(*parts.add, palette::kYes, "+", font::kTitle);
    }
    return parts;
}

// The screen "GameScene" (its manager) with the HUD "GameView" filling it. The bands lie along the top
// and bottom edges; the HUD's elements are the view's own children, anchored to the same edges.
SceneObject* BuildGameScene(Scene& scene, SceneObject* parent) {
    // Two nested objects fill the screen: the outer one carries the manager GameMgr, the inner one
    // the HUD with GameView. The HUD's parts are made first, and GameView is added when every
    // pointer it receives exists.
    SceneObject& screen = AddFill(scene, parent, "GameScene")->sceneObject();
    SceneObject& self = AddFill(scene, &screen, "GameView")->sceneObject();

    // --- the top band: pause, level label, energy, star bar ---
    SceneObject& top = AddRect(scene, &self, "TopBand", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                               {0.0f, kHudTopBand}, {0.0f, 0.0f})
                           ->sceneObject();
    AddImage(top, palette::kBand);
    // Anchored to the band's lower edge with the pivot at its own top, the strip hangs 10 units
    // below the band.
    AddImage(
        AddRect(scene, &top, "Edge", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}, {0.0f, 10.0f}, {0.0f, 0.0f})
            ->sceneObject(),
        palette::kFrame, false);
    MButton* pause = AddIconButton(scene, &self, "_pauseButton", {0.0f, 1.0f}, {150.0f, 150.0f},
                                   {110.0f, -105.0f}, palette::kHeader, palette::kHeaderEdge, hud::kPause);
    Text* levelInfo =
        AddLabel(scene, &self, "_levelInfo", {460.0f, 120.0f}, {0.0f, 0.0f}, "1-1", 80, palette::kInk);
    // AddLabel has no anchor argument, so the anchors are moved to the top middle first and the
    // position is set after them. Counted from the screen's middle, -100 would put the text in the
    // centre of the board.
    if (auto* r = levelInfo->sceneObject().GetComponent<RectTransform>()) {
        r->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        r->SetAnchoredPosition({0.0f, -100.0f});
    }
    // The energy counter: the points against the limit, the time to the next point below it, the
    // unlimited mark in the points' place, and a button that opens the energy offer.
    SceneObject& energy =
        AddAt(scene, &self, "_energyObject", {1.0f, 1.0f}, {300.0f, 110.0f}, {-190.0f, -105.0f})
            ->sceneObject();
    AddImage(energy, palette::kFrame, false);
    AddSprite(AddCentred(scene, &energy, "Icon", {96.0f, 96.0f}, {-95.0f, 0.0f})->sceneObject(),
              hud::PropIcon(static_cast<std::int32_t>(PropID::Energy)));
    Text* energyNumber = AddLabel(scene, &energy, "Number", {150.0f, 100.0f}, {20.0f, 0.0f}, "",
                                  font::kButton, palette::kWhite);
    SceneObject& unlimited =
        AddCentred(scene, &energy, "Unlimited", {90.0f, 90.0f}, {20.0f, 0.0f})->sceneObject();
    AddSprite(unlimited, hud::PropIcon(static_cast<std::int32_t>(PropID::UnlimitedEnergy)));
    Text* energyTime =
        AddLabel(scene, &energy, "Time", {260.0f, 56.0f}, {0.0f, -84.0f}, "", font::kSmall, palette::kInk);
    ButtonShape energyAdd = AddButtonShape(scene, &energy, "addButton", {76.0f, 76.0f}, {122.0f, 0.0f},
                                           palette::kYes, palette::kYesShade, "+");
    // The face's label area is small: a smaller sign keeps it whole.
    energyAdd.label->SetFontSize(font::kSmall);
    // Narrow margins of 2 units give the sign nearly the whole face.
    energyAdd.label->sceneObject().GetComponent<RectTransform>()->SetOffsetMin({2.0f, 2.0f});
    energyAdd.label->sceneObject().GetComponent<RectTransform>()->SetOffsetMax({-2.0f, -2.0f});
    energyAdd.object->AddComponent<ButtonClickBlendableScale>();
    MButton* energyAddButton = energyAdd.object->AddComponent<MButton>();
    // The main screen's top bar uses the same component without an add button; here it also gets
    // the one beside the number.
    energy.AddComponent<UpdateEnergy>([&](UpdateEnergy& w) {
        w.energyValueTex = energyNumber;
        w.timeValueTex = energyTime;
        w.addButton = energyAddButton;
        w.unlimitedEnergyIconObj = &unlimited;
    });

    // One length serves the track, the fill, the places of the stars and StarView, so change it
    // only here. The bar is 120 wider: the end stars reach 300 + 46 = 346, inside its half width
    // of 360.
    constexpr float kBarLength = 600.0f;
    SceneObject& bar =
        AddAt(scene, &self, "_starView", {0.5f, 1.0f}, {kBarLength + 120.0f, 110.0f}, {0.0f, -250.0f})
            ->sceneObject();
    AddImage(bar, {1.0f, 1.0f, 1.0f, 0.0f});  // takes the touches for the explanation
    AddImage(AddCentred(scene, &bar, "Track", {kBarLength + 12.0f, 44.0f})->sceneObject(), palette::kBarTrack,
             false);
    SceneObject& fillObject = AddCentred(scene, &bar, "Fill", {kBarLength, 32.0f})->sceneObject();
    Image* fill = AddImage(fillObject, palette::kBarFill, false);
    // The fill amount is not set here; StarView receives the image as _prograss.
    fill->SetType(platform::ui::ImageType::Filled);
    fill->SetFillMethod(platform::ui::FillMethod::Horizontal);
    fill->SetFillOrigin(platform::ui::FillOrigin::Left);
    // Returns the address of an object that belongs to the scene, not of a local, so the pointer
    // stays good after the call. The stars are placed at -300, 0 and 300.
    auto star = [&](const char* name, float x) {
        SceneObject& s = AddCentred(scene, &bar, name, {92.0f, 92.0f}, {x, 0.0f})->sceneObject();
        AddSprite(s, hud::kStarEarned);
        return &s;
    };
    SceneObject* star1 = star("_star1", -kBarLength * 0.5f);
    SceneObject* star2 = star("_star2", 0.0f);
    SceneObject* star3 = star("_satr3", kBarLength * 0.5f);

    // Beside the star bar: undo until the run starts, then the run-speed toggle in its place.
    MButton* undo = AddIconButton(scene, &self, "_undoButton", {0.0f, 1.0f}, {140.0f, 140.0f},
                                  {90.0f, -250.0f}, palette::kPaper, palette::kFrame, hud::kUndo);
    // Made from the bare shape because GameView also needs the label to change its text, and
    // AddIconButton returns only the button. It has the same place and size as undo, so the two
    // must not be shown together.
    ButtonShape speedShape = AddButtonShape(scene, &self, "_speedButton", {140.0f, 140.0f}, {90.0f, -250.0f},
                                            palette::kHeader, palette::kHeaderEdge, "1\xC3\x97");
    if (auto* rect = speedShape.object->GetComponent<RectTransform>())
        rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    speedShape.object->AddComponent<ButtonClickBlendableScale>();
    MButton* speed = speedShape.object->AddComponent<MButton>();
    MButton* hint = AddIconButton(scene, &self, "_hintButton", {1.0f, 1.0f}, {140.0f, 140.0f},
                                  {-90.0f, -250.0f}, palette::kPaper, palette::kFrame, hud::kHint);
    // A hint's line, just under the top band.
    Text* hintText =
        AddLabel(scene, &self, "_hintText", {1000.0f, 70.0f}, {0.0f, 0.0f}, "", font::kSmall, palette::kInk);
    // The line's centre is 45 below the band and its height is 70, so it starts 10 units under the
    // band, just where the edge strip ends.
    if (auto* r = hintText->sceneObject().GetComponent<RectTransform>()) {
        r->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        r->SetAnchoredPosition({0.0f, -kHudTopBand - 45.0f});
    }
    // Hidden until there is a hint to show; GameView holds the reference.
    hintText->sceneObject().SetActive(false);
    // The button sits on the bar itself, whose invisible image takes the touches, so the whole
    // strip of 720 x 110 can be pressed.
    MButton* starButton = bar.AddComponent<MButton>();
    auto* starView = bar.AddComponent<StarView>([&](StarView& v) {
        v._star1 = star1;
        v._star2 = star2;
        v._satr3 = star3;
        v._prograss = fill;
        v._button = starButton;
        v._length = kBarLength;
    });

    // --- the bottom band: the tools, start and restart ---
    SceneObject& bottom = AddRect(scene, &self, "BottomBand", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f},
                                  {0.0f, kHudBottomBand}, {0.0f, 0.0f})
                              ->sceneObject();
    AddImage(bottom, palette::kBand);
    // The counterpart of the upper strip: with its pivot at the bottom it stands on the band's
    // upper edge.
    AddImage(
        AddRect(scene, &bottom, "Edge", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.0f}, {0.0f, 10.0f}, {0.0f, 0.0f})
            ->sceneObject(),
        palette::kFrame, false);
    // Kept in a named string because AddTool takes only a view of the text, which must stay valid
    // during both calls.
    const std::string trackIcon = hud::PropIcon(static_cast<std::int32_t>(PropID::Track));
    // The tools stand 230 apart and are 210 wide, which leaves gaps of 20. The two track tools
    // share an icon and differ in face colour; only the prop tool has both the count and the plus,
    // and the eraser has neither.
    ToolParts laying =
        AddTool(scene, &self, "_trackCreateButton", 135.0f, trackIcon, palette::kPaper, true, false);
    ToolParts props =
        AddTool(scene, &self, "_propTrackButton", 365.0f, trackIcon, palette::kHeader, true, true);
    ToolParts erase =
        AddTool(scene, &self, "_deletedTrackButton", 595.0f, hud::kEraser, palette::kPaper, false, false);
    auto* trackCreate = laying.root->AddComponent<TrackCreateButton>([&](TrackCreateButton& b) {
        b._selected = laying.selected;
        b._button = laying.button;
        b._highlight = laying.glow;
        b._number = laying.number;
    });
    auto* propTrack = props.root->AddComponent<PropTrackButton>([&](PropTrackButton& b) {
        b._selected = props.selected;
        b._button = props.button;
        b._highlight = props.glow;
        b._number = props.number;
        b._add = props.add;
    });
    auto* deleted = erase.root->AddComponent<DeletedTrackButton>([&](DeletedTrackButton& b) {
        b._selected = erase.selected;
        b._button = erase.button;
        b._highlight = erase.glow;
    });

    // Start and restart have the same place and size, so GameView must show only one of them.
    // Their left edge is 205 + 165 = 370 from the right, or 710 on a screen 1080 wide, just past
    // the eraser's end at 700.
    MButton* go = AddIconButton(scene, &self, "_go", {1.0f, 0.0f}, {330.0f, 190.0f}, {-205.0f, 180.0f},
                                palette::kYes, palette::kYesShade, hud::kPlay, UILanguage::Get("Game_Start"));
    MButton* restart = AddIconButton(scene, &self, "_restart", {1.0f, 0.0f}, {330.0f, 190.0f},
                                     {-205.0f, 180.0f}, palette::kNo, palette::kNoShade, hud::kRestart);
    // The restart's energy cost, beside its arrow.
    if (auto* icon = restart->sceneObject().Find("Face/Icon")) {
        // The path relies on the child names "Face" and "Icon" given when the button was built. If
        // one is renamed, this step is skipped and the arrow stays in the middle, under the cost.
        if (auto* r = icon->GetComponent<RectTransform>()) r->SetAnchoredPosition({-70.0f, 0.0f});
    }
    SceneObject* restartFace = restart->sceneObject().Find("Face");
    // The cost takes the face's right half: 150 wide around 80, it runs from 5 to 155.
    SceneObject& cost = AddCentred(scene, restartFace, "Cost", {150.0f, 90.0f}, {80.0f, 0.0f})->sceneObject();
    AddSprite(AddCentred(scene, &cost, "Icon", {64.0f, 64.0f}, {-40.0f, 0.0f})->sceneObject(),
              hud::PropIcon(static_cast<std::int32_t>(PropID::Energy)));
    Text* costLife = AddLabel(scene, &cost, "_costLife", {90.0f, 80.0f}, {34.0f, 0.0f}, "-1", font::kBody,
                              palette::kWhite);
    // The pieces in use against the par, above the start button.
    Text* par =
        AddLabel(scene, &self, "_parText", {330.0f, 70.0f}, {0.0f, 0.0f}, "", font::kSmall, palette::kInk);
    // Anchored to the lower right corner at the start button's x. Its lower side is at 318 - 35 =
    // 283, and the button ends at 180 + 95 = 275, so 8 units stay free.
    if (auto* r = par->sceneObject().GetComponent<RectTransform>()) {
        r->SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
        r->SetAnchoredPosition({-205.0f, 318.0f});
    }

    self.AddComponent<GameGudiance>();
    self.AddComponent<GameView>([&](GameView& v) {
        v._go = go;
        v._restart = restart;
        v._levelInfo = levelInfo;
        v._pauseButton = pause;
        v._starView = starView;
        v._trackCreateButton = trackCreate;
        v._propTrackButton = propTrack;
        v._deletedTrackButton = deleted;
        v._costLife = costLife;
        v._energyObject = &energy;
        v._topBand = &top;
        v._bottomBand = &bottom;
        v._undoButton = undo;
        v._hintButton = hint;
        v._hintText = hintText;
        v._speedButton = speed;
        // The label goes in beside its button so that the view can write the current speed on it.
        v._speedLabel = speedShape.label;
        v._parText = par;
    });
    screen.AddComponent<GameMgr>();
    return &screen;
}

SceneObject* BuildGameScene3D(Scene& scene, SceneObject* parent) {
    // These are plain objects without any interface parts. Control areas, elements and tracks lie
    // under MapRoot and follow it when it moves; the scene elements and prices lie beside it and
    // do not. InitGameInfo keeps all six roots, so other code need not search for them by name.
    SceneObject* game = scene.CreateObject("GameScene3D", parent);
    SceneObject* map = scene.CreateObject("MapRoot", game);
    SceneObject* area = scene.CreateObject("ControlAreaRoot", map);
    SceneObject* element = scene.CreateObject("ElementRoot", map);
    SceneObject* track = scene.CreateObject("TrackRoot", map);
    SceneObject* sceneElement = scene.CreateObject("SceneElementRoot", game);
    SceneObject* price = scene.CreateObject("ScenePriceRoot", game);
    game->AddComponent<InitGameInfo>([&](InitGameInfo& i) {
        i._mapRoot = map;
        i._controlAreaRoot = area;
        i._elementRoot = element;
        i._trackRoot = track;
        i._sceneElementRoot = sceneElement;
        i._scenePriceRoot = price;
    });
    return game;
}

SceneObject* BuildPauseDialog(Scene& scene, SceneObject* parent) {
    // The root fills the screen with the mask and takes the touches, so presses beside the panel
    // do not reach what lies behind. No click is wired here: PauseDialog::Awake does that from the
    // four button references.
    SceneObject& self = AddFill(scene, parent, "PauseDialog")->sceneObject();
    AddImage(self, palette::kMask);
    const TitledPanel dialog =
        AddTitledPanel(scene, &self, "Root", {820.0f, 820.0f}, {0.0f, 40.0f}, UILanguage::Get("Pause_Title"));
    SceneObject* panel = dialog.panel;
    SceneObject* body = dialog.body;
    // The three buttons stand 170 apart and are 150 high, which leaves gaps of 20.
    MButton* resume =
        AddIconButton(scene, body, "continueButton", {0.5f, 0.5f}, {560.0f, 150.0f}, {0.0f, 110.0f},
                      palette::kYes, palette::kYesShade, hud::kPlay, UILanguage::Get("Pause_Continue"));
    MButton* restart = AddIconButton(scene, body, "restartButton", {0.5f, 0.5f}, {560.0f, 150.0f},
                                     {0.0f, -60.0f}, palette::kHeader, palette::kHeaderEdge, hud::kRestart,
                                     UILanguage::Get("Pause_Restart"));
    MButton* home = AddIconButton(scene, body, "homeButton", {0.5f, 0.5f}, {560.0f, 150.0f}, {0.0f, -230.0f},
                                  palette::kNo, palette::kNoShade, hud::kHome, UILanguage::Get("Pause_Home"));
    // The close button belongs to the panel and not to its body: at y 425 with a half height of 55
    // it reaches beyond the panel's upper edge at 410.
    MButton* close = AddCloseButton(scene, panel, "closeButton", {110.0f, 110.0f}, {365.0f, 425.0f});
    self.AddComponent<PauseDialog>([&](PauseDialog& d) {
        d.root = panel;
        d.maskAlpha = 0.7f;
        d.continueButton = resume;
        d.restartButton = restart;
        d.homeButton = home;
        d.closeButton = close;
    });
    return &self;
}

SceneObject* BuildStarBox(Scene& scene, SceneObject* parent) {
    SceneObject& self = AddFill(scene, parent, "StarBox")->sceneObject();
    AddImage(self, palette::kMask);
    const TitledPanel dialog = AddTitledPanel(scene, &self, "Root", {880.0f, 760.0f}, {0.0f, 40.0f},
                                              UILanguage::Get("Star_Box_Title"));
    SceneObject* panel = dialog.panel;
    SceneObject* body = dialog.body;
    // Three stars in a row: i = 0, 1, 2 gives x = -140, 0, 140, under the names Star1 to Star3.
    for (int i = 0; i < 3; ++i)
        AddSprite(AddCentred(scene, body, "Star" + std::to_string(i + 1), {110.0f, 110.0f},
                             {-140.0f + 140.0f * static_cast<float>(i), 150.0f})
                      ->sceneObject(),
                  hud::kStarEarned);
    auto* content = AddFill(scene, body, "Content");
    // The text fills the body less these margins: 60 at the sides, 200 below for the button and
    // 300 above for the stars.
    content->SetOffsetMin({60.0f, 200.0f});
    content->SetOffsetMax({-60.0f, -300.0f});
    AddText(content->sceneObject(), UILanguage::Get("Star_Box_Content"), font::kSmall, palette::kInk)
        ->SetLineSpacing(1.15f);
    MButton* close = AddTextButton(scene, body, "closeButton", {380.0f, 136.0f}, {0.0f, -260.0f},
                                   palette::kYes, palette::kYesShade, UILanguage::Get("Common_OK"));
    auto* box = self.AddComponent<StarDiscriptionBox>([&](StarDiscriptionBox& d) {
        d.root = panel;
        d.maskAlpha = 0.7f;
    });
    // The box gets no reference to its close button, so the click is wired here. The cast makes
    // the object's type match the class that declares the handler.
    close->AddClick(MButton::Handler::Member(static_cast<DialogBase*>(box), &DialogBase::OnTouchCloseBtn));
    return &self;
}

}  // namespace

// PauseDialog::Create calls this each time before it asks for its template, so it must bear
// repetition. Templates already registered under these paths are left in place; register a
// replacement before the first call.
void EnsureScreenTemplates(platform::Resources& resources) {
    RegisterCommonDialogTemplates(resources);
    RegisterTemplateIfMissing(resources, "GameScene", BuildGameScene);
    RegisterTemplateIfMissing(resources, "GameScene3D", BuildGameScene3D);
    RegisterMainSceneTemplates(resources);
    RegisterTemplateIfMissing(resources, PauseDialog::kPath, BuildPauseDialog);
    RegisterTemplateIfMissing(resources, StarDiscriptionBox::kPath, BuildStarBox);
}

}  // namespace quillo
