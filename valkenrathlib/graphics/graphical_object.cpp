// The base of every drawn object: defaults of the shared operations, the
// scene-graph links and the world-matrix walk.
#include "graphics/graphical_object.h"

namespace
{
// Main thread only, as everything that makes graphical objects.
int g_LiveObjectCount = 0;
// Only counts up: the destructor lowers the live count but leaves this alone, so a number is not
// used again after its object is deleted.
std::uint64_t g_NextCreationSequence = 0;
}

CGraphicalObject::CGraphicalObject() : m_CreationSequence(g_NextCreationSequence++)
{
    ++g_LiveObjectCount;
}

CGraphicalObject::~CGraphicalObject()
{
    --g_LiveObjectCount;
    // The non-virtual unlink is called because the derived part is already destroyed here, so a
    // virtual Detach could no longer reach an override.
    UnlinkFromParent();
    // A child that kept its parent pointer would follow freed memory at its next UnlinkFromParent
    // or UpdateWorldMatrix. The child's world matrix is not touched, so it keeps the last value it
    // was given.
    for (CGraphicalObject* child = m_FirstChild; child != nullptr; child = child->m_NextSibling)
        child->m_Parent = nullptr;
}

int CGraphicalObject::GetLiveObjectCount()
{
    return g_LiveObjectCount;
}

// GetClickSound and GetText return references, so their default needs a string that outlives the
// call; a local one would dangle.
const std::string& CGraphicalObject::GetSharedEmptyString()
{
    static const std::string empty;
    return empty;
}

const std::string& CGraphicalObject::GetClickSound() const
{
    return GetSharedEmptyString();
}

void CGraphicalObject::SetAlpha(float) {}
void CGraphicalObject::SetTransparencyCheck(bool) {}

SScreenPoint CGraphicalObject::GetPosition() const
{
    return {};
}

void CGraphicalObject::SetWorldPosition(const SScreenPoint&) {}
void CGraphicalObject::UpdateTechnique() {}
void CGraphicalObject::Render(CGraphics&, CDevice&, const SMatrix&, float, std::int16_t, CBaseTexture*) {}
void CGraphicalObject::Draw(CGraphics&, int) {}

TMeshParts* CGraphicalObject::GetMeshParts() const
{
    return nullptr;
}

// Objects start hidden, so nothing is drawable before this call. The flag concerns this object
// alone: neither its parent nor its children are consulted or changed.
void CGraphicalObject::Show()
{
    m_Visible = true;
}

void CGraphicalObject::Hide()
{
    m_Visible = false;
}

bool CGraphicalObject::IsVisible() const
{
    return m_Visible;
}

void CGraphicalObject::SetContainer(void* container)
{
    m_Container = container;
}

void* CGraphicalObject::GetContainer() const
{
    return m_Container;
}

void CGraphicalObject::SetTag(int tag)
{
    m_Tag = tag;
}

int CGraphicalObject::GetTag() const
{
    return m_Tag;
}

float CGraphicalObject::Pick(float, float, const SMatrix&, float, float, float, SPickHit*, bool)
{
    return -1.0f;
}

void CGraphicalObject::SetValue(float) {}

float CGraphicalObject::GetValue() const
{
    return 0.0f;
}

void CGraphicalObject::SetFrame(std::uint16_t) {}

// The row is dropped and the column, counted from 0, becomes a frame counted from 1: column 2
// calls SetFrame(3), and GetFrameCell turns frame 3 back into 2.
void CGraphicalObject::SetFrameCell(std::uint16_t column, std::uint16_t)
{
    SetFrame(static_cast<std::uint16_t>(column + 1));
}

// Frames 0 and 1 both give cell 0. The test keeps frame 0 from wrapping round to 4294967295 in the
// unsigned subtraction.
std::uint32_t CGraphicalObject::GetFrameCell() const
{
    const std::uint16_t frame = GetFrame();
    return frame > 0 ? frame - 1u : 0u;
}

void CGraphicalObject::SetFrameOverride(std::int16_t frame)
{
    m_FrameOverride = frame;
}

std::int16_t CGraphicalObject::GetFrameOverride() const
{
    return m_FrameOverride;
}

std::uint16_t CGraphicalObject::GetFrame() const
{
    return 0;
}

void CGraphicalObject::Update() {}

