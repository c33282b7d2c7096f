#pragma once
// The table of the game's data folders: for each kind of data its default
// folder and whether a mod's folder replaces or extends it. Every reader of a
// data kind asks this table where its file is, or which folders to list.

#include "persistence/persistent.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

struct STextTableFolders;

enum EDirectoryKind
{
    DIRECTORY_COMMON = 0,
    DIRECTORY_EVENTS = 1,
    DIRECTORY_GFX = 2,
    DIRECTORY_HISTORY = 3,
    DIRECTORY_INTERFACE = 4,
    DIRECTORY_LOCALISATION = 5,
    DIRECTORY_MAP = 6,
    DIRECTORY_SOUND = 7,
    DIRECTORY_DECISIONS = 8,
    DIRECTORY_MISSIONS = 9,
    DIRECTORY_UNITS = 10,
    DIRECTORY_TECHNOLOGIES = 11,
    DIRECTORY_SCRIPT = 12,
    DIRECTORY_CGM = 13,
    DIRECTORY_BATTLEPLANS = 14,
    DIRECTORY_KIND_COUNT = 15,
};

enum EDirectoryMode
{
    DIRECTORY_MODE_DEFAULT = 0,  // the default folder only
    DIRECTORY_MODE_REPLACE = 1,  // the mod's folder only
    DIRECTORY_MODE_EXTEND = 2,   // the mod's folder first, then the default folder
};

class CDirectorySettings : public CPersistent
{
public:
    // Every kind in its default folder, mode 0; no name, no mod paths.
    CDirectorySettings();

    // The table of the program, made on first use.
    static CDirectorySettings& Get();
    // The program's table, or null before it is made; makes none.
    static const CDirectorySettings* Peek();
    // Replaces the program's table (a mod's, or a test's); null makes the
    // next Get start again from the defaults.
    static void SetInstance(std::unique_ptr<CDirectorySettings> settings);

    // "name" sets the display name; "replace" and "extend" take a default
    // folder name (in any letter case) and set that kind's mode. An unknown
    // folder name is logged and changes nothing; every other key is skipped
    // silently.
    bool ReadMember(CReader& reader, int token) override;
    // Sets "mod/" + mod folder + "/" + folder as the mod path of every kind
    // whose mode is not 0. The mod folder is the one set with
    // SetModFolderName, else the display name; when that is not one plain
    // folder name, it is logged and every kind goes back to its default folder.
    void PostRead() override;

    // The folder below "mod/" that holds the mod's files.
    void SetModFolderName(const std::string& name) { m_ModFolderName = name; }
    const std::string& GetModFolderName() const { return m_ModFolderName; }
    std::string GetName() const { return m_Name; }

    // A kind outside 0..14 has the empty folder and mod path and mode 0.
    const std::string& GetFolder(int kind) const;
    const std::string& GetModPath(int kind) const;
    int GetMode(int kind) const;

    // first + relative when that names an existing file or folder of the file
    // system, otherwise second + relative (no separator is inserted).
    static std::string ChooseExistingPath(const std::string& first, const std::string& second,
                                          const std::string& relative);
    // The path of one file of a kind; relative begins with "/" ("/FX/circle.fx").
    std::string GetFilePath(int kind, const std::string& relative) const;
    // The folders to list for a kind, searched first first: the mod path when
    // the mode is not 0, the default folder when it is not 1.
    std::vector<std::string> GetListingFolders(int kind) const;
    // Where a listing puts the mod's files: before the default folder's files
    // (the mod's version of a file is found first) or after them (readers that
    // number what they read in file order, so that the mod's files add to the
    // base set).
    enum EListOrder
    {
        LIST_MOD_FIRST,
        LIST_BASE_FIRST,
    };

    // The files of a kind's folders (subFolder "" or beginning with "/"), as
    // paths, optionally only names ending in suffix: the mod folder's files
    // and the default folder's files that the mod does not replace with a
    // file of the same name, each folder's names sorted byte-wise, the two
    // folders in the given order.
    std::vector<std::string> ListFiles(int kind, const std::string& subFolder, const char* suffix,
                                       EListOrder order = LIST_MOD_FIRST) const;
    // The folders and mode of the localisation kind, as the text database
    // gathers its tables.
    STextTableFolders GetTextTableFolders() const;

private:
    std::string m_ModFolderName;
    std::string m_Name;
    std::array<int, DIRECTORY_KIND_COUNT> m_Mode;
    std::array<std::string, DIRECTORY_KIND_COUNT> m_Folder;
    std::array<std::string, DIRECTORY_KIND_COUNT> m_ModPath;
};
