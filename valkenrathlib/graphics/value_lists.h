#pragma once
// Blocks of loose values in the type definitions: { 1 2.5 3 } read as floats
// and { "a.tga" "b.tga" } read as names. A nested block or a token of the
// wrong kind is reported as malformed and passed over; reading goes on.

#include <string>
#include <vector>

class CReader;

// The reader stands at the key's value. Each number is appended. False when
// anything was reported.
bool ReadFloatList(CReader& reader, std::vector<float>& values);
// Replaces the names with those of the block.
bool ReadNameList(CReader& reader, std::vector<std::string>& names);
