// Where the computer opponent puts its idle land units abroad, the theatre a
// unit that arrived somewhere joins, and the units a country without
// provinces lends to its faction. Most tests use the map of the front
// fixture, one pixel a province above a sea (9), its provinces handed out
// afresh where a test needs it:
//
//     . 1 2 3 4 5 6 7 .
//     . 8 2 a b c d e .
//     9 9 9 9 9 9 9 9 9
//
// The distances are weighed on the wider map of the war map fixture.

#include "map/building.h"
#include "map/owner_area.h"
#include "map/port.h"
#include "map/province_building.h"
#include "source/ai/ai_unit_front_fixture.h"
#include "source/ai/ai_war_map_fixture.h"
#include "unitcommands/disband_commands.h"
#include "unitcommands/order_commands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ai_placement_test
{
using ai_unit_front_fixture::AIUnitFrontTest;

// The map drawing writes two-digit provinces as letters, a for 10 up to e for 14, so OTHER_PORT is
// its a and STAGING its b.
constexpr int PORT = 8;
constexpr int OTHER_PORT = 10;
constexpr int STAGING = 11;

// The fixture's country AI with its units in their countries' own lists and
// what it posts read back a word a command.
template <typename TFixture>
class TPlacementTest : public TFixture
{
protected:
    // Own leaves its units in the countries' lists, so they are emptied here before the fixture's
    // own teardown runs. Only these three tags are covered; a test that gives units to a fourth
    // country has to clear them itself.
    void TearDown() override
    {
        for (const CCountryTag& tag : {TFixture::Ger(), TFixture::Eng(), TFixture::Fra()})
            tag.GetCountry()->GetUnits().Clear();
        TFixture::TearDown();
    }
    // The provinces change hands; the owner areas are built again.
    void Hand(const std::map<int, CCountryTag>& holders)
    {
        // Provinces that are not named keep their holder, so a later call may hand over a single
        // one on top of an earlier layout.
        for (const auto& [id, tag] : holders)
            this->Give(id, tag);
        // Built once after the last change of hands, so that the areas match the complete new
        // layout and not a half-changed one.
        BuildOwnerAreas();
    }

    // A unit in its country's own list, named for the commands' words.
    CUnit& Own(const std::string& label, int level, int location, const CCountryTag& owner = TFixture::Ger())
    {
        // The steps build on each other: the brigade has to be in before the stats are worked out,
        // and the id has to be registered before the label is stored under it. The country's list
        // takes ownership, so the returned reference is good only until that list is cleared.
        std::unique_ptr<CUnit> made = CUnit::Create(level);
        made->SetOwner(owner);
        // Only levels up to a division get a brigade, brought to its full strength; corps and
        // theatre headquarters are made without one.
        if (level <= LEVEL_DIVISION)
        {
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(TOKEN_regiment);
            subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("infantry_brigade"));
            subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
            made->AddSubUnit(std::move(subUnit));
        }
        made->RecalculateStats(true);
        made->SetLocation(&this->Province(location));
        made->RegisterId(CUnit::TakeNewId());
        CUnit& unit = owner.GetCountry()->AddUnit(std::move(made));
        // Entries stay when their unit is cleared. A table test can reuse the label "U" for each
        // case because every unit takes an id of its own.
        m_Labels[unit.GetId().GetId()] = label;
        return unit;
    }
    std::string Label(const CID& id) const
    {
        const auto found = m_Labels.find(id.GetId());
        // A unit that was not made through Own reads as "?", which shows up in the compared text
        // instead of stopping the test.
        return found != m_Labels.end() ? found->second : "?";
    }
    // What was posted since the last take, a word a command.
    std::string Words()
    {
        std::string text;
        for (const auto& command : this->Posted())
        {
            std::string word;
            // A plain move and a set order give the same word, so the expected texts don't tell
            // which of the two was posted. A command of a kind not listed here becomes "other"
            // with its type number, so it breaks a comparison rather than passing unseen.
            if (const auto* move = dynamic_cast<const CMoveCommand*>(command.get()))
                word = "move(" + Label(move->GetUnit().GetId()) + "," + std::to_string(move->GetProvince()) + ")";
            else if (const auto* order = dynamic_cast<const CSetOrderCommand*>(command.get()))
                word = "move(" + Label(order->GetUnit().GetId()) + "," + std::to_string(order->GetProvince()) + ")";
            else if (const auto* disband = dynamic_cast<const CDisbandCommand*>(command.get()))
                word = "disband(" + Label(disband->GetUnitId()) + ")";
            else if (const auto* param = dynamic_cast<const CSetAIParamCommand*>(command.get()))
                word = "param(" + std::to_string(param->GetTarget()) + "," +
                       std::to_string(param->GetStagingProvince()) + ")";
            else if (const auto* attach = dynamic_cast<const CAttachUnitCommand*>(command.get()))
                word = "attach(" + Label(attach->GetUnitId()) + "," + Label(attach->GetParentId()) + ")";
            else if (const auto* send = dynamic_cast<const CSendExpeditionCommand*>(command.get()))
                word = "send(" + Label(send->GetUnitId()) + "," + std::string(send->GetTarget().GetLetters()) + ")";
            else
                word = "other" + std::to_string(command->GetType());
            // Words keep the order of posting with one blank between them; with nothing posted the
            // text is empty, which is what the tests for "does nothing" compare with.
            text += (text.empty() ? "" : " ") + word;
        }
        return text;
    }
    std::string Place()
    {
        this->m_AI->PlaceUnits();
        return Words();
    }

    // Keyed by the number inside the unit's id, filled by Own and read by Label.
    std::map<std::uint32_t, std::string> m_Labels;
};

