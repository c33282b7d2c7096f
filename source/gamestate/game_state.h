#pragma once
// The game state: the root that owns or indexes the running world. It holds
// the provinces and countries by index, the date and the speed, the human
// players and the controller of each country, the computer opponents, the
// game-play settings and the per-game records: selection groups, trait
// filters, statistics series, allied objectives and strategic resource
// access.

#include "core/list.h"
#include "diplomacy/diplomacy.h"
#include "gamestate/allied_objectives.h"
#include "gamestate/convoy_list_marks.h"
#include "gamestate/event_records.h"
#include "gamestate/game_play_settings.h"
#include "gamestate/graph_statistics.h"
#include "gamestate/human_player.h"
#include "gamestate/pass_outbox.h"
#include "gamestate/intel_sources.h"
#include "gamestate/radar_coverage.h"
#include "gamestate/selection_groups.h"
#include "gamestate/step_watch.h"
#include "gamestate/strategic_resource_access.h"
#include "gamestate/supply_network.h"
#include "gamestate/trait_filters.h"
#include "gamestate/unit_removal_queue.h"
#include "map/weather_manager.h"
#include "messagehandler/invasion_tracker.h"
#include "maths/mersenne_twister.h"
#include "persistence/country_tag.h"
#include "maths/fixed_point.h"
#include "persistence/id.h"
#include "persistence/persistent.h"
#include "rules/date.h"
#include "rules/flags.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct SReservedIds;
struct SStateHashScratch;
class CBackgroundHourHash;
class CBattlePlanStore;
class CByteBuffer;
class CCombatManager;
class CCountry;
class CFaction;
class CGoodsPool;
class CVictoryConditionManager;
class COrvAI;
class COrvAIRecord;
class CProvince;
class IEnterGameProgress;
class CRebelFaction;
class CRebelType;
class CScenario;
class CStratWarfareStatistics;
class CUndeclaredWar;
class CWar;
class CShip;
class CSubUnit;
class CUnit;

class CGameState : public CPersistent
{
public:
    static constexpr int SLOWEST_SPEED = 0;
    static constexpr int FASTEST_SPEED = 4;
    // Who controls a country.
    enum EController : int
    {
        CONTROLLER_AI = 0,
        CONTROLLER_LOCAL_HUMAN = 1,
        CONTROLLER_REMOTE_HUMAN = 2,
    };
    // The province update list's entry that asks for every province.
    static constexpr int ALL_PROVINCES = -1;
    // Checksum entries: the random generator's draw count and its seed.
    static constexpr int CHECKSUM_RANDOM_COUNT = 0;
    static constexpr int CHECKSUM_RANDOM_SEED = 1;
    // The places that draw from a country's AI stream, each its own stream.
    enum EAIRandomSite : int
    {
        AI_SITE_TRADE = 0,
        AI_SITE_PASS = 1,
        AI_SITE_MAIN = 2,
        AI_SITE_COUNT = 3,
    };
    static constexpr int LEDGER_SLOT_COUNT = 26;
    // Convoy identities are of this type.
    static constexpr std::uint32_t CONVOY_ID_TYPE = 42;

    CGameState();
    CGameState(const CGameState&) = delete;
    CGameState& operator=(const CGameState&) = delete;
    // Deletes the AI objects.
    ~CGameState() override;

    // The length of the countries vector, the null country included.
    virtual int GetCountryCount() const { return static_cast<int>(m_Countries.size()); }

    // Once, after the databases and the map are loaded: the factions, the
    // map's provinces and the database's countries, a reset, the region
    // colours and the game-play presets of the data root or of the mod.
    // False, logged, when the colours or the presets could not be read.
    bool SetUpAtStart(const std::string& modName);
    // Takes the provinces (not owned), attaching each to the game.
    void SetProvinces(const std::vector<CProvince*>& provinces);
    // Takes the countries (not owned) and sizes every per-country table.
    void SetCountries(const std::vector<CCountry*>& countries);
    // Empties the game, in an order that later members keep: run at start-up,
    // before every new game and at the start of every load. The human
    // players, the date and the settings stay.
    void Reset();

    const std::vector<CProvince*>& GetProvinces() const { return m_Provinces; }
    const std::vector<CCountry*>& GetCountries() const { return m_Countries; }
    // Null outside the vectors.
    CProvince* GetProvince(int id) const;
    CCountry* GetCountry(int index) const;

    const COrvDate& GetDate() const { return m_Date; }
    void SetDate(const COrvDate& date) { m_Date = date; }
    int GetSpeed() const { return m_Speed; }
    // Clamped to the five speeds.
    void SetSpeed(int speed);
    float GetClockAccumulator() const { return m_ClockAccumulator; }
    void SetClockAccumulator(float seconds) { m_ClockAccumulator = seconds; }

    std::vector<int>& GetChecksums() { return m_Checksums; }
    const std::vector<int>& GetChecksums() const { return m_Checksums; }
    // Stores the random generator's draw count and seed in their entries.
    void SetRandomChecksums(int count, int seed);

    // Human players, newest first.
    const std::vector<CHumanPlayer>& GetHumanPlayers() const { return m_Players; }
    std::vector<CHumanPlayer>& GetHumanPlayers() { return m_Players; }
    void AddHumanPlayer(const CHumanPlayer& player);
    // Removes the player of the id; false when there is none.
    bool RemoveHumanPlayer(int id);
    // The player of the id, or the null player (id -1), which must not be changed.
    CHumanPlayer& FindHumanPlayer(int id);
    // The player of the local session's id, or the null player.
    CHumanPlayer& GetLocalHumanPlayer();
    const CHumanPlayer& GetNullPlayer() const { return m_NullPlayer; }
    bool HavePlayersChanged() const { return m_PlayersChanged; }
    void SetPlayersChanged(bool changed) { m_PlayersChanged = changed; }
    // No human players, every country the computer's and no local country.
    void ResetPlayers();

    // The controller of the country index; the computer for any index outside the table.
    int GetController(int countryIndex) const;
    void SetController(int countryIndex, int controller);
    // Every index with an entry, the null country's (0) included.
    int GetControllerCount() const { return static_cast<int>(m_Controllers.size()); }

