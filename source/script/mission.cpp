// Missions, the null mission and the mission database with its weighted
// choice of a mission and a target.

#include "script/mission.h"

#include "ai/ai_strategy.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "rules/directory_settings.h"
#include "script/date_identity_triggers.h"
#include "script/event_scope.h"

#include <typeinfo>

namespace
{
std::unique_ptr<CMissionDataBase> s_MissionDataBase;
// Raised whenever mission pointers may have gone stale: on Clear, on replacement and on
// destruction. Code that keeps a CMission pointer can store this number and look the mission up
// again when it differs.
std::uint64_t s_Generation = 0;

constexpr const char* MISSION_FILE_SUFFIX = ".txt";
// Ten times a weight, in thousandths.
constexpr std::int64_t TEN_TIMES = 10000;
// One whole unit of a fixed-point raw value.
constexpr std::int64_t ONE = 1000;

struct SKindWord
{
    int m_Token;
    EMissionKind m_Kind;
};

// A word that is not in this table reads as MISSION_SELF, so a new kind needs a row here as well
// as a case in AddCandidates.
constexpr SKindWord KIND_WORDS[] = {
    {TOKEN_our_provinces, MISSION_OUR_PROVINCES},       {TOKEN_neighbor_provinces, MISSION_NEIGHBOR_PROVINCES},
    {TOKEN_empty_provinces, MISSION_EMPTY_PROVINCES},   {TOKEN_enemy_provinces, MISSION_ENEMY_PROVINCES},
    {TOKEN_sea_zones, MISSION_SEA_ZONES},               {TOKEN_neighbor_countries, MISSION_NEIGHBOR_COUNTRIES},
    {TOKEN_rival_countries, MISSION_RIVAL_COUNTRIES},   {TOKEN_threat_countries, MISSION_THREAT_COUNTRIES},
    {TOKEN_war_countries, MISSION_WAR_COUNTRIES},
};

EMissionKind ReadKind(const CToken& token)
{
    for (const SKindWord& word : KIND_WORDS)
        if (token.Is(word.m_Token))
            return word.m_Kind;
    return MISSION_SELF;
}

// Null for a null province as well as for one without a template, so the two tests below are false
// for both and such a province counts as neither land nor sea.
const CProvinceTemplate* GetMissionTemplate(const CProvince* province)
{
    return province != nullptr ? province->GetTemplate() : nullptr;
}

bool IsMissionLand(const CProvince* province)
{
    const CProvinceTemplate* definition = GetMissionTemplate(province);
    return definition != nullptr && definition->IsLand();
}

bool IsMissionSea(const CProvince* province)
{
    const CProvinceTemplate* definition = GetMissionTemplate(province);
    return definition != nullptr && definition->IsSea();
}

// Conditions of the scope's country or of the world only: dates, identity,
// flags and variables, joined by AND, OR and NOT.
bool IsProvinceFreeTrigger(const CTrigger& trigger)
{
    // The exact class is compared, so a class derived from a listed one does not match. An
    // unlisted trigger merely costs the shortcut in AddCandidates; a trigger that reads the
    // province must never be listed, or one answer would be used for every province.
    const std::type_info& type = typeid(trigger);
    const bool join = type == typeid(CAndTrigger) || type == typeid(COrTrigger) || type == typeid(CNotTrigger) ||
                      type == typeid(CMTTHModifier);
    const bool leaf = type == typeid(CYearTrigger) || type == typeid(CMonthTrigger) || type == typeid(CDateTrigger) ||
                      type == typeid(CAlwaysTrigger) || type == typeid(CIsAiTrigger) ||
                      type == typeid(CExistsTrigger) || type == typeid(CHasCountryFlagTrigger) ||
                      type == typeid(CHasGlobalFlagTrigger) || type == typeid(CVariableTrigger);
    if (!join && !leaf)
        return false;
    // A single dependent trigger at any depth makes the whole tree dependent. A join without
    // children counts as free.
    for (const std::unique_ptr<CTrigger>& child : trigger.GetChildren())
        if (!IsProvinceFreeTrigger(*child))
            return false;
    return true;
}

bool IsProvinceKind(EMissionKind kind)
{
    // Relies on the province kinds standing together in the enumeration, from
    // MISSION_OUR_PROVINCES to MISSION_SEA_ZONES, with no country kind between them.
    return kind >= MISSION_OUR_PROVINCES && kind <= MISSION_SEA_ZONES;
}

bool OwnsProvince(const CCountryTag& tag)
{
    const CCountry* country = CCurrentGameState::Get().GetCountry(tag.GetIndex());
    return tag.GetIndex() > 0 && country != nullptr && country->GetNumberOfOwnedProvinces() > 0;
}
} // namespace

