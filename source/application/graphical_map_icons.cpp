// The icons the map modes place in the provinces: made from their types in
// the icon groups, placed at the province's point and deleted again.

#include "application/graphical_map.h"

#include "application/graphical_province.h"
#include "graphics/3d_object.h"
#include "graphics/3d_object_group.h"
#include "graphics/device/d3d_maths.h"
#include "graphics/graphics.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maprender/province_collision_object.h"
#include "rules/goods_keys.h"
#include "rules/strategic_resource.h"

#include <string>

namespace
{
// The goods whose production shows an icon.
constexpr int RESOURCE_GOODS[] = {GOODS_OIL, GOODS_METAL, GOODS_ENERGY, GOODS_RAREMAT};
// The resource icons stand above the province's point, the map-mode icons on it.
constexpr float RESOURCE_ROW = -4.0f;
} // namespace

void CGraphicalMap::SetIcon(CGraphicalProvince& entry, SIconSlot& slot, int count, const std::string& type, int group,
                            float offset)
{
    if (count < 1)
    {
        ReleaseIcon(slot);
        return;
    }
    if (!slot.IsEmpty())
        return;
    C3dObject* icon = MakeIcon(type, group);
    if (icon == nullptr)
        return;
    icon->SetTranslation({offset, 0.0f, group == RESOURCE_ICON_GROUP ? RESOURCE_ROW : 0.0f});
    PlaceObjectInProvince(entry, *icon, true);
    icon->Show();
    slot.m_pObject = icon;
    slot.m_Sequence = icon->GetCreationSequence();
}

void CGraphicalMap::SetLevelScale(SIconSlot& slot, int level)
{
    if (slot.IsEmpty())
        return;
    // Each level past the first draws the icon a fifth larger.
    const float scale = 1.0f + static_cast<float>(level - 1) * LEVEL_SCALE_STEP;
    SMatrix local = slot.m_pObject->GetLocalMatrix();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            local.m[row][column] = row == column ? scale : 0.0f;
    slot.m_pObject->SetLocalMatrix(local);
    m_Redraw = true;
}

void CGraphicalMap::ReleaseIcon(SIconSlot& slot)
{
    if (slot.IsEmpty())
        return;
    const SIconSlot held = slot;
    slot = SIconSlot();
    m_Redraw = true;
    // An icon that no icon group holds any more was deleted with the
    // group's objects: it is only forgotten.
    for (const int group : {ICON_GROUP, RESOURCE_ICON_GROUP, PROVINCE_ICON_GROUP, WEATHER_ICON_GROUP})
    {
        C3dObjectGroup& objects = GetGroup(group);
        const auto found = objects.GetObjects().find(held.m_Sequence);
        if (found != objects.GetObjects().end() && found->second == held.m_pObject)
        {
            held.m_pObject->Hide();
            m_pGraphics->DeleteObject(held.m_pObject, &objects);
            return;
        }
    }
}

void CGraphicalMap::SetAirBattleIcon(CGraphicalProvince& entry, int count)
{
    SetIcon(entry, entry.m_AirBattleIcon, count, AIR_BATTLE_ICON, ICON_GROUP, -2.0f * ICON_SPACING);
}

void CGraphicalMap::SetAirBombedUsIcon(CGraphicalProvince& entry, int count)
{
    SetIcon(entry, entry.m_AirBombedUsIcon, count, AIR_BOMBED_US_ICON, ICON_GROUP, -ICON_SPACING);
}

void CGraphicalMap::SetAirBombedThemIcon(CGraphicalProvince& entry, int count)
{
    SetIcon(entry, entry.m_AirBombedThemIcon, count, AIR_BOMBED_THEM_ICON, ICON_GROUP, 0.0f);
}

void CGraphicalMap::SetAirBaseIcon(CGraphicalProvince& entry, int count)
{
    SetIcon(entry, entry.m_AirBaseIcon, count, AIR_BASE_ICON, ICON_GROUP, ICON_SPACING);
    SetLevelScale(entry.m_AirBaseIcon, count);
}

void CGraphicalMap::SetAntiAirIcon(CGraphicalProvince& entry, int count)
{
    SetIcon(entry, entry.m_AntiAirIcon, count, ANTI_AIR_ICON, ICON_GROUP, 2.0f * ICON_SPACING);
    SetLevelScale(entry.m_AntiAirIcon, count);
}

void CGraphicalMap::SetConvoyRaidedIcon(CGraphicalProvince& entry, int count)
{
    SetIcon(entry, entry.m_ConvoyRaidedIcon, count, CONVOY_RAIDED_ICON, ICON_GROUP, -2.0f * ICON_SPACING);
}

void CGraphicalMap::SetConvoySunkIcon(CGraphicalProvince& entry, int count)
{
    SetIcon(entry, entry.m_ConvoySunkIcon, count, CONVOY_SUNK_ICON, ICON_GROUP, -ICON_SPACING);
}

void CGraphicalMap::SetRaiderDefendedIcon(CGraphicalProvince& entry, int count)
{
    SetIcon(entry, entry.m_RaiderDefendedIcon, count, RAIDER_DEFENDED_ICON, ICON_GROUP, 0.0f);
}

void CGraphicalMap::SetRaiderAttackedIcon(CGraphicalProvince& entry, int count)
{
    SetIcon(entry, entry.m_RaiderAttackedIcon, count, RAIDER_ATTACKED_ICON, ICON_GROUP, ICON_SPACING);
}

void CGraphicalMap::SetNavalBaseIcon(CGraphicalProvince& entry, int count)
{
    SetIcon(entry, entry.m_NavalBaseIcon, count, NAVAL_BASE_ICON, ICON_GROUP, 2.0f * ICON_SPACING);
    SetLevelScale(entry.m_NavalBaseIcon, count);
}

void CGraphicalMap::RefreshResourceIcons(CGraphicalProvince& entry, CProvince& province)
{
    if (entry.m_pMapProvince == nullptr || !entry.m_pMapProvince->IsInPlay())
        return;
    float offset = -1.5f * ICON_SPACING;
    for (const int goods : RESOURCE_GOODS)
    {
        SIconSlot& slot = entry.m_ResourceIcons[static_cast<std::size_t>(goods)];
        ReleaseIcon(slot);
        const int count = province.GetMaxProduction().Get(goods).GetRaw() > 0 ? 1 : 0;
        SetIcon(entry, slot, count, RESOURCE_ICON_PREFIX + std::string(GetGoodsKey(goods)), RESOURCE_ICON_GROUP,
                offset);
        offset += ICON_SPACING;
    }
}

void CGraphicalMap::RefreshStrategicResourceIcon(CGraphicalProvince& entry, CProvince& province)
{
    if (entry.m_pMapProvince == nullptr || !entry.m_pMapProvince->IsInPlay())
        return;
    ReleaseIcon(entry.m_StrategicResourceIcon);
    const CStrategicResource& resource = province.GetStrategicResource();
    if (resource.IsValid())
        SetIcon(entry, entry.m_StrategicResourceIcon, 1, STRATEGIC_ICON_PREFIX + resource.GetTag(),
                RESOURCE_ICON_GROUP, 2.5f * ICON_SPACING);
}

void CGraphicalMap::PlaceObjectInProvince(CGraphicalProvince& entry, C3dObject& object, bool raise)
{
    // The draw lists take the object at the next update, whether or not the
    // camera moves.
    m_Redraw = true;
    if (raise)
    {
        SMatrix local = object.GetLocalMatrix();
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
    object.SetWorldMatrix(MatrixMultiply(object.GetLocalMatrix(), pick->GetWorldMatrix()));
    object.Update();
}