    const CCountryTag& GetLocalTag() const { return m_LocalTag; }
    void SetLocalTag(const CCountryTag& tag) { m_LocalTag = tag; }
    // The country the last read saved game names as its player's (that
    // machine's own choice, kept apart from the shared game); none before a
    // read or for a save without it.
    const CCountryTag& GetSavedPlayer() const { return m_SavedPlayer; }

    // The computer opponents: when the in-game view is built, an AI for every
    // country the computer runs (on the machine that keeps time) and one for
    // the local player's own country, which serves the player only.
    void StartAI();
    // The computer runs the country; the time keeper makes its AI when it has none.
    void AITakeOver(const CCountryTag& tag, int index);
    // A human takes the country (local: this machine's player); the time
    // keeper deletes its AI.
    void TurnOffAI(bool local, const CCountryTag& tag, int index);
    // A human-controlled country whose human is not among the players goes
    // back to the computer.
    void ValidateHumanControllers();
    const std::vector<COrvAI*>& GetAIs() const { return m_AIs; }
    // The first AI of the country index, or null.
    COrvAI* FindAI(int index) const;
    // The commands that waited to run when the loaded game was saved (the
    // computer's answers to the last hour's events, among others): the
    // machine that keeps time posts them once, in their order, before the
    // first frame, so that they run where the saving game ran them.
    void PostSavedCommands();
    std::size_t GetSavedCommandCount() const { return m_SavedCommands.size(); }

    // The seed every AI stream derives from: the last set-seed command's, or
    // `ai_seed` of a save or the presets. A reset goes back to the presets'
    // (0 without), so that no game's seed outlives it.
    std::int32_t GetAISeed() const { return m_AISeed; }
    void SetAISeed(std::int32_t seed) { m_AISeed = seed; }
    // The country's stream at the site, seeded afresh at its first draw in a
    // game hour from the AI seed, the index, the hour and the site, so that
    // its draws depend neither on the thread nor on the order of countries.
    // Each country's streams are drawn by one thread at a time.
    CMersenneTwister& GetAIRandom(int countryIndex, int site);
    // The seed of a stream: a fixed 64-bit mix of the four values.
    static std::int32_t MixAISeed(std::int32_t aiSeed, int countryIndex, std::int32_t hours, int site);
    // The streams of this hour drawn from so far, as slot and draw pairs: a
    // save made between the tick and the computer's pass keeps them.
    std::vector<int> GetAIStreamProgress() const;
    void RestoreAIStreamProgress(const std::vector<int>& progress);

    CGamePlaySettings& GetGamePlaySettings() { return m_GamePlaySettings; }
    const CGamePlaySettings& GetGamePlaySettings() const { return m_GamePlaySettings; }
    // Reads gameplaysettings.txt (the mod's copy when a mod is named) through
    // the game state's own reader, so that it may preset any top-level key of
    // a saved game. A missing file is no error; false when the mod's name is
    // no plain folder name or the file has errors.
    bool ReadGamePlaySettingsFile(const std::string& modName);
    // One top-level key of a saved game or of the presets file (see the
    // saved game's members below).
    bool ReadMember(CReader& reader, int token) override;

    CSelectionGroupTable& GetSelectionGroups() { return m_SelectionGroups; }
    const CSelectionGroupTable& GetSelectionGroups() const { return m_SelectionGroups; }
    bool SetSelectionGroups(const SSelectionGroupBlock& groups, int countryIndex);
    int FindSelectionGroup(const CID& unit, const CCountryTag& country) const;
    // The warning of enemy landings for this machine's player.
    CInvasionTracker& GetInvasionTracker() { return m_InvasionTracker; }
    CTraitFilters& GetTraitFilters() { return m_TraitFilters; }
    const CTraitFilters& GetTraitFilters() const { return m_TraitFilters; }
    void StoreTraitFilter(int kind, const CTraitFlags& flags) { m_TraitFilters.StoreTraitFilter(kind, flags); }
    void RestoreTraitFilter(CTraitFlags& flags, int kind) const { m_TraitFilters.RestoreTraitFilter(flags, kind); }

    CGraphStatistics& GetIncomeStatistics() { return *m_IncomeStatistics; }
    CGraphStatistics& GetNationSizeStatistics() { return *m_NationSizeStatistics; }
    CGraphStatistics& GetInflationStatistics() { return *m_InflationStatistics; }
    // What their wars cost the human players' countries, per enemy.
    CStratWarfareStatistics& GetStratWarfareStatistics() { return *m_StratWarfare; }
    const CStratWarfareStatistics& GetStratWarfareStatistics() const { return *m_StratWarfare; }

    // Every country's battle plans, changed only by the plan commands.
    CBattlePlanStore& GetBattlePlans() { return *m_BattlePlans; }
    const CBattlePlanStore& GetBattlePlans() const { return *m_BattlePlans; }

    CAlliedObjectives& GetAlliedObjectives() { return m_AlliedObjectives; }
    const CAlliedObjectives& GetAlliedObjectives() const { return m_AlliedObjectives; }
    // The marks change, then the markers of their provinces (with the in-game view).
    void AddAlliedObjective(int province, int setter, int ally);
    void RemoveAlliedObjective(int province, int setter, int ally);
    void ClearAlliedObjectivesOf(int country);
    // The province's allied-objective marker on the local player's map.
    void RefreshAlliedObjectiveMarker(int province);
    void RefreshAlliedObjectiveMarkers();
    CStrategicResourceAccess& GetStrategicResourceAccess() { return m_StrategicResourceAccess; }
    const CStrategicResourceAccess& GetStrategicResourceAccess() const { return m_StrategicResourceAccess; }
    // Raises every country's access level of each strategic resource to what
    // the resource provinces it may draw on give (the daily update's step).
    void UpdateStrategicResourceAccess();
    // The strategic resource lists from the provinces; where strategic
    // resources are in play, with updateAccess the countries' access too,
    // else only the local country's provinces with every level kept.
    void RebuildStrategicResources(bool updateAccess = true);

    const std::vector<int>& GetProvinceUpdates() const { return m_ProvinceUpdates; }
    // Ids above 0 and ALL_PROVINCES are queued, each time asked; others ignored.
    void QueueProvinceUpdate(int province);

