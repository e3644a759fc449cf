/*
 * Builds the victory dialog and the single reward entry as object trees in code, and registers
 * both builders under the paths VictoryDialog declares. Small helpers make the repeated pieces
 * (icon buttons, reward entries, the star row, the multiplier bar) and hand back the components or
 * parts that still need wiring. BuildVictoryDialog places them for the tallest layout, then passes
 * the references to VictoryRewardView and VictoryDialog. Positions hang from the panel's top or
 * bottom edge, so changing the panel's height moves the bottom row and leaves the rest in place.
 */
#include "screens/victory/VictoryTemplates.h"

#include <algorithm>
#include <array>
#include <string>

#include "economy/PropID.h"
#include "offers/RewardItemBase.h"
#include "platform/Resources.h"
#include "platform/ui/Image.h"
#include "screens/HudSprites.h"
#include "screens/victory/LeftRightMoveAdsCtl.h"
#include "screens/victory/StarRoot.h"
#include "screens/victory/VictoryDialog.h"
#include "screens/victory/VictoryRewardView.h"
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

constexpr float kPanelWidth = 900.0f;
// The panel hangs from this height above the screen's middle and shrinks from the bottom.
constexpr float kPanelTop = 330.0f;
// A and B alternate along the multiplier bar; kSegmentTop replaces either on a segment with the
// highest multiple.
constexpr glm::vec4 kSegmentA{0.99f, 0.86f, 0.62f, 1.0f};
constexpr glm::vec4 kSegmentB{0.97f, 0.76f, 0.47f, 1.0f};
constexpr glm::vec4 kSegmentTop{0.95f, 0.50f, 0.30f, 1.0f};
// Partly transparent, so the segment's own colour still shows through the light.
constexpr glm::vec4 kSegmentLight{1.0f, 1.0f, 0.85f, 0.55f};

// A rect hanging from the top edge of its parent, centred offset below it.
RectTransform* AddFromTop(Scene& scene, SceneObject* parent, std::string name, glm::vec2 size,
                          glm::vec2 offset) {
    // The anchor is the parent's top edge but the pivot is the rect's centre, so a negative y
    // moves down and half the height reaches back up. The star row, 170 high at -80, runs from 5
    // above the panel's top to 165 below it.
    return AddRect(scene, parent, std::move(name), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, size, offset);
}

// A button with an icon on its face and, when given, a label beside it.
MButton* AddIconButton(Scene& scene, SceneObject* parent, std::string name, glm::vec2 size, glm::vec2 offset,
                       glm::vec4 face, glm::vec4 shade, std::string_view icon, std::string_view label = {}) {
    ButtonShape shape = AddButtonShape(scene, parent, std::move(name), size, offset, face, shade, label);
    const float iconSize = std::min(size.x, size.y) * 0.6f;
    // With a label the icon sits 22 in from the left edge, otherwise in the middle. For a 480 x
    // 110 button the icon is 66 wide and centred at -240 + 33 + 22 = -185.
    const float iconX = label.empty() ? 0.0f : -size.x * 0.5f + iconSize * 0.5f + 22.0f;
    AddSprite(AddCentred(scene, shape.face, "Icon", {iconSize, iconSize}, {iconX, 0.0f})->sceneObject(),
              icon);
    // The icon ends 22 + iconSize from the left, so starting the label at iconSize + 26 keeps 4
    // units between them.
    if (!label.empty())
        shape.label->sceneObject().GetComponent<RectTransform>()->SetOffsetMin({iconSize + 26.0f, 0.0f});
    shape.object->AddComponent<ButtonClickBlendableScale>();
    return shape.object->AddComponent<MButton>();
}

// A reward entry: a soft plate with the prop's icon and its count.
struct EntryParts {
    SceneObject* object = nullptr;
    Image* plate = nullptr;
    Image* icon = nullptr;
    Text* value = nullptr;
};

// Returns the parts unwired, because the two callers put different components on them: RewardItem
// on the prop entry, RewardItemBase and VictoryRewardView on the gold one. Inside the 210 wide
// plate the icon covers -100 to -16 and the value -16 to 104, so a wider icon would run under the
// count.
EntryParts AddEntry(Scene& scene, SceneObject* parent, std::string name) {
    EntryParts parts;
    parts.object = &AddCentred(scene, parent, std::move(name), {210.0f, 96.0f})->sceneObject();
    parts.plate = AddImage(*parts.object, {0.96f, 0.86f, 0.70f, 1.0f}, false);
    SceneObject& icon =
        AddCentred(scene, parts.object, "Icon", {84.0f, 84.0f}, {-58.0f, 0.0f})->sceneObject();
    // The gold icon and the "x0" below are starting values; an entry for another prop needs both
    // replaced through its item component.
    parts.icon = AddSprite(icon, hud::PropIcon(static_cast<std::int32_t>(PropID::Money)));
    parts.value = AddLabel(scene, parts.object, "Value", {120.0f, 90.0f}, {44.0f, 0.0f}, "x0", font::kBody,
                           palette::kInk);
    return parts;
}

