// The commands that reorganise forces, on a generated world: leaders made,
// assigned and promoted; units merged, given sub-units, put under new
// headquarters; units and sub-units disbanded, renamed and rebuilt; a pride
// of the fleet chosen. Peers are distrusted: senders, owners, duplicates,
// levels, positions and identity blocks are checked, and commands that make
// objects name them alike on every machine.

#include "gamestate/current_game_state.h"

#include "ai/ai_strategy.h"
#include "commands/command_registry.h"
#include "country/country.h"
#include "institutions/leader.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_kind.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "rules/defines.h"
#include "source/unitcommands/command_machines.h"
#include "support/command_streams.h"
#include "support/test_screen.h"
#include "tools/worldgen/local_session_world_fixture.h"
#include "unitcommands/disband_commands.h"
#include "unitcommands/headquarters_commands.h"
#include "unitcommands/leader_commands.h"
#include "unitcommands/organisation_commands.h"
#include "unitcommands/upgrade_commands.h"
#include "units/brigade_construction_definition.h"
#include "units/military_construction.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "valkenrathlib/persistence/lua_fixture.h"
#include "worldgen/defines_writer.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

namespace
{
class OrganisationWorldTest : public LocalSessionWorldTest
{
protected:
    void SetUp() override
    {
        LocalSessionWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        CUnit::SetCounter(1);
        NewGameFromHistory();
        State().SetDate(COrvDate("1936.1.1"));
        BuildOwnerAreas();
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->Exists() && !country->GetTag().IsRebel())
            {
                country->SetActingCapital(country->GetCapital());
                const CProvince* capital = country->GetActingCapitalLocation();
                if (capital == nullptr || !IsLandProvince(*capital) || &capital->GetOwnerArea() == &GetNullOwnerArea())
                    continue;
                (m_Country == nullptr ? m_Country : m_Other) = country;
                if (m_Other != nullptr)
                    break;
            }
        ASSERT_NE(m_Country, nullptr);
        ASSERT_NE(m_Other, nullptr);
        m_Country->SetManpower(CFixedPoint(1000));
        // The world's military constants: brigades per division, leader and
        // pride figures.
        CLuaState lua;
        ASSERT_EQ(luaL_dostring(lua.Get(), BuildAutoexecLua().c_str()), LUA_OK);
        CDefines generated;
        CDefines::LoadFromLua(generated, lua.Get());
        const std::span<std::int32_t> military = CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY);
        m_SavedMilitary.assign(military.begin(), military.end());
        const std::span<const std::int32_t> values = generated.GetGroup(CDefines::GROUP_MILITARY);
        std::copy(values.begin(), values.end(), military.begin());
    }
    void TearDown() override
    {
        if (!m_SavedMilitary.empty())
        {
            const std::span<std::int32_t> military = CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY);
            std::copy(m_SavedMilitary.begin(), m_SavedMilitary.end(), military.begin());
        }
        ClearOwnerAreas();
        LocalSessionWorldTest::TearDown();
    }

    CProvince& Capital() const { return *m_Country->GetActingCapitalLocation(); }
    static const CSubUnitDefinition& Type(const char* name)
    {
        const CSubUnitDefinition* type = CSubUnitDataBase::GetInstance().FindByName(name);
        return type != nullptr ? *type : *CSubUnitDataBase::GetInstance().GetTypes().front();
    }
    static const CSubUnitDefinition& LandType()
    {
        for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
            if (type->IsValid() && type->IsLand() && type->GetStatistic(STAT_MAX_STRENGTH).GetRaw() > 0 &&
                type != &CSubUnitDataBase::GetInstance().GetSlot(SLOT_HQ_BRIGADE))
                return *type;
        return *CSubUnitDataBase::GetInstance().GetTypes().front();
    }
    // A unit of the level in the province with one sub-unit per type, each at
    // the share (in thousandths) of its full strength.
    CUnit& Unit(int level, const std::vector<const CSubUnitDefinition*>& types, int share = 1000,
                CCountry* country = nullptr, CProvince* where = nullptr)
    {
        CCountry& owner = country != nullptr ? *country : *m_Country;
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(owner.GetTag());
        CUnit& added = owner.AddUnit(std::move(unit));
        for (const CSubUnitDefinition* type : types)
        {
            std::unique_ptr<CSubUnit> subUnit =
                CSubUnit::Create(type->IsLand() ? TOKEN_regiment : type->IsNaval() ? TOKEN_ship : TOKEN_wing);
            subUnit->RegisterId(CUnit::TakeNewId());
            subUnit->SetDefinition(*type);
            subUnit->SetStrength(CFixedPoint::FromRaw(
                static_cast<std::int32_t>(std::int64_t{type->GetStatistic(STAT_MAX_STRENGTH).GetRaw()} * share / 1000)));
            added.AddSubUnit(std::move(subUnit));
        }
        added.RecalculateStats(true);
        added.SetLocation(where != nullptr ? where : owner.GetActingCapitalLocation());
        added.SetName("Unit " + std::to_string(added.GetId().GetId()));
        return added;
    }
    CUnit& Division(int brigades, int share = 1000)
    {
        return Unit(LEVEL_DIVISION, std::vector<const CSubUnitDefinition*>(brigades, &LandType()), share);
    }
    // A generic leader of the country made by the host's command.
    CLeader& Leader(int type, int rank, CCountry* country = nullptr)
    {
        CCreateLeaderCommand command;
        command.SetCountry((country != nullptr ? *country : *m_Country).GetTag());
        command.SetTemplate(type, rank);
        const std::uint32_t next = CLeader::GetNextId();
        EXPECT_TRUE(Run(command));
        return *dynamic_cast<CLeader*>(CIdRegistry::GetInstance().FindById(CID(CLeader::ID_TYPE, next)));
    }
    void HoldByPlayer(const CCountry& country)
    {
        for (const CHumanPlayer& held : State().GetHumanPlayers())
            if (held.GetId() == PLAYER_MACHINE)
                return;
        CHumanPlayer player("Anna", PLAYER_MACHINE, false);
        player.SetCountry(country.GetTag());
        State().AddHumanPlayer(player);
    }

    static bool Run(CCommand& command, int sender = CCommand::HOST_MACHINE_ID)
    {
        command.SetSender(sender);
        if (!command.IsValid())
            return false;
        command.Execute();
        return true;
    }
    // The command as it arrives from the sender: written, read back, checked.
    static bool Valid(const CCommand& command, int sender)
    {
        std::unique_ptr<CCommand> read = ReadCommandBytes(WriteCommandBinary(command), CStream::TYPE_BINARY);
        if (read == nullptr)
            return false;
        read->SetSender(sender);
        return read->IsValid();
    }
    static std::string Save(bool binary)
    {
        const std::vector<std::uint8_t> bytes = State().WriteSavedGame(binary);
        return std::string(bytes.begin(), bytes.end());
    }

    CCountry* m_Country = nullptr;
    CCountry* m_Other = nullptr;
    std::vector<std::int32_t> m_SavedMilitary;
};

