#pragma once
// The reader every data class reads itself from: it splits the tokens of a
// lexer (text or binary form) into members key = value, gives typed reads of
// the current value, and collects reading errors with their line and token so
// that a file with errors is logged and read on instead of failing.
//
// A class reads its members in ReadMember (see persistence/persistent.h):
//
//     case TOKEN_cost: reader.ReadFixedPoint(m_Cost); return true;
//
// Every typed read answers whether it succeeded; on failure it records
// "Malformed" with the token and the line and the target keeps its value. A
// value that opens a block where a single value was expected is reported and
// its whole block skipped, so reading stays in step. The value-returning forms
// (int ReadInt()) give 0, false or the empty text on failure.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/token.h"

class CByteBuffer;
class CFactory;
class CFixedPoint;
class CFixedPoint64;
class CID;
class CLexer;
class CPersistent;

class CReader
{
public:
    // The name most loaders give whatever their input.
    static constexpr const char* UNNAMED_SESSION = "UNNAMED_SESSION";
    // The text a string read with a newline where none is allowed gives.
    static constexpr const char* UNREADABLE_STRING = "Unreadable String";

    struct SError
    {
        const char* m_Message;  // "Unexpected" or "Malformed"
        int m_Line;
        std::string m_Token;
    };

    CReader(std::string inputName, CLexer* lexer, bool ownsLexer = true);
    CReader(const CReader&) = delete;
    CReader& operator=(const CReader&) = delete;
    ~CReader();

    CLexer& GetLexer() const { return *m_Lexer; }
    bool IsBinary() const { return m_Binary; }
    const std::string& GetInputName() const { return m_InputName; }
    // The path and the current line of the lexer's input, for messages.
    const std::string& GetPath() const;
    int GetLine() const;

    // The current member: its key, "=" and the first token of its value ("{"
    // for a block). The ids and the text views are the cheap way to them; the
    // texts hold the whole text even where it is longer than a token keeps.
    int GetKey() const { return m_KeyType; }
    std::string_view GetKeyText() const { return m_KeyText; }
    int GetValueType() const { return m_ValueType; }
    std::string_view GetValueText() const { return ValueText(); }
    const CToken& GetKeyToken() const;
    const CToken& GetOperatorToken() const { return m_OperatorToken; }
    const CToken& GetValueToken() const;
    // Whether the current member's value is a block whose "{" was read and
    // whose contents are not: true after key = { and key {.
    bool IsValueBlock() const { return m_ValueOpensBlock; }

    // Moving through the input.
    // The id of the next token without taking it; end of input gives 19.
    int Peek();
    // Takes the next token (the peeked one, when there is one); false at the
    // end of the input. The token is the lexer's current token.
    bool Take();
    // Reads the next member: its key, and when "=" follows, the "=" and the
    // first token of the value. False at the end of the input (key = value at
    // the very end still delivers the value). A key directly followed by "{",
    // and a lone "{" in place of a key, leave the reader inside that block. A
    // "}" is never taken as a value: it stays to close the block.
    bool NextMember();
    // The loop of a block's reader in one step: NextMember when the next
    // token neither closes the block nor is the end of the input; else false,
    // and that token stays to be taken (as Peek leaves it).
    bool NextMemberOfBlock();
    // Skips the current member's value, a block with all its nested blocks.
    void SkipValue();
    // Skips the current member's block to its closing "}": false when the value
    // is no block or the input ends first.
    bool SkipBlock();
    // Lets the object read the current member's block (CPersistent::Read).
    // Reports "Malformed" and reads nothing when the value is no block.
    bool ReadBlock(CPersistent& object);
    // NextMember, then the factory makes an object for the key; when it does,
    // out holds it (the caller owns it) and it reads its block. False when no
    // object was made; at the end of the input that is all, nothing reported.
    bool ReadObject(CFactory& factory, CPersistent*& out);

    // Typed reads of the current value.
    bool ReadBool(bool& value);                 // yes or no in any case
    bool ReadInt(int& value);                   // C integer literal: 0x hexadecimal, leading 0 octal
    bool ReadUnsigned(std::uint32_t& value);
    bool ReadUShort(std::uint16_t& value);      // the low 16 bits; 0 on failure
    bool ReadDigit(std::uint8_t& value);        // the first character as a digit
    bool ReadFloat(float& value);
    bool ReadFixedPoint(CFixedPoint& value);    // 1.5 in text, the raw thousandths in binary
    bool ReadFixedPoint64(CFixedPoint64& value);
    // Fails, setting "Unreadable String", on a text holding a newline unless
    // newlines are allowed.
    bool ReadString(std::string& value, bool newlinesAllowed = false);
    bool ReadId(CID& id);                       // the block { id = .. type = .. }
    bool ReadPoint(int& x, int& y);             // the block { x = .. y = .. }
    bool ReadPointFloat(float& x, float& y);
    bool ReadPointFixed(CFixedPoint& x, CFixedPoint& y);
    bool ReadVector3(float (&values)[3]);       // the block { a b c }
    bool ReadVector4(float (&values)[4]);
    // Appends the bytes of a block of Base64 text pieces.
    bool ReadByteBuffer(CByteBuffer& buffer);

