// A new game of the tiny generated world saved within a day and taken up
// from its save, text and binary, after another game ran in between: the
// countries' lists of the day keep a fleet that lost its base; the
// intelligence the hours raised, the strategic resource access levels of
// the day, the units' order, the leaders' play and the leader counter come
// back.
// And a second game in one process starts as a fresh one, whatever the
// first changed or loaded.

#include "area_world_fixture.h"

#include "application/orv_idler.h"
#include "commands/command_registry.h"
#include "gamestate/new_game.h"
#include "institutions/leader.h"
#include "maths/mersenne_twister.h"
#include "net/session.h"
#include "persistence/keywords.h"
#include "rules/modifier_key.h"
#include "rules/strategic_resource.h"
#include "support/local_session.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/traits.h"
#include "units/unit.h"
#include "vfs/stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
class TakenUpGameWorldTest : public OwnerAreaWorldTest
{
protected:
    void BeforeLoad() override
    {
        OwnerAreaWorldTest::BeforeLoad();
        RegisterCommandPrototypes();
    }
    void TearDown() override
    {
        COrvIdler::SetCurrent(nullptr);
        m_Session.reset();
        OwnerAreaWorldTest::TearDown();
    }

    // A fresh game state with a new game from the history, taken up.
    static void NewGame()
    {
        StartGameState();
        ResetObjectCounters();
        SetRandomSeed(77);
        SetRandomCount(0);
        RestoreRandom();
        NewGameFromHistory();
        State().EnterGame();
    }
    static std::vector<std::uint8_t> Save(int mode) { return State().WriteSavedGame(mode == CStream::TYPE_BINARY); }
    static std::string SaveText()
    {
        const std::vector<std::uint8_t> bytes = Save(CStream::TYPE_TEXT);
        return std::string(bytes.begin(), bytes.end());
    }
    // The save taken up by a fresh game state, as a player joining would.
    static void TakeUp(const std::vector<std::uint8_t>& bytes)
    {
        StartGameState();
        std::string error;
        ASSERT_TRUE(State().LoadSavedGameBytes(bytes, "taken up", error)) << error;
        State().EnterGame();
    }
    // A game taken up starts with a session of its own: commands the game
    // left behind posted (its last ping, carrying its hash) never run in it.
    void ForgetSession()
    {
        m_View.SetSession(nullptr);
        m_Session.reset();
    }
    // The hours through the local session's ticks, at the top speed.
    void RunHours(int hours)
    {
        if (m_Session == nullptr)
        {
            m_Session = MakeLocalSession();
            m_View.SetSession(m_Session.get());
        }
        COrvIdler::SetCurrent(&m_View);
        State().SetSpeed(CGameState::FASTEST_SPEED);
        const std::int32_t target = State().GetDate().GetHours() + hours;
        while (State().GetDate().GetHours() < target)
        {
            State().AdvanceClock(1.0f);
            m_Session->Update();
        }
        COrvIdler::SetCurrent(nullptr);
    }
    static CUnit& AddFleet(CCountry& country, CProvince& location)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_NAVY);
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(country.GetTag());
        std::unique_ptr<CSubUnit> ship = CSubUnit::Create(TOKEN_ship);
        ship->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("destroyer"));
        ship->SetStrength(ship->GetMaxStrength(false, false));
        unit->AddSubUnit(std::move(ship));
        unit->RecalculateStats(true);
        unit->SetLocation(&location);
        return country.GetUnits().Add(std::move(unit));
    }
    // What a country's lists hold that the hours read.
    static std::string Lists(const CCountry& country)
    {
        std::ostringstream out;
        const SCountryLists& lists = country.GetLists();
        for (const auto* tags : {&lists.m_Neighbours, &lists.m_ControllerNeighbours, &lists.m_Allies, &lists.m_WarPartners,
                                 &lists.m_Friends, &lists.m_Vassals, &lists.m_SpyingOnUs})
        {
            for (const CCountryTag& tag : *tags)
                out << tag.ToString() << ',';
            out << '|';
        }
        for (const auto* provinces : {&lists.m_AirBases, &lists.m_NavalBases, &lists.m_UndergroundProvinces})
        {
            DumpIds(out, *provinces);
            out << '|';
        }
        for (const CFixedPoint share : lists.m_BorderShares)
            out << share.GetRaw() << ',';
        out << lists.m_AllyCount << ' ' << lists.m_NavalBaseCount << ' ' << lists.m_PortCount << ' '
            << lists.m_OwnedPoints.GetRaw() << ' ' << lists.m_ControlledICShare.GetRaw();
        for (const CCountry* other : State().GetCountries())
            if (other != nullptr)
                out << (country.IsNeighbour(other->GetTag().GetIndex()) ? 'n' : '-')
                    << (country.IsControllerNeighbour(other->GetTag().GetIndex()) ? 'c' : '-');
        return out.str();
    }
    // Province 0 is no province of the game: no save holds it.
    static std::string Intel()
    {
        std::string levels;
        for (const CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetProvinceID() > 0)
                for (int country = 0; country < province->GetIntelLevelCount(); ++country)
                    levels += static_cast<char>('0' + province->GetIntelLevel(country));
        return levels;
    }
    static std::string Leaders(const CCountry& country)
    {
        std::string text;
        for (const CLeader* leader : country.GetLeaders())
        {
            text += std::to_string(leader->GetId().GetId()) + " rank " + std::to_string(leader->GetRank()) +
                    " skill " + std::to_string(leader->GetSkill()) + " xp " +
                    std::to_string(leader->GetCurrentExperience().GetRaw());
            for (const CTrait* trait : leader->GetTraits())
                text += " " + trait->GetKey();
            text += ";";
        }
        return text;
    }

    std::unique_ptr<CSession> m_Session;
    COrvIdler m_View;
};
} // namespace

