/*
 * Plays back scripted replies from memory: Answer and SetDefault store them, Begin picks one for
 * the new transfer, and Poll counts it down and hands it over. The pick is a copy made in Begin,
 * so a reply must be set before the request it should answer, and replacing it later leaves
 * pending transfers as they are.
 */
#include "engine/net/FakeWebTransport.h"

#include <algorithm>

namespace Engine {

void FakeWebTransport::Answer(EWebMethod method, std::string url, Reply reply) {
    for (Route& r : _routes) {
        if (r.method == method && r.url == url) {
            r.reply = std::move(reply);
            return;
        }
    }
    _routes.push_back({method, std::move(url), std::move(reply)});
}

void FakeWebTransport::SetDefault(Reply reply) {
    _default = std::move(reply);
    _hasDefault = true;
}

void FakeWebTransport::Begin(WebTransfer transfer) {
    Reply reply;
    auto it = std::find_if(_routes.begin(), _routes.end(),
                           [&](const Route& r) { return r.method == transfer.method && r.url == transfer.url; });
    if (it != _routes.end()) {
        reply = it->reply;
    } else if (_hasDefault) {
        reply = _default;
    } else {
        reply.connectionError = std::string("no fake reply for ") + WebMethodName(transfer.method) + " " + transfer.url;
    }
    _sent.push_back({transfer.id, transfer.method, transfer.url, transfer.headers, transfer.body});
    // Zero or a negative count becomes 1, so the earliest answer is at the next poll.
    const int polls = std::max(1, reply.afterPolls);
    _pending.push_back({transfer.id, std::move(reply), polls});
}

void FakeWebTransport::Cancel(uint64_t id) {
    const auto before = _pending.size();
    std::erase_if(_pending, [id](const Pending& p) { return p.id == id; });
    // An id that is unknown or already answered is not counted.
    if (_pending.size() != before) ++_cancelled;
}

void FakeWebTransport::Poll(double, std::vector<WebTransferResult>& finished) {
    // Answers due in the same poll come out in the order they were sent.
    for (Pending& p : _pending) {
        // A count of 3 goes to 2, 1, 0 and answers in the third poll; a hanging reply is not
        // counted down.
        if (p.reply.hang || --p.pollsLeft > 0) continue;
        WebTransferResult r;
        r.id = p.id;
        if (p.reply.connectionError.empty()) {
            r.connected = true;
            r.status = p.reply.status;
            r.body = p.reply.body;
        } else {
            r.error = p.reply.connectionError;
        }
        finished.push_back(std::move(r));
    }
    std::erase_if(_pending, [](const Pending& p) { return !p.reply.hang && p.pollsLeft <= 0; });
}

}  // namespace Engine
