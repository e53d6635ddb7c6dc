/*
 * Names the game-wide moments that listeners can be bound to as hooks.
 */
#pragma once

namespace pv {

enum class HookKind {
    OnLocationLoad,
    OnLocationReady,
    OnLocationDestroy,
    OnGameReady,
    OnRemoteVariablesInitialized,
    OnConfigRefreshed,
};

const char* HookKindName(HookKind kind);

}  // namespace pv
