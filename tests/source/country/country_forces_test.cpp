// A country's hourly force counts and its officer ratio, and the names of
// its unit models.

#include "country/country.h"
#include "country/model_names.h"

#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "source/units/subunit_fixture.h"
#include "support/fixed_raw.h"
#include "text/text_database.h"
#include "units/owned_units.h"
#include "units/subunit_definition.h"
#include "worldgen/localisation_writer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The tests give countries small units read from text, recount their forces and compare brigade
// totals, officer need, strength rating, active army and officer ratio. Expected numbers follow
// from this table of types, which SetUp writes to a folder, mounts and loads before any unit is
// made. A test changes units, officers, faction or mobilisation first and then calls Recount
// before it reads the counts. The last test leaves the counts aside and checks model names and
// labels, first without and then with a text database.
const char* const FORCE_TYPES =
    "infantry_brigade = { type = land max_strength = 100 soft_attack = 2 officers = 1 }\n"
    "destroyer = { type = naval max_strength = 100 hull = 1 sea_attack = 1 officers = 2 }\n"
    "fighter = { type = air max_strength = 100 air_attack = 3 model_count = 5 first_model = 1936\n"
    "  model_base = 1938 model_step = 2 }\n"
    "tank_brigade = { type = land max_strength = 100 model_base = 1940 model_step = 1 }\n";
} // namespace

class CountryForcesTest : public CSubUnitTest
{
protected:
    void SetUp() override
    {
        // The set-up of a base further up is called instead of CSubUnitTest's, because this class
        // loads its own types below. TearDown still goes through CSubUnitTest.
        CInstitutionsTest::SetUp();
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CUnit::SetCounter(1);
        ASSERT_TRUE(m_Folder.IsMade());
        std::filesystem::create_directories(m_Folder.GetPath() / "units");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before it is mounted and read.
        std::ofstream(m_Folder.GetPath() / "units" / "types.txt") << FORCE_TYPES;
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::Mount(m_Folder.GetPath().string()));
        // Loading has to follow the mount, since the types lie in the mounted units folder.
        CSubUnitDataBase::GetInstance().Load(Reader(""), Reader(""));
        CIdeologyDataBase::GetInstance().Load(
            Reader("democracy = { position = { x = 0 y = -100 } faction = { tag = allies } liberal = { } }\n"));
        m_Countries = std::make_unique<subunit_test::CCountries>();
        SetUnitServices(&m_Services);
        // The highest officer ratio becomes 1.500; TearDown sets the define back to 0.
        SetMilitary(EMilitaryDefine::MAX_OFFICERS, 1500);
        ClearLog();
    }
    void TearDown() override
    {
        SetMilitary(EMilitaryDefine::MAX_OFFICERS, 0);
        // ModelNames installs a text database, and the global pointer must not carry it into the
        // next test.
        CTextDatabase::SetInstance(nullptr);
        CSubUnitTest::TearDown();
    }

    CCountry& Germany() const { return Country(1); }
    CCountry& England() const { return Country(2); }
    static CFaction& Allies() { return CIdeologyDataBase::GetInstance().GetFaction("allies"); }

    // The level decides the keyword under which each sub-unit text is read: ship for a navy, wing
    // for air, regiment for the rest. The unit then moves into the country, and the returned
    // reference is to the unit held there.
    CUnit& AddUnit(CCountry& country, int level, const std::vector<std::string>& subUnits)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        for (const std::string& text : subUnits)
            unit->AddSubUnit(ReadSubUnit(level == LEVEL_NAVY ? TOKEN_ship
                                         : level == LEVEL_AIR ? TOKEN_wing
                                                              : TOKEN_regiment,
                                         text));
        return country.AddUnit(std::move(unit));
    }
    static void Recount(CCountry& country) { country.UpdateForceCounts(); }
    // Taken from the loaded type, so the tests compare sums without repeating how a rating is
    // formed.
    static std::int64_t Rating(const char* type) { return Type(type).GetStrengthRating().GetRaw(); }
};

