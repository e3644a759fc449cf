/*
 * Pages through the imported shared levels and starts the one the player picks. Create registers
 * the template, reads the folder into _levels once and opens the dialog. The click handlers set up
 * in Awake lead to ShowPage or Play, and both work from _page and _levels: the page times
 * kRowsPerPage plus the row gives the place in the list.
 */
#include "screens/shared/SharedLevelsDialog.h"

#include <algorithm>
#include <string>

#include "gameplay/core/GameScope.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "screens/LevelEntry.h"
#include "screens/shared/SharedTemplates.h"
#include "ui/MButton.h"
#include "ui/UIMgr.h"
#include "ui/UISeams.h"
#include "util/GameContext.h"

namespace quillo {
namespace {

void SetShown(const platform::Ref<MButton>& button, bool shown) {
    if (MButton* b = button.Get()) b->sceneObject().SetActive(shown);
}

// The start of a code, enough to tell levels apart on a row.
std::string ShortCode(const std::string& code) {
    // Counted in bytes: a code of 10 is shown whole, one of 11 as its first 10 and an ellipsis.
    constexpr std::size_t kShown = 10;
    return code.size() <= kShown ? code : code.substr(0, kShown) + "\xE2\x80\xA6";
}

}  // namespace

SharedLevelsDialog* SharedLevelsDialog::Create() {
    platform::Resources& resources = GameContext::Current().Runtime().resources();
    EnsureSharedTemplates(resources);
    SharedLevelsDialog* dialog = UIMgr::AddSuperNode<SharedLevelsDialog>(kPath);
    if (!dialog) return nullptr;
    dialog->SetLevels(ListSharedLevels(resources.dataDir()).levels);
    dialog->OpenSelf();
    return dialog;
}

void SharedLevelsDialog::Awake() {
    DialogBase::Awake();
    // The handler keeps only the row number and reads _page at the click, so one binding serves
    // every page: with _page at 1, the third row plays 1 * 5 + 2 = 7.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (MButton* b = rows[i].play.Get())
            b->AddClick(MButton::Handler(this, [this, i](MButton&) { Play(_page * kRowsPerPage + i); }));
    if (MButton* b = prevButton.Get())
        b->AddClick(MButton::Handler(this, [this](MButton&) {
            if (_page > 0) ShowPage(_page - 1);
        }));
    if (MButton* b = nextButton.Get())
        b->AddClick(MButton::Handler(this, [this](MButton&) { ShowPage(_page + 1); }));
    if (MButton* b = closeButton.Get())
        b->AddClick(MButton::Handler::Member(static_cast<DialogBase*>(this), &DialogBase::OnTouchCloseBtn));
}

std::size_t SharedLevelsDialog::PageCount() const {
    // Rounds up: 11 levels give (11 + 4) / 5 = 3 pages. An empty list counts as one page, so the
    // unsigned PageCount() - 1 in ShowPage cannot wrap.
    return _levels.empty() ? 1 : (_levels.size() + kRowsPerPage - 1) / kRowsPerPage;
}

void SharedLevelsDialog::SetLevels(std::vector<SharedLevelEntry> levels) {
    _levels = std::move(levels);
    ShowPage(0);
}

void SharedLevelsDialog::ShowPage(std::size_t page) {
    // The next button asks for _page + 1 unchecked and relies on this limit.
    _page = std::min(page, PageCount() - 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::size_t index = _page * kRowsPerPage + i;
        Row& row = rows[i];
        platform::SceneObject* rowObject = row.root.Get();
        if (!rowObject) continue;
        rowObject->SetActive(index < _levels.size());
        if (index >= _levels.size()) continue;
        const SharedLevelEntry& entry = _levels[index];
        if (auto* t = row.title.Get())
            t->SetText(UILanguage::Get("Main_Shared") + " " + std::to_string(index + 1));
        if (auto* t = row.code.Get()) t->SetText(ShortCode(entry.code));
        for (std::size_t k = 0; k < row.stars.size(); ++k)
            if (auto* image = row.stars[k].Get())
                image->SetSprite(starSprites[entry.stars > static_cast<std::int32_t>(k) ? 1 : 0]);
    }
    if (auto* t = emptyText.Get()) t->sceneObject().SetActive(_levels.empty());
    if (auto* t = pageText.Get()) {
        t->sceneObject().SetActive(PageCount() > 1);
        t->SetText(std::to_string(_page + 1) + " / " + std::to_string(PageCount()));
    }
    SetShown(prevButton, _page > 0);
    SetShown(nextButton, _page + 1 < PageCount());
}

void SharedLevelsDialog::Play(std::size_t index) {
    // Once a level has started, further clicks during the closing are ignored.
    if (_started || index >= _levels.size()) return;
    _started = true;
    // A copy, so that the entry outlives whatever CloseSelf does to the dialog and its list.
    const SharedLevelEntry entry = _levels[index];
    GameScope& scope = GameScope::Current();
    // The list goes with the fade: the main screen under it is replaced by the game screen.
    CloseSelf();
    EnterSharedLevel(scope, entry);
}

}  // namespace quillo
