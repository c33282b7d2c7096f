// Panels: the type's texture and the square that faces the camera.

#include "graphics/panel_type.h"

#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"

#include <cstring>

// Loads a panel's texture and draws it on a unit square turned to the camera. The type takes one
// texture reference in Initialise, and its objects take their own, so a panel does not depend on
// the type's reference. An object made while there is a device fills its two vertex buffers at
// once. Render then derives the billboard matrix from the device's view and stores it, and Pick
// reuses it, so the pointer is tested against the square as it was last drawn.
CPanelType::CPanelType(CGraphics* graphics) : C3dObjectType(graphics) {}

bool CPanelType::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_textureFile)
    {
        reader.ReadString(m_TextureFile);
        return true;
    }
    return CObjectType::ReadMember(reader, token);
}

void CPanelType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    // A type that already holds its texture takes no second reference, because Uninitialise gives
    // back just one.
    if (m_HoldsTexture || m_TextureFile.empty())
        return;
    // A negative slot means the load failed. The flag then stays false, so nothing is released
    // later and the next Initialise tries again.
    m_HoldsTexture = graphics.GetTextureHandler().LoadTexture(m_TextureFile, true) >= 0;
}

void CPanelType::Uninitialise(CGraphics& graphics)
{
    if (m_HoldsTexture)
        graphics.GetTextureHandler().ReleaseTextureByName(m_TextureFile);
    m_HoldsTexture = false;
}

C3dVisibleObject* CPanelType::CreateObject()
{
    if (m_Graphics == nullptr)
        return nullptr;
    return new CPanelObject(this, *m_Graphics, m_TextureFile, m_Graphics->GetTextureHandler());
}

// Texture v runs against y: the corner at y = 0 has v = 1. Corners 3 and 4 repeat 2 and 1, and
// both triangles are wound the same way.
std::array<CPanelObject::SFaceVertex, CPanelObject::FACE_VERTICES> CPanelObject::BuildFace()
{
    // Two triangles of the square in z = 0, facing -z.
    return {{
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f},
        {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f},
        {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 1.0f, 1.0f},
        {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 1.0f, 1.0f},
        {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f},
        {1.0f, 1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 1.0f, 0.0f},
    }};
}

CPanelObject::CPanelObject(CPanelType* type, CGraphics& graphics, const std::string& textureName,
                           CTextureHandler& textures)
    : C3dVisibleObject(type), m_Textures(textures)
{
    // Pick needs the corners in ordinary memory, since the vertex buffers are created write-only.
    const auto face = BuildFace();
    for (std::size_t i = 0; i < face.size(); ++i)
        m_Corners[i] = {face[i].x, face[i].y, face[i].z};
    // An empty name leaves the slot at -1, which Render and the destructor test.
    if (!textureName.empty())
        m_FaceTextureSlot = m_Textures.LoadTexture(textureName, true);
    m_WhiteTextureSlot = m_Textures.LoadTexture(WHITE_TEXTURE, true);
    if (CDevice* device = graphics.GetDevice())
        BuildPrimitives(*device);
}

// The handler is held by reference and used here, so it must outlive the panel.
CPanelObject::~CPanelObject()
{
    ReleasePrimitives();
    if (m_FaceTextureSlot >= 0)
        m_Textures.ReleaseTexture(m_FaceTextureSlot);
    if (m_WhiteTextureSlot >= 0)
        m_Textures.ReleaseTexture(m_WhiteTextureSlot);
}

