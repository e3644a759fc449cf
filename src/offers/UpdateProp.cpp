/*
 * Shows a bag prop's count and animates it when the prop's update event arrives. Awake subscribes
 * under the key of propType and OnDestroy unsubscribes under the same key, so propType must not
 * change in between.
 */
#include "offers/UpdateProp.h"

#include <string>

#include "economy/AnalyticsSeam.h"
#include "economy/Bag.h"
#include "economy/DB.h"
#include "events/EventMgr.h"
#include "platform/Runtime.h"
#include "platform/tween/TweenManager.h"
#include "ui/MButton.h"
#include "util/GameContext.h"

namespace quillo {

void SendHomeButtonClick(const char* type) {
    AnalyticsSeam::Send({"Home_Button_Click", {{"Type", std::string(type)}}});
}

void UpdateProp::Awake() {
    if (platform::ui::Text* t = numberTex.Get()) t->SetText("");
    if (MButton* b = addButton.Get()) b->AddClick(MButton::Handler::Member(this, &UpdateProp::OnAddClick));
    EventMgr::On(Bag::Key_Update(propType), this, &UpdateProp::OnPropUpdate);
}

void UpdateProp::Start() {
    Show(DB::Bag().GetProp(propType));
}

void UpdateProp::OnDestroy() {
    EventMgr::Off(Bag::Key_Update(propType), this, &UpdateProp::OnPropUpdate);
    StopCount();
}

void UpdateProp::OnPropUpdate(int last, int end) {
    // Ends an earlier count first, so that two tweens never write the same text.
    StopCount();
    if (last == end) {
        Show(end);
        return;
    }
    // Restarts from the old count even if an interrupted tween had left another number: for 10 to
    // 15 the text reads 10 at once.
    Show(last);
    _count = GameContext::Current()
                 .Runtime()
                 .tweens()
                 .Counter(last, end, kCountSeconds, [this](int value) { Show(value); })
                 .SetLink(*this);
}

void UpdateProp::OnAddClick(MButton&) {
    OnAdd();
}

void UpdateProp::Show(std::int32_t value) {
    if (platform::ui::Text* t = numberTex.Get()) t->SetText(std::to_string(value));
}

void UpdateProp::StopCount() {
    if (_count.IsActive()) _count.Kill();
}

// Only reports the click; it opens nothing itself.
void UpdateMoney::OnAdd() {
    SendHomeButtonClick("ShopButton");
}

}  // namespace quillo
