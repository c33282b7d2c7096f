// The skinned frame hierarchy: its allocator, its loader over Assimp and the
// software skinning.

#include "graphics/skinned_hierarchy.h"

#include "graphics/device/shader_effect.h"
#include "graphics/texture_handler.h"
#include "graphics/x_file_validator.h"
#include "graphics/x_mesh_reader.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace
{
// Shared by all allocators, so the log line on software skinning appears once until
// ResetSoftwareSkinningNotice clears the flag.
bool g_SoftwareSkinningNoticed = false;

// Deeper hierarchies are refused rather than walked on the stack.
constexpr int MAX_FRAME_DEPTH = 256;
// .x files keep 4800 ticks a second unless they say otherwise.
constexpr double DEFAULT_TICKS_PER_SECOND = 4800.0;

// Assimp keeps column vectors; the drawing code keeps row vectors.
SMatrix ToMatrix(const aiMatrix4x4& a)
{
    SMatrix m;
    // The transpose: each row here is a column of the source. A translation, kept in a4, b4 and
    // c4, lands in m[3][0] to m[3][2], where UpdateSkinnedMesh reads it.
    const float rows[4][4] = {{a.a1, a.b1, a.c1, a.d1}, {a.a2, a.b2, a.c2, a.d2}, {a.a3, a.b3, a.c3, a.d3},
                              {a.a4, a.b4, a.c4, a.d4}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.m[r][c] = rows[r][c];
    return m;
}

std::string FileNamePart(const std::string& path)
{
    // The last backslash decides; a forward slash counts only in a path without backslashes. A
    // path that ends in the separator gives an empty name, which LoadMaterialTexture treats as no
    // texture.
    std::size_t cut = path.rfind('\\');
    if (cut == std::string::npos)
        cut = path.rfind('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

void AddInfluence(SVertexInfluence& influence, std::uint16_t bone, float weight)
{
    // A fifth bone replaces the weakest one when it weighs more.
    auto weakest = std::min_element(influence.m_Weights.begin(), influence.m_Weights.end());
    // Equal weights do not replace. With 0.4, 0.3, 0.2 and 0.1 held, a new 0.15 takes the slot of
    // the 0.1, while another 0.1 is dropped. The slots are not kept sorted.
    if (*weakest >= weight)
        return;
    const auto slot = static_cast<std::size_t>(weakest - influence.m_Weights.begin());
    influence.m_Bones[slot] = bone;
    influence.m_Weights[slot] = weight;
}

// A vertex that lost influences past the strongest four has the four
// weighed up to its whole weight again.
void NormaliseCutInfluences(SSkinInfo& skin)
{
    for (std::size_t v = 0; v < skin.m_Influences.size(); ++v)
    {
        // The written list still holds the influences that were cut, so its length tells whether
        // any were lost. Vertices with four or fewer keep their weights as the file gave them.
        if (skin.m_WrittenInfluences[v].size() <= SVertexInfluence::COUNT)
            continue;
        SVertexInfluence& influence = skin.m_Influences[v];
        float sum = 0.0f;
        for (float weight : influence.m_Weights)
            sum += weight;
        // Weights 0.4, 0.2, 0.2, 0.1 and 0.1 keep four that add up to 0.9; the division makes the
        // 0.4 about 0.444 and the sum 1 again. A sum of zero is left alone to avoid dividing by
        // it.
        if (sum > 0.0f)
            for (float& weight : influence.m_Weights)
                weight /= sum;
    }
}

// The meshes of one node as one container's data: their vertices grouped by
// material, the materials they use and their bones.
struct SNodeMeshes
{
    SLoadedMesh m_Mesh;
    // Runs parallel to m_Mesh.m_Attributes: entry n is the material of range n.
    std::vector<SXMaterial> m_Materials;
    // Stays null until a mesh with bones is appended.
    std::unique_ptr<SSkinInfo> m_Skin;
};

// Adds one mesh behind those already in out. The bones map is shared by the meshes of a node, so a
// bone named by two of them keeps one index.
void AppendMesh(const aiMesh& mesh, SNodeMeshes& out, std::map<std::string, std::uint16_t>& bones)
{
    // Where this mesh's vertices start in the joined list. Face indices and bone weights count
    // from the mesh's own zero and are shifted by it: with first at 100, index 2 becomes 102.
    const auto first = static_cast<std::uint32_t>(out.m_Mesh.m_Vertices.size());
    for (unsigned i = 0; i < mesh.mNumVertices; ++i)
    {
        CMesh::SVertex vertex;
        vertex.m_Position = {mesh.mVertices[i].x, mesh.mVertices[i].y, mesh.mVertices[i].z};
        if (mesh.mNormals)
            vertex.m_Normal = {mesh.mNormals[i].x, mesh.mNormals[i].y, mesh.mNormals[i].z};
        // Only the first set of texture coordinates is taken.
        if (mesh.mTextureCoords[0])
        {
            vertex.u = mesh.mTextureCoords[0][i].x;
            vertex.v = mesh.mTextureCoords[0][i].y;
        }
        out.m_Mesh.m_Vertices.push_back(vertex);
    }
    for (unsigned f = 0; f < mesh.mNumFaces; ++f)
    {
        const aiFace& face = mesh.mFaces[f];
        // Triangulation leaves points and lines as they are. Dropping them keeps the index count a
        // multiple of three, on which the face ranges in CollectNodeMeshes rest.
        if (face.mNumIndices != 3)
            continue;
        for (unsigned k = 0; k < 3; ++k)
            out.m_Mesh.m_Indices.push_back(first + face.mIndices[k]);
    }
    if (mesh.mNumBones == 0)
        return;
    if (!out.m_Skin)
        out.m_Skin = std::make_unique<SSkinInfo>();
    SSkinInfo& skin = *out.m_Skin;
    // Influences are indexed like the vertices. Growing to the full count also gives entries to
    // boneless meshes that were appended earlier.
    skin.m_Influences.resize(out.m_Mesh.m_Vertices.size());
    skin.m_WrittenInfluences.resize(out.m_Mesh.m_Vertices.size());
    for (unsigned b = 0; b < mesh.mNumBones; ++b)
    {
        const aiBone& bone = *mesh.mBones[b];
        // The map's size before the insertion becomes the index of a new bone, which is the
        // position its name and offset get in the two lists below. A known name keeps its old
        // index.
        auto [found, added] = bones.try_emplace(bone.mName.C_Str(), static_cast<std::uint16_t>(bones.size()));
        if (added)
        {
            skin.m_BoneNames.push_back(found->first);
            // The offset comes from the first mesh that names the bone; later ones with the same
            // name add only weights.
            skin.m_BoneOffsets.push_back(ToMatrix(bone.mOffsetMatrix));
        }
        for (unsigned w = 0; w < bone.mNumWeights; ++w)
        {
            const aiVertexWeight& weight = bone.mWeights[w];
            // A weight for a vertex this mesh does not have would land on another mesh's vertex or
            // past the end of the list.
            if (weight.mVertexId >= mesh.mNumVertices)
                continue;
            // The influence keeps the strongest four for skinning, while the written list gets
            // each one, which NormaliseCutInfluences needs.
            AddInfluence(skin.m_Influences[first + weight.mVertexId], found->second, weight.mWeight);
            skin.m_WrittenInfluences[first + weight.mVertexId].push_back({found->second, weight.mWeight});
        }
    }
}

// Every mesh of the node, grouped by material in the order the materials
// first appear.
SNodeMeshes CollectNodeMeshes(const aiScene& scene, const aiNode& node)
{
    SNodeMeshes out;
    // Meshes with materials 7, 3 and 7 give {7, 3} here: range 0 then covers the first and third
    // mesh, range 1 the second.
    std::vector<unsigned> used;
    for (unsigned m = 0; m < node.mNumMeshes; ++m)
    {
        const unsigned index = node.mMeshes[m];
        if (index >= scene.mNumMeshes)
            continue;
        const unsigned material = scene.mMeshes[index]->mMaterialIndex;
        if (std::find(used.begin(), used.end(), material) == used.end())
            used.push_back(material);
    }
    std::map<std::string, std::uint16_t> bones;
    // One pass over the node's meshes per material puts the faces and vertices of a material side
    // by side, so that one range can describe them.
    for (std::size_t local = 0; local < used.size(); ++local)
    {
        CMesh::SAttributeRange range;
        range.m_AttributeId = static_cast<std::uint32_t>(local);
        range.m_FaceStart = static_cast<std::uint32_t>(out.m_Mesh.m_Indices.size() / 3);
        range.m_VertexStart = static_cast<std::uint32_t>(out.m_Mesh.m_Vertices.size());
        for (unsigned m = 0; m < node.mNumMeshes; ++m)
        {
            const unsigned index = node.mMeshes[m];
            if (index < scene.mNumMeshes && scene.mMeshes[index]->mMaterialIndex == used[local])
                AppendMesh(*scene.mMeshes[index], out, bones);
        }
        range.m_FaceCount = static_cast<std::uint32_t>(out.m_Mesh.m_Indices.size() / 3) - range.m_FaceStart;
        range.m_VertexCount = static_cast<std::uint32_t>(out.m_Mesh.m_Vertices.size()) - range.m_VertexStart;
        out.m_Mesh.m_Attributes.push_back(range);
        // A material index outside the scene gets a default material, which keeps materials and
        // ranges equal in number.
        out.m_Materials.push_back(used[local] < scene.mNumMaterials ? ReadXMaterial(*scene.mMaterials[used[local]])
                                                                    : SXMaterial{});
    }
    // Meshes without bones may have been appended after the last one with bones, so the lists are
    // brought to the full vertex count once more. The cut weights are scaled last, when all
    // influences are in.
    if (out.m_Skin)
    {
        out.m_Skin->m_Influences.resize(out.m_Mesh.m_Vertices.size());
        out.m_Skin->m_WrittenInfluences.resize(out.m_Mesh.m_Vertices.size());
        NormaliseCutInfluences(*out.m_Skin);
    }
    return out;
}

// Passed down the whole recursion of BuildFrame. m_Error is filled where a frame is refused, and
// the null result then travels up to the loader.
struct SBuildState
{
    const aiScene& m_Scene;
    CAllocateHierarchy& m_Allocator;
    std::string m_Error;
};

// Builds the frame of a node with its mesh container and then its children, depth first. Null
// means that this node or one below it was refused, and the frames built so far are freed with
// their owners.
std::unique_ptr<SSkinnedFrame> BuildFrame(SBuildState& state, const aiNode& node, int depth)
{
    // The root has depth 0, so depth 256 is the last one accepted.
    if (depth > MAX_FRAME_DEPTH)
    {
        state.m_Error = "the frames nest too deep";
        return nullptr;
    }
    auto frame = state.m_Allocator.CreateFrame(node.mName.C_Str());
    frame->m_Transformation = ToMatrix(node.mTransformation);
    if (node.mNumMeshes > 0)
    {
        SNodeMeshes meshes = CollectNodeMeshes(state.m_Scene, node);
        // The limit holds for the bones of one node's meshes together, not for the whole file.
        if (meshes.m_Skin && meshes.m_Skin->GetNumBones() > MAX_SKINNED_BONES)
        {
            state.m_Error = "more than " + std::to_string(MAX_SKINNED_BONES) + " bones";
            return nullptr;
        }
        // A node whose meshes held no triangles still gets its frame, but no container.
        if (!meshes.m_Mesh.m_Indices.empty())
            frame->m_MeshContainer = state.m_Allocator.CreateMeshContainer(
                node.mName.C_Str(), std::move(meshes.m_Mesh), meshes.m_Materials, std::move(meshes.m_Skin));
    }
    // Points at the owner that the next child goes into: first m_FirstChild, then the m_Sibling of
    // the child just added. The children so keep the file's order without a search for the end of
    // the chain.
    std::unique_ptr<SSkinnedFrame>* link = &frame->m_FirstChild;
    for (unsigned c = 0; c < node.mNumChildren; ++c)
    {
        *link = BuildFrame(state, *node.mChildren[c], depth + 1);
        if (*link == nullptr)
            return nullptr;
        link = &(*link)->m_Sibling;
    }
    return frame;
}

// Returns vertices and faces added together, despite the name; ReadScene compares it with the sum
// of both limits.
std::size_t CountVertices(const aiScene& scene)
{
    std::size_t vertices = 0;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m)
        vertices += scene.mMeshes[m]->mNumVertices + scene.mMeshes[m]->mNumFaces;
    return vertices;
}

// The scene belongs to the importer, so the caller must keep the importer alive while it uses the
// result. On null, error holds the reason.
const aiScene* ReadScene(Assimp::Importer& importer, const std::uint8_t* bytes, std::size_t length,
                         std::string& error)
{
    // The importer stops the program on some malformed files: it sees checked ones only.
    if (!ValidateXFile(bytes, length, error))
        return nullptr;
    // The file is left-handed as the drawing code is: keep it so.
    // Influences past four are cut by the skin itself (the strongest stay),
    // so that every influence as written reaches the skin information.
    const unsigned flags = aiProcess_Triangulate | aiProcess_ConvertToLeftHanded | aiProcess_GenNormals;
    // Data in memory has no file name, so the "x" tells the importer which format to expect.
    const aiScene* scene = importer.ReadFileFromMemory(bytes, length, flags, "x");
    if (scene == nullptr || scene->mRootNode == nullptr)
    {
        error = scene == nullptr ? importer.GetErrorString() : "no frame";
        return nullptr;
    }
    // Checked on the imported scene, since triangulating can add faces to those in the file.
    if (CountVertices(*scene) > MAX_X_MESH_VERTICES + MAX_X_MESH_FACES)
    {
        error = "too many vertices or faces";
        return nullptr;
    }
    return scene;
}

// Turns key times from ticks into seconds: at 4800 ticks a second, a key at 2400 lies at 0.5. The
// caller must pass ticks above zero.
template <typename In, typename Out, typename Convert>
std::vector<CAnimationSet::SKey<Out>> ConvertKeys(const In* keys, unsigned count, double ticks, Convert convert)
{
    std::vector<CAnimationSet::SKey<Out>> out;
    out.reserve(count);
    for (unsigned k = 0; k < count; ++k)
        out.push_back({keys[k].mTime / ticks, convert(keys[k].mValue)});
    // Puts keys in rising time even when the file does not; keys with the same time stay in file
    // order.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.m_Time < b.m_Time; });
    return out;
}

TAnimationSet ConvertAnimation(const aiAnimation& animation)
{
    // Assimp gives 0 when the file names no rate. The fallback also keeps the divisions below away
    // from zero.
    const double ticks = animation.mTicksPerSecond > 0.0 ? animation.mTicksPerSecond : DEFAULT_TICKS_PER_SECOND;
    std::vector<CAnimationSet::SChannel> channels;
    for (unsigned c = 0; c < animation.mNumChannels; ++c)
    {
        const aiNodeAnim& in = *animation.mChannels[c];
        CAnimationSet::SChannel channel;
        channel.m_Output = in.mNodeName.C_Str();
        const auto vector = [](const aiVector3D& v) { return SVector3{v.x, v.y, v.z}; };
        channel.m_Scale = ConvertKeys<aiVectorKey, SVector3>(in.mScalingKeys, in.mNumScalingKeys, ticks, vector);
        channel.m_Translation =
            ConvertKeys<aiVectorKey, SVector3>(in.mPositionKeys, in.mNumPositionKeys, ticks, vector);
        // The parts are passed by name because aiQuaternion stores w first, while w goes last
        // here.
        channel.m_Rotation = ConvertKeys<aiQuatKey, SQuaternion>(
            in.mRotationKeys, in.mNumRotationKeys, ticks,
            [](const aiQuaternion& q) { return SQuaternion{q.x, q.y, q.z, q.w}; });
        channels.push_back(std::move(channel));
    }
    return std::make_shared<CAnimationSet>(animation.mName.C_Str(), animation.mDuration / ticks,
                                           std::move(channels));
}

// Hands the controller the address of m_Transformation, so the frames must live as long as the
// controller uses them. Frames without a name cannot be matched to a channel and are passed over.
void RegisterOutputs(CAnimationController& controller, SSkinnedFrame* frame)
{
    for (; frame != nullptr; frame = frame->m_Sibling.get())
    {
        if (!frame->m_Name.empty())
            controller.RegisterAnimationOutput(frame->m_Name, &frame->m_Transformation);
        RegisterOutputs(controller, frame->m_FirstChild.get());
    }
}

// Counts the frame, its later siblings and all below them. Unnamed frames count too, so the number
// is never below the number of outputs that RegisterOutputs adds.
int CountFrames(const SSkinnedFrame* frame)
{
    int count = 0;
    for (; frame != nullptr; frame = frame->m_Sibling.get())
        count += 1 + CountFrames(frame->m_FirstChild.get());
    return count;
}
} // namespace

// Both pointers may be null: without a device no CMesh is made, and without an effect no effect
// textures are set. The folder is put straight before file names, so it must end in a separator.
CAllocateHierarchy::CAllocateHierarchy(CTextureHandler& textures, CShaderEffect* effect, CDevice* device,
                                       std::string folder)
    : m_Effect(effect), m_Textures(textures), m_Device(device), m_Folder(std::move(folder))
{
}

void CAllocateHierarchy::ResetSoftwareSkinningNotice() { g_SoftwareSkinningNoticed = false; }

std::unique_ptr<SSkinnedFrame> CAllocateHierarchy::CreateFrame(const std::string& name) const
{
    auto frame = std::make_unique<SSkinnedFrame>();
    frame->m_Name = name;
    return frame;
}

std::string CAllocateHierarchy::MakeNormalMapPath(const std::string& path)
{
    if (path.size() < 9)
        return {};
    // Swaps the last nine characters for "normal" and the old extension, which suits a five-letter
    // tail with a three-letter extension: "wolf_color.tga" becomes "wolf_normal.tga".
    return path.substr(0, path.size() - 9) + "normal" + path.substr(path.size() - 4);
}

CBaseTexture* CAllocateHierarchy::SlotTexture(int slot) const
{
    if (slot < 0 || slot >= CTextureHandler::SLOT_COUNT)
        return nullptr;
    return m_Textures.GetTexture(slot);
}

void CAllocateHierarchy::LoadMaterialTexture(SSkinnedMeshContainer& container, std::size_t material)
{
    // A reference into the container: the name from the file is replaced by the full path, or
    // cleared when no such file is found.
    std::string& file = container.m_Materials[material].m_TextureFile;
    // The file name is one name beside the model, looked up in the virtual file system.
    const std::string name = FileNamePart(file);
    const std::string path = m_Folder + name;
    if (name.empty() || !CVirtualFileSystem::IsInitialised() ||
        CVirtualFileSystem::GetFileLength(MakeForwardSlashPath(path)) < 0)
    {
        file.clear();
        return;
    }
    m_DiffuseSlot = m_Textures.LoadTexture(path, true);
    // Each slot loaded for the container is listed, the normal map's included, while m_Textures
    // holds only the diffuse texture of each material.
    container.m_TextureSlots.push_back(m_DiffuseSlot);
    container.m_Textures[material] = SlotTexture(m_DiffuseSlot);
    file = path;
    // This one name also has its size noted, and it returns before the effect is touched.
    if (name == "text.tga")
    {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        m_Textures.GetTextureSize(m_DiffuseSlot, width, height);
        m_TextTextureWidth = static_cast<std::uint16_t>(width);
        m_TextTextureHeight = static_cast<std::uint16_t>(height);
        return;
    }
    if (m_Effect == nullptr)
        return;
    // The normal map is loaded only for an effect that has a parameter for it.
    if (m_Effect->HasParameter("tex1"))
    {
        // A name too short to carry the tail gets no normal map.
        const std::string normal = MakeNormalMapPath(path);
        if (!normal.empty())
        {
            m_NormalSlot = m_Textures.LoadTexture(normal, false);
            container.m_TextureSlots.push_back(m_NormalSlot);
            m_Effect->SetTexture("tex1", SlotTexture(m_NormalSlot));
        }
    }
    if (m_Effect->HasParameter("tex0"))
        m_Effect->SetTexture("tex0", SlotTexture(m_DiffuseSlot));
}

// Takes over the mesh and the skin. A container with a skin gets its mesh from
// GenerateSkinnedMesh, one without gets it here.
std::unique_ptr<SSkinnedMeshContainer> CAllocateHierarchy::CreateMeshContainer(
    const std::string& name, SLoadedMesh mesh, const std::vector<SXMaterial>& materials,
    std::unique_ptr<SSkinInfo> skin)
{
    auto container = std::make_unique<SSkinnedMeshContainer>();
    container->m_Name = name;
    container->m_Source = std::move(mesh);
    container->m_AttributeTable = container->m_Source.m_Attributes;
    container->m_Materials = materials;
    if (container->m_Materials.empty())
    {
        // A mesh without materials draws with one zeroed material.
        SXMaterial zeroed;
        zeroed.m_Material = SMaterial{};
        zeroed.m_Material.m_Diffuse = zeroed.m_Material.m_Ambient = zeroed.m_Material.m_Specular =
            zeroed.m_Material.m_Emissive = {0.0f, 0.0f, 0.0f, 0.0f};
        zeroed.m_Material.m_Power = 0.0f;
        container->m_Materials.push_back(zeroed);
    }
    // One entry per material, null where there is no texture; LoadMaterialTexture writes by
    // material index and relies on this size.
    container->m_Textures.assign(container->m_Materials.size(), nullptr);
    if (!materials.empty())
        for (std::size_t m = 0; m < container->m_Materials.size(); ++m)
            if (!container->m_Materials[m].m_TextureFile.empty())
                LoadMaterialTexture(*container, m);
    if (skin)
    {
        // Copied before the skin is moved away on the next line, after which the local pointer is
        // null.
        container->m_BoneOffsets = skin->m_BoneOffsets;
        container->m_SkinInfo = std::move(skin);
        GenerateSkinnedMesh(*container);
    }
    else if (m_Device != nullptr)
    {
        container->m_Mesh = CMesh::Create(*m_Device, container->m_Source.m_Vertices, container->m_Source.m_Indices,
                                          container->m_Source.m_Attributes);
    }
    container->m_AttributeGroupCount = static_cast<std::uint32_t>(container->m_AttributeTable.size());
    return container;
}

void CAllocateHierarchy::GenerateSkinnedMesh(SSkinnedMeshContainer& container) const
{
    if (!container.m_SkinInfo)
        return;
    // No blended mesh is made for the device's vertex blending: every
    // skinned container is skinned in software.
    if (!g_SoftwareSkinningNoticed)
    {
        g_SoftwareSkinningNoticed = true;
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "AllocateHierarchy: To many influences!! Using software skinning instead!"
                                         << std::endl;
    }
    container.m_SoftwareSkinning = true;
    // A copy, so m_Source keeps the vertices as loaded.
    container.m_Working = container.m_Source.m_Vertices;
    // Without a device the container ends with no mesh rather than an earlier one.
    container.m_Mesh.reset();
    if (m_Device != nullptr)
        container.m_Mesh = CMesh::Create(*m_Device, container.m_Working, container.m_Source.m_Indices,
                                         container.m_Source.m_Attributes);
    container.m_AttributeTable = container.m_Source.m_Attributes;
    container.m_AttributeGroupCount = static_cast<std::uint32_t>(container.m_AttributeTable.size());
}

// Both results are emptied first, so a failure leaves them null and error filled.
bool LoadMeshHierarchyFromX(const std::uint8_t* bytes, std::size_t length, CAllocateHierarchy& allocator,
                            std::unique_ptr<SSkinnedFrame>& root, std::unique_ptr<CAnimationController>& controller,
                            std::string& error)
{
    root.reset();
    controller.reset();
    // Owns the scene and must outlive the work below. The frames and animation sets copy what they
    // need, so nothing points into it after the return.
    Assimp::Importer importer;
    const aiScene* scene = ReadScene(importer, bytes, length, error);
    if (scene == nullptr)
        return false;
    SBuildState state{*scene, allocator, {}};
    root = BuildFrame(state, *scene->mRootNode, 0);
    if (root == nullptr)
    {
        error = state.m_Error;
        return false;
    }
    const int sets = static_cast<int>(scene->mNumAnimations);
    // Sized from the finished hierarchy, with room for at least one set even when the file has no
    // animation.
    controller = std::make_unique<CAnimationController>(CountFrames(root.get()), std::max(1, sets), 2, 30);
    RegisterOutputs(*controller, root.get());
    for (unsigned a = 0; a < scene->mNumAnimations; ++a)
        controller->RegisterAnimationSet(ConvertAnimation(*scene->mAnimations[a]));
    // The first set starts on track 0. A file without animations is still a success here, unlike
    // in ReadAnimationSetsFromX.
    if (sets > 0)
        controller->SetTrackAnimationSet(0, controller->GetAnimationSet(0));
    return true;
}

bool ReadAnimationSetsFromX(const std::uint8_t* bytes, std::size_t length, std::vector<TAnimationSet>& sets,
                            std::string& error)
{
    sets.clear();
    Assimp::Importer importer;
    const aiScene* scene = ReadScene(importer, bytes, length, error);
    if (scene == nullptr)
        return false;
    for (unsigned a = 0; a < scene->mNumAnimations; ++a)
        sets.push_back(ConvertAnimation(*scene->mAnimations[a]));
    // A file read for its animations alone is of no use without any, so none counts as a failure.
    if (sets.empty())
    {
        error = "no animation set";
        return false;
    }
    return true;
}

bool ReadModelFile(const std::string& path, std::int64_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& error)
{
    if (!CVirtualFileSystem::IsInitialised())
    {
        error = "no file system";
        return false;
    }
    const std::int64_t length = CVirtualFileSystem::GetFileLength(path);
    // A negative length means the file is missing; an empty or too large one is refused before any
    // memory is taken for it.
    if (length <= 0 || length > maxBytes)
    {
        error = length < 0 ? "not found" : "bad length";
        return false;
    }
    // Sized before the read, so after "not readable" the buffer is not empty and must not be used.
    bytes.resize(static_cast<std::size_t>(length));
    try
    {
        CFile file(CStream::TYPE_BINARY, path, false);
        file.Read(bytes.data(), bytes.size());
    }
    catch (const CFileException&)
    {
        error = "not readable";
        return false;
    }
    return true;
}

// Looks at a frame, then below it, then at its later siblings, and returns the first match.
// Unnamed frames never match, not even an empty name.
SSkinnedFrame* FindFrame(SSkinnedFrame* frame, const std::string& name)
{
    for (; frame != nullptr; frame = frame->m_Sibling.get())
    {
        if (!frame->m_Name.empty() && frame->m_Name == name)
            return frame;
        if (SSkinnedFrame* found = FindFrame(frame->m_FirstChild.get(), name))
            return found;
    }
    return nullptr;
}

void UpdateFrameMatrices(SSkinnedFrame* frame, const SMatrix& parent)
{
    for (; frame != nullptr; frame = frame->m_Sibling.get())
    {
        // With row vectors the frame's own transformation comes first: a child moved by 2 along x
        // under a parent moved by 3 ends at 5. Must run again after any m_Transformation changes.
        frame->m_Combined = MatrixMultiply(frame->m_Transformation, parent);
        UpdateFrameMatrices(frame->m_FirstChild.get(), frame->m_Combined);
    }
}

namespace
{
bool SetupContainerBones(SSkinnedFrame* root, SSkinnedMeshContainer& container)
{
    if (!container.m_SkinInfo)
        return true;
    // Cleared so that a second call does not append to the old pointers.
    container.m_BoneMatrixPointers.clear();
    for (const std::string& bone : container.m_SkinInfo->m_BoneNames)
    {
        SSkinnedFrame* frame = FindFrame(root, bone);
        if (frame == nullptr)
            return false;
        // Pointer n belongs to bone n of m_BoneNames and m_BoneOffsets. It points into the frame,
        // so later calls of UpdateFrameMatrices show through it as long as the frame lives.
        container.m_BoneMatrixPointers.push_back(&frame->m_Combined);
    }
    return true;
}

// The root is handed down unchanged because a bone may sit anywhere in the hierarchy, not only
// below the frame that holds the mesh. One missing bone ends the walk with false.
bool SetupFrameBones(SSkinnedFrame* root, SSkinnedFrame* frame)
{
    for (; frame != nullptr; frame = frame->m_Sibling.get())
    {
        for (SSkinnedMeshContainer* c = frame->m_MeshContainer.get(); c != nullptr; c = c->m_Next.get())
            if (!SetupContainerBones(root, *c))
                return false;
        if (!SetupFrameBones(root, frame->m_FirstChild.get()))
            return false;
    }
    return true;
}
} // namespace

bool SetupBoneMatrixPointers(SSkinnedFrame* root) { return SetupFrameBones(root, root); }

// Blends each vertex from its bones. boneMatrices needs one matrix per bone of the skin, in the
// order of m_BoneNames, and both vertex arrays need count entries.
void UpdateSkinnedMesh(const SMatrix* boneMatrices, const SSkinInfo& skin, const CMesh::SVertex* source,
                       CMesh::SVertex* destination, std::size_t count)
{
    // Guards against a skin with fewer influences than there are vertices.
    const std::size_t influences = std::min(count, skin.m_Influences.size());
    const auto bones = static_cast<std::size_t>(skin.GetNumBones());
    for (std::size_t i = 0; i < influences; ++i)
    {
        const SVertexInfluence& influence = skin.m_Influences[i];
        SVector3 position;
        SVector3 normal;
        float total = 0.0f;
        for (int k = 0; k < SVertexInfluence::COUNT; ++k)
        {
            const float weight = influence.m_Weights[static_cast<std::size_t>(k)];
            const std::size_t bone = influence.m_Bones[static_cast<std::size_t>(k)];
            // Unused slots carry no weight, and an index past the skin's bones would read outside
            // boneMatrices.
            if (weight <= 0.0f || bone >= bones)
                continue;
            // Only tells whether any bone took part; the result is not divided by it, so the
            // weights should already add up to 1.
            total += weight;
            const SMatrix& m = boneMatrices[bone];
            const SVector3& p = source[i].m_Position;
            const SVector3& n = source[i].m_Normal;
            // A vertex at x = 1 with a bone that moves it by 2 at weight 0.75 and an unmoved bone
            // at 0.25 ends at 3 * 0.75 + 1 * 0.25 = 2.5.
            position = position + SVector3{p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
                                           p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
                                           p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]} *
                                      weight;
            // Normals are directions, so the translation row is left out. The sum is not brought
            // back to unit length.
            normal = normal + SVector3{n.x * m.m[0][0] + n.y * m.m[1][0] + n.z * m.m[2][0],
                                       n.x * m.m[0][1] + n.y * m.m[1][1] + n.z * m.m[2][1],
                                       n.x * m.m[0][2] + n.y * m.m[1][2] + n.z * m.m[2][2]} *
                                  weight;
        }
        // Without this, a vertex no bone holds would collapse to the origin.
        if (total <= 0.0f)
        {
            destination[i] = source[i];
            continue;
        }
        destination[i].m_Position = position;
        destination[i].m_Normal = normal;
        destination[i].u = source[i].u;
        destination[i].v = source[i].v;
    }
    // Vertices no bone moves stay as loaded.
    for (std::size_t i = influences; i < count; ++i)
        destination[i] = source[i];
}
