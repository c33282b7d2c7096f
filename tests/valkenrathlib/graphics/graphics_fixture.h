/*
 * Two builders return whole texture files as bytes, and the fixture writes such bytes below its
 * base folder, where code that reads through the mounted file system can find them. SetUp makes
 * the folders first, then installs the logger, then mounts, so a later step finds what an earlier
 * one made. The logger is given m_Log, which Lines filters by category. TearDown undoes the global
 * state while the members still exist.
 */
#pragma once
// A fixture for the graphics tests: a temporary base folder mounted as the
// virtual file system, the log recorded, a recording device, and small
// texture files made on the fly.

#include "graphics/device/recording_device.h"
#include "graphics/device/texture_codecs.h"
#include "platform/log.h"
#include "support/recording_logger.h"
#include "support/temp_folder.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace graphics_test
{
// A DDS file of A8R8G8B8 texels of one colour (B, G, R, A).
inline std::vector<std::uint8_t> SolidDds(int width, int height, std::uint32_t argb)
{
    SImage image;
    image.m_Format = FMT_A8R8G8B8;
    image.m_Width = width;
    image.m_Height = height;
    std::vector<std::uint8_t> texels;
    // Taking the low byte first yields B, G, R, A: 0x80FF0000 becomes 00 00 FF 80.
    for (int i = 0; i < width * height; ++i)
        for (int shift : {0, 8, 16, 24})
            texels.push_back(static_cast<std::uint8_t>(argb >> shift));
    image.m_Levels.push_back(texels);
    return CTextureCodecs::WriteDds(image);
}

// An uncompressed 32-bit TGA, bottom row first.
inline std::vector<std::uint8_t> SolidTga(int width, int height, std::uint32_t argb)
{
    std::vector<std::uint8_t> bytes(18, 0);
    // Type 2 is uncompressed true colour. The sizes below go in low byte first, so a width of 300
    // becomes 44 and 1 (256 + 44).
    bytes[2] = 2;
    bytes[12] = static_cast<std::uint8_t>(width);
    bytes[13] = static_cast<std::uint8_t>(width >> 8);
    bytes[14] = static_cast<std::uint8_t>(height);
    bytes[15] = static_cast<std::uint8_t>(height >> 8);
    bytes[16] = 32;
    // Eight alpha bits; the origin bits stay clear, which puts the first row at the bottom.
    bytes[17] = 8;
    for (int i = 0; i < width * height; ++i)
        for (int shift : {0, 8, 16, 24})
            bytes.push_back(static_cast<std::uint8_t>(argb >> shift));
    return bytes;
}

class GraphicsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.IsMade());
        m_Base = m_Folder.GetPath() / "base";
        std::filesystem::create_directories(m_Base);
        std::filesystem::create_directories(m_Folder.GetPath() / "edition");
        SetLogger(new CRecordingLogger(&m_Log));
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        CVirtualFileSystem::MountBaseFolders(m_Base.string(), (m_Folder.GetPath() / "edition").string());
    }

    void TearDown() override
    {
        CVirtualFileSystem::Shutdown();
        // The logger holds a pointer to m_Log, so logging has to be reset before that member is
        // destroyed.
        ResetLogging();
    }

    void WriteBase(const std::string& path, const std::vector<std::uint8_t>& bytes) const
    {
        const std::filesystem::path real = m_Base / path;
        std::filesystem::create_directories(real.parent_path());
        // The stream closes on return, so the file is complete once the call ends; an older file
        // of that name is replaced.
        std::ofstream out(real, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    void WriteBaseText(const std::string& path, const std::string& text) const
    {
        WriteBase(path, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

    std::vector<std::string> Lines(unsigned category) const
    {
        std::vector<std::string> lines;
        for (const SLoggedLine& line : m_Log)
            if (line.m_Category == category)
                lines.push_back(line.m_Text);
        return lines;
    }

    CTempFolder m_Folder{"graphics_test"};
    std::filesystem::path m_Base;
    std::vector<SLoggedLine> m_Log;
    CRecordingDevice m_Device;
};
} // namespace graphics_test
