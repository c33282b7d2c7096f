// The asset mesh type: its keys, its model and the drawing of its batch.

#include "graphics/qvx_mesh_type.h"

#include "graphics/animation_registry.h"
#include "graphics/asset_mesh_object.h"
#include "graphics/asset_reader.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/device_resources.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/object_batches.h"
#include "maths/fixed_point.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"

#include <algorithm>
#include <utility>

namespace qvx_mesh
{
// The one declaration of every qvxmesh type and how many types hold it.
struct SSharedDeclaration
{
    // Null until a type first acquires it with a device, and null again after the last holder has
    // released it.
    CVertexDeclaration* m_Declaration = nullptr;
    int m_Users = 0;
};

SSharedDeclaration& Shared()
{
    static SSharedDeclaration shared;
    return shared;
}

// Stream 0 holds 56 bytes a vertex (12 + 12 + 16 + 8 + 8) and stream 1 holds 16 bytes of skin data
// (4 + 12). The offsets must match the buffers and the strides that DrawPiece binds.
std::vector<SVertexElement> MakeAssetElements()
{
    return {
        {0, 0, DECLTYPE_FLOAT3, DECLUSAGE_POSITION, 0},    {0, 12, DECLTYPE_FLOAT3, DECLUSAGE_TEXCOORD, 0},
        {0, 24, DECLTYPE_FLOAT4, DECLUSAGE_TEXCOORD, 1},   {0, 40, DECLTYPE_FLOAT2, DECLUSAGE_TEXCOORD, 2},
        {0, 48, DECLTYPE_FLOAT2, DECLUSAGE_TEXCOORD, 3},   {1, 0, DECLTYPE_UBYTE4, DECLUSAGE_BLENDINDICES, 0},
        {1, 4, DECLTYPE_FLOAT3, DECLUSAGE_BLENDWEIGHT, 0},
    };
}

// The pieces are released one by one before the vector is cleared, as clearing comes too late to
// reach their buffers.
void ReleasePieces(std::vector<SAssetMesh>& pieces)
{
    for (SAssetMesh& piece : pieces)
        ReleaseAssetMesh(piece);
    pieces.clear();
}

// Fills in what DrawPiece needs from the effect. The fields are cleared first, so a piece whose
// effect is gone, or has lost a parameter, does not keep a technique number or a name from an
// earlier effect.
void LookUpEffect(CEffectHandler& effects, SAssetMesh& piece)
{
    CShaderEffect* effect = piece.m_EffectIndex > 0 ? effects.GetEffect(piece.m_EffectIndex) : nullptr;
    piece.m_Technique = -1;
    piece.m_WorldMatrixParameter.clear();
    piece.m_BonePaletteParameter.clear();
    if (effect == nullptr)
        return;
    piece.m_Technique = effect->GetTechniqueByName(piece.m_TechniqueName);
    if (effect->HasParameter("WorldMatrix"))
        piece.m_WorldMatrixParameter = "WorldMatrix";
    if (effect->HasParameter("matBones"))
        piece.m_BonePaletteParameter = "matBones";
}
} // namespace qvx_mesh

// The 32-bit FNV-1 hash: multiply, then xor, with the product wrapping at 32 bits. Swapping the
// two steps would change the ids.
std::uint32_t HashQvxAnimationId(const std::string& text)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : text)
        hash = (hash * 16777619u) ^ static_cast<std::uint8_t>(c);
    return hash;
}

CQvxAnimation::CQvxAnimation(const CAnimationRegistry* registry) : m_Registry(registry) {}

bool CQvxAnimation::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_id: m_Id = HashQvxAnimationId(reader.ReadString()); return true;
    case TOKEN_type:
        reader.ReadString(m_Type);
        // The type is looked up as soon as it is read. When nothing is found the animation stays
        // null, and CQvxMeshType::ReadMember drops the block.
        m_Animation = FindAnimationEntry(m_Type, m_Registry);
        return true;
    default: return false;
    }
}

