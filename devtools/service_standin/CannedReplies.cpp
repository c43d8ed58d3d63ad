/*
 * Answers service requests from JSON files, changed as the options ask. Load reads one file per
 * kind and tries out the --omit paths, returning an object only if all of it holds. Answer maps
 * the request path to a kind, builds the reply on a copy of that file and lets Finish apply the
 * changes common to the kinds. Requests leave the loaded files untouched, so paging keeps no state
 * here and rests on the fields the client sends.
 */
#include "devtools/service_standin/CannedReplies.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace ServiceStandin {
namespace {

constexpr std::int64_t HOUR_MS = 3600000;
constexpr std::size_t MAX_PAGE_COUNT = 1000;
// Above the game's own 1.0.3 / 13. "1.0.10" sorts below "1.0.3" as text, so a client that compares
// versions as text rather than per component is caught by --force-update=version.
constexpr int FORCE_CODE = 14;
constexpr const char* FORCE_VERSION = "1.0.10";

// Both arrays are indexed by EKind and must keep the order of its values.
const char* const FILE_NAMES[] = {"init.json", "more_app.json", "review.json", "log.json"};
const char* const KIND_PREFIXES[] = {"init:", "more_app:", "review:", "log:"};

std::optional<Json> ReadJsonFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and is reported like a wrong type.
    Json value = Json::parse(text.str(), nullptr, false);
    if (value.is_discarded() || !value.is_object()) {
        error = path + " is not a JSON object";
        return std::nullopt;
    }
    return value;
}

// "data.apps.0" gives data, apps and 0. An empty path still gives one empty segment, and a key
// that holds a dot cannot be named.
std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = path.find('.', start);
        segments.emplace_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return segments;
}

// Takes the whole text or nothing: "20" is 20, while "", "-1", "20x" and a number too large for
// size_t give none.
std::optional<std::size_t> ParseIndex(const std::string& text) {
    std::size_t index = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return index;
}

// A string comes without quotes and a number as its digits, so a tbl_key of 12 can be compared
// with the form text "12".
std::string TextOf(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// Calls fn on every entry of the array member `name` of holder, when both exist.
template <typename Fn>
void ForEachEntry(Json& holder, const char* name, Fn fn) {
    if (!holder.is_object()) return;
    auto it = holder.find(name);
    if (it == holder.end() || !it->is_array()) return;
    for (Json& entry : *it) {
        if (entry.is_object()) fn(entry);
    }
}

// Runs on the first object entry, which need not be at index 0, since ForEachEntry skips the
// others.
template <typename Fn>
void ForFirstEntry(Json& holder, const char* name, Fn fn) {
    bool done = false;
    ForEachEntry(holder, name, [&](Json& entry) {
        if (!done) fn(entry);
        done = true;
    });
}

}  // namespace

// Changes text values at any depth but not member names. The search goes on after the inserted
// base, so a base that holds the mark itself cannot loop forever.
void SubstituteBase(Json& value, std::string_view base) {
    if (value.is_string()) {
        std::string& text = value.get_ref<std::string&>();
        for (std::size_t at = text.find(BASE_MARK); at != std::string::npos;
             at = text.find(BASE_MARK, at + base.size())) {
            text.replace(at, BASE_MARK.size(), base);
        }
    } else if (value.is_structured()) {
        for (Json& child : value) SubstituteBase(child, base);
    }
}

// A segment is a member name in an object and a position in an array. On false nothing has been
// removed. Erasing from an array moves later entries down, so data.apps.0 twice takes the first
// two.
bool EraseJsonPath(Json& value, const std::vector<std::string>& segments) {
    Json* holder = &value;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const std::string& segment = segments[i];
        bool last = i + 1 == segments.size();
        if (holder->is_object()) {
            auto it = holder->find(segment);
            if (it == holder->end()) return false;
            if (last) {
                holder->erase(it);
                return true;
            }
            holder = &*it;
        } else if (holder->is_array()) {
            std::optional<std::size_t> index = ParseIndex(segment);
            if (!index || *index >= holder->size()) return false;
            if (last) {
                holder->erase(*index);
                return true;
            }
            holder = &(*holder)[*index];
        } else {
            return false;
        }
    }
    return false;
}

