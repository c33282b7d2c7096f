// The 3-D objects: transforms of the local matrix, and the visible object's
// hand-over to its type.
#include "graphics/3d_object.h"

#include "graphics/device/device.h"
#include "graphics/font.h"
#include "graphics/object_type.h"

#include <algorithm>
#include <cmath>

namespace
{
// The shown text fills at most this share of the front face's width and
// height, and stands this share of the object's depth in front of the face.
constexpr float TEXT_FACE_WIDTH_SHARE = 0.8f;
constexpr float TEXT_FACE_HEIGHT_SHARE = 0.5f;
constexpr float TEXT_FACE_LIFT = 0.01f;
} // namespace

// Vectors are rows here, so the matrix on the right is applied last: the offset runs along the
// parent's axes, whatever the object's own rotation or scale.
void C3dObject::Translate(const SVector3& offset)
{
    m_LocalMatrix = MatrixMultiply(m_LocalMatrix, MatrixTranslation(offset.x, offset.y, offset.z));
}

void C3dObject::Rotate(float x, float y, float z)
{
    const SMatrix rotation =
        MatrixMultiply(MatrixMultiply(MatrixRotationX(x), MatrixRotationY(y)), MatrixRotationZ(z));
    // Only the 3 x 3 part is turned. Multiplying the whole matrix would also swing the translation
    // around the parent's origin; this way the object turns in place and keeps any scale held in
    // that part.
    SMatrix upper = SMatrix::Identity();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            upper.m[r][c] = m_LocalMatrix.m[r][c];
    const SMatrix rotated = MatrixMultiply(upper, rotation);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m_LocalMatrix.m[r][c] = rotated.m[r][c];
}

void C3dObject::SetRotationKeepingTranslation(const SMatrix& rotation)
{
    // The translation is saved first because the assignment below overwrites the whole matrix.
    const float x = m_LocalMatrix.m[3][0];
    const float y = m_LocalMatrix.m[3][1];
    const float z = m_LocalMatrix.m[3][2];
    m_LocalMatrix = rotation;
    m_LocalMatrix.m[3][0] = x;
    m_LocalMatrix.m[3][1] = y;
    m_LocalMatrix.m[3][2] = z;
    // SetRotationY scales all sixteen elements, this one included. Without the reset, a scale of 2
    // would leave 2 here and distort every transformed point.
    m_LocalMatrix.m[3][3] = 1.0f;
}

// Replaces the whole 3 x 3 part, so earlier rotations are lost too. The stored scale stays, and
// GetScale and a later SetRotationY still use it.
void C3dObject::SetRotationX(float angle)
{
    SetRotationKeepingTranslation(MatrixRotationX(angle));
}

// Uses the scale last given to SetScale, not the product of the calls. After SetScale(2) and
// SetScale(3) the matrix is scaled by 6; this call brings it to 3.
void C3dObject::SetRotationY(float angle)
{
    SMatrix rotation = MatrixRotationY(angle);
    for (auto& row : rotation.m)
        for (float& value : row)
            value *= m_Scale;
    SetRotationKeepingTranslation(rotation);
}

void C3dObject::SetRotationZ(float angle)
{
    SetRotationKeepingTranslation(MatrixRotationZ(angle));
}

void C3dObject::SetScale(float scale)
{
    m_Scale = scale;
    // The scaling stands on the left and so acts before the local matrix: the object grows about
    // its own origin and its translation does not change.
    m_LocalMatrix = MatrixMultiply(MatrixScaling(scale, scale, scale), m_LocalMatrix);
}

float C3dObject::GetScale() const
{
    return m_Scale;
}

void C3dObject::SetLocalMatrix(const SMatrix& matrix)
{
    m_LocalMatrix = matrix;
}

void C3dObject::SetTransform(float x, float y, float z, const SVector3& position)
{
    // Rotate and Translate both multiply into the matrix, so it has to start from identity. This
    // also removes any scale from the matrix, while the stored scale remains.
    m_LocalMatrix = SMatrix::Identity();
    Rotate(x, y, z);
    Translate(position);
}

