#include "persistence/country_tag.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace
{
// A country database of three countries after the null country at index 0. The
// engine never looks inside a country, so the countries here are only addresses.
class CTestCountries : public CCountryLookup
{
public:
    // Returns the address of the stored string under another pointer type. It may be compared but
    // must not be dereferenced. Index 0 gives a real address; only indices outside the list give
    // null.
    CCountry* GetCountryByIndex(int index) const override
    {
        if (index < 0 || index >= static_cast<int>(m_Countries.size()))
            return nullptr;
        return reinterpret_cast<CCountry*>(const_cast<std::string*>(&m_Countries[static_cast<std::size_t>(index)]));
    }
    CCountry* GetCountry(std::size_t index) const { return GetCountryByIndex(static_cast<int>(index)); }

    // Matches the first three characters without regard to case and ignores the rest, so "GERMANY"
    // finds GER. The search starts at 1, so the null country is reached only through the default
    // tag at the end.
    CCountryTag GetTag(std::string_view text) const override
    {
        for (std::size_t i = 1; i < m_Countries.size(); ++i)
        {
            const std::string& letters = m_Countries[i];
            bool same = text.size() >= 3;
            // Testing same first keeps the loop from indexing text shorter than three characters.
            for (std::size_t c = 0; same && c < 3; ++c)
                same = std::toupper(static_cast<unsigned char>(text[c])) == static_cast<unsigned char>(letters[c]);
            if (same)
                return CCountryTag(letters, static_cast<int>(i));
        }
        return CCountryTag();
    }

private:
    std::vector<std::string> m_Countries{"---", "GER", "ENG", "REB"};
};

class CountryTagTest : public ::testing::Test
{
protected:
    // The lookup test registers a local object, so the pointer would dangle in later tests if it
    // stayed set.
    void TearDown() override { CCountryTag::SetCountryLookup(nullptr); }
};
} // namespace

TEST_F(CountryTagTest, NullTag)
{
    const CCountryTag tag;
    EXPECT_STREQ(tag.GetTag(), "---");
    EXPECT_EQ(tag.ToString(), "---");
    EXPECT_EQ(tag.GetIndex(), 0);
    EXPECT_FALSE(tag.IsValid());
    EXPECT_FALSE(tag.IsRebel());
    // Real means only "not rebel", so the null tag is real although it is not valid.
    EXPECT_TRUE(tag.IsReal());
    EXPECT_EQ(tag.GetCountry(), nullptr);
    EXPECT_EQ(CCountryTag::FromText("GER").GetIndex(), 0);
}

TEST_F(CountryTagTest, RebelsAreRebWithAnyIndex)
{
    // Only the first three letters decide, in exact case: "REBEL" is cut to REB, while "RE" is
    // padded to "RE-" and is no rebel. Validity depends on the index alone, so -1 is valid.
    const struct
    {
        const char* letters;
        int index;
        bool rebel;
    } cases[] = {
        {"REB", 0, true}, {"REB", 7, true}, {"REB", -1, true}, {"REBEL", 3, true},
        {"reb", 3, false}, {"XEB", 3, false}, {"RXB", 3, false}, {"REX", 3, false}, {"RE", 3, false},
    };
    for (const auto& c : cases)
    {
        const CCountryTag tag(c.letters, c.index);
        EXPECT_EQ(tag.IsRebel(), c.rebel) << c.letters << " " << c.index;
        EXPECT_EQ(tag.IsReal(), !c.rebel) << c.letters << " " << c.index;
        EXPECT_EQ(tag.IsValid(), c.index != 0) << c.letters << " " << c.index;
    }
    EXPECT_EQ(CCountryTag("RE", 1).ToString(), "RE-");
    EXPECT_EQ(CCountryTag("REBEL", 1).ToString(), "REB");
}

TEST_F(CountryTagTest, EqualityComparesIndicesOnly)
{
    EXPECT_EQ(CCountryTag("GER", 4), CCountryTag("ENG", 4));
    EXPECT_NE(CCountryTag("GER", 4), CCountryTag("GER", 5));
    EXPECT_EQ(CCountryTag(), CCountryTag("XXX", 0));
}

TEST_F(CountryTagTest, LookupFindsCountriesAndTags)
{
    CTestCountries countries;
    CCountryTag::SetCountryLookup(&countries);

    const CCountryTag eng = CCountryTag::FromText("eng");
    EXPECT_EQ(eng.ToString(), "ENG");
    EXPECT_EQ(eng.GetIndex(), 2);
    EXPECT_EQ(eng.GetCountry(), countries.GetCountry(2));
    EXPECT_EQ(CCountryTag().GetCountry(), countries.GetCountry(0));
    EXPECT_EQ(CCountryTag::FromText("GERMANY").GetIndex(), 1);
    EXPECT_FALSE(CCountryTag::FromText("XYZ").IsValid());
    EXPECT_STREQ(CCountryTag::FromText("XYZ").GetTag(), "---");
    // A tag can carry an index the database lacks; its country is then null.
    EXPECT_EQ(CCountryTag("ZZZ", 99).GetCountry(), nullptr);
    EXPECT_TRUE(CCountryTag::FromText("REB").IsRebel());
}
