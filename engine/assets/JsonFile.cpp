#include "engine/assets/JsonFile.h"

#include <exception>

namespace Engine {

namespace {
struct TooDeep {};
}  // namespace

std::optional<nlohmann::json> ParseJsonFile(std::string_view text, std::string& error) {
    using nlohmann::json;
    // The parser keeps its own stack; only what walks the tree afterwards recurses.
    auto limit = [](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= MAX_JSON_NESTING)
            throw TooDeep{};
        return true;
    };
    try {
        return json::parse(text.begin(), text.end(), limit, true, true);
    } catch (const TooDeep&) {
        error = "nested deeper than " + std::to_string(MAX_JSON_NESTING) + " levels";
    } catch (const json::exception& e) {
        error = e.what();
        // "[json.exception.parse_error.101] parse error at line 3, ..." -> "parse error at line 3, ..."
        if (const size_t close = error.find("] "); error.rfind("[json.", 0) == 0 && close != std::string::npos)
            error.erase(0, close + 2);
    } catch (const std::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

}  // namespace Engine
