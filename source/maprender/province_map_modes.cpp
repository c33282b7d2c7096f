// The map modes that colour the provinces from what the game state says of
// them: owners, relations, strength, theatres, regions, terrain, revolt
// risk, resources, victory points, supply, infrastructure, intelligence,
// weather and deployment. Each fill is one pass over the entries from 1.

#include "maprender/province_manager.h"

#include "application/graphical_province.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "graphics/graphical_object.h"
#include "institutions/faction.h"
#include "map/building.h"
#include "map/continent.h"
#include "map/map.h"
#include "map/map_mode.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "map/region.h"
#include "map/terrain.h"
#include "map/weather.h"
#include "maprender/map_mode_viewer.h"
#include "persistence/id_registry.h"
#include "rules/defines.h"
#include "rules/goods_keys.h"
#include "rules/modifier_key.h"
#include "rules/strategic_resource.h"
#include "units/deployment.h"
#include "units/theatre.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace
{
// Packed ARGB, as in Lighten. The top byte is 0x99 as well, so this grey isn't fully opaque,
// unlike the colours from Pack.
constexpr std::uint32_t UNOWNED = 0x99999999;
constexpr std::uint32_t OWN_WITHOUT_CORE = 0x66666666;
// In raw thousandths, so 200 means 0.200. FillSupplyMapMode tests with less-than, so a province at
// exactly 200 isn't painted black.
constexpr std::int64_t LOW_INFRASTRUCTURE = 200;

// Static storage keeps this object alive for the whole run, so m_pMapModeShell can point at it
// without owning anything.
const CMapModeShell DEFAULT_SHELL;

// Half way to white, alpha kept.
std::uint32_t Lighten(std::uint32_t argb)
{
    // Only the top byte is copied here. The loop then fills the three colour bytes, each moved
    // half of its remaining distance to 255: 0x40 (64) becomes (64 + 255) / 2 = 159, and 255 stays
    // 255.
    std::uint32_t result = argb & 0xFF000000u;
    for (int shift : {0, 8, 16})
    {
        const std::uint32_t channel = (argb >> shift) & 0xFFu;
        // The sum is at most 510, so the half is at most 255 and can't spill into the neighbouring
        // channel.
        result |= ((channel + 0xFFu) / 2u) << shift;
    }
    return result;
}

// Packs an opaque colour with no visibility factor. Fills that use it directly show the same
// brightness whether or not the viewer sees the province.
std::uint32_t Pack(float r, float g, float b)
{
    return CColor(r, g, b, 1.0f).ToARGB();
}

// The country of a tag; null for the null tag and a tag of no country.
CCountry* CountryOf(const CCountryTag& tag)
{
    return tag.IsValid() ? tag.GetCountry() : nullptr;
}

// Compares factions by address, so two countries match only if they refer to the same faction
// object. The validity test comes first so that countries without a faction don't count as
// partners through a shared invalid one.
bool SameFaction(const CCountry& a, const CCountry& b)
{
    return a.GetFaction().IsValid() && &a.GetFaction() == &b.GetFaction();
}

// An entry without a map province counts as not in play, so callers needn't test that pointer
// themselves.
bool IsPlayed(const CGraphicalProvince& entry)
{
    return entry.m_pMapProvince != nullptr && entry.m_pMapProvince->IsInPlay();
}

// The diplomacy colour of a province owned by another country than the viewer.
std::uint32_t RelationColour(const CCountry* owner, const SMapViewer& viewer)
{
    // The relation is looked up from the owner's side with the viewer's index. A null owner gives
    // a null relation and ends in the same grey as a country with no relation.
    const CDiplomacyStatus* relation = owner != nullptr ? owner->GetRelation(viewer.m_Index) : nullptr;
    // This return also guards the code below: past it the relation is set, which means owner is
    // set too and may be dereferenced in the faction test.
    if (relation == nullptr)
        return Pack(0.5f, 0.5f, 0.5f);
    // The order of the tests is the priority, as the first match returns. A faction partner that
    // also has an alliance gets the faction colour, and a dependency is shown before either.
    if (relation->IsFightingWarTogether())
        return Pack(0.0f, 0.8f, 0.9f);
    if (relation->GetDependency() != nullptr)
        return Pack(0.0f, 0.7f, 0.0f);
    if (viewer.m_Country != nullptr && SameFaction(*owner, *viewer.m_Country))
        return Pack(0.0f, 0.9f, 0.7f);
    if (relation->HasAlliance())
        return Pack(0.0f, 0.7f, 0.7f);
    if (relation->HasWar())
        return Pack(0.7f, 0.0f, 0.0f);
    return Pack(0.5f, 0.5f, 0.5f);
}

// The land units' total of the strength rule; 0 when none counts.
double LandStrength(const CProvince& province, int level)
{
    // The caller asks only from intelligence level 2 up. Level 2 gives a plain count of armies,
    // levels 3 to 5 a rough figure, 6 and 7 the organisation, and 8 upwards adds experience.
    double total = 0.0;
    for (const CUnit* unit : province.GetUnits())
    {
        // Units that aren't armies are passed over, so a province holding only such units totals 0
        // and is painted like an empty one.
        if (unit == nullptr || unit->AsArmy() == nullptr)
            continue;
        const double strength = static_cast<double>(unit->GetStrength().GetRaw()) / 1000.0;
        double value = 0.0;
        // From level 6 the real organisation weighs the strength: organisation 50.0 gives a factor
        // of 0.5. Below that the factor comes from the unit's id, so it tells nothing about the
        // unit but stays the same from one fill to the next. Id 40 gives 40 % 37 + 15 = 18, a
        // factor of 0.18.
        if (level >= 6)
            value = static_cast<double>(unit->GetAverageOrganisation().GetRaw()) / 1000.0 * 0.01 * strength;
        else
            value = static_cast<double>(unit->GetId().GetId() % 37 + 15) * 0.01 * strength;
        // Experience raises the value by its own fraction: 0.25 multiplies it by 1.25, and none
        // leaves it unchanged.
        if (level >= 8)
            value *= static_cast<double>(unit->GetAverageExperience().GetRaw()) / 1000.0 + 1.0;
        // Replaces whatever was worked out above, so at level 2 three armies total 3.0 whatever
        // their strength.
        if (level == 2)
            value = 1.0;
        total += value;
    }
    return total;
}

// The raw value counts thousandths. Integer limits in the fills follow that scale, so 2000 stands
// for 2.000, and comparisons with them need no floating point.
std::int64_t Raw(CFixedPoint value)
{
    return value.GetRaw();
}

// The supply colours of a province the viewer knows fully.
void FillFullSupply(CGraphicalProvince& entry, CProvince& province, float f, std::int64_t infrastructure)
{
    // The five amounts are brought from thousandths to whole units: a is the stock, b and c the
    // current and last throughput, d what was drawn and e the requirement.
    const double a = static_cast<double>(province.GetPool().GetRaw(GOODS_SUPPLIES)) / 1000.0;
    const double b = static_cast<double>(province.GetThroughput().GetRaw(GOODS_SUPPLIES)) / 1000.0;
    const double d = static_cast<double>(province.GetDrawn().GetRaw(GOODS_SUPPLIES)) / 1000.0;
    const double c = static_cast<double>(province.GetLastThroughput().GetRaw(GOODS_SUPPLIES)) / 1000.0;
    const double e = static_cast<double>(province.GetSupplyRequirement().GetRaw(GOODS_SUPPLIES)) / 1000.0;
    // Grey remains if no branch below applies, for instance when nothing is in stock and nothing
    // was drawn.
    std::uint32_t primary = ScaledColour(0.4f, 0.4f, 0.4f, f);
    // The branches run from best to worst known case and depend on their order. With a 2, b 1, c
    // 0, d 3 and e 5, the stock is short, b rules out the second branch, d rules out the third,
    // and the last one, for partial supply, is taken.
    if (a >= e && d > 0.0)
        primary = ScaledColour(0.4f, 0.8f, 0.4f, f);
    else if (a < e && d > 0.0 && c <= 0.0 && b == 0.0 && e > 0.0)
        primary = ScaledColour(0.6f, 0.4f, 0.4f, f);
    else if (a > 0.0 && d == 0.0)
        primary = ScaledColour(0.4f, 0.6f, 0.6f, f);
    else if ((a > 0.0 || b > 0.0 || c > 0.0) && d > 0.0)
    {
        const CProvinceModifier& modifier = province.GetModifier();
        // 1000 stands for 100 percent, and the local and global modifiers are added to it before
        // they are applied together.
        const std::int64_t percent = 1000 + Raw(modifier.GetValue(MODIFIER_LOCAL_INFRASTRUCTURE)) +
                                     Raw(modifier.GetValue(MODIFIER_GLOBAL_INFRASTRUCTURE));
        // Multiplying before dividing keeps the thousandths: a base of 800 with percent 1100 gives
        // 880. The clamp holds the limit between 0.010 and 1.000, whatever the modifiers add up
        // to.
        const std::int64_t limit =
            std::clamp<std::int64_t>(Raw(modifier.GetValue(MODIFIER_INFRASTRUCTURE)) * percent / 1000, 10, 1000);
        const float k = infrastructure > limit ? 0.8f : 0.5f;
        primary = ScaledColour(k, k, 0.4f, f);
    }
    entry.m_PrimaryColor = primary;
    const double cost = static_cast<double>(province.GetSupplyTax().GetRaw()) / 1000.0;
    // The secondary colour turns reddish only when more was drawn than the supply tax. At
    // equality, or below it, both colours are the same.
    entry.m_SecondaryColor = d > cost ? ScaledColour(0.7f, 0.4f, 0.4f, f) : primary;
}

// The infrastructure bands, from ten tenths down: the first the value
// reaches gives the colour. The value is compared in thousandths, so that
// 0.700 is band 7 exactly.
struct SInfrastructureBand
{
    // Multiplied by 100 when compared, to match the raw thousandths: 7 stands for 700. The blue
    // part has no field because the fill passes 0 for it.
    std::int64_t m_Tenths;
    float m_Red;
    float m_Green;
};
// Must stay in descending order, since the fill stops at the first band reached. A value of 750
// misses 1000, 900 and 800 and takes the band of 700. Below 100 no band matches and the fill's
// black stays.
constexpr SInfrastructureBand INFRASTRUCTURE_BANDS[] = {
    {10, 0.0f, 1.0f}, {9, 0.25f, 0.73f}, {8, 0.2f, 0.5f}, {7, 0.1f, 0.4f}, {6, 0.65f, 0.75f},
    {5, 1.0f, 1.0f},  {4, 1.0f, 0.3f},   {3, 0.8f, 0.1f}, {2, 0.6f, 0.0f}, {1, 0.1f, 0.0f},
};
} // namespace

