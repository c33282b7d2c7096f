// Units on a small map: single-pixel land provinces 1 to 4 in a row, 5, 10
// and 20 pixels apart, and a sea province 5 beside province 1. Hierarchy,
// leaders and the command chain, placement, and the unit block.

#include "source/units/unit_fixture.h"
#include "support/fixed_raw.h"

#include "maths/state_hash.h"
#include "units/subunit.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>

// Tests units on a small hand-made map: how they form a chain of command, take leaders, move
// between provinces, load and merge, and how they are read and written as script blocks. Round
// trips share one pattern: build or read units, write them, clear the list, read the result and
// compare both state and bytes, in text and binary. Pointers from before a clear are dead
// afterwards, so tests fetch their units again. Services, military settings, the identity counter
// and the sub-unit types are shared by the process, so a test that replaces services with a local
// object clears its units and puts the fixture's back.
TEST_F(UnitTest, LevelsAndKeywords)
{
    EXPECT_EQ(CUnit::GetLevelFromKeyword(TOKEN_corps), LEVEL_CORPS);
    // A regiment is a sub-unit and not a level in the hierarchy, so its keyword maps to no level.
    EXPECT_EQ(CUnit::GetLevelFromKeyword(TOKEN_regiment), LEVEL_NONE);
    EXPECT_EQ(CUnit::GetKeywordOfLevel(LEVEL_AIR), TOKEN_air);
    // A number beyond the known levels gives the empty keyword and does not fail.
    EXPECT_EQ(CUnit::GetKeywordOfLevel(9), TOKEN_none);
    EXPECT_NE(CUnit::Create(LEVEL_ARMY)->AsArmy(), nullptr);
    EXPECT_NE(CUnit::Create(LEVEL_NAVY)->AsNavy(), nullptr);
    EXPECT_EQ(CUnit::Create(LEVEL_NONE), nullptr);
}

TEST_F(UnitTest, TheCounterAtItsEndHandsOutNoIdentityTwice)
{
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    // Starting at 2147483645 leaves two identities to hand out: that one and 2147483646. The
    // maximum itself only marks the end and is not given to a unit.
    CUnit::SetCounter(top - 2);
    EXPECT_EQ(CUnit::TakeNewId(), CID(41, static_cast<std::uint32_t>(top - 2)));
    EXPECT_EQ(CUnit::TakeNewId(), CID(41, static_cast<std::uint32_t>(top - 1)));
    EXPECT_EQ(CUnit::GetCounter(), top);
    // Used up: refused each time, and the counter stays at its end.
    EXPECT_TRUE(CUnit::TakeNewId().IsNull());
    EXPECT_TRUE(CUnit::TakeNewId().IsNull());
    EXPECT_EQ(CUnit::GetCounter(), top);
    // The counter is shared by all units of the process; left at its end it would give every later
    // test null identities.
    CUnit::SetCounter(1);
}

TEST_F(UnitTest, WhoMayGoUnderWhom)
{
    CUnit& theatre = Make(LEVEL_THEATRE, 1);
    CUnit& corps = Make(LEVEL_CORPS, 1);
    CUnit& division = Make(LEVEL_DIVISION, 1);
    std::vector<CUnit*> divisions;
    for (int i = 0; i < 5; ++i)
    {
        // Each round puts one division under the corps and another directly under the theatre, so
        // both end with five.
        divisions.push_back(&Make(LEVEL_DIVISION, 1));
        divisions.back()->AttachTo(corps);
        Make(LEVEL_DIVISION, 1).AttachTo(theatre);
    }
    CUnit& sixth = Make(LEVEL_DIVISION, 1);
    // The theatre still takes a sixth division where the corps, holding five, refuses it.
    EXPECT_TRUE(theatre.CanAttachChild(sixth, false));
    EXPECT_FALSE(corps.CanAttachChild(sixth, false));
    // This division is already among the corps' five, and with the second argument true the full
    // corps still accepts it.
    EXPECT_TRUE(corps.CanAttachChild(*divisions[0], true));
    // Fleets and air units are accepted by the same full corps, so they do not fall under its
    // limit on divisions.
    EXPECT_TRUE(corps.CanAttachChild(Make(LEVEL_NAVY, 5), false));
    EXPECT_TRUE(corps.CanAttachChild(Make(LEVEL_AIR, 1), false));
    EXPECT_FALSE(division.CanAttachChild(Make(LEVEL_AIR, 1), false));
    EXPECT_FALSE(corps.CanAttachChild(theatre, false));

    // Another owner or a level not above the unit's: nothing happens.
    CUnit& foreign = Make(LEVEL_ARMY, 1, 0, "ENG");
    corps.AttachTo(foreign);
    EXPECT_TRUE(corps.IsTopLevel());
    CUnit& otherCorps = Make(LEVEL_CORPS, 1);
    corps.AttachTo(otherCorps);
    EXPECT_TRUE(corps.IsTopLevel());
    corps.AttachTo(theatre);
    EXPECT_EQ(corps.GetParent(), &theatre);
    // The root is found through the corps, which was attached after its divisions: moving a parent
    // carries its whole branch along.
    EXPECT_EQ(&divisions[0]->GetRoot(), &theatre);
    EXPECT_TRUE(theatre.IsDescendant(*divisions[4]));
    // Five divisions through the corps and five directly under the theatre make 10. The sixth was
    // only asked about and not attached, and neither the theatre nor the corps adds to the count.
    EXPECT_EQ(theatre.CountCombatUnits(true), 10);
    divisions[0]->RemoveFromParent(true);
    EXPECT_EQ(corps.CountChildren(), 4);
}

