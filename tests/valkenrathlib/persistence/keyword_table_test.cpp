#include "persistence/keyword_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "persistence/keyword_hash.h"
#include "persistence/keywords.h"
#include "persistence/token.h"
#include "platform/log.h"
#include "support/recording_logger.h"

namespace
{
std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Raised(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

class KeywordTableLog : public ::testing::Test
{
protected:
    void SetUp() override { SetLogger(new CRecordingLogger(&m_Lines)); }
    void TearDown() override { ResetLogging(); }

    std::vector<std::string> m_Lines;
};
} // namespace

// First in this program, so that in a run of the whole program the threads
// still race to build the table (ctest runs every test in a process of its own).
TEST(KeywordTable, ThreadsMakingTheTableAtOnceBuildItOnce)
{
    constexpr int THREADS = 8;
    std::atomic<int> waiting{THREADS};
    std::vector<int> found(THREADS), counts(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0)
            {
            }
            InitKeywordTable();
            found[t] = FindKeyword("Long_Float");
            counts[t] = GetTokenCount();
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < THREADS; ++t)
    {
        EXPECT_EQ(found[t], TOKEN_long_float) << t;
        EXPECT_EQ(counts[t], TOKEN_FIRST_DYNAMIC_KEYWORD) << t;
    }
    // A second build would have failed the keyword test below as well; here
    // every keyword still finds itself after the race.
    for (const SStaticKeyword& keyword : g_StaticKeywords)
        ASSERT_EQ(FindKeyword(keyword.m_Text), keyword.m_Id) << keyword.m_Text;
}

TEST(KeywordTable, EveryStaticKeywordFindsItsIdInAnyCaseAndGivesBackItsText)
{
    std::set<std::string> texts;
    for (const SStaticKeyword& keyword : g_StaticKeywords)
    {
        const std::string text = keyword.m_Text;
        EXPECT_EQ(FindKeyword(text.c_str()), keyword.m_Id) << text;
        EXPECT_EQ(FindKeyword(Lowered(text)), keyword.m_Id) << text;
        EXPECT_EQ(FindKeyword(Raised(text)), keyword.m_Id) << text;
        EXPECT_EQ(GetTokenText(keyword.m_Id), text);
        EXPECT_TRUE(texts.insert(Lowered(text)).second) << "twice: " << text;
    }
    EXPECT_EQ(texts.size(), static_cast<size_t>(STATIC_KEYWORD_COUNT));
}

TEST(KeywordTable, NamedRows)
{
    const struct
    {
        int m_Id;
        const char* m_Text;
    } rows[] = {
        {11, "id"},           {21, "idtype"},      {22, "machineid"},    {31, "x"},
        {32, "y"},            {46, "size"},        {168, "3dButtonType"}, {172, "3dposition"},
        {174, "3dIconType"},  {217, "type"},       {397, "none"},        {399, "long_float"},
        {502, "yes"},         {503, "no"},         {598, "unit"},        {2157, "args"},
        // Appended after the fixed list.
        {2158, "pool_copy"}, {2159, "unreachable_province"}, {2160, "unreachable_date"},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(GetTokenText(row.m_Id), row.m_Text);
        EXPECT_EQ(FindKeyword(row.m_Text), row.m_Id) << row.m_Text;
    }
    EXPECT_EQ(TOKEN_3dButtonType, 168);
    EXPECT_EQ(TOKEN_and, 806);
    EXPECT_EQ(TOKEN_DIP, 602);
}

TEST(KeywordTable, LookUpMatchesWholeWordsOnly)
{
    EXPECT_EQ(FindKeyword("NONE"), TOKEN_none);
    EXPECT_EQ(FindKeyword("ID"), TOKEN_id);
    EXPECT_EQ(FindKeyword("Long_Float"), TOKEN_long_float);
    EXPECT_EQ(FindKeyword(std::string_view("yesterday").substr(0, 3)), TOKEN_yes);
    for (const char* word : {"non", "nones", "yesterday", "", "unused", "long_floa", "\xC9TAT"})
        EXPECT_EQ(FindKeyword(word), TOKEN_NO_TOKEN) << word;
    EXPECT_EQ(FindKeyword(static_cast<const char*>(nullptr)), TOKEN_NO_TOKEN);
}

TEST(KeywordTable, UnusedRowsHoldTextsOfTheirOwn)
{
    const int unused[] = {414, 415, 423};
    std::set<std::string> texts;
    for (int id : unused)
    {
        const std::string text = GetTokenText(id);
        EXPECT_FALSE(text.empty()) << id;
        EXPECT_EQ(FindKeyword(text), id) << text;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), 3u);
}

TEST(KeywordTable, TextsOfTheFixedIds)
{
    const char* const texts[] = {"", "=", "\"", "{", "}", "(", ")", "", ",", "#", "", "id",
                                 "", "", "", "", "\n", "\t", " ", "", ""};
    for (int id = 0; id <= TOKEN_UNSIGNED; ++id)
        EXPECT_EQ(GetTokenText(id), texts[id]) << id;
    EXPECT_EQ(GetTokenText(-1), "");
    EXPECT_EQ(GetTokenText(GetTokenCount()), "");
    EXPECT_EQ(GetTokenText(1 << 30), "");
}

