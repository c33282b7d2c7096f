#pragma once
// The object types: the shared, file-defined descriptions that load the
// resources of their objects, draw them, give their bounds, test rays and
// points against them and create them. Every type reads the base keys
// (name, loadType, norefcount) and its own; the graphics object keeps the
// types by name (graphics/object_type_tables.h).

#include "graphics/device/d3d_maths.h"
#include "persistence/persistent.h"

#include <cstdint>
#include <string>
#include <vector>

class C2dObject;
class C3dVisibleObject;
class CCamera;
class CBaseTexture;
class CDevice;
class CGraphics;
class CShaderEffect;
class CTextureHandler;
struct SPickHit;

// One material part of a mesh; the mesh types derive their parts from it.
class CMeshPart
{
public:
    virtual ~CMeshPart();

    // The object drawn with the part, set by the object's SetOwner.
    void* m_Owner = nullptr;
};

enum ELoadGroup
{
    LOAD_GROUP_NONE = 0,
    LOAD_GROUP_FRONTEND = 1,
    LOAD_GROUP_BACKEND = 2,
    LOAD_GROUP_INGAME = 3,
};

class CObjectType : public CPersistent
{
public:
    CObjectType();

    // name, loadType (exact, case-sensitive "FRONTEND", "BACKEND" or
    // "INGAME"; any other text is no group), norefcount.
    bool ReadMember(CReader& reader, int token) override;

    // Loads the type's resources; Uninitialise releases them.
    virtual void Initialise(CGraphics& graphics);
    virtual void Uninitialise(CGraphics& graphics);
    virtual void DrawObject(CGraphics& graphics, CDevice& device, const SMatrix& world, float value,
                            std::int16_t frame, CBaseTexture* texture);
    virtual void Draw(CGraphics& graphics, int pass);
    virtual void AddReference();
    // Never below 0.
    virtual void RemoveReference();
    virtual void OnDeviceLost();
    virtual void OnDeviceReset();
    // A 3-D type that answers false after reading is discarded.
    virtual bool IsValid() const;
    // Called after the effects were reloaded.
    virtual void RefreshEffect();

    const std::string& GetName() const { return m_Name; }
    void SetName(const std::string& name) { m_Name = name; }
    CShaderEffect* GetEffect() const { return m_Effect; }
    const std::string& GetTechniqueName() const { return m_TechniqueName; }
    int GetReferenceCount() const { return m_ReferenceCount; }
    bool IsNoRefCount() const { return m_NoRefCount; }
    int GetLoadGroup() const { return m_LoadGroup; }
    bool IsInitialised() const { return m_Initialised; }
    void SetInitialised(bool initialised) { m_Initialised = initialised; }

protected:
    CShaderEffect* m_Effect = nullptr;
    std::string m_TechniqueName;
    CTextureHandler* m_TextureHandler = nullptr;

private:
    std::string m_Name;
    int m_ReferenceCount = 0;
    bool m_NoRefCount = false;
    int m_LoadGroup = LOAD_GROUP_NONE;
    bool m_Initialised = false;
};

// The base of the types of 3-D objects (meshes, billboards, counters, flags,
// provinces and the rest).
class C3dObjectType : public CObjectType
{
public:
    // The graphics object that owns the type; may be null in tests.
    explicit C3dObjectType(CGraphics* graphics = nullptr);

    // The minimum corner becomes zero.
    virtual void ComputeBoundingBox();
    virtual void ComputeBoundingSphere();
    // A new visible 3-D object of this type, owned by the caller.
    virtual C3dVisibleObject* CreateObject();
    virtual std::vector<CMeshPart*>* GetMeshParts();
    // Appends the type's material parts once; called when it is initialised.
    virtual void RegisterMaterialParts(std::vector<CMeshPart*>& parts);
    // The distance along the object-space ray to the hit; -1.0 for none.
    virtual float IntersectRay(SVector3 origin, SVector3 direction, bool axisMode, SPickHit* hit);
    // -1.0 in the base; meshes answer the height of their nearest vertex.
    virtual float GetHeightAt(float x, float z) const;
    virtual void SetTime(float time);
    virtual SVector4 GetBoundingBoxMax() const;
    virtual SVector4 GetBoundingBoxMin() const;
    virtual bool IsInFrustum(const SMatrix& world, const CCamera& camera) const;
    virtual bool UsesAnimation() const;
    // The squared distance beyond which objects of the type are culled.
    virtual float GetMaxDistance() const;
    // The texture file the type's definition names; empty for none.
    virtual std::string GetNamedTexture() const { return {}; }

    CGraphics* GetGraphics() const { return m_Graphics; }

protected:
    SVector4 m_BoundingBoxMin;
    SVector4 m_BoundingBoxMax;
    SVector4 m_BoundingSphereCentre;
    float m_BoundingSphereRadius = 0.0f;
    CGraphics* m_Graphics;
};

// The base of the types of 2-D objects (sprites and their kin); the sprite
// family gives these operations their meaning and adds the drawing ones.
class C2dObjectType : public CObjectType
{
public:
    // A new hidden object of the type at the graphics object's screen size,
    // owned by the caller; null in the base.
    virtual C2dObject* CreateObject(CGraphics& graphics);
    // Whether the screen point lies in the frame rectangle of an object whose
    // top-left corner is at the position, drawn at the scale; false in the base.
    virtual bool HitTest(std::uint16_t pointX, std::uint16_t pointY, std::int16_t positionX, std::int16_t positionY,
                         float scale) const;
    // The picture's size in texels, width and height; zero in the base.
    virtual void GetTextureSize(int& width, int& height) const;
    // Types with a hit mask answer true and test the mask instead of the texels.
    virtual bool HasMask() const;
    virtual bool IsMaskTransparentAt(int x, int y) const;
    // Whether the texel at the point (relative to the frame's top-left
    // corner) of the 1-based frame counts as transparent; false in the base.
    virtual bool IsTransparentAt(int x, int y, int frame) const;
    virtual void SetTransparencyCheck(bool check);
    virtual void SetAlwaysTransparent();
    // A shown object holds its type's texture; hiding it lets go.
    virtual void AcquireTexture();
    virtual void ReleaseTexture();

    // The frame cell (column, row) of the object drawn next, handed over by
    // animated objects before they draw; never negative.
    void SetCurrentCell(std::int16_t column, std::int16_t row)
    {
        m_CurrentCellColumn = column;
        m_CurrentCellRow = row;
    }
    std::int16_t GetCurrentCellColumn() const { return m_CurrentCellColumn; }
    std::int16_t GetCurrentCellRow() const { return m_CurrentCellRow; }

private:
    std::int16_t m_CurrentCellColumn = 0;
    std::int16_t m_CurrentCellRow = 0;
};