CMapModeShell::~CMapModeShell() = default;

const std::vector<int>& CMapModeShell::GetTheatreEditProvinces() const
{
    // The function returns a reference, so the empty list has to outlive the call. A static one
    // does, and all callers share it.
    static const std::vector<int> NONE;
    return NONE;
}

// The same object that SetMapModeShell(nullptr) installs.
const CMapModeShell& GetDefaultMapModeShell()
{
    return DEFAULT_SHELL;
}

// The fills dereference m_pMapModeShell without a test, so null is turned into the default shell
// here. The pointer is only stored, not owned: a shell passed in must stay alive until another
// one, or null, is set.
void CProvinceManager::SetMapModeShell(const CMapModeShell* shell)
{
    m_pMapModeShell = shell != nullptr ? shell : &DEFAULT_SHELL;
}

// Hides the overlays of provinces not in play as well, so the result doesn't depend on what was
// shown before. Entry 0 is skipped, and an empty list runs no pass.
void CProvinceManager::HideProvinceOverlays()
{
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
        if (m_Provinces[i] != nullptr && m_Provinces[i]->m_pOverlay != nullptr)
            m_Provinces[i]->m_pOverlay->Hide();
}

void CProvinceManager::ShowProvinceOverlays()
{
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        // Overlays of provinces not in play are left as they are, not hidden.
        if (entry != nullptr && entry->m_pOverlay != nullptr && IsPlayed(*entry))
            entry->m_pOverlay->Show();
    }
}

