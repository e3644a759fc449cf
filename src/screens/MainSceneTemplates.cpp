/*
 * Builds the object trees of the loading screen, the main screen and its panels in code, and
 * registers each builder as the factory for its path. A builder creates its objects from the
 * outside in and keeps pointers to the parts that matter. It then adds the controlling component
 * with a callback that copies those pointers into the component's authored fields. The builders
 * hold almost no behaviour: what is shown, written or slid later is up to the components.
 * RegisterMainSceneTemplates is the way in from outside; the rest is local to the file.
 */
#include "screens/MainSceneTemplates.h"

#include <string>
#include <vector>

#include "economy/PropID.h"
#include "offers/UpdateEnergy.h"
#include "offers/UpdateProp.h"
#include "platform/Resources.h"
#include "platform/ui/Image.h"
#include "screens/BaseMainPanel.h"
#include "screens/HomePanelView.h"
#include "screens/HudSprites.h"
#include "screens/LoadingScene.h"
#include "screens/MainPanels.h"
#include "screens/MainSceneBottomView.h"
#include "screens/MainSceneTopView.h"
#include "screens/MainSceneView.h"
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

constexpr glm::vec4 kGround{0.16f, 0.20f, 0.16f, 1.0f};
// Invisible, yet still an image of full size: the touch blocker uses it to take presses without
// covering anything from view.
constexpr glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};

// --- the loading screen ---

SceneObject* BuildLoadScene(Scene& scene, SceneObject* parent) {
    SceneObject& self = AddFill(scene, parent, "LoadScene")->sceneObject();
    AddImage(self, kGround);
    // The title comes with the second frame: the first draws only the bar and its text, so that
    // the window shows something at once.
    Text* title =
        AddLabel(scene, &self, "Title", {900.0f, 260.0f}, {0.0f, 240.0f}, "Quillo", 150, palette::kWhite);
    // The title starts inactive and is handed to LoadingScene as tfDecor, which is how the
    // component can reach it to show it.
    title->sceneObject().SetActive(false);
    SceneObject& bar = AddCentred(scene, &self, "Progress", {820.0f, 64.0f}, {0.0f, -420.0f})->sceneObject();
    AddImage(bar, palette::kBarTrack, false);
    SceneObject& fillObject = AddFill(scene, &bar, "imgProgress", 10.0f)->sceneObject();
    Image* fill = AddImage(fillObject, palette::kBarFill, false);
    // The image keeps its full size and only the fill amount changes, from 0 to 1: at 0.5 the left
    // half is drawn. It starts at 0, so the bar is empty before the first progress is written.
    fill->SetType(platform::ui::ImageType::Filled);
    fill->SetFillMethod(platform::ui::FillMethod::Horizontal);
    fill->SetFillOrigin(platform::ui::FillOrigin::Left);
    fill->SetFillAmount(0.0f);
    Text* text = AddLabel(scene, &self, "textProgress", {820.0f, 100.0f}, {0.0f, -530.0f}, "", font::kBody,
                          palette::kWhite);
    // The callback captures the builder's locals by reference, so it has to run while the builder
    // is still on the stack.
    self.AddComponent<LoadingScene>([&](LoadingScene& l) {
        l.imgProgress = fill;
        l.textProgress = text;
        l.tfDecor = &title->sceneObject();
    });
    return &self;
}

// --- the main screen ---

// The energy counter of the top bar: icon, points of the limit, and the time to the next point.
SceneObject* AddEnergyCounter(Scene& scene, SceneObject* bar) {
    // The counter hangs on the bar's left edge: an offset of 250 less half the width of 400 leaves
    // a margin of 50 units.
    SceneObject& energy =
        AddAt(scene, bar, "_energyObject", {0.0f, 0.5f}, {400.0f, 130.0f}, {250.0f, -10.0f})->sceneObject();
    AddImage(energy, palette::kFrame, false);
    AddSprite(AddCentred(scene, &energy, "Icon", {110.0f, 110.0f}, {-140.0f, 0.0f})->sceneObject(),
              hud::PropIcon(static_cast<std::int32_t>(PropID::Energy)));
    // This icon has the same place and size as the ordinary one. UpdateEnergy is given only this
    // one, so it must cover the other when shown; move or resize both together.
    SceneObject& unlimited =
        AddCentred(scene, &energy, "unlimitedEnergyIconObj", {110.0f, 110.0f}, {-140.0f, 0.0f})
            ->sceneObject();
    AddSprite(unlimited, hud::PropIcon(static_cast<std::int32_t>(PropID::UnlimitedEnergy)));
    Text* value = AddLabel(scene, &energy, "energyValueTex", {250.0f, 66.0f}, {60.0f, 28.0f}, "", font::kBody,
                           palette::kWhite);
    Text* time =
        AddLabel(scene, &energy, "timeValueTex", {250.0f, 60.0f}, {60.0f, -32.0f}, "", 40, palette::kWhite);
    energy.AddComponent<UpdateEnergy>([&](UpdateEnergy& e) {
        e.energyValueTex = value;
        e.timeValueTex = time;
        e.unlimitedEnergyIconObj = &unlimited;
    });
    return &energy;
}

