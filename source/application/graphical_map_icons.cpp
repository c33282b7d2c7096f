// The icons the map modes place in the provinces: made from their types in
// the icon groups, placed around the province's point or at its buildings'
// placements, and deleted again.

#include "application/graphical_map.h"

#include "application/graphical_province.h"
#include "graphics/3d_object.h"
#include "graphics/3d_object_group.h"
#include "graphics/device/d3d_maths.h"
#include "graphics/graphics.h"
#include "map/building.h"
#include "mapobjects/orv_graphics.h"
#include "mapobjects/shield_3d_object.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maprender/province_collision_object.h"
#include "maprender/province_manager.h"
#include "rules/goods_keys.h"
#include "rules/strategic_resource.h"

#include <string>
#include <vector>

namespace
{
// The goods whose production shows an icon.
constexpr int RESOURCE_GOODS[] = {GOODS_OIL, GOODS_METAL, GOODS_ENERGY, GOODS_RAREMAT};

// The count-driven icons' places around the province's point: the air
// mode's battle east, our bombed province south, theirs north; the naval
// mode's raided convoy east, sunk convoy west, the raider's fights south and
// north.
constexpr SVector3 AIR_BATTLE_OFFSET{3.0f, 3.0f, 0.0f};
// X runs east and z runs south in these offsets, with y as height: 3 on z puts our icon south of
// the point and -3 puts theirs north, so the two do not overlap.
constexpr SVector3 BOMBED_US_OFFSET{0.0f, 3.0f, 3.0f};
constexpr SVector3 BOMBED_THEM_OFFSET{0.0f, 3.0f, -3.0f};
constexpr SVector3 CONVOY_RAIDED_OFFSET{3.0f, 3.0f, 0.0f};
constexpr SVector3 CONVOY_SUNK_OFFSET{-3.0f, 3.0f, 0.0f};
// The raider pair takes the same two spots as the bombed pair, and the raided convoy that of the
// air battle. Icons of both modes in one province at once would cover each other.
constexpr SVector3 RAIDER_DEFENDED_OFFSET{0.0f, 3.0f, 3.0f};
constexpr SVector3 RAIDER_ATTACKED_OFFSET{0.0f, 3.0f, -3.0f};
constexpr SVector3 PROVINCE_POINT{0.0f, 0.0f, 0.0f};

// An entry without a map province counts as unchanged, so callers that pass this test may use the
// map province.
bool IsChanged(const CGraphicalProvince& entry)
{
    return entry.m_pMapProvince != nullptr && entry.m_pMapProvince->HaveBuildingsChanged();
}

// The building type's placement from the province's centre, at height 0.
SVector3 BuildingOffset(const CProvinceTemplate& definition, int buildingIndex)
{
    const CMapPoint place = definition.GetPosition().GetBuildingPosition(buildingIndex);
    // Map y becomes z in the 3-D scene. A building at (103.5, 198) in a province centred on (100,
    // 200) gets the offset (3.5, 0, -2).
    return {place.GetX() - static_cast<float>(definition.GetCentreX()), 0.0f,
            place.GetY() - static_cast<float>(definition.GetCentreY())};
}

// A resource icon stands at the building type of its goods index, raised by
// that type's height; an index that names no building type, or that the
// province's placements do not reach, leaves the icon over the centre.
SVector3 ResourceOffset(const CProvinceTemplate& definition, int goods)
{
    const CBuilding* type = CBuildingDataBase::GetInstance().GetAt(goods);
    const std::size_t placements = definition.GetPosition().GetBuildingPositions().size();
    // The type is tested before the placement is read. With 20 placements, goods index 19 is the
    // last that can reach one; 20 falls back to the default height over the centre.
    if (type == nullptr || !type->IsValid() || static_cast<std::size_t>(goods) >= placements)
        return {0.0f, CGraphicalMap::RESOURCE_DEFAULT_HEIGHT, 0.0f};
    SVector3 offset = BuildingOffset(definition, goods);
    offset.y += definition.GetPosition().GetBuildingNudge(goods);
    return offset;
}
} // namespace