// Runs the fill for one mode and writes only the colours of the entries. The fills take the viewer
// afresh on each call, so a change of player or of knowledge shows up at the next fill.
void CProvinceManager::FillMapMode(int mode)
{
    switch (mode)
    {
    case MAPMODE_TERRAIN: FillTerrainMapMode(); break;
    // This is the variant darkened by visibility. FillPoliticalMapMode and FillCountryColors
    // aren't reached from this switch and have to be called directly.
    case MAPMODE_POLITICAL: FillPoliticalMapModeForViewer(); break;
    case MAPMODE_DIPLOMACY: FillDiplomacyMapMode(); break;
    case MAPMODE_REGION: FillRegionMapMode(); break;
    // The one mode that also turns the overlays on. No case turns them off, so a caller leaving
    // the supply mode has to use HideProvinceOverlays.
    case MAPMODE_SUPPLY:
        ShowProvinceOverlays();
        FillSupplyMapMode();
        break;
    case MAPMODE_INFRASTRUCTURE: FillInfrastructureMapMode(); break;
    case MAPMODE_INTELLIGENCE: FillIntelligenceMapMode(); break;
    case MAPMODE_VICTORY_POINTS: FillVictoryPointMapMode(); break;
    case MAPMODE_THEATRE: FillTheatreMapMode(); break;
    case MAPMODE_STRENGTH: FillStrengthMapMode(); break;
    case MAPMODE_RESOURCES: FillResourceMapMode(); break;
    case MAPMODE_WEATHER: FillWeatherMapMode(); break;
    case MAPMODE_REVOLT_RISK: FillRevoltRiskMapMode(); break;
    case MAPMODE_TERRAIN_TYPE: FillTerrainTypeMapMode(); break;
    case MAPMODE_DEPLOYMENT: FillDeploymentMapMode(); break;
    case MAPMODE_THEATRE_EDIT: FillTheatreEditMapMode(); break;
    case MAPMODE_AIR: FillAirMapMode(); break;
    case MAPMODE_NAVAL: FillNavalMapMode(); break;
    // An unknown mode leaves the colours of the previous fill in place.
    default: break;
    }
}

// Red and green carry the visibility and blue stays 0, the same layout FillWeatherMapMode writes
// when nothing is frozen.
void CProvinceManager::FillTerrainMapMode()
{
    const SMapViewer viewer = SMapViewer::FindLocal();
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        if (entry == nullptr || entry->m_pProvince == nullptr)
            continue;
        if (!entry->m_pProvince->GetOwner().IsValid())
        {
            SetBothColours(*entry, UNOWNED);
            continue;
        }
        const float f = viewer.GetVisibility(*entry);
        SetBothColours(*entry, ScaledColour(1.0f, 1.0f, 0.0f, f));
    }
}

