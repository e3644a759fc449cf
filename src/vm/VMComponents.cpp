/*
 * Connects parts of a screen to integers held under keys in VMManager. A value arrives through a
 * change handler or an initial read, a comparison on the same object judges it, and a result
 * component there is told True or False. Awake registers the handler, Start repeats the part
 * lookup before the initial read, and OnDestroy unregisters. The label also writes the value as
 * text and holds back the judgement of a changed value until its counting tween completes.
 */
#include "vm/VMComponents.h"

#include <string>

#include "l10n/MText.h"
#include "l10n/TextFormat.h"
#include "platform/Runtime.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Text.h"
#include "util/GameContext.h"

namespace quillo {

bool VMComparisonInt::Judge(std::int32_t value) const {
    if (kType == "==") return value == nValue;
    if (kType == ">") return value > nValue;
    if (kType == "<") return value < nValue;
    if (kType == ">=") return value >= nValue;
    if (kType == "<=") return value <= nValue;
    if (kType == "!=") return value != nValue;
    return false;
}

platform::SceneObject& VMShowHide::Target() {
    platform::SceneObject* root = tfRoot.Get();
    return root ? *root : sceneObject();
}

void VMShowHide::True(std::string_view) {
    Target().SetActive(true);
}

void VMShowHide::False(std::string_view) {
    Target().SetActive(false);
}

void VMConditionInt::Awake() {
    // The token is tested before this is touched: VMManager::Changed calls a copy of its handler
    // list, so a handler removed during an announcement is still called.
    _handler = VMManager::On(_key, [this, life = LifeToken()](std::int32_t oldValue, std::int32_t newValue) {
        if (!life.expired()) OnValueChanged(oldValue, newValue);
    });
    FindParts();
}

void VMConditionInt::FindParts() {
    _pCondition = sceneObject().GetComponent<VMComparisonInt>();
    _pResult = nullptr;
    _resultComponent = {};
    for (platform::Component* c : sceneObject().GetComponents<platform::Component>()) {
        // The first component that implements IVMResult wins. It is kept twice because the
        // interface pointer alone cannot tell whether its component still exists.
        if (auto* result = dynamic_cast<IVMResult*>(c)) {
            _pResult = result;
            _resultComponent = c;
            break;
        }
    }
}

void VMConditionInt::Start() {
    // Parts added after this component are found too.
    FindParts();
    if (_InitSet) OnValueInit();
}

void VMConditionInt::OnDestroy() {
    // At teardown the context, and the registry in it, may already be gone. Zero means not
    // registered, as ids start at 1.
    if (_handler != 0 && GameContext::HasCurrent()) VMManager::Off(_key, _handler);
    _handler = 0;
}

void VMConditionInt::OnValueInit() {
    Judge(VMManager::Get(_key));
}

void VMConditionInt::OnValueChanged(std::int32_t, std::int32_t newValue) {
    Judge(newValue);
}

void VMConditionInt::Judge(std::int32_t value) {
    VMComparisonInt* condition = _pCondition.Get();
    // A value is ignored while either part is absent; the reference guards the raw _pResult used
    // below.
    if (!condition || !_resultComponent) return;
    if (condition->Judge(value)) {
        _pResult->True("");
    } else {
        _pResult->False("");
    }
}

std::string VMLabelInt::TextOf(std::int32_t value) const {
    const std::string number = std::to_string(value);
    // With the format "x{0}", 5 shows as "x5".
    return format.empty() ? number : FormatComposite(format, {number});
}

void VMLabelInt::Show(std::int32_t value) {
    const std::string text = TextOf(value);
    // MText takes precedence when the object has both kinds of text.
    if (auto* m = sceneObject().GetComponent<MText>()) {
        m->SetTexts({text});
    } else if (auto* t = sceneObject().GetComponent<platform::ui::Text>()) {
        t->SetText(text);
    }
}

void VMLabelInt::OnDestroy() {
    // The counter's callbacks use this, so it is stopped first.
    _count.Kill();
    VMConditionInt::OnDestroy();
}

void VMLabelInt::OnValueInit() {
    const std::int32_t value = VMManager::Get(_key);
    Show(value);
    Judge(value);
}

void VMLabelInt::OnValueChanged(std::int32_t oldValue, std::int32_t newValue) {
    // A newer change replaces a running count and starts from the oldValue passed in, not from the
    // number on screen.
    _count.Kill();
    if (oldValue == newValue) {
        Show(newValue);
        Judge(newValue);
        return;
    }
    _count = GameContext::Current()
                 .Runtime()
                 .tweens()
                 .Counter(oldValue, newValue, kCountTime, [this](int v) { Show(v); })
                 .SetLink(*this)
                 .OnComplete([this, newValue] {
                     // From 3 to 8 the text passes through the numbers between, but the condition
                     // sees only 8.
                     _count = {};
                     Judge(newValue);
                 });
}

}  // namespace quillo
