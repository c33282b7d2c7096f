// 2-D objects: placement in screen pixels, the rectangle and texel hit tests.

#include "graphics/2d_object.h"

#include "graphics/object_type.h"

namespace
{
// The rectangle of the hit size with its corner at (left, top).
float HitRectangle(float screenX, float screenY, float left, float top, int width, int height)
{
    // The corner is cut to a whole 16-bit pixel, toward zero, before the test: a left of 10.7
    // counts as 10.
    const int l = static_cast<std::int16_t>(left);
    const int t = static_cast<std::int16_t>(top);
    // Both edges count as inside. With left 10 and width 20 the test accepts x from 10 to 30
    // inclusive.
    return screenX >= static_cast<float>(l) && screenX <= static_cast<float>(l + width) &&
                   screenY >= static_cast<float>(t) && screenY <= static_cast<float>(t + height)
               ? 1.0f
               : 0.0f;
}
} // namespace

C2dObject::C2dObject(int screenWidth, int screenHeight)
    : m_ScreenWidth(static_cast<std::uint16_t>(screenWidth)), m_ScreenHeight(static_cast<std::uint16_t>(screenHeight))
{
}

// Converts a top-left corner with y down into a bottom-left corner in the centred space with y up,
// so the object's height is needed as well. On an 800 x 600 screen, an object 50 high at (100, 40)
// gets x = 100 - 400 = -300 and y = 300 - 50 - 40 = 210.
SMatrix C2dObject::MakePositionMatrix(const SScreenPoint& point) const
{
    const float h = static_cast<float>(static_cast<std::int16_t>(GetSize().m_Height));
    SMatrix matrix;
    matrix.m[3][0] = static_cast<float>(point.x) - static_cast<float>(m_ScreenWidth) / 2.0f;
    matrix.m[3][1] = (static_cast<float>(m_ScreenHeight) / 2.0f - h) - static_cast<float>(point.y);
    matrix.m[3][2] = -1.0f;
    return matrix;
}

// The matrix takes in the height GetSize gives at this moment. An object whose height changes
// later has to be placed again for its top edge to stay where it was.
void C2dObject::SetPosition(const SScreenPoint& point)
{
    m_X = static_cast<float>(point.x);
    m_Y = static_cast<float>(point.y);
    m_LocalMatrix = MakePositionMatrix(point);
    m_PlacedByCorner = true;
}

// The half screen added here cancels the half screen that MakePositionMatrix subtracts, so the
// translation depends on the offset and the height alone. For an even screen size and height 0,
// the offset (10, 20) gives the translation (10, -20).
void C2dObject::SetOffsetPosition(int x, int y)
{
    SetPosition({m_ScreenWidth / 2 + x, m_ScreenHeight / 2 + y});
    // SetPosition has just set the flag, so it can be cleared only after that call. Cleared, it
    // makes FollowScreenSize leave the matrix alone, and the object keeps its distance from the
    // centre.
    m_PlacedByCorner = false;
}

// Shifts the local translation by half the change in size. Going from 800 to 1000 wide, a corner
// at 100 moves from -300 to -400, and 500 - 400 is again 100. The world matrix is not touched and
// has to be updated afterwards.
void C2dObject::FollowScreenSize(int screenWidth, int screenHeight)
{
    if (m_PlacedByCorner)
    {
        // The matrix holds corner - size / 2 across and size / 2 - corner up.
        m_LocalMatrix.m[3][0] += (static_cast<float>(m_ScreenWidth) - static_cast<float>(screenWidth)) / 2.0f;
        m_LocalMatrix.m[3][1] += (static_cast<float>(screenHeight) - static_cast<float>(m_ScreenHeight)) / 2.0f;
    }
    // The new size is stored last, because the shift above needs the old one.
    m_ScreenWidth = static_cast<std::uint16_t>(screenWidth);
    m_ScreenHeight = static_cast<std::uint16_t>(screenHeight);
}

// Shares the stored corner with SetPosition but leaves the local matrix alone, so GetPosition
// still answers the local placement. A later update of the world matrix from the local one
// replaces this position.
void C2dObject::SetWorldPosition(const SScreenPoint& point)
{
    m_X = static_cast<float>(point.x);
    m_Y = static_cast<float>(point.y);
    m_WorldMatrix = MakePositionMatrix(point);
}

// Reverses MakePositionMatrix with the current height: a translation of (-300, 210) on 800 x 600
// with height 50 gives back (100, 40). Fractions are cut toward zero.
SScreenPoint C2dObject::GetPosition() const
{
    const float h = static_cast<float>(static_cast<std::int16_t>(GetSize().m_Height));
    return {static_cast<int>(static_cast<float>(m_ScreenWidth) / 2.0f + m_LocalMatrix.m[3][0]),
            static_cast<int>(-(h + m_LocalMatrix.m[3][1] - static_cast<float>(m_ScreenHeight) / 2.0f))};
}

// The offset is added in the matrix's own space, where y points up, so a positive y raises the
// object on the screen.
void C2dObject::MovePosition(const SScreenPoint& offset)
{
    m_LocalMatrix = MatrixMultiply(
        m_LocalMatrix, MatrixTranslation(static_cast<float>(offset.x), static_cast<float>(offset.y), 0.0f));
}

