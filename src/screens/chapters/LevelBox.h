#pragma once
// The small box a level button of the chapter list opens (super layer, on the dialog stack): the level,
// its stars, the energy a start costs and a start button. Start checks the energy first (not enough
// opens the energy offer and changes nothing), fades into the game screen, takes the start energy there
// and starts the level; a level that does not load gives the energy back.

#include <array>
#include <cstdint>

#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "ui/Authoring.h"
#include "ui/DialogBase.h"

namespace quillo {

class MButton;

class LevelBox : public DialogBase {
public:
    static constexpr const char* kPath = "LevelBox";

    explicit LevelBox(const Authoring<LevelBox>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // --- authored ---
    platform::Ref<platform::ui::Text> levelText;
    platform::Ref<platform::ui::Text> costText;
    platform::Ref<MButton> startButton;
    platform::Ref<MButton> closeButton;
    std::array<platform::Ref<platform::ui::Image>, 3> stars;
    std::array<platform::ui::Sprite, 2> starSprites;  // [0] empty, [1] earned

    // On the super layer and the stack; null when the template cannot be built.
    static LevelBox* Create();

    void SetInfo(std::int32_t level, bool isFixed);
    void StartGame();

    std::int32_t level() const { return _level; }
    bool isFixed() const { return _isFixed; }

protected:
    void Awake() override;

private:
    void OnStartClick(MButton& button);

    bool _isFixed = true;
    std::int32_t _level = 0;
    bool _started = false;
};

}  // namespace quillo
