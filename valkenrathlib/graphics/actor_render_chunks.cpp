// Cutting a kit actor into render chunks.

#include "graphics/actor_render_chunks.h"

#include "graphics/actor_kit.h"
#include "graphics/device/device.h"
#include "graphics/device/device_resources.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/texture_handler.h"
#include "platform/log.h"

#include <cstring>

namespace
{
// Turns each attribute range of a kit actor's meshes into a chunk with its own vertex and index
// buffers, texture, effect and technique. BuildActorRenderChunks sets a chunk's vertex format and
// bone list first, because FillGeometry reads both, and takes the texture and effect only once the
// buffers exist. The chunks carry plain pointers that copies share, so whoever holds the list
// gives it back once through ReleaseActorRenderChunks. The vertex declarations are kept apart from
// the chunks and have their own Create and Release.
constexpr const char* STANDARD_TECHNIQUE = "Standard";
constexpr const char* TEXTURE_PARAMETERS[] = {"tex0", "tex1", "tex2", "tex3"};

// FillGeometry copies vertices out as raw bytes, so the struct must have no padding: 12 + 12 + 16
// + 8 = 48 bytes for the static part, then 16 + 16 for the blend fields.
static_assert(sizeof(SActorVertex) == ACTOR_SKINNED_STRIDE, "the skinned vertex is 80 bytes");

// The offsets must follow SActorVertex field by field. The blend elements start at 48, exactly
// where a static vertex ends, so both formats share the first four elements.
std::vector<SVertexElement> StreamZero(bool skinned)
{
    std::vector<SVertexElement> elements = {
        {0, 0, DECLTYPE_FLOAT3, DECLUSAGE_POSITION, 0},
        {0, 12, DECLTYPE_FLOAT3, DECLUSAGE_NORMAL, 0},
        {0, 24, DECLTYPE_FLOAT4, DECLUSAGE_TANGENT, 0},
        {0, 40, DECLTYPE_FLOAT2, DECLUSAGE_TEXCOORD, 0},
    };
    if (skinned)
    {
        elements.push_back({0, 48, DECLTYPE_FLOAT4, DECLUSAGE_BLENDINDICES, 0});
        elements.push_back({0, 64, DECLTYPE_FLOAT4, DECLUSAGE_BLENDWEIGHT, 0});
    }
    return elements;
}

CVertexDeclaration* MakeDeclaration(CDevice& device, bool skinned, bool extra)
{
    std::vector<SVertexElement> elements = StreamZero(skinned);
    // The second stream's coordinates take usage index 1, since index 0 already belongs to the
    // texture coordinates of stream 0.
    if (extra)
        elements.push_back({1, 0, DECLTYPE_FLOAT2, DECLUSAGE_TEXCOORD, 1});
    CVertexDeclaration* declaration = nullptr;
    device.CreateVertexDeclaration(elements, declaration);
    return declaration;
}

// Makes a buffer through the callback, which answers 0 for success, and copies the data in. The
// caller owns the returned reference; null means nothing is left to release.
template <typename TBuffer, typename FCreate>
TBuffer* FillBuffer(const void* data, std::size_t bytes, FCreate create)
{
    TBuffer* buffer = nullptr;
    // An empty range stops here before the device is asked, so a sub-mesh without faces or
    // vertices ends as a failed chunk.
    if (bytes == 0 || create(static_cast<int>(bytes), buffer) != 0 || buffer == nullptr)
        return nullptr;
    void* locked = buffer->Lock(0, 0, 0);
    if (locked == nullptr)
    {
        buffer->Release();
        return nullptr;
    }
    std::memcpy(locked, data, bytes);
    buffer->Unlock();
    return buffer;
}

// Blend index and weight k of the vertex: the kit's influences as written,
// at most four, each bone found in the chunk's list (else ACTOR_NO_BONE);
// the weights are kept as they are.
void WriteInfluences(const SSkinInfo& skin, std::size_t vertex, const std::vector<int>& chunkBones,
                     const std::vector<int>& meshBones, SActorVertex& out)
{
    // A vertex without written influences keeps the zero indices and weights it was created with.
    if (vertex >= skin.m_WrittenInfluences.size())
        return;
    const std::vector<SSkinInfo::SBoneWeight>& influences = skin.m_WrittenInfluences[vertex];
    for (std::size_t k = 0; k < influences.size() && k < 4; ++k)
    {
        // An influence names a place in the mesh's bone list, which gives a node; the place of
        // that node in the chunk's list is what the vertex stores. With both lists {7, 9, 4},
        // influence bone 2 means node 4 and is written as 2. A node listed twice resolves to its
        // first place.
        const std::size_t bone = influences[k].m_Bone;
        int position = ACTOR_NO_BONE;
        if (bone < meshBones.size())
            for (std::size_t i = 0; i < chunkBones.size(); ++i)
                if (chunkBones[i] == meshBones[bone])
                {
                    position = static_cast<int>(i);
                    break;
                }
        out.m_BlendIndices[k] = static_cast<float>(position);
        out.m_BlendWeights[k] = influences[k].m_Weight;
    }
}

// Borrowed pointers into the kit actor, valid only while the builder works on that one range.
struct SSubMesh
{
    const CKitActor::SMesh* m_Mesh;
    std::size_t m_MeshIndex;
    const CMesh::SAttributeRange* m_Range;
};

// Needs m_Extended and m_Bones of the chunk already set. On false the chunk may still hold one of
// the two buffers, which the caller must release.
bool FillGeometry(const SActorChunkSource& source, const SSubMesh& sub, CDevice& device, SStaticActorMesh& chunk)
{
    const SLoadedMesh& loaded = sub.m_Mesh->m_Container->m_Source;
    const CMesh::SAttributeRange& range = *sub.m_Range;
    std::vector<std::uint16_t> indices;
    indices.reserve(static_cast<std::size_t>(range.m_FaceCount) * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(range.m_FaceCount) * 3; ++i)
    {
        const std::size_t at = static_cast<std::size_t>(range.m_FaceStart) * 3 + i;
        const std::uint32_t index = at < loaded.m_Indices.size() ? loaded.m_Indices[at] : 0;
        // Rebases the index to the range's first vertex in 16-bit arithmetic, which wraps
        // correctly even when the mesh has more than 65536 vertices. With a start of 65530 and an
        // index of 65540, the low halves are 65530 and 4, and 4 - 65530 wraps to 10.
        indices.push_back(static_cast<std::uint16_t>((index & 0xFFFFu) - (range.m_VertexStart & 0xFFFFu)));
    }
    // Zeroed up front, because the loop below leaves fields unwritten for static, unskinned or
    // missing vertices.
    std::vector<SActorVertex> vertices(range.m_VertexCount, SActorVertex{});
    const SSkinInfo* skin = sub.m_Mesh->m_Container->m_SkinInfo.get();
    for (std::size_t v = 0; v < vertices.size(); ++v)
    {
        const std::size_t meshVertex = range.m_VertexStart + v;
        if (meshVertex >= loaded.m_Vertices.size())
            break;
        const CMesh::SVertex& in = loaded.m_Vertices[meshVertex];
        SActorVertex& out = vertices[v];
        std::memcpy(out.m_Position, &in.m_Position.x, sizeof out.m_Position);
        std::memcpy(out.m_Normal, &in.m_Normal.x, sizeof out.m_Normal);
        out.m_TexCoord[0] = in.u;
        out.m_TexCoord[1] = in.v;
        if (source.m_Static || !source.m_Skinned)
            continue;
        // For a rigid mesh the blend index stays 0, the first entry of the chunk's bone list, so
        // only the weight has to be set.
        if (skin != nullptr)
            WriteInfluences(*skin, meshVertex, chunk.m_Bones, sub.m_Mesh->m_BoneNodes, out);
        else
            out.m_BlendWeights[0] = 1.0f; // a rigid mesh moves with its one node
    }
    // The static stride copies only the first 48 bytes of each vertex and so cuts off the blend
    // fields; this works because they come last in the struct.
    const std::size_t stride = chunk.m_Extended ? ACTOR_SKINNED_STRIDE : ACTOR_STATIC_STRIDE;
    std::vector<std::uint8_t> bytes(vertices.size() * stride);
    for (std::size_t v = 0; v < vertices.size(); ++v)
        std::memcpy(bytes.data() + v * stride, &vertices[v], stride);
    chunk.m_VertexBuffer = FillBuffer<CVertexBuffer>(bytes.data(), bytes.size(), [&device](int length, CVertexBuffer*& out) {
        return device.CreateVertexBuffer(length, USAGE_WRITEONLY, 0, POOL_MANAGED, out);
    });
    chunk.m_IndexBuffer =
        FillBuffer<CIndexBuffer>(indices.data(), indices.size() * 2, [&device](int length, CIndexBuffer*& out) {
            return device.CreateIndexBuffer(length, USAGE_WRITEONLY, FMT_INDEX16, POOL_MANAGED, out);
        });
    chunk.m_VertexCount = static_cast<int>(vertices.size());
    chunk.m_TriangleCount = static_cast<int>(indices.size() / 3);
    return chunk.m_VertexBuffer != nullptr && chunk.m_IndexBuffer != nullptr;
}

// The range's attribute id is the index into the mesh's materials. Without such a material or a
// texture name the chunk keeps its default slots. A texture that fails to load is logged, but the
// chunk stays.
void LoadChunkTexture(const SActorChunkSource& source, const SSubMesh& sub, CTextureHandler& textures,
                      SStaticActorMesh& chunk)
{
    const std::vector<SXMaterial>& materials = sub.m_Mesh->m_Container->m_Materials;
    const std::size_t material = sub.m_Range->m_AttributeId;
    if (material >= materials.size() || materials[material].m_TextureFile.empty())
        return;
    const std::string name = ActorTexturePath(source.m_ActorFile, materials[material].m_TextureFile);
    const int slot = name.empty() ? -1 : textures.LoadTexture(name, true);
    // The range check must come before GetTexture, which is then asked only about a valid slot.
    if (slot < 0 || slot >= CTextureHandler::SLOT_COUNT || textures.GetTexture(slot) == nullptr)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Bad texture: " << name << " in EMFX actor file " << source.m_ActorFile
                                           << std::endl;
    chunk.m_TextureSlots[0] = slot;
    // A slot in range counts as held even if it yielded no texture, so that the release gives it
    // back.
    chunk.m_HoldsTexture = slot >= 0 && slot < CTextureHandler::SLOT_COUNT;
}

// The technique name is set even without an effect; the technique handle and parameter list are
// filled only when the effect is found. Only those texture parameters the effect has are listed,
// in the order tex0 to tex3.
void TakeEffect(const SActorChunkSource& source, CEffectHandler& effects, SStaticActorMesh& chunk)
{
    chunk.m_EffectIndex = source.m_EffectIndex;
    chunk.m_TechniqueName = STANDARD_TECHNIQUE;
    CShaderEffect* effect = source.m_EffectIndex > 0 ? effects.GetEffect(source.m_EffectIndex) : nullptr;
    if (effect == nullptr)
        return;
    chunk.m_Technique = effect->GetTechniqueByName(chunk.m_TechniqueName);
    for (const char* parameter : TEXTURE_PARAMETERS)
        if (effect->HasParameter(parameter))
            chunk.m_TextureParameters.push_back(parameter);
}

} // namespace

