// The icon widget.

#include "gui/icon.h"

#include "graphics/2d_object.h"
#include "graphics/3d_object.h"
#include "graphics/3d_object_group.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/icon_type.h"
#include "gui/orientation.h"

#include <cmath>

// Builds, places and recolours the drawing object behind an icon, either a sprite on the screen or
// an object in a 3-D scene, and turns an icon type's fields into such an icon.
// CIconType::CreateIcon fills a description, the constructor copies it into members, and
// BuildObject makes the object from those members. The members outlive the object, so a new one
// can be made later, and setters such as SetScale store their value before they pass it on.
// m_Object may be null at any time, and it is set only where m_Graphics is not null.
CIcon::CIcon(const CGuiType* type, CGraphics* graphics, CGui* gui, const SIconDescription& description)
    : CButton(type, gui), m_DrawList(description.m_DrawList), m_Graphics(graphics), m_Scene(description.m_Scene),
      m_ObjectType(description.m_ObjectType),
      m_WorldPosition{description.m_Position[0], description.m_Position[1], description.m_Position[2]},
      m_ZValue(description.m_ZValue), m_TwoDimensional(description.m_TwoDimensional), m_Scale(description.m_Scale),
      m_Orientation(description.m_Orientation), m_ParentWidth(description.m_ParentWidth),
      m_ParentHeight(description.m_ParentHeight), m_Rotation(description.m_Rotation)
{
    // A sprite's layout position is the description's position rounded to whole pixels, so 10.5
    // becomes 11. It must be set before BuildObject, because PlaceSprite reads it.
    if (m_TwoDimensional)
        m_LayoutPosition = {static_cast<std::int16_t>(std::lround(m_WorldPosition[0])),
                            static_cast<std::int16_t>(std::lround(m_WorldPosition[1]))};
    BuildObject();
}

CIcon::~CIcon() { ReleaseObject(); }

// Hands the object back to the graphics object by its kind: a sprite by itself, a 3-D object
// together with its scene. Clearing m_Object afterwards makes a second call do nothing, which
// BuildObject and the destructor rely on.
void CIcon::ReleaseObject()
{
    if (m_Object == nullptr || m_Graphics == nullptr)
        return;
    if (auto* sprite = dynamic_cast<C2dObject*>(m_Object))
        m_Graphics->Delete2dObject(sprite, false);
    else
        m_Graphics->DeleteObject(static_cast<C3dObject*>(m_Object), m_Scene);
    m_Object = nullptr;
}

// Releases the old object first, so a rebuild never leaves two. Without graphics, an object type
// or, for a 3-D icon, a scene, the icon stays without an object and the other methods skip the
// drawing.
void CIcon::BuildObject()
{
    ReleaseObject();
    if (m_Graphics == nullptr || m_ObjectType.empty())
        return;
    if (m_TwoDimensional)
    {
        C2dObject* sprite = m_Graphics->Create2dObject(m_ObjectType, m_DrawList, "");
        m_Object = sprite;
        if (sprite != nullptr)
        {
            m_Graphics->AddMouseListener(this, sprite);
            sprite->SetScale(m_Scale);
            if (m_Rotation != 0.0f)
                sprite->SetRotationZ(m_Rotation);
            // 0 means no country was set, so the new sprite keeps its own parameter.
            if (m_CountryIndex != 0)
                sprite->SetParameter(m_CountryIndex);
            PlaceSprite();
        }
    }
    else if (m_Scene != nullptr)
    {
        C3dObject* object = m_Graphics->Create3dObject(m_ObjectType, *m_Scene);
        m_Object = object;
        if (object != nullptr)
        {
            m_Graphics->AddPickable(object, this);
            SetWorldPosition(m_WorldPosition[0], m_WorldPosition[1], static_cast<float>(m_ZValue));
        }
    }
    // The new object has not been given m_Colour yet. In colour mode the next Highlight passes it
    // on.
    m_Hovered = false;
    m_HighlightAlways = false;
}

// Turns the layout position into a screen position by the orientation and the size of the parent
// area. SetLayoutPosition, by contrast, uses its point as it is.
void CIcon::PlaceSprite()
{
    if (m_Object == nullptr)
        return;
    const CPoint<int> point = GetOrientedPosition(m_LayoutPosition.m_X, m_LayoutPosition.m_Y, m_Orientation, false,
                                                  m_ParentWidth, m_ParentHeight, 0);
    m_Object->SetPosition({point.m_X, point.m_Y});
}