TEST_F(UnitTest, LeadersByRankAndBranch)
{
    const auto land1 = MakeLeader(CLeader::TYPE_LAND, 1);
    const auto land2 = MakeLeader(CLeader::TYPE_LAND, 2);
    const auto land3 = MakeLeader(CLeader::TYPE_LAND, 3);
    const auto land4 = MakeLeader(CLeader::TYPE_LAND, 4);
    const auto sea1 = MakeLeader(CLeader::TYPE_SEA, 1);
    const auto unranked = MakeLeader(CLeader::TYPE_LAND, 0);
    // The third argument is the number of sub-units. A division needs more than one for a leader
    // of rank 1, as the first two cases show.
    CUnit& one = Make(LEVEL_DIVISION, 1, 1);
    CUnit& two = Make(LEVEL_DIVISION, 1, 2);
    struct SCase
    {
        CUnit* m_Unit;
        const CLeader* m_Leader;
        bool m_Accepted;
    };
    // The rank has to match the level exactly: 1 for a division, 2 for a corps, 3 for an army, 4
    // for both an army group and a theatre. A rank too high is refused just as one too low. The
    // addresses stay good because the fixture owns the units.
    const SCase cases[] = {
        {&one, land1.get(), false},
        {&two, land1.get(), true},
        {&two, land2.get(), false},
        {&two, unranked.get(), false},
        {&Make(LEVEL_CORPS, 1), land2.get(), true},
        {&Make(LEVEL_ARMY, 1), land3.get(), true},
        {&Make(LEVEL_ARMY, 1), land4.get(), false},
        {&Make(LEVEL_ARMYGROUP, 1), land4.get(), true},
        {&Make(LEVEL_THEATRE, 1), land4.get(), true},
        {&Make(LEVEL_THEATRE, 1), land3.get(), false},
        {&Make(LEVEL_NAVY, 5), sea1.get(), true},
        {&Make(LEVEL_NAVY, 5), land1.get(), false},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(test.m_Unit->CanAssignLeader(false, *test.m_Leader), test.m_Accepted)
            << test.m_Unit->GetLevel() << " rank " << test.m_Leader->GetRank();
}

TEST_F(UnitTest, ALeaderTakenFromAnotherDivision)
{
    auto leader = MakeLeader(CLeader::TYPE_LAND, 1);
    CUnit& first = Make(LEVEL_DIVISION, 1, 2);
    CUnit& second = Make(LEVEL_DIVISION, 2, 2);
    // The last argument is false here, so the change of command costs no organisation; the later
    // call with true applies the hit.
    first.SetLeader(*leader, false, false);
    EXPECT_EQ(&first.GetLeader(), leader.get());
    EXPECT_EQ(leader->GetUnit(), &first);
    second.SetLeader(*leader, false, false);
    // A leader serves one unit at a time, so giving him to the second division takes him from the
    // first, and both directions of the link are checked.
    EXPECT_FALSE(first.GetLeader().IsValid());
    EXPECT_EQ(&second.GetLeader(), leader.get());
    EXPECT_EQ(leader->GetUnit(), &second);
    // The organisation hit of a new commander.
    SetMilitary(EMilitaryDefine::NEW_LEADER_ORG_HIT, 500);
    first.GetSubUnits()[0]->SetOrganisation(CFixedPoint(40));
    first.SetLeader(*leader, false, true);
    EXPECT_EQ(first.GetSubUnits()[0]->GetOrganisation(), CFixedPoint(20));
    EXPECT_FALSE(second.GetLeader().IsValid());
    SetMilitary(EMilitaryDefine::NEW_LEADER_ORG_HIT, 0);
    // Clearing the units while the leader still lives shows that a unit which ends also removes
    // itself from its leader.
    m_Units.Clear();
    EXPECT_EQ(leader->GetUnit(), nullptr);
}

TEST_F(UnitTest, RadioFactorsAndCommandEfficiency)
{
    // Range 30 (radio strength 1 × 30 distance); provinces 5, 10 and 20 map
    // units from province 1.
    CUnit& corps = Make(LEVEL_CORPS, 1, 1);
    CUnit& near = Make(LEVEL_DIVISION, 2);
    CUnit& middle = Make(LEVEL_DIVISION, 3);
    CUnit& far = Make(LEVEL_DIVISION, 4);
    // The three distances cover the three outcomes: full at 5, reduced at 10, nothing at 20.
    // Without a superior the factor is 0, and asking from the corps towards the division gives the
    // same answer.
    EXPECT_EQ(near.GetRadioFactor(&corps), CFixedPoint(1));
    EXPECT_EQ(middle.GetRadioFactor(&corps), Fixed(750));
    EXPECT_EQ(far.GetRadioFactor(&corps), CFixedPoint());
    EXPECT_EQ(near.GetRadioFactor(nullptr), CFixedPoint());
    EXPECT_EQ(corps.GetRadioFactor(&near), CFixedPoint(1));

    middle.AttachTo(corps);
    // Efficiency towards the corps is the radio factor to it, while at the unit's own level it is
    // a full 1.
    EXPECT_EQ(middle.GetCommandEfficiency(LEVEL_CORPS), Fixed(750));
    EXPECT_EQ(middle.GetCommandEfficiency(LEVEL_DIVISION), CFixedPoint(1));
    // Being out of command range starts as soon as the factor drops below 1, not only when it
    // reaches 0: 0.75 already counts.
    EXPECT_TRUE(middle.IsOutOfCommandRange());
    near.AttachTo(corps);
    EXPECT_FALSE(near.IsOutOfCommandRange());
}

TEST_F(UnitTest, NamesAndShortNames)
{
    CUnit& division = Make(LEVEL_DIVISION, 1);
    division.SetName("12345678901234567890");
    // The limit includes the three dots, so 10 leaves room for 7 characters of the name. A name of
    // exactly 20 fits a limit of 20 and stays whole.
    EXPECT_EQ(division.GetShortName(10), "1234567...");
    EXPECT_EQ(division.GetShortName(20), "12345678901234567890");
    // A limit smaller than the dots themselves cannot be met, and the name comes back uncut.
    EXPECT_EQ(division.GetShortName(2), "12345678901234567890");
    division.SetName("1st");
    // The test services log a name taken as "+" and a name given up as "-". The old name is
    // released before the new one is taken, and the first naming releases nothing, as there was no
    // name.
    EXPECT_EQ(m_Services.m_Names, (std::vector<std::string>{"+12345678901234567890", "-12345678901234567890", "+1st"}));
    m_Services.m_Names.clear();
    division.SetOwner(Tag("ENG"));
    // The name itself stays; a change of owner gives it up and takes it again, in that order.
    EXPECT_EQ(m_Services.m_Names, (std::vector<std::string>{"-1st", "+1st"}));
}

TEST_F(UnitTest, Placement)
{
    CUnit& division = Make(LEVEL_DIVISION, 1);
    EXPECT_EQ(Province(1)->GetNumberOfUnits(), 1);
    // Setting the location it already has must not list the unit a second time.
    division.SetLocation(Province(1));
    EXPECT_EQ(Province(1)->GetNumberOfUnits(), 1);
    division.SetLocation(Province(2));
    EXPECT_EQ(Province(1)->GetNumberOfUnits(), 0);
    EXPECT_EQ(Province(2)->GetNumberOfUnits(), 1);

    // Intel: full for the player's own units, the province's level else.
    CPlayerServices player;
    player.m_Player = Tag("ENG");
    SetUnitServices(&player);
    // The level is set before the division arrives, because the unit picks it up when it is
    // placed. Province 4 has none for this player and gives 0.
    Province(3)->SetIntelLevel(Tag("ENG"), 4);
    division.SetLocation(Province(3));
    EXPECT_EQ(division.GetIntelLevel(), 4);
    division.SetLocation(Province(4));
    EXPECT_EQ(division.GetIntelLevel(), 0);
    CUnit& own = Make(LEVEL_DIVISION, 4, 0, "ENG");
    EXPECT_EQ(own.GetIntelLevel(), 9);
    m_Units.Clear();
    SetUnitServices(&m_Services);
    // Destroying units also takes them off their province's list, which would otherwise keep dead
    // pointers.
    EXPECT_EQ(Province(4)->GetNumberOfUnits(), 0);
}

TEST_F(UnitTest, AFleetCarriesItsArmiesAndUnloadsThemInPort)
{
    const std::vector<CUnit*> top =
        Read("navy = { name = \"1st Fleet\" location = 5 ship = { type = transport_ship }\n"
             "  division = { name = \"Aboard\" location = 5 regiment = { type = infantry_brigade } } }\n",
             false);
    // Only the fleet is returned as top-level; the division inside its block belongs to the same
    // list of units but is reached through the fleet.
    ASSERT_EQ(top.size(), 1u);
    CNavy* fleet = top[0]->AsNavy();
    ASSERT_EQ(fleet->GetCarriedUnits().size(), 1u);
    CArmy* army = fleet->GetCarriedUnits()[0];
    EXPECT_TRUE(army->IsCarried());
    EXPECT_EQ(m_Units.GetCount(), 2);
    // An army already aboard is still accepted when the fleet is asked whether it can load it.
    EXPECT_TRUE(fleet->CanLoadArmy(*army));
    // Moving the fleet from the sea into land province 1 unloads it in the same call: the army
    // leaves the carried list and stands in that province.
    fleet->SetLocation(Province(1));
    EXPECT_FALSE(army->IsCarried());
    EXPECT_EQ(army->GetLocation(), Province(1));
    EXPECT_TRUE(fleet->GetCarriedUnits().empty());
}

TEST_F(UnitTest, UnitBlockRules)
{
    // One block holds several rules: a given identity, a brigade without a name, a brigade of an
    // unknown type and a corps without a location. The last two are left out without refusing the
    // rest.
    const std::vector<CUnit*> top = Read(
        "army = { id = { id = 500 type = 41 } name = \"1st Army\" location = 1 retreat = no\n"
        "  regiment = { type = infantry_brigade name = \"Guards\" } regiment = { type = infantry_brigade }\n"
        "  regiment = { type = infantry_brigade } regiment = { type = no_such_type }\n"
        "  corps = { name = \"Lost\" } corps = { name = \"I Corps\" location = 2 retreat = yes } }\n",
        true);
    ASSERT_EQ(top.size(), 1u);
    CUnit& army = *top[0];
    EXPECT_FALSE(army.IsRetreating());
    ASSERT_EQ(army.GetSubUnitCount(), 3);
    // A brigade without a name gets one from its place in the unit and the unit's name, so the
    // third becomes "3. 1st Army".
    EXPECT_EQ(army.GetSubUnits()[2]->GetName(), "3. 1st Army");
    ASSERT_EQ(army.GetChildren().size(), 1u);
    EXPECT_TRUE(army.GetChildren()[0]->IsRetreating());
    EXPECT_EQ(m_Units.GetCount(), 2);
    // Reading identity 500 pushes the counter past it, so that a unit made later cannot be given
    // the same one.
    EXPECT_GE(CUnit::GetCounter(), 501);
    EXPECT_EQ(CUnit::TakeNewId().GetId() >= 501u, true);

    const std::string text = WriteAll(CStream::TYPE_TEXT);
    EXPECT_EQ(text.find("start_date"), std::string::npos);
    EXPECT_EQ(text.find("end_date"), std::string::npos);
    // Equal first and last positions mean the word does not occur twice: the retreating corps
    // writes it, the army whose value is "no" leaves it out.
    EXPECT_EQ(text.find("retreat"), text.rfind("retreat"));
}

TEST_F(UnitTest, ARichTreeRoundTrips)
{
    auto leader = MakeLeader(CLeader::TYPE_LAND, 2);
    // The leader needs an identity before the block is read, because a unit's block names its
    // leader by identity.
    leader->AssignNewId();
    const std::string source =
        "armygroup = { name = \"1st Army Group\" location = 1 expeditionary_owner = ENG expeditionary_date = "
        "\"1940.1.1\"\n"
        "  country_intel = { 1 30 0 2 5 1 } start_date = \"1936.2.1\"\n"
        "  army = { name = \"1st Army\" location = 1\n"
        "    corps = { name = \"I Corps\" location = 2 leader = 1 path = { 3 4 } dig_in = 1.5\n"
        "      division = { name = \"1st Division\" location = 2 regiment = { type = infantry_brigade } }\n"
        "      navy = { name = \"Fleet\" location = 5 ship = { type = transport_ship }\n"
        "        ship = { type = carrier air = { name = \"Deck\" location = 5 wing = { type = interceptor } } }\n"
        "        division = { name = \"Marines\" location = 5 parent = { id = 0 type = 41 }\n"
        "          regiment = { type = infantry_brigade } } } } }\n"
        "  air = { name = \"1st Air\" location = 1 base = 1 wing = { type = interceptor } } }\n";
    std::vector<CUnit*> top = Read(source, false);
    ASSERT_EQ(top.size(), 1u);
    ASSERT_FALSE(m_Refused);
    // Eight units: the army group, army, corps, division, fleet, the air unit on the carrier's
    // deck, the marines aboard the fleet and the air unit at the base.
    EXPECT_EQ(m_Units.GetCount(), 8);
    // Only the air unit whose block names a base is listed there; the one on the carrier's deck is
    // not.
    EXPECT_EQ(Province(1)->GetAirBase().GetUnits().GetSize(), 1);
    // The marines' pending parent named the null identity: they stay top-level.
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        // The units are written, destroyed and read again, and the second writing has to match the
        // first byte for byte. A figure that is written but not read back, or read into the wrong
        // unit, would show as a difference.
        const std::string first = WriteAll(mode);
        m_Units.Clear();
        std::unique_ptr<CReader> reader = mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(first)
                                                                       : script_test::MakeTextReader(first);
        ReadAll(*reader, true);
        ASSERT_FALSE(m_Refused);
        EXPECT_EQ(m_Units.GetCount(), 8);
        EXPECT_EQ(WriteAll(mode), first) << (mode == CStream::TYPE_BINARY ? "binary" : "text");
    }
    // The units now come from the binary reading, so this also shows that these two entries
    // survived that form before being written as text.
    const std::string text = WriteAll(CStream::TYPE_TEXT);
    EXPECT_NE(text.find("country_intel"), std::string::npos);
    EXPECT_NE(text.find("expeditionary_owner=\"ENG\""), std::string::npos) << text;
    // The leader is a local object, so the units that refer to him go first.
    m_Units.Clear();
}

