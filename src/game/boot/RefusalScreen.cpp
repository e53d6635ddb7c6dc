/*
 * Composes the refusal message and builds the two objects that display it, a camera and its text
 * child. Show takes its wording from Text, which wraps the file's name and the reason separately
 * so that each starts on a new line.
 */
#include "game/boot/RefusalScreen.hpp"

#include "engine/Camera.hpp"
#include "engine/GameObject.hpp"
#include "engine/ObjectLayers.hpp"
#include "engine/TextRenderer.hpp"
#include "engine/World.hpp"

namespace pv {
namespace {

// Breaks a long reason into lines that fit the portrait screen.
std::string Wrap(const std::string& text, size_t width) {
    std::string out, line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        // The 1 counts the joining space: at width 34 a 30-character line still takes a
        // 3-character word (30 + 1 + 3 = 34) but not a 4-character one. A word longer than the
        // width is never split and gets a line to itself.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    return out + line;
}

}  // namespace

std::string RefusalScreen::Text(const std::string& what, const std::string& why) {
    return "The game cannot start\n\n" + Wrap(what + " was refused:", 34) + "\n" + Wrap(why, 34) +
           "\n\nYour progress is safe: nothing was changed.\nMend or reinstall the file and start again.";
}

void RefusalScreen::Show(World& world, const std::string& what, const std::string& why) {
    GameObject& screen = world.CreateObject(kObjectName);
    screen.SetLayer(kLayer);
    screen.GetTransform().SetLocalPosition({0, 0, -10});
    Camera& camera = screen.AddComponent<Camera>();
    camera.SetOrthographicSize(12.8f);
    camera.SetDepth(1e6f);
    camera.SetCullingMask(ObjectLayers::MaskOf(kLayer));
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(Color(0.12f, 0.16f, 0.26f));

    // As a child of the camera's object, the message sits at -10 + 10 = 0 in depth, ten units away
    // from the camera.
    GameObject& message = world.CreateObject("Message", &screen);
    message.SetLayer(kLayer);
    message.GetTransform().SetLocalPosition({0, 0, 10});
    TextRenderer& text = message.AddComponent<TextRenderer>();
    text.SetFontSize(0.55f);
    text.SetColor(Color::White());
    text.SetText(Text(what, why));
}

}  // namespace pv
