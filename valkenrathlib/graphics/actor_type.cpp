// The animated actor type: its keys, the loading of its actor and motions,
// and the objects it makes.

#include "graphics/actor_type.h"

#include "graphics/actor_object.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/mesh_type.h"
#include "graphics/object_batches.h"
#include "graphics/texture_handler.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace actor_type
{
// Reads an actor type's keys, loads its effect, actor and motions, cuts the actor into render
// chunks and makes the map objects. The keys must be read before Initialise, which runs
// LoadEffect, LoadActor and BuildRenderChunks in that order, because the chunks need both the
// effect index and the actor. CreateObject then makes a skinned object with its own actor
// instance, or a static one that points at the type's shared model, so the type must outlive its
// static objects. A missing actor is reported once and no objects are made.
constexpr std::int64_t MAX_ACTOR_FILE_BYTES = 16 * 1024 * 1024;
constexpr const char* DEFAULT_EFFECT = "avatar";
constexpr const char* DEFAULT_EFFECT_FILE = "gfx/FX/avatar.fx";

// Brings paths to the one form the texture folder lookup understands, as that searches for '/'
// only.
std::string ForwardSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The motion reader Initialise hands to LoadActor. The error text is dropped, so an unreadable
// motion file is passed over without a log line.
bool ReadFromFileSystem(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    std::string error;
    return ReadModelFile(path, MAX_ACTOR_FILE_BYTES, bytes, error);
}

// Compares the whole name without regard to case: "Collision" matches, "collision01" does not. The
// character goes through unsigned char because tolower is undefined for negative values.
bool IsCollisionNode(const std::string& name)
{
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "collision";
}
} // namespace actor_type

CActorAnimation::CActorAnimation(std::string name, std::string file)
    : m_Name(std::move(name)), m_File(actor_type::ForwardSlashes(std::move(file)))
{
}

// False tells the caller that the token is not one of this block's keys; nothing has been read
// from the reader then.
bool CActorAnimation::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_file: m_File = actor_type::ForwardSlashes(reader.ReadString()); return true;
    case TOKEN_name: reader.ReadString(m_Name); return true;
    case TOKEN_defaultAnimationTime: reader.ReadFloat(m_DefaultAnimationTime); return true;
    default: return false;
    }
}

bool CActorAttachment::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name: reader.ReadString(m_Name); return true;
    case TOKEN_node: reader.ReadString(m_Node); return true;
    case TOKEN_attachId: reader.ReadInt(m_AttachId); return true;
    default: return false;
    }
}

// The largest float as squared distance means no culling by distance until a cull_distance key is
// read. The model keeps its own copy of the scale, which has to follow m_Scale.
CActorType::CActorType(CGraphics* graphics)
    : C3dObjectType(graphics), m_CullDistanceSquared(std::numeric_limits<float>::max())
{
    m_StaticModel.m_Scale = m_Scale;
}

CActorType::~CActorType()
{
    // The texture references go back through the stored handler, which must therefore still be
    // alive when the type is destroyed.
    ReleaseActorRenderChunks(m_StaticModel.m_Meshes, m_TextureHandler);
    m_Declarations.Release();
    // m_InstanceListIndex holds a live-actor index for animated types but a copy of the batch
    // index for static ones, so m_UseAnimation decides whether it may be unregistered here.
    if (m_UseAnimation && m_InstanceListIndex >= 0)
        UnregisterActorType(m_InstanceListIndex);
    if (m_StaticModel.m_BatchIndex >= 0)
        GetActorBatches().Unregister(m_StaticModel.m_BatchIndex);
}

// Short form for the fixed motion names: the key's value is just the file, and the motion keeps
// its default time.
void CActorType::AppendAnimation(CReader& reader, const char* name)
{
    m_Animations.emplace_back(name, reader.ReadString());
}

bool CActorType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_animation:
    {
        CActorAnimation animation;
        reader.ReadBlock(animation);
        m_Animations.push_back(std::move(animation));
        return true;
    }
    case TOKEN_effect: reader.ReadString(m_EffectName); return true;
    case TOKEN_effectFile: reader.ReadString(m_EffectFile); return true;
    case TOKEN_scale:
        reader.ReadFloat(m_Scale);
        // Static objects use the shared model, so its copy of the scale is updated together with
        // the type's.
        m_StaticModel.m_Scale = m_Scale;
        return true;
    case TOKEN_static: reader.ReadBool(m_Static); return true;
    case TOKEN_actorfile: m_ActorFile = actor_type::ForwardSlashes(reader.ReadString()); return true;
    case TOKEN_idle: AppendAnimation(reader, "idle"); return true;
    case TOKEN_attack: AppendAnimation(reader, "attack"); return true;
    case TOKEN_move: AppendAnimation(reader, "move"); return true;
    case TOKEN_retreat: AppendAnimation(reader, "retreat"); return true;
    case TOKEN_retargeting: reader.ReadBool(m_Retargeting); return true;
    case TOKEN_attach:
    {
        CActorAttachment attachment;
        reader.ReadBlock(attachment);
        m_Attachments.push_back(std::move(attachment));
        return true;
    }
    case TOKEN_use_animation: reader.ReadBool(m_UseAnimation); return true;
    case TOKEN_cull_distance:
    {
        float distance = 0.0f;
        // Stored squared, so that 50 becomes 2500. A value that cannot be read leaves the earlier
        // limit in place.
        if (reader.ReadFloat(distance))
            m_CullDistanceSquared = distance * distance;
        return true;
    }
    case TOKEN_block_attachment: reader.ReadBool(m_BlockAttachment); return true;
    default: return C3dObjectType::ReadMember(reader, token);
    }
}