TEST_F(CountryForcesTest, ALentUnitCountsForTheAllyAndNotForItsOwner)
{
    Germany().JoinFaction(&Allies(), false, false);
    England().JoinFaction(&Allies(), false, false);
    AddUnit(Germany(), LEVEL_DIVISION, {"type = infantry_brigade", "type = infantry_brigade"});
    // Germany lent the destroyer: it serves in England's list.
    CUnit& lent = AddUnit(England(), LEVEL_NAVY, {"type = destroyer"});
    // The tag names the owner, while the list that holds the unit tells whom it serves.
    lent.SetExpeditionary(Germany().GetTag(), COrvDate("1940.1.1"));
    Recount(Germany());
    Recount(England());
    EXPECT_EQ(Germany().GetBrigadeTotal(), Fixed(2000));
    // Each infantry brigade asks for one officer, so two need 2.000. The single destroyer asks for
    // two, which is why England's need is 2.000 against a total of 1.000.
    EXPECT_EQ(Germany().GetOfficerNeed(), Fixed(2000));
    EXPECT_EQ(Germany().GetStrengthRatingTotal().GetRaw(), 2 * Rating("infantry_brigade"));
    EXPECT_EQ(England().GetBrigadeTotal(), Fixed(1000));
    EXPECT_EQ(England().GetOfficerNeed(), Fixed(2000));
    EXPECT_EQ(England().GetStrengthRatingTotal().GetRaw(), Rating("destroyer"));
    // The ship counts in the total but is no part of the army.
    EXPECT_EQ(England().GetActiveArmyCount(), 0);

    ASSERT_EQ(England().GetExpeditionaryUnits(), std::vector<CUnit*>{&lent});

    // Outside a common faction the lent unit counts for neither.
    England().JoinFaction(&CNullFaction::GetInstance(), false, false);
    // The destroyer is still in England's list; what has gone is the faction shared with its
    // owner.
    Recount(England());
    EXPECT_EQ(England().GetBrigadeTotal(), Fixed(0));
    // With the ship uncounted the need is zero, and the ratio is then 1.000 instead of a division
    // by zero.
    EXPECT_EQ(England().GetOfficerRatio(), Fixed(1000));
}

TEST_F(CountryForcesTest, OfficerRatioIsOneWithoutNeedAndNeverAboveTheMaximum)
{
    Recount(Germany());
    EXPECT_EQ(Germany().GetOfficerRatio(), Fixed(1000));
    AddUnit(Germany(), LEVEL_DIVISION, {"type = infantry_brigade", "type = infantry_brigade",
                                         "type = infantry_brigade", "type = infantry_brigade"});
    // The four brigades need 4.000 officers. With 1.000 the ratio is 1000 * 1000 / 4000 = 250;
    // 6.000 reaches the maximum of 1500 exactly, and 40.000 would give 10000 but is held there.
    const struct
    {
        int m_Officers;
        int m_Ratio;
    } cases[] = {{0, 0}, {1000, 250}, {3000, 750}, {4000, 1000}, {5000, 1250}, {6000, 1500}, {40000, 1500}};
    for (const auto& c : cases)
    {
        Germany().SetOfficers(Fixed(c.m_Officers));
        Recount(Germany());
        EXPECT_EQ(Germany().GetOfficerRatio(), Fixed(c.m_Ratio)) << c.m_Officers;
    }
    // Officers far beyond 32 bits of thousandths × 1000 still give the maximum.
    Germany().SetOfficers(CFixedPoint::FromRaw(2000000000));
    Recount(Germany());
    EXPECT_EQ(Germany().GetOfficerRatio(), Fixed(1500));
}

