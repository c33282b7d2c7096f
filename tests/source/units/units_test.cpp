// Unit types, adjusters, the unit type database and leader traits, read from
// texts and small unit folders.

#include "institutions/technology.h"
#include "source/institutions/institutions_fixture.h"
#include "support/temp_folder.h"
#include "units/subunit_database.h"
#include "units/traits.h"
#include "vfs/virtual_file_system.h"
#include "support/fixed_raw.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

// Feeds short script texts to the readers of unit types, adjusters, the type database and traits,
// then compares the parsed values and the lines logged on the way. Values are fixed-point numbers
// compared by their raw form in thousandths, so 2 is Fixed(2000). The database and traits are
// process-wide singletons, so the fixture drops them before and after each test. Single types come
// from ReadType; a database test must mount a units folder with MountUnits first and then call
// LoadTypes, which supplies the upgrade and group texts.
class UnitsTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        // Leftovers of an earlier test in the same process would otherwise show up in this one's
        // counts and indices.
        CSubUnitDataBase::DeleteInstance();
        CTraitDataBase::SetInstance(nullptr);
        // Gives the research categories that on_completion may name. It has to run before a type
        // is read, because a category missing at that moment is logged and left invalid.
        GetTechnologies().LoadStructure(Reader("practical = { infantry_practical armour_practical }"));
    }
    void TearDown() override
    {
        // The singletons set up here go before the base fixture takes down its own.
        CSubUnitDataBase::DeleteInstance();
        CTraitDataBase::SetInstance(nullptr);
        // Only tests that call MountUnits start the file system, so the others must skip the
        // shutdown.
        if (CVirtualFileSystem::IsInitialised())
            CVirtualFileSystem::Shutdown();
        CInstitutionsTest::TearDown();
        DeleteRuleDefinitions();
    }

    static std::unique_ptr<CSubUnitDefinition> ReadType(const std::string& text)
    {
        // Index 1 is used because index 0 belongs to the null type in the database.
        auto type = std::make_unique<CSubUnitDefinition>("test_type", 1);
        type->Read(*Reader(text));
        return type;
    }

    // A units folder of the given files (name to text), mounted as the only
    // folder of the virtual file system.
    void MountUnits(const std::map<std::string, std::string>& files)
    {
        // The ASSERT macros return from the enclosing function on failure, which is why this
        // helper returns void.
        ASSERT_TRUE(m_Folder.IsMade());
        std::filesystem::create_directories(m_Folder.GetPath() / "units");
        // The stream is a temporary closed at the end of its statement, so each text is complete
        // on disk before the folder is mounted.
        for (const auto& [name, text] : files)
            std::ofstream(m_Folder.GetPath() / "units" / name) << text;
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::Mount(m_Folder.GetPath().string()));
    }

    // Only the upgrades and groups are passed in; the types themselves come from the mounted units
    // folder. Calling it again reads the same folder again.
    static void LoadTypes(const std::string& upgrades, const std::string& groups)
    {
        CSubUnitDataBase::GetInstance().Load(Reader(upgrades), Reader(groups));
    }

    // Each test has its own fixture object and so its own folder. As a member it outlives
    // TearDown, where the file system that mounts it is shut down.
    CTempFolder m_Folder{"units_test"};
};