void SActorDeclarations::Create(CDevice& device)
{
    // Lets Create be called again for a new set without leaking the old one.
    Release();
    m_Skinned = MakeDeclaration(device, true, false);
    m_SkinnedExtra = MakeDeclaration(device, true, true);
    m_Static = MakeDeclaration(device, false, false);
    m_StaticExtra = MakeDeclaration(device, false, true);
}

void SActorDeclarations::Release()
{
    // Walks the addresses of the members so that each can be nulled, which makes a second Release
    // harmless.
    for (CVertexDeclaration** declaration : {&m_Skinned, &m_SkinnedExtra, &m_Static, &m_StaticExtra})
    {
        if (*declaration != nullptr)
            (*declaration)->Release();
        *declaration = nullptr;
    }
}

// For example, "actors/wolf/wolf.act" with "art\skin.psd" drops "art\" and ".psd" and gives
// "actors/wolf/skin.tga".
std::string ActorTexturePath(const std::string& actorFile, const std::string& textureFile)
{
    std::string name = textureFile;
    const std::size_t cut = name.find_last_of("/\\");
    if (cut != std::string::npos)
        name.erase(0, cut + 1);
    const std::size_t dot = name.rfind('.');
    // A dot in first place is not taken for an extension, so ".skin" stays whole and becomes
    // ".skin.tga".
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    // Checked after the cut: ".." has by then lost its last dot and is caught as ".".
    if (name.empty() || name == "." || name == "..")
        return {};
    // Only forward slashes are looked for, so the actor path must already be in that form. A path
    // without one puts the texture at the root.
    const std::size_t folderEnd = actorFile.rfind('/');
    const std::string folder = folderEnd == std::string::npos ? std::string() : actorFile.substr(0, folderEnd + 1);
    return folder + name + ".tga";
}

