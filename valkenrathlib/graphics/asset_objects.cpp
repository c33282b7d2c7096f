// The section readers of an asset tree.

#include "graphics/asset_objects.h"

#include "graphics/device/device.h"
#include "graphics/device/device_resources.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "platform/log.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace
{
// Turns a parsed asset tree into drawable mesh records, a skeleton, locators and a collision mesh.
// For a drawable mesh the box is read first, then the device buffers are built, and the material
// comes last because the skin buffer decides the technique name. Properties are reached through
// small views that point into the tree, so the tree has to stay alive while a reader runs.
// Locators need the skeleton read before them. No reader stops the load: a bad box, bone, locator
// or mesh is logged with the asset path and skipped or left at defaults.
constexpr std::size_t MAX_ASSET_VERTICES = 65536;

// The float values of a property of the node, and how many there are.
struct SFloats
{
    const float* m_Values = nullptr;
    std::size_t m_Count = 0;

    // Presence and length are separate: presence decides whether an element enters the vertex
    // layout, the count limits what At reads.
    bool IsPresent() const { return m_Values != nullptr; }
    // With 6 values, At(5) is the last one and At(6) gives 0, so loops can run to the vertex count
    // without checking each array.
    float At(std::size_t i) const { return i < m_Count ? m_Values[i] : 0.0f; }
};

// The caller names the fallback for a missing entry, because 0 is a valid bone or LOD number; the
// callers here pass -1 for none.
struct SInts
{
    const std::int32_t* m_Values = nullptr;
    std::size_t m_Count = 0;

    bool IsPresent() const { return m_Values != nullptr; }
    std::int32_t At(std::size_t i, std::int32_t missing) const { return i < m_Count ? m_Values[i] : missing; }
};

SFloats FindFloats(const CAssetNode& node, std::string_view name)
{
    const CAssetAttribute* attribute = FindAttribute(node, name);
    if (attribute == nullptr || GetFloatData(*attribute) == nullptr)
        return {};
    return {GetFloatData(*attribute), static_cast<std::size_t>(attribute->GetCount())};
}

SInts FindInts(const CAssetNode& node, std::string_view name)
{
    const CAssetAttribute* attribute = FindAttribute(node, name);
    if (attribute == nullptr || GetIntData(*attribute) == nullptr)
        return {};
    return {GetIntData(*attribute), static_cast<std::size_t>(attribute->GetCount())};
}

// The text of a single-string property, or null.
const char* FindText(const CAssetNode& node, std::string_view name)
{
    const CAssetAttribute* attribute = FindAttribute(node, name);
    if (attribute == nullptr || attribute->GetType() != EAssetAttributeType::TEXT)
        return nullptr;
    return attribute->GetText(0);
}

// The shader name must match exactly, case included. A mesh without a material or without shader
// text counts as drawable.
bool IsCollisionMesh(const CAssetNode& mesh)
{
    const CAssetNode* material = FindChild(mesh, "material");
    const char* shader = material == nullptr ? nullptr : FindText(*material, "shader");
    return shader != nullptr && std::strcmp(shader, ASSET_COLLISION_SHADER) == 0;
}

// Calls the function with every mesh section of every group of every object.
template <typename Visit>
void ForEachMesh(const CAssetNode& root, Visit visit)
{
    for (const CAssetNode& object : root.GetChildren())
    {
        if (std::strcmp(object.GetName(), "object") != 0)
            continue;
        for (const CAssetNode& group : object.GetChildren())
            for (const CAssetNode& mesh : group.GetChildren())
                if (std::strcmp(mesh.GetName(), "mesh") == 0)
                    visit(object, group, mesh);
    }
}

const char* const TEXTURE_SETS[] = {"u0", "u1", "u2", "u3"};

// Creates a buffer through the given function, which returns 0 on success, and copies the bytes
// into it. A failure gives null with nothing left to release; otherwise the caller owns the buffer
// and has to release it.
template <typename Buffer, typename Create>
Buffer* FillBuffer(const void* data, std::size_t bytes, Create create)
{
    Buffer* buffer = nullptr;
    // The tests run left to right, so create is called only with a size that fits a positive int.
    // Zero bytes, as from an empty triangle list, give no buffer.
    if (bytes == 0 || bytes > static_cast<std::size_t>(INT32_MAX) || create(static_cast<int>(bytes), buffer) != 0 ||
        buffer == nullptr)
        return nullptr;
    void* locked = buffer->Lock(0, 0, LOCK_DISCARD);
    if (locked == nullptr)
    {
        buffer->Release();
        return nullptr;
    }
    std::memcpy(locked, data, bytes);
    buffer->Unlock();
    return buffer;
}

CVertexBuffer* CreateVertexBufferFrom(CDevice& device, const void* data, std::size_t bytes)
{
    return FillBuffer<CVertexBuffer>(data, bytes, [&device](int length, CVertexBuffer*& out) {
        return device.CreateVertexBuffer(length, USAGE_WRITEONLY, 0, POOL_MANAGED, out);
    });
}

// Without an aabb section, or with a short corner, the record keeps its zero box, and
// GetAssetBounds then counts it as a box at the origin.
void ReadBox(const CAssetNode& mesh, SAssetMesh& record, const std::string& path)
{
    const CAssetNode* box = FindChild(mesh, "aabb");
    if (box == nullptr)
        return;
    const SFloats minimum = FindFloats(*box, "min");
    const SFloats maximum = FindFloats(*box, "max");
    if (minimum.m_Count < 3 || maximum.m_Count < 3)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Bad qvx mesh bounding box (min and max need 3 values each): " << path
                                           << std::endl;
        return;
    }
    record.m_BoxMinimum = {minimum.At(0), minimum.At(1), minimum.At(2)};
    record.m_BoxMaximum = {maximum.At(0), maximum.At(1), maximum.At(2)};
}

} // namespace

