#include "devtools/service_standin/StandinServer.h"

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "devtools/service_standin/DropConnection.h"

namespace ServiceStandin {
namespace {

// Hung requests and idle keep-alive connections each hold a worker; the library's default of about
// eight would let a few of them stall every other request.
constexpr std::size_t WORKER_COUNT = 32;

constexpr const char* NOT_JSON_BODY = "<html><body><h1>Service temporarily unavailable</h1></body></html>\n";
constexpr std::string_view IMAGES_PREFIX = "/images/";
constexpr std::string_view PAGES_PREFIX = "/pages/";

// Writes compact JSON and swaps invalid UTF-8 for the replacement character; the library's default
// would throw on it.
std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// "success" is the string "false", not a JSON boolean, in line with the canned replies.
std::string ErrorBody(const std::string& why) { return Dump(Json{{"success", "false"}, {"data", why}}); }

// Takes a copy to lower its case. After the type only the end, ';' or a space may follow, so
// "application/x-www-form-urlencoded; charset=utf-8" passes and a longer type name with the same
// beginning doesn't.
bool IsFormContentType(std::string contentType) {
    std::transform(contentType.begin(), contentType.end(), contentType.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::string_view FORM = "application/x-www-form-urlencoded";
    if (contentType.compare(0, FORM.size(), FORM) != 0) return false;
    return contentType.size() == FORM.size() || contentType[FORM.size()] == ';' || contentType[FORM.size()] == ' ';
}

// A file name without any directory part, so a picture address can never reach outside images/.
bool IsPlainName(std::string_view name) {
    // Refusing a leading dot rules out ".." as well as hidden files; the slash is ruled out by the
    // character list below.
    if (name.empty() || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_' || c == '-'; });
}

// Gives nullopt when the file can't be opened, which the caller turns into a 404; an empty file
// gives an empty string.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

const char* PictureType(std::string_view name) {
    auto endsWith = [&](std::string_view tail) {
        return name.size() >= tail.size() && name.substr(name.size() - tail.size()) == tail;
    };
    if (endsWith(".png")) return "image/png";
    if (endsWith(".jpg") || endsWith(".jpeg")) return "image/jpeg";
    return "application/octet-stream";
}

}  // namespace

// Options, replies and recorder are kept by reference or pointer, so they must outlive the server.
// The recorder may be null, which means nothing is recorded.
StandinServer::StandinServer(const StandinOptions& options, const CannedReplies& replies, RequestRecorder* recorder)
    : _options(options), _replies(replies), _recorder(recorder) {
    // The library calls this once its listening loop is live; only from then on does stop() work.
    _http.new_task_queue = [this] {
        {
            std::lock_guard lock(_mutex);
            _listening = true;
        }
        _changed.notify_all();
        // The library takes ownership of the pool and deletes it when listening ends.
        return new httplib::ThreadPool(WORKER_COUNT);
    };
    // SO_REUSEADDR only: the library's default SO_REUSEPORT would let a second stand-in share the port.
    _http.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    _http.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Handle(EKind::Post, request, response);
    });
    // The library routes HEAD through the GET handlers and leaves the body out itself.
    _http.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Handle(request.method == "HEAD" ? EKind::Head : EKind::Get, request, response);
    });
}

// Port 0 lets the system choose a free port. Call this before Listen(): handlers read _port and
// _base without the lock. On failure _port is -1 and _base stays empty.
int StandinServer::Bind() {
    if (_options.port == 0) {
        _port = _http.bind_to_any_port("127.0.0.1");
    } else {
        _port = _http.bind_to_port("127.0.0.1", _options.port) ? _options.port : -1;
    }
    if (_port > 0) _base = "http://127.0.0.1:" + std::to_string(_port);
    return _port;
}

bool StandinServer::Listen() {
    bool served = _http.listen_after_bind();
    {
        std::lock_guard lock(_mutex);
        // Set on failure too. If listening never began, the task queue callback never ran, and
        // this flag is what lets Stop() return.
        _listenEnded = true;
    }
    _changed.notify_all();
    return served;
}

// Setting _stopping first wakes hung and delayed handlers. The wait then covers a Stop() that
// arrives between Bind() and the live loop, so it blocks until Listen() has been entered. The lock
// is released before stop() because the woken handlers and Listen() need it.
void StandinServer::Stop() {
    std::unique_lock lock(_mutex);
    _stopping = true;
    _changed.notify_all();
    _changed.wait(lock, [this] { return _listening || _listenEnded; });
    lock.unlock();
    _http.stop();
}

void StandinServer::Handle(EKind kind, const httplib::Request& request, httplib::Response& response) {
    try {
        if (_recorder) {
            // Recording comes before the faults so that dropped and hung requests also leave a
            // line.
            _recorder->Record(
                {request.method, request.path, ParseFormBody(request.body), request.get_header_value("Content-Type")});
        }
        if (ApplyTransportFaults(kind, request, response)) return;
        if (kind == EKind::Post) {
            AnswerPost(request, response);
        } else {
            AnswerGet(request, response);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "service_standin: %s %s failed: %s\n", request.method.c_str(), request.path.c_str(),
                     e.what());
        response.status = 500;
        response.set_content(ErrorBody("stand-in error"), "application/json");
    }
}

