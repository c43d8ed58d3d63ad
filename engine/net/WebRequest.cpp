/*
 * Builds requests and hands their life cycle to Net, which does the transfers. The factories go
 * through Make, which queues the request before its body, Content-Type or picture flag is filled
 * in; that order works because the request goes out only at a later poll or through Send().
 */
#include "engine/net/WebRequest.h"

#include "engine/core/Debug.h"
#include "engine/net/Net.h"

namespace Engine {

namespace {
bool BreaksHeaderBlock(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }
}  // namespace

WebRequest::WebRequest(Passkey, EWebMethod method, std::string url) : _method(method), _url(std::move(url)) {}

WebRequest::~WebRequest() {
    if (_transferId != 0) Net::Forget(_transferId);
}

std::shared_ptr<WebRequest> WebRequest::Make(EWebMethod method, std::string url) {
    // make_shared needs a public constructor, so the private Passkey is what keeps outside code
    // from building a request that no shared_ptr owns.
    auto request = std::make_shared<WebRequest>(Passkey{}, method, std::move(url));
    Net::Enqueue(request);
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) { return Make(EWebMethod::Get, std::move(url)); }

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) { return Make(EWebMethod::Head, std::move(url)); }

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
    auto request = Make(EWebMethod::Post, std::move(url));
    // The form is encoded here, so later changes to it do not reach this request.
    request->_uploadBody = form.Encoded();
    request->_headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    return request;
}

std::shared_ptr<WebRequest> WebRequest::PostRaw(std::string url, std::string body, std::string contentType) {
    auto request = Make(EWebMethod::Post, std::move(url));
    request->_uploadBody = std::move(body);
    request->SetRequestHeader("Content-Type", std::move(contentType));
    return request;
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
    auto request = Make(EWebMethod::Get, std::move(url));
    request->_picture = true;
    return request;
}

void WebRequest::SetTimeout(double seconds) {
    // Zero, negative values and NaN all fail the comparison and give the default.
    if (_state == EState::Created) _timeout = seconds > 0 ? seconds : DEFAULT_TIMEOUT;
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (_state != EState::Created) return;
    if (name.empty() || name.find(':') != std::string::npos || BreaksHeaderBlock(name) || BreaksHeaderBlock(value)) {
        // The value may be a credential: only the name goes to the log.
        Debug::LogError("WebRequest: header '" + (BreaksHeaderBlock(name) ? std::string("?") : name) +
                        "' refused: it contains a line break or its name is not valid");
        return;
    }
    // A repeated name replaces the earlier value, so the Content-Type set by Post or PostRaw can
    // still be changed before sending.
    for (auto& h : _headers) {
        if (h.first == name) {
            h.second = std::move(value);
            return;
        }
    }
    _headers.emplace_back(std::move(name), std::move(value));
}

void WebRequest::OnCompleted(Action<const WebRequest&> callback) {
    _onCompleted = std::move(callback);
    // Retain lets the caller drop its own reference; a finished request or an empty callback needs
    // no such hold.
    if (_state != EState::Done && !_onCompleted.IsEmpty()) Net::Retain(shared_from_this());
}

void WebRequest::Send() {
    if (_state == EState::Created) Net::Begin(*this);
}

void WebRequest::Abort() { Net::Abort(*this); }

}  // namespace Engine