// Interleaves position, normal, tangent and texture sets in this fixed order. An absent element
// takes no room, so the layout follows from which properties exist. With p, n and u0 a vertex has
// 3 + 3 + 2 = 8 floats and the stride is 32 bytes.
std::vector<float> AssembleAssetVertices(const CAssetNode& mesh, std::int32_t& stride)
{
    const SFloats positions = FindFloats(mesh, "p");
    const SFloats normals = FindFloats(mesh, "n");
    const SFloats tangents = FindFloats(mesh, "ta");
    SFloats sets[4];
    for (int s = 0; s < 4; ++s)
        sets[s] = FindFloats(mesh, TEXTURE_SETS[s]);
    std::size_t floats = 3 + (normals.IsPresent() ? 3 : 0) + (tangents.IsPresent() ? 4 : 0);
    for (const SFloats& set : sets)
        floats += set.IsPresent() ? 2 : 0;
    stride = static_cast<std::int32_t>(floats * 4);

    // The positions alone fix the vertex count, and an incomplete last triple is dropped: 10
    // floats make 3 vertices.
    const std::size_t vertexCount = positions.m_Count / 3;
    std::vector<float> vertices;
    vertices.reserve(vertexCount * floats);
    for (std::size_t v = 0; v < vertexCount; ++v)
    {
        for (std::size_t i = 0; i < 3; ++i)
            vertices.push_back(positions.At(3 * v + i));
        // Presence is tested here, not length, just as in the size sum above. An array that ends
        // early still fills its floats, so the stride holds for the whole buffer.
        if (normals.IsPresent())
            for (std::size_t i = 0; i < 3; ++i)
                vertices.push_back(normals.At(3 * v + i));
        if (tangents.IsPresent())
            for (std::size_t i = 0; i < 4; ++i)
                vertices.push_back(tangents.At(4 * v + i));
        for (const SFloats& set : sets)
            if (set.IsPresent())
            {
                vertices.push_back(set.At(2 * v));
                vertices.push_back(set.At(2 * v + 1));
            }
    }
    return vertices;
}

