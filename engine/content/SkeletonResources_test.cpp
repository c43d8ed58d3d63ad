#include "engine/content/SkeletonResources.h"

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/content/ContentTest.h"
#include "engine/core/GameObject.h"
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
    ASSERT_TRUE(nurse->FindAnimation("idle"));
    EXPECT_FLOAT_EQ(nurse->FindAnimation("idle")->duration, 1.5f);
    EXPECT_EQ(nurse->FindBoneIndex("hand"), 1);

    EXPECT_FALSE(Resources::Load<SkeletonData>("Skeletons/nobody"));
    EXPECT_FALSE(Resources::Load<SkeletonData>("Skeletons/broken_bones"));
    EXPECT_TRUE(LoggedContaining("broken_bones"));
}

TEST_F(SkeletonResourcesTest, ComponentsNamingTheSamePathShareTheData) {
    auto nurse = Resources::Load<SkeletonData>("Skeletons/nurse");
    auto* skeleton = GameObject::Create("Nurse")->AddComponent<SkeletonAnimation>();
    skeleton->SetSkeletonDataAsset("Skeletons/nurse");
    EXPECT_EQ(&skeleton->skeletonData(), nurse.get());
}

TEST_F(SkeletonResourcesTest, ComponentPathsAreReadFromTheAssetsFolder) {
    // Nothing has loaded the file through the resources yet: the library finds it on its own.
    auto* skeleton = GameObject::Create("Nurse")->AddComponent<SkeletonAnimation>();
    skeleton->SetSkeletonDataAsset("Skeletons/nurse");
    EXPECT_TRUE(skeleton->valid());
    EXPECT_FLOAT_EQ(skeleton->GetAnimationDuration("idle"), 1.5f);
}

}  // namespace
}  // namespace Engine::ContentTesting