SVector2 C2dObject::GetScreenPosition() const
{
    SScreenSize size = GetSize();
    // An object without any size of its own falls back on its hit height. The width is not needed,
    // since the left edge is the same in both spaces.
    if (size.m_Width == 0 && size.m_Height == 0)
        size.m_Height = static_cast<std::uint16_t>(m_HitHeight);
    const float h = static_cast<float>(static_cast<std::int16_t>(size.m_Height));
    return {static_cast<float>(m_ScreenWidth) / 2.0f + m_WorldMatrix.m[3][0],
            -(m_WorldMatrix.m[3][1] - static_cast<float>(m_ScreenHeight) / 2.0f + h)};
}

SVector2 C2dObject::GetScreenPositionForSize(SScreenSize size) const
{
    const float h = static_cast<float>(static_cast<std::int16_t>(size.m_Height));
    return {static_cast<float>(m_ScreenWidth) / 2.0f + m_WorldMatrix.m[3][0],
            -(m_WorldMatrix.m[3][1] - static_cast<float>(m_ScreenHeight) / 2.0f + h)};
}

float C2dObject::Pick(float screenX, float screenY, const SMatrix&, float, float, float, SPickHit*, bool)
{
    return HitRectangle(screenX, screenY, m_WorldMatrix.m[3][0], -m_WorldMatrix.m[3][1], m_HitWidth, m_HitHeight);
}

void C2dObject::SetOrientation(int orientation) { m_Orientation = orientation; }
void C2dObject::SetScale(float scale) { m_Scale = scale; }
float C2dObject::GetScale() const { return m_Scale; }

bool C2dObject::SetText(const std::string& text)
{
    m_Text = text;
    return true;
}

const std::string& C2dObject::GetText() const { return m_Text; }
bool C2dObject::DrawsChildren() const { return m_DrawsChildren; }

C2dVisibleObject::C2dVisibleObject(int screenWidth, int screenHeight) : C2dObject(screenWidth, screenHeight) {}

// Asks the type on each call, so the size follows a change of type. Without a type the size is
// empty, and GetScreenPosition then uses the hit height.
SScreenSize C2dVisibleObject::GetSize() const
{
    const C2dObjectType* type = GetType();
    if (type == nullptr)
        return {};
    int width = 0;
    int height = 0;
    type->GetTextureSize(width, height);
    return {static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)};
}

float C2dVisibleObject::Pick(float screenX, float screenY, const SMatrix&, float, float, float, SPickHit*, bool)
{
    const C2dObjectType* type = GetType();
    if (type == nullptr)
        return 0.0f;
    const SVector2 corner = GetScreenPosition();
    const auto left = static_cast<std::int16_t>(corner.x);
    const auto top = static_cast<std::int16_t>(corner.y);
    // The conversion goes through int because turning a negative float directly into an unsigned
    // type is undefined. A point at -1 becomes 65535.
    const auto pointX = static_cast<std::uint16_t>(static_cast<int>(screenX));
    const auto pointY = static_cast<std::uint16_t>(static_cast<int>(screenY));
    // The rectangle is tested first, so a texel is looked up only for a point the type accepts.
    if (!type->HitTest(pointX, pointY, left, top, GetScale()))
        return 0.0f;
    // The texel under the point: a picture drawn at twice its size has its
    // texels two pixels apart.
    const float scale = GetScale() > 0.0f ? GetScale() : 1.0f;
    // With the left edge at 100 and scale 2, a point at 110 falls on texel column 5. A scale of
    // zero or below was replaced by 1 above, which keeps the division valid.
    const int x = static_cast<int>((screenX - static_cast<float>(left)) / scale);
    const int y = static_cast<int>((screenY - static_cast<float>(top)) / scale);
    // A mask, when the type has one, decides in place of the picture; the frame override matters
    // only for the picture.
    const bool transparent =
        type->HasMask() ? type->IsMaskTransparentAt(x, y) : type->IsTransparentAt(x, y, GetFrameOverride());
    return transparent ? 0.0f : 1.0f;
}

void C2dVisibleObject::SetExtraValue(float value) { m_ExtraValue = value; }
float C2dVisibleObject::GetExtraValue() const { return m_ExtraValue; }

// Identity matrices put the hit rectangle's corner at (0, 0) until the object is placed.
C2dCallbackObject::C2dCallbackObject(int screenWidth, int screenHeight) : C2dObject(screenWidth, screenHeight)
{
    m_LocalMatrix = SMatrix::Identity();
    m_WorldMatrix = SMatrix::Identity();
}

void C2dCallbackObject::Render(CGraphics&, CDevice&, const SMatrix&, float, std::int16_t, CBaseTexture*)
{
    // Both the function and the target are required: an object bound with a null target draws
    // nothing.
    if (m_Draw && m_Target)
        m_Draw(m_Target);
}

float C2dCallbackObject::Pick(float screenX, float screenY, const SMatrix&, float, float, float, SPickHit*, bool)
{
    return HitRectangle(screenX, screenY, m_WorldMatrix.m[3][0], m_WorldMatrix.m[3][1], GetHitWidth(),
                        GetHitHeight());
}