class AIPlacementTest : public TPlacementTest<AIUnitFrontTest>
{
protected:
    void SetUp() override
    {
        TPlacementTest::SetUp();
        CBuildingDataBase::GetInstance().Load(
            script_test::MakeTextReader("naval_base = { naval_capacity = 1 onmap = yes }\n"));
        // The buildings are made with the first reset after the types exist;
        // the reset forgets the holder too.
        for (int id : {PORT, OTHER_PORT})
        {
            // Read before the reset and given back after it, so that the layout from the base
            // fixture survives the making of the buildings.
            const CCountryTag holder = Province(id).GetController();
            Province(id).Reset();
            Province(id).SetPort(std::make_unique<CPort>(SEA));
            Give(id, holder);
        }
        // The reset and Give touched the holders of both ports, so the areas are built anew before
        // a test starts.
        BuildOwnerAreas();
    }
    void TearDown() override
    {
        // The theatres go first, while the headquarters they name by id are still in the unit list
        // that the base teardown empties.
        Ger().GetCountry()->GetAIStrategy().DeleteTheatres();
        TPlacementTest::TearDown();
    }

    void EndWar()
    {
        // Each side keeps its own relation to the other, so peace needs both pointers cleared.
        Relation(Ger(), Eng()).SetWar(nullptr);
        Relation(Eng(), Ger()).SetWar(nullptr);
    }
    void SetNavalBase(int id, int level)
    {
        // Level 0 keeps the port object on the province, but the placement then no longer picks
        // it, as the "no port" cases show.
        Province(id).GetNavalBaseBuilding()->SetSizes(CFixedPoint(level), CFixedPoint(level));
    }

    // The theatre is always GER's and knows its headquarters by id only, so the unit must come
    // from Own first. No unit is attached here; a test does that itself with AttachTo. The
    // strategy owns the theatre until DeleteTheatres.
    CTheatre& Theatre(std::uint32_t id, const std::vector<int>& provinces, const CUnit& headquarters)
    {
        auto theatre = std::make_unique<CTheatre>(Ger());
        theatre->RegisterId(CID(CTheatre::ID_TYPE, id));
        for (int province : provinces)
            theatre->AddProvince(Province(province));
        theatre->SetUnitId(headquarters.GetId());
        return Ger().GetCountry()->GetAIStrategy().AddTheatre(std::move(theatre));
    }

};

