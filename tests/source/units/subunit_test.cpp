// Sub-units: identities, types and upgrade levels, their saved block, their
// strength, organisation, losses and reinforcement, and their texts.

#include "source/units/subunit_fixture.h"

#include "persistence/keywords.h"

#include <gtest/gtest.h>

using subunit_test::CTestUnit;

TEST_F(CSubUnitTest, IdentitiesShareTheUnitCounter)
{
    const std::unique_ptr<CSubUnit> fresh = ReadSubUnit(TOKEN_regiment, "type = infantry_brigade");
    ASSERT_NE(fresh, nullptr);
    // Sub-unit identities have type 41 and take their number from the counter that units use. It
    // stood at 1, so this one gets 1 and leaves 2.
    EXPECT_EQ(fresh->GetId(), CID(41, 1));
    EXPECT_EQ(CUnit::GetCounter(), 2);

    const std::unique_ptr<CSubUnit> read = ReadSubUnit(TOKEN_regiment, "id = { id = 57 type = 41 } type = infantry_brigade");
    EXPECT_EQ(read->GetId(), CID(41, 57));
    // Reading number 57 moves the counter just past it, so a later new identity can't collide with
    // the saved one.
    EXPECT_EQ(CUnit::GetCounter(), 58);
    EXPECT_EQ(CIdRegistry::GetInstance().FindById(CID(41, 57)), read.get());

    // Only type 41 moves the counter; a number at the top stops it there, and
    // no identity is handed out after it: a sub-unit read without one is filed
    // under a run-time identity instead of the top one again.
    const std::unique_ptr<CSubUnit> other = ReadSubUnit(TOKEN_wing, "id = { id = 900 type = 40 } type = interceptor");
    EXPECT_EQ(CUnit::GetCounter(), 58);
    const std::unique_ptr<CSubUnit> top =
        ReadSubUnit(TOKEN_wing, "id = { id = 2147483647 type = 41 } type = interceptor");
    // One past 2147483647 would overflow a 32-bit int, so the counter stays at the top.
    EXPECT_EQ(CUnit::GetCounter(), INT32_MAX);
    EXPECT_TRUE(CUnit::TakeNewId().IsNull());
    EXPECT_EQ(CUnit::GetCounter(), INT32_MAX);
    const std::unique_ptr<CSubUnit> late = ReadSubUnit(TOKEN_wing, "type = interceptor");
    EXPECT_NE(late->GetId().GetType(), 41u);
    EXPECT_FALSE(late->GetId().IsNull());
    // The sub-unit that came late did not displace the holder of the top number.
    EXPECT_EQ(CIdRegistry::GetInstance().FindById(CID(41, INT32_MAX)), top.get());
    EXPECT_EQ(CUnit::GetCounter(), INT32_MAX);
}

// The type creates one upgrade entry for each technology that affects it, and a technology's key
// in the block then fills its entry. The order of members in the block therefore matters.
TEST_F(CSubUnitTest, TypeAndUpgradeLevels)
{
    // Levels before the type find no entry and are dropped.
    const std::unique_ptr<CSubUnit> after = ReadSubUnit(TOKEN_regiment, "type = infantry_brigade tech_rifles = { 2 0.250 }");
    const std::unique_ptr<CSubUnit> before = ReadSubUnit(TOKEN_regiment, "tech_rifles = { 2 0.250 } type = infantry_brigade");
    ASSERT_EQ(after->GetUpgrades().size(), 1u);
    EXPECT_EQ(after->GetUpgrades()[0].m_Level, 2);
    EXPECT_EQ(after->GetUpgrades()[0].m_Value, Fixed(250));
    EXPECT_EQ(after->GetUpgradeLevelSum(), 2);
    // Two levels at 0.5 each on the base of 2 give 3.000.
    EXPECT_EQ(after->GetType().GetStatistic(STAT_SOFT_ATTACK), Fixed(3000));
    ASSERT_EQ(before->GetUpgrades().size(), 1u);
    // The entry made by the type is there, but still at level 0, so soft attack stays at the base
    // 2.000.
    EXPECT_EQ(before->GetUpgrades()[0].m_Level, 0);
    EXPECT_EQ(before->GetType().GetStatistic(STAT_SOFT_ATTACK), Fixed(2000));

    // A second type replaces the first with its entries.
    EXPECT_EQ(ReadSubUnit(TOKEN_regiment, "type = infantry_brigade type = infantry_brigade")->GetUpgrades().size(), 1u);
    EXPECT_EQ(ReadSubUnit(TOKEN_regiment, "type = infantry_brigade type = destroyer")->GetUpgrades()[0].m_Technology,
              GetTechnologies().GetTechnology("tech_hulls"));

    // A type that names nothing is logged and the sub-unit dropped.
    EXPECT_EQ(ReadSubUnit(TOKEN_regiment, "type = no_such_brigade"), nullptr);
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Unknown subunit 'no_such_brigade' in ", 0), 0u) << errors[0];
    EXPECT_EQ(CIdRegistry::GetInstance().FindById(CID(41, 3)), nullptr);
    // A division is no kind of sub-unit, so there is nothing to create for its key.
    EXPECT_EQ(CSubUnit::Create(TOKEN_division), nullptr);
}

