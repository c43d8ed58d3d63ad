#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/service_standin/FormBody.h"
#include "devtools/service_standin/StandinOptions.h"

namespace ServiceStandin {

// Ordered so replies keep the member order of the data files, which keeps them readable in logs.
using Json = nlohmann::ordered_json;

inline constexpr std::string_view INIT_PATH = "/rpc/mobile/mirafu/main/init/v2/";
inline constexpr std::string_view MORE_APP_PATH = "/rpc/mobile/mirafu/main/more_app/v2/";
inline constexpr std::string_view REVIEW_PATH = "/rpc/mobile/mirafu/main/review";
inline constexpr std::string_view LOG_SHOW_PATH = "/rpc/mobile/advertise/show";
inline constexpr std::string_view LOG_CLICK_PATH = "/rpc/mobile/advertise/click";
inline constexpr std::string_view LOG_EVENT_PATH = "/rpc/mobile/advertise/event";

// Written in the data files where the stand-in's own address belongs.
inline constexpr std::string_view BASE_MARK = "{BASE}";

struct CannedReply {
    int status = 200;
    Json body;
};

// The JSON replies of the protocol's paths, read once from the data directory and shaped per
// request by the reply switches of the command line.
class CannedReplies {
public:
    // Reads init.json, more_app.json, review.json and log.json and checks that every --omit path
    // names a member, so a misspelt path fails at start rather than silently omitting nothing.
    static std::optional<CannedReplies> Load(const StandinOptions& options, std::string& error);

    // nullopt when path is not one of the protocol's paths.
    std::optional<CannedReply> Answer(std::string_view path, const FormFields& fields, std::int64_t nowMs,
                                      std::string_view base) const;

private:
    enum EKind { Init, MoreApp, Review, Log, KIND_COUNT };

    Json BuildInit(std::int64_t nowMs) const;
    CannedReply BuildMoreApp(const FormFields& fields, std::int64_t nowMs) const;
    Json BuildFor(EKind kind, const FormFields& fields, std::int64_t nowMs) const;
    void Finish(EKind kind, Json& body, std::string_view base) const;

    StandinOptions _options;
    std::array<Json, KIND_COUNT> _files;
    std::array<std::vector<std::vector<std::string>>, KIND_COUNT> _omit;
};

// Replaces every "{BASE}" inside the text values of value.
void SubstituteBase(Json& value, std::string_view base);

// Removes the member (or array entry, by index) at the dotted path; false when there is none.
bool EraseJsonPath(Json& value, const std::vector<std::string>& segments);

}  // namespace ServiceStandin
