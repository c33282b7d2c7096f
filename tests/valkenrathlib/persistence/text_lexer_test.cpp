/*
 * Pins down how text is split into tokens, which type each one gets and which line is reported
 * with it. Lex drains a lexer into a list that the table test compares whole, while the other
 * tests step a lexer by hand to check push back, a stream already partly read and keywords. Most
 * inputs go through both a memory stream and a character stream, since the lexer reads the two in
 * different ways and must give the same answer.
 */
#include "persistence/keyword_table.h"
#include "persistence/keywords.h"
#include "script_test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

using namespace script_test;

namespace
{
// One token as the tests compare it. The defaulted equality covers all three fields, so a right
// token on a wrong line still fails.
struct SLexedLine
{
    int m_Type;
    std::string m_Text;
    int m_Line;

    bool operator==(const SLexedLine&) const = default;
};

// GoogleTest finds this operator by argument type and prints the tokens of a failed comparison
// with it, in place of raw bytes.
std::ostream& operator<<(std::ostream& out, const SLexedLine& token)
{
    return out << "{" << token.m_Type << ", \"" << token.m_Text << "\", line " << token.m_Line << "}";
}

// Every token with the line the lexer reports while it is current, then the
// end with the final line.
std::vector<SLexedLine> Lex(const std::string& text, bool throughCharacters)
{
    auto lexer = MakeTextLexer(text, throughCharacters);
    std::vector<SLexedLine> tokens;
    while (lexer->NextToken())
        tokens.push_back({lexer->GetToken().GetType(), std::string(lexer->GetFullText()), lexer->GetLine()});
    // The end gets a record of its own, so the list also checks the line count after trailing
    // newlines and comments.
    tokens.push_back({TOKEN_END_OF_INPUT, "", lexer->GetLine()});
    // Every call after the end reports the end again.
    EXPECT_FALSE(lexer->NextToken());
    return tokens;
}
} // namespace

