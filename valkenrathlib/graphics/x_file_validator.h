#pragma once
// The check that .x bytes are safe to give to the importer. Assimp's own
// parser trusts counts and indices and stops the program on some of its
// internal assertions (a face of no corners reaches the triangulator), so a
// file is walked here first, token by token as the importer will read it,
// and refused unless every count, index and separator is as it must be.
// Only the text form is accepted: binary and compressed files are refused.

#include <cstddef>
#include <cstdint>
#include <string>

// Corners a face may have: fewer cannot be triangulated, more are refused.
inline constexpr unsigned MIN_X_FACE_CORNERS = 3;
inline constexpr unsigned MAX_X_FACE_CORNERS = 64;

// False, with "line N: reason", for bytes the importer must not see.
bool ValidateXFile(const std::uint8_t* bytes, std::size_t length, std::string& error);
