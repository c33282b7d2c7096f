// The byte buffer and the Base64 coder.

#include "vfs/byte_buffer.h"

#include "vfs/stream.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace
{
const char BASE64_ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
const std::uint8_t BASE64_PAD = 64;
const std::uint8_t BASE64_INVALID = 255;

std::array<std::uint8_t, 256> MakeDecodeTable()
{
    std::array<std::uint8_t, 256> table;
    table.fill(BASE64_INVALID);
    for (std::uint8_t i = 0; i <= BASE64_PAD; ++i)
        table[static_cast<unsigned char>(BASE64_ALPHABET[i])] = i;
    return table;
}

const std::array<std::uint8_t, 256> BASE64_DECODE = MakeDecodeTable();
} // namespace

std::size_t Base64Encode(std::size_t count, char* output, const std::uint8_t* source)
{
    if (source == nullptr || output == nullptr)
        throw std::runtime_error("Invalid parameter");
    std::size_t written = 0;
    std::size_t i = 0;
    for (; i + 3 <= count; i += 3)
    {
        const unsigned b0 = source[i], b1 = source[i + 1], b2 = source[i + 2];
        output[written++] = BASE64_ALPHABET[b0 >> 2];
        output[written++] = BASE64_ALPHABET[((b0 & 3) << 4) | (b1 >> 4)];
        output[written++] = BASE64_ALPHABET[((b1 & 15) << 2) | (b2 >> 6)];
        output[written++] = BASE64_ALPHABET[b2 & 63];
    }
    const std::size_t rest = count - i;
    if (rest > 0)
    {
        const unsigned b0 = source[i];
        const unsigned b1 = rest == 2 ? source[i + 1] : 0;
        output[written++] = BASE64_ALPHABET[b0 >> 2];
        output[written++] = BASE64_ALPHABET[((b0 & 3) << 4) | (b1 >> 4)];
        output[written++] = rest == 2 ? BASE64_ALPHABET[(b1 & 15) << 2] : '=';
        output[written++] = '=';
    }
    return written;
}

std::size_t Base64Decode(std::uint8_t* output, std::size_t length, const char* source)
{
    if (source == nullptr || output == nullptr)
        throw std::runtime_error("Invalid parameter");
    if (length % 4 != 0)
        throw std::runtime_error("Invalid source, size is not a multiple of 4");

    // Checked before any output: a pad may only close the text ("x=" or "=="
    // in the last group), every other character must be in the alphabet.
    for (std::size_t i = 0; i < length; ++i)
    {
        const std::uint8_t value = BASE64_DECODE[static_cast<unsigned char>(source[i])];
        if (value == BASE64_INVALID)
            throw std::runtime_error("Invalid source, not Base64");
        if (value == BASE64_PAD)
        {
            const bool last = i == length - 1;
            const bool beforeLastPad = i == length - 2 && source[length - 1] == '=';
            if (!last && !beforeLastPad)
                throw std::runtime_error("Invalid source, not Base64");
        }
    }

    std::size_t count = 0;
    for (std::size_t i = 0; i < length; i += 4)
    {
        const unsigned p = BASE64_DECODE[static_cast<unsigned char>(source[i])];
        const unsigned q = BASE64_DECODE[static_cast<unsigned char>(source[i + 1])];
        const unsigned r = BASE64_DECODE[static_cast<unsigned char>(source[i + 2])];
        const unsigned s = BASE64_DECODE[static_cast<unsigned char>(source[i + 3])];
        // A pad contributes zero bits.
        const unsigned rBits = r == BASE64_PAD ? 0 : r;
        const unsigned sBits = s == BASE64_PAD ? 0 : s;
        output[count] = static_cast<std::uint8_t>((p << 2) | ((q >> 4) & 3));
        output[count + 1] = static_cast<std::uint8_t>(((rBits >> 2) & 15) | (q << 4));
        output[count + 2] = static_cast<std::uint8_t>((sBits & 63) | (rBits << 6));
        count += 3;
        if (s == BASE64_PAD)
            --count;
        if (r == BASE64_PAD)
            --count;
    }
    return count;
}

CByteBuffer::CByteBuffer(std::size_t reserve)
{
    m_Bytes.reserve(reserve);
}

CByteBuffer::CByteBuffer(const void* data, std::size_t size)
{
    Append(data, size);
}

CByteBuffer::CByteBuffer(const CByteBuffer& other) : m_Bytes(other.m_Bytes)
{
}

CByteBuffer& CByteBuffer::operator=(const CByteBuffer& other)
{
    if (this != &other)
    {
        m_Bytes = other.m_Bytes;
        m_WideUnits.clear();
        m_Text.clear();
    }
    return *this;
}

CByteBuffer::~CByteBuffer() = default;

std::vector<std::uint8_t> CByteBuffer::TakeBytes()
{
    std::vector<std::uint8_t> bytes(m_Bytes.begin(), m_Bytes.end());
    CByteVector().swap(m_Bytes);
    return bytes;
}

CByteBuffer CByteBuffer::GetRange(std::size_t first, std::size_t last) const
{
    last = std::min(last, m_Bytes.size());
    first = std::min(first, last);
    return CByteBuffer(m_Bytes.data() + first, last - first);
}

bool CByteBuffer::AppendStream(CStream& stream)
{
    const std::int32_t length = stream.GetLength();
    if (length <= 0)
        return stream.Read(nullptr, 0);
    const std::size_t oldSize = m_Bytes.size();
    m_Bytes.resize(oldSize + static_cast<std::size_t>(length));
    bool read = false;
    try
    {
        read = stream.Read(m_Bytes.data() + oldSize, static_cast<std::size_t>(length));
    }
    catch (...)
    {
        m_Bytes.resize(oldSize);
        throw;
    }
    if (!read)
        m_Bytes.resize(oldSize);
    return read;
}

std::string CByteBuffer::ToBase64() const
{
    std::string text((m_Bytes.size() + 2) / 3 * 4, '\0');
    if (!text.empty())
        Base64Encode(m_Bytes.size(), text.data(), m_Bytes.data());
    return text;
}

void CByteBuffer::FromBase64(const std::string& text)
{
    if (text.empty())
        return;
    std::vector<std::uint8_t> decoded(text.size() / 4 * 3);
    const std::size_t count = Base64Decode(decoded.data(), text.size(), text.data());
    m_Bytes.insert(m_Bytes.end(), decoded.begin(), decoded.begin() + static_cast<std::ptrdiff_t>(count));
}