TEST_F(CSubUnitTest, RecalculateStatsHoldsStrengthToANewMaximumOnlyWhenAsked)
{
    for (const bool keep : {true, false})
    {
        const std::unique_ptr<CSubUnit> regiment = ReadSubUnit(TOKEN_regiment, "type = infantry_brigade");
        // Writing the level into the entry changes no statistic until RecalculateStats is called.
        // One level of rifles takes 10 from the maximum of 100.
        regiment->GetUpgrades()[0].m_Level = 1;
        regiment->RecalculateStats(keep);
        EXPECT_EQ(regiment->GetMaxStrength(false, false), Fixed(90000));
        // With true the strength stays at 100, above the new maximum of 90; with false it is cut
        // to 90. The highest strength stays at 100 either way.
        EXPECT_EQ(regiment->GetStrength(), Fixed(keep ? 100000 : 90000)) << keep;
        EXPECT_EQ(regiment->GetHighest(), Fixed(100000)) << keep;
    }
}

// A scenario's block without strength holds a full sub-unit of its type's
// maximum; strength or highest given are kept as read (a saved game).
TEST_F(CSubUnitTest, ABlockWithoutStrengthStartsFullAtItsTypesMaximum)
{
    // Expected values are in thousandths. Strength given alone also sets the highest: 80 gives 80
    // for both. Highest given alone keeps the starting strength of 100, and as 95 lies below that,
    // the highest becomes 100 too.
    struct SCase
    {
        const char* m_Values;
        int m_Strength;
        int m_Highest;
    };
    // The rifles' first level lowers the brigade's maximum to 90.
    const SCase cases[] = {
        {"", 90000, 90000},
        {"strength = 80", 80000, 80000},
        {"strength = 100", 100000, 100000},
        {"highest = 95", 100000, 100000},
        {"strength = 60 highest = 95", 60000, 95000},
    };
    for (const SCase& test : cases)
    {
        const std::unique_ptr<CSubUnit> regiment = ReadSubUnit(
            TOKEN_regiment, std::string("type = infantry_brigade tech_rifles = { 1 0.000 } ") + test.m_Values);
        ASSERT_NE(regiment, nullptr) << test.m_Values;
        // The maximum is 90 in each case, so the cases that end at 100 show that a strength above
        // it is not cut when the block says anything about strength.
        EXPECT_EQ(regiment->GetMaxStrength(false, false), Fixed(90000));
        EXPECT_EQ(regiment->GetStrength(), Fixed(test.m_Strength)) << test.m_Values;
        EXPECT_EQ(regiment->GetHighest(), Fixed(test.m_Highest)) << test.m_Values;
    }
}

