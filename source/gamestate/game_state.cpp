// The game state: its construction, set-up, reset and the small operations
// of the root.

#include "gamestate/game_state.h"

#include "combat/combat_manager.h"

#include "ai/ai_events.h"
#include "ai/orv_ai.h"
#include "ai/orv_ai_record.h"
#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/war.h"
#include "gamestate/background_hour_hash.h"
#include "gamestate/battle_plan_store.h"
#include "gamestate/current_game_state.h"
#include "gamestate/history_database.h"
#include "gamestate/region_colours.h"
#include "gamestate/session_door.h"
#include "gamestate/simulation_steps.h"
#include "gamestate/strat_warfare_statistics.h"
#include "gamestate/move_path_preparer.h"
#include "gamestate/player_screen.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "institutions/leader.h"
#include "institutions/victory_conditions.h"
#include "map/area_group.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/rebel_faction.h"
#include "map/weather.h"
#include "net/session.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/defines.h"
#include "rules/modifier.h"
#include "rules/modifier_key.h"
#include "rules/scenario.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "vfs/file.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// The session's authority: this machine keeps time and runs the computer.
bool KeepsTime()
{
    const CSession* session = GetGameSession();
    return session != nullptr && session->HasAuthority();
}

std::string CountryName(const CCountryTag& tag)
{
    const std::string name = tag.GetName();
    return name.empty() ? tag.ToString() : name;
}

// One step of the 64-bit finaliser: every input bit moves every output bit.
std::uint64_t Mix64(std::uint64_t value)
{
    value ^= value >> 30;
    value *= 0xBF58476D1CE4E5B9ull;
    value ^= value >> 27;
    value *= 0x94D049BB133111EBull;
    value ^= value >> 31;
    return value;
}

// The hash of the hour's end reads what a command may change: whatever the
// live game still hashes is done before a command runs.
void SettleLiveHourHash()
{
    if (CCurrentGameState* state = CCurrentGameState::Peek())
        state->SettleHourHash();
}
} // namespace

CGameState::CGameState()
    : m_Checksums(2, 0),
      m_IncomeStatistics(std::make_unique<CGraphStatistics>()),
      m_NationSizeStatistics(std::make_unique<CGraphStatistics>()),
      m_InflationStatistics(std::make_unique<CGraphStatistics>()),
      m_BattlePlans(std::make_unique<CBattlePlanStore>()),
      m_StratWarfare(std::make_unique<CStratWarfareStatistics>()),
      m_Combat(std::make_unique<CCombatManager>()),
      m_VictoryConditions(std::make_unique<CVictoryConditionManager>(
          CDefines::GetInstance().Get(ECountryDefine::NUMBER_OF_VICTORY_CONDITIONS).GetRaw() / 1000,
          CDefines::GetInstance().Get(ECountryDefine::VICTORY_CONDITIONS_TO_WIN).GetRaw() / 1000))
{
    SetKeywordToken(TOKEN_none);
    CSession::SetBatchPreparer(&CMovePathPreparer::GetInstance());
    CSession::SetBeforeCommand(&SettleLiveHourHash);
}

CGameState::~CGameState()
{
    if (m_BackgroundHourHash)
        m_BackgroundHourHash->Wait();
    // The areas of a game taken up go with it while the map still holds
    // their provinces.
    if (AreOwnerAreasBuilt() && CMap::GetInstance() != nullptr)
    {
        ClearOwnerAreas();
        ClearOwnerAreaGroups();
        ClearAccessAreaGroups();
    }
    // The battles are taken off their units and provinces, which outlive
    // the state, before they go.
    m_Combat->Clear();
    ClearWars(false);
    DeleteAIs();
}

bool CGameState::SetUpAtStart(const std::string& modName)
{
    if (m_Factions.empty())
        m_Factions = CIdeologyDataBase::GetInstance().BuildFactionList();
    ClearViewFlags();
    CMap* map = CMap::GetInstance();
    std::vector<CProvince*> provinces;
    if (map != nullptr)
        provinces.assign(map->GetProvinces().begin(), map->GetProvinces().end());
    SetProvinces(provinces);
    SetCountries(CCountryDataBase::GetInstance().GetCountries());
    // The weather's limits hold before the provinces are reset to them; the
    // manager's own set-up (and its reports) wait for the first hour.
    CWeather::SetUpConstants(CDefines::GetInstance());
    Reset();
    if (map != nullptr && !ApplyRegionColours(*map))
        return false;
    return ReadGamePlaySettingsFile(modName);
}

