// Taking up a game on the tiny generated world, new and loaded, through a
// table of cases: the phases reported, the weather run ahead or not, the
// countries a scenario leaves out of play (kept so over a save), a new
// game's production sliders from the consumer-goods demand, the start
// experience of sub-units without any, and the convoys made during the
// start-up day manned at once while those made afterwards start empty; and a
// new game and its save taken up alike.

#include "gamestate/current_game_state.h"
#include "gamestate/enter_game_progress.h"

#include "commands/command_registry.h"
#include "country/convoy.h"
#include "country/country.h"
#include "country/distribution_setting.h"
#include "gamestate/new_game.h"
#include "gamestate/simulation_steps.h"
#include "map/building.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "map/unit_base_province.h"
#include "map/weather.h"
#include "map/weather_front.h"
#include "map/weather_manager.h"
#include "maths/mersenne_twister.h"
#include "maths/state_hash.h"
#include "persistence/id_registry.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "rules/scenario.h"
#include "rules/static_modifier.h"
#include "tools/worldgen/loaded_world_fixture.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/unit.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using EPhase = EEnterGamePhase;

const std::vector<EPhase> NEW_GAME_PHASES = {EPhase::Countries, EPhase::Provinces, EPhase::InformationCaches,
                                             EPhase::Supply,    EPhase::Weather,   EPhase::IntelSetup,
                                             EPhase::WorldReady, EPhase::IntelUpdate};
const std::vector<EPhase> LOADED_GAME_PHASES = {EPhase::Countries, EPhase::Provinces,  EPhase::InformationCaches,
                                                EPhase::Supply,    EPhase::WorldReady, EPhase::IntelUpdate};

// The weather that running it ahead moves: the fronts and every province's
// weather but its temperature, which the take-up sets in any case.
std::string WeatherState()
{
    std::ostringstream out;
    const CCurrentGameState& state = CCurrentGameState::Get();
    for (const auto& front : state.GetWeatherManager().GetFronts())
    {
        out << (front->GetHome() != nullptr ? front->GetHome()->GetProvinceID() : -1) << ':';
        for (const CProvince* province : front->GetProvinces())
            out << province->GetProvinceID() << ',';
        out << ';';
    }
    for (const CProvince* province : state.GetProvinces())
        if (province != nullptr && province->GetProvinceID() > 0)
        {
            const CWeather& weather = province->GetWeather();
            out << weather.GetHumidity().GetRaw() << ' ' << weather.GetPressure().GetRaw() << ' '
                << weather.GetWindSpeed().GetRaw() << ' ' << weather.GetPrecipitation().GetRaw() << ';';
        }
    return out.str();
}

using TShares = std::map<const CCountry*, std::vector<std::int64_t>>;
using TExperience = std::map<const CSubUnit*, std::int64_t>;

TShares Shares()
{
    TShares shares;
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
        if (country != nullptr)
            for (int slider = 0; slider < PRODUCTION_SLIDER_COUNT; ++slider)
                shares[country].push_back(country->GetProductionSlider(slider).GetShare().GetRaw());
    return shares;
}

TExperience Experience()
{
    TExperience experience;
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
        if (country != nullptr)
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
                for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
                    experience[subUnit.get()] = subUnit->GetRawExperience().GetRaw();
    return experience;
}

// What the take-up reports, with the state at the end of the countries'
// preparation and around the weather run ahead.
class CTakeUpRecorder : public IEnterGameProgress
{
public:
    void OnEnterGamePhaseDone(EEnterGamePhase phase) override
    {
        m_Phases.push_back(phase);
        if (phase == EPhase::Countries)
        {
            m_Shares = Shares();
            m_Experience = Experience();
            for (const CCountry* country : CCurrentGameState::Get().GetCountries())
                if (country != nullptr)
                {
                    const CModifier& modifier = country->GetCumulativeModifier();
                    m_StartExperience[country] = modifier.GetValue(MODIFIER_UNIT_START_EXPERIENCE).GetRaw();
                    m_ReservePenalty[country] = modifier.GetValue(MODIFIER_RESERVES_PENALTY_SIZE).GetRaw();
                    m_Demand[country] = country->GetConsumerGoodsDemand().GetRaw();
                }
        }
        if (phase == EPhase::Supply)
            m_WeatherBefore = WeatherState();
        if (phase == EPhase::Weather)
            m_WeatherAfter = WeatherState();
    }