TEST_F(CSubUnitTest, ExperienceAndCarriedAir)
{
    const std::unique_ptr<CSubUnit> ship = ReadSubUnit(TOKEN_ship, "type = destroyer air = { id = { id = 5 type = 41 } }");
    ASSERT_NE(ship, nullptr);
    // A ship without experience in its block starts at -1, which is saved as it is but reported as
    // 0.
    EXPECT_EQ(ship->GetRawExperience(), Fixed(-1000));
    EXPECT_EQ(ship->GetExperience(), Fixed(0));
    EXPECT_EQ(Write(*ship, CStream::TYPE_TEXT).find("air"), std::string::npos);
    EXPECT_NE(Write(*ship, CStream::TYPE_TEXT).find("experience=-1.000"), std::string::npos);
    // With no unit to take them, the air units are passed over: nothing is registered under their
    // identity, nothing is logged and nothing is written back.
    EXPECT_EQ(CIdRegistry::GetInstance().FindById(CID(41, 5)), nullptr);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());

    SetMilitary(EMilitaryDefine::PRIDE_BONUS_EXP, 5000);
    ship->SetPride(true);
    // The result is 5 and not 4: the negative raw value counts as 0 before the bonus for pride is
    // added.
    EXPECT_EQ(ship->GetExperience(), Fixed(5000));

    // A ship of a fleet hands its air units to the fleet.
    CTestUnit fleet(LEVEL_NAVY);
    const std::unique_ptr<CSubUnit> carrier = ReadSubUnit(TOKEN_ship, "type = destroyer air = { name = \"x\" }", &fleet);
    EXPECT_EQ(fleet.m_CarriedAirRead, 1);
}