TEST_F(UnitsTest, TypeBlocks)
{
    // Nothing but the kind is given, so the checks below pin the defaults: buildable, a repair
    // cost multiplier of 0.05, the Infantry sprite, no research category, and acceptance of a
    // country when no usable_by list is given.
    const std::unique_ptr<CSubUnitDefinition> land = ReadType("type = land");
    EXPECT_TRUE(land->IsLand());
    EXPECT_FALSE(land->IsAir() || land->IsNaval());
    EXPECT_TRUE(land->IsBuildable());
    EXPECT_EQ(land->GetStatistic(STAT_REPAIR_COST_MULTIPLIER), Fixed(50));
    EXPECT_EQ(land->GetSprite(), "Infantry");
    EXPECT_FALSE(land->GetOnCompletion().IsValid());
    EXPECT_TRUE(land->AcceptsName("GER"));

    // Repeated keys add up here: the later is_sub = no does not clear the flag set by yes, and a
    // second type makes the unit both air and naval. A usable_by list turns acceptance into a
    // membership test.
    const std::unique_ptr<CSubUnitDefinition> flags =
        ReadType("is_sub = yes is_sub = no is_buildable = no active = no type = air type = naval "
                 "on_completion = armour_practical usable_by = { GER ITA }");
    EXPECT_TRUE(flags->IsSub());
    EXPECT_FALSE(flags->IsBuildable());
    EXPECT_TRUE(flags->IsInactive());
    EXPECT_TRUE(flags->IsAir() && flags->IsNaval());
    EXPECT_EQ(flags->GetOnCompletion().GetKey(), "armour_practical");
    EXPECT_TRUE(flags->AcceptsName("ITA"));
    EXPECT_FALSE(flags->AcceptsName("FRA"));

    // The distance read is × 100, saturating instead of wrapping.
    EXPECT_EQ(ReadType("distance = 1.5")->GetStatistic(STAT_DISTANCE), Fixed(150000));
    // 2000000 × 100 is 200000000, or 200000000000 in thousandths, far beyond 32 bits, so the
    // largest value is expected.
    EXPECT_EQ(ReadType("distance = 2000000")->GetStatistic(STAT_DISTANCE), Fixed(INT32_MAX));
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());
}

