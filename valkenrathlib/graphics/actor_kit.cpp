// The animation kit's actors and their instances.

#include "graphics/actor_kit.h"

#include "graphics/texture_handler.h"

#include <algorithm>
#include <limits>

namespace actor_kit
{
// Room for the keyed changes of two fading tracks.
constexpr int CONTROLLER_EVENTS = 16;

// Siblings are walked by the loop and children by recursion, so the call depth follows the depth
// of the tree and not the number of nodes on one level. A null frame ends the walk at once, so an
// actor without a root can be passed through too.
void ReleaseSlots(CTextureHandler& textures, SSkinnedFrame* frame)
{
    for (; frame != nullptr; frame = frame->m_Sibling.get())
    {
        // A node can carry a chain of containers. Slots outside 0 to SLOT_COUNT - 1 are passed
        // over, and a slot listed several times is released once for each listing.
        for (SSkinnedMeshContainer* c = frame->m_MeshContainer.get(); c != nullptr; c = c->m_Next.get())
            for (int slot : c->m_TextureSlots)
                if (slot >= 0 && slot < CTextureHandler::SLOT_COUNT)
                    textures.ReleaseTexture(slot);
        ReleaseSlots(textures, frame->m_FirstChild.get());
    }
}

void Extend(SVector3& minimum, SVector3& maximum, const SVector3& point)
{
    minimum = {std::min(minimum.x, point.x), std::min(minimum.y, point.y), std::min(minimum.z, point.z)};
    maximum = {std::max(maximum.x, point.x), std::max(maximum.y, point.y), std::max(maximum.z, point.z)};
}
} // namespace actor_kit

std::unique_ptr<CKitActor> CKitActor::Load(const std::uint8_t* bytes, std::size_t length, CTextureHandler& textures,
                                           CDevice* device, const std::string& folder, std::string& error)
{
    std::unique_ptr<CKitActor> actor(new CKitActor());
    // Set before the load, because every early return below destroys the actor and its destructor
    // needs the handler to give back the slots taken so far.
    actor->m_Textures = &textures;
    CAllocateHierarchy allocator(textures, nullptr, device, folder);
    std::unique_ptr<CAnimationController> ownSets;
    if (!LoadMeshHierarchyFromX(bytes, length, allocator, actor->m_Root, ownSets, error))
        return nullptr;
    // The node list has to be complete before the bones are looked up, since FindNode searches
    // m_Nodes.
    actor->Flatten(actor->m_Root.get(), -1);
    for (SMesh& mesh : actor->m_Meshes)
    {
        const SSkinInfo* skin = mesh.m_Container->m_SkinInfo.get();
        if (skin == nullptr)
            continue;
        // The node indices are stored in the order of the skin's bones, so entry b belongs to
        // m_BoneOffsets[b] when SkinMeshes pairs them. One bone without a node fails the whole
        // load, as the matrix lookup there has no check for -1.
        for (const std::string& bone : skin->m_BoneNames)
        {
            const int node = actor->FindNode(bone);
            if (node < 0)
            {
                error = "the bone " + bone + " has no node";
                return nullptr;
            }
            mesh.m_BoneNodes.push_back(node);
        }
        actor->m_MaxBones = std::max(actor->m_MaxBones, skin->GetNumBones());
    }
    return actor;
}

CKitActor::~CKitActor()
{
    if (m_Textures != nullptr)
        actor_kit::ReleaseSlots(*m_Textures, m_Root.get());
}

// Depth first, each node stored before its children. A root A with child B and sibling C gives A
// at 0 with parent -1, B at 1 with parent 0 and C at 2 with parent -1. UpdateNodes depends on this
// order.
void CKitActor::Flatten(SSkinnedFrame* frame, int parent)
{
    for (; frame != nullptr; frame = frame->m_Sibling.get())
    {
        const int index = static_cast<int>(m_Nodes.size());
        m_Nodes.push_back({frame->m_Name, parent, frame->m_Transformation});
        // The entries hold plain pointers into the tree that m_Root owns, so they are valid for as
        // long as the actor keeps that tree.
        for (SSkinnedMeshContainer* c = frame->m_MeshContainer.get(); c != nullptr; c = c->m_Next.get())
            m_Meshes.push_back({c, index, {}});
        Flatten(frame->m_FirstChild.get(), index);
    }
}

int CKitActor::FindNode(const std::string& name) const
{
    // The first node wins when several share a name. Unnamed nodes are passed over, so an empty
    // name gives -1 rather than the first unnamed node.
    for (std::size_t i = 0; i < m_Nodes.size(); ++i)
        if (!m_Nodes[i].m_Name.empty() && m_Nodes[i].m_Name == name)
            return static_cast<int>(i);
    return -1;
}

TAnimationSet LoadKitMotion(const std::uint8_t* bytes, std::size_t length, std::string& error)
{
    std::vector<TAnimationSet> sets;
    if (!ReadAnimationSetsFromX(bytes, length, sets, error))
        return nullptr;
    return sets.front();
}