// Shared pass of the two viewer-dependent country fills, which differ only in how the callback
// mixes the visibility into a country's colour. The callback gets a country that exists, because
// null owners and controllers are sorted out here.
void CProvinceManager::FillOwnedColours(const FOwnedColour& colour)
{
    const SMapViewer viewer = SMapViewer::FindLocal();
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        if (entry == nullptr || entry->m_pProvince == nullptr)
            continue;
        const CProvince& province = *entry->m_pProvince;
        const CCountry* owner = CountryOf(province.GetOwner());
        // Catches a tag that names no country as well as the null tag, so the callback's reference
        // is valid.
        if (owner == nullptr)
        {
            SetBothColours(*entry, UNOWNED);
            continue;
        }
        const float visibility = viewer.GetVisibility(*entry);
        const CCountry* controller = CountryOf(province.GetController());
        // Must be written before the primary colour, which copies it when the owner holds the
        // province itself or no controller is found. In an occupied province the primary shows the
        // controller and the secondary the owner.
        entry->m_SecondaryColor = colour(*owner, visibility);
        entry->m_PrimaryColor = controller != nullptr && controller != owner ? colour(*controller, visibility)
                                                                              : entry->m_SecondaryColor;
    }
}

void CProvinceManager::FillCountryColors()
{
    // The visibility is the colour's alpha.
    FillOwnedColours([](const CCountry& country, float visibility) {
        const CColor& c = country.GetColor();
        return CColor(c.m_R, c.m_G, c.m_B, visibility).ToARGB();
    });
}

void CProvinceManager::FillPoliticalMapModeForViewer()
{
    // The visibility darkens the colour.
    FillOwnedColours(
        [](const CCountry& country, float visibility) { return ScaledColour(country.GetColor(), visibility); });
}

// Needs no viewer: the colours are shown in full, without visibility, and this is the fill that
// honours m_Highlighted.
void CProvinceManager::FillPoliticalMapMode()
{
    const std::uint32_t black = Pack(0.0f, 0.0f, 0.0f);
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        if (entry == nullptr || entry->m_pProvince == nullptr)
            continue;
        const CProvince& province = *entry->m_pProvince;
        const bool played = IsPlayed(*entry);
        const CCountry* owner = CountryOf(province.GetOwner());
        if (owner == nullptr || !played)
        {
            // Black marks a province that isn't in play, even if it has an owner. The unowned grey
            // is kept for those in play without one.
            SetBothColours(*entry, owner == nullptr && played ? UNOWNED : black);
            continue;
        }
        const CCountry* controller = CountryOf(province.GetController());
        // Here the owner's colour is the primary and the controller's the secondary, while
        // FillOwnedColours places them the other way round.
        entry->m_PrimaryColor = owner->GetColor().ToARGB();
        entry->m_SecondaryColor =
            controller != nullptr && controller != owner ? controller->GetColor().ToARGB() : entry->m_PrimaryColor;
        // Done last so that both colours of an occupied province are lightened. Unowned and
        // out-of-play provinces have already left the loop and ignore the flag.
        if (entry->m_Highlighted)
        {
            entry->m_PrimaryColor = Lighten(entry->m_PrimaryColor);
            entry->m_SecondaryColor = Lighten(entry->m_SecondaryColor);
        }
    }
}

// Only sets the flag. The map changes at the next FillPoliticalMapMode. The match is on the owner,
// so provinces the country merely occupies aren't marked, while its own occupied ones are.
void CProvinceManager::SetCountryHighlighted(const CCountryTag& tag, bool highlighted)
{
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        if (entry != nullptr && entry->m_pProvince != nullptr && entry->m_pProvince->GetOwner() == tag)
            entry->m_Highlighted = highlighted;
    }
}

void CProvinceManager::FillDiplomacyMapMode()
{
    const SMapViewer viewer = SMapViewer::FindLocal();
    const std::uint32_t green = Pack(0.0f, 0.9f, 0.0f);
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        if (entry == nullptr || entry->m_pProvince == nullptr)
            continue;
        const CProvince& province = *entry->m_pProvince;
        // Without a valid viewer tag there is no core and no own province, and the relation colour
        // alone decides.
        const bool core = viewer.m_Tag.IsValid() && province.HasCore(viewer.m_Tag);
        if (viewer.m_Tag.IsValid() && province.GetOwner() == viewer.m_Tag)
        {
            entry->m_PrimaryColor = green;
            // Own land is green in the primary colour in either case, and the secondary tells
            // whether the viewer also has a core there.
            entry->m_SecondaryColor = core ? green : OWN_WITHOUT_CORE;
            continue;
        }
        SetBothColours(*entry, RelationColour(CountryOf(province.GetOwner()), viewer));
        // Has to follow SetBothColours, which would otherwise overwrite the green that marks the
        // viewer's core on foreign land.
        if (core)
            entry->m_SecondaryColor = green;
    }
}

