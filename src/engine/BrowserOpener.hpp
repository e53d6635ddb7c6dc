#pragma once

#include <string>

#include "engine/Lifetime.hpp"

namespace pv {

// Opens a web address in the device's browser. The desktop backend installs one; without it (headless
// runs, tests) an address is only logged.
class BrowserOpener {
public:
    virtual ~BrowserOpener() = default;
    // Only http and https addresses are handed on; anything else is refused with a log line.
    void Open(const std::string& url);

    // Whether the text is an address a browser may be given: http(s), no blanks or control bytes.
    static bool IsWebAddress(const std::string& url);

    // The installed opener, or the one that only logs.
    static BrowserOpener& Current();
    // The opener must stay alive while installed; nullptr goes back to logging only.
    static void Install(BrowserOpener* opener);

    LifetimeRef Life() const { return _life.Ref(); }

protected:
    // Starts the platform's opener with the address as one argument; false when it could not start.
    virtual bool Launch(const std::string& url) = 0;
    virtual const char* Name() const = 0;

private:
    Lifetime _life;
};

}  // namespace pv
