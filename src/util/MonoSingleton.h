#pragma once
// A single-instance component. Instance() creates, on first use, a scene object named after T under
// the persistent root "SingletonRoot" and adds a T to it. A T added anywhere while no instance exists
// becomes the instance, moves under the root and runs Init(); a second T does not replace it (the error
// "Singleton duplicated class:{0}" is logged with the class name). Destroying the instance clears it.
//
//   class AudioMgr final : public MonoSingleton<AudioMgr> {
//   protected:
//       void Init() override { ... }
//   };
//
// A T that overrides Awake or OnDestroy calls the MonoSingleton version first.

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "util/GameContext.h"
#include "util/TypeName.h"

namespace quillo {

namespace detail {
constexpr const char* kSingletonRootName = "SingletonRoot";
// The root that single-instance components live under in the current context's scene; found by name
// (and made persistent) or created.
platform::SceneObject& SingletonRoot();
// Logs "Singleton duplicated class:" + className.
void ReportDuplicateSingleton(std::string_view className);
}  // namespace detail

template <class T>
class MonoSingleton : public platform::Component {
public:
    static constexpr const char* ROOT_NAME = detail::kSingletonRootName;

    // The instance, created when there is none.
    static T& Instance() {
        if (T* existing = Existing()) return *existing;
        platform::SceneObject& root = detail::SingletonRoot();
        platform::SceneObject* object = root.scene().CreateObject(std::string(ShortTypeName<T>()), &root);
        object->AddComponent<T>();
        if (T* created = Existing()) return *created;
        throw std::logic_error("MonoSingleton: " + std::string(ShortTypeName<T>()) +
                               "::Awake did not call MonoSingleton::Awake");
    }
    // The instance if there is one; never creates.
    static T* Existing() {
        if (!GameContext::HasCurrent()) return nullptr;
        Slot* slot = GameContext::Current().Find<Slot>();
        return slot ? slot->instance.Get() : nullptr;
    }
    static bool HasInstance() { return Existing() != nullptr; }

    // Destroys this component's scene object (at the end of the frame).
    void Dispose() { scene().Destroy(&sceneObject()); }

protected:
    MonoSingleton() = default;

    // Runs once, when this component becomes the instance.
    virtual void Init() {}

    void Awake() override {
        Slot& slot = GameContext::Current().Get<Slot>();
        if (T* current = slot.instance.Get(); current && current != this) {
            detail::ReportDuplicateSingleton(ShortTypeName<T>());
            return;
        }
        slot.instance = static_cast<T*>(this);
        platform::SceneObject& root = detail::SingletonRoot();
        if (sceneObject().parent() != &root) sceneObject().SetParent(&root);
        Init();
    }

    void OnDestroy() override {
        if (!GameContext::HasCurrent()) return;
        if (Slot* slot = GameContext::Current().Find<Slot>(); slot && slot->instance.Get() == this)
            slot->instance.Reset();
    }

private:
    struct Slot {
        platform::Ref<T> instance;
    };
};

}  // namespace quillo
