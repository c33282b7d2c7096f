// The country's global modifier, summed afresh from every source it has, and
// the small political operations whose consequence it is: government and
// ideology changes that record history, timed and triggered modifiers, the
// difficulty's combat bonus; and whose strategic resources it may draw on.

#include "country/country.h"

#include "ai/ai_strategy.h"
#include "country/country_database.h"
#include "country/country_game_state.h"
#include "country/province_walk.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "gamestate/country_history.h"
#include "institutions/faction.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/law.h"
#include "institutions/minister.h"
#include "institutions/minister_type.h"
#include "institutions/spy_presence.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "map/coastline.h"
#include "map/continent.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province.h"
#include "map/province_template.h"
#include "platform/prefetch.h"
#include "rules/defines.h"
#include "rules/game_state_access.h"
#include "rules/static_modifier.h"
#include "rules/strategic_resource.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <thread>
#include <vector>

namespace
{
// Static initialisation runs on the program's main thread.
const std::thread::id MAIN_THREAD = std::this_thread::get_id();

// Every value times factor / 1000 (raw), the 64-bit product saturated.
void ScaleSaturated(CModifier& modifier, std::int64_t factor)
{
    // Factor 1000 leaves a value as it is: raw 500 becomes 1250 at factor 2500.
    const std::vector<CFixedPoint>& values = modifier.GetValues();
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i].GetRaw() != 0)
            modifier.SetValue(static_cast<int>(i),
                              CFixedPoint::FromRaw(SaturateToInt32(std::int64_t{values[i].GetRaw()} * factor / 1000)));
}

// The named static modifier's values in the country's working copy, which
// takes its name, scaled; false, adding nothing, when the data lacks it.
bool RefreshScaledCopy(std::unique_ptr<CStaticModifier>& copy, int name, std::int64_t factor)
{
    // The caller adds the copy just on true, so a copy left from an earlier rebuild is not counted
    // when the data lacks the modifier.
    if (!CopyNamedStaticModifier(copy, name))
        return false;
    ScaleSaturated(*copy, factor);
    return true;
}

void AddNamed(CModifier& global, int name)
{
    if (const CStaticModifier* modifier = CStaticModifierDataBase::GetInstance().GetNamed(name))
        global.Add(*modifier);
}

// Difficulty 2, and the -1 that GetDifficulty returns without a game state, have no modifier. Both
// give -1, which the caller must test before looking up a name.
int DifficultyModifierName(int difficulty, bool human)
{
    switch (difficulty)
    {
    case 0: return human ? STATIC_MODIFIER_VERY_EASY_PLAYER : STATIC_MODIFIER_VERY_EASY_AI;
    case 1: return human ? STATIC_MODIFIER_EASY_PLAYER : STATIC_MODIFIER_EASY_AI;
    case 3: return human ? STATIC_MODIFIER_HARD_PLAYER : STATIC_MODIFIER_HARD_AI;
    case 4: return human ? STATIC_MODIFIER_VERY_HARD_PLAYER : STATIC_MODIFIER_VERY_HARD_AI;
    default: return -1;
    }
}

// The game's date; the rules' date before a game state exists.
COrvDate Today()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetDate() : GetCurrentGameDate();
}

// The national-unity missions of every existing country's spies here.
void AddSpyMissionsOf(CModifier& global, const CCountryTag& target)
{
    for (CCountry* spying : CCountryDataBase::GetInstance().GetCountries())
    {
        // The country list can hold null entries, so the pointer is tested first.
        if (spying == nullptr || !spying->Exists())
            continue;
        CSpyPresence* presence = spying->GetSpyPresence(target.GetIndex());
        if (presence != nullptr && presence->GetLevel().GetRaw() > 0)
            presence->ApplyNationalUnityMissions(global);
    }
}

int GetDifficulty()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetGamePlaySettings().GetDifficulty() : -1;
}
} // namespace

