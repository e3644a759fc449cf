#pragma once
// One level button of a chapter page: the level number, its stars, and for a star-gated level the lock
// with "have/need". A level not reached yet is greyed; a star-gated one ignores taps until its gate is
// met; a reached one opens its level box.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Object.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "ui/Authoring.h"

namespace quillo {

class LevelItemModel;
class MButton;

class LevelItem : public platform::ui::ListItemView {
public:
    explicit LevelItem(const Authoring<LevelItem>& authoring = {}) {
        if (authoring) authoring(*this);
    }

    // The text colour of a level not reached yet.
    static constexpr glm::vec4 kUnreachedColor{0.5137255f, 0.56078434f, 0.6156863f, 1.0f};

    // --- authored ---
    platform::Ref<platform::ui::Text> LevelText;
    platform::Ref<platform::ui::Text> difficultUnlockStarText;
    platform::Ref<MButton> clickButton;
    std::array<platform::Ref<platform::ui::Image>, 3> stars;
    std::array<platform::ui::Sprite, 2> starSprites;        // [0] empty, [1] earned
    std::array<platform::ui::Sprite, 2> backgroundSprites;  // [0] normal, [1] star-gated
    platform::Ref<platform::ui::Image> background;
    platform::Ref<platform::SceneObject> starRoot;
    platform::Ref<platform::SceneObject> difficultRoot;
    platform::Ref<platform::SceneObject> hardMark;     // the level has a star gate (met or not)
    platform::Ref<platform::SceneObject> endlessMark;  // an endless level

    void UpdateItem(const std::shared_ptr<platform::ui::ListItemModel>& model) override;

    bool isLock() const { return _isLock; }
    bool isReached() const { return _isReached; }
    std::int32_t starNumber() const { return _starNumber; }
    std::int32_t unlockStarNumber() const { return _unlockStarNumber; }
    const LevelItemModel* model() const { return _levelItemModel.get(); }

protected:
    void Awake() override;

private:
    void OnClick(MButton& button);

    std::int32_t _starNumber = 0;
    std::int32_t _unlockStarNumber = 0;
    std::shared_ptr<LevelItemModel> _levelItemModel;
    bool _isLock = false;
    bool _isReached = false;
};

}  // namespace quillo
