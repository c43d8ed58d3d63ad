#pragma once

#include <cstdio>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {

struct AssetCheckReport {
    int scenes = 0;
    int prefabs = 0;
    std::map<std::string, int> others;  // files of every other kind, by the kind's name ("skeleton": 1)
    std::vector<std::string> faults;    // "file: object path: what"
};

// A kind of file the game reads from the assets folder, as the checker reads it. Each module adds
// the kinds its loaders read; the checker gives a file to the first kind that claims it.
struct AssetFileKind {
    std::string name;    // one file of the kind, as the summary counts it: "skeleton"
    std::string plural;  // "skeletons"
    // By the file's path under the assets folder and, for a JSON file that reads, its document
    // (null otherwise).
    std::function<bool(const std::string& relative, const nlohmann::json* doc)> claims;
    // Every fault of the file, each naming it.
    std::function<std::vector<std::string>(const std::string& relative, const std::string& text)> check;
};
// A kind of the same name is replaced.
void AddAssetFileKind(AssetFileKind kind);

// The errors a loader logs while `load` runs, kept from the log: a check runs the game's own loader.
std::vector<std::string> ErrorsLoggedBy(const std::function<void()>& load);

// Reads and checks every file under the assets folder (no object is built): scenes and prefabs,
// every file a kind claims, every other JSON file for being JSON; and every registered component
// field for a value codec. Installs the assets folder if needed.
AssetCheckReport CheckAssets(const std::string& assetsDir);
// `hospital --check-assets`: prints each fault and a summary to `out`; 0 when there is none, 1 otherwise.
int RunAssetCheck(const std::string& assetsDir, std::FILE* out);

}  // namespace Engine
