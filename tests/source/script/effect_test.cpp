/*
 * Drives script effects through their three uses: read from text, described for the player, and
 * executed in a scope. Script text goes through ReadRoot into an unnamed root list, whose children
 * show which class the factory chose for a key and whether reading stayed in step after a bad
 * entry. Hand-built trees of recording leaves show how descriptions merge and indent, and where
 * execution takes place. Country tags resolve through a lookup owned by the fixture, and several
 * databases are process-wide singletons, so the tear-down has to undo what a test installed before
 * the next one runs.
 */
#include "script/effect.h"

#include "gamestate/current_game_state.h"
#include "institutions/government_position.h"
#include "institutions/technology.h"
#include "map/building.h"
#include "persistence/keywords.h"
#include "platform/log.h"
#include "script/context_effect.h"
#include "script/country_value_effects.h"
#include "script/effect_factory.h"
#include "script/effect_values.h"
#include "script/event_scope.h"
#include "script/flag_effects.h"
#include "script/minister_effects.h"
#include "script/military_effects.h"
#include "effect_test_support.h"
#include "source/institutions/institutions_fixture.h"
#include "support/temp_folder.h"
#include "units/subunit_database.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace effect_test;

namespace
{
// A list with an own text.
class CTitledList : public CEffect
{
public:
    // The title comes back unchanged, without merged names or depth, so whatever indentation
    // appears in a listing was added by GetListDescription.
    explicit CTitledList(std::string title) : m_Title(std::move(title)) {}
    std::string GetDescription(const CEventScope&, std::string, int) const override { return m_Title; }

private:
    std::string m_Title;
};

class EffectTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        // TEST_VALUE sets the four parameters side by side with bars between them, so one
        // comparison shows value, direction, percentage and target together. The direction itself
        // is looked up through GAIN and LOSE.
        SetTexts({{"GAIN", "gain"},
                  {"LOSE", "lose"},
                  {"TEST_VALUE", "$VALUE$|$DIRECTION$|$PERC$|$WHERE$"},
                  {"TEST_BOOL", "$DIRECTION$"}});
        CCountryTag::SetCountryLookup(&m_Countries);
    }
    void TearDown() override
    {
        // The lookup is a plain pointer to m_Countries, a member that dies with the fixture. It
        // has to be taken back here, or later tag look-ups would go through a destroyed object.
        CCountryTag::SetCountryLookup(nullptr);
        // These instances outlive a single test. Dropping them keeps technologies and unit types
        // loaded by one test from deciding what a name means in the next.
        CCurrentGameState::SetInstance(nullptr);
        CTechnologyDataBase::DeleteInstance();
        CSubUnitDataBase::DeleteInstance();
        // One test here brings the file system up and the others do not, hence the question before
        // shutting it down.
        if (CVirtualFileSystem::IsInitialised())
            CVirtualFileSystem::Shutdown();
        CInstitutionsTest::TearDown();
    }

    static std::unique_ptr<CEffect> ReadRoot(const std::string& text)
    {
        // A root has no braces of its own: its text ends where the input ends. Blocks passed
        // straight to Read further down do carry their closing brace, because their opening one
        // counts as already consumed.
        auto root = std::make_unique<CEffect>();
        root->Read(*Reader(text));
        return root;
    }
    static CCountryTag Tag(const char* letters) { return CCountryTag::FromText(letters); }

    CNamedCountries m_Countries;
    // No country is set, so a leaf that runs directly in this scope records the tag "---" and
    // province 0.
    CEventScope m_Scope{0, nullptr};
};

// Reads one token into a fresh effect and returns its text for the key. The scope has no country,
// which leaves the $WHERE$ part as a pair of colour codes with nothing between them.
template <typename TBase>
std::string Describe(const char* text, int type, const char* key = "TEST_VALUE")
{
    TBase effect;
    effect.ReadValue(CToken(text, type));
    return effect.GetValueDescription(CEventScope(0, nullptr), key);
}
} // namespace

