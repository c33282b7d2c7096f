#pragma once
// Small services of the start-up and the modes that list saved games or show
// pictures: a folder's files newest first, and a texture made from a whole
// file of the virtual file system.

#include <string>
#include <vector>

class CBaseTexture;
class CDevice;

// The names of the folder's files that end with the extension, in the file
// system's order or, with newestFirst, by modification time, the newest
// first; files of the same time in the order of their names, so that every
// listing of the same folder comes out alike.
void ListFolderFiles(const std::string& folder, const std::string& extension, std::vector<std::string>& names,
                     bool newestFirst);

// A texture of the whole file, or null: for an empty file (nothing logged)
// and for bytes that make no picture (the error is logged). A file that
// cannot be opened throws CFileException.
CBaseTexture* LoadTextureFromFile(const std::string& path, CDevice& device);
