#pragma once

#include <functional>

namespace pv {

// The publisher's rating prompt. The local stand-in asks through a small card that the game draws (the
// interface registers it): the player picks one to five stars or dismisses it. The showing and the
// answer go to the event log like the SDK's other events. Without a card the prompt is only recorded.
class MVXRateUs {
public:
    // `stars` is 1 to 5, or 0 when the card was dismissed.
    using Answer = std::function<void(int stars)>;
    using Presenter = std::function<void(Answer answer)>;

    static void Popup();

    static void SetPresenter(Presenter presenter);
    // Times the prompt was asked in this run.
    static int Shown();
    static void ResetForTests();
};

}  // namespace pv
