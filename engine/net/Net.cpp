#include "engine/net/Net.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/HandlerCall.h"
#include "engine/core/Time.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/WebRequest.h"

namespace Engine {

namespace {
struct InFlight {
    uint64_t id = 0;
    WebRequest* request = nullptr;
    // Held only while a completion callback waits, so a sent-and-forgotten request still finishes.
    std::shared_ptr<WebRequest> keepAlive;
    double startedAt = 0;
    // Held replies: what came over the wire, not yet delivered; when it was sent in wall time;
    // and whether its frame gave up waiting for it.
    std::optional<WebTransferResult> arrived;
    std::chrono::steady_clock::time_point sentAtWall;
    bool late = false;
};
}  // namespace

// Completion and aborts need the request's private fields; these are Net's own steps.
struct NetAccess {
    static void Finish(WebRequest& r, EWebResult result, long status, std::string body, std::string error) {
        r._state = WebRequest::EState::Done;
        r._transferId = 0;
        r._result = result;
        r._responseCode = status;
        r._body = std::move(body);
        r._error = std::move(error);
    }

    static void Complete(WebRequest& r, WebTransferResult& t, const PictureDecoder& decoder) {
        if (!t.connected) {
            Finish(r, EWebResult::ConnectionError, 0, {}, t.error.empty() ? std::string("connection failed") : t.error);
        } else if (t.status >= 400) {
            std::string error = t.statusLine.empty() ? "HTTP error " + std::to_string(t.status) : t.statusLine;
            Finish(r, EWebResult::HttpError, t.status, std::move(t.body), std::move(error));
        } else {
            Finish(r, EWebResult::Success, t.status, std::move(t.body), {});
            if (r._picture && decoder) {
                std::string error;
                r._texture = decoder(r.data(), error);
                if (!r._texture) {
                    r._result = EWebResult::DataProcessingError;
                    r._error = error.empty() ? std::string("picture could not be decoded") : error;
                }
            }
        }
    }

    static void Callback(const WebRequest& r) {
        // Both held for the call: the callback may drop the last reference to the request or
        // replace its own callback.
        std::shared_ptr<const WebRequest> hold = r.weak_from_this().lock();
        Action<const WebRequest&> callback = r._onCompleted;
        CallHandler(callback.Owner(), "web request callback", [&] { callback.Invoke(r); });
    }

    static void Detach(WebRequest& r) { r._transferId = 0; }

    static bool Abandoned(const InFlight& f) {
        // Nobody holds it but us and the one who would hear of it is gone.
        return f.keepAlive && f.keepAlive.use_count() == 1 && !f.request->_onCompleted;
    }
};

namespace {
constexpr const char* ABORTED = "aborted";
constexpr const char* TIMEOUT = "timeout";

struct NetState;
// Cleared when the state goes away at exit, so a request that outlives it releases nothing twice.
NetState* g_state = nullptr;

struct NetState {
    std::unique_ptr<IWebTransport> transport;
    std::vector<InFlight> inFlight;
    struct Unsent {
        std::weak_ptr<WebRequest> request;
        std::shared_ptr<WebRequest> keep;
    };
    std::vector<Unsent> unsent;
    std::vector<WebTransferResult> finished;
    uint64_t nextId = 1;
    EReplyPacing pacing = EReplyPacing::SentFrame;
    double replyWait = Net::DEFAULT_REPLY_WAIT;
    PictureDecoder decoder;
    bool installed = false;

    NetState() { g_state = this; }
    ~NetState() {
        for (InFlight& f : inFlight) NetAccess::Detach(*f.request);
        g_state = nullptr;
    }

    IWebTransport& Transport() {
        if (!transport) transport = std::make_unique<CurlTransport>();
        return *transport;
    }

    InFlight* Find(uint64_t id) {
        for (InFlight& f : inFlight)
            if (f.id == id) return &f;
        return nullptr;
    }