SceneObject* BuildRewardInfo(Scene& scene, SceneObject* parent) {
    EntryParts parts = AddEntry(scene, parent, "RewardInfo");
    parts.object->AddComponent<RewardItem>([&](RewardItem& item) {
        item.bgImg = parts.plate;
        item.iconImg = parts.icon;
        item.valueTex = parts.value;
    });
    return parts.object;
}

// The star row: three slots, the middle one larger and raised; each holds its earned star.
StarRoot* AddStarRow(Scene& scene, SceneObject* panel) {
    SceneObject& row = AddFromTop(scene, panel, "_starRoot", {600.0f, 170.0f}, {0.0f, -80.0f})->sceneObject();
    std::array<SceneObject*, 3> stars{};
    const std::array<glm::vec2, 3> at{glm::vec2(-190.0f, -12.0f), glm::vec2(0.0f, 12.0f),
                                      glm::vec2(190.0f, -12.0f)};
    for (int i = 0; i < 3; ++i) {
        const float size = i == 1 ? 160.0f : 128.0f;
        SceneObject& slot =
            AddCentred(scene, &row, "Slot" + std::to_string(i + 1), {size, size}, at[i])->sceneObject();
        AddSprite(slot, hud::kStarEmpty);
        // The earned star fills its slot on top of the empty one, so the empty star shows wherever
        // the earned one is inactive.
        stars[i] = &AddFill(scene, &slot, "_star" + std::to_string(i + 1))->sceneObject();
        AddSprite(*stars[i], hud::kStarEarned);
    }
    return row.AddComponent<StarRoot>([&](StarRoot& r) {
        r._star1 = stars[0];
        r._star2 = stars[1];
        r._star3 = stars[2];
    });
}

// Makes one segment per entry of _ayMultiple, in the same order, so the bar's width and the
// lattices follow that array. Boundaries and arrow share the bar's centred coordinates: with 5
// entries, for example, the segments would run from -250 to 250 and the first would own -250 to
// -150.
LeftRightMoveAdsCtl* AddMultiplierBar(Scene& scene, SceneObject* reward) {
    constexpr float kSegment = 100.0f;
    constexpr int kCount = static_cast<int>(LeftRightMoveAdsCtl::_ayMultiple.size());
    SceneObject& bar =
        AddFromTop(scene, reward, "_clsStarAdsMultiple", {kSegment * kCount + 12.0f, 76.0f}, {0.0f, -168.0f})
            ->sceneObject();
    AddImage(bar, palette::kFrame, false);
    std::vector<platform::Ref<Lattice>> lattices;
    for (int i = 0; i < kCount; ++i) {
        const float left = -kSegment * kCount * 0.5f + kSegment * static_cast<float>(i);
        SceneObject& cell = AddCentred(scene, &bar, "Lattice" + std::to_string(i + 1),
                                       {kSegment - 4.0f, 64.0f}, {left + kSegment * 0.5f, 0.0f})
                                ->sceneObject();
        // Compared by value, so if the highest multiple occurs more than once, each of its
        // segments gets the top colour.
        const bool top = LeftRightMoveAdsCtl::_ayMultiple[static_cast<size_t>(i)] ==
                         *std::max_element(LeftRightMoveAdsCtl::_ayMultiple.begin(),
                                           LeftRightMoveAdsCtl::_ayMultiple.end());
        AddImage(cell, top ? kSegmentTop : (i % 2 == 0 ? kSegmentA : kSegmentB), false);
        SceneObject& light = AddFill(scene, &cell, "Light")->sceneObject();
        AddImage(light, kSegmentLight, false);
        Text* label = AddLabel(scene, &cell, "Text", {kSegment, 64.0f}, {0.0f, 0.0f}, "", font::kSmall,
                               palette::kWhite);
        // The cell is drawn 4 narrower than its segment, but the boundaries use the full 100, so
        // neighbours meet and the pointer is never in a gap between two lattices.
        lattices.emplace_back(cell.AddComponent<Lattice>([&](Lattice& l) {
            l.leftBoundary = left;
            l.rightBoundary = left + kSegment;
            l.text = label;
            l.light = &light;
        }));
    }
    // Added after the cells to lie over them; at 104 high it stands out 14 above and below the 76
    // high bar.
    SceneObject& arrow = AddCentred(scene, &bar, "Arrow", {16.0f, 104.0f})->sceneObject();
    AddImage(arrow, palette::kInk, false);
    return bar.AddComponent<LeftRightMoveAdsCtl>([&](LeftRightMoveAdsCtl& c) {
        c.lattices = lattices;
        c.arrowTra = &arrow;
    });
}

