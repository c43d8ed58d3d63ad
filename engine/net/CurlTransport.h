#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/net/WebTransport.h"

namespace Engine {

// HTTP through libcurl's multi interface, on the calling thread: no thread of ours, no lock.
// Redirects are followed (at most 10; a POST answered by 301, 302 or 303 goes on as a GET, as
// HTTP says; 307 and 308 repeat it), only http and https are spoken, and TLS peers are always
// verified. Owns one share of curl's global state for as long as it lives.
class CurlTransport : public IWebTransport {
public:
    static constexpr long MAX_REDIRECTS = 10;
    // Far above any reply of the maker's service or any picture it names; a reply that grows
    // past it ends as a connection error instead of taking the memory of the game.
    static constexpr size_t MAX_REPLY_BYTES = 32 * 1024 * 1024;

    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    void Begin(WebTransfer transfer) override;
    void Cancel(uint64_t id) override;
    void Poll(double waitSeconds, std::vector<WebTransferResult>& finished) override;
    int ActiveCount() const override { return static_cast<int>(_transfers.size()); }

    struct Transfer;

private:
    void* _multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> _transfers;
    // Transfers that could not even start; reported at the next poll, like any other ending.
    std::vector<WebTransferResult> _failedToStart;
};

}  // namespace Engine
