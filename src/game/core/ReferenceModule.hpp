#pragma once

#include <vector>

#include "engine/Handle.hpp"
#include "game/core/IModule.hpp"

namespace pv {

class Camera;
class Stage;
class FlyingSchool;

// References to world objects other code reads; set from the level data.
class ReferenceModule : public IModule {
public:
    Handle<Camera> mainCamera;
    Handle<Camera> scrollCamera;
    Handle<Camera> mainFtuxCamera;
    Handle<Camera> scrollFtuxCamera;
    std::vector<Handle<Stage>> stages;
    Handle<FlyingSchool> flyingSchool;
};

}  // namespace pv
