#pragma once
// Start bookmarks: named start points the player picks on the game setup
// screen, each a date, a few suggested countries, a name, a description and
// a picture; some belong to the staged setup mode and name the folder of its
// templates. The start-up reads every bookmark file into one list of two
// halves, and the select-bookmark command carries one bookmark to every
// machine in the bookmark's own written form.

#include "core/list.h"
#include "persistence/country_tag.h"
#include "persistence/persistent.h"
#include "rules/date.h"

#include <memory>
#include <string>
#include <vector>

class CBookmark : public CPersistent
{
public:
    // The members in their written order: is_cgm, cgm_folder, name (the
    // key), desc (the key), date as text, then one country per tag. The
    // icon is not written: a bookmark read back has none.
    void WriteMembers(CWriter& writer) const override;
    // name and desc are localised from the key read; a country tag that the
    // country database lacks is logged and left out; a date that is no date
    // is reported as malformed.
    bool ReadMember(CReader& reader, int token) override;
    // Clears the read flags, then reads the block.
    void Read(CReader& reader) override;
    // A folder that is not one relative path below the search path is logged
    // with the bookmark's name and dropped.
    void PostRead() override;

    // For a bookmark that came from another machine: the keys and the folder
    // lose their escape bytes and control bytes, the name and the description
    // are localised again from the plain keys, the icon is dropped, and the
    // plain folder is checked again.
    void MakePlain();

    std::string GetName() const { return m_Name; }
    std::string GetDescription() const { return m_Description; }
    const std::string& GetNameKey() const { return m_NameKey; }
    const std::string& GetDescriptionKey() const { return m_DescriptionKey; }
    const std::string& GetIcon() const { return m_Icon; }
    const std::vector<CCountryTag>& GetCountries() const { return m_Countries; }
    const COrvDate& GetDate() const { return m_Date; }
    bool IsCgm() const { return m_IsCgm; }
    // The folder the game setup reads the staged setup's "templates.txt" from.
    const std::string& GetCgmFolder() const { return m_CgmFolder; }

    // Whether the last read of the block reported an error.
    bool HasReadErrors() const { return m_ReadErrors; }
    // Whether the last read dropped an unsafe folder.
    bool WasFolderRefused() const { return m_FolderRefused; }
    // The country members of the last read, known tags or not.
    int GetCountryEntryCount() const { return m_CountryEntries; }

    // One relative path inside the search path: not empty, no "..", no
    // leading "/", no backslash, no drive letter or ":", no control byte.
    static bool IsSafeFolder(const std::string& folder);
    // "year.month.day.hour", the later fields optional, each a whole number
    // in its range (month 1 to 12, day 1 to 31, hour 0 to 23).
    static bool IsDateText(const std::string& text);

private:
    void RefuseUnsafeFolder();
    void ReadText(CReader& reader, std::string& display, std::string& key);
    void ReadCountry(CReader& reader);
    void ReadDate(CReader& reader);

    std::string m_Name;
    std::string m_Description;
    std::string m_NameKey;
    std::string m_DescriptionKey;
    std::string m_Icon;
    std::vector<CCountryTag> m_Countries;
    COrvDate m_Date = DEFAULT_DATE;
    bool m_IsCgm = false;
    std::string m_CgmFolder;

    bool m_ReadErrors = false;
    bool m_FolderRefused = false;
    int m_CountryEntries = 0;
};

// The program's bookmarks, in two halves that each keep the order their
// bookmarks were read in: the normal ones and those of the staged setup mode.
class CBookmarkList
{
public:
    enum EHalf
    {
        HALF_NORMAL = 0,
        HALF_STAGED_SETUP = 1,
        HALF_COUNT = 2,
    };

    CBookmarkList() = default;
    CBookmarkList(const CBookmarkList&) = delete;
    CBookmarkList& operator=(const CBookmarkList&) = delete;
    ~CBookmarkList();

    // The program's list, made empty on first use.
    static CBookmarkList& GetInstance();
    // Replaces the program's list; the one it held is cleared and deleted.
    // Null empties the slot, and the next GetInstance makes a new list.
    static void SetInstance(std::unique_ptr<CBookmarkList> list);

    void Clear(EHalf half);
    // Clears both halves, then reads the files in order. A missing file is
    // logged and passed over; a bookmark block with an error is logged and
    // dropped, and the blocks after it are still read.
    void Load(const std::vector<std::string>& paths);

    const CList<CBookmark>& GetBookmarks(EHalf half) const { return m_Halves[half]; }

private:
    void LoadFile(const std::string& path);

    CList<CBookmark> m_Halves[HALF_COUNT];
};

// The start-up's two bookmark files: "/bookmarks.txt" of the common folder,
// then that of the staged setup mode's folder, each where the directory
// settings put a single file (the mod's when the mod has one).
std::vector<std::string> GetStartBookmarkPaths();
