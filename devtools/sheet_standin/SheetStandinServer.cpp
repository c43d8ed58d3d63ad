/*
 * Serves a SheetDocument over loopback HTTP, with faults that can be switched on to spoil the
 * answers. The order of calls is Bind, then Listen, which blocks, and Stop from another thread;
 * SheetStandinThread does all three for its owner. Library workers run Handle, which records the
 * request, picks a reply through Answer and then tells the listener. One mutex guards the
 * document, the fault, the request log, the parked redirects and the start and stop flags, and a
 * condition variable announces changes to those flags.
 */
#include "devtools/sheet_standin/SheetStandinServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

namespace SheetStandin {
namespace {

// Up to this many requests run Handle at once, which is why the shared state needs the mutex.
constexpr std::size_t WORKER_COUNT = 8;

constexpr const char* SCRIPT_PATH = "/exec";
// Where a redirected answer is fetched, as the published script sends its caller elsewhere.
constexpr const char* RESULT_PATH = "/result";

constexpr const char* HTML_PAGE =
    "<!DOCTYPE html><html><head><title>Error</title></head>"
    "<body><p>The script completed but did not return anything.</p></body></html>\n";

struct FaultName {
    ESheetFault fault;
    const char* name;
};
// Read both ways: ParseFault looks names up here and FaultNames lists them in this order, so a new
// fault needs a row to be reachable by name.
constexpr FaultName FAULT_NAMES[] = {
    {ESheetFault::None, "none"},
    {ESheetFault::Refuse, "refuse"},
    {ESheetFault::Html, "html"},
    {ESheetFault::EmptyBody, "empty-body"},
    {ESheetFault::EmptyObject, "empty-object"},
    {ESheetFault::ErrorStatus, "error-status"},
    {ESheetFault::BadRows, "bad-rows"},
    {ESheetFault::Redirect, "redirect"},
    {ESheetFault::EmptySheet, "empty-sheet"},
};

// Compact, on one line. Bytes that are not valid UTF-8 are replaced rather than making dump throw,
// which matters because error messages repeat text taken from the request.
std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string ErrorBody(const std::string& message) { return Dump(Json{{"result", "error"}, {"message", message}}); }

// Rows a hurried designer leaves behind: a channel in lower case, one the game has no channel
// for, a sound without a key.
Json BadRows() {
    auto row = [](const char* type, const char* key) {
        return Json{{"category1", "odd"},      {"category2", "odd"}, {"type", type}, {"localize", false},
                    {"file_name", "odd_clip"}, {"ext", "wav"},       {"delay", 0},   {"loop", false},
                    {"interval", 0},           {"volume", 1},        {"overlap", 1}, {"key", key}};
    };
    Json rows = Json::array();
    rows.push_back(row("bgm", "odd_lower_case"));
    rows.push_back(row("Music", "odd_music"));
    rows.push_back(row("Effect", ""));
    // An empty key and an absent one are different cases for the reader, so both are sent.
    Json noKey = row("Effect", "");
    noKey.erase("key");
    rows.push_back(noKey);
    return rows;
}

// A free loopback port, closed again: connections to it are refused.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the system choose; getsockname then tells which one it took. On failure the
    // result stays -1.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Splits before decoding, so an encoded & or = inside a value does not cut it. "a=1&&b=x+y&c"
// gives (a, 1), (b, x y) and (c, empty): empty pieces are skipped and a plus sign becomes a space.
// Only the first = divides a pair.
std::vector<std::pair<std::string, std::string>> SplitQuery(const std::string& query) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t start = 0;
    while (start <= query.size()) {
        size_t amp = query.find('&', start);
        if (amp == std::string::npos) amp = query.size();
        if (amp > start) {
            const std::string pair = query.substr(start, amp - start);
            const size_t equals = pair.find('=');
            // Without an equals sign, substr(0, npos) takes the whole piece as the name.
            out.emplace_back(
                httplib::detail::decode_url(pair.substr(0, equals), true),
                equals == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(equals + 1), true));
        }
        start = amp + 1;
    }
    return out;
}

}  // namespace

std::optional<ESheetFault> ParseFault(std::string_view name) {
    for (const FaultName& f : FAULT_NAMES)
        if (name == f.name) return f.fault;
    return std::nullopt;
}

std::string FaultNames() {
    std::string all;
    for (const FaultName& f : FAULT_NAMES) all += (all.empty() ? "" : ", ") + std::string(f.name);
    return all;
}

// The first of repeated names wins. A missing name reads the same as an empty value, so a request
// without category1 is not filtered by it.
std::string SheetRequest::Query(const std::string& name) const {
    for (const auto& [key, value] : query)
        if (key == name) return value;
    return "";
}