// A fleet without a base is kept while its owner has a port by the day's
// lists. Within the day the owner's naval bases are lost: the running game
// keeps the fleet and its lists until the next day, and so does the game
// taken up from a save made then.
TEST_P(TakenUpGameWorldTest, TheDaysListsKeepAFleetWithoutABase)
{
    NewGame();
    RunHours(5);
    CCountry* owner = nullptr;
    for (CCountry* country : Countries())
        if (owner == nullptr && country->GetNumOfPorts() > 0)
            owner = country;
    ASSERT_NE(owner, nullptr);
    CProvince* sea = State().GetProvince(owner->GetNavalBases().front()->GetTemplate()->GetPortSeaZone());
    ASSERT_NE(sea, nullptr);
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetNavalBaseBuilding() != nullptr)
            province->GetNavalBaseBuilding()->SetSizes(CFixedPoint(), CFixedPoint());
    CUnit& fleet = AddFleet(*owner, *sea);
    fleet.ValidateBase();
    ASSERT_EQ(fleet.GetBase(), nullptr);
    const CID id = fleet.GetId();
    const CCountryTag tag = owner->GetTag();
    const std::string lists = Lists(*owner);

    std::vector<std::uint8_t> saves[2] = {Save(CStream::TYPE_TEXT), Save(CStream::TYPE_BINARY)};
    RunHours(2);
    ASSERT_NE(CIdRegistry::GetInstance().FindById(id), nullptr) << "the running game keeps it";
    for (const std::vector<std::uint8_t>& save : saves)
    {
        NewGame();
        ForgetSession();
        TakeUp(save);
        EXPECT_EQ(Lists(*tag.GetCountry()), lists);
        RunHours(2);
        EXPECT_NE(CIdRegistry::GetInstance().FindById(id), nullptr);
    }
    EXPECT_EQ(Errors(), "");
}

// The hours raise the levels the day's count gave, and a change between two
// hours asks the next for a count of its own; a save keeps the levels and
// the request, so that the game taken up sees and spots what the running
// game does.
TEST_P(TakenUpGameWorldTest, TheIntelligenceOfTheHoursKeeps)
{
    NewGame();
    RunHours(5);
    CProvince* province = nullptr;
    for (CProvince* candidate : State().GetProvinces())
        if (province == nullptr && candidate != nullptr && candidate->GetProvinceID() > 0 &&
            candidate->GetIntelLevelCount() > 2 && candidate->GetIntelLevel(1) < 7)
            province = candidate;
    ASSERT_NE(province, nullptr);
    province->SetIntelLevel(1, 7);
    State().QueueProvinceUpdate(CGameState::ALL_PROVINCES);
    const std::string intel = Intel();
    std::vector<std::uint8_t> saves[2] = {Save(CStream::TYPE_TEXT), Save(CStream::TYPE_BINARY)};
    RunHours(1);
    const std::string counted = Intel();
    ASSERT_NE(counted, intel);
    for (const std::vector<std::uint8_t>& save : saves)
    {
        NewGame();
        TakeUp(save);
        EXPECT_EQ(Intel(), intel);
        EXPECT_EQ(State().GetProvinceUpdates(), std::vector<int>{CGameState::ALL_PROVINCES});
        RunHours(1);
        EXPECT_EQ(Intel(), counted);
    }
    EXPECT_EQ(Errors(), "");
}