std::optional<CannedReplies> CannedReplies::Load(const StandinOptions& options, std::string& error) {
    CannedReplies replies;
    replies._options = options;
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        std::optional<Json> file = ReadJsonFile(options.dataDir + "/" + FILE_NAMES[kind], error);
        if (!file) return std::nullopt;
        // BuildInit and BuildMoreApp write into "data" without a check of their own, so its shape
        // is settled here.
        if ((kind == Init || kind == MoreApp) && !(file->contains("data") && (*file)["data"].is_object())) {
            error = options.dataDir + "/" + FILE_NAMES[kind] + " has no \"data\" object";
            return std::nullopt;
        }
        replies._files[kind] = std::move(*file);
    }

    // Valid fields make BuildMoreApp return a page, not an error, so more_app paths are checked
    // against at most the first 20 rows.
    const FormFields firstPage = {{"count", "20"}, {"last_key", "0"}};
    for (const std::string& entry : options.omit) {
        // An entry without a known prefix is a path in the init reply.
        EKind kind = Init;
        std::string_view path = entry;
        for (int k = 0; k < KIND_COUNT; ++k) {
            std::string_view prefix = KIND_PREFIXES[k];
            if (path.substr(0, prefix.size()) == prefix) {
                kind = static_cast<EKind>(k);
                path.remove_prefix(prefix.size());
                break;
            }
        }
        std::vector<std::string> segments = SplitPath(path);
        // Built afresh with the options applied, so a member that only an option adds can be
        // omitted too. The time of 0 changes values, not which members exist.
        Json trial = replies.BuildFor(kind, firstPage, 0);
        if (!EraseJsonPath(trial, segments)) {
            error = std::string("--omit ") + entry + ": the " + FILE_NAMES[kind] + " reply has no such member";
            return std::nullopt;
        }
        replies._omit[kind].push_back(std::move(segments));
    }
    return replies;
}

std::optional<CannedReply> CannedReplies::Answer(std::string_view path, const FormFields& fields, std::int64_t nowMs,
                                                 std::string_view base) const {
    EKind kind;
    if (path == INIT_PATH) {
        kind = Init;
    } else if (path == MORE_APP_PATH) {
        kind = MoreApp;
    } else if (path == REVIEW_PATH) {
        kind = Review;
    } else if (path == LOG_SHOW_PATH || path == LOG_CLICK_PATH || path == LOG_EVENT_PATH) {
        kind = Log;
    } else {
        return std::nullopt;
    }

    CannedReply reply;
    if (kind == MoreApp) {
        reply = BuildMoreApp(fields, nowMs);
        // A refused request skips Finish, so its body keeps its reason whatever --omit asks.
        if (reply.status != 200) return reply;
    } else {
        reply.body = BuildFor(kind, fields, nowMs);
    }
    Finish(kind, reply.body, base);
    return reply;
}

// Review and log replies are the files as loaded. For more_app the status is dropped, which is why
// Answer calls BuildMoreApp itself.
Json CannedReplies::BuildFor(EKind kind, const FormFields& fields, std::int64_t nowMs) const {
    switch (kind) {
        case Init:
            return BuildInit(nowMs);
        case MoreApp:
            return BuildMoreApp(fields, nowMs).body;
        default:
            return _files[kind];
    }
}

Json CannedReplies::BuildInit(std::int64_t nowMs) const {
    const StandinOptions& o = _options;
    Json reply = _files[Init];
    Json& data = reply["data"];
    data["time"] = nowMs;

    if (o.maintenance != EMaintenance::None) {
        std::int64_t start = 0;
        std::int64_t end = 0;
        // Measured from the same nowMs as data.time: at 10,000,000, Now runs from 6,400,000 to
        // 13,600,000, while StartNow and EndNow put one edge exactly on it.
        switch (o.maintenance) {
            case EMaintenance::Now:
                start = nowMs - HOUR_MS, end = nowMs + HOUR_MS;
                break;
            case EMaintenance::Past:
                start = nowMs - 2 * HOUR_MS, end = nowMs - HOUR_MS;
                break;
            case EMaintenance::Future:
                start = nowMs + HOUR_MS, end = nowMs + 2 * HOUR_MS;
                break;
            case EMaintenance::StartNow:
                start = nowMs, end = nowMs + HOUR_MS;
                break;
            case EMaintenance::EndNow:
                start = nowMs - HOUR_MS, end = nowMs;
                break;
            case EMaintenance::None:
                break;
        }
        // Set for past and future windows too, so only the dates tell them from a running one.
        data["init"]["maintenance"] = 1;
        data["init"]["maintenance_info"]["start_date"] = start;
        data["init"]["maintenance_info"]["end_date"] = end;
    }
    if (o.forceUpdate == EForceUpdate::Both || o.forceUpdate == EForceUpdate::Code) {
        data["init"]["force_code"] = FORCE_CODE;
    }
    if (o.forceUpdate == EForceUpdate::Both || o.forceUpdate == EForceUpdate::Version) {
        data["init"]["force_version"] = FORCE_VERSION;
    }
    if (o.noticeInterval) data["init"]["notice_info"]["interval"] = *o.noticeInterval;
    if (o.resetPopup) data["init"]["reset_popup"] = *o.resetPopup;
    if (o.eventInterval || o.fixDate) {
        ForEachEntry(data["init"], "event_info", [&](Json& event) {
            if (o.eventInterval) event["interval"] = *o.eventInterval;
            if (o.fixDate) event["fix_date"] = *o.fixDate;
        });
    }
    // popup lies directly in data, beside init.
    if (o.fixDate) ForEachEntry(data, "popup", [&](Json& popup) { popup["fix_date"] = *o.fixDate; });
    if (o.ownPackage) {
        ForFirstEntry(data, "apps", [&](Json& app) { app["package_name"] = o.package; });
        ForFirstEntry(data, "popup", [&](Json& popup) { popup["package_name"] = o.package; });
    }
    return reply;
}