// ---- PlaceUnits ----

TEST_F(AIPlacementTest, AnIdleDivisionOnAnAllysGroundGoesHomeUnlessItHasReasonToStay)
{
    Ger().GetCountry()->SetActingCapital(1);
    struct SCase
    {
        const char* m_Name;
        int m_Location;
        // Puts the fresh unit into the state the case is about, after it was placed and before the
        // AI runs.
        std::function<void(CArmy&)> m_Prepare;
        const char* m_Expected;
    };
    const auto nothing = [](CArmy&) {};
    const SCase cases[] = {
        {"idle on the ally's ground", FRA_PROVINCE, nothing, "move(U,1)"},
        {"on its own ground", 3, nothing, ""},
        {"on the enemy's ground", 5, nothing, ""},
        {"engaged", FRA_PROVINCE, [this](CArmy& unit) { m_Owners.m_Fighting.insert(&unit); }, ""},
        {"retreating", FRA_PROVINCE, [](CArmy& unit) { unit.SetRetreating(true); }, ""},
        {"carried by a ship", FRA_PROVINCE,
         [this](CArmy& unit) { unit.SetCarryingNavy(Own("ship", LEVEL_NAVY, SEA).AsNavy()); }, ""},
        {"on its way home", FRA_PROVINCE, [](CArmy& unit) { unit.SetAIDestination(3); }, ""},
        {"on its way into the enemy", FRA_PROVINCE, [](CArmy& unit) { unit.SetAIDestination(5); }, ""},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        CArmy& unit = *Own("U", LEVEL_DIVISION, test.m_Location).AsArmy();
        test.m_Prepare(unit);
        EXPECT_EQ(Place(), test.m_Expected);
        // The ship stands in the same list as the unit, so the link is cut before both are cleared
        // and no pointer to a ship already gone is left behind.
        unit.SetCarryingNavy(nullptr);
        // The set holds plain pointers. A stale one could match a later unit made at the same
        // address and make it look engaged.
        m_Owners.m_Fighting.clear();
        Ger().GetCountry()->GetUnits().Clear();
    }
}

// On the war map: GER holds 4 next to FRA's 3, where the unit stands, and
// its capital's area e or f, 12 and 16 from 3 against 4's 4; FRA the rest.
using AIPlacementDistanceTest = TPlacementTest<AIWarMapTest>;

