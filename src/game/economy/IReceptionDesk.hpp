#pragma once

namespace pv {

// What the reception calculator needs of its desk.
class IReceptionDesk {
public:
    virtual ~IReceptionDesk() = default;
    // 0-based index of the desk's stage within its location.
    virtual int StageIndex() const = 0;
    // Bird kinds unlocked at the desk (0 to 3).
    virtual int UnlockedBirdsCount() const = 0;
};

}  // namespace pv
