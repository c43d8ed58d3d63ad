// The clip manifest (clips.json), parsed and read as the content glue does.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/ClipManifest.h"
#include "fuzz/FuzzSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const nlohmann::json table = nlohmann::json::parse(Fuzz::Text(data, size), nullptr, false, true);
    if (table.is_discarded()) return 0;
    std::vector<std::string> errors;
    const Engine::ClipManifest manifest = Engine::ClipManifest::Read(table, "clips.json", errors);
    manifest.Find("bgm_home");
    return 0;
}
