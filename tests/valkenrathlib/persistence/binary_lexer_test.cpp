/*
 * Checks the binary script format from both ends: messages written through CWriter are compared
 * byte for byte, then lexed back into tokens or read through a reader. Hand-made and truncated
 * byte strings go straight to the lexer, which must deliver the whole tokens before the damage and
 * then report failure. Most tests go through Lex, which drains a memory stream and returns type
 * and text pairs. The later tests run two lexers side by side over the same bytes, one on a memory
 * stream and one on a character stream, and demand equal tokens and line numbers at each step.
 */
#include "maths/fixed_point.h"
#include "maths/mersenne_twister.h"
#include "persistence/keyword_table.h"
#include "persistence/keywords.h"
#include "script_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace script_test;

namespace
{
// Builds a byte string from ints. Appending one char at a time keeps embedded zeros, which a C
// string literal would end at, and the cast lets values above 127, such as 0xE5, be written as
// they appear in the format.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

struct SLexed
{
    int m_Type;
    std::string m_Text;
    bool operator==(const SLexed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SLexed& token)
{
    return out << "{" << token.m_Type << ", \"" << token.m_Text << "\"}";
}

// Drains a lexer over the bytes and returns what it delivered. A damaged input still returns the
// tokens before the damage, so callers that care whether the end was a clean one must pass failed.
std::vector<SLexed> Lex(const std::string& bytes, bool* failed = nullptr)
{
    CBinaryLexer lexer(MakeMemoryStream(bytes, CStream::TYPE_BINARY), true);
    std::vector<SLexed> tokens;
    while (lexer.NextToken())
        tokens.push_back({lexer.GetToken().GetType(), std::string(lexer.GetFullText())});
    // The end is final: asking again after the first false must not start delivering tokens,
    // whether the input ran out or was malformed.
    EXPECT_FALSE(lexer.NextToken());
    if (failed != nullptr)
        *failed = lexer.HasFailed();
    return tokens;
}

std::string WriteBinary(const std::function<void(CWriter&)>& write)
{
    return WriteToMemory(CStream::TYPE_BINARY, write);
}
} // namespace

TEST(BinaryLexer, FormsOfTheValues)
{
    // Each row gives a write, its exact bytes and the tokens they lex to. Ids take two bytes, low
    // byte first, and the payload follows: key = 5 is E5 00 for the key, 01 00 for "=", 0C 00 for
    // a number and 05 00 00 00 for its 32-bit value. Negative values are two's complement, so
    // -1500 is FFFFFA24 and travels as 24 FA FF FF.
    const struct
    {
        const char* name;
        std::function<void(CWriter&)> write;
        std::string bytes;
        std::vector<SLexed> tokens;
    } cases[] = {
        {"key = 5 is ten bytes", [](CWriter& w) { w.WriteInt(TOKEN_key, 5); },
         Bytes({0xE5, 0x00, 0x01, 0x00, 0x0C, 0x00, 0x05, 0x00, 0x00, 0x00}),
         {{TOKEN_key, "key"}, {TOKEN_EQUALS, "="}, {TOKEN_NUMBER, "5"}}},
        {"a string", [](CWriter& w) { w.WriteToken(CToken("ab")); }, Bytes({0x0F, 0x00, 0x02, 0x00, 'a', 'b'}),
         {{TOKEN_STRING, "ab"}}},
        {"an unsigned value arrives as a number", [](CWriter& w) { w.WriteToken(CToken("4000000000", TOKEN_UNSIGNED)); },
         Bytes({0x14, 0x00, 0x00, 0x28, 0x6B, 0xEE}), {{TOKEN_NUMBER, "4000000000"}}},
        {"yes and no", [](CWriter& w) { w.WriteBool(TOKEN_yes, true); w.WriteBool(TOKEN_no, false); },
         Bytes({0xF6, 0x01, 0x01, 0x00, 0x0E, 0x00, 0x01, 0xF7, 0x01, 0x01, 0x00, 0x0E, 0x00, 0x00}),
         {{TOKEN_yes, "yes"}, {TOKEN_EQUALS, "="}, {TOKEN_BOOL, "yes"}, {TOKEN_no, "no"}, {TOKEN_EQUALS, "="}, {TOKEN_BOOL, "no"}}},
        // A yes/no token whose text is neither still carries its byte, so the
        // reader stays in step.
        {"a yes/no token of another text", [](CWriter& w) { w.WriteToken(CToken("maybe", TOKEN_BOOL)); w.WriteToken(TOKEN_x); },
         Bytes({0x0E, 0x00, 0x00, 0x1F, 0x00}), {{TOKEN_BOOL, "no"}, {TOKEN_x, "x"}}},
        {"a fixed-point value travels as its raw thousandths",
         [](CWriter& w) { w.WriteFixedPoint(CFixedPoint::FromRaw(-1500), TOKEN_x); },
         Bytes({0x1F, 0x00, 0x01, 0x00, 0x0C, 0x00, 0x24, 0xFA, 0xFF, 0xFF}),
         {{TOKEN_x, "x"}, {TOKEN_EQUALS, "="}, {TOKEN_NUMBER, "-1500"}}},
        {"a 64-bit fixed-point value", [](CWriter& w) { w.WriteFixedPoint64(CFixedPoint64::FromRaw(-8192), TOKEN_x); },
         Bytes({0x1F, 0x00, 0x01, 0x00, 0x8F, 0x01, 0x00, 0xE0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
         {{TOKEN_x, "x"}, {TOKEN_EQUALS, "="}, {TOKEN_FIXED_POINT64, "-8192"}}},
        {"a unit position as decimals with three places", [](CWriter& w) { w.WriteUnitPosition(1.5f, -2.25f); }, std::string(),
         {{TOKEN_unit, "unit"}, {TOKEN_EQUALS, "="}, {TOKEN_OPEN_BRACE, "{"},
          {TOKEN_x, "x"}, {TOKEN_EQUALS, "="}, {TOKEN_DECIMAL, "1.500"},
          {TOKEN_y, "y"}, {TOKEN_EQUALS, "="}, {TOKEN_DECIMAL, "-2.250"}, {TOKEN_CLOSE_BRACE, "}"}}},
        {"layout tokens write nothing",
         [](CWriter& w) { w.WriteToken(TOKEN_NEWLINE); w.WriteToken(TOKEN_TAB); w.WriteToken(TOKEN_SPACE); w.WriteIndent(3); },
         std::string(), {}},
        {"an empty string", [](CWriter& w) { w.WriteString(""); }, Bytes({0x0F, 0x00, 0x00, 0x00}), {{TOKEN_STRING, ""}}},
    };
    for (const auto& c : cases)
    {
        const std::string bytes = WriteBinary(c.write);
        // Empty expected bytes are ambiguous. With tokens given, as for the unit position, they
        // mean the bytes are not compared; with no tokens either, as for the layout row, they mean
        // the output must really be empty.
        if (!c.bytes.empty() || c.tokens.empty())
        {
            EXPECT_EQ(bytes, c.bytes) << c.name;
        }
        // Starts as true so that the check below passes only if Lex has written a false into it.
        bool failed = true;
        EXPECT_EQ(Lex(bytes, &failed), c.tokens) << c.name;
        EXPECT_FALSE(failed) << c.name;
    }
}

TEST(BinaryLexer, LongStringsArriveWhole)
{
    // The length 1000 is 0x03E8, so both bytes of the length prefix matter. The quote in the
    // middle must come through as plain text, since the length and not a quote ends a binary
    // string.
    std::string text(1000, 'q');
    text[500] = '"';
    const std::string bytes = WriteBinary([&](CWriter& w) { w.WriteStringMember(TOKEN_name, text); });
    auto reader = MakeBinaryReader(bytes);
    ASSERT_TRUE(reader->NextMember());
    EXPECT_EQ(reader->GetKey(), TOKEN_name);
    EXPECT_EQ(reader->ReadString(), text);
    EXPECT_FALSE(reader->HasErrors());
}

TEST(BinaryLexer, HostileInputFailsInsteadOfReadingPastTheEnd)
{
    const struct
    {
        const char* name;
        std::string bytes;
        // How many whole tokens must arrive before the failure. In the first row 03 00 is a
        // complete id and the lone 04 is not, giving 1. Nothing after the failure counts: the
        // end-of-input row has a valid-looking 04 00 behind the bad id and still expects 1.
        size_t tokensBeforeFailure;
    } cases[] = {
        {"an odd byte where an id should be", Bytes({0x03, 0x00, 0x04}), 1},
        {"a number cut short", Bytes({0x0C, 0x00, 0x05, 0x00}), 0},
        {"a string longer than the input", Bytes({0x0F, 0x00, 0xFF, 0xFF, 'a', 'b', 'c'}), 0},
        {"a string length cut short", Bytes({0x0F, 0x00, 0x02}), 0},
        {"a decimal cut short", Bytes({0x0D, 0x00, 0x00, 0x00, 0x80}), 0},
        {"a 64-bit value cut short", Bytes({0x8F, 0x01, 1, 2, 3, 4, 5, 6, 7}), 0},
        {"an unsigned value cut short", Bytes({0x14, 0x00, 1}), 0},
        {"a yes/no byte missing", Bytes({0x0E, 0x00}), 0},
        {"a yes/no byte other than 0 or 1", Bytes({0x0E, 0x00, 0x02}), 0},
        {"a decimal that is not a number", Bytes({0x0D, 0x00, 0x00, 0x00, 0xC0, 0x7F}), 0},
        {"an infinite decimal", Bytes({0x0D, 0x00, 0x00, 0x00, 0x80, 0x7F}), 0},
        {"the end-of-input id", Bytes({0x03, 0x00, 0x13, 0x00, 0x04, 0x00}), 1},
        {"the no-token id", Bytes({0x00, 0x00}), 0},
        {"a newline id", Bytes({0x10, 0x00}), 0},
        {"an id beyond the keywords", Bytes({0xFF, 0xFF}), 0},
    };
    for (const auto& c : cases)
    {
        // Starts as false, the reverse of the well-formed test, so the failure has to come from
        // the lexer.
        bool failed = false;
        EXPECT_EQ(Lex(c.bytes, &failed).size(), c.tokensBeforeFailure) << c.name;
        EXPECT_TRUE(failed) << c.name;
    }
}

TEST(BinaryLexer, EveryCutOfAMessageEndsCleanlyOrFails)
{
    const std::string bytes = WriteBinary([](CWriter& w) {
        w.WriteInt(TOKEN_x, 7);
        w.WriteStringMember(TOKEN_name, "Berlin");
        w.WriteBool(TOKEN_yes, true);
        w.WriteFixedPoint64(CFixedPoint64::FromRaw(49152), TOKEN_value);
        w.WriteUnitPosition(1.0f, 2.0f);
    });
    // The token boundaries, found by lexing the whole message.
    std::vector<size_t> boundaries = {0};
    {
        // Buffer, stream and lexer are declared in this order so that each is destroyed before the
        // one it uses. The stream is a local here, unlike in Lex, because its position must be
        // read between tokens.
        CByteBuffer buffer(bytes.data(), bytes.size());
        CMemoryStream stream(&buffer, CStream::TYPE_BINARY, false);
        CBinaryLexer lexer(&stream, false);
        // The position after each token is where that token ends. For x = 7 the ends are 2, 4 and
        // 10, which join the 0 already in the list.
        while (lexer.NextToken())
            boundaries.push_back(stream.GetPosition());
        ASSERT_FALSE(lexer.HasFailed());
    }
    // Includes length 0 and the full length; both are boundaries and must end without failure.
    for (size_t length = 0; length <= bytes.size(); ++length)
    {
        bool failed = false;
        const size_t tokens = Lex(bytes.substr(0, length), &failed).size();
        const bool atBoundary = std::find(boundaries.begin(), boundaries.end(), length) != boundaries.end();
        // The lexer knows tokens, not grammar: a cut after 2 or 4 bytes leaves a key without a
        // value and is still a clean end, while a cut at 3 or at 5 to 9 splits a token and must
        // fail.
        EXPECT_EQ(failed, !atBoundary) << length;
        // The list holds the starting 0 besides one end per token, so its size less one is the
        // token count of the whole message.
        EXPECT_LE(tokens, boundaries.size() - 1) << length;
    }
}

TEST(BinaryLexer, AFailedMessageIsReportedByTheReader)
{
    // This is x = followed by a number with one of its four bytes. The key and "=" are intact, so
    // the failure appears only when the reader reaches the value, and NextMember must then refuse
    // the whole member.
    auto reader = MakeBinaryReader(Bytes({0x1F, 0x00, 0x01, 0x00, 0x0C, 0x00, 0x05}));
    EXPECT_FALSE(reader->NextMember());
    EXPECT_TRUE(reader->HasErrors());
    // An assertion that stops the test, because the next line indexes the first error.
    ASSERT_EQ(reader->GetErrorCount(), 1);
    EXPECT_STREQ(reader->GetErrors()[0].m_Message, "Malformed");
    // Reading on meets only the end.
    EXPECT_EQ(reader->Peek(), TOKEN_END_OF_INPUT);
    EXPECT_EQ(reader->GetErrorCount(), 1);
}

TEST(BinaryLexer, DecimalsReadAsPrintfWroteThem)
{
    // The text of a decimal is made by hand; it must be printf's "%.3f" text
    // for every finite float, the largest ones included.
    CMersenneTwister random;
    // A fixed seed makes a failing pattern come back on each run.
    random.Seed(13);
    // The edges of the float range: both zeros, where the negative one must print as "-0.000", the
    // largest finite value of either sign, the smallest subnormal, which rounds to "0.000", and 1.
    std::vector<std::uint32_t> patterns = {0x00000000u, 0x80000000u, 0x7F7FFFFFu, 0xFF7FFFFFu, 0x00000001u, 0x3F800000u};
    for (int i = 0; i < 5000; ++i)
        patterns.push_back(static_cast<std::uint32_t>(random.Next()));
    for (const std::uint32_t bits : patterns)
    {
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        // Infinities and NaNs are skipped because the lexer rejects them, as the malformed-input
        // test above demands.
        if (!std::isfinite(value))
            continue;
        auto lexer = std::make_unique<CBinaryLexer>(
            MakeMemoryStream(Bytes({0x0D, 0x00, static_cast<int>(bits & 0xFF), static_cast<int>(bits >> 8 & 0xFF),
                                    static_cast<int>(bits >> 16 & 0xFF), static_cast<int>(bits >> 24)}),
                             CStream::TYPE_BINARY),
            true);
        // The longest text is a sign, 39 digits, the point, three decimals and the terminator, 45
        // characters in all.
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.3f", static_cast<double>(value));
        ASSERT_TRUE(lexer->NextToken()) << bits;
        ASSERT_EQ(lexer->GetTokenType(), TOKEN_DECIMAL);
        ASSERT_EQ(lexer->GetTokenText(), expected) << bits;
    }
}

TEST(BinaryLexer, AMemoryStreamIsReadInPlaceAsAnyStreamIsRead)
{
    // A memory stream's bytes are taken in place; any other stream is read a
    // value at a time. Both give the same tokens, lines and failures, on a
    // message, on every cut of it and on random bytes.
    const std::string message = WriteBinary([](CWriter& w) {
        // The values are picked to put newline bytes into payloads: 10 is 0A 00 00 00, 2570 is 0A
        // 0A 00 00, and the string holds one as well. That makes the line comparison below
        // meaningful.
        w.WriteInt(TOKEN_x, 10);
        w.WriteStringMember(TOKEN_name, "Ber\nlin");
        w.WriteBool(TOKEN_yes, true);
        w.WriteUnsigned(TOKEN_id, 2570);
        w.WriteFixedPoint64(CFixedPoint64::FromRaw(-49152), TOKEN_value);
        w.WriteUnitPosition(1.0f, -2.5f);
    });
    std::vector<std::string> inputs;
    for (size_t length = 0; length <= message.size(); ++length)
        inputs.push_back(message.substr(0, length));
    CMersenneTwister random;
    random.Seed(10);
    for (int i = 0; i < 500; ++i)
    {
        std::string bytes = message;
        // Overwrites one random byte with a value from 0 to 23, a range that covers many of the
        // format's ids and the newline byte, so the damage often yields another plausible token
        // instead of an instant failure.
        bytes[static_cast<size_t>(random.Next()) % bytes.size()] = static_cast<char>(random.Next() % 24);
        inputs.push_back(bytes);
    }
    for (const std::string& input : inputs)
    {
        CBinaryLexer inPlace(MakeMemoryStream(input, CStream::TYPE_BINARY), true);
        CBinaryLexer throughReads(new CCharacterStream(input), true);
        for (;;)
        {
            // The results are compared before the loop may end, so the state after the last call,
            // failure flag included, is checked too.
            const bool more = throughReads.NextToken();
            ASSERT_EQ(inPlace.NextToken(), more);
            ASSERT_EQ(inPlace.GetTokenType(), throughReads.GetTokenType());
            ASSERT_EQ(inPlace.GetTokenText(), throughReads.GetTokenText());
            ASSERT_EQ(inPlace.GetLine(), throughReads.GetLine());
            ASSERT_EQ(inPlace.HasFailed(), throughReads.HasFailed());
            if (!more)
                break;
        }
    }
}

// The child adds keywords up to id 2600, which is 0x0A28 and so is written 28 0A. A failed
// expectation inside the child would not reach the parent, so the outcome is gathered in one flag
// and passed back as the exit code.
TEST(BinaryLexerDeathTest, AnIdEndingInANewlineCountsAsAnyStreamCountsIt)
{
    // Ids 2560 to 2815 end in a newline byte; only dynamic keywords get them,
    // so they are added in a child process, where the keyword table tests
    // cannot see them. The line must follow such an id as a stream counts it,
    // however the tokens around it are taken.
    EXPECT_EXIT(
        {
            for (int i = GetTokenCount(); i <= 2600; ++i)
                AddDynamicKeyword("line_test_keyword_" + std::to_string(i));
            const std::string bytes =
                Bytes({0x28, 0x0A, 0x01, 0x00, TOKEN_x & 0xFF, TOKEN_x >> 8, 0x01, 0x00, 0x0C, 0x00, 0x05, 0x00,
                       0x00, 0x00, 0x28, 0x0A, 0x28, 0x0A, TOKEN_x & 0xFF, TOKEN_x >> 8, 0x01, 0x00, 0x0C, 0x00,
                       0x03, 0x00, 0x00, 0x00, 0x03, 0x00});
            CBinaryLexer inPlace(MakeMemoryStream(bytes, CStream::TYPE_BINARY), true);
            CBinaryLexer throughReads(new CCharacterStream(bytes), true);
            bool good = true;
            int tokens = 0;
            for (;;)
            {
                // This lexer alone drives the loop. Once the flag is false the chain below no
                // longer advances the other lexer, and the loop still ends.
                const bool more = throughReads.NextToken();
                // The id met again is taken in place with the text the first read found.
                good = good && inPlace.NextToken() == more && inPlace.GetTokenType() == throughReads.GetTokenType() &&
                       inPlace.GetTokenText() == throughReads.GetTokenText() &&
                       inPlace.GetLine() == throughReads.GetLine();
                if (!more)
                    break;
                // Counts delivered tokens only, not the closing call, to reach the 11 expected
                // below. The line expected there is 1 plus the three newline bytes.
                ++tokens;
            }
            // Three ids end in a newline, and the last is followed by more.
            good = good && tokens == 11 && !throughReads.HasFailed() && throughReads.GetLine() == 4;
            std::exit(good ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
