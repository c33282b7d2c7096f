// The objects the map modes put on the map: the resource icons, the air
// mode's battle, bombing, air-base and anti-air icons with the range circles
// of the player's air groups, and the naval mode's convoy, raider and
// naval-base icons. The graphical map makes and deletes the icons; the
// circles are the manager's own.

#include "maprender/province_manager.h"

#include "application/graphical_map.h"
#include "application/graphical_province.h"
#include "combat/combat_history.h"
#include "combat/combat_manager.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "graphics/3d_object_group.h"
#include "graphics/graphics.h"
#include "map/building.h"
#include "map/map_point.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/unit_base_province.h"
#include "mapobjects/area_circle_object.h"
#include "maprender/air_range_groups.h"
#include "maprender/map_mode_viewer.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace
{
// The combat kinds the air mode counts.
constexpr int AIR_COMBAT = 3;
constexpr int FIRST_BOMBING = 4;
constexpr int LAST_BOMBING = 6;
constexpr int NAVAL_COMBAT = 2;

// A range circle keeps the colour its group gave it: the frame's walk over
// the province's objects paints placed objects white.
class CRangeCircle final : public CAreaCircleObject
{
public:
    using CAreaCircleObject::CAreaCircleObject;
    void SetColor(const CColor&, bool) override {}
    // The qualified call reaches the base class's setter past the empty override, so this is the
    // only way the class itself offers to colour a circle.
    void SetCircleColour(const CColor& colour) { CAreaCircleObject::SetColor(colour, true); }
};

// Counts for one province, starting at zero, so provinces without combats report zero to the icon
// setters.
struct SAirTally
{
    int m_BombedUs = 0;
    int m_BombedThem = 0;
    int m_Battles = 0;
};

// The first two flags belong to convoy combats, the last two to the other naval combats;
// BuildNavalIcons picks the pair by IsConvoy.
struct SNavalFlags
{
    bool m_Sunk = false;
    bool m_Raided = false;
    bool m_RaiderAttacked = false;
    bool m_RaiderDefended = false;
};

// Null when no game is running. The callers then keep their zeroed tallies and still go through
// the icon setters.
const CCombatHistory* FindCombats()
{
    CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? &state->GetCombatManager().GetHistory() : nullptr;
}

// The side test the air and naval icons share: the country is the viewer,
// a real country the viewer is master or puppet of, or a co-belligerent
// that is not its enemy.
bool IsOnViewersSide(const CCountry& viewer, const CCountryTag& viewerTag, const CCountryTag& country)
{
    if (country == viewerTag)
        return true;
    // The tag is checked to be a real country before the master or puppet relation is asked for.
    if (country.IsValid() && !country.IsRebel() && viewer.IsMasterOrPuppetOf(country))
        return true;
    // Being at war together is not enough: a country that shares a war with the viewer but is also
    // its enemy is not on its side.
    return viewer.IsWarPartnerOf(country) && !viewer.IsEnemy(country);
}

// The unit's range in thousandths: its first sub-unit's type's.
std::int64_t RangeOf(const CUnit& unit)
{
    // Only the first sub-unit counts; a unit without sub-units has range 0.
    return unit.GetSubUnits().empty() ? 0 : unit.GetSubUnits().front()->GetType().GetStatistic(STAT_RANGE).GetRaw();
}

// The icon count of a base building: whole levels when the viewer sees the
// province, else whether there is any.
int BaseIconCount(const CProvinceBuilding* building, int intelLevel)
{
    // Sizes are held in thousandths and the division drops partial levels: 3700 gives 3 levels and
    // 900 gives none. With an intel level of 2 or more the count shown is 3, below that it is 1.
    const std::int64_t levels = building != nullptr ? building->GetSize().GetRaw() / 1000 : 0;
    if (intelLevel >= 2)
        return static_cast<int>(std::min<std::int64_t>(levels, 1000));
    return levels > 0 ? 1 : 0;
}
} // namespace

