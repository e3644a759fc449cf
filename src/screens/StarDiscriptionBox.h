#pragma once
// The small dialog that explains the star rule ("UI/Star/StarBox", top layer). It opens without an
// opening animation and closes through its own close button.

#include "ui/Authoring.h"
#include "ui/DialogBase.h"

namespace quillo {

struct ConstManager;

class StarDiscriptionBox : public DialogBase {
public:
    static constexpr const char* kPath = "UI/Star/StarBox";

    explicit StarDiscriptionBox(const Authoring<StarDiscriptionBox>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // On the top layer and the stack; null when the template cannot be built.
    static StarDiscriptionBox* Create();
    // Create, unless the box was already shown by the game in this run of the process (IsPop); sets
    // IsPop. The player's own press on the star bar opens it with Create at any time.
    static StarDiscriptionBox* CreateOncePerProcess(ConstManager& constants);
};

}  // namespace quillo