void CGameState::SetProvinces(const std::vector<CProvince*>& provinces)
{
    const int countryCount = CCountryDataBase::GetInstance().GetCountryCount();
    m_Provinces.clear();
    for (CProvince* province : provinces)
    {
        m_Provinces.push_back(province);
        if (province != nullptr)
            province->InitialiseIntelLevels(countryCount);
    }
    m_AlliedObjectives.Reset(GetCountryCount());
    m_SupplyNetwork.RefreshOrder(m_Provinces);
}

void CGameState::SetCountries(const std::vector<CCountry*>& countries)
{
    m_Countries = countries;
    m_Controllers.assign(countries.size(), CONTROLLER_AI);
    ResetPerCountryTables();
}

void CGameState::ResetPerCountryTables()
{
    std::vector<CCountryTag> tags;
    tags.reserve(m_Countries.size());
    for (const CCountry* country : m_Countries)
        tags.push_back(country != nullptr ? country->GetTag() : CCountryTag());
    m_SelectionGroups.Reset(std::move(tags));
    m_AlliedObjectives.Reset(GetCountryCount());
    m_AIStreams.assign(m_Countries.size() * AI_SITE_COUNT, SAIStream());
}

// The steps run in a fixed order (provinces before and after the sunk ships,
// units before the wars, AIs after both); members of subsystems still to
// come take the places their comments name.
void CGameState::Reset()
{
    SettleHourHash();
    m_NewGame = false;
    m_SavedCommands.clear();
    m_SupplyDirty = false;
    m_ConvoyListMarks.Forget();
    ClearLoadingFlag();
    m_OutOfSyncNoticed = false;
    m_Speed = SLOWEST_SPEED;
    m_ClockAccumulator = 0.0f;
    // Suspending the units' map graphics joins here with the unit graphics.

    // The computer opponents' agents let go of their units while the units
    // are still there.
    DeleteAIs();
    m_AIRecords.clear();
    m_StrategicResourceAccess.Reset();
    // The areas and groups of the game that was taken up go before the
    // provinces and countries they point into.
    ClearOwnerAreas();
    ClearOwnerAreaGroups();
    ClearAccessAreaGroups();
    m_InvasionTracker.Clear();
    m_TraitFilters.Clear();
    ClearRebelFactions();

    // New leaders are numbered from above the leaders of the data, the
    // countries' own histories (read back by their reset) included.
    CLeader::SetNextId(CHistoryDataBase::GetInstance().GetLeaderCounter());
    for (CProvince* province : m_Provinces)
        if (province != nullptr)
            province->Reset();
    for (CCountry* country : m_Countries)
        if (country != nullptr)
            country->ResetFromHistory();

    // The provinces are reset a second time after the sunk ships.
    m_SunkShips.clear();
    m_SunkPrideName.clear();
    m_PrideSinkerName.clear();
    m_LastBattleFigures.fill(0);
    for (CProvince* province : m_Provinces)
        if (province != nullptr)
            province->Reset();
    ClearDiplomacy();
    // Each battle is taken off its units and provinces before it goes, so
    // that the units deleted below find no battle to leave.
    m_Combat->Clear();
    m_GlobalFlags.RemoveAll();
    m_WeatherManager.Clear();
    m_LoadedGame = false;
    m_ProvinceUpdates.clear();
    for (CCountry* country : m_Countries)
        if (country != nullptr)
            country->GetUnits().Clear();
    ClearWars(true);
    m_DeletingUnit = false;
    m_AIPassDone = false;
    // A game taken up after another in this process draws and numbers as in
    // a fresh one: the AI's streams from the presets' seed until a game sets
    // its own, no unit queued by the last game.
    m_AISeed = m_PresetAISeed;
    m_RemovalQueue.TakeSorted();

    m_IncomeStatistics->Clear();
    m_NationSizeStatistics->Clear();
    m_InflationStatistics->Clear();
    m_BattlePlans->Clear();
    m_StratWarfare->Clear();
    for (CFaction* faction : m_Factions)
        faction->ClearMembers();
    m_EventRecords.Clear();

    ResetPerCountryTables();
    RefreshAlliedObjectiveMarkers();
    m_Scenario = nullptr;
    m_StagedSetup = false;
    m_ScenarioName.clear();
    // Battle plans and the strategic warfare record, then allowing the
    // units' map graphics again, join here.
}

