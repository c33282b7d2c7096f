// Selection groups and trait filters.

#include "gamestate/selection_groups.h"
#include "gamestate/trait_filters.h"
#include "persistence/keywords.h"
#include "source/gamestate/records_fixture.h"
#include "source/rules/country_lookup_fixture.h"
#include "units/traits.h"

using namespace records_test;

namespace
{
class SelectionGroupsTest : public RecordsTest
{
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        // A country's index is its position in this list, with the null country at 0, so the
        // indexes given to Tag must follow the order here: GER is block 1 and REB block 4.
        m_Table.Reset({CCountryTag(), Tag("GER", 1), Tag("ENG", 2), Tag("SOV", 3), Tag("REB", 4)});
    }

    static CCountryTag Tag(const char* letters, int index) { return CCountryTag(letters, index); }

    std::string WriteTable(int mode) const
    {
        return Write(mode, [this](CWriter& writer) { m_Table.Write(writer); });
    }

    // Reads every selectionGroups member of the text into the table.
    void ReadTable(const std::string& text)
    {
        // Other members are passed over, and the result of ReadEntry is dropped on purpose: the
        // tests that use this judge a read by what the table holds and what was logged.
        auto reader = script_test::MakeTextReader(text);
        while (reader->NextMember())
            if (reader->GetKey() == TOKEN_selectionGroups)
                m_Table.ReadEntry(*reader);
    }

    CTestCountries m_Countries;
    CSelectionGroupTable m_Table;
};

constexpr CID UNIT_12(4713, 12);
constexpr CID UNIT_13(4713, 13);
// Its type differs from that of the other two, so a writer or reader that assumed one type for all
// units would be caught.
constexpr CID UNIT_40(41, 40);
} // namespace

TEST_F(SelectionGroupsTest, WritesOnlyCountriesWithGroupsInTheSavedForm)
{
    // Blocks exist for all five countries after the reset, yet a table without groups writes no
    // text at all.
    EXPECT_EQ(WriteTable(TEXT), "");
    SSelectionGroupBlock german;
    german.m_Groups[0] = {UNIT_12, UNIT_13};
    // Groups 1 and 2 stay empty, and so does the whole block of ENG between GER and SOV; neither
    // may leave a key or a block in the text.
    german.m_Groups[3] = {UNIT_40};
    ASSERT_TRUE(m_Table.SetSelectionGroups(german, 1));
    SSelectionGroupBlock soviet;
    soviet.m_Groups[7] = {UNIT_40};
    ASSERT_TRUE(m_Table.SetSelectionGroups(soviet, 3));

    // The writer's own layout: each identity block opens on a line of its own.
    const std::string expected = "selectionGroups=\n{\ntag=\"GER\"\n"
                                 "0=\n{\n"
                                 "\n\t{\n\t\tid=12\n\t\ttype=4713\n\t}\n"
                                 "\n\t{\n\t\tid=13\n\t\ttype=4713\n\t}\n"
                                 "}\n"
                                 "3=\n{\n"
                                 "\n\t{\n\t\tid=40\n\t\ttype=41\n\t}\n"
                                 "}\n}\n"
                                 "selectionGroups=\n{\ntag=\"SOV\"\n"
                                 "7=\n{\n"
                                 "\n\t{\n\t\tid=40\n\t\ttype=41\n\t}\n"
                                 "}\n}\n";
    EXPECT_EQ(WriteTable(TEXT), expected);

    ExpectRoundTrip([this](CWriter& writer) { m_Table.Write(writer); },
                    [](CReader& reader, CWriter& writer) {
                        // The copy needs the same country list before it reads, since a tag can
                        // only be stored where Reset made a block for it.
                        CSelectionGroupTable copy;
                        copy.Reset({CCountryTag(), Tag("GER", 1), Tag("ENG", 2), Tag("SOV", 3), Tag("REB", 4)});
                        // Each call takes one country's block, so this loop runs twice, for GER
                        // and then SOV. No key check is needed as the table writes nothing but
                        // these blocks.
                        while (reader.NextMember())
                            EXPECT_TRUE(copy.ReadEntry(reader));
                        copy.Write(writer);
                    });
}

