#pragma once

namespace pv {

// What a window that waits for a free screen asks of the first-time tutorial. The tutorial answers
// once it exists; until then nothing holds a description on screen.
class ITutorialPanel {
public:
    virtual ~ITutorialPanel() = default;
    // The tutorial's description text is on screen.
    virtual bool IsDescriptionShown() const = 0;
};

}  // namespace pv