CQvxMeshType::CQvxMeshType(CGraphics* graphics, CAnimationRegistry* registry)
    : C3dObjectType(graphics), m_Registry(registry)
{
    // The box starts inside out, with its minimum above its maximum, so that the first point
    // compared with it would replace both. The box getters return these values until LoadModel has
    // run.
    constexpr float LARGEST = 3.4028235e38f;
    m_BoxMinimum = {LARGEST, LARGEST, LARGEST};
    m_BoxMaximum = {-LARGEST, -LARGEST, -LARGEST};
}

// The batch lists hold plain pointers to this type, so it must leave the list of every pass before
// it goes; DrawAssetMeshBatches would otherwise call a dead object. An index below 0 means that no
// object was created and nothing was registered.
CQvxMeshType::~CQvxMeshType()
{
    ReleaseDeclaration();
    FreeModel();
    if (m_BatchIndex >= 0)
        for (int pass = 0; pass < ASSET_MESH_PASSES; ++pass)
            GetAssetMeshBatches(pass).Unregister(m_BatchIndex);
}

bool CQvxMeshType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_file:
        reader.ReadString(m_File);
        // GetFolder looks only for forward slashes, so a path written with backslashes would
        // otherwise have no folder.
        std::replace(m_File.begin(), m_File.end(), '\\', '/');
        return true;
    case TOKEN_animation:
    {
        CQvxAnimation animation(m_Registry);
        // The block is read to its end even when its type turns out to be unknown, so the reader
        // stands at the next key. Only animations that were found are kept, and LoadModel reads a
        // skeleton only if there is at least one.
        reader.ReadBlock(animation);
        if (animation.GetAnimation() != nullptr)
            m_Animations.push_back(std::move(animation));
        return true;
    }
    // The raw fixed-point number counts thousandths: 1500 becomes a scale of 1.5.
    case TOKEN_scale: m_Scale = static_cast<float>(reader.ReadFixedPoint().GetRaw()) / 1000.0f; return true;
    default: return C3dObjectType::ReadMember(reader, token);
    }
}

// Keeps the closing slash, so a file name can be appended directly: "models/oak/oak.qvx" gives
// "models/oak/". A path without a slash gives an empty folder.
std::string CQvxMeshType::GetFolder() const
{
    const std::size_t slash = m_File.rfind('/');
    return slash == std::string::npos ? std::string() : m_File.substr(0, slash + 1);
}

// Counts this type as a holder once, however often it is initialised. The holder is counted even
// if the creation failed, so that ReleaseDeclaration stays in balance; the next call tries the
// creation again while the pointer is null.
void CQvxMeshType::AcquireDeclaration(CDevice& device)
{
    qvx_mesh::SSharedDeclaration& shared = qvx_mesh::Shared();
    if (shared.m_Declaration == nullptr)
        device.CreateVertexDeclaration(qvx_mesh::MakeAssetElements(), shared.m_Declaration);
    if (!m_HoldsDeclaration)
        ++shared.m_Users;
    m_HoldsDeclaration = true;
}

// The flag makes a second call do nothing, which matters because both Uninitialise and the
// destructor call this. With three holders the first two calls only lower the count, and the third
// releases the declaration.
void CQvxMeshType::ReleaseDeclaration()
{
    if (!m_HoldsDeclaration)
        return;
    m_HoldsDeclaration = false;
    qvx_mesh::SSharedDeclaration& shared = qvx_mesh::Shared();
    if (--shared.m_Users > 0)
        return;
    shared.m_Users = 0;
    if (shared.m_Declaration != nullptr)
        shared.m_Declaration->Release();
    shared.m_Declaration = nullptr;
}

CVertexDeclaration* CQvxMeshType::GetSharedDeclaration() { return qvx_mesh::Shared().m_Declaration; }

int CQvxMeshType::GetSharedDeclarationUsers() { return qvx_mesh::Shared().m_Users; }

