// The MD5 message digest as RFC 1321 gives it.

#include "maths/md5.h"

#include "vfs/stream.h"

#include <cstring>
#include <iostream>

namespace
{
// Digests a message of any length piece by piece: the update overloads feed the byte version,
// which gathers 64-byte blocks and hands each to Transform to be mixed into the four state words.
// The bit count doubles as the fill level of the block buffer. finalize sends the padding and the
// length through the same update and then stores the digest, which hex_digest spells out. The
// order is therefore updates, one finalize, then reading.
const std::size_t BLOCK_SIZE = 64;
const std::size_t READ_BLOCK_SIZE = 1024;

// The per-round shift amounts and the sines' integer parts of RFC 1321.
const std::uint32_t SHIFTS[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};
const std::uint32_t SINES[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

std::uint32_t RotateLeft(std::uint32_t value, std::uint32_t count)
{
    // The count must stay within 1 to 31, since a shift by 32 is undefined; the table's amounts
    // run from 4 to 23.
    return (value << count) | (value >> (32 - count));
}

void EncodeLittleEndian(std::uint8_t* output, const std::uint32_t* input, std::size_t words)
{
    // Shifting instead of copying memory gives the same bytes on any host: 0x67452301 is written
    // as 01 23 45 67.
    for (std::size_t i = 0; i < words; ++i)
        for (std::size_t b = 0; b < 4; ++b)
            output[i * 4 + b] = static_cast<std::uint8_t>(input[i] >> (8 * b));
}
} // namespace

MD5::MD5() : m_State{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}
{
}

// Mixes one 64-byte block into m_State. It reads the block byte by byte, so the pointer needs no
// alignment and update can pass the caller's memory directly.
void MD5::Transform(const std::uint8_t* block)
{
    std::uint32_t x[16];
    for (std::size_t i = 0; i < 16; ++i)
        x[i] = static_cast<std::uint32_t>(block[i * 4]) | (static_cast<std::uint32_t>(block[i * 4 + 1]) << 8) |
               (static_cast<std::uint32_t>(block[i * 4 + 2]) << 16) |
               (static_cast<std::uint32_t>(block[i * 4 + 3]) << 24);
    std::uint32_t a = m_State[0];
    std::uint32_t b = m_State[1];
    std::uint32_t c = m_State[2];
    std::uint32_t d = m_State[3];
    for (std::uint32_t step = 0; step < 64; ++step)
    {
        // Sixteen steps make a round, which selects the mixing function, the order of the message
        // words and the row of shifts.
        const std::uint32_t round = step / 16;
        std::uint32_t f = 0;
        std::uint32_t word = 0;
        switch (round)
        {
        case 0:
            f = (b & c) | (~b & d);
            word = step;
            break;
        case 1:
            f = (b & d) | (c & ~d);
            // Each round visits all 16 words once in its own order: here step 16 takes word 1,
            // step 17 word 6 and step 18 word 11.
            word = (5 * step + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            word = (3 * step + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            word = (7 * step) % 16;
            break;
        }
        const std::uint32_t rotated = RotateLeft(a + f + x[word] + SINES[step], SHIFTS[round][step % 4]);
        // The four words change roles each step: the old b moves to c, and the new b is the old b
        // plus the rotated sum. The sum is taken beforehand because it needs the old a.
        a = d;
        d = c;
        c = b;
        b += rotated;
    }
    // The block's result is added to the earlier state, not put in its place, so the digest
    // depends on every block before it.
    m_State[0] += a;
    m_State[1] += b;
    m_State[2] += c;
    m_State[3] += d;
}

void MD5::update(const void* bytes, std::size_t length)
{
    if (m_Finalized)
    {
        std::cerr << "MD5::update:  Can't update a finalized digest!" << std::endl;
        return;
    }
    if (length == 0)
        return;
    const auto* input = static_cast<const std::uint8_t*>(bytes);
    // Bytes waiting in m_Buffer, from the bit count: after 70 bytes the count is 560, 560 >> 3 is
    // 70, and 70 & 0x3F is 6. It must be read before the count grows.
    std::size_t index = (m_Count[0] >> 3) & 0x3F;

    // The bit count is kept modulo 2^64 in two words, the low one carrying into the high one.
    const std::uint64_t bits = static_cast<std::uint64_t>(length) << 3;
    const std::uint32_t oldLow = m_Count[0];
    m_Count[0] += static_cast<std::uint32_t>(bits);
    // An unsigned sum smaller than one of its terms has wrapped, which is the carry.
    if (m_Count[0] < oldLow)
        ++m_Count[1];
    // The upper half of length * 8: shifting left by 3 and then right by 32 equals shifting right
    // by 29.
    m_Count[1] += static_cast<std::uint32_t>(static_cast<std::uint64_t>(length) >> 29);

    const std::size_t space = BLOCK_SIZE - index;
    std::size_t i = 0;
    // With 60 bytes waiting and 100 more coming, 4 fill the buffer, one block of 64 is transformed
    // straight from the input, and the last 32 go to the buffer's start.
    if (length >= space)
    {
        std::memcpy(m_Buffer + index, input, space);
        Transform(m_Buffer);
        for (i = space; i + BLOCK_SIZE <= length; i += BLOCK_SIZE)
            Transform(input + i);
        index = 0;
    }
    // Fewer than 64 bytes remain here, so they fit behind index. When no block was filled, i is
    // still 0 and the whole input is appended.
    std::memcpy(m_Buffer + index, input + i, length - i);
}

void MD5::update(std::FILE* file)
{
    if (file == nullptr)
        return;
    std::uint8_t block[READ_BLOCK_SIZE];
    for (;;)
    {
        const std::size_t read = std::fread(block, 1, sizeof(block), file);
        // A short read is still added; only a read of zero bytes ends the loop.
        if (read == 0)
            break;
        update(block, read);
    }
    std::fclose(file);
}

void MD5::update(CStream& stream)
{
    std::uint8_t block[READ_BLOCK_SIZE];
    std::size_t filled = 0;
    for (int character = stream.GetChar(); character != CStream::END_OF_STREAM; character = stream.GetChar())
    {
        block[filled++] = static_cast<std::uint8_t>(character);
        if (filled == sizeof(block))
        {
            update(block, filled);
            filled = 0;
        }
    }
    // Adds the last, partly filled block; an empty stream adds nothing.
    if (filled > 0)
        update(block, filled);
}

void MD5::finalize()
{
    if (m_Finalized)
    {
        std::cerr << "MD5::finalize:  Already finalized this digest!" << std::endl;
        return;
    }
    std::uint8_t bits[8];
    // The count is saved before padding, because the update calls below raise m_Count, while the
    // digest must hold the length of the message alone. The low word comes first.
    EncodeLittleEndian(bits, m_Count, 2);
    // One 0x80 byte, then zeros up to 56 modulo 64, then the bit count.
    static const std::uint8_t PADDING[BLOCK_SIZE] = {0x80};
    const std::size_t index = (m_Count[0] >> 3) & 0x3F;
    // Leaves exactly 8 bytes of a block for the count. An index of 3 pads 53 bytes (3 + 53 + 8 =
    // 64); an index of 60 has no room left and pads 60, ending a second block (128). At least one
    // byte is always added.
    const std::size_t padLength = index < 56 ? 56 - index : 120 - index;
    update(PADDING, padLength);
    update(bits, sizeof(bits));
    EncodeLittleEndian(m_Digest, m_State, 4);
    std::memset(m_Buffer, 0, sizeof(m_Buffer));
    // Set last, since update refuses input once the flag is up and the padding goes through it.
    m_Finalized = true;
}

const char* MD5::hex_digest(char* buffer) const
{
    thread_local char ownBuffer[33];
    char* target = buffer != nullptr ? buffer : ownBuffer;
    if (!m_Finalized)
    {
        std::cerr << "MD5::hex_digest:  Can't get digest if you haven't finalized the digest!" << std::endl;
        target[0] = '\0';
        return target;
    }
    static const char DIGITS[] = "0123456789abcdef";
    for (std::size_t i = 0; i < sizeof(m_Digest); ++i)
    {
        // The high half of each byte comes first, so 0x0f becomes "0f".
        target[i * 2] = DIGITS[m_Digest[i] >> 4];
        target[i * 2 + 1] = DIGITS[m_Digest[i] & 0x0F];
    }
    target[32] = '\0';
    return target;
}

std::string MD5::HexDigestOf(const std::string& text)
{
    MD5 digest;
    digest.update(text);
    digest.finalize();
    // The returned string copies the digits out of the thread's buffer, so later calls do not
    // change it.
    return digest.hex_digest();
}
