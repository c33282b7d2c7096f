// The data folders of the game and the modes by which a mod's folders replace
// or extend them.

#include "rules/directory_settings.h"

#include "core/string_helpers.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "text/text_database.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace
{
// The position is the EDirectoryKind value, so "gfx" stands at 2 for DIRECTORY_GFX. The names must
// be lower case, as ReadMember lowers the mod's text and then compares exactly. A new kind needs
// its entry here too: a missing one would be a null pointer, from which the constructor cannot
// make a string.
const char* const DEFAULT_FOLDERS[DIRECTORY_KIND_COUNT] = {
    "common", "events", "gfx",      "history",  "interface",    "localisation", "map",        "sound",
    "decisions", "missions", "units", "technologies", "script", "cgm", "battleplans",
};

// The getters return references, so an unknown kind needs a string that outlives the call.
const std::string EMPTY;

bool IsKind(int kind)
{
    return kind >= 0 && kind < DIRECTORY_KIND_COUNT;
}

// Holds the one table as a function-local static, made at the first call, so use during the static
// initialisation of another file works too. Handing out the pointer itself lets Get fill it, Peek
// look at it and SetInstance exchange it.
std::unique_ptr<CDirectorySettings>& Instance()
{
    static std::unique_ptr<CDirectorySettings> instance;
    return instance;
}
} // namespace

CDirectorySettings::CDirectorySettings()
{
    m_Mode.fill(DIRECTORY_MODE_DEFAULT);
    for (int kind = 0; kind < DIRECTORY_KIND_COUNT; ++kind)
        m_Folder[static_cast<std::size_t>(kind)] = DEFAULT_FOLDERS[kind];
}

CDirectorySettings& CDirectorySettings::Get()
{
    std::unique_ptr<CDirectorySettings>& instance = Instance();
    if (!instance)
        instance = std::make_unique<CDirectorySettings>();
    return *instance;
}

const CDirectorySettings* CDirectorySettings::Peek()
{
    return Instance().get();
}

void CDirectorySettings::SetInstance(std::unique_ptr<CDirectorySettings> settings)
{
    // The assignment destroys the previous table, so references from Get, pointers from Peek and
    // strings returned by GetFolder or GetModPath must not be kept across this call.
    Instance() = std::move(settings);
}

bool CDirectorySettings::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name: reader.ReadString(m_Name); return true;
    case TOKEN_replace:
    case TOKEN_extend:
    {
        std::string folder;
        if (!reader.ReadString(folder))
            return true;
        AnsiLowerCase(folder);
        for (std::size_t kind = 0; kind < m_Folder.size(); ++kind)
        {
            if (m_Folder[kind] == folder)
            {
                // The last key for a folder wins: replace = "gfx" followed by extend = "GFX"
                // leaves the kind in DIRECTORY_MODE_EXTEND.
                m_Mode[kind] = token == TOKEN_replace ? DIRECTORY_MODE_REPLACE : DIRECTORY_MODE_EXTEND;
                return true;
            }
        }
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error in modfile. Token \"" << folder << "\" is not recognised."
                                           << std::endl;
        return true;
    }
    default:
        // A mod file may hold keys that other parts of the game read.
        reader.SkipValue();
        return true;
    }
}

void CDirectorySettings::PostRead()
{
    // Without a replaced or extended folder no mod path is needed, so the mod's name is not
    // checked and nothing is logged for it.
    const bool modded = std::any_of(m_Mode.begin(), m_Mode.end(), [](int mode) { return mode != DIRECTORY_MODE_DEFAULT; });
    if (!modded)
        return;
    // Resolved after reading because the name may follow the replace and extend keys in the mod
    // file.
    const std::string& modFolder = m_ModFolderName.empty() ? m_Name : m_ModFolderName;
    // The folder name comes from the mod; it must stay one folder below "mod/".
    if (!CVirtualFileSystem::IsPlainName(modFolder))
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error in modfile. Mod folder \"" << modFolder
                                           << "\" is not a folder name; the default folders are used." << std::endl;
        // The modes must go back together with the paths. A kind left in replace mode with an
        // empty mod path would turn "/FX/circle.fx" into a path without any folder.
        m_Mode.fill(DIRECTORY_MODE_DEFAULT);
        for (std::string& path : m_ModPath)
            path.clear();
        return;
    }
    // With mod folder "abc" and gfx extended, m_ModPath[2] becomes "mod/abc/gfx"; kinds in default
    // mode keep an empty path.
    for (std::size_t kind = 0; kind < m_Folder.size(); ++kind)
        if (m_Mode[kind] != DIRECTORY_MODE_DEFAULT)
            m_ModPath[kind] = "mod/" + modFolder + "/" + m_Folder[kind];
}

