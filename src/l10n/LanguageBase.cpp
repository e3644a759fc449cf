/*
 * Ties a component's key to LanguageManager: waking applies the key and registers one handler, and
 * destruction removes it. The subclasses differ in OnSet, which looks the key up again each time,
 * so a language change and a new key take the same path.
 */
#include "l10n/LanguageBase.h"

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRoot.h"
#include "util/GameContext.h"

namespace quillo {

void LanguageBase::Awake() {
    if (!bAwake) return;
    // Registering does not call the handler, so the current language is applied here first.
    OnSet();
    SetEventFunc([this] { OnSet(); });
}

void LanguageBase::OnDestroy() {
    // The registered handler captures this, so it must leave the manager while the component still
    // exists.
    if (_handlerId && GameContext::HasCurrent()) {
        if (auto* manager = GameContext::Current().Find<LanguageManager>())
            manager->RemoveEventHandler(*_handlerId);
    }
    _handlerId.reset();
}

void LanguageBase::SetContents(std::string newKey) {
    key = std::move(newKey);
    OnSet();
}

void LanguageBase::SetEventFunc(LanguageManager::Handler func) {
    LanguageManager& manager = LanguageManager::Instance();
    // The old registration goes first, which keeps one handler per component. The new one joins at
    // the end of the calling order.
    if (_handlerId) manager.RemoveEventHandler(*_handlerId);
    _func = std::move(func);
    _handlerId = manager.AddEventHandler([this] {
        if (_func) _func();
    });
}

void LanguageBase::ExecuteEventFunc() {
    if (_func) _func();
}

void LanguageText::OnSet() {
    if (auto* text = sceneObject().GetComponent<platform::ui::Text>())
        text->SetText(LanguageManager::Instance().GetLanguageDataByKey(key).value_or(key));
}

void LanguageImage::OnSet() {
    auto* image = sceneObject().GetComponent<platform::ui::Image>();
    auto name = LanguageManager::Instance().GetLanguageDataByKey(key);
    if (!image || !name) return;
    image->SetSprite(platform::ui::UIRoot::Get(scene()).sprites().Get("Language/Picture/" + *name));
    image->SetNativeSize();
}

void LanguagePrefab::OnSet() {
    platform::SceneObject* created = LanguageManager::Instance().GetPrefab(key, &sceneObject());
    // The old object goes after the new one is made. When the key gives no template, created is
    // null and the target ends up empty.
    if (platform::SceneObject* previous = _targetTransform.Get()) scene().DestroyImmediate(previous);
    _targetTransform = created;
}

platform::SceneObject* LanguagePrefab::target() const {
    return _targetTransform.Get();
}

}  // namespace quillo
