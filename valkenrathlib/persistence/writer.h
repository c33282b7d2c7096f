#pragma once
// The writer every data class writes itself to: saved games, the settings
// file, caches, and commands sent over the network. Text form: key=value
// members with tab indentation, read back by the text lexer; binary form
// (when the sink is a binary stream): token ids with typed values, read back
// by the binary lexer.
//
// Texts survive a save and reload whatever they hold: a string value is
// written between double quotes with each double quote inside it doubled, and
// a key given as a text is written as a bare word when it is one (letters,
// digits and the like, no blanks or delimiters) and quoted otherwise. Texts of
// any length are written whole in the text form; the binary form carries up
// to 65,535 bytes of a text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CByteBuffer;
class CFixedPoint;
class CFixedPoint64;
class CID;
class CMemoryStream;
class CPersistent;
class CStream;
class CToken;
class CWriteFileStream;

class CWriter
{
public:
    // A writer over a file of the write folder, text form, depth 1. The file
    // is written to a temporary file and replaces the old one on Close (or on
    // destruction, unless an exception is leaving the scope). Throws
    // CFileException when the file cannot be opened.
    explicit CWriter(const std::string& path);
    // A writer over a caller's stream, depth 0, binary exactly when the stream
    // is binary (CStream::TYPE_BINARY). Each operation reaches the stream
    // before it returns.
    CWriter(CStream* sink, bool ownsSink);
    CWriter(const CWriter&) = delete;
    CWriter& operator=(const CWriter&) = delete;
    ~CWriter();

    // Writes out what is buffered and, for a writer over a path, replaces the
    // old file with the new one. False when anything failed; a writer over a
    // path then leaves the old file as it was. Nothing may be written after it.
    bool Close();

    bool IsBinary() const { return m_Binary; }
    int GetDepth() const { return m_Depth; }
    CStream* GetSink() const { return m_Sink; }

    // Primitives.
    // One token: in text its text as it is (a 64-bit fixed-point token, id
    // 399, as a decimal with five places; a yes/no token always as yes or no),
    // in binary its id and value.
    void WriteToken(const CToken& token);
    // The token with this id and the text the keyword table gives it.
    void WriteToken(int id);
    void WriteNewline();
    void WriteIndent(int count);
    // The indentation of the depth, the key and "=". In binary the key
    // long_float (whose id tags 64-bit values) is refused with a logged
    // error and written as a text, which the reader reports as unexpected.
    void WriteMemberName(int key);
    // The same with a key given as a text.
    void WriteMemberNameText(std::string_view key);
    // A newline, the indentation, "{" and a newline; one level deeper.
    void BeginBlock();
    // One level up, the indentation, "}" and a newline.
    void EndBlock();