    // A new convoy identity of type 42 with the convoy counter's number.
    CID MakeConvoyId();
    // The convoy, rebel and theatre counters; the unit counter is the units'.
    std::int32_t GetConvoyCounter() const { return m_ConvoyCounter; }
    void SetConvoyCounter(std::int32_t counter) { m_ConvoyCounter = counter; }
    std::int32_t GetRebelCounter() const { return m_RebelCounter; }
    void SetRebelCounter(std::int32_t counter) { m_RebelCounter = counter; }
    std::int32_t GetTheatreCounter() const { return m_TheatreCounter; }
    void SetTheatreCounter(std::int32_t counter) { m_TheatreCounter = counter; }

    // Rebel factions, owned, in list order.
    const std::vector<std::unique_ptr<CRebelFaction>>& GetRebelFactions() const { return m_RebelFactions; }
    // A new identity of type 39 with the rebel counter's number; the null
    // identity (logged) once the counter reached its end.
    CID MakeRebelId();
    // A new rising's faction with its first army: null without type or
    // province or identity. An independence type that finds no country for
    // the province (and no tag given) gives way to the chosen type.
    CRebelFaction* CreateRebelFaction(const CRebelType* type, CProvince* province, int regiments, bool useTag,
                                      const CCountryTag& tag);
    // The faction a new rising of the type in the province joins, or null.
    CRebelFaction* FindRebelFaction(const CProvince& province, const CRebelType& type) const;
    // The first faction holding the province or with a unit standing in it.
    CRebelFaction* FindRebelFactionOfProvince(int provinceId) const;
    CRebelFaction* FindRebelFactionOfUnit(const CUnit& unit) const;
    // Null when none has the identity.
    CRebelFaction* FindRebelFactionById(const CID& id) const;
    // Takes ownership and appends; used by the loader and by tests.
    CRebelFaction& AddRebelFaction(std::unique_ptr<CRebelFaction> faction);
    // Each faction's daily pass in list order; a faction that ended is ended
    // (its units removed, its provinces handed back) and deleted.
    void UpdateRebelFactionsDaily();
    void UpdateRebelFactionsMonthly();
    // The rebel_faction blocks, in list order.
    void WriteRebelFactions(CWriter& writer) const;
    // Reads one block; false (nothing registered or listed) when it names
    // no type, no home province or a province outside the map.
    bool ReadRebelFaction(CReader& reader);
    // Frees the factions without ending them: the world they held is being
    // reset or replaced.
    void ClearRebelFactions();

    // The factions in play, one per valid ideology group (not owned).
    const std::vector<CFaction*>& GetFactions() const { return m_Factions; }
    // A state built by hand rather than set up at the start takes them here.
    void SetFactions(std::vector<CFaction*> factions) { m_Factions = std::move(factions); }
    // The faction of exactly that name, else the null faction.
    CFaction& FindFactionByName(const std::string& name) const;
    CFlags& GetGlobalFlags() { return m_GlobalFlags; }
    const CFlags& GetGlobalFlags() const { return m_GlobalFlags; }
    // Slots 0 to 25; others are ignored (an empty name answered).
    void SetLedgerSlot(int slot, const std::string& name, bool flag);
    std::string GetLedgerSlotName(int slot) const;
    bool GetLedgerSlotFlag(int slot) const;

    bool IsSupplyDirty() const { return m_SupplyDirty; }
    void SetSupplyDirty(bool dirty) { m_SupplyDirty = dirty; }
    // The supply network (supply_network.cpp): the distances rebuilt from
    // the sources (clearing the dirty flag), the provinces sorted farthest
    // first (recomputing dirty distances first; the farthest province past
    // the cap chooses its source again), and the day's flow.
    void RecomputeSupplyDistances();
    // The distances laid again when a source changed since: a save does not
    // carry them and a loaded game lays them afresh, so every hour and the
    // start of play end with them laid.
    void SettleSupplyDistances();
    void RefreshSupplyOrder();
    // With fresh inputs false the flow reuses the units' needs, costs and
    // capitals gathered by the last distribution, which nothing between the
    // two may have changed (the settling passes of a new game).
    void DistributeSupplies(bool freshInputs = true);
    const CSupplyNetwork& GetSupplyNetwork() const { return m_SupplyNetwork; }
    // Every province's supply source, by province id.
    std::vector<int> GetSupplySources() const;
    // Start of play, after the area groups chose their sources: a loaded
    // game whose save holds sources takes them back; otherwise every
    // province without a source chooses one, and a day without one is
    // counted only in a new game. Then the distances.
    void SetUpSupplyNetwork(const std::vector<int>& savedSources);
    // The game was read from a save since the last reset, rather than made
    // from the history: taking it up primes no weather and counts no day
    // without supply.
    bool IsLoadedGame() const { return m_LoadedGame; }
    // Reading a save sets it; a new game clears it.
    void SetLoadedGame(bool loaded) { m_LoadedGame = loaded; }
    bool IsOutOfSyncNoticed() const { return m_OutOfSyncNoticed; }
    void SetOutOfSyncNoticed(bool noticed) { m_OutOfSyncNoticed = noticed; }
    bool IsAIPassDone() const { return m_AIPassDone; }
    void SetAIPassDone(bool done) { m_AIPassDone = done; }
    bool IsDeletingUnit() const { return m_DeletingUnit; }
    bool IsMultiplayer() const { return m_Multiplayer; }
    void SetMultiplayer(bool multiplayer) { m_Multiplayer = multiplayer; }
    // Null when none is in play.
    CScenario* GetScenario() const { return m_Scenario; }
    bool IsStagedSetup() const { return m_StagedSetup; }
    void SetStagedSetup(bool staged) { m_StagedSetup = staged; }
    // Set while the start-up pass runs the first day: a new convoy is
    // manned at once.
    bool IsConvoySetupPass() const { return m_ConvoySetupPass; }
    void SetConvoySetupPass(bool on) { m_ConvoySetupPass = on; }
    int GetYearsRecorded() const { return m_YearsRecorded; }

