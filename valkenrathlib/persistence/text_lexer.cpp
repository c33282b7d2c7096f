// The text lexer. Data files are read into memory whole and scanned in place:
// this is the hot path of every data load, so a token's text is a view of the
// input, white space and the ends of words are found 64 bytes at a time,
// a word costs at most one keyword look-up, and newlines are counted only
// when a line is asked for.
//
// A doubled double quote inside a quoted text stands for one double quote
// ("a ""b"" c" is the text a "b" c); this is how the writer keeps quotes in
// texts, and texts without quotes read exactly as before.

#include "persistence/text_lexer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "persistence/block_masks.h"
#include "persistence/keyword_hash.h"
#include "persistence/keyword_table.h"
#include "platform/exception.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"
#include "vfs/memory_stream.h"

namespace
{
enum ECharacterClass : unsigned char
{
    CLASS_WORD,
    CLASS_SPACE,
    CLASS_COMMENT,   // "!", "#" and ";"
    CLASS_QUOTE,
    CLASS_SINGLE,    // "=", "{", "}", "(", ")" and ","
};

constexpr std::array<unsigned char, 256> MakeClasses()
{
    std::array<unsigned char, 256> classes{};
    for (int c = 0; c < 256; ++c)
        if (IsBlankByte(static_cast<unsigned char>(c)))
            classes[static_cast<size_t>(c)] = CLASS_SPACE;
    classes['!'] = CLASS_COMMENT;
    classes['#'] = CLASS_COMMENT;
    classes[';'] = CLASS_COMMENT;
    classes['"'] = CLASS_QUOTE;
    for (unsigned char c : {'=', '{', '}', '(', ')', ','})
        classes[c] = CLASS_SINGLE;
    return classes;
}

constexpr std::array<unsigned char, 256> CLASSES = MakeClasses();

// The block masks and the byte classes must tell word ends alike.
constexpr bool ClassesEndWordsAsBlocksDo()
{
    for (int c = 0; c < 256; ++c)
        if ((CLASSES[static_cast<size_t>(c)] != CLASS_WORD) != IsWordEndByte(static_cast<unsigned char>(c)))
            return false;
    return true;
}
static_assert(ClassesEndWordsAsBlocksDo());

constexpr std::array<int, 256> MakeSingleIds()
{
    std::array<int, 256> ids{};
    ids['='] = TOKEN_EQUALS;
    ids['{'] = TOKEN_OPEN_BRACE;
    ids['}'] = TOKEN_CLOSE_BRACE;
    ids['('] = TOKEN_OPEN_PAREN;
    ids[')'] = TOKEN_CLOSE_PAREN;
    ids[','] = TOKEN_COMMA;
    return ids;
}

constexpr std::array<int, 256> SINGLE_IDS = MakeSingleIds();

// The text of a single-character token, kept for the life of the program.
std::string_view SingleText(unsigned char c)
{
    static const std::array<char, 256> characters = [] {
        std::array<char, 256> result{};
        for (int i = 0; i < 256; ++i)
            result[static_cast<size_t>(i)] = static_cast<char>(i);
        return result;
    }();
    return std::string_view(&characters[c], 1);
}

// The dynamic keywords as an open-addressed hash of the lowered texts, one
// per thread, so that classifying a word that is no static keyword costs a
// hash of its first 16 bytes and one compare instead of a walk down the shared
// tree. Every answer is the tree's own (FindKeyword is asked once per keyword
// when the copy is made). Keywords are never removed, so a hit is always
// right; a miss first brings in the dynamic keywords added since, then looks
// again. A name that is a static keyword in another case is never made a
// dynamic one, so the static keywords need not be here.
using keyword_hash::KEEP;
using keyword_hash::LoadPiece;
using keyword_hash::LowerPiece;

class CKeywordCache
{
public:
    // The word's bytes may be read up to limit; pieces of 8 bytes are loaded
    // whole where they fit.
    int Find(const char* word, size_t length, const char* limit)
    {
        if (m_Count == 0 && !m_HasLongKeywords && !Synchronise())
            return TOKEN_NO_TOKEN;
        if (length > MAX_CACHED_LENGTH)
        {
            Synchronise();
            return m_HasLongKeywords ? FindKeyword(std::string_view(word, length)) : TOKEN_NO_TOKEN;
        }
        SKey key;
        key.m_Length = static_cast<uint32_t>(length);
        if (limit - word >= 16)
        {
            // Both pieces loaded whole and cut to the word, without a branch.
            uint64_t first;
            uint64_t second;
            std::memcpy(&first, word, 8);
            std::memcpy(&second, word + 8, 8);
            const size_t firstSize = length < 8 ? length : 8;
            const size_t secondSize = length < 8 ? 0 : length < 16 ? length - 8 : 8;
            key.m_First = LowerPiece(first & KEEP[firstSize]);
            key.m_Second = LowerPiece(second & KEEP[secondSize]);
        }
        else
        {
            key.m_First = LowerPiece(LoadPiece(word, length, limit));
            key.m_Second = length > 8 ? LowerPiece(LoadPiece(word + 8, length - 8, limit)) : 0;
        }
        key.m_Rest = word + 16;
        key.m_Limit = limit;
        int id = Look(key);
        if (id == TOKEN_NO_TOKEN && Synchronise())
            id = Look(key);
        return id;
    }

private:
    // Longer keywords are left to the tree.
    static constexpr size_t MAX_CACHED_LENGTH = 64;
    // The first 16 bytes lowered, and the bytes after them as they were written.
    struct SKey
    {
        uint64_t m_First;
        uint64_t m_Second;
        uint32_t m_Length;
        const char* m_Rest;
        const char* m_Limit;
    };