SheetStandinServer::SheetStandinServer(SheetDocument document, ESheetFault fault)
    : _document(std::move(document)), _fault(fault) {
    // The library calls this once its listening loop is live; only from then on does stop() work.
    _http.new_task_queue = [this] {
        {
            // The flag is set under the mutex so that Stop() cannot miss the change between
            // testing its condition and going to sleep.
            std::lock_guard lock(_mutex);
            _listening = true;
        }
        _changed.notify_all();
        // The library takes ownership of the pool and deletes it when its loop ends.
        return new httplib::ThreadPool(WORKER_COUNT);
    };
    // One request a connection: no idle connection holds a worker, and Stop() waits for none.
    _http.set_keep_alive_max_count(1);
    // Lets a restarted server bind its port while connections of the previous run are still in
    // TIME_WAIT.
    _http.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    auto handle = [this](const httplib::Request& request, httplib::Response& response) { Handle(request, response); };
    // Every path goes to Handle, so requests to unknown paths are recorded too before they get
    // their 404.
    _http.Get(".*", handle);
    _http.Post(".*", handle);
}

SheetStandinServer::~SheetStandinServer() = default;

// Returns the port, or -1 on failure. The Refuse fault is read here once: nothing is opened, and
// the port is only reported so that a client has somewhere to fail. A later SetFault can neither
// start nor end refusing.
int SheetStandinServer::Bind(int port) {
    {
        std::lock_guard lock(_mutex);
        _refusing = _fault == ESheetFault::Refuse;
    }
    if (_refusing) {
        _port = port == 0 ? FreePort() : port;
    } else if (port == 0) {
        _port = _http.bind_to_any_port("127.0.0.1");
    } else {
        _port = _http.bind_to_port("127.0.0.1", port) ? port : -1;
    }
    return _port;
}

// Blocks until Stop(). When refusing there is no socket to serve, so it just waits on the
// condition variable and returns true.
bool SheetStandinServer::Listen() {
    bool served = true;
    if (_refusing) {
        std::unique_lock lock(_mutex);
        _listening = true;
        _changed.notify_all();
        // The wait tests _stopping before sleeping, so a Stop() that came first is not lost.
        _changed.wait(lock, [this] { return _stopping; });
    } else {
        served = _http.listen_after_bind();
    }
    {
        std::lock_guard lock(_mutex);
        // Releases a Stop() that is waiting when the library's loop returned without ever building
        // its task queue.
        _listenEnded = true;
    }
    _changed.notify_all();
    return served;
}

// Waits for Listen to have begun or ended, because stopping the library before its loop is live
// would do nothing. It therefore blocks for good if Listen is never called.
void SheetStandinServer::Stop() {
    std::unique_lock lock(_mutex);
    _stopping = true;
    _changed.notify_all();
    _changed.wait(lock, [this] { return _listening || _listenEnded; });
    // Released before the library is stopped, so requests still in Handle can take the mutex and
    // finish.
    lock.unlock();
    if (!_refusing) _http.stop();
}

// Takes effect from the next request that gets the lock; replies already built keep the old fault.
// Refuse set here gives ordinary answers, as Answer has no case for it.
void SheetStandinServer::SetFault(ESheetFault fault) {
    std::lock_guard lock(_mutex);
    _fault = fault;
}

void SheetStandinServer::OnRequest(std::function<void(const SheetRequest&)> listener) {
    std::lock_guard lock(_mutex);
    _listener = std::move(listener);
}

// Returns a copy made under the lock, so the caller can walk it while workers go on appending.
std::vector<SheetRequest> SheetStandinServer::Requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

SheetDocument SheetStandinServer::Document() const {
    std::lock_guard lock(_mutex);
    return _document;
}

// The reply is built in one locked step, so a GET sees the document either before or after a POST,
// not halfway through. The listener is called before the response goes out, so a slow one delays
// the client.
void SheetStandinServer::Handle(const httplib::Request& request, httplib::Response& response) {
    SheetRequest record;
    record.method = request.method;
    record.path = request.path;
    // httplib keeps the parameters sorted; the target keeps the order they were sent in.
    const size_t question = request.target.find('?');
    if (question != std::string::npos) record.query = SplitQuery(request.target.substr(question + 1));
    record.body = request.body;
    record.contentType = request.get_header_value("Content-Type");

    Reply reply;
    std::function<void(const SheetRequest&)> listener;
    {
        std::lock_guard lock(_mutex);
        _requests.push_back(record);
        listener = _listener;
        if (record.path == RESULT_PATH) {
            auto it = _redirected.find(std::atoi(record.Query("token").c_str()));
            if (it == _redirected.end()) {
                reply = {404, ErrorBody("no such result"), "application/json"};
            } else {
                reply = it->second;
                // Each parked answer can be fetched once; asking again with the same token gives
                // 404.
                _redirected.erase(it);
            }
        } else if (record.path != SCRIPT_PATH) {
            reply = {404, ErrorBody("no script at " + record.path), "application/json"};
        } else if (_fault == ESheetFault::Redirect) {
            const int token = _nextToken++;
            // The real work is done now, so a redirected POST has already changed the document
            // when the 302 leaves. Only its answer waits under the token.
            _redirected[token] = Answer(record, ESheetFault::None);
            reply = {302, "", "text/html"};
            response.set_header("Location", std::string(RESULT_PATH) + "?token=" + std::to_string(token));
        } else {
            reply = Answer(record, _fault);
        }
    }
    // Called on a copy and outside the lock, so the listener may itself call SetFault, Requests or
    // Document without deadlocking.
    if (listener) listener(record);
    response.status = reply.status;
    response.set_content(reply.body, reply.contentType.c_str());
}

