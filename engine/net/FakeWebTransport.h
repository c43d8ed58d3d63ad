#pragma once

#include <string>
#include <vector>

#include "engine/net/WebTransport.h"

namespace Engine {

// A transport for headless tests: no socket, answers looked up by method and address. Each
// answer comes after a number of network polls, so a later request can finish first.
class FakeWebTransport : public IWebTransport {
public:
    struct Reply {
        long status = 200;
        std::string body;
        // When not empty, no HTTP reply: the request ends as a connection error with this text.
        std::string connectionError;
        // Polls from the send to the answer (1: the first poll after the send answers).
        int afterPolls = 1;
        // Never answers; only the engine's time-out or an abort ends the request.
        bool hang = false;
    };

    struct Sent {
        uint64_t id;
        EWebMethod method;
        std::string url;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
    };

    // A later answer for the same method and address replaces the earlier one.
    void Answer(EWebMethod method, std::string url, Reply reply);
    // Requests nobody answered end as a connection error naming method and address.
    void SetDefault(Reply reply);

    // Every transfer begun, in order.
    const std::vector<Sent>& sent() const { return _sent; }
    int cancelledCount() const { return _cancelled; }

    void Begin(WebTransfer transfer) override;
    void Cancel(uint64_t id) override;
    void Poll(double waitSeconds, std::vector<WebTransferResult>& finished) override;
    int ActiveCount() const override { return static_cast<int>(_pending.size()); }
    bool RepliesInWallTime() const override { return false; }

private:
    struct Route {
        EWebMethod method;
        std::string url;
        Reply reply;
    };
    struct Pending {
        uint64_t id;
        Reply reply;
        int pollsLeft;
    };

    std::vector<Route> _routes;
    std::vector<Sent> _sent;
    std::vector<Pending> _pending;
    Reply _default;
    bool _hasDefault = false;
    int _cancelled = 0;
};

}  // namespace Engine