TEST_F(UnitsTest, UnknownKeysAndCategoriesAreLoggedAndSkippedWhole)
{
    // The unknown block holds a valid key to show that it is passed over as one value. Reading
    // then goes on past the unknown category to soft_attack = 2.
    const std::unique_ptr<CSubUnitDefinition> type =
        ReadType("no_such_key = { soft_attack = 9 } on_completion = no_such_category soft_attack = 2");
    EXPECT_EQ(type->GetStatistic(STAT_SOFT_ATTACK), Fixed(2000));
    EXPECT_FALSE(type->GetOnCompletion().IsValid());
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 2u);
    // rfind from position 0 tests for a prefix, so the text after "in " is left out of the
    // comparison.
    EXPECT_EQ(errors[0].rfind("Unknown keyword 'no_such_key' in ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("Unknown on_completion 'no_such_category' in ", 0), 0u) << errors[1];
}

TEST_F(UnitsTest, CostsStrengthAndArithmetic)
{
    // The clamp only raises costs: a build time of 0.5 becomes 1, an industrial cost of 3 stays,
    // and the manpower cost that is not given ends at 0.1.
    std::unique_ptr<CSubUnitDefinition> type = ReadType("build_time = 0.5 build_cost_ic = 3");
    type->ClampCosts();
    EXPECT_EQ(type->GetStatistic(STAT_BUILD_TIME), Fixed(1000));
    EXPECT_EQ(type->GetStatistic(STAT_BUILD_COST_IC), Fixed(3000));
    EXPECT_EQ(type->GetStatistic(STAT_BUILD_COST_MANPOWER), Fixed(100));

    // Expected ratings are raw thousandths. The bare air type shows a base of 0.5, to which attack
    // and defence are added: 0.5 + 2 + 1 gives 3500.
    const struct
    {
        const char* text;
        int rating;
    } cases[] = {
        // (3 + 1 + 0 + (6 + 4) / 10 + 2) × (2 - 0.5)
        {"type = land soft_attack = 3 hard_attack = 1 toughness = 6 defensiveness = 4 armor_value = 2 softness = 0.5",
         10500},
        {"type = air", 500},
        {"type = air air_attack = 2 air_defence = 1", 3500},
        // (0.5 + 2 + 3) × 2
        {"type = naval sea_attack = 2 sea_defence = 3 hull = 2", 11000},
        // A product beyond 32 bits saturates.
        {"type = land soft_attack = 2000000 hard_attack = 2000000 softness = -2000000", INT32_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadType(c.text)->GetStrengthRating(), Fixed(c.rating)) << c.text;

    // A level-2 delta added to a type; a scratch copy has no terrain entries.
    std::unique_ptr<CSubUnitDefinition> base = ReadType("soft_attack = 2 priority = 1 sprite = Base");
    std::unique_ptr<CSubUnitDefinition> delta = ReadType("soft_attack = 0.5 priority = 5 sprite = Better");
    // Scaling by 2 turns the attack of 0.5 into 1, so the sum below is 2 + 1 = 3. The priority is
    // not scaled: 1 + 5 gives 6, where a doubled one would give 11. The sprite of the receiving
    // type is kept.
    delta->ScaleBy(Fixed(2000));
    base->AddFrom(*delta);
    EXPECT_EQ(base->GetStatistic(STAT_SOFT_ATTACK), Fixed(3000));
    EXPECT_EQ(base->GetPriority(), 6);
    EXPECT_EQ(base->GetSprite(), "Base");
    CSubUnitDefinition scratch;
    // The copy starts from the sum of 3 and takes the scaled delta once more, giving 4. Scaling
    // that by the largest factor must saturate and not wrap.
    base->CopyTo(scratch);
    scratch.AddFrom(*delta);
    EXPECT_EQ(scratch.GetStatistic(STAT_SOFT_ATTACK), Fixed(4000));
    scratch.ScaleBy(Fixed(INT32_MAX));
    EXPECT_EQ(scratch.GetStatistic(STAT_SOFT_ATTACK), Fixed(INT32_MAX));

    std::unique_ptr<CSubUnitDefinition> average = ReadType("default_organisation = 60 softness = 1");
    // Division by zero leaves the values as they were, so an average over nothing needs no check
    // by the caller.
    average->DivideBy(Fixed(0));
    EXPECT_EQ(average->GetStatistic(STAT_DEFAULT_ORGANISATION), Fixed(60000));
    average->DivideBy(Fixed(3000));
    EXPECT_EQ(average->GetStatistic(STAT_DEFAULT_ORGANISATION), Fixed(20000));
    // 1 / 3 is cut to whole thousandths, giving 0.333.
    EXPECT_EQ(average->GetStatistic(STAT_SOFTNESS), Fixed(333));
}

TEST_F(UnitsTest, StatisticsText)
{
    // A type that sets nothing gives no lines at all.
    EXPECT_EQ(ReadType("")->GetStatisticsText("", true), "");
    SetTexts({{"SOFT_ATTACK", "Soft attack:"}, {"BUILD_TIME", "Time:"}, {"DAYS", "days"},
              {"DEFAULT_MORALE", "Morale:"}, {"NIGHT_ADJUSTER", "Night"}, {"UA_ATTACK", "Attack"}});
    // The lines follow an order of their own, not that of the input. Soft attack 2.345 is cut to
    // 2.34, and morale 0.3 is shown as 30.0. A longer build time is a drawback, so its rise has
    // the R mark where the other rises have G. The prefix is put before statistics but not before
    // the adjuster line.
    EXPECT_EQ(ReadType("soft_attack = 2.345 build_time = 90 default_morale = 0.3 night = { attack = -0.25 }")
                  ->GetStatisticsText("- ", true),
              "- Morale: \xA7G+30.0\xA7W  \n"
              "- Time: \xA7R+90\xA7W days \n"
              "- Soft attack: \xA7G+2.34\xA7W  \n"
              "Night: Attack \xA7R-25.0%\xA7W\n");
}

TEST_F(UnitsTest, Adjusters)
{
    SetTexts({{"UA_ATTACK", "Attack"}, {"UA_ATTRITION", "Attrition"}});
    CUnitAdjuster adjuster;
    // The closing brace ends the reading, as it would for an adjuster nested in a unit type.
    adjuster.Read(*Reader("attack = 0.100 attrition = -0.500 }"));
    // Attack is a fraction shown in percent, 0.1 as 10.0%, while attrition is shown unscaled, -0.5
    // as -0.5%. Less attrition is an advantage, so a negative value gets the G mark.
    EXPECT_EQ(adjuster.GetText(), "Attack \xA7G+10.0%\xA7W, Attrition \xA7G-0.5%\xA7W");
    EXPECT_EQ(CUnitAdjuster().GetText(), "");

    adjuster.Read(*Reader("defence = -0.333 movement = 0.007 rubbish = { attack = 5 }"));
    const CUnitAdjuster before = adjuster;
    // Doubling before halving loses no thousandth: -333 becomes -666 and returns, and 7 becomes 14
    // and returns. Halving first would cut the odd values. The division by zero that follows must
    // change nothing.
    adjuster.ScaleBy(Fixed(2000));
    EXPECT_EQ(adjuster.GetDefence(), Fixed(-666));
    adjuster.DivideBy(Fixed(2000));
    adjuster.DivideBy(Fixed(0));
    for (const auto& [after, original] : {std::pair{adjuster.GetAttack(), before.GetAttack()},
                                         std::pair{adjuster.GetDefence(), before.GetDefence()},
                                         std::pair{adjuster.GetMovement(), before.GetMovement()},
                                         std::pair{adjuster.GetAttrition(), before.GetAttrition()}})
        EXPECT_EQ(after, original);
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("unknown key 'rubbish' in file ", 0), 0u) << errors[0];
}

TEST_F(UnitsTest, EmptyDatabase)
{
    // An empty folder still has to be mounted, since the load looks for type files in it.
    MountUnits({});
    LoadTypes("", "");
    const CSubUnitDataBase& database = CSubUnitDataBase::GetInstance();
    // The null type takes index 0 even when no file gives a type, so real types start at 1.
    ASSERT_EQ(database.GetTypeCount(), 1);
    EXPECT_EQ(&database.GetByIndex(0), &CNullSubUnitDefinition::GetInstance());
    // An unfilled slot answers with an invalid type that can still be asked, not with a null
    // pointer.
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
        EXPECT_FALSE(database.GetSlot(static_cast<ESubUnitSlot>(slot)).IsValid()) << slot;
    // The default group answers every look-up, even before the first load.
    EXPECT_EQ(database.FindUnitGroup("anything").m_Index, 0);
    EXPECT_EQ(database.GetUpgradeTargets(0), std::vector<int>());
    // This ends the life of the object behind the reference above, so the next line must fetch the
    // instance anew.
    CSubUnitDataBase::DeleteInstance();
    EXPECT_EQ(CSubUnitDataBase::GetInstance().FindUnitGroup("anything").m_Index, 0);
}

TEST_F(UnitsTest, DatabaseLoad)
{
    // Indices follow file and then text order after the null type: 1 to 4 from the first file, 5
    // to 8 from the second. The repeated infantry_brigade therefore has indices 1 and 8, and the
    // file ending in a tilde is not read.
    MountUnits({
        {"a_land.txt", "infantry_brigade = { type = land unit_group = foot_grp softness = 1 combat_width = 1 }\n"
                       "armor_brigade = { type = land unit_group = tank_grp softness = 0.4 combat_width = 1 }\n"
                       "mountain = { type = land softness = 0.4 combat_width = 1 }\n"
                       "militia_brigade = { type = land extra_amphibious_defence = { mountain = 0.5 nothing = 1 } }"},
        {"b_sea.txt", "battleship = { type = naval capital = yes }\n"
                      "heavy_cruiser = { type = naval capital = yes }\n"
                      "big_gun = { type = naval capital = yes }\n"
                      "infantry_brigade = { type = land }"},
        {"c_backup.txt~", "ignored = { type = land }"},
    });
    // The upgrade with an unknown base and the unknown member are dropped without an error line;
    // the list of errors checked below has neither.
    LoadTypes("unit_upgrades = { upgrade = { base = militia_brigade target = mountain }\n"
              "upgrade = { base = mountain target = infantry_brigade unknown = { x = 1 } }\n"
              "upgrade = { base = nothing target = mountain } }",
              "combined_arms = { foot_grp = { value = 0.1 base = yes } tank_grp = { value = 0.25 base = NO other = 1 } }");
    const CSubUnitDataBase& database = CSubUnitDataBase::GetInstance();
    ASSERT_EQ(database.GetTypeCount(), 9);
    EXPECT_EQ(database.FindByName("ignored"), nullptr);

    // Both infantry types have their own index; the later one is found and slotted.
    const CSubUnitDefinition* infantry = database.FindByName("infantry_brigade");
    ASSERT_NE(infantry, nullptr);
    EXPECT_EQ(infantry->GetIndex(), 8);
    EXPECT_EQ(&database.GetSlot(SLOT_INFANTRY_BRIGADE), infantry);
    // Index 1 is the earlier infantry_brigade, which keeps its foot_grp although look-ups by name
    // now find index 8.
    EXPECT_EQ(database.GetByIndex(1).GetUnitGroup(), 1);

    // The two groups given follow the default group at index 0.
    ASSERT_EQ(database.GetUnitGroups().size(), 3u);
    EXPECT_TRUE(database.GetUnitGroups()[1].m_Base);
    EXPECT_FALSE(database.GetUnitGroups()[2].m_Base);
    EXPECT_EQ(database.GetUnitGroups()[2].m_Value, Fixed(250));
    EXPECT_EQ(database.FindUnitGroup("tank_grp").m_Index, 2);

    // militia → mountain → infantry closes to (mountain, infantry).
    const int militia = database.FindByName("militia_brigade")->GetIndex();
    const int mountain = database.FindByName("mountain")->GetIndex();
    // The direct target comes before the one reached through it, and the name infantry_brigade
    // resolves to the later type, 8.
    EXPECT_EQ(database.GetUpgradeTargets(militia), (std::vector<int>{mountain, 8}));
    EXPECT_EQ(database.GetUpgradeTargets(mountain), (std::vector<int>{8}));
    // The multiplier is looked up by the index of the other type, so names are resolved after the
    // types are read; militia_brigade may name any type in the folder.
    EXPECT_EQ(database.FindByName("militia_brigade")->GetAmphibiousMult().GetMultiplier(mountain), Fixed(500));

    const int cruiser = database.FindByName("heavy_cruiser")->GetIndex();
    // heavy_cruiser has a slot and counts as itself. big_gun has none and, as a capital ship,
    // counts as the battleship; mountain, with the same softness and width as armor_brigade,
    // counts as that type.
    EXPECT_EQ(database.GetCountingType(cruiser), cruiser);
    EXPECT_EQ(database.GetCountingType(database.FindByName("big_gun")->GetIndex()),
              database.GetSlot(SLOT_BATTLESHIP).GetIndex());
    EXPECT_EQ(database.GetCountingType(mountain), database.GetSlot(SLOT_ARMOR_BRIGADE).GetIndex());
    // The classes differ although both are land types: mountain gives a softness of 0.4 and a
    // width of 1, militia_brigade gives neither.
    EXPECT_EQ(database.FindByName("mountain")->GetLandRoleClass(), 3);
    EXPECT_EQ(database.FindByName("militia_brigade")->GetLandRoleClass(), 5);

    std::vector<std::string> loaded;
    // Other parts of the load may write to the same category, so only the lines with this prefix
    // are kept. The number is the count within one file, not a running total, and the repeated
    // infantry_brigade is included in the second.
    for (const std::string& line : LogLines(LOG_CATEGORY_SETUP))
        if (line.rfind("UNITS loaded ", 0) == 0)
            loaded.push_back(line);
    EXPECT_EQ(loaded, (std::vector<std::string>{"UNITS loaded units/a_land.txt' #4\n",
                                                 "UNITS loaded units/b_sea.txt' #4\n"}));
    // The one error comes from the name "nothing" in extra_amphibious_defence; the valid entry
    // beside it is kept.
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{
                                "CSubUnitAmphibiousMult::PostProcessDependencies() - Invalid subunit token.\n"});

    // A second load deletes the first one's types (the sanitizers watch).
    LoadTypes("", "");
    // The count stays at 9 where appending would give 17. The old militia index remains usable
    // because the same files are read in the same order, while the empty upgrade text clears its
    // targets. Pointers from the first load must not be used any more.
    EXPECT_EQ(database.GetTypeCount(), 9);
    EXPECT_EQ(database.GetUpgradeTargets(militia), std::vector<int>());
}

