// The block classes. The vector forms look each byte's class up in two
// sixteen-entry tables, one by the low and one by the high half of the byte:
// a byte is of a class when both tables give it the class's bit. Bit 0: tab
// to carriage return; bit 1: blank; bit 2: "!", '"', "#", "(", ")" and ",";
// bit 3: ";", "=", "{" and "}".

#include "persistence/block_masks.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__GNUC__)
#include <immintrin.h>
// The table forms need GNU extensions, the target attribute and __builtin_cpu_supports, so other
// compilers keep only the byte loop and, with SSE2, the compares.
#define KORVANE_VECTOR_BLOCKS 1
#endif

namespace
{
// The plain form, open to any processor. Bit i of each mask stands for bytes[i], and the other
// forms must give the same bits. A change to a class therefore has to be made in the byte tests
// used here, in SpaceBytes and NonWordMask, and in the two nibble tables.
void ClassifyBytes(const unsigned char* bytes, SBlockMasks& result)
{
    SBlockMasks masks;
    for (int i = 0; i < 64; ++i)
    {
        // Widened before the shift, since i reaches 63 and a shift of a 32-bit value would be
        // undefined from 32 on.
        masks.m_Space |= static_cast<std::uint64_t>(IsBlankByte(bytes[i])) << i;
        masks.m_NonWord |= static_cast<std::uint64_t>(IsWordEndByte(bytes[i])) << i;
        masks.m_Quote |= static_cast<std::uint64_t>(bytes[i] == '"') << i;
    }
    result = masks;
}

#if defined(__SSE2__)
// Sixteen bytes at a time with compares only, for processors without byte shuffles.
__m128i SpaceBytes(__m128i bytes)
{
    // An unsigned range test from SSE2 operations: after the subtraction, tab to carriage return
    // are 0 to 4 and lower bytes wrap to high values. The minimum with 4 leaves only 0 to 4
    // unchanged. So 0x0B becomes 2 and matches, while 0x08 becomes 0xFF, is cut to 4 and does not.
    const __m128i shifted = _mm_sub_epi8(bytes, _mm_set1_epi8('\t'));
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8('\r' - '\t')), shifted);
    return _mm_or_si128(control, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')));
}

// Takes the result of SpaceBytes for the same block, because blanks end a word too. The result has
// one bit per byte in its low 16 bits.
unsigned NonWordMask(__m128i bytes, __m128i space)
{
    // "!", '"' and "#"; "(" and ")".
    const __m128i marks = _mm_sub_epi8(bytes, _mm_set1_epi8('!'));
    // The same range test as in SpaceBytes: "#" gives 2 and matches, "$" gives 3 and does not.
    const __m128i markRange = _mm_cmpeq_epi8(_mm_min_epu8(marks, _mm_set1_epi8('#' - '!')), marks);
    const __m128i parens = _mm_sub_epi8(bytes, _mm_set1_epi8('('));
    const __m128i parenRange = _mm_cmpeq_epi8(_mm_min_epu8(parens, _mm_set1_epi8(')' - '(')), parens);
    const __m128i comma = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(','));
    const __m128i semicolon = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(';'));
    const __m128i equals = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('='));
    const __m128i open = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('{'));
    const __m128i close = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('}'));
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_or_si128(space, markRange), _mm_or_si128(parenRange, comma)),
                                     _mm_or_si128(_mm_or_si128(semicolon, equals), _mm_or_si128(open, close)));
    return static_cast<unsigned>(_mm_movemask_epi8(any));
}

void ClassifyByCompares(const unsigned char* bytes, SBlockMasks& result)
{
    SBlockMasks masks;
    for (int i = 0; i < 4; ++i)
    {
        // An unaligned load, so the block may start at any address.
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
        const __m128i spaces = SpaceBytes(block);
        const auto quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('"'))));
        masks.m_Space |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(spaces))) << (16 * i);
        masks.m_NonWord |= static_cast<std::uint64_t>(NonWordMask(block, spaces)) << (16 * i);
        masks.m_Quote |= static_cast<std::uint64_t>(quotes) << (16 * i);
    }
    result = masks;
}
#endif

