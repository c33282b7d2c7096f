/*
 * Turns arbitrary input into a tree and tests that the tree survives being written and read again.
 * Read builds a lexer and a reader over the bytes and fills a root CNode, which creates a child
 * node for each block it accepts and so recurses through the reader. Write goes the other way,
 * walking the kept members into a byte buffer. CheckRoundTrips joins the two and aborts the
 * process on the first difference. Reading and writing must agree on the kind of each member,
 * which rests on the key text alone.
 */
#pragma once
// The object the fuzz targets read into: a tree of members whose kind of value
// is chosen from the key's text, so that every typed read is exercised. What
// was read without error is written back in a canonical form; reading that
// form again must give the same form (text), whichever form (text or binary)
// it travelled in.

#include "maths/fixed_point.h"
#include "persistence/binary_lexer.h"
#include "persistence/id.h"
#include "persistence/keywords.h"
#include "persistence/persistent.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "persistence/writer.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace fuzz
{
// Deeper blocks are skipped, so that hostile nesting cannot exhaust the stack.
constexpr int MAX_DEPTH = 500;

class CNode : public CPersistent
{
public:
    explicit CNode(int depth = 0) : m_Depth(depth) {}

    // KindOf maps a hash onto these values, so adding, removing or reordering one changes the kind
    // that existing keys select. KIND_COUNT must stay last, as it is the modulus.
    enum EKind
    {
        KIND_INT,
        KIND_STRING,
        KIND_FIXED,
        KIND_BOOL,
        KIND_BLOCK,
        KIND_ID,
        KIND_POINT,
        KIND_UNSIGNED,
        KIND_FIXED64,
        KIND_OTHER,
        KIND_COUNT,
    };

    // Only the fields that belong to m_Kind are filled; the others keep their defaults. A point
    // uses m_Int for x and m_Second for y.
    struct SMember
    {
        std::string m_Key;
        EKind m_Kind;
        int m_Int = 0;
        int m_Second = 0;
        std::uint32_t m_Unsigned = 0;
        std::string m_Text;
        CFixedPoint m_Fixed;
        CFixedPoint64 m_Fixed64;
        bool m_Bool = false;
        CID m_Id;
        std::unique_ptr<CNode> m_Child;
    };

    // The same key gives the same kind on every read, which the round trip depends on. For
    // example, "a" is 97, and 97 % 10 gives KIND_UNSIGNED; "ab" is 97 * 31 + 98 = 3105, which
    // gives KIND_ID. An empty key gives KIND_INT, and long keys wrap harmlessly in unsigned
    // arithmetic.
    static EKind KindOf(std::string_view key)
    {
        unsigned hash = 0;
        for (const char c : key)
            hash = hash * 31 + static_cast<unsigned char>(c);
        return static_cast<EKind>(hash % KIND_COUNT);
    }

    // False is returned only for a block that is too deep. A typed read that fails still returns
    // true, and its member is dropped.
    bool ReadMember(CReader& reader, int) override
    {
        SMember member;
        member.m_Key = std::string(reader.GetKeyText());
        member.m_Kind = KindOf(member.m_Key);
        bool good = false;
        switch (member.m_Kind)
        {
        case KIND_INT: good = reader.ReadInt(member.m_Int); break;
        case KIND_STRING: good = reader.ReadString(member.m_Text, true); break;
        case KIND_FIXED: good = reader.ReadFixedPoint(member.m_Fixed); break;
        case KIND_BOOL: good = reader.ReadBool(member.m_Bool); break;
        case KIND_UNSIGNED: good = reader.ReadUnsigned(member.m_Unsigned); break;
        case KIND_FIXED64: good = reader.ReadFixedPoint64(member.m_Fixed64); break;
        case KIND_BLOCK:
            // The root has depth 0, so the deepest node that can exist has depth 500; its own
            // blocks are refused before a child is allocated.
            if (m_Depth >= MAX_DEPTH)
                return false;
            member.m_Child = std::make_unique<CNode>(m_Depth + 1);
            good = reader.ReadBlock(*member.m_Child);
            break;
        case KIND_ID: good = reader.ReadId(member.m_Id); break;
        case KIND_POINT: good = reader.ReadPoint(member.m_Int, member.m_Second); break;
        default:
        {
            // Reads that are exercised but not kept.
            float values[4];
            float three[3];
            CByteBuffer buffer;
            std::uint16_t word = 0;
            std::uint8_t digit = 0;
            // The key's length picks the read: "c" hashes to 99, so KIND_OTHER, and its length of
            // 1 selects ReadVector4.
            switch (member.m_Key.size() % 6)
            {
            case 0: reader.ReadVector3(three); break;
            case 1: reader.ReadVector4(values); break;
            case 2: reader.ReadByteBuffer(buffer); break;
            case 3: reader.ReadPointFloat(values[0], values[1]); break;
            case 4: reader.ReadUShort(word); break;
            default: reader.ReadDigit(digit); break;
            }
            reader.SkipValue();
            return true;
        }
        }
        // Dropping failed reads keeps half-read values out of the canonical form. A kept
        // KIND_BLOCK member therefore always has a child, which WriteMembers dereferences without
        // a check.
        if (good)
            m_Members.push_back(std::move(member));
        return true;
    }

    void WriteMembers(CWriter& writer) const override
    {
        for (const SMember& member : m_Members)
        {
            switch (member.m_Kind)
            {
            case KIND_INT:
                writer.WriteMemberNameText(member.m_Key);
                writer.WriteToken(CToken(std::to_string(member.m_Int), TOKEN_NUMBER));
                writer.WriteNewline();
                break;
            case KIND_STRING:
                writer.WriteMemberNameText(member.m_Key);
                writer.WriteString(member.m_Text);
                break;
            case KIND_FIXED: writer.WriteFixedPointMember(member.m_Fixed, member.m_Key); break;
            case KIND_BOOL: writer.WriteTokenMemberNamed(member.m_Key, member.m_Bool ? TOKEN_yes : TOKEN_no); break;
            case KIND_UNSIGNED:
                writer.WriteMemberNameText(member.m_Key);
                writer.WriteToken(CToken(std::to_string(member.m_Unsigned), TOKEN_UNSIGNED));
                writer.WriteNewline();
                break;
            case KIND_FIXED64:
                writer.WriteMemberNameText(member.m_Key);
                // The raw integer is written, so no decimal fraction has to be formatted.
                writer.WriteToken(CToken(std::to_string(member.m_Fixed64.GetRaw()), TOKEN_FIXED_POINT64));
                writer.WriteNewline();
                break;
            case KIND_BLOCK: writer.WriteMember(member.m_Key, *member.m_Child); break;
            case KIND_ID:
                writer.WriteMemberNameText(member.m_Key);
                writer.WriteId(member.m_Id);
                break;
            case KIND_POINT:
                writer.WriteMemberNameText(member.m_Key);
                writer.BeginBlock();
                writer.WriteInt(TOKEN_x, member.m_Int);
                writer.WriteInt(TOKEN_y, member.m_Second);
                writer.EndBlock();
                break;
            default: break;
            }
        }
    }

private:
    int m_Depth;
    // Kept in reading order with repeated keys included, so the output has a stable order.
    std::vector<SMember> m_Members;
};

// Calls WriteMembers directly, so the root's members stand at the top level without a key. The
// inner scope destroys the writer and the stream before the buffer is copied out.
inline std::string Write(const CPersistent& object, int mode)
{
    CByteBuffer buffer;
    {
        CMemoryStream stream(&buffer, mode, false, true);
        CWriter writer(&stream, false);
        object.WriteMembers(writer);
    }
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}

// The buffer is a heap copy of the bytes. Any mode other than TYPE_BINARY gets the text lexer.
inline CLexer* MakeLexer(const std::string& bytes, int mode)
{
    auto* stream = new CMemoryStream(new CByteBuffer(bytes.data(), bytes.size()), mode, true);
    if (mode == CStream::TYPE_BINARY)
        return new CBinaryLexer(stream, true);
    return new CTextLexer(stream, true);
}

// Errors are not reported: the caller gets a node holding whatever members were kept, possibly
// none.
inline std::unique_ptr<CNode> Read(const std::string& bytes, int mode)
{
    auto node = std::make_unique<CNode>();
    CReader reader(CReader::UNNAMED_SESSION, MakeLexer(bytes, mode));
    node->Read(reader);
    return node;
}

// The canonical text of what was read must come back unchanged through a
// text and through a binary round trip.
inline void CheckRoundTrips(const CNode& node)
{
    const std::string text = Write(node, CStream::TYPE_TEXT);
    if (Write(*Read(text, CStream::TYPE_TEXT), CStream::TYPE_TEXT) != text)
        std::abort();
    // The reread binary is compared as text, so a value lost in binary shows up against the same
    // reference; the binary bytes themselves are not compared.
    const std::string binary = Write(node, CStream::TYPE_BINARY);
    if (Write(*Read(binary, CStream::TYPE_BINARY), CStream::TYPE_TEXT) != text)
        std::abort();
}
} // namespace fuzz
