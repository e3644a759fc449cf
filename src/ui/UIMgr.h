#pragma once
// The dialog stack. Every dialog is created from a template by resource path onto one of the UI layers
// and recorded here, bottom first. Each entry carries two actions for its own object: PushType, applied
// when a new entry is pushed directly on top of it, and PopType, applied when the entry directly above
// it is removed. New entries carry None for both, and the stack outlives screen switches.
//
// The layers default to those of the scene's UI root (DownRootUI, TopRootUI, SuperRootUI) until the
// application hands its own with SetRoots.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "ui/UIBase.h"

namespace quillo {

enum class UIStackType : std::int32_t { None = 0, Show = 1, Hide = 2, Open = 3, Close = 4, Destroy = 5 };

struct UIInfo {
    platform::Ref<UIBase> uiBase;
    UIStackType PopType = UIStackType::None;
    UIStackType PushType = UIStackType::None;
};

class UIMgr {
public:
    UIMgr() = delete;

    // --- layers ---
    static void SetRoots(platform::SceneObject* downRoot, platform::SceneObject* topRoot,
                         platform::SceneObject* superRoot);
    static platform::SceneObject* DownRoot();
    static platform::SceneObject* TopRoot();
    static platform::SceneObject* SuperRoot();

    // --- creating ---
    // A copy of the template at path (named after the path's last element) under parent, keeping its
    // world position or its local one; pushed on the stack when addQueue. Returns the copy's T, or null
    // when there is no template at path (logged as "load res error file:" and the path) or the copy has
    // no T (logged; the copy is destroyed). Nothing is pushed on failure.
    template <class T>
    static T* AddNode(std::string_view path, platform::SceneObject* parent, bool worldPositionStays = false,
                      bool addQueue = true) {
        static_assert(std::is_base_of_v<platform::Component, T>, "AddNode makes a component's object");
        platform::SceneObject* object = Instantiate(path, parent, worldPositionStays);
        if (!object) return nullptr;
        T* component = object->GetComponent<T>();
        if (!component) {
            MissingComponent(object, path);
            return nullptr;
        }
        if (addQueue) {
            if constexpr (std::is_base_of_v<UIBase, T>)
                AddNode(component);
            else if (UIBase* ui = object->GetComponent<UIBase>())
                AddNode(ui);
        }
        return component;
    }
    template <class T>
    static T* AddDownNode(std::string_view path, bool worldPositionStays = false, bool addQueue = true) {
        return AddNode<T>(path, DownRoot(), worldPositionStays, addQueue);
    }
    template <class T>
    static T* AddTopNode(std::string_view path, bool worldPositionStays = false, bool addQueue = true) {
        return AddNode<T>(path, TopRoot(), worldPositionStays, addQueue);
    }
    template <class T>
    static T* AddSuperNode(std::string_view path, bool worldPositionStays = false, bool addQueue = true) {
        return AddNode<T>(path, SuperRoot(), worldPositionStays, addQueue);
    }

    // --- the stack ---
    // Applies the top entry's PushType to its object, then pushes node with None/None.
    static void AddNode(UIBase* node);
    // Removes the uppermost entry of uiBase, then applies the PopType of the entry that stood directly
    // below it. An object not on the stack is ignored.
    static void Remove(const UIBase* uiBase);
    static bool TryGet(const UIBase* uiBase, UIInfo& info);
    template <class T>
    static bool TryGet(UIInfo& info) {
        const int index = FindUppermost([](UIBase& ui) { return dynamic_cast<T*>(&ui) != nullptr; });
        if (index < 0) return false;
        info = Entries()[static_cast<size_t>(index)];
        return true;
    }
    static std::optional<UIInfo> Peek();
    static int Count();
    // A copy of the entries, bottom first.
    static std::vector<UIInfo> Entries();

    // Set the actions of the uppermost entry of uiBase, or of the top entry when uiBase is null.
    // Nothing happens without such an entry.
    static void SetPushStackType(UIStackType type, const UIBase* uiBase = nullptr);
    static void SetPopStackType(UIStackType type, const UIBase* uiBase = nullptr);
    static void SetStackType(UIStackType pushType, UIStackType popType, const UIBase* uiBase = nullptr);
    template <class T>
    static void SetPushStackType(UIStackType type) {
        SetTypesAt(FindUppermost([](UIBase& ui) { return dynamic_cast<T*>(&ui) != nullptr; }), &type,
                   nullptr);
    }
    template <class T>
    static void SetPopStackType(UIStackType type) {
        SetTypesAt(FindUppermost([](UIBase& ui) { return dynamic_cast<T*>(&ui) != nullptr; }), nullptr,
                   &type);
    }

    // Applies an action to an object: Show and Hide (de)activate its scene object, Open and Close call
    // OpenSelf and CloseSelf, Destroy destroys its scene object (its tweens killed first). A value outside
    // the enumeration throws std::out_of_range naming "type".
    static void ApplyAction(UIStackType type, UIBase* uiBase);

private:
    friend class UIBase;
    template <class F>
    static int FindUppermost(F&& match);
    static int FindUppermostImpl(bool (*match)(UIBase&, const void*), const void* context);
    static void SetTypesAt(int index, const UIStackType* push, const UIStackType* pop);
    static void SetStackTypeOf(const UIStackType* push, const UIStackType* pop, const UIBase* uiBase);
    static platform::SceneObject* Instantiate(std::string_view path, platform::SceneObject* parent,
                                              bool worldPositionStays);
    static void MissingComponent(platform::SceneObject* object, std::string_view path);
    // An object that is being destroyed leaves the stack without any action.
    static void Forget(const UIBase* uiBase);
};

template <class F>
int UIMgr::FindUppermost(F&& match) {
    return FindUppermostImpl(
        [](UIBase& ui, const void* context) {
            return (*static_cast<const std::remove_reference_t<F>*>(context))(ui);
        },
        &match);
}

}  // namespace quillo
