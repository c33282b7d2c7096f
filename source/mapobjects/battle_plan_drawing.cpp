// The live form of a battle plan and the drawing on it.

#include "mapobjects/battle_plan_drawing.h"

#include "graphics/battle_arrow.h"
#include "graphics/graphics.h"
#include "graphics/map_icon.h"
#include "graphics/object_type_tables.h"
#include "platform/log.h"

#include <algorithm>

namespace
{
// Turns battle plan records into map objects and back, and carries the editing steps between. A
// shape being drawn or placed is held in its own pointer; a Finish method moves it into the
// committed lists, and only those are searched, selected and stored. Each object is owned here and
// also registered in m_Group, so it has to leave through Delete. Two conventions tie the methods
// together: m_Labels runs parallel to m_Arrows, with null for an arrow without a label, and the
// pulsing flag of an object is its selection state.
std::vector<SBattlePlanPoint> ToPlanPoints(const std::vector<SVector2>& path)
{
    std::vector<SBattlePlanPoint> points;
    points.reserve(path.size());
    for (const SVector2& point : path)
        points.push_back({point.x, point.y});
    return points;
}

// The way back from ToPlanPoints: order and count are kept, and an empty list stays empty.
std::vector<SVector2> ToArrowPath(const std::vector<SBattlePlanPoint>& points)
{
    std::vector<SVector2> path;
    path.reserve(points.size());
    for (const SBattlePlanPoint& point : points)
        path.push_back({point.x, point.y});
    return path;
}

// The translation sits in row 3 of the matrix. Column 2 is world z, which is the second coordinate
// of the map plane, so the Y helper reads m[3][2] and not m[3][1].
float ShapeTranslationX(const C3dObject& object) { return object.GetLocalMatrix().m[3][0]; }
float ShapeTranslationY(const C3dObject& object) { return object.GetLocalMatrix().m[3][2]; }

float PlanDistanceSquared(const SVector2& a, const SVector2& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// The line nearest the point among the lines, within the reach (squared)
// times the scale: each line by its first point in reach, a later line only
// when that point is nearer.
CBattleArrowObject* FindNearestPlanLine(const std::vector<CBattleArrowObject*>& lines, const SVector2& click,
                                    float scale, const SVector2& origin)
{
    CBattleArrowObject* best = nullptr;
    // This is a squared distance, so at scale 1 a point must lie less than 5 units away, and at
    // scale 4 less than 10. The comparison below is strict: a point exactly at the limit is out of
    // reach.
    float threshold = 25.0f * scale;
    for (CBattleArrowObject* line : lines)
    {
        // Points are stored relative to their line's translation, while the click is relative to
        // the origin. With a line at x 40 and an origin at x 100 the shift is -60, so a stored x
        // of 65 is compared as 5.
        const SVector2 shift{ShapeTranslationX(*line) - origin.x, ShapeTranslationY(*line) - origin.y};
        for (const SVector2& point : line->GetPath())
        {
            const float distance = PlanDistanceSquared({point.x + shift.x, point.y + shift.y}, click);
            if (distance < threshold)
            {
                best = line;
                // The hit becomes the new limit. If the first point in reach has a squared
                // distance of 16, the rest of this line is not looked at, and a later line needs a
                // point below 16 to replace it.
                threshold = distance;
                break;
            }
        }
    }
    return best;
}

// Removes by pointer value and leaves the object itself alone; the caller still has to delete it.
template <class T>
void TakeOutOf(std::vector<T*>& objects, T* object)
{
    objects.erase(std::remove(objects.begin(), objects.end(), object), objects.end());
}
} // namespace

CBattlePlanDrawing::CBattlePlanDrawing(CGraphics& graphics) : m_Graphics(graphics) {}

// Clear has to run here, while m_Group still exists, because Delete takes each object out of the
// group before freeing it.
CBattlePlanDrawing::~CBattlePlanDrawing() { Clear(); }

// Makes an object of the named type and registers it in the group. An unknown type and a type
// whose objects are not a T end the same way: one log line and null. Callers must test the result;
// on success the object is owned by this class but not yet shown or in the draw list.
template <class T>
T* CBattlePlanDrawing::Create(const std::string& typeName)
{
    C3dObjectType* type = m_Graphics.GetTypes().Find3dType(typeName);
    C3dVisibleObject* made = type != nullptr ? type->CreateObject() : nullptr;
    T* object = dynamic_cast<T*>(made);
    if (object == nullptr)
    {
        // The object may exist and merely be of another class. It has not joined the group yet, so
        // a plain delete is enough; for null this does nothing.
        delete made;
        LOG(LOG_CATEGORY_ERROR) << "A battle plan's shape of the type \"" << typeName
                                << "\" is left out: no such map-object type" << std::endl;
        return nullptr;
    }
    m_Group.AddObject(object);
    return object;
}

// Sets both matrices to the same translation. The local one is what the ShapeTranslation helpers
// read for hit tests and records, the world one is what Draw passes to Render, so changing only
// one would part the picture from its stored position.
void CBattlePlanDrawing::Place(C3dObject& object, float x, float y)
{
    const SMatrix matrix = MatrixTranslation(x, 0.0f, y);
    object.SetLocalMatrix(matrix);
    object.SetWorldMatrix(matrix);
}

// Takes the object out of the group before freeing it, so the group is not left with a pointer to
// freed memory. Null is accepted, which lets callers pass an empty label or an unused drawn
// pointer. The caller must clear its own copy of the pointer.
void CBattlePlanDrawing::Delete(C3dObject* object)
{
    if (object == nullptr)
        return;
    m_Group.RemoveObject(object);
    delete object;
}

// Serves arrows and borders alike, since both use the same record. Null means the type could not
// be made, and Build then keeps the record instead. The object is not yet in m_Arrows or
// m_Borders; the caller adds it.
CBattleArrowObject* CBattlePlanDrawing::CreateLine(const SBattlePlanArrowData& record)
{
    auto* line = Create<CBattleArrowObject>(record.m_Type);
    if (line == nullptr)
        return nullptr;
    line->SetLayer(record.m_Color);
    Place(*line, record.m_TranslationX, record.m_TranslationY);
    line->Show();
    m_Group.AddToDrawList(line);
    // The file carries no parent point count: the branch point's own count
    // keeps the label and the smoothing where they were.
    if (record.m_IgnoreSmoothing >= 0)
        line->SetTrunk(record.m_IgnoreSmoothing, record.m_IgnoreSmoothing + 1);
    line->SetPath(ToArrowPath(record.m_Points));
    return line;
}

// Makes the label at the arrow's own matrices, so that the arrow's path points can be used for it
// unchanged. It copies the pulsing flag, which keeps a replaced label selected along with its
// arrow. The caller stores the result at the arrow's index in m_Labels.
CMapIconObject* CBattlePlanDrawing::MakeLabel(CBattleArrowObject& arrow, const std::string& text)
{
    auto* label = Create<CMapIconObject>(TEXT_TYPE);
    if (label == nullptr)
        return nullptr;
    label->SetLocalMatrix(arrow.GetLocalMatrix());
    label->SetWorldMatrix(arrow.GetWorldMatrix());
    label->Show();
    label->SetPulsing(arrow.IsPulsing());
    m_Group.AddToDrawList(label);
    std::vector<SBattlePlanPoint> points = ToPlanPoints(arrow.GetPath());
    // Works on a copy of the points, so the arrow's own path keeps its direction. The flag is
    // passed on to LabelStartIndex, because the trunk end counts points in the arrow's order and
    // not in the reversed one.
    const bool reversed = ReverseIfLeftward(points);
    const std::vector<SVector2> path = ToArrowPath(points);
    // The label's position is the first point of the arrow's own path, even when the copy was
    // reversed. An arrow with no points gives a default position.
    const SVector2 first = arrow.GetPath().empty() ? SVector2{} : arrow.GetPath().front();
    CBattleArrowType* type = arrow.GetArrowType();
    // Without an arrow type the label gets no font and size 1.
    CObjectType* font = type != nullptr ? m_Graphics.GetTypes().FindFont(type->GetFontName()) : nullptr;
    const float size = type != nullptr ? type->GetScale() : 1.0f;
    label->SetIconText(first, text, font, size, &path, LabelStartIndex(arrow.GetTrunkEnd(), reversed));
    return label;
}

// Adds to what is already there; a caller replacing a plan calls Clear first. Each record either
// becomes a committed object or is copied to m_Undrawn, one list per kind.
void CBattlePlanDrawing::Build(const SBattlePlanRecords& records)
{
    for (const SBattlePlanArrowData& record : records.m_Arrows)
        if (CBattleArrowObject* arrow = CreateLine(record))
        {
            m_Arrows.push_back(arrow);
            // A null is pushed for an arrow without text so that both lists grow together.
            // RemoveArrow, SetArrowText and SelectAt use an arrow's index to find its label.
            m_Labels.push_back(record.m_Text.empty() ? nullptr : MakeLabel(*arrow, record.m_Text));
        }
        else
            m_Undrawn.m_Arrows.push_back(record);
    for (const SBattlePlanArrowData& record : records.m_Borders)
        if (CBattleArrowObject* border = CreateLine(record))
            m_Borders.push_back(border);
        else
            m_Undrawn.m_Borders.push_back(record);
    for (const SBattlePlanIconData& record : records.m_Icons)
        if (auto* icon = Create<CMapIconObject>(record.m_Type))
        {
            icon->SetLayer(record.m_Color);
            icon->Show();
            m_Group.AddToDrawList(icon);
            Place(*icon, record.m_TranslationX, record.m_TranslationY);
            icon->SetIconPosition({record.m_X, record.m_Y});
            icon->SetIconRotation(record.m_Rotation);
            m_MapItems.push_back(icon);
        }
        else
            m_Undrawn.m_Icons.push_back(record);
    // Free texts use the one type TEXT_TYPE and go into the same list as icons. From here on only
    // a non-empty icon text tells the two apart.
    for (const SBattlePlanTextData& record : records.m_Texts)
        if (auto* text = Create<CMapIconObject>(TEXT_TYPE))
        {
            text->SetLayer(0);
            text->Show();
            m_Group.AddToDrawList(text);
            Place(*text, record.m_TranslationX, record.m_TranslationY);
            text->SetIconText({record.m_X, record.m_Y}, record.m_Text, nullptr, record.m_Size, nullptr, 0);
            text->SetIconRotation(record.m_Rotation);
            m_MapItems.push_back(text);
        }
        else
            m_Undrawn.m_Texts.push_back(record);
    m_Changed = true;
}

// Appends to the lists given and does not empty them first. Shapes still being drawn or placed are
// not in the committed lists and so are not written.
void CBattlePlanDrawing::StoreRecords(SBattlePlanRecords& records) const
{
    const auto lineRecord = [](const CBattleArrowObject& line) {
        SBattlePlanArrowData record;
        record.m_Points = ToPlanPoints(line.GetPath());
        record.m_Type = line.GetType() != nullptr ? line.GetType()->GetName() : std::string();
        record.m_Color = line.GetLayer();
        record.m_TranslationX = ShapeTranslationX(line);
        record.m_TranslationY = ShapeTranslationY(line);
        // The trunk end is the only trunk value a record has. CreateLine restores it and uses the
        // value plus one as the point count; a negative value means no trunk.
        record.m_IgnoreSmoothing = line.GetTrunkEnd();
        return record;
    };
    for (std::size_t i = 0; i < m_Arrows.size(); ++i)
    {
        SBattlePlanArrowData record = lineRecord(*m_Arrows[i]);
        if (i < m_Labels.size() && m_Labels[i] != nullptr)
            record.m_Text = m_Labels[i]->GetIconText();
        records.m_Arrows.push_back(std::move(record));
    }
    for (const CBattleArrowObject* border : m_Borders)
        records.m_Borders.push_back(lineRecord(*border));
    for (const CMapIconObject* item : m_MapItems)
    {
        const SVector2& position = item->GetIconPosition();
        // The text decides the kind of record: an item with text gives a text record without type
        // or colour, one without text gives an icon record with both.
        if (!item->GetIconText().empty())
            records.m_Texts.push_back({position.x, position.y, item->GetIconText(), item->GetTextScale(),
                                       item->GetIconRotation(), ShapeTranslationX(*item), ShapeTranslationY(*item)});
        else
            records.m_Icons.push_back({position.x, position.y,
                                       item->GetType() != nullptr ? item->GetType()->GetName() : std::string(),
                                       item->GetLayer(), item->GetIconRotation(), ShapeTranslationX(*item),
                                       ShapeTranslationY(*item)});
    }
    const auto append = [](auto& into, const auto& kept) { into.insert(into.end(), kept.begin(), kept.end()); };
    // Undrawn records follow the drawn ones of their kind, so a record that could not be shown may
    // change its place in the list when the plan is stored.
    append(records.m_Arrows, m_Undrawn.m_Arrows);
    append(records.m_Borders, m_Undrawn.m_Borders);
    append(records.m_Icons, m_Undrawn.m_Icons);
    append(records.m_Texts, m_Undrawn.m_Texts);
}

void CBattlePlanDrawing::Clear()
{
    for (auto it = m_Arrows.rbegin(); it != m_Arrows.rend(); ++it)
        Delete(*it);
    for (CBattleArrowObject* border : m_Borders)
        Delete(border);
    for (CMapIconObject* label : m_Labels)
        Delete(label);
    for (CMapIconObject* item : m_MapItems)
        Delete(item);
    // The four pointers have different types, and the casts to the common base let one list hold
    // them. Null entries pass through Delete unharmed.
    for (C3dObject* drawn : {static_cast<C3dObject*>(m_DrawnArrow), static_cast<C3dObject*>(m_DrawnBorder),
                             static_cast<C3dObject*>(m_PlacedIcon), static_cast<C3dObject*>(m_PlacedText)})
        Delete(drawn);
    m_DrawnArrow = m_DrawnBorder = nullptr;
    m_PlacedIcon = m_PlacedText = nullptr;
    // Until these lists are emptied they hold pointers to freed objects, so nothing may read them
    // between the loops above and this point.
    m_Arrows.clear();
    m_Borders.clear();
    m_Labels.clear();
    m_MapItems.clear();
    m_Undrawn.Clear();
    m_Changed = true;
}

// Removes the arrow and its label at the same index. If only one list were shortened, each later
// arrow would be paired with its neighbour's label. A pointer that is not a committed arrow, null
// or the drawn arrow for instance, changes nothing.
void CBattlePlanDrawing::RemoveArrow(CBattleArrowObject* arrow)
{
    const auto it = std::find(m_Arrows.begin(), m_Arrows.end(), arrow);
    if (it == m_Arrows.end())
        return;
    const auto index = static_cast<std::size_t>(it - m_Arrows.begin());
    m_Arrows.erase(it);
    if (index < m_Labels.size())
    {
        Delete(m_Labels[index]);
        m_Labels.erase(m_Labels.begin() + static_cast<std::ptrdiff_t>(index));
    }
    Delete(arrow);
    m_Changed = true;
}

void CBattlePlanDrawing::RemoveBorder(CBattleArrowObject* border)
{
    if (std::find(m_Borders.begin(), m_Borders.end(), border) == m_Borders.end())
        return;
    TakeOutOf(m_Borders, border);
    Delete(border);
    m_Changed = true;
}

void CBattlePlanDrawing::RemoveMapItem(CMapIconObject* item)
{
    if (std::find(m_MapItems.begin(), m_MapItems.end(), item) == m_MapItems.end())
        return;
    TakeOutOf(m_MapItems, item);
    Delete(item);
    m_Changed = true;
}

// Drops any unfinished arrow and starts a new one, held in m_DrawnArrow until FinishArrow. If the
// type cannot be made, the pointer stays null and later Extend and Finish calls do nothing. A
// branch looks for the nearest point among the committed arrows; when there is none, the arrow
// simply starts empty at the origin.
void CBattlePlanDrawing::BeginArrow(const SVector2& click, const SVector2& origin, bool branch,
                                    const std::string& type, int color)
{
    DeselectAll();
    Delete(m_DrawnArrow);
    m_DrawnArrow = Create<CBattleArrowObject>(type);
    if (m_DrawnArrow == nullptr)
        return;
    m_DrawnArrow->SetLayer(color);
    Place(*m_DrawnArrow, origin.x, origin.y);
    m_DrawnArrow->Show();
    m_Group.AddToDrawList(m_DrawnArrow);
    if (!branch)
        return;
    const CBattleArrowObject* nearest = nullptr;
    std::size_t nearestIndex = 0;
    float best = 0.0f;
    for (const CBattleArrowObject* other : m_Arrows)
    {
        const SVector2 shift{ShapeTranslationX(*other) - origin.x, ShapeTranslationY(*other) - origin.y};
        for (std::size_t i = 0; i < other->GetPath().size(); ++i)
        {
            const SVector2& point = other->GetPath()[i];
            const float distance = PlanDistanceSquared({point.x + shift.x, point.y + shift.y}, click);
            // There is no limit on the distance, unlike in SelectAt: the first point examined is
            // taken whatever its distance. On a tie the earlier point stays.
            if (nearest == nullptr || distance < best)
            {
                nearest = other;
                nearestIndex = i;
                best = distance;
            }
        }
    }
    if (nearest == nullptr)
        return;
    const std::vector<SVector2>& path = nearest->GetPath();
    // With the nearest point at index 4 of a path of 10, the trunk is set to 3 and 10, and the
    // points 0 to 3 are copied below; the point at 4 is not among them. With index 0 the trunk end
    // is -1 and the copied path is empty.
    m_DrawnArrow->SetTrunk(static_cast<int>(nearestIndex) - 1, static_cast<int>(path.size()));
    // The copied points are relative to the other arrow's translation, so the new arrow takes over
    // its matrices in place of the origin set above.
    m_DrawnArrow->SetLocalMatrix(nearest->GetLocalMatrix());
    m_DrawnArrow->SetWorldMatrix(nearest->GetWorldMatrix());
    m_DrawnArrow->SetPath({path.begin(), path.begin() + static_cast<std::ptrdiff_t>(nearestIndex)});
}

bool CBattlePlanDrawing::FinishArrow()
{
    CBattleArrowObject* arrow = m_DrawnArrow;
    // The pointer is given up before anything else, so whether the arrow is committed or dropped,
    // no drawn arrow remains and a second call returns false.
    m_DrawnArrow = nullptr;
    if (arrow == nullptr)
        return false;
    if (arrow->GetPath().size() < 2)
    {
        Delete(arrow);
        return false;
    }
    arrow->SmoothPath();
    m_Arrows.push_back(arrow);
    // Keeps m_Labels as long as m_Arrows; SetArrowText can fill the slot later.
    m_Labels.push_back(nullptr);
    arrow->SetPulsing(true);
    m_Changed = true;
    return true;
}

void CBattlePlanDrawing::BeginBorder(const SVector2& origin, const std::string& type, int color)
{
    DeselectAll();
    Delete(m_DrawnBorder);
    m_DrawnBorder = Create<CBattleArrowObject>(type);
    if (m_DrawnBorder == nullptr)
        return;
    m_DrawnBorder->SetLayer(color);
    Place(*m_DrawnBorder, origin.x, origin.y);
    m_DrawnBorder->Show();
    m_Group.AddToDrawList(m_DrawnBorder);
}

// Works as FinishArrow does, but borders have no labels, so there is no second list to keep in
// step.
bool CBattlePlanDrawing::FinishBorder()
{
    CBattleArrowObject* border = m_DrawnBorder;
    m_DrawnBorder = nullptr;
    if (border == nullptr)
        return false;
    if (border->GetPath().size() < 2)
    {
        Delete(border);
        return false;
    }
    border->SmoothPath();
    m_Borders.push_back(border);
    border->SetPulsing(true);
    m_Changed = true;
    return true;
}

namespace
{
// Converts a point relative to the origin into one relative to the line. The two differ once the
// origin has moved or a branch has taken over another arrow's matrices: point 5, origin 100 and
// translation 40 give 65. Without a line it does nothing.
void ExtendLine(CBattleArrowObject* line, const SVector2& point, const SVector2& origin)
{
    if (line != nullptr)
        line->AddPathPoint({point.x + origin.x - ShapeTranslationX(*line), point.y + origin.y - ShapeTranslationY(*line)});
}
} // namespace

void CBattlePlanDrawing::ExtendDrawnArrow(const SVector2& point, const SVector2& origin)
{
    ExtendLine(m_DrawnArrow, point, origin);
}

void CBattlePlanDrawing::ExtendDrawnBorder(const SVector2& point, const SVector2& origin)
{
    ExtendLine(m_DrawnBorder, point, origin);
}

// The icon is shown and in the draw list at once but has no position from here; MoveIcon supplies
// it. An icon still being placed is replaced.
void CBattlePlanDrawing::BeginIcon(const std::string& type, int color)
{
    DeselectAll();
    Delete(m_PlacedIcon);
    m_PlacedIcon = Create<CMapIconObject>(type);
    if (m_PlacedIcon == nullptr)
        return;
    m_PlacedIcon->SetLayer(color);
    m_PlacedIcon->Show();
    m_Group.AddToDrawList(m_PlacedIcon);
}

// May be called repeatedly while placing. The position is relative to the origin, which becomes
// the icon's translation.
void CBattlePlanDrawing::MoveIcon(const SVector2& origin, const SVector2& position, float rotation)
{
    if (m_PlacedIcon == nullptr)
        return;
    Place(*m_PlacedIcon, origin.x, origin.y);
    m_PlacedIcon->SetIconPosition(position);
    m_PlacedIcon->SetIconRotation(rotation);
}

bool CBattlePlanDrawing::FinishIcon()
{
    CMapIconObject* icon = m_PlacedIcon;
    m_PlacedIcon = nullptr;
    if (icon == nullptr)
        return false;
    m_MapItems.push_back(icon);
    icon->SetPulsing(true);
    m_Changed = true;
    return true;
}

void CBattlePlanDrawing::BeginText()
{
    DeselectAll();
    Delete(m_PlacedText);
    m_PlacedText = Create<CMapIconObject>(TEXT_TYPE);
    if (m_PlacedText == nullptr)
        return;
    m_PlacedText->SetLayer(0);
    m_PlacedText->Show();
    m_Group.AddToDrawList(m_PlacedText);
}

// Sets position, size and wording anew on each call, so the text follows both the mouse and the
// typing. The null arguments mean no font and no path to run along.
void CBattlePlanDrawing::MoveText(const SVector2& origin, const SVector2& position, float size,
                                  const std::string& text, float rotation)
{
    if (m_PlacedText == nullptr)
        return;
    Place(*m_PlacedText, origin.x, origin.y);
    m_PlacedText->SetIconText(position, text, nullptr, size, nullptr, 0);
    m_PlacedText->SetIconRotation(rotation);
}

bool CBattlePlanDrawing::FinishText()
{
    CMapIconObject* text = m_PlacedText;
    m_PlacedText = nullptr;
    if (text == nullptr)
        return false;
    // Besides being invisible, an item without text in m_MapItems would count as an icon when it
    // is selected or stored.
    if (text->GetIconText().empty())
    {
        Delete(text);
        return false;
    }
    m_MapItems.push_back(text);
    text->SetPulsing(true);
    m_Changed = true;
    return true;
}

// The plan is not marked as changed, because a text still being placed was never part of it.
void CBattlePlanDrawing::DropPlacedText()
{
    Delete(m_PlacedText);
    m_PlacedText = nullptr;
}

void CBattlePlanDrawing::SetArrowText(CBattleArrowObject* arrow, const std::string& text)
{
    const auto it = std::find(m_Arrows.begin(), m_Arrows.end(), arrow);
    if (it == m_Arrows.end())
        return;
    // A reference into the list, so the assignments below change the arrow's slot directly. It
    // stays valid because neither Delete nor MakeLabel changes the length of m_Labels.
    CMapIconObject*& label = m_Labels[static_cast<std::size_t>(it - m_Arrows.begin())];
    if (text.empty())
    {
        // Removing a label that does not exist leaves the changed flag as it was.
        if (label == nullptr)
            return;
        Delete(label);
        label = nullptr;
        m_Changed = true;
        return;
    }
    // A new label is made laid out along the arrow as it now runs.
    Delete(label);
    label = MakeLabel(*arrow, text);
    m_Changed = true;
}

std::string CBattlePlanDrawing::GetArrowText(const CBattleArrowObject* arrow) const
{
    const auto it = std::find(m_Arrows.begin(), m_Arrows.end(), arrow);
    if (it == m_Arrows.end())
        return {};
    const CMapIconObject* label = m_Labels[static_cast<std::size_t>(it - m_Arrows.begin())];
    return label != nullptr ? label->GetIconText() : std::string();
}

// Labels can be null and are tested; the other lists hold only objects that were made. The Begin
// methods call this first, so that after a Finish the new shape is the only one selected.
void CBattlePlanDrawing::DeselectAll()
{
    for (CBattleArrowObject* arrow : m_Arrows)
        arrow->SetPulsing(false);
    for (CBattleArrowObject* border : m_Borders)
        border->SetPulsing(false);
    for (CMapIconObject* label : m_Labels)
        if (label != nullptr)
            label->SetPulsing(false);
    for (CMapIconObject* item : m_MapItems)
        item->SetPulsing(false);
}

// A rough radius for hit tests. A text of 8 bytes at scale 2 gives 8 * 2 * 0.25 = 4, growing with
// its length; an icon gives half its type's scale, or 0.5 without a type.
float CBattlePlanDrawing::ItemRadius(const CMapIconObject& item) const
{
    if (!item.GetIconText().empty())
        return static_cast<float>(item.GetIconText().size()) * item.GetTextScale() * 0.25f;
    const CMapInfoType* type = item.GetInfoType();
    return (type != nullptr ? type->GetScale() : 1.0f) * 0.5f;
}

// Marks at most one shape and its label, and does not clear earlier marks, so repeated calls add
// to the selection unless DeselectAll comes between. Among items the first in list order that
// contains the point wins, not the nearest.
void CBattlePlanDrawing::SelectAt(const SVector2& click, float scale, const SVector2& origin)
{
    for (CMapIconObject* item : m_MapItems)
    {
        const SVector2& position = item->GetIconPosition();
        const SVector2 centre{position.x + ShapeTranslationX(*item) - origin.x,
                              position.y + ShapeTranslationY(*item) - origin.y};
        const float reach = ItemRadius(*item) * scale;
        if (PlanDistanceSquared(centre, click) < reach * reach)
        {
            item->SetPulsing(true);
            return;
        }
    }
    if (CBattleArrowObject* arrow = FindNearestPlanLine(m_Arrows, click, scale, origin))
    {
        arrow->SetPulsing(true);
        const auto at = std::find(m_Arrows.begin(), m_Arrows.end(), arrow);
        const auto index = static_cast<std::size_t>(at - m_Arrows.begin());
        // The label pulses with its arrow but is not reported by the GetSelected methods, which
        // look at arrows, borders and map items.
        if (m_Labels[index] != nullptr)
            m_Labels[index]->SetPulsing(true);
        return;
    }
    if (CBattleArrowObject* border = FindNearestPlanLine(m_Borders, click, scale, origin))
        border->SetPulsing(true);
}

// Appends to the list without emptying it, as do the three getters below, so a caller can gather
// several kinds or must clear it itself.
void CBattlePlanDrawing::GetSelectedArrows(std::vector<CBattleArrowObject*>& out) const
{
    for (CBattleArrowObject* arrow : m_Arrows)
        if (arrow->IsPulsing())
            out.push_back(arrow);
}

void CBattlePlanDrawing::GetSelectedBorders(std::vector<CBattleArrowObject*>& out) const
{
    for (CBattleArrowObject* border : m_Borders)
        if (border->IsPulsing())
            out.push_back(border);
}

void CBattlePlanDrawing::GetSelectedIcons(std::vector<CMapIconObject*>& out) const
{
    for (CMapIconObject* item : m_MapItems)
        if (item->IsPulsing() && item->GetIconText().empty())
            out.push_back(item);
}

void CBattlePlanDrawing::GetSelectedTexts(std::vector<CMapIconObject*>& out) const
{
    for (CMapIconObject* item : m_MapItems)
        if (item->IsPulsing() && !item->GetIconText().empty())
            out.push_back(item);
}

// With several icons selected, this is the one committed first, since the list keeps the order of
// m_MapItems.
CMapIconObject* CBattlePlanDrawing::GetSelectedIcon() const
{
    std::vector<CMapIconObject*> icons;
    GetSelectedIcons(icons);
    return icons.empty() ? nullptr : icons.front();
}

CMapIconObject* CBattlePlanDrawing::GetSelectedText() const
{
    std::vector<CMapIconObject*> texts;
    GetSelectedTexts(texts);
    return texts.empty() ? nullptr : texts.front();
}

int CBattlePlanDrawing::CountSelectedTexts() const
{
    std::vector<CMapIconObject*> texts;
    GetSelectedTexts(texts);
    return static_cast<int>(texts.size());
}

// Updates the group first, then renders the visible objects of the draw list with their world
// matrices. Shapes still being drawn or placed are in that list too, so they appear before they
// are committed.
void CBattlePlanDrawing::Draw(CDevice& device)
{
    m_Group.Update();
    m_Group.WalkDrawList([&](C3dObject& object) {
        if (object.IsVisible())
            object.Render(m_Graphics, device, object.GetWorldMatrix(), 0.0f, 0, nullptr);
    });
}
