// The skeleton table.

#include "graphics/asset_skeleton.h"

#include <algorithm>
#include <cstring>

void SAssetBone::SetName(std::string_view name)
{
    // A name of 40 bytes keeps its first 31, which leaves the last byte of the array for the
    // terminator.
    const std::size_t length = std::min(name.size(), NAME_SIZE - 1);
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (length > 0)
        std::memcpy(m_Name, name.data(), length);
    m_Name[length] = '\0';
}

CAssetSkeleton::CAssetSkeleton(std::vector<SAssetBone> bones) : m_Bones(std::move(bones))
{
    m_Palette.reserve(m_Bones.size() * 12);
    // Each matrix is transposed on the way in: row 1, column 2 reads m_Matrix[7] and lands at
    // float 6 of that bone's twelve.
    for (const SAssetBone& bone : m_Bones)
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                m_Palette.push_back(bone.m_Matrix[static_cast<std::size_t>(column * 3 + row)]);
}

bool CAssetSkeleton::HasOrderedParents(const std::vector<SAssetBone>& bones)
{
    // A bone that names itself as parent fails too.
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].m_Parent != SAssetBone::NO_PARENT && bones[i].m_Parent >= i)
            return false;
    return true;
}

void CAssetSkeleton::MakeRootOnly(std::vector<SAssetBone>& bones)
{
    for (SAssetBone& bone : bones)
        bone.m_Parent = SAssetBone::NO_PARENT;
}

const char* CAssetSkeleton::GetBoneName(int bone) const
{
    return bone >= 0 && bone < GetBoneCount() ? m_Bones[static_cast<std::size_t>(bone)].m_Name : nullptr;
}

int CAssetSkeleton::FindBone(std::string_view name) const
{
    // When two bones share a name, the lower index wins.
    for (std::size_t i = 0; i < m_Bones.size(); ++i)
        if (name == m_Bones[i].m_Name)
            return static_cast<int>(i);
    return -1;
}

int FindBone(const CAssetSkeleton* skeleton, std::string_view name)
{
    return skeleton == nullptr ? -1 : skeleton->FindBone(name);
}