SceneObject* BuildVictoryDialog(Scene& scene, SceneObject* parent) {
    SceneObject& self = AddFill(scene, parent, "VictoryDialog")->sceneObject();
    AddImage(self, palette::kMask);
    SceneObject& root = AddFill(scene, &self, "Root")->sceneObject();

    // The panel, hanging from its top edge so that the shorter layouts lose their bottom.
    SceneObject& panel = AddRect(scene, &root, "_background", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 1.0f},
                                 {kPanelWidth, VictoryDialog::kFullHeight}, {0.0f, kPanelTop})
                             ->sceneObject();
    // Shadow, rim and body are stretched to the panel, so they shrink with it. The panel's top
    // stays at 330: its bottom is at -422 at the full 752 and at -59 when the height is 389.
    AddImage(AddRect(scene, &panel, "Shadow", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {12.0f, 12.0f},
                     {0.0f, -14.0f})
                 ->sceneObject(),
             palette::kShadow, false);
    AddImage(AddFill(scene, &panel, "Rim")->sceneObject(), palette::kFrame);
    AddImage(AddFill(scene, &panel, "Body", 12.0f)->sceneObject(), palette::kPaper);

    // The ribbon with the title above the panel.
    SceneObject& ribbon =
        AddCentred(scene, &root, "Title", {720.0f, 140.0f}, {0.0f, kPanelTop + 70.0f})->sceneObject();
    // The ribbon is a child of the root and spans 330 to 470, so its lower edge meets the panel's
    // top in every layout.
    AddImage(ribbon, palette::kBadge, false);
    AddLabel(scene, &ribbon, "Text", {700.0f, 130.0f}, {0.0f, 0.0f}, UILanguage::Get("Victory_Title"),
             font::kTitle, palette::kWhite);

    StarRoot* stars = AddStarRow(scene, &panel);

    MButton* close =
        AddCloseButton(scene, &panel, "closeButton", {100.0f, 100.0f}, {-24.0f, -24.0f}, {1.0f, 1.0f});

    // The reward block: the gold and prop entries, the multiplier bar and the advert button.
    SceneObject& reward = AddRect(scene, &panel, "_rewardRoot", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f},
                                  {kPanelWidth - 40.0f, VictoryDialog::kRewardLength}, {0.0f, -150.0f})
                              ->sceneObject();
    // The block starts 150 below the panel's top and ends at 513. Measured from the block's own
    // top, the row covers 5 to 105, the bar 130 to 206 and the advert button 237 to 347, all
    // within kRewardLength, the length a replay takes off the panel (752 - 363 = 389).
    SceneObject& row =
        AddFromTop(scene, &reward, "RewardRow", {kPanelWidth - 40.0f, 100.0f}, {0.0f, -55.0f})->sceneObject();
    EntryParts gold = AddEntry(scene, &row, "GoldReward");
    SceneObject& props = AddFill(scene, &row, "_rewardTransform")->sceneObject();
    LeftRightMoveAdsCtl* bar = AddMultiplierBar(scene, &reward);
    MButton* ad = AddIconButton(scene, &reward, "adButton", {480.0f, 110.0f}, {0.0f, 0.0f}, palette::kHeader,
                                palette::kHeaderEdge, hud::kPlay, "x 1");
    // AddIconButton can only place a button relative to its parent's centre, so the zero offset
    // above is provisional and Set hangs the button from the top edge instead.
    ad->sceneObject().GetComponent<RectTransform>()->Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f},
                                                         {480.0f, 110.0f}, {0.0f, -292.0f});
    // The label has to be fetched before the next line renames it, since "Face/Label" no longer
    // finds it afterwards. It exists because AddIconButton was given a text.
    Text* multiple = ad->sceneObject().Find("Face/Label")->GetComponent<Text>();
    ad->sceneObject().Find("Face/Label")->SetName("multipleText");

    MButton* hardBig =
        AddIconButton(scene, &panel, "_hardLevelBigButton", {640.0f, 84.0f}, {0.0f, 0.0f}, palette::kHeader,
                      palette::kHeaderEdge, hud::kStarEarned, UILanguage::Get("Victory_HardLevel"));
    // Covers 518 to 602 below the panel's top, just under the reward block's end at 513. The
    // layout without this button is 95 shorter: 752 - 95 = 657.
    hardBig->sceneObject().GetComponent<RectTransform>()->Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f},
                                                              {640.0f, 84.0f}, {0.0f, -560.0f});
    if (auto* label = hardBig->sceneObject().Find("Face/Label"))
        label->GetComponent<Text>()->SetFontSize(font::kSmall);

    // The bottom row, which rises with the panel's bottom edge.
    SceneObject& buttons = AddRect(scene, &panel, "tfButtons", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.5f},
                                   {kPanelWidth - 40.0f, 110.0f}, {0.0f, 90.0f})
                               ->sceneObject();
    // Side by side in the row: replay from -375 to -225, the hard level from -200 to -50, next
    // from -40 to 360. Widening one means moving its neighbours.
    MButton* replay = AddIconButton(scene, &buttons, "_restart", {150.0f, 110.0f}, {-300.0f, 0.0f},
                                    palette::kHeader, palette::kHeaderEdge, hud::kRestart);
    MButton* hardSmall = AddIconButton(scene, &buttons, "_hardLevelButton", {150.0f, 110.0f}, {-125.0f, 0.0f},
                                       palette::kHeader, palette::kHeaderEdge, hud::kStarEarned);
    MButton* next =
        AddIconButton(scene, &buttons, "nextButton", {400.0f, 110.0f}, {160.0f, 0.0f}, palette::kYes,
                      palette::kYesShade, hud::kPlay, UILanguage::Get("Victory_Next"));
    // The line "next" sits on the bottom row too; it hangs from the top and is raised by what the layout
    // leaves out.
    MButton* nextLine =
        AddIconButton(scene, &panel, "nextLineButton", {400.0f, 110.0f}, {0.0f, 0.0f}, palette::kYes,
                      palette::kYesShade, hud::kPlay, UILanguage::Get("Victory_Next"));
    // At full height this is 662 below the top, exactly where nextButton lies. At 657 the bottom
    // row is at 567, so this button has to rise by 95 to stay level with it.
    nextLine->sceneObject().GetComponent<RectTransform>()->Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f},
                                                               {400.0f, 110.0f},
                                                               {160.0f, -VictoryDialog::kFullHeight + 90.0f});

    // The coins fly over everything.
    SceneObject& flight = AddFill(scene, &root, "Flight")->sceneObject();
    // VictoryRewardView takes the flight layer from this coin's parent, and the size and sprite of
    // each flying coin from the coin itself. It stays hidden; only the copies are shown.
    SceneObject& coin = AddCentred(scene, &flight, "Coin", {72.0f, 72.0f})->sceneObject();
    AddSprite(coin, hud::PropIcon(static_cast<std::int32_t>(PropID::Money)));
    coin.SetActive(false);

    auto* rewardView = gold.object->AddComponent<VictoryRewardView>([&](VictoryRewardView& v) {
        v.startPositionTf = &ad->sceneObject();
        v.endPositionTf = gold.icon ? &gold.icon->sceneObject() : nullptr;
        v.starIconPrefab = &coin;
    });
    auto* goldItem = gold.object->AddComponent<RewardItemBase>([&](RewardItemBase& item) {
        item.iconImg = gold.icon;
        item.valueTex = gold.value;
    });
    // Set after both components exist, because the view is created before the item it refers to.
    // Without it SetGold and the arriving coins would change no number on screen.
    rewardView->_rewardItem = goldItem;

    // Added last, when everything it refers to has been built. Its constructor runs this lambda,
    // so the references are in place before Awake and Start; a new authored field needs its line
    // here or it stays null.
    self.AddComponent<VictoryDialog>([&](VictoryDialog& d) {
        d.root = &root;
        d.maskAlpha = 0.7f;
        d.nextButton = next;
        d.nextLineButton = nextLine;
        d.adButton = ad;
        d._restart = replay;
        d._hardLevelBigButton = hardBig;
        d._hardLevelButton = hardSmall;
        d.closeButton = close;
        d.tfButtons = &buttons;
        d._rewardTransform = &props;
        d._rewardRoot = &reward;
        d._background = &panel;
        d.multipleText = multiple;
        d._starRoot = stars;
        d._clsReward = rewardView;
        d._clsStarAdsMultiple = bar;
    });
    return &self;
}

}  // namespace

void RegisterVictoryTemplates(platform::Resources& resources) {
    RegisterTemplateIfMissing(resources, VictoryDialog::kPath, BuildVictoryDialog);
    RegisterTemplateIfMissing(resources, VictoryDialog::kRewardInfoPath, BuildRewardInfo);
}

}  // namespace quillo
