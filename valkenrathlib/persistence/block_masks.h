#pragma once
// The classes of 64 bytes of data-script text at once, as bit masks: the text
// lexer finds the starts and ends of its tokens in them. Found with the widest
// vector instructions the processor has.

#include <cstdint>
#include <string_view>
#include <vector>

// Bit i of each mask stands for byte i of the block: white space (tab,
// newline, vertical tab, form feed, carriage return, blank); a byte that ends
// a word (white space, "!", '"', "#", "(", ")", ",", ";", "=", "{", "}"); a
// double quote.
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
