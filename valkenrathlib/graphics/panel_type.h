#pragma once
// panelType: a textured unit square that always turns its face to the
// camera. The type holds the texture file (one reference while loaded); its
// objects draw a tinted frame strip and the textured face, and test the
// pointer's ray against the square's two triangles.

#include "graphics/3d_object.h"
#include "graphics/object_type.h"
#include "graphics/primitives_container.h"

#include <array>
#include <string>

class CTextureHandler;

class CPanelType : public C3dObjectType
{
public:
    explicit CPanelType(CGraphics* graphics);

    bool ReadMember(CReader& reader, int token) override;
    // Takes one reference of the texture; Uninitialise gives it back.
    void Initialise(CGraphics& graphics) override;
    void Uninitialise(CGraphics& graphics) override;
    // A panel object with the type's texture; null without a graphics object.
    C3dVisibleObject* CreateObject() override;

    const std::string& GetTextureFile() const { return m_TextureFile; }
    std::string GetNamedTexture() const override { return m_TextureFile; }

private:
    std::string m_TextureFile;
    bool m_HoldsTexture = false;
};

class CPanelObject : public C3dVisibleObject
{
public:
    static constexpr const char* WHITE_TEXTURE = "gfx/white.tga";
    static constexpr int FACE_VERTICES = 6;
    static constexpr int FRAME_VERTICES = 4;
    struct SFaceVertex
    {
        float x, y, z;
        float nx, ny, nz;
        float u, v;
    };
    struct SFrameVertex
    {
        float x, y, z;
        float u, v;
    };

    // Builds both primitives (the face textured with the texture name) and
    // keeps the plain white texture resident for the tinted frame.
    CPanelObject(CPanelType* type, CGraphics& graphics, const std::string& textureName, CTextureHandler& textures);
    ~CPanelObject() override;

    // Turns the square to the device's view, then draws the frame (tinted by
    // the object's colour unless its colour flag is set) and the face.
    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    // The view-space ray (x, y, z) against the turned square: the distance
    // along it to the hit, or -1.0.
    float Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
               bool axisMode) override;
    // The world matrix the panel draws with for a placement: billboard x placement.
    SMatrix ComposeWorldMatrix(const SMatrix& placement) const;

    // The view's rotation undone: its transpose without the translation column.
    static SMatrix MakeBillboard(const SMatrix& view);
    static std::array<SFaceVertex, FACE_VERTICES> BuildFace();

    const SMatrix& GetBillboard() const { return m_Billboard; }
    const CPrimitivesContainer& GetFace() const { return m_Face; }
    const CPrimitivesContainer& GetFrameStrip() const { return m_FrameStrip; }
    int GetFaceTextureSlot() const { return m_FaceTextureSlot; }

private:
    void BuildPrimitives(CDevice& device);
    void ReleasePrimitives();

    CTextureHandler& m_Textures;
    std::array<SVector3, FACE_VERTICES> m_Corners{};
    CPrimitivesContainer m_Face;
    CPrimitivesContainer m_FrameStrip;
    int m_FaceTextureSlot = -1;
    int m_WhiteTextureSlot = -1;
    SMatrix m_Billboard = SMatrix::Identity();
};