// Packs a vertex into 16 bytes: bone numbers at offsets 0 to 3, then floats at 4, 8 and 12. Both
// source arrays hold four entries per vertex, so vertex 2 starts at entry 8; the fourth weight is
// not stored.
std::vector<std::uint8_t> AssembleAssetSkin(const CAssetNode& skin, std::size_t vertexCount, const std::string& path)
{
    const SInts bones = FindInts(skin, "ix");
    const SFloats weights = FindFloats(skin, "w");
    std::vector<std::uint8_t> bytes(vertexCount * ASSET_SKIN_STRIDE, 0);
    bool bonesGood = true;
    for (std::size_t v = 0; v < vertexCount; ++v)
    {
        std::uint8_t* vertex = bytes.data() + v * ASSET_SKIN_STRIDE;
        for (std::size_t i = 0; i < 4; ++i)
        {
            std::int32_t bone = bones.At(4 * v + i, -1);
            // A bone beyond the palette would read matrices the effect does not hold.
            if (bone >= ASSET_PALETTE_BONES)
            {
                bonesGood = false;
                bone = -1;
            }
            // An unused slot stores bone 0, which is a real palette entry, so the first three
            // slots also get weight 0 to cancel it. Bone 29 is the last one accepted and 30 is
            // treated as unused.
            vertex[i] = bone < 0 ? 0 : static_cast<std::uint8_t>(bone);
            if (i < 3)
            {
                const float weight = bone < 0 ? 0.0f : weights.At(4 * v + i);
                // Copied bytewise because the vector holds plain bytes, not float objects.
                std::memcpy(vertex + 4 + 4 * i, &weight, 4);
            }
        }
    }
    if (!bonesGood)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Bad qvx mesh bone index: " << path << std::endl;
    return bytes;
}

