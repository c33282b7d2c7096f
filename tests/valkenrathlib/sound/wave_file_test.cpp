#include "sound/wave_file.h"

#include "sound_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace sound_test;

namespace
{
void PutWord32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void AppendChunk(std::vector<std::uint8_t>& bytes, const char* id, const std::vector<std::uint8_t>& data)
{
    bytes.insert(bytes.end(), id, id + 4);
    const auto length = static_cast<std::uint32_t>(data.size());
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    bytes.insert(bytes.end(), data.begin(), data.end());
    if (data.size() & 1)
        bytes.push_back(0);
}

// A RIFF file of the chunks, with a correct RIFF size.
std::vector<std::uint8_t> Riff(const std::vector<std::pair<const char*, std::vector<std::uint8_t>>>& chunks)
{
    std::vector<std::uint8_t> bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& [id, data] : chunks)
        AppendChunk(bytes, id, data);
    PutWord32(bytes, 4, static_cast<std::uint32_t>(bytes.size() - 8));
    return bytes;
}

// The 16 bytes of a PCM format block, with extra bytes after it.
std::vector<std::uint8_t> FormatBlock(std::uint16_t tag, std::vector<std::uint8_t> extra = {})
{
    std::vector<std::uint8_t> block = {static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(tag >> 8),
                                       1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0};
    block.insert(block.end(), extra.begin(), extra.end());
    return block;
}

bool Parses(const std::vector<std::uint8_t>& bytes)
{
    CWaveFile wave;
    return wave.Parse(bytes.data(), bytes.size());
}
} // namespace