// The gold counter mirrors the energy counter on the right edge: 230 less half the width of 360
// leaves the same margin of 50. Its text reads "0" until UpdateMoney writes the number.
SceneObject* AddGoldCounter(Scene& scene, SceneObject* bar) {
    SceneObject& gold =
        AddAt(scene, bar, "_goldObject", {1.0f, 0.5f}, {360.0f, 130.0f}, {-230.0f, -10.0f})->sceneObject();
    AddImage(gold, palette::kFrame, false);
    AddSprite(AddCentred(scene, &gold, "Icon", {110.0f, 110.0f}, {-120.0f, 0.0f})->sceneObject(),
              hud::PropIcon(static_cast<std::int32_t>(PropID::Money)));
    Text* number = AddLabel(scene, &gold, "numberTex", {220.0f, 100.0f}, {50.0f, 0.0f}, "0", font::kButton,
                            palette::kWhite);
    gold.AddComponent<UpdateMoney>([&](UpdateMoney& m) { m.numberTex = number; });
    return &gold;
}

// The main screen is stacked from back to front: ground, background mask, content area, the two
// bars, then the touch blocker. The components of the bars and of the root are each added after
// the objects they refer to. Their constructors run the authoring callback at once, so the
// references are set before Awake uses them.
SceneObject* BuildMainScene(Scene& scene, SceneObject* parent) {
    SceneObject& self = AddFill(scene, parent, "MainScene")->sceneObject();
    AddImage(self, kGround);
    SceneObject& maskBackground = AddFill(scene, &self, "imgBackgroundMask")->sceneObject();
    // The mask has its final colour but alpha 0, because MainSceneView::SetMaskAlpha changes only
    // the alpha. The last argument keeps the image from taking touches, which would otherwise be
    // caught by a mask nobody can see.
    Image* mask =
        AddImage(maskBackground, {palette::kMask.r, palette::kMask.g, palette::kMask.b, 0.0f}, false);

    // The content area between the bars, where one panel at a time is shown.
    RectTransform* contentRect = AddFill(scene, &self, "pContentView");
    // The area fills the screen less the two bars: at a height of 1920 it keeps 1920 - 250 - 210 =
    // 1460 units. The bars below use the same constants, so a changed height moves both edges
    // together.
    contentRect->SetOffsetMin({0.0f, kMainBottomBar});
    contentRect->SetOffsetMax({0.0f, -kMainTopBar});
    SceneObject& content = contentRect->sceneObject();
    SceneObject& panels = AddFill(scene, &content, "tfContent")->sceneObject();

    // The anchors span the top edge and the pivot is at the top, so the bar's height grows
    // downwards, to where the content area begins.
    SceneObject& top = AddRect(scene, &self, "pTopView", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                               {0.0f, kMainTopBar}, {0.0f, 0.0f})
                           ->sceneObject();
    AddImage(top, palette::kBand, false);
    SceneObject* energy = AddEnergyCounter(scene, &top);
    AddGoldCounter(scene, &top);
    top.AddComponent<MainSceneTopView>([&](MainSceneTopView& v) {
        v.pMain = &top;
        v._energyObject = energy;
    });

    // The bottom bar is the mirror image: with the pivot at the bottom it grows upwards from the
    // lower edge.
    SceneObject& bottom = AddRect(scene, &self, "pBottomView", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f},
                                  {0.0f, kMainBottomBar}, {0.0f, 0.0f})
                              ->sceneObject();
    SceneObject& background = AddFill(scene, &bottom, "tfBackground")->sceneObject();
    AddImage(background, palette::kBand);
    // One row of the button table: the panel's name, the text key of its caption, and the offset
    // from the middle of the bar.
    struct Entry {
        const char* panel;
        const char* label;
        float x;
    };
    // The order must follow PanelButtonType (Home 1, LevelChapter 2, Setting 3), since GotoPanel
    // uses that value as an index into ayButtons. Buttons 310 wide at a spacing of 340 leave gaps
    // of 30, and the outer ones end at 340 + 155 = 495, inside the half width of 540.
    const Entry entries[] = {{kHomePanel, "Main_Home", -340.0f},
                             {kLevelChapterPanel, "Main_Chapters", 0.0f},
                             {kSettingPanel, "Main_Settings", 340.0f}};
    std::vector<platform::Ref<MButton>> buttons(1);  // entry 0 is unused
    int position = 1;
    // The counter and the vector grow in step, so the button at index n also carries n in its
    // data. The settings button, for example, gets 3 and lands at index 3.
    for (const Entry& entry : entries) {
        ButtonShape shape =
            AddButtonShape(scene, &bottom, entry.panel, {310.0f, 180.0f}, {entry.x, 0.0f}, palette::kHeader,
                           palette::kHeaderEdge, UILanguage::Get(entry.label));
        // The bottom bar reads this data on a press: the name picks the panel, the number decides
        // the side. Going from settings (3) to home (1), the new panel comes from the left.
        shape.object->AddComponent<DataBase>(position++, std::string(entry.panel));
        shape.object->AddComponent<ButtonClickBlendableScale>();
        buttons.emplace_back(shape.object->AddComponent<MButton>());
    }
    bottom.AddComponent<MainSceneBottomView>([&](MainSceneBottomView& v) {
        v.pMain = &bottom;
        v.tfContent = &panels;
        v.tfBackground = &background;
        // The vector of references is copied into the view, as the local one ends with this
        // function.
        v.ayButtons = buttons;
    });

    // Blocks every touch while shown.
    SceneObject& blocker = AddFill(scene, &self, "maskObj")->sceneObject();
    // Added after the content and the bars, so it lies over them. It is built active;
    // MainSceneView::Awake switches it off, and the collect events switch it on and off later.
    AddImage(blocker, kClear, true);

    self.AddComponent<MainSceneView>([&](MainSceneView& v) {
        v.maskObj = &blocker;
        v.imgBackgroundMask = mask;
        v.pTopView = &top;
        v.pContentView = &content;
        v.pBottomView = &bottom;
    });
    return &self;
}

