#pragma once
// The token of the data-script language: a token id and the word's text. The
// fixed ids of the structure and value tokens are here; the keyword ids are in
// persistence/keywords.h, which only code that switches on keywords includes.

#include <cstdint>
#include <string>
#include <string_view>

class CFixedPoint;
class CFixedPoint64;

// Ids of the tokens that are not keywords. Id 11 is the keyword "id"; ids 21 to
// 2157 are the other static keywords of the fixed list and those appended
// after it (2158 on), and dynamic keywords follow the last static one.
enum ETokenType : int
{
    TOKEN_NO_TOKEN = 0,      // a lexer's current token before its first read
    TOKEN_EQUALS = 1,        // "="
    TOKEN_QUOTE = 2,         // never returned by the text lexer; quoted texts are strings
    TOKEN_OPEN_BRACE = 3,    // "{"
    TOKEN_CLOSE_BRACE = 4,   // "}"
    TOKEN_OPEN_PAREN = 5,    // "("
    TOKEN_CLOSE_PAREN = 6,   // ")"
    TOKEN_UNUSED_7 = 7,
    TOKEN_COMMA = 8,         // ","
    TOKEN_COMMENT = 9,       // "#", inside the text lexer only
    TOKEN_UNUSED_10 = 10,
    TOKEN_FIRST_KEYWORD = 11,
    TOKEN_NUMBER = 12,       // integer, decimal, date, or any word starting with a digit or "-"
    TOKEN_DECIMAL = 13,      // written by writers; a 32-bit float in the binary form
    TOKEN_BOOL = 14,         // "yes" or "no", written by writers
    TOKEN_STRING = 15,       // quoted text, or a bare word that is neither keyword nor number
    TOKEN_NEWLINE = 16,      // writers only
    TOKEN_TAB = 17,          // writers only
    TOKEN_SPACE = 18,        // writers only
    TOKEN_END_OF_INPUT = 19,
    TOKEN_UNSIGNED = 20,     // writers and the binary form; the binary lexer gives it as 12
    TOKEN_FIXED_POINT64 = 399, // the keyword "long_float", which also tags CFixedPoint64 values
    TOKEN_LAST_STATIC_KEYWORD = 2302,
    TOKEN_FIRST_DYNAMIC_KEYWORD = 2303,
};

class CToken
{
public:
    // At most this many characters of a text are kept; longer texts are cut.
    static constexpr int MAX_TEXT_LENGTH = 255;

    // Only the text's own characters and its terminator are ever written or
    // read: readers hold several tokens and are made for every command
    // packet, so the room behind them is left as it is.
    CToken() { m_Text[0] = '\0'; }
    CToken(std::string_view text, int type) { Set(type, text); }
    CToken(const char* text, int type) { Set(type, text != nullptr ? std::string_view(text) : std::string_view()); }
    // A string token (15).
    explicit CToken(std::string_view text) { Set(TOKEN_STRING, text); }
    explicit CToken(const std::string& text) { Set(TOKEN_STRING, text); }
    explicit CToken(const char* text) : CToken(text, TOKEN_STRING) {}

    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    bool Is(int type) const { return m_Type == type; }

    // Zero-terminated.
    const char* GetText() const { return m_Text; }
    std::string_view GetTextView() const { return std::string_view(m_Text, m_Length); }
    std::string GetString() const { return std::string(m_Text, m_Length); }
    int GetLength() const { return m_Length; }
    void SetText(std::string_view text);
    void Set(int type, std::string_view text)
    {
        m_Type = type;
        SetText(text);
    }
    // Type 0 and the empty text.
    void Clear()
    {
        m_Type = TOKEN_NO_TOKEN;
        m_Length = 0;
        m_Text[0] = '\0';
    }

    // The C library's decimal reading (white space, sign, digits; 0 when there
    // are none), saturating at the ends of the 32-bit range.
    int GetInt() const;
    // The text as thousandths: the whole part, then up to three decimals after
    // the first "." (12.5 gives 12500, -0.5 gives -500). Never fails; values
    // beyond the range saturate at its ends.
    CFixedPoint GetFixedPoint() const;
    // Type 13 and the value with three decimals: 1.500, -0.500, 0.007.
    void SetFixedPoint(CFixedPoint value);
    // The strict reading used for values in data: the whole part is read as a
    // C integer literal ("0x" hexadecimal, a leading "0" octal), the decimals as
    // above. False, leaving value unchanged, when no whole part can be read or
    // the number does not fit. On success the text after the "." is rewritten
    // to exactly three decimals.
    bool ParseFixedPoint(CFixedPoint& value);
    // False, leaving value unchanged, when the text does not begin with a number.
    bool GetFloat(float& value) const;
    // "yes" and "no" in any case; false, leaving value unchanged, for any other text.
    bool GetBool(bool& value) const;
    // The text as a value with 15 fraction bits, the fraction rounded to nearest:
    // 1.5 gives raw 49152, -0.25 gives raw -8192.
    CFixedPoint64 GetFixedPoint64() const;

private:
    int32_t m_Type = TOKEN_NO_TOKEN;
    int32_t m_Length = 0;
    char m_Text[MAX_TEXT_LENGTH + 1];
};
