#pragma once
// Masked 3-D flags: a country's flag from the flag atlas shown on the map as
// a small picture that always faces the camera and is drawn over everything,
// cut out by a mask picture and framed by a frame picture that may hold
// several frames side by side. CMasked3dFlagType is the type of the .gfx
// keyword Masked3dFlag; its objects are CMasked3dFlag, placed by game code,
// which also picks the country and the frame. All types share one effect and
// one vertex declaration, made by InitMasked3dFlagEffect.

#include "graphics/3d_object.h"
#include "graphics/object_type.h"
#include "graphics/primitives_container.h"
#include "persistence/country_tag.h"

#include <array>
#include <string>

class CDevice;
class CFlagTextureMap;
class CVertexDeclaration;

// Makes the shared declaration (a failure ends the program with a message
// box) and loads the shared effect anew. Once at start-up and on the
// console's reload.
void InitMasked3dFlagEffect(CGraphics& graphics);
// Releases the shared declaration and forgets the effect when they were made
// on this device (its graphics object goes).
void ReleaseMasked3dFlagEffect(const CDevice* device);
CVertexDeclaration* GetMasked3dFlagDeclaration();
int GetMasked3dFlagEffectId();

class CMasked3dFlagType : public C3dObjectType
{
public:
    static constexpr const char* EFFECT_NAME = "Masked3dFlag";
    static constexpr const char* EFFECT_FILE = "/FX/masked3dflag.fx";

    struct SQuadVertex
    {
        float x, y;
        float u, v;
    };

    CMasked3dFlagType(CGraphics* graphics, CFlagTextureMap* flags);
    ~CMasked3dFlagType() override;

    // noOfFrames, textureFile1 (the frame), textureFile2 (the mask), size;
    // every other key is the base's.
    bool ReadMember(CReader& reader, int token) override;
    void Initialise(CGraphics& graphics) override;
    void Uninitialise(CGraphics& graphics) override;
    C3dVisibleObject* CreateObject() override;

    // (columns, rows, u, v) of the country's cell; index 0 shows index 1's.
    void GetFlagOffset(std::array<float, 4>& offset, const CCountryTag& tag, int index) const;
    // (f, frame x f) with f = 1 / number of frames.
    std::array<float, 2> GetFrameOffset(int frame) const;

    // Draws one flag at the position (nothing without a camera or an effect).
    void DrawFlag(CGraphics& graphics, CDevice& device, const SVector3& position,
                  const std::array<float, 4>& flagOffset, int frame);

    const CPrimitivesContainer& GetQuad() const { return m_Quad; }
    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }
    int GetFrameCount() const { return m_FrameCount; }
    int GetMaskSlot() const { return m_MaskSlot; }
    int GetFrameSlot() const { return m_FrameSlot; }
    const std::string& GetMaskFile() const { return m_MaskFile; }
    const std::string& GetFrameFile() const { return m_FrameFile; }

private:
    void ReleaseSlots();
    CBaseTexture* GetSlotTexture(int slot) const;

    CPrimitivesContainer m_Quad;
    CFlagTextureMap* m_Flags;
    float m_Width = 4.0f;
    float m_Height = 3.0f;
    std::string m_MaskFile;
    int m_MaskSlot = -1;
    int m_FrameSlot = -1;
    int m_FrameCount = 1;
    std::string m_FrameFile;
    bool m_MissingEffectLogged = false;
};

class CMasked3dFlag : public C3dVisibleObject
{
public:
    explicit CMasked3dFlag(CMasked3dFlagType* type);

    // At the world matrix's translation, facing the camera, over everything.
    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    // A shown flag is always hit, at 1000.
    float Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
               bool axisMode) override;

    // The tag and its cell in the atlas.
    void SetCountry(const CCountryTag& tag);
    const CCountryTag& GetCountry() const { return m_Tag; }
    const std::array<float, 4>& GetFlagOffset() const { return m_FlagOffset; }
    void SetFlagFrame(int frame) { m_Frame = frame; }
    int GetFlagFrame() const { return m_Frame; }

private:
    CMasked3dFlagType* m_FlagType;
    CCountryTag m_Tag;
    std::array<float, 4> m_FlagOffset{};
    int m_Frame = 0;
};