void CProvinceManager::FillStrengthMapMode()
{
    const SMapViewer viewer = SMapViewer::FindLocal();
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        // Sea provinces are left out altogether and keep the colours of whatever fill ran before.
        if (entry == nullptr || entry->m_pProvince == nullptr || entry->m_pMapProvince == nullptr ||
            !entry->m_pMapProvince->IsLand())
            continue;
        const CProvince& province = *entry->m_pProvince;
        const float f = viewer.GetVisibility(*entry);
        const int level = viewer.GetIntelLevel(province);
        // Below level 2 the total is forced to 0, so an unknown garrison looks the same as an
        // empty province and the map gives nothing away.
        const double total = level >= 2 ? LandStrength(province, level) : 0.0;
        if (total <= 0.0)
        {
            SetBothColours(*entry, ScaledColour(0.5f, 0.5f, 0.5f, f));
            continue;
        }
        const float t = GetStrengthShade(total);
        const CCountry* controller = CountryOf(province.GetController());
        // The side is that of the controller, not of the owner. Friend is tested before enemy, and
        // all others, including provinces without a controller, are shaded in blue.
        if (controller != nullptr && controller->IsFriend(viewer.m_Tag, false))
            SetBothColours(*entry, ScaledColour(0.3f, t, 0.3f, f));
        else if (controller != nullptr && controller->IsEnemy(viewer.m_Tag))
            SetBothColours(*entry, ScaledColour(t, 0.3f, 0.3f, f));
        else
            SetBothColours(*entry, ScaledColour(0.3f, 0.3f, t, f));
    }
}

void CProvinceManager::FillTheatreMapMode()
{
    // The fronts' claimed areas join once the theatres answer the front-area
    // selection.
    FillTheatreColours(nullptr, {});
}

void CProvinceManager::FillTheatreEditMapMode()
{
    FillTheatreColours(m_pMapModeShell->GetTheatreEditUnit(), m_pMapModeShell->GetTheatreEditProvinces());
}

// Paints the theatres of one country: the edited unit's owner, or the viewer if nothing is edited.
// The chosen provinces are shown as if they already belonged to the edited theatre.
void CProvinceManager::FillTheatreColours(const CUnit* edited, const std::vector<int>& chosen)
{
    const SMapViewer viewer = SMapViewer::FindLocal();
    // The grey goes on first because the theatres below paint only their own provinces. Without
    // this pass the rest would keep old colours.
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
        if (CGraphicalProvince* entry = m_Provinces[i]; entry != nullptr)
        {
            const float f = viewer.GetVisibility(*entry);
            SetBothColours(*entry, ScaledColour(0.5f, 0.5f, 0.5f, f));
        }
    const std::vector<CRegion*>& regions = m_Map.GetRegions();
    const CUnit* top = edited;
    // Climbs to the head of the command chain, so any unit below a theatre can be passed in and
    // still identify that theatre.
    while (top != nullptr && top->GetParent() != nullptr)
        top = top->GetParent();
    // Built once, since membership is asked for the provinces of every theatre that isn't being
    // edited.
    const std::unordered_set<int> chosenSet(chosen.begin(), chosen.end());
    const auto paint = [this, &viewer](int id, const CColor& colour) {
        // The ids index m_Provinces directly, and those in chosen come from the shell, so the
        // range is checked here. Id 0 is refused, in line with the loops that start at 1.
        if (id <= 0 || static_cast<std::size_t>(id) >= m_Provinces.size() || m_Provinces[static_cast<std::size_t>(id)] == nullptr)
            return;
        CGraphicalProvince& entry = *m_Provinces[static_cast<std::size_t>(id)];
        SetBothColours(entry, ScaledColour(colour, viewer.GetVisibility(entry)));
    };
    const CCountryTag owner = edited != nullptr ? edited->GetOwner() : viewer.m_Tag;
    const std::vector<const CTheatre*> theatres = GetCountryTheatres(owner);
    for (std::size_t k = 0; k < theatres.size(); ++k)
    {
        // The colour goes by the position in the list, so a skipped theatre still uses up its
        // colour and the others keep theirs.
        const CTheatre* theatre = theatres[k];
        // The regions serve as the palette; a theatre beyond it keeps the grey.
        if (theatre == nullptr || k >= regions.size() || regions[k] == nullptr)
            continue;
        const CColor& colour = regions[k]->GetColor();
        // Compared by id, because one side is a unit and the other a theatre. With no edited unit
        // this is false for each theatre, and all are painted plainly.
        const bool isEdited = top != nullptr && theatre->GetId() == top->GetId();
        // Other theatres leave out the chosen provinces, which makes the result independent of the
        // list order. If the edited theatre came first and painted province 7, a later theatre
        // still holding 7 would otherwise paint over it.
        for (const CProvince* province : theatre->GetProvinces())
            if (province != nullptr && (isEdited || top == nullptr || chosenSet.count(province->GetProvinceID()) == 0))
                paint(province->GetProvinceID(), colour);
        if (isEdited)
            for (const int id : chosen)
                paint(id, colour);
    }
}

