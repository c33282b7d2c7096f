/*
 * Checks how factions keep their members, leader and progress, and how these survive a saved game.
 * Membership is held on two sides, in the faction's member list and in the country's own faction,
 * and JoinFaction and ReadSavedFactions have to bring both into line. Some tests fill the list
 * directly with AddMember, others go through the country. The faction objects belong to the
 * ideology database, so a test changes shared state that the fixture loads afresh each time.
 */
#include "institutions/faction.h"

#include "country/country.h"
#include "country/country_database.h"
#include "institutions/ideology.h"
#include "institutions_fixture.h"
#include "persistence/keywords.h"

namespace
{
// Two of the three ideology groups define a faction; communism has none. The countries are loaded
// with colours only, and none of them starts in a faction.
class FactionTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        CIdeologyDataBase::GetInstance().Load(
            Reader("democracy = { faction = { tag = allies icon = 2 } liberal = { } }\n"
                   "fascism = { faction = { tag = axis } }\n"
                   "communism = { }\n"));
        CCountryDataBase::GetInstance().Load(
            Reader("GER = { color = { 1 2 3 } } ENG = { color = { 4 5 6 } } SOV = { color = { 7 8 9 } }"));
        // The set-up lines of countries read without a graphical culture or positions.
        ClearLog();
    }
    static CCountryTag Tag(const char* letters) { return CCountryDataBase::GetInstance().GetTag(letters); }
    static CFaction& Allies() { return CIdeologyDataBase::GetInstance().GetFaction("allies"); }
    static CFaction& Axis() { return CIdeologyDataBase::GetInstance().GetFaction("axis"); }
    // Every country outside every faction, every faction empty: as before a saved game is read.
    static void ResetFactions(const std::vector<CFaction*>& factions)
    {
        // Joining the null faction is how a country leaves its present one.
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            country->JoinFaction(&CNullFaction::GetInstance(), false, false);
        // Also needed for lists filled straight through AddMember, which the loop over the
        // countries need not reach.
        for (CFaction* faction : factions)
            faction->ClearMembers();
    }
};

// Keeps the order of the member list, so the tests compare order as well as content.
std::vector<std::string> Members(const CFaction& faction)
{
    std::vector<std::string> letters;
    for (const CCountryTag& tag : faction.GetMembers())
        letters.push_back(tag.ToString());
    return letters;
}
} // namespace

TEST_F(FactionTest, MembersAndLeader)
{
    CFaction& allies = Allies();
    // A faction without members answers with the null tag, printed as three dashes.
    EXPECT_EQ(allies.GetFactionLeader().ToString(), "---");
    allies.AddMember(Tag("ENG"), false);
    // Adding a present member again makes no second entry, whatever the flag.
    allies.AddMember(Tag("ENG"), true);
    EXPECT_EQ(Members(allies), (std::vector<std::string>{"ENG"}));
    // The flag puts the newcomer in the lead. When SOV leaves again, the lead falls back to ENG.
    allies.AddMember(Tag("SOV"), true);
    EXPECT_EQ(allies.GetFactionLeader().ToString(), "SOV");
    allies.RemoveMember(Tag("SOV"));
    EXPECT_EQ(allies.GetFactionLeader().ToString(), "ENG");
    EXPECT_TRUE(allies.HasChanged());
    allies.RemoveMember(Tag("ENG"));
    EXPECT_EQ(allies.GetNumberOfMembers(), 0);
}

TEST_F(FactionTest, CountriesJoinAndLeaveThroughTheCountry)
{
    CCountry& germany = *Tag("GER").GetCountry();
    EXPECT_FALSE(germany.GetFaction().IsValid());
    germany.JoinFaction(&Axis(), false, false);
    EXPECT_EQ(&germany.GetFaction(), &Axis());
    EXPECT_EQ(Members(Axis()), (std::vector<std::string>{"GER"}));
    // Both calls fail and are logged: the first because Germany is already in the axis, the second
    // because there is no faction to join.
    germany.JoinFaction(&Axis(), false, false);
    germany.JoinFaction(nullptr, false, false);
    EXPECT_EQ(LogLines(LOG_CATEGORY_GAME),
              (std::vector<std::string>{"CCountry: GER failed to join faction axis\n",
                                        "CCountry: GER failed to join faction 0 faction\n"}));
    // The null pointer still took the country out of its faction first.
    EXPECT_EQ(Axis().GetNumberOfMembers(), 0);
    germany.JoinFaction(&Allies(), false, false);
    // Leaving through the null object instead of a null pointer clears both sides, the country's
    // faction and the member list.
    germany.JoinFaction(&CNullFaction::GetInstance(), false, false);
    EXPECT_FALSE(germany.GetFaction().IsValid());
    EXPECT_EQ(Allies().GetNumberOfMembers(), 0);
}

