#pragma once
// The view-model components of a screen, bound to an integer by key (VMManager):
//
//   VMComparisonInt   a comparison ("==", ">", "<", ">=", "<=", "!=") with an operand
//   VMShowHide        shows its part of the screen when the comparison holds, hides it otherwise
//   VMConditionInt    judges the comparison on its object and hands the answer to the result there
//   VMLabelInt        shows the value as text (plain or through a "{0}" format), counting from the old
//                     value to the new one over 0.2 s, then judges like a condition
//
// A component registers its change handler when created and drops it when destroyed; with initSet it
// reads the value once on its first frame.

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/tween/Tween.h"
#include "vm/VMManager.h"

namespace quillo {

class VMComparisonInt : public platform::Component {
public:
    VMComparisonInt() = default;
    VMComparisonInt(std::string type, std::int32_t value) : kType(std::move(type)), nValue(value) {}

    std::string kType;
    std::int32_t nValue = 0;

    // Whether value compares to nValue as kType says; false for any other operator.
    bool Judge(std::int32_t value) const;
};

class IVMResult {
public:
    virtual ~IVMResult() = default;
    virtual void True(std::string_view param) = 0;
    virtual void False(std::string_view param) = 0;
};

class VMShowHide : public platform::Component, public IVMResult {
public:
    VMShowHide() = default;
    explicit VMShowHide(platform::SceneObject* root) : tfRoot(root) {}

    platform::Ref<platform::SceneObject> tfRoot;  // its own object when not set

    void True(std::string_view param) override;
    void False(std::string_view param) override;

private:
    platform::SceneObject& Target();
};

class VMConditionInt : public platform::Component {
public:
    VMConditionInt() = default;
    VMConditionInt(std::string key, bool initSet) : _key(std::move(key)), _InitSet(initSet) {}

    std::string _key;
    bool _InitSet = true;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    virtual void OnValueInit();
    virtual void OnValueChanged(std::int32_t oldValue, std::int32_t newValue);
    void Judge(std::int32_t value);

private:
    void FindParts();

    platform::Ref<VMComparisonInt> _pCondition;
    IVMResult* _pResult = nullptr;
    platform::Ref<platform::Component> _resultComponent;
    VMManager::HandlerId _handler = 0;
};

class VMLabelInt : public VMConditionInt {
public:
    static constexpr float kCountTime = 0.2f;

    VMLabelInt() = default;
    VMLabelInt(std::string key, bool initSet, std::string textFormat = {})
        : VMConditionInt(std::move(key), initSet), format(std::move(textFormat)) {}

    std::string format;  // empty: plain decimal

    // The text a value shows as.
    std::string TextOf(std::int32_t value) const;

protected:
    void OnDestroy() override;
    void OnValueInit() override;
    void OnValueChanged(std::int32_t oldValue, std::int32_t newValue) override;

private:
    void Show(std::int32_t value);
    platform::TweenHandle _count;
};

}  // namespace quillo
