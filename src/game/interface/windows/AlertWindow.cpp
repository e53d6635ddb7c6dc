/*
 * Puts the text on the label before the window opens, then schedules a Close on game time, tied to
 * the window's lifetime.
 */
#include "game/interface/windows/AlertWindow.hpp"

#include "engine/Engine.hpp"
#include "engine/TextRenderer.hpp"

namespace pv {

void AlertWindow::Open(const std::string& text) {
    if (TextRenderer* label = message.Get()) label->SetText(text);
    InterfaceWindow::Open();
    Engine::Current().GetScheduler().After(
        ShownSeconds, [this] { Close(); }, TimeKind::Game, "alert_window", Life());
}

}  // namespace pv