TEST_F(EffectTest, ValueBases)
{
    // Values are held in thousandths, and the fraction is cut before scaling: 12.7 becomes 12 and
    // then 12000. 99999999 would scale to 99999999000, beyond 32 bits, so it stops at the largest
    // or smallest value instead of wrapping. A word reads as 0, and so does "this", which sets its
    // flag as well.
    const struct { const char* text; int type; std::int32_t value; bool isThis; } ints[] = {
        {"this", TOKEN_this, 0, true}, {"12.7", TOKEN_NUMBER, 12000, false}, {"-3", TOKEN_NUMBER, -3000, false},
        {"word", TOKEN_STRING, 0, false}, {"99999999", TOKEN_NUMBER, 2147483647, false},
        {"-99999999", TOKEN_NUMBER, -2147483647 - 1, false}};
    for (const auto& c : ints)
    {
        CIntEffect effect;
        effect.ReadValue(CToken(c.text, c.type));
        EXPECT_EQ(effect.GetValue(), c.value) << c.text;
        EXPECT_EQ(effect.IsThis(), c.isThis) << c.text;
    }
    // The fixed-point base treats scope words as the integer base does: the flag is set and the
    // number stays 0.
    CValueEffect fromValue;
    fromValue.ReadValue(CToken("from", TOKEN_from));
    EXPECT_TRUE(fromValue.IsFrom());
    EXPECT_EQ(fromValue.GetValue().GetRaw(), 0);

    // Two decimals of the magnitude, and the change from 1 in percent.
    const std::string where = "\xA7Y\xA7W";
    // The percentage is (value - 1) * 100, so 0.5 gives -50.0%. Colour and direction follow the
    // sign of the value and not that of the percentage: 0.5 is a gain in G although its percentage
    // is negative.
    EXPECT_EQ(Describe<CValueEffect>("0.5", TOKEN_DECIMAL), "\xA7G" "0.50\xA7W|gain|\xA7G-50.0%\xA7W|" + where);
    // (-2 - 1) * 100 is -300.0%. The minus sign is missing from the value part because the
    // direction already expresses it.
    EXPECT_EQ(Describe<CValueEffect>("-2", TOKEN_NUMBER), "\xA7R" "2.00\xA7W|lose|\xA7R-300.0%\xA7W|" + where);
    EXPECT_EQ(Describe<CValueEffect>("1.5", TOKEN_DECIMAL), "\xA7G" "1.50\xA7W|gain|\xA7G+50.0%\xA7W|" + where);
    // A scope word has the value 0, which counts as a gain but takes the neutral colour Y, and (0
    // - 1) * 100 gives -100.0%.
    EXPECT_EQ(Describe<CValueEffect>("this", TOKEN_this), "\xA7Y" "0.00\xA7W|gain|\xA7Y-100.0%\xA7W|" + where);
    // -12.9 is cut towards zero to 12, not rounded to 13. An integer effect supplies no
    // percentage, so a text that asks for $PERC$ shows the missing-key marker.
    EXPECT_EQ(Describe<CIntEffect>("-12.9", TOKEN_NUMBER), "\xA7R" "12\xA7W|lose|NO_TEXT_FOR_KEY PERC|" + where);

    // Only "yes" is true.
    const struct { const char* text; int type; bool value; const char* direction; } bools[] = {
        {"YES", TOKEN_yes, true, "gain"}, {"no", TOKEN_no, false, "lose"}, {"maybe", TOKEN_STRING, false, "lose"},
        {"this", TOKEN_this, false, "lose"}};
    for (const auto& c : bools)
    {
        CBoolEffect effect;
        effect.ReadValue(CToken(c.text, c.type));
        EXPECT_EQ(effect.GetValue(), c.value) << c.text;
        EXPECT_EQ(Describe<CBoolEffect>(c.text, c.type, "TEST_BOOL"), c.direction) << c.text;
    }

    // A string effect keeps both readings of a scope word: the flag is set and the text remains
    // available.
    CStringEffect text;
    text.ReadValue(CToken("from", TOKEN_from));
    EXPECT_EQ(text.GetValue(), "from");
    EXPECT_TRUE(text.IsFrom());
}

