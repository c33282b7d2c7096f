/*
 * Checks the ideology definitions and the per-ideology values built on them. Loading a text fills
 * the groups, their ideologies and their factions, and each faction adds a modifier key that
 * ideologies read later can use. CIdeologyData then holds one value for each ideology index, so
 * its default size and its leading ideology depend on the database loaded before it. Most tests
 * therefore start with Load.
 */
#include "institutions/ideology.h"

#include "institutions/faction.h"
#include "institutions/ideology_data.h"
#include "institutions_fixture.h"
#include "persistence/keyword_table.h"
#include "support/fixed_raw.h"

namespace
{
class IdeologyTest : public CInstitutionsTest
{
protected:
    // Replaces the content of the shared database and returns it, so a test can load and look up
    // in one expression.
    CIdeologyDataBase& Load(const std::string& text)
    {
        CIdeologyDataBase& database = CIdeologyDataBase::GetInstance();
        database.Load(Reader(text));
        return database;
    }
};

// Gives three ideologies with indices 1 to 3: radical_right, moderate_left and moderate_right.
// Only the first group has a faction, and fascism stands before democracy in the text.
const char* const TWO_GROUPS =
    "fascism = { position = { x = 0.5 y = 0.1 } faction = { tag = axis neutrality = -5 influence = \"align_towards_axis\" }"
    "  radical_right = { color = { 255 0 0 } dissent = 0.010 } }\n"
    "democracy = { position = { x = 0.1 y = 0.9 } moderate_left = { } moderate_right = { } }\n";

} // namespace

TEST_F(IdeologyTest, GroupsIdeologiesFactionsAndTheCentre)
{
    // The new key is measured against this count, so the test does not depend on how many keys are
    // registered beforehand.
    const int keysBefore = GetModifierKeyCount();
    CIdeologyDataBase& database = Load(TWO_GROUPS);
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
    ASSERT_EQ(database.GetIdeologyCount(), 4);
    EXPECT_EQ(database.GetIdeology(0), &CNullIdeology::GetInstance());
    // The index runs on across the groups.
    EXPECT_EQ(database.FindByName("moderate_left")->GetIndex(), 2);
    EXPECT_EQ(database.FindByName("moderate_right")->GetIndex(), 3);
    EXPECT_EQ(&database.GetFascism(), database.FindGroup("fascism"));
    // A group missing from the text is answered with the null group.
    EXPECT_FALSE(database.GetCommunism().IsValid());
    // The centre is the average of the group positions: (0.5 + 0.1) / 2 = 0.3 and (0.1 + 0.9) / 2
    // = 0.5.
    EXPECT_EQ(database.GetCentreX(), Fixed(300));
    EXPECT_EQ(database.GetCentreY(), Fixed(500));

    const CIdeology& radical = *database.FindByName("radical_right");
    EXPECT_FLOAT_EQ(radical.GetColor().m_R, 1.0f);
    EXPECT_EQ(radical.GetValue(MODIFIER_DISSENT), Fixed(10));

    CFaction& axis = database.GetFaction("axis");
    EXPECT_TRUE(axis.IsValid());
    // The text gives -5, yet the value is zero.
    EXPECT_EQ(axis.GetNeutrality(), Fixed(0));
    EXPECT_EQ(axis.GetAlignTowardsKey(), "align_towards_axis");
    EXPECT_EQ(GetModifierKeyCount(), keysBefore + 1);
    // The key goes to the end of the list, so its index equals the old count.
    EXPECT_EQ(axis.GetSusceptibilityIndex(), keysBefore);
    EXPECT_EQ(GetModifierKey(keysBefore)->GetTextKey(), "suseptibility_axis");
    EXPECT_EQ(FindModifierKey("suseptibility_axis"), GetModifierKey(keysBefore));
    EXPECT_FALSE(database.GetFaction("nobody").IsValid());
    EXPECT_FALSE(database.FindGroup("democracy")->HasFaction());
    EXPECT_EQ(database.BuildFactionList(), (std::vector<CFaction*>{&axis, &CNullFaction::GetInstance()}));

    // An ideology's modifier reads the susceptibility key made after it.
    CIdeology later("later", 9, nullptr);
    // Key names are resolved while reading, so this works only after the faction has registered
    // its key.
    later.Read(*Reader("suseptibility_axis = 0.25"));
    EXPECT_EQ(later.GetValue(keysBefore), Fixed(250));
}

TEST_F(IdeologyTest, SuffixedAndQualifiedNames)
{
    SetTexts({{"radical_right", "Radicals"}, {"radical_right_party", "Radical Party"}});
    const CIdeology& radical = *Load(TWO_GROUPS).FindByName("radical_right");
    EXPECT_EQ(radical.GetSuffixedName("party"), "Radical Party");
    EXPECT_EQ(radical.GetQualifiedName("party"), "Radical Party (Radicals)");
    // Without a text for the suffix the plain name is used, and the qualified form then does not
    // repeat it in brackets.
    EXPECT_EQ(radical.GetSuffixedName("female"), "Radicals");
    EXPECT_EQ(radical.GetQualifiedName("female"), "Radicals");
    EXPECT_EQ(radical.GetName(), "");
}

TEST_F(IdeologyTest, EmptyFileLeavesTheNullEntries)
{
    CIdeologyDataBase& database = Load("");
    EXPECT_EQ(database.GetIdeologyCount(), 1);
    EXPECT_EQ(database.GetGroups().size(), 1u);
    // With no group to average, the centre is -1 thousandth in place of a division by zero.
    EXPECT_EQ(database.GetCentreX(), Fixed(-1));
    EXPECT_EQ(&database.GetDemocracy(), &CNullIdeologyGroup::GetInstance());
}