    std::vector<EEnterGamePhase> m_Phases;
    TShares m_Shares;
    TExperience m_Experience;
    std::map<const CCountry*, std::int64_t> m_StartExperience;
    std::map<const CCountry*, std::int64_t> m_ReservePenalty;
    std::map<const CCountry*, std::int64_t> m_Demand;
    std::string m_WeatherBefore;
    std::string m_WeatherAfter;
};

// Records whether each daily update it sees runs in the start-up convoy
// pass; given two ports, makes a convoy at the first.
class CConvoyDaySteps : public CSimulationSteps
{
public:
    CConvoyDaySteps(CProvince* start, CProvince* end) : m_Start(start), m_End(end) {}
    void UpdateVictoryConditionsDaily(CGameState& state) override
    {
        CSimulationSteps::UpdateVictoryConditionsDaily(state);
        m_Days.push_back(state.IsConvoySetupPass());
        if (m_Made != nullptr || m_Start == nullptr || m_End == nullptr)
            return;
        CCountry* owner = state.GetCountry(m_Start->GetOwner().GetIndex());
        if (owner == nullptr)
            return;
        m_Made = &owner->CreateConvoy(*m_Start, *m_End, true, state.MakeConvoyId(), CCountryTag());
        m_Transports = m_Made->GetTransports();
        m_Escorts = m_Made->GetEscorts();
        m_Needed = m_Made->CalculateNeededTransports();
    }

    CProvince* m_Start;
    CProvince* m_End;
    std::vector<bool> m_Days;
    CConvoy* m_Made = nullptr;
    int m_Transports = -1;
    int m_Escorts = -1;
    int m_Needed = -1;
};

// Every country's, unit's and province's own hash, by a name that a save
// keeps.
std::map<std::string, std::uint64_t> ObjectHashes()
{
    std::map<std::string, std::uint64_t> hashes;
    const auto hashOf = [](const auto& object) {
        CStateHash hash;
        object.Hash(hash);
        return hash.Get();
    };
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
        if (country != nullptr)
        {
            hashes["country " + country->GetTag().ToString()] = hashOf(*country);
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
                hashes["unit " + std::to_string(unit->GetId().GetId())] = hashOf(*unit);
        }
    for (const CProvince* province : CCurrentGameState::Get().GetProvinces())
        if (province != nullptr && province->GetProvinceID() > 0)
            hashes["province " + std::to_string(province->GetProvinceID())] = hashOf(*province);
    return hashes;
}

constexpr int NO_OVERRIDE = -1000000;
constexpr int COMPUTED = -1;
constexpr std::int64_t MAX_EXPERIENCE = 100000;
constexpr std::int64_t ONE = 32768;

struct STakeUpCase
{
    const char* m_Name;
    // -1: no scenario; else the number of countries its list names.
    int m_Listed = -1;
    bool m_Tutorial = false;
    // The new game is saved after its take-up and the save taken up.
    bool m_Loaded = false;
    // Overrides of the base values every country's modifier starts from.
    int m_ConsumerDemand = NO_OVERRIDE;
    int m_StartExperience = NO_OVERRIDE;
    int m_ReservePenalty = NO_OVERRIDE;
    // Expected shares (1/32768) of every country in play.
    int m_ConsumerShare = COMPUTED;
    int m_OtherShare = COMPUTED;
    // Expected start experience of the sub-units of the countries whose
    // modifier holds the override alone.
    int m_Regular = COMPUTED;
    int m_Reserve = COMPUTED;
};

class EnterGameWorldTest : public LoadedWorldTest
{
protected:
    void BeforeLoad() override
    {
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CDefines::LoadFromLua(CDefines::GetInstance());
        RegisterCommandPrototypes();
    }
    void TearDown() override
    {
        SetSimulationSteps(nullptr);
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->SetTutorial(false);
        LoadedWorldTest::TearDown();
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }

    static CModifier& BaseValues()
    {
        CStaticModifier* base = CStaticModifierDataBase::GetInstance().GetNamed(STATIC_MODIFIER_BASE_VALUES);
        EXPECT_NE(base, nullptr);
        base->GrowToKeyCount();
        return *base;
    }
    static void Override(CModifier& base, int key, int raw, CFixedPoint original)
    {
        base.SetValue(key, raw == NO_OVERRIDE ? original : CFixedPoint::FromRaw(raw));
    }

    // The scenario listing the first countries of the game, in the
    // program's list so that a save of its game finds it again.
    static CScenario* MakeScenario(int listed)
    {
        if (listed < 0)
            return nullptr;
        const std::string name = "take_up_" + std::to_string(listed);
        if (CScenario* made = CScenarioList::GetInstance().FindByName(name))
            return made;
        std::string text;
        for (const CCountry* country : State().GetCountries())
            if (listed > 0 && country != nullptr && country->GetTag().IsValid() && !country->GetTag().IsRebel())
            {
                text += "country = " + country->GetTag().ToString() + "\n";
                --listed;
            }
        auto scenario = std::make_unique<CScenario>(name);
        scenario->Read(*script_test::MakeTextReader(text));
        CScenarioList::GetInstance().AddScenario(scenario.get());
        return scenario.release();
    }

    // Two land provinces with naval bases on different seas.
    static bool FindPorts(CProvince*& start, CProvince*& end)
    {
        std::vector<CProvince*> ports;
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetProvinceID() > 0 && province->GetTemplate() != nullptr &&
                province->GetTemplate()->IsLand() && province->GetTemplate()->IsCoastalLand() &&
                province->GetOwner().IsValid() && GetPortSeaProvince(*province) != nullptr)
                ports.push_back(province);
        for (CProvince* a : ports)
            for (CProvince* b : ports)
                if (a != b && GetPortSeaProvince(*a) != GetPortSeaProvince(*b))
                {
                    start = a;
                    end = b;
                    return true;
                }
        return false;
    }

    // A new game from history, taken up.
    static void EnterNewGame()
    {
        SetRandomSeed(53);
        SetRandomCount(0);
        StartNewGame(nullptr);
        State().EnterGame();
    }

    // The running game saved, and the save loaded and taken up at once.
    static void TakeUpItsSave()
    {
        const std::vector<std::uint8_t> save = State().WriteSavedGame(false);
        StartGameState();
        std::string error;
        ASSERT_TRUE(State().LoadSavedGameBytes(save, "take_up", error)) << error;
        State().EnterGame();
    }

    static bool InList(const CScenario* scenario, const CCountry& country)
    {
        return scenario == nullptr || scenario->GetCountries().Contains(country.GetTag());
    }

    // Sub-units whose experience was set before the take-up: one at 0, one
    // at 7.000.
    static std::vector<CSubUnit*> SetSomeExperience()
    {
        std::vector<CSubUnit*> set;
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->IsInPlay())
                for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
                    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
                        if (set.size() < 2)
                        {
                            subUnit->SetExperience(CFixedPoint::FromRaw(set.empty() ? 0 : 7000));
                            set.push_back(subUnit.get());
                        }
        return set;
    }
};