bool CMission::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_type:
        // A block in place of a word reads as MISSION_SELF, the same as an unknown word.
        m_Kind = reader.IsValueBlock() ? MISSION_SELF : ReadKind(reader.GetValueToken());
        reader.SkipValue();
        return true;
    case TOKEN_chance: reader.ReadBlock(m_Chance); return true;
    case TOKEN_abort: reader.ReadBlock(m_Abort); return true;
    case TOKEN_allow: reader.ReadBlock(m_Allow); return true;
    case TOKEN_success: reader.ReadBlock(m_Success); return true;
    case TOKEN_effect: reader.ReadBlock(m_Effect); return true;
    default:
        LOG(LOG_CATEGORY_ERROR) << "Unknown mission key '" << reader.GetKeyText() << "' in mission " << m_Name
                                << " in " << reader.GetPath() << " - line " << reader.GetLine() << std::endl;
        // The unknown value is skipped and the key reported as handled, so the rest of the mission
        // is still read.
        reader.SkipValue();
        return true;
    }
}

// Needs the conditions and the chance to be complete, since it walks both. The abort and success
// conditions do not matter, because choosing a mission never evaluates them.
void CMission::PostRead()
{
    m_ProvinceFree = IsProvinceFreeTrigger(m_Allow);
    for (const std::unique_ptr<CMTTHModifier>& modifier : m_Chance.GetModifiers())
        m_ProvinceFree = m_ProvinceFree && IsProvinceFreeTrigger(*modifier);
}

const CNullMission& CNullMission::Get()
{
    static const CNullMission instance;
    return instance;
}

// The first call makes a database that holds just the null mission; LoadMissions fills it
// separately. The reference lasts until SetInstance replaces the object.
CMissionDataBase& CMissionDataBase::GetInstance()
{
    if (!s_MissionDataBase)
        s_MissionDataBase = std::make_unique<CMissionDataBase>();
    return *s_MissionDataBase;
}

// Takes ownership and deletes the previous database along with its missions. With null there is
// none until GetInstance makes a new one. The number is raised here too, because without a
// previous database no destructor would do it.
void CMissionDataBase::SetInstance(CMissionDataBase* database)
{
    ++s_Generation;
    s_MissionDataBase.reset(database);
}

std::uint64_t CMissionDataBase::GetGeneration()
{
    return s_Generation;
}

CMissionDataBase::CMissionDataBase()
{
    Clear();
}

CMissionDataBase::~CMissionDataBase()
{
    // The missions are owned by this object and go with it, so pointers to them end here.
    ++s_Generation;
}

void CMissionDataBase::Clear()
{
    ++s_Generation;
    // This deletes the missions, so the name map and the order list hold stale pointers until the
    // next lines rebuild them.
    m_Missions.clear();
    m_ByName.clear();
    // Slot 0 belongs to the null mission: GetIndex gives 0 for it, and Choose starts at 1 to leave
    // it out.
    m_Order.assign(1, &CNullMission::Get());
    m_ByName[CNullMission::NAME] = &CNullMission::Get();
}

void CMissionDataBase::LoadMissions()
{
    // Cleared first, so loading again replaces the missions rather than adding them a second time.
    // A file that cannot be read is logged and the others still load.
    Clear();
    for (const std::string& path : CDirectorySettings::Get().ListFiles(DIRECTORY_MISSIONS, "", MISSION_FILE_SUFFIX,
                                                                      CDirectorySettings::LIST_BASE_FIRST))
        LoadMissionFile(path);
}

