// Taking up a game, new or loaded: the state that is derived from the world
// rather than saved, built in the order the in-game shell's construction and
// entry fix, before the first hour runs.

#include "gamestate/game_state.h"

#include "gamestate/enter_game_progress.h"

#include "ai/ai_strategy.h"
#include "combat/combat_manager.h"
#include "gamestate/game_unit_owners.h"
#include "gamestate/strat_warfare_statistics.h"
#include "diplomacy/war.h"
#include "units/unit_owners.h"
#include "country/country.h"
#include "country/country_database.h"
#include "country/country_game_state.h"
#include "map/area_group.h"
#include "map/map.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "platform/log.h"
#include "rules/game_state_access.h"
#include "rules/directory_settings.h"
#include "rules/scenario.h"
#include "stagedsetup/staged_setup_manager.h"
#include "units/owned_units.h"
#include "units/theatre.h"
#include "units/unit.h"

#include <vector>

namespace
{
constexpr const char* STAGED_SETUP_SETTINGS_FILE = "/cgm_settings.txt";

// Below this infrastructure a land province is a poor place to start in.
constexpr std::int32_t LEAST_STARTING_INFRASTRUCTURE_RAW = 200;

// The units of a new game stand where their orders of battle put them; the
// infrastructure there is known once the game is ready to be played.
void WarnOfUnitsOnPoorRoads(const std::vector<CCountry*>& countries)
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return;
    for (const CCountry* country : countries)
    {
        if (country == nullptr)
            continue;
        for (const auto& unit : country->GetUnits().GetUnits())
        {
            const CProvince* province = unit->GetLocation();
            if (province != nullptr && !map->IsSea(province->GetProvinceID()) &&
                province->GetInfrastructure().GetRaw() < LEAST_STARTING_INFRASTRUCTURE_RAW)
                LOG(LOG_CATEGORY_GAME) << unit->GetName() << " has been placed in " << province->GetProvinceID()
                                       << " at start, but that has less than 20% infra." << std::endl;
        }
    }
}

// A country whose modifier came from the save keeps it; a loaded game keeps
// the neutrality the running game last worked out, which its threats have
// moved away from since.
void PrepareCountryForPlay(CCountry& country, bool restored, bool loaded)
{
    if (!restored)
        country.UpdateModifiers();
    // A loaded game goes on with the day's leadership the running game had:
    // its provinces and modifiers have moved since the day began.
    if (!(loaded && country.TakeSavedLeadership()))
        country.RecalculateLeadership();
    country.RecalculateMaxManpower();
    country.RecalculateFreeManpower();
    // The faction's rules, the war status (a loaded game keeps its
    // mobilisation and the dates of its last wars) and the neutrality left
    // after the highest threat.
    country.UpdateRulesFromFaction();
    country.UpdateWarStatus(true, GetCountryGameState().IsReadingSave());
    if (!loaded)
        country.UpdateEffectiveNeutrality();
}

// Fleets and air units read before the countries knew their bases choose
// them now, as a loaded game's units do when they are read.
// Every country's live strategy, in index order.
void RecalculateStrategies(const std::vector<CCountry*>& countries)
{
    for (CCountry* country : countries)
        if (country != nullptr)
            country->GetAIStrategy().Recalculate();
}

// A new game's theatres are built as play starts, in index order; a loaded
// game brings its own and rebuilds only their owner-area lists, which the
// save leaves out, and keeps any rebuild it had due for its next hour.
void StartTheatres(const std::vector<CCountry*>& countries, bool loaded)
{
    for (CCountry* country : countries)
    {
        if (country == nullptr)
            continue;
        CAIStrategy& strategy = country->GetAIStrategy();
        if (!loaded)
        {
            strategy.UpdateTheatres(true);
            continue;
        }
        for (const std::unique_ptr<CTheatre>& theatre : strategy.GetTheatres())
            theatre->RebuildAreas();
    }
}

void RestoreProvinceTheatres(const std::vector<CProvince*>& provinces)
{
    for (CProvince* province : provinces)
        if (province != nullptr)
            province->RestoreSavedTheatre();
}

void ValidateNavalAndAirBases(const std::vector<CCountry*>& countries)
{
    for (CCountry* country : countries)
        if (country != nullptr)
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
                if (!unit->IsLand())
                    unit->ValidateBase();
}
} // namespace