TEST_F(AIPlacementDistanceTest, TheCapitalsAreaCountsAtAQuarterOfItsDistance)
{
    struct SCase
    {
        const char* m_Name;
        int m_Capital;
        const char* m_Expected;
    };
    // Worked through: with the capital in 14 its area counts 12 / 4 = 3 and beats the 4 of
    // province 4. In 15 it counts 16 / 4 = 4, which only equals it, and a tie doesn't replace the
    // province already found.
    const SCase cases[] = {
        {"three times as far: the capital's area wins", 14, "move(U,14)"},
        {"four times as far: a tie, the province met first keeps it", 15, "move(U,4)"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        // FRA gets 14 and 15 alike, then the capital's entry is overwritten with GER, so the
        // candidate of the other case stays FRA's and can't compete.
        std::map<int, CCountryTag> holders;
        for (int id : {1, 2, 3, 5, 6, 7, 12, 13, 14, 15})
            holders[id] = Fra();
        holders[4] = Ger();
        holders[test.m_Capital] = Ger();
        Hand(holders);
        Ger().GetCountry()->SetActingCapital(test.m_Capital);
        Own("U", LEVEL_DIVISION, ai_war_map::FRA_PROVINCE);
        EXPECT_EQ(Place(), test.m_Expected);
        Ger().GetCountry()->GetUnits().Clear();
    }
}

TEST_F(AIPlacementTest, WithNoWayHomeADivisionMakesForItsAreasPortAndAHeadquartersForTheCapital)
{
    // GER's 7 and e lie behind a neutral ENG; FRA's area around the unit
    // borders only ENG.
    EndWar();
    // FRA's area is 1, 8 and 2, with the unit in 2 and the port in 8. ENG's strip from 3 to 6 and
    // a to d cuts it off from GER's 7 and e.
    Hand({{1, Fra()}, {8, Fra()}, {2, Fra()}, {3, Eng()}, {4, Eng()}, {5, Eng()}, {6, Eng()}, {10, Eng()},
          {11, Eng()}, {12, Eng()}, {13, Eng()}, {7, Ger()}, {14, Ger()}});
    struct SCase
    {
        const char* m_Name;
        int m_Level;
        int m_NavalBase;
        int m_Capital;
        const char* m_Expected;
    };
    // The port is tried for divisions only: the corps goes to 7 although the naval base stands. A
    // capital of 0 means there is none, and a unit left with no goal at all is disbanded. The
    // order to the capital is given even though no land way leads there.
    const SCase cases[] = {
        {"a division, to the port", LEVEL_DIVISION, 1, 7, "move(U,8)"},
        {"a division, no port: to the capital", LEVEL_DIVISION, 0, 7, "move(U,7)"},
        {"a headquarters, to the capital", LEVEL_CORPS, 1, 7, "move(U,7)"},
        {"a headquarters without a capital is disbanded", LEVEL_CORPS, 1, 0, "disband(U)"},
        {"a division without port or capital is disbanded", LEVEL_DIVISION, 0, 0, "disband(U)"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        SetNavalBase(PORT, test.m_NavalBase);
        Ger().GetCountry()->SetActingCapital(test.m_Capital);
        Own("U", test.m_Level, FRA_PROVINCE);
        EXPECT_EQ(Place(), test.m_Expected);
        Ger().GetCountry()->GetUnits().Clear();
    }
}

TEST_F(AIPlacementTest, AnArmyOutOfAccessDropsItsTargetOnlyOnItsWayToAFriend)
{
    // GER holds nothing; the unit stands on neutral ENG ground beside FRA's 2
    // and the port a.
    EndWar();
    std::map<int, CCountryTag> holders;
    for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14})
        holders[id] = Eng();
    holders[FRA_PROVINCE] = Fra();
    Hand(holders);
    // Gives ENG's ground a port to make for, so that a unit with no friendly ground at hand has
    // somewhere to go.
    SetNavalBase(OTHER_PORT, 1);
    enum ENextDoor
    {
        // Who holds province 2 beside the unit, and whether that holder is at war with the ENG
        // around it.
        ENG_ALONE,
        FRA_AT_PEACE,
        FRA_AT_WAR_WITH_ENG,
    };
    struct SCase
    {
        const char* m_Name;
        ENextDoor m_NextDoor;
        int m_Target;
        const char* m_Expected;
    };
    // A target of 5 holds the unit back from ENG's port but not from FRA's ground. There the
    // parameter command comes first and sets the target to 0, then the move follows. With target 0
    // there is nothing to clear, so the move stands alone.
    const SCase cases[] = {
        {"to FRA's ground: the target is cleared, the staging kept", FRA_AT_PEACE, 5, "param(0,11) move(U,2)"},
        {"to ENG's port: it stays", ENG_ALONE, 5, ""},
        {"without a target it goes anyway", ENG_ALONE, 0, "move(U,10)"},
        {"FRA's ground borders its enemy: to the port", FRA_AT_WAR_WITH_ENG, 0, "move(U,10)"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        const bool war = test.m_NextDoor == FRA_AT_WAR_WITH_ENG;
        // Set or cleared in both directions for every case, so a war from one case doesn't reach
        // into the next.
        Relation(Fra(), Eng()).SetWar(war ? &m_War : nullptr);
        Relation(Eng(), Fra()).SetWar(war ? &m_War : nullptr);
        Hand({{FRA_PROVINCE, test.m_NextDoor == ENG_ALONE ? Eng() : Fra()}});
        CArmy& unit = *Own("U", LEVEL_DIVISION, 3).AsArmy();
        unit.SetOutsideAccess(true);
        unit.SetTargetProvince(test.m_Target);
        // A staging province other than 0 lets the word "param(0,11)" prove that the old value is
        // passed along when the target is cleared.
        unit.SetStagingProvince(STAGING);
        EXPECT_EQ(Place(), test.m_Expected);
        // PlaceUnits just posts commands and the test never executes them, so the unit's own field
        // must still hold the old target.
        EXPECT_EQ(unit.GetTargetProvince(), test.m_Target) << "only the command changes it";
        Ger().GetCountry()->GetUnits().Clear();
    }
}

// ---- AttachToTheatre ----

TEST_F(AIPlacementTest, AnArrivingUnitJoinsTheTheatreItsProvinceLeadsTo)
{
    // Theatre A holds GER's 1 and 8, theatre B its 3, 4, a and b.
    CUnit& headquartersA = Own("A", LEVEL_THEATRE, 1);
    CUnit& headquartersB = Own("B", LEVEL_THEATRE, 4);
    Theatre(1, {1, 8}, headquartersA);
    const CTheatre& theatreB = Theatre(2, {3, 4, 10, 11}, headquartersB);
    CUnit& unit = Own("U", LEVEL_DIVISION, 1);
    // U starts under A, which is why every case that leads to theatre A expects no command.
    unit.AttachTo(headquartersA);
    struct SCase
    {
        const char* m_Name;
        int m_Province;
        const char* m_Expected;
    };
    // Province 5 is the enemy's but lies beside 4, which theatre B holds, so B is the answer
    // there.
    const SCase cases[] = {
        {"own ground of another theatre", 3, "attach(U,B)"},
        {"own ground of its theatre: nothing", 1, ""},
        {"enemy ground next to theatre B", 5, "attach(U,B)"},
        {"the sea: no owner area", SEA, ""},
        // FRA's area: no agent holds it, so the nearest own province by sea.
        // Without a port, every province counts as at 0 and the first, 1, wins.
        {"a partner's ground nobody plans for", FRA_PROVINCE, ""},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.m_Name);
        // The command is read but not carried out, so U is still under A when the next case begins
        // and the cases don't depend on their order.
        m_AI->AttachToTheatre(&unit, &Province(test.m_Province));
        EXPECT_EQ(Words(), test.m_Expected);
    }

    // An agent bound to theatre B plans for FRA's area.
    auto* agent = new CAIUnit(*m_AI, Ger());
    // The same call for FRA's ground posted nothing in the loop above. The agent is the only thing
    // that changed, so the switch to B comes from its theatre and its areas.
    agent->SetTheatreId(theatreB.GetId());
    agent->m_TheatreAreas = {&Province(FRA_PROVINCE).GetOwnerArea()};
    m_AI->AddUnitAgent(agent);
    m_AI->AttachToTheatre(&unit, &Province(FRA_PROVINCE));
    EXPECT_EQ(Words(), "attach(U,B)");
}