// Rebuilds the sum from nothing, so repeated calls do not pile up. It reads the country's state as
// it stands now: a change to dissent, war exhaustion, laws or resource levels shows in the global
// modifier after the next call. Besides the sum it refreshes the decay per category and the scaled
// working copies.
void CCountry::UpdateModifiers()
{
    assert(std::this_thread::get_id() == MAIN_THREAD);
    CModifier& global = m_CumulativeModifier;
    global.GrowToKeyCount();
    global.Clear();
    // The sum is no longer the one loaded from a save, so a later TakeSavedModifier must answer
    // false.
    m_ModifierFromSave = false;
    AddNamed(global, STATIC_MODIFIER_BASE_VALUES);
    if (m_Faction->IsValid())
        global.Add(m_Faction->GetFactionModifier());

    // The ministers' personalities, with their share of each category's decay.
    const int categoryCount = GetTechnologies().GetCategoryCount();
    // Starts each category at zero; the ministers' shares and then the technologies' are added on
    // top.
    m_Decay.assign(static_cast<std::size_t>(categoryCount), CFixedPoint());
    const std::vector<CGovernmentPosition*>& positions = CGovernmentPositionDataBase::GetInstance().GetEntries();
    // Minister i holds position i, and the personality that counts depends on that position. The
    // loop stops at the shorter of the two lists.
    for (std::size_t i = 0; i < positions.size() && i < m_Ministers.size(); ++i)
    {
        if (!m_Ministers[i]->IsValid())
            continue;
        const CMinisterType& type = m_Ministers[i]->GetPersonality(*positions[i]);
        global.Add(type);
        for (int category = 0; category < categoryCount; ++category)
            m_Decay[static_cast<std::size_t>(category)] += type.GetDecay(category);
    }
    const std::vector<CFixedPoint>& technologyDecay = m_TechnologyStatus->GetDecay();
    for (std::size_t category = 0; category < m_Decay.size() && category < technologyDecay.size(); ++category)
        m_Decay[category] += technologyDecay[category];

    for (const CLaw* law : m_Laws)
        if (law->IsValid())
            global.Add(*law);
    global.Add(*m_Government);

    // The copies of the previous rebuild are dropped here, after the global modifier has been
    // cleared and before new ones are added.
    m_StrategicResourceModifiers.clear();
    const std::vector<CStrategicResource*>& resources = CStrategicResourceDataBase::GetInstance().GetEntries();
    for (std::size_t r = 0; r < resources.size() && r < m_StrategicResources.size(); ++r)
    {
        if (m_StrategicResources[r] <= 0)
            continue;
        // The shared database entry must stay unscaled, so a private copy takes the scaling. The
        // level acts in thousandths: 1000 adds the resource's values in full, 500 adds half of
        // them.
        const CStrategicResource& resource = *resources[r];
        auto copy = std::make_unique<CStrategicResource>(resource.GetTag(), resource.GetIndex(), resource.GetToken());
        copy->GrowToKeyCount();
        copy->CopyValues(resource);
        ScaleSaturated(*copy, m_StrategicResources[r]);
        global.Add(*copy);
        // The global modifier's source list consists of plain pointers, so the copy is kept in a
        // member and outlives this loop.
        m_StrategicResourceModifiers.push_back(std::move(copy));
    }

    // The first two callbacks just warm the cache for provinces further ahead; the last one does
    // the adding. They are separate stages because the address of the value array has to be read
    // from the modifier, which should itself be loaded by then.
    WalkProvincesAhead(
        m_ControlledProvinces,
        [](const CProvince& ahead) { PrefetchBlock(&ahead.GetModifier(), sizeof(CProvinceModifier)); },
        [](const CProvince& ahead) {
            const std::vector<CFixedPoint>& values = ahead.GetModifier().GetValues();
            PrefetchBlock(values.data(), values.size() * sizeof(CFixedPoint));
        },
        [&global](const CProvince* province) { global.Add(province->GetModifier()); });
    AddNamed(global, m_AtWar != 0 ? STATIC_MODIFIER_WAR : STATIC_MODIFIER_PEACE);
    AddSpyMissionsOf(global, m_Tag);

    // The raw value serves as the factor, so a war exhaustion of 2.500 adds the static modifier
    // two and a half times.
    if (RefreshScaledCopy(m_WarExhaustionModifier, STATIC_MODIFIER_WAR_EXHAUSTION, m_WarExhaustion.GetRaw()))
        global.Add(*m_WarExhaustionModifier);
    if (RefreshScaledCopy(m_DissentModifier, STATIC_MODIFIER_DISSENT, m_Dissent.GetRaw()))
        global.Add(*m_DissentModifier);
    // Neutrality counts after deducting the threat from the country that threatens most. With
    // 60.000 neutrality and 20.000 threat, raw 40000 remains, the factor becomes 40000 * 1000 /
    // 100000 = 400, and 40% of the static modifier is added. A threat above the neutrality gives
    // factor 0, not a negative one.
    std::int64_t neutrality = m_Neutrality.GetRaw();
    if (const CDiplomacyStatus* relation = m_HighestThreat.IsValid() ? GetRelation(m_HighestThreat.GetIndex()) : nullptr)
        neutrality -= relation->GetThreat().GetRaw();
    if (RefreshScaledCopy(m_NeutralityModifier, STATIC_MODIFIER_NEUTRALITY, std::max<std::int64_t>(neutrality, 0) * 1000 / 100000))
        global.Add(*m_NeutralityModifier);
    global.Add(*m_AttritionModifier);

    const COrvDate today = Today();
    for (auto node = m_TimedModifiers.GetHead(); node != nullptr;)
    {
        // The successor is fetched first, since the node may be removed below and must not be read
        // afterwards.
        auto next = node->GetNext();
        CTimedModifier* timed = node->GetValue();
        // An expiry in year 0 or 1 stands for "never".
        const bool expired = timed->GetDate() < today && timed->GetDate().GetYear() > 1;
        // A node already marked as removed is passed over by both branches: it is neither removed
        // again nor added to the sum.
        if (!node->IsRemoved() && expired)
        {
            m_TimedModifiers.RemoveNode(node);
            if (!m_TimedModifiers.IsIterating())
                delete timed;
        }
        else if (!node->IsRemoved() && timed->GetModifier() != nullptr)
        {
            global.Add(*timed->GetModifier());
        }
        node = next;
    }
    for (const CStaticModifier* triggered : m_ActiveTriggeredModifiers)
        global.Add(*triggered);

    // A puppet outside any faction shares the modifier of its overlord's faction. The search
    // compares addresses, so a faction modifier that is already among the sources is not counted
    // twice.
    if (m_Puppet != 0 && !m_Faction->IsValid() && m_Overlord.IsValid())
    {
        const CCountry* overlord = m_Overlord.GetCountry();
        if (overlord != nullptr && overlord->GetFaction().IsValid())
        {
            const CModifier& faction = overlord->GetFaction().GetFactionModifier();
            const std::vector<const CModifier*>& sources = global.GetSources();
            if (std::find(sources.begin(), sources.end(), &faction) == sources.end())
                global.Add(faction);
        }
    }

    // The same difficulty gives a human and a computer-run country different modifiers.
    const int difficultyName = DifficultyModifierName(GetDifficulty(), GetCountryGameState().IsHuman(m_Tag.GetIndex()));
    if (difficultyName >= 0)
        AddNamed(global, difficultyName);
    if (m_GovernmentInExile != 0)
        AddNamed(global, STATIC_MODIFIER_GOVERNMENT_IN_EXILE);
    if (HasForeignCabinetMembers())
        AddNamed(global, STATIC_MODIFIER_FRACTURED_GOVERNMENT);
}