TEST_F(EffectTest, CountryTargets)
{
    // Three different countries make the cases distinguishable: GER is the root's, ENG the from
    // country, and SOV the one the inner scope stands in.
    CEventScope root(0, nullptr);
    root.SetCountry(Tag("GER"));
    root.SetFromCountry(Tag("ENG"));
    CEventScope inner = root.SwitchScope(CScopeTarget(CToken("SOV")));

    // "this" gives GER, the country of the root, although the scope in use has been switched to
    // SOV. The small letters of "sov" match because the lookup raises them, and an unknown tag
    // ends as "---".
    const struct { const char* text; int type; const char* target; } cases[] = {
        {"this", TOKEN_this, "GER"}, {"from", TOKEN_from, "ENG"}, {"sov", TOKEN_STRING, "SOV"},
        {"QQQ", TOKEN_STRING, "---"}};
    for (const auto& c : cases)
    {
        CCountryTargetEffect effect;
        effect.ReadValue(CToken(c.text, c.type));
        EXPECT_EQ(effect.GetTarget(inner).ToString(), c.target) << c.text;
    }
    CDiplomaticEffect diplomatic;
    diplomatic.ReadValue(CToken("ENG"));
    EXPECT_EQ(diplomatic.GetTag().ToString(), "ENG");
}

TEST_F(EffectTest, ModifierBlocks)
{
    const auto root = ReadRoot("set_variable = { which = x value = 1.5 }");
    ASSERT_EQ(root->GetChildren().size(), 1u);

    // The nested block under an unknown key must be skipped up to its own closing brace, or the
    // reader would take that brace for the end of the variable. 2.25 is stored as 2250
    // thousandths.
    CVariableEffect variable;
    variable.Read(*Reader("which = threat value = 2.25 other = { a = b } }"));
    EXPECT_EQ(variable.GetWhich(), "threat");
    EXPECT_EQ(variable.GetValue().GetRaw(), 2250);

    // An unknown modifier name leaves the pointer null and does not stop the block: the duration
    // after it is still read. The duration is a plain 30, not scaled to thousandths.
    CAddModifierEffect add;
    add.Read(*Reader("name = no_such duration = 30 colour = { 1 } }"));
    EXPECT_EQ(add.GetModifier(), nullptr);
    EXPECT_EQ(add.GetDuration(), 30);
    CRemoveModifierEffect remove;
    remove.ReadValue(CToken("gone"));
    EXPECT_EQ(remove.GetModifier(), nullptr);
    EXPECT_EQ(LogLines(LOG_CATEGORY_ERROR), (std::vector<std::string>{"Unknown modifier-type 'no_such'.\n",
                                                                      "Unknown modifier-type 'gone'.\n"}));
}

TEST_F(EffectTest, Lists)
{
    // An empty root does and says nothing.
    CEffect empty;
    empty.Execute(m_Scope, 0);
    EXPECT_EQ(empty.GetListDescription(m_Scope, 0, "", 0), "");

    // Like siblings with names merge into the last one's text; another type
    // or an empty name breaks the run, and the empty name takes the run.
    CEffect root;
    // The leaf receives the names collected so far with their separators, then appends its own.
    // For x and y it is handed "x" plus the comma and completes the line with "y".
    Add(root, std::make_unique<CNamedLeaf>(TOKEN_add_core, "x"));
    Add(root, std::make_unique<CNamedLeaf>(TOKEN_add_core, "y"));
    Add(root, std::make_unique<CNamedLeaf>(TOKEN_capital, "z"));
    Add(root, std::make_unique<CNamedLeaf>(TOKEN_add_core, "w"));
    // The nameless leaf still has its line break as an end, so it prints "Gain w", the comma and
    // nothing more. The run is used up by then, which is why v starts a new line.
    Add(root, std::make_unique<CNamedLeaf>(TOKEN_add_core, ""));
    Add(root, std::make_unique<CNamedLeaf>(TOKEN_add_core, "v"));
    const std::string comma = "\xA7W,\xA7Y ";
    EXPECT_EQ(root.GetListDescription(m_Scope, 0, "", 0),
              "Gain x" + comma + "y\nGain z\nGain w" + comma + "\nGain v\n");

    // An own text of one character is dropped, a longer one kept; children
    // are indented with their list.
    CTitledList star("*");
    Add(star, std::make_unique<CNamedLeaf>(TOKEN_capital, "a"));
    EXPECT_EQ(star.GetListDescription(m_Scope, 0, "", 0), "Gain a\n");
    // Dropping the own text does not lift the children: at depth 1 they keep six blanks, the same
    // as under the longer title below.
    EXPECT_EQ(star.GetListDescription(m_Scope, 1, "", 0), "      Gain a\n");
    CTitledList titled("Title:\n");
    Add(titled, std::make_unique<CNamedLeaf>(TOKEN_capital, "a"));
    EXPECT_EQ(titled.GetListDescription(m_Scope, 1, "", 0), "   Title:\n      Gain a\n");
}

