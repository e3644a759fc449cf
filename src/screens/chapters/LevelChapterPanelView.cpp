/*
 * Drives the paging list from one value, _currentChapterId, which counts from 1. Start builds the
 * models and picks the opening chapter; the arrows and the snapper then change the id, refresh the
 * arrows and call ShowChapter. That schedules ShowNow, which does the scrolling, so at most one
 * show is pending at a time.
 */
#include "screens/chapters/LevelChapterPanelView.h"

#include <algorithm>

#include "economy/ConfigManager.h"
#include "economy/DB.h"
#include "platform/ui/RectTransform.h"
#include "progression/LevelChapterManger.h"
#include "progression/LevelReach.h"
#include "screens/chapters/ChapterModels.h"
#include "screens/chapters/MainPanelEvents.h"
#include "timing/TimeManager.h"
#include "ui/MButton.h"
#include "ui/UISeams.h"

namespace quillo {

void LevelChapterPanelView::Awake() {
    // Paired with OnDestroy, which raises the opposite value when the panel goes away.
    RaiseSetTopLayerActive(false);
}

void LevelChapterPanelView::Start() {
    LevelChapterManger& chapters = LevelChapterManger::Instance();
    // Has to come first: the models and the chapter counts below are read from the refreshed list.
    chapters.UpdateChapterList();
    // One page fills the list.
    if (auto* list = chaptersScroll.Get()) {
        const glm::vec2 size = list->viewport().size();
        // A viewport without a size yet would give empty pages, so the template's page size stays
        // in that case.
        if (size.x > 0.0f && size.y > 0.0f) list->SetItemSize(size);
    }
    _models.clear();
    for (const ChapterInfo& chapter : chapters.DicLevelChapterInfos())
        _models.push_back(std::make_shared<ListChapterItemModel>(chapter));

    const User& user = DB::User();
    const auto& fixedRows = ConfigManager::cfgLevelFixed();
    const LevelProgress progress{user.MaxLv(), user.MaxEndlessLv(), user.StarNumber(),
                                 static_cast<std::int64_t>(fixedRows.size())};
    // Endless mode opens the last chapter, fixed plus endless count. Otherwise the rows are
    // indexed from 0, so MaxLv 1 reads row 0; a level outside the table falls back to chapter 1.
    if (IsEndlessMode(progress)) {
        _currentChapterId = chapters.FixedChapterCount() + chapters.EndlessChapterCount();
    } else if (user.MaxLv() >= 1 && static_cast<size_t>(user.MaxLv()) <= fixedRows.size()) {
        _currentChapterId = fixedRows[static_cast<size_t>(user.MaxLv() - 1)].LevelChapterId;
    } else {
        _currentChapterId = 1;
    }
    // The inner max keeps the upper bound at 1 when there are no models, because std::clamp needs
    // low <= high.
    _currentChapterId =
        std::clamp(_currentChapterId, 1, std::max(1, static_cast<std::int32_t>(_models.size())));

    CheckButtons();
    ShowChapter(true);
    if (MButton* b = leftButton.Get())
        b->AddClick(MButton::Handler::Member(this, &LevelChapterPanelView::OnLeft));
    if (MButton* b = rightButton.Get())
        b->AddClick(MButton::Handler::Member(this, &LevelChapterPanelView::OnRight));
    if (MButton* b = closeButton.Get())
        b->AddClick(MButton::Handler::Member(this, &LevelChapterPanelView::OnClose));
    // The handler holds a life token because the snapper is a separate object and could call after
    // this view is destroyed.
    if (auto* snapper = chaptersScrollSnapper.Get())
        snapper->onSnapped.Add([this, life = LifeToken()](int p) {
            if (!life.expired()) OnSnapped(p);
        });
}

void LevelChapterPanelView::OnDestroy() {
    CancelShow();
    RaiseSetTopLayerActive(true);
}

void LevelChapterPanelView::CheckButtons() {
    const std::int32_t maxId = LevelChapterManger::Instance().MaxChapterId();
    if (MButton* b = leftButton.Get()) b->sceneObject().SetActive(_currentChapterId > 1);
    if (MButton* b = rightButton.Get()) b->sceneObject().SetActive(_currentChapterId < maxId);
}

// Each call replaces the pending one. Two quick presses on the right arrow within kShowDelay
// therefore give a single scroll over two pages and one sound, since ShowNow reads the id only
// when it runs.
void LevelChapterPanelView::ShowChapter(bool jump) {
    CancelShow();
    _showId = TimeManager::SetupInvoke(kShowDelay, [this, jump, life = LifeToken()] {
        if (life.expired()) return;
        _showId = 0;
        ShowNow(jump);
    });
}

void LevelChapterPanelView::ShowNow(bool jump) {
    auto* list = chaptersScroll.Get();
    if (!list) return;
    // The same models again leave the pages that already show them as they are.
    if (list->items() != _models) list->SetItems(_models);
    // Chapter ids count from 1 and list positions from 0.
    const int position = _currentChapterId - 1;
    if (jump) {
        list->ScrollTo(position);
    } else {
        list->SmoothScrollTo(position, kScrollTime);
    }
    UIAudio::PlaySound(kSwitchSound);
}

void LevelChapterPanelView::CancelShow() {
    if (_showId != 0) TimeManager::CancelInvoke(_showId);
    _showId = 0;
}

void LevelChapterPanelView::OnLeft(MButton&) {
    if (_currentChapterId <= 1) return;
    --_currentChapterId;
    CheckButtons();
    ShowChapter(false);
}

void LevelChapterPanelView::OnRight(MButton&) {
    if (_currentChapterId >= LevelChapterManger::Instance().MaxChapterId()) return;
    ++_currentChapterId;
    CheckButtons();
    ShowChapter(false);
}

void LevelChapterPanelView::OnClose(MButton&) {
    RaiseGotoPanel(kPanelHome);
}

// A drag that ends at position 3 makes chapter 4 current. It takes the same path as the arrows, so
// the page sound plays for drags too.
void LevelChapterPanelView::OnSnapped(int position) {
    _currentChapterId = position + 1;
    CheckButtons();
    ShowChapter(false);
}

}  // namespace quillo
