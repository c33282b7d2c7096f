#pragma once
// The section readers of an asset tree: the drawable meshes with their
// buffers, material, technique and textures, the LOD distances, the
// skeleton, the locators fixed to bones and the collision mesh. The asset
// mesh type calls them in that order while it loads its asset and owns all
// they build.

#include "graphics/asset_node.h"
#include "graphics/asset_skeleton.h"
#include "graphics/device/d3d_maths.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDevice;
class CGraphics;
class CIndexBuffer;
class CVertexBuffer;

// Which vertex elements a mesh has; a mesh starts with all and loses those absent.
enum EAssetElement : std::int32_t
{
    ASSET_ELEMENT_POSITION = 1,
    ASSET_ELEMENT_NORMAL = 2,
    ASSET_ELEMENT_TANGENT = 4,
    ASSET_ELEMENT_UV0 = 8,
    ASSET_ELEMENT_UV1 = 16,
    ASSET_ELEMENT_UV2 = 32,
    ASSET_ELEMENT_UV3 = 64,
    ASSET_ELEMENT_ALL = 127,
};

inline constexpr int ASSET_SKIN_STRIDE = 16;
inline constexpr const char* ASSET_MESH_EFFECT = "gfx/FX/qvxmesh.fx";
// The bones the skinning effect's palette holds (three rows of four each).
inline constexpr int ASSET_PALETTE_BONES = 30;
inline constexpr const char* ASSET_COLLISION_SHADER = "Collision";

struct SAssetMesh
{
    // 1-based in the effect table; 0 without material, -1 without a usable shader.
    std::int32_t m_EffectIndex = 0;
    std::int32_t m_Reserved = 0;
    // The parameters the effect has of WorldMatrix and matBones (empty: none).
    std::string m_WorldMatrixParameter;
    std::string m_BonePaletteParameter;
    // The technique's index in the effect, or -1.
    int m_Technique = -1;
    // Texture table slots; 0 for none.
    int m_DiffuseTexture = 0;
    int m_NormalTexture = 0;
    int m_SpecularTexture = 0;
    CVertexBuffer* m_VertexBuffer = nullptr;
    CIndexBuffer* m_IndexBuffer = nullptr;
    CVertexBuffer* m_SkinBuffer = nullptr;
    SVector3 m_BoxMinimum = {0, 0, 0};
    SVector3 m_BoxMaximum = {0, 0, 0};
    std::int32_t m_VertexCount = 0;
    std::int32_t m_TriangleCount = 0;
    std::int32_t m_LodIndex = -1;
    std::int32_t m_ElementFlags = 0;
    std::int32_t m_Stride = 0;
    std::string m_TechniqueName;
};

struct SAssetLocator
{
    std::string m_Name;
    SVector3 m_Position = {0, 0, 0};
    SVector4 m_Rotation = {0, 0, 0, 0};
    std::int32_t m_ParentBone = -1;
};

// What BuildAssetGeometry built.
enum EAssetGeometry
{
    ASSET_GEOMETRY_NONE = 0,
    ASSET_GEOMETRY_BUILT = 1,
    ASSET_GEOMETRY_SKINNED = 2,
};

struct SAssetGeometry
{
    CVertexBuffer* m_VertexBuffer = nullptr;
    CIndexBuffer* m_IndexBuffer = nullptr;
    CVertexBuffer* m_SkinBuffer = nullptr;
    std::int32_t m_ElementFlags = ASSET_ELEMENT_ALL;
    std::int32_t m_VertexCount = 0;
    std::int32_t m_TriangleCount = 0;
    std::int32_t m_Stride = 0;
};

// Replaces the meshes by one per drawable mesh of the tree, in file order,
// and the LOD distances by an object's loddist. Texture names are taken under
// the folder (the asset file's, with its final "/"); the path names the asset
// in log lines.
void ReadAssetMeshes(CGraphics& graphics, std::vector<SAssetMesh>& meshes, std::vector<float>& lodDistances,
                     const std::string& folder, const CAssetNode& root, const std::string& path);
// The buffers of one mesh section; level 2 or more builds the skin buffer too.
EAssetGeometry BuildAssetGeometry(CDevice& device, SAssetGeometry& geometry, int level, const CAssetNode& mesh,
                                  const std::string& path);
// The stream-0 vertices of the mesh section, interleaved; the stride in bytes
// goes to stride. Elements shorter than the positions give zeros.
std::vector<float> AssembleAssetVertices(const CAssetNode& mesh, std::int32_t& stride);
// The stream-1 bytes of the vertices: per vertex four bone bytes and three
// weights. A bone beyond the effect's palette counts as none (one log line).
std::vector<std::uint8_t> AssembleAssetSkin(const CAssetNode& skin, std::size_t vertexCount,
                                            const std::string& path);
// Loads the material's effect, technique and textures into the mesh; the result is the effect index.
int SetupAssetMaterial(CGraphics& graphics, const std::string& folder, const CAssetNode& material,
                       const std::string& suffix, SAssetMesh& mesh);
// The mesh indices grouped by LOD index in increasing order, the meshes
// without an index (-1) in one extra group after the numbered ones.
std::vector<std::vector<int>> GroupAssetMeshesByLod(const std::vector<SAssetMesh>& meshes);
// Each distance times itself, so that they compare with squared distances.
void SquareLodDistances(std::vector<float>& distances);
// The union of the meshes' boxes; it starts inverted at the largest float,
// so no mesh leaves the minimum above the maximum.
void GetAssetBounds(const std::vector<SAssetMesh>& meshes, SVector3& minimum, SVector3& maximum);
// Gives back the mesh's buffers.
void ReleaseAssetMesh(SAssetMesh& mesh);

// The skeleton of the first skeleton section with bones, or null.
std::unique_ptr<CAssetSkeleton> ReadAssetSkeleton(const CAssetNode& root, const std::string& path);
// Replaces the locators by those of the root's locator section.
void ReadAssetLocators(const CAssetSkeleton* skeleton, std::vector<SAssetLocator>& locators, const CAssetNode& root,
                       const std::string& path);
// The last good collision mesh of the file: positions and 16-bit indices. A
// mesh with an index outside its vertices is skipped with one log line.
void ReadAssetCollision(std::vector<SVector3>& vertices, std::vector<std::uint16_t>& indices, const CAssetNode& root,
                        const std::string& path = {});