// The generated hash and the tree agree on every static keyword in every
// case, read where it lies in a longer text (whole pieces loaded past its end)
// and where it ends its buffer; words that differ in a byte, are a byte longer
// or shorter miss unless they are keywords themselves.
TEST_F(KeywordTableLog, PerfectHashAndTreeGiveTheSameIds)
{
    std::map<std::string, int> ids;
    for (const SStaticKeyword& keyword : g_StaticKeywords)
        ids[Lowered(keyword.m_Text)] = keyword.m_Id;
    const auto expected = [&](const std::string& word) {
        const auto found = ids.find(Lowered(word));
        return found != ids.end() ? found->second : TOKEN_NO_TOKEN;
    };
    const auto find = [](const std::string& word) {
        const std::string padded = word + "=XXXXXXXXXXXXXXXXXXXXXXXX";
        const int inPlace = FindStaticKeyword(padded.data(), word.size(), padded.data() + padded.size());
        const int atEnd = FindStaticKeyword(word.data(), word.size(), word.data() + word.size());
        EXPECT_EQ(inPlace, atEnd) << word;
        return atEnd;
    };
    for (const SStaticKeyword& keyword : g_StaticKeywords)
    {
        const std::string text = keyword.m_Text;
        std::string alternating = text;
        for (size_t i = 0; i < alternating.size(); i += 2)
            alternating[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(alternating[i])));
        for (const std::string& word : {text, Lowered(text), Raised(text), alternating})
        {
            ASSERT_EQ(find(word), keyword.m_Id) << word;
            // A name that is a keyword already gives the tree's id for it.
            ASSERT_EQ(AddDynamicKeyword(word), keyword.m_Id) << word;
        }
        for (size_t i = 0; i < text.size(); ++i)
        {
            for (const char replacement : {'@', '[', '`', '{', '\xC1'})
            {
                std::string changed = text;
                changed[i] = replacement;
                ASSERT_EQ(find(changed), TOKEN_NO_TOKEN) << changed;
            }
            std::string other = text;
            other[i] = other[i] == 'q' ? 'z' : 'q';
            ASSERT_EQ(find(other), expected(other)) << other;
        }
        for (const std::string& word : {text + "s", text + "_", text.substr(0, text.size() - 1), "_" + text})
            ASSERT_EQ(find(word), expected(word)) << word;
    }
    EXPECT_EQ(find(""), TOKEN_NO_TOKEN);
    EXPECT_EQ(find(std::string(100, 'a')), TOKEN_NO_TOKEN);
    EXPECT_EQ(GetTokenCount(), TOKEN_FIRST_DYNAMIC_KEYWORD);
    EXPECT_EQ(m_Lines.size(), 4u * STATIC_KEYWORD_COUNT);
}

// The only test of this program that adds dynamic keywords, so they start at the first dynamic id.
TEST_F(KeywordTableLog, DynamicKeywords)
{
    const std::vector<std::string>& lines = m_Lines;
    ASSERT_EQ(GetTokenCount(), TOKEN_FIRST_DYNAMIC_KEYWORD);
    const int infantryBrigade = AddDynamicKeyword("infantry_brigade");
    const int panzer = AddDynamicKeyword("Panzer_Division");
    EXPECT_EQ(infantryBrigade, TOKEN_FIRST_DYNAMIC_KEYWORD);
    EXPECT_EQ(panzer, TOKEN_FIRST_DYNAMIC_KEYWORD + 1);
    EXPECT_EQ(GetTokenCount(), TOKEN_FIRST_DYNAMIC_KEYWORD + 2);
    EXPECT_TRUE(lines.empty());

    // Found in any case, and its text is there at once, as registered.
    EXPECT_EQ(FindKeyword("INFANTRY_BRIGADE"), infantryBrigade);
    EXPECT_EQ(FindKeyword("panzer_division"), panzer);
    EXPECT_EQ(GetTokenText(panzer), "Panzer_Division");
    EXPECT_EQ(GetTokenText(TOKEN_FIRST_DYNAMIC_KEYWORD + 2), "");

    // A name that is a keyword already keeps its id and is logged.
    EXPECT_EQ(AddDynamicKeyword("Infantry_Brigade"), infantryBrigade);
    EXPECT_EQ(AddDynamicKeyword("YES"), TOKEN_yes);
    EXPECT_EQ(GetTokenCount(), TOKEN_FIRST_DYNAMIC_KEYWORD + 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "4096:Error on dynamic token: Infantry_Brigade, Check if not already used elsewhere.\n");
    EXPECT_EQ(lines[1], "4096:Error on dynamic token: YES, Check if not already used elsewhere.\n");

    // A prefix of a dynamic keyword is not one, and the next gets the next id.
    EXPECT_EQ(FindKeyword("infantry"), TOKEN_infantry);
    EXPECT_EQ(FindKeyword("panzer"), TOKEN_NO_TOKEN);
    EXPECT_EQ(AddDynamicKeyword("panzer"), TOKEN_FIRST_DYNAMIC_KEYWORD + 2);
    EXPECT_EQ(FindKeyword("Panzer"), TOKEN_FIRST_DYNAMIC_KEYWORD + 2);
    EXPECT_EQ(FindKeyword("panzer_division"), panzer);
}