// A unit whose theatre was removed keeps that mark in a saved game, in both
// forms, for the country's next new theatre; an unmarked unit writes no key.
TEST_F(UnitTest, TheTheatreLostMarkRoundTrips)
{
    std::vector<CUnit*> top = Read("army = { name = \"1st Army\" location = 1 theatre_lost = yes }\n"
                                   "army = { name = \"2nd Army\" location = 1 }\n",
                                   false);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_TRUE(top[0]->IsTheatreLost());
    EXPECT_FALSE(top[1]->IsTheatreLost());
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string first = WriteAll(mode);
        m_Units.Clear();
        std::unique_ptr<CReader> reader = mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(first)
                                                                       : script_test::MakeTextReader(first);
        // The old pointers died with the clear, so the list is taken anew from the reader before
        // anything is asked of it.
        top = ReadAll(*reader, false);
        ASSERT_EQ(top.size(), 2u);
        EXPECT_TRUE(top[0]->IsTheatreLost());
        EXPECT_FALSE(top[1]->IsTheatreLost());
        EXPECT_EQ(WriteAll(mode), first);
    }
    const std::string text = WriteAll(CStream::TYPE_TEXT);
    // Both armies are in the text, so a single occurrence of the key means the unmarked one wrote
    // nothing.
    EXPECT_EQ(text.find("theatre_lost"), text.rfind("theatre_lost")) << text;
    m_Units.Clear();
}

