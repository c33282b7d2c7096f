/*
 * Checks the bone table of a skeleton and the registry that lists animation instances. The
 * registry keeps one list of its instances and a second of the active ones, those that are enabled
 * and have an animation. Instances are created against a registry and a skeleton, then move in and
 * out of the active list as they are enabled, disabled or destroyed. The order of that list is
 * part of what is checked, since disabling and destroying close the gap in different ways.
 */
#include "graphics/animation_registry.h"
#include "graphics/asset_skeleton.h"

#include <gtest/gtest.h>

namespace
{
CAssetSkeleton OneRootBone()
{
    SAssetBone bone;
    bone.SetName("Root");
    bone.m_Parent = SAssetBone::NO_PARENT;
    for (int i = 0; i < 12; ++i)
        bone.m_Matrix[static_cast<std::size_t>(i)] = static_cast<float>(i + 1);
    return CAssetSkeleton({bone});
}

// One root bone: count 1, parent "none", the matrix the record's transposed.
TEST(SkeletonTable, OneRootBone)
{
    const CAssetSkeleton skeleton = OneRootBone();
    ASSERT_EQ(skeleton.GetBoneCount(), 1);
    EXPECT_EQ(skeleton.GetBones()[0].m_Parent, 255);
    // The record holds four rows of three, 1 2 3 first. The palette reads it by columns, so its
    // first row is 1, 4, 7, 10.
    EXPECT_EQ(skeleton.GetPalette(), (std::vector<float>{1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12}));
    EXPECT_EQ(FindBone(&skeleton, "Root"), 0);
    EXPECT_EQ(FindBone(&skeleton, "root"), -1);
    const CAssetSkeleton empty({});
    EXPECT_EQ(FindBone(&empty, "Root"), -1);
}

// A name of 40 bytes keeps 31 and its terminator.
TEST(SkeletonTable, BoneNamesAreBounded)
{
    SAssetBone bone;
    bone.SetName(std::string(40, 'x'));
    EXPECT_EQ(std::string(bone.m_Name), std::string(31, 'x'));
}

// Owns the registry, the skeleton and the animation the instances point to, and destroys whatever
// is still listed after each test.
class AnimationRegistryTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The loop runs over a copy because each destroy takes the instance out of the registry's
        // own list, which would upset a loop over it.
        for (CAnimationInstance* instance : std::vector<CAnimationInstance*>(m_Registry.GetInstances()))
            DestroyAnimationInstance(instance);
    }

    CAnimationInstance* Make() { return CreateAnimationInstance(m_Registry, &m_Skeleton); }

    CAssetSkeleton m_Skeleton = OneRootBone();
    CAnimationRegistry m_Registry;
    SAnimationEntry m_Walk{"walk"};
};

TEST_F(AnimationRegistryTest, NewInstanceIsListedEnabledAndIdle)
{
    CAnimationInstance* instance = Make();
    EXPECT_EQ(m_Registry.GetInstances(), (std::vector<CAnimationInstance*>{instance}));
    EXPECT_TRUE(m_Registry.GetActiveInstances().empty());
    EXPECT_TRUE(instance->IsEnabled());
    EXPECT_EQ(instance->GetAnimation(), nullptr);
    EXPECT_EQ(instance->GetRate(), 1.0);
    // One bone gives 16 elements here, against 12 in the skeleton's palette.
    EXPECT_EQ(instance->GetFirstMatrices().size(), 16u);
    EXPECT_EQ(instance->GetSecondMatrices().size(), 16u);
    DestroyAnimationInstance(nullptr);
}

// Without an animation an instance is never active, enabled or not.
TEST_F(AnimationRegistryTest, InstanceWithoutAnimationNeverActive)
{
    CAnimationInstance* instance = Make();
    SetAnimationInstanceEnabled(instance, false);
    EXPECT_FALSE(instance->IsEnabled());
    EXPECT_TRUE(m_Registry.GetActiveInstances().empty());
    SetAnimationInstanceEnabled(instance, true);
    EXPECT_TRUE(m_Registry.GetActiveInstances().empty());
    SetAnimationInstanceEnabled(nullptr, true);
}

// Disabling the first of three active instances moves the last into its place.
TEST_F(AnimationRegistryTest, DisablingSwapsInTheLastActive)
{
    CAnimationInstance* a = Make();
    CAnimationInstance* b = Make();
    CAnimationInstance* c = Make();
    for (CAnimationInstance* instance : {a, b, c})
        instance->SetAnimation(&m_Walk);
    ASSERT_EQ(m_Registry.GetActiveInstances(), (std::vector<CAnimationInstance*>{a, b, c}));
    SetAnimationInstanceEnabled(a, false);
    EXPECT_EQ(m_Registry.GetActiveInstances(), (std::vector<CAnimationInstance*>{c, b}));
    // The same flag again changes nothing.
    SetAnimationInstanceEnabled(a, false);
    // b is already enabled and listed; a second entry for it would make the list c, b, b.
    SetAnimationInstanceEnabled(b, true);
    EXPECT_EQ(m_Registry.GetActiveInstances(), (std::vector<CAnimationInstance*>{c, b}));
    // An instance enabled again goes to the end and doesn't get its old place back.
    SetAnimationInstanceEnabled(a, true);
    EXPECT_EQ(m_Registry.GetActiveInstances(), (std::vector<CAnimationInstance*>{c, b, a}));

    // Destroying keeps the order of both lists.
    DestroyAnimationInstance(c);
    // From c, b, a the active list becomes b, a. Moving the last entry into the gap, as disabling
    // does, would give a, b.
    EXPECT_EQ(m_Registry.GetInstances(), (std::vector<CAnimationInstance*>{a, b}));
    EXPECT_EQ(m_Registry.GetActiveInstances(), (std::vector<CAnimationInstance*>{b, a}));
}

TEST_F(AnimationRegistryTest, EntriesAreFoundByName)
{
    EXPECT_EQ(FindAnimationEntry("walk", &m_Registry), nullptr);
    EXPECT_EQ(FindAnimationEntry("walk", nullptr), nullptr);
    m_Registry.AddEntry({"walk"});
    ASSERT_NE(FindAnimationEntry("walk", &m_Registry), nullptr);
    EXPECT_EQ(FindAnimationEntry("Walk", &m_Registry), nullptr);
    CAnimationInstance* instance = Make();
    // Freeing empties the entries and the instance list but leaves the instances alive. TearDown
    // then finds nothing to destroy, so the test must delete its instance itself.
    FreeAnimationRegistry(m_Registry);
    EXPECT_EQ(FindAnimationEntry("walk", &m_Registry), nullptr);
    EXPECT_TRUE(m_Registry.GetInstances().empty());
    // The instances stay with their owners.
    delete instance;
}
} // namespace
