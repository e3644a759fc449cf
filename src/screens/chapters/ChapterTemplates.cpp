/*
 * Builds the object trees of the chapter list in code: the panel with its paging list, one chapter
 * page, one level button and the level box. The builders are chained through item factories: the
 * panel's list makes its pages with BuildChapterPage, and a page's grid makes its buttons with
 * BuildLevelItem. Each screen builder creates the children first and adds the view component last,
 * handing it their pointers through an authoring callback. Texts that depend on a chapter or level
 * start empty or with a placeholder, and the view fills them in later.
 */
#include "screens/chapters/ChapterTemplates.h"

#include <string>
#include <utility>

#include "economy/PropID.h"
#include "platform/Resources.h"
#include "platform/ui/ScrollList.h"
#include "screens/HudSprites.h"
#include "screens/MainPanels.h"
#include "screens/chapters/LevelBox.h"
#include "screens/chapters/LevelChapterItem.h"
#include "screens/chapters/LevelChapterPanelView.h"
#include "screens/chapters/LevelItem.h"
#include "ui/MButton.h"
#include "ui/UIKit.h"
#include "ui/UISeams.h"

namespace quillo {
namespace {

using platform::Scene;
using platform::SceneObject;
using platform::ui::Image;
using platform::ui::RectTransform;
using platform::ui::ScrollAxis;
using platform::ui::ScrollList;
using platform::ui::Text;
using namespace uikit;

// Alpha 0 keeps the panel's own image invisible, so what lies behind the panel shows through.
constexpr glm::vec4 kPanelBack{0.16f, 0.2f, 0.16f, 0.0f};
constexpr glm::vec4 kEndlessBadge{0.27f, 0.52f, 0.80f, 1.0f};
constexpr glm::vec2 kLevelItemSize{200.0f, 220.0f};
// A full line takes 4 x 200 plus 3 gaps of 16, so 848 units before padding. That fits the card,
// which is 1080 - 120 = 960 wide at the reference page size; a wider item or a fifth column would
// have to fit there too.
constexpr int kLevelsPerLine = 4;

// A small round badge with a sign, at the corner of a level button.
SceneObject* AddBadge(Scene& scene, SceneObject* parent, std::string name, glm::vec2 offset, glm::vec4 color,
                      std::string_view sign) {
    SceneObject& badge = AddCentred(scene, parent, std::move(name), {48.0f, 48.0f}, offset)->sceneObject();
    AddSign(badge, color, sign, font::kSmall);
    return &badge;
}

SceneObject* BuildPanel(Scene& scene, SceneObject* parent) {
    SceneObject& self = AddFill(scene, parent, "LevelChapterPanel")->sceneObject();
    AddImage(self, kPanelBack, false);
    SceneObject* header = AddTitleBand(scene, &self, 170.0f, UILanguage::Get("Main_Chapters")).band;
    MButton* close =
        AddCloseButton(scene, header, "closeButton", {120.0f, 120.0f}, {-90.0f, 0.0f}, {1.0f, 0.5f});

    // The pages fill the space below the header (the list sizes them to itself when the panel starts);
    // the list's own image takes drags between them.
    RectTransform* listRect = AddFill(scene, &self, "chaptersScroll");
    // The rect stretches over the whole panel, so pulling its top edge down by the title band's
    // 170 leaves the list the area below the band. The two numbers have to change together.
    listRect->SetOffsetMax({0.0f, -170.0f});
    SceneObject& listObject = listRect->sceneObject();
    AddImage(listObject, {1.0f, 1.0f, 1.0f, 0.0f});
    auto* list = listObject.AddComponent<ScrollList>();
    list->SetAxis(ScrollAxis::Horizontal);
    list->SetItemFactory(BuildChapterPage);
    // Only a starting value: LevelChapterPanelView::Start replaces it with the viewport's size
    // once both sides of that are above zero.
    list->SetItemSize({kChapterPageWidth, kChapterPageHeight});
    auto* snapper = listObject.AddComponent<platform::ui::ScrollSnapper>();

    MButton* left = AddTextButton(scene, &self, "leftButton", {100.0f, 180.0f}, {0.0f, 0.0f},
                                  palette::kHeader, palette::kHeaderEdge, "<");
    MButton* right = AddTextButton(scene, &self, "rightButton", {100.0f, 180.0f}, {0.0f, 0.0f},
                                   palette::kHeader, palette::kHeaderEdge, ">");
    // x is the horizontal anchor, 0 for the left edge and 1 for the right, and it also picks the
    // sign of the inset of 55. The y of -85 is half the header's 170, which centres the arrows on
    // the list area instead of on the whole panel.
    for (auto [button, x] : {std::pair{left, 0.0f}, std::pair{right, 1.0f}}) {
        auto* r = button->sceneObject().GetComponent<RectTransform>();
        r->SetAnchors({x, 0.5f}, {x, 0.5f});
        r->SetAnchoredPosition({x == 0.0f ? 55.0f : -55.0f, -85.0f});
    }
    // The callback runs inside the component's constructor, so the references are set before Awake
    // and Start read them. It captures locals by reference and must not be kept beyond that call.
    self.AddComponent<LevelChapterPanelView>([&](LevelChapterPanelView& v) {
        v.leftButton = left;
        v.rightButton = right;
        v.closeButton = close;
        v.chaptersScroll = list;
        v.chaptersScrollSnapper = snapper;
    });
    return &self;
}

// The root is the full-screen mask and the dialog sits inside it; LevelBox gets the inner panel as
// its root, apart from the mask.
SceneObject* BuildLevelBox(Scene& scene, SceneObject* parent) {
    SceneObject& self = AddFill(scene, parent, "LevelBox")->sceneObject();
    AddImage(self, palette::kMask);
    // The title starts empty, in an object named "levelText"; LevelBox::SetInfo writes the level
    // into it.
    const TitledPanel dialog =
        AddTitledPanel(scene, &self, "Root", {780.0f, 700.0f}, {0.0f, 40.0f}, "", "levelText");
    SceneObject* panel = dialog.panel;
    SceneObject* body = dialog.body;
    Text* title = dialog.title;

    std::array<Image*, 3> stars{};
    // i = 0, 1, 2 gives x = -150, 0, 150: stars 120 wide with gaps of 30, the middle one on the
    // centre line. The object names count from one, Star1 to Star3.
    for (int i = 0; i < 3; ++i)
        stars[static_cast<size_t>(i)] = AddSprite(AddCentred(scene, body, "Star" + std::to_string(i + 1),
                                                             {120.0f, 120.0f}, {-150.0f + 150.0f * i, 120.0f})
                                                      ->sceneObject(),
                                                  hud::kStarEmpty);
    SceneObject& cost = AddCentred(scene, body, "Cost", {300.0f, 100.0f}, {0.0f, -20.0f})->sceneObject();
    AddSprite(AddCentred(scene, &cost, "Icon", {90.0f, 90.0f}, {-60.0f, 0.0f})->sceneObject(),
              hud::PropIcon(static_cast<std::int32_t>(PropID::Energy)));
    // The "1" is a placeholder until LevelBox::SetInfo writes the configured start energy.
    Text* costText =
        AddLabel(scene, &cost, "costText", {140.0f, 90.0f}, {50.0f, 0.0f}, "1", font::kBody, palette::kInk);
    MButton* start = AddTextButton(scene, body, "startButton", {420.0f, 150.0f}, {0.0f, -190.0f},
                                   palette::kYes, palette::kYesShade, UILanguage::Get("Game_Start"));
    MButton* close = AddCloseButton(scene, panel, "closeButton", {110.0f, 110.0f}, {345.0f, 305.0f});
    self.AddComponent<LevelBox>([&](LevelBox& b) {
        b.root = panel;
        b.maskAlpha = 0.7f;
        b.levelText = title;
        b.costText = costText;
        b.startButton = start;
        b.closeButton = close;
        for (size_t i = 0; i < 3; ++i)
            b.stars[i] = stars[i];
        // The order matters: LevelBox::SetInfo picks index 1 for an earned star and index 0 for an
        // empty one.
        b.starSprites = {hud::Sprite(hud::kStarEmpty), hud::Sprite(hud::kStarEarned)};
    });
    return &self;
}

}  // namespace

// Serves as the item factory of the panel's list. The object name "Chapter" is temporary, since
// LevelChapterItem::UpdateItem renames the page after its chapter id.
SceneObject* BuildChapterPage(Scene& scene, SceneObject* parent) {
    SceneObject& self =
        AddCentred(scene, parent, "Chapter", {kChapterPageWidth, kChapterPageHeight})->sceneObject();
    // The size of zero is replaced just below: with anchors on the page's corners the size delta
    // counts against the page, so the card is 1080 - 120 = 960 by 1320 - 40 = 1280 and follows the
    // page when the list resizes it.
    SceneObject* card = AddPanel(scene, &self, "Card", {0.0f, 0.0f});
    if (auto* r = card->GetComponent<RectTransform>()) {
        r->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        r->SetSizeDelta({-120.0f, -40.0f});
    }
    SceneObject* body = card->Find("Body");
    // Places an object by its centre, measured from the middle of the body's top edge, so a
    // negative y goes down. The title, 110 high at -80, covers -25 to -135; the row below it, 100
    // high at -190, covers -140 to -240.
    auto top = [&](std::string name, glm::vec2 size, float x, float y) {
        RectTransform* r =
            AddRect(scene, body, std::move(name), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, size, {x, y});
        return &r->sceneObject();
    };
    SceneObject* titleObject = top("levelChapterText", {800.0f, 110.0f}, 0.0f, -80.0f);
    Text* title = AddText(*titleObject, "", font::kTitle, palette::kInk);
    SceneObject* starCount = top("StarCount", {340.0f, 100.0f}, -190.0f, -190.0f);
    AddSprite(AddCentred(scene, starCount, "Icon", {76.0f, 76.0f}, {-120.0f, 0.0f})->sceneObject(),
              hud::kStarEarned);
    Text* stars = AddLabel(scene, starCount, "starCountText", {240.0f, 90.0f}, {40.0f, 0.0f}, "", font::kBody,
                           palette::kInk);
    Text* range =
        AddText(*top("levelInfo", {340.0f, 90.0f}, 190.0f, -190.0f), "", font::kBody, palette::kInk);

    // The grid takes what the top rows leave: it starts 260 below the body's top edge, 20 under
    // the star row, and keeps 20 free at the sides and 30 at the bottom.
    RectTransform* gridRect = AddFill(scene, body, "levels");
    gridRect->SetOffsetMin({20.0f, 30.0f});
    gridRect->SetOffsetMax({-20.0f, -260.0f});
    auto* grid = gridRect->sceneObject().AddComponent<ScrollList>();
    grid->SetItemFactory(BuildLevelItem);
    grid->SetItemSize(kLevelItemSize);
    grid->SetItemsPerLine(kLevelsPerLine);
    grid->SetSpacing(16.0f);
    grid->SetPadding(10.0f, 10.0f);
    self.AddComponent<LevelChapterItem>([&](LevelChapterItem& p) {
        p.levelChapterText = title;
        p.starCountText = stars;
        p.levelInfo = range;
        p.chaptersScroll = grid;
    });
    return &self;
}

// Serves as the item factory of a page's grid. It builds the parts for every state of a level at
// once; LevelItem::UpdateItem then switches them on and off.
SceneObject* BuildLevelItem(Scene& scene, SceneObject* parent) {
    SceneObject& self = AddCentred(scene, parent, "LevelItem", kLevelItemSize)->sceneObject();
    Image* background = AddSprite(self, hud::kButtonPrimary, true);
    // The sprite has to fill the whole 200 x 220 item, so it may stretch.
    background->SetPreserveAspect(false);
    Text* number = AddLabel(scene, &self, "LevelText", {180.0f, 100.0f}, {0.0f, 22.0f}, "", font::kTitle,
                            palette::kWhite);

    // The star row and the lock row below share the same place at y = -64. LevelItem shows exactly
    // one of them, depending on whether the level is star locked.
    SceneObject& starRoot =
        AddCentred(scene, &self, "starRoot", {190.0f, 60.0f}, {0.0f, -64.0f})->sceneObject();
    std::array<Image*, 3> stars{};
    // Centres at -58, 0 and 58 with stars 56 wide leave gaps of 2 and a row of 172, inside the 190
    // of starRoot.
    for (int i = 0; i < 3; ++i)
        stars[static_cast<size_t>(i)] = AddSprite(AddCentred(scene, &starRoot, "Star" + std::to_string(i + 1),
                                                             {56.0f, 56.0f}, {-58.0f + 58.0f * i, 0.0f})
                                                      ->sceneObject(),
                                                  hud::kStarEmpty);

    SceneObject& gate =
        AddCentred(scene, &self, "difficultRoot", {190.0f, 64.0f}, {0.0f, -64.0f})->sceneObject();
    AddSprite(AddCentred(scene, &gate, "Lock", {50.0f, 50.0f}, {-64.0f, 0.0f})->sceneObject(), hud::kLock);
    Text* gateText = AddLabel(scene, &gate, "difficultUnlockStarText", {150.0f, 64.0f}, {24.0f, 0.0f}, "", 40,
                              palette::kBadge);

    // The two marks take opposite top corners because an endless level can also need stars, and
    // then both can show.
    SceneObject* hard = AddBadge(scene, &self, "HardMark", {70.0f, 82.0f}, palette::kBadge, "!");
    SceneObject* endless = AddBadge(scene, &self, "EndlessMark", {-70.0f, 82.0f}, kEndlessBadge, "E");
    auto* button = self.AddComponent<MButton>();
    self.AddComponent<ButtonClickBlendableScale>();
    self.AddComponent<LevelItem>([&](LevelItem& v) {
        v.LevelText = number;
        v.difficultUnlockStarText = gateText;
        v.clickButton = button;
        for (size_t i = 0; i < 3; ++i)
            v.stars[i] = stars[i];
        v.starSprites = {hud::Sprite(hud::kStarEmpty), hud::Sprite(hud::kStarEarned)};
        // Index 0 is the open level's background and index 1 the locked one's, as
        // LevelItem::UpdateItem picks them.
        v.backgroundSprites = {hud::Sprite(hud::kButtonPrimary), hud::Sprite(hud::kButtonSecondary)};
        v.background = background;
        v.starRoot = &starRoot;
        v.difficultRoot = &gate;
        v.hardMark = hard;
        v.endlessMark = endless;
    });
    return &self;
}

void RegisterChapterScreens(platform::Resources& resources) {
    RegisterMainPanel(resources, kLevelChapterPanel, BuildPanel);
    EnsureChapterTemplates(resources);
}

// LevelBox::Create calls this as well, so the box can be made even when RegisterChapterScreens has
// not run. A second call changes nothing once the path is registered.
void EnsureChapterTemplates(platform::Resources& resources) {
    RegisterTemplateIfMissing(resources, LevelBox::kPath, BuildLevelBox);
}

}  // namespace quillo
