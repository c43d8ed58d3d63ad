#pragma once

namespace Engine {

// Skeleton data as a resource, kind "skeleton" (SkeletonData), from `name.json` in the skeleton
// export layout: the same file a SkeletonAnimation names by its skeletonDataAsset path. Data read
// through either road is shared with the skeleton library, so one file is parsed once.
void RegisterSkeletonResources();

// Points the skeleton library at the assets folder resources come from, so that the skeleton
// components' asset paths stay inside it.
void UseAssetsFolderForSkeletons();

}  // namespace Engine