    // Takes the entry out of the table; the caller holds what it kept alive.
    std::shared_ptr<WebRequest> Remove(uint64_t id) {
        auto it = std::find_if(inFlight.begin(), inFlight.end(), [id](const InFlight& f) { return f.id == id; });
        if (it == inFlight.end()) return nullptr;
        std::shared_ptr<WebRequest> kept = std::move(it->keepAlive);
        NetAccess::Detach(*it->request);
        inFlight.erase(it);
        return kept;
    }
};

NetState& S() {
    static NetState state;
    return state;
}

// Ends every transfer in flight as aborted, without calling anyone back.
void AbortInFlight(NetState& s) {
    std::vector<InFlight> aborted = std::move(s.inFlight);
    s.inFlight.clear();
    for (InFlight& f : aborted) NetAccess::Finish(*f.request, EWebResult::ConnectionError, 0, {}, ABORTED);
}
}  // namespace

void InstallNet() {
    NetState& s = S();
    if (s.installed) return;
    s.installed = true;
    FrameLoop::AddHook(EFramePhase::RoutinePoll, HookPlace::NET, "net", [] { Net::Poll(); });
    RegisterReset("net", [] { Net::Reset(); });
}

IWebTransport* Net::SetTransport(std::unique_ptr<IWebTransport> transport) {
    InstallNet();
    NetState& s = S();
    AbortInFlight(s);
    s.transport = std::move(transport);
    return &s.Transport();
}

void Net::SetReplyPacing(EReplyPacing pacing) { S().pacing = pacing; }

EReplyPacing Net::replyPacing() { return S().pacing; }

void Net::SetReplyWait(double seconds) { S().replyWait = std::max(0.0, seconds); }

void Net::SetPictureDecoder(PictureDecoder decoder) { S().decoder = std::move(decoder); }

int Net::InFlightCount() { return static_cast<int>(S().inFlight.size()); }

void Net::Enqueue(const std::shared_ptr<WebRequest>& request) {
    InstallNet();
    S().unsent.push_back({request, nullptr});
}

void Net::Retain(const std::shared_ptr<WebRequest>& request) {
    NetState& s = S();
    if (InFlight* f = request->_transferId != 0 ? s.Find(request->_transferId) : nullptr) {
        f->keepAlive = request;
    } else if (!request->isSent()) {
        s.unsent.push_back({request, request});
    }
}

void Net::Begin(WebRequest& request) {
    NetState& s = S();
    request._state = WebRequest::EState::InFlight;
    const uint64_t id = s.nextId++;
    request._transferId = id;
    InFlight f;
    f.id = id;
    f.request = &request;
    f.startedAt = Time::unscaledTimeAsDouble();
    f.sentAtWall = std::chrono::steady_clock::now();
    if (!request._onCompleted.IsEmpty()) f.keepAlive = request.shared_from_this();
    s.inFlight.push_back(std::move(f));

    WebTransfer t;
    t.id = id;
    t.method = request._method;
    t.url = request._url;
    t.headers = request._headers;
    t.body = request._uploadBody;
    t.backstopSeconds = 2 * request._timeout;
    s.Transport().Begin(std::move(t));
}

void Net::Abort(WebRequest& request) {
    if (request._state == WebRequest::EState::Done) return;
    std::shared_ptr<WebRequest> kept;
    if (request._transferId != 0 && g_state) {
        const uint64_t id = request._transferId;
        kept = g_state->Remove(id);
        if (g_state->transport) g_state->transport->Cancel(id);
    }
    NetAccess::Finish(request, EWebResult::ConnectionError, 0, {}, ABORTED);
}

void Net::Forget(uint64_t transferId) {
    if (!g_state) return;
    if (InFlight* f = g_state->Find(transferId)) {
        f->request->_transferId = 0;
        f->request = nullptr;
    }
    g_state->inFlight.erase(std::remove_if(g_state->inFlight.begin(), g_state->inFlight.end(),
                                           [](const InFlight& f) { return f.request == nullptr; }),
                            g_state->inFlight.end());
    if (g_state->transport) g_state->transport->Cancel(transferId);
}

namespace {
// Completes one request with what its transfer ended with and calls back.
void Deliver(NetState& s, WebTransferResult& t) {
    InFlight* f = s.Find(t.id);
    if (!f) return;  // released or aborted by an earlier callback of this frame
    WebRequest* request = f->request;
    std::shared_ptr<WebRequest> kept = s.Remove(t.id);
    NetAccess::Complete(*request, t, s.decoder);
    NetAccess::Callback(*request);
}

// Moves the transfers on, waiting up to `waitSeconds` for activity, and holds what ended.
void Collect(NetState& s, double waitSeconds) {
    s.finished.clear();
    s.Transport().Poll(waitSeconds, s.finished);
    for (WebTransferResult& t : s.finished)
        if (InFlight* f = s.Find(t.id)) f->arrived = std::move(t);
    s.finished.clear();
}

// A reply belongs to the frame its request was sent in: the frame waits for it in wall time, up
// to the wait bound or the request's own time-out. One that has not come by then is late:
// virtual time moves on without it, but never ahead of the wall time since it was sent, so a
// slow reply still comes before a time-out that wall time has not reached; the engine's
// time-out, on the virtual clock, ends it.
void HoldRepliesOfThisFrame(NetState& s) {
    const auto start = std::chrono::steady_clock::now();
    const double virtualNow = Time::unscaledTimeAsDouble();
    double ahead = 0;
    for (const InFlight& f : s.inFlight) {
        if (!f.late || f.arrived) continue;
        const double wall = std::chrono::duration<double>(start - f.sentAtWall).count();
        ahead = std::max(ahead, (virtualNow - f.startedAt) - wall);
    }
    Collect(s, ahead);
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        double wait = -1;
        for (InFlight& f : s.inFlight) {
            if (f.arrived || f.late) continue;
            const double bound = std::min(f.request->timeout(), s.replyWait);
            const double left = bound - std::chrono::duration<double>(now - f.sentAtWall).count();
            if (left <= 0) {
                f.late = true;
            } else if (wait < 0 || left < wait) {
                wait = left;
            }
        }
        if (wait < 0) return;
        Collect(s, wait);
    }
}

// In the order the requests were sent, whatever order their replies came in.
void DeliverHeldReplies(NetState& s) {
    std::vector<uint64_t> due;
    for (const InFlight& f : s.inFlight)
        if (f.arrived) due.push_back(f.id);
    for (uint64_t id : due) {
        InFlight* f = s.Find(id);
        if (!f || !f->arrived) continue;
        WebTransferResult t = std::move(*f->arrived);
        Deliver(s, t);
    }
}
}  // namespace

