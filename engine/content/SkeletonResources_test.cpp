/*
 * Checks that skeleton files load as resources, that components and resources share the parsed
 * data, and that regions find their pictures by name. The tests approach the skeleton library from
 * both sides: once after Resources has loaded the file, and once with the component asking first.
 * The expected values come from the test assets.
 */
#include "engine/content/SkeletonResources.h"

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/content/ContentTest.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonDataLibrary.h"

namespace Engine::ContentTesting {
namespace {

class SkeletonResourcesTest : public ContentTest {};

TEST_F(SkeletonResourcesTest, SkeletonDataByResourcePath) {
    auto nurse = Resources::Load<SkeletonData>("Skeletons/nurse");
    ASSERT_TRUE(nurse);
    EXPECT_EQ(nurse->name, "nurse");
    // Asserted, not just expected, because the next line dereferences the result.
    ASSERT_TRUE(nurse->FindAnimation("idle"));
    EXPECT_FLOAT_EQ(nurse->FindAnimation("idle")->duration, 1.5f);
    EXPECT_EQ(nurse->FindBoneIndex("hand"), 1);

    // Two ways to fail: a path with no skeleton, and a file that exists but has faulty content,
    // which must also be named in the log.
    EXPECT_FALSE(Resources::Load<SkeletonData>("Skeletons/nobody"));
    EXPECT_FALSE(Resources::Load<SkeletonData>("Skeletons/broken_bones"));
    EXPECT_TRUE(LoggedContaining("broken_bones"));
}

TEST_F(SkeletonResourcesTest, ComponentsNamingTheSamePathShareTheData) {
    auto nurse = Resources::Load<SkeletonData>("Skeletons/nurse");
    auto* skeleton = GameObject::Create("Nurse")->AddComponent<SkeletonAnimation>();
    skeleton->SetSkeletonDataAsset("Skeletons/nurse");
    // Compares addresses: equal content in a second copy would not pass.
    EXPECT_EQ(&skeleton->skeletonData(), nurse.get());
}

TEST_F(SkeletonResourcesTest, ComponentPathsAreReadFromTheAssetsFolder) {
    // Nothing has loaded the file through the resources yet: the library finds it on its own.
    auto* skeleton = GameObject::Create("Nurse")->AddComponent<SkeletonAnimation>();
    skeleton->SetSkeletonDataAsset("Skeletons/nurse");
    EXPECT_TRUE(skeleton->valid());
    EXPECT_FLOAT_EQ(skeleton->GetAnimationDuration("idle"), 1.5f);
}

// One region name and what its lookup should give; painted matters only when found is true.
struct RegionCase {
    const char* name;
    const char* region;
    bool found;
    bool painted;  // a glyph look's pixels, else a box the backend draws
    friend void PrintTo(const RegionCase& c, std::ostream* os) { *os << c.name; }
};

TEST_F(SkeletonResourcesTest, RegionsFindTheirLooksByName) {
    const RegionCase cases[] = {
        {"a glyph look", "nurse_hand", true, true},
        {"a box look", "nurse_cap", true, false},
        {"a region nothing describes", "nurse_leg", false, false},
    };
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto picture = FindRegionPicture(c.region);
        ASSERT_EQ(picture != nullptr, c.found);
        // The second call is answered from the cache, and for a missing region that answer must
        // again be null.
        EXPECT_EQ(FindRegionPicture(c.region), picture) << "asked every frame: the same answer";
        // The null case is fully checked by now, and the lines below dereference the picture.
        if (!picture) continue;
        EXPECT_EQ(picture->texture() != nullptr, c.painted);
        EXPECT_EQ(picture->name, c.region);
    }
}

}  // namespace
}  // namespace Engine::ContentTesting