// The last battle round's multipliers and modifiers stay with a saved game:
// the computer weighs a battle by them until the next round. A ship whose
// round set no modifier keeps its multipliers of 1, one never in battle its
// zero ones, and an entry of an unknown reason is left out.
TEST_F(UnitTest, TheLastBattleRoundsFiguresRoundTrip)
{
    std::vector<CUnit*> top = Read("navy = { name = \"Fleet\" location = 5 ship = { type = transport_ship }\n"
                                   "  ship = { type = transport_ship } ship = { type = transport_ship } }",
                                   false);
    ASSERT_EQ(top.size(), 1u);
    CUnit& fleet = *top[0];
    ASSERT_EQ(fleet.GetSubUnits().size(), 3u);
    // The unit is reset before its modifier is added, so its multipliers start from the neutral
    // value and not from the zero of a unit that was never in battle.
    fleet.ResetBattleModifiers();
    fleet.AddBattleModifier(BM_RADIO, Fixed(250), Fixed(-100));
    fleet.SetAmphibiousMultipliers(Fixed(700), Fixed(1200));
    fleet.GetSubUnits()[0]->ClearBattleModifiers();
    fleet.GetSubUnits()[0]->AddBattleModifier(BM_EXPERIENCE, Fixed(300), Fixed(0));
    fleet.GetSubUnits()[0]->AddBattleModifier(BM_NIGHT_MODIFIER, Fixed(-200), Fixed(50));
    // The second ship is cleared but given no modifier, and the third is not touched at all; the
    // two must stay distinguishable after loading, as 1.000 against 0.
    fleet.GetSubUnits()[1]->ClearBattleModifiers();
    // A plain copy of the figures as raw integers. It holds no pointers into the units, so it can
    // be compared after they have been destroyed and read again.
    struct SFigures
    {
        std::vector<std::int32_t> m_Unit;
        std::vector<std::vector<std::int32_t>> m_Ships;
        bool operator==(const SFigures&) const = default;
    };
    const auto figures = [](const CUnit& unit) {
        SFigures result;
        result.m_Unit = {unit.GetAttackMultiplier().GetRaw(), unit.GetDefenceMultiplier().GetRaw(),
                         unit.GetAmphibiousAttackMultiplier().GetRaw(), unit.GetAmphibiousDefenceMultiplier().GetRaw()};
        // Each modifier is appended as reason, first and second value, so a changed order of the
        // modifiers counts as a difference too.
        for (const SBattleModifier& modifier : unit.GetBattleModifiers())
            result.m_Unit.insert(result.m_Unit.end(), {static_cast<std::int32_t>(modifier.m_Reason),
                                                       modifier.m_First.GetRaw(), modifier.m_Second.GetRaw()});
        for (const std::unique_ptr<CSubUnit>& ship : unit.GetSubUnits())
        {
            std::vector<std::int32_t> values = {ship->GetFirstBattleMultiplier().GetRaw(),
                                                ship->GetSecondBattleMultiplier().GetRaw()};
            for (const SBattleModifier& modifier : ship->GetBattleModifiers())
                values.insert(values.end(), {static_cast<std::int32_t>(modifier.m_Reason), modifier.m_First.GetRaw(),
                                             modifier.m_Second.GetRaw()});
            result.m_Ships.push_back(values);
        }
        return result;
    };
    // Taken before the loop, whose first clear ends the fleet that the reference points to.
    const SFigures before = figures(fleet);
    EXPECT_EQ(before.m_Ships[1], (std::vector<std::int32_t>{1000, 1000}));
    EXPECT_EQ(before.m_Ships[2], (std::vector<std::int32_t>{0, 0}));
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string saved = WriteAll(mode);
        m_Units.Clear();
        std::unique_ptr<CReader> reader =
            mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(saved) : script_test::MakeTextReader(saved);
        top = ReadAll(*reader, true);
        ASSERT_EQ(top.size(), 1u);
        EXPECT_EQ(figures(*top[0]), before) << (mode == CStream::TYPE_BINARY ? "binary" : "text");
        EXPECT_EQ(WriteAll(mode), saved);
    }
    // Entries of an unknown reason and a trailing part entry are dropped.
    m_Units.Clear();
    // After the two multipliers the numbers go in threes. 99 5 5 has an unknown reason, 9 250 0 is
    // the radio modifier that is kept, and the lone 4 is an incomplete entry.
    top = Read("navy = { name = \"Fleet\" location = 5 battle_modifiers = { 1000 1000 99 5 5 9 250 0 4 }\n"
               "  ship = { type = transport_ship battle_modifiers = { 900 } } }",
               false);
    ASSERT_EQ(top.size(), 1u);
    ASSERT_EQ(top[0]->GetBattleModifiers().size(), 1u);
    EXPECT_EQ(top[0]->GetBattleModifiers()[0].m_Reason, static_cast<std::uint32_t>(BM_RADIO));
    // A single number is too few for the two multipliers, so the ship keeps the zeros of one that
    // was never in battle.
    EXPECT_EQ(top[0]->GetSubUnits()[0]->GetFirstBattleMultiplier().GetRaw(), 0);
    m_Units.Clear();
}

// The country that holds a lent unit (read as GER's here, lent by ENG) lists
// it from its reading to its end, in the order of the units' identities
// however they were read: a running game and the same game saved and loaded
// list the same units alike.
TEST_F(UnitTest, ALentUnitIsListedByTheCountryItServes)
{
    const CCountry& holder = *Tag("GER").GetCountry();
    // Names are collected anew at each call, in the order of the country's own list, so one
    // comparison covers both membership and order.
    const auto listed = [&holder] {
        std::vector<std::string> names;
        for (const CUnit* unit : holder.GetExpeditionaryUnits())
            names.push_back(unit->GetName());
        return names;
    };
    // The blocks come in the order 720, 710, 700, the reverse of the order expected from the list.
    // They also include a unit without a location, which is dropped, one that is not lent, and two
    // whose lender is no country in the game.
    const std::vector<CUnit*> top = Read(
        "division = { id = { id = 720 type = 41 } name = \"Late\" location = 1 expeditionary_owner = ENG }\n"
        "corps = { id = { id = 710 type = 41 } name = \"Corps\" location = 2 expeditionary_owner = ENG\n"
        "  division = { id = { id = 700 type = 41 } name = \"Early\" location = 2 expeditionary_owner = ENG }\n"
        "  division = { name = \"Unplaced\" expeditionary_owner = ENG } }\n"
        "division = { id = { id = 730 type = 41 } name = \"Home\" location = 1 }\n"
        "division = { name = \"Nobody's\" location = 1 expeditionary_owner = XYZ }\n"
        "division = { name = \"Null\" location = 1 expeditionary_owner = \"---\" }\n",
        false);
    // The five are Late, Corps, Home, Nobody's and Null; Early hangs under the corps.
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(listed(), (std::vector<std::string>{"Early", "Corps", "Late"}));
    EXPECT_TRUE(Tag("ENG").GetCountry()->GetExpeditionaryUnits().empty()) << "the lender lists nothing";

    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string saved = WriteAll(mode);
        m_Units.Clear();
        // A unit that is destroyed leaves the list of the country it served, so the reading that
        // follows starts from an empty one.
        EXPECT_TRUE(holder.GetExpeditionaryUnits().empty());
        std::unique_ptr<CReader> reader =
            mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(saved) : script_test::MakeTextReader(saved);
        ReadAll(*reader, true);
        ASSERT_FALSE(m_Refused);
        EXPECT_EQ(listed(), (std::vector<std::string>{"Early", "Corps", "Late"})) << mode;
    }

    // A loan ends with the unit, or when it is called back; a new one joins
    // the list in its place.
    const auto find = [this](const std::string& name) -> CUnit& {
        for (const std::unique_ptr<CUnit>& unit : m_Units.GetUnits())
            if (unit->GetName() == name)
                return *unit;
        // Throwing fails the test with the missing name; there is no unit to which a reference
        // could be returned.
        throw std::runtime_error(name);
    };
    EXPECT_TRUE(m_Units.Delete(find("Late")));
    // A null tag ends the loan of the corps only. The division under it has a loan of its own and
    // stays listed.
    find("Corps").SetExpeditionary(CCountryTag(), DEFAULT_DATE);
    find("Home").SetExpeditionary(Tag("ENG"), COrvDate("1941.1.1"));
    // Home has identity 730 and therefore comes after Early with 700, although its loan began last
    // in any case.
    EXPECT_EQ(listed(), (std::vector<std::string>{"Early", "Home"}));
    // A new owner lists it instead.
    find("Home").SetOwner(Tag("ENG"));
    EXPECT_EQ(listed(), (std::vector<std::string>{"Early"}));
    // The list goes by the unit's owner and not by its lender, so after the change of owner ENG
    // lists a unit that it lent itself.
    ASSERT_EQ(Tag("ENG").GetCountry()->GetExpeditionaryUnits().size(), 1u);
    m_Units.Clear();
    EXPECT_TRUE(holder.GetExpeditionaryUnits().empty());
    EXPECT_TRUE(Tag("ENG").GetCountry()->GetExpeditionaryUnits().empty());
}