// Runs with the mutex held by Handle. The faults answered in the switch return before the method
// is looked at, so a POST under them changes nothing. BadRows and EmptySheet fall through and
// alter only GET answers; a POST is then carried out as usual.
SheetStandinServer::Reply SheetStandinServer::Answer(const SheetRequest& request, ESheetFault fault) {
    switch (fault) {
        case ESheetFault::Html:
            return {200, HTML_PAGE, "text/html"};
        case ESheetFault::EmptyBody:
            return {200, "", "text/plain"};
        case ESheetFault::EmptyObject:
            return {200, "{}", "application/json"};
        case ESheetFault::ErrorStatus:
            return {500, ErrorBody("the script failed"), "application/json"};
        default:
            break;
    }
    if (request.method == "POST") return AnswerPost(request);
    return AnswerGet(request, fault);
}

SheetStandinServer::Reply SheetStandinServer::AnswerGet(const SheetRequest& request, ESheetFault fault) {
    // A wrong document or tab is reported with status 200 and an error body, so a caller has to
    // read the body to notice it. These checks come first even for EmptySheet and BadRows.
    if (request.Query("sheetId") != _document.sheetId())
        return {200, ErrorBody("no document " + request.Query("sheetId")), "application/json"};
    const std::string tab = request.Query("sheetName");
    if (!_document.HasTab(tab)) return {200, ErrorBody("no tab " + tab), "application/json"};
    Json rows = fault == ESheetFault::EmptySheet
                    ? Json::array()
                    : _document.Select(tab, request.Query("category1"), request.Query("category2"));
    if (fault == ESheetFault::BadRows) {
        // Between the good rows, so the numbering of the kept ones shows any gap.
        Json mixed = Json::array();
        const Json bad = BadRows();
        size_t b = 0;
        // Alternates good and bad rows, then adds the leftovers: two good rows and four bad ones
        // give g1 b1 g2 b2 b3 b4. A tab with no matching rows yields just the bad ones.
        for (const Json& row : rows) {
            mixed.push_back(row);
            if (b < bad.size()) mixed.push_back(bad[b++]);
        }
        for (; b < bad.size(); ++b) mixed.push_back(bad[b]);
        rows = std::move(mixed);
    }
    return {200, Dump(Json{{"datas", rows}}), "application/json"};
}

// Everything is checked before Replace, so a refused request leaves the document untouched. An
// empty "datas" list is accepted and deletes the rows the filter selects; with no categories
// given, that is the whole tab.
SheetStandinServer::Reply SheetStandinServer::AnswerPost(const SheetRequest& request) {
    // Malformed text gives a discarded value, which fails is_object below instead of throwing.
    const Json body = Json::parse(request.body, nullptr, false);
    bool form = body.is_object() && body.contains("datas") && body["datas"].is_array();
    if (form)
        for (const Json& row : body["datas"]) form = form && row.is_object();
    if (!form) return {200, ErrorBody("the body is not the sheet form"), "application/json"};
    if (request.Query("sheetId") != _document.sheetId())
        return {200, ErrorBody("no document " + request.Query("sheetId")), "application/json"};
    const std::string tab = request.Query("sheetName");
    // Needed before Replace, which would otherwise create the tab.
    if (!_document.HasTab(tab)) return {200, ErrorBody("no tab " + tab), "application/json"};
    _document.Replace(tab, request.Query("category1"), request.Query("category2"), body["datas"]);
    return {200, Dump(Json{{"result", "success"}}), "application/json"};
}

// Bind runs here rather than in the new thread, so the port is settled when the constructor
// returns. If it fails, no thread is started. The thread keeps a pointer to this object, which
// must stay in place while it runs.
SheetStandinThread::SheetStandinThread(SheetDocument document, ESheetFault fault)
    : _server(std::move(document), fault) {
    if (_server.Bind(0) <= 0) return;
    _thread = std::thread([this] { _server.Listen(); });
}

SheetStandinThread::~SheetStandinThread() {
    // Without a thread nobody ever called Listen, and Stop() would wait forever.
    if (!_thread.joinable()) return;
    _server.Stop();
    _thread.join();
}

}  // namespace SheetStandin
