// The intelligence of provinces: what every country knows of every province,
// recomputed in full each day and raised for the provinces queued within an
// hour; and the scenario in play, which decides the provinces that take part.

#include "gamestate/game_state.h"
#include "gamestate/phase_times.h"

#include "combat/combat.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/chunked_pass.h"
#include "gamestate/radar_coverage.h"
#include "gamestate/simulation_steps.h"
#include "institutions/faction.h"
#include "institutions/tech_statistics.h"
#include "institutions/technology_status.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "orders/order.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "rules/scenario.h"
#include "persistence/keywords.h"
#include "units/unit.h"

#include <tbb/blocked_range.h>

#include <algorithm>
#include <cstdint>

namespace
{
constexpr unsigned INTEL_PASS_PARTS = 32;
// A province's intelligence takes about a microsecond: a world of fewer
// provinces than this runs each pass in one chunk on the calling thread.
constexpr unsigned INTEL_LEAST_CHUNK = 256;
// The search of a country's list of controlled provinces takes microseconds:
// a world of fewer countries than this searches them on the calling thread.
constexpr unsigned INTEL_LEAST_COUNTRIES = 64;
// Levels a neighbour and a sea province give at least.
constexpr int NEIGHBOUR_INTEL = 3;
constexpr int SEA_UNIT_INTEL = 2;
constexpr int RADAR_MAX_LEVEL = 8;
// No unit changes a province's radar modifier: the range stays as the define gives it.
constexpr std::int64_t RADAR_MODIFIER = 1000;

std::int64_t Decryption(const CCountry* country)
{
    return country != nullptr ? country->GetTechnologyStatus().GetValue(TECH_DECRYPTION).GetRaw() : 0;
}

std::int64_t Encryption(const CCountry* country)
{
    return country != nullptr ? country->GetTechnologyStatus().GetValue(TECH_ENCRYPTION).GetRaw() : 0;
}

// The grade of a decryption d against an encryption e in the full update:
// 0 below, 1 equal, and above it 2, or the lead's tenths of a whole plus one
// once (d - e) x 10 exceeds 1000. The radar grade is one less in every case.
int DecryptionGrade(std::int64_t decryption, std::int64_t encryption)
{
    if (decryption == encryption)
        return 1;
    if (decryption < encryption)
        return 0;
    const std::int64_t lead = (decryption - encryption) * 10;
    return lead > 1000 ? static_cast<int>(std::min<std::int64_t>(lead / 1000 + 1, 100)) : 2;
}

// The incremental update ignores the size of the lead.
int SimpleDecryptionGrade(std::int64_t decryption, std::int64_t encryption)
{
    return decryption > encryption ? 2 : (decryption == encryption ? 1 : 0);
}

// The countries that see the country's provinces whole: its allies, the
// other members of its faction among them, as its daily lists hold them.
void FillIntelPartners(const CCountry& country, std::vector<int>& partners)
{
    partners.clear();
    for (const CCountryTag& ally : country.GetAllies())
        if (ally.GetIndex() > 0)
            partners.push_back(ally.GetIndex());
}

// A unit at sea sees its province whole while a naval battle runs there or
// while it patrols towards a province that exists.
bool SeesSeaWhole(const CProvince& province, const CUnit& unit)
{
    if (province.HasBattleOfKind(CCombat::KIND_NAVAL))
        return true;
    const COrder& order = unit.GetOrder();
    return order.GetType() == TOKEN_patrol && order.GetTargetProvince() != nullptr;
}

void Redraw(CProvince& province, int displayLevel)
{
    if (CProvinceTemplate* definition = province.GetTemplate())
    {
        if (displayLevel > definition->GetDisplayIntelLevel())
            definition->SetDisplayIntelLevel(displayLevel);
        definition->SetRefresh(true);
    }
}
} // namespace

bool CGameState::SharesViewWithLocalPlayer(int countryIndex) const
{
    const int local = GetLocalCountryIndex();
    if (local <= 0 || countryIndex < 0)
        return false;
    if (countryIndex == local)
        return true;
    const CCountry* country = GetCountry(countryIndex);
    const CCountry* localCountry = GetCountry(local);
    if (country == nullptr || localCountry == nullptr)
        return false;
    if (country->GetFaction().IsValid() && &country->GetFaction() == &localCountry->GetFaction())
        return true;
    const CDiplomacyStatus* relation = country->GetRelation(local);
    return relation != nullptr && relation->HasAlliance();
}

