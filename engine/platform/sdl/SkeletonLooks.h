#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonLook.h"

namespace Engine {

class Transform;

// The scene skeletons' slots as draw items, so the painter can slot them into each camera's
// drawing order by their sorting order, depth and place in the hierarchy like any renderer. A
// region's picture is looked up by its name; a region without one shows as a placeholder box in a
// colour of its own, labelled with the region's name where names are shown.
class SkeletonLooks {
public:
    using PictureResolver = std::function<std::shared_ptr<Sprite>(std::string_view regionName)>;
    // How region names become pictures (default: none, every region is a placeholder).
    static void SetPictureResolver(PictureResolver resolver);
    // Whether boxes of regions without a picture carry the region's name (default: yes; the game
    // shows names in debug runs only).
    static void ShowRegionNames(bool show);

    // The visible skeletons of the loaded scenes, back to front within each skeleton. Items of one
    // skeleton are contiguous and share its sorting data.
    const DrawList& Build();
    const DrawList& list() const { return _list; }
    // The object each item belongs to (parallel to list().items).
    const Transform* OwnerOf(std::uint32_t item) const { return _owners[item]; }

private:
    void Visit(Transform* transform);
    const SpritePlaceholder& PlaceholderFor(std::string_view regionName);

    DrawList _list;
    std::vector<const Transform*> _owners;
    std::vector<SkeletonDrawItem> _look;
    std::map<std::string, SpritePlaceholder, std::less<>> _placeholders;
    int _namesVersion = 0;
    std::vector<std::shared_ptr<Sprite>> _pictures;  // kept alive for the frame
};

}  // namespace Engine
