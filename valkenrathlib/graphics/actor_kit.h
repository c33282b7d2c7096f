#pragma once
// The animation kit's actors: a loaded actor (a skinned .x model as a list of
// named nodes, each after its parent, and its meshes with their bones) and
// the instances made of it. An instance keeps its own node matrices, plays
// motions (.x animation sets) on a two-track controller with a cross-fade,
// hangs on a node of another instance, skins its meshes in software into
// world space and answers its world box and whether a segment meets its
// triangles. Instances are advanced by the kit's driver (animation_kit.h);
// an attached instance is advanced by the instance it hangs on, after it.

#include "graphics/animation_controller.h"
#include "graphics/animation_kit.h"
#include "graphics/skinned_hierarchy.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDevice;
class CTextureHandler;

class CKitActor
{
public:
    struct SNode
    {
        std::string m_Name;
        // -1 for a root; always below the node's own index.
        int m_Parent = -1;
        SMatrix m_Rest;
    };
    // One mesh container of the model and the nodes it hangs on.
    struct SMesh
    {
        SSkinnedMeshContainer* m_Container = nullptr;
        // The node that places a rigid mesh.
        int m_Node = -1;
        // Per bone of the skin, its node; empty for a rigid mesh.
        std::vector<int> m_BoneNodes;
    };

    // The actor of a skinned .x file's bytes; null, with the reason, for a
    // file that cannot be read, a skeleton of more than MAX_SKINNED_BONES
    // bones or a bone without a node. The device may be null (nothing can
    // be drawn then).
    static std::unique_ptr<CKitActor> Load(const std::uint8_t* bytes, std::size_t length, CTextureHandler& textures,
                                           CDevice* device, const std::string& folder, std::string& error);
    // Gives back the texture slots the model took.
    ~CKitActor();
    CKitActor(const CKitActor&) = delete;
    CKitActor& operator=(const CKitActor&) = delete;

    const std::vector<SNode>& GetNodes() const { return m_Nodes; }
    const std::vector<SMesh>& GetMeshes() const { return m_Meshes; }
    // -1 for a name no node has.
    int FindNode(const std::string& name) const;
    int GetMaxBones() const { return m_MaxBones; }

private:
    CKitActor() = default;
    void Flatten(SSkinnedFrame* frame, int parent);

    std::unique_ptr<SSkinnedFrame> m_Root;
    CTextureHandler* m_Textures = nullptr;
    std::vector<SNode> m_Nodes;
    std::vector<SMesh> m_Meshes;
    int m_MaxBones = 0;
};

// The motions of a motion file: its first animation set, or null with the reason.
TAnimationSet LoadKitMotion(const std::uint8_t* bytes, std::size_t length, std::string& error);

class CKitActorInstance : public CAnimatedActor
{
public:
    // The fade from one motion to the next, in seconds.
    static constexpr double MOTION_FADE = 0.3;

    explicit CKitActorInstance(const CKitActor& actor);
    ~CKitActorInstance() override;

    const CKitActor& GetActor() const { return m_Actor; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* data) { m_UserData = data; }
    // Set by the program's visibility pass: an invisible instance is not drawn.
    void SetVisible(bool visible) { m_Visible = visible; }
    bool IsVisible() const { return m_Visible; }

    // The root's placement: scale x rotation x translation.
    void SetTransform(float scale, const SQuaternion& rotation, const SVector3& position);
    // Fades from the motion playing to this one, which loops; null does
    // nothing. The retarget flag is kept for the motion (motions always
    // move the nodes of their names).
    void PlayMotion(const TAnimationSet& motion, bool retarget);
    const TAnimationSet& GetMotion() const { return m_Motion; }
    bool IsRetargeting() const { return m_Retarget; }

    // Hangs the instance on the parent's node: its root then follows that
    // node's matrix and the parent advances it. False for a node the parent
    // lacks, for the instance itself or for one of its own descendants.
    bool AttachTo(CKitActorInstance& parent, int node);
    // Back to its own placement and the kit's driver.
    void Detach();
    CKitActorInstance* GetAttachedTo() const { return m_AttachedTo; }
    const std::vector<CKitActorInstance*>& GetAttachments() const { return m_Attachments; }

    // An instance of its own: its motion, node matrices and skin, then those
    // of the instances attached to it. An attached instance waits for its parent.
    void AdvanceAnimation(float elapsed) override;
    // The same whether attached or not.
    void Update(float elapsed);

    // The node's matrix in the world as the last update left it.
    const SMatrix& GetGlobalMatrix(int node) const;
    // Per bone of the mesh: bone offset x its node's world matrix.
    const std::vector<SMatrix>& GetBoneMatrices(std::size_t mesh) const { return m_BoneMatrices[mesh]; }
    // The mesh's vertices as drawn: skinned into the world, or a rigid
    // mesh's as loaded (placed by its node's matrix).
    const std::vector<CMesh::SVertex>& GetVertices(std::size_t mesh) const;
    // The box of the world positions of every mesh; a point at the root
    // without meshes.
    void GetWorldBounds(SVector3& minimum, SVector3& maximum) const;
    // Whether the segment from a to b meets a triangle of the meshes.
    bool SegmentHitsMesh(const SVector3& a, const SVector3& b) const;

private:
    void UpdateNodes();
    void SkinMeshes();

    const CKitActor& m_Actor;
    void* m_UserData = nullptr;
    bool m_Visible = true;
    std::vector<SMatrix> m_Local;
    std::vector<SMatrix> m_Global;
    std::unique_ptr<CAnimationController> m_Controller;
    int m_CurrentTrack = 0;
    TAnimationSet m_Motion;
    bool m_Retarget = false;
    SMatrix m_Placement;
    CKitActorInstance* m_AttachedTo = nullptr;
    int m_AttachedNode = -1;
    std::vector<CKitActorInstance*> m_Attachments;
    std::vector<std::vector<SMatrix>> m_BoneMatrices;
    std::vector<std::vector<CMesh::SVertex>> m_Skinned;
};
