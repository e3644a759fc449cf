#pragma once
// A counter of a bag prop: shows the count on its first frame and follows the prop's update event,
// counting the shown number from the old count to the new one over kCountSeconds in whole numbers.
// UpdateMoney is the gold counter, whose add button reports the shop button to analytics.

#include <cstdint>

#include "economy/PropID.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "ui/Authoring.h"

namespace quillo {

class MButton;

class UpdateProp : public platform::Component {
public:
    static constexpr float kCountSeconds = 0.2f;

    explicit UpdateProp(const Authoring<UpdateProp>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    PropID propType = PropID::Money;
    platform::Ref<MButton> addButton;
    platform::Ref<platform::ui::Text> numberTex;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // What the add button does; nothing here.
    virtual void OnAdd() {}

private:
    void OnPropUpdate(int last, int end);
    void OnAddClick(MButton& button);
    void Show(std::int32_t value);
    void StopCount();

    platform::Tween _count;
};

class UpdateMoney : public UpdateProp {
public:
    explicit UpdateMoney(const Authoring<UpdateMoney>& authoring = {}) {
        propType = PropID::Money;
        if (authoring) authoring(*this);
    }

protected:
    void OnAdd() override;
};

// The "Home_Button_Click" analytics event of a home-screen button ("ShopButton", "LifeButton").
void SendHomeButtonClick(const char* type);

}  // namespace quillo