CProvince* CGameState::GetProvince(int id) const
{
    if (id < 0 || id >= static_cast<int>(m_Provinces.size()))
        return nullptr;
    return m_Provinces[static_cast<std::size_t>(id)];
}

CCountry* CGameState::GetCountry(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_Countries.size()))
        return nullptr;
    return m_Countries[static_cast<std::size_t>(index)];
}

void CGameState::SetSpeed(int speed)
{
    m_Speed = std::clamp(speed, SLOWEST_SPEED, FASTEST_SPEED);
}

void CGameState::SetRandomChecksums(int count, int seed)
{
    if (m_Checksums.size() <= CHECKSUM_RANDOM_SEED)
        m_Checksums.resize(CHECKSUM_RANDOM_SEED + 1, 0);
    m_Checksums[CHECKSUM_RANDOM_COUNT] = count;
    m_Checksums[CHECKSUM_RANDOM_SEED] = seed;
}

// In player-id order: every machine holds one order, whatever order it
// heard the joins or read the save in.
void CGameState::AddHumanPlayer(const CHumanPlayer& player)
{
    const auto place = std::upper_bound(m_Players.begin(), m_Players.end(), player,
                                        [](const CHumanPlayer& added, const CHumanPlayer& held) {
                                            return added.GetId() < held.GetId();
                                        });
    m_Players.insert(place, player);
}

bool CGameState::RemoveHumanPlayer(int id)
{
    const auto it = std::find_if(m_Players.begin(), m_Players.end(),
                                 [id](const CHumanPlayer& player) { return player.GetId() == id; });
    if (it == m_Players.end())
        return false;
    m_Players.erase(it);
    return true;
}

CHumanPlayer& CGameState::FindHumanPlayer(int id)
{
    for (CHumanPlayer& player : m_Players)
        if (player.GetId() == id)
            return player;
    m_NullPlayer = CHumanPlayer();
    return m_NullPlayer;
}

CHumanPlayer& CGameState::GetLocalHumanPlayer()
{
    const CSession* session = GetGameSession();
    if (session == nullptr)
    {
        m_NullPlayer = CHumanPlayer();
        return m_NullPlayer;
    }
    return FindHumanPlayer(session->GetMachineId());
}

void CGameState::ResetPlayers()
{
    m_Players.clear();
    std::fill(m_Controllers.begin(), m_Controllers.end(), CONTROLLER_AI);
    m_LocalTag = CCountryTag();
}

int CGameState::GetController(int countryIndex) const
{
    if (countryIndex < 0 || countryIndex >= static_cast<int>(m_Controllers.size()))
        return CONTROLLER_AI;
    return m_Controllers[static_cast<std::size_t>(countryIndex)];
}

void CGameState::SetController(int countryIndex, int controller)
{
    if (countryIndex < 0)
        return;
    if (countryIndex >= static_cast<int>(m_Controllers.size()))
        m_Controllers.resize(static_cast<std::size_t>(countryIndex) + 1, CONTROLLER_AI);
    m_Controllers[static_cast<std::size_t>(countryIndex)] = controller;
}

COrvAI* CGameState::MakeAI(const CCountryTag& tag, int index)
{
    m_AIs.push_back(new COrvAI(tag, index));
    return m_AIs.back();
}

void CGameState::SetSunkPride(const std::string& pride, const std::string& sinker)
{
    m_SunkPrideName = pride;
    m_PrideSinkerName = sinker;
}

COrvAI* CGameState::FindAI(int index) const
{
    for (COrvAI* ai : m_AIs)
        if (ai->GetIndex() == index)
            return ai;
    return nullptr;
}

void CGameState::DeleteAIs()
{
    for (COrvAI* ai : m_AIs)
        delete ai;
    m_AIs.clear();
    m_AISerialTickPending = false;
}

