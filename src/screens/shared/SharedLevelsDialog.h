#pragma once
// The list of shared levels (super layer, on the dialog stack), opened from the home panel: the levels
// imported by share code and kept under the data folder's shared/, a page of rows at a time, each with
// its own best stars and a play button. A shared level is free to start; its wins keep their stars in
// its own file, never in the player's level records. Damaged files in the folder are left out (the log
// says which and why).

#include <array>
#include <cstddef>
#include <vector>

#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "screens/shared/SharedLevelStore.h"
#include "ui/Authoring.h"
#include "ui/DialogBase.h"

namespace quillo {

class MButton;

class SharedLevelsDialog : public DialogBase {
public:
    static constexpr const char* kPath = "SharedLevels";
    static constexpr std::size_t kRowsPerPage = 5;

    explicit SharedLevelsDialog(const Authoring<SharedLevelsDialog>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    struct Row {
        platform::Ref<platform::SceneObject> root;
        platform::Ref<platform::ui::Text> title;
        platform::Ref<platform::ui::Text> code;
        std::array<platform::Ref<platform::ui::Image>, 3> stars;
        platform::Ref<MButton> play;
    };

    // --- authored ---
    std::array<Row, kRowsPerPage> rows;
    platform::Ref<platform::ui::Text> emptyText;
    platform::Ref<platform::ui::Text> pageText;
    platform::Ref<MButton> prevButton, nextButton, closeButton;
    std::array<platform::ui::Sprite, 2> starSprites;  // [0] empty, [1] earned

    // Lists the shared folder of the game's data folder; on the super layer and the stack. Null when
    // the template cannot be built.
    static SharedLevelsDialog* Create();

    void SetLevels(std::vector<SharedLevelEntry> levels);
    // Plays the level at index of the list (all pages).
    void Play(std::size_t index);
    void ShowPage(std::size_t page);

    const std::vector<SharedLevelEntry>& levels() const { return _levels; }
    std::size_t page() const { return _page; }

protected:
    void Awake() override;

private:
    std::size_t PageCount() const;

    std::vector<SharedLevelEntry> _levels;
    std::size_t _page = 0;
    bool _started = false;
};

}  // namespace quillo