// Drops what LoadModel reads, but keeps the animations, the declaration and the batch
// registration, which do not come from the asset file.
void CQvxMeshType::FreeModel()
{
    for (TGroup& group : m_Groups)
        qvx_mesh::ReleasePieces(group);
    m_Groups.clear();
    m_Skeleton.reset();
    m_Locators.clear();
    m_CollisionPositions.clear();
    m_CollisionIndices.clear();
    m_LodDistances.clear();
    // Must be cleared together with m_Groups: with no groups left, subtracting one for the
    // unlevelled group would wrap the unsigned count to a huge number in ChooseLevel and
    // DrawBatch.
    m_HasUnlevelledGroup = false;
}

void CQvxMeshType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    m_TextureHandler = &graphics.GetTextureHandler();
    // The node tree lives only for this call; LoadModel takes what it needs from it into the
    // members.
    CAssetNode root;
    LoadAssetFile(m_File, root);
    if (CDevice* device = graphics.GetDevice())
        AcquireDeclaration(*device);
    LoadModel(graphics, root);
}

void CQvxMeshType::LoadModel(CGraphics& graphics, const CAssetNode& root)
{
    // A second initialisation reads the file again in place of the first model.
    FreeModel();
    std::vector<SAssetMesh> pieces;
    ReadAssetMeshes(graphics, pieces, m_LodDistances, GetFolder(), root, m_File);
    // ChooseLevel compares squared distances, which saves it a square root for each object. The
    // distances were emptied by FreeModel, so a reload does not square old values again.
    SquareLodDistances(m_LodDistances);
    GroupPieces(std::move(pieces), m_File);
    // The skeleton has to come before the locators, which are given its pointer. Without
    // animations that pointer is null.
    if (!m_Animations.empty())
        m_Skeleton = ReadAssetSkeleton(root, m_File);
    // A flat copy used for the bounds only. The groups remain the ones whose pieces FreeModel
    // releases, so this copy must not be released as well.
    std::vector<SAssetMesh> all;
    for (const TGroup& group : m_Groups)
        all.insert(all.end(), group.begin(), group.end());
    GetAssetBounds(all, m_BoxMinimum, m_BoxMaximum);
    ReadAssetLocators(m_Skeleton.get(), m_Locators, root, m_File);
    ReadAssetCollision(m_CollisionPositions, m_CollisionIndices, root, m_File);
}

