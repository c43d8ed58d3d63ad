#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

enum class EWebMethod { Get, Head, Post };

const char* WebMethodName(EWebMethod method);

// One transfer as the transport sees it: what to send, nothing about who waits for it.
struct WebTransfer {
    uint64_t id = 0;
    EWebMethod method = EWebMethod::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Wall-clock limit for the transport itself; the engine's own time-out on the frame clock
    // normally ends the transfer first.
    double backstopSeconds = 60;
};

// How a transfer ended. `connected` is false when no HTTP reply arrived (refused, reset, name
// not found, wall-clock backstop); then `error` says why.
struct WebTransferResult {
    uint64_t id = 0;
    bool connected = false;
    long status = 0;
    std::string statusLine;  // "HTTP/1.1 404 Not Found" when the transport knows it
    std::string body;
    std::string error;
};

// Moves bytes for the engine's web requests. The default speaks HTTP through libcurl; tests may
// put a fake in its place. Everything happens on the main thread, inside Poll.
class IWebTransport {
public:
    virtual ~IWebTransport() = default;

    virtual void Begin(WebTransfer transfer) = 0;
    // Forgets a transfer; its result is never reported. Unknown ids are ignored.
    virtual void Cancel(uint64_t id) = 0;
    // Advances every transfer, first waiting up to `waitSeconds` for network activity when any is
    // in flight, and appends the ones that ended, in the order they ended.
    virtual void Poll(double waitSeconds, std::vector<WebTransferResult>& finished) = 0;
    virtual int ActiveCount() const = 0;
    // False for a transport whose answers are counted in polls rather than carried over a wire
    // (test fakes): there is nothing to wait for in wall time, and they come as they are due.
    virtual bool RepliesInWallTime() const { return true; }
};

}  // namespace Engine
