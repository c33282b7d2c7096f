#pragma once
// The names of the saved games the player makes: the file name a typed name
// becomes, the name proposed from the country and the date, and the listing
// of the save folder that the save window shows.

#include <cstdint>
#include <string>
#include <vector>

class COrvDate;

// The extension of every saved game.
inline constexpr const char* SAVE_GAME_EXTENSION = ".kvnr";
// The longest name a player may type, in bytes.
inline constexpr std::size_t MAX_SAVE_NAME_LENGTH = 100;

// The typed name as a file name of the save folder: ".kvnr" is appended
// unless the name ends in it exactly. False, the file name empty, for a name
// that is no plain file name (a separator, "..", a drive), starts with ".",
// is longer than MAX_SAVE_NAME_LENGTH or holds a byte below 32.
bool MakeSaveFileName(const std::string& typed, std::string& fileName);

// The country's name with its first blank made "_", followed at once by the
// date as "%d_%02d_%02d_%02d"; "mp_" in front in a multiplayer game.
std::string ProposeSaveName(const std::string& countryName, const COrvDate& date, bool multiplayer);

// The name a row shows: the file name up to its first ".kvnr".
std::string GetSaveDisplayName(const std::string& fileName);

struct SSavedGameFile
{
    std::string m_Name;
    // Seconds since the epoch.
    std::int64_t m_Modified = 0;
};

// Newest first; files of the same second by name, so that the order never
// depends on the listing's.
void SortSavedGames(std::vector<SSavedGameFile>& files);
// The ".kvnr" files of the folder, sorted so.
std::vector<SSavedGameFile> ListSavedGames(const std::string& folder);