void CGameState::StartAI()
{
    LOG(LOG_CATEGORY_AI) << "Starting AI" << std::endl;
    const bool keepsTime = KeepsTime();
    // A loaded game's computer players are made anew and then take up their
    // records: what their making draws (first countdowns, the calls of the
    // wars under way) the records replace, so it leaves the hour's streams
    // as the load found them.
    const std::vector<SAIStream> streams = m_AIStreams;
    // The records taken up, kept until the event lists are put in their order.
    std::vector<std::pair<COrvAI*, std::unique_ptr<COrvAIRecord>>> restored;
    // The null country is run by no one.
    for (int index = 1; index < GetControllerCount(); ++index)
    {
        const CCountry* country = GetCountry(index);
        if (country == nullptr)
            continue;
        const CCountryTag& tag = country->GetTag();
        const bool computer = GetController(index) == CONTROLLER_AI;
        if (!(computer && keepsTime) && !(tag == m_LocalTag))
            continue;
        if (m_Scenario != nullptr && !m_Scenario->GetCountries().Contains(tag))
            continue;
        COrvAI* ai = MakeAI(tag, index);
        ai->SetInControl(computer);
        if (std::unique_ptr<COrvAIRecord> record = TakeAIRecord(tag))
        {
            ai->Restore(*record);
            restored.emplace_back(ai, std::move(record));
        }
        LOG(LOG_CATEGORY_AI) << "AI created for " << CountryName(tag) << std::endl;
    }
    std::vector<std::pair<COrvAI*, const COrvAIRecord*>> records;
    for (const auto& [ai, record] : restored)
        records.emplace_back(ai, record.get());
    COrvAI::RestoreSubscriptionOrder(records);
    m_AIRecords.clear();
    for (const CWar* war : m_ActiveWars)
        if (war != nullptr)
            for (const CCountryTag& attacker : war->GetAttackers())
                for (const CCountryTag& defender : war->GetDefenders())
                    RaiseAIWarStarted(attacker, defender);
    // A loaded game's AIs that the save held no record of each run one tick
    // at once, serially, before the next pass (RunAIPass); the others go on
    // as the saving game's.
    m_AISerialTickPending =
        m_LoadedGame && std::any_of(m_AIs.begin(), m_AIs.end(), [](const COrvAI* ai) { return !ai->IsRestored(); });
    if (m_LoadedGame)
        m_AIStreams = streams;
}

void CGameState::WriteAIRecords(CWriter& writer) const
{
    if (m_WritingSharedGame || m_Multiplayer)
        return;
    if (m_AIs.empty())
    {
        for (const std::unique_ptr<COrvAIRecord>& record : m_AIRecords)
            writer.WriteObjectMember(TOKEN_computer_player, *record);
        return;
    }
    std::vector<const COrvAI*> ais(m_AIs.begin(), m_AIs.end());
    std::sort(ais.begin(), ais.end(), [](const COrvAI* a, const COrvAI* b) { return a->GetIndex() < b->GetIndex(); });
    for (const COrvAI* ai : ais)
    {
        COrvAIRecord record;
        ai->WriteRecord(record);
        writer.WriteObjectMember(TOKEN_computer_player, record);
    }
}

std::unique_ptr<COrvAIRecord> CGameState::TakeAIRecord(const CCountryTag& tag)
{
    for (std::unique_ptr<COrvAIRecord>& record : m_AIRecords)
        if (record != nullptr && record->m_Tag == tag)
            return std::move(record);
    return nullptr;
}

void CGameState::PostSavedCommands()
{
    CCommandList commands;
    commands.swap(m_SavedCommands);
    CSession* session = GetGameSession();
    if (session == nullptr || !KeepsTime())
        return;
    for (auto& command : commands)
        session->PostCommand(std::move(command));
}

void CGameState::AITakeOver(const CCountryTag& tag, int index)
{
    SetController(index, CONTROLLER_AI);
    if (!KeepsTime() || FindAI(index) != nullptr)
        return;
    MakeAI(tag, index)->SetInControl(true);
    LOG(LOG_CATEGORY_AI) << "AI takes over control of " << CountryName(tag) << std::endl;
}

