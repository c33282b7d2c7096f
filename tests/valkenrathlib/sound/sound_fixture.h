/*
 * Builds sine tones as raw PCM or as whole WAV files, wraps texts in readers, and runs each test
 * inside a fresh file system with recorded logging. SetUp makes three folders under one temporary
 * root, installs the recording logger, then starts the virtual file system and mounts the folders;
 * TearDown undoes this. Tests put files below the base folder, load them by relative path, and
 * then search the shared log record for the lines they expect.
 */
#pragma once
// A fixture for the sound and music tests: SDL's dummy audio driver, a
// temporary base, edition and user folder mounted as at start-up, WAV files
// made on the fly, readers over texts and a record of the log lines.

#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/log.h"
#include "sound/wave_file.h"
#include "support/recording_logger.h"
#include "support/temp_folder.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace sound_test
{
// 16-bit mono PCM samples of a sine, seconds long.
inline std::vector<std::uint8_t> SineSamples(float seconds, std::uint32_t rate = 22050)
{
    std::vector<std::uint8_t> samples;
    const int count = static_cast<int>(seconds * rate);
    // The step is 0.05 radians per sample whatever the rate, so rate changes the number of samples
    // and not their values. SineSamples(0.1f) gives 2205 samples, which is 4410 bytes.
    for (int i = 0; i < count; ++i)
    {
        const auto value = static_cast<std::int16_t>(16000 * std::sin(i * 0.05));
        // Low byte first, as WAV data needs. Going through uint16_t keeps negative samples simple:
        // -2 becomes 0xFFFE and is stored as FE, FF.
        samples.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) & 0xFF));
        samples.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(value) >> 8));
    }
    return samples;
}

inline std::vector<std::uint8_t> SineWav(float seconds, std::uint32_t rate = 22050)
{
    return CWaveFile::Build(CWaveFile::MakePcmFormat(1, rate, 16), SineSamples(seconds, rate));
}

inline std::unique_ptr<CReader> MakeTextReader(const std::string& text, const std::string& path = "memory.txt")
{
    auto* stream = new CMemoryStream(new CByteBuffer(text.data(), text.size()), CStream::TYPE_TEXT, true);
    // The path is a label on the stream; the text itself comes from memory and no such file has to
    // exist.
    stream->SetPath(path);
    return std::make_unique<CReader>(CReader::UNNAMED_SESSION, new CTextLexer(stream, true));
}

class SoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Before SDL starts its audio subsystem: no sound card is needed.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(m_Folder.IsMade());
        m_Root = m_Folder.GetPath();
        m_Base = m_Root / "base";
        m_Edition = m_Root / "edition";
        m_User = m_Root / "user";
        std::filesystem::create_directories(m_Base);
        std::filesystem::create_directories(m_Edition);
        std::filesystem::create_directories(m_User);
        // Installed before the file system starts, so lines logged during start-up and mounting
        // also land in m_Log. The logger writes through this pointer, so m_Log has to outlive it.
        SetLogger(new CRecordingLogger(&m_Log));
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        CVirtualFileSystem::MountBaseFolders(m_Base.string(), m_Edition.string());
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.string()));
    }

    void TearDown() override
    {
        // Shut down while the recording logger is still in place, then reset logging before the
        // fixture and its m_Log are destroyed.
        CVirtualFileSystem::Shutdown();
        ResetLogging();
    }

    // Writes a file below the base folder.
    void WriteBase(const std::string& path, const std::vector<std::uint8_t>& bytes) const
    {
        WriteReal(m_Base / path, bytes);
    }

    static void WriteReal(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
    {
        // An ofstream does not create missing folders, so a path such as "sound/tone.wav" needs
        // its parent made first.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    bool Logged(unsigned category, const std::string& text) const
    {
        // The whole line has to match, and the newline is added here, so callers pass the text
        // without one.
        for (const SLoggedLine& line : m_Log)
            if (line.m_Category == category && line.m_Text == text + "\n")
                return true;
        return false;
    }

    int CountLogged(unsigned category, const std::string& prefix) const
    {
        int count = 0;
        // rfind from position 0 can match at the start alone, which makes this a prefix test. No
        // newline is added: a caller who wants the whole line puts it in the prefix.
        for (const SLoggedLine& line : m_Log)
            if (line.m_Category == category && line.m_Text.rfind(prefix, 0) == 0)
                ++count;
        return count;
    }

    CTempFolder m_Folder{"sound_test"};
    std::filesystem::path m_Root;
    std::filesystem::path m_Base;
    std::filesystem::path m_Edition;
    std::filesystem::path m_User;
    std::vector<SLoggedLine> m_Log;
};
} // namespace sound_test
