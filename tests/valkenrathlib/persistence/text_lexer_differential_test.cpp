// The fast text lexer against the byte-by-byte reference, token by token
// (id, whole text, line), over a large corpus: every file of the large
// generated world, the seeds of the fuzz corpora, and short random texts that put
// every kind of token against the end of the input.

#include "maths/mersenne_twister.h"
#include "reference_text_lexer.h"
#include "script_test_support.h"
#include "worldgen/world_generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace script_test;

namespace
{
struct SCorpusText
{
    std::string m_Name;
    std::string m_Bytes;
};

// Compares the whole text; answers the number of tokens, and stops at the
// first difference, which it reports with the text's name. With takeEquals,
// each token is first offered to TakeEquals, as the reader does between a key
// and its value: what it takes must be the reference's "=", and the tokens
// after it must still agree.
size_t CompareWithReference(const SCorpusText& text, bool throughCharacters, bool takeEquals = false)
{
    auto lexer = MakeTextLexer(text.m_Bytes, throughCharacters);
    CReferenceTextLexer reference(text.m_Bytes);
    for (size_t count = 0;; ++count)
    {
        if (takeEquals && lexer->TakeEquals())
        {
            EXPECT_TRUE(reference.NextToken()) << text.m_Name << ", token " << count;
            EXPECT_EQ(reference.GetType(), TOKEN_EQUALS) << text.m_Name << ", token " << count;
            EXPECT_EQ(lexer->GetLine(), reference.GetLine()) << text.m_Name << ", token " << count;
            if (::testing::Test::HasFailure())
                return count;
            continue;
        }
        const bool more = reference.NextToken();
        EXPECT_EQ(lexer->NextToken(), more) << text.m_Name << ", token " << count;
        EXPECT_EQ(lexer->GetTokenType(), reference.GetType()) << text.m_Name << ", token " << count;
        EXPECT_EQ(lexer->GetTokenText(), reference.GetText()) << text.m_Name << ", token " << count;
        EXPECT_EQ(lexer->GetLine(), reference.GetLine()) << text.m_Name << ", token " << count;
        if (::testing::Test::HasFailure() || !more)
            return count;
    }
}

std::vector<SCorpusText> FuzzCorpus()
{
    std::vector<SCorpusText> texts;
    const std::filesystem::path corpus = std::filesystem::path(KORVANE_FUZZ_CORPUS_DIR);
    for (const char* folder : {"text_reader", "binary_lexer"})
    {
        for (const auto& entry : std::filesystem::directory_iterator(corpus / folder))
        {
            std::ifstream file(entry.path(), std::ios::binary);
            texts.push_back({entry.path().string(), std::string(std::istreambuf_iterator<char>(file), {})});
        }
    }
    return texts;
}

// Short texts of the characters that matter to the lexer, of every length
// up to a few blocks of bytes.
std::vector<SCorpusText> RandomTexts()
{
    static const std::string alphabet = "ab Yes_no1.-=={}(),\"\"\"#!;\n\t\r\v \x01\x7f\xe4xyzlong_float idEND";
    CMersenneTwister random;
    random.Seed(28);
    std::vector<SCorpusText> texts;
    for (int i = 0; i < 4000; ++i)
    {
        std::string bytes(static_cast<size_t>(random.Next() % 80), ' ');
        for (char& c : bytes)
            c = alphabet[static_cast<size_t>(random.Next()) % alphabet.size()];
        texts.push_back({"random text " + std::to_string(i), std::move(bytes)});
    }
    // Every byte value, over several blocks, so that the block's masks of
    // white space and word ends agree with the reference for each of them.
    for (int i = 0; i < 1000; ++i)
    {
        std::string bytes(static_cast<size_t>(random.Next() % 200), ' ');
        for (char& c : bytes)
            c = static_cast<char>(random.Next() % 256);
        texts.push_back({"random bytes " + std::to_string(i), std::move(bytes)});
    }
    return texts;
}
} // namespace

TEST(TextLexerDifferential, TheGeneratedWorldLexesAsTheReferenceDoes)
{
    SWorldOptions options;
    options.m_Seed = 1;
    options.m_Size = EWorldSize::DEFAULT;
    size_t tokens = 0;
    size_t files = 0;
    for (const SGeneratedFile& file : BuildWorldFiles(options))
    {
        const SCorpusText text{file.m_Path, std::string(file.m_Bytes.begin(), file.m_Bytes.end())};
        tokens += CompareWithReference(text, false);
        CompareWithReference(text, false, true);
        ++files;
        if (HasFailure())
            return;
    }
    // Every kind of file the generator writes; the large world only repeats
    // them at greater length.
    EXPECT_GT(files, 60u);
    EXPECT_GT(tokens, 100000u);
}

TEST(TextLexerDifferential, FuzzSeedsAndRandomTextsLexAsTheReferenceDoes)
{
    std::vector<SCorpusText> texts = FuzzCorpus();
    ASSERT_GE(texts.size(), 8u) << "the fuzz corpus was not found";
    for (SCorpusText& text : RandomTexts())
        texts.push_back(std::move(text));
    for (const bool throughCharacters : {false, true})
    {
        for (const SCorpusText& text : texts)
        {
            CompareWithReference(text, throughCharacters);
            if (HasFailure())
                return;
        }
    }
    for (const SCorpusText& text : texts)
    {
        CompareWithReference(text, false, true);
        if (HasFailure())
            return;
    }
}