TEST(TextLexer, TokensOfTheLanguage)
{
    // 300 letters, used both bare and quoted, to show that a long text is neither cut nor split.
    const std::string longWord(300, 'w');
    const struct
    {
        const char* name;
        std::string text;
        std::vector<SLexedLine> tokens;
    } cases[] = {
        {"no newline at the end", "a=b", {{TOKEN_STRING, "a", 1}, {TOKEN_EQUALS, "=", 1}, {TOKEN_STRING, "b", 1}, {TOKEN_END_OF_INPUT, "", 1}}},
        {"number at the very end", "x = 12",
         {{TOKEN_x, "x", 1}, {TOKEN_EQUALS, "=", 1}, {TOKEN_NUMBER, "12", 1}, {TOKEN_END_OF_INPUT, "", 1}}},
        {"quoted text", "name = \"New York\"",
         {{TOKEN_name, "name", 1}, {TOKEN_EQUALS, "=", 1}, {TOKEN_STRING, "New York", 1}, {TOKEN_END_OF_INPUT, "", 1}}},
        {"comment on the last line", "a\n# the end", {{TOKEN_STRING, "a", 1}, {TOKEN_END_OF_INPUT, "", 2}}},
        {"delimiters end words", "key={a b}",
         {{TOKEN_key, "key", 1},
          {TOKEN_EQUALS, "=", 1},
          {TOKEN_OPEN_BRACE, "{", 1},
          {TOKEN_STRING, "a", 1},
          {TOKEN_STRING, "b", 1},
          {TOKEN_CLOSE_BRACE, "}", 1},
          {TOKEN_END_OF_INPUT, "", 1}}},
        {"comment ends a word", "a#b c\nd", {{TOKEN_STRING, "a", 1}, {TOKEN_STRING, "d", 2}, {TOKEN_END_OF_INPUT, "", 2}}},
        {"other comment marks", "!x\n;y\nz", {{TOKEN_STRING, "z", 3}, {TOKEN_END_OF_INPUT, "", 3}}},
        {"numbers", "1936.1.1 -5 3rd -abc .5 .5x",
         {{TOKEN_NUMBER, "1936.1.1", 1},
          {TOKEN_NUMBER, "-5", 1},
          {TOKEN_NUMBER, "3rd", 1},
          {TOKEN_NUMBER, "-abc", 1},
          {TOKEN_NUMBER, ".5", 1},
          {TOKEN_STRING, ".5x", 1},
          {TOKEN_END_OF_INPUT, "", 1}}},
        {"keywords starting with a digit are numbers", "3dButtonType",
         {{TOKEN_NUMBER, "3dButtonType", 1}, {TOKEN_END_OF_INPUT, "", 1}}},
        {"keywords ignore case and keep their text", "YES Yes yes yesterday",
         {{TOKEN_yes, "YES", 1},
          {TOKEN_yes, "Yes", 1},
          {TOKEN_yes, "yes", 1},
          {TOKEN_STRING, "yesterday", 1},
          {TOKEN_END_OF_INPUT, "", 1}}},
        {"trailing white space", "a\r\n \t\r\n", {{TOKEN_STRING, "a", 1}, {TOKEN_END_OF_INPUT, "", 3}}},
        {"quoted text over lines", "\"a\nb\" c",
         {{TOKEN_STRING, "a\nb", 2}, {TOKEN_STRING, "c", 2}, {TOKEN_END_OF_INPUT, "", 2}}},
        {"doubled quotes", "\"say \"\"hi\"\"\" x",
         {{TOKEN_STRING, "say \"hi\"", 1}, {TOKEN_x, "x", 1}, {TOKEN_END_OF_INPUT, "", 1}}},
        {"empty quoted text", "\"\" \"\"", {{TOKEN_STRING, "", 1}, {TOKEN_STRING, "", 1}, {TOKEN_END_OF_INPUT, "", 1}}},
        {"quoted text not closed", "a \"open\nto the end",
         {{TOKEN_STRING, "a", 1}, {TOKEN_STRING, "open\nto the end", 2}, {TOKEN_END_OF_INPUT, "", 2}}},
        {"quote right after a word", "ab\"c\"d",
         {{TOKEN_STRING, "ab", 1}, {TOKEN_STRING, "c", 1}, {TOKEN_STRING, "d", 1}, {TOKEN_END_OF_INPUT, "", 1}}},
        {"single tokens", "(a,b)",
         {{TOKEN_OPEN_PAREN, "(", 1},
          {TOKEN_STRING, "a", 1},
          {TOKEN_COMMA, ",", 1},
          {TOKEN_STRING, "b", 1},
          {TOKEN_CLOSE_PAREN, ")", 1},
          {TOKEN_END_OF_INPUT, "", 1}}},
        {"high bytes are word characters", "caf\xE9 \xA7Yred",
         {{TOKEN_STRING, "caf\xE9", 1}, {TOKEN_STRING, "\xA7Yred", 1}, {TOKEN_END_OF_INPUT, "", 1}}},
        {"a byte 255 is a word character", std::string("a\xFF" "b"), {{TOKEN_STRING, "a\xFF" "b", 1}, {TOKEN_END_OF_INPUT, "", 1}}},
        {"words longer than a token", longWord + " \"" + longWord + "\"",
         {{TOKEN_STRING, longWord, 1}, {TOKEN_STRING, longWord, 1}, {TOKEN_END_OF_INPUT, "", 1}}},
        {"empty input", "", {{TOKEN_END_OF_INPUT, "", 1}}},
        {"lines", "a\nb\n\nc = {\n}\n",
         {{TOKEN_STRING, "a", 1},
          {TOKEN_STRING, "b", 2},
          {TOKEN_STRING, "c", 4},
          {TOKEN_EQUALS, "=", 4},
          {TOKEN_OPEN_BRACE, "{", 4},
          {TOKEN_CLOSE_BRACE, "}", 5},
          {TOKEN_END_OF_INPUT, "", 6}}},
    };
    for (const auto& c : cases)
    {
        // The bytes of a memory stream are scanned in place; any other stream
        // is read a character at a time. Both must see the same tokens and lines.
        EXPECT_EQ(Lex(c.text, false), c.tokens) << c.name;
        EXPECT_EQ(Lex(c.text, true), c.tokens) << c.name << " (character stream)";
    }
}

