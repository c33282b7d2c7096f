#pragma once
// CGraphicalObject: the base of everything the engine draws, in 3-D on the
// map or in 2-D on the screen. It carries the name, colour, visibility, the
// local and world matrices and the links of the scene graph, and declares
// the operations every drawable class shares; the 3-D branch is in
// graphics/3d_object.h. Links, containers, owners and types are references:
// deleting an object deletes neither its children nor its type.

#include "core/color.h"
#include "graphics/device/d3d_maths.h"

#include <cstdint>
#include <string>
#include <vector>

class C3dObjectGroup;
class CCamera;
class CDevice;
class CGraphics;
class CBaseTexture;
class CObjectType;
class CMeshPart;
class CShaderEffect;
struct SPickHit;

// A point on the screen in pixels.
struct SScreenPoint
{
    int x = 0;
    int y = 0;
};

// A size in pixels.
struct SScreenSize
{
    std::uint16_t m_Width = 0;
    std::uint16_t m_Height = 0;
};

using TMeshParts = std::vector<CMeshPart*>;

class CGraphicalObject
{
public:
    CGraphicalObject();
    CGraphicalObject(const CGraphicalObject&) = delete;
    CGraphicalObject& operator=(const CGraphicalObject&) = delete;
    // Detaches the object and clears its children's parent links; the
    // children stay linked to each other and are not deleted.
    virtual ~CGraphicalObject();

    // How many graphical objects are alive (the in-game debug text shows it).
    static int GetLiveObjectCount();

