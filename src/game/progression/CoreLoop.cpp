#include "game/progression/CoreLoop.hpp"

#include <vector>

#include "engine/GameObject.hpp"
#include "engine/TaskAwaiters.hpp"
#include "game/progression/TutorialModule.hpp"
#include "game/world/Bird.hpp"
#include "game/world/FlyingSchool.hpp"
#include "game/world/Nest.hpp"
#include "game/world/Reception.hpp"

namespace pv {

std::string CoreLoop::MissingReference() const {
    if (!reception) return "reception";
    if (!nest) return "nest";
    if (!flyingSchool) return "flyingSchool";
    return {};
}

Task CoreLoop::HandleStep() {
    Handle<Reception> desk = reception;
    Handle<Nest> firstNest = nest;
    Handle<FlyingSchool> school = flyingSchool;
    {
        auto wait = WaitUntil([desk] { return !desk || (desk->CanStart() && NoWindowOpen()); });
        co_await wait;
    }
    if (desk && desk->HandledBirdsCounter() < 1) {
        // The parent may still be walking in: the hand waits for it at the front of the queue.
        {
            auto wait = WaitUntil(
                [desk] { return !desk || desk->FrontBird() != nullptr || desk->HandledBirdsCounter() >= 1; });
            co_await wait;
        }
        if (desk && desk->HandledBirdsCounter() < 1) {
            // At the desk the parent stands at: its tap is the one that serves.
            Vector3 at = desk->GetTransform().Position();
            at.y += HandAboveBird;
            {
                auto next = Tutorial().SetHandWithDescription(
                    Text, at, [desk] { return !desk || desk->HandledBirdsCounter() >= 1; }, false);
                co_await std::move(next);
            }
        }
    }
    {
        auto wait = WaitUntil([firstNest, school] {
            return !firstNest || firstNest->HasBirdArrived() || (school && school->GraduatesCounter() >= 1);
        });
        co_await wait;
    }
    if (firstNest && firstNest->HasBirdArrived()) {
        auto next = Tutorial().SetHand(firstNest->GetTransform().Position(),
                                       [firstNest] { return !firstNest || firstNest->IsEmpty(); });
        co_await std::move(next);
    }
    {
        auto next = WhenAny(WaitForGraduate(), GuideGraduate());
        co_await std::move(next);
    }
    co_await Delay(SettleSeconds);
}

Task CoreLoop::WaitForGraduate() {
    Handle<FlyingSchool> school = flyingSchool;
    {
        auto wait = WaitUntil([school] { return HasGraduated(school.Get()); });
        co_await wait;
    }
}

// Flown off, not only trained: a trained bird still waits for its tap, and that tap pays for the
// desk's upgrade the next step leads into.
bool CoreLoop::HasGraduated(const FlyingSchool* school) {
    return school == nullptr || school->HandledBirds >= 1;
}

Task CoreLoop::GuideGraduate() {
    Handle<FlyingSchool> school = flyingSchool;
    {
        auto wait = WaitUntil([school] { return !school || !school->ReadyBirds().empty(); });
        co_await wait;
    }
    if (HasGraduated(school.Get())) co_return;
    {
        auto next = Tutorial().SetHand(school->ReadyBirds().front()->GetTransform().Position(),
                                       [school] { return !school || school->ReadyBirds().empty(); });
        co_await std::move(next);
    }
    // Resolved by the graduate's count; this side only leads the tap.
    {
        auto wait = WaitUntil([] { return false; });
        co_await wait;
    }
}

}  // namespace pv
