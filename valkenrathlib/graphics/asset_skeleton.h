#pragma once
// The skeleton table: the bones of a model in order, each with its matrix,
// parent and name, and the bone palette (every matrix as 3 rows of 4) that
// the skinning effects load. The asset readers fill it; the actors and the
// animated objects look bones up by name in it.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

struct SAssetBone
{
    static constexpr std::size_t NAME_SIZE = 32;
    static constexpr std::uint8_t NO_PARENT = 255;

    // 4 rows of 3.
    std::array<float, 12> m_Matrix = {};
    std::uint8_t m_Parent = 0;
    // At most 31 bytes and a terminator.
    char m_Name[NAME_SIZE] = {};

    void SetName(std::string_view name);
};

class CAssetSkeleton
{
public:
    explicit CAssetSkeleton(std::vector<SAssetBone> bones);

    // Every parent is NO_PARENT or the index of an earlier bone.
    static bool HasOrderedParents(const std::vector<SAssetBone>& bones);
    static void MakeRootOnly(std::vector<SAssetBone>& bones);

    int GetBoneCount() const { return static_cast<int>(m_Bones.size()); }
    const std::vector<SAssetBone>& GetBones() const { return m_Bones; }
    // Twelve floats per bone: element (r, c) of a bone's 3 x 4 form is
    // element (c, r) of its 4 x 3 matrix.
    const std::vector<float>& GetPalette() const { return m_Palette; }
    const char* GetBoneName(int bone) const;
    // The index of the bone of exactly that name, or -1.
    int FindBone(std::string_view name) const;

private:
    std::vector<SAssetBone> m_Bones;
    std::vector<float> m_Palette;
};

// The bone of that name in the skeleton; -1 without a skeleton or such a bone.
int FindBone(const CAssetSkeleton* skeleton, std::string_view name);