    // Diplomacy and wars: the relations between countries, the active and
    // previous wars and the undeclared wars, each owned here.
    CDiplomacy& GetDiplomacy() { return m_Diplomacy; }
    const CDiplomacy& GetDiplomacy() const { return m_Diplomacy; }
    const CList<CWar*>& GetActiveWars() const { return m_ActiveWars; }
    const CList<CWar*>& GetPreviousWars() const { return m_PreviousWars; }
    const CList<CUndeclaredWar*>& GetUndeclaredWars() const { return m_UndeclaredWars; }
    // The lists take the wars over.
    void AddActiveWar(CWar* war) { m_ActiveWars.AddTail(war); }
    void AddPreviousWar(CWar* war) { m_PreviousWars.AddTail(war); }
    void AddUndeclaredWar(CUndeclaredWar* war) { m_UndeclaredWars.AddTail(war); }
    // Takes the war out of whichever list holds it; the caller owns it then.
    void RemoveWar(CWar* war);
    // Takes the undeclared war out of the list; the caller owns it then.
    void RemoveUndeclaredWar(CUndeclaredWar* war) { m_UndeclaredWars.RemoveValue(war); }
    // An active or previous war has exactly that name.
    bool HasWarNamed(const std::string& name) const;
    // Every country without provinces, unless it is a government in exile,
    // leaves the active wars on both sides and its faction (with its
    // modifiers and faction rules recomputed). Run when a game is taken up.
    void RemoveDeadCountries();
    // Every active war that no attacker and defender fight any more moves to
    // the previous wars, its remaining sides leaving it; run daily, after the
    // day's peaces and events.
    void EndUnfoughtWars();
    // The saved blocks: "diplomacy"; then one "active_war", "previous_war"
    // and "undeclared_war" block per war, in list order.
    void WriteDiplomacy(CWriter& writer) const;
    void WriteWars(CWriter& writer) const;
    void WriteWaitingCommands(CWriter& writer) const;
    // The keys of those blocks; false for any other key.
    bool ReadDiplomacyMember(CReader& reader, int token);
    // Game time: the clock, the hourly tick and the hour's, day's, month's
    // and year's updates with their parallel passes, unit removal and the
    // intelligence of provinces (game_clock.cpp, hourly_update.cpp,
    // daily_update.cpp, province_intel.cpp).

    // Real seconds per game hour, by speed.
    static constexpr std::array<double, FASTEST_SPEED + 1> SECONDS_PER_HOUR = {5.0, 2.0, 1.0, 0.5, 0.0001};
    // The intel level at which everything about a province is known.
    static constexpr int FULL_INTEL = 9;
    // The "threads=" setting: 0 while absent. It caps the task scheduler's
    // worker threads; with 1 every pass is a single chunk run in index order.
    static void SetThreadSetting(int threads);
    static int GetThreadSetting();
    // Whether work handed to the worker threads runs beside this one: not
    // with the setting 1 or a scheduler of one thread.
    static bool HasWorkerThreads();
    // The grain of a pass over count elements: count (one chunk) with the
    // setting 1, else count / parts, at least 1.
    static unsigned GetPassGrain(unsigned count, unsigned parts);
    // Set while the daily pass over the countries runs on the worker
    // threads; the steps that must run serially assert it is clear.
    static bool IsInCountryPass();
    // The countries [first, last) whose AI trade runs at the hour of the day:
    // one twenty-fourth of them each hour, hour 23 taking the remainder.
    static std::pair<int, int> GetAITradeRange(int countryCount, int hour);

    // The frame's real seconds: on the machine that keeps time, enough of
    // them post one hourly tick command (at most one per frame).
    void AdvanceClock(float seconds);
    // One game hour, executed by the tick command on every machine, given
    // the checksums of the keeper of time.
    void HourlyTick(const std::vector<int>& checksums);
    bool IsInTick() const { return m_InTick; }
    // The checksum list from the random generator's draw count and seed:
    // emptied and refilled, or the two entries overwritten.
    void RefreshChecksums();
    void SyncChecksumsWithRandom();
    // A cheap 64-bit hash of what the hours change, compared between thread
    // counts and, later, between machines.
    std::uint64_t GetStateHash() const;
    // The same, filling the caller's lists: a worker thread's own.
    std::uint64_t GetStateHash(SStateHashScratch& scratch) const;
    // The hourly hashes of this machine and of the keeper of time; a hash
    // still being taken is waited for first.
    CStepWatch& GetStepWatch()
    {
        SettleHourHash();
        return m_StepWatch;
    }
    // Lets the hash of each hour's end be taken on the workers while what
    // follows the tick only reads the game, until the next computer's pass
    // has ticked or anything else asks for it or may change the game. Only
    // a runner that changes the game by commands and ticks alone, and
    // never by hand, turns it on. A world of fewer provinces than
    // `leastProvinces` hashes quicker than a worker is woken for it, and
    // keeps the hash in the tick.
    static constexpr unsigned HOUR_HASH_BACKGROUND_LEAST_PROVINCES = 1024;
    void SetHourHashInBackground(bool allowed, unsigned leastProvinces = HOUR_HASH_BACKGROUND_LEAST_PROVINCES);
    // Waits for the hash of the hour's end, if it is still being taken, and
    // records it. Every command and tick does so before it runs.
    void SettleHourHash();
    // The keeper's latest hash, carried by its tick: recorded, and compared
    // with this machine's own for that hour. A difference puts this machine
    // out of step: logged, and the out-of-sync notice once per game.
    void TakeKeepersHash(const std::optional<SHourHash>& hash);
    // A machine's latest hash, carried by its ping, compared with the
    // keeper's for its hour (see CStepWatch). On a difference every machine
    // logs it and writes its desync dump; the keeper of time then sends the
    // machine away.
    void TakePingHash(int machineId, const std::optional<SHourHash>& hash);
    // The game as every machine holds it at this point of the command
    // stream: the saved game without the commands that this machine's
    // session still holds, which differ from machine to machine and reach
    // a machine that takes the game up through the stream.
    void WriteSharedGameInto(CByteBuffer& buffer, bool binary) const;
    // While the shared game is written, what only this machine's player has
    // (the local country's slider locks) stays out: no country is the local
    // player's.
    bool IsWritingSharedGame() const { return m_WritingSharedGame; }

