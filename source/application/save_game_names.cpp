#include "application/save_game_names.h"

#include "rules/date.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>
#include <string_view>

namespace
{
// Characters that Windows refuses in file names: a saved game goes to
// players of every system. "?" is also what a typed character outside the
// code page arrives as.
constexpr std::string_view FORBIDDEN_CHARACTERS = "<>:\"/\\|?*";

bool IsForbidden(char character)
{
    return static_cast<unsigned char>(character) < 32 || character == 0x7F ||
           FORBIDDEN_CHARACTERS.find(character) != std::string_view::npos;
}
} // namespace

SSaveNameCheck CheckSaveName(const std::string& typed)
{
    if (typed.empty())
        return {ESaveNameProblem::EMPTY};
    if (typed.size() > MAX_SAVE_NAME_LENGTH)
        return {ESaveNameProblem::TOO_LONG};
    if (const auto forbidden = std::find_if(typed.begin(), typed.end(), IsForbidden); forbidden != typed.end())
        return {ESaveNameProblem::FORBIDDEN_CHARACTER, *forbidden};
    if (typed.front() == '.' || !CVirtualFileSystem::IsPlainName(typed))
        return {ESaveNameProblem::NOT_A_FILE_NAME};
    return {};
}

bool MakeSaveFileName(const std::string& typed, std::string& fileName)
{
    fileName.clear();
    if (CheckSaveName(typed).m_Problem != ESaveNameProblem::NONE)
        return false;
    // A leading "." is refused above, so the name's last "." is never its
    // first byte: ending in the extension is having it.
    fileName = std::string_view(typed).ends_with(SAVE_GAME_EXTENSION) ? typed : typed + SAVE_GAME_EXTENSION;
    return true;
}

std::string ProposeSaveName(const std::string& countryName, const COrvDate& date, bool multiplayer)
{
    std::string name = countryName;
    if (const std::size_t blank = name.find(' '); blank != std::string::npos)
        name[blank] = '_';
    return (multiplayer ? "mp_" : "") + name + date.ToFileNameText();
}

std::string GetSaveDisplayName(const std::string& fileName)
{
    return fileName.substr(0, fileName.find(SAVE_GAME_EXTENSION));
}

void SortSavedGames(std::vector<SSavedGameFile>& files)
{
    std::sort(files.begin(), files.end(), [](const SSavedGameFile& a, const SSavedGameFile& b) {
        if (a.m_Modified != b.m_Modified)
            return a.m_Modified > b.m_Modified;
        return a.m_Name < b.m_Name;
    });
}

std::vector<SSavedGameFile> ListSavedGames(const std::string& folder)
{
    std::vector<std::string> names;
    CVirtualFileSystem::ListFiles(folder, names, SAVE_GAME_EXTENSION);
    std::vector<SSavedGameFile> files;
    files.reserve(names.size());
    for (const std::string& name : names)
        files.push_back({name, CVirtualFileSystem::GetModificationTime(folder + name)});
    SortSavedGames(files);
    return files;
}
