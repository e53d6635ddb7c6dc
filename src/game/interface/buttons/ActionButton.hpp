#pragma once

#include <string>
#include <string_view>

#include "engine/Event.hpp"
#include "game/interface/buttons/Button2D.hpp"
#include "game/world/ITapButton.hpp"

namespace pv {

// A button that raises an action on its tap: the world's parts subscribe to OnTapAction and decide
// what the tap means. A disabled one ignores taps completely, feedback included.
class ActionButton : public Button2D, public ITapButton {
public:
    Event<> OnTapAction;

    bool IsDisabled() const { return _isDisabled; }
    void SetIsDisabled(bool disabled) { _isDisabled = disabled; }
    // The cue its tap plays instead of the usual click.
    void SetSound(std::string_view audioFile) { _sound = std::string(audioFile); }

    std::string_view Sound() const override { return _sound; }
    void OnTap() override;

    // ITapButton.
    Event<>& TapAction() override { return OnTapAction; }
    void SetSoundCue(std::string_view cue) override { SetSound(cue); }

private:
    std::string _sound{ButtonCue};
    bool _isDisabled = false;
};

}  // namespace pv
