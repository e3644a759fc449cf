/*
 * Dims the main screen's background from PanelAwake to PanelDispose and keeps the language label
 * current. Start adds a LanguageManager handler that rewrites the label, and OnDestroy removes it.
 * A press on the language button sets and stores the language NextLanguage picks; OnLanguage
 * leaves the label to the handler.
 */
#include "screens/settings/SettingPanelView.h"

#include <algorithm>
#include <vector>

#include "datacenter/PlayerPrefsOperator.h"
#include "l10n/LanguageManager.h"
#include "screens/chapters/MainPanelEvents.h"
#include "screens/settings/SettingDialog.h"
#include "ui/MButton.h"
#include "util/GameContext.h"

namespace quillo {

std::string NextLanguage() {
    LanguageManager& languages = LanguageManager::Instance();
    std::vector<const ConfigurationData*> order;
    for (const auto& [name, cfg] : languages.Cfgs())
        order.push_back(&cfg);
    if (order.empty()) return languages.Language();
    std::stable_sort(order.begin(), order.end(), [](const ConfigurationData* a, const ConfigurationData* b) {
        return a->index < b->index;
    });
    // With three languages the last one gives (2 + 1) % 3 = 0, the first again; a single one gives
    // (0 + 1) % 1 = 0, itself.
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i]->name == languages.Language()) return order[(i + 1) % order.size()]->name;
    // The current language is not among the configured ones, so the round starts at the lowest
    // index.
    return order.front()->name;
}

void SettingPanelView::PanelAwake() {
    RaiseSetMaskAlpha(kMaskAlpha);
}

void SettingPanelView::PanelDispose() {
    RaiseSetMaskAlpha(0.0f);
}

void SettingPanelView::Start() {
    ShowLanguage();
    // The lambda holds a bare pointer to the view; the expired token stops it from touching a view
    // that is gone.
    _languageHandler = LanguageManager::Instance().AddEventHandler([this, life = LifeToken()] {
        if (!life.expired()) ShowLanguage();
    });
    if (MButton* b = settingEntrance.Get())
        b->AddClick(MButton::Handler::Member(this, &SettingPanelView::OnEntrance));
    if (MButton* b = languageBtn.Get())
        b->AddClick(MButton::Handler::Member(this, &SettingPanelView::OnLanguage));
}

void SettingPanelView::OnDestroy() {
    // The manager is asked for only while a game context exists, since the view may be destroyed
    // after it.
    if (_languageHandler != 0 && GameContext::HasCurrent())
        LanguageManager::Instance().RemoveEventHandler(_languageHandler);
    _languageHandler = 0;
}

void SettingPanelView::ShowLanguage() {
    auto* t = languageTex.Get();
    if (!t) return;
    LanguageManager& languages = LanguageManager::Instance();
    const auto it = languages.Cfgs().find(languages.Language());
    t->SetText(it != languages.Cfgs().end() && !it->second.describe.empty() ? it->second.describe
                                                                            : languages.Language());
}

void SettingPanelView::OnEntrance(MButton&) {
    SettingDialog::Create();
}

void SettingPanelView::OnLanguage(MButton&) {
    const std::string next = NextLanguage();
    LanguageManager::Instance().SetLanguage(next);
    // Stores what the manager reports after the change, not the name that was asked for.
    PlayerPrefsOperator::SetString(LanguageManager::LanguageIdentify, LanguageManager::Instance().Language());
}

}  // namespace quillo