    void HourlyUpdate();
    // The computer opponents' hour, once per game hour from the frame loop:
    // every AI ticks in parallel, then their subscription changes apply and
    // the commands they made are posted, both in country order. The first
    // call after a load first runs one tick of every AI serially, in country
    // order, from the main site of its stream.
    // With times, the seconds of the ticks and of the flush are added to them
    // (benchmarks).
    struct SAIPassTimes
    {
        double m_Ticks = 0.0;
        double m_Flush = 0.0;
    };
    void RunAIPass(SAIPassTimes* times = nullptr);
    // A multiplayer game's start of play, on every machine before its first
    // hour: every computer-run country attaches its units to their
    // headquarters and takes one tick, serially in country order.
    void RunStartOfPlayAIStep();
    bool IsAISerialTickPending() const { return m_AISerialTickPending; }
    // The provinces' and owner areas' convoy lists, in country and convoy
    // order; only the lists whose convoys, routes or areas moved are built.
    void RebuildConvoyLists();
    // The next rebuild builds every list.
    void ForgetConvoyLists() { m_ConvoyListMarks.Forget(); }
    // Every owner area's naval-base port and air base lists, ordered by the
    // values the ports and bases have now.
    void SettleBaseLists();
    void DailyUpdate();
    // The daily step of every unit of the country, in list order.
    void UpdateUnitsDaily(CCountry& country);
    // Every country's day statistics and derived lists, in parallel.
    void RunPreDailyCountryPass();
    void MonthlyUpdate();
    void YearlyUpdate();
    // Every building type's count of provinces holding it.
    void CountBuildings();
    // The hour of the day and the month index published for the province pass.
    int GetPassHour() const { return m_PassHour; }
    int GetPassMonth() const { return m_PassMonth; }
    const std::vector<CUnit*>& GetUnitPassList() const { return m_UnitPassList; }

    // Safe on worker threads: the unit is destroyed by the tick on the main
    // thread after the passes.
    void QueueUnitForRemoval(const CUnit& unit);
    // Main thread, outside the passes.
    bool IsUnitQueuedForRemoval(const CUnit& unit) const;
    // Detaches the unit from everything that refers to it and deletes it
    // (unit_removal.cpp): unless keepOfficers its officers are lost; the
    // armies it carries are destroyed with it, or left where they stand.
    void DestroyUnit(CUnit& unit, bool keepOfficers, bool destroyCarried);
    // Keeps a lost ship (its air groups choose new bases); deletes any other
    // sub-unit.
    void AddSunkShip(std::unique_ptr<CSubUnit> subUnit);
    const std::vector<std::unique_ptr<CShip>>& GetSunkShips() const { return m_SunkShips; }
    // Logs the data that contradict each other: industry above the
    // building's maximum, naval bases without a port, occupation without
    // war, alliances and vassals at war. Nothing is corrected.
    void CheckConsistency() const;

    void UpdateIntel();
    void UpdateQueuedProvinceIntel();
    // Every country's relations and pacts, then the intelligence.
    void RefreshIntel();
    // Puts the scenario in play (null: the whole world) and loads its
    // victory conditions, or the faction aims when the last one leaves.
    void SetScenario(CScenario* scenario);
    // The country is the local player's, of its real faction, or its ally.
    bool SharesViewWithLocalPlayer(int countryIndex) const;
    // Saved games and the history of a new game.
    // The top-level keys of a saved game in their fixed order.
    void WriteMembers(CWriter& writer) const override;
    // Resets the game and reads a saved game. False, with the reason, on any
    // error: a reader error, an id, index or count out of range, an exception.
    // What was read stays: LoadSavedGame is the safe road.
    bool ReadSavedGame(CReader& reader, std::string& error);
    // Reads a saved game from the file system: a file that starts with the
    // binary form of `date =` is binary, any other text. A failed load leaves
    // the game as it was and answers false with the reason.
    bool LoadSavedGame(const std::string& path, std::string& error);
    // The same from bytes in memory, as a saved game sent by the host.
    bool LoadSavedGameBytes(const std::vector<std::uint8_t>& bytes, const std::string& name, std::string& error);
    // The same over a buffer read in place, which is left as it was.
    bool LoadSavedGameBytes(CByteBuffer& bytes, const std::string& name, std::string& error)
    {
        return LoadSavedGameBuffer(bytes, name, error);
    }
    // The saved game in text or binary form.
    std::vector<std::uint8_t> WriteSavedGame(bool binary) const;
    // Writes the saved game to a file of the write folder through a temporary
    // file renamed over the old one; false, the old file kept, on failure.
    bool SaveGame(const std::string& path, bool binary) const;
    // A partial dump for the console: the counters and every country's block,
    // to "logs/" + name + ".log". False when the name is no plain file name
    // or the file cannot be written.
    bool WriteDetailedLog(const std::string& name) const;
    // The name of the scenario read from a save, until the scenario is set in play.
    const std::string& GetScenarioName() const { return m_ScenarioName; }
    // True only while a saved game's keys are read: what the save brings
    // back (a country's timed modifiers, say) is not made again by the
    // objects that are attached as they are read.
    bool IsReadingSave() const { return m_ReadingSave; }
    // Whether the last load was refused because the file holds no game: no
    // date, no country or no province.
    bool WasLastLoadNoGame() const { return m_LastLoadNoGame; }
    const COrvDate& GetStartDate() const { return m_StartDate; }
    // A new game from history: reset, the history cleared and loaded, the
    // date set to the defines' start date, all undated entries applied and
    // then every entry up to the start date.
    void ResetForNewGame();

    // Taking up a game, new or loaded (enter_game.cpp): what the in-game
    // shell's construction and entry derive from the world before play:
    // the owner areas and both kinds of area group, every access group's
    // supply source, every province's season and night, and then the running
    // flag that lets the province and country steps run, in the phases that
    // the progress, when given, is told of as each ends.
    void EnterGame(IEnterGameProgress* progress = nullptr);
    // A game started from history, not yet taken up.
    bool IsNewGame() const { return m_NewGame; }
    // The fog of war: on in a new game state; while off every province in
    // play shows everything to the local player. Part of the game, so that
    // every machine of a session agrees.
    bool IsFogOfWar() const { return m_FogOfWar; }
    void SetFogOfWar(bool on) { m_FogOfWar = on; }