// Brings one slot in line with a count and returns whether an icon stands there afterwards. The
// count works as a switch: 1 and 5 give the same single icon, 0 or less deletes it.
bool CGraphicalMap::SetIcon(CGraphicalProvince& entry, SIconSlot& slot, int count, const std::string& type, int group,
                            const SVector3& position)
{
    if (count < 1)
    {
        ReleaseIcon(slot);
        return false;
    }
    // A filled slot is kept as it is: type, group and position matter only when the icon is made.
    // To change any of them, release the slot first.
    if (!slot.IsEmpty())
        return true;
    C3dObject* icon = MakeIcon(type, group);
    // The slot stays empty when no icon could be made, so the next call with a positive count
    // tries again.
    if (icon == nullptr)
        return false;
    // The translation has to be set before the placing, which multiplies the local matrix into the
    // world matrix.
    icon->SetTranslation(position);
    PlaceObjectInProvince(entry, *icon, false);
    icon->Show();
    StoreIcon(slot, icon);
    return true;
}

// Places the icon at its building type's placement and sizes it by level. Since SetIcon also
// returns true for an icon it kept, a change of level rescales the existing icon instead of making
// a new one.
bool CGraphicalMap::SetLevelIcon(CGraphicalProvince& entry, SIconSlot& slot, int level, const std::string& type,
                                 const CBuilding& building)
{
    const SVector3 position = entry.m_pMapProvince != nullptr
                                  ? BuildingOffset(*entry.m_pMapProvince, building.GetIndex())
                                  : PROVINCE_POINT;
    if (!SetIcon(entry, slot, level, type, ICON_GROUP, position))
        return false;
    SetLevelScale(slot, level);
    return true;
}

// Expects a level of 1 or more, as SetLevelIcon ensures by stopping when SetIcon returns false.
// Level 1 gives scale 1.0, and with a step of a fifth level 3 gives 1.4.
void CGraphicalMap::SetLevelScale(SIconSlot& slot, int level)
{
    if (slot.IsEmpty())
        return;
    // Each level past the first draws the icon a fifth larger.
    const float scale = 1.0f + static_cast<float>(level - 1) * LEVEL_SCALE_STEP;
    SMatrix local = slot.m_pObject->GetLocalMatrix();
    // The upper 3x3 part is overwritten, not multiplied, so repeated calls do not add up. Any
    // rotation held there is lost, while the translation in row 3 stays.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            local.m[row][column] = row == column ? scale : 0.0f;
    slot.m_pObject->SetLocalMatrix(local);
    m_Redraw = true;
}

// Finds the group that still holds the slot's icon, or null. The slot's pointer is compared but
// not followed, so the test also works when the icon has already been deleted.
C3dObjectGroup* CGraphicalMap::FindIconGroup(const SIconSlot& slot) const
{
    if (slot.IsEmpty())
        return nullptr;
    for (const int group : {ICON_GROUP, RESOURCE_ICON_GROUP, PROVINCE_ICON_GROUP, WEATHER_ICON_GROUP})
    {
        C3dObjectGroup& objects = GetGroup(group);
        const auto found = objects.GetObjects().find(slot.m_Sequence);
        // Both the sequence number and the pointer must match. A later object could reuse the
        // freed address, and the pointer alone would then pass for the old icon.
        if (found != objects.GetObjects().end() && found->second == slot.m_pObject)
            return &objects;
    }
    return nullptr;
}

void CGraphicalMap::ReleaseIcon(SIconSlot& slot)
{
    if (slot.IsEmpty())
        return;
    // The slot is emptied before the deletion and the work goes on with a copy, so the entry does
    // not hold a pointer to a deleted icon.
    const SIconSlot held = slot;
    slot = SIconSlot();
    m_Redraw = true;
    // An icon that no icon group holds any more was deleted with the
    // group's objects: it is only forgotten.
    if (C3dObjectGroup* objects = FindIconGroup(held))
    {
        held.m_pObject->Hide();
        m_pGraphics->DeleteObject(held.m_pObject, objects);
    }
}

void CGraphicalMap::SetAirBattleIcon(CGraphicalProvince& entry, int count)
{
    SetIcon(entry, entry.m_AirBattleIcon, count, AIR_BATTLE_ICON, ICON_GROUP, AIR_BATTLE_OFFSET);
}

void CGraphicalMap::SetBombedUsIcon(CGraphicalProvince& entry, int count)
{
    SetIcon(entry, entry.m_AirBombedUsIcon, count, AIR_BOMBED_US_ICON, ICON_GROUP, BOMBED_US_OFFSET);
}

void CGraphicalMap::SetBombedThemIcon(CGraphicalProvince& entry, int count)
{
    SetIcon(entry, entry.m_AirBombedThemIcon, count, AIR_BOMBED_THEM_ICON, ICON_GROUP, BOMBED_THEM_OFFSET);
}

