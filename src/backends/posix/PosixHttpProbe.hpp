#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/HttpProbe.hpp"

namespace pv {

// Plain HTTP/1.1 over a socket, one worker thread per request: enough to read the status of a
// reachability address. Only "http://host[:port]/path" addresses; anything else is answered at once
// with an error. The destructor waits for the workers, each of which gives up after its timeout.
class PosixHttpProbe : public HttpProbe {
public:
    PosixHttpProbe() = default;
    ~PosixHttpProbe() override;
    PosixHttpProbe(const PosixHttpProbe&) = delete;
    PosixHttpProbe& operator=(const PosixHttpProbe&) = delete;

    void Get(const std::string& url, double timeoutSeconds, Done done) override;
    void Poll() override;

    // The status line's code, or an error; blocks for at most the timeout. For the worker and tests.
    static HttpAnswer Fetch(const std::string& url, double timeoutSeconds);

private:
    std::mutex _mutex;
    std::deque<std::pair<Done, HttpAnswer>> _finished;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::vector<Worker> _workers;
};

}  // namespace pv