    // The weather fronts and the low-pressure zones' timers, saved as `weather`.
    CWeatherManager& GetWeatherManager() { return m_WeatherManager; }
    const CWeatherManager& GetWeatherManager() const { return m_WeatherManager; }
    // After a saved game is read, when it is taken up: the weather manager's
    // constants and the provinces its fronts cover. The steps of the other
    // subsystems join here with them.
    void RefreshAfterLoad();
    // A new game's economy before its first hour (starting_economy.cpp): the
    // supply flow run once per day of the longest supply chain (one day in a
    // tutorial or in arcade play), the countries' convoys carrying their
    // cargo, their units drawing, and their stockpiles restored after each
    // day; the automatic convoys made on the second day, the transport pool
    // of a country without transports set to half its IC unless kept; the
    // units still unsupplied stocked from their stockpiles; then one daily,
    // monthly and hourly update. Null countries means every country.
    void SettleStartingEconomy(const std::vector<CCountry*>* countries, bool keepTransports);
    // The settling without the closing updates; answers the days run.
    int SettleStartingSupplies(const std::vector<CCountry*>* countries, bool keepTransports);

    // Events (game_state_events.cpp): the fired-once table, the candidate
    // lists and the pending choices, saved with the game and hashed. The
    // daily poll and the monthly rebuild are the event manager's.
    CEventRecords& GetEventRecords() { return m_EventRecords; }
    const CEventRecords& GetEventRecords() const { return m_EventRecords; }
    // The fired-once table's entry of the event, or null when it never fired.
    const CID* FindFiredEvent(const CID& event) const { return m_EventRecords.FindFired(event); }
    // The daily update's event step and the monthly update's.
    void PollEvents();
    void UpdateEventsMonthly();
    // After a saved game is read: a save without candidate lists has them
    // rebuilt with seed 0, drawing nothing.
    void RestoreEventCandidates();

    // The losses of the last battle of each kind that ended with a winner,
    // the winner's and the loser's, for the conditions; 0 in a new game.
    enum ELastBattleFigure
    {
        LAST_LAND_WINNER_LOSSES,
        LAST_LAND_LOSER_LOSSES,
        LAST_AIR_WINNER_LOSSES,
        LAST_AIR_LOSER_LOSSES,
        LAST_NAVAL_WINNER_LOSSES,
        LAST_NAVAL_LOSER_LOSSES,
        LAST_BATTLE_FIGURE_COUNT
    };
    // The battles, their history and the arrival handling; saved as "combat".
    CCombatManager& GetCombatManager() { return *m_Combat; }
    const CCombatManager& GetCombatManager() const { return *m_Combat; }

    // The factions' victory conditions; saved as "victory_conditions".
    CVictoryConditionManager& GetVictoryConditions() { return *m_VictoryConditions; }
    const CVictoryConditionManager& GetVictoryConditions() const { return *m_VictoryConditions; }
    // The day's check of the conditions; a faction that wins is announced.
    void UpdateVictoryConditions();
    // Forgets the conditions and whether the game was won.
    void ClearVictoryConditions();
    // The faction aims file with the counts of the defines.
    void ReadFactionAims();
    // The conditions of the scenario's own file (the faction aims when it
    // names none that can be read), with the scenario's counts where it
    // gives them and the defines' otherwise.
    void ReadScenarioVictoryConditions(const CScenario& scenario);
    // The start of a new game: the primary conditions and random others,
    // drawn from the game's seed and the date, become the chosen ones.
    void ChooseVictoryConditions();

    int GetLastBattleFigure(int which) const { return m_LastBattleFigures[static_cast<std::size_t>(which)]; }
    void SetLastBattleFigure(int which, int value) { m_LastBattleFigures[static_cast<std::size_t>(which)] = value; }
    // The last pride of a fleet sunk and the ship that sank it, by name, for
    // the texts of the on-actions the sinking fires; empty until one sinks.
    void SetSunkPride(const std::string& pride, const std::string& sinker);
    const std::string& GetSunkPrideName() const { return m_SunkPrideName; }
    const std::string& GetPrideSinkerName() const { return m_PrideSinkerName; }

protected:
    // The shell shows the end of the game; without one, a log line names
    // the winner.
    virtual void AnnounceVictory(const CFaction& faction);
    // The subclass's running flag, set when a game is taken up.
    virtual void SetRunningFlag(bool) {}
    // The subclass's reset step 1 and start-up step 2 (its loading flag).
    virtual void ClearLoadingFlag() {}
    virtual void ClearViewFlags() {}
    // Events are not polled and the AI does not run while a tutorial runs.
    virtual bool IsTutorialRunning() const { return false; }
    // The subclass's loading flag, set while a saved game is read.
    virtual void SetLoadingFlag() {}
    virtual bool IsLoadingFlagSet() const { return false; }

private:
    // The loads and the save above, over a buffer that is read or filled in
    // place: a saved game is not copied on its way.
    bool LoadSavedGameBuffer(CByteBuffer& buffer, const std::string& name, std::string& error);
    // What a reset changes and a save does not carry, kept across a failed
    // load (saved_game.cpp).
    struct SUnsavedState;
    void WriteSavedGameInto(CByteBuffer& buffer, bool binary) const;
    void ResetPerCountryTables();
    // The numbers of conditions to choose and to win of the defines.
    void SetDefinedVictoryCounts();
    void ReadTopLevel(CReader& reader);
    // What a save must hold and the last one read lacks, as "date" or
    // "countries"; empty when it holds all. Countries and provinces are
    // asked for when the game has them.
    std::string GetMissingWorldParts() const;
    // The shared generator from the words read, else by replaying the seed
    // and draw count read; a count too large to replay fails the load.
    void RestoreGlobalRandom();
    void DeleteAIs();
    // The records of the AIs (of the waiting ones while no AI runs), in
    // country order. Only a game of one machine writes them: a multiplayer
    // game saves alike on every machine and a joining machine receives no
    // AI, since the AIs stay with the machine that keeps time.
    void WriteAIRecords(CWriter& writer) const;
    // The record of the country's AI from the save, handed over; null for none.
    std::unique_ptr<COrvAIRecord> TakeAIRecord(const CCountryTag& tag);
    // Deletes the relations; deletes the wars, with unlink after emptying
    // every undeclared war (the countries may be gone when the state dies).
    void ClearDiplomacy();
    void ClearWars(bool unlink);
    COrvAI* MakeAI(const CCountryTag& tag, int index);

