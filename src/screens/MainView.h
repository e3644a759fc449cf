#pragma once
// The main screen, for now: the player's level and a play button that opens it (with the start
// energy; not enough energy opens the energy offer).

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/Text.h"
#include "ui/Authoring.h"

namespace quillo {

class MButton;

class MainView : public platform::Component {
public:
    explicit MainView(const Authoring<MainView>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    platform::Ref<MButton> playButton;
    platform::Ref<platform::ui::Text> levelText;

protected:
    void Awake() override;

private:
    void OnPlayClick(MButton& button);
};

}  // namespace quillo
