#pragma once
// The templates of the offers, built in code: the energy offer "EnergyNotEnoughDialog" and the prop
// offer "BuyProp/GamePropNotEnoughDialog". Each element an offer links by a field is named like it.

namespace quillo::platform {
class Resources;
}

namespace quillo {

// Registers the templates that are not registered yet.
void RegisterOfferTemplates(platform::Resources& resources);
// The same for the current game context's resources.
void EnsureOfferTemplates();

}  // namespace quillo