// Levels only rise, to 9 at most; with display the local player's view of
// the province rises with them.
void CGameState::RaiseIntel(CProvince& province, int country, int level, bool display)
{
    const int capped = std::min(level, FULL_INTEL);
    if (capped > province.GetIntelLevel(country))
        province.SetIntelLevel(country, capped);
    if (display)
        Redraw(province, capped);
}

void CGameState::RaiseIntelWithPartners(CProvince& province, int country, int level, bool display)
{
    RaiseIntel(province, country, level, display);
    for (const int partner : GetIntelPartners(country))
        RaiseIntel(province, partner, level, display);
}

void CGameState::PrepareIntelCountries()
{
    m_IntelCountries.resize(m_Countries.size());
    for (std::size_t index = 0; index < m_Countries.size(); ++index)
    {
        SIntelCountry& entry = m_IntelCountries[index];
        const CCountry* country = m_Countries[index];
        entry.m_SharesView = SharesViewWithLocalPlayer(static_cast<int>(index));
        entry.m_Decryption = Decryption(country);
        entry.m_Encryption = Encryption(country);
        entry.m_Partners.clear();
        entry.m_LandBoost = 0;
        entry.m_NavalBoost = 0;
        if (country == nullptr)
            continue;
        FillIntelPartners(*country, entry.m_Partners);
        const CModifier& modifier = country->GetCumulativeModifier();
        entry.m_LandBoost = modifier.GetValue(MODIFIER_LAND_INTEL_BOOST).GetRaw();
        entry.m_NavalBoost = modifier.GetValue(MODIFIER_NAVAL_INTEL_BOOST).GetRaw();
    }
}

bool CGameState::SharesIntelView(int country) const
{
    return country >= 0 && static_cast<std::size_t>(country) < m_IntelCountries.size() &&
           m_IntelCountries[static_cast<std::size_t>(country)].m_SharesView;
}

const std::vector<int>& CGameState::GetIntelPartners(int country) const
{
    static const std::vector<int> none;
    return country >= 0 && static_cast<std::size_t>(country) < m_IntelCountries.size()
               ? m_IntelCountries[static_cast<std::size_t>(country)].m_Partners
               : none;
}

std::int64_t CGameState::GetIntelDecryption(int country) const
{
    return country >= 0 && static_cast<std::size_t>(country) < m_IntelCountries.size()
               ? m_IntelCountries[static_cast<std::size_t>(country)].m_Decryption
               : 0;
}

// What the units in the province tell: first their sightings, then their
// owners (consecutive units of one owner once) see it whole on land, and at
// sea when a naval battle runs there or the unit patrols, else a little.
void CGameState::ApplyUnitIntel(CProvince& province, int controller, bool dedupe, std::vector<int>* owners)
{
    int handled = -1;
    for (CUnit* unit : province.GetUnits())
    {
        for (const SCountryIntel& sighting : unit->GetCountryIntel())
            if (sighting[1] > 0)
                RaiseIntel(province, sighting[0], sighting[2], SharesIntelView(sighting[0]));
        const int owner = CountryIndexOf(unit->GetOwner());
        if (owner < 0 || owner == controller || (dedupe && owner == handled))
            continue;
        handled = owner;
        if (owners != nullptr)
            owners->push_back(owner);
        const bool full = IsLandProvince(province) || SeesSeaWhole(province, *unit);
        RaiseIntel(province, owner, full ? FULL_INTEL : SEA_UNIT_INTEL, false);
        if (SharesIntelView(owner))
            Redraw(province, FULL_INTEL);
    }
}