#if defined(KORVANE_VECTOR_BLOCKS)
// The two class tables, four times over, for loads of any width up to 64 bytes.
constexpr std::array<unsigned char, 64> RepeatTable(std::array<unsigned char, 16> table)
{
    // The 32- and 64-byte shuffles look up within each 16-byte lane on its own, so every lane
    // needs its own copy of the table.
    std::array<unsigned char, 64> repeated{};
    for (size_t i = 0; i < repeated.size(); ++i)
        repeated[i] = table[i % 16];
    return repeated;
}
// Indexed by the low half. Bytes that share it are told apart by the other table: "=" is 0x3D and
// gives 9 & 8 = 8, while "-" is 0x2D and gives 9 & 6 = 0, a word byte.
constexpr std::array<unsigned char, 64> LOW_NIBBLE_CLASSES =
    RepeatTable({2, 4, 4, 4, 0, 0, 0, 0, 4, 5, 1, 9, 5, 9, 0, 0});
// Indexed by the high half. Entry 2 holds two classes because the blank and the marks from "!" to
// "," share that half. Entries 8 to 15 are 0, so bytes from 0x80 up count as word bytes.
constexpr std::array<unsigned char, 64> HIGH_NIBBLE_CLASSES =
    RepeatTable({1, 0, 2 | 4, 8, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0});
constexpr int SPACE_CLASSES = 1 | 2;

// Compiled for SSSE3 whatever the build flags are, so it may be called only after the processor
// check in FindClassifiers.
[[gnu::target("ssse3")]] void ClassifyBy16ByteTables(const unsigned char* bytes, SBlockMasks& result)
{
    const __m128i lowTable = _mm_loadu_si128(reinterpret_cast<const __m128i*>(LOW_NIBBLE_CLASSES.data()));
    const __m128i highTable = _mm_loadu_si128(reinterpret_cast<const __m128i*>(HIGH_NIBBLE_CLASSES.data()));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i zero = _mm_setzero_si128();
    std::uint64_t blanks = 0;
    std::uint64_t words = 0;
    std::uint64_t quotes = 0;
    for (int i = 0; i < 4; ++i)
    {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
        const __m128i low = _mm_shuffle_epi8(lowTable, _mm_and_si128(block, nibble));
        // There is no shift by bytes, so the 16-bit shift pulls bits of the neighbouring byte in,
        // and the mask drops them: 0x3D20 becomes 0x03D2, then 0x0302.
        const __m128i high = _mm_shuffle_epi8(highTable, _mm_and_si128(_mm_srli_epi16(block, 4), nibble));
        const __m128i classes = _mm_and_si128(low, high);
        const __m128i notSpace = _mm_cmpeq_epi8(_mm_and_si128(classes, _mm_set1_epi8(SPACE_CLASSES)), zero);
        words |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(classes, zero))))
                 << (16 * i);
        blanks |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(notSpace))) << (16 * i);
        quotes |= static_cast<std::uint64_t>(
                      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('"')))))
                  << (16 * i);
    }
    // The compares with zero mark the bytes outside a class, so blanks and words hold the opposite
    // of their names until they are inverted here.
    result = SBlockMasks{~blanks, ~words, quotes};
}