// Only an icon laid out against exactly the old size follows; one placed in an area of another
// size keeps its place.
void CIcon::FollowScreenSize(int oldWidth, int oldHeight, int width, int height)
{
    if (m_ParentWidth != oldWidth || m_ParentHeight != oldHeight)
        return;
    m_ParentWidth = width;
    m_ParentHeight = height;
    auto* sprite = dynamic_cast<C2dObject*>(m_Object);
    if (!m_TwoDimensional || sprite == nullptr)
        return;
    // The shift is how far the oriented origin moves between the two sizes. If the origin goes
    // from x 800 to x 1024, a sprite stored at x 790 moves by 224 to x 1014, so any offset it was
    // given since its creation is kept.
    const CPoint<int> before = GetOrientedPosition(0, 0, m_Orientation, false, oldWidth, oldHeight, 0);
    const CPoint<int> after = GetOrientedPosition(0, 0, m_Orientation, false, width, height, 0);
    sprite->SetPosition({static_cast<int>(sprite->GetStoredX()) + after.m_X - before.m_X,
                         static_cast<int>(sprite->GetStoredY()) + after.m_Y - before.m_Y});
}

void CIcon::SetWorldPosition(float x, float y, float z)
{
    m_WorldPosition[0] = x;
    m_WorldPosition[1] = y;
    m_WorldPosition[2] = z;
    if (m_Object == nullptr)
        return;
    // A 2-D icon drops the fraction, so 10.7 becomes 10, and ignores z. A 3-D icon takes all three
    // coordinates and turns by m_Rotation, the second of the three angles.
    if (m_TwoDimensional)
    {
        m_Object->SetPosition({static_cast<int>(x), static_cast<int>(y)});
        m_Object->SetScale(m_Scale);
        return;
    }
    m_Object->SetTransform(0.0f, m_Rotation, 0.0f, {x, y, z});
    m_Object->SetScale(m_Scale);
}

// Goes through SetWorldPosition, so the object is also placed at the stored world position again.
void CIcon::SetScale(float scale)
{
    m_Scale = scale;
    SetWorldPosition(m_WorldPosition[0], m_WorldPosition[1], m_WorldPosition[2]);
}

void CIcon::SetLayoutPosition(SGuiPoint position)
{
    m_LayoutPosition = position;
    if (m_Object != nullptr)
        m_Object->SetPosition({position.m_X, position.m_Y});
}

// Switches the icon to colour mode for good: nothing here clears m_ColourMode. An earlier request
// to stay highlighted is dropped, so the new colour can be seen.
void CIcon::SetColour(const CColor& colour)
{
    m_ColourMode = true;
    m_Colour = colour;
    m_HighlightAlways = false;
    if (m_Object != nullptr)
        m_Object->SetColor(colour, true);
}

void CIcon::SetState(int state)
{
    m_State = state;
    if (m_Object != nullptr)
        m_Object->SetFrame(static_cast<std::uint16_t>(state + 1));
}

void CIcon::SetCountryIndex(int index)
{
    m_CountryIndex = index;
    if (m_Object != nullptr)
        m_Object->SetParameter(index);
}

// Takes over an object made elsewhere and gives it the icon's listener, frame, scale, country and
// visibility.
void CIcon::ReplaceObject(C2dObject* object)
{
    if (object == nullptr || m_Graphics == nullptr)
        return;
    // The new object must be put behind the old one before ReleaseObject, because afterwards there
    // is no place left to insert at.
    if (m_DrawList != nullptr && m_Object != nullptr && m_Object->GetParent() != nullptr)
    {
        object->Detach();
        object->InsertAfter(m_Object);
    }
    ReleaseObject();
    m_Object = object;
    m_Graphics->AddMouseListener(this, object);
    object->SetFrame(static_cast<std::uint16_t>(GetState()));
    object->SetScale(m_Scale);
    if (m_CountryIndex != 0)
        object->SetParameter(m_CountryIndex);
    if (m_Visible)
        object->Show();
    SetLayoutPosition(GetLayoutPosition());
}

// The type is looked up before anything is released, so an unknown name leaves the current picture
// standing.
void CIcon::ReplaceSprite(const std::string& name)
{
    if (m_Graphics == nullptr || m_Graphics->GetTypes().FindSpriteType(name) == nullptr)
        return;
    ReleaseObject();
    m_ObjectType = name;
    C2dObject* sprite = m_Graphics->Create2dObject(name, m_DrawList, "");
    m_Object = sprite;
    if (sprite == nullptr)
        return;
    m_Graphics->AddMouseListener(this, sprite);
    sprite->SetFrame(static_cast<std::uint16_t>(GetState()));
    if (m_CountryIndex != 0)
        sprite->SetParameter(m_CountryIndex);
    if (m_Visible)
        sprite->Show();
    SetLayoutPosition(GetLayoutPosition());
}

