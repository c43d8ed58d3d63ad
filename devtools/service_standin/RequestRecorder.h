#pragma once

#include <fstream>
#include <memory>
#include <mutex>
#include <string>

#include "devtools/service_standin/FormBody.h"

namespace ServiceStandin {

struct RecordedRequest {
    std::string method;
    std::string path;
    FormFields fields;
    std::string contentType;
};

// Appends one JSON line per request and flushes it before the request is answered, so a test
// that has its reply can read the line without waiting.
class RequestRecorder {
public:
    static std::unique_ptr<RequestRecorder> Open(const std::string& path, std::string& error);

    void Record(const RecordedRequest& request);

    // The line written for a request: {"method","path","fields":[[name,value],...],"content_type"}.
    static std::string FormatLine(const RecordedRequest& request);

private:
    std::mutex _mutex;
    std::ofstream _out;
};

}  // namespace ServiceStandin
