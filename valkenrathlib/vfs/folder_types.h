#pragma once
// Whether the names of a virtual directory are directories, read from the
// folders on disc with one listing each, instead of one file-system look-up
// per name (which walks the search path and checks every path component).

#include <string>
#include <unordered_map>
#include <vector>

struct SFolderTypes
{
    // Name to whether it is a directory, as the first folder holding it has it.
    std::unordered_map<std::string, bool> m_Types;
    // True when every entry of the search path was read, so that the names
    // are the directory's whole listing.
    bool m_Complete = true;
};

// The names the folders of the search path (its entries, searched first
// first) decide. Folders are read in search-path order up to the first entry that is no plain folder mounted at
// the root (an archive); names only such an entry or a later one may supply
// are left out, as are symbolic links and folders reached through one, which
// the file system refuses. Callers ask the file system for the names left out.
SFolderTypes ReadFolderTypes(const std::vector<std::string>& searchPath, const std::string& virtualDirectory);