// The access levels only rise at the day's count. Within the day a province
// of a country comes to hold a resource: the running game gives the country
// no access before the next day's count, and neither does the game taken up
// from a save made then; the state hash tells the levels apart.
TEST_P(TakenUpGameWorldTest, TheDaysAccessLevelsKeepUntilTheNextCount)
{
    NewGame();
    RunHours(5);
    CProvince* found = nullptr;
    for (CProvince* province : State().GetProvinces())
        if (found == nullptr && province != nullptr && province->GetProvinceID() > 0 &&
            province->GetController() == province->GetOwner() && province->GetOwner().GetCountry() != nullptr &&
            !province->GetStrategicResource().IsValid())
            for (const std::unique_ptr<CProvinceBuilding>& building : province->GetBuildings())
                if (building->GetType().GetModifierDefinition().GetIndex() == MODIFIER_INFRASTRUCTURE &&
                    building->GetCurrentSize().GetRaw() > 0)
                    found = province;
    ASSERT_NE(found, nullptr) << "a province with infrastructure";
    const CCountryTag tag = found->GetOwner();
    const int resource = 1;
    const auto level = [&] { return tag.GetCountry()->GetStrategicResources().at(resource); };
    ASSERT_EQ(level(), 0);
    const std::uint64_t hash = State().GetStateHash();
    tag.GetCountry()->SetStrategicResourceLevel(resource, 1);
    EXPECT_NE(State().GetStateHash(), hash);
    tag.GetCountry()->SetStrategicResourceLevel(resource, 0);
    found->SetStrategicResource(*CStrategicResourceDataBase::GetInstance().GetAt(resource));
    State().RebuildStrategicResources(false);

    std::vector<std::uint8_t> saves[2] = {Save(CStream::TYPE_TEXT), Save(CStream::TYPE_BINARY)};
    RunHours(1);
    ASSERT_EQ(level(), 0) << "the running game counts at the next day";
    RunHours(24 - State().GetDate().GetHour());
    const int counted = level();
    ASSERT_GT(counted, 0);
    for (const std::vector<std::uint8_t>& save : saves)
    {
        NewGame();
        TakeUp(save);
        EXPECT_EQ(level(), 0);
        RunHours(1);
        EXPECT_EQ(level(), 0);
        RunHours(24 - State().GetDate().GetHour());
        EXPECT_EQ(level(), counted);
    }
    EXPECT_EQ(Errors(), "");
}

// A country's units stand in the order they joined it, a province's in the
// order they came; a save reads them by their hierarchy (a headquarters'
// children first) and puts both orders back.
TEST_P(TakenUpGameWorldTest, UnitsStandInTheOrderTheyCame)
{
    NewGame();
    const auto ids = [](const auto& units) {
        std::string text;
        for (const auto& unit : units)
            text += std::to_string(unit->GetId().GetType()) + ":" + std::to_string(unit->GetId().GetId()) + ",";
        return text;
    };
    CProvince* crowded = nullptr;
    for (CProvince* province : State().GetProvinces())
        if (crowded == nullptr && province != nullptr && province->GetProvinceID() > 0 &&
            !province->GetUnits().IsEmpty() && province->GetTemplate()->IsLand())
            crowded = province;
    ASSERT_NE(crowded, nullptr);
    CCountry& owner = *crowded->GetUnits().GetHead()->GetValue()->GetOwner().GetCountry();
    // A corps that came later, and a division after it put under it.
    CUnit* made[2] = {};
    for (const int level : {LEVEL_CORPS, LEVEL_DIVISION})
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(owner.GetTag());
        std::unique_ptr<CSubUnit> regiment = CSubUnit::Create(TOKEN_regiment);
        regiment->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("infantry_brigade"));
        unit->AddSubUnit(std::move(regiment));
        unit->SetLocation(crowded);
        made[level == LEVEL_CORPS ? 0 : 1] = &owner.GetUnits().Add(std::move(unit));
    }
    made[1]->AttachTo(*made[0]);
    const std::string inProvince = ids(crowded->GetUnits());
    const std::string inCountry = ids(owner.GetUnits().GetUnits());
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::vector<std::uint8_t> save = Save(mode);
        NewGame();
        TakeUp(save);
        EXPECT_EQ(ids(crowded->GetUnits()), inProvince);
        EXPECT_EQ(ids(owner.GetUnits().GetUnits()), inCountry);
    }
    EXPECT_EQ(Errors(), "");
}

// What play changed in a country's leaders (rank, experience and skill, the
// traits, the list itself) and the counter that numbers new leaders come
// back from a save, over the leaders of another game's history.
TEST_P(TakenUpGameWorldTest, LeadersKeepTheirPlayAndTheirCounter)
{
    NewGame();
    CCountry* country = nullptr;
    for (CCountry* candidate : Countries())
        if (country == nullptr && candidate->GetLeaders().size() >= 3)
            country = candidate;
    ASSERT_NE(country, nullptr);
    CLeader& promoted = *country->GetLeaders()[0];
    promoted.SetRank(4);
    promoted.AddExperience(CFixedPoint64::FromRaw(std::int64_t{20000} * 32768));
    ASSERT_FALSE(promoted.GetTraits().empty());
    promoted.RemoveTrait(*promoted.GetTraits().front());
    country->RemoveLeader(*country->GetLeaders()[1]);
    CLeader::SetNextId(CLeader::GetNextId() + 40);
    const CCountryTag tag = country->GetTag();
    const std::string leaders = Leaders(*country);
    const std::uint32_t counter = CLeader::GetNextId();
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::vector<std::uint8_t> save = Save(mode);
        NewGame();
        ASSERT_NE(Leaders(*tag.GetCountry()), leaders) << "another game's leaders";
        TakeUp(save);
        EXPECT_EQ(Leaders(*tag.GetCountry()), leaders);
        EXPECT_EQ(CLeader::GetNextId(), counter);
    }
    EXPECT_EQ(Errors(), "");
}