TEST_F(CSubUnitTest, MenCount)
{
    const struct
    {
        // Raw strength in thousandths, where one full point is 100 men: 12345 is 12.345 points or
        // 1234.5 men, shown as 1,234. Fractions are cut and not rounded, so 123,456 men become
        // 123K.
        int raw;
        const char* text;
    } cases[] = {
        {3000, "300"}, {1234567, "123K"}, {12345, "1,234"}, {10005, "1,000"}, {20000000, "2.00M"}, {0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMenCount(Fixed(c.raw)), c.text) << c.raw;
}

TEST_F(CSubUnitTest, MaximumStrengthAndOrganisation)
{
    // A penalty of -0.5 halves the maximum strength of reserves as long as it applies.
    Country(1).GetCumulativeModifier().SetValue(FindModifierKey(TOKEN_reserves_penalty_size)->GetIndex(), Fixed(-500));
    CTestUnit division(LEVEL_DIVISION, Country(1).GetTag());
    std::unique_ptr<CSubUnit> reserve = ReadSubUnit(TOKEN_regiment, "type = infantry_brigade is_reserve = yes", &division);
    EXPECT_EQ(reserve->GetMaxStrength(false, false), Fixed(50000));
    m_Services.m_AtWar = true;
    // War lifts the penalty. The first argument leaves war out of account, so with true the
    // reserve is back at 50 until the country is mobilised.
    EXPECT_EQ(reserve->GetMaxStrength(false, false), Fixed(100000));
    EXPECT_EQ(reserve->GetMaxStrength(true, false), Fixed(50000));
    m_Services.m_Mobilised = true;
    EXPECT_EQ(reserve->GetMaxStrength(true, false), Fixed(100000));
    // The second argument applies the penalty even to a mobilised country.
    EXPECT_EQ(reserve->GetMaxStrength(false, true), Fixed(50000));

    // A type with a maximum of 0 still gives 0.001, the smallest positive value, so the maximum
    // does not reach zero.
    EXPECT_EQ(ReadSubUnit(TOKEN_regiment, "type = empty_type")->GetMaxStrength(false, false), Fixed(1));

    // Outside a running game the organisation is the type's.
    EXPECT_EQ(reserve->GetMaxOrganisation(false, false), Fixed(30000));
    m_Services.m_Running = true;
    m_Services.m_OfficerRatio = Fixed(500);
    // The leader belongs to the army above the division, so his skill must be found by going up
    // through the parent. The efficiency of 0.75 is the division's own; the army's stays at 1.
    CTestUnit army(LEVEL_ARMY, Country(1).GetTag());
    CLeader general;
    general.SetSkill(4);
    army.m_Leader = &general;
    division.m_Parent = &army;
    division.m_Efficiency = Fixed(750);
    // (30 + 4 × 0.75) × 0.5
    EXPECT_EQ(reserve->GetMaxOrganisation(false, false), Fixed(16500));
}

// The regain a unit drives with inputs taken once for all its sub-units caps
// each at the maximum the sub-unit gives by itself, in every case of reserve,
// war, mobilisation, officers and organisation modifiers, and after a change
// of type.
TEST_F(CSubUnitTest, RegainWithTheUnitsInputsCapsAtTheSubUnitsOwnMaximum)
{
    // Each case sets the services and one modifier value in thousandths: 750 officers is a ratio
    // of 0.75, and -300 takes 30 percent off organisation.
    struct SCase
    {
        bool m_Running;
        bool m_AtWar;
        bool m_Mobilised;
        int m_OfficerRatio;
        int m_Modifier;
    };
    const SCase cases[] = {
        {false, false, false, 1000, 0},   {true, false, false, 1000, 0},   {true, true, false, 1000, 0},
        {true, true, true, 1000, 0},      {true, false, true, 500, 0},     {true, false, false, 750, 200},
        {true, true, false, 250, -300},   {true, false, false, 0, 100},
    };
    Country(1).GetCumulativeModifier().SetValue(FindModifierKey(TOKEN_reserves_penalty_size)->GetIndex(), Fixed(-500));
    CTestUnit division(LEVEL_DIVISION, Country(1).GetTag());
    // Land, naval and air sub-units, with and without reserve status, stand under one unit so that
    // a single set of inputs must serve them all.
    std::vector<std::unique_ptr<CSubUnit>> subUnits;
    subUnits.push_back(ReadSubUnit(TOKEN_regiment, "type = infantry_brigade is_reserve = yes", &division));
    subUnits.push_back(ReadSubUnit(TOKEN_regiment, "type = infantry_brigade", &division));
    subUnits.push_back(ReadSubUnit(TOKEN_ship, "type = destroyer", &division));
    subUnits.push_back(ReadSubUnit(TOKEN_wing, "type = interceptor is_reserve = yes", &division));
    for (const std::unique_ptr<CSubUnit>& subUnit : subUnits)
        ASSERT_NE(subUnit, nullptr);
    const auto expectCapped = [&](const char* what) {
        // Taken anew on each call, after the services have changed. Inputs kept from an earlier
        // case would hold its war, mobilisation and officer values.
        const CSubUnit::SOrganisationInputs inputs = CSubUnit::GetOrganisationInputs(&division, &Country(1), false, false);
        for (const std::unique_ptr<CSubUnit>& subUnit : subUnits)
        {
            // 1000 lies far above what any of these types can reach, so after the regain only the
            // cap decides the value.
            subUnit->SetOrganisation(CFixedPoint(1000));
            subUnit->RegainOrganisation(CFixedPoint(1), CFixedPoint(), inputs);
            EXPECT_EQ(subUnit->GetOrganisation(), subUnit->GetMaxOrganisation(false, false))
                << what << " " << subUnit->GetType().GetKey();
        }
    };
    for (const SCase& entry : cases)
    {
        m_Services.m_Running = entry.m_Running;
        m_Services.m_AtWar = entry.m_AtWar;
        m_Services.m_Mobilised = entry.m_Mobilised;
        m_Services.m_OfficerRatio = Fixed(entry.m_OfficerRatio);
        // Each branch has its own organisation modifier. All three get the same value, so each of
        // the four sub-units is affected.
        for (const int token : {TOKEN_land_organisation, TOKEN_naval_organisation, TOKEN_air_organisation})
            Country(1).GetCumulativeModifier().SetValue(FindModifierKey(token)->GetIndex(), Fixed(entry.m_Modifier));
        expectCapped("case");
    }
    // The type's organisation read by the regain follows a change of type:
    // the militia has none.
    m_Services.m_OfficerRatio = CFixedPoint(1);
    subUnits[1]->ChangeType(Type("militia_brigade"));
    expectCapped("changed type");
    EXPECT_EQ(subUnits[1]->GetOrganisation(), CFixedPoint());
    // The last case's modifier of 0.1 still applies, with the officer ratio back at 1. The reserve
    // gets 30 × 1.1 = 33, halved by the reserve penalty at peace to 16.5.
    EXPECT_EQ(subUnits[0]->GetOrganisation(), Fixed(16500));
}

TEST_F(CSubUnitTest, LossesAndBattleModifiers)
{
    std::unique_ptr<CSubUnit> regiment = ReadSubUnit(TOKEN_regiment, "type = infantry_brigade strength = 10");
    regiment->AddPendingLosses(Fixed(50000), Fixed(0));
    // Losses of a land sub-unit are given in men, 100 to a point of strength: 50 men are 0.5
    // points. They stay pending and leave the strength alone until they are applied.
    EXPECT_EQ(regiment->GetPendingStrengthLoss(), Fixed(500));
    EXPECT_FALSE(regiment->WouldBeDestroyed());
    // Applying gives back the loss in men again, takes 0.5 from the strength of 10 and clears what
    // was pending.
    EXPECT_EQ(regiment->ApplyPendingLosses(), Fixed(50000));
    EXPECT_EQ(regiment->GetStrength(), Fixed(9500));
    EXPECT_EQ(regiment->GetPendingStrengthLoss(), Fixed(0));

    std::unique_ptr<CSubUnit> ship = ReadSubUnit(TOKEN_ship, "type = destroyer strength = 10");
    // A ship's losses are counted directly in strength, without the factor of 100.
    ship->AddPendingLosses(Fixed(15000), Fixed(0));
    EXPECT_TRUE(ship->WouldBeDestroyed());
    // Only the 10 points the ship had can be lost, so 10 is returned and not the 15 that were
    // pending.
    EXPECT_EQ(ship->ApplyPendingLosses(), Fixed(10000));

    regiment->ClearBattleModifiers();
    regiment->AddBattleModifier(1, Fixed(-1000), Fixed(500));
    // 1 - 1 would be 0, but the first multiplier is held at 0.010 at the lowest. The second is
    // simply 1 + 0.5.
    EXPECT_EQ(regiment->GetFirstBattleMultiplier(), Fixed(10));
    EXPECT_EQ(regiment->GetSecondBattleMultiplier(), Fixed(1500));
    regiment->ClearBattleModifiers();
    // Clearing empties the list and also puts the multiplier back to 1.
    EXPECT_EQ(regiment->GetFirstBattleMultiplier(), Fixed(1000));
    EXPECT_TRUE(regiment->GetBattleModifiers().empty());
}

TEST_F(CSubUnitTest, SupplyAndFuel)
{
    CTestUnit division(LEVEL_DIVISION, Country(1).GetTag());
    std::unique_ptr<CSubUnit> regiment = ReadSubUnit(TOKEN_regiment, "type = infantry_brigade strength = 50", &division);
    // Consumption follows the share of the maximum strength: 50 of 100 halves the type's supply of
    // 1 and its fuel of 0.5.
    EXPECT_EQ(regiment->GetSupplyConsumption(), Fixed(500));
    EXPECT_EQ(regiment->GetFuelConsumption(), Fixed(250));
    regiment->GetUpgrades()[0].m_Level = 2;
    regiment->RecalculateStats(true);
    // (1.000 + 2 levels × 0.010) × 50 of the upgraded 80 strength.
    EXPECT_EQ(regiment->GetSupplyConsumption(), Fixed(637));
}

TEST_F(CSubUnitTest, Texts)
{
    SetTexts({{"SUBTT_STRENGTH", "Strength"}, {"SUBTT_ORG", "Org"}, {"SUBTT_EXP", "Exp"}, {"YES", "yes"},
              {"NO", "no"}, {"tech_rifles", "Rifles"}, {"tech_hulls", "Hulls"}, {"MAXIMUM_SPEED", "Speed"},
              {"KPH", "kph"}, {"RANGE", "Range"}, {"KM", "km"}, {"tech_rifles_1", "Rifle 36"}});
    const std::unique_ptr<CSubUnit> regiment =
        ReadSubUnit(TOKEN_regiment, "type = infantry_brigade strength = 12.345 organisation = 12.5 tech_rifles = { 1 0.125 }");
    // A land sub-unit shows men: 12.345 points are 1,234, against 9,000 because the first rifles
    // level lowers the maximum to 90. The upgrade value of 0.125 is shown as a percentage.
    EXPECT_EQ(regiment->GetTooltip(),
              "Strength: \xA7Y" "1,234\xA7W/9,000\n"
              "Org: \xA7Y" "12.5\xA7W/30\xA7W\n"
              "Exp: \xA7Y" "0.000\xA7W%\n"
              "Rifles : \xA7YRifle 36\xA7W(+12.50%)\xA7W\n");
    // A technology of several levels names the level's model.
    EXPECT_EQ(regiment->GetUpgradeLines(), std::vector<std::string>{"Rifles : \xA7YRifle 36\xA7W(+12.50%)\xA7W"});

    const std::unique_ptr<CSubUnit> ship = ReadSubUnit(TOKEN_ship, "type = destroyer strength = 0");
    EXPECT_EQ(ship->GetStrengthText(), "0%");
    // A ship shows percentages instead of men. Organisation was not given, so it starts at 100,
    // and reading does not hold it to the type's 50. Speed and range appear because this type has
    // them, and the upgrade at level 0 shows the text for NO.
    EXPECT_EQ(ship->GetTooltip(),
              "Strength: \xA7Y" "0%\xA7W/100%\n"
              "Org: \xA7Y" "100\xA7W/50\xA7W\n"
              "Exp: \xA7Y" "0.000\xA7W%\n"
              "Speed \xA7Y" "30.00\xA7W kph \n"
              "Range \xA7Y" "1500\xA7W km \n"
              "Hulls : \xA7Yno\xA7W\n");
    EXPECT_EQ(ReadSubUnit(TOKEN_wing, "type = interceptor")->GetDetailsText(), "");
}

TEST_F(CSubUnitTest, ChangeTypeKeepsTheSharedLevels)
{
    const std::unique_ptr<CSubUnit> regiment =
        ReadSubUnit(TOKEN_regiment, "type = militia_brigade tech_rifles = { 3 0 } tech_radio = { 2 0.100 }");
    // Rifles do not affect the militia, so those three levels find no entry. Only the two radio
    // levels count.
    EXPECT_EQ(regiment->GetUpgradeLevelSum(), 2);
    regiment->ChangeType(Type("empty_type"));
    // Both types have an entry for tech_radio, and its level and value carry over. The statistics
    // are worked out anew from them: 2 levels × 2 = 4 defensiveness.
    ASSERT_EQ(regiment->GetUpgrades().size(), 1u);
    EXPECT_EQ(regiment->GetUpgrades()[0].m_Level, 2);
    EXPECT_EQ(regiment->GetUpgrades()[0].m_Value, Fixed(100));
    EXPECT_EQ(regiment->GetType().GetKey(), "empty_type");
    EXPECT_EQ(regiment->GetType().GetStatistic(STAT_DEFENSIVENESS), Fixed(4000));
    // Held to the new type's maximum of 0.001.
    EXPECT_EQ(regiment->GetStrength(), Fixed(1));
}

TEST_F(CSubUnitTest, DetailsTexts)
{
    SetTexts({{"REGIMENT_SIZE", "Size $SIZE$. "}, {"CURRENT_MORALE", "Morale $SIZE$. "}, {"CATEGORY", "A $TYPE$."},
              {"destroyer", "Destroyer"}, {"SOFT_ATTACK", "Soft"}});
    // Digits that don't fit are cut: 55.5 is shown as 55% and 12.345 as 12.34. The morale text is
    // filled from the organisation, and the type's key is looked up as a text for the category.
    EXPECT_EQ(ReadSubUnit(TOKEN_ship, "name = \"Ajax\" type = destroyer strength = 55.5 organisation = 12.345")
                  ->GetDetailsText(),
              "Ajax\nSize 55%. Morale 12.34. A Destroyer.");
    const std::string regiment =
        ReadSubUnit(TOKEN_regiment, "name = \"1st\" type = infantry_brigade strength = 2")->GetDetailsText();
    // For a regiment the size is given in men, so 2 points of strength are 200. Organisation left
    // out of the block reads as 100.
    EXPECT_EQ(regiment.rfind("1st\nSize 200. Morale 100.00. ", 0), 0u) << regiment;
    EXPECT_NE(regiment.find("Soft \xA7G" "2.00"), std::string::npos) << regiment;
}

TEST_F(CSubUnitTest, RoundTripsByteForByte)
{
    CTestUnit fleet(LEVEL_NAVY, Country(1).GetTag());
    fleet.m_InCombat = true;
    // Gives almost every member a value that differs from its default, so one lost in saving would
    // change the bytes. Doubled quotes inside the name stand for one quote each and must be
    // doubled again on writing.
    std::unique_ptr<CSubUnit> ship = ReadSubUnit(
        TOKEN_ship,
        "id = { id = 12 type = 41 } name = \"Hood \"\"II\"\"\" type = destroyer organisation = 40.5 strength = 77.125 "
        "highest = 90 experience = -1 is_reserve = yes pride = yes current_distance = 3.5 builder = ENG "
        "sunk_by = { id = 4 type = 41 } tech_hulls = { 1 0.010 }",
        &fleet);
    ASSERT_NE(ship, nullptr);
    subunit_test::ExpectSubUnitRoundTrip(ship, [&fleet] {
        std::unique_ptr<CSubUnit> copy = std::make_unique<CShip>();
        // The unit is set before the read, as it is for the original, so the copy is written under
        // the same conditions and knows its owner.
        copy->SetUnit(&fleet);
        return copy;
    });
    // The ship is now the copy that went through both forms. The text puts quotes around the tag
    // that was read without them and gives fixed values three decimals.
    const std::string text = Write(*ship, CStream::TYPE_TEXT);
    EXPECT_NE(text.find("builder=\"ENG\""), std::string::npos) << text;
    EXPECT_NE(text.find("current_distance=3.500"), std::string::npos) << text;
    EXPECT_NE(text.find("tech_hulls={1 0.010}"), std::string::npos) << text;
    EXPECT_EQ(ship->GetOwnerCountryTag(), Country(1).GetTag());
}

TEST_F(CSubUnitTest, HostileBlocksAreRefused)
{
    // Holds number 30, which the first of the blocks below claims again.
    const std::unique_ptr<CSubUnit> first = ReadSubUnit(TOKEN_regiment, "id = { id = 30 type = 41 } type = infantry_brigade");
    // In turn: an identity in use, a home that doesn't exist, a nested block where a number
    // belongs, and three upgrade values where two are expected.
    const char* const hostile[] = {
        "id = { id = 30 type = 41 } type = infantry_brigade",
        "id = { id = 31 type = 41 } type = infantry_brigade home = 99999",
        "id = { id = 32 type = 41 } type = infantry_brigade tech_rifles = { 1 { 2 } }",
        "id = { id = 33 type = 41 } type = infantry_brigade tech_rifles = { 1 2 3 }",
    };
    for (const char* text : hostile)
    {
        std::unique_ptr<CReader> reader = Reader("x = { " + std::string(text) + " }");
        reader->NextMember();
        std::unique_ptr<CSubUnit> subUnit = CSubUnit::ReadSubUnit(TOKEN_regiment, *reader, nullptr);
        EXPECT_TRUE(reader->HasErrors()) << text;
        // A failed read may return nothing or a sub-unit. What it returns must not be in the
        // registry, where its identity could be looked up.
        if (subUnit != nullptr)
        {
            EXPECT_FALSE(subUnit->IsRegistered()) << text;
        }
    }
    // The rejected duplicate is destroyed by now, and neither its read nor its end took the entry
    // away from the first holder.
    EXPECT_EQ(CIdRegistry::GetInstance().FindById(CID(41, 30)), first.get());
    for (int id = 31; id <= 33; ++id)
        EXPECT_EQ(CIdRegistry::GetInstance().FindById(CID(41, static_cast<std::uint32_t>(id))), nullptr) << id;
}

TEST_F(CSubUnitTest, NamesInUseFollowTheOwner)
{
    CTestUnit division(LEVEL_DIVISION, Country(1).GetTag());
    {
        // The inner block ends the regiment before the log is checked, so its last release is part
        // of the log.
        const std::unique_ptr<CSubUnit> regiment = ReadSubUnit(TOKEN_regiment, "name = \"1st\" type = infantry_brigade", &division);
        regiment->SetName("2nd");
    }
    // Each change of name releases the old one before taking the new. The first entry has no name
    // because the sub-unit's name was still empty when "1st" was read. The last comes from the
    // destructor.
    EXPECT_EQ(m_Services.m_Names, (std::vector<std::string>{"-", "+1st", "-1st", "+2nd", "-2nd"}));
}
