#pragma once

#include <emscripten/emscripten.h>

#include <cstdint>

// Marks an entry point the page calls, so the linker keeps it.
#define PV_WEB_EXPORT EMSCRIPTEN_KEEPALIVE

// The page's side of the web backend (library_plumvane.js): the only calls the wasm makes into it.
extern "C" {
// Draws one frame's commands (see WebCanvasRenderer) with the texts they point into.
void pv_js_draw(const float* commands, std::uint32_t count, const char* texts, std::uint32_t textBytes);
// Names an image or a font id before the first command that uses it.
void pv_js_define(int kind, int id, const char* name, std::uint32_t bytes);
// Sound: 0 effect, 1 music, 2 stop the music, 3 music volume, 4 on/off (volume 0 or 1).
void pv_js_audio(int op, const char* name, std::uint32_t bytes, float volume);
// The storage changed: copy it to the browser's database soon.
void pv_js_storage_changed(int failed);
}