// The list answers for its units in constant time, through every way in
// and out of it.
TEST_F(UnitTest, AListKnowsItsUnits)
{
    COwnedUnits units;
    CUnit& first = units.Add(CUnit::Create(LEVEL_DIVISION));
    CUnit& second = units.Add(CUnit::Create(LEVEL_DIVISION));
    CUnit& third = units.Add(CUnit::Create(LEVEL_DIVISION));
    // Release hands the unit over alive and Delete destroys it. The references to the other two
    // units stay good, as removing one does not move the rest in memory.
    std::unique_ptr<CUnit> released = units.Release(second);
    ASSERT_EQ(released.get(), &second);
    EXPECT_TRUE(units.Contains(first));
    EXPECT_FALSE(units.Contains(second));
    EXPECT_TRUE(units.Contains(third));
    // For a unit that is not in the list, Delete reports false and Release returns null. The unit
    // is left alone, which matters here because it is still held outside and added back next.
    EXPECT_FALSE(units.Delete(second));
    EXPECT_EQ(units.Release(second), nullptr);
    CUnit& back = units.Add(std::move(released));
    EXPECT_TRUE(units.Contains(back));
    EXPECT_TRUE(units.Delete(first));
    EXPECT_EQ(units.GetCount(), 2);
    // The first unit's removal may shift the places of those behind it, so the list is asked again
    // about one that stayed.
    EXPECT_TRUE(units.Contains(third));
    units.Clear();
    EXPECT_EQ(units.GetCount(), 0);
    // A new unit can be given the memory of one just destroyed. An entry left behind for the old
    // address would then wrongly claim it.
    const auto fresh = CUnit::Create(LEVEL_DIVISION);
    EXPECT_FALSE(units.Contains(*fresh));
}

TEST_F(UnitTest, HostileBlocksAreRefused)
{
    // A ship that holds identity 900 for the whole test, so blocks that claim the number collide
    // with it, and one that names it as a leader finds something that is not a leader.
    const auto other = std::make_unique<CShip>();
    other->RegisterId(CID(41, 900));
    const std::string hostile[] = {
        "division = { location = 77 }",
        "division = { location = 1 previous = 99 }",
        "division = { location = 1 path = { 2 66 } }",
        "division = { location = 1 country_intel = { 40 1 1 } }",
        "division = { id = { id = 900 type = 41 } location = 1 }",
        "division = { location = 1 leader = { id = 900 type = 41 } }",
        "corps = { location = 1 division = { location = 1 regiment = { id = { id = 900 type = 41 } type = "
        "infantry_brigade } } }",
        [] {
            // Forty theatres nested in one another, to go beyond the depth that a reader accepts.
            std::string deep;
            for (int i = 0; i < 40; ++i)
                deep += "theatre = { location = 1 ";
            return deep + std::string(40, '}');
        }(),
    };
    for (const std::string& text : hostile)
    {
        EXPECT_TRUE(Read(text, true).empty()) << text;
        EXPECT_TRUE(m_Refused) << text;
        // A refused block leaves nothing behind, although several of these name province 1 before
        // or after the entry that fails: no unit in the list and none in the province.
        EXPECT_EQ(m_Units.GetCount(), 0) << text;
        EXPECT_EQ(Province(1)->GetNumberOfUnits(), 0) << text;
    }
    // From an order-of-battle file a taken identity is logged with its line
    // and the unit dropped, whatever blocks follow it: the holder keeps the
    // identity.
    EXPECT_TRUE(Read("\n\ndivision = { name = \"Twin\" id = { id = 900 type = 41 } location = 1\n"
                     "  regiment = { type = infantry_brigade } }",
                     false)
                    .empty());
    // Unlike the saved blocks above, this one is dropped with a log entry; the regiment inside it
    // must not be taken for the start of another unit.
    EXPECT_EQ(m_Units.GetCount(), 0);
    EXPECT_EQ(Province(1)->GetNumberOfUnits(), 0);
    // Dropping the second claimant must not remove the registration, which belongs to the ship.
    EXPECT_EQ(CIdRegistry::GetInstance().FindById(CID(41, 900)), other.get());
    EXPECT_EQ(CountLogged(LOG_CATEGORY_ERROR, "Unit Twin: identity 900 is taken in "), 1);
    // The two line breaks at the start of the block put the division on its third line, which is
    // the number the message ends with.
    EXPECT_EQ(CountLogged(LOG_CATEGORY_ERROR, ":3\n"), 1);
    // From an order-of-battle file a bad location stands in province 1.
    const std::vector<CUnit*> placed = Read("division = { name = \"Lost\" location = 77 }", false);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->GetLocation(), Province(1));
    EXPECT_EQ(CountLogged(LOG_CATEGORY_GAME, "Lost invalid location. Spawning at province ID=1."), 1);
}

TEST_F(UnitTest, EnemyTerritoryIsLoggedFromScenariosOnly)
{
    class CAtWar : public subunit_test::CTestServices
    {
    public:
        // Everyone counts as at war with everyone, so the controller of the province alone makes
        // it enemy territory.
        bool IsAtWarWith(const CCountry&, const CCountryTag&) const override { return true; }
    } atWar;
    SetUnitServices(&atWar);
    Province(2)->ChangeController(Tag("ENG"));
    Read("division = { name = \"Raid\" location = 2 }", false);
    EXPECT_EQ(CountLogged(LOG_CATEGORY_GAME, "Raid has been placed in 2 at start, but that is enemy territory."), 1);
    Read("division = { name = \"Raid\" location = 2 }", true);
    // Still 1 after a second reading as a saved game: the one entry is that of the scenario
    // reading before it.
    EXPECT_EQ(CountLogged(LOG_CATEGORY_GAME, "enemy territory"), 1);
    m_Units.Clear();
    // The local services end with this test, so the units that may ask them were cleared first.
    SetUnitServices(&m_Services);
}

TEST_F(UnitTest, ClickingABaseStepsThroughThePlayersUnits)
{
    CPlayerServices player;
    player.m_Player = Tag("GER");
    SetUnitServices(&player);
    CUnitBaseProvince& base = Province(1)->GetAirBase();
    CSelection selection;
    // A base with no units leaves the selection empty.
    CSelectionList::AddUnit(selection, base);
    EXPECT_EQ(selection.GetSize(), 0);

    CUnit& a = Make(LEVEL_AIR, 1);
    CUnit& b = Make(LEVEL_AIR, 1);
    CUnit& f = Make(LEVEL_AIR, 1, 0, "ENG");
    // Setting the base also enters the unit in that base's list, here in the order the three were
    // made, with the foreign one last.
    for (CUnit* unit : {&a, &b, &f})
        unit->SetBase(&base);
    const auto click = [&] {
        // The selection is emptied before each click, so what it holds afterwards comes from that
        // click alone; anything but exactly one unit gives null.
        CSelectionList::ClearSelection(selection);
        CSelectionList::AddUnit(selection, base);
        return selection.GetSize() == 1 ? *selection.begin() : nullptr;
    };
    // Clicks take the player's two units in turn, beginning with the later one, and the third
    // click is back where the first was. The foreign unit is passed over and keeps its place at
    // the end.
    EXPECT_EQ(click(), &b);
    EXPECT_EQ(click(), &a);
    EXPECT_EQ(click(), &b);
    EXPECT_EQ(std::vector<CUnit*>(base.GetUnits().begin(), base.GetUnits().end()).back(), &f);

    // One foreign unit: nothing is selected and the list stays.
    CUnitBaseProvince& other = Province(2)->GetAirBase();
    // Setting a new base moves the unit, so the first base is left with the player's two.
    f.SetBase(&other);
    CSelectionList::ClearSelection(selection);
    CSelectionList::AddUnit(selection, other);
    EXPECT_EQ(selection.GetSize(), 0);
    EXPECT_EQ(other.GetUnits().GetSize(), 1);
    // The selection is emptied while its units still exist, before the list destroys them.
    CSelectionList::ClearSelection(selection);
    m_Units.Clear();
    EXPECT_EQ(base.GetUnits().GetSize(), 0);
    SetUnitServices(&m_Services);
}

