#pragma once
// Skinned .x models as a frame hierarchy: frames with their local and
// combined matrices, mesh containers with materials, textures and skin
// information, and the allocator that builds both while the loader walks
// the file (read through Assimp). Skinning is done in software: every skinned
// container keeps its source vertices and writes the blend of its bones into
// a working mesh before it is drawn.

#include "graphics/animation_controller.h"
#include "graphics/mesh.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBaseTexture;
class CDevice;
class CShaderEffect;
class CTextureHandler;

// Up to four bones move a vertex; unused entries have weight 0.
struct SVertexInfluence
{
    static constexpr int COUNT = 4;
    std::array<std::uint16_t, COUNT> m_Bones = {};
    std::array<float, COUNT> m_Weights = {};
};

// The skin information of a mesh: its bones by frame name, each with the
// offset matrix from the mesh's space into the bone's, and the influences
// of every vertex (bone indices below the bone count).
struct SSkinInfo
{
    struct SBoneWeight
    {
        std::uint16_t m_Bone = 0;
        float m_Weight = 0.0f;
    };

    std::vector<std::string> m_BoneNames;
    std::vector<SMatrix> m_BoneOffsets;
    std::vector<SVertexInfluence> m_Influences;
    // Every influence of every vertex as the file lists them (bone by bone),
    // however many; the four above are the strongest of these.
    std::vector<std::vector<SBoneWeight>> m_WrittenInfluences;

    int GetNumBones() const { return static_cast<int>(m_BoneNames.size()); }
};

// A mesh as the loader hands it to the allocator.
struct SLoadedMesh
{
    std::vector<CMesh::SVertex> m_Vertices;
    std::vector<std::uint32_t> m_Indices;
    std::vector<CMesh::SAttributeRange> m_Attributes;
};

struct SSkinnedMeshContainer
{
    std::string m_Name;
    std::vector<SXMaterial> m_Materials;
    // Per material; not owned (the texture table holds them).
    std::vector<CBaseTexture*> m_Textures;
    // The slots the allocator took, released by the hierarchy's owner.
    std::vector<int> m_TextureSlots;
    // The mesh as loaded (kept for skinning) and the working mesh that is
    // drawn: the loaded mesh itself for a rigid container, a copy that the
    // skinning rewrites for a skinned one. The working mesh is null without
    // a device.
    SLoadedMesh m_Source;
    std::vector<CMesh::SVertex> m_Working;
    std::unique_ptr<CMesh> m_Mesh;
    std::vector<CMesh::SAttributeRange> m_AttributeTable;
    std::uint32_t m_AttributeGroupCount = 0;
    std::unique_ptr<SSkinInfo> m_SkinInfo;
    // Per bone, the combined matrix of the frame of its name (filled after loading).
    std::vector<const SMatrix*> m_BoneMatrixPointers;
    std::vector<SMatrix> m_BoneOffsets;
    bool m_SoftwareSkinning = false;
    std::unique_ptr<SSkinnedMeshContainer> m_Next;
};

struct SSkinnedFrame
{
    // Empty for a frame without a name.
    std::string m_Name;
    SMatrix m_Transformation;
    // Transformation x the parents' combined matrix.
    SMatrix m_Combined;
    std::unique_ptr<SSkinnedMeshContainer> m_MeshContainer;
    std::unique_ptr<SSkinnedFrame> m_Sibling;
    std::unique_ptr<SSkinnedFrame> m_FirstChild;
};

class CAllocateHierarchy
{
public:
    // The texture table and folder (with its final separator) are needed;
    // the effect and the device may be null.
    CAllocateHierarchy(CTextureHandler& textures, CShaderEffect* effect, CDevice* device, std::string folder);

    std::unique_ptr<SSkinnedFrame> CreateFrame(const std::string& name) const;
    // The container of the mesh with its materials (at least one, zeroed
    // when the mesh has none) and their textures; a skinned one is made
    // ready for software skinning.
    std::unique_ptr<SSkinnedMeshContainer> CreateMeshContainer(const std::string& name, SLoadedMesh mesh,
                                                               const std::vector<SXMaterial>& materials,
                                                               std::unique_ptr<SSkinInfo> skin);
    // The working mesh of a skinned container: a copy of the source, skinned
    // in software.
    void GenerateSkinnedMesh(SSkinnedMeshContainer& container) const;

    std::uint16_t GetTextTextureWidth() const { return m_TextTextureWidth; }
    std::uint16_t GetTextTextureHeight() const { return m_TextTextureHeight; }
    int GetDiffuseSlot() const { return m_DiffuseSlot; }
    int GetNormalSlot() const { return m_NormalSlot; }

    // The normal map's name for a texture path: its last nine characters
    // replaced by "normal" and its last four; empty for a shorter path.
    static std::string MakeNormalMapPath(const std::string& path);
    // Whether the software-skinning line was written in this run (tests reset it).
    static void ResetSoftwareSkinningNotice();

private:
    void LoadMaterialTexture(SSkinnedMeshContainer& container, std::size_t material);
    CBaseTexture* SlotTexture(int slot) const;

    std::uint16_t m_TextTextureWidth = 0;
    std::uint16_t m_TextTextureHeight = 0;
    CShaderEffect* m_Effect;
    CTextureHandler& m_Textures;
    CDevice* m_Device;
    int m_DiffuseSlot = -1;
    int m_NormalSlot = -1;
    std::string m_Folder;
};

// Models with more bones are refused.
inline constexpr int MAX_SKINNED_BONES = 256;

// Builds the hierarchy of a .x file through the allocator, with a
// controller of two tracks over its animation sets (the first on track 0)
// whose outputs are the frames. False, with the reason, for a file that
// cannot be read.
bool LoadMeshHierarchyFromX(const std::uint8_t* bytes, std::size_t length, CAllocateHierarchy& allocator,
                            std::unique_ptr<SSkinnedFrame>& root, std::unique_ptr<CAnimationController>& controller,
                            std::string& error);
// The animation sets of a .x file, in file order.
bool ReadAnimationSetsFromX(const std::uint8_t* bytes, std::size_t length, std::vector<TAnimationSet>& sets,
                            std::string& error);

// The whole file at the path of the virtual file system, when it has 1 to
// the most bytes; false, with the reason, otherwise.
bool ReadModelFile(const std::string& path, std::int64_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& error);
// The first frame of that name, depth first; null when there is none.
SSkinnedFrame* FindFrame(SSkinnedFrame* frame, const std::string& name);
// Combined matrices of the frame, its children and its siblings below the parent's.
void UpdateFrameMatrices(SSkinnedFrame* frame, const SMatrix& parent);
// Points every bone of every skinned container at the combined matrix of
// its frame; false at the first bone without a frame.
bool SetupBoneMatrixPointers(SSkinnedFrame* root);
// Destination vertex i = the influences' weighted blend of source vertex i
// under the bone matrices (position as a point, normal as a direction).
void UpdateSkinnedMesh(const SMatrix* boneMatrices, const SSkinInfo& skin, const CMesh::SVertex* source,
                       CMesh::SVertex* destination, std::size_t count);