bool CMissionDataBase::LoadMissionFile(const std::string& path)
{
    std::unique_ptr<CReader> reader;
    try
    {
        reader = std::make_unique<CReader>(CReader::UNNAMED_SESSION, new CTextLexer(path));
    }
    catch (const CFileException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "Cannot read mission file " << path << ": " << exception.GetText() << std::endl;
        return false;
    }
    int count = 0;
    while (reader->NextMember())
    {
        if (!reader->IsValueBlock())
        {
            LOG(LOG_CATEGORY_ERROR) << "Corrupt Mission Entry - " << reader->GetKeyText() << " in " << path
                                    << " - line " << reader->GetLine() << std::endl;
            // The stray value has to be skipped before going on, so that the reader stands at the
            // next key.
            reader->SkipValue();
            continue;
        }
        // Entered before its block is read, so that its own conditions
        // find it (and those loaded before it) by name.
        auto mission = std::make_unique<CMission>(std::string(reader->GetKeyText()));
        // The reference stays good after the move below, since moving the pointer does not move
        // the mission itself.
        CMission& entered = *mission;
        // With a repeated name the later mission takes over the lookup, while both stay in the
        // order list and both can be chosen.
        m_ByName[entered.GetName()] = &entered;
        m_Order.push_back(&entered);
        m_Missions.push_back(std::move(mission));
        reader->ReadBlock(entered);
        ++count;
    }
    LOG(LOG_CATEGORY_SETUP) << "Missions loaded " << path << "' #" << count << std::endl;
    return true;
}

// An unknown name gives a null pointer, not the null mission, which is found under its own name.
const CMission* CMissionDataBase::FindMission(std::string_view name) const
{
    const auto found = m_ByName.find(std::string(name));
    return found != m_ByName.end() ? found->second : nullptr;
}

// Searches by address from the front, so the cost grows with the number of missions. A null or
// foreign pointer gives -1.
int CMissionDataBase::GetIndex(const CMission* mission) const
{
    for (std::size_t index = 0; index < m_Order.size(); ++index)
        if (m_Order[index] == mission)
            return static_cast<int>(index);
    return -1;
}

void CMissionDataBase::TryProvince(const CMission& mission, const CEventScope& scope, int province) const
{
    // AddCandidates has already tested the conditions and worked out the weight once for this
    // mission, so the province is entered without evaluating anything.
    if (m_FixedTargets)
    {
        m_Candidates.push_back({&mission, scope.GetCountry(), province, m_FixedWeight});
        return;
    }
    // The conditions are judged on a copy, so the caller's scope keeps its own province while
    // candidates are tried.
    CEventScope candidate(scope);
    candidate.SetProvince(province);
    if (mission.GetAllow().IsTrue(candidate))
        m_Candidates.push_back({&mission, candidate.GetCountry(), province, mission.GetChance().GetValue(candidate).GetRaw()});
}

void CMissionDataBase::TryCountry(const CMission& mission, const CEventScope& scope, const CCountryTag& target) const
{
    // A target must own at least one province and must not be the scope's own country.
    if (!OwnsProvince(target) || target.GetIndex() == scope.GetCountry().GetIndex())
        return;
    CEventScope candidate(scope);
    candidate.SetCountry(target);
    // Conditions and chance are judged from the target's side, with the target as the scope's
    // country; the province stays that of the original scope.
    if (mission.GetAllow().IsTrue(candidate))
        m_Candidates.push_back({&mission, target, candidate.GetProvince(), mission.GetChance().GetValue(candidate).GetRaw()});
}