TEST_F(SelectionGroupsTest, FindAnswersTheFirstGroupOfTheCountry)
{
    SSelectionGroupBlock block;
    block.m_Groups[2] = {UNIT_40};
    // UNIT_40 is in groups 2 and 5 and the lowest number wins, so the search gives 2; UNIT_12 is
    // only in 5.
    block.m_Groups[5] = {UNIT_12, UNIT_40};
    m_Table.SetSelectionGroups(block, 2);
    EXPECT_EQ(m_Table.FindSelectionGroup(UNIT_40, Tag("ENG", 2)), 2);
    EXPECT_EQ(m_Table.FindSelectionGroup(UNIT_12, Tag("ENG", 2)), 5);
    // The three misses differ: a unit in no group, a country whose block is empty, and an index of
    // 99, far past the five blocks, which must give -1 and not read out of bounds.
    EXPECT_EQ(m_Table.FindSelectionGroup(UNIT_13, Tag("ENG", 2)), -1);
    EXPECT_EQ(m_Table.FindSelectionGroup(UNIT_40, Tag("GER", 1)), -1);
    EXPECT_EQ(m_Table.FindSelectionGroup(UNIT_40, Tag("XXX", 99)), -1);
}

TEST_F(SelectionGroupsTest, ReadGroupsReplaceTheCountrysGroupsAndNoTagMeansTheNullCountry)
{
    SSelectionGroupBlock old;
    old.m_Groups[1] = {UNIT_13};
    // The text below names group 4 but not group 1. Group 4 must end with UNIT_12 alone and group
    // 1 empty, which shows that a read replaces the whole block and does not merge into it.
    old.m_Groups[4] = {UNIT_13};
    m_Table.SetSelectionGroups(old, 1);
    // The tag is in lower case and still finds GER.
    ReadTable("selectionGroups = { tag = \"ger\" 4 = { { id = 12 type = 4713 } } }\n"
              "selectionGroups = { 9 = { { id = 40 type = 41 } } }");
    const SSelectionGroupBlock& german = *m_Table.GetBlock(1);
    EXPECT_TRUE(german.m_Groups[1].empty());
    EXPECT_EQ(german.m_Groups[4], CSelectionGroup({UNIT_12}));
    EXPECT_EQ(m_Table.GetBlock(0)->m_Groups[9], CSelectionGroup({UNIT_40}));
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(SelectionGroupsTest, UntrustedBlocksStoreNothing)
{
    SSelectionGroupBlock old;
    old.m_Groups[0] = {UNIT_13};
    // In order: a group number too high, a negative one, one with a leading zero, an unknown tag,
    // a tag that is too long, a bare number among the identities, a number in place of the group,
    // and text that ends inside the block. The first two put a good group before the bad one, so
    // storing groups as they are read would show.
    const char* cases[] = {
        "selectionGroups = { tag = \"GER\" 0 = { { id = 12 type = 4713 } } 12 = { { id = 40 type = 41 } } }",
        "selectionGroups = { tag = \"GER\" 0 = { { id = 12 type = 4713 } } -1 = { { id = 40 type = 41 } } }",
        "selectionGroups = { tag = \"GER\" 03 = { { id = 12 type = 4713 } } }",
        "selectionGroups = { tag = \"XYZ\" 0 = { { id = 12 type = 4713 } } }",
        "selectionGroups = { tag = \"GERMANY\" 0 = { { id = 12 type = 4713 } } }",
        "selectionGroups = { tag = \"GER\" 0 = { { id = 12 type = 4713 } 7 } }",
        "selectionGroups = { tag = \"GER\" 0 = 12 }",
        "selectionGroups = { tag = \"GER\" 0 = { { id = 12 type = 4713 } ",
    };
    for (const char* text : cases)
    {
        // Set again for each text, along with an empty log, so that neither a stored group nor an
        // error line of one case can decide the next.
        m_Table.SetSelectionGroups(old, 1);
        m_Log.clear();
        ReadTable(text);
        EXPECT_EQ(m_Table.GetBlock(1)->m_Groups[0], CSelectionGroup({UNIT_13})) << text;
        EXPECT_FALSE(ErrorLines().empty()) << text;
    }
}

TEST_F(SelectionGroupsTest, ResetMakesOneEmptyBlockPerCountry)
{
    SSelectionGroupBlock block;
    block.m_Groups[0] = {UNIT_12};
    m_Table.SetSelectionGroups(block, 4);
    // The list shrinks from five countries to two, so block 4 is gone: asking for it gives null
    // and storing into it fails, where block 1 exists and is empty.
    m_Table.Reset({CCountryTag(), Tag("GER", 1)});
    EXPECT_EQ(m_Table.GetCountryCount(), 2);
    EXPECT_TRUE(m_Table.GetBlock(1)->IsEmpty());
    EXPECT_EQ(m_Table.GetBlock(4), nullptr);
    EXPECT_FALSE(m_Table.SetSelectionGroups(block, 4));
}

namespace
{
class TraitFiltersTest : public RecordsTest
{
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        // The database is shared by the whole process, so it is dropped before and after each test
        // to keep other traits out of the counts and comparisons.
        CTraitDataBase::SetInstance(nullptr);
        // Three ways to limit leaders: a list with only sea, an empty list, and no list.
        CTraitDataBase::GetInstance().Load(script_test::MakeTextReader(
            "owl = { allowed_leader = { sea } }\ntimer = { allowed_leader = { } }\nfox = { }\n"));
    }
    void TearDown() override
    {
        CTraitDataBase::SetInstance(nullptr);
        RecordsTest::TearDown();
    }

    // The filters and flags are keyed by these pointers, so they hold only as long as the database
    // loaded in SetUp.
    static const CTrait* Trait(const char* name) { return CTraitDataBase::GetInstance().FindByName(name); }
};
} // namespace

