#pragma once

#include "engine/Component.hpp"
#include "engine/SequenceHandle.hpp"
#include "game/world/IProgressBar.hpp"

namespace pv {

class Sequence;

// A bar from 0 to 1. Its own object is the view: shown while there is progress to show, or always
// with `alwaysVisible`. The world reaches it through IProgressBar.
class ProgressBar : public Component, public IProgressBar {
public:
    bool alwaysVisible = false;

    // Anything outside 0..1 (NaN included) is taken to the nearest end, NaN to 0.
    void Set(float progress);
    // Runs the bar once from 0 to 1 in `duration` seconds of game time, shown meanwhile; at the end
    // the view stays only with `alwaysVisible`. A run still going is stopped first. Wait on the
    // returned sequence for the end.
    Sequence& SetTween(float duration);

    void SetProgress(float progress) override { Set(progress); }
    // A plain bar does not answer taps.
    void Pulse() override {}

protected:
    // Draws `progress` (0..1).
    virtual void SetValue(float progress) = 0;

private:
    void ShowView(bool shown);

    SequenceHandle _run;
};

}  // namespace pv