// Unlike Rotate, this multiplies the full matrix, so a rotation passed here also moves the object
// around the parent's origin.
void C3dObject::MultiplyLocalMatrix(const SMatrix& matrix)
{
    m_LocalMatrix = MatrixMultiply(m_LocalMatrix, matrix);
}

void* C3dObject::GetOwner() const
{
    return m_Owner;
}

void C3dObject::SetTranslation(const SVector3& position)
{
    m_LocalMatrix.m[3][0] = position.x;
    m_LocalMatrix.m[3][1] = position.y;
    m_LocalMatrix.m[3][2] = position.z;
    m_LocalMatrix.m[3][3] = 1.0f;
}

C3dVisibleObject::C3dVisibleObject(C3dObjectType* type) : m_Type(type) {}

void C3dVisibleObject::Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value,
                              std::int16_t frame, CBaseTexture* texture)
{
    // Runs before the drawing so that the type draws the updated state. The text comes last
    // because it lies over the object's front face.
    Update();
    if (m_Type != nullptr)
        m_Type->DrawObject(graphics, device, world, value, frame, texture);
    DrawShownText(device, world);
}

void C3dVisibleObject::DrawShownText(CDevice& device, const SMatrix& world)
{
    // The type is needed even though it does not draw the text: its bounding box gives the text
    // its place and size.
    if (m_TextFont == nullptr || m_Text.empty() || m_Type == nullptr)
        return;
    const SVector4 low = m_Type->GetBoundingBoxMin();
    const SVector4 high = m_Type->GetBoundingBoxMax();
    // The size is the smaller of two ratios, so that the text keeps within both shares of the
    // face. For a box 10 wide and 4 high and a text of 100 x 20 pixels they are 0.8 * 10 / 100 =
    // 0.08 and 0.5 * 4 / 20 = 0.1, so the width decides.
    const int textWidth = m_TextFont->GetTextWidth(m_Text);
    const int lineHeight = m_TextFont->GetLineHeight();
    // Excludes zero divisors as well as flat or inverted boxes, which have no face to write on.
    if (textWidth <= 0 || lineHeight <= 0 || high.x <= low.x || high.y <= low.y)
        return;
    // The face towards -z, which a camera looking along +z sees, with the
    // text upright and read along +x.
    const float size = std::min(TEXT_FACE_WIDTH_SHARE * (high.x - low.x) / static_cast<float>(textWidth),
                                TEXT_FACE_HEIGHT_SHARE * (high.y - low.y) / static_cast<float>(lineHeight)) /
                       CFont::WORLD_UNITS_PER_PIXEL;
    // The text is centred on the face in object space and lifted off it so that the two do not
    // share a depth. A box 4 deep gives a lift of 0.04; for one thinner than 1 the lift stays at
    // 0.01.
    const SVector3 origin{(low.x + high.x) / 2.0f, (low.y + high.y) / 2.0f,
                          low.z - TEXT_FACE_LIFT * std::max(high.z - low.z, 1.0f)};
    // The setting is read first and put back after the text, so that later drawing keeps the depth
    // writes it had.
    const std::uint32_t depthWrite = device.GetRenderState(RS_ZWRITEENABLE);
    device.SetTransform(TS_WORLD, world);
    device.SetRenderState(RS_ZWRITEENABLE, 0);
    m_TextFont->DrawText3d(m_Text, m_TextFormat, 0, origin, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, size, 1.0f, 0,
                           lineHeight / 2);
    device.SetRenderState(RS_ZWRITEENABLE, depthWrite);
}

void C3dVisibleObject::Draw(CGraphics& graphics, int pass)
{
    if (m_Type != nullptr)
        m_Type->Draw(graphics, pass);
}

TMeshParts* C3dVisibleObject::GetMeshParts() const
{
    return m_Type != nullptr ? m_Type->GetMeshParts() : nullptr;
}