TEST_F(UnitTest, MergingHandingOverAndTopOfKind)
{
    WriteReal(m_Base / "units" / "types.txt",
              "low = { type = land max_strength = 100 priority = 2 }\n"
              "mid = { type = land max_strength = 100 priority = 5 }\n"
              "top = { type = land max_strength = 100 priority = 7 }\n"
              "transport_ship = { type = naval max_strength = 100 transport_capability = 5 }\n");
    // The fixture has loaded its own types already; the instance is deleted so that the loading
    // below starts from the new file alone.
    CSubUnitDataBase::DeleteInstance();
    CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
    const std::vector<CUnit*> top = Read(
        "division = { name = \"A\" location = 1 regiment = { type = low name = \"first\" } regiment = { type = mid } }\n"
        "division = { name = \"B\" location = 1 regiment = { type = low name = \"second\" } regiment = { type = top } }\n"
        "navy = { name = \"F\" location = 5 ship = { type = transport_ship } }\n"
        "navy = { name = \"G\" location = 5 ship = { type = transport_ship }\n"
        "  division = { name = \"C\" location = 5 regiment = { type = low } } }\n",
        false);
    ASSERT_EQ(top.size(), 4u);
    auto weak = MakeLeader(CLeader::TYPE_LAND, 1);
    auto strong = MakeLeader(CLeader::TYPE_LAND, 1);
    // The higher skill sits in the division that is merged away, so keeping the leader of the
    // receiving division would fail the test.
    strong->SetSkill(3);
    top[0]->SetLeader(*weak, false, false);
    top[1]->SetLeader(*strong, false, false);
    top[0]->MergeFrom(*top[1]);
    std::vector<std::string> order;
    for (const auto& subUnit : top[0]->GetSubUnits())
        order.push_back(subUnit->GetType().GetKey() + (subUnit->GetName().empty() ? "" : "/" + subUnit->GetName()));
    // Sub-units are ordered by falling priority: 7, 5, then the two of 2, where the receiving
    // division's own comes first. Those without a name were named on reading after their place in
    // their old division, and they keep that name.
    EXPECT_EQ(order, (std::vector<std::string>{"top/2. B", "mid/2. A", "low/first", "low/second"}));
    EXPECT_EQ(&top[0]->GetLeader(), strong.get());
    // The stronger leader has moved over, so the emptied division is left without one; it still
    // exists as a unit.
    EXPECT_FALSE(top[1]->GetLeader().IsValid());
    EXPECT_EQ(top[1]->GetSubUnitCount(), 0);
    // Equal skill keeps the leader.
    auto equal = MakeLeader(CLeader::TYPE_LAND, 1);
    equal->SetSkill(3);
    top[1]->SetLeader(*equal, false, false);
    // The giving division has no sub-units any more, so only the leaders are in question, and a
    // tie leaves the present one in command.
    top[0]->MergeFrom(*top[1]);
    EXPECT_EQ(&top[0]->GetLeader(), strong.get());

    top[2]->MergeFrom(*top[3]);
    ASSERT_EQ(top[2]->AsNavy()->GetCarriedUnits().size(), 1u);
    // The army's link back to its fleet has to change together with the carried list, or it would
    // still point to the emptied fleet.
    EXPECT_EQ(top[2]->AsNavy()->GetCarriedUnits()[0]->GetCarryingNavy(), top[2]->AsNavy());
    EXPECT_TRUE(top[3]->AsNavy()->GetCarriedUnits().empty());

    // A corps lent with its division.
    CUnit& army = Make(LEVEL_ARMY, 1);
    CUnit& corps = Make(LEVEL_CORPS, 1);
    CUnit& division = Make(LEVEL_DIVISION, 1);
    CUnit& fleet = Make(LEVEL_NAVY, 5);
    corps.AttachTo(army);
    division.AttachTo(corps);
    fleet.AttachTo(army);
    EXPECT_TRUE(army.IsTopOfKind());
    // The fleet has a parent, but that parent is an army and not a fleet, so it is still the top
    // of its own kind. The corps under the army is not.
    EXPECT_TRUE(fleet.IsTopOfKind());
    EXPECT_FALSE(corps.IsTopOfKind());
    CUnit::TransferChildren(corps, Tag("ENG"), false);
    EXPECT_EQ(division.GetOwner(), Tag("ENG"));
    // The division now belongs to ENG and records GER as the country that lent it. Its link to the
    // corps is cut, as the corps itself was not handed over.
    EXPECT_EQ(division.GetExpeditionaryOwner(), Tag("GER"));
    EXPECT_EQ(division.GetParent(), nullptr);
    CUnit::TransferChildren(army, Tag("ENG"), true);
    EXPECT_TRUE(army.GetChildren().empty());
    m_Units.Clear();
}

// A switch to "local_enemy" draws, from the scope's random state, among the
// owners of the province's units that hold a sub-unit and are not the
// province owner's, a country once per such unit, in the unit list's order.
TEST_F(UnitTest, LocalEnemyIsDrawnAmongForeignUnitsWithSubUnits)
{
    SetScopeWorld(&GetLiveScopeWorld());
    const CScopeTarget enemy(CToken("local_enemy", TOKEN_local_enemy));
    Province(2)->ChangeOwner(Tag("GER"));
    // Neither of these two is a candidate: the division belongs to the province's owner and the
    // corps has no sub-unit.
    Make(LEVEL_DIVISION, 2, 1, "GER");
    Make(LEVEL_CORPS, 2, 0, "ENG");
    CEventScope scope(3, nullptr);
    scope.SetProvince(2);
    const std::uint32_t state = scope.GetRandomStateValue();
    EXPECT_FALSE(scope.SwitchScope(enemy).IsValid());
    // With no candidate nothing is drawn, so the scope's random state stays as it was and later
    // draws are not shifted.
    EXPECT_EQ(scope.GetRandomStateValue(), state);

    Make(LEVEL_DIVISION, 2, 2, "ENG");
    const CEventScope switched = scope.SwitchScope(enemy);
    ASSERT_TRUE(switched.IsValid());
    EXPECT_EQ(switched.GetCountry(), Tag("ENG"));
    EXPECT_EQ(switched.GetProvince(), 2);
    // The new scope takes over the state from before the draw, while the scope that was asked
    // moves on. Both halves matter to anything drawn later from either one.
    EXPECT_EQ(switched.GetRandomStateValue(), state);
    EXPECT_NE(scope.GetRandomStateValue(), state);

    // Without an owner every unit with a sub-unit is a candidate.
    Make(LEVEL_DIVISION, 3, 1, "ENG");
    Make(LEVEL_DIVISION, 3, 1, "GER");
    Make(LEVEL_DIVISION, 3, 1, "GER");
    // One entry per unit in the order of the province's list, so GER is drawn two times in three
    // and not every other time.
    const std::vector<CCountryTag> candidates = {Tag("ENG"), Tag("GER"), Tag("GER")};
    int english = 0;
    for (std::int32_t seed = 1; seed <= 20; ++seed)
    {
        CEventScope inThree(seed, nullptr);
        inThree.SetProvince(3);
        // The draw is taken from a copy, which leaves the scope under test at its starting state.
        // The cast to unsigned keeps the remainder within 0 to 2 even for a negative draw.
        const std::size_t expected = static_cast<std::uint32_t>(CEventScope(inThree).GetSeededRandom()) % 3;
        EXPECT_EQ(inThree.SwitchScope(enemy).GetCountry(), candidates[expected]) << seed;
        english += expected == 0 ? 1 : 0;
    }
    // Makes sure that the twenty seeds reached both countries; otherwise a switch that always gave
    // the same one could pass.
    EXPECT_GT(english, 0);
    EXPECT_LT(english, 20);
    SetScopeWorld(nullptr);
}