void CGameState::TurnOffAI(bool local, const CCountryTag& tag, int index)
{
    SetController(index, local ? CONTROLLER_LOCAL_HUMAN : CONTROLLER_REMOTE_HUMAN);
    if (!KeepsTime())
        return;
    const auto it = std::find_if(m_AIs.begin(), m_AIs.end(), [index](const COrvAI* ai) { return ai->GetIndex() == index; });
    if (it != m_AIs.end())
    {
        delete *it;
        m_AIs.erase(it);
    }
    LOG(LOG_CATEGORY_AI) << "AI has been turned off for " << CountryName(tag) << std::endl;
}

void CGameState::ValidateHumanControllers()
{
    for (int index = 1; index < GetControllerCount(); ++index)
    {
        if (GetController(index) == CONTROLLER_AI)
            continue;
        const bool played = std::any_of(m_Players.begin(), m_Players.end(), [index](const CHumanPlayer& player) {
            return player.GetCountry().GetIndex() == index;
        });
        if (played)
            continue;
        SetController(index, CONTROLLER_AI);
        const CCountry* country = GetCountry(index);
        LOG(LOG_CATEGORY_ERROR) << "Human controller set for "
                                     << (country != nullptr ? CountryName(country->GetTag()) : std::to_string(index))
                                     << ", human does not exist. AI takes over" << std::endl;
    }
}