// Raising a province's levels only ever takes the higher of two levels and
// marks its view for a redraw, so the raises of one province may come in
// any order as long as the radar, which reads the levels, comes last. The
// units' own raises come with the clear pass, which walks them once.
void CGameState::UpdateIntel()
{
    const CGamePhaseScope phase(EGamePhase::INTEL);
    const auto count = static_cast<unsigned>(m_Provinces.size());
    PrepareIntelCountries();
    // The entries keep their lists' room from one update to the next.
    m_IntelScratch.resize(m_Provinces.size());
    m_IntelLand.resize(m_Provinces.size());
    const unsigned grain = std::max(GetPassGrain(count, INTEL_PASS_PARTS), INTEL_LEAST_CHUNK);
    RunChunkedPass(count, grain, [this](const tbb::blocked_range<unsigned>& range) {
        for (unsigned i = range.begin(); i != range.end(); ++i)
            ClearProvinceIntel(i);
    });
    RaiseControlledProvincesIntel();
    m_IntelSources.Update(m_Provinces, m_IntelLand);

    // Radar: the range of a station of level 1 in thousandths of the define.
    const std::int64_t rangeFactor =
        std::int64_t{CDefines::GetInstance().Get(EMilitaryDefine::RADAR_RANGE).GetRaw()} * RADAR_MODIFIER / 1000;
    const CMap* map = CMap::GetInstance();
    m_RadarCoverage.Build(m_Provinces, m_Countries, rangeFactor, map != nullptr ? map->GetWidth() : 0,
                           GetPassGrain(static_cast<unsigned>(m_Countries.size()), INTEL_PASS_PARTS));

    // Each province takes what its land neighbours show it before its own
    // pass, whose radar step reads the levels reached.
    const auto update = [&](const tbb::blocked_range<unsigned>& range) {
        for (unsigned i = range.begin(); i != range.end(); ++i)
            if (m_IntelScratch[i].m_InPlay)
            {
                TakeNeighbourIntel(*m_Provinces[i], i);
                RunProvinceIntelPass(*m_Provinces[i]);
            }
    };
    RunChunkedPass(count, grain, update);

    if (m_FogOfWar)
        return;
    const int local = GetLocalCountryIndex();
    for (CProvince* province : m_Provinces)
        if (province != nullptr && province->GetProvinceID() != 0 && IsInPlay(*province))
        {
            province->SetIntelLevel(local, FULL_INTEL);
            Redraw(*province, FULL_INTEL);
        }
}

// Writes only province index and its entries. Province 0 is no province of
// the game, which no save holds: it takes no part.
void CGameState::ClearProvinceIntel(unsigned index)
{
    SIntelScratch& scratch = m_IntelScratch[index];
    scratch.Clear();
    m_IntelLand[index] = {};
    CProvince* province = m_Provinces[index];
    if (province == nullptr || province->GetProvinceID() == 0)
        return;
    province->FillIntelLevels(m_FogOfWar ? 0 : FULL_INTEL);
    CProvinceTemplate* definition = province->GetTemplate();
    if (definition != nullptr)
    {
        definition->SetDisplayIntelLevel(0);
        definition->SetRefresh(true);
    }
    const bool inPlay = IsInPlay(*province);
    scratch.m_InPlay = inPlay;
    scratch.m_LandInPlay = inPlay && IsLandProvince(*province);
    scratch.m_Controller = CountryIndexOf(province->GetController());
    scratch.m_ControllerShares = SharesIntelView(scratch.m_Controller);
    const std::int64_t encryption =
        scratch.m_Controller >= 0 ? m_IntelCountries[static_cast<std::size_t>(scratch.m_Controller)].m_Encryption : 0;
    scratch.m_Encryption = CFixedPoint::FromRaw(static_cast<std::int32_t>(encryption));
    if (scratch.m_LandInPlay)
        m_IntelLand[index] = CIntelSources::MakeLandEntry(definition);
    if (inPlay)
        ApplyUnitIntel(*province, scratch.m_Controller, true, scratch.m_LandInPlay ? &scratch.m_UnitOwners : nullptr);
}

