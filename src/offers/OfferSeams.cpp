/*
 * Connects the game's offer hooks to the two dialogs, so that gameplay code can open an offer
 * through GameServices without knowing the dialog classes. The templates are registered first,
 * then each hook is filled with a lambda.
 */
#include "offers/OfferSeams.h"

#include <functional>
#include <utility>

#include "gameplay/core/GameManager.h"
#include "gameplay/core/GameScope.h"
#include "gameplay/core/GameServices.h"
#include "offers/EnergyNotEnoughDialog.h"
#include "offers/GamePropNotEnoughDialog.h"
#include "offers/OfferTemplates.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "util/GameContext.h"

namespace quillo {

void InstallOffers(GameContext& context) {
    RegisterOfferTemplates(context.Runtime().resources());
    // The energy hook and its close callback keep this plain pointer, so the scope has to outlive
    // both.
    GameScope* scope = &GameScope::Of(context);
    GameServices& s = scope->Services();
    s.openEnergyOffer = [scope](std::function<void(bool obtained)> onClosed) {
        platform::Log::Info("not enough energy: the energy offer opens");
        EnergyNotEnoughDialog* dialog = EnergyNotEnoughDialog::Create();
        // With no dialog nothing would ever report a close, so the opener is answered with false
        // at once.
        if (!dialog) {
            if (onClosed) onClosed(false);
            return;
        }
        if (!onClosed) return;
        dialog->SetOfferClosed([scope, onClosed = std::move(onClosed)](bool obtained) {
            // The offer can outlast the run it was opened for: a win under it ends that run.
            if (scope->Game().Status() == OperatingStatus::Win) return;
            onClosed(obtained);
        });
    };
    // The result tells only whether a dialog opened, not whether the player bought anything.
    s.openPropOffer = [](std::int32_t propId) {
        return GamePropNotEnoughDialog::Create(static_cast<PropID>(propId)) != nullptr;
    };
}

}  // namespace quillo
