#pragma once
// Blocks of loose values in the type definitions: { 1 2.5 3 } read as floats
// and { "a.tga" "b.tga" } read as names. A nested block or a token of the
// wrong kind is reported as malformed and passed over; reading goes on.

#include <cstdint>
#include <string>
#include <vector>

class CReader;

// The reader stands at the key's value. Each number is appended. False when
// anything was reported.
bool ReadFloatList(CReader& reader, std::vector<float>& values);
// Each whole number kept as its low 16 bits (a negative one wraps, as "%u"
// reads it); a token that is no number is reported and kept as 0.
bool ReadIndexList(CReader& reader, std::vector<std::uint16_t>& values);
// Replaces the names with those of the block.
bool ReadNameList(CReader& reader, std::vector<std::string>& names);
