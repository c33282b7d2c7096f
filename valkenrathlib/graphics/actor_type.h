#pragma once
// CActorType (keyword EMFXActorType): an animated actor of the animation kit
// (a skinned .x model, graphics/actor_kit.h) with its named motions and the
// attachments its units' models take. Initialising loads the actor and every
// motion file; an animated type then makes CActorObjects that play the
// motions by name, a type without animation CStaticActorObjects. The actor
// stays loaded until the type is destroyed: its objects' instances use it.

#include "graphics/actor_kit.h"
#include "graphics/actor_render_chunks.h"
#include "graphics/object_type.h"
#include "graphics/static_actor_object.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One motion of the type by name: an `animation` block or an `idle`,
// `move`, `attack` or `retreat` key.
class CActorAnimation : public CPersistent
{
public:
    CActorAnimation() = default;
    CActorAnimation(std::string name, std::string file);

    // file (backslashes become "/"), name, defaultAnimationTime.
    bool ReadMember(CReader& reader, int token) override;

    const std::string& GetName() const { return m_Name; }
    const std::string& GetFile() const { return m_File; }
    float GetDefaultAnimationTime() const { return m_DefaultAnimationTime; }

private:
    std::string m_Name;
    std::string m_File;
    float m_DefaultAnimationTime = 1.0f;
};

// An `attach` block: what a unit's model hangs on which of its nodes.
class CActorAttachment : public CPersistent
{
public:
    // name, node, attachId.
    bool ReadMember(CReader& reader, int token) override;

    const std::string& GetName() const { return m_Name; }
    const std::string& GetNode() const { return m_Node; }
    int GetAttachId() const { return m_AttachId; }

private:
    std::string m_Name;
    std::string m_Node;
    int m_AttachId = 0;
};

// A motion as the type plays it.
struct SActorMotion
{
    TAnimationSet m_Motion;
    float m_DefaultAnimationTime = 0.0f;
};

class CActorType : public C3dObjectType
{
public:
    explicit CActorType(CGraphics* graphics = nullptr);
    ~CActorType() override;

    bool ReadMember(CReader& reader, int token) override;
    // The actor file is named and exists.
    bool IsValid() const override;
    // Loads the effect, the actor and its motions once, then (with a
    // device) makes the declarations and cuts the actor into render chunks
    // anew. A missing actor file leaves the type without an actor, silently.
    void Initialise(CGraphics& graphics) override;
    // An animated object on a new instance, or a static object for a type
    // without animation; null for a type without an actor (logged once: by
    // the load that failed, else here).
    C3dVisibleObject* CreateObject() override;
    bool UsesAnimation() const override { return m_UseAnimation; }
    float GetMaxDistance() const override { return m_CullDistanceSquared; }
    SVector4 GetBoundingBoxMax() const override;
    SVector4 GetBoundingBoxMin() const override;

    // Loads the actor and the motions from bytes (the loader of Initialise,
    // also for tests): false, with one log line, for an actor that cannot be
    // read. A motion is read by the reader given for its file name; one that
    // cannot be read is skipped.
    using FReadFile = bool (*)(const std::string& path, std::vector<std::uint8_t>& bytes);
    bool LoadActor(const std::vector<std::uint8_t>& actorBytes, CTextureHandler& textures, CDevice* device,
                   FReadFile readMotion);

    // The motion of the name with its default time; (null, 0) without one.
    SActorMotion FindAnimation(const std::string& name) const;

    // A texture slot that every object of the type draws the mesh's stage
    // with (in place of the mesh's own), unless the object overrides it; -1
    // leaves the mesh's own. Meshes and stages outside the model are ignored.
    void SetMeshTextureSlot(std::size_t mesh, int stage, int slot);
    int GetMeshTextureSlot(std::size_t mesh, int stage) const;

    // Frees the chunks a former load made, then cuts the loaded actor anew.
    void BuildRenderChunks(CDevice& device, CTextureHandler& textures, CEffectHandler& effects);
    const std::vector<SStaticActorMesh>& GetRenderChunks() const { return m_StaticModel.m_Meshes; }
    const SActorDeclarations& GetDeclarations() const { return m_Declarations; }
    int GetEffectIndex() const { return m_EffectIndex; }

    const std::string& GetActorFile() const { return m_ActorFile; }
    const CKitActor* GetActor() const { return m_Actor.get(); }
    const std::vector<CActorAnimation>& GetAnimations() const { return m_Animations; }
    const std::vector<CActorAttachment>& GetAttachments() const { return m_Attachments; }
    float GetScale() const { return m_Scale; }
    const std::string& GetEffectFile() const { return m_EffectFile; }
    const std::string& GetEffectName() const { return m_EffectName; }
    std::int16_t GetInstanceListIndex() const { return m_InstanceListIndex; }
    bool IsRetargeting() const { return m_Retargeting; }
    bool UsesExactPicking() const { return m_ExactPicking; }
    bool IsStatic() const { return m_Static; }
    bool BlocksAttachment() const { return m_BlockAttachment; }
    // The model's box at the origin, unscaled.
    const SVector3& GetBoxMinimum() const { return m_StaticModel.m_BoxMinimum; }
    const SVector3& GetBoxMaximum() const { return m_StaticModel.m_BoxMaximum; }

private:
    void AppendAnimation(CReader& reader, const char* name);
    void LoadEffect(CGraphics& graphics);

    std::string m_ActorFile;
    std::unique_ptr<CKitActor> m_Actor;
    std::vector<CActorAnimation> m_Animations;
    std::vector<CActorAttachment> m_Attachments;
    std::map<std::string, SActorMotion> m_AnimationMap;
    // Per mesh of the actor, per stage; grown on demand.
    std::vector<std::array<int, 4>> m_MeshTextureSlots;
    float m_Scale = 4.0f;
    float m_CullDistanceSquared;
    std::string m_EffectFile;
    std::string m_EffectName;
    std::int16_t m_InstanceListIndex = -1;
    bool m_Retargeting = false;
    bool m_ExactPicking = false;
    bool m_UseAnimation = true;
    bool m_Static = false;
    bool m_BlockAttachment = false;
    bool m_NoActorReported = false;
    int m_EffectIndex = 0;
    SActorDeclarations m_Declarations;
    // The render chunks, which both kinds of object draw, and the box.
    SStaticActorModel m_StaticModel;
};