// The marks a join order leaves and the order of the armies aboard a fleet
// are what the reserves and the landings read in later hours, as are the
// hours since an air unit last raided or fought: a unit read back from its
// block keeps them all, in text and binary form.
TEST_F(UnitTest, JoinMarksAndTheArmiesAboardKeepThroughTheirBlocks)
{
    CUnit& corps = Make(LEVEL_CORPS, 5, 1);
    corps.SetName("Corps");
    CUnit& fleet = MakeWith(LEVEL_NAVY, 5, {"transport_ship", "transport_ship", "transport_ship"});
    fleet.SetName("Fleet");
    // The fleet belongs to the corps, and the corps is then loaded aboard that fleet, so the two
    // refer to each other in a circle. The writing below has to cope with that.
    fleet.AttachTo(corps);
    CUnit& other = MakeWith(LEVEL_NAVY, 5, {"transport_ship"});
    other.SetName("Other");
    CUnit& air = MakeWith(LEVEL_AIR, 1, {"interceptor"});
    air.SetName("Air");
    std::vector<CUnit*> divisions;
    for (const char* name : {"A", "B", "C"})
    {
        divisions.push_back(&Make(LEVEL_DIVISION, 5, 1));
        divisions.back()->SetName(name);
    }
    // Aboard in an order of their own: the last made first, the corps the
    // fleet belongs to in the middle.
    for (CUnit* unit : {divisions[2], &corps, divisions[0], divisions[1]})
        fleet.AsNavy()->LoadArmy(*unit->AsArmy());
    fleet.SetMergeMark(true);
    air.SetReinforcementMarked(true);
    // Just back from a raid and an air fight: a strike goes home.
    air.SetRecentAttackHours(2);
    air.SetAirCombatHours(1);
    // Units made by the fixture's helpers are registered here, because their blocks refer to one
    // another by identity.
    for (const std::unique_ptr<CUnit>& unit : m_Units.GetUnits())
        unit->RegisterId(CUnit::TakeNewId());
    // Everything the blocks have to keep, put in one string: name, marks, hours when either is
    // above 0, and the armies aboard in their order. The closing semicolon lets a search show that
    // nothing further follows.
    const auto state = [this] {
        std::string text;
        for (const std::unique_ptr<CUnit>& unit : m_Units.GetUnits())
        {
            text += unit->GetName() + (unit->HasMergeMark() ? " merge" : "") +
                    (unit->IsReinforcementMarked() ? " reinforcement" : "");
            if (unit->GetRecentAttackHours() > 0 || unit->GetAirCombatHours() > 0)
                text += " hours " + std::to_string(unit->GetRecentAttackHours()) + " " +
                        std::to_string(unit->GetAirCombatHours());
            if (const CNavy* navy = unit->AsNavy())
                for (const CArmy* army : navy->GetCarriedUnits())
                    text += " " + army->GetName();
            text += ";";
        }
        return text;
    };
    const std::string before = state();
    EXPECT_NE(before.find("Fleet merge C Corps A B;"), std::string::npos) << before;
    // A country writes its top-level units; the corps aboard a fleet of its
    // own goes inside that fleet's block.
    const auto write = [this](int mode) {
        return script_test::WriteToMemory(mode, [this](CWriter& writer) {
            // The written marks of an earlier call would otherwise make the fleet look done, and
            // its block would be missing from the second output.
            m_Units.ClearWritten();
            for (CUnit* unit : m_Units.GetTopLevelUnits())
            {
                const CArmy* army = unit->AsArmy();
                if (army != nullptr && army->GetCarryingNavy() != nullptr)
                {
                    // The corps aboard its own fleet writes that fleet instead of itself, once
                    // only. Other armies aboard are skipped, because the fleet's block contains
                    // them.
                    if (!army->GetCarryingNavy()->IsWritten() && unit->IsDescendant(*army->GetCarryingNavy()))
                        writer.WriteObjectMember(TOKEN_navy, *army->GetCarryingNavy());
                    continue;
                }
                writer.WriteObjectMember(CUnit::GetKeywordOfLevel(unit->GetLevel()), *unit);
            }
        });
    };
    const auto readBack = [this](int mode, const std::string& block) {
        m_Units.Clear();
        std::unique_ptr<CReader> reader = mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(block)
                                                                       : script_test::MakeTextReader(block);
        ReadAll(*reader, true);
    };
    // The first read gives the sub-units their identities; from then on the
    // blocks read back to the same bytes.
    readBack(CStream::TYPE_TEXT, write(CStream::TYPE_TEXT));
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string first = write(mode);
        readBack(mode, first);
        ASSERT_FALSE(m_Refused);
        const std::string after = state();
        // The plain "Other;" shows that the unmarked fleet gained neither mark nor cargo from its
        // neighbour.
        for (const char* name : {"Fleet merge C Corps A B;", "Air reinforcement hours 2 1;", "Other;"})
            EXPECT_NE(after.find(name), std::string::npos) << name << " in " << after;
        EXPECT_EQ(write(mode), first) << (mode == CStream::TYPE_BINARY ? "binary" : "text");
    }
    const std::string text = write(CStream::TYPE_TEXT);
    EXPECT_EQ(text.find("merge_mark"), text.rfind("merge_mark")) << "only the marked fleet writes it";
    EXPECT_EQ(text.find("reinforcement_mark"), text.rfind("reinforcement_mark"));
    m_Units.Clear();
}

// A province's sole unit owner follows arrivals, departures, a removal
// marked during a walk and a change of owner in place.
TEST_F(UnitTest, ProvinceSoleUnitOwnerFollowsItsUnitsAndTheirOwners)
{
    CProvince& province = *Province(1);
    const int german = Tag("GER").GetIndex();
    const int english = Tag("ENG").GetIndex();
    // The value -1 stands for an empty province as well as for one with units of several owners.
    EXPECT_EQ(province.GetSoleUnitOwner(), -1);
    CUnit& first = Make(LEVEL_DIVISION, 1, 1, "GER");
    Make(LEVEL_DIVISION, 1, 1, "GER");
    EXPECT_EQ(province.GetSoleUnitOwner(), german);
    // Asked twice in a row with no change between, so the second answer may come from a kept value
    // and must be the same.
    EXPECT_EQ(province.GetSoleUnitOwner(), german);

    CUnit& visitor = Make(LEVEL_DIVISION, 1, 1, "ENG");
    EXPECT_EQ(province.GetSoleUnitOwner(), -1);
    visitor.SetLocation(Province(2));
    EXPECT_EQ(province.GetSoleUnitOwner(), german);
    EXPECT_EQ(Province(2)->GetSoleUnitOwner(), english);
    // Taking off a unit the province does not list changes nothing: not
    // its only owner's last unit ...
    CUnit& elsewhere = Make(LEVEL_DIVISION, 3, 1, "ENG");
    // The unit stands in province 3. If the call lowered a count without looking for the unit,
    // province 2 would seem to have lost its only one.
    Province(2)->RemoveUnit(elsewhere, false);
    EXPECT_EQ(Province(2)->GetSoleUnitOwner(), english);

    // The unit does not move, so a kept answer has to be dropped by the change of owner itself, in
    // both directions.
    first.SetOwner(Tag("ENG"));
    EXPECT_EQ(province.GetSoleUnitOwner(), -1);
    first.SetOwner(Tag("GER"));
    EXPECT_EQ(province.GetSoleUnitOwner(), german);

    // ... nor another owner's unit, the stack mixed or not.
    province.RemoveUnit(visitor, false);
    EXPECT_EQ(province.GetSoleUnitOwner(), german);
    visitor.SetLocation(&province);
    // The opposite case: the province asked is the one holding the visitor, and the unit to take
    // off stands elsewhere.
    Province(2)->RemoveUnit(first, false);
    EXPECT_EQ(province.GetSoleUnitOwner(), -1);
    visitor.SetLocation(Province(2));
    EXPECT_EQ(province.GetSoleUnitOwner(), german);

    // A visitor marked removed during a walk no longer counts.
    visitor.SetLocation(&province);
    EXPECT_EQ(province.GetSoleUnitOwner(), -1);
    // While the list is being walked, a removed entry is only marked and stays linked. The answer
    // has to leave it out at once, and the purge that unlinks it must not change the answer again.
    province.GetUnits().SetIterating(true);
    province.GetUnits().RemoveValue(&visitor);
    EXPECT_EQ(province.GetSoleUnitOwner(), german);
    province.GetUnits().PurgeRemoved();
    EXPECT_EQ(province.GetSoleUnitOwner(), german);
}

