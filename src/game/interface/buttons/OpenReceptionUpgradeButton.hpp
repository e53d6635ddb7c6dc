#pragma once

#include "engine/Handle.hpp"
#include "game/interface/buttons/OpenUpgradesButton.hpp"

namespace pv {

class Reception;

// Opens the reception upgrade window for its desk. Its arrow also shows while the desk's next bird
// is affordable, since that is bought in the same window.
class OpenReceptionUpgradeButton : public OpenUpgradesButton {
public:
    // Level data; when left out, the desk the button stands on.
    Handle<Reception> reception;

    Reception* GetReception() const;

    // The desk's stage is open, the desk lacks a kind, and the coins are strictly above its price.
    bool CanPurchaseBird() const;

    UpgradableElementMath* Math() const override;
    bool IsAvailable() const override;
    void OpenUpgrades() override;

protected:
    void BindElement() override;
};

}  // namespace pv