TEST(TextLexer, PushBackDeliversTheSameTokenAgain)
{
    // The sequence is a, a again, the equals sign, 1, and then the end. A push back repeats one
    // token and then reading goes on where it was, so the equals sign is neither lost nor doubled.
    for (const bool throughCharacters : {false, true})
    {
        auto lexer = MakeTextLexer("a = 1\n", throughCharacters);
        ASSERT_TRUE(lexer->NextToken());
        lexer->SetPushBack(true);
        ASSERT_TRUE(lexer->NextToken());
        EXPECT_EQ(lexer->GetToken().GetTextView(), "a");
        ASSERT_TRUE(lexer->NextToken());
        EXPECT_EQ(lexer->GetToken().GetType(), TOKEN_EQUALS);
        ASSERT_TRUE(lexer->NextToken());
        ASSERT_FALSE(lexer->NextToken());
        // The end, pushed back, is the end again.
        lexer->SetPushBack(true);
        // Reading the pushed back end also clears the flag, although the call answers false;
        // otherwise IsPushedBack would still hold below.
        EXPECT_FALSE(lexer->NextToken());
        EXPECT_FALSE(lexer->IsPushedBack());
    }
}

TEST(TextLexer, ReadsAMemoryStreamFromItsPosition)
{
    // The stream takes over the buffer and the lexer takes over the stream, through the true
    // passed to each, so nothing here deletes them.
    auto* buffer = new CByteBuffer;
    const std::string text = "skipped\nkept = 1";
    buffer->Append(text.data(), text.size());
    auto* stream = new CMemoryStream(buffer, CStream::TYPE_TEXT, true);
    // Reading these eight characters leaves the stream at the k of "kept". A lexer that scanned
    // the buffer from its start would deliver "skipped" first.
    for (const char expected : std::string("skipped\n"))
        ASSERT_EQ(stream->GetChar(), expected);
    CTextLexer lexer(stream, true);
    ASSERT_TRUE(lexer.NextToken());
    EXPECT_EQ(lexer.GetToken().GetTextView(), "kept");
    // The newline read before the lexer was made counts as the stream would count it.
    EXPECT_EQ(lexer.GetLine(), 2);
}

TEST(TextLexer, EveryKeywordInAnyCase)
{
    std::string text;
    std::vector<int> expected;
    // text and expected grow in step, three spellings for each keyword and one word to a line, so
    // token i must have the type expected[i].
    for (const SStaticKeyword& keyword : g_StaticKeywords)
    {
        std::string lower = keyword.m_Text;
        std::string upper = keyword.m_Text;
        // The cast to unsigned char matters because tolower and toupper are undefined for negative
        // values other than EOF, which a signed char can hold.
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Words that begin with a digit are numbers whatever they spell.
        const bool number = keyword.m_Text[0] >= '0' && keyword.m_Text[0] <= '9';
        for (const std::string& word : {std::string(keyword.m_Text), lower, upper})
        {
            text += word + "\n";
            // The expected id comes from the same table as the word, so this compares the lexer's
            // own lookup with FindKeyword instead of with a fixed list.
            expected.push_back(number ? TOKEN_NUMBER : FindKeyword(word));
        }
    }
    for (const bool throughCharacters : {false, true})
    {
        auto lexer = MakeTextLexer(text, throughCharacters);
        for (size_t i = 0; i < expected.size(); ++i)
        {
            ASSERT_TRUE(lexer->NextToken());
            ASSERT_EQ(lexer->GetTokenType(), expected[i]) << lexer->GetTokenText();
            // Guards against both lookups missing a word in the same way: no listed keyword may
            // come out as plain text.
            ASSERT_NE(lexer->GetTokenType(), TOKEN_STRING) << lexer->GetTokenText();
        }
    }
}

// One lexer reads the same word three times in different case. The first is read before the
// keyword is added and must be a plain string; the second and third come after and must carry the
// new id, which shows that the lexer does not settle the types of later words in advance. Each
// check is joined to the last with &&, so the child exits with 0 only if all of them held.
TEST(TextLexerDeathTest, ADynamicKeywordIsKnownAsSoonAsItIsAdded)
{
    // Dynamic keywords are for the whole process: this one is added in a
    // child process, so the keyword table tests still see the first one at the first dynamic id.
    EXPECT_EXIT(
        {
            auto lexer = MakeTextLexer("Panzergrenadier_Lehr panzergrenadier_lehr PANZERGRENADIER_LEHR");
            bool good = lexer->NextToken() && lexer->GetTokenType() == TOKEN_STRING;
            const int id = AddDynamicKeyword("panzergrenadier_lehr");
            good = good && id >= TOKEN_FIRST_DYNAMIC_KEYWORD;
            good = good && lexer->NextToken() && lexer->GetTokenType() == id;
            good = good && lexer->NextToken() && lexer->GetTokenType() == id;
            std::exit(good ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
