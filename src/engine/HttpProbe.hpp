#pragma once

#include <functional>
#include <string>

#include "engine/Lifetime.hpp"

namespace pv {

// What one request for an address got back.
struct HttpAnswer {
    bool answered = false;  // an HTTP status line came back
    int status = 0;         // when answered
    std::string error;      // when not: why (no such host, refused, timed out, not HTTP)
};

// Asks an address for its HTTP status, off the main thread; the answer is handed back on the main
// thread by Poll. A desktop backend installs one; without it nothing can be asked and nothing leaves
// the machine.
class HttpProbe {
public:
    using Done = std::function<void(const HttpAnswer&)>;

    virtual ~HttpProbe() = default;
    // One GET of `url`; `done` runs from a later Poll, once, whatever happens (a timeout included).
    virtual void Get(const std::string& url, double timeoutSeconds, Done done) = 0;
    // Runs the callbacks of the requests that have finished since the last call.
    virtual void Poll() = 0;

    // The installed probe, or nullptr.
    static HttpProbe* Current();
    static void Install(HttpProbe* probe);

    LifetimeRef Life() const { return _life.Ref(); }

private:
    Lifetime _life;
};

}  // namespace pv
