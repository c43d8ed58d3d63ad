#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace Engine {

struct AssetCheckReport {
    int scenes = 0;
    int prefabs = 0;
    std::vector<std::string> faults;  // "file: object path: what"
};

// Reads and checks every scene and prefab file under the assets folder (no object is built), and
// every registered component field for a value codec. Installs the assets folder if needed.
AssetCheckReport CheckAssets(const std::string& assetsDir);
// `hospital --check-assets`: prints each fault and a summary to `out`; 0 when there is none, 1 otherwise.
int RunAssetCheck(const std::string& assetsDir, std::FILE* out);

}  // namespace Engine
