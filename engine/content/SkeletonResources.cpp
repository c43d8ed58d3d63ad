/*
 * Connects skeleton files and region pictures to the resource system. ReadSkeleton parses a file
 * and, if it lies in the assets folder, also adds it to the skeleton library, so components naming
 * that path get the same data. FindRegionPicture keeps its own cache by region name and drops it
 * when the assets root changes.
 */
#include "engine/content/SkeletonResources.h"

#include <map>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonDataLibrary.h"
#include "engine/skeleton/SkeletonJson.h"

namespace Engine {

namespace {

std::shared_ptr<SkeletonData> ReadSkeleton(const ResourceData& d) {
    SkeletonLoadResult result = SkeletonJson::ReadText(d.bytes, d.file);
    if (!result) {
        Debug::LogError(result.error);
        return nullptr;
    }
    // Bundle asset names are no asset paths; only files of the assets folder are shared.
    if (d.fromAssetsFolder()) SkeletonDataLibrary::Add(d.path, result.data);
    // The loader must return a non-const pointer, but the object is the one the library shares, so
    // a change made through it shows everywhere.
    return std::const_pointer_cast<SkeletonData>(result.data);
}

struct RegionPictures {
    std::string root;  // the assets folder the names were looked up in
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> byName;
};

RegionPictures& Regions() {
    static RegionPictures regions;
    return regions;
}

}  // namespace

void RegisterSkeletonResources() { Resources::RegisterLoader<SkeletonData>("skeleton", ".json", ReadSkeleton); }

void UseAssetsFolderForSkeletons() {
    if (!Resources::root().empty()) SkeletonDataLibrary::SetRoot(Resources::root());
}

std::shared_ptr<Sprite> FindRegionPicture(std::string_view regionName) {
    RegionPictures& regions = Regions();
    if (regions.root != Resources::root()) {
        regions.byName.clear();
        regions.root = Resources::root();
    }
    auto it = regions.byName.find(regionName);
    if (it == regions.byName.end()) {
        const std::string name(regionName);
        // A null result is stored as well, so a missing picture is looked up only once.
        it = regions.byName.emplace(name, Resources::Load<Sprite>(name)).first;
    }
    return it->second;
}

void ForgetRegionPictures() {
    Regions().byName.clear();
    Regions().root.clear();
}

}  // namespace Engine