void CProvinceManager::RefreshResourceIcons()
{
    if (m_pGraphicalMap == nullptr)
        return;
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        if (entry == nullptr || entry->m_pProvince == nullptr)
            continue;
        CProvinceTemplate* definition = entry->m_pMapProvince;
        if (definition == nullptr)
            continue;
        // The icons are rebuilt while the province reads as changed. The
        // entry's frame clears that flag before any later refresh could see
        // the game set it, so the refresh raises it for its own calls and
        // then leaves it as the game had it.
        const bool changed = definition->HaveBuildingsChanged();
        definition->SetBuildingsChanged(true);
        m_pGraphicalMap->RefreshResourceIcons(*entry, *entry->m_pProvince);
        m_pGraphicalMap->RefreshStrategicResourceIcon(*entry, *entry->m_pProvince);
        // The old value is put back for each province straight after its two calls, so a change
        // the game has flagged is still there for others to find.
        definition->SetBuildingsChanged(changed);
    }
}

// Counts the combats of each province first and sets the icons afterwards, so each setter is
// called once with a final number, zero included.
void CProvinceManager::BuildAirIcons()
{
    const SMapViewer viewer = SMapViewer::FindLocal();
    if (m_pGraphicalMap == nullptr)
        return;
    // Indexed by province id like m_Provinces, which lets the loops below use one index for both.
    std::vector<SAirTally> tallies(m_Provinces.size());
    const CCombatHistory* combats = FindCombats();
    if (combats != nullptr && viewer.m_Country != nullptr)
        for (const CCombatHistoryEntry* combat : combats->GetEntries())
        {
            const int kind = combat->GetKind();
            const int location = combat->GetLocation();
            // Kinds 3 to 6 pass: 3 is an air battle, 4 to 6 are bombings. The location is checked
            // before it is used as an index, and the province must exist because its owner and
            // controller are read next.
            if (kind < AIR_COMBAT || kind > LAST_BOMBING || location <= 0 ||
                static_cast<std::size_t>(location) >= m_Provinces.size() ||
                m_Provinces[static_cast<std::size_t>(location)] == nullptr ||
                m_Provinces[static_cast<std::size_t>(location)]->m_pProvince == nullptr)
                continue;
            const CProvince& province = *m_Provinces[static_cast<std::size_t>(location)]->m_pProvince;
            const CCountryTag& attacker = combat->GetAttacker();
            const CCountryTag& defender = combat->GetDefender();
            const CCountry& country = *viewer.m_Country;
            // A province the viewer controls or owns counts as ours whoever defends it; otherwise
            // the defender's side decides.
            const bool ours = province.GetController() == viewer.m_Tag || province.GetOwner() == viewer.m_Tag ||
                              IsOnViewersSide(country, viewer.m_Tag, defender);
            const bool theirs =
                !ours && (attacker == viewer.m_Tag || country.IsWarPartnerOf(attacker) || country.IsEnemy(defender));
            SAirTally& tally = tallies[static_cast<std::size_t>(location)];
            // Bombings are split by side, while battles share one count. Two bombings of our
            // province and one battle there give 2 bombed-us, 0 bombed-them and 1 battle.
            if (kind >= FIRST_BOMBING)
            {
                tally.m_BombedUs += ours ? 1 : 0;
                tally.m_BombedThem += theirs ? 1 : 0;
            }
            else if (ours || theirs)
                ++tally.m_Battles;
        }
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        if (entry == nullptr)
            continue;
        m_pGraphicalMap->SetBombedUsIcon(*entry, tallies[i].m_BombedUs);
        m_pGraphicalMap->SetBombedThemIcon(*entry, tallies[i].m_BombedThem);
        m_pGraphicalMap->SetAirBattleIcon(*entry, tallies[i].m_Battles);
    }
    // The base icons need the province's own data and a province that is in play, so they have
    // stricter conditions than the combat icons, which are set for every entry.
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        if (entry == nullptr || entry->m_pProvince == nullptr || entry->m_pMapProvince == nullptr ||
            !entry->m_pMapProvince->IsInPlay())
            continue;
        // The intel level decides whether the icon shows real levels or only that a building
        // exists.
        const int level = viewer.GetIntelLevel(*entry->m_pProvince);
        m_pGraphicalMap->SetLargeAirBaseIcon(*entry, BaseIconCount(entry->m_pProvince->GetAirBaseBuilding(), level));
        m_pGraphicalMap->SetLargeAntiAirIcon(*entry, BaseIconCount(entry->m_pProvince->GetAntiAirBuilding(), level));
    }
}