TEST_F(AIPlacementTest, AttachToTheatreLeavesAloneWhatItMayNotMove)
{
    CUnit& headquartersA = Own("A", LEVEL_THEATRE, 1);
    CUnit& headquartersB = Own("B", LEVEL_THEATRE, 4);
    Theatre(1, {1, 8}, headquartersA);
    Theatre(2, {3, 4, 10, 11}, headquartersB);
    CUnit& unit = Own("U", LEVEL_DIVISION, 1);
    unit.AttachTo(headquartersA);
    CUnit& corps = Own("C", LEVEL_CORPS, 1);
    CUnit& underCorps = Own("D", LEVEL_DIVISION, 1);
    // The division's topmost superior is now the corps and not a theatre headquarters, so it is
    // left to the corps.
    underCorps.AttachTo(corps);
    CUnit& foreign = Own("F", LEVEL_DIVISION, 3, Fra());

    m_AI->AttachToTheatre(&underCorps, &Province(3));
    EXPECT_EQ(Words(), "") << "its chain tops in a corps";
    m_AI->AttachToTheatre(&foreign, &Province(3));
    EXPECT_EQ(Words(), "") << "another country's unit";
    // A missing unit and a missing province are each accepted and post nothing.
    m_AI->AttachToTheatre(nullptr, &Province(3));
    m_AI->AttachToTheatre(&unit, nullptr);
    EXPECT_EQ(Words(), "");
    m_AI->SetInControl(false);
    m_AI->AttachToTheatre(&unit, &Province(3));
    EXPECT_EQ(Words(), "") << "the AI only serves its player";
    m_AI->SetInControl(true);
    // The very call that was silent a moment ago now posts, which shows that the control flag held
    // it back and not the unit or the province.
    m_AI->AttachToTheatre(&unit, &Province(3));
    EXPECT_EQ(Words(), "attach(U,B)");
}