TEST_P(EnterGameWorldTest, TakingUpAGame)
{
    const STakeUpCase cases[] = {
        {"new game"},
        {"need 990, start experience over the cap", -1, false, false, 2000, 150000, 0, 32440, 65, 100000, 100000},
        {"need 10, reserves at half", -1, false, false, -1000, 30000, -500, 327, 6488, 30000, 15000},
        {"scenario of two countries", 2},
        {"scenario listing none", 0},
        {"tutorial", -1, true},
        {"loaded game", -1, false, true},
        {"loaded scenario game", 2, false, true},
    };
    CModifier& base = BaseValues();
    const CFixedPoint originalPeace = base.GetValue(MODIFIER_PEACE_CONSUMER_GOODS_DEMAND);
    const CFixedPoint originalWar = base.GetValue(MODIFIER_WAR_CONSUMER_GOODS_DEMAND);
    const CFixedPoint originalStart = base.GetValue(MODIFIER_UNIT_START_EXPERIENCE);
    const CFixedPoint originalReserve = base.GetValue(MODIFIER_RESERVES_PENALTY_SIZE);

    for (const STakeUpCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        Override(base, MODIFIER_PEACE_CONSUMER_GOODS_DEMAND, c.m_ConsumerDemand, originalPeace);
        Override(base, MODIFIER_WAR_CONSUMER_GOODS_DEMAND, c.m_ConsumerDemand, originalWar);
        Override(base, MODIFIER_UNIT_START_EXPERIENCE, c.m_StartExperience, originalStart);
        Override(base, MODIFIER_RESERVES_PENALTY_SIZE, c.m_ReservePenalty, originalReserve);

        StartGameState();
        SetRandomSeed(53);
        SetRandomCount(0);
        StartNewGame(MakeScenario(c.m_Listed));
        const CScenario* scenario = State().GetScenario();
        State().SetTutorial(c.m_Tutorial);
        CProvince* start = nullptr;
        CProvince* end = nullptr;
        ASSERT_TRUE(FindPorts(start, end));
        CConvoyDaySteps steps(start, end);
        CConvoyDaySteps loadedSteps(nullptr, nullptr);
        SetSimulationSteps(&steps);

        std::vector<CSubUnit*> setBefore = SetSomeExperience();
        ASSERT_EQ(setBefore.size(), 2u);
        TShares sharesBefore = Shares();
        TExperience experienceBefore = Experience();
        CTakeUpRecorder recorder;
        if (!c.m_Loaded)
            State().EnterGame(&recorder);
        else
        {
            State().EnterGame();
            // A loaded game keeps what its save holds: unset experience too.
            CSubUnit* unset = nullptr;
            for (CCountry* country : State().GetCountries())
                if (country != nullptr && country->IsInPlay() && unset == nullptr)
                    for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
                        if (!unit->GetSubUnits().empty())
                        {
                            unset = unit->GetSubUnits().front().get();
                            break;
                        }
            ASSERT_NE(unset, nullptr);
            unset->SetExperience(CFixedPoint::FromRaw(-1000));
            const std::vector<std::uint8_t> save = State().WriteSavedGame(false);
            // The steps' ports belong to the game that goes now.
            SetSimulationSteps(&loadedSteps);
            StartGameState();
            std::string error;
            ASSERT_TRUE(State().LoadSavedGameBytes(save, "take_up", error)) << error;
            ASSERT_TRUE(FindPorts(start, end));
            // The save brings the countries it left out.
            for (const CCountry* country : State().GetCountries())
                if (country != nullptr && country->GetTag().GetIndex() > 0)
                    EXPECT_EQ(country->IsInPlay(), InList(scenario, *country)) << country->GetTag().ToString();
            ASSERT_EQ(State().GetScenario(), scenario);
            sharesBefore = Shares();
            experienceBefore = Experience();
            State().EnterGame(&recorder);
        }
        SetSimulationSteps(nullptr);

        EXPECT_EQ(recorder.m_Phases, c.m_Loaded ? LOADED_GAME_PHASES : NEW_GAME_PHASES);
        if (!c.m_Loaded)
        {
            if (c.m_Tutorial)
                EXPECT_EQ(recorder.m_WeatherAfter, recorder.m_WeatherBefore);
            else
                EXPECT_NE(recorder.m_WeatherAfter, recorder.m_WeatherBefore);
        }

        int inPlay = 0;
        int aloneChecked = 0;
        for (const CCountry* country : State().GetCountries())
        {
            if (country == nullptr)
                continue;
            SCOPED_TRACE(country->GetTag().ToString());
            EXPECT_EQ(country->IsInPlay(), InList(scenario, *country));
            if (!country->IsInPlay() || c.m_Loaded || !country->GetTag().IsValid())
            {
                // Left out, loaded, or the null country, which no save holds:
                // the take-up changes neither the sliders nor the experience.
                EXPECT_EQ(recorder.m_Shares[country], sharesBefore[country]);
                for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
                    for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
                        EXPECT_EQ(recorder.m_Experience[subUnit.get()], experienceBefore[subUnit.get()]);
                inPlay += country->IsInPlay() ? 1 : 0;
                continue;
            }
            ++inPlay;

            const std::int64_t consumer = recorder.m_Demand[country] * ONE / 1000;
            const std::int64_t other = (ONE - consumer) * ONE / (5 * ONE);
            std::vector<std::int64_t> expected(PRODUCTION_SLIDER_COUNT, other);
            expected[PRODUCTION_SLIDER_CONSUMER_GOODS] = consumer;
            EXPECT_EQ(recorder.m_Shares[country], expected);
            if (c.m_ConsumerShare != COMPUTED)
            {
                EXPECT_EQ(consumer, c.m_ConsumerShare);
                EXPECT_EQ(other, c.m_OtherShare);
            }

            const std::int64_t start = recorder.m_StartExperience[country];
            const std::int64_t regular = std::min(start, MAX_EXPERIENCE);
            const std::int64_t reserve =
                std::min(start * (1000 + recorder.m_ReservePenalty[country]) / 1000, MAX_EXPERIENCE);
            const bool alone = c.m_Regular != COMPUTED && start == c.m_StartExperience &&
                               recorder.m_ReservePenalty[country] == c.m_ReservePenalty;
            aloneChecked += alone ? 1 : 0;
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
                for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
                {
                    const std::int64_t before = experienceBefore[subUnit.get()];
                    const std::int64_t after = recorder.m_Experience[subUnit.get()];
                    if (before >= 0)
                        EXPECT_EQ(after, before);
                    else
                        EXPECT_EQ(after, subUnit->IsReserve() ? reserve : regular);
                    if (alone && before < 0)
                        EXPECT_EQ(after, subUnit->IsReserve() ? c.m_Reserve : c.m_Regular);
                }
        }
        EXPECT_EQ(inPlay, c.m_Listed < 0 ? inPlay : c.m_Listed);
        // The mark is part of the state every machine compares.
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && !country->IsInPlay() && country->GetTag().GetIndex() > 0)
            {
                const std::uint64_t hash = State().GetStateHash();
                country->SetInPlay(true);
                EXPECT_NE(State().GetStateHash(), hash);
                country->SetInPlay(false);
                EXPECT_EQ(State().GetStateHash(), hash);
                break;
            }
        if (c.m_Regular != COMPUTED)
            EXPECT_GT(aloneChecked, 0);
        if (!c.m_Loaded)
        {
            EXPECT_EQ(recorder.m_Experience[setBefore[0]], 0);
            EXPECT_EQ(recorder.m_Experience[setBefore[1]], 7000);
        }

        // The start-up day runs in the convoy pass, and only a new game has
        // one; a convoy made in it is manned at once.
        if (c.m_Loaded)
            EXPECT_TRUE(loadedSteps.m_Days.empty());
        else
        {
            ASSERT_FALSE(steps.m_Days.empty());
            EXPECT_EQ(std::count(steps.m_Days.begin(), steps.m_Days.end(), false), 0);
            ASSERT_NE(steps.m_Made, nullptr);
            EXPECT_EQ(steps.m_Transports, steps.m_Needed);
            EXPECT_EQ(steps.m_Escorts, 1);
        }
        EXPECT_FALSE(State().IsConvoySetupPass());
        if (CCountry* owner = State().GetCountry(start->GetOwner().GetIndex()))
        {
            const CConvoy& later = owner->CreateConvoy(*start, *end, true, State().MakeConvoyId(), CCountryTag());
            EXPECT_EQ(later.GetTransports(), 0);
            EXPECT_EQ(later.GetEscorts(), 0);
        }
    }
}