void CProvinceManager::ReleaseAirIcons()
{
    if (m_pGraphicalMap == nullptr)
        return;
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
        if (CGraphicalProvince* entry = m_Provinces[i])
            for (SIconSlot* slot : {&entry->m_AirBombedUsIcon, &entry->m_AirBombedThemIcon, &entry->m_AirBattleIcon,
                                    &entry->m_AirBaseIcon, &entry->m_AntiAirIcon})
                m_pGraphicalMap->ReleaseIcon(*slot);
}

// Works like the air icons, but gathers flags instead of counts: several combats in one province
// still give a single icon of each type.
void CProvinceManager::BuildNavalIcons()
{
    const SMapViewer viewer = SMapViewer::FindLocal();
    if (m_pGraphicalMap == nullptr)
        return;
    std::vector<SNavalFlags> flags(m_Provinces.size());
    const CCombatHistory* combats = FindCombats();
    if (combats != nullptr && viewer.m_Country != nullptr)
        for (const CCombatHistoryEntry* combat : combats->GetEntries())
        {
            const int location = combat->GetLocation();
            if (combat->GetKind() != NAVAL_COMBAT || location <= 0 ||
                static_cast<std::size_t>(location) >= m_Provinces.size())
                continue;
            const CCountry& country = *viewer.m_Country;
            const CCountryTag& attacker = combat->GetAttacker();
            const CCountryTag& defender = combat->GetDefender();
            SNavalFlags& flag = flags[static_cast<std::size_t>(location)];
            // The references point at the pair of flags that fits the combat, so one test below
            // serves both convoy and other naval combats.
            bool& won = combat->IsConvoy() ? flag.m_Sunk : flag.m_RaiderAttacked;
            bool& lost = combat->IsConvoy() ? flag.m_Raided : flag.m_RaiderDefended;
            // One combat sets at most one flag. Once the won flag is set, later combats in the
            // province go on to the lost test, so a province can show both icons.
            if (!won && (IsOnViewersSide(country, viewer.m_Tag, attacker) || country.IsEnemy(defender)))
                won = true;
            else if (!lost && (defender == viewer.m_Tag || country.IsWarPartnerOf(defender)))
                lost = true;
        }
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        if (entry == nullptr)
            continue;
        m_pGraphicalMap->SetConvoyRaidedIcon(*entry, flags[i].m_Raided ? 1 : 0);
        m_pGraphicalMap->SetConvoySunkIcon(*entry, flags[i].m_Sunk ? 1 : 0);
        m_pGraphicalMap->SetRaiderDefendedIcon(*entry, flags[i].m_RaiderDefended ? 1 : 0);
        m_pGraphicalMap->SetRaiderAttackedIcon(*entry, flags[i].m_RaiderAttacked ? 1 : 0);
        // An entry without a province gets level 0 and a count of 0, so its naval base icon is
        // still set, with nothing to show.
        const int level = entry->m_pProvince != nullptr ? viewer.GetIntelLevel(*entry->m_pProvince) : 0;
        m_pGraphicalMap->SetLargeNavalBaseIcon(
            *entry, entry->m_pProvince != nullptr ? BaseIconCount(entry->m_pProvince->GetNavalBaseBuilding(), level) : 0);
    }
}

void CProvinceManager::ReleaseNavalIcons()
{
    if (m_pGraphicalMap == nullptr)
        return;
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
        if (CGraphicalProvince* entry = m_Provinces[i])
            for (SIconSlot* slot : {&entry->m_ConvoyRaidedIcon, &entry->m_ConvoySunkIcon,
                                    &entry->m_RaiderDefendedIcon, &entry->m_RaiderAttackedIcon,
                                    &entry->m_NavalBaseIcon})
                m_pGraphicalMap->ReleaseIcon(*slot);
}

