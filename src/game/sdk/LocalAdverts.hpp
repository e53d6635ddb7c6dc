#pragma once

#include <functional>
#include <string>

namespace pv {

// How the local stand-in of the publisher SDK plays full-screen adverts.
enum class AdvertMode {
    Placeholder,  // a card drawn by the game: the placement, a countdown, then closed (the window's default)
    Instant,      // done at once, watched to the end (headless runs and tests)
    Unavailable,  // no rewarded video is ever ready
    Failing,      // ready, but every advert ends without its reward
};

// The local adverts: the mode, and the card that shows them in placeholder mode. The card is the
// game's to draw (the interface registers it); without one, a placeholder advert ends at once.
class LocalAdverts {
public:
    // `completed` is true when the advert ran to its end, false when it was closed early.
    using Done = std::function<void(bool completed)>;
    using Presenter = std::function<void(const std::string& placement, bool rewarded, Done done)>;

    static AdvertMode Mode();
    static void SetMode(AdvertMode mode);
    // "placeholder", "instant", "unavailable", "failing"; false for anything else.
    static bool ParseMode(const std::string& name, AdvertMode& out);
    static const char* ModeName(AdvertMode mode);

    static void SetPresenter(Presenter presenter);
    static bool HasPresenter();

    // Plays one advert as the mode says, with the pause-for-ad signal raised around it; `done` gets
    // whether it ran to its end. The card's own closing is the only asynchronous path.
    static void Play(const std::string& placement, bool rewarded, Done done);

    static void ResetForTests();
};

}  // namespace pv
