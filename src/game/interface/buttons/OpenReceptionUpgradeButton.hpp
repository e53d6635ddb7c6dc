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

    // While the desk's stage is open and the desk lacks a kind: coins strictly above its price.
    CoinThreshold BirdFrom() const;

    UpgradableElementMath* Math() const override;
    CoinThreshold AvailableFrom() const override;
    void OpenUpgrades() override;

protected:
    void BindElement() override;
};

}  // namespace pv