TEST_F(EffectTest, FactoryReadsKeywordsNamesAndScopes)
{
    // Twelve entries mix good keys, unknown keys, a block where a value belongs (capital) and a
    // value where a block belongs (any_owned). The good ones placed after the bad ones reveal
    // whether skipping consumed too much or too little.
    const auto root = ReadRoot("WAR_EXHAUSTION = 2.5\n"
                               "nonsense = 3\n"
                               "dissent = 1\n"
                               "GER = { money = 5 }\n"
                               "17 = { }\n"
                               "owner = { }\n"
                               "misspelt = { dissent = 1 }\n"
                               "capital = { dissent = 2 }\n"
                               "any_owned = 5\n"
                               "load_oob = this\n"
                               "set_country_flag = done\n"
                               "money = 7\n");
    const auto& children = root->GetChildren();
    // Twelve entries less two unknown names and two of the wrong shape leave eight. The indices
    // below count these survivors, so adding an entry to the text shifts them.
    ASSERT_EQ(children.size(), 8u);
    const auto* exhaustion = dynamic_cast<const CWarexhaustionEffect*>(children[0].get());
    ASSERT_NE(exhaustion, nullptr);
    EXPECT_EQ(exhaustion->GetValue().GetRaw(), 2500);
    // The script spells the key in capitals, yet the effect carries the ordinary keyword type:
    // keys are matched without regard to case.
    EXPECT_EQ(exhaustion->GetType(), TOKEN_war_exhaustion);
    EXPECT_EQ(children[1]->GetType(), TOKEN_dissent);
    const auto* germany = dynamic_cast<const CContextEffect*>(children[2].get());
    ASSERT_NE(germany, nullptr);
    ASSERT_EQ(germany->GetChildren().size(), 1u);
    EXPECT_EQ(static_cast<const CIntEffect&>(*germany->GetChildren()[0]).GetValue(), 5000);
    EXPECT_NE(dynamic_cast<const CContextEffect*>(children[3].get()), nullptr);
    EXPECT_NE(dynamic_cast<const CContextEffect*>(children[4].get()), nullptr);
    // A string value keeps "this" as its text.
    EXPECT_EQ(dynamic_cast<const CLoadOOBEffect&>(*children[5]).GetValue(), "this");
    EXPECT_EQ(dynamic_cast<const CSetCountryFlagEffect&>(*children[6]).GetName(), "done");
    // The misplaced blocks and values were skipped whole: the reading stayed in step.
    EXPECT_EQ(static_cast<const CIntEffect&>(*children[7]).GetValue(), 7000);
    EXPECT_EQ(LogLines(LOG_CATEGORY_ERROR), (std::vector<std::string>{"Unknown effect-type 'nonsense' in memory.txt\n",
                                                                      "Unknown effect-type 'misspelt' in memory.txt\n"}));
    // Both wrongly shaped entries are reported in a single log line, so the two tokens are
    // searched for in the same string.
    const std::vector<std::string> errors = LogLines(LOG_CATEGORY_VALKENRATH_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Malformed token: {"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Malformed token: 5"), std::string::npos) << errors[0];
}

