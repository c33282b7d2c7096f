/*
 * Checks how building types are parsed from text: keys and defaults, modifiers, special slots,
 * links between types, logged errors and the generated world's own set. Each test passes its text
 * through Load into the single shared database, then reads the types back by name or by index,
 * where index 0 is the null building and the file's types follow from 1 in file order. A new load
 * replaces the types and slots of the one before. Raw fixed-point values are thousandths, so a
 * cost of 2.5 reads 2500.
 */
#include "map/building.h"

#include "map_definitions_fixture.h"
#include "rules/modifier_key.h"
#include "worldgen/building_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class BuildingTypesTest : public CMapDefinitionsTest
{
protected:
    // Returns the shared instance, not a database of the test's own, so a second call in one test
    // replaces what the first loaded.
    CBuildingDataBase& Load(const std::string& text)
    {
        CBuildingDataBase& database = CBuildingDataBase::GetInstance();
        database.Load(Reader(text));
        return database;
    }
    // Copied into a vector so that one comparison covers count, order and identity, as the
    // elements are compared by address.
    static std::vector<const CBuilding*> Types(const CList<CBuilding*>& list)
    {
        return std::vector<const CBuilding*>(list.begin(), list.end());
    }
};
} // namespace

TEST_F(BuildingTypesTest, EmptyFileHoldsTheNullBuildingAlone)
{
    CBuildingDataBase& database = Load("");
    ASSERT_EQ(database.GetCount(), 1);
    CBuilding& null = *database.GetAt(0);
    EXPECT_EQ(&null, &CNullBuilding::GetInstance());
    EXPECT_FALSE(null.IsValid());
    EXPECT_EQ(null.GetKey(), "nobuilding");
    EXPECT_EQ(null.GetIndex(), 0);
    // Making the null building also registers its key as a keyword, as happens for types read from
    // a file.
    EXPECT_EQ(FindKeyword("nobuilding"), null.GetToken());
    EXPECT_TRUE(null.GetModifierDefinition().IsNull());
    EXPECT_EQ(null.GetModifierDescription(), "");
    // A slot that no type has claimed refers to the null building, so the getters can return
    // references without a case for an empty slot.
    for (CBuilding* slot : {&database.GetAirBase(), &database.GetNavalBase(), &database.GetAntiAir(),
                            &database.GetUnderground(), &database.GetIndustry()})
        EXPECT_EQ(slot, &null);
    EXPECT_EQ(database.FindByName("nobuilding"), &null);
    // Index 1 is one past the only entry. Both ends out of range give a null pointer, not the null
    // building.
    EXPECT_EQ(database.GetAt(1), nullptr);
    EXPECT_EQ(database.GetAt(-1), nullptr);
    // The display name is taken once, when the null building is first made.
    EXPECT_EQ(LogLines(LOG_CATEGORY_SETUP),
              std::vector<std::string>{"Building #0 tag = nobuilding name = " + null.GetName() + "\n"});

    // The null building outlives every database.
    CBuildingDataBase::SetInstance(nullptr);
    EXPECT_EQ(CNullBuilding::GetInstance().GetKey(), "nobuilding");
    // GetInstance makes a new database after the reset, and its slots refer to the null building
    // even before a load.
    EXPECT_EQ(&CBuildingDataBase::GetInstance().GetNavalBase(), &CNullBuilding::GetInstance());
}