void CMissionDataBase::AddCandidates(const CMission& mission, const CEventScope& scope, const CCountry& country) const
{
    const CGameState& state = CCurrentGameState::Get();
    const std::vector<CProvince*>& provinces = state.GetProvinces();
    const int own = country.GetTag().GetIndex();
    // Set anew for each mission, because TryProvince reads it. Country kinds are kept out: their
    // targets change the scope's country, which the province-free triggers do read, so one answer
    // would not hold for all of them.
    m_FixedTargets = mission.IsProvinceFree() && IsProvinceKind(mission.GetKind());
    if (m_FixedTargets)
    {
        const CEventScope candidate(scope);
        // If the conditions fail once they fail for every province, so the walk over the map is
        // saved altogether.
        if (!mission.GetAllow().IsTrue(candidate))
            return;
        m_FixedWeight = mission.GetChance().GetValue(candidate).GetRaw();
    }
    switch (mission.GetKind())
    {
    case MISSION_OUR_PROVINCES:
        for (const CProvince* province : country.GetOwnedProvinces())
            TryProvince(mission, scope, province->GetProvinceID());
        return;
    case MISSION_NEIGHBOR_PROVINCES:
    {
        // Each province once: a mark of this walk, cleared by the next number.
        if (m_ProvinceMarks.size() < provinces.size())
            m_ProvinceMarks.resize(provinces.size(), 0);
        // When the counter wraps to 0 it would match provinces that were never marked, so all
        // marks are wiped and counting restarts at 1.
        if (++m_Mark == 0)
        {
            std::fill(m_ProvinceMarks.begin(), m_ProvinceMarks.end(), 0);
            m_Mark = 1;
        }
        for (const CProvince* province : country.GetOwnedProvinces())
        {
            const CProvinceTemplate* definition = GetMissionTemplate(province);
            if (definition == nullptr)
                continue;
            for (const SAdjacency& adjacency : definition->GetAdjacencies())
            {
                const int id = adjacency.m_Neighbour;
                // The id is checked against the list before it is used as an index; id 0 is never
                // a target.
                if (adjacency.m_Type == ADJACENCY_IMPASSABLE || id <= 0 || id >= static_cast<int>(provinces.size()))
                    continue;
                const CProvince* neighbour = provinces[static_cast<std::size_t>(id)];
                // The land test comes first because it also catches a null entry before its owner
                // is asked for. Unowned provinces, with owner index 0, and the country's own are
                // passed over.
                if (!IsMissionLand(neighbour) || neighbour->GetOwner().GetIndex() == 0 || neighbour->GetOwner().GetIndex() == own ||
                    m_ProvinceMarks[static_cast<std::size_t>(id)] == m_Mark)
                    continue;
                // If province 12 borders our 7 and our 9, it is entered on the turn of 7 and
                // skipped on that of 9. Without the mark it would be entered twice and weigh
                // double.
                m_ProvinceMarks[static_cast<std::size_t>(id)] = m_Mark;
                TryProvince(mission, scope, id);
            }
        }
        return;
    }
    case MISSION_EMPTY_PROVINCES:
        for (const int id : GetUnownedLand(provinces))
            TryProvince(mission, scope, id);
        return;
    case MISSION_ENEMY_PROVINCES:
        for (const CCountryTag& enemy : country.GetCurrentAtWarWith())
            if (const CCountry* other = state.GetCountry(enemy.GetIndex()); other != nullptr && enemy.GetIndex() > 0)
                for (const CProvince* province : other->GetOwnedProvinces())
                    TryProvince(mission, scope, province->GetProvinceID());
        return;
    case MISSION_SEA_ZONES:
        // Must run before the loop, as it is what fills m_SeaZones.
        UpdateProvinceKinds(provinces);
        for (const int id : m_SeaZones)
            TryProvince(mission, scope, id);
        return;
    case MISSION_NEIGHBOR_COUNTRIES:
        for (const CCountryTag& target : country.GetNeighbours())
            TryCountry(mission, scope, target);
        return;
    case MISSION_WAR_COUNTRIES:
        for (const CCountryTag& target : country.GetCurrentAtWarWith())
            TryCountry(mission, scope, target);
        return;
    case MISSION_RIVAL_COUNTRIES:
        for (const CAIStrategy::SGoal& goal : country.GetAIStrategy().GetRivals())
            TryCountry(mission, scope, goal.m_Country);
        return;
    case MISSION_THREAT_COUNTRIES:
        for (const CAIStrategy::SGoal& goal : country.GetAIStrategy().GetThreats())
            TryCountry(mission, scope, goal.m_Country);
        return;
    case MISSION_SELF:
    // Any kind without a case of its own is handled as MISSION_SELF: one candidate, the scope as
    // it stands.
    default:
    {
        const CEventScope candidate(scope);
        if (mission.GetAllow().IsTrue(candidate))
            m_Candidates.push_back(
                {&mission, candidate.GetCountry(), candidate.GetProvince(), mission.GetChance().GetValue(candidate).GetRaw()});
    }
        return;
    }
}