    // Game time's own steps.
    struct SIntelScratch
    {
        // A province of the game, in play; and a land province.
        bool m_InPlay = false;
        bool m_LandInPlay = false;
        bool m_ControllerShares = false;
        int m_Controller = 0;
        CFixedPoint m_Encryption;
        // The owners of the units in a land province in play, in list order,
        // the controller and repeats of the owner before dropped: whom the
        // units show the province's neighbours to.
        std::vector<int> m_UnitOwners;
        // Back to the defaults, the list keeping its room.
        void Clear()
        {
            m_InPlay = false;
            m_LandInPlay = false;
            m_ControllerShares = false;
            m_Controller = 0;
            m_Encryption = CFixedPoint();
            m_UnitOwners.clear();
        }
    };
    // What an intelligence update reads of each country, taken once at its
    // start: nothing it does changes them.
    struct SIntelCountry
    {
        bool m_SharesView = false;
        std::int64_t m_Decryption = 0;
        std::int64_t m_Encryption = 0;
        std::int64_t m_LandBoost = 0;
        std::int64_t m_NavalBoost = 0;
        std::vector<int> m_Partners;
    };
    bool CheckSynchronisation(const std::vector<int>& received);
    // The out-of-sync dialog and the pause, once per game.
    void ShowOutOfSyncNotice();
    // The hash at the end of the hour, this machine's and, on the keeper of
    // time, the keeper's.
    void RecordHourHash();
    void RecordOwnHash(const SHourHash& hash);
    void HandleDesyncs(const std::vector<SDesync>& desyncs);
    void WriteDesyncDump(const SDesync& desync);
    void DrainRemovalQueue();
    // A new game's first day and its economy settling, with every new convoy
    // manned at once; the provinces' intelligence made again before the day.
    void RunStartupDay();
    void ResetProvinceIntel();
    // The take-up's parts: the areas, supply network and modifiers (answers
    // which countries kept their saved modifier), the countries, and the
    // start of play.
    std::vector<char> PrepareWorldForPlay();
    void PrepareCountriesForPlay(const std::vector<char>& restored);
    // A scenario's countries are those of its list: every other country is
    // marked out of play, and the take-up prepares none of them.
    void MarkCountriesOutOfScenario();
    void StartPlay();
    // One settling day of the listed countries (starting_economy.cpp).
    void RunSettlingPass(const std::vector<CCountry*>& countries, int pass, bool keepTransports,
                         std::vector<CGoodsPool>& working);
    void TakeOfficers(const CUnit& unit);
    void DeselectDestroyedUnit(CUnit& unit);
    void WriteSunkShips(CWriter& writer) const;
    // Every identity range that a construction of a country keeps, in
    // country and list order.
    void ForEachReservedRange(const std::function<void(const SReservedIds&)>& visit) const;
    void RaiseCountersOverReservedIds() const;
    // False when an entry names no country; the entry is skipped.
    bool ReadSunkShips(CReader& reader);
    void UpdateUnitIntelLevels();
    void PrepareUnitHourIntents();
    void RunQueuedAIPass(const std::vector<COrvAI*>& ais);
    void OrderCountriesHeaviestFirst();
    void RunCountryPasses();
    void RunAITradePass();
    void ScanProvinceHours();
    void RunProvinceHourlySteps();
    void RunProvinceDailySteps();
    void AcceptTutorialOffers();
    void ClearConvoyLists(bool provinces, bool areas);
    void FillConvoyLists(bool provinces, bool areas);
    void ClearProvinceIntel(unsigned index);
    void RaiseControlledProvincesIntel();
    void RunProvinceIntelPass(CProvince& province);
    // Whether the province pass raises the province whole for the country
    // as its controller.
    bool IsRaisedForControllerByPass(const CProvince& province, int country) const;
    void TakeNeighbourIntel(CProvince& province, unsigned index);
    void RaiseIntel(CProvince& province, int country, int level, bool display);
    void RaiseIntelWithPartners(CProvince& province, int country, int level, bool display);
    // The owners whose units raise the province, in list order (each unit of
    // the controller, of no country or, with dedupe, of the owner just before
    // passed over), go to owners when it is given.
    void ApplyUnitIntel(CProvince& province, int controller, bool dedupe, std::vector<int>* owners = nullptr);
    void PrepareIntelCountries();
    // From the table PrepareIntelCountries made; nothing for an index of no country.
    bool SharesIntelView(int country) const;
    const std::vector<int>& GetIntelPartners(int country) const;
    std::int64_t GetIntelDecryption(int country) const;
    int GetLocalCountryIndex() const;
    bool IsInPlay(const CProvince& province) const;
    int CountryIndexOf(const CCountryTag& tag) const;

    struct SAIStream
    {
        CMersenneTwister m_Generator;
        std::int32_t m_Hours = 0;
        bool m_Seeded = false;
    };

