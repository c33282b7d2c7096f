#pragma once
// The asset node reader: an asset file, in text form or in the binary form
// that begins with "@@b@", becomes sections and typed properties of the asset
// data tree. Properties go to the section opened most recently (the root's
// last child, its last child, and so on down).

#include "graphics/asset_node.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr char ASSET_BINARY_MAGIC[] = "@@b@";

// Reads the file of the virtual file system into the tree. A missing file is
// logged ("Asset cannot find file: ") and leaves the tree as it was.
void LoadAssetFile(const std::string& path, CAssetNode& root);

// Parses the bytes of an asset file into the tree; the path names the file in
// log lines. A binary record that cannot be read (an unknown record or kind
// letter, a count or length past the end) stops the reading with one log line,
// keeping what was read before it. False when reading was stopped.
bool ParseAssetFile(const std::uint8_t* bytes, std::size_t length, const std::string& path, CAssetNode& root);
