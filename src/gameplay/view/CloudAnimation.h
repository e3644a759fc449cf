#pragma once
// The cloud cover that sweeps over the game scene when a level starts (not on a restart): the cover
// is shown, plays its animation state "transition_cloud" and is hidden again 2.2 seconds later.
//
// The cover is the child "Cloud" of the component's object unless the scene sets another; it carries
// an Animator with that state.

#include "events/EventSubscriber.h"
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/SceneObject.h"

namespace quillo {

class GameStartEvent;

class CloudAnimation : public platform::Component {
public:
    static constexpr double kCoverSeconds = 2.2;
    static constexpr const char* kState = "transition_cloud";
    static constexpr const char* kCoverName = "Cloud";

    void SetCover(platform::SceneObject* cover) { _cover = cover; }
    platform::SceneObject* Cover() const;

    void OnGameStart(GameStartEvent& evt);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    platform::Ref<platform::SceneObject> _cover;
    EventSubscriber _subscriber;
    int _hideCall = 0;
};

}  // namespace quillo
