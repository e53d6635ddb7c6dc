#pragma once

namespace pv {

// What the nests calculator needs of its stage.
class INestsStage {
public:
    virtual ~INestsStage() = default;
    // 0-based index of the stage within its location.
    virtual int StageIndex() const = 0;
    // Nests bought on the stage (the free first nest not counted).
    virtual int PurchasedNests() const = 0;
};

}  // namespace pv