void CGameState::EnterGame(IEnterGameProgress* progress)
{
    const auto done = [progress](EEnterGamePhase phase) {
        if (progress != nullptr)
            progress->OnEnterGamePhaseDone(phase);
    };
    const bool newGame = m_NewGame;
    // What is built below asks for intelligence updates; a loaded game keeps
    // the requests the running game had instead.
    const std::vector<int> savedUpdates = m_ProvinceUpdates;
    const std::vector<char> restored = PrepareWorldForPlay();
    PrepareCountriesForPlay(restored);
    done(EEnterGamePhase::Countries);

    m_PassHour = m_Date.GetHour();
    m_PassMonth = m_Date.GetMonthOfYear();
    for (CProvince* province : m_Provinces)
        if (province != nullptr)
            province->UpdateNight();
    done(EEnterGamePhase::Provinces);

    // The derived lists and the pacts' balances, weighed while the game is
    // not yet running; a saved game brings the lists and balances the running
    // game had, which the next day weighs again.
    for (CCountry* country : m_Countries)
        if (country != nullptr && !country->HasSavedLists())
            country->RefreshRelations();
    done(EEnterGamePhase::InformationCaches);

    SettleSupplyDistances();
    done(EEnterGamePhase::Supply);

    // A new game's weather runs some hours ahead on every machine (not in the
    // tutorial, whose weather is set); a loaded game goes on with the weather
    // and fronts it saved. The start-up day runs before the game does: what
    // only a running game does (risings, attrition, surplus convoys removed)
    // waits for the first hour. Its fleets and air units draw from the bases
    // they choose.
    if (m_LoadedGame)
        RefreshAfterLoad();
    else
    {
        m_WeatherManager.Prime(!IsTutorialRunning());
        done(EEnterGamePhase::Weather);
        if (newGame)
        {
            ValidateNavalAndAirBases(m_Countries);
            RunStartupDay();
        }
        done(EEnterGamePhase::IntelSetup);
    }
    StartPlay();
    // A new game's war-loss sets for the countries humans play. A loaded
    // game keeps the sets it saved until its first hour checks the players,
    // as the game that saved it does: a joining machine's list of players
    // may already hold changes the saving machine's hour has not seen yet.
    if (!m_LoadedGame)
        m_StratWarfare->CheckPlayer(*this);
    done(EEnterGamePhase::WorldReady);

    // A new game starts from the levels the world as it stands gives, as the
    // day's update finds them; a loaded game keeps the levels it saved.
    if (!m_LoadedGame)
        UpdateIntel();
    // What the local player sees of each unit, as the end of every hour
    // finds it: the player's own units can be picked on the map from the
    // first paused frame on.
    UpdateUnitIntelLevels();
    SettleSupplyDistances();
    // The data that contradict each other are logged as the view is entered.
    CheckConsistency();
    if (newGame)
        WarnOfUnitsOnPoorRoads(m_Countries);
    if (m_LoadedGame)
        m_ProvinceUpdates = savedUpdates;
    // The read save is taken up: from here on a loaded game runs as the
    // running game did (its slider changes allocate points, among others).
    ClearLoadingFlag();
    // A new game of a staged-setup bookmark passes its stages before the
    // clock runs, on every machine alike.
    CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
    setup.SetActive(newGame && m_StagedSetup);
    if (setup.IsActive())
        setup.Start(CDirectorySettings::Get().GetFilePath(DIRECTORY_CGM, STAGED_SETUP_SETTINGS_FILE));
    done(EEnterGamePhase::IntelUpdate);
}

