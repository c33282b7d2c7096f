// Animation instances and their registry.

#include "graphics/animation_registry.h"

#include "graphics/asset_skeleton.h"

#include <algorithm>

namespace
{
// Keeps animation entries by name, along with one list of all instances and one of the active
// ones. UpdateActive moves an instance in or out of the active list by comparing its state before
// and after a change, so whoever changes the animation or the enabled flag must record the old
// state first. Instances are created and destroyed through the free functions, which keep the
// lists in step.
constexpr std::size_t FLOATS_PER_BONE_MATRIX = 16;

std::size_t BoneMatrixFloats(const CAssetSkeleton* skeleton)
{
    // No skeleton means no matrices; 3 bones need 3 x 16 = 48 floats.
    const int bones = skeleton == nullptr ? 0 : skeleton->GetBoneCount();
    return static_cast<std::size_t>(std::max(bones, 0)) * FLOATS_PER_BONE_MATRIX;
}

// Removes the first occurrence, keeping the order of the rest.
void EraseInOrder(std::vector<CAnimationInstance*>& list, CAnimationInstance* instance)
{
    const auto found = std::find(list.begin(), list.end(), instance);
    if (found != list.end())
        list.erase(found);
}
} // namespace

CAnimationInstance::CAnimationInstance(CAnimationRegistry& registry, const CAssetSkeleton* skeleton)
    : m_Registry(registry), m_Skeleton(skeleton), m_FirstMatrices(BoneMatrixFloats(skeleton)),
      m_SecondMatrices(BoneMatrixFloats(skeleton))
{
}

void CAnimationInstance::SetAnimation(const SAnimationEntry* animation)
{
    const bool wasActive = IsActive();
    m_Animation = animation;
    UpdateActive(wasActive);
}

void CAnimationInstance::UpdateActive(bool wasActive)
{
    if (wasActive == IsActive())
        return;
    std::vector<CAnimationInstance*>& active = m_Registry.ActiveInstances();
    if (IsActive())
    {
        active.push_back(this);
        return;
    }
    // The last entry fills the gap, so nothing is shifted but the order changes: removing B from
    // A, B, C, D leaves A, D, C.
    const auto found = std::find(active.begin(), active.end(), this);
    if (found == active.end())
        return;
    *found = active.back();
    active.pop_back();
}

const SAnimationEntry* CAnimationRegistry::Find(const std::string& name) const
{
    const auto found = m_Entries.find(name);
    return found == m_Entries.end() ? nullptr : &found->second;
}

void CAnimationRegistry::AddEntry(SAnimationEntry entry)
{
    // The key is a separate copy, so the stored entry keeps its own name when it is moved in.
    std::string name = entry.m_Name;
    m_Entries[std::move(name)] = std::move(entry);
}

void CAnimationRegistry::Free()
{
    m_Entries.clear();
    m_ActiveInstances.clear();
    m_ActiveInstances.shrink_to_fit();
    // The list holds plain pointers, so clearing it destroys no instance. DestroyAnimationInstance
    // still works afterwards, since it tolerates an instance missing from the lists, but the
    // registry object must still exist.
    m_Instances.clear();
    m_Instances.shrink_to_fit();
}

const SAnimationEntry* FindAnimationEntry(const std::string& name, const CAnimationRegistry* registry)
{
    return registry == nullptr ? nullptr : registry->Find(name);
}

CAnimationInstance* CreateAnimationInstance(CAnimationRegistry& registry, const CAssetSkeleton* skeleton)
{
    auto* instance = new CAnimationInstance(registry, skeleton);
    registry.Instances().push_back(instance);
    return instance;
}

void DestroyAnimationInstance(CAnimationInstance* instance)
{
    if (instance == nullptr)
        return;
    CAnimationRegistry& registry = instance->GetRegistry();
    // Both lists must let go of the pointer before the instance is deleted.
    EraseInOrder(registry.Instances(), instance);
    EraseInOrder(registry.ActiveInstances(), instance);
    delete instance;
}

void SetAnimationInstanceEnabled(CAnimationInstance* instance, bool enabled)
{
    if (instance == nullptr || instance->IsEnabled() == enabled)
        return;
    const bool wasActive = instance->IsActive();
    instance->SetEnabledFlag(enabled);
    instance->UpdateActive(wasActive);
}

void FreeAnimationRegistry(CAnimationRegistry& registry) { registry.Free(); }