// The buffers go to the caller through geometry, which should come in fresh: element bits are only
// cleared here, and pointers already in it would be overwritten without a release.
EAssetGeometry BuildAssetGeometry(CDevice& device, SAssetGeometry& geometry, int level, const CAssetNode& mesh,
                                  const std::string& path)
{
    const SFloats positions = FindFloats(mesh, "p");
    const SInts triangles = FindInts(mesh, "tri");
    const std::pair<const char*, std::int32_t> elements[] = {
        {"n", ASSET_ELEMENT_NORMAL}, {"ta", ASSET_ELEMENT_TANGENT}, {"u0", ASSET_ELEMENT_UV0},
        {"u1", ASSET_ELEMENT_UV1},   {"u2", ASSET_ELEMENT_UV2},     {"u3", ASSET_ELEMENT_UV3},
    };
    // Runs before the first return, so the flags describe the mesh even when no buffers are made.
    // With n and u0 present, 127 loses 4, 16, 32 and 64 and leaves 11.
    for (const auto& [name, bit] : elements)
        if (!FindFloats(mesh, name).IsPresent())
            geometry.m_ElementFlags &= ~bit;
    if (!positions.IsPresent() || !triangles.IsPresent())
        return ASSET_GEOMETRY_NONE;

    const SFloats firstSet = FindFloats(mesh, "u0");
    // A difference in size is only reported; building goes on and At pads a short set with zeros.
    // Without u0 there is nothing to compare with.
    for (int s = 1; s < 4 && firstSet.IsPresent(); ++s)
    {
        const SFloats set = FindFloats(mesh, TEXTURE_SETS[s]);
        if (set.IsPresent() && set.m_Count != firstSet.m_Count)
            LOG(LOG_CATEGORY_VALKENRATH_ERROR)
                << "Bad qvx mesh uv0 and uv" << s << " differ in size: " << path << std::endl;
    }

    // Indices are 16 bits and must name vertices the buffer holds.
    const std::size_t vertexCount = positions.m_Count / 3;
    // At the limit of 65536 vertices the highest index is 65535, the largest that 16 bits hold;
    // one vertex more could need an index that wraps to 0.
    bool indicesGood = vertexCount <= MAX_ASSET_VERTICES;
    // One bad index refuses the whole mesh, before any buffer has been created. The check also
    // means the narrowing to 16 bits further down loses nothing.
    for (std::size_t i = 0; i < triangles.m_Count && indicesGood; ++i)
        indicesGood = triangles.m_Values[i] >= 0 && static_cast<std::size_t>(triangles.m_Values[i]) < vertexCount;
    if (!indicesGood)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Bad qvx mesh triangle index or vertex count: " << path << std::endl;
        return ASSET_GEOMETRY_NONE;
    }

    const std::vector<float> vertices = AssembleAssetVertices(mesh, geometry.m_Stride);
    geometry.m_VertexBuffer = CreateVertexBufferFrom(device, vertices.data(), vertices.size() * 4);
    std::vector<std::uint16_t> indices(triangles.m_Count);
    for (std::size_t i = 0; i < triangles.m_Count; ++i)
        indices[i] = static_cast<std::uint16_t>(triangles.m_Values[i] & 0xFFFF);
    geometry.m_IndexBuffer =
        FillBuffer<CIndexBuffer>(indices.data(), indices.size() * 2, [&device](int length, CIndexBuffer*& out) {
            return device.CreateIndexBuffer(length, USAGE_WRITEONLY, FMT_INDEX16, POOL_MANAGED, out);
        });
    geometry.m_VertexCount = static_cast<std::int32_t>(vertexCount);
    // Whole triangles only: 7 indices count as 2 triangles, although the buffer holds all 7.
    geometry.m_TriangleCount = static_cast<std::int32_t>(triangles.m_Count / 3);
    if (level < 2)
        return ASSET_GEOMETRY_BUILT;
    const CAssetNode* skin = FindChild(mesh, "skin");
    if (skin == nullptr || !FindInts(*skin, "ix").IsPresent() || !FindFloats(*skin, "w").IsPresent())
        return ASSET_GEOMETRY_BUILT;
    const std::vector<std::uint8_t> skinBytes = AssembleAssetSkin(*skin, vertexCount, path);
    geometry.m_SkinBuffer = CreateVertexBufferFrom(device, skinBytes.data(), skinBytes.size());
    // If the skin buffer could not be made, the mesh counts as a plain one, and ReadAssetMesh then
    // picks the plain technique.
    return geometry.m_SkinBuffer != nullptr ? ASSET_GEOMETRY_SKINNED : ASSET_GEOMETRY_BUILT;
}

// Resolves the shader text to an effect, a technique and parameter names, then loads the textures.
// The suffix is appended to the shader name: shader Metal with suffix Skinned asks for the
// technique MetalSkinned.
int SetupAssetMaterial(CGraphics& graphics, const std::string& folder, const CAssetNode& material,
                       const std::string& suffix, SAssetMesh& mesh)
{
    // Reset first, so a record used before keeps no texture, parameter or technique index of its
    // former material. m_TechniqueName is not reset and changes only when a shader is found.
    mesh.m_DiffuseTexture = mesh.m_NormalTexture = mesh.m_SpecularTexture = 0;
    mesh.m_WorldMatrixParameter.clear();
    mesh.m_BonePaletteParameter.clear();
    mesh.m_Technique = -1;
    int result = -1;
    CDevice* device = graphics.GetDevice();
    // Without shader text or a device the result stays -1, but the textures below are still
    // loaded.
    if (const char* shader = FindText(material, "shader"); shader != nullptr && device != nullptr)
    {
        mesh.m_TechniqueName = std::string(shader) + suffix;
        // One instance of the effect file per technique name, shared by every mesh of that name.
        result = graphics.GetEffectHandler().LoadEffect(ASSET_MESH_EFFECT, mesh.m_TechniqueName, *device);
        // If there is no effect under the returned number, the technique stays -1 and the number
        // is still passed on to the caller.
        if (CShaderEffect* effect = graphics.GetEffectHandler().GetEffect(result))
        {
            mesh.m_Technique = effect->GetTechniqueByName(mesh.m_TechniqueName);
            if (effect->HasParameter("WorldMatrix"))
                mesh.m_WorldMatrixParameter = "WorldMatrix";
            if (effect->HasParameter("matBones"))
                mesh.m_BonePaletteParameter = "matBones";
        }
    }
    const std::pair<const char*, int*> textures[] = {
        {"diff", &mesh.m_DiffuseTexture}, {"n", &mesh.m_NormalTexture}, {"spec", &mesh.m_SpecularTexture}};
    for (const auto& [name, slot] : textures)
        if (const char* file = FindText(material, name))
            *slot = graphics.GetTextureHandler().LoadTexture(MakeForwardSlashPath(folder + file), true);
    return result;
}