// --- the panels ---

SceneObject* BuildHomePanel(Scene& scene, SceneObject* parent) {
    // The home panel is laid out around the middle of the content area. The lowest row ends at
    // -580 - 65 = -645, within the half height of 730 left between the bars on the reference
    // screen. Texts that depend on the player are left empty, and the badge and the mark are built
    // active; HomePanelView receives them all.
    SceneObject& self = AddFill(scene, parent, "HomePanel")->sceneObject();
    AddLabel(scene, &self, "Title", {900.0f, 220.0f}, {0.0f, 520.0f}, "Quillo", 150, palette::kWhite);
    SceneObject& room =
        AddCentred(scene, &self, "tfRoomDesign", {520.0f, 520.0f}, {0.0f, 160.0f})->sceneObject();
    AddImage(room, {palette::kPaper.r, palette::kPaper.g, palette::kPaper.b, 0.12f}, false);
    AddSprite(AddCentred(scene, &room, "Picture", {380.0f, 380.0f})->sceneObject(),
              hud::PropIcon(static_cast<std::int32_t>(PropID::Track)));

    SceneObject& level =
        AddCentred(scene, &self, "tfLevel", {760.0f, 130.0f}, {0.0f, -200.0f})->sceneObject();
    Text* levelText = AddLabel(scene, &level, "levelTex", {560.0f, 120.0f}, {0.0f, 0.0f}, "", font::kTitle,
                               palette::kWhite);
    SceneObject& endless =
        AddCentred(scene, &self, "_isEndless", {300.0f, 76.0f}, {0.0f, -110.0f})->sceneObject();
    AddImage(endless, palette::kNo, false);
    AddText(endless, UILanguage::Get("Main_Endless"), font::kSmall, palette::kWhite);
    AddLabelEffects(endless);

    ButtonShape play = AddButtonShape(scene, &self, "playButton", {560.0f, 200.0f}, {0.0f, -380.0f},
                                      palette::kYes, palette::kYesShade, UILanguage::Get("Main_Play"));
    // Pulls the caption's right side in by 170 units, the width of the cost box, so that caption
    // and cost stand side by side.
    if (auto* labelRect = play.label->sceneObject().GetComponent<RectTransform>())
        labelRect->SetOffsetMax({-170.0f, 0.0f});
    // The cost is a child of the face and not of the button object, so it moves along with the
    // face.
    SceneObject& cost = AddCentred(scene, play.face, "Cost", {170.0f, 110.0f}, {175.0f, 0.0f})->sceneObject();
    AddSprite(AddCentred(scene, &cost, "Icon", {80.0f, 80.0f}, {-40.0f, 0.0f})->sceneObject(),
              hud::PropIcon(static_cast<std::int32_t>(PropID::Energy)));
    Text* costValue = AddLabel(scene, &cost, "_costValue", {90.0f, 90.0f}, {40.0f, 0.0f}, "", font::kButton,
                               palette::kWhite);
    play.object->AddComponent<ButtonClickBlendableScale>();
    MButton* playButton = play.object->AddComponent<MButton>();

    // This button is put together from its parts because the unlock mark needs its object as a
    // parent. The row has buttons 400 wide at -215 and 215, which leaves 30 between them.
    ButtonShape chapters =
        AddButtonShape(scene, &self, "chapterButton", {400.0f, 130.0f}, {-215.0f, -580.0f}, palette::kHeader,
                       palette::kHeaderEdge, UILanguage::Get("Main_Chapters"));
    chapters.object->AddComponent<ButtonClickBlendableScale>();
    MButton* chapterButton = chapters.object->AddComponent<MButton>();
    // A mark on the chapter button: a star-locked level there can be opened now.
    SceneObject& unlock =
        AddCentred(scene, chapters.object, "_unLockTip", {64.0f, 64.0f}, {200.0f, 55.0f})->sceneObject();
    // The mark is centred on the button's right edge, at x 200 of a button 400 wide, near the
    // upper corner.
    AddImage(unlock, palette::kNo, false);
    AddText(unlock, "!", font::kBody, palette::kWhite);
    AddLabelEffects(unlock);
    MButton* sharedButton =
        AddTextButton(scene, &self, "sharedButton", {400.0f, 130.0f}, {215.0f, -580.0f}, palette::kHeader,
                      palette::kHeaderEdge, UILanguage::Get("Main_Shared"));

    self.AddComponent<HomePanelView>([&](HomePanelView& v) {
        v.tfRoomDesign = &room;
        v.tfLevel = &level;
        v.levelTex = levelText;
        v._isEndless = &endless;
        v._costValue = costValue;
        v._unLockTip = &unlock;
        v.playButton = playButton;
        v.chapterButton = chapterButton;
        v.sharedButton = sharedButton;
    });
    return &self;
}