    virtual const std::string& GetClickSound() const;
    virtual void SetAlpha(float alpha);
    virtual void SetTransparencyCheck(bool check);
    virtual SScreenPoint GetPosition() const;
    virtual void SetWorldPosition(const SScreenPoint& point);
    virtual void UpdateTechnique();
    virtual void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                        CBaseTexture* texture);
    virtual void Draw(CGraphics& graphics, int pass);
    virtual TMeshParts* GetMeshParts() const;
    virtual void Show();
    virtual void Hide();
    virtual bool IsVisible() const;
    virtual void SetContainer(void* container);
    virtual void* GetContainer() const;
    virtual void SetTag(int tag);
    virtual int GetTag() const;
    // The ray test of the pointer; -1.0 is no hit.
    virtual float Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
                       bool axisMode);
    virtual void SetValue(float value);
    virtual float GetValue() const;
    virtual void SetFrame(std::uint16_t frame);
    virtual void SetFrameOverride(std::int16_t frame);
    virtual std::int16_t GetFrameOverride() const;
    virtual std::uint16_t GetFrame() const;
    // A cell of a picture cut into columns and rows, both from 0. Pictures
    // of one row of frames show the column's frame (column + 1).
    virtual void SetFrameCell(std::uint16_t column, std::uint16_t row);
    // The cell packed as SetFrameCell takes it: the column in the low half.
    virtual std::uint32_t GetFrameCell() const;
    // The per-frame hook that Render calls first.
    virtual void Update();
    virtual CGraphicalObject* AttachTo(CGraphicalObject* parent);
    virtual CGraphicalObject* AttachFirstTo(CGraphicalObject* parent);
    // The object must be detached and the sibling must have a parent.
    virtual CGraphicalObject* InsertAfter(CGraphicalObject* sibling);
    // True, also when the object was not attached.
    virtual bool Detach();
    virtual void Translate(const SVector3& offset);
    virtual void SetOrientation(int orientation);
    virtual void Rotate(float x, float y, float z);
    virtual void SetRotationX(float angle);
    virtual void SetRotationY(float angle);
    virtual void SetRotationZ(float angle);
    virtual void SetScale(float scale);
    virtual float GetScale() const;
    virtual void SetLocalMatrix(const SMatrix& matrix);
    virtual void SetTransform(float x, float y, float z, const SVector3& position);
    virtual void MultiplyLocalMatrix(const SMatrix& matrix);
    // With a parent: world = local x parent's world, then every descendant
    // in turn; without a parent nothing changes.
    virtual void UpdateWorldMatrix();
    virtual void SetExtraValue(float value);
    virtual float GetExtraValue() const;
    virtual void AddValue(float delta);
    virtual void* GetOwner() const;
    // The group whose draw list the map puts the object on (null: none) and
    // the mask of the map shadings that draw it (every bit by default).
    virtual C3dObjectGroup* GetObjectGroup() const;
    void SetObjectGroup(C3dObjectGroup* group) { m_ObjectGroup = group; }
    virtual int GetDisplayMask() const;
    virtual bool SetText(const std::string& text);
    virtual const std::string& GetText() const;
    virtual void SetPosition(const SScreenPoint& point);
    virtual void MovePosition(const SScreenPoint& offset);
    virtual SVector2 GetScreenPosition() const;
    virtual SScreenSize GetSize() const;
    virtual SScreenSize GetExtent() const;
    virtual void SetCropRightBottom(std::uint16_t right, std::uint16_t bottom);
    virtual void SetCropLeftTop(std::uint16_t left, std::uint16_t top);
    virtual void PrepareDraw();
    virtual void SetParameter(int parameter);
    virtual void SetAutoRemove(int value);
    virtual void SetOwner(void* owner);
    virtual void SetColor(const CColor& color, bool flag);
    virtual CColor GetColor() const;
    virtual bool GetColorFlag() const;
    virtual SVector4 GetBoundsMax() const;
    virtual SVector4 GetBoundsMin() const;
    virtual bool SetAnimation(const std::string& name, int value);
    virtual bool IsTransparent() const;
    virtual void SetTransparent(bool transparent);
    virtual void MakeAlwaysTransparent();
    virtual void SetDeferred(bool deferred);
    virtual bool IsDeferred() const;
    virtual bool IsDrawable() const;
    virtual bool IsInFrustum(const CCamera& camera) const;
    virtual void SetInView(bool inView);
    virtual SMatrix GetSubTransform(int index) const;
    virtual void SetImageIndex(int index);
    virtual void SetTextureSlot(int slot);
    virtual int GetImageIndex() const;
    virtual bool DrawsChildren() const;
    virtual CObjectType* GetEffectSource() const;
    virtual CObjectType* GetEffectSourceAgain() const;
    // Batched objects enter their type's batch list and answer true.
    virtual bool QueueForBatch();

    // Plain access.
    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    CShaderEffect* GetEffect() const { return m_Effect; }
    void SetEffect(CShaderEffect* effect) { m_Effect = effect; }
    void SetEffectSource(CObjectType* source) { m_EffectSource = source; }
    bool IsListedUnderMouse() const { return m_ListedUnderMouse; }
    void SetListedUnderMouse(bool listed) { m_ListedUnderMouse = listed; }
    bool UsesScissor() const { return m_Scissor; }
    void SetScissor(bool scissor) { m_Scissor = scissor; }
    bool IsInView() const { return m_InView; }
    const SMatrix& GetLocalMatrix() const { return m_LocalMatrix; }
    const SMatrix& GetWorldMatrix() const { return m_WorldMatrix; }
    void SetWorldMatrix(const SMatrix& matrix) { m_WorldMatrix = matrix; }
    CGraphicalObject* GetParent() const { return m_Parent; }
    CGraphicalObject* GetFirstChild() const { return m_FirstChild; }
    CGraphicalObject* GetLastChild() const { return m_LastChild; }
    CGraphicalObject* GetPreviousSibling() const { return m_PreviousSibling; }
    CGraphicalObject* GetNextSibling() const { return m_NextSibling; }
    // Rises with every object made in this run: an order of the objects that
    // does not depend on where they lie in memory.
    std::uint64_t GetCreationSequence() const { return m_CreationSequence; }

    // Sets every descendant's world matrix to its local matrix x its parent's
    // world matrix, depth first in sibling order, starting from the node's
    // own world matrix. No allocation, no virtual call per node.
    static void UpdateDescendantWorldMatrices(CGraphicalObject& node);

protected:
    // The unlinking of Detach, without the virtual call.
    void UnlinkFromParent();
    static const std::string& GetSharedEmptyString();

    SMatrix m_LocalMatrix;
    SMatrix m_WorldMatrix;
    void* m_Owner = nullptr;
    C3dObjectGroup* m_ObjectGroup = nullptr;

private:
    CShaderEffect* m_Effect = nullptr;
    std::string m_Name;
    CObjectType* m_EffectSource = nullptr;
    bool m_ListedUnderMouse = false;
    bool m_Visible = false;
    CColor m_Color;
    bool m_ColorFlag = true;
    bool m_InView = true;
    std::int16_t m_FrameOverride = -1;
    CGraphicalObject* m_PreviousSibling = nullptr;
    CGraphicalObject* m_NextSibling = nullptr;
    CGraphicalObject* m_FirstChild = nullptr;
    CGraphicalObject* m_LastChild = nullptr;
    CGraphicalObject* m_Parent = nullptr;
    void* m_Container = nullptr;
    int m_Tag = -1;
    bool m_Scissor = false;
    std::uint64_t m_CreationSequence;
};