void CGraphicalMap::SetLargeAirBaseIcon(CGraphicalProvince& entry, int level)
{
    const CBuilding& airBase = CBuildingDataBase::GetInstance().GetAirBase();
    // The state is refreshed only when an icon stands, after its scale is set, and needs the
    // entry's game province.
    if (SetLevelIcon(entry, entry.m_AirBaseIcon, level, AIR_BASE_ICON, airBase) && entry.m_pProvince != nullptr)
        RefreshAirBaseState(entry, *entry.m_pProvince);
}

void CGraphicalMap::SetLargeAntiAirIcon(CGraphicalProvince& entry, int level)
{
    SetLevelIcon(entry, entry.m_AntiAirIcon, level, ANTI_AIR_ICON, CBuildingDataBase::GetInstance().GetAntiAir());
}

void CGraphicalMap::SetConvoyRaidedIcon(CGraphicalProvince& entry, int count)
{
    SetIcon(entry, entry.m_ConvoyRaidedIcon, count, CONVOY_RAIDED_ICON, ICON_GROUP, CONVOY_RAIDED_OFFSET);
}

void CGraphicalMap::SetConvoySunkIcon(CGraphicalProvince& entry, int count)
{
    SetIcon(entry, entry.m_ConvoySunkIcon, count, CONVOY_SUNK_ICON, ICON_GROUP, CONVOY_SUNK_OFFSET);
}

void CGraphicalMap::SetRaiderDefendedIcon(CGraphicalProvince& entry, int count)
{
    SetIcon(entry, entry.m_RaiderDefendedIcon, count, RAIDER_DEFENDED_ICON, ICON_GROUP, RAIDER_DEFENDED_OFFSET);
}

void CGraphicalMap::SetRaiderAttackedIcon(CGraphicalProvince& entry, int count)
{
    SetIcon(entry, entry.m_RaiderAttackedIcon, count, RAIDER_ATTACKED_ICON, ICON_GROUP, RAIDER_ATTACKED_OFFSET);
}

void CGraphicalMap::SetLargeNavalBaseIcon(CGraphicalProvince& entry, int level)
{
    const CBuilding& navalBase = CBuildingDataBase::GetInstance().GetNavalBase();
    if (SetLevelIcon(entry, entry.m_NavalBaseIcon, level, NAVAL_BASE_ICON, navalBase) && entry.m_pProvince != nullptr)
        RefreshNavalBaseState(entry, *entry.m_pProvince);
}

// Makes the icon in advance but leaves it hidden; showing it is a separate step through the slot.
// If making it fails, the slot stays empty and a later request can try again.
void CGraphicalMap::AddHiddenIcon(CGraphicalProvince& entry, SIconSlot& slot, const std::string& type,
                                  const SVector3& position)
{
    // A second request keeps the icon its owner may already show.
    if (!slot.IsEmpty())
        return;
    C3dObject* icon = MakeIcon(type, PROVINCE_ICON_GROUP);
    if (icon == nullptr)
        return;
    icon->Hide();
    icon->SetTranslation(position);
    PlaceObjectInProvince(entry, *icon, false);
    StoreIcon(slot, icon);
}

void CGraphicalMap::AddObjectiveStrip(CGraphicalProvince& entry)
{
    AddHiddenIcon(entry, entry.m_ObjectiveStripIcon, OBJECTIVE_STRIP_ICON, PROVINCE_POINT);
}

void CGraphicalMap::AddAlliedObjective(CGraphicalProvince& entry)
{
    AddHiddenIcon(entry, entry.m_AlliedObjectiveIcon, ALLIED_OBJECTIVE_ICON,
                  {ALLIED_OBJECTIVE_OFFSET, 0.0f, ALLIED_OBJECTIVE_OFFSET});
}

// Makes the flag on first use and afterwards only changes its country, so one object serves
// successive countries. If the graphics object is not a COrvGraphics there is no flag texture map,
// and nothing is made.
void CGraphicalMap::ShowAlliedObjectiveFlag(CGraphicalProvince& entry, int country)
{
    if (entry.m_AlliedObjectiveFlag.IsEmpty())
    {
        auto* game = dynamic_cast<COrvGraphics*>(m_pGraphics);
        if (game == nullptr)
            return;
        auto* flag = new CShield3dObject(m_pGraphics, &game->GetFlagTextureMap(), ALLIED_FLAG_WIDTH, ALLIED_FLAG_HEIGHT);
        // The flag must join its group before it is placed, because the placing reads the object's
        // container as that group.
        GetGroup(PROVINCE_ICON_GROUP).AddObject(flag);
        flag->SetTranslation({ALLIED_OBJECTIVE_OFFSET + ALLIED_FLAG_OFFSET_X - ALLIED_FLAG_WIDTH / 2.0f, ALLIED_FLAG_LIFT,
                              ALLIED_OBJECTIVE_OFFSET});
        PlaceObjectInProvince(entry, *flag, false);
        StoreIcon(entry.m_AlliedObjectiveFlag, flag);
    }
    // The cast relies on this slot holding a CShield3dObject, the type stored in it above.
    auto* flag = static_cast<CShield3dObject*>(entry.m_AlliedObjectiveFlag.m_pObject);
    flag->SetCountry(CCountryTag(std::string_view(), country));
    flag->Show();
    m_Redraw = true;
}