[[gnu::target("avx2")]] void ClassifyBy32ByteTables(const unsigned char* bytes, SBlockMasks& result)
{
    const __m256i lowTable = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(LOW_NIBBLE_CLASSES.data()));
    const __m256i highTable = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(HIGH_NIBBLE_CLASSES.data()));
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i zero = _mm256_setzero_si256();
    std::uint64_t blanks = 0;
    std::uint64_t words = 0;
    std::uint64_t quotes = 0;
    for (int i = 0; i < 2; ++i)
    {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * i));
        const __m256i low = _mm256_shuffle_epi8(lowTable, _mm256_and_si256(block, nibble));
        const __m256i high = _mm256_shuffle_epi8(highTable, _mm256_and_si256(_mm256_srli_epi16(block, 4), nibble));
        const __m256i classes = _mm256_and_si256(low, high);
        const __m256i notSpace = _mm256_cmpeq_epi8(_mm256_and_si256(classes, _mm256_set1_epi8(SPACE_CLASSES)), zero);
        // Through 32 unsigned bits first: a match in byte 31 makes the int negative, and widening
        // it directly would set bits 32 to 63 as well.
        words |= static_cast<std::uint64_t>(
                     static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(classes, zero))))
                 << (32 * i);
        blanks |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(notSpace))) << (32 * i);
        quotes |= static_cast<std::uint64_t>(static_cast<std::uint32_t>(
                      _mm256_movemask_epi8(_mm256_cmpeq_epi8(block, _mm256_set1_epi8('"')))))
                  << (32 * i);
    }
    result = SBlockMasks{~blanks, ~words, quotes};
}

[[gnu::target("avx512bw")]] void ClassifyBy64ByteTables(const unsigned char* bytes, SBlockMasks& result)
{
    const __m512i lowTable = _mm512_loadu_si512(LOW_NIBBLE_CLASSES.data());
    const __m512i highTable = _mm512_loadu_si512(HIGH_NIBBLE_CLASSES.data());
    const __m512i nibble = _mm512_set1_epi8(0x0F);
    const __m512i block = _mm512_loadu_si512(bytes);
    const __m512i low = _mm512_shuffle_epi8(lowTable, _mm512_and_si512(block, nibble));
    const __m512i high = _mm512_shuffle_epi8(highTable, _mm512_and_si512(_mm512_srli_epi16(block, 4), nibble));
    const __m512i classes = _mm512_and_si512(low, high);
    // The test sets a bit where the AND is not zero, so nothing is inverted here.
    result = SBlockMasks{_mm512_test_epi8_mask(classes, _mm512_set1_epi8(SPACE_CLASSES)),
                       _mm512_test_epi8_mask(classes, classes),
                       _mm512_cmpeq_epi8_mask(block, _mm512_set1_epi8('"'))};
}
#endif

// The order matters: ClassifyBlock takes the last entry, so a new form belongs after those it
// should be preferred to. The byte loop is always added, so the list is never empty.
std::vector<SBlockClassifierEntry> FindClassifiers()
{
    std::vector<SBlockClassifierEntry> classifiers{{"bytes", &ClassifyBytes}};
#if defined(__SSE2__)
    classifiers.push_back({"sse2", &ClassifyByCompares});
#endif
#if defined(KORVANE_VECTOR_BLOCKS)
    // The features may be asked for before the library's own constructors ran.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("ssse3"))
        classifiers.push_back({"ssse3", &ClassifyBy16ByteTables});
    if (__builtin_cpu_supports("avx2"))
        classifiers.push_back({"avx2", &ClassifyBy32ByteTables});
    // The first processors with 512-bit vectors slow their clock for them, and
    // with it the rest of the game; those with VBMI2 and after do not.
    if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi2"))
        classifiers.push_back({"avx512bw", &ClassifyBy64ByteTables});
#endif
    return classifiers;
}
} // namespace

// Reads exactly 64 bytes, so a shorter tail of input must be padded by the caller. The choice is
// made once, at the first call.
void ClassifyBlock(const unsigned char* bytes, SBlockMasks& masks)
{
    // The last way found is the widest.
    static const BlockClassifier best = FindClassifiers().back().m_Classify;
    best(bytes, masks);
}

std::vector<SBlockClassifierEntry> GetBlockClassifiers()
{
    return FindClassifiers();
}