// The rebuild adds the active triggered modifiers, so they are updated first; in the reverse order
// a change would wait for the next rebuild.
void CCountry::UpdateDailyModifiers()
{
    UpdateTriggeredModifiers();
    UpdateModifiers();
}

// Reading the flag also clears it, so a loaded modifier is reported once. Code that merely wants
// to look must not call this.
bool CCountry::TakeSavedModifier()
{
    const bool fromSave = m_ModifierFromSave;
    m_ModifierFromSave = false;
    return fromSave;
}

// A negative category turns into a huge unsigned number, fails the bound and yields zero, like one
// past the end.
CFixedPoint CCountry::GetDecay(int category) const
{
    return static_cast<std::size_t>(category) < m_Decay.size() ? m_Decay[static_cast<std::size_t>(category)]
                                                               : CFixedPoint();
}

// Keeps the list free of duplicates, so a repeated activation does not double the effect in the
// sum. It stores the address alone: the modifier must outlive its entry. The global modifier
// changes with the next rebuild.
void CCountry::SetTriggeredModifierActive(const CStaticModifier& modifier, bool active)
{
    auto entry = std::find(m_ActiveTriggeredModifiers.begin(), m_ActiveTriggeredModifiers.end(), &modifier);
    if (active && entry == m_ActiveTriggeredModifiers.end())
        m_ActiveTriggeredModifiers.push_back(&modifier);
    else if (!active && entry != m_ActiveTriggeredModifiers.end())
        m_ActiveTriggeredModifiers.erase(entry);
}