// Takes the pointer into the object's space instead of moving the geometry out of it. The world
// matrix must be up to date. The result is 0.0 without a type and -1.0 when the matrix cannot be
// inverted; otherwise it is the type's answer.
float C3dVisibleObject::Pick(float, float, const SMatrix& view, float x, float y, float z, SPickHit* hit,
                             bool axisMode)
{
    if (m_Type == nullptr)
        return 0.0f;
    SMatrix toObject;
    // A collapsed world or view matrix has no object space to test in.
    if (!MatrixInverse(MatrixMultiply(m_WorldMatrix, view), toObject))
        return -1.0f;
    SVector3 origin;
    SVector3 direction;
    if (!axisMode)
    {
        // The eye is the origin of view space, so its place in object space is the translation row
        // of the inverse. The pointer is transformed as a direction, which ignores that
        // translation.
        origin = {toObject.m[3][0], toObject.m[3][1], toObject.m[3][2]};
        direction = Vec3TransformNormal({x, y, z}, toObject);
    }
    else
    {
        // In axis mode the given point is itself the start of the ray, and the ray follows a fixed
        // axis of the object.
        origin = Vec3TransformCoord({x, y, z}, toObject);
        const float upDotTranslation =
            view.m[1][0] * view.m[3][0] + view.m[1][1] * view.m[3][1] + view.m[1][2] * view.m[3][2];
        // The view's second row and its translation choose the axis. With row (0, 1, 0) and
        // translation (0, -5, 0) the product is -5 and the ray runs along -y; with no translation
        // it is 0 and the ray runs along +z.
        direction = upDotTranslation < -0.01f ? SVector3{0.0f, -1.0f, 0.0f} : SVector3{0.0f, 0.0f, 1.0f};
    }
    return m_Type->IntersectRay(origin, direction, axisMode, hit);
}

// Stores the text only. It is drawn once ShowText has supplied a font.
bool C3dVisibleObject::SetText(const std::string& text)
{
    m_Text = text;
    return true;
}

const std::string& C3dVisibleObject::GetText() const
{
    return m_Text;
}

// Only the pointer to the font is kept, so the font must live for as long as the object may draw
// with it. A null font turns the text off but keeps the string.
void C3dVisibleObject::ShowText(CGraphics&, const std::string& text, CFont* font, int format)
{
    SetText(text);
    m_TextFont = font;
    m_TextFormat = format;
}

bool C3dVisibleObject::SetTextureFile(const std::string& file)
{
    m_TextureFile = file;
    return true;
}

void C3dVisibleObject::SetOwner(void* owner)
{
    m_Owner = owner;
    // Only the parts the type has at this moment receive the owner; parts that appear later need
    // another call.
    if (TMeshParts* parts = GetMeshParts())
        for (CMeshPart* part : *parts)
            part->m_Owner = owner;
}

SVector4 C3dVisibleObject::GetBoundsMax() const
{
    return m_Type != nullptr ? m_Type->GetBoundingBoxMax() : SVector4();
}

SVector4 C3dVisibleObject::GetBoundsMin() const
{
    return m_Type != nullptr ? m_Type->GetBoundingBoxMin() : SVector4();
}

bool C3dVisibleObject::IsTransparent() const
{
    return m_Transparent;
}

void C3dVisibleObject::SetTransparent(bool transparent)
{
    m_Transparent = transparent;
}

void C3dVisibleObject::SetDeferred(bool deferred)
{
    m_Deferred = deferred;
}

bool C3dVisibleObject::IsDeferred() const
{
    return m_Deferred;
}

// An object without a type has no bounds to test and counts as inside. The type's test uses the
// world matrix, which therefore has to be updated before culling.
bool C3dVisibleObject::IsInFrustum(const CCamera& camera) const
{
    if (!IsInView())
        return false;
    return m_Type == nullptr || m_Type->IsInFrustum(m_WorldMatrix, camera);
}

int C3dVisibleObject::GetEventFrame() const
{
    return 0;
}

// Simulate and SetExtraParameter do nothing here, so callers may use them on any visible object; a
// derived class overrides what it needs.
void C3dVisibleObject::Simulate() {}
void C3dVisibleObject::SetExtraParameter(float) {}