TEST_F(FactionTest, NormalisedProgress)
{
    const std::vector<CFaction*> factions = CIdeologyDataBase::GetInstance().BuildFactionList();
    // The two defined factions and the null faction.
    ASSERT_EQ(factions.size(), 3u);
    Allies().SetProgress(CFixedPoint::FromRaw(40000));
    Axis().SetProgress(CFixedPoint::FromRaw(80000));
    // Progress is measured against the highest in the list: 40000 of 80000 gives 500, one half,
    // and the leading faction gets 1000, exactly one.
    EXPECT_EQ(Allies().GetNormalizedProgress(factions), CFixedPoint::FromRaw(500));
    EXPECT_EQ(Axis().GetNormalizedProgress(factions), CFixedPoint::FromRaw(1000));
    Allies().SetProgress(CFixedPoint::FromRaw(1));
    Axis().SetProgress(CFixedPoint::FromRaw(9));
    // With a highest progress of only 9 thousandths the result is zero, even for the leading
    // faction, which would otherwise get 1000.
    EXPECT_EQ(Axis().GetNormalizedProgress(factions), CFixedPoint());
}

TEST_F(FactionTest, SavedBlockRoundTripSkipsAnUnknownFaction)
{
    Allies().AddMember(Tag("ENG"), false);
    Allies().AddMember(Tag("SOV"), false);
    Allies().SetProgress(CFixedPoint::FromRaw(1250));
    const std::vector<CFaction*> factions = CIdeologyDataBase::GetInstance().BuildFactionList();
    // Progress is written even when it is zero, while an empty member list leaves no country line.
    EXPECT_EQ(Write(Axis(), CStream::TYPE_TEXT), "progress=0.000\n\n");
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string saved = script_test::WriteToMemory(mode, [&](CWriter& writer) {
            // The caller writes the key and WriteSavedFactions only the block after it. Reading
            // mirrors this: the reader must already stand on the faction key.
            writer.WriteMemberName(TOKEN_faction);
            WriteSavedFactions(writer, factions);
        });
        // Empties both sides, so that the members checked below can only come from the saved
        // bytes.
        ResetFactions(factions);
        std::unique_ptr<CReader> reader =
            mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(saved) : script_test::MakeTextReader(saved);
        ASSERT_TRUE(reader->NextMember());
        ASSERT_EQ(reader->GetKey(), TOKEN_faction);
        ReadSavedFactions(*reader, factions);
        EXPECT_EQ(Members(Allies()), (std::vector<std::string>{"ENG", "SOV"}));
        EXPECT_EQ(Allies().GetProgress(), CFixedPoint::FromRaw(1250));
        // Reading sets the country's side too, not just the member list.
        EXPECT_EQ(&Tag("SOV").GetCountry()->GetFaction(), &Allies());
        const std::string again = script_test::WriteToMemory(mode, [&](CWriter& writer) {
            writer.WriteMemberName(TOKEN_faction);
            WriteSavedFactions(writer, factions);
        });
        // The second writing must match byte for byte. The state read back here is also what the
        // next mode starts from.
        EXPECT_EQ(again, saved);
    }

    // A block of a faction nobody defines is skipped whole; reading goes on.
    ResetFactions(factions);
    // The unknown block stands first, so the axis block after it shows that the skip ends at the
    // right brace. The key after the whole block checks the same one level up.
    std::unique_ptr<CReader> reader = Reader(
        "faction = { comintern = { progress = 1.000 country = \"SOV\" } axis = { country = \"GER\" } } after = 1");
    ASSERT_TRUE(reader->NextMember());
    ReadSavedFactions(*reader, factions);
    EXPECT_EQ(Members(Axis()), (std::vector<std::string>{"GER"}));
    EXPECT_EQ(Allies().GetNumberOfMembers(), 0);
    // One error line for the whole unknown block, not one for each key inside it.
    EXPECT_EQ(ErrorLines().size(), 1u);
    ASSERT_TRUE(reader->NextMember());
    EXPECT_EQ(reader->GetKeyText(), "after");
}

// A saved block sets the progress and the members only: a key of the
// definition in it is reported, and the faction keeps its tag, keyword and
// icon for every game that follows.
TEST_F(FactionTest, ASavedBlockChangesNoDefinition)
{
    const std::vector<CFaction*> factions = CIdeologyDataBase::GetInstance().BuildFactionList();
    const int token = Allies().GetToken();
    // tag and icon belong to the definition and must be refused, while progress and country in the
    // same block still take effect.
    std::unique_ptr<CReader> reader = Reader(
        "faction = { allies = { tag = \"renamed\" icon = 9 progress = 2.000 country = \"ENG\" } }");
    ASSERT_TRUE(reader->NextMember());
    ReadSavedFactions(*reader, factions);
    EXPECT_TRUE(reader->HasErrors());
    EXPECT_EQ(Allies().GetTag(), "allies");
    EXPECT_EQ(Allies().GetToken(), token);
    EXPECT_EQ(Allies().GetIcon(), 2);
    EXPECT_EQ(Allies().GetProgress(), CFixedPoint::FromRaw(2000));
    EXPECT_EQ(Members(Allies()), (std::vector<std::string>{"ENG"}));
}