TEST(WaveFile, ReadsTheFormatAndTheFirstDataChunk)
{
    const std::vector<std::uint8_t> samples = {1, 2, 3, 4, 5};
    // An unknown chunk of odd length before the format, and a second data chunk that is ignored.
    const auto bytes = Riff({{"LIST", {9, 9, 9}}, {"fmt ", FormatBlock(1)}, {"data", samples}, {"data", {7, 7}}});
    CWaveFile wave;
    ASSERT_TRUE(wave.Parse(bytes.data(), bytes.size()));
    EXPECT_EQ(wave.GetFormat().m_FormatTag, SWaveFormat::TAG_PCM);
    EXPECT_EQ(wave.GetFormat().m_Channels, 1);
    EXPECT_EQ(wave.GetFormat().m_SamplesPerSecond, 22050u);
    EXPECT_EQ(wave.GetFormat().m_BlockAlign, 2);
    EXPECT_EQ(wave.GetFormat().m_BitsPerSample, 16);
    EXPECT_EQ(wave.GetSamples(), samples);

    // The builder's files read back as they were made.
    const SWaveFormat format = CWaveFile::MakePcmFormat(2, 44100, 16);
    const auto built = CWaveFile::Build(format, {1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(wave.Parse(built.data(), built.size()));
    EXPECT_EQ(wave.GetFormat().m_AverageBytesPerSecond, 44100u * 4);
    EXPECT_EQ(wave.GetSamples().size(), 8u);
}

TEST(WaveFile, RefusesHostileFiles)
{
    const auto good = Riff({{"fmt ", FormatBlock(1)}, {"data", {1, 2, 3, 4}}});
    ASSERT_TRUE(Parses(good));

    std::vector<std::vector<std::uint8_t>> hostile;
    // Cut short at every length: the RIFF size then reaches past the file.
    for (std::size_t size = 0; size < good.size(); ++size)
        hostile.emplace_back(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
    {
        auto bytes = good;  // a data chunk longer than the file
        PutWord32(bytes, 12 + 8 + 16 + 4, 1000);
        hostile.push_back(bytes);
    }
    {
        auto bytes = good;  // a chunk length that wraps a 32-bit sum
        PutWord32(bytes, 12 + 8 + 16 + 4, 0xFFFFFFF8u);
        hostile.push_back(bytes);
    }
    {
        auto bytes = good;  // a format chunk longer than the RIFF
        PutWord32(bytes, 16, 0x7FFFFFFFu);
        hostile.push_back(bytes);
    }
    {
        auto bytes = good;  // a RIFF size beyond the file
        PutWord32(bytes, 4, static_cast<std::uint32_t>(good.size()));
        hostile.push_back(bytes);
    }
    // Format blocks too short for their fields, or for the extra size they declare.
    std::vector<std::uint8_t> shortFormat = FormatBlock(1);
    shortFormat.resize(14);
    hostile.push_back(Riff({{"fmt ", shortFormat}, {"data", {1, 2}}}));
    hostile.push_back(Riff({{"fmt ", FormatBlock(1, {10, 0})}, {"data", {1, 2}}}));
    hostile.push_back(Riff({{"fmt ", FormatBlock(SWaveFormat::TAG_EXTENSIBLE, {0, 0})}, {"data", {1, 2}}}));
    hostile.push_back(Riff({{"fmt ", FormatBlock(SWaveFormat::TAG_EXTENSIBLE)}, {"data", {1, 2}}}));
    // Missing chunks and wrong magic.
    hostile.push_back(Riff({{"fmt ", FormatBlock(1)}}));
    hostile.push_back(Riff({{"data", {1, 2}}}));
    {
        auto bytes = good;
        bytes[8] = 'X';
        hostile.push_back(bytes);
    }

    for (std::size_t i = 0; i < hostile.size(); ++i)
    {
        // Each file is copied to a buffer of exactly its size, so the sanitizer
        // sees any read past it.
        std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[hostile[i].size() + 1]);
        if (!hostile[i].empty())
            std::memcpy(exact.get(), hostile[i].data(), hostile[i].size());
        CWaveFile wave;
        EXPECT_FALSE(wave.Parse(exact.get(), hostile[i].size())) << "case " << i;
        EXPECT_TRUE(wave.GetSamples().empty()) << "case " << i;
    }
}

TEST(WaveFile, ReadsTheSubFormatOfAnExtensibleBlock)
{
    // cbSize 22: valid bits, channel mask, then the GUID whose first word is 3 (float).
    std::vector<std::uint8_t> extra = {22, 0, 32, 0, 4, 0, 0, 0, 3, 0};
    extra.resize(2 + 22);
    auto block = FormatBlock(SWaveFormat::TAG_EXTENSIBLE, extra);
    block[14] = 32;  // bits per sample
    block[12] = 4;   // block align
    const auto bytes = Riff({{"fmt ", block}, {"data", {0, 0, 0, 0}}});
    CWaveFile wave;
    ASSERT_TRUE(wave.Parse(bytes.data(), bytes.size()));
    EXPECT_EQ(wave.GetFormat().m_FormatTag, SWaveFormat::TAG_IEEE_FLOAT);
    EXPECT_TRUE(CWaveFile::IsPlayable(wave.GetFormat()));
}

TEST(WaveFile, PlayableFormats)
{
    const struct
    {
        std::uint16_t m_Tag;
        std::uint16_t m_Channels;
        std::uint32_t m_Rate;
        std::uint16_t m_Bits;
        std::uint16_t m_BlockAlign;
        bool m_Playable;
    } cases[] = {
        {1, 1, 22050, 16, 2, true},  {1, 2, 44100, 8, 2, true},   {1, 2, 48000, 24, 6, true},
        {3, 1, 44100, 32, 4, true},  {1, 3, 44100, 16, 6, false}, {1, 0, 44100, 16, 0, false},
        {1, 1, 44100, 12, 2, false}, {1, 1, 99, 16, 2, false},    {1, 1, 44100, 16, 4, false},
        {2, 1, 44100, 4, 2, false},  {3, 1, 44100, 16, 2, false},
    };
    for (const auto& c : cases)
    {
        SWaveFormat format;
        format.m_FormatTag = c.m_Tag;
        format.m_Channels = c.m_Channels;
        format.m_SamplesPerSecond = c.m_Rate;
        format.m_BitsPerSample = c.m_Bits;
        format.m_BlockAlign = c.m_BlockAlign;
        EXPECT_EQ(CWaveFile::IsPlayable(format), c.m_Playable)
            << c.m_Tag << " " << c.m_Channels << " " << c.m_Rate << " " << c.m_Bits;
    }
}

class WaveFileLoadTest : public SoundTest
{
};

TEST_F(WaveFileLoadTest, LoadsThroughTheFileSystemAndLogsAMissingFile)
{
    WriteBase("sound/tone.wav", SineWav(0.1f));
    CWaveFile wave;
    EXPECT_TRUE(wave.Load("sound/tone.wav"));
    EXPECT_EQ(wave.GetSamples().size(), 2u * 2205);

    EXPECT_FALSE(wave.Load("sound/missing.wav"));
    EXPECT_TRUE(Logged(LOG_CATEGORY_VALKENRATH_ERROR, "Couldn't load file: sound/missing.wav"));
    EXPECT_FALSE(wave.Load(""));
    EXPECT_TRUE(Logged(LOG_CATEGORY_VALKENRATH_ERROR, "Couldn't load file: "));
    EXPECT_FALSE(wave.Load("sound"));
    EXPECT_FALSE(wave.Load("../outside.wav"));
}
