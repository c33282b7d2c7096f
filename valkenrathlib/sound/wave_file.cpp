// The RIFF chunk walk of WAV files.

#include "sound/wave_file.h"

#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <cstring>

namespace
{
std::uint16_t Word16(const std::uint8_t* p)
{
    // Little-endian: the bytes 0x44 0xAC give 0xAC44, which is 44100.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Word32(const std::uint8_t* p)
{
    // The bytes are widened to unsigned before the shift; a top byte of 0x80 or more shifted by 24
    // as a plain int would reach the sign bit.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void PutWord16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutWord32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

void PutId(std::vector<std::uint8_t>& out, const char* id)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(id[i]));
}

// The fields of a format chunk of size bytes; false when the chunk is too
// short for them or for the extra bytes it declares.
bool ParseFormat(const std::uint8_t* chunk, std::uint32_t size, SWaveFormat& format)
{
    // The reads below go up to byte 15 of the chunk, so this test has to come first.
    if (size < CWaveFile::MIN_FORMAT_SIZE)
        return false;
    format.m_FormatTag = Word16(chunk);
    format.m_Channels = Word16(chunk + 2);
    format.m_SamplesPerSecond = Word32(chunk + 4);
    format.m_AverageBytesPerSecond = Word32(chunk + 8);
    format.m_BlockAlign = Word16(chunk + 12);
    format.m_BitsPerSample = Word16(chunk + 14);
    if (size < 18)
    {
        // A plain PCM block has no extra size field.
        return format.m_FormatTag != SWaveFormat::TAG_EXTENSIBLE;
    }
    const std::uint32_t extraSize = Word16(chunk + 16);
    // The size is at least 18 here, so the subtraction cannot wrap. A 40-byte chunk may declare up
    // to 22 extra bytes.
    if (extraSize > size - 18)
        return false;
    if (format.m_FormatTag == SWaveFormat::TAG_EXTENSIBLE)
    {
        // Valid bits, channel mask, then the sub-format GUID, whose first two
        // bytes are the plain format tag.
        if (extraSize < 22)
            return false;
        // Offset 24 is the 18 bytes up to and including the extra size, 2 bytes of valid bits and
        // 4 of channel mask. The sub-format replaces the extensible tag, so IsPlayable has to know
        // just the PCM and float tags.
        format.m_FormatTag = Word16(chunk + 24);
    }
    return true;
}
} // namespace

bool CWaveFile::Parse(const std::uint8_t* bytes, std::size_t size)
{
    // Emptied before the first check, so that a failed parse does not leave the format or samples
    // of an earlier file behind.
    m_Format = SWaveFormat();
    m_Samples.clear();
    // The size is tested before the comparisons, which read up to byte 11.
    if (bytes == nullptr || size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return false;

    // 64-bit sums: a length near 4 GiB must not wrap around to a small offset.
    const std::uint64_t end = 8 + static_cast<std::uint64_t>(Word32(bytes + 4));
    // The RIFF size leaves out the first 8 bytes of the file, hence the 8 added above. A file may
    // be longer than that end; the bytes after it are ignored.
    if (end > size)
        return false;

    const std::uint8_t* format = nullptr;
    std::uint32_t formatSize = 0;
    const std::uint8_t* data = nullptr;
    std::uint32_t dataSize = 0;
    std::uint64_t position = 12;
    // A chunk header takes 8 bytes. A remainder shorter than that ends the walk without making the
    // file fail.
    while (position + 8 <= end)
    {
        const std::uint8_t* chunk = bytes + position;
        const std::uint32_t length = Word32(chunk + 4);
        const std::uint64_t next = position + 8 + length;
        // Since end lies within the buffer, a chunk that passes this test can be read in full, and
        // the pointers taken below stay inside it.
        if (next > end)
            return false;
        if (format == nullptr && std::memcmp(chunk, "fmt ", 4) == 0)
        {
            format = chunk + 8;
            formatSize = length;
        }
        else if (data == nullptr && std::memcmp(chunk, "data", 4) == 0)
        {
            data = chunk + 8;
            dataSize = length;
        }
        // Chunks start at even offsets: one at 12 with length 5 ends at 25, and the next starts at
        // 26. When the last chunk is odd and its pad byte is absent, position lands one past end
        // and the loop stops.
        position = next + (length & 1);
    }
    if (format == nullptr || data == nullptr)
        return false;

    // ParseFormat can fill some fields and then fail, so it works on a local and m_Format stays at
    // its defaults until the whole block is accepted.
    SWaveFormat parsed;
    if (!ParseFormat(format, formatSize, parsed))
        return false;
    m_Format = parsed;
    // The samples are copied, so the caller may free its bytes after the call.
    m_Samples.assign(data, data + dataSize);
    return true;
}

bool CWaveFile::Load(const std::string& path)
{
    // Parse clears these too, but the early returns below do not get that far.
    m_Format = SWaveFormat();
    m_Samples.clear();
    if (path.empty() || !CFile::Exists(path) || CVirtualFileSystem::IsDirectory(path))
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Couldn't load file: " << path << std::endl;
        return false;
    }
    CByteBuffer buffer;
    try
    {
        CFile file(CStream::TYPE_BINARY, path, false);
        if (!file.ReadAll(buffer))
            return false;
    }
    catch (const CFileException&)
    {
        // The file system has logged why.
        return false;
    }
    return Parse(buffer.GetData(), buffer.GetSize());
}