// A panel that only says what it will hold, until its module registers the real one.
platform::Resources::Factory Placeholder(const char* name, const char* titleKey) {
    // The factory keeps the two pointers and not copies of the text, so pass string literals or
    // constants that outlive the registration. The title is looked up when a panel is built, not
    // when the factory is made.
    return [name, titleKey](Scene& scene, SceneObject* parent) {
        SceneObject& self = AddFill(scene, parent, std::string(name) + "Panel")->sceneObject();
        AddLabel(scene, &self, "Title", {900.0f, 160.0f}, {0.0f, 300.0f}, UILanguage::Get(titleKey),
                 font::kTitle, palette::kWhite);
        // The plain base class is enough here: the bottom bar handles the panel it shows as a
        // BaseMainPanel.
        self.AddComponent<BaseMainPanel>();
        return &self;
    };
}

}  // namespace

// This runs again through EnsureScreenTemplates whenever a pause dialog is created, so it has to
// stay repeatable. Anything meant to take the place of a screen here must be registered under its
// path beforehand.
void RegisterMainSceneTemplates(platform::Resources& resources) {
    RegisterTemplateIfMissing(resources, LoadingScene::kPath, BuildLoadScene);
    RegisterTemplateIfMissing(resources, "MainScene", BuildMainScene);
    RegisterMainPanelPlaceholder(resources, kHomePanel, BuildHomePanel);
    RegisterMainPanelPlaceholder(resources, kLevelChapterPanel,
                                 Placeholder(kLevelChapterPanel, "Main_Chapters"));
    RegisterMainPanelPlaceholder(resources, kSettingPanel, Placeholder(kSettingPanel, "Main_Settings"));
}

}  // namespace quillo