std::int32_t CGameState::MixAISeed(std::int32_t aiSeed, int countryIndex, std::int32_t hours, int site)
{
    std::uint64_t value = Mix64(static_cast<std::uint32_t>(aiSeed));
    value = Mix64(value ^ static_cast<std::uint32_t>(countryIndex));
    value = Mix64(value ^ static_cast<std::uint32_t>(hours));
    value = Mix64(value ^ static_cast<std::uint32_t>(site));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

CMersenneTwister& CGameState::GetAIRandom(int countryIndex, int site)
{
    const std::int32_t hours = m_Date.GetHours();
    const std::size_t slot = static_cast<std::size_t>(countryIndex) * AI_SITE_COUNT + static_cast<std::size_t>(site);
    if (countryIndex < 0 || site < 0 || site >= AI_SITE_COUNT || slot >= m_AIStreams.size())
    {
        // No stream of its own: a fresh one per call, still the same on every machine.
        thread_local CMersenneTwister stray;
        stray.Seed(MixAISeed(m_AISeed, countryIndex, hours, site));
        return stray;
    }
    SAIStream& stream = m_AIStreams[slot];
    if (!stream.m_Seeded || stream.m_Hours != hours)
    {
        stream.m_Generator.Seed(MixAISeed(m_AISeed, countryIndex, hours, site));
        stream.m_Hours = hours;
        stream.m_Seeded = true;
    }
    return stream.m_Generator;
}

std::vector<int> CGameState::GetAIStreamProgress() const
{
    std::vector<int> progress;
    const std::int32_t hours = m_Date.GetHours();
    for (std::size_t slot = 0; slot < m_AIStreams.size(); ++slot)
    {
        const SAIStream& stream = m_AIStreams[slot];
        const std::int64_t draws = stream.m_Seeded && stream.m_Hours == hours ? stream.m_Generator.GetDrawsSinceSeed() : 0;
        if (draws > 0 && draws <= INT32_MAX)
            progress.insert(progress.end(), {static_cast<int>(slot), static_cast<int>(draws)});
    }
    return progress;
}

void CGameState::RestoreAIStreamProgress(const std::vector<int>& progress)
{
    const std::int32_t hours = m_Date.GetHours();
    for (std::size_t i = 0; i + 1 < progress.size(); i += 2)
    {
        const int slot = progress[i];
        const int draws = progress[i + 1];
        if (slot < 0 || static_cast<std::size_t>(slot) >= m_AIStreams.size() || draws <= 0)
            continue;
        SAIStream& stream = m_AIStreams[static_cast<std::size_t>(slot)];
        stream.m_Generator.Seed(MixAISeed(m_AISeed, slot / AI_SITE_COUNT, hours, slot % AI_SITE_COUNT));
        stream.m_Generator.Advance(draws);
        stream.m_Hours = hours;
        stream.m_Seeded = true;
    }
}

bool CGameState::ReadGamePlaySettingsFile(const std::string& modName)
{
    std::string path;
    if (!CGamePlaySettings::GetFilePath(modName, path))
        return false;
    if (!CFile::Exists(path))
        return true;
    const bool read = ReadPersistentFile(path, *this);
    m_PresetAISeed = m_AISeed;
    return read;
}

bool CGameState::SetSelectionGroups(const SSelectionGroupBlock& groups, int countryIndex)
{
    return m_SelectionGroups.SetSelectionGroups(groups, countryIndex);
}

int CGameState::FindSelectionGroup(const CID& unit, const CCountryTag& country) const
{
    return m_SelectionGroups.FindSelectionGroup(unit, country);
}

void CGameState::AddAlliedObjective(int province, int setter, int ally)
{
    if (m_AlliedObjectives.AddAlliedObjective(province, setter, ally))
        RefreshAlliedObjectiveMarker(province);
}

void CGameState::RemoveAlliedObjective(int province, int setter, int ally)
{
    if (m_AlliedObjectives.RemoveAlliedObjective(province, setter, ally))
        RefreshAlliedObjectiveMarker(province);
}

void CGameState::ClearAlliedObjectivesOf(int country)
{
    for (const int province : m_AlliedObjectives.ClearAlliedObjectivesOf(country))
        RefreshAlliedObjectiveMarker(province);
}

namespace
{
const SAlliedObjective* FindAlliedObjective(const CAlliedObjectiveList& list, int province)
{
    for (const SAlliedObjective& objective : list)
        if (objective.m_Province == province)
            return &objective;
    return nullptr;
}
} // namespace

// The local player's own mark shows its flag (mode 2, or 3 when allies
// asked too); else the mark one ally set shows that ally's flag (mode 0),
// several allies' the lowest index's (mode 1).
void CGameState::RefreshAlliedObjectiveMarker(int province)
{
    // Only an in-game view shows markers.
    const CCurrentGameState* current = CCurrentGameState::Peek();
    CPlayerScreen* view = current != nullptr ? current->GetInGameIdler() : nullptr;
    CProvince* place = GetProvince(province);
    if (view == nullptr || place == nullptr)
        return;
    const int local = GetLocalCountryIndex();
    const SAlliedObjective* own = FindAlliedObjective(m_AlliedObjectives.GetAlliedObjectivesSet(local), province);
    const SAlliedObjective* asked = FindAlliedObjective(m_AlliedObjectives.GetAlliedObjectivesReceived(local), province);
    const std::size_t setters = asked != nullptr ? asked->m_Countries.size() : 0;
    if (own != nullptr)
        view->ShowAlliedObjectiveMarker(*place, local, setters == 0 ? 2 : 3);
    else if (setters > 0)
        view->ShowAlliedObjectiveMarker(*place, *std::min_element(asked->m_Countries.begin(), asked->m_Countries.end()),
                                        setters > 1 ? 1 : 0);
    else
        view->HideAlliedObjectiveMarker(*place);
}

void CGameState::RefreshAlliedObjectiveMarkers()
{
    const CCurrentGameState* current = CCurrentGameState::Peek();
    if (current == nullptr || current->GetInGameIdler() == nullptr)
        return;
    for (std::size_t id = 1; id < m_Provinces.size(); ++id)
        RefreshAlliedObjectiveMarker(static_cast<int>(id));
}

namespace
{
// The countries and provinces of the game as the access update asks of them.
class CGameResourceWorld final : public CResourceAccessWorld
{
public:
    explicit CGameResourceWorld(const std::vector<CCountry*>& countries) : m_Countries(countries) {}

    int GetCountryCount() const override { return static_cast<int>(m_Countries.size()); }
    bool OwnsProvinces(int country) const override
    {
        const CCountry* found = Find(country);
        return found != nullptr && !found->GetOwnedProvinces().IsEmpty();
    }
    bool CanUseStrategicResourcesOf(int country, int controller) const override
    {
        const CCountry* user = Find(country);
        const CCountry* holder = Find(controller);
        return user != nullptr && holder != nullptr && user->CanUseStrategicResourcesOf(*holder);
    }
    SProvinceFigures GetFigures(const CProvince& province) const override
    {
        const CModifier& modifier = province.GetModifier();
        SProvinceFigures figures;
        figures.m_Infrastructure = modifier.GetValue(MODIFIER_INFRASTRUCTURE);
        figures.m_LocalInfrastructure = modifier.GetValue(MODIFIER_LOCAL_INFRASTRUCTURE);
        figures.m_GlobalInfrastructure = modifier.GetValue(MODIFIER_GLOBAL_INFRASTRUCTURE);
        figures.m_Efficiency = modifier.GetValue(MODIFIER_STRATEGIC_RESOURCE_EFFICIENCY);
        figures.m_Weight = ResourceWeight(province);
        return figures;
    }
    std::int64_t GetAccessLevel(int country, int resource) const override
    {
        const CCountry* found = Find(country);
        if (found == nullptr || resource < 0 || static_cast<std::size_t>(resource) >= found->GetStrategicResources().size())
            return 0;
        return found->GetStrategicResources()[static_cast<std::size_t>(resource)];
    }
    void SetAccessLevel(int country, int resource, std::int64_t level) override
    {
        if (CCountry* found = Find(country))
            found->SetStrategicResourceLevel(resource, static_cast<int>(std::min<std::int64_t>(level, std::numeric_limits<int>::max())));
    }

private:
    CCountry* Find(int index) const
    {
        return index > 0 && static_cast<std::size_t>(index) < m_Countries.size() ? m_Countries[static_cast<std::size_t>(index)]
                                                                                 : nullptr;
    }
    // The level of the province's infrastructure building times the
    // building's value per level.
    static int ResourceWeight(const CProvince& province)
    {
        for (const std::unique_ptr<CProvinceBuilding>& building : province.GetBuildings())
            if (building != nullptr && building->GetType().GetModifierDefinition().GetIndex() == MODIFIER_INFRASTRUCTURE)
                return static_cast<int>(std::clamp<std::int64_t>(
                    std::int64_t{building->GetCurrentSize().GetRaw()} * building->GetType().GetValue().GetRaw() / 1000, 0,
                    std::numeric_limits<int>::max()));
        return 0;
    }

    const std::vector<CCountry*>& m_Countries;
};
} // namespace

void CGameState::UpdateStrategicResourceAccess()
{
    CGameResourceWorld world(m_Countries);
    m_StrategicResourceAccess.UpdateStrategicResourceAccess(world, GetLocalCountryIndex());
}

void CGameState::RebuildStrategicResources(bool updateAccess)
{
    m_StrategicResourceAccess.RebuildStrategicResourceProvinces(m_Provinces);
    // The daily update's own condition: a scenario without strategic
    // resources gives no access.
    if (m_Scenario != nullptr && !m_Scenario->AreStrategicResourcesEnabled())
        return;
    if (updateAccess)
    {
        UpdateStrategicResourceAccess();
        return;
    }
    CGameResourceWorld world(m_Countries);
    m_StrategicResourceAccess.ListLocalResourceProvinces(world, GetLocalCountryIndex());
}

void CGameState::QueueProvinceUpdate(int province)
{
    if (province > 0 || province == ALL_PROVINCES)
        m_ProvinceUpdates.push_back(province);
}

CID CGameState::MakeConvoyId()
{
    const CID id(CONVOY_ID_TYPE, static_cast<std::uint32_t>(m_ConvoyCounter));
    if (m_ConvoyCounter < std::numeric_limits<std::int32_t>::max())
        ++m_ConvoyCounter;
    return id;
}

CFaction& CGameState::FindFactionByName(const std::string& name) const
{
    for (CFaction* faction : m_Factions)
        if (faction->GetName() == name)
            return *faction;
    return CNullFaction::GetInstance();
}

void CGameState::SetLedgerSlot(int slot, const std::string& name, bool flag)
{
    if (slot < 0 || slot >= LEDGER_SLOT_COUNT)
        return;
    m_LedgerNames[static_cast<std::size_t>(slot)] = name;
    m_LedgerFlags[static_cast<std::size_t>(slot)] = flag ? 1 : 0;
}

std::string CGameState::GetLedgerSlotName(int slot) const
{
    if (slot < 0 || slot >= LEDGER_SLOT_COUNT)
        return std::string();
    return m_LedgerNames[static_cast<std::size_t>(slot)];
}

bool CGameState::GetLedgerSlotFlag(int slot) const
{
    return slot >= 0 && slot < LEDGER_SLOT_COUNT && m_LedgerFlags[static_cast<std::size_t>(slot)] != 0;
}
