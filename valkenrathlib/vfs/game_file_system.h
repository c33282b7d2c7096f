#pragma once
// The start-up mounting of the game's file system, done twice: first the base
// and edition folders alone, to find the user folder and scan the content
// packages and mods; then, on a fresh file system, the base and edition
// folders, the chosen packages and mods, and last the user folder (or the
// sub-folder the packages name) as the write folder. The search order is
// then: user folder, packages and mods, edition folder, base folder.

#include <string>
#include <vector>

struct SMountOptions
{
    // Empty: the folder of the program file.
    std::string m_BaseFolder;
    // Empty: CVirtualFileSystem::EDITION_FOLDER_NAME below the working directory.
    std::string m_EditionFolder;
    // "exclude_dlc=" and "mod=" values: descriptor paths such as "dlc/x.dlc"
    // and "mod/y.mod". Each is trimmed of blanks, tabs and line ends.
    std::vector<std::string> m_ExcludedPackages;
    std::vector<std::string> m_Mods;
    // "userdir=": replaces the user folder found otherwise, taken as it stands.
    bool m_HasUserFolder = false;
    std::string m_UserFolder;
    // "dlcmod": scan, list the packages and mods, and mount nothing more.
    bool m_ListPackages = false;
};

enum class EMountOutcome
{
    MOUNTED,  // the file system is ready, the write folder set
    LISTED,   // m_Listing holds the package listing; the file system is shut down
    FAILED,   // m_Error says why; the file system is shut down
};

struct SMountResult
{
    EMountOutcome m_Outcome = EMountOutcome::FAILED;
    // The write folder: the user folder or its package sub-folder.
    std::string m_WriteFolder;
    std::string m_Listing;
    std::string m_Error;
};

// The whole start-up sequence. Descriptors are scanned before the user folder
// is mounted, so a descriptor that the user folder holds is never read. When
// the user folder or the packages' sub-folder cannot be made, or the write
// folder cannot be set, the outcome is FAILED and the program ends non-zero.
SMountResult MountGameFileSystem(const SMountOptions& options);
