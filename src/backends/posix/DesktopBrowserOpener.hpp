#pragma once

#include "engine/BrowserOpener.hpp"

namespace pv {

// The desktop's own opener (xdg-open), started directly with the address as its one argument: no
// shell sees the address, so nothing in it can run as a command.
class DesktopBrowserOpener : public BrowserOpener {
protected:
    bool Launch(const std::string& url) override;
    const char* Name() const override { return "xdg-open"; }
};

}  // namespace pv