const std::string& CDirectorySettings::GetFolder(int kind) const
{
    return IsKind(kind) ? m_Folder[static_cast<std::size_t>(kind)] : EMPTY;
}

const std::string& CDirectorySettings::GetModPath(int kind) const
{
    return IsKind(kind) ? m_ModPath[static_cast<std::size_t>(kind)] : EMPTY;
}

int CDirectorySettings::GetMode(int kind) const
{
    return IsKind(kind) ? m_Mode[static_cast<std::size_t>(kind)] : DIRECTORY_MODE_DEFAULT;
}

std::string CDirectorySettings::ChooseExistingPath(const std::string& first, const std::string& second,
                                                   const std::string& relative)
{
    const std::string path = first + relative;
    if (!path.empty() && CFile::Exists(path))
        return path;
    // Returned without a check, so a caller gets a path even when neither file exists and has to
    // handle a failed open.
    return second + relative;
}

std::string CDirectorySettings::GetFilePath(int kind, const std::string& relative) const
{
    // Replace mode does not fall back to the default folder when the mod lacks the file. A kind
    // out of range counts as default mode with an empty folder, so the result is just the relative
    // part.
    switch (GetMode(kind))
    {
    case DIRECTORY_MODE_REPLACE: return GetModPath(kind) + relative;
    case DIRECTORY_MODE_EXTEND: return ChooseExistingPath(GetModPath(kind), GetFolder(kind), relative);
    default: return GetFolder(kind) + relative;
    }
}

std::vector<std::string> CDirectorySettings::GetListingFolders(int kind) const
{
    std::vector<std::string> folders;
    if (!IsKind(kind))
        return folders;
    const int mode = GetMode(kind);
    // The mod folder has to come first, because ListFiles keeps the first file it meets of each
    // name.
    if (mode != DIRECTORY_MODE_DEFAULT)
        folders.push_back(GetModPath(kind));
    if (mode != DIRECTORY_MODE_REPLACE)
        folders.push_back(GetFolder(kind));
    return folders;
}

STextTableFolders CDirectorySettings::GetTextTableFolders() const
{
    STextTableFolders folders;
    folders.m_DefaultFolder = GetFolder(DIRECTORY_LOCALISATION);
    folders.m_ModPath = GetModPath(DIRECTORY_LOCALISATION);
    folders.m_Mode = GetMode(DIRECTORY_LOCALISATION);
    return folders;
}

std::vector<std::string> CDirectorySettings::ListFiles(int kind, const std::string& subFolder, const char* suffix,
                                                      EListOrder order) const
{
    // Each folder's files apart from those an earlier (mod) folder has.
    std::vector<std::vector<std::string>> listings;
    std::vector<std::string> taken;
    for (const std::string& folder : GetListingFolders(kind))
    {
        const std::string directory = folder + subFolder;
        std::vector<std::string> names;
        CVirtualFileSystem::ListFiles(directory, names, suffix);
        // Names come sorted, so the mod's names can be searched by halves.
        std::vector<std::string> listed;
        std::vector<std::string> paths;
        for (const std::string& name : names)
        {
            if (std::binary_search(taken.begin(), taken.end(), name))
                continue;
            paths.push_back(directory + "/" + name);
            listed.push_back(name);
        }
        listings.push_back(std::move(paths));
        taken.insert(taken.end(), listed.begin(), listed.end());
        // Appending one sorted run to another does not give a sorted whole, and the binary search
        // for the next folder needs one.
        std::sort(taken.begin(), taken.end());
    }
    // Reversed after the duplicates are gone, so the mod's version wins in both orders. With a and
    // c in the mod and a and b in the default folder, mod first gives mod a, mod c, default b;
    // base first gives default b, mod a, mod c.
    if (order == LIST_BASE_FIRST)
        std::reverse(listings.begin(), listings.end());
    std::vector<std::string> paths;
    for (std::vector<std::string>& listing : listings)
        paths.insert(paths.end(), listing.begin(), listing.end());
    return paths;
}