// Sorts the pieces so that the index in m_Groups is the level of detail, with the pieces without a
// level in one last group. Three pieces with levels 0, 1 and -1 give three groups and set the
// flag. A level that no piece uses stays as an empty group and draws nothing.
void CQvxMeshType::GroupPieces(std::vector<SAssetMesh> pieces, const std::string& path)
{
    const std::int32_t levels = static_cast<std::int32_t>(pieces.size());
    TGroup unlevelled;
    for (SAssetMesh& piece : pieces)
    {
        // A level must be below the number of pieces, which also keeps a bad file from growing
        // m_Groups without limit. With three pieces a level of 3 is logged and treated as -1, so
        // the piece is still drawn, at every distance.
        if (piece.m_LodIndex >= levels || piece.m_LodIndex < -1)
        {
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Bad qvx level of detail " << piece.m_LodIndex << " (the file has "
                                               << levels << " pieces): " << path << std::endl;
            piece.m_LodIndex = -1;
        }
        if (piece.m_LodIndex < 0)
        {
            unlevelled.push_back(std::move(piece));
            continue;
        }
        const auto level = static_cast<std::size_t>(piece.m_LodIndex);
        if (m_Groups.size() <= level)
            m_Groups.resize(level + 1);
        m_Groups[level].push_back(std::move(piece));
    }
    m_HasUnlevelledGroup = !unlevelled.empty();
    // This group must stay the last one: ChooseLevel and DrawBatch leave it out by subtracting
    // one, and DrawBatch finds it with back().
    if (m_HasUnlevelledGroup)
        m_Groups.push_back(std::move(unlevelled));
}

// Gives up only the shared declaration. The model and the batch registration stay until the
// destructor, or for the model until the next LoadModel.
void CQvxMeshType::Uninitialise(CGraphics&) { ReleaseDeclaration(); }

C3dVisibleObject* CQvxMeshType::CreateObject()
{
    // The type registers with its first object, so a type that is never placed takes no entry.
    // Only the index from pass 0 is kept and it is used for all passes, so the lists must be
    // registered in step and give the same index.
    if (m_BatchIndex == -1)
    {
        m_BatchIndex = static_cast<std::int16_t>(GetAssetMeshBatches(0).Register(this));
        for (int pass = 1; pass < ASSET_MESH_PASSES; ++pass)
            GetAssetMeshBatches(pass).Register(this);
    }
    return new CAssetMeshObject(this);
}

// Looks up the techniques and parameters of all pieces again, for use after their effects have
// changed. Before Initialise there is no graphics object and nothing to refresh.
void CQvxMeshType::RefreshEffect()
{
    if (m_Graphics == nullptr)
        return;
    for (TGroup& group : m_Groups)
        for (SAssetMesh& piece : group)
            qvx_mesh::LookUpEffect(m_Graphics->GetEffectHandler(), piece);
}

// The box is in the model's own units: m_Scale, which DrawBatch applies when drawing, is not
// included. The w of 1 makes the corner a point, so a matrix also moves it.
SVector4 CQvxMeshType::GetBoundingBoxMax() const { return {m_BoxMaximum.x, m_BoxMaximum.y, m_BoxMaximum.z, 1.0f}; }

SVector4 CQvxMeshType::GetBoundingBoxMin() const { return {m_BoxMinimum.x, m_BoxMinimum.y, m_BoxMinimum.z, 1.0f}; }

// Returns an index into the levelled groups, or -1 if there are none. The distances must be
// squared and ascending.
int CQvxMeshType::ChooseLevel(const SVector3& position, const CCamera& camera) const
{
    const std::size_t levelled = m_Groups.size() - (m_HasUnlevelledGroup ? 1 : 0);
    if (levelled == 0)
        return -1;
    const SVector3 offset = position - camera.Get3dCamera().GetPositionVector();
    const float distance = Vec3Dot(offset, offset);
    std::size_t level = 0;
    // With three levels and distances of 10 and 20, stored as 100 and 400, an object 15 away has
    // 225 and gets level 1; at exactly 10 it already gets level 1. The middle condition holds the
    // result at the last level when the file lists more distances than levels.
    while (level < m_LodDistances.size() && level + 1 < levelled && distance >= m_LodDistances[level])
        ++level;
    return static_cast<int>(level);
}

// Draws one piece for the queued objects whose entry in m_DrawLevels equals the group. DrawBatch
// must have filled m_DrawWorlds and m_DrawLevels and set the vertex declaration. A piece without
// an effect or without either buffer is skipped.
void CQvxMeshType::DrawPiece(CGraphics& graphics, CDevice& device, const SAssetMesh& piece, int group)
{
    CShaderEffect* effect =
        piece.m_EffectIndex > 0 ? graphics.GetEffectHandler().GetEffect(piece.m_EffectIndex) : nullptr;
    if (effect == nullptr || piece.m_VertexBuffer == nullptr || piece.m_IndexBuffer == nullptr)
        return;
    // With -1 the effect keeps whatever technique is already set.
    if (piece.m_Technique >= 0)
        effect->SetTechnique(piece.m_Technique);
    if (const CCamera* camera = graphics.GetCurrentCamera())
        graphics.SetCameraConstants(*effect, *camera);
    if (!piece.m_BonePaletteParameter.empty() && m_Skeleton != nullptr)
    {
        const std::vector<float>& palette = m_Skeleton->GetPalette();
        // Twelve floats go to each bone. The count is capped at the room for ASSET_PALETTE_BONES
        // and also at what the palette holds, so nothing is read past its end. The palette is sent
        // once, so the objects in the batch share one pose.
        const int count = std::min<int>(static_cast<int>(palette.size()), ASSET_PALETTE_BONES * 12);
        effect->SetFloatArray(piece.m_BonePaletteParameter, palette.data(), count);
    }
    device.SetIndices(piece.m_IndexBuffer);
    device.SetStreamSource(0, piece.m_VertexBuffer, 0, piece.m_Stride);
    // A piece without skin data sets an empty stream 1, so the skin buffer of the piece drawn
    // before it does not stay bound.
    device.SetStreamSource(1, piece.m_SkinBuffer, 0, piece.m_SkinBuffer != nullptr ? ASSET_SKIN_STRIDE : 0);
    // One effect set-up for every object that draws the piece.
    const int passes = effect->Begin();
    for (int pass = 0; pass < passes; ++pass)
    {
        if (!effect->BeginPass(pass))
            continue;
        for (std::size_t i = 0; i < m_DrawWorlds.size(); ++i)
        {
            if (group != m_DrawLevels[i])
                continue;
            if (!piece.m_WorldMatrixParameter.empty())
                effect->SetMatrix(piece.m_WorldMatrixParameter, m_DrawWorlds[i]);
            // The matrix changes inside an open pass; without this the draw would still use the
            // matrix of the object before.
            effect->CommitChanges();
            device.DrawIndexedPrimitive(PT_TRIANGLELIST, 0, 0, piece.m_VertexCount, 0, piece.m_TriangleCount);
        }
        effect->EndPass();
    }
    effect->End();
}

// Draws piece by piece and not object by object, so buffers and effect are set once for a piece
// however many objects share it.
void CQvxMeshType::DrawBatch(CGraphics& graphics, int pass)
{
    CObjectBatchList& batches = GetAssetMeshBatches(pass);
    const std::vector<C3dVisibleObject*>* objects = batches.GetObjects(m_BatchIndex);
    CDevice* device = graphics.GetDevice();
    const CCamera* camera = graphics.GetCurrentCamera();
    if (objects == nullptr || device == nullptr || camera == nullptr)
        return;
    // The objects' world matrices and levels, in queue order; the vectors keep their room between frames.
    m_DrawWorlds.clear();
    m_DrawLevels.clear();
    for (const C3dVisibleObject* object : *objects)
    {
        // The scale stands on the left and so acts before the object's matrix: the model grows but
        // its position does not move. With a scale of 2 an object at x = 10 stays at 10, and row 3
        // still holds the position for ChooseLevel.
        const SMatrix world = MatrixMultiply(MatrixScaling(m_Scale, m_Scale, m_Scale), object->GetWorldMatrix());
        m_DrawWorlds.push_back(world);
        m_DrawLevels.push_back(ChooseLevel({world.m[3][0], world.m[3][1], world.m[3][2]}, *camera));
    }
    device->SetVertexDeclaration(GetSharedDeclaration());
    const std::size_t levelled = m_Groups.size() - (m_HasUnlevelledGroup ? 1 : 0);
    for (std::size_t level = 0; level < levelled; ++level)
        for (const SAssetMesh& piece : m_Groups[level])
            DrawPiece(graphics, *device, piece, static_cast<int>(level));
    if (m_HasUnlevelledGroup)
    {
        // Every object draws the pieces without a level.
        std::fill(m_DrawLevels.begin(), m_DrawLevels.end(), -2);
        for (const SAssetMesh& piece : m_Groups.back())
            DrawPiece(graphics, *device, piece, -2);
    }
    // Empties the queue of this pass once it is drawn, or the same objects would be drawn again
    // with the next batch.
    batches.ClearObjects(m_BatchIndex);
}

void DrawAssetMeshBatches(CGraphics& graphics, int pass)
{
    CObjectBatchList& batches = GetAssetMeshBatches(pass);
    // Entries without a type are skipped. The cast relies on these lists holding only
    // CQvxMeshType, which is what CreateObject registers.
    for (std::size_t i = 0; i < batches.GetEntryCount(); ++i)
        if (auto* type = static_cast<CQvxMeshType*>(batches.GetEntry(i).m_Type))
            type->DrawBatch(graphics, pass);
}