// The groups hold positions in meshes, so they go stale when that vector is reordered. LOD indices
// 2, -1, 0, 2 give the groups {2}, {0, 3} and {1}.
std::vector<std::vector<int>> GroupAssetMeshesByLod(const std::vector<SAssetMesh>& meshes)
{
    // The ordered map supplies the increasing order. An unused number makes no empty group, so a
    // group's place need not equal its LOD index.
    std::map<std::int32_t, std::vector<int>> numbered;
    std::vector<int> unnumbered;
    for (std::size_t i = 0; i < meshes.size(); ++i)
        (meshes[i].m_LodIndex < 0 ? unnumbered : numbered[meshes[i].m_LodIndex]).push_back(static_cast<int>(i));
    std::vector<std::vector<int>> groups;
    for (auto& [lod, group] : numbered)
        groups.push_back(std::move(group));
    if (!unnumbered.empty())
        groups.push_back(std::move(unnumbered));
    return groups;
}

// Works in place, so it must run once per loaded list: 10 becomes 100, and a second call would
// make it 10000.
void SquareLodDistances(std::vector<float>& distances)
{
    for (float& distance : distances)
        distance *= distance;
}

void GetAssetBounds(const std::vector<SAssetMesh>& meshes, SVector3& minimum, SVector3& maximum)
{
    constexpr float LARGEST = 3.4028235e38f;
    minimum = {LARGEST, LARGEST, LARGEST};
    maximum = {-LARGEST, -LARGEST, -LARGEST};
    for (const SAssetMesh& mesh : meshes)
    {
        minimum = {std::min(minimum.x, mesh.m_BoxMinimum.x), std::min(minimum.y, mesh.m_BoxMinimum.y),
                   std::min(minimum.z, mesh.m_BoxMinimum.z)};
        maximum = {std::max(maximum.x, mesh.m_BoxMaximum.x), std::max(maximum.y, mesh.m_BoxMaximum.y),
                   std::max(maximum.z, mesh.m_BoxMaximum.z)};
    }
}

// Nulling the pointers makes a second call on the same record do nothing. Copies of a record share
// the same plain pointers, so only one of them may be released.
void ReleaseAssetMesh(SAssetMesh& mesh)
{
    for (CVertexBuffer** buffer : {&mesh.m_VertexBuffer, &mesh.m_SkinBuffer})
        if (*buffer != nullptr)
        {
            (*buffer)->Release();
            *buffer = nullptr;
        }
    if (mesh.m_IndexBuffer != nullptr)
    {
        mesh.m_IndexBuffer->Release();
        mesh.m_IndexBuffer = nullptr;
    }
}

