/*
 * Checks how a localised text turns its key, its parameters and a grammatical format into a
 * string. Each test installs a small table with Use, one "KEY;text" row per line, then builds
 * CLocalisedText objects, sets parameters and compares what Format returns. The database is shared
 * state: rendering can add entries to it, so the order of look-ups and renders matters in several
 * tests. The later tests cover the bounds on nested texts, the helper functions that read the
 * current settings, and the choice between variants.
 */
#include "text_fixture.h"

#include "text/localised_text.h"

namespace
{
// The fields are language, number, case and gender, in that order.
const CTextFormat PLURAL(CTextFormat::LANGUAGE_ENGLISH, CTextFormat::NUMBER_PLURAL, 0, 0);

// Settings that answer with one fixed format. They are installed by address, so an object of this
// type has to stay alive until other settings, or null, replace it.
class CFixedTextSettings : public CTextSettings
{
public:
    explicit CFixedTextSettings(const CTextFormat& format) : m_Format(format) {}
    CTextFormat GetTextFormat() const override { return m_Format; }

private:
    CTextFormat m_Format;
};
} // namespace

TEST_F(TextTest, MissingKeyRendersAsItselfAndIsAdded)
{
    CTextDatabase& database = Use("KNOWN;known\n");
    // FindEntry does not add the key, so the null here shows that the entry found further down was
    // made by the text object.
    EXPECT_EQ(database.FindEntry("Unknown $X$ key"), nullptr);
    CLocalisedText text("Unknown $X$ key");
    text.SetParameter("X", "x");
    // The key is parsed as a template, so its tags work.
    EXPECT_EQ(text.Format(ENGLISH), "Unknown x key");
    ASSERT_NE(database.FindEntry("Unknown $X$ key"), nullptr);
    EXPECT_EQ(database.FindEntry("Unknown $X$ key")->GetVariantCount(), 1u);
    // A second text object finds the entry and adds nothing.
    EXPECT_EQ(CLocalisedText("Unknown $X$ key").GetEntry(), text.GetEntry());
    EXPECT_EQ(text.GetEntry()->GetVariantCount(), 1u);
    // A key with "~" is not cut into variants.
    EXPECT_EQ(CLocalisedText("a~b").Format(ENGLISH), "a~b");
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(TextTest, EmptyKeyGainsItsVariantOnce)
{
    CTextDatabase& database = Use("");
    // The first render gives the empty key its variant; the next two have to reuse it, or the
    // count below would be 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CLocalisedText("").Format(ENGLISH), "");
    EXPECT_EQ(database.GetEmptyKeyEntry().GetVariantCount(), 1u);
}

TEST_F(TextTest, AgreementFollowsIntegerNumber)
{
    // "~" separates the variants of a cell, and the byte 0xBD starts the grammar words of one
    // variant. $ITEMS#N$ renders ITEMS in the variant that agrees with parameter N.
    Use("ITEMS;item\xBDSINGULAR~items\xBDPLURAL\n"
        "COUNT;$N$ $ITEMS#N$\n");
    // Exactly 1 is singular. Zero and -1 take the plural, so the rule is neither "greater than 1"
    // nor based on the absolute value.
    for (const auto& [value, expected] : std::vector<std::pair<int, const char*>>{
             {1, "1 item"}, {2, "2 items"}, {0, "0 items"}, {-1, "-1 items"}})
    {
        CLocalisedText text("COUNT");
        text.SetParameter("N", value);
        EXPECT_EQ(text.Format(ENGLISH), expected) << value;
    }
    // The variant of a text itself depends only on the requested format.
    CLocalisedText items("ITEMS");
    items.SetParameter("N", 2);
    EXPECT_EQ(items.Format(ENGLISH), "item");
    EXPECT_EQ(items.Format(PLURAL), "items");
}

TEST_F(TextTest, AgreementWithNestedTextGender)
{
    // The literals are split after \xBD because a hex escape takes every hex digit that follows,
    // and the F of FEMININE is one. The same goes for the e after \xDF.
    Use("ART;der\xBDMASCULINE~die\xBD" "FEMININE~das\xBDNEUTER\n"
        "PHRASE;$ART#NOUN$ $NOUN$\n"
        "CITY;\x80Stadt|FEMININE\x80\n"
        "HOUSE;\x80Haus|NEUTER\x80\n"
        "TWO_WORDS;gro\xDF" "e \x80Stadt|FEMININE\x80\n");
    // CITY and HOUSE consist of a single marked word, whose gender reaches the article. TWO_WORDS
    // has plain text before its marked word, and the feminine gender is not passed on, so the
    // article falls back to the first variant, "der".
    const std::pair<const char*, const char*> cases[] = {
        {"CITY", "die Stadt"}, {"HOUSE", "das Haus"}, {"TWO_WORDS", "der gro\xDF" "e Stadt"}};
    for (const auto& [noun, expected] : cases)
    {
        CLocalisedText phrase("PHRASE");
        phrase.SetParameter("NOUN", CLocalisedText(noun));
        EXPECT_EQ(phrase.Format(ENGLISH), expected) << noun;
    }
}

TEST_F(TextTest, ParametersRender)
{
    // A text that is a single "*" renders as nothing, while "**" is ordinary text. HOLDER puts
    // brackets round its parameter so that an empty result can be seen.
    Use("MIXED;$NAME$ has $COUNT$ ($SUB$)\n"
        "SUB;inner $X$\n"
        "STAR;*\n"
        "STARS;**\n"
        "HOLDER;[$P$]\n");
    CLocalisedText sub("SUB");
    sub.SetParameter("X", "value");
    CLocalisedText text("MIXED");
    text.SetParameter("NAME", std::string("\xA7YAnna\xA7W"));
    text.SetParameter("COUNT", -7);
    text.SetParameter("SUB", sub);
    text.SetParameter("NAME", "second");  // the first row of a name wins
    EXPECT_EQ(text.Format(ENGLISH), "\xA7YAnna\xA7W has -7 (inner value)");

    // The nested text carries its own copy of the parameters.
    CLocalisedText copy = text;
    // Replacing the original must leave the copy as it was, with its key, its parameters and the
    // nested SUB text.
    text = CLocalisedText("STARS");
    EXPECT_EQ(copy.Format(ENGLISH), "\xA7YAnna\xA7W has -7 (inner value)");

    EXPECT_EQ(CLocalisedText("STAR").Format(ENGLISH), "");
    EXPECT_EQ(CLocalisedText("STARS").Format(ENGLISH), "**");
    CLocalisedText holder("HOLDER");
    holder.SetParameter("P", CLocalisedText("STAR"));
    EXPECT_EQ(holder.Format(ENGLISH), "[]");
}

TEST_F(TextTest, IntegerParameterGrammar)
{
    // The second field of the expected format is the number: 0 for singular, 1 for plural. The
    // other fields stay zero, including the language, although ENGLISH is passed in.
    const struct
    {
        int value;
        int number;
    } cases[] = {{1, 0}, {0, 1}, {2, 1}, {-1, 1}, {2147483647, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CIntTextParameter(c.value).GetGrammaticalFormat(ENGLISH), CTextFormat(0, c.number, 0, 0)) << c.value;
    // A string parameter carries no grammar, even when its text spells a grammar word.
    EXPECT_EQ(CStringTextParameter("PLURAL").GetGrammaticalFormat(ENGLISH), CTextFormat());
}

TEST_F(TextTest, AgreementWithUnknownKeyCreatesEmptyEntry)
{
    // An agreement with an unknown key makes an entry without variants. This differs from
    // rendering an unknown key directly, which gives the entry its own key as text; here NOWHERE
    // renders as nothing even when asked for by itself afterwards.
    CTextDatabase& database = Use("SAY;<$NOWHERE#N$>\n");
    CLocalisedText text("SAY");
    text.SetParameter("N", 3);
    EXPECT_EQ(text.Format(ENGLISH), "<>");
    ASSERT_NE(database.FindEntry("NOWHERE"), nullptr);
    EXPECT_EQ(database.FindEntry("NOWHERE")->GetVariantCount(), 0u);
    EXPECT_EQ(CLocalisedText("NOWHERE").Format(ENGLISH), "");
}

TEST_F(TextTest, MissingParametersAreLoggedAndShown)
{
    Use("PLAIN;a $P$ b\n"
        "FORMATTED;a $F:%d$ b\n"
        "AGREE;ITEMS $ITEMS#G$\n"
        "ITEMS;item\xBDSINGULAR~items\xBDPLURAL\n");
    // The message names the missing parameter and not the text: F appears without its format, and
    // AGREE reports G, the parameter that should have supplied the grammar, not ITEMS.
    const std::pair<const char*, const char*> cases[] = {
        {"PLAIN", "a NO_TEXT_FOR_KEY P b"},
        {"FORMATTED", "a NO_TEXT_FOR_KEY F b"},
        {"AGREE", "ITEMS NO_TEXT_FOR_KEY G"},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(CLocalisedText(key).Format(ENGLISH), expected) << key;
    EXPECT_EQ(CountLogged(LOG_CATEGORY_KERNEL_DEBUG, "Failed to find text key P\n"), 1);
    EXPECT_EQ(CountLogged(LOG_CATEGORY_KERNEL_DEBUG, "Failed to find text key F\n"), 1);
    EXPECT_EQ(CountLogged(LOG_CATEGORY_KERNEL_DEBUG, "Failed to find text key G\n"), 1);
}

TEST_F(TextTest, FormattedParameters)
{
    Use("D;$N:%d$\n"
        "DTAIL;$N:%d%% done$\n"
        "S;[$N:%s$]\n"
        "X;$N:%x$\n"
        "WIDTH;$N:%05d$\n"
        "DOUBLE;$N:%d %s$\n"
        "WRITE;$N:%s%n$\n"
        "MANY;$N:%s%s%s%s%s%s$\n"
        "LONE;$N:%d%$\n");
    // For %d a string value is read as a leading integer: blanks are skipped, reading stops at the
    // first character that is not a digit, no digits give 0, and 99999999999 is clamped to
    // 2147483647. For %s the value is inserted as it is, so percent signs inside it are not
    // treated as conversions.
    const struct
    {
        const char* key;
        const char* value;
        const char* expected;
    } cases[] = {
        {"D", "42", "42"},
        {"D", "  -12abc", "-12"},
        {"D", "abc", "0"},
        {"D", "99999999999", "2147483647"},
        {"DTAIL", "7", "7% done"},
        {"S", "%n%s%d", "[%n%s%d]"},
        {"X", "42", "Unknown format: %x"},
        {"WIDTH", "42", "Unknown format: %05d"},
        // Table formats are data: anything past one conversion is refused.
        {"DOUBLE", "42", "Unknown format: %d %s"},
        {"WRITE", "42", "Unknown format: %s%n"},
        {"MANY", "42", "Unknown format: %s%s%s%s%s%s"},
        {"LONE", "42", "Unknown format: %d%"},
    };
    for (const auto& c : cases)
    {
        CLocalisedText text(c.key);
        text.SetParameter("N", c.value);
        EXPECT_EQ(text.Format(ENGLISH), c.expected) << c.key << " " << c.value;
    }
    CLocalisedText integer("D");
    integer.SetParameter("N", 42);
    EXPECT_EQ(integer.Format(ENGLISH), "42");

    // Refused formats are reported once, when the table is read.
    m_Log.clear();
    CTextTemplate::Parse("$N:%s%n$ $N:%x$", nullptr);
    EXPECT_EQ(CountLogged(LOG_CATEGORY_VALKENRATH_ERROR, "TEXT ERROR: Unsupported format in $N:%s%n$\n"), 1);
    // One line for two refused formats: %s%n is reported at parse time, while %x is not and shows
    // up as "Unknown format" when rendered.
    EXPECT_EQ(m_Log.size(), 1u);
}

TEST_F(TextTest, ParameterNamesOfThePlainestVariant)
{
    // The result keeps the order of the tags and repeats A. The agreement $C#D$ adds neither of
    // its names, and $Z$ belongs to the plural variant, which is not the one examined.
    Use("NAMES;$A$ $B:%d$ $C#D$ $A$~$Z$\xBDPLURAL\n");
    EXPECT_EQ(CLocalisedText("NAMES").GetParameterNames(), (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_TRUE(CLocalisedText("").GetParameterNames().empty());
}

TEST_F(TextTest, LoopingAgreementStops)
{
    Use("LOOP;x$LOOP#N$\n"
        "PING;$PONG#N$\n"
        "PONG;$PING#N$\n");
    CLocalisedText loop("LOOP");
    loop.SetParameter("N", 1);
    // Every level adds one x before it renders LOOP again, so 32 characters mean that 32 levels
    // were rendered before the depth bound cut in.
    EXPECT_EQ(loop.Format(ENGLISH), std::string(32, 'x'));
    CLocalisedText ping("PING");
    ping.SetParameter("N", 1);
    // PING and PONG hold nothing but a reference to each other, so nothing is left once the bound
    // stops them.
    EXPECT_EQ(ping.Format(ENGLISH), "");
    EXPECT_GE(CountLogged(LOG_CATEGORY_VALKENRATH_ERROR, "TEXT ERROR: Texts nested too deeply at key LOOP\n"), 1);
}

TEST_F(TextTest, BranchingAgreementStops)
{
    // Each text names itself twice: without a bound, 2^32 texts to render.
    Use("FAN;$FAN#N$$FAN#N$x\n");
    CLocalisedText fan("FAN");
    fan.SetParameter("N", 1);
    const std::string text = fan.Format(ENGLISH);
    // Each rendered FAN adds one x after its two nested texts, so 4096 characters mean 4096
    // rendered texts. The depth bound alone would not be enough here, as the number of texts
    // doubles with every level.
    EXPECT_EQ(text, std::string(4096, 'x'));
    EXPECT_EQ(CountLogged(LOG_CATEGORY_VALKENRATH_ERROR, "TEXT ERROR: Texts render too many others at key FAN\n"), 1);

    // The bound holds for one outermost render; the next starts afresh.
    EXPECT_EQ(fan.Format(ENGLISH), text);
}

TEST_F(TextTest, HelpersUseTheCurrentFormat)
{
    Use("ITEMS;item\xBDSINGULAR~items\xBDPLURAL\n"
        "ONE;one $A$\n"
        "TWO;$A$ and $B$\n");
    EXPECT_EQ(GetLocalisedText("ITEMS"), "item");
    const CFixedTextSettings plural(PLURAL);
    SetTextSettings(&plural);
    EXPECT_EQ(GetCurrentTextFormat(), PLURAL);
    EXPECT_EQ(GetLocalisedText("ITEMS"), "items");
    // Null brings back the English default. It also has to come before plural goes out of scope,
    // because the settings were installed by address.
    SetTextSettings(nullptr);
    EXPECT_EQ(GetCurrentTextFormat(), ENGLISH);
    EXPECT_EQ(GetLocalisedTextWithParameter("A", "ONE", "1"), "one 1");
    EXPECT_EQ(LocalizeWithTwoParams("TWO", "A", "x", "B", "y"), "x and y");
    // Both values are given for A; the first one wins, and $B$ is left without a value.
    EXPECT_EQ(LocalizeWithTwoParams("TWO", "A", "x", "A", "y"), "x and NO_TEXT_FOR_KEY B");
}

TEST_F(TextTest, VariantScoring)
{
    // Ties go to the earlier variant; language 0 variants score as a match.
    CTextDatabase& database = Use("");
    // The order of the AddVariant calls is part of the test, since it settles the tie between
    // "plural" and "later".
    CTextEntry& entry = database.FindOrCreateEntry("E");
    entry.AddVariant(CTextFormat(2, 0, 0, 0), CTextTemplate::Parse("two", &database));
    entry.AddVariant(CTextFormat(0, 0, 0, 0), CTextTemplate::Parse("any", &database));
    entry.AddVariant(CTextFormat(1, 1, 0, 0), CTextTemplate::Parse("plural", &database));
    entry.AddVariant(CTextFormat(1, 1, 0, 0), CTextTemplate::Parse("later", &database));
    const CTextParameterTable none;
    EXPECT_EQ(entry.Render(none, CTextFormat(2, 0, 0, 0)), "two");      // 1112 against 1111
    EXPECT_EQ(entry.Render(none, CTextFormat(3, 0, 0, 0)), "any");      // 1111
    EXPECT_EQ(entry.Render(none, CTextFormat(1, 1, 0, 0)), "plural");   // 1112, tie with "later"
    // "any" wins although it is singular and the request is plural: when both sides have language
    // 0, the language outweighs the number.
    EXPECT_EQ(entry.Render(none, CTextFormat(0, 1, 0, 0)), "any");      // 2011: language 0 on both sides
    // The default is the variant whose fields are all zero, not the first one added.
    EXPECT_EQ(entry.ChooseDefaultVariant(), &entry.GetVariant(1));
}
