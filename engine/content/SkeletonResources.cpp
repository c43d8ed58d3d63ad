#include "engine/content/SkeletonResources.h"

#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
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
    return std::const_pointer_cast<SkeletonData>(result.data);
}

}  // namespace

void RegisterSkeletonResources() { Resources::RegisterLoader<SkeletonData>("skeleton", ".json", ReadSkeleton); }

void UseAssetsFolderForSkeletons() {
    if (!Resources::root().empty()) SkeletonDataLibrary::SetRoot(Resources::root());
}

}  // namespace Engine