std::vector<char> CGameState::PrepareWorldForPlay()
{
    // The history is moved to the date before this, for a new game, by
    // ResetForNewGame; the provinces' latitude joins here with the climate.
    SetCurrentGameDate(m_Date);
    MarkCountriesOutOfScenario();
    if (m_LoadedGame)
        RestoreProvinceTheatres(m_Provinces);
    else
        // The wars of the history act from the start of play.
        for (CWar* war : m_ActiveWars)
            if (war != nullptr)
                war->SetActionDate(m_Date);
    for (CProvince* province : m_Provinces)
        if (province != nullptr)
            province->UpdateSeason();

    // The battles answer the units' questions and handle their arrivals,
    // unless other owners were installed (tests install their own).
    if (AreUnitOwnersInert())
        SetUnitOwners(&GetGameUnitOwners());
    // The groups' choices below overwrite what a save held.
    const std::vector<int> savedSources = m_LoadedGame ? GetSupplySources() : std::vector<int>();
    BuildOwnerAreas();
    // A loaded game keeps the capitals the running game had: one lost within
    // the day is chosen again at the next day's start, in both alike.
    for (CCountry* country : m_Countries)
        if (country != nullptr && country->IsInPlay() && !m_LoadedGame)
            country->CheckCapital();
    RebuildAreaGroups();
    // The supply source is chosen again once every group exists, as the
    // shell's entry does.
    for (CAreaGroup* group : GetAccessAreaGroupList())
        ChooseAccessGroupSupplySource(*group);
    // A loaded game goes on with the sums the running game last made: they
    // were made from sources that have moved since, so summing them again
    // here would differ. An older save without them has them summed.
    std::vector<char> restored(m_Countries.size(), 0);
    if (m_LoadedGame)
        for (std::size_t i = 0; i < m_Countries.size(); ++i)
            restored[i] = m_Countries[i] != nullptr && m_Countries[i]->TakeSavedModifier() ? 1 : 0;
    // The modifiers read the areas and the acting capitals; the blockade
    // reads the modifiers' ports and the share reads the blockades.
    for (CProvince* province : m_Provinces)
        if (province != nullptr && !(m_LoadedGame && province->TakeSavedModifier()))
            province->UpdateStaticModifiers();
    // The modifiers just taken listed the radars with the controllers; a
    // save names who holds each, a station taken back in peace staying with
    // its captor as in the running game.
    for (CCountry* country : m_Countries)
        if (country != nullptr)
            country->TakeSavedRadarProvinces();
    // A loaded game keeps the blockades the running game last found.
    for (CProvince* province : m_Provinces)
        if (province != nullptr && !m_LoadedGame)
            province->UpdatePortBlockade();
    // Derived state that ownership changes keep up to date, for every
    // country, in play or not: a loaded game must find what the running game
    // had, which its save holds.
    for (CCountry* country : m_Countries)
        if (country != nullptr && !(m_LoadedGame && country->TakeSavedBlockadedPortShare()))
            country->UpdateBlockadedPortShare();
    // Provinces whose group chose no source search their own, unless the
    // save holds them; the network is then laid from the sources.
    SetUpSupplyNetwork(savedSources);
    // The resource lists follow the provinces' resources, which the history
    // of a new game has changed since its last reset. A loaded game keeps the
    // access levels the running game reached in its last daily update: the
    // world has moved since, and counting again would raise them early.
    RebuildStrategicResources(!m_LoadedGame);
    return restored;
}

void CGameState::PrepareCountriesForPlay(const std::vector<char>& restored)
{
    // A game from history brings every country to a playable state, in index
    // order; the order of battle was read by the new game's set-up.
    const bool newGame = m_NewGame;
    if (m_NewGame)
        for (CCountry* country : m_Countries)
            if (country != nullptr && country->GetTag().IsValid() && country->IsInPlay())
            {
                country->PrepareLawsAndResearch();
                country->PrepareForNewGame();
            }
    m_NewGame = false;
    // A new game's units stand in the order of their identities. A loaded
    // game keeps the order the running game had: every hour walks the units
    // in it.
    if (newGame)
        for (CCountry* country : m_Countries)
            if (country != nullptr)
                country->SortUnits();
    // The rebels the scenario's history placed rise once, in province order;
    // province 0 is no province of the map.
    if (newGame)
        for (std::size_t id = 1; id < m_Provinces.size(); ++id)
            if (m_Provinces[id] != nullptr)
                m_Provinces[id]->SetUpInitialRebels();
    // The triggered modifiers in force came with the save's modifier; an
    // older save has them found again, without telling the player of those
    // that were in force already.
    for (std::size_t i = 0; i < m_Countries.size(); ++i)
        if (CCountry* country = m_Countries[i]; country != nullptr && country->IsInPlay() &&
                                                 !country->GetTag().IsRebel() && country->Exists() && restored[i] == 0)
            country->UpdateTriggeredModifiers(!m_LoadedGame);

    // Countries the history left without land leave their wars and
    // factions. A loaded game keeps them as the running game had them, so
    // that it goes on exactly as that game would.
    if (newGame)
        RemoveDeadCountries();
    // The countries' preparation, in index order: the modifier after the
    // capital check, then the manpower figures that read it. Country 0 is in
    // no save: a loaded game works its figures out as a new game does. A new
    // game's sliders and start experience read the modifier and war status
    // just worked out; country 0 keeps the reset's sliders, which a loaded
    // game finds too.
    for (std::size_t i = 0; i < m_Countries.size(); ++i)
        if (CCountry* country = m_Countries[i]; country != nullptr && country->IsInPlay())
        {
            PrepareCountryForPlay(*country, restored[i] != 0, m_LoadedGame && i > 0);
            if (newGame && country->GetTag().IsValid())
            {
                country->SetStartingProductionShares();
                country->GiveSubUnitsStartExperience();
            }
        }
    for (CCountry* country : m_Countries)
        if (country != nullptr)
            country->StartDistributionSettings();
}