// ---- SendExpeditionaryForces ----

class AIExpeditionTest : public AIPlacementTest
{
protected:
    // The order of the calls matters to the tests: FRA joins first in each of them that has
    // several members, and is the leader their expected texts name.
    void Join(const CCountryTag& tag)
    {
        tag.GetCountry()->JoinFaction(&CIdeologyDataBase::GetInstance().GetFaction("allies"), false, false);
    }
    std::string Lend()
    {
        m_AI->SendExpeditionaryForces();
        return Words();
    }
};

TEST_F(AIExpeditionTest, AloneInItsFactionACountryLendsNothing)
{
    Own("U", LEVEL_DIVISION, FRA_PROVINCE);
    // The unit stands on FRA's ground, but without a common faction that doesn't make FRA a taker.
    EXPECT_EQ(Lend(), "") << "no faction";
    Join(Ger());
    EXPECT_EQ(Lend(), "") << "itself the only member";
}

TEST_F(AIExpeditionTest, EachUnitGoesToTheMemberOnWhoseGroundItStandsTheRestToTheLeader)
{
    EndWar();
    // With the war ended and all three in one faction, ENG's ground counts as a member's as well.
    Join(Fra());
    Join(Ger());
    Join(Eng());
    Own("T", LEVEL_THEATRE, 3);
    Own("ship", LEVEL_NAVY, SEA);
    Own("onENG", LEVEL_DIVISION, 5);
    Own("onFRA", LEVEL_DIVISION, FRA_PROVINCE);
    Own("onGER", LEVEL_DIVISION, 3);
    CUnit& corps = Own("corps", LEVEL_CORPS, 6);
    CUnit& inTree = Own("inTree", LEVEL_DIVISION, 7);
    // Both units under the corps test the tree: inTree stands on ENG's ground like its corps,
    // while away stands on FRA's.
    inTree.AttachTo(corps);
    CUnit& away = Own("away", LEVEL_DIVISION, FRA_PROVINCE);
    away.AttachTo(corps);
    // The words follow the order in which the units were made. T is a theatre and onGER stands at
    // home, so neither is lent. inTree gets no word of its own because it goes with its corps, but
    // away is sent by itself, since its ground belongs to another member.
    EXPECT_EQ(Lend(), "send(ship,FRA) send(onENG,ENG) send(onFRA,FRA) send(corps,ENG) send(away,FRA)");

    // A member in exile takes nothing, and its ground is still a member's.
    Eng().GetCountry()->SetGovernmentInExileFlag(true);
    // The units on ENG's ground, onENG and the corps, are not passed on to the leader instead;
    // they simply stay. The units are the same as before because the first round of commands was
    // only read.
    EXPECT_EQ(Lend(), "send(ship,FRA) send(onFRA,FRA) send(away,FRA)");
}

TEST_F(AIExpeditionTest, AShipGoesToTheLeaderEvenWhenItIsTheOnlyOtherMember)
{
    Join(Fra());
    Join(Ger());
    Own("ship", LEVEL_NAVY, SEA);
    // ENG is no member here, so its ground names no taker and the division falls to the leader
    // like the ship.
    Own("onENG", LEVEL_DIVISION, 5);
    EXPECT_EQ(Lend(), "send(ship,FRA) send(onENG,FRA)");
}
} // namespace ai_placement_test
