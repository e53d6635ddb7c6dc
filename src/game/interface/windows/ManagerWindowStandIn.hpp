#pragma once

#include <string>

#include "engine/Component.hpp"
#include "engine/Handle.hpp"

namespace pv {

class InfoWindow;
class ManagerBase;

// Receives the managers' badge taps until the manager windows exist, and answers with a plain
// window saying what the manager costs and that its own window comes later: the badge is never a
// dead tap. The manager windows replace it by listening to the same requests.
class ManagerWindowStandIn : public Component {
public:
    // Level data.
    Handle<InfoWindow> window;

    void Start() override;
    void Show(const ManagerBase& manager, const std::string& name);

private:
    bool _bound = false;
};

}  // namespace pv