// The order decides which switch wins: the delay runs first, then closing, hanging and the status.
// With --close-connections and --status 500 the connection closes and no 500 is sent. A delay
// alone returns false, and the normal answer follows.
bool StandinServer::ApplyTransportFaults(EKind kind, const httplib::Request& request, httplib::Response& response) {
    const FaultScope& scope = _options.faultOn;
    bool hit =
        (kind == EKind::Post && scope.post) || (kind == EKind::Head && scope.head) || (kind == EKind::Get && scope.get);
    if (!hit) return false;

    // The connection is looked up by its two port numbers. The 500 and the true result keep the
    // normal answer from being written into the response afterwards.
    auto drop = [&] {
        if (!DropConnection(_port, request.remote_port)) {
            std::fprintf(stderr, "service_standin: could not find the connection from port %d to drop it\n",
                         request.remote_port);
        }
        response.status = 500;
        return true;
    };
    // False from the wait means Stop() came during the delay, so the request is dropped instead of
    // answered early.
    if (_options.delayMs > 0 && !WaitUnlessStopped(std::chrono::milliseconds(_options.delayMs))) return drop();
    if (_options.closeConnections) return drop();
    if (_options.hang) {
        WaitUnlessStopped(std::nullopt);
        return drop();
    }
    if (_options.status) {
        response.status = *_options.status;
        if (kind == EKind::Post && _options.notJson) {
            response.set_content(NOT_JSON_BODY, "text/html");
        } else if (kind != EKind::Head) {
            response.set_content(ErrorBody("HTTP " + std::to_string(*_options.status)), "application/json");
        }
        return true;
    }
    return false;
}

// The content type is judged before the path, so a JSON body sent to an unknown path gets 415, not
// 404. --not-json swaps the body but keeps the status already chosen.
void StandinServer::AnswerPost(const httplib::Request& request, httplib::Response& response) {
    std::optional<CannedReply> reply;
    if (!IsFormContentType(request.get_header_value("Content-Type"))) {
        reply = CannedReply{415, Json{{"success", "false"}, {"data", "expected application/x-www-form-urlencoded"}}};
    } else {
        reply = _replies.Answer(request.path, ParseFormBody(request.body), NowMs(), _base);
        if (!reply) reply = CannedReply{404, Json{{"success", "false"}, {"data", "unknown path"}}};
    }
    response.status = reply->status;
    if (_options.notJson) {
        response.set_content(NOT_JSON_BODY, "text/html");
    } else {
        response.set_content(Dump(reply->body), "application/json");
    }
}

void StandinServer::AnswerGet(const httplib::Request& request, httplib::Response& response) {
    std::string_view path = request.path;
    if (request.method == "HEAD") {
        // The connectivity probe only needs to hear that something answers.
        response.status = 200;
        return;
    }
    if (path.substr(0, IMAGES_PREFIX.size()) == IMAGES_PREFIX) {
        // "/images/app_1.png" leaves "app_1.png". A refused name or an unreadable file falls
        // through to the 404 at the end.
        std::string_view name = path.substr(IMAGES_PREFIX.size());
        if (IsPlainName(name)) {
            if (auto bytes = ReadWholeFile(_options.dataDir + "/images/" + std::string(name))) {
                response.status = 200;
                response.set_content(std::move(*bytes), PictureType(name));
                return;
            }
        }
    } else if (path.substr(0, PAGES_PREFIX.size()) == PAGES_PREFIX) {
        std::string name(path.substr(PAGES_PREFIX.size()));
        if (IsPlainName(name)) {
            response.status = 200;
            // The name can go into the markup unescaped because IsPlainName admits no '<', '&' or
            // quote.
            response.set_content("<!doctype html><html><head><meta charset=\"utf-8\"><title>" + name +
                                     "</title></head><body><p>Placeholder page " + name + "</p></body></html>\n",
                                 "text/html");
            return;
        }
    }
    response.status = 404;
    response.set_content("not found\n", "text/plain");
}

bool StandinServer::WaitUnlessStopped(std::optional<std::chrono::milliseconds> delay) {
    std::unique_lock lock(_mutex);
    // wait_for returns the predicate's value, so the result is negated: true when the time ran out
    // with _stopping still false. If _stopping is already set, it returns false at once.
    if (delay) return !_changed.wait_for(lock, *delay, [this] { return _stopping; });
    _changed.wait(lock, [this] { return _stopping; });
    return false;
}

std::int64_t StandinServer::NowMs() const {
    // A fixed time doesn't advance: every reply then carries the same value.
    if (_options.time) return *_options.time;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace ServiceStandin