// The actor is kept by reference and its meshes are read at every update, so it must outlive the
// instance.
CKitActorInstance::CKitActorInstance(const CKitActor& actor) : m_Actor(actor)
{
    const std::vector<CKitActor::SNode>& nodes = actor.GetNodes();
    m_Local.reserve(nodes.size());
    for (const CKitActor::SNode& node : nodes)
        m_Local.push_back(node.m_Rest);
    m_Global = m_Local;
    // The outputs point into m_Local, which never grows after this.
    m_Controller = std::make_unique<CAnimationController>(static_cast<int>(nodes.size()), 1, 2,
                                                          actor_kit::CONTROLLER_EVENTS);
    // An unnamed node gets no output, so no motion reaches it and its local matrix stays at rest.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (!nodes[i].m_Name.empty())
            m_Controller->RegisterAnimationOutput(nodes[i].m_Name, &m_Local[i]);
    // Both lists get one entry per mesh, an empty one for a rigid mesh, so that a mesh index means
    // the same in them as in GetMeshes.
    for (const CKitActor::SMesh& mesh : actor.GetMeshes())
    {
        m_BoneMatrices.emplace_back(mesh.m_BoneNodes.size());
        m_Skinned.push_back(mesh.m_BoneNodes.empty() ? std::vector<CMesh::SVertex>()
                                                     : mesh.m_Container->m_Source.m_Vertices);
    }
    // Poses the instance once, so that its matrices, vertices and bounds can be asked for before
    // the first Update.
    UpdateNodes();
    SkinMeshes();
}

CKitActorInstance::~CKitActorInstance()
{
    // The links between instances are plain pointers on both sides. The parent's list and the
    // children's back pointers are both cleared, or a later update would reach a destroyed
    // instance.
    Detach();
    for (CKitActorInstance* child : m_Attachments)
    {
        child->m_AttachedTo = nullptr;
        child->m_AttachedNode = -1;
    }
}

// Points are row vectors here: scale applies first, then rotation, and row 3 holds the position,
// which the scale leaves alone. The node matrices change at the next update, and only while the
// instance is not attached.
void CKitActorInstance::SetTransform(float scale, const SQuaternion& rotation, const SVector3& position)
{
    SMatrix placement = MatrixMultiply(MatrixScaling(scale, scale, scale), MatrixRotationQuaternion(rotation));
    placement.m[3][0] = position.x;
    placement.m[3][1] = position.y;
    placement.m[3][2] = position.z;
    m_Placement = placement;
}

void CKitActorInstance::PlayMotion(const TAnimationSet& motion, bool retarget)
{
    if (motion == nullptr)
        return;
    m_Retarget = retarget;
    int index = -1;
    // A motion already in the controller is reused by identity, so switching back and forth
    // between two motions does not add a set each time.
    for (int i = 0; i < m_Controller->GetNumAnimationSets(); ++i)
        if (m_Controller->GetAnimationSet(i) == motion)
            index = i;
    if (index < 0)
    {
        if (!AddAnimationSource(m_Controller, SAnimationSource{{}, {motion}}))
            return;
        // The set just added is taken to be the last one in the controller.
        index = m_Controller->GetNumAnimationSets() - 1;
    }
    m_Motion = motion;
    CrossFadeTo(*m_Controller, index, m_CurrentTrack, MOTION_FADE);
}

bool CKitActorInstance::AttachTo(CKitActorInstance& parent, int node)
{
    if (node < 0 || node >= static_cast<int>(parent.m_Global.size()))
        return false;
    // Climbs from the parent to the top of its chain. If B hangs on A, attaching A to B visits B,
    // then A, and is refused; a loop would make Update recurse without end.
    for (const CKitActorInstance* up = &parent; up != nullptr; up = up->m_AttachedTo)
        if (up == this)
            return false;
    // The old link is given up once both checks have passed, so a refused call leaves the instance
    // where it hung.
    Detach();
    m_AttachedTo = &parent;
    m_AttachedNode = node;
    parent.m_Attachments.push_back(this);
    return true;
}

void CKitActorInstance::Detach()
{
    if (m_AttachedTo != nullptr)
        std::erase(m_AttachedTo->m_Attachments, this);
    m_AttachedTo = nullptr;
    m_AttachedNode = -1;
}

void CKitActorInstance::AdvanceAnimation(float elapsed)
{
    // The parent's Update already advances an attached instance; doing it here too would run its
    // motion twice as fast.
    if (m_AttachedTo == nullptr)
        Update(elapsed);
}

void CKitActorInstance::Update(float elapsed)
{
    // The order matters: the controller writes the local matrices, UpdateNodes builds the world
    // matrices from them, and skinning reads those. Children come last because their roots take
    // this instance's fresh node matrices.
    m_Controller->AdvanceTime(elapsed);
    UpdateNodes();
    SkinMeshes();
    for (CKitActorInstance* child : m_Attachments)
        child->Update(elapsed);
}

