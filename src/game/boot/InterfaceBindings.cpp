#include "game/boot/InterfaceBindings.hpp"

#include "game/core/ReferenceModule.hpp"
#include "game/interface/hud/InterfacePosition.hpp"
#include "game/interface/windows/BirdCardDisplay.hpp"
#include "game/interface/windows/BirdDrawWindow.hpp"
#include "game/interface/windows/InterfaceModule.hpp"
#include "game/interface/windows/InterfaceWindow.hpp"
#include "game/interface/windows/LoadingScreen.hpp"
#include "game/world/BirdsModule.hpp"
#include "game/world/CameraSettingsModule.hpp"

namespace pv {

void AppendInterfaceModuleReferences(std::vector<ModuleReferenceInfo>& out) {
    // Window framework.
    out.push_back(ModuleRef(&InterfaceModule::_referenceModule, "ReferenceModule", "_referenceModule",
                            "InterfaceModule", "pv::InterfaceModule"));
    out.push_back(ModuleRef(&InterfaceWindow::_interfaceModule, "InterfaceModule", "_interfaceModule",
                            "InterfaceWindow", "pv::InterfaceWindow"));
    out.push_back(ModuleRef(&InterfaceWindow::_cameraSettingsModule, "CameraSettingsModule",
                            "_cameraSettingsModule", "InterfaceWindow", "pv::InterfaceWindow"));
    out.push_back(ModuleRef(&InterfacePosition::_camera, "CameraSettingsModule", "_camera",
                            "InterfacePosition", "pv::InterfacePosition"));
    // Bird draw.
    out.push_back(ModuleRef(&BirdDrawWindow::_birdsModule, "BirdsModule", "_birdsModule", "BirdDrawWindow",
                            "pv::BirdDrawWindow"));
    out.push_back(ModuleRef(&BirdCardDisplay::_birdsModule, "BirdsModule", "_birdsModule", "BirdCardDisplay",
                            "pv::BirdCardDisplay"));
}

void AppendInterfaceListeners(std::vector<HookListenerInfo>& out) {
    using H = HookKind;
    // Window framework.
    out.push_back(ObjectListener<LoadingScreen, &LoadingScreen::OnGameReady>(H::OnGameReady, "LoadingScreen",
                                                                             "OnGameReady"));
}

}  // namespace pv
