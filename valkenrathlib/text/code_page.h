#pragma once
// Windows-1252, the code page of the game's texts, against UTF-8, the
// encoding of SDL's text, of the clipboard and of file names on disk. Texts
// stay bytes of the code page everywhere; these convert where they meet the
// system.

#include <cstdint>
#include <string>
#include <string_view>

// The byte of a printable character of the code page (no control characters,
// no C1 controls); false when the code page has none.
bool CodePointToWindows1252(std::uint32_t codePoint, unsigned char& byte);

// The Windows-1252 bytes of a UTF-8 text; characters without such a byte, control
// characters and malformed sequences are dropped.
std::string Utf8ToWindows1252(std::string_view text);
// The same, but a printable character the code page lacks becomes the byte
// missing, so that the reader sees that something was there.
std::string Utf8ToWindows1252(std::string_view text, char missing);
// The UTF-8 form of Windows-1252 bytes; the five bytes the code page leaves
// unassigned and control bytes other than newline and tab are dropped.
std::string Windows1252ToUtf8(std::string_view text);

// File names: the game names files in the code page, the disk in UTF-8. Every
// byte has its character here (the five unassigned bytes and the control
// bytes their own code points), so a name goes to disk and back unchanged.
std::string FileNameToUtf8(std::string_view name);
// False, the name empty, for a name on disk that is not well-formed UTF-8 or
// holds a character the code page lacks: the game cannot name that file.
bool FileNameFromUtf8(std::string_view utf8, std::string& name);
