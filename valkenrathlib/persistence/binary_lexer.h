#pragma once
// The binary lexer: the binary token form, in which copies of the game send
// each other persistent objects, read back as the same tokens the text lexer
// gives, so that every ReadMember works on either form.
//
// The input comes from other machines and is not trusted: every value is
// bounds-checked, and a value cut short, a yes/no byte other than 0 or 1, a
// decimal value that is no finite number or an id that no writer makes marks
// the input as failed (HasFailed) and ends it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/lexer.h"

class CMemoryStream;

class CBinaryLexer final : public CLexer
{
public:
    // Reads the stream from its position with CStream::Read, so the stream's
    // position follows the tokens read. While the lexer lives, it alone reads
    // the stream.
    CBinaryLexer(CStream* stream, bool ownsStream);
    // Leaves the stream's current character as reading it byte by byte would.
    ~CBinaryLexer() override;

    bool NextToken() override;
    bool IsBinary() const override { return true; }
    // Over a memory stream: a "=" id next in place.
    bool TakeEquals() override;

private:
    // The common tokens of a memory stream, read in place in one step; false,
    // taking nothing, for any other token, which ReadToken then reads.
    bool TakeInPlace();
    // Takes the id at bytes and count bytes in all.
    void TakeIdThenBytes(const unsigned char* bytes, size_t count);
    // An id with a newline byte, or after one, counted by the stream.
    void CountId(const unsigned char* bytes);
    // Hands the last id's character to the stream before it is read otherwise.
    void SettleCurrentChar();
    // Points the in-place cursor at the stream's position (none without a
    // memory stream, or with a character pushed back on it).
    void SyncCursor();
    // Any token the in-place path leaves, through the stream's reads.
    bool ReadToken();
    bool ReadTokenFromStream();
    bool ReadExact(void* target, size_t count);
    // The bytes of a value: in place from a memory stream, else read into
    // scratch; null when the input ends first.
    const unsigned char* TakeValue(unsigned char* scratch, size_t count);
    bool Fail(int id);
    // Keeps the text of a keyword added at run time for the in-place path.
    void KeepDynamicText(int id, std::string_view text);
    // The text of the current number, made when it is asked for.
    std::string_view MakeText() const override;

    // Set when the stream is a memory stream, whose bytes are read in place.
    CMemoryStream* m_Memory;
    // The memory stream's bytes from its position on, as the lexer takes
    // them; the stream's position is set at every token taken.
    const unsigned char* m_Cursor = nullptr;
    const unsigned char* m_Limit = nullptr;
    const unsigned char* m_Base = nullptr;
    // The ids taken in place tell the stream only of their newlines: an id
    // with a newline byte, or the one after it, is counted as GetChar would
    // count it, the others leave the stream's line and character as they
    // were. The stream's current character as GetChar would have left it is
    // kept here, and handed to the stream when it is read otherwise.
    int m_CurrentChar = 0;
    std::string m_Scratch;
    // The texts of the keywords added at run time, by id from the first of
    // them, kept as the first read of each finds them: the keyword table
    // keeps them in place while it lives, and the ids already read are then
    // taken in place without asking the table under its lock. A view with no
    // data is an id not read yet.
    std::vector<std::string_view> m_DynamicTexts;
    // The current number, decimal or 64-bit value as it was read, and its
    // form; its text is made in m_Number when it is asked for.
    enum ENumberForm : unsigned char
    {
        FORM_INT32,
        FORM_UNSIGNED32,
        FORM_FLOAT,
        FORM_INT64,
    };
    std::uint64_t m_NumberBits = 0;
    ENumberForm m_NumberForm = FORM_INT32;
    mutable char m_Number[48] = {};
};