void CGameState::MarkCountriesOutOfScenario()
{
    if (m_Scenario == nullptr)
        return;
    for (CCountry* country : m_Countries)
        if (country != nullptr && !m_Scenario->GetCountries().Contains(country->GetTag()))
            country->SetInPlay(false);
}

// The game runs from here: the steps that only a running game takes, then
// the countries' lists, bases, strategies and theatres once more for what
// changed since.
void CGameState::StartPlay()
{
    SetRunningFlag(true);
    for (CCountry* country : m_Countries)
        if (country != nullptr && !country->HasSavedLists())
            country->RefreshRelations();
    ValidateNavalAndAirBases(m_Countries);
    // A new game's strategies are computed as play starts; a loaded game
    // keeps those it saved, as the running game had them.
    if (!m_LoadedGame)
        RecalculateStrategies(m_Countries);
    StartTheatres(m_Countries, m_LoadedGame);
}

void CGameState::RunStartupDay()
{
    SetConvoySetupPass(true);
    ResetProvinceIntel();
    DailyUpdate();
    DrainRemovalQueue();
    SettleStartingEconomy(nullptr, false);
    SetConvoySetupPass(false);
}

void CGameState::ResetProvinceIntel()
{
    constexpr int FULL_INTEL = 9;
    const int countryCount = CCountryDataBase::GetInstance().GetCountryCount();
    for (CProvince* province : m_Provinces)
        if (province != nullptr)
        {
            province->InitialiseIntelLevels(countryCount);
            province->FillIntelLevels(m_FogOfWar ? 0 : FULL_INTEL);
        }
}

void CGameState::RefreshAfterLoad()
{
    m_WeatherManager.RefreshAfterLoad();
    // The ports' and areas' convoy lists, as the end of the saved hour left
    // them: the computer's pass before the next hour reads them.
    RebuildConvoyLists();
    // The undergrounds as the provinces hold them, in province-id order, as
    // every machine of the game keeps them.
    for (CCountry* country : m_Countries)
        if (country != nullptr)
            country->RebuildUndergrounds();
    // The units' access flags are not saved: they are taken again from the
    // countries' access, as the running game set them in its last pass.
    for (CCountry* country : m_Countries)
        if (country != nullptr)
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
                if (const CProvince* location = unit->GetLocation())
                    unit->SetOutsideAccess(!country->GetTag().IsRebel() && !country->CanEnterProvince(*location, false));
}

const char* GetEnterGamePhaseText(EEnterGamePhase phase)
{
    switch (phase)
    {
    case EEnterGamePhase::Countries: return "Countries initialized<";
    case EEnterGamePhase::Provinces: return "provinces initialised<";
    case EEnterGamePhase::InformationCaches: return "information caches setup<";
    case EEnterGamePhase::Supply: return "supply logic defined<";
    case EEnterGamePhase::Weather: return " processed weather <";
    case EEnterGamePhase::IntelSetup: return " processed intel setup <";
    case EEnterGamePhase::WorldReady: return nullptr;
    case EEnterGamePhase::IntelUpdate: return " intel update<";
    }
    return nullptr;
}
