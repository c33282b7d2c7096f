/*
 * Keeps a pair of map icons for a battle and connects the battles to the shell through callbacks.
 * An update finds or makes the pair, places it between the two sides and then sets its frame and
 * label from the attacker's share. The icons belong to the map's groups while the records here
 * hold slots to them, so they are looked up again before use and given back only while that map is
 * the current one. The callbacks are optional: without one, the call does nothing or gives null.
 */
#include "application/battle_status_markers.h"

#include "application/graphical_map.h"
#include "combat/combat.h"
#include "combat/combat_manager.h"
#include "combat/combatant.h"
#include "graphics/3d_object.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maths/fixed_point.h"
#include "units/unit.h"
#include "units/unit_services.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
struct SMapPoint
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
};

// Where the side's first unit stands: the unit position of its province.
const CProvinceTemplate* FindFirstUnitPlace(const CCombatant& side)
{
    // Units without a province or a province template are passed over, so the result may come from
    // a later unit, or be null when none has a place.
    for (const CUnit* unit : side.GetUnits())
        if (unit != nullptr && unit->GetLocation() != nullptr && unit->GetLocation()->GetTemplate() != nullptr)
            return unit->GetLocation()->GetTemplate();
    return nullptr;
}

SMapPoint UnitPoint(const CProvinceTemplate& place)
{
    return {static_cast<float>(place.GetUnitX()), static_cast<float>(place.GetUnitY())};
}

bool Fights(const CCombatant& side, const CCountryTag& country)
{
    const std::vector<CCountryTag>& countries = side.GetCountries();
    return std::find(countries.begin(), countries.end(), country) != countries.end();
}
} // namespace

CBattleStatusMarkers::CBattleStatusMarkers(CGraphicalMap& map, FClearSelection clearSelection)
    : m_Map(map), m_ClearSelection(std::move(clearSelection))
{
}

// Release compares the map's address before using it, so this also works once another map, or
// none, is the current one.
CBattleStatusMarkers::~CBattleStatusMarkers()
{
    ReleaseAll();
}

const CBattleStatusMarkers::SMarker* CBattleStatusMarkers::Find(const CCombat& battle) const
{
    const auto found = m_Markers.find(&battle);
    return found != m_Markers.end() ? &found->second : nullptr;
}

void CBattleStatusMarkers::UpdateStatusMarker(CCombat& battle) const
{
    // Checked before the lookup below, which would otherwise leave an empty record for a battle
    // that can't be shown.
    if (battle.GetLocation() == nullptr || CGraphicalMap::GetInstance() != &m_Map)
        return;
    // Creates an empty record at the first update; its slots name no icon group, which leads to
    // MakeMarker below.
    SMarker& marker = m_Markers[&battle];
    // A marker the map's groups lost (their objects were deleted) is made anew.
    if (m_Map.FindIconGroup(marker.m_Status) == nullptr || m_Map.FindIconGroup(marker.m_Close) == nullptr)
    {
        // One icon of the pair may still be on the map; both are given back so that the pair is
        // made new together.
        Release(marker);
        if (!MakeMarker(battle, marker))
        {
            // The record goes too, so GetMarkerCount doesn't count it and the next update tries
            // again. The reference to it is dead from here.
            m_Markers.erase(&battle);
            return;
        }
    }
    PlaceMarker(battle, marker);
    CFixedPoint share;
    battle.GetAttackerShare(share);
    // False when the player's country attacks, and also when it is on neither side.
    const bool playerDefends = Fights(battle.GetDefender(), GetUnitServices().GetLocalPlayer());
    const auto frame = static_cast<std::int16_t>(GetStatusMarkerFrame(share.GetRaw(), playerDefends));
    // A share below 0 is labelled as a share of 0, while the frame is chosen from the value as it
    // is.
    const std::string text = std::to_string(GetStatusMarkerPercent(std::max(share.GetRaw(), 0)));
    for (const SIconSlot* slot : {&marker.m_Status, &marker.m_Close})
    {
        slot->m_pObject->SetFrameOverride(frame);
        slot->m_pObject->SetText(text);
    }
}

bool CBattleStatusMarkers::MakeMarker(CCombat& battle, SMarker& marker) const
{
    C3dObject* status = m_Map.MakeIcon(STATUS_TYPE, CGraphicalMap::ICON_GROUP);
    // Made only once the first icon exists, so a close icon that isn't null proves both and one
    // test below covers the pair.
    C3dObject* close = status != nullptr ? m_Map.MakeIcon(CLOSE_TYPE, CGraphicalMap::ICON_GROUP) : nullptr;
    // Stored before they are placed, so that Release can take back whatever was made when a later
    // step fails.
    CGraphicalMap::StoreIcon(marker.m_Status, status);
    CGraphicalMap::StoreIcon(marker.m_Close, close);
    const int province = battle.GetLocation()->GetProvinceID();
    if (close == nullptr || !m_Map.PlaceInProvince(province, *status, false) ||
        !m_Map.PlaceInProvince(province, *close, false))
    {
        Release(marker);
        return false;
    }
    status->Show();
    close->Show();
    return true;
}

