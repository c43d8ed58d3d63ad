#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Action.h"
#include "engine/net/WebForm.h"
#include "engine/net/WebTransport.h"

namespace Engine {

class Texture2D;

enum class EWebResult {
    InProgress,
    Success,
    ConnectionError,      // no HTTP reply: refused, reset, time-out, aborted
    HttpError,            // a reply with status >= 400; its body is still kept
    DataProcessingError,  // a picture that could not be decoded
};

// One HTTP request, driven by the engine's network poll on the main thread. A routine waits for
// it with `co_await request`; it goes out at the next network poll of the frame loop, or at once
// through Send(). Whoever holds the last reference releases it: an unfinished transfer is then
// dropped without calling anyone back.
//
//   Routine CSend() {
//       auto req = WebRequest::Post(url, form);
//       req->SetTimeout(10);
//       co_await req;
//       if (req->result() != EWebResult::Success) Debug::LogError("<color=red>Error :</color> " + req->error());
//   }
class WebRequest : public std::enable_shared_from_this<WebRequest> {
    struct Passkey {};

public:
    static constexpr double DEFAULT_TIMEOUT = 30;

    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Head(std::string url);
    // A URL-encoded form; the fields go out in the order they were added.
    static std::shared_ptr<WebRequest> Post(std::string url, const WebForm& form);
    // A raw UTF-8 body with its "Content-Type" (for instance "application/json").
    static std::shared_ptr<WebRequest> PostRaw(std::string url, std::string body, std::string contentType);
    // A GET whose body is a picture, decoded by the hook the render module installs (Net.h).
    static std::shared_ptr<WebRequest> GetTexture(std::string url);

    WebRequest(Passkey, EWebMethod method, std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Settings; ignored once the request has gone out.
    // Seconds on the real frame clock; zero or less means the default of 30 s.
    void SetTimeout(double seconds);
    // Refused (and logged) when the name or value could break the header block.
    void SetRequestHeader(std::string name, std::string value);
    // Runs in the frame the request finished, in completion order; never after an Abort, and
    // never once the callback's owner is gone. While a callback waits, the engine keeps the
    // request alive, so a request may be sent and forgotten.
    void OnCompleted(Action<const WebRequest&> callback);

    void Send();
    // Ends the request at once as a connection error "aborted"; waiting routines resume.
    void Abort();

    bool IsDone() const { return _state == EState::Done; }
    bool isSent() const { return _state != EState::Created; }
    EWebResult result() const { return _result; }
    // 0 when no HTTP reply arrived.
    long responseCode() const { return _responseCode; }
    // The reply body, kept whatever the status.
    const std::string& text() const { return _body; }
    std::span<const uint8_t> data() const { return {reinterpret_cast<const uint8_t*>(_body.data()), _body.size()}; }
    // Why it failed ("timeout", "aborted", the transport's text, or the status line); empty on success.
    const std::string& error() const { return _error; }

    EWebMethod method() const { return _method; }
    const std::string& url() const { return _url; }
    // The body that goes out: the encoded form or the raw body, as request logs show it.
    const std::string& uploadText() const { return _uploadBody; }
    const std::vector<std::pair<std::string, std::string>>& requestHeaders() const { return _headers; }
    double timeout() const { return _timeout; }
    bool isPicture() const { return _picture; }
    // The decoded picture of GetTexture; none until then, on failure, or without a decoder.
    const std::shared_ptr<Texture2D>& texture() const { return _texture; }

private:
    friend class Net;
    friend struct NetAccess;
    enum class EState { Created, InFlight, Done };

    static std::shared_ptr<WebRequest> Make(EWebMethod method, std::string url);

    EState _state = EState::Created;
    EWebMethod _method;
    std::string _url;
    std::string _uploadBody;
    std::vector<std::pair<std::string, std::string>> _headers;
    double _timeout = DEFAULT_TIMEOUT;
    bool _picture = false;
    Action<const WebRequest&> _onCompleted;

    uint64_t _transferId = 0;  // while in flight
    EWebResult _result = EWebResult::InProgress;
    long _responseCode = 0;
    std::string _body;
    std::string _error;
    std::shared_ptr<Texture2D> _texture;
};

}  // namespace Engine
