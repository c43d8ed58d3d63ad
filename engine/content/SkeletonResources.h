#pragma once

#include <memory>
#include <string_view>

namespace Engine {

class Sprite;

// Skeleton data as a resource, kind "skeleton" (SkeletonData), from `name.json` in the skeleton
// export layout: the same file a SkeletonAnimation names by its skeletonDataAsset path. Data read
// through either road is shared with the skeleton library, so one file is parsed once.
void RegisterSkeletonResources();

// Points the skeleton library at the assets folder resources come from, so that the skeleton
// components' asset paths stay inside it.
void UseAssetsFolderForSkeletons();

// The picture of a skeleton region, by its name: a picture or look named so at the top of the
// assets folder (placeholders.json lists the regions' looks). Null when there is none; a drawer
// then shows its own box. Asked for every region every frame, so found and missing names are both
// remembered until the engine resets.
std::shared_ptr<Sprite> FindRegionPicture(std::string_view regionName);
void ForgetRegionPictures();

}  // namespace Engine