// Halfway between the sides' first units, relative to the battle province's
// point the objects hang from, turned across the attack.
void CBattleStatusMarkers::PlaceMarker(const CCombat& battle, const SMarker& marker) const
{
    const CProvinceTemplate* battlePlace = battle.GetLocation()->GetTemplate();
    const CProvinceTemplate* attackerPlace = FindFirstUnitPlace(battle.GetAttacker());
    const CProvinceTemplate* defenderPlace = FindFirstUnitPlace(battle.GetDefender());
    if (battlePlace == nullptr)
        return;
    // A defender without a placed unit stands at the battle province's unit position, and an
    // attacker without one at the defender's point. The halfway point is then that point itself,
    // with a facing of 0.
    const SMapPoint defender = UnitPoint(defenderPlace != nullptr ? *defenderPlace : *battlePlace);
    SMapPoint attacker = attackerPlace != nullptr ? UnitPoint(*attackerPlace) : defender;
    // An attack across the east-west seam is measured the short way round.
    if (const CMap* map = CMap::GetInstance(); map != nullptr && map->GetWidth() > 0)
    {
        const auto width = static_cast<float>(map->GetWidth());
        // With a width of 1000, an attacker at 990 and a defender at 10 are 980 apart, more than
        // 500, so the attacker counts as -10. The middle is 0, on the seam, instead of 500 on the
        // far side of the map.
        if (attacker.m_X - defender.m_X > width / 2.0f)
            attacker.m_X -= width;
        else if (defender.m_X - attacker.m_X > width / 2.0f)
            attacker.m_X += width;
    }
    const SVector3 position{(attacker.m_X + defender.m_X) / 2.0f - static_cast<float>(battlePlace->GetCentreX()),
                            MARKER_HEIGHT,
                            (attacker.m_Y + defender.m_Y) / 2.0f - static_cast<float>(battlePlace->GetCentreY())};
    // The angle from attacker to defender. The quarter turn added below sets the marker across
    // that line instead of along it.
    const float facing = std::atan2(defender.m_Y - attacker.m_Y, defender.m_X - attacker.m_X);
    for (const SIconSlot* slot : {&marker.m_Status, &marker.m_Close})
    {
        slot->m_pObject->SetTranslation(position);
        slot->m_pObject->SetRotationY(facing + std::numbers::pi_v<float> / 2.0f);
    }
}

// A battle that got no marker is left alone, so a battle may ask for this without having been
// updated.
void CBattleStatusMarkers::ReleaseMarkers(CCombat& battle) const
{
    const auto found = m_Markers.find(&battle);
    if (found == m_Markers.end())
        return;
    Release(found->second);
    m_Markers.erase(found);
}

void CBattleStatusMarkers::ReleaseAll()
{
    for (auto& [battle, marker] : m_Markers)
        Release(marker);
    m_Markers.clear();
}

// Only while the map is still the program's: a map that went took its
// objects with it.
void CBattleStatusMarkers::Release(SMarker& marker) const
{
    if (CGraphicalMap::GetInstance() == &m_Map)
    {
        m_Map.ReleaseIcon(marker.m_Status);
        m_Map.ReleaseIcon(marker.m_Close);
    }
    // Empties the slots, so no pointer to a released icon stays and MakeMarker can fill the same
    // record again.
    marker = SMarker();
}

void CBattleStatusMarkers::ClearSelection() const
{
    if (m_ClearSelection)
        m_ClearSelection();
}

// Replaces both doors at once; an empty function closes its door again.
void CBattleStatusMarkers::SetCombatViewDoors(FShowCombatView show, FGetCombatView get)
{
    m_ShowCombatView = std::move(show);
    m_GetCombatView = std::move(get);
}

void CBattleStatusMarkers::ShowCombatView(CCombat* battle) const
{
    if (m_ShowCombatView)
        m_ShowCombatView(battle);
}

void CBattleStatusMarkers::OrderUnit(CUnit& unit, CProvince& target, int flag) const
{
    // A flag other than 0 queues the order.
    if (m_OrderUnit)
        m_OrderUnit(unit, target, flag != 0);
}

const CCombat* CBattleStatusMarkers::GetCombatView() const
{
    // Null means either that no door is set or that the door itself gave no battle.
    return m_GetCombatView ? m_GetCombatView() : nullptr;
}