TEST_F(IdeologyTest, IdeologyDataValues)
{
    Load(TWO_GROUPS);
    CIdeologyData data;
    ASSERT_EQ(data.GetCount(), 4);
    // On a tie the lower index wins. In the second row the null ideology has the highest value, 0,
    // but it cannot lead, so index 1 does with -5000.
    const struct { std::vector<int> values; int leading; } leaders[] = {
        {{0, 30000, 30000, 10000}, 1}, {{0, -5000, -6000, -7000}, 1}, {{0, 1, 2, 3}, 3},
    };
    for (const auto& c : leaders)
    {
        CIdeologyData values(4);
        // The values go in as text because SetValueAt does not keep negative ones, as the check of
        // index 1 further down shows.
        Read(values,
             "data = { 0.000 " + Fixed(c.values[1]).ToString() + " " + Fixed(c.values[2]).ToString() + " " +
                 Fixed(c.values[3]).ToString() + " }",
             CStream::TYPE_TEXT);
        EXPECT_EQ(values.GetLeadingIdeology(), CIdeologyDataBase::GetInstance().GetIdeology(c.leading));
    }

    CIdeologyData shares(4);
    shares.SetValueAt(2, Fixed(1000), CIdeologyData::KIND_HISTORY);
    shares.SetValueAt(3, Fixed(3000), CIdeologyData::KIND_HISTORY);
    shares.SetValueAt(1, Fixed(-1000), CIdeologyData::KIND_HISTORY);
    EXPECT_EQ(shares.GetValueAt(1), Fixed(0));
    EXPECT_EQ(shares.GetBreakdown(3, CIdeologyData::KIND_HISTORY), Fixed(3000));
    // Copied before Normalise changes the original, so both forms start from the same sums.
    CIdeologyData percent = shares;
    shares.Normalise();
    // The total is 4000, so 1000 becomes 250 and 3000 becomes 750. In percent the latter is 75000,
    // that is 75.000.
    EXPECT_EQ(shares.GetValueAt(2), Fixed(250));
    EXPECT_EQ(shares.GetValueAt(3), Fixed(750));
    percent.NormaliseToPercent();
    EXPECT_EQ(percent.GetValueAt(3), Fixed(75000));
    CIdeologyData zeros(4);
    // A total of zero must leave the values alone, since there is nothing to divide by.
    zeros.Normalise();
    EXPECT_EQ(zeros.CalculateTotalSum(), Fixed(0));

    // Saved values whose shares leave the 32-bit range saturate.
    CIdeologyData huge(4);
    // The two large values nearly cancel out: their sum is one thousandth, which makes each share
    // far too big to store.
    Read(huge, "data = { 0 2000000 -1999999.999 0 }", CStream::TYPE_TEXT);
    huge.Normalise();
    EXPECT_EQ(huge.GetValueAt(1), Fixed(2147483647));
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot
    // be spelled as a plain int literal.
    EXPECT_EQ(huge.GetValueAt(2), Fixed(-2147483647 - 1));
}

TEST_F(IdeologyTest, IdeologyDataRoundTripAndExtraNumbers)
{
    Load(TWO_GROUPS);
    CIdeologyData data(4);
    // Two numbers more than the four slots, and an unknown key: both are passed over without an
    // error line.
    Read(data, "data = { 1.5 2 3 4 5 6 } other = { 1 }", CStream::TYPE_TEXT);
    EXPECT_EQ(data.GetValueAt(0), Fixed(1500));
    EXPECT_EQ(data.GetValueAt(3), Fixed(4000));
    EXPECT_TRUE(ErrorLines().empty());
    EXPECT_EQ(Write(data, CStream::TYPE_TEXT), "data=\n{\n\t1.500 2.000 3.000 4.000 \n}\n");
    ExpectObjectRoundTrip(data, [] { return std::make_unique<CIdeologyData>(4); });
    // With no slots nothing is written, not even an empty block.
    EXPECT_EQ(Write(CIdeologyData(0), CStream::TYPE_TEXT), "");
}

TEST_F(IdeologyTest, PopularityText)
{
    SetTexts({{"POL_PARTY_POP_FACTORS", "Change: "}, {"POL_EVENTS", "Events: "}, {"POL_SPIES", "Spies: "}});
    const CIdeologyDataBase& database = Load(TWO_GROUPS);
    const CIdeology& ideology = *database.GetIdeology(1);
    CIdeologyData data(4);
    // Parts that are zero are left out, so untouched data gives no text at all. For the same
    // reason the spies line never appears below.
    EXPECT_EQ(data.GetPopularityText(ideology), "");
    data.SetLastChange(1, Fixed(2500));
    EXPECT_EQ(data.GetPopularityText(ideology), "Change: \xA7G+2.5\xA7W\n");
    data.SetLastChange(1, Fixed(-500));
    data.SetValueAt(1, Fixed(4000), CIdeologyData::KIND_EVENTS);
    // The sign picks the colour mark, G for a rise and R for a fall. Whole numbers show no
    // decimals: 4000 is +4, while -500 is -0.5.
    EXPECT_EQ(data.GetPopularityText(ideology), "Change: \xA7R-0.5\xA7W\nEvents: \xA7G+4\n");
}