TEST_F(TraitFiltersTest, NothingStoredTicksTraitsThatAreValidOrAllowed)
{
    CTraitFilters filters;
    CTraitFlags flags;
    filters.RestoreTraitFilter(flags, CTraitFilters::KIND_LAND);
    // Every real trait is valid; the null trait is not, but no kind of leader
    // is barred from it.
    for (const CTrait* trait : CTraitDataBase::GetInstance().GetEntries())
        EXPECT_TRUE(flags[trait]) << trait->GetKey();

    // With nothing stored, a restore does not keep what the caller had: the false set here becomes
    // true, even though owl allows only sea leaders and the kind is air.
    CTraitFlags kept{{Trait("owl"), false}};
    filters.RestoreTraitFilter(kept, CTraitFilters::KIND_AIR);
    EXPECT_TRUE(kept[Trait("owl")]);
}

TEST_F(TraitFiltersTest, StoredTraitsAreRestoredExactly)
{
    CTraitFilters filters;
    // Only ticked traits are kept, so timer is missing from the stored list.
    filters.StoreTraitFilter(CTraitFilters::KIND_SEA,
                             {{Trait("owl"), true}, {Trait("timer"), false}, {Trait("fox"), true}});
    EXPECT_EQ(filters.GetStored(CTraitFilters::KIND_SEA), (std::vector<const CTrait*>{Trait("owl"), Trait("fox")}));

    // Starts out opposite to the stored filter. The restore must untick timer and add the other
    // two, and the whole-map comparison also demands an explicit false entry for timer, not a
    // missing one.
    CTraitFlags flags{{Trait("timer"), true}};
    filters.RestoreTraitFilter(flags, CTraitFilters::KIND_SEA);
    EXPECT_EQ(flags, (CTraitFlags{{Trait("owl"), true}, {Trait("timer"), false}, {Trait("fox"), true}}));

    // The other kinds keep nothing; a kind outside the three is ignored.
    EXPECT_TRUE(filters.GetStored(CTraitFilters::KIND_LAND).empty());
    filters.StoreTraitFilter(3, {{Trait("owl"), true}});
    EXPECT_TRUE(filters.GetStored(3).empty());
    filters.Clear();
    EXPECT_TRUE(filters.GetStored(CTraitFilters::KIND_SEA).empty());
}
