#pragma once

#include <functional>
#include <string>

namespace pv {

// A button that shows a rewarded advert (the interface's rewarded buttons provide it).
class IRewardedButton {
public:
    virtual ~IRewardedButton() = default;
    // `onSuccess` runs only when the advert of `placement` was watched to the end.
    virtual void SetCallback(std::string placement, std::function<void()> onSuccess) = 0;
};

}  // namespace pv
