#pragma once
// Projections: a marker texture laid over one province as if cast straight
// down from above, growing in, pulsing, spinning and fading out as its type
// says. CProjectionType (keyword projectionType) is the look; each marker on
// the map is a CProjectionObject of a province's pick object. On land the
// texture is projected onto the province's own terrain surface, so it
// follows the coast; at sea onto a flat 20 x 20 square.

#include "graphics/3d_object.h"
#include "graphics/object_type.h"

#include <string>
#include <vector>

class CProvinceCollisionObject;
class CProvinceManager;
class CVertexDeclaration;

// What a projection shows at one moment.
struct SProjectionLook
{
    // Width and height of the projected square, in world units.
    float m_Size = 0.0f;
    float m_Alpha = 1.0f;
    // Duration and fade-out are over: nothing more is drawn.
    bool m_Finished = false;
};

class CProjectionType : public C3dObjectType
{
public:
    static constexpr const char* EFFECT_FILE = "gfx/FX/project.fx";
    static constexpr const char* EFFECT_NAME = "projectioneffect";
    // Half the side of the square drawn over a sea province.
    static constexpr float SEA_HALF_SIDE = 10.0f;

    explicit CProjectionType(CGraphics* graphics);
    // Releases the texture and the declaration.
    ~CProjectionType() override;

    // textureFile, additative, pulsating, expanding, size, pulseLowest,
    // pulseSpeed, spin, duration and fadeout; the rest are the base's.
    bool ReadMember(CReader& reader, int token) override;
    // The texture, the effect and the square's declaration. A type whose
    // effect did not load draws nothing, which is logged once, here.
    void Initialise(CGraphics& graphics) override;
    void Uninitialise(CGraphics& graphics) override;
    // Releases the texture and the declaration.
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    C3dVisibleObject* CreateObject() override;

    // The size and alpha at the time now of an object made at start; the
    // pulse's reference time restarts while the projection grows.
    SProjectionLook Evaluate(double now, double start, double& pulseTime) const;
    // The matrix that takes map space to the texture's space, looking down
    // on the centre with the square's size, turned by the spin.
    SMatrix ComputeProjector(const SVector3& centre, float size, double elapsed) const;
    // Draws the province's marker with the look; nothing when the province
    // lies in no visible quad or the type has no effect.
    void DrawProjection(CGraphics& graphics, CProvinceManager& provinces, const CProvinceCollisionObject& pick,
                        const SVector3& offset, const SProjectionLook& look, double elapsed);

    const std::string& GetTextureFile() const { return m_TextureFile; }
    bool IsAdditive() const { return m_bAdditive; }
    bool IsPulsating() const { return m_bPulsating; }
    float GetExpanding() const { return m_Expanding; }
    float GetSize() const { return m_Size; }
    float GetPulseLowest() const { return m_PulseLowest; }
    float GetPulseSpeed() const { return m_PulseSpeed; }
    float GetSpin() const { return m_Spin; }
    float GetDuration() const { return m_Duration; }
    float GetFadeOut() const { return m_FadeOut; }
    int GetEffectId() const { return m_EffectId; }
    int GetTextureSlot() const { return m_TextureSlot; }

private:
    void ReleaseTexture();
    void SetRenderStates(CDevice& device) const;
    static void RestoreRenderStates(CDevice& device);
    void DrawSeaSquare(CDevice& device) const;

    CGraphics* m_pGraphics;
    int m_EffectId = -1;
    int m_TextureSlot = -1;
    std::string m_TextureFile;
    bool m_bAdditive = false;
    bool m_bPulsating = false;
    float m_Expanding = 0.0f;
    float m_Size = 1.0f;
    float m_PulseLowest = 0.4f;
    float m_PulseSpeed = 3.0f;
    float m_Spin = 0.0f;
    float m_Duration = 0.0f;
    float m_FadeOut = 0.0f;
    CVertexDeclaration* m_pDeclaration = nullptr;
    bool m_MissingEffectLogged = false;
};

class CProjectionObject : public C3dVisibleObject
{
public:
    // Starts at the clock's time. The province manager finds the province's
    // visible quad and draws its surface.
    CProjectionObject(CProjectionType* type, CProvinceCollisionObject* pick, CProvinceManager* provinces);
    ~CProjectionObject() override;

    // Draws the projection; once finished it hides itself and queues itself
    // for deletion, once.
    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    // The same, with the graphics object's device.
    void RenderAtIdentity(CGraphics& graphics);

    CProvinceCollisionObject* GetPickObject() const { return m_pPickObject; }
    double GetStartTime() const { return m_StartTime; }
    double GetPulseTime() const { return m_PulseTime; }
    bool IsFinished() const { return m_bFinished; }
    bool IsQueuedForDeletion() const { return m_bQueued; }
    // For tests and the console: the time the projection counts from.
    void SetStartTime(double time);

private:
    CProjectionType* m_pProjectionType;
    CProvinceCollisionObject* m_pPickObject;
    CProvinceManager* m_pProvinces;
    double m_StartTime = 0.0;
    double m_PulseTime = 0.0;
    bool m_bFinished = false;
    bool m_bQueued = false;
};

// The finished projections, queued in the frame they finished; the map's
// owner deletes them at its next frame (TakeFinishedProjections empties the
// queue). A projection deleted by other means leaves the queue itself.
std::vector<CProjectionObject*> TakeFinishedProjections();