// A created leader is generic whatever the template says but its type and
// rank; two in a row take consecutive numbers; only the host makes them.
TEST_P(OrganisationWorldTest, CreatedLeadersAreGenericAndNumberedInTurn)
{
    CLeader& first = Leader(CLeader::TYPE_SEA, 3);
    CLeader& second = Leader(CLeader::TYPE_LAND, 1);
    EXPECT_EQ(second.GetId().GetId(), first.GetId().GetId() + 1);
    EXPECT_EQ(first.GetName(), "Mr Generic");
    EXPECT_EQ(first.GetType(), CLeader::TYPE_SEA);
    EXPECT_EQ(first.GetRank(), 3);
    EXPECT_EQ(first.GetSkill(), 1);
    EXPECT_EQ(first.GetMaxSkill(), 5);
    EXPECT_EQ(first.GetLoyalty(), CFixedPoint(1));
    EXPECT_EQ(first.GetCountry(), m_Country->GetTag());
    EXPECT_NE(std::find(m_Country->GetLeaders().begin(), m_Country->GetLeaders().end(), &first),
              m_Country->GetLeaders().end());

    const std::string text = "create_leader = { country = \"" + m_Country->GetTag().ToString() +
                             "\" leader = { id = { id = 5 type = 37 } name = \"Hero\" skill = 9 type = 1 rank = 2 } }";
    std::unique_ptr<CCommand> read = ReadCommandBytes(text, CStream::TYPE_TEXT);
    ASSERT_NE(read, nullptr);
    read->SetSender(PLAYER_MACHINE);
    EXPECT_FALSE(read->IsValid()) << "a player hands himself leaders";
    const std::uint32_t next = CLeader::GetNextId();
    ASSERT_TRUE(Run(*read));
    const auto* made = dynamic_cast<CLeader*>(CIdRegistry::GetInstance().FindById(CID(CLeader::ID_TYPE, next)));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "Mr Generic");
    EXPECT_EQ(made->GetSkill(), 1);
    EXPECT_EQ(made->GetRank(), 2);
}

