/*
 * Switches the main screen's panels from its bottom buttons. A click, a kGotoPanel event or the
 * delayed first call from Start all lead to ShowPanelOf, which builds the new panel from its
 * template and retires the old one. With a previous button and panel, Slide moves both and calls
 * PanelStart on the new panel when its move completes; otherwise PanelStart runs at once. _curBtn
 * and _tfPanel record what is shown and give the next switch its direction.
 */
#include "screens/MainSceneBottomView.h"

#include <string>

#include "events/EventMgr.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"
#include "screens/BaseMainPanel.h"
#include "screens/MainPanels.h"
#include "timing/TimeManager.h"
#include "ui/MButton.h"

namespace quillo {

using platform::SceneObject;
using platform::ui::RectTransform;

void MainSceneBottomView::Awake() {
    EventMgr::OnC<MainSceneBottomView>(kGotoPanel, this, &MainSceneBottomView::GotoPanel);
    EventMgr::On(kActivePanel, this, &MainSceneBottomView::OnActivePanel);
    for (auto& ref : ayButtons)
        if (MButton* button = ref.Get())
            button->AddClick(MButton::Handler::Member(this, &MainSceneBottomView::ClickMenuBtn));
}

void MainSceneBottomView::Start() {
    platform::Ref<MainSceneBottomView> self = this;
    _firstPanelInvoke = TimeManager::SetupInvoke(kFirstPanelDelay, [self] {
        if (MainSceneBottomView* view = self.Get()) {
            // Cleared once the call has fired, so that OnDestroy cancels only a call still
            // pending.
            view->_firstPanelInvoke = 0;
            view->GotoPanel(static_cast<std::int32_t>(PanelButtonType::Home));
        }
    });
}

void MainSceneBottomView::OnDestroy() {
    if (_firstPanelInvoke != 0) TimeManager::CancelInvoke(_firstPanelInvoke);
    for (auto& slide : _slides)
        if (slide.IsActive()) slide.Kill();
    // Both handlers must be taken off again, since the event manager was given a pointer to this
    // view.
    EventMgr::OffC<MainSceneBottomView>(kGotoPanel, this, &MainSceneBottomView::GotoPanel);
    EventMgr::Off(kActivePanel, this, &MainSceneBottomView::OnActivePanel);
}

BaseMainPanel* MainSceneBottomView::currentPanel() const {
    SceneObject* panel = _tfPanel.Get();
    return panel ? panel->GetComponent<BaseMainPanel>() : nullptr;
}

void MainSceneBottomView::ClickMenuBtn(MButton& button) {
    // Only clicks are filtered here: a kGotoPanel event for the panel already shown builds it
    // anew.
    if (&button == _curBtn.Get()) return;
    ShowPanelOf(button);
}

void MainSceneBottomView::GotoPanel(std::int32_t type) {
    if (type < 0 || static_cast<size_t>(type) >= ayButtons.size()) return;
    MButton* button = ayButtons[static_cast<size_t>(type)].Get();
    if (button) ShowPanelOf(*button);
}

// Nothing raises it; kept so that a panel may.
void MainSceneBottomView::OnActivePanel(bool) {}

void MainSceneBottomView::ShowPanelOf(MButton& button) {
    DataBase* data = button.Data();
    SceneObject* content = tfContent.Get();
    if (!data || !content) return;
    const std::string path = MainPanelPath(data->sParam);
    // Each early return from here on comes before the old panel is touched, so a failed switch
    // leaves the current panel and button as they were.
    if (!runtime().resources().HasTemplate(path)) {
        platform::Log::Warning("main screen: no panel " + path);
        return;
    }
    SceneObject* created = runtime().resources().Instantiate(path, runtime().scene(), content);
    if (!created) return;
    created->SetParent(content, false);
    auto* panel = created->GetComponent<BaseMainPanel>();
    if (!panel) {
        platform::Log::Error("main screen: the panel " + path + " has no BaseMainPanel");
        // Removed at once, or the unusable tree would stay in the content area over the current
        // panel.
        runtime().scene().DestroyImmediate(created);
        return;
    }

    SceneObject* old = _tfPanel.Get();
    if (old)
        if (auto* oldPanel = old->GetComponent<BaseMainPanel>()) oldPanel->PanelDispose();
    panel->PanelAwake();
    EventMgr::Emit(EventMainSceneBottomPanelChange, {data->sParam});

    MButton* current = _curBtn.Get();
    if (current && old) {
        const DataBase* currentData = current->Data();
        // The nParam values give the left-to-right order: going from 1 to 0 brings the new panel
        // in from the left, from 0 to 1 from the right.
        const bool fromLeft = currentData && data->nParam < currentData->nParam;
        Slide(*old, *created, fromLeft);
    } else {
        if (old) runtime().scene().Destroy(old);
        panel->PanelStart();
    }
    // Updated last, because the direction above is worked out from the previous button.
    _curBtn = &button;
    _tfPanel = created;
}

void MainSceneBottomView::Slide(SceneObject& oldPanel, SceneObject& newPanel, bool fromLeft) {
    auto* contentRect = tfContent->GetComponent<RectTransform>();
    const float w = contentRect ? contentRect->rect().width : 0.0f;
    auto& tweens = runtime().tweens();
    auto* oldRect = oldPanel.GetComponent<RectTransform>();
    auto* newRect = newPanel.GetComponent<RectTransform>();
    // A slide still running ends where it was going.
    tweens.CompleteTarget(oldRect);
    tweens.CompleteTarget(newRect);
    for (auto& slide : _slides)
        if (slide.IsActive()) slide.Complete();
    // From here on _slides holds only the tweens of this switch, which are the ones OnDestroy has
    // to kill.
    _slides.clear();

    const auto moveX = [&tweens](RectTransform* rect, float x, std::function<void()> done) {
        // The tween may outlive its panel, so both accessors go through a Ref: reading a missing
        // panel gives 0 and writing to it does nothing.
        platform::Ref<RectTransform> ref = rect;
        return tweens
            .To([ref] { return ref.Get() ? ref->anchoredPosition().x : 0.0f; },
                [ref](float value) {
                    if (RectTransform* r = ref.Get())
                        r->SetAnchoredPosition({value, r->anchoredPosition().y});
                },
                x, kSlideSeconds)
            .SetTarget(rect)
            .OnComplete(std::move(done));
    };
    platform::Ref<SceneObject> oldRef = &oldPanel;
    platform::Ref<SceneObject> newRef = &newPanel;
    // The completion callback uses the runtime directly, so destroying the old panel does not need
    // this view.
    platform::Runtime* rt = &runtime();
    if (oldRect) {
        _slides.push_back(moveX(oldRect, fromLeft ? w : -w, [oldRef, rt] {
            if (SceneObject* o = oldRef.Get()) rt->scene().Destroy(o);
        }));
    } else {
        // Without a RectTransform there is nothing to move, so the old panel goes at once.
        rt->scene().Destroy(&oldPanel);
    }
    const auto started = [newRef] {
        if (SceneObject* o = newRef.Get())
            if (auto* p = o->GetComponent<BaseMainPanel>()) p->PanelStart();
    };
    if (newRect) {
        // Placed just outside the content before its move starts. With a width of 1000 and
        // fromLeft, the new panel runs from -1000 to 0 while the old one heads for 1000, so the
        // two travel side by side.
        newRect->SetAnchoredPosition({fromLeft ? -w : w, newRect->anchoredPosition().y});
        _slides.push_back(moveX(newRect, 0.0f, started));
    } else {
        // A panel that cannot slide still gets its PanelStart, here without delay.
        started();
    }
}

}  // namespace quillo
