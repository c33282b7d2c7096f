#pragma once
// The name of a country as it travels through every subsystem: three letters and
// the country's index in the country database (0 for the null country). The
// engine knows countries only through CCountryLookup, which the country database
// installs when it is made.

#include <cstdint>
#include <string>
#include <string_view>

class CCountry;
class CCountryTag;

// What the engine asks of the country database.
class CCountryLookup
{
public:
    virtual ~CCountryLookup() = default;
    // The country at this index of the database's country vector; null for an
    // index that names no country.
    virtual CCountry* GetCountryByIndex(int index) const = 0;
    // The tag whose letters equal the first three characters of the text without
    // regard to case; the null tag when none does.
    virtual CCountryTag GetTag(std::string_view text) const = 0;
    // The localised name and adjective of the country at the index; empty
    // for an index that names no country.
    virtual std::string GetCountryName(int index) const;
    virtual std::string GetCountryAdjective(int index) const;
};

class CCountryTag
{
public:
    static constexpr int LETTER_COUNT = 3;

    // The null tag "---", index 0.
    CCountryTag();
    // The first three characters of the letters (padded with '-' when shorter).
    CCountryTag(std::string_view letters, int32_t index);

    const char* GetTag() const { return m_Letters; }
    std::string_view GetLetters() const { return std::string_view(m_Letters, LETTER_COUNT); }
    int32_t GetIndex() const { return m_Index; }

    // A tag of a country: the index is not 0.
    bool IsValid() const { return m_Index != 0; }
    bool IsRebel() const;
    // Not the rebels' tag.
    bool IsReal() const { return !IsRebel(); }

    // Tags are equal when their indices are; the letters are not compared (the
    // scripts' equality is the same).
    bool operator==(const CCountryTag& other) const { return m_Index == other.m_Index; }
    bool operator!=(const CCountryTag& other) const { return m_Index != other.m_Index; }

    // The letters as text.
    std::string ToString() const { return std::string(GetLetters()); }

    // The country of this tag through the installed look-up; null when none is
    // installed or the index names no country.
    CCountry* GetCountry() const;
    // The country's localised name and adjective through the installed
    // look-up; empty when none is installed or the index names no country.
    std::string GetName() const;
    std::string GetAdjective() const;

    // The tag of the text's first three letters through the installed look-up;
    // the null tag when none is installed or no country matches.
    static CCountryTag FromText(std::string_view text);

    // Installed by the country database (not owned); null removes it.
    static void SetCountryLookup(const CCountryLookup* lookup);
    static const CCountryLookup* GetCountryLookup();

private:
    char m_Letters[LETTER_COUNT + 1];
    int32_t m_Index;
};

// The null tag as a type of its own, for code that hands out a null tag where
// a tag is expected (the scripts make one as CNullTag()); it adds nothing.
class CNullTag : public CCountryTag
{
public:
    CNullTag() = default;
};