TEST_F(UnitsTest, Traits)
{
    SetTexts({{"TRAIT_NIGHT_ATTACK", "Night attack"},
              {"TRAIT_SUPPLY_CONSUMPTION", "Supply"},
              {"TRAIT_DISENGAGE_TIMER", "Disengage"},
              {"TRAIT_TERRAIN_DEFENCE", "Defence in $TYPE$"},
              {"hills", "Hills"},
              {"owl", "The Owl"}});
    // Gives xp_gain twenty times in one trait to reach the limit on effects. The value is "0."
    // followed by the counter, so entry 15 is 0.15.
    std::string many = "many = {\n";
    for (int i = 0; i < 20; ++i)
        many += "xp_gain = 0." + std::to_string(i) + "\n";
    many += "}\n";
    CTraitDataBase& database = CTraitDataBase::GetInstance();
    database.Load(Reader("owl = { night_attack = 0.2 supply_consumption = -0.1 allowed_leader = { sea } }\n"
                         "timer = { disengage_timer = 2.5 allowed_leader = { } }\n"
                         "reversed = { terrain_speed = { value = 0.3 type = hills } }\n"
                         "longer = { terrain_defence = { type = hills value = 0.15 extra = { a = 1 } } xp_gain = 1 }\n"
                         "odd = { rubbish = { xp_gain = 1 } allowed_leader = { land dragons } }\n" + many));
    // Six traits are given, and the null trait at index 0 makes seven.
    ASSERT_EQ(database.GetCount(), 7);
    EXPECT_EQ(database.GetAt(0), &CNullTrait::GetInstance());

    const CTrait& owl = *database.FindByName("owl");
    // Fractions are shown as whole percents. Lower supply consumption helps, so -0.1 has the G
    // mark as well.
    EXPECT_EQ(owl.GetTooltip(), "Night attack \xA7G+20%\xA7W\nSupply \xA7G-10%\xA7W");
    EXPECT_TRUE(owl.IsAllowedSea());
    EXPECT_FALSE(owl.IsAllowedLand() || owl.IsAllowedAir());
    const CTrait& timer = *database.FindByName("timer");
    // The timer is a plain number, not a percent, and 2.5 is cut to 2.
    EXPECT_EQ(timer.GetTooltip(), "Disengage \xA7G+2");
    // An empty allowed_leader list sets no limit, unlike the list with only sea above.
    EXPECT_TRUE(timer.IsAllowedLand() && timer.IsAllowedSea() && timer.IsAllowedAir());

    const CTrait& reversed = *database.FindByName("reversed");
    // A terrain block is read as type first and value second. In the other order the effect still
    // takes a place but has an empty type name and a value of 0.
    ASSERT_EQ(reversed.GetEffectCount(), 1);
    EXPECT_EQ(reversed.GetEffectTypeName(0), "");
    EXPECT_EQ(reversed.GetEffectValue(0), Fixed(0));
    // A third member is passed over and reading stays in step.
    const CTrait& longer = *database.FindByName("longer");
    ASSERT_EQ(longer.GetEffectCount(), 2);
    EXPECT_EQ(longer.GetEffectTypeName(0), "hills");
    EXPECT_EQ(longer.GetEffectValue(0), Fixed(150));
    // The second effect stands after the terrain block, so it is found only if the extra member
    // was skipped up to its own closing brace.
    EXPECT_EQ(longer.GetEffectKind(1), TRAIT_XP_GAIN);
    EXPECT_EQ(longer.GetTooltip().rfind("Defence in Hills \xA7G+15%\xA7W\n", 0), 0u) << longer.GetTooltip();

    const CTrait& odd = *database.FindByName("odd");
    // The xp_gain inside the unknown block must not count as an effect of the trait.
    EXPECT_EQ(odd.GetEffectCount(), 0);
    // An unknown leader type is logged, while the valid one beside it still applies.
    EXPECT_TRUE(odd.IsAllowedLand());
    EXPECT_FALSE(odd.IsAllowedSea());
    const CTrait& capped = *database.FindByName("many");
    ASSERT_EQ(capped.GetEffectCount(), CTrait::MAX_EFFECTS);
    // The kept effects are the first ones in reading order: index 15 holds 0.15, raw 150.
    EXPECT_EQ(capped.GetEffectValue(15), Fixed(150));

    EXPECT_EQ(ErrorLines(), (std::vector<std::string>{"unknown trait-effect 'rubbish' .\n",
                                                       "CTrait::ReadMember() - invalid leader type dragons\n"}));
    std::vector<std::string> lines;
    for (const std::string& line : LogLines(LOG_CATEGORY_SETUP))
        if (line.rfind("Trait #", 0) == 0)
            lines.push_back(line);
    ASSERT_EQ(lines.size(), 7u);
    // Without a text for its key a trait is named by the key itself; owl has one and shows it.
    EXPECT_EQ(lines[0], "Trait #0 tag = nulltrait name = nulltrait\n");
    EXPECT_EQ(lines[1], "Trait #1 tag = owl name = The Owl\n");

    // Loading again replaces the traits; the null trait stays first.
    database.Load(Reader("owl = { }"));
    EXPECT_EQ(database.GetCount(), 2);
    // The trait is looked up again because the references taken above belong to the first load.
    // Its effects are gone, so the new block is not merged with the old.
    EXPECT_EQ(database.FindByName("owl")->GetEffectCount(), 0);
}