// Appends the object as the last child, so siblings stand in the order they were attached. The
// parent is returned, not this object. World matrices are not recomputed here; UpdateWorldMatrix
// does that.
CGraphicalObject* CGraphicalObject::AttachTo(CGraphicalObject* parent)
{
    // Must run before the parent's links are read. If the object is already this parent's last
    // child, Detach moves m_LastChild back; otherwise the object would be linked to itself.
    Detach();
    if (parent->m_LastChild != nullptr)
    {
        parent->m_LastChild->m_NextSibling = this;
        m_PreviousSibling = parent->m_LastChild;
    }
    else
        parent->m_FirstChild = this;
    parent->m_LastChild = this;
    m_Parent = parent;
    return parent;
}

// The mirror of AttachTo: the object goes in front of the existing children, so the world-matrix
// walk reaches it before them. With no children yet it becomes both first and last.
CGraphicalObject* CGraphicalObject::AttachFirstTo(CGraphicalObject* parent)
{
    Detach();
    if (parent->m_FirstChild != nullptr)
    {
        parent->m_FirstChild->m_PreviousSibling = this;
        m_NextSibling = parent->m_FirstChild;
    }
    else
        parent->m_LastChild = this;
    parent->m_FirstChild = this;
    m_Parent = parent;
    return parent;
}

// Overwrites the links without unlinking first, unlike AttachTo. With children A and B, inserting
// after A gives A, this, B; inserting after B also moves the parent's m_LastChild. The first child
// can never change here.
CGraphicalObject* CGraphicalObject::InsertAfter(CGraphicalObject* sibling)
{
    CGraphicalObject* parent = sibling->m_Parent;
    m_Parent = parent;
    m_PreviousSibling = sibling;
    m_NextSibling = sibling->m_NextSibling;
    if (m_NextSibling != nullptr)
        m_NextSibling->m_PreviousSibling = this;
    sibling->m_NextSibling = this;
    if (parent != nullptr && parent->m_LastChild == sibling)
        parent->m_LastChild = this;
    return sibling;
}

bool CGraphicalObject::Detach()
{
    UnlinkFromParent();
    return true;
}

// The object's own links are cleared last because both earlier steps read them. Siblings are
// joined even without a parent, since children of a deleted object are still linked to each other.
// An only child leaves both ends of the parent null. The object's own children stay attached to
// it.
void CGraphicalObject::UnlinkFromParent()
{
    if (m_NextSibling != nullptr)
        m_NextSibling->m_PreviousSibling = m_PreviousSibling;
    if (m_PreviousSibling != nullptr)
        m_PreviousSibling->m_NextSibling = m_NextSibling;
    if (m_Parent != nullptr)
    {
        if (m_Parent->m_FirstChild == this)
            m_Parent->m_FirstChild = m_NextSibling;
        if (m_Parent->m_LastChild == this)
            m_Parent->m_LastChild = m_PreviousSibling;
    }
    m_Parent = nullptr;
    m_PreviousSibling = nullptr;
    m_NextSibling = nullptr;
}

// The base transform calls leave m_LocalMatrix as it is, so a class that can move has to override
// them. GetScale likewise answers 1.0 whatever was passed to SetScale.
void CGraphicalObject::Translate(const SVector3&) {}
void CGraphicalObject::SetOrientation(int) {}
void CGraphicalObject::Rotate(float, float, float) {}
void CGraphicalObject::SetRotationX(float) {}
void CGraphicalObject::SetRotationY(float) {}
void CGraphicalObject::SetRotationZ(float) {}
void CGraphicalObject::SetScale(float) {}

float CGraphicalObject::GetScale() const
{
    return 1.0f;
}

void CGraphicalObject::SetLocalMatrix(const SMatrix&) {}
void CGraphicalObject::SetTransform(float, float, float, const SVector3&) {}
void CGraphicalObject::MultiplyLocalMatrix(const SMatrix&) {}

// A root is not refreshed through here. Its world matrix is set with SetWorldMatrix, and
// UpdateDescendantWorldMatrices then carries it down.
void CGraphicalObject::UpdateWorldMatrix()
{
    if (m_Parent == nullptr)
        return;
    m_WorldMatrix = MatrixMultiply(m_LocalMatrix, m_Parent->m_WorldMatrix);
    UpdateDescendantWorldMatrices(*this);
}