void CProvinceManager::FillRegionMapMode()
{
    const SMapViewer viewer = SMapViewer::FindLocal();
    const bool continents = m_pMapModeShell->IsContinentPainting();
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        if (entry == nullptr || entry->m_pProvince == nullptr)
            continue;
        const CProvince& province = *entry->m_pProvince;
        const float f = viewer.GetVisibility(*entry);
        // The grey stays for a province without a continent or region. In region mode only the
        // first region of the list counts, so a province in several shows that one.
        std::uint32_t colour = ScaledColour(0.5f, 0.5f, 0.5f, f);
        if (continents)
        {
            if (const CContinent* continent = province.GetContinent())
                colour = ScaledColour(continent->GetColor(), f);
        }
        else if (!province.GetRegions().IsEmpty() && province.GetRegions().GetHead()->GetValue() != nullptr)
            colour = ScaledColour(province.GetRegions().GetHead()->GetValue()->GetColor(), f);
        SetBothColours(*entry, colour);
    }
}

void CProvinceManager::FillTerrainTypeMapMode()
{
    const SMapViewer viewer = SMapViewer::FindLocal();
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        // Only the map province is required here, so entries without a game province are coloured
        // too. A missing terrain gives black.
        if (entry == nullptr || entry->m_pMapProvince == nullptr)
            continue;
        const CTerrain* terrain = entry->m_pMapProvince->GetTerrain();
        const float f = viewer.GetVisibility(*entry);
        SetBothColours(*entry, terrain != nullptr ? ScaledColour(terrain->GetColor(), f) : ScaledColour(0, 0, 0, f));
    }
}

void CProvinceManager::FillRevoltRiskMapMode()
{
    const SMapViewer viewer = SMapViewer::FindLocal();
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        if (entry == nullptr || entry->m_pProvince == nullptr)
            continue;
        const CProvince& province = *entry->m_pProvince;
        const float f = viewer.GetVisibility(*entry);
        std::uint32_t colour = ScaledColour(0.9f, 0.9f, 0.9f, f);
        // The viewer's own controlled provinces count as known whatever the intelligence level.
        // All others need level 3, or they keep the pale grey.
        const bool known = (viewer.m_Tag.IsValid() && province.GetController() == viewer.m_Tag) ||
                           viewer.GetIntelLevel(province) >= 3;
        if (known)
        {
            // A negative minimum is raised to 0, and since the risk is then raised to the minimum,
            // it can't be negative in the bands below.
            const std::int64_t minimum =
                std::max<std::int64_t>(Raw(province.GetModifier().GetValue(MODIFIER_MINIMUM_REVOLT_RISK)), 0);
            const std::int64_t risk = std::max<std::int64_t>(Raw(province.GetRevoltRisk()), minimum);
            // Used only in the band above 4.0. A risk of 5.0 gives 5 / 15 * 0.3 + 0.7 = 0.8, and
            // from 15.0 the red is at its full 1.0.
            const float a = std::min(static_cast<float>(risk) / 1000.0f / 15.0f * 0.3f + 0.7f, 1.0f);
            // Exactly 4.000 still falls in the orange band, as does exactly 2.000. Anything above
            // 0 and below that is yellow.
            if (risk > 4000)
                colour = ScaledColour(a, 0.3f, 0.3f, f);
            else if (risk >= 2000)
                colour = ScaledColour(0.9f, 0.6f, 0.3f, f);
            else if (risk > 0)
                colour = ScaledColour(0.9f, 0.9f, 0.3f, f);
            else
                colour = Pack(0.3f, 0.9f, 0.3f);
            // An underground of any size overrides the risk colour, so this has to come after the
            // bands. No building counts as size 0.
            if (Raw(province.GetUndergroundBuilding() != nullptr ? province.GetUndergroundBuilding()->GetSize()
                                                                 : CFixedPoint()) > 0)
                colour = ScaledColour(1.0f, 0.3f, 0.3f, f);
        }
        SetBothColours(*entry, colour);
    }
}

