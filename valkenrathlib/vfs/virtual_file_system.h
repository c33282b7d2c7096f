#pragma once
// The virtual file system: a search path of real folders and archives in
// which a virtual path such as "map/default.map" is looked up front first,
// and one write folder (the user folder) that receives everything the
// program writes. PhysicsFS is the store behind it; this layer adds the
// user folder, the mount order, the search-path snapshot, directory
// overrides for listings, checked virtual paths and renames.
//
// Start-up (the program's entry): Initialise; MountBaseFolders; FindUserFolder
// and MountWriteFolder; scan the content packages; Shutdown and Initialise
// again; MountBaseFolders; mount the packages (each followed by
// RefreshSearchPath); MountWriteFolder with the final user folder. The search
// order is then: user folder, packages and mods, edition folder, base folder.
//
// Virtual paths are bytes of Windows-1252, as every text of the game; on disc
// they are UTF-8 (text/code_page.h): the conversion happens here and in
// CFile, and listings give the names back in the code page.

#include <cstdint>
#include <string>
#include <vector>

class CVirtualFileSystem
{
public:
    static constexpr const char* EDITION_FOLDER_NAME = "edition";
    static constexpr const char* COMPANY_FOLDER_NAME = "Quorvex Interactive";
    static constexpr const char* PRODUCT_NAME = "Korvane";
    static constexpr const char* USER_FOLDER_FILE = "userdir.txt";
    static constexpr const char* USER_FOLDER_ERROR_CAPTION = "Could not create or read directory";

    // Life cycle.
    static bool Initialise();
    static bool IsInitialised();
    // Frees the search-path list, empties the directory overrides and shuts
    // the file system down; answers whether it reported success.
    static bool Shutdown();

    // Mounting. Every mount puts its entry in front of the search path.
    // The folder of the program file.
    static std::string GetBaseFolder();
    // EDITION_FOLDER_NAME under the working directory.
    static std::string GetEditionFolder();
    // Logs a failure (LOG_CATEGORY_VALKENRATH_ERROR) and answers false.
    static bool Mount(const std::string& entry);
    // The base folder, then the edition folder in front of it; the search-path
    // list is refreshed after each.
    static void MountBaseFolders(const std::string& baseFolder, const std::string& editionFolder);
    // Mounts the folder in front of everything and makes it the write folder.
    static bool MountWriteFolder(const std::string& folder);
    // The write folder as set, or empty.
    static std::string GetWriteFolder();

    // The user folder.
    // The folder that USER_FOLDER_FILE on the search path names (its first
    // 511 bytes, trimmed), created one level deep. Answers true with an empty
    // folder when there is no such file or it cannot be read or is empty;
    // false, with the folder named, when that folder's parent does not exist.
    static bool ReadUserFolderFile(std::string& folder);
    // $HOME/Documents, COMPANY_FOLDER_NAME, product; created with its missing
    // parents; empty on failure.
    static std::string GetDocumentsFolder(const std::string& product);
    // Makes one real folder; an existing one is fine. False (logged) when the
    // parent folder does not exist or the folder cannot be made.
    static bool CreateUserFolder(const std::string& path);
    // The user folder of start-up: the folder of USER_FOLDER_FILE, else the
    // documents folder; a "userdir=" value from the command line (null when
    // absent) replaces either and is created like the file's. False when the
    // folder cannot be created or none was found; the folder then holds the
    // path that failed (empty when none was found). The program shows
    // GetUserFolderErrorText and ends with a non-zero exit code.
    static bool FindUserFolder(const std::string* commandLineUserDir, std::string& folder);
    // The sub-folder that a content package names under the user folder (or
    // alone when the user folder is empty), created. The sub-folder must be
    // relative components; false otherwise or when it cannot be created, with
    // folder holding the path that failed.
    static bool CreateUserSubFolder(const std::string& userFolder, const std::string& subFolder,
                                    std::string& folder);
    // "Could not create or read directory: " and the path.
    static std::string GetUserFolderErrorText(const std::string& path);

    // The search-path snapshot, front first; it does not see mounts made after
    // the last refresh (the final user folder is never in it).
    static void RefreshSearchPath();
    static std::vector<std::string> GetSearchPathList();
    // When directory is listed, only files from entry or from entries searched
    // before it count. '\' becomes '/' in both.
    static void AddDirectoryOverride(const std::string& entry, const std::string& directory);

    // A path taken from data as the file system will see it: '\' read as '/',
    // doubled separators and "." components dropped. False for an empty path,
    // an absolute one, a drive or ':' , a ".." component or a zero byte.
    static bool NormalisePath(const std::string& path, std::string& normalised);
    // One plain folder or file name taken from input: no separator of either
    // kind, no drive, not "." or "..".
    static bool IsPlainName(const std::string& name);

    // Makes, in the write folder, every folder on the way to the last
    // component of the path (the last component is a file name and is not made).
    static bool MakeDirectories(const std::string& path);
    // Renames a file of the write folder through the platform system object:
    // the components of the new path replace the last components of the old
    // one ("oldautosave.kvnr" renames "save games/autosave.kvnr" beside it).
    // A new path with more components than the old is refused, so the file
    // stays in the write folder; folders on the way are made, and a file
    // already there is replaced. Files that only other entries hold are
    // never touched.
    static bool RenameFile(const std::string& oldPath, const std::string& newPath);
    // Deletes a file (or an empty folder) of the write folder.
    static bool DeleteFile(const std::string& path);
    static bool IsDirectory(const std::string& path);
    // Seconds since the epoch, or -1 when the path does not exist.
    static std::int64_t GetModificationTime(const std::string& path);
    // The length in bytes of a file, or -1 when the path does not exist.
    static std::int64_t GetFileLength(const std::string& path);
    // Both in one look-up: false, with -1 in each, when the path does not exist.
    static bool GetFileFacts(const std::string& path, std::int64_t& length, std::int64_t& modificationTime);
    // The real folder or archive of the first entry that holds the path, or empty.
    static std::string GetRealFolder(const std::string& path);

    // The names of the files of one virtual directory, without the directory,
    // in Windows-1252 and sorted byte-wise: folders excluded, only names
    // ending in suffix (exact case; null for all), never names on disc that
    // are not UTF-8 of characters the code page has (each is logged, "Invalid
    // filename found: "). Directory overrides limit which entries count.
    static void ListFiles(const std::string& directory, std::vector<std::string>& names, const char* suffix);
    // The names of the sub-folders of one virtual directory, sorted, read as
    // ListFiles reads file names.
    static void ListDirectories(const std::string& directory, std::vector<std::string>& names);

    // The file system's text for the last error on this thread (then cleared).
    static std::string GetLastError();
};