TEST_F(EffectTest, FallBacksInTheirOrder)
{
    // The same name is given to a government position and a building, and further down another to
    // a unit type and a technology. Which class the factory makes then shows which database it
    // asks first.
    CGovernmentPositionDataBase::GetInstance().Load(Reader("dual_post = { }"));
    CBuildingDataBase::GetInstance().Load(Reader("dual_post = { cost = 1 time = 10 max_level = 10 }"));
    CTempFolder folder("effect_test");
    ASSERT_TRUE(folder.IsMade());
    std::filesystem::create_directories(folder.GetPath() / "units");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the folder is mounted and read.
    std::ofstream(folder.GetPath() / "units" / "types.txt") << "tech_dual = { type = land max_strength = 10 }\n";
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    ASSERT_TRUE(CVirtualFileSystem::Mount(folder.GetPath().string()));
    // Both readers are empty, so tech_dual can come only from units/types.txt in the mounted
    // folder. Mounting therefore has to precede this call.
    CSubUnitDataBase::GetInstance().Load(Reader(""), Reader(""));
    std::vector<std::unique_ptr<CReader>> files;
    files.push_back(Reader("tech_dual = { id = 1 }\n"));
    GetTechnologies().LoadTechnologies(std::move(files));
    // Without this check the test could pass for the wrong reason: with no unit of that name, the
    // technology would win without any competition.
    ASSERT_NE(CSubUnitDataBase::GetInstance().FindByName("tech_dual"), nullptr);

    // The last entry gives a position's name an empty block. It yields no child, hence two
    // children from three entries, and it is not reported as an unknown effect either.
    const auto root = ReadRoot("dual_post = 2 tech_dual = 1 dual_post = { }");
    ASSERT_EQ(root->GetChildren().size(), 2u);
    const auto& position = dynamic_cast<const CReplaceMinisterEffect&>(*root->GetChildren()[0]);
    EXPECT_EQ(&position.GetPosition(), CGovernmentPositionDataBase::GetInstance().FindByName("dual_post"));
    EXPECT_EQ(position.GetValue(), 2000);
    const auto& technology = dynamic_cast<const CTechnologyInvestmentEffect&>(*root->GetChildren()[1]);
    EXPECT_EQ(&technology.GetTechnology(), GetTechnologies().GetTechnology("tech_dual"));
    EXPECT_TRUE(LogLines(LOG_CATEGORY_ERROR).empty());
}

TEST_F(EffectTest, TooDeepBlocksAreSkippedWhole)
{
    std::string deep;
    for (int i = 0; i < CEffect::MAX_DEPTH + 5; ++i)
        deep += "GER = { ";
    for (int i = 0; i < CEffect::MAX_DEPTH + 5; ++i)
        deep += "} ";
    const auto root = ReadRoot(deep + "money = 1");
    // The second child proves that the skipped part ended at its matching brace: one brace too few
    // or too many and money would land elsewhere or be lost.
    ASSERT_EQ(root->GetChildren().size(), 2u);
    EXPECT_EQ(root->GetChildren()[1]->GetType(), TOKEN_money);
    int depth = 0;
    // Follows the first child downwards, counting nodes. IsEmpty is asked before index 0 is used,
    // since the deepest kept block has no children.
    for (const CEffect* node = root->GetChildren()[0].get(); node != nullptr;
         node = node->IsEmpty() ? nullptr : node->GetChildren()[0].get())
        ++depth;
    // The root takes one level itself, so MAX_DEPTH - 1 blocks remain below it. Of the MAX_DEPTH +
    // 5 written, six are dropped with a single report, because the outermost of them is skipped
    // with all it contains.
    EXPECT_EQ(depth, CEffect::MAX_DEPTH - 1);
    EXPECT_EQ(LogLines(LOG_CATEGORY_ERROR).size(), 1u);
}