    bool ReadBool();
    int ReadInt();
    std::uint32_t ReadUnsigned();
    float ReadFloat();
    CFixedPoint ReadFixedPoint();
    CFixedPoint64 ReadFixedPoint64();
    std::string ReadString(bool newlinesAllowed = false);

    // Errors.
    // Records the current key as "Unexpected" and skips its value.
    void ReportUnexpected();
    // Records the lexer's current token as "Malformed"; always false.
    bool ReportMalformed();
    // Records a token read earlier as "Malformed", at the current line; always false.
    bool ReportMalformed(std::string_view token);
    // Every record as "<message> token: <token>, near line: <line>" and a newline.
    std::string GetErrorText() const;
    static std::string FormatErrors(const SError* first, const SError* last);
    // Empties the list of records not yet logged; every record stays in the
    // reader's history, which HasErrors answers.
    void ClearErrors() { m_Errors.clear(); }
    int GetErrorCount() const { return static_cast<int>(m_Errors.size()); }
    const std::vector<SError>& GetErrors() const { return m_Errors; }
    // Every record since the reader was made, cleared or not: after reading a
    // save or a message, this tells whether anything went wrong.
    const std::vector<SError>& GetAllErrors() const { return m_AllErrors; }
    bool HasErrors() const { return !m_AllErrors.empty(); }

    // A point in the error records, so that a part of the input that is
    // dropped on its own (one entry of a list) takes its errors with it.
    struct SErrorMark
    {
        std::size_t m_AllErrors = 0;
    };
    SErrorMark MarkErrors() const { return {m_AllErrors.size()}; }
    bool HasErrorsSince(const SErrorMark& mark) const { return m_AllErrors.size() > mark.m_AllErrors; }
    // The records since the mark, as GetErrorText gives them.
    std::string GetErrorTextSince(const SErrorMark& mark) const;
    // Forgets every record made since the mark, in the list and the history.
    void RewindErrors(const SErrorMark& mark);

private:
    // Keeps the lexer's current text for as long as the member is current.
    void Capture(std::string_view& view, std::string& storage) const;
    // The same for the value; a whole number of the binary form is kept as
    // its value, and its text made only when it is asked for.
    void CaptureValue();
    std::string_view ValueText() const
    {
        if (m_ValueTextPending) [[unlikely]]
            MakeValueText();
        return m_ValueText;
    }
    void MakeValueText() const;
    // The value as "%u" reads it.
    bool ParseUnsignedValue(std::uint32_t& value) const;
    // The value as a whole number of the binary form within [low, high].
    bool GetWholeValue(std::int64_t low, std::int64_t high, std::int64_t& value) const
    {
        if (!m_ValueIsWhole || m_ValueWhole < low || m_ValueWhole > high)
            return false;
        value = m_ValueWhole;
        return true;
    }
    void AddError(const char* message, std::string_view token);
    // NextMember after its key was taken.
    bool ReadMemberAfterKey();
    // Takes tokens until the "}" that closes depth open blocks.
    bool SkipOpenBlocks(int depth);
    // For reads of a single value: a block in its place is reported and skipped.
    bool AcceptScalar();
    // Walks "{", the expected ids and "}" of a fixed block; a slot of
    // TOKEN_NUMBER takes a number (12) or decimal (13) token and keeps its text.
    bool ReadFixedBlock(const int* pattern, int count, std::string* numbers);

    std::string m_InputName;
    CLexer* m_Lexer;
    bool m_OwnsLexer;
    bool m_Binary;
    // The key and the value as ids and texts; the texts point into the lexer's
    // input where that lives as long as the lexer, and into the storage here
    // otherwise. The CToken forms are made when asked for.
    int m_KeyType = TOKEN_NO_TOKEN;
    std::string_view m_KeyText{""};
    std::string m_KeyStorage;
    int m_ValueType = TOKEN_NO_TOKEN;
    mutable std::string_view m_ValueText{""};
    mutable std::string m_ValueStorage;
    bool m_ValueIsWhole = false;
    mutable bool m_ValueTextPending = false;
    std::int64_t m_ValueWhole = 0;
    mutable CToken m_KeyToken;
    mutable CToken m_ValueToken;
    mutable bool m_KeyTokenStale = false;
    mutable bool m_ValueTokenStale = false;
    CToken m_OperatorToken;
    bool m_ValueOpensBlock = false;
    bool m_LexerFailureReported = false;
    std::vector<SError> m_Errors;
    std::vector<SError> m_AllErrors;
};