void CPanelObject::BuildPrimitives(CDevice& device)
{
    const auto face = BuildFace();
    // CreateVertexBuffer picks the memory pool from this flag, so it has to be set first.
    m_Face.SetManaged(true);
    m_Face.SetPrimitiveType(CPrimitivesContainer::TRIANGLE_LIST);
    m_Face.CreateVertexBuffer(device, FACE_VERTICES, sizeof(SFaceVertex), FVF_XYZ | FVF_NORMAL | FVF_TEX1, false);
    if (void* target = m_Face.LockVertices())
    {
        std::memcpy(target, face.data(), sizeof face);
        m_Face.UnlockVertices();
    }
    // The frame is the square's outline as a strip: corners 0, 1, 2 and 5.
    const SFrameVertex frame[FRAME_VERTICES] = {
        {face[0].x, face[0].y, face[0].z, face[0].u, face[0].v},
        {face[1].x, face[1].y, face[1].z, face[1].u, face[1].v},
        {face[2].x, face[2].y, face[2].z, face[2].u, face[2].v},
        {face[5].x, face[5].y, face[5].z, face[5].u, face[5].v},
    };
    m_FrameStrip.SetManaged(true);
    m_FrameStrip.SetPrimitiveType(CPrimitivesContainer::TRIANGLE_STRIP);
    m_FrameStrip.CreateVertexBuffer(device, FRAME_VERTICES, sizeof(SFrameVertex), FVF_XYZ | FVF_TEX1, false);
    if (void* target = m_FrameStrip.LockVertices())
    {
        std::memcpy(target, frame, sizeof frame);
        m_FrameStrip.UnlockVertices();
    }
}

void CPanelObject::ReleasePrimitives()
{
    m_Face.Release();
    m_FrameStrip.Release();
}

SMatrix CPanelObject::MakeBillboard(const SMatrix& view)
{
    // The view's rotation is orthonormal, so its transpose is its inverse. Transposing moves the
    // translation from the last row into the last column, where it would spoil w, so that column
    // is cleared.
    SMatrix billboard = MatrixTranspose(view);
    billboard.m[0][3] = 0.0f;
    billboard.m[1][3] = 0.0f;
    billboard.m[2][3] = 0.0f;
    return billboard;
}

SMatrix CPanelObject::ComposeWorldMatrix(const SMatrix& placement) const
{
    // Vectors are rows, so the square turns first and is placed afterwards. It turns about its
    // corner (0, 0, 0), not its middle.
    return MatrixMultiply(m_Billboard, placement);
}

void CPanelObject::Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float, std::int16_t,
                          CBaseTexture*)
{
    Update();
    m_Billboard = MakeBillboard(device.GetTransform(TS_VIEW));
    device.SetTransform(TS_WORLD, ComposeWorldMatrix(world));
    const bool tinted = !GetColorFlag();
    if (tinted)
        graphics.BeginTint(GetColor().ToARGB(), true, true);
    // The frame shows the tint alone, over plain white.
    device.SetTexture(0, m_Textures.GetTexture(m_WhiteTextureSlot));
    m_FrameStrip.Draw(device);
    if (tinted)
        graphics.EndTint();
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
    CBaseTexture* face = m_FaceTextureSlot >= 0 ? m_Textures.GetTexture(m_FaceTextureSlot) : nullptr;
    // Without a face texture stage 0 is left as the frame's drawing set it.
    if (face != nullptr)
        device.SetTexture(0, face);
    m_Face.Draw(device);
}

float CPanelObject::Pick(float, float, const SMatrix& view, float x, float y, float z, SPickHit*, bool)
{
    SMatrix toObject;
    if (!MatrixInverse(MatrixMultiply(ComposeWorldMatrix(m_WorldMatrix), view), toObject))
        return -1.0f;
    // The eye is the origin of view space, so the last row of the inverse is the eye's position in
    // the square's own space. The direction is transformed without translation.
    const SVector3 origin = {toObject.m[3][0], toObject.m[3][1], toObject.m[3][2]};
    const SVector3 direction = Vec3TransformNormal({x, y, z}, toObject);
    float u = 0.0f;
    float v = 0.0f;
    float distance = 0.0f;
    if (IntersectTriangle(m_Corners[0], m_Corners[1], m_Corners[2], origin, direction, u, v, distance))
        return distance;
    // Corners 1, 5 and 3 are the second triangle, (0, 1), (1, 1), (1, 0), in the same winding as
    // the first.
    if (IntersectTriangle(m_Corners[1], m_Corners[5], m_Corners[3], origin, direction, u, v, distance))
        return distance;
    return -1.0f;
}