void Net::Poll() {
    NetState& s = S();

    // Requests made since the last poll go out in the order they were made.
    if (!s.unsent.empty()) {
        std::vector<NetState::Unsent> unsent = std::move(s.unsent);
        s.unsent.clear();
        for (auto& u : unsent)
            if (auto r = u.request.lock(); r && !r->isSent()) Begin(*r);
    }

    for (size_t i = 0; i < s.inFlight.size();) {
        if (NetAccess::Abandoned(s.inFlight[i])) {
            const uint64_t id = s.inFlight[i].id;
            std::shared_ptr<WebRequest> kept = s.Remove(id);
            s.Transport().Cancel(id);
            continue;  // `kept` frees the request here
        }
        ++i;
    }
    if (s.inFlight.empty()) return;

    if (s.pacing == EReplyPacing::SentFrame && s.Transport().RepliesInWallTime()) {
        HoldRepliesOfThisFrame(s);
        DeliverHeldReplies(s);
    } else {
        s.finished.clear();
        s.Transport().Poll(0, s.finished);
        std::vector<WebTransferResult> finished = std::move(s.finished);
        s.finished.clear();
        for (WebTransferResult& t : finished) Deliver(s, t);
    }

    // A reply that arrived in this frame wins over a time-out that ends in it.
    const double now = Time::unscaledTimeAsDouble();
    std::vector<uint64_t> expired;
    for (const InFlight& f : s.inFlight)
        if (now - f.startedAt >= f.request->_timeout - 1e-9) expired.push_back(f.id);
    for (uint64_t id : expired) {
        InFlight* f = s.Find(id);
        if (!f) continue;
        WebRequest* request = f->request;
        std::shared_ptr<WebRequest> kept = s.Remove(id);
        s.Transport().Cancel(id);
        NetAccess::Finish(*request, EWebResult::ConnectionError, 0, {}, TIMEOUT);
        NetAccess::Callback(*request);
    }
}

void Net::Reset() {
    NetState& s = S();
    AbortInFlight(s);
    std::vector<NetState::Unsent> unsent = std::move(s.unsent);
    s.unsent.clear();
    for (auto& u : unsent)
        if (auto r = u.request.lock(); r && !r->isSent())
            NetAccess::Finish(*r, EWebResult::ConnectionError, 0, {}, ABORTED);
    s.finished.clear();
    s.transport.reset();
    s.nextId = 1;
    s.replyWait = DEFAULT_REPLY_WAIT;
}

}  // namespace Engine