// A leader taken from A to B leaves A without one and hits B's organisation
// only; the same leader again changes nothing; "value" refuses a leader who
// commands another unit.
TEST_P(OrganisationWorldTest, AssigningMovesALeaderWithOneOrganisationHit)
{
    CUnit& a = Division(2);
    CUnit& b = Division(2);
    for (CUnit* unit : {&a, &b})
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            subUnit->SetOrganisation(CFixedPoint(50));
    CLeader& leader = Leader(CLeader::TYPE_LAND, 1);
    a.SetLeader(leader, false, false);

    EXPECT_FALSE(Valid(CAssignLeaderCommand(b, &leader, true), CCommand::HOST_MACHINE_ID)) << "commands A";
    CAssignLeaderCommand assign(b, &leader, false);
    ASSERT_TRUE(Run(assign));
    EXPECT_FALSE(a.GetLeader().IsValid());
    EXPECT_EQ(&b.GetLeader(), &leader);
    const std::int64_t hit = CDefines::GetInstance().Get(EMilitaryDefine::NEW_LEADER_ORG_HIT).GetRaw();
    EXPECT_EQ(a.GetSubUnits().front()->GetOrganisation(), CFixedPoint(50));
    EXPECT_EQ(b.GetSubUnits().front()->GetOrganisation().GetRaw(), 50000 * hit / 1000);
    const CFixedPoint hitOnce = b.GetSubUnits().front()->GetOrganisation();
    ASSERT_TRUE(Run(assign));
    EXPECT_EQ(b.GetSubUnits().front()->GetOrganisation(), hitOnce) << "the same leader again";

    // A leader that cannot be found takes the unit's leader away.
    CAssignLeaderCommand none(b, nullptr, true);
    ASSERT_TRUE(Run(none));
    EXPECT_FALSE(b.GetLeader().IsValid());
    EXPECT_EQ(leader.GetUnit(), nullptr);
}