    // Members; each ends with a newline.
    void WriteInt(int key, int value);
    void WriteUnsigned(int key, std::uint32_t value);
    void WriteBool(int key, bool value);
    // 1.500 in text; the raw thousandths as a number in binary.
    void WriteFixedPoint(CFixedPoint value, int key);
    void WriteFixedPointMember(CFixedPoint value, std::string_view key);
    // key=value with a key given as a text, for keys the data names.
    void WriteIntMemberNamed(std::string_view key, int value);
    void WriteUnsignedMemberNamed(std::string_view key, std::uint32_t value);
    // 1.50000 in text; the raw value as a 64-bit fixed-point token in binary.
    void WriteFixedPoint64(CFixedPoint64 value, int key);
    // key=keyword, for example type=infantry.
    void WriteTokenMember(int key, int value);
    void WriteTokenMemberNamed(std::string_view key, int value);
    void WriteStringMember(int key, std::string_view text);
    // The value alone: a quoted text (a string token in binary), then a newline.
    void WriteString(std::string_view text);
    // "key"="value" without indentation.
    void WriteQuotedPair(std::string_view key, std::string_view value);
    void WriteMember(std::string_view key, const CPersistent& object);
    void WriteObjectMember(int key, const CPersistent& object);
    // The value of an identity member: { id=.. type=.. }. The caller writes the key.
    void WriteId(const CID& id);
    // size={ x=.. y=.. }
    void WriteSize(int x, int y);
    // unit={ x=.. y=.. } with decimal values.
    void WriteUnitPosition(float x, float y);
    // key={ x=.. y=.. } with fixed-point values.
    void WritePointFixed(int key, CFixedPoint x, CFixedPoint y);
    // key={ Base64 pieces of 254 characters }: quoted, one a line, in text;
    // string tokens one after another in binary.
    void WriteByteBuffer(int key, const CByteBuffer& buffer);

private:
    // Room for count more bytes of output; answers where they go.
    char* Reserve(size_t count)
    {
        if (m_Capacity - m_Size < count) [[unlikely]]
            Grow(count);
        return m_Out.get() + m_Size;
    }
    void Grow(size_t count);
    void Emit(char c)
    {
        *Reserve(1) = c;
        ++m_Size;
    }
    void Emit(std::string_view text);
    void EmitTabs(int count);
    void EmitIndentation();
    // Quick operations (see writer.cpp). Where one starts: the output's end,
    // or null when the operation must go the general way.
    char* QuickStart();
    // The output ends at end, where the last piece put ended.
    void SetEnd(const char* end);
    char* PutIndentation(char* out) const;
    char* PutMemberName(char* out, std::string_view key) const;
    // A key of at most MAX_QUICK_KEYWORD bytes, not TOKEN_FIXED_POINT64.
    char* PutKey(char* out, int key) const;
    // A member's key and "=" from the output's end, with the indentation in
    // text; null when the operation must go the general way.
    char* QuickMemberName(int key);
    char* PutBeginBlock(char* out);
    char* PutEndBlock(char* out);
    // A member's value in the writer's form; in text, with the newline that
    // ends the member.
    char* PutIntValue(char* out, int value) const;
    char* PutUnsignedValue(char* out, std::uint32_t value) const;
    char* PutBoolValue(char* out, bool value) const;
    char* PutFixedPointValue(char* out, CFixedPoint value) const;
    // A keyword that IsQuickKeywordValue (writer.cpp) takes.
    char* PutKeywordValue(char* out, int id) const;
    // A short text without double quotes.
    char* PutStringValue(char* out, std::string_view text) const;
    // The operations without their EndOperation, for the operations made of them.
    void EmitToken(const CToken& token);
    void EmitTokenId(int id);
    void EmitNewline();
    void EmitMemberName(int key);
    void EmitMemberNameText(std::string_view key);
    void EmitBeginBlock();
    void EmitEndBlock();
    void EmitUnsignedMember(int key, std::uint32_t value);
    void EmitUnsignedValue(std::uint32_t value);
    void EmitFixedPointMember(CFixedPoint value, int key);
    void EmitId(int id);
    void EmitInt32(std::int32_t value);
    void EmitUnsigned32(std::uint32_t value);
    void EmitInt64(std::int64_t value);
    // A string token: the quoted, escaped text in text form.
    void EmitQuoted(std::string_view text);
    // A key given as a text: bare when it reads back as one word.
    void EmitName(std::string_view text);
    void EmitBinaryString(std::string_view text);
    void EmitNumber(int value);
    // CFixedPoint's text of raw thousandths: 1.500.
    void EmitFixedPoint(std::int32_t raw);
    void EmitDecimal(std::uint64_t magnitude, bool negative);
    // The binary form's key for TOKEN_FIXED_POINT64, which goes as a text.
    void EmitFixedPoint64Key();
    // The end of every public operation: the bytes reach a caller's stream.
    void EndOperation();
    void Flush();

    CStream* m_Sink;
    CWriteFileStream* m_File = nullptr;
    bool m_OwnsSink;
    bool m_Binary;
    bool m_Closed = false;
    int m_Depth;
    int m_UncaughtExceptions;
    // A sink that is a plain memory stream is written to without the virtual
    // calls of a stream.
    CMemoryStream* m_Memory = nullptr;
    // The output not handed to the sink yet: m_Size of m_Capacity bytes.
    std::unique_ptr<char[]> m_Out;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
    // The output as a text for a text sink other than a memory stream.
    std::string m_Text;
};