namespace
{
SAssetMesh ReadAssetMesh(CGraphics& graphics, const std::string& folder, const CAssetNode& mesh, std::int32_t lod,
                         const std::string& path)
{
    SAssetMesh record;
    record.m_LodIndex = lod;
    ReadBox(mesh, record, path);
    SAssetGeometry geometry;
    if (CDevice* device = graphics.GetDevice())
        BuildAssetGeometry(*device, geometry, 2, mesh, path);
    // Ownership of the buffers passes to the record here. SAssetGeometry has no destructor, so
    // they live until ReleaseAssetMesh is called.
    record.m_VertexBuffer = geometry.m_VertexBuffer;
    record.m_IndexBuffer = geometry.m_IndexBuffer;
    record.m_SkinBuffer = geometry.m_SkinBuffer;
    record.m_ElementFlags = geometry.m_ElementFlags;
    record.m_VertexCount = geometry.m_VertexCount;
    record.m_TriangleCount = geometry.m_TriangleCount;
    record.m_Stride = geometry.m_Stride;
    // Has to follow the geometry, as the skin buffer decides between the plain and the Skinned
    // technique. A mesh without a material keeps effect index 0, unlike the -1 of a material
    // without shader text.
    if (const CAssetNode* material = FindChild(mesh, "material"))
        record.m_EffectIndex =
            SetupAssetMaterial(graphics, folder, *material, record.m_SkinBuffer != nullptr ? "Skinned" : "", record);
    return record;
}
} // namespace

void ReadAssetMeshes(CGraphics& graphics, std::vector<SAssetMesh>& meshes, std::vector<float>& lodDistances,
                     const std::string& folder, const CAssetNode& root, const std::string& path)
{
    // Clearing drops the records but releases no device buffers, so records that still hold some
    // must go through ReleaseAssetMesh first.
    meshes.clear();
    for (const CAssetNode& object : root.GetChildren())
    {
        if (std::strcmp(object.GetName(), "object") != 0)
            continue;
        const SFloats distances = FindFloats(object, "loddist");
        // If several objects have distances, the last one wins; if none has, the caller's list
        // stays as it was.
        if (distances.IsPresent())
            lodDistances.assign(distances.m_Values, distances.m_Values + distances.m_Count);
        for (const CAssetNode& group : object.GetChildren())
        {
            // The LOD number sits on the group and applies to the meshes in it.
            const std::int32_t lod = FindInts(group, "lod").At(0, -1);
            for (const CAssetNode& mesh : group.GetChildren())
                if (std::strcmp(mesh.GetName(), "mesh") == 0 && !IsCollisionMesh(mesh))
                    meshes.push_back(ReadAssetMesh(graphics, folder, mesh, lod, path));
        }
    }
}

std::unique_ptr<CAssetSkeleton> ReadAssetSkeleton(const CAssetNode& root, const std::string& path)
{
    for (const CAssetNode& object : root.GetChildren())
    {
        if (std::strcmp(object.GetName(), "object") != 0)
            continue;
        for (const CAssetNode& group : object.GetChildren())
        {
            const CAssetNode* skeleton = FindChild(group, "skeleton");
            // An empty skeleton section does not end the search; a later group or object may still
            // hold one with bones.
            if (skeleton == nullptr || skeleton->GetChildren().empty())
                continue;
            const std::size_t boneCount = skeleton->GetChildren().size();
            // Parents are numbered by place in this table, so it has one entry per section from
            // the start. A bad bone keeps its slot with default values instead of shifting those
            // after it.
            std::vector<SAssetBone> bones(boneCount);
            for (std::size_t b = 0; b < boneCount; ++b)
            {
                const CAssetNode& section = skeleton->GetChildren()[b];
                SAssetBone& bone = bones[b];
                bone.SetName(section.GetName());
                const SFloats matrix = FindFloats(section, "tx");
                const SInts index = FindInts(section, "ix");
                // The index has to be present, but its value is not read: a bone's number is its
                // place among the sections.
                if (!matrix.IsPresent() || !index.IsPresent())
                    continue;
                const CAssetAttribute* parent = FindAttribute(section, "pa");
                const SInts parentIndex = FindInts(section, "pa");
                // No pa at all means a root, while a pa without integer data or with several
                // values is an error.
                const bool parentGood = parent == nullptr || (parentIndex.IsPresent() && parentIndex.m_Count == 1);
                if (matrix.m_Count < 12 || !parentGood)
                {
                    LOG(LOG_CATEGORY_VALKENRATH_ERROR)
                        << "Bad qvx bone " << section.GetName() << " (tx needs 12 floats, pa one integer): " << path
                        << std::endl;
                    continue;
                }
                bone.m_Parent = parent == nullptr ? SAssetBone::NO_PARENT
                                                  : static_cast<std::uint8_t>(parentIndex.m_Values[0] & 0xFF);
                std::memcpy(bone.m_Matrix.data(), matrix.m_Values, 12 * sizeof(float));
            }
            // A parent after its child (or the bone itself, or past the
            // table) could make a loop: every bone becomes a root.
            if (!CAssetSkeleton::HasOrderedParents(bones))
            {
                LOG(LOG_CATEGORY_VALKENRATH_ERROR)
                    << "A qvx skeleton has a bone whose parent is not an earlier bone; all its bones are roots: "
                    << path << std::endl;
                CAssetSkeleton::MakeRootOnly(bones);
            }
            return std::make_unique<CAssetSkeleton>(std::move(bones));
        }
    }
    return nullptr;
}

