#pragma once

#include "engine/Handle.hpp"
#include "engine/TextRenderer.hpp"
#include "game/economy/FlyingSchoolMath.hpp"
#include "game/interface/windows/UpgradeWindow.hpp"

namespace pv {

class FlyingSchool;
class ReferenceModule;
class StatisticsView;

// The flying school: what a graduate pays, how fast the bus drives and how long training takes, now
// and after the purchase, with the count of graduates following live.
class FlyingSchoolUpgradeWindow : public UpgradeWindow<FlyingSchoolMath> {
public:
    static inline ReferenceModule* _referenceModule = nullptr;

    // Level data.
    Handle<StatisticsView> schoolProfit;
    Handle<StatisticsView> busSpeed;
    Handle<StatisticsView> learningSpeed;
    Handle<TextRenderer> graduates;

    FlyingSchoolMath* MathParams() const override;
    std::string WindowTitle() const override;
    void LoadData() override;
    void Initialize() override;

    // Hook: the school's math is new at every location load.
    void OnLocationReady();

private:
    FlyingSchool* School() const;
};

}  // namespace pv