bool CWaveFile::IsPlayable(const SWaveFormat& format)
{
    // The fields come straight from the file, so each is checked here; Parse accepts formats that
    // this refuses.
    if (format.m_Channels < 1 || format.m_Channels > 2)
        return false;
    if (format.m_SamplesPerSecond < 100 || format.m_SamplesPerSecond > 200000)
        return false;
    if (format.m_FormatTag == SWaveFormat::TAG_PCM)
    {
        if (format.m_BitsPerSample != 8 && format.m_BitsPerSample != 16 && format.m_BitsPerSample != 24 &&
            format.m_BitsPerSample != 32)
            return false;
    }
    else if (format.m_FormatTag == SWaveFormat::TAG_IEEE_FLOAT)
    {
        if (format.m_BitsPerSample != 32)
            return false;
    }
    else
    {
        return false;
    }
    // 16-bit stereo needs 2 x (16 / 8) = 4 bytes per block. The product is computed as int, so it
    // is not cut to 16 bits before the comparison.
    return format.m_BlockAlign == format.m_Channels * (format.m_BitsPerSample / 8);
}

SWaveFormat CWaveFile::MakePcmFormat(std::uint16_t channels, std::uint32_t samplesPerSecond,
                                     std::uint16_t bitsPerSample)
{
    SWaveFormat format;
    format.m_FormatTag = SWaveFormat::TAG_PCM;
    format.m_Channels = channels;
    format.m_SamplesPerSecond = samplesPerSecond;
    // The block alignment is set before the byte rate, which is derived from it: 16-bit stereo at
    // 44100 gives 4 and then 176400.
    format.m_BlockAlign = static_cast<std::uint16_t>(channels * (bitsPerSample / 8));
    format.m_AverageBytesPerSecond = samplesPerSecond * format.m_BlockAlign;
    format.m_BitsPerSample = bitsPerSample;
    return format;
}

std::vector<std::uint8_t> CWaveFile::Build(const SWaveFormat& format, const std::vector<std::uint8_t>& samples)
{
    const std::uint32_t dataSize = static_cast<std::uint32_t>(samples.size());
    const std::uint32_t padded = dataSize + (dataSize & 1);
    std::vector<std::uint8_t> out;
    out.reserve(44 + padded);
    PutId(out, "RIFF");
    // The size counts "WAVE", the format chunk with its header and the padded data chunk with its
    // header. Three sample bytes give 4 + 24 + 12 = 40, in a file of 48 bytes.
    PutWord32(out, 4 + (8 + MIN_FORMAT_SIZE) + (8 + padded));
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    PutWord32(out, MIN_FORMAT_SIZE);
    PutWord16(out, format.m_FormatTag);
    PutWord16(out, format.m_Channels);
    PutWord32(out, format.m_SamplesPerSecond);
    PutWord32(out, format.m_AverageBytesPerSecond);
    PutWord16(out, format.m_BlockAlign);
    PutWord16(out, format.m_BitsPerSample);
    PutId(out, "data");
    // The chunk declares the unpadded length, while the RIFF size above includes the pad byte.
    // Parse therefore gets back the exact samples without the pad.
    PutWord32(out, dataSize);
    out.insert(out.end(), samples.begin(), samples.end());
    if (dataSize & 1)
        out.push_back(0);
    return out;
}
