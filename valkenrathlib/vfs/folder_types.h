#pragma once
// Whether the names of a virtual directory are directories, read from the
// folders on disc with one listing each, instead of one file-system look-up
// per name (which walks the search path and checks every path component).

#include <string>
#include <unordered_map>

// The names the folders of the search path decide, true for a directory:
// each name as the first folder that holds it has it. Folders are read in
// search-path order up to the first entry that is no plain folder mounted at
// the root (an archive); names only such an entry or a later one may supply
// are left out, as are symbolic links and folders reached through one, which
// the file system refuses. Callers ask the file system for the names left out.
std::unordered_map<std::string, bool> ReadFolderTypes(const std::string& virtualDirectory);