void CGraphicalMap::HideAlliedObjective(CGraphicalProvince& entry)
{
    for (const SIconSlot* slot : {&entry.m_AlliedObjectiveIcon, &entry.m_AlliedObjectiveFlag})
        if (!slot->IsEmpty())
            slot->m_pObject->Hide();
}

void CGraphicalMap::RefreshResourceIcons(CGraphicalProvince& entry, CProvince& province)
{
    if (entry.m_pMapProvince == nullptr || !IsChanged(entry))
        return;
    // All slots are emptied first because SetIcon keeps a filled one: an icon would otherwise
    // survive at its old placement, or after its production had ended.
    for (SIconSlot& slot : entry.m_ResourceIcons)
        ReleaseIcon(slot);
    for (const int goods : RESOURCE_GOODS)
    {
        if (province.GetMaxProduction().Get(goods).GetRaw() <= 0)
            continue;
        // The slots are indexed by goods index, so the array must reach the highest index in
        // RESOURCE_GOODS.
        SetIcon(entry, entry.m_ResourceIcons[static_cast<std::size_t>(goods)], 1,
                RESOURCE_ICON_PREFIX + std::string(GetGoodsKey(goods)), RESOURCE_ICON_GROUP,
                ResourceOffset(*entry.m_pMapProvince, goods));
    }
}

void CGraphicalMap::RefreshStrategicResourceIcon(CGraphicalProvince& entry, CProvince& province)
{
    ReleaseIcon(entry.m_StrategicResourceIcon);
    const CStrategicResource& resource = province.GetStrategicResource();
    if (IsChanged(entry) && resource.IsValid())
        SetIcon(entry, entry.m_StrategicResourceIcon, 1, STRATEGIC_ICON_PREFIX + resource.GetTag(),
                RESOURCE_ICON_GROUP, PROVINCE_POINT);
}

// Returns false, leaving the object untouched, when the index is out of range or its entry is
// null.
bool CGraphicalMap::PlaceInProvince(int provinceIndex, C3dObject& object, bool raise)
{
    const std::vector<CGraphicalProvince*>& entries = m_ProvinceManager->GetProvinceEntries();
    if (provinceIndex < 0 || static_cast<std::size_t>(provinceIndex) >= entries.size() ||
        entries[static_cast<std::size_t>(provinceIndex)] == nullptr)
        return false;
    PlaceObjectInProvince(*entries[static_cast<std::size_t>(provinceIndex)], object, raise);
    return true;
}

// Moves an object from its group to the province's collision object, so that it follows the
// province. Without a collision object it stays under its group, with at most its local matrix
// raised.
void CGraphicalMap::PlaceObjectInProvince(CGraphicalProvince& entry, C3dObject& object, bool raise)
{
    // The draw lists take the object at the next update, whether or not the
    // camera moves.
    m_Redraw = true;
    if (raise)
    {
        SMatrix local = object.GetLocalMatrix();
        // Row 3 holds the translation, so this lifts the object by 1. The lift adds up if the same
        // object is placed again with raise set.
        local.m[3][1] += 1.0f;
        object.SetLocalMatrix(local);
    }
    CProvinceCollisionObject* pick = entry.m_pCollisionObject;
    if (pick == nullptr)
        return;
    // The object stays in its group's list for deletion; the province's tree
    // puts it on the group's draw list.
    object.SetObjectGroup(static_cast<C3dObjectGroup*>(object.GetContainer()));
    object.Detach();
    object.AttachTo(pick);
    // Local times parent: an icon at (3, 3, 0) under an unrotated, unscaled parent at (100, 0, 50)
    // ends at (103, 3, 50).
    object.SetWorldMatrix(MatrixMultiply(object.GetLocalMatrix(), pick->GetWorldMatrix()));
    object.Update();
}