// A parent is always finished before its children, so one pass is enough. For a node with children
// A and B, where A has a child A1, the order is A, A1, B; the climb from B then reaches the node
// and ends the walk.
void CGraphicalObject::UpdateDescendantWorldMatrices(CGraphicalObject& node)
{
    // Depth first along the links: down to the first child, else on to the
    // next sibling, else up until an ancestor below the node has one.
    CGraphicalObject* current = node.m_FirstChild;
    while (current != nullptr)
    {
        current->m_WorldMatrix = MatrixMultiply(current->m_LocalMatrix, current->m_Parent->m_WorldMatrix);
        if (current->m_FirstChild != nullptr)
        {
            current = current->m_FirstChild;
            continue;
        }
        // Stopping at the node keeps the walk from running on into the node's own siblings.
        while (current != &node && current->m_NextSibling == nullptr)
            current = current->m_Parent;
        current = current == &node ? nullptr : current->m_NextSibling;
    }
}

void CGraphicalObject::SetExtraValue(float) {}

float CGraphicalObject::GetExtraValue() const
{
    return 0.0f;
}

void CGraphicalObject::AddValue(float) {}

void* CGraphicalObject::GetOwner() const
{
    return nullptr;
}

C3dObjectGroup* CGraphicalObject::GetObjectGroup() const
{
    return m_ObjectGroup;
}

int CGraphicalObject::GetDisplayMask() const
{
    return -1;
}

bool CGraphicalObject::SetText(const std::string&)
{
    return false;
}

const std::string& CGraphicalObject::GetText() const
{
    return GetSharedEmptyString();
}

void CGraphicalObject::SetPosition(const SScreenPoint&) {}
void CGraphicalObject::MovePosition(const SScreenPoint&) {}

SVector2 CGraphicalObject::GetScreenPosition() const
{
    return {};
}

SScreenSize CGraphicalObject::GetSize() const
{
    return {};
}

// Goes through the virtual GetSize, so a class that overrides only GetSize changes both answers.
SScreenSize CGraphicalObject::GetExtent() const
{
    return GetSize();
}

void CGraphicalObject::SetCropRightBottom(std::uint16_t, std::uint16_t) {}
void CGraphicalObject::SetCropLeftTop(std::uint16_t, std::uint16_t) {}
void CGraphicalObject::PrepareDraw() {}
void CGraphicalObject::SetParameter(int) {}
void CGraphicalObject::SetAutoRemove(int) {}

void CGraphicalObject::SetOwner(void* owner)
{
    m_Owner = owner;
}

// Transparency follows the alpha on each call: 0.5 passes true and 1.0 passes false, so an opaque
// colour also takes the state back. The base SetTransparent ignores it; a class that sorts by
// transparency must override that and IsTransparent.
void CGraphicalObject::SetColor(const CColor& color, bool flag)
{
    m_Color = color;
    m_ColorFlag = flag;
    SetTransparent(color.m_A < 1.0f);
}

CColor CGraphicalObject::GetColor() const
{
    return m_Color;
}

bool CGraphicalObject::GetColorFlag() const
{
    return m_ColorFlag;
}

SVector4 CGraphicalObject::GetBoundsMax() const
{
    return {};
}

SVector4 CGraphicalObject::GetBoundsMin() const
{
    return {};
}

bool CGraphicalObject::SetAnimation(const std::string&, int)
{
    return false;
}

bool CGraphicalObject::IsTransparent() const
{
    return false;
}

void CGraphicalObject::SetTransparent(bool) {}
void CGraphicalObject::MakeAlwaysTransparent() {}
void CGraphicalObject::SetDeferred(bool) {}

bool CGraphicalObject::IsDeferred() const
{
    return false;
}

// m_InView starts true, so an object that no one culls is drawable as soon as it is shown. The
// base IsInFrustum returns the same flag and ignores the camera.
bool CGraphicalObject::IsDrawable() const
{
    return IsVisible() && m_InView;
}

bool CGraphicalObject::IsInFrustum(const CCamera&) const
{
    return m_InView;
}

void CGraphicalObject::SetInView(bool inView)
{
    m_InView = inView;
}

SMatrix CGraphicalObject::GetSubTransform(int) const
{
    return SMatrix::Identity();
}

void CGraphicalObject::SetImageIndex(int) {}
void CGraphicalObject::SetTextureSlot(int) {}

int CGraphicalObject::GetImageIndex() const
{
    return -1;
}

bool CGraphicalObject::DrawsChildren() const
{
    return true;
}

CObjectType* CGraphicalObject::GetEffectSource() const
{
    return m_EffectSource;
}

CObjectType* CGraphicalObject::GetEffectSourceAgain() const
{
    return m_EffectSource;
}

bool CGraphicalObject::QueueForBatch()
{
    return false;
}