// Through a long walk of moves among three provinces, emptying and
// refilling them, each province's sole owner is the one its list gives;
// each is asked only now and then, so that answers are both kept through
// arrivals and departures and worked out again.
TEST_F(UnitTest, ProvinceSoleUnitOwnerKeptThroughMovesMatchesItsList)
{
    // Works the answer out afresh from the province's list, skipping marked entries, as a
    // yardstick for the kept one. An empty list gives -1, and so does the first unit whose owner
    // differs from those before it.
    const auto listed = [](CProvince& province) {
        int sole = -1;
        int count = 0;
        for (const CList<CUnit*>::CNode* node = province.GetUnits().GetHead(); node != nullptr; node = node->GetNext())
        {
            if (node->IsRemoved())
                continue;
            const int owner = node->GetValue()->GetOwner().GetIndex();
            if (count++ > 0 && owner != sole)
                return -1;
            sole = owner;
        }
        return sole;
    };
    std::vector<CUnit*> units;
    // Provinces 1, 2, 3, 1, 2 in turn, with the ENG units both in province 2, so each province
    // starts with a single owner.
    for (int i = 0; i < 5; ++i)
        units.push_back(&Make(LEVEL_DIVISION, 1 + i % 3, 1, i % 3 == 1 ? "ENG" : "GER"));
    std::uint32_t draw = 12345;
    const auto next = [&draw](std::uint32_t range) {
        // Unsigned arithmetic wraps round by definition, and the fixed start gives the same moves
        // on every run, so a failing step can be repeated. The upper bits are used, as the lowest
        // ones of such a generator repeat quickly.
        draw = draw * 1103515245u + 12345u;
        return (draw >> 16) % range;
    };
    for (int step = 0; step < 400; ++step)
    {
        units[next(5)]->SetLocation(Province(1 + static_cast<int>(next(3))));
        // Each province is asked about one time in three, so several moves can pass between two
        // answers.
        for (int id = 1; id <= 3; ++id)
            if (next(3) == 0)
                ASSERT_EQ(Province(id)->GetSoleUnitOwner(), listed(*Province(id))) << "step " << step << " province " << id;
    }
    // Every unit gathered in one province, then marked removed one by one
    // during a walk: the last one out leaves no owner.
    for (CUnit* unit : units)
        unit->SetOwner(Tag("GER"));
    for (CUnit* unit : units)
        unit->SetLocation(Province(1));
    CProvince& province = *Province(1);
    EXPECT_EQ(province.GetSoleUnitOwner(), Tag("GER").GetIndex());
    province.GetUnits().SetIterating(true);
    for (CUnit* unit : units)
    {
        // Asked before each removal, so the last check is made with exactly one unmarked unit
        // left.
        EXPECT_EQ(province.GetSoleUnitOwner(), Tag("GER").GetIndex());
        province.RemoveUnit(*unit, false);
    }
    EXPECT_EQ(province.GetSoleUnitOwner(), -1);
    // The marked entries are unlinked before the same units are added again, so each unit ends up
    // in the list once.
    province.GetUnits().PurgeRemoved();
    for (CUnit* unit : units)
        province.AddUnit(*unit, false);
    EXPECT_EQ(province.GetSoleUnitOwner(), Tag("GER").GetIndex());
}

// Fuel slows a unit whose sub-units burn it, in proportion down to a floor;
// full fuel, a unit that burns none and a retreat leave it as it is.
TEST_F(UnitTest, FuelSlowsOnlyAUnitThatBurnsIt)
{
    struct SCase
    {
        const char* m_Name;
        const char* m_Type;
        std::int32_t m_Fuel;
        bool m_Retreating;
        std::int32_t m_Modifier;
    };
    // The factor is 0.1 + 0.9 × fuel: 0.5 gives 0.55, an empty unit keeps 0.1, and 1.2 gives 1.18,
    // so it is not capped at full. A retreating unit gets 1.1 even at half fuel.
    const SCase cases[] = {
        {"full", "motorised_brigade", 1000, false, 1000},
        {"half", "motorised_brigade", 500, false, 550},
        {"empty", "motorised_brigade", 0, false, 100},
        {"above full", "motorised_brigade", 1200, false, 1180},
        {"burns none", "infantry_brigade", 0, false, 1000},
        {"retreating", "motorised_brigade", 500, true, 1100},
    };
    for (const SCase& c : cases)
    {
        CUnit& unit = MakeWith(LEVEL_DIVISION, 1, {c.m_Type});
        unit.GetSubUnits().front()->SetStrength(CFixedPoint(50));
        unit.SetFuel(CFixedPoint::FromRaw(c.m_Fuel));
        unit.SetRetreating(c.m_Retreating);
        EXPECT_EQ(unit.GetSpeedModifier().GetRaw(), c.m_Modifier) << c.m_Name;
    }
}

// The state hash packs a unit's figures several to a round: a change of each,
// the first and the last of the packed ones, the lists and a sub-unit's
// condition and upgrades, changes the hash.
TEST_F(UnitTest, EveryHashedFigureChangesTheHash)
{
    CUnit& unit = Make(LEVEL_DIVISION, 1, 2);
    // The last of the two sub-units is the one changed, so a hash that stopped after the first
    // would be caught.
    CSubUnit& last = *unit.GetSubUnits().back();
    // Each call starts a new hash, so two results differ only if the unit does.
    const auto hashOf = [&unit] {
        CStateHash hash;
        unit.Hash(hash);
        return hash.Get();
    };
    const CFixedPoint one = CFixedPoint::FromRaw(1000);
    // The changes build on one another, as none is undone. Each new entry therefore has to set a
    // value that differs from what the unit holds by then.
    const struct
    {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"location", [&] { unit.SetLocation(Province(2)); }},
        {"dig-in", [&] { unit.SetDigIn(one); }},
        {"fuel", [&] { unit.SetFuel(CFixedPoint::FromRaw(1234)); }},
        {"air combat hours", [&] { unit.SetAirCombatHours(3); }},
        {"possible retreat", [&] { unit.SetPossibleRetreat(4); }},
        {"flags", [&] { unit.SetPrioritised(true); }},
        {"order dates", [&] { unit.SetOrderDates(COrvDate("1936.1.1"), COrvDate("1936.1.2")); }},
        {"loan", [&] { unit.SetExpeditionary(Tag("ENG"), COrvDate("1936.2.1")); }},
        {"path", [&] { unit.SetPath({2, 3}, false); }},
        {"country intel", [&] { unit.SetCountryIntel(1, 5, 2); }},
        {"sub-unit strength", [&] { last.SetStrength(one); }},
        {"sub-unit experience", [&] { last.SetExperience(one); }},
        {"sub-unit upgrade", [&] { last.GetUpgrades().push_back(SSubUnitUpgrade{nullptr, 2, one}); }},
    };
    for (const auto& c : changes)
    {
        // Compared with the state just before the change and not with the first one, so that an
        // earlier change cannot hide a figure missing from the hash.
        const std::uint64_t before = hashOf();
        c.change();
        EXPECT_NE(hashOf(), before) << c.name;
    }
}