TEST_F(BuildingTypesTest, KeysAndDefaults)
{
    // The short name is found under the type's key with _short added.
    SetTexts({{"bt_depot", "Depot"}, {"bt_depot_short", "Dep"}});
    CBuildingDataBase& database = Load("bt_depot = { cost = 2.5 time = 120 max_level = 5 capital = yes port = yes "
                                       "onmap = yes visibility = yes on_completion = construction_practical "
                                       "completion_size = 0.2 damage_factor = 0.5 show_for_province = no "
                                       "confirm = yes orientation = yes repair = no local_ic = 0.75 }\n"
                                       "bt_plain = { }\n");
    // The null building, bt_depot and bt_plain.
    ASSERT_EQ(database.GetCount(), 3);
    const CBuilding& depot = *database.FindByName("bt_depot");
    EXPECT_TRUE(depot.IsValid());
    EXPECT_EQ(depot.GetIndex(), 1);
    EXPECT_EQ(depot.GetName(), "Depot");
    EXPECT_EQ(depot.GetShortName(), "Dep");
    EXPECT_EQ(FindKeyword("bt_depot"), depot.GetToken());
    EXPECT_EQ(depot.GetCost().GetRaw(), 2500);
    EXPECT_EQ(depot.GetTime(), 120);
    EXPECT_EQ(depot.GetMaxLevel(), 5);
    EXPECT_TRUE(depot.IsCapital());
    EXPECT_TRUE(depot.NeedsPort());
    EXPECT_TRUE(depot.IsOnMap());
    EXPECT_TRUE(depot.HasVisibility());
    EXPECT_EQ(depot.GetCompletionCategoryName(), "construction_practical");
    // Loading keeps only the category's name; the pointer stays null until
    // ResolveCompletionCategories is called.
    EXPECT_EQ(depot.GetCompletionCategory(), nullptr);
    EXPECT_EQ(depot.GetCompletionSize().GetRaw(), 200);
    EXPECT_EQ(depot.GetDamageFactor().GetRaw(), 500);
    EXPECT_FALSE(depot.ShowForProvince());
    EXPECT_TRUE(depot.NeedsConfirm());
    EXPECT_TRUE(depot.HasOrientation());
    EXPECT_FALSE(depot.IsRepaired());
    // local_ic is no field of the type but a modifier's name: the key picks the definition and its
    // number becomes the value, 0.75 read as raw 750.
    EXPECT_EQ(depot.GetModifierDefinition().GetIndex(), MODIFIER_LOCAL_IC);
    EXPECT_EQ(depot.GetValue().GetRaw(), 750);
    EXPECT_NE(depot.GetModifierDescription(), "");

    const CBuilding& plain = *database.GetAt(2);
    EXPECT_EQ(plain.GetKey(), "bt_plain");
    // An empty block shows the defaults: level limit 99 and damage factor 1, raw 1000.
    EXPECT_EQ(plain.GetMaxLevel(), 99);
    EXPECT_EQ(plain.GetDamageFactor().GetRaw(), 1000);
    // Repair and province display are on by default, which is why bt_depot sets both to no: a yes
    // there would prove nothing.
    EXPECT_TRUE(plain.IsRepaired());
    EXPECT_TRUE(plain.ShowForProvince());
    EXPECT_FALSE(plain.IsCapital());
    EXPECT_FALSE(plain.IsOnMap());
    EXPECT_TRUE(plain.GetModifierDefinition().IsNull());
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(BuildingTypesTest, FlagsThatOnlySwitchOnAndLaterModifierKeys)
{
    CBuildingDataBase& database = Load("bt_flags = { capital = yes capital = no port = no onmap = maybe "
                                       "repair = no repair = yes ic = 1 local_ic = 2 }\n");
    const CBuilding& flags = *database.FindByName("bt_flags");
    // The later capital = no does not undo the yes before it.
    EXPECT_TRUE(flags.IsCapital());
    EXPECT_FALSE(flags.NeedsPort());
    // A word that is neither yes nor no leaves the flag off.
    EXPECT_FALSE(flags.IsOnMap());
    // Repair differs from the flags above: it can be switched off, as bt_depot shows, and here the
    // later yes switches it on again.
    EXPECT_TRUE(flags.IsRepaired());
    // One modifier per type: the later key replaces the earlier.
    EXPECT_EQ(flags.GetModifierDefinition().GetIndex(), MODIFIER_LOCAL_IC);
    EXPECT_EQ(flags.GetValue().GetRaw(), 2000);
    // The slot follows the modifier that is kept. ic came first but was replaced by local_ic, so
    // this type does not become the industry.
    EXPECT_EQ(&database.GetIndustry(), &CNullBuilding::GetInstance());
}

TEST_F(BuildingTypesTest, UnknownKeysAreSkippedWhole)
{
    // A block under an unknown key must not be read as keys of the type.
    CBuildingDataBase& database = Load("bt_skip = { strange = { cost = 99 naval_capacity = 4 } cost = 1 odd = 5 }\n");
    const CBuilding& skip = *database.FindByName("bt_skip");
    // Shows that reading goes on after the skipped block. It can't show the skip itself, since
    // cost = 1 would replace a 99 read from inside; the naval_capacity checks below do that.
    EXPECT_EQ(skip.GetCost().GetRaw(), 1000);
    EXPECT_TRUE(skip.GetModifierDefinition().IsNull());
    EXPECT_EQ(&database.GetNavalBase(), &CNullBuilding::GetInstance());
    // Skipping is silent: neither strange nor odd logs a line.
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(BuildingTypesTest, SpecialSlots)
{
    CBuildingDataBase& database = Load("bt_port_a = { naval_capacity = 1 }\n"
                                       "bt_air = { air_capacity = 1 }\n"
                                       "bt_aa = { local_anti_air = 1 }\n"
                                       "bt_under = { local_underground = 1 }\n"
                                       "bt_factory = { ic = 1 }\n"
                                       "bt_port_b = { naval_capacity = 2 }\n");
    // Two types have naval_capacity, and the one defined last holds the slot.
    EXPECT_EQ(&database.GetNavalBase(), database.FindByName("bt_port_b"));
    EXPECT_EQ(&database.GetAirBase(), database.FindByName("bt_air"));
    EXPECT_EQ(&database.GetAntiAir(), database.FindByName("bt_aa"));
    EXPECT_EQ(&database.GetUnderground(), database.FindByName("bt_under"));
    EXPECT_EQ(&database.GetIndustry(), database.FindByName("bt_factory"));

    // Loading again starts over.
    Load("bt_only = { }\n");
    // The null building and bt_only; nothing is left of the six types before.
    EXPECT_EQ(CBuildingDataBase::GetInstance().GetCount(), 2);
    // The slots are reset too, so none still refers to a type of the earlier load.
    EXPECT_EQ(&CBuildingDataBase::GetInstance().GetNavalBase(), &CNullBuilding::GetInstance());
}

TEST_F(BuildingTypesTest, PrerequisitesAndExclusions)
{
    // bt_first names bt_second before it is defined, so names can only be matched to types once
    // the whole text is read. A list may be a block or, as for bt_second, a single name.
    CBuildingDataBase& database = Load("bt_first = { prerequisites = { bt_second bt_first bt_missing } "
                                       "not_if_x_exists = { bt_first bt_gone bt_second } }\n"
                                       "bt_second = { prerequisites = bt_first }\n");
    const CBuilding& first = *database.FindByName("bt_first");
    const CBuilding& second = *database.FindByName("bt_second");
    // A refused name is dropped by itself, and the valid name beside it in the list is kept.
    EXPECT_EQ(Types(first.GetPrerequisites()), std::vector<const CBuilding*>{&second});
    EXPECT_EQ(Types(first.GetExclusions()), std::vector<const CBuilding*>{&second});
    EXPECT_EQ(Types(second.GetPrerequisites()), std::vector<const CBuilding*>{&first});
    // One line for each refused name, in the order of the lists. The two types needing each other
    // log nothing: only a type naming itself is refused.
    EXPECT_EQ(LogLines(LOG_CATEGORY_ERROR),
              (std::vector<std::string>{"Building 'bt_first' defined as its own prerequisit.\n",
                                        "Unknown building 'bt_missing' referred to in prerequisited list.\n",
                                        "Building 'bt_first' defined as its own not-if.\n",
                                        "Unknown building 'bt_gone' referred to in not-if list.\n"}));
}

TEST_F(BuildingTypesTest, TwoTypesOfOneNameAndHostileCounts)
{
    CBuildingDataBase& database = Load("bt_twin = { cost = 1 }\n"
                                       "bt_twin = { cost = 2 max_level = -4 time = -1 }\n"
                                       "stray = 5\n");
    ASSERT_EQ(database.GetCount(), 3);
    // Both types stay in the list, the first still at index 1 with its own cost, but the name
    // leads to the later one.
    EXPECT_EQ(database.FindByName("bt_twin"), database.GetAt(2));
    EXPECT_EQ(database.GetAt(1)->GetCost().GetRaw(), 1000);
    // The name was registered twice.
    EXPECT_EQ(LogLines(LOG_CATEGORY_VALKENRATH_ERROR).size(), 1u);
    // Negative counts are refused; the stray member is logged too.
    EXPECT_EQ(database.GetAt(2)->GetMaxLevel(), 99);
    // The refused values leave the defaults standing, 99 and 0.
    EXPECT_EQ(database.GetAt(2)->GetTime(), 0);
    // One line each for max_level, time and stray; the doubled name is logged in the other
    // category.
    EXPECT_EQ(LogLines(LOG_CATEGORY_ERROR).size(), 3u);
}

TEST_F(BuildingTypesTest, CompletionCategories)
{
    CBuildingDataBase& database = Load("bt_known = { on_completion = cat_a }\nbt_unknown = { on_completion = cat_z }\n");
    // Any non-null address will do: the pointer is only stored and compared, never read through.
    const auto* category = reinterpret_cast<const CTechnologyCategory*>(&database);
    // The lookup is passed in, so the buildings need no technology database here. A name it can't
    // find leaves a null category.
    database.ResolveCompletionCategories(
        [category](const std::string& name) { return name == "cat_a" ? category : nullptr; });
    EXPECT_EQ(database.FindByName("bt_known")->GetCompletionCategory(), category);
    EXPECT_EQ(database.FindByName("bt_unknown")->GetCompletionCategory(), nullptr);
    // An empty lookup leaves the categories found earlier in place instead of clearing them.
    database.ResolveCompletionCategories(nullptr);
    EXPECT_EQ(database.FindByName("bt_known")->GetCompletionCategory(), category);
}

TEST_F(BuildingTypesTest, GeneratedWorldBuildingsLoadWithoutErrors)
{
    // Texts and types both come from the world generator, so this test ties what it writes to what
    // the loader accepts.
    SetTexts(GetBuildingTextRows());
    CBuildingDataBase& database = Load(BuildBuildingTypes());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
    // Eleven generated types and the null building.
    ASSERT_EQ(database.GetCount(), 12);
    EXPECT_EQ(database.GetNavalBase().GetKey(), "naval_base");
    EXPECT_TRUE(database.GetNavalBase().NeedsPort());
    EXPECT_EQ(database.GetAirBase().GetKey(), "air_base");
    EXPECT_EQ(database.GetAntiAir().GetKey(), "anti_air");
    EXPECT_EQ(database.GetUnderground().GetKey(), "underground");
    EXPECT_EQ(database.GetIndustry().GetKey(), "industry");
    const CBuilding& infrastructure = *database.FindByName("road_network");
    EXPECT_EQ(infrastructure.GetModifierDefinition().GetIndex(), MODIFIER_INFRASTRUCTURE);
    // Raw 100 is 0.1 a level unit in the file's own terms.
    EXPECT_EQ(infrastructure.GetValue().GetRaw(), 100);
    EXPECT_EQ(Types(database.FindByName("nuclear_reactor")->GetPrerequisites()),
              std::vector<const CBuilding*>{&database.GetIndustry()});
    EXPECT_EQ(Types(database.GetUnderground().GetExclusions()),
              std::vector<const CBuilding*>{database.FindByName("nuclear_reactor")});
    EXPECT_FALSE(database.GetUnderground().IsRepaired());
    EXPECT_EQ(database.GetNavalBase().GetName(), "Naval Base");
    EXPECT_EQ(database.GetNavalBase().GetShortName(), "Port");

    const std::vector<std::string> listed = LogLines(LOG_CATEGORY_SETUP);
    // One line for each entry, the null building's at position 0, so a line's position equals the
    // building's index.
    ASSERT_EQ(listed.size(), 12u);
    EXPECT_EQ(listed[1], "Building #1 tag = industry name = Industry\n");
}
