#pragma once
// Free helpers on 8-bit strings used across the game: numbers to text, cutting,
// searching, splitting, in-place rewriting, Windows-1252 letter case and accent
// folding, and narrowing of wide text. Positions are 0-based and a search that
// finds nothing answers -1. Bytes above 127 are Windows-1252 characters.

#include <string>
#include <string_view>
#include <vector>

// Numbers to text, always in the C locale's form.
std::string IntToString(int value);
std::string FloatToString3(float value);
// precision picks "%.0f" .. "%.6f"; an index outside 0..6 is clamped into it.
std::string FloatToString(float value, int precision);
std::string DoubleToString(double value, int precision);
std::string CharToString(char c);
// atoi's reading (white space, sign, digits); a value beyond the 32-bit range
// saturates at INT_MIN or INT_MAX.
int StringToInt(const std::string& text);

// The characters from begin up to but not including min(end, size). A begin
// below 0 counts as 0; a begin beyond the size, or an end at or before the
// begin, gives the empty string.
std::string SubString(int begin, const std::string& text, int end);
// Without leading and trailing newlines, tabs, carriage returns and blanks.
std::string TrimWhiteSpace(const std::string& text);
// The last occurrence of c among the first end characters (all of them when
// end < 0 or end exceeds the size).
int FindLastOf(const std::string& text, char c, int end);
// The last occurrence of c at or before position (the last character when
// position is beyond it).
int FindLastAtOrBefore(const std::string& text, char c, int position);
// The first position at or after start where the separator stands outside
// every nested part; openers and closers list the characters that open and
// close one (a character in both, such as a quote, toggles).
int FindOutsideNesting(int start, const std::string& text, char separator, std::string_view openers,
                       std::string_view closers);

// Pieces between separators; an empty text gives one empty piece.
std::vector<std::string> SplitString(const std::string& text, char separator);
// Pieces between the "~" characters that stand outside every nested part.
std::vector<std::string> SplitOutsideNesting(const std::string& text, std::string_view openers,
                                             std::string_view closers);

// In place; true when the pattern occurred. An empty pattern never occurs.
bool ReplaceFirst(const std::string& pattern, std::string& text, const std::string& replacement);
// In place; the search resumes behind each inserted replacement, so a
// replacement containing the pattern is not replaced again. A null or empty
// pattern changes nothing; a null replacement counts as empty.
void ReplaceAll(const char* pattern, std::string& text, const char* replacement);
void BackslashToSlash(std::string& text);
// Raises the first character when it is a to z.
void CapitaliseFirst(std::string& text);
// Every accented Windows-1252 letter becomes its plain ASCII letter.
void FoldAccents(std::string& text);

// The C locale's lowering: A to Z become a to z, every other byte stays.
constexpr char AsciiToLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Windows-1252 letter case, as the operating system lowers and raises ANSI
// text: ASCII letters, the accented capitals and small letters 0xC0-0xFE
// (not 0xD7 and 0xF7), and the pairs 0x8A/0x9A, 0x8C/0x9C, 0x8E/0x9E and
// 0x9F/0xFF. 0xDF and 0xB5 have no capital and stay.
char AnsiToLower(char c);
char AnsiToUpper(char c);
void AnsiLowerCase(std::string& text);
void AnsiUpperCase(std::string& text);

// Wide to Windows-1252 text. Characters 1 to 255 keep their value, the
// characters that Windows-1252 places at 0x80-0x9F (the euro sign, the curly
// quotes, ...) become those bytes, any other character becomes "?". The text
// ends at the first zero character.
std::string WideToNarrow(const std::wstring& text);
// The same for the first count characters (none when count < 0 or text is null).
std::string WideToNarrow(const wchar_t* text, int count);
// Each character of the zero-terminated text cut to its low byte, without any
// table; a null text gives the empty string.
std::string WideToNarrowLowByte(const wchar_t* text);
