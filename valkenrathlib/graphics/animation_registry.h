#pragma once
// The animation instances of skeletal meshes and the registry that holds
// them. Each mesh object of a type with a skeleton owns one instance: the
// bone matrices of that object, sized by the skeleton. The registry, one per
// application, lists every instance, the ones that currently animate (enabled
// and playing an animation), and the animation entries by name.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CAssetSkeleton;
class CAnimationRegistry;

// What an animation definition finds by name; its contents belong to the
// animation code that plays instances.
struct SAnimationEntry
{
    std::string m_Name;
};

class CAnimationInstance
{
public:
    CAnimationInstance(CAnimationRegistry& registry, const CAssetSkeleton* skeleton);

    CAnimationRegistry& GetRegistry() const { return m_Registry; }
    const CAssetSkeleton* GetSkeleton() const { return m_Skeleton; }
    const SAnimationEntry* GetAnimation() const { return m_Animation; }
    // Keeps the registry's active list in step, as enabling does.
    void SetAnimation(const SAnimationEntry* animation);
    bool IsEnabled() const { return m_Enabled; }
    void SetEnabledFlag(bool enabled) { m_Enabled = enabled; }
    // Puts the instance on or takes it off the active list after a change from wasActive.
    void UpdateActive(bool wasActive);
    bool IsActive() const { return m_Enabled && m_Animation != nullptr; }
    double GetRate() const { return m_Rate; }
    // Sixteen floats per bone.
    std::vector<float>& GetFirstMatrices() { return m_FirstMatrices; }
    std::vector<float>& GetSecondMatrices() { return m_SecondMatrices; }

private:
    CAnimationRegistry& m_Registry;
    const CAssetSkeleton* m_Skeleton;
    const SAnimationEntry* m_Animation = nullptr;
    std::vector<float> m_FirstMatrices;
    std::vector<float> m_SecondMatrices;
    double m_Rate = 1.0;
    bool m_Enabled = true;
};

class CAnimationRegistry
{
public:
    CAnimationRegistry() = default;
    CAnimationRegistry(const CAnimationRegistry&) = delete;
    CAnimationRegistry& operator=(const CAnimationRegistry&) = delete;

    const std::vector<CAnimationInstance*>& GetInstances() const { return m_Instances; }
    const std::vector<CAnimationInstance*>& GetActiveInstances() const { return m_ActiveInstances; }
    std::vector<CAnimationInstance*>& Instances() { return m_Instances; }
    std::vector<CAnimationInstance*>& ActiveInstances() { return m_ActiveInstances; }
    // The entry of the name, or null.
    const SAnimationEntry* Find(const std::string& name) const;
    // The registry keeps the entry; a name already held is replaced.
    void AddEntry(SAnimationEntry entry);

    // Empties the name table and both lists; the instances stay with their owners.
    void Free();

private:
    std::vector<CAnimationInstance*> m_Instances;
    std::vector<CAnimationInstance*> m_ActiveInstances;
    std::unordered_map<std::string, SAnimationEntry> m_Entries;
};

// The entry that the registry holds for the name; null without one.
const SAnimationEntry* FindAnimationEntry(const std::string& name, const CAnimationRegistry* registry);
// A new instance for the skeleton, listed in the registry; the caller owns it.
CAnimationInstance* CreateAnimationInstance(CAnimationRegistry& registry, const CAssetSkeleton* skeleton);
// Takes the instance out of the registry's lists and deletes it; null does nothing.
void DestroyAnimationInstance(CAnimationInstance* instance);
// Sets the instance's enabled flag and keeps the active list in step; an
// instance that stops being active gives its place to the last active one.
void SetAnimationInstanceEnabled(CAnimationInstance* instance, bool enabled);
void FreeAnimationRegistry(CAnimationRegistry& registry);