void CProvinceManager::BuildAreaCircles()
{
    // The old circles go first, even if no new ones can be made. Building twice therefore neither
    // stacks circles nor raises the placed-object counts twice.
    ReleaseAreaCircles();
    const SMapViewer viewer = SMapViewer::FindLocal();
    if (viewer.m_Country == nullptr || m_pGraphics == nullptr)
        return;
    // Whether anything is selected is read once, so all circles are coloured by the same rule. It
    // needs a map mode shell to be set.
    const bool selection = m_pMapModeShell->HasSelectedUnits();
    // Circles join the graphical map's icon group when there is one, otherwise group 7, which Draw
    // renders in its late passes. That slot may be empty, hence the null test further down.
    C3dObjectGroup* group = m_pGraphicalMap != nullptr ? &m_pGraphicalMap->GetGroup(CGraphicalMap::ICON_GROUP)
                                                       : m_ObjectGroups[7];
    const int airBaseIndex = CBuildingDataBase::GetInstance().GetAirBase().GetIndex();
    for (CProvince* base : viewer.m_Country->GetAirBases())
    {
        // A base without units has no range to show.
        if (base == nullptr || base->GetAirBase().GetUnits().IsEmpty())
            continue;
        std::vector<SAirRangeUnit> units;
        for (const CUnit* unit : base->GetAirBase().GetUnits())
            if (unit != nullptr)
                units.push_back({RangeOf(*unit), unit->GetStrength().GetRaw(), unit->GetMaxStrength().GetRaw(),
                                 unit->IsSelected()});
        SVector3 position{0.0f, 0.0f, 0.0f};
        if (const CProvinceTemplate* map = base->GetTemplate())
        {
            const CMapPoint point = map->GetPosition().GetBuildingPosition(airBaseIndex);
            // The position is relative to the province's centre, because the circle becomes a
            // child of the province's object. A building at (1210, 640) in a province centred on
            // (1200, 650) gives (10, 0, -10).
            position = {point.GetX() - static_cast<float>(map->GetCentreX()), 0.0f,
                        point.GetY() - static_cast<float>(map->GetCentreY())};
        }
        const auto id = static_cast<std::size_t>(base->GetProvinceID());
        CGraphicalProvince* entry = id < m_Provinces.size() ? m_Provinces[id] : nullptr;
        // A base gets one circle for each group formed from its units, not one for each unit. The
        // unit list is moved away and is not used again.
        for (const SAirRangeGroup& air : GroupAirRanges(std::move(units)))
        {
            auto* circle = new CRangeCircle(*m_pGraphics);
            circle->SetCircleColour(GetAreaCircleColour(air, selection));
            circle->SetScale(GetAreaCircleRadius(air));
            if (group != nullptr)
                group->AddObject(circle);
            circle->Show();
            circle->SetTranslation(position);
            // The circle hangs under the province's object from here on, so UpdateChildObjects
            // gives it its world matrix and in-view flag.
            if (entry != nullptr && m_pGraphicalMap != nullptr)
                m_pGraphicalMap->PlaceObjectInProvince(*entry, *circle, false);
            // Raised once for each circle and lowered once for each in ReleaseAreaCircles; a
            // missing half of the pair would leave the count wrong.
            base->ChangePlacedObjectCount(1);
            // The province is remembered by id, not by pointer, so it can be looked up again at
            // release even if the game state has changed meanwhile.
            m_AreaCircles.emplace_back(circle, base->GetProvinceID());
        }
    }
}

void CProvinceManager::ReleaseAreaCircles()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    for (const auto& [circle, id] : m_AreaCircles)
    {
        circle->Hide();
        // The circle is deleted through the graphics along with the group that holds it. Without
        // graphics the manager deletes the object itself.
        if (m_pGraphics != nullptr)
            m_pGraphics->DeleteObject(circle, static_cast<C3dObjectGroup*>(circle->GetContainer()));
        else
            delete circle;
        // When no game state is left, or it has no such province, there is no count to lower, but
        // the circle is still deleted.
        if (CProvince* province = state != nullptr ? state->GetProvince(id) : nullptr)
            province->ChangePlacedObjectCount(-1);
    }
    // The pointers are dead after the loop, so the list must be emptied before anyone walks it
    // again.
    m_AreaCircles.clear();
}