// Without a colour the icon never counts as hovered and its object's colour is left alone. In
// colour mode the colour is set on every call: white while the mouse is over the icon or
// m_HighlightAlways is set, otherwise m_Colour.
void CIcon::Highlight()
{
    m_Hovered = false;
    if (!m_ColourMode)
        return;
    m_Hovered = m_MouseOver;
    if (m_Object != nullptr)
        m_Object->SetColor(m_HighlightAlways || m_Hovered ? CColor(1.0f, 1.0f, 1.0f, 1.0f) : m_Colour, true);
}

void CIcon::Update(CMouse* mouse)
{
    // Runs before the base class, so the colour follows m_MouseOver as it stood when the call
    // began.
    Highlight();
    CButton::Update(mouse);
}

void CIcon::HandleMouse(CMouse* mouse)
{
    Highlight();
    CButton::HandleMouse(mouse);
}

// Takes the object off the screen but keeps it; the destructor releases it.
void CIcon::Kill()
{
    if (m_Object != nullptr)
    {
        m_Object->Detach();
        m_Object->Hide();
    }
    m_Killed = true;
}

void CIcon::Show()
{
    // A blocked call does not set m_Visible either, so lifting the block shows nothing until Show
    // is called again.
    if (m_ShowBlocked)
        return;
    m_Visible = true;
    if (m_Object != nullptr)
        m_Object->Show();
}

void CIcon::Hide()
{
    m_Visible = false;
    if (m_Object != nullptr)
        m_Object->Hide();
}

// Sets the frame itself, while SetState adds one: the value 3 shows frame 3 here, and the state 3
// shows frame 4 there.
void CIcon::SetObjectParameter(int value)
{
    if (m_Object != nullptr)
        m_Object->SetFrame(static_cast<std::uint16_t>(value));
}

int CIcon::GetObjectParameter() const { return m_Object != nullptr ? m_Object->GetFrame() : 0; }

SGuiPoint CIcon::GetPosition() const
{
    if (m_Object == nullptr)
        return {};
    const SVector2 position = m_Object->GetScreenPosition();
    return {static_cast<std::int16_t>(position.x), static_cast<std::int16_t>(position.y)};
}

// A null list is stored but leaves the object where it hangs; the next Reattach then moves a
// sprite to the base list.
void CIcon::AttachToDrawList(CGraphicalObject* drawList)
{
    m_DrawList = drawList;
    if (m_Object == nullptr || drawList == nullptr)
        return;
    m_Object->Detach();
    m_Object->AttachTo(drawList);
}

void CIcon::SetModal(bool modal) { CButton::SetModal(modal); }

void CIcon::Reattach()
{
    if (m_Object == nullptr || !m_TwoDimensional)
        return;
    m_Object->Detach();
    m_Object->AttachTo(m_DrawList != nullptr ? m_DrawList : &m_Graphics->GetBaseRoot());
}

void CIcon::Detach()
{
    if (m_Object != nullptr)
        m_Object->Detach();
}

SGuiPoint CIcon::GetObjectExtent() const
{
    if (m_Object == nullptr)
        return {};
    const SScreenSize size = m_Object->GetSize();
    return {static_cast<std::int16_t>(size.m_Width), static_cast<std::int16_t>(size.m_Height)};
}

// The scene stays null here, so a caller who wants a 3-D icon must set m_Scene before building a
// CIcon from the description. The orientation is filled in only for 2-D icons.
SIconDescription CIconType::MakeDescription(C2dObject* parent, int owner, int areaWidth, int areaHeight) const
{
    SIconDescription description;
    description.m_ObjectType = m_Sprite;
    description.m_ZValue = owner;
    description.m_TwoDimensional = m_TwoDimensional;
    description.m_DrawList = parent;
    description.m_Scale = m_Scale;
    description.m_Rotation = m_Rotation;
    description.m_ParentWidth = areaWidth;
    description.m_ParentHeight = areaHeight;
    if (m_TwoDimensional)
    {
        description.m_Position[0] = static_cast<float>(m_Position.m_X);
        description.m_Position[1] = static_cast<float>(m_Position.m_Y);
        description.m_Orientation = m_OrientationCode;
    }
    else
        for (int axis = 0; axis < 3; ++axis)
            description.m_Position[axis] = m_Position3d[axis];
    return description;
}

CIcon* CIconType::CreateIcon(C2dObject* parent, int owner, int areaWidth, int areaHeight) const
{
    auto* icon = new CIcon(this, m_Graphics, m_Gui, MakeDescription(parent, owner, areaWidth, areaHeight));
    if (m_TwoDimensional)
        icon->SetObjectParameter(m_Frame);
    return icon;
}
