#pragma once
// The base of every managed UI object: a component on the object's root that the dialog stack of UIMgr
// records. Closing a plain UI object disposes it: it leaves the stack and its scene object is destroyed.

#include <string>
#include <string_view>

#include "platform/Component.h"

namespace quillo {

class UIBase : public platform::Component {
public:
    virtual void OpenSelf() {}
    virtual void CloseSelf() { Dispose(); }
    // Leaves the stack and destroys the scene object (at the end of the frame). Only the first call
    // does anything.
    virtual void Dispose();

    bool disposed() const { return _disposed; }

    // The template path the object was made from (empty when it was not made by UIMgr).
    const std::string& resourcePath() const { return _resourcePath; }
    void SetResourcePath(std::string_view path) { _resourcePath = path; }

protected:
    // Kills the tweens that animate this object; runs before the object is destroyed.
    virtual void KillTweens();
    // Marks the object disposed; false when it already was.
    bool BeginDispose();
    // Drops the stack entry of an object destroyed without Dispose (its parent went, say).
    void OnDestroy() override;

private:
    bool _disposed = false;
    std::string _resourcePath;
};

}  // namespace quillo
