#pragma once
// Authored settings of a UI component. A template's factory hands them to the component's constructor,
// so they are in place when the component's creation hook (Awake) reads them:
//
//   object->AddComponent<MButton>([&](MButton& b) { b.tfRoot = face; b.sSoundName = "click"; });
//
// A component collects its children and its sibling components when it is created, so a factory builds
// those first and adds the component last.

#include <functional>

namespace quillo {

template <class T>
using Authoring = std::function<void(T&)>;

}  // namespace quillo
