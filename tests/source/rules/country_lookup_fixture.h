#pragma once
// A country database of a few tags for the tests of records that name
// countries; installed for the test's life.

#include "persistence/country_tag.h"

#include <cctype>
#include <string>
#include <vector>

class CTestCountryLookup : public CCountryLookup
{
public:
    // The engine never looks inside a country; these are only addresses.
    CCountry* GetCountryByIndex(int index) const override
    {
        if (index < 1 || index >= static_cast<int>(m_Tags.size()))
            return nullptr;
        return reinterpret_cast<CCountry*>(const_cast<std::string*>(&m_Tags[static_cast<size_t>(index)]));
    }

    CCountryTag GetTag(std::string_view text) const override
    {
        for (size_t i = 1; i < m_Tags.size(); ++i)
        {
            bool same = text.size() >= 3;
            for (size_t c = 0; same && c < 3; ++c)
                same = std::toupper(static_cast<unsigned char>(text[c])) == static_cast<unsigned char>(m_Tags[i][c]);
            if (same)
                return CCountryTag(m_Tags[i], static_cast<int>(i));
        }
        return CCountryTag();
    }

private:
    std::vector<std::string> m_Tags{"---", "GER", "ENG", "SOV", "REB"};
};

// Installs the look-up in its constructor and removes it in its destructor.
class CTestCountries
{
public:
    CTestCountries() { CCountryTag::SetCountryLookup(&m_Lookup); }
    ~CTestCountries() { CCountryTag::SetCountryLookup(nullptr); }
    CTestCountries(const CTestCountries&) = delete;
    CTestCountries& operator=(const CTestCountries&) = delete;

private:
    CTestCountryLookup m_Lookup;
};
