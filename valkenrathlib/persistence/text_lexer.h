#pragma once
// The text lexer: the characters of a data-script text (data files, settings,
// saved games) as tokens. It knows no grammar: comments, quoted texts, the
// single-character tokens and bare words, which it classifies as numbers,
// keywords or strings.

#include <cstddef>
#include <cstdint>
#include <string>

#include "persistence/block_masks.h"
#include "persistence/lexer.h"

class CTextLexer final : public CLexer
{
public:
    // Reads the whole file into memory and lexes from there; the stream's path
    // is the file's path. Throws CFileException when the file cannot be opened
    // or read.
    explicit CTextLexer(const std::string& path);
    // A lexer over a caller's character stream. Over a memory stream the lexer
    // scans the stream's bytes in place, from its position, keeping the line
    // count itself (GetLine); the stream's own position is then not advanced.
    CTextLexer(CStream* stream, bool ownsStream);

    bool NextToken() override;
    bool IsBinary() const override { return false; }
    // Over a memory stream: white space, then "=".
    bool TakeEquals() override;
    int GetLine() const override;

private:
    // Every token NextToken's short path leaves: a pushed-back one, the
    // rarer words, quoted texts, comments, and the ends of blocks.
    [[gnu::noinline]] bool NextTokenTheLongWay();
    // The bytes of a memory stream, scanned in place.
    bool ScanBytes();
    // The tokens of ScanBytes that lie in the current block; false, taking
    // nothing, for the others.
    template <bool WITH_CALLS>
    bool TakeTokenInBlock();
    // A new block where the next token starts, when it runs past the current
    // one; false, changing nothing, when that cannot help.
    bool MoveBlockOn();
    // A quoted text whose opening quote starts at bit start of the block and
    // whose closing one is in the block; false, taking nothing, for others.
    bool TakeQuotedInBlock(size_t start);
    // A quoted text from its opening quote at p.
    bool ScanQuoted(const unsigned char* p);
    // Any other stream, a character at a time.
    bool ScanStream();
    void StartBytes();
    // The starts of the block from the cursor on, after the cursor was moved
    // otherwise than by TakeTokenInBlock.
    void SyncStarts();

    // Finds the white space and the ends of words in the 64 bytes from p.
    void LoadBlock(const unsigned char* p);

    static constexpr size_t BLOCK_BYTES = 64;

    const unsigned char* m_Begin = nullptr;
    const unsigned char* m_Cursor = nullptr;
    const unsigned char* m_End = nullptr;
    bool m_Direct = false;
    // The stream's line when scanning began, and whether the character before
    // the first byte was a newline not yet counted by it.
    int m_StartLine = 1;
    bool m_StartAfterNewline = false;
    // Newlines before m_Counted since scanning began (the pending one
    // included); GetLine counts on to the cursor.
    mutable int m_Newlines = 0;
    mutable const unsigned char* m_Counted = nullptr;
    // The block of bytes from m_BlockBase (m_BlockLength of them, 0 before
    // the first) and its classes, found once for every token in the block;
    // bytes after the end count as blanks.
    const unsigned char* m_BlockBase = nullptr;
    size_t m_BlockLength = 0;
    SBlockMasks m_Masks;
    // Bit i: byte i starts a token, were the block all words, delimiters and
    // white space (a byte that is no white space after one that is no word
    // byte). m_Starts keeps those at and after the cursor: the next token,
    // read by TakeTokenInBlock, starts at its lowest bit.
    std::uint64_t m_StartBits = 0;
    std::uint64_t m_Starts = 0;
    // Set once a read went past the last byte.
    bool m_PastEnd = false;
    // Quoted texts with doubled quotes, and every word of the stream path.
    std::string m_Scratch;
};
