/*
 * Runs HTTP transfers on one curl multi handle, driven by the caller through Poll. Begin fills a
 * Transfer, adds its easy handle to the multi handle and keeps it in _transfers. Poll moves the
 * data, turns each finished transfer into a WebTransferResult and releases it through Cancel.
 * Transfers that cannot start wait in _failedToStart for the next Poll. curl holds raw pointers
 * into a Transfer, so it must stay at its address until its handle has been removed.
 */
#include "engine/net/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine {

struct CurlTransport::Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string upload;  // curl reads the POST body from here until the transfer ends
    std::string received;
    std::string statusLine;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it refers to the header list. Once added to the multi
    // handle, it must be removed from there before this runs.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {
CURLM* Multi(void* m) { return static_cast<CURLM*>(m); }

// curl may call this many times per reply. Returning fewer bytes than it offered makes curl fail
// the transfer, and tooLarge lets Poll tell this case from other errors.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<CurlTransport::Transfer*>(user);
    const size_t n = size * count;
    // Compared with the space left, so no sum can overflow; received never grows past the limit.
    if (n > CurlTransport::MAX_REPLY_BYTES - t->received.size()) {
        t->tooLarge = true;
        return 0;  // curl ends the transfer
    }
    t->received.append(data, n);
    return n;
}

// Called once per header line, and the line is not null-terminated, hence the view with its
// length.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    const size_t n = size * count;
    std::string_view line(data, n);
    // Each hop of a redirect and each interim reply has its own status line; the last one is
    // the reply the body belongs to.
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
            line.remove_suffix(1);
        static_cast<CurlTransport::Transfer*>(user)->statusLine.assign(line);
    }
    return n;
}

// Timeouts get one fixed word; otherwise the detailed message wins over curl's general text for
// the code.
std::string ErrorText(CURLcode code, const char* detail) {
    if (code == CURLE_OPERATION_TIMEDOUT) return "timeout";
    if (detail && detail[0] != '\0') return detail;
    return curl_easy_strerror(code);
}
}  // namespace

CurlTransport::CurlTransport() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
}

// Handles leave the multi handle first, then the transfers are freed, then the multi handle and
// last curl's global state.
CurlTransport::~CurlTransport() {
    for (auto& t : _transfers) curl_multi_remove_handle(Multi(_multi), t->easy);
    _transfers.clear();
    if (_multi) curl_multi_cleanup(Multi(_multi));
    curl_global_cleanup();
}

void CurlTransport::Begin(WebTransfer transfer) {
    auto t = std::make_unique<Transfer>();
    t->id = transfer.id;
    t->upload = std::move(transfer.body);
    // Without a multi handle no easy handle is made either, so both failures take the path below
    // and nothing enters _transfers.
    t->easy = _multi ? curl_easy_init() : nullptr;
    if (!t->easy) {
        _failedToStart.push_back({transfer.id, false, 0, {}, {}, "could not start the transfer"});
        return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, transfer.url.c_str());
    // Lets Poll get from a finished easy handle back to its Transfer. The address stays valid when
    // the unique_ptr is moved into _transfers.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    // Keeps curl from using signals for timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have their own protocol list, so a reply cannot lead to another scheme such as
    // file.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "hospital");
    // curl takes 0 as no time limit, so at least 1 ms is set. Rounding up turns 0.0014 s into 2
    // ms.
    const double backstop = std::max(transfer.backstopSeconds, 0.001);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(backstop * 1000)));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());

    switch (transfer.method) {
        case EWebMethod::Head:
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
            break;
        case EWebMethod::Post:
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->upload.size()));
            // curl does not copy this data, which is why the body was moved into the Transfer. The
            // size is set explicitly, so the body may contain zero bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->upload.data());
            // Without this curl holds larger bodies back for a "100 Continue" that few servers send.
            t->headers = curl_slist_append(t->headers, "Expect:");
            break;
        case EWebMethod::Get:
            break;
    }
    for (const auto& [name, value] : transfer.headers) {
        // curl drops a header written as "name:" with nothing after it; "name;" makes it send the
        // header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        t->headers = curl_slist_append(t->headers, line.c_str());
    }
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    // On failure t is still owned here, and leaving the function frees the handle and the headers.
    if (curl_multi_add_handle(Multi(_multi), e) != CURLM_OK) {
        _failedToStart.push_back({transfer.id, false, 0, {}, {}, "could not start the transfer"});
        return;
    }
    _transfers.push_back(std::move(t));
}

// Drops a running transfer or a start failure not yet reported, so that no later Poll delivers it.
// An unknown id does nothing.
void CurlTransport::Cancel(uint64_t id) {
    auto it = std::find_if(_transfers.begin(), _transfers.end(), [id](const auto& t) { return t->id == id; });
    if (it != _transfers.end()) {
        curl_multi_remove_handle(Multi(_multi), (*it)->easy);
        _transfers.erase(it);
    }
    std::erase_if(_failedToStart, [id](const WebTransferResult& r) { return r.id == id; });
}

// Appends to finished without clearing it. Start failures are delivered even when no transfer is
// running.
void CurlTransport::Poll(double waitSeconds, std::vector<WebTransferResult>& finished) {
    for (auto& r : _failedToStart) finished.push_back(std::move(r));
    _failedToStart.clear();
    if (_transfers.empty()) return;

    CURLM* m = Multi(_multi);
    int running = 0;
    curl_multi_perform(m, &running);
    // Cut to whole milliseconds, so waits under 1 ms do not block.
    const int waitMs = static_cast<int>(waitSeconds * 1000);
    if (running > 0 && waitMs > 0) {
        // Returns early when a socket becomes active, and the second perform then handles what
        // arrived.
        curl_multi_poll(m, nullptr, 0, waitMs, nullptr);
        curl_multi_perform(m, &running);
    }

    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) continue;
        WebTransferResult r;
        r.id = t->id;
        // Copied before Cancel below, because removing the handle makes msg invalid.
        const CURLcode code = msg->data.result;
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            // Any complete reply counts, a 404 included; the caller has to look at status.
            r.connected = true;
            r.status = status;
            r.statusLine = std::move(t->statusLine);
            r.body = std::move(t->received);
        } else if (t->tooLarge) {
            r.error = "reply larger than " + std::to_string(MAX_REPLY_BYTES) + " bytes";
        } else {
            r.error = ErrorText(code, t->errorText);
        }
        finished.push_back(std::move(r));
        // Destroys the Transfer, so t must not be used after this. Its texts have already been
        // moved into the result.
        Cancel(t->id);
    }
}

}  // namespace Engine
