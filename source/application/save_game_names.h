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
// The longest name a player may type, in bytes of the code page. (The name
// box may be full sooner: it takes no more than it can show.)
inline constexpr std::size_t MAX_SAVE_NAME_LENGTH = 100;

// Why a typed name cannot name a saved game. Names are bytes of Windows-1252,
// as the name box holds them; the file system writes them to disc in UTF-8.
enum class ESaveNameProblem
{
    NONE,
    EMPTY,
    TOO_LONG,
    // "..", a drive, or a leading "." (a hidden file).
    NOT_A_FILE_NAME,
    // A separator or another character no file name of any system may hold
    // (< > : " / \ | ? *), or a control byte.
    FORBIDDEN_CHARACTER,
};

struct SSaveNameCheck
{
    ESaveNameProblem m_Problem = ESaveNameProblem::NONE;
    // The first forbidden character, for FORBIDDEN_CHARACTER.
    char m_Character = '\0';
};

SSaveNameCheck CheckSaveName(const std::string& typed);

// The typed name as a file name of the save folder: ".kvnr" is appended
// unless the name ends in it exactly. False, the file name empty, for a name
// that CheckSaveName finds a problem with.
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