TEST_F(CountryForcesTest, ReservesCountAsActiveOnlyWhenMobilised)
{
    AddUnit(Germany(), LEVEL_DIVISION, {"type = infantry_brigade", "type = infantry_brigade is_reserve = yes"});
    AddUnit(Germany(), LEVEL_AIR, {"type = fighter"});
    Recount(Germany());
    // The total of three takes in the reserve and the wing, while the active army is just the one
    // brigade that is no reserve.
    EXPECT_EQ(Germany().GetActiveArmyCount(), 1);
    EXPECT_EQ(Germany().GetBrigadeTotal(), Fixed(3000));
    // The flag is read into the existing country, which keeps its units: the next recount finds
    // both brigades.
    Read(Germany(), "mobilize = yes", CStream::TYPE_TEXT);
    ASSERT_TRUE(Germany().IsMobilized());
    Recount(Germany());
    EXPECT_EQ(Germany().GetActiveArmyCount(), 2);
}

TEST_F(CountryForcesTest, CountsRoundTripWithTheCountry)
{
    AddUnit(Germany(), LEVEL_DIVISION, {"type = infantry_brigade"});
    Germany().SetOfficers(Fixed(500));
    Recount(Germany());
    for (const CStream::EType type : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        // The test does not recount the copy, so the values below have to arrive with the saved
        // data. A ratio of 500 is 0.500 officers against a need of 1.000.
        CCountry copy("GER", 1);
        Read(copy, Write(Germany(), type), type);
        EXPECT_EQ(copy.GetOfficerRatio(), Fixed(500)) << type;
        EXPECT_EQ(copy.GetBrigadeTotal(), Fixed(1000)) << type;
        EXPECT_EQ(copy.GetOfficerNeed(), Fixed(1000)) << type;
        EXPECT_EQ(copy.GetActiveArmyCount(), 1) << type;
    }
}

TEST_F(CountryForcesTest, ModelNames)
{
    const auto names = [this](const char* type, int model) {
        return GetModelName(Germany(), Type(type), model) + " | " + GetModelLabel(Germany(), Type(type), model);
    };
    CTextDatabase::SetInstance(nullptr);
    // Without texts every key shows itself.
    EXPECT_EQ(names("fighter", 0), "NO | fighter: 0");
    // Model 1 shows first_model. From model 2 on the number is model_base + (model - 2) *
    // model_step, so model 4 gives 1938 + 2 * 2 = 1942.
    EXPECT_EQ(names("fighter", 1), "MODEL_TAG 1936 | fighter: 1");
    EXPECT_EQ(names("fighter", 2), "MODEL_TAG 1938 | fighter: 2");
    EXPECT_EQ(names("fighter", 4), "MODEL_TAG 1942 | fighter: 4");
    EXPECT_EQ(names("tank_brigade", 0), "Default | tank_brigade: 0");
    EXPECT_EQ(names("infantry_brigade", 0), "NO | infantry_brigade");
    // This type sets no model numbers, so the name shows 0, and its label carries no model index.
    EXPECT_EQ(names("infantry_brigade", 3), "MODEL_TAG 0 | infantry_brigade");

    CTextDatabase::SetInstance(CTextDatabase::Build(
        BuildLocalisationTable({{"NO", "None"},
                                {"MODEL_TAG", "Model"},
                                {"Default", "Standard"},
                                {"GER_fighter_1", "Bf 109"},
                                {"fighter_1", "Fighter I"},
                                {"fighter_3", "Fighter III"},
                                {"tank_brigade_0", "Tank"}}),
        CTextFormat::LANGUAGE_ENGLISH));
    EXPECT_EQ(names("fighter", 0), "None | fighter: 0");
    // The country's own key comes before the plain one.
    EXPECT_EQ(names("fighter", 1), "Bf 109 | Bf 109");
    // There is no row ENG_fighter_1, so England falls back to the plain fighter_1.
    EXPECT_EQ(GetModelName(England(), Type("fighter"), 1), "Fighter I");
    EXPECT_EQ(names("fighter", 3), "Fighter III | Fighter III");
    // Without a text for model 2 the name is put together from the translated MODEL_TAG and the
    // number, and the label falls back to key and index.
    EXPECT_EQ(names("fighter", 2), "Model 1938 | fighter: 2");
    // A type without models names model 0 by its text before "NO".
    EXPECT_EQ(names("tank_brigade", 0), "Tank | Tank");
    EXPECT_EQ(names("infantry_brigade", 0), "None | infantry_brigade");
}