void ReadAssetLocators(const CAssetSkeleton* skeleton, std::vector<SAssetLocator>& locators, const CAssetNode& root,
                       const std::string& path)
{
    locators.clear();
    const CAssetNode* section = FindChild(root, "locator");
    if (section == nullptr)
        return;
    for (const CAssetNode& child : section->GetChildren())
    {
        const SFloats position = FindFloats(child, "p");
        const SFloats rotation = FindFloats(child, "q");
        const CAssetAttribute* parent = FindAttribute(child, "pa");
        const char* parentName = FindText(child, "pa");
        // Absent properties have count 0 and fail here as well. A locator without pa is accepted,
        // but a pa that is not text is refused.
        if (position.m_Count < 3 || rotation.m_Count < 4 || (parent != nullptr && parentName == nullptr))
        {
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Bad qvx locator " << child.GetName()
                                               << " (p needs 3 floats, q 4, pa one string): " << path << std::endl;
            continue;
        }
        SAssetLocator locator;
        locator.m_Name = child.GetName();
        locator.m_Position = {position.At(0), position.At(1), position.At(2)};
        locator.m_Rotation = {rotation.At(0), rotation.At(1), rotation.At(2), rotation.At(3)};
        // The name is looked up in the skeleton passed in, so that must be the one of this asset.
        locator.m_ParentBone = parentName == nullptr ? -1 : FindBone(skeleton, parentName);
        locators.push_back(std::move(locator));
    }
}

void ReadAssetCollision(std::vector<SVector3>& vertices, std::vector<std::uint16_t>& indices, const CAssetNode& root,
                        const std::string& path)
{
    // Cleared once, before the walk, and a good mesh then overwrites both lists completely. A
    // refused mesh returns before touching them, so an earlier good one survives a later bad one.
    vertices.clear();
    indices.clear();
    ForEachMesh(root, [&](const CAssetNode&, const CAssetNode&, const CAssetNode& mesh) {
        const SFloats positions = FindFloats(mesh, "p");
        const SInts triangles = FindInts(mesh, "tri");
        if (!IsCollisionMesh(mesh) || !positions.IsPresent() || !triangles.IsPresent())
            return;
        // The indices are 16 bits and must name vertices the mesh holds.
        const std::size_t vertexCount = positions.m_Count / 3;
        bool indicesGood = vertexCount <= MAX_ASSET_VERTICES;
        for (std::size_t i = 0; i < triangles.m_Count && indicesGood; ++i)
            indicesGood =
                triangles.m_Values[i] >= 0 && static_cast<std::size_t>(triangles.m_Values[i]) < vertexCount;
        if (!indicesGood)
        {
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Bad qvx collision index or vertex count: " << path << std::endl;
            return;
        }
        vertices.resize(vertexCount);
        for (std::size_t v = 0; v < vertices.size(); ++v)
            vertices[v] = {positions.At(3 * v), positions.At(3 * v + 1), positions.At(3 * v + 2)};
        indices.resize(triangles.m_Count);
        for (std::size_t i = 0; i < triangles.m_Count; ++i)
            indices[i] = static_cast<std::uint16_t>(triangles.m_Values[i]);
    });
}