std::vector<SStaticActorMesh> BuildActorRenderChunks(const SActorChunkSource& source, CDevice& device,
                                                     CTextureHandler& textures, CEffectHandler& effects)
{
    std::vector<SStaticActorMesh> chunks;
    if (source.m_Actor == nullptr)
        return chunks;
    const std::vector<CKitActor::SMesh>& meshes = source.m_Actor->GetMeshes();
    for (std::size_t m = 0; m < meshes.size(); ++m)
    {
        const CKitActor::SMesh& mesh = meshes[m];
        // Skipped meshes still count in m, so m_KitMesh stays an index into the actor's own mesh
        // list and not a chunk number.
        if (mesh.m_Container == nullptr || mesh.m_Container->m_Source.m_Vertices.empty() ||
            mesh.m_Container->m_Source.m_Indices.empty())
            continue;
        for (const CMesh::SAttributeRange& range : mesh.m_Container->m_Source.m_Attributes)
        {
            SStaticActorMesh chunk;
            chunk.m_KitMesh = m;
            chunk.m_Extended = source.m_Skinned;
            // A mesh without bones gets its own node as the single bone.
            chunk.m_Bones = mesh.m_BoneNodes.empty() ? std::vector<int>{mesh.m_Node} : mesh.m_BoneNodes;
            const SSubMesh sub{&mesh, m, &range};
            if (!FillGeometry(source, sub, device, chunk))
            {
                LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Failed to build the buffers of a sub-mesh of actor file "
                                                   << source.m_ActorFile << std::endl;
                // The copy shares the chunk's pointers, so releasing it frees whichever buffer was
                // made. No texture handler is needed, as no texture has been taken yet.
                std::vector<SStaticActorMesh> failed{chunk};
                ReleaseActorRenderChunks(failed, nullptr);
                continue;
            }
            LoadChunkTexture(source, sub, textures, chunk);
            TakeEffect(source, effects, chunk);
            chunks.push_back(std::move(chunk));
        }
    }
    return chunks;
}

void ReleaseActorRenderChunks(std::vector<SStaticActorMesh>& chunks, CTextureHandler* textures)
{
    for (SStaticActorMesh& chunk : chunks)
    {
        if (chunk.m_VertexBuffer != nullptr)
            chunk.m_VertexBuffer->Release();
        if (chunk.m_IndexBuffer != nullptr)
            chunk.m_IndexBuffer->Release();
        if (chunk.m_SecondBuffer != nullptr)
            chunk.m_SecondBuffer->Release();
        // Only slot 0 is given back, the one LoadChunkTexture fills. With a null handler the
        // texture references are left alone.
        if (chunk.m_HoldsTexture && textures != nullptr)
            textures->ReleaseTexture(chunk.m_TextureSlots[0]);
    }
    // Emptying the list keeps a second call from releasing the same buffers again.
    chunks.clear();
}
