#pragma once
// The card of a house advert: counts its time while the app is in the foreground, shows the close
// button when it may be closed, and answers once when closed or run out (taken down with its screen it
// does not answer: the advert manager's watchdog does).

#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/ui/Text.h"
#include "services/IAdProvider.h"

namespace quillo {

class HouseAdCard final : public platform::Component {
public:
    struct Rules {
        double seconds = 5.0;     // the advert's length
        double closeAfter = 0.0;  // when the close button appears
        bool countdown = false;   // the rewarded kind: shows the seconds left
        std::string atEnd;        // the answer when the time runs out
        std::string whenClosed;   // the answer when the player closes it
    };

    HouseAdCard(Rules rules, IAdProvider::Done done) : _rules(std::move(rules)), _done(std::move(done)) {}

    void Bind(platform::SceneObject* closeButton, platform::ui::Text* countdown);
    // Called once, in the card's first frame on screen: the impression.
    std::function<void()> onShown;
    void Close();
    // Takes the card down without answering.
    void Dismiss();
    double SecondsLeft() const;
    double elapsed() const { return _elapsed; }

protected:
    void Update(float deltaTime) override;
    void OnDestroy() override;

private:
    void Finish(const std::string& result);
    void ShowCountdown();

    Rules _rules;
    IAdProvider::Done _done;
    double _elapsed = 0.0;
    bool _finished = false;
    platform::Ref<platform::SceneObject> _closeButton;
    platform::Ref<platform::ui::Text> _countdown;
};

}  // namespace quillo
