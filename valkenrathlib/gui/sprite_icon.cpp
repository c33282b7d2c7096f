// The sprite icon and its element type's factory.

#include "gui/sprite_icon.h"

#include "graphics/2d_object.h"
#include "graphics/graphics.h"
#include "gui/icon_type.h"

#include <algorithm>

namespace
{
constexpr char SPRITE_NAME_SEPARATOR = ';';
constexpr int STATE_COUNT = 4;

// Empty pieces are kept: "a;;b" gives "a", "" and "b", and an empty string gives one empty piece.
std::vector<std::string> SplitSpriteNames(const std::string& names)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;)
    {
        const std::string::size_type end = names.find(SPRITE_NAME_SEPARATOR, start);
        parts.push_back(names.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

SGuiPoint SizeOf(const CGraphicalObject* object)
{
    const SScreenSize size = object->GetSize();
    return {static_cast<std::int16_t>(size.m_Width), static_cast<std::int16_t>(size.m_Height)};
}
} // namespace

// Six 16x16 sprites on a 64x64 picture go four to a column, so there are two columns 48 apart.
// Index 0 stands at (0, 48), index 3 at (0, 0), index 4 at (48, 48) and index 5 at (48, 32).
SGuiPoint GetIconSpriteOffset(int index, int count, SGuiPoint pictureSize, SGuiPoint spriteSize)
{
    // A sprite without a size would otherwise cause a division by zero below.
    if (spriteSize.m_X <= 0 || spriteSize.m_Y <= 0 || count <= 0)
        return {};
    const int perColumn = std::max(pictureSize.m_Y / spriteSize.m_Y, 1);
    // As many columns as the sprites fill, so that the last one stands at the
    // picture's right edge.
    const int columns = (count + perColumn - 1) / perColumn;
    // A single column stays at the left edge, which also avoids dividing by zero. Sprites wider
    // than the picture get a step of 0, so their columns coincide instead of running off to the
    // left.
    const int step = columns > 1 ? std::max((pictureSize.m_X - spriteSize.m_X) / (columns - 1), 0) : 0;
    return {static_cast<std::int16_t>(step * (index / perColumn)),
            static_cast<std::int16_t>(spriteSize.m_Y * (perColumn - 1 - index % perColumn))};
}

CSpriteIcon::CSpriteIcon(const CGuiType* type, CGraphics* graphics, CGui* gui, const SIconDescription& description,
                         const std::string& spriteNames)
    : CIcon(type, graphics, gui, description), m_SpriteGraphics(graphics)
{
    CreateSprites(spriteNames);
}

CSpriteIcon::~CSpriteIcon()
{
    // Runs before the base class destructor, so the sprites go while the icon's own part still
    // exists.
    for (C2dObject* sprite : m_Sprites)
        m_SpriteGraphics->Delete2dObject(sprite, false);
}

void CSpriteIcon::CreateSprites(const std::string& spriteNames)
{
    auto* picture = dynamic_cast<C2dObject*>(GetDrawingObject());
    // The sprites are children of the picture, so an icon whose drawing object is not a C2dObject
    // gets none, and the loops in the other methods then do nothing.
    if (spriteNames.empty() || picture == nullptr || m_SpriteGraphics == nullptr)
        return;
    for (const std::string& name : SplitSpriteNames(spriteNames))
    {
        C2dObject* sprite = m_SpriteGraphics->Create2dObject(name, picture, "");
        // A name that yields no sprite is left out of the list, so the layout counts only real
        // sprites and leaves no gap.
        if (sprite == nullptr)
            continue;
        // Sprites made for an icon that is already visible must be shown here, as Show may have
        // run before they existed.
        if (IsVisible())
            sprite->Show();
        sprite->SetFrame(1);
        m_Sprites.push_back(sprite);
    }
    LayOutSprites();
}

void CSpriteIcon::LayOutSprites()
{
    // Pictures learn their size once shown: the layout is made again then.
    auto* picture = dynamic_cast<C2dObject*>(GetDrawingObject());
    if (picture == nullptr)
        return;
    const SGuiPoint pictureSize = SizeOf(picture);
    const int count = static_cast<int>(m_Sprites.size());
    for (int index = 0; index < count; ++index)
    {
        C2dObject* sprite = m_Sprites[index];
        // On a picture 64 high, an offset of 48 down from the top is passed on as -16.
        const SGuiPoint offset = GetIconSpriteOffset(index, count, pictureSize, SizeOf(sprite));
        // A child stands against its parent's corner, which lies at the
        // parent's height above the point the parent was placed at.
        sprite->SetOffsetPosition(offset.m_X, offset.m_Y - pictureSize.m_Y);
    }
}

void CSpriteIcon::SetState(int state)
{
    CIcon::SetState(state);
    // The base class has already taken the state. One outside 0 to 3 has no sprite frame, so the
    // sprites keep the one they had.
    if (state < 0 || state >= STATE_COUNT)
        return;
    for (C2dObject* sprite : m_Sprites)
        sprite->SetFrame(static_cast<std::uint16_t>(state + 1));
}

void CSpriteIcon::Show()
{
    CIcon::Show();
    // The base class decides whether the icon really appears; if it does not, the sprites stay as
    // they are.
    if (!IsVisible())
        return;
    for (C2dObject* sprite : m_Sprites)
        sprite->Show();
    LayOutSprites();
}

void CSpriteIcon::Hide()
{
    CIcon::Hide();
    for (C2dObject* sprite : m_Sprites)
        sprite->Hide();
}

// The caller owns the returned icon. m_Sprites is here the type's string of names, which the
// icon's constructor splits.
CIcon* CSpriteIconType::CreateIcon(C2dObject* parent, int owner, int areaWidth, int areaHeight) const
{
    auto* icon = new CSpriteIcon(this, GetGraphics(), GetGui(), MakeDescription(parent, owner, areaWidth, areaHeight),
                                 m_Sprites);
    if (m_TwoDimensional)
        icon->SetObjectParameter(m_Frame);
    return icon;
}
