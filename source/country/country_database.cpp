// The country database: the countries of the country list, their tags,
// names, adjectives, definition files and colours.

#include "country/country_database.h"

#include "country/country.h"
#include "map/map.h"
#include "map/map_point.h"
#include "map/map_province.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/directory_settings.h"
#include "text/localised_text.h"

#include <cctype>

namespace
{
// Builds the table of countries from the country list and answers look-ups by letters or by index.
// One index ties everything together: a tag's index is the country's position in the list of
// countries and in the parallel names, adjectives and files, so these grow together, one entry per
// country. The buckets and fixed slots hold tags, while the country list owns the countries. Load
// clears the old content, installs the look-up, registers each country before reading its
// definition, and sets up relations once the list is complete. LoadColors relies on those tags and
// so comes after Load.
constexpr const char* FIXED_TAGS[COUNTRY_SLOT_COUNT] = {
    "GER", "ENG", "SOV", "USA", "JAP", "FRA", "ITA", "PHI", "CHI", "CHC", "CGX", "CSX", "KOR", "MEN", "SIK",
    "CXB", "CYN", "BEL", "LUX", "HOL", "POL", "ROM", "HUN", "BUL", "TUR", "YUG", "SLO", "CZE", "AUS", "MAN",
    "NZL", "CAN", "SAF", "AST", "DEN", "FIN", "SWE", "NOR", "EST", "LAT", "LIT", "SCH", "SPA", "SPR", "ETH",
};

char Upper(char c)
{
    // The cast matters because toupper is undefined for a negative char, which a letter beyond
    // ASCII can be.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Compares the first three characters without regard to case and ignores the rest. Both texts must
// hold at least three, as nothing here checks their length; GetTag and Load test it beforehand.
bool SameLetters(std::string_view a, std::string_view b)
{
    for (std::size_t i = 0; i < CCountryTag::LETTER_COUNT; ++i)
        if (Upper(a[i]) != Upper(b[i]))
            return false;
    return true;
}

// The null tags, which every look-up answers with the null country anyway.
bool IsNullTag(std::string_view letters)
{
    return SameLetters(letters, "XXX") || SameLetters(letters, "---");
}

// A path below the common folder: relative, without "." or ".." components.
bool IsRelativeDataPath(std::string_view path)
{
    // A leading slash of either kind would make the path absolute, and a colon anywhere could name
    // a drive.
    if (path.empty() || path.front() == '/' || path.front() == '\\' || path.find(':') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing separator is caught: in "a/" the second round
    // starts at 2, the size of the path, and finds an empty component. A path without one ends
    // with start at size + 1.
    while (start <= path.size())
    {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view component = path.substr(start, end - start);
        if (component.empty() || component == "." || component == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// GetCountryFile returns a reference, so its empty answer needs a string that outlives the call.
const std::string EMPTY_TEXT;
} // namespace

const char* GetFixedTagLetters(int slot)
{
    // The slot is a direct index into FIXED_TAGS, so the order there must match ECountrySlot: slot
    // 3 is both "USA" and SLOT_USA.
    return slot >= 0 && slot < COUNTRY_SLOT_COUNT ? FIXED_TAGS[slot] : nullptr;
}

CCountryDataBase::CCountryDataBase() = default;

CCountryDataBase::~CCountryDataBase()
{
    Clear();
}

void CCountryDataBase::Clear()
{
    // Another database may have been installed since; its look-up stays in place.
    if (CCountryTag::GetCountryLookup() == this)
        CCountryTag::SetCountryLookup(nullptr);
    // A country being deleted may walk the others (its convoys leave their
    // areas): those deleted before it are no longer listed.
    for (CCountry*& country : m_Countries)
    {
        delete country;
        // The entry is nulled rather than erased, so the countries still to be deleted keep their
        // indices and GetCountryByIndex gives null for those gone.
        country = nullptr;
    }
    m_Countries.clear();
    for (std::vector<CCountryTag>& bucket : m_Buckets)
        bucket.clear();
    m_Names.clear();
    m_Adjectives.clear();
    m_Files.clear();
    m_Slots.fill(CCountryTag());
}

// Hashes by the sum of the three upper-case letters, so case never changes the bucket: "GER" gives
// 71 + 69 + 82 = 222, and 222 % 64 = 30. Tags of the same letters in another order share a bucket,
// which is why GetTag still compares the letters.
int CCountryDataBase::GetBucket(std::string_view letters)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < CCountryTag::LETTER_COUNT && i < letters.size(); ++i)
        sum += static_cast<unsigned char>(Upper(letters[i]));
    return static_cast<int>(sum % BUCKET_COUNT);
}

CCountryTag CCountryDataBase::GetTag(std::string_view letters) const
{
    // Longer texts are accepted and matched by their first three letters; shorter ones would be
    // read past their end by SameLetters.
    if (letters.size() < static_cast<std::size_t>(CCountryTag::LETTER_COUNT))
        return CCountryTag();
    for (const CCountryTag& tag : m_Buckets[static_cast<std::size_t>(GetBucket(letters))])
        if (SameLetters(tag.GetLetters(), letters))
            return tag;
    return CCountryTag();
}

CCountry* CCountryDataBase::GetCountryByIndex(int index) const
{
    return index >= 0 && index < GetCountryCount() ? m_Countries[static_cast<std::size_t>(index)] : nullptr;
}

std::string CCountryDataBase::GetCountryName(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_Names.size() ? m_Names[static_cast<std::size_t>(index)]
                                                                           : std::string();
}

std::string CCountryDataBase::GetCountryAdjective(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_Adjectives.size()
               ? m_Adjectives[static_cast<std::size_t>(index)]
               : std::string();
}

const std::string& CCountryDataBase::GetCountryFile(int index) const
{
    // The reference points into the list of files, so it does not outlast the next Load.
    return index >= 0 && static_cast<std::size_t>(index) < m_Files.size() ? m_Files[static_cast<std::size_t>(index)]
                                                                           : EMPTY_TEXT;
}

const CCountryTag& CCountryDataBase::GetFixedTag(int slot) const
{
    static const CCountryTag null;
    return slot >= 0 && slot < COUNTRY_SLOT_COUNT ? m_Slots[static_cast<std::size_t>(slot)] : null;
}

void CCountryDataBase::Load(std::unique_ptr<CReader> reader)
{
    Clear();
    CCountryTag::SetCountryLookup(this);
    // The null country takes index 0 in all four lists before any key is read, so the first listed
    // country gets index 1. With no reader it is the only one.
    m_Countries.push_back(new CCountry("---", 0));
    m_Names.emplace_back("Null");
    m_Adjectives.emplace_back("Null");
    m_Files.emplace_back();
    m_Buckets[static_cast<std::size_t>(GetBucket("XXX"))].emplace_back("XXX", 0);

    while (reader && NextFileMember(*reader))
    {
        const std::string key(reader->GetKeyText());
        if (key.size() != static_cast<std::size_t>(CCountryTag::LETTER_COUNT))
        {
            // The value must be consumed, or the next round would take its content for members of
            // the list.
            reader->SkipValue();
            continue;
        }
        // The null tags need their own test, because GetTag answers them with index 0, just as it
        // does a tag it cannot find. The duplicate test ignores case, so "ger" after "GER" is
        // refused.
        if (IsNullTag(key) || GetTag(key).IsValid())
        {
            LOG(LOG_CATEGORY_ERROR) << (IsNullTag(key) ? "Reserved Country Tag - " : "Duplicate Country Tag - ")
                                    << key << " in " << reader->GetPath() << " # " << reader->GetLine()
                                    << std::endl;
            reader->SkipValue();
            continue;
        }
        // The count is taken before the country is appended, which makes the index equal to its
        // position.
        const CCountryTag tag(key, GetCountryCount());
        for (int slot = 0; slot < COUNTRY_SLOT_COUNT; ++slot)
            if (key == FIXED_TAGS[slot])
            {
                m_Slots[static_cast<std::size_t>(slot)] = tag;
                break;
            }
        CCountry* country = new CCountry(key, tag.GetIndex());
        m_Countries.push_back(country);
        m_Buckets[static_cast<std::size_t>(GetBucket(key))].push_back(tag);
        m_Names.push_back(GetLocalisedText(key));
        m_Adjectives.push_back(GetLocalisedText(key + "_ADJ"));
        // ReadDefinitionFile fills this last entry, so it must be added before the definition is
        // read. An inline block leaves it empty.
        m_Files.emplace_back();
        if (reader->IsValueBlock())
            reader->ReadBlock(*country);
        else
            ReadDefinitionFile(*country, reader->GetValueText(), *reader);
    }
    if (reader)
        LogCollectedReaderErrors(*reader);

    // Every per-country table of every country needs all countries to exist.
    for (CCountry* country : m_Countries)
        country->InitRelations();
    // The levels are sized by the final number of countries, the null country included, so this
    // waits until the list is read.
    if (const CMap* map = CMap::GetInstance())
        for (CMapProvince* province : map->GetProvinces())
            if (province != nullptr)
                province->InitialiseIntelLevels(GetCountryCount());
    // Starts at 2, passing over the null country and the first one of the list. LoadColors has not
    // run yet, so the colour must come from the definition.
    for (std::size_t index = 2; index < m_Countries.size(); ++index)
        if (!m_Countries[index]->HasColor())
            LOG(LOG_CATEGORY_ERROR) << m_Countries[index]->GetTag().ToString() << " has no color defined. "
                                    << std::endl;
}

// Writes the path to the last file entry, so it may only be called for the country appended last.
// A refused path leaves the country listed, without a definition and with an empty file entry.
bool CCountryDataBase::ReadDefinitionFile(CCountry& country, std::string_view value, const CReader& listReader)
{
    if (!IsRelativeDataPath(value))
    {
        LOG(LOG_CATEGORY_ERROR) << "Country file '" << value << "' of " << country.GetTag().ToString()
                                << " is no path below the common folder in " << listReader.GetPath() << " # "
                                << listReader.GetLine() << std::endl;
        return false;
    }
    // Both kinds of separator end up as "/": "countries\a.txt" becomes "/countries/a.txt".
    std::string relative = "/" + std::string(value);
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    const std::string path = CDirectorySettings::Get().GetFilePath(DIRECTORY_COMMON, relative);
    m_Files.back() = path;
    return ReadPersistentFile(path, country);
}

void CCountryDataBase::LoadColors(std::unique_ptr<CReader> reader)
{
    while (reader && NextFileMember(*reader))
    {
        const CCountryTag tag = GetTag(reader->GetKeyText());
        // Index 0 would yield the null country, so an invalid tag is turned into null here and its
        // block is reported and skipped.
        CCountry* country = tag.IsValid() ? GetCountryByIndex(tag.GetIndex()) : nullptr;
        if (country == nullptr || !reader->IsValueBlock())
        {
            LOG(LOG_CATEGORY_ERROR) << "Colours of '" << reader->GetKeyText() << "', "
                                    << (country == nullptr ? "which is no country" : "not a block") << ", in "
                                    << reader->GetPath() << " # " << reader->GetLine() << std::endl;
            reader->SkipValue();
            continue;
        }
        while (NextBlockMember(*reader))
        {
            const int key = reader->GetKey();
            // The three colour keys map to entries 0 to 2; -1 marks any other key, whose value is
            // skipped while the rest of the block is still read.
            const int entry = key == TOKEN_color1 ? 0 : key == TOKEN_color2 ? 1 : key == TOKEN_color3 ? 2 : -1;
            if (entry < 0)
            {
                LOG(LOG_CATEGORY_ERROR) << "Unknown colour '" << reader->GetKeyText() << "' of "
                                        << tag.ToString() << " in " << reader->GetPath() << " # "
                                        << reader->GetLine() << std::endl;
                reader->SkipValue();
                continue;
            }
            CColor color;
            ReadColorBlock255(*reader, color);
            country->SetColorSetEntry(entry, color);
        }
    }
    if (reader)
        LogCollectedReaderErrors(*reader);
}

void InitialiseCountries()
{
    CCountryDataBase& database = CCountryDataBase::GetInstance();
    // The countries must exist first, because LoadColors finds them by their tags.
    database.Load(OpenDataFileReader(DIRECTORY_COMMON, "countries.txt"));
    database.LoadColors(OpenDataFileReader(DIRECTORY_COMMON, "country_colors.txt"));
    LOG(LOG_CATEGORY_SETUP) << "CountryDatabase Initialized" << std::endl;
}