TEST_F(EffectTest, ScopeSwitchBlocks)
{
    // Headings depend on the local player: with GER as the local country a switch to GER gets no
    // heading, while a switch to ENG does.
    CCurrentGameState::Get().SetLocalTag(Tag("GER"));
    m_Scope.SetCountry(Tag("GER"));

    // The bracketed prefix names other countries than the local player's.
    CEffect root;
    CContextEffect& england = Add(root, std::make_unique<CContextEffect>(CToken("ENG")));
    Add(england, std::make_unique<CNamedLeaf>(TOKEN_capital, "a"));
    EXPECT_EQ(england.GetDescription(m_Scope, "", 0), "(England): ");
    EXPECT_EQ(root.GetListDescription(m_Scope, 0, "", 0), "(England):    Gain a\n");
    CContextEffect local(CToken("GER"));
    EXPECT_EQ(local.GetDescription(m_Scope, "", 0), "");

    // Children that say nothing: nothing at depth 0; at depth 1 the
    // indentation makes a body, so the heading and a line break come first.
    CContextEffect silent(CToken("GER"));
    Add(silent, std::make_unique<CNamedLeaf>(TOKEN_capital, "", ""));
    EXPECT_EQ(silent.GetListDescription(m_Scope, 0, "", 0), "");
    EXPECT_EQ(silent.GetListDescription(m_Scope, 1, "", 0), "   \n   ");

    // A body without a line break gets one after the heading.
    CContextEffect unbroken(CToken("ENG"));
    Add(unbroken, std::make_unique<CNamedLeaf>(TOKEN_capital, "a", "."));
    EXPECT_EQ(unbroken.GetListDescription(m_Scope, 0, "", 0), "(England): \n   Gain a.");

    // Nesting adds a level each.
    CContextEffect outer(CToken("ENG"));
    CContextEffect& inner = Add(outer, std::make_unique<CContextEffect>(CToken("SOV")));
    Add(inner, std::make_unique<CNamedLeaf>(TOKEN_capital, "a"));
    EXPECT_EQ(outer.GetListDescription(m_Scope, 0, "", 0), "(England):    (Soviet):          Gain a\n");

    // A key that names no scope runs nothing and lists its children unswitched.
    std::vector<SRun> runs;
    CContextEffect nowhere(CToken("QQQ"));
    Add(nowhere, std::make_unique<CNamedLeaf>(TOKEN_capital, "a", "\n", &runs));
    // The leaf would write into runs through its pointer if it were reached, so an empty vector
    // means the block stopped before its children.
    nowhere.Execute(m_Scope, 0);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(nowhere.GetListDescription(m_Scope, 0, "", 0), "   Gain a\n");
}

TEST_F(EffectTest, OptionIndexReachesListsAndNotScopeBlocks)
{
    std::vector<SRun> runs;
    CEffect root;
    Add(root, std::make_unique<CNamedLeaf>(TOKEN_capital, "a", "\n", &runs));
    CContextEffect& england = Add(root, std::make_unique<CContextEffect>(CToken("ENG")));
    Add(england, std::make_unique<CNamedLeaf>(TOKEN_capital, "b", "\n", &runs));
    CContextEffect& from = Add(root, std::make_unique<CContextEffect>(CToken("from", TOKEN_from)));
    Add(from, std::make_unique<CNamedLeaf>(TOKEN_capital, "c", "\n", &runs));
    // The from block was built before this country was set. It still runs for SOV, so the target
    // is resolved on execution and not on construction.
    m_Scope.SetFromCountry(Tag("SOV"));
    root.Execute(m_Scope, 3);
    // Entries appear in the order of the children. The leaf directly under the root sees option 3,
    // while those inside scope blocks get 0. The draw is not listed because leaves that do not
    // draw record -1, the default of SRun.
    EXPECT_EQ(runs, (std::vector<SRun>{{"---", 0, 3}, {"ENG", 0, 0}, {"SOV", 0, 0}}));
}