void CKitActorInstance::UpdateNodes()
{
    const SMatrix root = m_AttachedTo != nullptr ? m_AttachedTo->GetGlobalMatrix(m_AttachedNode) : m_Placement;
    const std::vector<CKitActor::SNode>& nodes = m_Actor.GetNodes();
    // One forward pass is enough, because a parent's index is below its child's and its world
    // matrix is therefore already this update's. Every root node, and not just the first, starts
    // from the same root matrix.
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        const int parent = nodes[i].m_Parent;
        m_Global[i] = MatrixMultiply(m_Local[i], parent >= 0 ? m_Global[static_cast<std::size_t>(parent)] : root);
    }
}

void CKitActorInstance::SkinMeshes()
{
    const std::vector<CKitActor::SMesh>& meshes = m_Actor.GetMeshes();
    for (std::size_t m = 0; m < meshes.size(); ++m)
    {
        const CKitActor::SMesh& mesh = meshes[m];
        if (mesh.m_BoneNodes.empty())
            continue;
        const SSkinnedMeshContainer& container = *mesh.m_Container;
        std::vector<SMatrix>& bones = m_BoneMatrices[m];
        for (std::size_t b = 0; b < bones.size(); ++b)
            bones[b] = MatrixMultiply(container.m_BoneOffsets[b],
                                      m_Global[static_cast<std::size_t>(mesh.m_BoneNodes[b])]);
        // The source is the model's unposed vertices each time and not the last result, so errors
        // do not build up from frame to frame.
        UpdateSkinnedMesh(bones.data(), *container.m_SkinInfo, container.m_Source.m_Vertices.data(),
                          m_Skinned[m].data(), m_Skinned[m].size());
    }
}

const SMatrix& CKitActorInstance::GetGlobalMatrix(int node) const
{
    // An index no node has, such as -1, gives the instance's own placement instead of reading past
    // the list.
    if (node < 0 || node >= static_cast<int>(m_Global.size()))
        return m_Placement;
    return m_Global[static_cast<std::size_t>(node)];
}

const std::vector<CMesh::SVertex>& CKitActorInstance::GetVertices(std::size_t mesh) const
{
    const CKitActor::SMesh& entry = m_Actor.GetMeshes()[mesh];
    return entry.m_BoneNodes.empty() ? entry.m_Container->m_Source.m_Vertices : m_Skinned[mesh];
}

void CKitActorInstance::GetWorldBounds(SVector3& minimum, SVector3& maximum) const
{
    constexpr float BIG = std::numeric_limits<float>::max();
    // The box starts inside out, so the first vertex sets both corners whatever its sign.
    minimum = {BIG, BIG, BIG};
    maximum = {-BIG, -BIG, -BIG};
    const std::vector<CKitActor::SMesh>& meshes = m_Actor.GetMeshes();
    for (std::size_t m = 0; m < meshes.size(); ++m)
    {
        const bool rigid = meshes[m].m_BoneNodes.empty();
        const SMatrix& node = GetGlobalMatrix(meshes[m].m_Node);
        for (const CMesh::SVertex& vertex : GetVertices(m))
            actor_kit::Extend(minimum, maximum, rigid ? Vec3TransformCoord(vertex.m_Position, node) : vertex.m_Position);
    }
    // Still inside out means no mesh had a vertex; the box then shrinks to the placement's
    // position.
    if (minimum.x > maximum.x)
        minimum = maximum = {m_Placement.m[3][0], m_Placement.m[3][1], m_Placement.m[3][2]};
}

bool CKitActorInstance::SegmentHitsMesh(const SVector3& a, const SVector3& b) const
{
    const SVector3 direction = b - a;
    const std::vector<CKitActor::SMesh>& meshes = m_Actor.GetMeshes();
    for (std::size_t m = 0; m < meshes.size(); ++m)
    {
        const std::vector<CMesh::SVertex>& vertices = GetVertices(m);
        const std::vector<std::uint32_t>& indices = meshes[m].m_Container->m_Source.m_Indices;
        const bool rigid = meshes[m].m_BoneNodes.empty();
        const SMatrix& node = GetGlobalMatrix(meshes[m].m_Node);
        const auto place = [&](std::uint32_t i) {
            return rigid ? Vec3TransformCoord(vertices[i].m_Position, node) : vertices[i].m_Position;
        };
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        {
            // A triangle naming a vertex the mesh lacks is passed over, so that place never reads
            // past the vertices.
            if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size())
                continue;
            float u = 0.0f;
            float v = 0.0f;
            // For a segment from height 10 down to 0, a triangle at height 4 gives t = 0.6 and
            // counts, while one at height -5 gives t = 1.5 and does not.
            float t = 0.0f;
            // The direction spans the segment: a hit within it has t up to 1.
            if (IntersectTriangle(place(indices[i]), place(indices[i + 1]), place(indices[i + 2]), a, direction, u, v,
                                  t) &&
                t <= 1.0f)
                return true;
        }
    }
    return false;
}