void CProvinceManager::FillResourceMapMode()
{
    const SMapViewer viewer = SMapViewer::FindLocal();
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        if (entry == nullptr || entry->m_pProvince == nullptr)
            continue;
        const CProvince& province = *entry->m_pProvince;
        const float f = viewer.GetVisibility(*entry);
        const std::int64_t ic = Raw(province.GetModifier().GetValue(MODIFIER_IC));
        std::uint32_t primary = ScaledColour(0.9f, 0.9f, 0.9f, f);
        if (ic > 0)
        {
            // Rises from 0.5 to 1.0 at 10.0 and is capped there: 4.0 gives 4 / 10 * 0.5 + 0.5 =
            // 0.7.
            float v = std::min(static_cast<float>(ic) / 1000.0f / 10.0f * 0.5f + 0.5f, 1.0f);
            // Without intelligence the green still shows that there is something, but at the
            // lowest shade, so the amount isn't revealed.
            if (viewer.GetIntelLevel(province) < 1)
                v = 0.5f;
            primary = ScaledColour(0.3f, v, 0.3f, f);
        }
        // The two colours differ only where a strategic resource stands beside a positive value.
        std::uint32_t secondary = primary;
        if (province.GetStrategicResource().IsValid())
        {
            const CCountry* controller = CountryOf(province.GetController());
            // Whether the viewer can use the resource is asked first, so the blue wins over the
            // enemy red. The yellow covers the rest, also when there is no controller.
            if (viewer.m_Country != nullptr && controller != nullptr &&
                viewer.m_Country->CanUseStrategicResourcesOf(*controller))
                secondary = Pack(63.0f / 255.0f, 108.0f / 255.0f, 1.0f);
            else if (controller != nullptr && controller->IsEnemy(viewer.m_Tag))
                secondary = Pack(1.0f, 39.0f / 255.0f, 39.0f / 255.0f);
            else
                secondary = Pack(1.0f, 216.0f / 255.0f, 0.0f);
            // With nothing to show in green, the resource colour takes the whole province.
            if (ic <= 0)
                primary = secondary;
        }
        entry->m_PrimaryColor = primary;
        entry->m_SecondaryColor = secondary;
    }
}

void CProvinceManager::FillVictoryPointMapMode()
{
    const SMapViewer viewer = SMapViewer::FindLocal();
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        if (entry == nullptr || entry->m_pProvince == nullptr)
            continue;
        const CProvince& province = *entry->m_pProvince;
        const float f = viewer.GetVisibility(*entry);
        const int points = province.GetVictoryPoints();
        if (points <= 0)
        {
            SetBothColours(*entry, ScaledColour(0.9f, 0.9f, 0.9f, f));
            continue;
        }
        // The division is in whole numbers, so there are two shades in effect: 14 points give 0 *
        // 0.3 + 0.7 = 0.7, and 15 or more reach 1.0.
        const float v = std::min(static_cast<float>(points / 15) * 0.3f + 0.7f, 1.0f);
        const CCountryTag& holder = province.GetController();
        const CCountry* controller = CountryOf(holder);
        const bool isViewer = viewer.m_Tag.IsValid() && holder == viewer.m_Tag;
        const CDiplomacyStatus* relation = controller != nullptr ? controller->GetRelation(viewer.m_Index) : nullptr;
        // Rebels count as hostile on either side even without a war in the relation, which may be
        // null here.
        const bool hostile = (relation != nullptr && relation->HasWar()) || viewer.m_Tag.IsRebel() || holder.IsRebel();
        // The viewer's own provinces are taken out first. A viewer that is itself a rebel would
        // otherwise see them in red. Hostility goes before the faction test, so a faction partner
        // at war is red as well.
        if (!isViewer && hostile)
            SetBothColours(*entry, ScaledColour(v, 0.3f, 0.3f, f));
        else if (isViewer ||
                 (controller != nullptr && viewer.m_Country != nullptr && SameFaction(*controller, *viewer.m_Country)))
            SetBothColours(*entry, ScaledColour(0.3f, v, 0.3f, f));
        else
            SetBothColours(*entry, ScaledColour(v, v, 0.3f, f));
    }
}

void CProvinceManager::FillSupplyMapMode()
{
    const SMapViewer viewer = SMapViewer::FindLocal();
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        if (entry == nullptr || entry->m_pProvince == nullptr)
            continue;
        CProvince& province = *entry->m_pProvince;
        const float f = viewer.GetVisibility(*entry);
        const std::int64_t infrastructure = Raw(province.GetInfrastructure());
        const int level = viewer.GetIntelLevel(province);
        // Comes before the intelligence tests, so low infrastructure is black at any level. After
        // it, levels below 6 show a flat grey, and 6 and 7 a flat green that says nothing about
        // the actual stock. Only from 8 are the amounts used.
        if (infrastructure < LOW_INFRASTRUCTURE)
            SetBothColours(*entry, Pack(0.0f, 0.0f, 0.0f));
        else if (level < 6)
            SetBothColours(*entry, ScaledColour(0.4f, 0.4f, 0.4f, f));
        else if (level < 8)
            SetBothColours(*entry, ScaledColour(0.4f, 0.8f, 0.4f, f));
        else
            FillFullSupply(*entry, province, f, infrastructure);
    }
}