    struct SSlot
    {
        uint64_t m_First;
        uint64_t m_Second;
        uint32_t m_Length;
        int32_t m_Id;
        uint32_t m_Rest;  // the lowered pieces after the first two, in m_Pieces
    };

    static size_t Hash(const SKey& key)
    {
        uint64_t hash = key.m_First * 0x9E3779B97F4A7C15ull ^ key.m_Second * 0xFF51AFD7ED558CCDull ^ key.m_Length;
        hash ^= hash >> 29;
        return static_cast<size_t>(hash ^ (hash >> 17));
    }

    int Look(const SKey& key) const
    {
        for (size_t slot = Hash(key) & m_Mask;; slot = (slot + 1) & m_Mask)
        {
            const SSlot& entry = m_Slots[slot];
            if (entry.m_Id == TOKEN_NO_TOKEN)
                return TOKEN_NO_TOKEN;
            if (entry.m_First == key.m_First && entry.m_Second == key.m_Second && entry.m_Length == key.m_Length &&
                (key.m_Length <= 16 || SameRest(entry, key)))
                return entry.m_Id;
        }
    }

    bool SameRest(const SSlot& entry, const SKey& key) const
    {
        for (size_t done = 16, piece = entry.m_Rest; done < key.m_Length; done += 8, ++piece)
        {
            const char* bytes = key.m_Rest + (done - 16);
            if (LowerPiece(LoadPiece(bytes, key.m_Length - done, key.m_Limit)) != m_Pieces[piece])
                return false;
        }
        return true;
    }

    // Brings in the keywords added since the last call; true when there were any.
    bool Synchronise()
    {
        const int count = GetTokenCount();
        if (count == m_TokenCount)
            return false;
        if (m_TokenCount == 0)
            m_TokenCount = TOKEN_FIRST_DYNAMIC_KEYWORD;
        for (int id = m_TokenCount; id < count; ++id)
            Add(GetTokenTextView(id));
        m_TokenCount = count;
        return true;
    }