void CMissionDataBase::UpdateProvinceKinds(const std::vector<CProvince*>& provinces) const
{
    // The lists are kept while the province array has the same address and size; they depend on
    // the templates alone, not on owners.
    if (m_KindsOf == provinces.data() && m_KindsCount == provinces.size())
        return;
    m_KindsOf = provinces.data();
    m_KindsCount = provinces.size();
    // The unowned list is derived from m_LandProvinces, so it has to be rebuilt once that list is.
    m_UnownedLandKnown = false;
    m_LandProvinces.clear();
    m_SeaZones.clear();
    for (std::size_t id = 1; id < provinces.size(); ++id)
    {
        if (IsMissionLand(provinces[id]))
            m_LandProvinces.push_back(static_cast<int>(id));
        else if (IsMissionSea(provinces[id]))
            m_SeaZones.push_back(static_cast<int>(id));
    }
}

const std::vector<int>& CMissionDataBase::GetUnownedLand(const std::vector<CProvince*>& provinces) const
{
    // Comes before the cache test because it may drop m_UnownedLandKnown when the province array
    // has changed.
    UpdateProvinceKinds(provinces);
    const std::uint64_t revision = CProvince::GetOwnerMapRevision();
    if (m_UnownedLandKnown && m_UnownedLandRevision == revision)
        return m_UnownedLand;
    m_UnownedLand.clear();
    // These ids need no null test, since UpdateProvinceKinds lists only provinces that exist and
    // have a land template.
    for (const int id : m_LandProvinces)
        if (provinces[static_cast<std::size_t>(id)]->GetOwner().GetIndex() == 0)
            m_UnownedLand.push_back(id);
    m_UnownedLandKnown = true;
    m_UnownedLandRevision = revision;
    return m_UnownedLand;
}

std::size_t CMissionDataBase::PickCandidate(const std::vector<SMissionCandidate>& candidates, std::int64_t total,
                                            std::int32_t draw)
{
    // Chances are resolved to a tenth of a unit. Weights 1000 and 3000 give a total of 4000 and a
    // modulus of 40, so the first gets 10 of 40 draws and the second 30. A total under 100 gives 0
    // and falls to the first candidate.
    const std::int64_t modulus = total * TEN_TIMES / ONE / ONE;
    if (modulus <= 0)
        return 0;
    // With that modulus, a draw of 57 leaves 17, so x is 17000. The first weight takes off 10000
    // and leaves 7000; the second takes off 30000, x falls below 0 and index 1 is returned.
    std::int64_t x = (std::int64_t{draw} % modulus) * ONE;
    for (std::size_t index = 0; index < candidates.size(); ++index)
    {
        // A weight of 0 leaves x as it was, so such a candidate is not picked in this walk.
        x -= candidates[index].m_Weight * TEN_TIMES / ONE;
        if (x < 0)
            return index;
    }
    // Not reached while total is the sum of the weights, because x always starts below ten times
    // that sum.
    return 0;
}

const CMission* CMissionDataBase::Choose(CEventScope& scope, std::string_view excluded) const
{
    // The candidates, marks and fixed weight live in members shared by these const methods, so
    // calls on one database must not overlap.
    m_Candidates.clear();
    const CCountry* country = CCurrentGameState::Get().GetCountry(scope.GetCountry().GetIndex());
    if (country == nullptr)
        return &CNullMission::Get();
    // Candidates of all missions go into a single list, so a mission with many targets has more
    // entries and a larger overall share.
    for (std::size_t index = 1; index < m_Order.size(); ++index)
    {
        const CMission& mission = *m_Order[index];
        if (mission.GetName() != excluded)
            AddCandidates(mission, scope, *country);
    }
    if (m_Candidates.empty())
        return &CNullMission::Get();
    std::int64_t total = 0;
    for (const SMissionCandidate& candidate : m_Candidates)
        total += candidate.m_Weight;
    std::size_t taken = 0;
    // Below a total of 100, a tenth of a unit, the first candidate is taken and no random number
    // is used up: 90 gives 900, which is less than 1000. From 100 on, the modulus in PickCandidate
    // is at least 1.
    if (total * TEN_TIMES / ONE >= ONE)
        taken = PickCandidate(m_Candidates, total, GetRandom());
    const SMissionCandidate& chosen = m_Candidates[taken];
    // The scope is moved to the target only here; when the null mission is returned it stays
    // unchanged.
    scope.SetCountry(chosen.m_Country);
    scope.SetProvince(chosen.m_Province);
    return chosen.m_Mission;
}
