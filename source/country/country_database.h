#pragma once
// The country database: one country per tag of the country list, the tags
// found by their letters, the localised names and adjectives and the
// definition file of every country, and the 45 fixed tags that rules single
// out. Index 0 is always the null country "---".

#include "institutions/definition_database.h"
#include "persistence/country_tag.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CCountry;
class CReader;

// The fixed tags, in slot order.
enum ECountrySlot : int
{
    SLOT_GER = 0, SLOT_ENG, SLOT_SOV, SLOT_USA, SLOT_JAP, SLOT_FRA, SLOT_ITA, SLOT_PHI, SLOT_CHI, SLOT_CHC,
    SLOT_CGX, SLOT_CSX, SLOT_KOR, SLOT_MEN, SLOT_SIK, SLOT_CXB, SLOT_CYN, SLOT_BEL, SLOT_LUX, SLOT_HOL,
    SLOT_POL, SLOT_ROM, SLOT_HUN, SLOT_BUL, SLOT_TUR, SLOT_YUG, SLOT_SLO, SLOT_CZE, SLOT_AUS, SLOT_MAN,
    SLOT_NZL, SLOT_CAN, SLOT_SAF, SLOT_AST, SLOT_DEN, SLOT_FIN, SLOT_SWE, SLOT_NOR, SLOT_EST, SLOT_LAT,
    SLOT_LIT, SLOT_SCH, SLOT_SPA, SLOT_SPR, SLOT_ETH,
    COUNTRY_SLOT_COUNT  // 45
};

// The letters of a fixed slot; null outside the slots.
const char* GetFixedTagLetters(int slot);

class CCountryDataBase : public CCountryLookup, public CDataBaseSingleton<CCountryDataBase>
{
public:
    static constexpr int BUCKET_COUNT = 64;

    CCountryDataBase();
    CCountryDataBase(const CCountryDataBase&) = delete;
    CCountryDataBase& operator=(const CCountryDataBase&) = delete;
    // Removes the look-up when it is this database's, then deletes every country.
    ~CCountryDataBase() override;

    // Builds the countries of the country list (the null country first, then
    // one per three-letter key in file order) and installs the database as
    // the tags' look-up. A key's value is the definition block itself or a
    // path below the common folder. Deletes the reader.
    void Load(std::unique_ptr<CReader> reader);
    // Sets the colours color1 to color3 of the listed countries. Deletes the reader.
    void LoadColors(std::unique_ptr<CReader> reader);

    // The tag of the first three letters, found without regard to case; the
    // null tag "---" when none.
    CCountryTag GetTag(std::string_view letters) const override;
    CCountry* GetCountryByIndex(int index) const override;
    // Empty for an index that names no country.
    std::string GetCountryName(int index) const override;
    std::string GetCountryAdjective(int index) const override;
    // The path the country's definition came from; empty when inline or none.
    const std::string& GetCountryFile(int index) const;

    int GetCountryCount() const { return static_cast<int>(m_Countries.size()); }
    const std::vector<CCountry*>& GetCountries() const { return m_Countries; }
    // The tag of a fixed slot: index 0 when the list lacks it.
    const CCountryTag& GetFixedTag(int slot) const;

private:
    static int GetBucket(std::string_view letters);
    void Clear();
    // The country's definition from its file below the common folder; false
    // for a path that is no relative path inside it.
    bool ReadDefinitionFile(CCountry& country, std::string_view value, const CReader& listReader);

    std::array<CCountryTag, COUNTRY_SLOT_COUNT> m_Slots{};
    std::vector<CCountry*> m_Countries;
    std::array<std::vector<CCountryTag>, BUCKET_COUNT> m_Buckets;
    std::vector<std::string> m_Names;
    std::vector<std::string> m_Adjectives;
    std::vector<std::string> m_Files;
};

// The start-up's loading of "countries.txt" and "country_colors.txt" of the
// common folder, then "CountryDatabase Initialized".
void InitialiseCountries();