    void Add(std::string_view text)
    {
        if (text.size() > MAX_CACHED_LENGTH)
            m_HasLongKeywords = true;
        if (text.empty() || text.size() > MAX_CACHED_LENGTH)
            return;
        const int id = FindKeyword(text);
        if (id == TOKEN_NO_TOKEN)
            return;
        const char* const limit = text.data() + text.size();
        SKey key;
        key.m_Length = static_cast<uint32_t>(text.size());
        key.m_First = LowerPiece(LoadPiece(text.data(), text.size(), limit));
        key.m_Second = text.size() > 8 ? LowerPiece(LoadPiece(text.data() + 8, text.size() - 8, limit)) : 0;
        key.m_Rest = text.data() + 16;
        key.m_Limit = limit;
        // The same text in another case is the same keyword.
        if (Look(key) != TOKEN_NO_TOKEN)
            return;
        if ((m_Count + 1) * 2 > m_Slots.size())
            Grow();
        size_t slot = Hash(key) & m_Mask;
        while (m_Slots[slot].m_Id != TOKEN_NO_TOKEN)
            slot = (slot + 1) & m_Mask;
        m_Slots[slot] = SSlot{key.m_First, key.m_Second, key.m_Length, id, static_cast<uint32_t>(m_Pieces.size())};
        for (size_t done = 16; done < text.size(); done += 8)
            m_Pieces.push_back(LowerPiece(LoadPiece(text.data() + done, text.size() - done, limit)));
        ++m_Count;
    }

    void Grow()
    {
        std::vector<SSlot> old = std::move(m_Slots);
        m_Slots.assign(old.size() * 2, SSlot{});
        m_Mask = m_Slots.size() - 1;
        for (const SSlot& entry : old)
        {
            if (entry.m_Id == TOKEN_NO_TOKEN)
                continue;
            SKey key{entry.m_First, entry.m_Second, entry.m_Length, nullptr, nullptr};
            size_t slot = Hash(key) & m_Mask;
            while (m_Slots[slot].m_Id != TOKEN_NO_TOKEN)
                slot = (slot + 1) & m_Mask;
            m_Slots[slot] = entry;
        }
    }

    std::vector<SSlot> m_Slots = std::vector<SSlot>(4096, SSlot{});
    size_t m_Mask = 4095;
    size_t m_Count = 0;
    std::vector<uint64_t> m_Pieces;
    bool m_HasLongKeywords = false;
    int m_TokenCount = 0;
};

// Kept out of NextToken: few words are dynamic keywords or plain strings, and
// inlined, its thread-local cache would cost every token registers.
[[gnu::noinline]] int FindCachedKeyword(std::string_view word, const char* limit)
{
    thread_local CKeywordCache cache;
    return cache.Find(word.data(), word.size(), limit);
}

inline bool IsWordCharacter(int c)
{
    return c >= 0 && CLASSES[static_cast<unsigned char>(c)] == CLASS_WORD;
}

inline bool IsSpace(int c)
{
    return c >= 0 && CLASSES[static_cast<unsigned char>(c)] == CLASS_SPACE;
}

// The static keywords' answers for the words of up to 16 bytes met lately,
// by the bytes as written: a data file uses few keywords, again and again,
// and this table stays in the first-level cache where the perfect hash's
// entries do not. The answers never change (static keywords are fixed), so
// the table is shared by every lexer of the thread; its zeroed slots, of
// length 0, match no word.
struct SKeywordMemo
{
    uint64_t m_First;
    uint64_t m_Second;
    uint32_t m_Length;
    int32_t m_Id;
};

constexpr size_t KEYWORD_MEMO_BITS = 9;
thread_local SKeywordMemo t_KeywordMemo[size_t{1} << KEYWORD_MEMO_BITS];

// Kept out of the lexer's hot path, which then needs fewer registers.
[[gnu::noinline]] int FindStaticKeywordOutOfLine(const char* word, size_t length, const char* limit)
{
    return FindStaticKeyword(word, length, limit);
}

[[gnu::noinline]] int FillKeywordMemo(SKeywordMemo& memo, const char* word, size_t length, const char* limit)
{
    const int id = FindStaticKeyword(word, length, limit);
    uint64_t first;
    uint64_t second;
    std::memcpy(&first, word, 8);
    std::memcpy(&second, word + 8, 8);
    memo = SKeywordMemo{first & KEEP[length < 8 ? length : 8], second & KEEP[length < 8 ? 0 : length - 8],
                        static_cast<uint32_t>(length), id};
    return id;
}

// The memo's answer for a word of up to 16 bytes with 16 readable bytes:
// the static keyword's id, 0 for a word that is none, or -1 when the memo
// does not know the word (or cannot take it). Makes no call.
[[gnu::always_inline]] inline int ProbeKeywordMemo(const char* word, size_t length, const char* limit)
{
    if (length > 16 || limit - word < 16) [[unlikely]]
        return -1;
    uint64_t first;
    uint64_t second;
    std::memcpy(&first, word, 8);
    std::memcpy(&second, word + 8, 8);
    first &= KEEP[length < 8 ? length : 8];
    second &= KEEP[length < 8 ? 0 : length - 8];
    const uint64_t hash = (first ^ length) * 0x9E3779B97F4A7C15ull + second * 0xC2B2AE3D27D4EB4Full;
    const SKeywordMemo& memo = t_KeywordMemo[hash >> (64 - KEYWORD_MEMO_BITS)];
    if (memo.m_First == first && memo.m_Second == second && memo.m_Length == length) [[likely]]
        return memo.m_Id;
    return -1;
}

[[gnu::always_inline]] inline int FindStaticKeywordMemo(const char* word, size_t length, const char* limit)
{
    if (length > 16 || limit - word < 16) [[unlikely]]
        return FindStaticKeywordOutOfLine(word, length, limit);
    uint64_t first;
    uint64_t second;
    std::memcpy(&first, word, 8);
    std::memcpy(&second, word + 8, 8);
    first &= KEEP[length < 8 ? length : 8];
    second &= KEEP[length < 8 ? 0 : length - 8];
    const uint64_t hash = (first ^ length) * 0x9E3779B97F4A7C15ull + second * 0xC2B2AE3D27D4EB4Full;
    SKeywordMemo& memo = t_KeywordMemo[hash >> (64 - KEYWORD_MEMO_BITS)];
    if (memo.m_First == first && memo.m_Second == second && memo.m_Length == length) [[likely]]
        return memo.m_Id;
    return FillKeywordMemo(memo, word, length, limit);
}

// A word that is no static keyword and does not start with a digit or "-".
[[gnu::noinline]] int ClassifyOtherWord(std::string_view word, const char* limit)
{
    if (const int keyword = FindCachedKeyword(word, limit))
        return keyword;
    if (word[0] != '.')
        return TOKEN_STRING;
    for (const char c : word)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-'))
            return TOKEN_STRING;
    return TOKEN_NUMBER;
}

// The id of a bare word: a number when it starts with a digit or "-", else a
// keyword when it is one, else a number when it is made of digits, "." and
// "-" only (which needs a leading "."), else a string.
[[gnu::always_inline]] inline int ClassifyWord(std::string_view word, const char* limit)
{
    const unsigned char first = static_cast<unsigned char>(word[0]);
    if ((first >= '0' && first <= '9') || first == '-')
        return TOKEN_NUMBER;
    if (const int keyword = FindStaticKeywordMemo(word.data(), word.size(), limit))
        return keyword;
    return ClassifyOtherWord(word, limit);
}

int CountNewlines(const unsigned char* begin, const unsigned char* end)
{
    int count = 0;
    while (begin < end)
    {
        const void* newline = std::memchr(begin, '\n', static_cast<size_t>(end - begin));
        if (newline == nullptr)
            break;
        ++count;
        begin = static_cast<const unsigned char*>(newline) + 1;
    }
    return count;
}

std::string_view AsText(const unsigned char* begin, const unsigned char* end)
{
    return std::string_view(reinterpret_cast<const char*>(begin), static_cast<size_t>(end - begin));
}

// The first byte from p that is no word character, or end. Only for words
// that run past their block, so kept out of NextToken.
[[gnu::noinline]] const unsigned char* SkipWord(const unsigned char* p, const unsigned char* end)
{
    SBlockMasks masks;
    for (; end - p >= 64; p += 64)
    {
        ClassifyBlock(p, masks);
        if (masks.m_NonWord != 0)
            return p + std::countr_zero(masks.m_NonWord);
    }
    while (p < end && CLASSES[*p] == CLASS_WORD)
        ++p;
    return p;
}

} // namespace


CTextLexer::CTextLexer(const std::string& path) : CLexer(nullptr, true)
{
    auto* buffer = new CByteBuffer;
    try
    {
        CFile file(CStream::TYPE_BINARY, path, false);
        if (!file.ReadAll(*buffer))
            throw CFileException(__FILE__, __LINE__, "Could not read file: " + path);
        auto* stream = new CMemoryStream(buffer, CStream::TYPE_TEXT, true);
        buffer = nullptr;
        stream->SetPath(file.GetPath());
        m_Stream = stream;
    }
    catch (...)
    {
        delete buffer;
        throw;
    }
    StartBytes();
    InitTokenTable();
}

CTextLexer::CTextLexer(CStream* stream, bool ownsStream) : CLexer(stream, ownsStream)
{
    StartBytes();
    InitTokenTable();
}

void CTextLexer::StartBytes()
{
    auto* memory = dynamic_cast<CMemoryStream*>(m_Stream);
    // A character pushed back into the stream must come first, which only the
    // stream itself can deliver.
    if (memory == nullptr || memory->GetBuffer() == nullptr || memory->IsPushBack())
        return;
    const CByteBuffer& buffer = *memory->GetBuffer();
    m_Direct = true;
    m_Begin = buffer.GetData();
    m_End = m_Begin + buffer.GetSize();
    m_Cursor = m_Begin + std::min(memory->GetPosition(), buffer.GetSize());
    m_Begin = m_Cursor;
    m_StartLine = memory->GetLine();
    m_StartAfterNewline = memory->GetCurrentChar() == '\n';
    m_Newlines = m_StartAfterNewline ? 1 : 0;
    m_Counted = m_Cursor;
    m_BlockBase = m_Cursor;
    m_BlockLength = 0;
}

// Once in 64 bytes; kept out of NextToken with its padded copy.
[[gnu::noinline]] void CTextLexer::LoadBlock(const unsigned char* p)
{
    m_BlockBase = p;
    m_BlockLength = BLOCK_BYTES;
    if (m_End - p >= static_cast<ptrdiff_t>(BLOCK_BYTES))
        ClassifyBlock(p, m_Masks);
    else
    {
        // The last bytes, followed by blanks.
        unsigned char padded[BLOCK_BYTES];
        std::memset(padded, ' ', sizeof padded);
        std::memcpy(padded, p, static_cast<size_t>(m_End - p));
        ClassifyBlock(padded, m_Masks);
    }
    // A block begins where a token may begin (at the cursor, or after white
    // space), so its first byte starts one unless it is white space.
    m_StartBits = ~m_Masks.m_Space & (m_Masks.m_NonWord | m_Masks.m_NonWord << 1 | 1);
}

int CTextLexer::GetLine() const
{
    if (!m_Direct)
        return CLexer::GetLine();
    // Scanning counts no newlines: they are counted here, up to the cursor,
    // when a line is asked for.
    m_Newlines += CountNewlines(m_Counted, m_Cursor);
    m_Counted = m_Cursor;
    // As a stream counts: a newline counts once the character after it is
    // read, so the line is that of the last character read.
    bool lastWasNewline = false;
    if (!m_PastEnd)
        lastWasNewline = m_Cursor > m_Begin ? m_Cursor[-1] == '\n' : m_StartAfterNewline;
    return m_StartLine + m_Newlines - (lastWasNewline ? 1 : 0);
}

bool CTextLexer::ScanQuoted(const unsigned char* p)
{
    const unsigned char* const end = m_End;
    const unsigned char* const start = p + 1;
    const unsigned char* piece = start;
    bool escaped = false;
    for (;;)
    {
        const auto* close = static_cast<const unsigned char*>(std::memchr(piece, '"', static_cast<size_t>(end - piece)));
        if (close == nullptr)
        {
            // Not closed: the text runs to the end of the input.
            m_Cursor = end;
            m_PastEnd = true;
            if (!escaped)
            {
                SetCurrent(TOKEN_STRING, AsText(start, end), true);
                return true;
            }
            m_Scratch.append(reinterpret_cast<const char*>(piece), static_cast<size_t>(end - piece));
            SetCurrent(TOKEN_STRING, m_Scratch, false);
            return true;
        }
        if (close + 1 < end && close[1] == '"')
        {
            // A doubled quote: keep one and go on.
            if (!escaped)
                m_Scratch.clear();
            escaped = true;
            m_Scratch.append(reinterpret_cast<const char*>(piece), static_cast<size_t>(close + 1 - piece));
            piece = close + 2;
            continue;
        }
        m_Cursor = close + 1;
        if (!escaped)
        {
            SetCurrent(TOKEN_STRING, AsText(start, close), true);
            return true;
        }
        m_Scratch.append(reinterpret_cast<const char*>(piece), static_cast<size_t>(close - piece));
        SetCurrent(TOKEN_STRING, m_Scratch, false);
        return true;
    }
}

// Every case of the bytes of a memory stream; NextToken takes the common ones first.
[[gnu::noinline]] bool CTextLexer::ScanBytes()
{
    const unsigned char* p = m_Cursor;
    const unsigned char* const end = m_End;
    for (;;)
    {
        size_t offset = static_cast<size_t>(p - m_BlockBase);
        if (offset >= m_BlockLength)
        {
            if (p == end)
            {
                m_Cursor = p;
                m_PastEnd = true;
                return false;
            }
            LoadBlock(p);
            offset = 0;
        }
        const uint64_t others = ~m_Masks.m_Space >> offset;
        if (others == 0)
        {
            // White space to the end of the block.
            if (end - m_BlockBase <= static_cast<ptrdiff_t>(BLOCK_BYTES))
            {
                m_Cursor = end;
                m_PastEnd = true;
                return false;
            }
            p = m_BlockBase + BLOCK_BYTES;
            continue;
        }
        offset += static_cast<size_t>(std::countr_zero(others));
        p = m_BlockBase + offset;

        // A word is told by the masks alone, without waiting for its byte.
        const uint64_t ends = m_Masks.m_NonWord >> offset;
        if ((ends & 1) == 0)
        {
            // The last block is followed by blanks, so a word ends in it.
            const unsigned char* wordEnd;
            const unsigned char* next;
            if (ends != 0)
            {
                const int length = std::countr_zero(ends);
                wordEnd = p + length;
                // The white space that ends a word is consumed with it; a
                // delimiter stays to start the next token.
                next = wordEnd + ((m_Masks.m_Space >> (offset + static_cast<size_t>(length))) & 1);
            }
            else
            {
                wordEnd = SkipWord(m_BlockBase + BLOCK_BYTES, end);
                next = wordEnd != end && CLASSES[*wordEnd] == CLASS_SPACE ? wordEnd + 1 : wordEnd;
            }
            if (wordEnd == end)
            {
                m_PastEnd = true;
                next = end;
            }
            m_Cursor = next;
            const std::string_view word = AsText(p, wordEnd);
            SetCurrent(ClassifyWord(word, reinterpret_cast<const char*>(end)), word, true);
            return true;
        }

        const unsigned char first = *p;
        switch (CLASSES[first])
        {

        case CLASS_SINGLE:
            SetCurrent(SINGLE_IDS[first], SingleText(first), true);
            m_Cursor = p + 1;
            return true;

        case CLASS_QUOTE:
            return ScanQuoted(p);

        default:
        {
            // A comment, to the end of its line.
            const void* newline = std::memchr(p + 1, '\n', static_cast<size_t>(end - p - 1));
            if (newline == nullptr)
            {
                m_Cursor = end;
                m_PastEnd = true;
                return false;
            }
            p = static_cast<const unsigned char*>(newline) + 1;
            continue;
        }
        }
    }
}

bool CTextLexer::ScanStream()
{
    CStream& stream = *m_Stream;
    for (;;)
    {
        int c = stream.GetChar();
        while (IsSpace(c))
            c = stream.GetChar();
        if (c == CStream::END_OF_STREAM)
            return false;

        switch (CLASSES[static_cast<unsigned char>(c)])
        {
        case CLASS_COMMENT:
            do
                c = stream.GetChar();
            while (c != '\n' && c != CStream::END_OF_STREAM);
            if (c == CStream::END_OF_STREAM)
                return false;
            continue;

        case CLASS_QUOTE:
            m_Scratch.clear();
            for (;;)
            {
                c = stream.GetChar();
                if (c == CStream::END_OF_STREAM)
                    break;
                if (c == '"')
                {
                    // Look one character on for a doubled quote. White space
                    // is consumed as the next read would skip it anyway; a
                    // newline pushed back would be counted twice.
                    const int next = stream.GetChar();
                    if (next == '"')
                    {
                        m_Scratch += '"';
                        continue;
                    }
                    if (next != CStream::END_OF_STREAM && !IsSpace(next))
                        stream.SetPushBack(true);
                    break;
                }
                m_Scratch += static_cast<char>(c);
            }
            SetCurrent(TOKEN_STRING, m_Scratch, false);
            return true;

        case CLASS_SINGLE:
            SetCurrent(SINGLE_IDS[static_cast<unsigned char>(c)], SingleText(static_cast<unsigned char>(c)), true);
            return true;

        default:
            m_Scratch.assign(1, static_cast<char>(c));
            for (;;)
            {
                c = stream.GetChar();
                if (!IsWordCharacter(c))
                    break;
                m_Scratch += static_cast<char>(c);
            }
            if (c != CStream::END_OF_STREAM && !IsSpace(c))
                stream.SetPushBack(true);
            SetCurrent(ClassifyWord(m_Scratch, m_Scratch.data() + m_Scratch.size()), m_Scratch, false);
            return true;
        }
    }
}

bool CTextLexer::TakeEquals()
{
    if (m_PushBack || !m_Direct)
        return false;
    const unsigned char* p = m_Cursor;
    while (p != m_End && CLASSES[*p] == CLASS_SPACE)
        ++p;
    if (p == m_End || *p != '=')
        return false;
    // As ScanBytes would take it; the block's masks stay valid for the bytes after it.
    m_Cursor = p + 1;
    SyncStarts();
    return true;
}

// A word, delimiter or short quoted text whose start and end the block's
// masks give. Inlined into NextToken without calls, with few registers, so
// that the call per token stays cheap; WITH_CALLS, for the long way, also
// classifies the words the keyword memo does not know.
template <bool WITH_CALLS>
[[gnu::always_inline]] inline bool CTextLexer::TakeTokenInBlock()
{
    // The token starts at the first start left in the block; the cursor is
    // only written here, so that from one token to the next only the starts
    // are carried.
    const uint64_t starts = m_Starts;
    if (starts == 0)
        return false;
    const unsigned char* const base = m_BlockBase;
    const size_t start = static_cast<size_t>(std::countr_zero(starts));
    const unsigned char* const p = base + start;
    const uint64_t ends = m_Masks.m_NonWord >> start;
    if ((ends & 1) != 0)
    {
        const unsigned char c = *p;
        if (CLASSES[c] != CLASS_SINGLE)
            return c == '"' && TakeQuotedInBlock(start);
        SetCurrent(SINGLE_IDS[c], SingleText(c), true);
        m_Cursor = p + 1;
        m_Starts = starts & (starts - 1);
        return true;
    }
    if (ends == 0)
        return false;
    const size_t length = static_cast<size_t>(std::countr_zero(ends));
    const unsigned char* const wordEnd = p + length;
    if (wordEnd == m_End)
        return false;
    // Only the answers found without a call: numbers and the words the memo
    // knows as static keywords. The rest goes the long way, which keeps this
    // path free of calls and so of saved registers.
    // The white space that ends a word is consumed with it; a delimiter stays
    // to start the next token. Either way the next start is the next bit.
    // Set before the keyword is looked up, which then has the registers.
    m_Cursor = wordEnd + ((m_Masks.m_Space >> (start + length)) & 1);
    m_Starts = starts & (starts - 1);
    int type = TOKEN_NUMBER;
    if constexpr (WITH_CALLS)
        type = ClassifyWord(AsText(p, wordEnd), reinterpret_cast<const char*>(m_End));
    else if (!((*p >= '0' && *p <= '9') || *p == '-'))
    {
        type = ProbeKeywordMemo(reinterpret_cast<const char*>(p), length, reinterpret_cast<const char*>(m_End));
        if (type <= 0)
        {
            m_Starts = starts;
            m_Cursor = p;
            return false;
        }
    }
    SetCurrent(type, AsText(p, wordEnd), true);
    return true;
}

[[gnu::always_inline]] inline bool CTextLexer::TakeQuotedInBlock(size_t start)
{
    // The closing quote must be in the block, with a byte after it in the
    // block that is no second quote; anything else goes the long way.
    const uint64_t closes = (m_Masks.m_Quote >> start) >> 1;
    if (closes == 0)
        return false;
    const size_t close = start + 1 + static_cast<size_t>(std::countr_zero(closes));
    if (close + 1 >= BLOCK_BYTES || ((m_Masks.m_Quote >> (close + 1)) & 1) != 0)
        return false;
    const unsigned char* const base = m_BlockBase;
    SetCurrent(TOKEN_STRING, AsText(base + start + 1, base + close), true);
    m_Cursor = base + close + 1;
    m_Starts = m_StartBits & (~uint64_t{0} << (close + 1));
    return true;
}

void CTextLexer::SyncStarts()
{
    const auto offset = static_cast<size_t>(m_Cursor - m_BlockBase);
    m_Starts = offset < m_BlockLength ? m_StartBits & (~uint64_t{0} << offset) : 0;
}

bool CTextLexer::MoveBlockOn()
{
    const uint64_t starts = m_Starts;
    const unsigned char* next = nullptr;
    if (starts != 0)
    {
        // A token runs past the block: a new block from its start, unless
        // the block starts there already.
        const auto start = static_cast<size_t>(std::countr_zero(starts));
        if (start == 0)
            return false;
        next = m_BlockBase + start;
    }
    else
    {
        // White space to the end of the block, or the cursor past it.
        next = std::max(m_Cursor, m_BlockBase + m_BlockLength);
        if (next >= m_End)
            return false;
    }
    LoadBlock(next);
    m_Cursor = next;
    m_Starts = m_StartBits;
    return true;
}

bool CTextLexer::NextToken()
{
    if (!m_PushBack && m_Direct && TakeTokenInBlock<false>()) [[likely]]
        return m_LastResult = true;
    return NextTokenTheLongWay();
}

bool CTextLexer::NextTokenTheLongWay()
{
    if (m_PushBack)
    {
        m_PushBack = false;
        return m_LastResult;
    }
    if (m_Direct && (TakeTokenInBlock<true>() || (MoveBlockOn() && TakeTokenInBlock<true>())))
        return m_LastResult = true;
    m_LastResult = m_Direct ? ScanBytes() : ScanStream();
    if (m_Direct)
        SyncStarts();
    if (!m_LastResult)
        SetCurrent(TOKEN_END_OF_INPUT, "", true);
    return m_LastResult;
}
