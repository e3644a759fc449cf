#pragma once
// Components that follow the player's language. Each has a text key; with bAwake set it applies the
// key when it wakes and again on every language change (its one change handler). LanguageText shows
// the key's text (or the key itself) in its object's Text; LanguageImage shows the sprite the key's
// text names under "Language/Picture/" at its native size; LanguagePrefab puts the key's template
// under itself, replacing the one before.
//
// Give the key before the component wakes: object->AddComponent<LanguageText>("Main_Play").

#include <optional>
#include <string>

#include "l10n/LanguageManager.h"
#include "platform/Component.h"

namespace quillo::platform {
class SceneObject;
}

namespace quillo {

class LanguageBase : public platform::Component {
public:
    explicit LanguageBase(std::string textKey = {}, bool awake = true)
        : key(std::move(textKey)), bAwake(awake) {}

    std::string key;
    bool bAwake = true;

    // Sets the key and applies it.
    void SetContents(std::string newKey);
    // Replaces this component's change handler.
    void SetEventFunc(LanguageManager::Handler func);
    void ExecuteEventFunc();

    virtual void OnSet() = 0;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::optional<LanguageManager::HandlerId> _handlerId;
    LanguageManager::Handler _func;
};

class LanguageText final : public LanguageBase {
public:
    using LanguageBase::LanguageBase;
    void OnSet() override;
};

class LanguageImage final : public LanguageBase {
public:
    using LanguageBase::LanguageBase;
    void OnSet() override;
};

class LanguagePrefab final : public LanguageBase {
public:
    using LanguageBase::LanguageBase;
    void OnSet() override;
    platform::SceneObject* target() const;

private:
    platform::Ref<platform::SceneObject> _targetTransform;
};

}  // namespace quillo