// A new game taken up, and its save taken up at once, hold the same state,
// country 0 (which no save holds) included.
TEST_P(EnterGameWorldTest, ANewGameAndItsSaveAreTakenUpAlike)
{
    SetRandomSeed(53);
    SetRandomCount(0);
    StartNewGame(nullptr);
    State().EnterGame();
    const std::map<std::string, std::uint64_t> running = ObjectHashes();
    const std::vector<std::uint8_t> save = State().WriteSavedGame(false);
    StartGameState();
    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(save, "take_up", error)) << error;
    State().EnterGame();
    const std::map<std::string, std::uint64_t> loaded = ObjectHashes();
    for (const auto& [name, hash] : running)
    {
        const auto found = loaded.find(name);
        EXPECT_TRUE(found != loaded.end() && found->second == hash) << name;
    }
    EXPECT_EQ(loaded.size(), running.size());
}

// The ports list their convoys in a game taken up from a save at once, as
// in the game that saved it: the computer's pass before the first hour reads
// the lists.
TEST_P(EnterGameWorldTest, ALoadedGamesPortsListTheConvoysOfTheSave)
{
    EnterNewGame();
    CProvince* start = nullptr;
    CProvince* end = nullptr;
    ASSERT_TRUE(FindPorts(start, end));
    CCountry* owner = State().GetCountry(start->GetOwner().GetIndex());
    ASSERT_NE(owner, nullptr);
    owner->CreateConvoy(*start, *end, true, State().MakeConvoyId(), CCountryTag());
    // As the end of the hour lists it.
    State().RebuildConvoyLists();
    // Every province's list, the route's provinces too.
    const auto listed = []() {
        std::map<int, std::vector<std::uint32_t>> lists;
        for (const CProvince* province : State().GetProvinces())
            if (province != nullptr)
                for (const CConvoy* convoy : province->GetConvoys())
                    lists[province->GetProvinceID()].push_back(convoy->GetId().GetId());
        return lists;
    };
    const std::map<int, std::vector<std::uint32_t>> running = listed();
    ASSERT_TRUE(running.count(start->GetProvinceID()));
    TakeUpItsSave();
    EXPECT_EQ(listed(), running);
}