// Control: the province pass below raises every province in it for its
// controller and the controller's partners. Levels only rise, so only a
// province listed under a country the pass does not raise it for is raised
// here; what it raises is in place before the radar. The countries' lists
// are searched side by side, the few provinces found raised serially.
void CGameState::RaiseControlledProvincesIntel()
{
    const auto countryCount = static_cast<unsigned>(m_Countries.size());
    m_IntelStrays.resize(countryCount);
    const auto find = [this](unsigned c) {
        std::vector<CProvince*>& strays = m_IntelStrays[c];
        strays.clear();
        if (const CCountry* country = m_Countries[c])
            for (CProvince* province : country->GetControlledProvinces())
                if (!IsRaisedForControllerByPass(*province, static_cast<int>(c)))
                    strays.push_back(province);
    };
    if (countryCount < INTEL_LEAST_COUNTRIES || GetThreadSetting() == 1)
        for (unsigned c = 0; c < countryCount; ++c)
            find(c);
    else
    {
        // A great power's list is a hundred times a minor's: the longest start first.
        m_PassWeights.resize(countryCount);
        for (unsigned c = 0; c < countryCount; ++c)
            m_PassWeights[c] = m_Countries[c] != nullptr
                                   ? static_cast<std::size_t>(std::max(m_Countries[c]->GetNumberOfControlledProvinces(), 0))
                                   : 0;
        OrderHeaviestFirst(m_PassWeights, m_PassOrder);
        RunQueuedPass(m_PassOrder, find);
    }
    for (unsigned c = 0; c < countryCount; ++c)
        for (CProvince* province : m_IntelStrays[c])
        {
            const int country = static_cast<int>(c);
            RaiseIntel(*province, country, FULL_INTEL, SharesIntelView(country));
            for (const int partner : GetIntelPartners(country))
                RaiseIntel(*province, partner, FULL_INTEL, false);
        }
}

bool CGameState::IsRaisedForControllerByPass(const CProvince& province, int country) const
{
    const int id = province.GetProvinceID();
    if (id <= 0 || GetProvince(id) != &province)
        return false;
    const SIntelScratch& scratch = m_IntelScratch[static_cast<std::size_t>(id)];
    return scratch.m_InPlay && scratch.m_Controller == country;
}

// Writes only the province it is given: each neighbour's controller and its
// partners, and the owners of the units there, see a little of it.
void CGameState::TakeNeighbourIntel(CProvince& province, unsigned index)
{
    const SIntelScratch& target = m_IntelScratch[index];
    if (!target.m_LandInPlay)
        return;
    m_IntelSources.ForEachSource(index, [&](int from) {
        const SIntelScratch& source = m_IntelScratch[static_cast<std::size_t>(from)];
        RaiseIntel(province, source.m_Controller, NEIGHBOUR_INTEL, source.m_ControllerShares);
        for (const int partner : GetIntelPartners(source.m_Controller))
            RaiseIntel(province, partner, NEIGHBOUR_INTEL, false);
        for (const int owner : source.m_UnitOwners)
        {
            const int grade = DecryptionGrade(GetIntelDecryption(owner), target.m_Encryption.GetRaw());
            RaiseIntel(province, owner, grade + 2, SharesIntelView(owner));
        }
    });
}

// Writes only the province it is given: the controller and the underground
// owner see it whole, radar reaches it; its units told their owners in the
// clear pass.
void CGameState::RunProvinceIntelPass(CProvince& province)
{
    CSimulationSteps& steps = GetSimulationSteps();
    const SIntelScratch& scratch = m_IntelScratch[static_cast<std::size_t>(province.GetProvinceID())];
    const int controller = CountryIndexOf(province.GetController());
    RaiseIntel(province, controller, FULL_INTEL, scratch.m_ControllerShares);
    for (const int partner : GetIntelPartners(controller))
        RaiseIntel(province, partner, FULL_INTEL, scratch.m_ControllerShares);
    const int underground = CountryIndexOf(province.GetUndergroundOwner());
    if (underground > 0)
        RaiseIntelWithPartners(province, underground, FULL_INTEL, SharesIntelView(underground));

    // Radar: each country whose stations reach the province raises its level
    // there to what its radar gives; the coverage was found for this update.
    const CProvinceTemplate* here = province.GetTemplate();
    const bool land = IsLandProvince(province);
    if (here != nullptr)
        m_RadarCoverage.ForEachCountryReaching(province.GetProvinceID(), [&](int r) {
            const SIntelCountry& country = m_IntelCountries[static_cast<std::size_t>(r)];
            const int grade = DecryptionGrade(country.m_Decryption, scratch.m_Encryption.GetRaw()) - 1;
            const std::int64_t boost = land ? country.m_LandBoost : country.m_NavalBoost;
            const int level = static_cast<int>(std::clamp<std::int64_t>(grade + boost / 1000 + 2, 0, RADAR_MAX_LEVEL));
            if (province.GetIntelLevel(r) < level)
                RaiseIntelWithPartners(province, r, level, country.m_SharesView);
        });
    steps.RefreshMapEntry(province);
}