// An index outside the list, negative ones included, is ignored. The new level reaches the global
// modifier at the next UpdateModifiers.
void CCountry::SetStrategicResourceLevel(int resource, int level)
{
    if (static_cast<std::size_t>(resource) < m_StrategicResources.size())
        m_StrategicResources[static_cast<std::size_t>(resource)] = level;
}

namespace
{
// Applies the entry now and keeps it in the country's history under today.
void Record(CCountry& country, std::unique_ptr<CHistoryEntry> entry)
{
    // The history takes ownership in the last step, so the entry has to be executed and dated
    // before it is moved away.
    entry->Execute(true);
    entry->SetDate(Today());
    country.GetHistory().AddEntry(std::move(entry));
}
} // namespace

// Without a record the change goes straight to the one-argument overload. With one, the history
// entry carries out the change itself, and the strategy is recalculated afterwards so that it
// works from the new government.
void CCountry::SetGovernment(CGovernment& government, bool record)
{
    if (!record)
    {
        SetGovernment(government);
        return;
    }
    Record(*this, std::make_unique<CGovernmentChange>(*this, government));
    m_Strategy->Recalculate();
}

// Splits like SetGovernment into a direct and a recorded path, but does not recalculate the
// strategy.
void CCountry::SetRulingIdeology(CIdeology& ideology, bool record)
{
    if (!record)
    {
        SetRulingIdeology(ideology);
        return;
    }
    Record(*this, std::make_unique<CIdeologyChange>(*this, &ideology));
}

std::string CCountry::GetGovernmentName() const
{
    return m_Government->GetTitle(IsPuppet());
}

bool CCountry::HasDiplomatEnroute(const CCountryTag& other) const
{
    const CDiplomacyStatus* status = GetRelation(other.GetIndex());
    // A diplomat counts as under way while the stored date is today or later; from the day after
    // that date the answer is false. Without a relation it is false too.
    return status != nullptr && !(status->GetLastSendDiplomat() < Today());
}

// Human players alone get this bonus, or penalty on the harder levels. Difficulty 2 and a missing
// game state give zero.
CFixedPoint CCountry::GetDifficultyCombatBonus() const
{
    if (!GetCountryGameState().IsHuman(m_Tag.GetIndex()))
        return CFixedPoint();
    int steps = 0;
    switch (GetDifficulty())
    {
    case 0: steps = 2; break;
    case 1: steps = 1; break;
    case 3: steps = -1; break;
    case 4: steps = -2; break;
    default: return CFixedPoint();
    }
    const std::int64_t impact = CDefines::GetInstance().Get(EMilitaryDefine::COMBAT_DIFFICULTY_IMPACT).GetRaw();
    // The step is turned into raw thousandths and multiplied as fixed point. With an impact of raw
    // 100, difficulty 0 gives 2 * 1000 * 100 / 1000 = 200, and difficulty 4 gives -200.
    return CFixedPoint::FromRaw(SaturateToInt32(steps * 1000 * impact / 1000));
}

// The list grows on demand in the setter, so a type beyond its end has simply not been set yet and
// counts as 0.
int CCountry::GetTotalCoreBuildingLevels(int buildingType) const
{
    return static_cast<std::size_t>(buildingType) < m_CoreBuildingLevels.size()
               ? m_CoreBuildingLevels[static_cast<std::size_t>(buildingType)]
               : 0;
}

void CCountry::SetTotalCoreBuildingLevels(int buildingType, int levels)
{
    // Checked against the building database before the resize, so a stray index cannot inflate the
    // list.
    if (buildingType < 0 || buildingType >= CBuildingDataBase::GetInstance().GetCount())
        return;
    // Setting type 5 on an empty list creates six entries, with types 0 to 4 at zero.
    if (static_cast<std::size_t>(buildingType) >= m_CoreBuildingLevels.size())
        m_CoreBuildingLevels.resize(static_cast<std::size_t>(buildingType) + 1);
    m_CoreBuildingLevels[static_cast<std::size_t>(buildingType)] = levels;
}

namespace
{
// Ids of 0 and below mean no province here and do not reach the map. Callers must be ready for
// null.
CProvince* ResourceMapProvince(int id)
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr && id > 0 ? map->GetProvince(id) : nullptr;
}