// Promotion moves the rank within 1 to 4; a land leader leaves his unit,
// others keep theirs. The toggle flips and flips back.
TEST_P(OrganisationWorldTest, PromotionAndTheAutomaticAssignmentSwitch)
{
    CLeader& general = Leader(CLeader::TYPE_LAND, 1);
    CLeader& admiral = Leader(CLeader::TYPE_SEA, 2);
    const struct
    {
        CLeader* leader;
        bool upper;
        int level;
        bool valid;
        const char* why;
    } cases[] = {
        {&general, true, 1, false, "rank 1 has none more senior"},
        {&general, false, 3, true, "1 + 3 = 4"},
        {&general, false, 4, false, "a level above 3"},
        {&admiral, true, 1, true, "2 - 1 = 1"},
        {&admiral, false, 0, false, "level 0"},
        {&admiral, false, -2147483647 - 1, false, "the lowest level"},
        {&admiral, true, -2147483647 - 1, false, "rank - the lowest level"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Valid(CPromoteLeaderCommand(*c.leader, c.upper, c.level), CCommand::HOST_MACHINE_ID), c.valid)
            << c.why;

    CUnit& division = Division(2);
    division.SetLeader(general, false, false);
    CPromoteLeaderCommand promote(general, false, 1);
    ASSERT_TRUE(Run(promote));
    EXPECT_EQ(general.GetRank(), 2);
    EXPECT_FALSE(division.GetLeader().IsValid()) << "a land leader leaves his unit";

    const bool before = m_Country->GetAutomation(AUTOMATION_ASSIGN_LEADERS);
    CToggleAutoAssignLeadersCommand toggle(m_Country->GetTag());
    ASSERT_TRUE(Run(toggle));
    EXPECT_NE(m_Country->GetAutomation(AUTOMATION_ASSIGN_LEADERS), before);
    ASSERT_TRUE(Run(toggle));
    EXPECT_EQ(m_Country->GetAutomation(AUTOMATION_ASSIGN_LEADERS), before);
}

// The survivor of a merge: 3 brigades at half strength (35) beat 2 at full
// strength (30), unless the second has a leader of skill 3 (36). Empty
// units: the first listed survives.
TEST_P(OrganisationWorldTest, MergeKeepsTheBestScoredUnit)
{
    CUnit& three = Division(3, 500);
    CUnit& two = Division(2, 1000);
    EXPECT_EQ(CMergeCommand::ScoreSurvivor(three), 35);
    EXPECT_EQ(CMergeCommand::ScoreSurvivor(two), 30);
    CLeader& leader = Leader(CLeader::TYPE_LAND, 1);
    leader.SetSkill(3);
    two.SetLeader(leader, false, false);
    EXPECT_EQ(CMergeCommand::ScoreSurvivor(two), 36);
    two.SetLeader(CNullLeader::GetInstance(), false, false);

    // One full brigade (20) led with skill 8 (36) outscores the three (35).
    CUnit& single = Division(1, 1000);
    CLeader& veteran = Leader(CLeader::TYPE_LAND, 1);
    veteran.SetSkill(8);
    single.SetLeader(veteran, false, false);
    const CID threeId = three.GetId();
    CMergeCommand merge({&three, &single});
    ASSERT_TRUE(Run(merge));
    EXPECT_EQ(FindObjectById(threeId), nullptr);
    EXPECT_EQ(single.GetSubUnitCount(), 4);
    EXPECT_EQ(&single.GetLeader(), &veteran);

    std::unique_ptr<CUnit> empty = CUnit::Create(LEVEL_DIVISION);
    EXPECT_EQ(CMergeCommand::ScoreSurvivor(*empty), 0) << "no maxima: the ratio -1, its hundredth truncated to 0";
}

// The last brigade out of a division leaves it empty and leaderless; the
// second-to-last leaves a land unit with one brigade and no leader. A
// receiving unit without a name gets a formation name.
TEST_P(OrganisationWorldTest, TransfersTakeLeadersAwayAndNameTheReceiver)
{
    if (m_Country->GetAutomation(AUTOMATION_ASSIGN_LEADERS))
        m_Country->FlipAutomation(AUTOMATION_ASSIGN_LEADERS);
    CUnit& giver = Division(2);
    CUnit& receiver = Division(1);
    receiver.SetName("");
    CLeader& leader = Leader(CLeader::TYPE_LAND, 1);
    giver.SetLeader(leader, false, false);
    CTransferSubUnitCommand first(receiver, *giver.GetSubUnits().front());
    ASSERT_TRUE(Run(first));
    EXPECT_EQ(giver.GetSubUnitCount(), 1);
    EXPECT_FALSE(giver.GetLeader().IsValid());
    EXPECT_EQ(receiver.GetSubUnitCount(), 2);
    EXPECT_FALSE(receiver.GetName().empty());
    CTransferSubUnitCommand last(receiver, *giver.GetSubUnits().front());
    ASSERT_TRUE(Run(last));
    EXPECT_EQ(giver.GetSubUnitCount(), 0);
    EXPECT_EQ(receiver.GetSubUnitCount(), 3);
}

// A transfer into the unit that an earlier command of its batch makes names
// an identity nobody holds when it is posted: it passes the check at posting
// (all but the receiver is checked), yet is refused if it runs before its
// receiver exists. A foreign brigade is refused at posting as well.
TEST_P(OrganisationWorldTest, ATransferIntoTheBatchsNewUnitPassesAtPostingOnly)
{
    HoldByPlayer(*m_Country);
    CUnit& giver = Division(2);
    CUnit& foreign = Unit(LEVEL_DIVISION, {&LandType(), &LandType()}, 1000, m_Other,
                          m_Other->GetActingCapitalLocation());
    const auto intoNewUnit = [](CSubUnit& subUnit, int sender) {
        CTransferSubUnitCommand command(1, subUnit);
        command.TakeTokenId(CUnit::TakeNewId());
        command.SetSender(sender);
        return std::make_pair(command.IsValidAtPost(), command.IsValid());
    };
    EXPECT_EQ(intoNewUnit(*giver.GetSubUnits().front(), PLAYER_MACHINE), std::make_pair(true, false));
    EXPECT_EQ(intoNewUnit(*giver.GetSubUnits().front(), OTHER_MACHINE), std::make_pair(false, false));
    EXPECT_EQ(intoNewUnit(*foreign.GetSubUnits().front(), PLAYER_MACHINE), std::make_pair(false, false));

    // A receiver that exists is checked in full at posting too.
    CTransferSubUnitCommand existing(giver, *foreign.GetSubUnits().front());
    existing.SetSender(PLAYER_MACHINE);
    EXPECT_FALSE(existing.IsValidAtPost());
}

// Two corps make an army above both; a corps under an army goes with its new
// army under the army group above; the manpower test counts the listed units.
TEST_P(OrganisationWorldTest, CreateHigherBuildsOneLevelAboveTheSenior)
{
    CUnit& corpsA = Unit(LEVEL_CORPS, {});
    CUnit& corpsB = Unit(LEVEL_CORPS, {});
    CCreateHigherCommand higher({&corpsA, &corpsB});
    const CFixedPoint before = m_Country->GetManpower();
    ASSERT_TRUE(Run(higher));
    CUnit* army = FindObjectById(higher.GetReservedId());
    ASSERT_NE(army, nullptr);
    EXPECT_EQ(army->GetLevel(), LEVEL_ARMY);
    EXPECT_EQ(corpsA.GetParent(), army);
    EXPECT_EQ(corpsB.GetParent(), army);
    ASSERT_EQ(army->GetSubUnitCount(), 1);
    const CSubUnit& regiment = *army->GetSubUnits().front();
    const CSubUnitDefinition& hq = CSubUnitDataBase::GetInstance().GetSlot(SLOT_HQ_BRIGADE);
    EXPECT_EQ(regiment.GetId(), CID(higher.GetReservedId().GetType(), higher.GetReservedId().GetId() + 1));
    EXPECT_EQ(regiment.GetStrength().GetRaw(), hq.GetStatistic(STAT_MAX_STRENGTH).GetRaw() * 1000 / 20000);
    EXPECT_EQ(before.GetRaw() - m_Country->GetManpower().GetRaw(),
              m_Country->GetBuildCostMP(hq, false).GetRaw() / 20);

    // Under an army group: the new army goes there too.
    CUnit& group = Unit(LEVEL_ARMYGROUP, {});
    CUnit& oldArmy = Unit(LEVEL_ARMY, {});
    oldArmy.AttachTo(group);
    CUnit& corps = Unit(LEVEL_CORPS, {});
    corps.AttachTo(oldArmy);
    CCreateHigherCommand under(corps);
    ASSERT_TRUE(Run(under));
    CUnit* newArmy = FindObjectById(under.GetReservedId());
    ASSERT_NE(newArmy, nullptr);
    EXPECT_EQ(newArmy->GetParent(), &group);
    EXPECT_EQ(corps.GetParent(), newArmy);

    const std::int64_t cost = hq.GetStatistic(STAT_BUILD_COST_MANPOWER).GetRaw();
    CUnit& x = Division(1);
    CUnit& y = Division(1);
    CUnit& z = Division(1);
    m_Country->SetManpower(CFixedPoint::FromRaw(static_cast<std::int32_t>(3 * cost - 1)));
    EXPECT_FALSE(Valid(CCreateHigherCommand({&x, &y, &z}), CCommand::HOST_MACHINE_ID)) << "three units, three costs";
    m_Country->SetManpower(CFixedPoint::FromRaw(static_cast<std::int32_t>(3 * cost)));
    EXPECT_TRUE(Valid(CCreateHigherCommand({&x, &y, &z}), CCommand::HOST_MACHINE_ID));
}

// A new theatre headquarters starts at a fifth of its strength for nothing
// and adopts the units that lost theatre headquarters; the command levels
// fit the kind.
TEST_P(OrganisationWorldTest, NewHeadquartersAndCommandLevels)
{
    CUnit& orphan = Unit(LEVEL_ARMYGROUP, {});
    orphan.SetTheatreLost(true);
    const CFixedPoint manpower = m_Country->GetManpower();
    CCreateNewHQCommand hq(m_Country->GetTag(), LEVEL_THEATRE, Capital().GetProvinceID());
    ASSERT_TRUE(Run(hq));
    CUnit* theatre = FindObjectById(hq.GetIdentity());
    ASSERT_NE(theatre, nullptr);
    EXPECT_EQ(theatre->GetLevel(), LEVEL_THEATRE);
    EXPECT_EQ(m_Country->GetManpower(), manpower);
    const CSubUnitDefinition& type = CSubUnitDataBase::GetInstance().GetSlot(SLOT_HQ_BRIGADE);
    EXPECT_EQ(theatre->GetSubUnits().front()->GetStrength().GetRaw(),
              type.GetStatistic(STAT_MAX_STRENGTH).GetRaw() * 1000 / 5000);
    EXPECT_EQ(orphan.GetParent(), theatre);
    EXPECT_FALSE(orphan.IsTheatreLost());

    CUnit& fleet = Unit(LEVEL_NAVY, {&Type("battleship")});
    CUnit& division = Division(2);
    const struct
    {
        CUnit* unit;
        int level;
        bool valid;
    } cases[] = {{&fleet, LEVEL_DIVISION, false}, {&fleet, LEVEL_NAVY, true},  {&division, -1, false},
                 {&division, LEVEL_AIR, false},     {&division, LEVEL_ARMY, true}};
    for (const auto& c : cases)
        EXPECT_EQ(Valid(CSetCommandLevel(*c.unit, c.level), CCommand::HOST_MACHINE_ID), c.valid) << c.level;
    CSetCommandLevel level(division, LEVEL_ARMY);
    ASSERT_TRUE(Run(level));
    EXPECT_EQ(division.GetLevel(), LEVEL_ARMY);
}

// Disbanding gives back the manpower of the strength left: all of it at
// full strength, half at half; an empty unit gives nothing. A disbanded
// brigade is deleted, a ship sunk; no manpower comes back.
TEST_P(OrganisationWorldTest, DisbandingGivesBackManpowerByStrength)
{
    for (const int share : {1000, 500})
    {
        CUnit& unit = Division(2, share);
        const std::int64_t cost = unit.GetStatistics().GetStatistic(STAT_BUILD_COST_MANPOWER).GetRaw();
        m_Country->SetManpower(CFixedPoint(100));
        const CID id = unit.GetId();
        CDisbandCommand disband(unit);
        ASSERT_TRUE(Run(disband));
        EXPECT_EQ(FindObjectById(id), nullptr);
        EXPECT_EQ(m_Country->GetManpower().GetRaw() - 100000, cost * share / 1000) << share;
    }
    CUnit& empty = Unit(LEVEL_DIVISION, {});
    m_Country->SetManpower(CFixedPoint(100));
    CDisbandCommand disbandEmpty(empty);
    ASSERT_TRUE(Run(disbandEmpty));
    EXPECT_EQ(m_Country->GetManpower(), CFixedPoint(100));

    CUnit& fleet = Unit(LEVEL_NAVY, {&Type("battleship"), &Type("battleship")});
    const std::size_t sunk = State().GetSunkShips().size();
    CDisbandRegimentCommand ship(*fleet.GetSubUnits().front());
    ASSERT_TRUE(Run(ship));
    EXPECT_EQ(fleet.GetSubUnitCount(), 1);
    EXPECT_EQ(State().GetSunkShips().size(), sunk + 1);
    CUnit& division = Division(2);
    CDisbandRegimentCommand brigade(*division.GetSubUnits().front());
    ASSERT_TRUE(Run(brigade));
    EXPECT_EQ(division.GetSubUnitCount(), 1);
    EXPECT_EQ(State().GetSunkShips().size(), sunk + 1);
}

// Names from peers lose their escape bytes and are cut at 255 bytes; a
// sub-unit renamed to the empty name has it registered.
TEST_P(OrganisationWorldTest, RenamesAreMadeSafe)
{
    CUnit& division = Division(1);
    CRenameUnitCommand rename(division, std::string("\xA7R") + "Red\x01 Army" + std::string(400, 'x'));
    ASSERT_TRUE(Run(rename));
    EXPECT_EQ(division.GetName().size(), 255u);
    EXPECT_EQ(division.GetName().substr(0, 9), "RRed Army");
    EXPECT_TRUE(m_Country->IsUnitNameUsed(division.GetName()));
    CRenameSubUnitCommand blank(*division.GetSubUnits().front(), "");
    ASSERT_TRUE(Run(blank));
    EXPECT_TRUE(division.GetSubUnits().front()->GetName().empty());
    EXPECT_TRUE(m_Country->IsUnitNameUsed(""));
}

// The first pride costs nothing; the pride again costs the full base
// dissent; a larger hull at equal levels half of it.
TEST_P(OrganisationWorldTest, PrideOfTheFleetCostsDissent)
{
    CUnit& fleet = Unit(LEVEL_NAVY, {&Type("battlecruiser"), &Type("battleship")});
    ASSERT_TRUE(fleet.GetSubUnits().front()->GetType().CanBePride());
    CSubUnit& cruiser = *fleet.GetSubUnits()[0];
    CSubUnit& battleship = *fleet.GetSubUnits()[1];
    for (const std::unique_ptr<CUnit>& unit : m_Country->GetUnits().GetUnits())
        for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            subUnit->SetPride(false);
    m_Country->SetDissent(CFixedPoint());
    const std::int64_t base =
        CDefines::GetInstance().Get(EMilitaryDefine::PRIDE_BASE_REDESIGNATION_DISSENT).GetRaw();
    CMakePrideCommand first(cruiser);
    ASSERT_TRUE(Run(first));
    EXPECT_TRUE(cruiser.IsPride());
    EXPECT_EQ(m_Country->GetDissent(), CFixedPoint());
    // The pride made the pride again is refused: it would only cost dissent.
    EXPECT_FALSE(Run(first));
    EXPECT_TRUE(cruiser.IsPride());
    EXPECT_EQ(m_Country->GetDissent(), CFixedPoint());
    CMakePrideCommand larger(battleship);
    ASSERT_TRUE(Run(larger));
    // The battleship's hull is the larger; any upgrade levels it is ahead
    // divide the cost first.
    std::int64_t cost = base;
    const std::int64_t ahead = std::int64_t{battleship.GetUpgradeLevelSum()} - cruiser.GetUpgradeLevelSum();
    if (ahead > 0)
        cost = cost * 1000 / ((ahead + 1) * 1000);
    EXPECT_EQ(m_Country->GetDissent().GetRaw(), cost * 1000 / 2000);
    EXPECT_FALSE(cruiser.IsPride());
    EXPECT_TRUE(battleship.IsPride());

    CUnit& division = Division(1);
    EXPECT_FALSE(Valid(CMakePrideCommand(*division.GetSubUnits().front()), CCommand::HOST_MACHINE_ID));
}

// An upgrade takes the brigade out of its unit and queues its rebuild under
// the identities the maker reserved; its old name stays in use, held by the
// record.
TEST_P(OrganisationWorldTest, UpgradeQueuesTheRebuildUnderReservedIdentities)
{
    CUnit& division = Division(2);
    CSubUnit& brigade = *division.GetSubUnits().front();
    const std::string name = "Old Guard";
    brigade.SetName(name);
    const int target = LandType().GetIndex();
    CUpgradeRegimentCommand upgrade(brigade, target);
    ASSERT_TRUE(Run(upgrade));
    EXPECT_EQ(division.GetSubUnitCount(), 1);
    auto* construction = dynamic_cast<CMilitaryConstruction*>(CIdRegistry::GetInstance().FindById(upgrade.GetReservedId()));
    ASSERT_NE(construction, nullptr);
    EXPECT_TRUE(division.HasUpgradeConstruction(construction->GetId()));
    EXPECT_EQ(construction->GetUnitId(), CID(upgrade.GetReservedId().GetType(), upgrade.GetReservedId().GetId() + 1));
    EXPECT_EQ(construction->GetTarget(), division.GetId());
    ASSERT_EQ(construction->GetBrigades().size(), 1u);
    EXPECT_EQ(construction->GetBrigades().front()->GetName(), name);
    EXPECT_TRUE(m_Country->IsUnitNameUsed(name));
}

// What a peer may not do: act for another country, list a unit twice, ask
// levels or positions out of range, or name identities another machine
// reserved.
TEST_P(OrganisationWorldTest, HostileCommandsAreRefused)
{
    HoldByPlayer(*m_Country);
    CUnit& mine = Division(2);
    CUnit& other = Division(2);
    CUnit& foreign = Unit(LEVEL_DIVISION, {&LandType(), &LandType()}, 1000, m_Other,
                          m_Other->GetActingCapitalLocation());
    CLeader& myLeader = Leader(CLeader::TYPE_LAND, 1);
    CLeader& theirLeader = Leader(CLeader::TYPE_LAND, 1, m_Other);
    CUnit& fleet = Unit(LEVEL_NAVY, {&Type("battleship")});
    const int landTarget = LandType().GetIndex();
    const int navalTarget = Type("battleship").GetIndex();

    const auto other2 = [&]() { return CCreateHigherCommand({&mine}); };
    const struct
    {
        std::unique_ptr<CCommand> command;
        int sender;
        bool valid;
        const char* why;
    } cases[] = {
        {std::make_unique<CAssignLeaderCommand>(mine, &myLeader, true), PLAYER_MACHINE, true, "own leader"},
        {std::make_unique<CAssignLeaderCommand>(mine, &myLeader, true), OTHER_MACHINE, false, "another's unit"},
        {std::make_unique<CAssignLeaderCommand>(mine, &theirLeader, true), PLAYER_MACHINE, false, "a foreign leader"},
        {std::make_unique<CPromoteLeaderCommand>(theirLeader, false, 1), PLAYER_MACHINE, false, "a foreign leader"},
        {std::make_unique<CMergeCommand>(std::vector<CUnit*>{&mine, &mine}), PLAYER_MACHINE, false, "listed twice"},
        {std::make_unique<CMergeCommand>(std::vector<CUnit*>{&mine, &other}), PLAYER_MACHINE, true, "two own units"},
        {std::make_unique<CMergeCommand>(std::vector<CUnit*>{&mine, &foreign}), PLAYER_MACHINE, false, "mixed"},
        {std::make_unique<CMergeCommand>(std::vector<CUnit*>{&foreign, &foreign}), PLAYER_MACHINE, false, "foreign"},
        {std::make_unique<CTransferSubUnitCommand>(mine, *foreign.GetSubUnits().front()), PLAYER_MACHINE, false,
         "a foreign brigade"},
        {std::make_unique<CDisbandCommand>(foreign), PLAYER_MACHINE, false, "a foreign unit"},
        {std::make_unique<CDisbandRegimentCommand>(*foreign.GetSubUnits().front()), PLAYER_MACHINE, false,
         "a foreign brigade"},
        {std::make_unique<CRenameUnitCommand>(foreign, "Mine"), PLAYER_MACHINE, false, "a foreign unit"},
        {std::make_unique<CCreateNewHQCommand>(m_Other->GetTag(), 1, Capital().GetProvinceID()), PLAYER_MACHINE,
         false, "another's headquarters"},
        {std::make_unique<CCreateNewHQCommand>(m_Country->GetTag(), 4, Capital().GetProvinceID()), PLAYER_MACHINE,
         false, "level 4 is no headquarters"},
        {std::make_unique<CCreateNewHQCommand>(m_Country->GetTag(), -1, Capital().GetProvinceID()), PLAYER_MACHINE,
         false, "a negative level"},
        {std::make_unique<CCreateNewHQCommand>(m_Country->GetTag(), 1, 0), PLAYER_MACHINE, false, "no province"},
        {std::make_unique<CSetCommandLevel>(mine, -5), PLAYER_MACHINE, false, "a negative level"},
        {std::make_unique<CUpgradeRegimentCommand>(*mine.GetSubUnits().front(), -1), PLAYER_MACHINE, false,
         "before the list"},
        {std::make_unique<CUpgradeRegimentCommand>(*mine.GetSubUnits().front(), 1 << 30), PLAYER_MACHINE, false,
         "past the list"},
        {std::make_unique<CUpgradeRegimentCommand>(*mine.GetSubUnits().front(), navalTarget), PLAYER_MACHINE, false,
         "a ship in an army"},
        {std::make_unique<CUpgradeRegimentCommand>(*fleet.GetSubUnits().front(), landTarget), PLAYER_MACHINE, false,
         "a brigade in a fleet"},
        {std::make_unique<CCreateHigherCommand>(other2()), PLAYER_MACHINE, false,
         "identities reserved by the host, sent by a player"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Valid(*c.command, c.sender), c.valid) << c.why;

    // Identities of the sender's own block pass; one already taken does not.
    CIdRegistry::GetInstance().SetMachineId(1000, PLAYER_MACHINE);
    CCreateHigherCommand own({&mine});
    EXPECT_TRUE(Valid(own, PLAYER_MACHINE));
    const std::string taken = "create_higher = { unit = { id = " + std::to_string(mine.GetId().GetId()) +
                              " type = 41 } parent = { id = " + std::to_string(mine.GetId().GetId()) +
                              " type = 41 } }";
    std::unique_ptr<CCommand> read = ReadCommandBytes(taken, CStream::TYPE_TEXT);
    ASSERT_NE(read, nullptr);
    read->SetSender(CCommand::HOST_MACHINE_ID);
    EXPECT_FALSE(read->IsValid()) << "an identity in use";
    CIdRegistry::GetInstance().SetMachineId(2000, 1);
}

// Every class reads back what it wrote, in both forms.
TEST_P(OrganisationWorldTest, EveryClassRoundTrips)
{
    CUnit& a = Division(2);
    CUnit& b = Division(2);
    CLeader& leader = Leader(CLeader::TYPE_LAND, 1);
    CCreateLeaderCommand create;
    create.SetCountry(m_Country->GetTag());
    create.SetTemplate(2, 4);
    std::vector<std::unique_ptr<CCommand>> commands;
    commands.push_back(std::make_unique<CCreateLeaderCommand>(create));
    commands.push_back(std::make_unique<CAssignLeaderCommand>(a, &leader, false));
    commands.push_back(std::make_unique<CPromoteLeaderCommand>(leader, true, 2));
    commands.push_back(std::make_unique<CToggleAutoAssignLeadersCommand>(m_Country->GetTag()));
    commands.push_back(std::make_unique<CRemoveAllLeadersCommand>(m_Country->GetTag()));
    commands.push_back(std::make_unique<CMergeCommand>(std::vector<CUnit*>{&a, &b}));
    commands.push_back(std::make_unique<CReinforceCommand>(std::vector<CUnit*>{&a}));
    auto transfer = std::make_unique<CTransferSubUnitCommand>(a, *b.GetSubUnits().front());
    transfer->SetClientOnly(true);
    commands.push_back(std::move(transfer));
    commands.push_back(std::make_unique<CDetachUnitCommand>(a));
    commands.push_back(std::make_unique<CAttachUnitCommand>(a, b));
    commands.push_back(std::make_unique<CCreateHigherCommand>(std::vector<CUnit*>{&a, &b}));
    commands.push_back(std::make_unique<CCreateNewHQCommand>(m_Country->GetTag(), 2, Capital().GetProvinceID()));
    commands.push_back(std::make_unique<CSetCommandLevel>(a, 3));
    commands.push_back(std::make_unique<CDisbandCommand>(a));
    commands.push_back(std::make_unique<CDisbandCommand>(a, true));
    commands.push_back(std::make_unique<CDisbandRegimentCommand>(*a.GetSubUnits().front()));
    commands.push_back(std::make_unique<CRenameUnitCommand>(a, "First"));
    commands.push_back(std::make_unique<CRenameSubUnitCommand>(*a.GetSubUnits().front(), "Second"));
    commands.push_back(std::make_unique<CUpgradeRegimentCommand>(*a.GetSubUnits().front(), 3));
    commands.push_back(std::make_unique<CMakePrideCommand>(*a.GetSubUnits().front()));
    for (const auto& command : commands)
        for (const int form : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
        {
            const std::string written = WriteCommandBytes(*command, form);
            std::unique_ptr<CCommand> read = ReadCommandBytes(written, form);
            ASSERT_NE(read, nullptr) << command->GetType();
            EXPECT_EQ(read->GetType(), command->GetType());
            EXPECT_EQ(WriteCommandBytes(*read, form), written) << WriteCommandText(*command);
        }
}

// A headquarters and an upgrade made on machine 2 leave the same game on the
// host and on a machine whose own counters stand elsewhere.
TEST_P(OrganisationWorldTest, CommandsFromMachineTwoLeaveEqualSaves)
{
    HoldByPlayer(*m_Country);
    CUnit& division = Division(2);
    const int country = m_Country->GetTag().GetIndex();
    const std::string start = Save(true);
    CIdRegistry::GetInstance().SetMachineId(1000, PLAYER_MACHINE);
    CCreateNewHQCommand hq(m_Country->GetTag(), LEVEL_CORPS, Capital().GetProvinceID());
    CUpgradeRegimentCommand upgrade(*division.GetSubUnits().front(), LandType().GetIndex());
    const std::string packets[] = {WriteCommandBinary(hq), WriteCommandBinary(upgrade)};

    std::string saves[2];
    for (int machine = 0; machine < 2; ++machine)
    {
        std::string error;
        ASSERT_TRUE(State().LoadSavedGameBytes(std::vector<std::uint8_t>(start.begin(), start.end()), "start", error))
            << error;
        HoldByPlayer(*State().GetCountry(country));
        CIdRegistry::GetInstance().SetMachineId(machine == 0 ? 3000 : 500, machine == 0 ? 1 : OTHER_MACHINE);
        for (const std::string& packet : packets)
        {
            std::unique_ptr<CCommand> read = ReadCommandBytes(packet, CStream::TYPE_BINARY);
            ASSERT_NE(read, nullptr);
            read->SetSender(PLAYER_MACHINE);
            ASSERT_TRUE(read->IsValid()) << machine << " " << read->GetType();
            read->Execute();
        }
        saves[machine] = Save(false);
    }
    EXPECT_EQ(saves[0], saves[1]);
    CIdRegistry::GetInstance().SetMachineId(4000, 1);
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Worlds, OrganisationWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
