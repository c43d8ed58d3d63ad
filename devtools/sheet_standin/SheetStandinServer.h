#pragma once

#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "devtools/sheet_standin/SheetDocument.h"

namespace SheetStandin {

// How the web script can fail, as a switch of the stand-in.
enum class ESheetFault {
    None,
    Refuse,       // nobody listens on the port: connections are refused
    Html,         // an error page instead of JSON
    EmptyBody,    // a reply with no body at all
    EmptyObject,  // "{}"
    ErrorStatus,  // status 500 with a JSON error object
    BadRows,      // downloads carry extra rows with a wrong-case or unknown channel, or no key
    Redirect,     // every answer comes through one redirect, as a published script's do
    EmptySheet,   // downloads find no rows
};

// "none", "refuse", "html", "empty-body", "empty-object", "error-status", "bad-rows", "redirect",
// "empty-sheet".
std::optional<ESheetFault> ParseFault(std::string_view name);
std::string FaultNames();

struct SheetRequest {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> query;  // decoded, in the order sent
    std::string body;
    std::string contentType;

    std::string Query(const std::string& name) const;
};

// The spreadsheet's web script on loopback. GET /exec?sheetName=&category1=&category2=&sheetId=
// answers {"datas": [rows]} with the tab's rows that the categories select; POST /exec with a
// body {"datas": [rows]} puts those rows in place of the selected ones and answers
// {"result": "success"}. An unknown document or tab, or a body that is not the sheet form,
// answers {"result": "error", "message": ...}. Requests are served on the library's threads; the
// document, the fault and the record are guarded by one lock.
class SheetStandinServer {
public:
    explicit SheetStandinServer(SheetDocument document, ESheetFault fault = ESheetFault::None);
    ~SheetStandinServer();
    SheetStandinServer(const SheetStandinServer&) = delete;
    SheetStandinServer& operator=(const SheetStandinServer&) = delete;

    // Binds 127.0.0.1 (port 0: a free one) and returns the port, or -1. Refusing, it only finds
    // a free port and leaves it closed.
    int Bind(int port);
    // Serves until Stop(); false when it could not serve at all.
    bool Listen();
    void Stop();

    void SetFault(ESheetFault fault);
    // Called for every request, on the serving thread (the program writes its record file).
    void OnRequest(std::function<void(const SheetRequest&)> listener);

    int port() const { return _port; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(_port); }
    std::string ScriptUrl() const { return Base() + "/exec"; }
    std::vector<SheetRequest> Requests() const;
    SheetDocument Document() const;

private:
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
    };

    void Handle(const httplib::Request& request, httplib::Response& response);
    Reply Answer(const SheetRequest& request, ESheetFault fault);
    Reply AnswerGet(const SheetRequest& request, ESheetFault fault);
    Reply AnswerPost(const SheetRequest& request);

    httplib::Server _http;
    int _port = -1;
    bool _refusing = false;

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    SheetDocument _document;
    ESheetFault _fault;
    std::vector<SheetRequest> _requests;
    std::function<void(const SheetRequest&)> _listener;
    std::map<int, Reply> _redirected;
    int _nextToken = 1;
    bool _listening = false;
    bool _stopping = false;
    bool _listenEnded = false;
};

// A stand-in serving on a thread of its own for as long as this object lives (tests).
class SheetStandinThread {
public:
    explicit SheetStandinThread(SheetDocument document, ESheetFault fault = ESheetFault::None);
    ~SheetStandinThread();

    bool Started() const { return _server.port() > 0; }
    SheetStandinServer& server() { return _server; }

private:
    SheetStandinServer _server;
    std::thread _thread;
};

}  // namespace SheetStandin