// The file system must be up before it is asked for a length. A length of 0 still counts as
// present; an empty file is left for the loader to judge.
bool CActorType::IsValid() const
{
    return !m_ActorFile.empty() && CVirtualFileSystem::IsInitialised() &&
           CVirtualFileSystem::GetFileLength(m_ActorFile) >= 0;
}

void CActorType::LoadEffect(CGraphics& graphics)
{
    // The name must be settled before the file gets its default. With only a file given, the
    // effect is named after that file; with neither, it becomes "avatar" from the default file;
    // with only a name, the default file is loaded under that name.
    if (m_EffectName.empty())
        m_EffectName = m_EffectFile.empty() ? actor_type::DEFAULT_EFFECT : m_EffectFile;
    if (m_EffectFile.empty())
        m_EffectFile = actor_type::DEFAULT_EFFECT_FILE;
    CDevice* device = graphics.GetDevice();
    if (device == nullptr)
        return;
    CEffectHandler& effects = graphics.GetEffectHandler();
    m_EffectIndex = effects.LoadEffect(actor_type::ForwardSlashes(m_EffectFile), m_EffectName, *device);
    m_Effect = effects.GetEffect(m_EffectIndex);
}

// May be called again: an actor already loaded is kept along with its effect and motions, and only
// the render chunks are rebuilt.
void CActorType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    m_TextureHandler = &graphics.GetTextureHandler();
    if (m_Actor == nullptr)
    {
        LoadEffect(graphics);
        // Returns without a log line; CreateObject reports the missing actor if an object is ever
        // asked for.
        if (!IsValid())
            return;
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!ReadModelFile(m_ActorFile, actor_type::MAX_ACTOR_FILE_BYTES, bytes, error))
        {
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Failed to read actor file: " << m_ActorFile << ". (" << error
                                               << ")" << std::endl;
            // The failure has just been logged, so CreateObject need not report it again.
            m_NoActorReported = true;
            return;
        }
        if (!LoadActor(bytes, *m_TextureHandler, graphics.GetDevice(), actor_type::ReadFromFileSystem))
            return;
    }
    // Without a device the actor and its motions are still loaded, but there are no chunks to
    // draw.
    if (CDevice* device = graphics.GetDevice())
        BuildRenderChunks(*device, *m_TextureHandler, graphics.GetEffectHandler());
}

void CActorType::BuildRenderChunks(CDevice& device, CTextureHandler& textures, CEffectHandler& effects)
{
    // The old chunks go back through the handler stored so far, before it is replaced by the new
    // one.
    ReleaseActorRenderChunks(m_StaticModel.m_Meshes, m_TextureHandler);
    m_TextureHandler = &textures;
    m_Declarations.Create(device);
    // Create has released the earlier declarations, so the model's borrowed pointers must be taken
    // anew after it.
    m_StaticModel.m_PlainDeclaration = m_Declarations.m_Static;
    m_StaticModel.m_SecondStreamDeclaration = m_Declarations.m_StaticExtra;
    SActorChunkSource source;
    source.m_Actor = m_Actor.get();
    source.m_ActorFile = m_ActorFile;
    // The vertex format follows m_UseAnimation, the same flag by which CreateObject picks the kind
    // of object, so the two must agree.
    source.m_Skinned = m_UseAnimation;
    source.m_Static = m_Static;
    source.m_EffectIndex = m_EffectIndex;
    // Filled in place in the shared model, so static objects that already point at it see the new
    // chunks.
    m_StaticModel.m_Meshes = BuildActorRenderChunks(source, device, textures, effects);
}