// A second game from the history in one process saves as the first did,
// after the first recorded its own history, drew with a seed of its own,
// numbered leaders, and after a save was read whose faction block names a
// faction's definition (refused, the running game kept).
TEST_P(TakenUpGameWorldTest, ASecondGameStartsAsTheFirst)
{
    NewGame();
    const std::string first = SaveText();
    CCountry& country = *Countries().front();
    country.SetCapital(country.GetCapital(), true);
    State().SetAISeed(4321);
    CLeader::SetNextId(CLeader::GetNextId() + 40);
    for (CCountry* other : Countries())
        for (CLeader* leader : other->GetLeaders())
            leader->SetRank(4);
    std::string hostile = SaveText();
    const std::size_t factions = hostile.find("\nfaction=\n{\n");
    ASSERT_NE(factions, std::string::npos);
    const std::size_t block = hostile.find("{\n", factions + 12);
    ASSERT_LT(block, hostile.find("\n}", factions)) << "a faction's block";
    hostile.insert(block + 2, "tag=\"renamed\"\nicon=9\n");
    std::string error;
    EXPECT_FALSE(State().LoadSavedGameBytes(std::vector<std::uint8_t>(hostile.begin(), hostile.end()), "hostile",
                                            error));
    m_Log.clear();

    NewGame();
    EXPECT_TRUE(SaveText() == first);
    EXPECT_EQ(SaveText().find("renamed"), std::string::npos);
    EXPECT_EQ(State().GetAISeed(), 0);
}

// A capital handed to another country within the day stays the capital until
// the next day's start chooses another, in the running game and in one taken
// up from a save made in between; the historical capital is the files' in
// both, before and after the move.
TEST_P(TakenUpGameWorldTest, ACapitalHandedOverMovesAtTheDaysStartAlikeAfterALoad)
{
    NewGame();
    CCountry* loser = nullptr;
    CCountry* taker = nullptr;
    for (CCountry* candidate : Countries())
    {
        if (loser == nullptr && candidate->GetNumberOfOwnedProvinces() >= 2 && candidate->GetCapitalLocation() != nullptr)
            loser = candidate;
        else if (taker == nullptr && candidate->GetNumberOfOwnedProvinces() >= 1)
            taker = candidate;
    }
    ASSERT_NE(loser, nullptr);
    ASSERT_NE(taker, nullptr);
    // Into the day, so that its start is still to come.
    for (int hour = 0; hour < 2; ++hour)
        State().HourlyTick(State().GetChecksums());
    const int seat = loser->GetCapital();
    const int historical = loser->GetHistoricalCapital();
    State().GetProvince(seat)->ChangeOwnerAndController(taker->GetTag(), State().GetDate(), true, true, true);
    // Saved after an hour has run on the handed-over land, as a save after a
    // surrender is.
    State().HourlyTick(State().GetChecksums());
    const std::vector<std::uint8_t> save = Save(CStream::TYPE_BINARY);

    const auto run = [&loser] {
        std::vector<std::string> hours;
        for (int hour = 0; hour < 30; ++hour)
        {
            State().HourlyTick(State().GetChecksums());
            hours.push_back(std::to_string(State().GetStateHash()) + " capital " +
                            std::to_string(loser->GetCapital()) + " acting " +
                            std::to_string(loser->GetActingCapital()) + " historical " +
                            std::to_string(loser->GetHistoricalCapital()));
        }
        return hours;
    };
    const std::vector<std::string> running = run();
    EXPECT_NE(loser->GetCapital(), seat) << "the day's start chose another";
    EXPECT_EQ(loser->GetCapitalLocation()->GetOwner(), loser->GetTag());
    EXPECT_EQ(loser->GetHistoricalCapital(), historical);
    EXPECT_NE(running.front().find(" capital " + std::to_string(seat) + " "), std::string::npos)
        << "kept until the day's start: " << running.front();

    const CCountryTag tag = loser->GetTag();
    TakeUp(save);
    loser = tag.GetCountry();
    EXPECT_EQ(loser->GetCapital(), seat);
    EXPECT_EQ(running, run());
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Tiny, TakenUpGameWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