// An unknown capital or continent on either side counts as not shared.
bool CapitalsOnOneContinent(const CCountry& a, const CCountry& b)
{
    const CProvince* first = ResourceMapProvince(a.GetActingCapital());
    const CProvince* second = ResourceMapProvince(b.GetActingCapital());
    if (first == nullptr || second == nullptr || first->GetContinent() == nullptr || second->GetContinent() == nullptr)
        return false;
    return first->GetContinent()->GetName() == second->GetContinent()->GetName();
}

// The sea provinces beside the country's naval bases.
std::vector<int> WatersBesideNavalBases(const CCountry& country)
{
    // A sea beside two bases is listed twice. That does no harm, as the region marks made from the
    // list are just tested for being nonzero.
    std::vector<int> waters;
    for (const CProvince* base : country.GetNavalBases())
    {
        const CProvinceTemplate* definition = base != nullptr ? base->GetTemplate() : nullptr;
        if (definition == nullptr)
            continue;
        for (const SAdjacency& adjacency : definition->GetAdjacencies())
        {
            const CProvince* neighbour = ResourceMapProvince(adjacency.m_Neighbour);
            if (neighbour != nullptr && neighbour->GetTemplate() != nullptr && !neighbour->GetTemplate()->IsLand())
                waters.push_back(adjacency.m_Neighbour);
        }
    }
    return waters;
}

bool NavalBasesShareACoastline(const CCountry& a, const CCountry& b)
{
    const CMap* map = CMap::GetInstance();
    const CCoastlines* coastlines = map != nullptr ? map->GetCoastlines() : nullptr;
    if (coastlines == nullptr)
        return false;
    // Marking walks every coastline of the map: a country beside no water
    // shares none, unmarked.
    const std::vector<int> firstWaters = WatersBesideNavalBases(a);
    // Tested before the second country's waters are gathered, which spares that walk as well.
    if (firstWaters.empty())
        return false;
    const std::vector<int> secondWaters = WatersBesideNavalBases(b);
    if (secondWaters.empty())
        return false;
    std::vector<std::uint8_t> first;
    std::vector<std::uint8_t> second;
    coastlines->MarkTouchedRegions(firstWaters, first);
    coastlines->MarkTouchedRegions(secondWaters, second);
    // Both mark lists are indexed by region. With marks 1, 0, 1 and 0, 0, 1 the countries meet in
    // region 2, and the answer is true.
    for (std::size_t region = 0; region < first.size() && region < second.size(); ++region)
        if (first[region] != 0 && second[region] != 0)
            return true;
    return false;
}

bool IsFactionMember(const CFaction& faction, const CCountryTag& tag)
{
    for (const CCountryTag& member : faction.GetMembers())
        if (member.GetIndex() == tag.GetIndex())
            return true;
    return false;
}

// The head of the member list is the leader, so the order of that list carries meaning. An empty
// faction has no leader.
bool LeadsFaction(const CFaction& faction, const CCountryTag& tag)
{
    return !faction.GetMembers().IsEmpty() && faction.GetMembers().GetHead()->GetValue().GetIndex() == tag.GetIndex();
}
} // namespace

// Three conditions must hold: no war between the two, a political tie through this country's
// faction, and a geographic link. Own resources pass before any of them. The costly coastline
// search comes last and is skipped when the capitals share a continent.
bool CCountry::CanUseStrategicResourcesOf(const CCountry& controller) const
{
    if (&controller == this)
        return true;
    // The relation is read from the controller's side; having none counts as not being at war.
    if (const CDiplomacyStatus* relation = controller.GetRelation(m_Tag.GetIndex()); relation != nullptr && relation->HasWar())
        return false;
    const CFaction& faction = GetFaction();
    if (!faction.IsValid())
        return false;
    const bool member = IsFactionMember(faction, controller.GetTag());
    // There are two ways to be tied. A major may draw on a fellow member of its faction. A faction
    // leader at war may also draw on a non-member whose alignment permits the bonus for that
    // faction.
    const bool tied = (IsMajor() && member) || (LeadsFaction(faction, m_Tag) && !member && IsAtWar() &&
                                                 controller.GetAlignment().CanGiveStrategicBonus(faction));
    if (!tied)
        return false;
    return CapitalsOnOneContinent(*this, controller) || NavalBasesShareACoastline(*this, controller);
}
