/*
 * Turns each request into one line of JSON and appends it to a single file. Open is where the
 * stream gets its file, so a recorder has to come from there before Record is called.
 */
#include "devtools/service_standin/RequestRecorder.h"

#include <nlohmann/json.hpp>

namespace ServiceStandin {

std::unique_ptr<RequestRecorder> RequestRecorder::Open(const std::string& path, std::string& error) {
    auto recorder = std::make_unique<RequestRecorder>();
    recorder->_out.open(path, std::ios::out | std::ios::app | std::ios::binary);
    if (!recorder->_out) {
        error = "cannot open the record file " + path;
        return nullptr;
    }
    return recorder;
}

std::string RequestRecorder::FormatLine(const RecordedRequest& request) {
    nlohmann::ordered_json fields = nlohmann::ordered_json::array();
    // array() is spelled out because a braced pair that starts with a string could be taken for an
    // object member.
    for (const auto& [name, value] : request.fields) fields.push_back(nlohmann::ordered_json::array({name, value}));
    nlohmann::ordered_json line = {
        {"method", request.method},
        {"path", request.path},
        {"fields", std::move(fields)},
        {"content_type", request.contentType},
    };
    // Decoded fields are arbitrary bytes; a stray non-UTF-8 byte must not lose the whole line.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void RequestRecorder::Record(const RecordedRequest& request) {
    std::string line = FormatLine(request);
    // Held for the write and the flush together, so lines of concurrent requests cannot mix; the
    // formatting touches no shared state and stays outside.
    std::lock_guard lock(_mutex);
    _out << line << '\n';
    _out.flush();
}

}  // namespace ServiceStandin