// Checks the fields, rebuilds the full list, cuts the page out of it and then trims the banners.
// With --pages the list's length depends on count, so a client must keep count the same between
// pages: for 2 pages, count 4 makes 8 rows but count 2 only 4.
CannedReply CannedReplies::BuildMoreApp(const FormFields& fields, std::int64_t nowMs) const {
    auto badRequest = [](const std::string& why) {
        return CannedReply{400, Json{{"success", "false"}, {"data", why}}};
    };
    const std::string* countText = FindField(fields, "count");
    const std::string* lastKey = FindField(fields, "last_key");
    if (!countText || !lastKey) return badRequest("count and last_key are required");
    std::optional<std::size_t> count = ParseIndex(*countText);
    // The cap keeps --pages from building a list of any size a request asks for.
    if (!count || *count == 0 || *count > MAX_PAGE_COUNT) {
        return badRequest("count must be a whole number from 1 to " + std::to_string(MAX_PAGE_COUNT));
    }

    const StandinOptions& o = _options;
    CannedReply reply{200, _files[MoreApp]};
    Json& data = reply.body["data"];
    data["time"] = nowMs;

    Json pool = data.contains("apps") && data["apps"].is_array() ? data["apps"] : Json::array();
    std::vector<Json> list;
    if (o.pages && !pool.empty()) {
        // Repeats of the data's apps get fresh keys and package names, so rows named after their
        // package stay distinct and the cursor finds exactly one row.
        std::size_t total = static_cast<std::size_t>(*o.pages) * *count;
        for (std::size_t i = 0; i < total; ++i) {
            Json entry = pool[i % pool.size()];
            // Round 1 keeps the data's own values. With 3 apps, i = 3 starts round 2 and its key
            // ends in "-2"; i = 6 ends in "-3".
            std::size_t round = i / pool.size() + 1;
            if (round > 1 && entry.is_object()) {
                std::string suffix = std::to_string(round);
                entry["tbl_key"] = TextOf(entry.value("tbl_key", Json(""))) + "-" + suffix;
                entry["package_name"] = TextOf(entry.value("package_name", Json(""))) + "." + suffix;
                entry["ad_name"] = TextOf(entry.value("ad_name", Json(""))) + " " + suffix;
            }
            if (entry.is_object()) entry["view_order"] = static_cast<std::int64_t>(i + 1);
            list.push_back(std::move(entry));
        }
    } else {
        list.assign(pool.begin(), pool.end());
    }
    // Done before the page is cut, so the changed row shows on the first page only.
    if (o.ownPackage && !list.empty() && list[0].is_object()) list[0]["package_name"] = o.package;

    std::size_t start = 0;
    if (*lastKey != "0") {
        // The cursor is the key of the last row already sent, so the page starts one past it.
        std::size_t i = 0;
        while (i < list.size() && !(list[i].is_object() && TextOf(list[i].value("tbl_key", Json(""))) == *lastKey)) ++i;
        if (i == list.size()) return badRequest("unknown last_key \"" + *lastKey + "\"");
        start = i + 1;
    }
    std::size_t end = std::min(list.size(), start + *count);
    Json page = Json::array();
    for (std::size_t i = start; i < end; ++i) page.push_back(list[i]);
    // Holds a key only while rows remain: 8 rows with count 4 give row 3's key, then an empty text
    // with rows 4 to 7.
    data["last_key"] = end < list.size() ? TextOf(list[end - 1].value("tbl_key", Json(""))) : std::string();
    data["apps"] = std::move(page);

    if (o.banners) {
        if (data.contains("banners") && data["banners"].is_array()) {
            // Cuts from the end and never adds: a limit of 5 leaves 2 banners at 2.
            Json& banners = data["banners"];
            while (banners.size() > static_cast<std::size_t>(*o.banners)) banners.erase(banners.size() - 1);
        }
        if (*o.banners == 0) data["use_banner"] = 0;
    }
    if (o.ownPackage) ForFirstEntry(data, "banners", [&](Json& banner) { banner["package_name"] = o.package; });
    return reply;
}

// The order counts: "success" can still be omitted after it is set, and the base goes in last, so
// it also reaches text an option wrote. A path may find nothing here, as a later page can be
// shorter than the one Load checked.
void CannedReplies::Finish(EKind kind, Json& body, std::string_view base) const {
    if (_options.successFalse) body["success"] = "false";
    for (const std::vector<std::string>& path : _omit[kind]) EraseJsonPath(body, path);
    SubstituteBase(body, base);
}

}  // namespace ServiceStandin
