#pragma once

namespace pv {

// A progress bar on a world object (the interface's circular bars provide it).
class IProgressBar {
public:
    virtual ~IProgressBar() = default;
    // 0 to 1.
    virtual void SetProgress(float progress) = 0;
    // The short bounce that answers a boosting tap.
    virtual void Pulse() = 0;
};

}  // namespace pv