// Who holds a radar is the save's: a station taken back in peace stays with
// its captor, whatever the province's controller is when it is read.
TEST_P(EnterGameWorldTest, ALoadedGameKeepsWhoHoldsEachRadar)
{
    EnterNewGame();
    CProvince* held = nullptr;
    for (CProvince* province : State().GetProvinces())
        if (held == nullptr && province != nullptr && province->GetProvinceID() > 0 && province->GetOwner().IsValid())
            held = province;
    ASSERT_NE(held, nullptr);
    CCountry* captor = nullptr;
    for (CCountry* country : State().GetCountries())
        if (captor == nullptr && country != nullptr && country->GetTag().GetIndex() > 0 &&
            country->GetTag() != held->GetOwner() && country->IsInPlay())
            captor = country;
    ASSERT_NE(captor, nullptr);
    captor->AddRadarProvince(held);
    const auto holders = []() {
        std::map<std::string, std::vector<int>> lists;
        for (const CCountry* country : State().GetCountries())
            if (country != nullptr)
                for (const CProvince* province : country->GetRadarProvinces())
                    lists[std::string(country->GetTag().GetLetters())].push_back(province->GetProvinceID());
        return lists;
    };
    const std::map<std::string, std::vector<int>> running = holders();
    TakeUpItsSave();
    EXPECT_EQ(holders(), running);
}

// The units on a base stand in the order they came in, which a load's
// reading does not give: the save keeps it, here for a base whose first unit
// moved to its end.
TEST_P(EnterGameWorldTest, ALoadedGameKeepsTheOrderOfTheUnitsOnEachBase)
{
    SetRandomSeed(53);
    SetRandomCount(0);
    StartNewGame(nullptr);
    State().EnterGame();
    const auto orders = []() {
        std::map<int, std::vector<std::uint32_t>> lists;
        for (const CProvince* province : State().GetProvinces())
            if (province != nullptr)
                for (const CUnitBaseProvince* base : {&province->GetNavalBase(), &province->GetAirBase()})
                    for (auto node = base->GetUnits().GetHead(); node != nullptr; node = node->GetNext())
                        lists[province->GetProvinceID() * 2 + (base == &province->GetAirBase() ? 1 : 0)].push_back(
                            node->GetValue()->GetId().GetId());
        return lists;
    };
    CList<CUnit*>* shared = nullptr;
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr)
            for (CUnitBaseProvince* base : {&province->GetNavalBase(), &province->GetAirBase()})
                if (shared == nullptr && base->GetUnits().GetSize() >= 2)
                    shared = &base->GetUnits();
    ASSERT_NE(shared, nullptr) << "a base of two units";
    CUnit* first = shared->GetHead()->GetValue();
    shared->RemoveValue(first);
    shared->AddTail(first);
    const std::map<int, std::vector<std::uint32_t>> running = orders();
    const std::vector<std::uint8_t> save = State().WriteSavedGame(false);
    StartGameState();
    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(save, "take_up", error)) << error;
    State().EnterGame();
    EXPECT_EQ(orders(), running);
}

INSTANTIATE_TEST_SUITE_P(Worlds, EnterGameWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace

