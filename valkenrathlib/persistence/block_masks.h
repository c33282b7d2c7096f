#pragma once
// The classes of 64 bytes of data-script text at once, as bit masks: the text
// lexer finds the starts and ends of its tokens in them. Found with the widest
// vector instructions the processor has.

#include <cstdint>
#include <string_view>
#include <vector>

// White space: tab, newline, vertical tab, form feed, carriage return, blank.
constexpr bool IsBlankByte(unsigned char c)
{
    return (c >= '\t' && c <= '\r') || c == ' ';
}

// The bytes that end a bare word: white space, the comment marks, the quote
// and the single-character tokens.
constexpr bool IsWordEndByte(unsigned char c)
{
    switch (c)
    {
    case '!':
    case '"':
    case '#':
    case '(':
    case ')':
    case ',':
    case ';':
    case '=':
    case '{':
    case '}':
        return true;
    default:
        return IsBlankByte(c);
    }
}

// Bit i of each mask stands for byte i of the block: white space; a byte that
// ends a word; a double quote.
struct SBlockMasks
{
    std::uint64_t m_Space = 0;
    std::uint64_t m_NonWord = 0;
    std::uint64_t m_Quote = 0;
};

// Each writes its masks whole, in 64-bit words, so that reading one back
// after it costs no stall.
using BlockClassifier = void (*)(const unsigned char* bytes, SBlockMasks& masks);

// The masks of the 64 bytes from bytes, by the best way this processor has.
void ClassifyBlock(const unsigned char* bytes, SBlockMasks& masks);

// Every way this processor can run, by name, the byte-at-a-time one first;
// all give the same masks.
struct SBlockClassifierEntry
{
    std::string_view m_Name;
    BlockClassifier m_Classify;
};
std::vector<SBlockClassifierEntry> GetBlockClassifiers();