void CProvinceManager::FillInfrastructureMapMode()
{
    const SMapViewer viewer = SMapViewer::FindLocal();
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        if (entry == nullptr || entry->m_pProvince == nullptr)
            continue;
        const CProvince& province = *entry->m_pProvince;
        // Black stands both for a province the viewer knows nothing of and for a value below
        // 0.100.
        std::uint32_t colour = Pack(0.0f, 0.0f, 0.0f);
        if (viewer.GetIntelLevel(province) >= 1)
        {
            const std::int64_t value = Raw(province.GetModifier().GetValue(MODIFIER_INFRASTRUCTURE));
            for (const SInfrastructureBand& band : INFRASTRUCTURE_BANDS)
                if (value >= band.m_Tenths * 100)
                {
                    colour = Pack(band.m_Red, band.m_Green, 0.0f);
                    break;
                }
        }
        SetBothColours(*entry, colour);
    }
}

void CProvinceManager::FillIntelligenceMapMode()
{
    const SMapViewer viewer = SMapViewer::FindLocal();
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        if (entry == nullptr || entry->m_pProvince == nullptr)
            continue;
        const int level = viewer.GetIntelLevel(*entry->m_pProvince);
        if (level == 0)
            SetBothColours(*entry, Pack(0.3f, 0.0f, 0.0f));
        else if (level == 1)
            SetBothColours(*entry, Pack(0.2f, 0.3f, 0.0f));
        else
        {
            // Level 2 gives 2 / 9 + 0.2, about 0.42, and level 7 about 0.98. From level 8 the cap
            // makes the shades equal. Levels 0 and 1 have fixed colours above that ignore the
            // visibility.
            const float k = std::min(static_cast<float>(level) / 9.0f + 0.2f, 1.0f);
            SetBothColours(*entry, ScaledColour(0.2f, k, 0.2f, viewer.GetVisibility(*entry)));
        }
    }
}

void CProvinceManager::FillWeatherMapMode()
{
    const SMapViewer viewer = SMapViewer::FindLocal();
    // The fill can also be called while another mode is active. The frozen part is then left at 0
    // and the colour carries the visibility alone.
    const bool weatherMode = m_Map.GetMapMode() == MAPMODE_WEATHER;
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        if (entry == nullptr || entry->m_pProvince == nullptr)
            continue;
        const CProvince& province = *entry->m_pProvince;
        if (!province.GetOwner().IsValid())
        {
            SetBothColours(*entry, UNOWNED);
            continue;
        }
        const float f = viewer.GetVisibility(*entry);
        const std::int64_t frozen = Raw(province.GetWeather().GetFrozen());
        // Blue carries the frozen share: a raw 250 gives 0.25.
        const float z = frozen > 0 && weatherMode ? static_cast<float>(frozen) / 1000.0f : 0.0f;
        const std::uint32_t colour = CColor(std::min(f, 1.0f), std::min(f, 1.0f), z, 1.0f).ToARGB();
        SetBothColours(*entry, colour);
    }
}

void CProvinceManager::FillDeploymentMapMode()
{
    // The object is looked up again on every fill: one gone writes nothing.
    const auto* deployment =
        dynamic_cast<const CDeployment*>(CIdRegistry::GetInstance().FindById(m_pMapModeShell->GetDeployedObjectId()));
    // Leaves the colours as they were. An id that finds nothing and an object that isn't a
    // deployment both end here, because the cast of either yields null.
    if (deployment == nullptr)
        return;
    const auto* building = dynamic_cast<const CBuildingDeployment*>(deployment);
    // The building type is recognised by its address in the database. For other kinds of
    // deployment building is null and the plain green is used.
    const bool underground =
        building != nullptr && building->GetBuilding() == &CBuildingDataBase::GetInstance().GetUnderground();
    const SMapViewer viewer = SMapViewer::FindLocal();
    const std::int64_t initial = Raw(CDefines::GetInstance().Get(EMilitaryDefine::UNDERGOUND_INITIAL_STRENGTH));
    for (std::size_t i = 1; i < m_Provinces.size(); ++i)
    {
        CGraphicalProvince* entry = m_Provinces[i];
        if (entry == nullptr || entry->m_pProvince == nullptr)
            continue;
        const CProvince& province = *entry->m_pProvince;
        std::uint32_t colour = Pack(0.5f, 0.5f, 0.5f);
        if (deployment->CanPlaceAt(province))
        {
            colour = Pack(0.5f, 0.9f, 0.5f);
            // The test for 0 protects the division below. Without a viewer's country there is no
            // strength to ask for, and the plain green stays.
            if (underground && viewer.m_Country != nullptr && initial != 0)
            {
                const double s = static_cast<double>(Raw(viewer.m_Country->GetUndergroundInitialStrength(province))) / 1000.0;
                // The green grows with the strength relative to the defined initial one: an equal
                // strength gives 1 * 0.3 + 0.6 = 0.9, the same as the plain green, half of it
                // 0.75, and none 0.6.
                const double g = s / (static_cast<double>(initial) / 1000.0) * 0.3 + 0.6;
                colour = Pack(0.5f, static_cast<float>(g), 0.5f);
            }
        }
        SetBothColours(*entry, colour);
    }
}