    std::vector<CHumanPlayer> m_Players;
    CHumanPlayer m_NullPlayer;
    bool m_PlayersChanged = false;
    CFlags m_GlobalFlags;
    CStrategicResourceAccess m_StrategicResourceAccess;
    std::vector<COrvAI*> m_AIs;
    // The AIs' records a loaded game read, waiting for StartAI to hand each
    // to its country's new AI (and written again if a save comes first).
    std::vector<std::unique_ptr<COrvAIRecord>> m_AIRecords;
    std::int32_t m_AISeed = 0;
    std::int32_t m_PresetAISeed = 0;
    std::vector<SAIStream> m_AIStreams;
    bool m_SupplyDirty = false;
    CConvoyListMarks m_ConvoyListMarks;
    std::vector<CProvince*> m_Provinces;
    CSupplyNetwork m_SupplyNetwork;
    bool m_LoadedGame = false;
    CAlliedObjectives m_AlliedObjectives;
    std::vector<CCountry*> m_Countries;
    std::vector<int> m_Controllers;
    COrvDate m_Date;
    float m_ClockAccumulator = 0.0f;
    int m_Speed = SLOWEST_SPEED;
    CCountryTag m_LocalTag;
    CCountryTag m_SavedPlayer;
    bool m_DeletingUnit = false;
    std::vector<int> m_Checksums;
    // The list a save held, taken up at the end of its load when it has its
    // two entries.
    std::vector<int> m_SavedChecksums;
    bool m_AIPassDone = false;
    // The AIs of a loaded game owe their first, serial tick.
    bool m_AISerialTickPending = false;
    std::unique_ptr<CGraphStatistics> m_IncomeStatistics;
    std::unique_ptr<CGraphStatistics> m_NationSizeStatistics;
    std::unique_ptr<CGraphStatistics> m_InflationStatistics;
    std::unique_ptr<CBattlePlanStore> m_BattlePlans;
    std::unique_ptr<CStratWarfareStatistics> m_StratWarfare;
    int m_YearsRecorded = 0;
    bool m_OutOfSyncNoticed = false;
    CGamePlaySettings m_GamePlaySettings;
    std::array<std::string, LEDGER_SLOT_COUNT> m_LedgerNames;
    std::array<int, LEDGER_SLOT_COUNT> m_LedgerFlags{};
    std::vector<CFaction*> m_Factions;
    std::vector<std::unique_ptr<CRebelFaction>> m_RebelFactions;
    bool m_Multiplayer = false;
    CStepWatch m_StepWatch;
    bool m_HourHashInBackground = false;
    unsigned m_HourHashBackgroundLeastProvinces = HOUR_HASH_BACKGROUND_LEAST_PROVINCES;
    std::unique_ptr<CBackgroundHourHash> m_BackgroundHourHash;
    // Set while the shared game is written.
    mutable bool m_WritingSharedGame = false;
    std::vector<int> m_ProvinceUpdates;
    // The queue a save holds, which replaces what reading queued.
    std::optional<std::vector<int>> m_SavedProvinceUpdates;
    CScenario* m_Scenario = nullptr;
    std::string m_ScenarioName;
    bool m_StagedSetup = false;
    bool m_ConvoySetupPass = false;
    CSelectionGroupTable m_SelectionGroups;
    CTraitFilters m_TraitFilters;
    CInvasionTracker m_InvasionTracker;
    std::int32_t m_ConvoyCounter = 1;
    std::int32_t m_RebelCounter = 1;
    std::int32_t m_TheatreCounter = 1;
    CDiplomacy m_Diplomacy;
    CList<CWar*> m_ActiveWars;
    CList<CWar*> m_PreviousWars;
    CList<CUndeclaredWar*> m_UndeclaredWars;

    // Game time.
    bool m_InTick = false;
    int m_PassHour = 0;
    int m_PassMonth = 0;
    std::vector<CUnit*> m_UnitPassList;
    // The units of the hour's intent pass, kept for the capacity.
    std::vector<CUnit*> m_IntentUnits;
    // The hourly scan's answer per province index (CProvince::EHourlyWork bits).
    std::vector<std::uint8_t> m_ProvinceHourlyWork;
    std::vector<CCountryTag> m_ProvinceHandOverTakers;
    // Where the scan found victory points to add: who holds them and how
    // many, so that the walk adds them without reading the province again.
    struct SHeldVictoryPoints
    {
        CCountry* m_Holder = nullptr;
        int m_Points = 0;
    };
    std::vector<SHeldVictoryPoints> m_ProvinceVictoryPoints;
    // The day's local and total suppression per province index, found
    // before the provinces' day.
    std::vector<CFixedPoint> m_LocalSuppression;
    std::vector<CFixedPoint> m_TotalSuppression;
    CPassOutbox m_UnitOutbox;
    CPassOutbox m_CountryOutbox;
    CPassOutbox m_AIOutbox;
    // The weights and order of the passes that start their heaviest
    // elements first (RunQueuedPass), kept for the capacity.
    std::vector<std::size_t> m_PassWeights;
    std::vector<unsigned> m_PassOrder;
    CUnitRemovalQueue m_RemovalQueue;
    std::vector<std::unique_ptr<CShip>> m_SunkShips;
    std::array<int, LAST_BATTLE_FIGURE_COUNT> m_LastBattleFigures{};
    std::string m_SunkPrideName;
    std::string m_PrideSinkerName;
    std::unique_ptr<CCombatManager> m_Combat;
    std::unique_ptr<CVictoryConditionManager> m_VictoryConditions;
    std::vector<SIntelScratch> m_IntelScratch;
    std::vector<SIntelCountry> m_IntelCountries;
    // By country: the controlled provinces the province pass does not raise for it.
    std::vector<std::vector<CProvince*>> m_IntelStrays;
    // Of each province, what the index of neighbour intelligence is made from.
    std::vector<CIntelSources::SLandEntry> m_IntelLand;
    CIntelSources m_IntelSources;
    // Found again by every full intelligence update, before its province pass.
    CRadarCoverage m_RadarCoverage;
    // Reading a saved game: the first fault found, and the start date read.
    std::string m_LoadError;
    // The shared generator's words as the save gave them; without them its
    // seed and draw count are replayed.
    std::optional<CMersenneTwister> m_ReadRandom;
    // The streams of the saved hour that its tick had drawn from, as slot and
    // draw pairs, taken up once the load has its date.
    std::vector<int> m_ReadAIStreams;
    COrvDate m_StartDate;
    CCommandList m_SavedCommands;
    bool m_ReadingSave = false;
    // What the last save read held of a world: its date, a country, a province.
    bool m_ReadDate = false;
    bool m_ReadCountry = false;
    bool m_ReadProvince = false;
    bool m_LastLoadNoGame = false;
    // Set by ResetForNewGame, cleared by a reset or a load: the game taken up
    // next starts from history and its countries are prepared for play.
    bool m_NewGame = false;
    bool m_FogOfWar = true;
    CEventRecords m_EventRecords;
    CWeatherManager m_WeatherManager;
};