void CGameState::UpdateQueuedProvinceIntel()
{
    const CGamePhaseScope phase(EGamePhase::INTEL);
    if (m_ProvinceUpdates.empty())
        return;
    if (m_ProvinceUpdates.front() == ALL_PROVINCES)
    {
        UpdateIntel();
        return;
    }
    const int local = GetLocalCountryIndex();
    PrepareIntelCountries();
    for (const int id : m_ProvinceUpdates)
    {
        if (id < 0)
            break;
        CProvince* province = GetProvince(id);
        if (province == nullptr || !IsInPlay(*province))
            continue;
        const int controller = CountryIndexOf(province->GetController());
        const std::vector<int>& partners = GetIntelPartners(controller);
        RaiseIntel(*province, controller, FULL_INTEL, controller > 0 && controller == local);
        for (const int partner : partners)
            RaiseIntel(*province, partner, FULL_INTEL, false);

        std::vector<CProvince*> landNeighbours;
        if (const CProvinceTemplate* definition = province->GetTemplate())
            for (const SAdjacency& adjacency : definition->GetAdjacencies())
            {
                CProvince* neighbour = GetProvince(adjacency.m_Neighbour);
                if (neighbour != nullptr && IsLandProvince(*neighbour) && IsInPlay(*neighbour))
                    landNeighbours.push_back(neighbour);
            }
        for (CProvince* neighbour : landNeighbours)
        {
            RaiseIntel(*neighbour, controller, NEIGHBOUR_INTEL, controller > 0 && controller == local);
            for (const int partner : partners)
                RaiseIntel(*neighbour, partner, NEIGHBOUR_INTEL, SharesIntelView(partner));
        }

        ApplyUnitIntel(*province, controller, false);
        for (const CUnit* unit : province->GetUnits())
        {
            const int owner = CountryIndexOf(unit->GetOwner());
            if (owner < 0 || owner == controller)
                continue;
            for (CProvince* neighbour : landNeighbours)
            {
                const int grade = SimpleDecryptionGrade(
                    GetIntelDecryption(owner), Encryption(GetCountry(CountryIndexOf(neighbour->GetController()))));
                RaiseIntel(*neighbour, owner, SEA_UNIT_INTEL + grade, SharesIntelView(owner));
            }
        }

        const int underground = CountryIndexOf(province->GetUndergroundOwner());
        if (underground > 0 && province->GetUndergroundLevel() > CFixedPoint())
            RaiseIntelWithPartners(*province, underground, FULL_INTEL, SharesIntelView(underground));
    }
}

void CGameState::RefreshIntel()
{
    for (CCountry* country : m_Countries)
        if (country != nullptr)
            country->RefreshRelations();
    UpdateIntel();
}

void CGameState::SetScenario(CScenario* scenario)
{
    for (CProvince* province : m_Provinces)
        if (province != nullptr && province->GetTemplate() != nullptr)
            province->GetTemplate()->SetInPlay(scenario == nullptr);
    if (scenario != nullptr)
        for (const int id : scenario->GetProvinces())
            if (CProvince* province = GetProvince(id); province != nullptr && province->GetTemplate() != nullptr)
                province->GetTemplate()->SetInPlay(true);

    CSimulationSteps& steps = GetSimulationSteps();
    if (scenario != nullptr && scenario != m_Scenario)
    {
        steps.ClearVictoryConditions(*this);
        steps.ReadScenarioVictoryConditions(*this, *scenario);
    }
    else if (scenario == nullptr && m_Scenario != nullptr)
    {
        steps.ClearVictoryConditions(*this);
        steps.ReadFactionAims(*this);
    }
    // The map's fog follows the intelligence pass the new scenario brings
    // (the map's answer to its redraws).
    m_Scenario = scenario;
}
