#pragma once
// The settings dialog "SettingDialog" (top layer): it opens itself on its first frame and closes through
// its close button.

#include "ui/Authoring.h"
#include "ui/DialogBase.h"

namespace quillo {

class SettingDialog : public DialogShow {
public:
    static constexpr const char* kPath = "SettingDialog";

    explicit SettingDialog(const Authoring<SettingDialog>& authoring = {}) {
        IsStartOpenSelf = true;
        if (authoring) authoring(*this);
    }

    // On the top layer and the stack; null when the template cannot be built.
    static SettingDialog* Create();
};

}  // namespace quillo
