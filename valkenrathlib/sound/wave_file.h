#pragma once
// WAV files of the sound folder: the RIFF chunk walk that finds the format
// block and the samples. Every length read from the file is checked against
// the file and the chunk that holds it, so a damaged or hostile file is
// refused and never read past.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The format block of a WAV file (the fields of WAVEFORMATEX that matter).
struct SWaveFormat
{
    static constexpr std::uint16_t TAG_PCM = 1;
    static constexpr std::uint16_t TAG_IEEE_FLOAT = 3;
    static constexpr std::uint16_t TAG_EXTENSIBLE = 0xFFFE;

    // The sample encoding: PCM or IEEE float, an extensible block's sub-format.
    std::uint16_t m_FormatTag = 0;
    std::uint16_t m_Channels = 0;
    std::uint32_t m_SamplesPerSecond = 0;
    std::uint32_t m_AverageBytesPerSecond = 0;
    std::uint16_t m_BlockAlign = 0;
    std::uint16_t m_BitsPerSample = 0;
};

class CWaveFile
{
public:
    // The smallest format chunk that holds the bits per sample.
    static constexpr std::uint32_t MIN_FORMAT_SIZE = 16;

    // Walks the chunks of a whole file held in memory: "RIFF", its size and
    // "WAVE", then chunks from byte 12 (id, little-endian length, data, a pad
    // byte after odd lengths) up to byte 8 + RIFF size. The first "fmt " and
    // the first "data" chunk are taken. False, with nothing kept, when the
    // header is wrong, the RIFF size or any chunk reaches past the file, the
    // format chunk is shorter than its fields or than the extra size it
    // declares, or either chunk is missing.
    bool Parse(const std::uint8_t* bytes, std::size_t size);

    // Reads the file through the virtual file system and parses it. A path
    // that is empty or names no file logs "Couldn't load file: " and the path
    // (LOG_CATEGORY_VALKENRATH_ERROR); a file that does not parse fails
    // without a message.
    bool Load(const std::string& path);

    const SWaveFormat& GetFormat() const { return m_Format; }
    // The data chunk's bytes.
    const std::vector<std::uint8_t>& GetSamples() const { return m_Samples; }

    // Whether a device can play the format: PCM of 8, 16, 24 or 32 bits or
    // 32-bit float, one or two channels, a block alignment of channels x
    // bytes per sample and 100 to 200000 samples per second.
    static bool IsPlayable(const SWaveFormat& format);

    // A whole file: the RIFF header, a 16-byte PCM format chunk and the data
    // chunk (padded when odd). For tools and tests.
    static std::vector<std::uint8_t> Build(const SWaveFormat& format, const std::vector<std::uint8_t>& samples);
    // The format of PCM samples.
    static SWaveFormat MakePcmFormat(std::uint16_t channels, std::uint32_t samplesPerSecond,
                                     std::uint16_t bitsPerSample);

private:
    SWaveFormat m_Format;
    std::vector<std::uint8_t> m_Samples;
};
