#pragma once

#include "engine/Camera.hpp"
#include "engine/ObjectLayers.hpp"
#include "engine/World.hpp"

// The two cameras of a location's screen: the world on layer 0, the interface on `uiLayer` above it.
inline void AddWorldAndUiCameras(pv::World& world, int uiLayer) {
    auto& main = world.CreateObject("main camera").AddComponent<pv::Camera>();
    main.SetOrthographicSize(12.8f);
    main.SetCullingMask(pv::ObjectLayers::MaskOf(0));
    auto& ui = world.CreateObject("ui camera").AddComponent<pv::Camera>();
    ui.SetOrthographicSize(12.8f);
    ui.SetDepth(1);
    ui.SetCullingMask(pv::ObjectLayers::MaskOf(uiLayer));
    ui.SetClearFlags(pv::CameraClearFlags::Nothing);
}