// False only when the actor itself cannot be loaded. Motions that fail are left out and the type
// stays usable. The reader is passed in, so motions need not come from the file system.
bool CActorType::LoadActor(const std::vector<std::uint8_t>& actorBytes, CTextureHandler& textures, CDevice* device,
                           FReadFile readMotion)
{
    m_TextureHandler = &textures;
    std::string error;
    m_Actor = CKitActor::Load(actorBytes.data(), actorBytes.size(), textures, device, GetMeshFolder(m_ActorFile),
                              error);
    if (m_Actor == nullptr)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Failed to read actor file: " << m_ActorFile << ". (" << error << ")"
                                           << std::endl;
        m_NoActorReported = true;
        return false;
    }
    // A later entry of a name replaces an earlier one that loaded.
    m_AnimationMap.clear();
    for (const CActorAnimation& animation : m_Animations)
    {
        std::vector<std::uint8_t> bytes;
        // The tests run in this order so that no read is tried for an entry without a name or a
        // file.
        if (animation.GetName().empty() || animation.GetFile().empty() || !readMotion(animation.GetFile(), bytes))
            continue;
        std::string motionError;
        if (TAnimationSet motion = LoadKitMotion(bytes.data(), bytes.size(), motionError))
            m_AnimationMap[animation.GetName()] = {motion, animation.GetDefaultAnimationTime()};
        else
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Failed to read motion file: " << animation.GetFile() << ". ("
                                               << motionError << ")" << std::endl;
    }
    const auto& nodes = m_Actor->GetNodes();
    m_ExactPicking = std::any_of(nodes.begin(), nodes.end(),
                                 [](const CKitActor::SNode& node) { return actor_type::IsCollisionNode(node.m_Name); });
    // A fresh instance, with no motion played on it, gives the model's box. It is kept without the
    // type's scale, which the box getters apply.
    CKitActorInstance rest(*m_Actor);
    rest.GetWorldBounds(m_StaticModel.m_BoxMinimum, m_StaticModel.m_BoxMaximum);
    return true;
}

// An unknown name gives an empty motion instead of an error.
SActorMotion CActorType::FindAnimation(const std::string& name) const
{
    const auto found = m_AnimationMap.find(name);
    return found != m_AnimationMap.end() ? found->second : SActorMotion{};
}

// Ignored until the actor is loaded, since the mesh index is checked against it.
void CActorType::SetMeshTextureSlot(std::size_t mesh, int stage, int slot)
{
    if (m_Actor == nullptr || mesh >= m_Actor->GetMeshes().size() || stage < 0 || stage >= 4)
        return;
    // The table grows only as far as needed: setting mesh 2 in an empty table makes three rows,
    // with -1 in all stages not yet set.
    if (m_MeshTextureSlots.size() <= mesh)
        m_MeshTextureSlots.resize(mesh + 1, {-1, -1, -1, -1});
    m_MeshTextureSlots[mesh][static_cast<std::size_t>(stage)] = slot;
}

int CActorType::GetMeshTextureSlot(std::size_t mesh, int stage) const
{
    // The table can be shorter than the mesh list, so a mesh beyond its end reads as -1, the same
    // as a stage never set.
    if (mesh >= m_MeshTextureSlots.size() || stage < 0 || stage >= 4)
        return -1;
    return m_MeshTextureSlots[mesh][static_cast<std::size_t>(stage)];
}

// The caller gets a newly allocated object, or null when the type has no actor.
C3dVisibleObject* CActorType::CreateObject()
{
    if (m_Actor == nullptr)
    {
        if (!m_NoActorReported)
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The actor type " << GetName() << " has no actor ("
                                               << m_ActorFile << "); it makes no objects" << std::endl;
        m_NoActorReported = true;
        return nullptr;
    }
    if (!m_UseAnimation)
    {
        auto* object = new CStaticActorObject(m_Graphics, this, &m_StaticModel);
        // Read after the constructor has run, so that a batch index assigned during construction
        // is picked up.
        m_InstanceListIndex = static_cast<std::int16_t>(m_StaticModel.m_BatchIndex);
        return object;
    }
    // Registered with the first animated object; later ones find the index set and join the same
    // entry.
    if (m_InstanceListIndex < 0)
        m_InstanceListIndex = static_cast<std::int16_t>(RegisterActorType(this));
    auto instance = std::make_unique<CKitActorInstance>(*m_Actor);
    // The kit gets the plain pointer before ownership moves to the object. Moving the unique_ptr
    // leaves the instance at the same address, so the pointer stays valid.
    if (m_Graphics != nullptr)
        m_Graphics->GetAnimationKit().Add(instance.get());
    return new CActorObject(this, nullptr, std::move(instance));
}

// Scaled on each call from the unscaled box: a stored x of 1.5 at scale 2 gives 3. The w of 1
// makes it a point that a matrix can translate.
SVector4 CActorType::GetBoundingBoxMax() const
{
    const SVector3& m = m_StaticModel.m_BoxMaximum;
    return {m.x * m_Scale, m.y * m_Scale, m.z * m_Scale, 1.0f};
}

SVector4 CActorType::GetBoundingBoxMin() const
{
    const SVector3& m = m_StaticModel.m_BoxMinimum;
    return {m.x * m_Scale, m.y * m_Scale, m.z * m_Scale, 1.0f};
}
