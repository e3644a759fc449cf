// Pictures of the chapter list, the level box and the settings, drawn by the software renderer at the
// reference size and kept (QUILLO_SCREEN_SHOT_DIR) for a look: a fixed chapter with a star-gated level,
// an endless page, the level box, the settings panel and dialog. Each is checked where its parts are.

#include <string>

#include "l10n/LanguageManager.h"
#include "l10n/TextFormat.h"
#include "progression/LevelChapterManger.h"
#include "screens/MainPanels.h"
#include "screens/ScreenPictures.h"
#include "screens/chapters/LevelBox.h"
#include "screens/chapters/LevelChapterPanelView.h"
#include "screens/chapters/LevelItem.h"
#include "screens/chapters/MainScreenPanels.h"
#include "screens/settings/SettingDialog.h"
#include "screens/settings/SettingView.h"
#include "ui/UISeams.h"

namespace quillo::test {
namespace {

class ChapterPictures : public ScreenPictures {
protected:
    ChapterPictures() : ScreenPictures({1080, 1920}) {
        UILanguage::SetLookup([](std::string_view key, const std::vector<std::string>& params) {
            const std::optional<std::string> text = LanguageManager::Instance().GetLanguageDataByKey(key);
            return FormatComposite(text ? *text : std::string(key), params);
        });
        InstallMainScreenPanels(context, nullptr);
    }
    SceneObject* Open(const char* panelName) {
        SceneMgr::LoadScene(kMainScene);
        Step(20);
        SceneObject* panel = runtime().resources().Instantiate(MainPanelPath(panelName), runtime().scene(),
                                                               SceneMgr::GetCurScene());
        Step();
        RunFor(0.5);
        return panel;
    }
    void Draw(const std::string& name) { DrawPicture(name); }
    static bool Near(glm::vec4 a, glm::vec4 b) { return ScreenPictures::Near(a, b, 0.15f); }
    LevelItem* Item(SceneObject& panel, const std::string& name) {
        for (auto* item : panel.GetComponentsInChildren<LevelItem>())
            if (item->sceneObject().name() == name) return item;
        return nullptr;
    }
};

TEST_F(ChapterPictures, AFixedChapterWithAStarGatedLevel) {
    DB::User().SetMaxLv(20);
    DB::User().SetStarNumber(40);
    for (std::int32_t level = 11; level <= 19; ++level)
        DB::User().LevelStars.Add(level, 1 + level % 3, true);
    SceneObject* panel = Open(kLevelChapterPanel);
    ASSERT_NE(panel, nullptr);
    Draw("chapters-fixed");
    LevelItem* gated = Item(*panel, "LevelItem_F20");
    LevelItem* played = Item(*panel, "LevelItem_F19");
    ASSERT_TRUE(gated && played);
    // The gated button's apricot face and the played one's green; the lock's have/need is shown.
    EXPECT_TRUE(Near(PixelOf(gated->sceneObject(), {0.0f, 0.15f}), {0.97f, 0.69f, 0.37f, 1.0f}));
    EXPECT_TRUE(Near(PixelOf(played->sceneObject(), {0.0f, 0.15f}), {0.47f, 0.75f, 0.37f, 1.0f}));
    EXPECT_EQ(gated->difficultUnlockStarText->text(), "40/45");
}

TEST_F(ChapterPictures, AnEndlessPageAndTheLevelBox) {
    DB::User().SetMaxLv(61);
    DB::User().SetMaxEndlessLv(14);
    DB::User().SetStarNumber(50);
    SceneObject* panel = Open(kLevelChapterPanel);
    ASSERT_NE(panel, nullptr);
    // Endless levels 11..20 on the last page, the second endless chapter.
    ASSERT_EQ(panel->GetComponent<LevelChapterPanelView>()->currentChapterId(), 8);
    Draw("chapters-endless");
    LevelItem* reached = Item(*panel, "LevelItem_E14");
    LevelItem* ahead = Item(*panel, "LevelItem_E15");
    ASSERT_TRUE(reached && ahead);
    EXPECT_EQ(ahead->LevelText->color(), LevelItem::kUnreachedColor);
    EXPECT_TRUE(reached->endlessMark->activeInHierarchy());

    Click(reached->sceneObject());
    RunFor(1.0);
    LevelBox* box = Top<LevelBox>();
    ASSERT_NE(box, nullptr);
    Draw("level-box");
    EXPECT_TRUE(Near(PixelOf(box->startButton->sceneObject(), {0.0f, 0.2f}), uikit::palette::kYes));
}

TEST_F(ChapterPictures, TheSettingsPanelAndDialog) {
    DB::User().SetBSound(false);
    SceneObject* panel = Open(kSettingPanel);
    ASSERT_NE(panel, nullptr);
    Draw("settings-panel");
    // Sound is off: its switch shows the grey face; music is on, green.
    EXPECT_TRUE(Near(PixelOf(*panel->Find("Root/Body/soundBtnRow/soundBtn")), {0.62f, 0.62f, 0.60f, 1.0f}));
    EXPECT_TRUE(
        Near(PixelOf(*panel->Find("Root/Body/musicBtnRow/musicBtn"), {0.3f, 0.0f}), uikit::palette::kYes));
    Click(*panel->Find("Root/Body/settingEntrance"));
    RunFor(1.0);
    SettingDialog* dialog = Top<SettingDialog>();
    ASSERT_NE(dialog, nullptr);
    Draw("settings-dialog");
    auto* view = dialog->sceneObject().GetComponent<SettingView>();
    EXPECT_EQ(view->versionTex->text(), "Version 1.0.0");
    EXPECT_TRUE(Near(PixelOf(view->btnCloseAccount->sceneObject(), {0.3f, 0.0f}), uikit::palette::kNo));
}

}  // namespace
}  // namespace quillo::test
