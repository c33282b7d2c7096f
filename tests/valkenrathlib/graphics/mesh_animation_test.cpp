// The vertex-animation document: its text, its cache and the choice between them.

#include "graphics/mesh_animation.h"
#include "graphics_fixture.h"
#include "persistence/persistent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

using namespace graphics_test;

namespace
{
// Three frames of one triangle, each with the locators "b" and "a" (written
// in that order, kept in name order), frame f moved by f along x.
std::string ThreeFrameDocument(float speed = 10.0f)
{
    // The speed is the one value a caller can choose, which lets the cache tests tell two
    // otherwise equal documents apart.
    std::ostringstream text;
    text << "qvxa = {\n version = 1.5\n versionName = \"v1\"\n frames = 3\n speed = " << speed
         << "\n EffectStartFrame = 2\n textureFile = \"gfx/models/flag.dds\"\n";
    for (int f = 0; f < 3; ++f)
    {
        text << " frame = {\n  noOfTriangles = 1\n  noOfVertices = 3\n  stance = 4\n  indices = { 0 1 2 }\n"
             << "  vertices = {";
        // Each vertex takes nine numbers, so a frame holds 27; the first of the nine is f + v.
        for (int v = 0; v < 3; ++v)
            text << " " << f + v << " " << v << " 0 0 0 1 0 " << v * 0.5 << " 0.25";
        text << " }\n";
        for (const char* name : {"b", "a"})
        {
            text << "  locatorname = \"" << name << "\"\n  locatormatrix = {";
            // Locator "a" holds 0 to 15 in each frame, while "b" starts at 100 + f, so a value
            // read from "b" also tells which frame it came from.
            for (int i = 0; i < 16; ++i)
                text << " " << (name[0] == 'a' ? i : 100 + i + f);
            text << " }\n";
        }
        text << " }\n";
    }
    text << "}\n";
    return text.str();
}

class MeshAnimationTest : public GraphicsFileTest
{
protected:
    void SetUp() override
    {
        GraphicsFileTest::SetUp();
        // The write folder is kept apart from m_Base, so a test can check in which of the two a
        // cache file was written.
        const auto user = m_Folder.GetPath() / "user";
        std::filesystem::create_directories(user);
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(user.string()));
        m_UserFolder = user;
    }

    // Each call overwrites the same flag.qvxa. The check inside is an EXPECT because GoogleTest's
    // ASSERT macros return without a value and cannot be used in a function that returns one;
    // after a failed read the caller still gets the document.
    CMeshAnimation ReadDocument(const std::string& text)
    {
        WriteBaseText("gfx/models/flag.qvxa", text);
        CMeshAnimation document;
        EXPECT_TRUE(ReadMeshAnimationText(document, "gfx/models/flag.qvxa"));
        return document;
    }

    std::filesystem::path m_UserFolder;
};

// Compares what the frames point to, not the pointers. The vertex count and the stance are left
// out on purpose: the cache does not carry them, so a cached document would differ there.
void ExpectSameFrames(const CMeshAnimation& a, const CMeshAnimation& b)
{
    // Stops the helper before the loop could index past the shorter list; the calling test itself
    // goes on.
    ASSERT_EQ(a.m_Frames.size(), b.m_Frames.size());
    for (std::size_t f = 0; f < a.m_Frames.size(); ++f)
    {
        EXPECT_EQ(a.m_Frames[f]->m_Indices, b.m_Frames[f]->m_Indices) << f;
        EXPECT_EQ(a.m_Frames[f]->m_Vertices, b.m_Frames[f]->m_Vertices) << f;
        EXPECT_EQ(a.m_Frames[f]->m_NoOfTriangles, b.m_Frames[f]->m_NoOfTriangles) << f;
        EXPECT_EQ(a.m_Frames[f]->m_Locators, b.m_Frames[f]->m_Locators) << f;
    }
}
} // namespace

TEST_F(MeshAnimationTest, TheTextDocumentReadsItsFramesAndLocators)
{
    const CMeshAnimation document = ReadDocument(ThreeFrameDocument());
    EXPECT_FLOAT_EQ(document.m_Speed, 10.0f);
    EXPECT_EQ(document.m_EffectStartFrame, 2);
    EXPECT_EQ(document.GetTextureFile(), "gfx/models/flag.dds");
    ASSERT_EQ(document.m_Frames.size(), 3u);
    const CMeshAnimationFrame& last = *document.m_Frames[2];
    EXPECT_EQ(last.m_Indices, (std::vector<std::uint16_t>{0, 1, 2}));
    EXPECT_EQ(last.m_Vertices.size(), 27u);
    // Number 9 is the first of vertex 1, which in frame 2 is 2 + 1 = 3.
    EXPECT_FLOAT_EQ(last.m_Vertices[9], 3.0f);
    ASSERT_EQ(last.m_Locators.size(), 2u);
    // The text names "b" first, so finding "a" at the front shows that the locators are ordered by
    // name.
    EXPECT_EQ(last.m_Locators.begin()->first, "a");
    EXPECT_TRUE(last.HasLocator("b"));
    EXPECT_FALSE(last.HasLocator("B"));
    // The sixteen numbers fill the matrix row by row: row 1, column 2 is number 6, and 100 + 6 + 2
    // = 108 in frame 2.
    EXPECT_FLOAT_EQ(last.m_Locators.at("b").m[1][2], 108.0f);
    EXPECT_TRUE(Lines(LOG_CATEGORY_VALKENRATH_ERROR).empty());
}

// Neither fault makes the read itself fail, since ReadDocument expects true; they show only in the
// log and in the values kept. 65537 is 0x10001 and keeps 1, 4294967295 keeps 65535, and the word x
// counts as 0 without shifting the 7 behind it. A matrix of three numbers adds no locator.
TEST_F(MeshAnimationTest, IndicesKeepTheirLowBitsAndShortMatricesArePassedOver)
{
    const CMeshAnimation document = ReadDocument("qvxa = { frame = { indices = { 65537 4294967295 x 7 }\n"
                                                 "locatorname = \"a\" locatormatrix = { 1 2 3 } } }\n");
    ASSERT_EQ(document.m_Frames.size(), 1u);
    EXPECT_EQ(document.m_Frames[0]->m_Indices, (std::vector<std::uint16_t>{1, 65535, 0, 7}));
    EXPECT_FALSE(document.m_Frames[0]->HasLocator("a"));
    EXPECT_FALSE(Lines(LOG_CATEGORY_VALKENRATH_ERROR).empty());
}

TEST_F(MeshAnimationTest, TheCacheKeepsFramesButNotTheTextOnlyValues)
{
    const CMeshAnimation document = ReadDocument(ThreeFrameDocument());
    const std::vector<std::uint8_t> bytes = WriteMeshAnimationBinary(document);
    // Ten bytes are compared by length because the text holds zeros: five letters and a zero, then
    // the format words 1 and 4, low byte first.
    EXPECT_EQ(std::memcmp(bytes.data(), "QVXAB\0\1\0\4\0", 10), 0);

    CMeshAnimation cached;
    ASSERT_TRUE(ReadMeshAnimationBinary(cached, bytes.data(), bytes.size()));
    ExpectSameFrames(document, cached);
    EXPECT_FLOAT_EQ(cached.m_Speed, 10.0f);
    EXPECT_EQ(cached.m_EffectStartFrame, 2);
    EXPECT_EQ(cached.m_TextureFile, "gfx/models/flag.dds");
    // The document had 3 vertices, stance 4, version 1.5 and the name "v1". The cache stores none
    // of these, so they stay at the values of a fresh object.
    EXPECT_EQ(cached.m_Frames[0]->m_NoOfVertices, 0);
    EXPECT_EQ(cached.m_Frames[0]->m_Stance, 0);
    EXPECT_EQ(cached.m_Version, 0.0f);
    EXPECT_TRUE(cached.m_VersionName.empty());
    // The matrices are stored column by column and come back row by row.
    EXPECT_EQ(cached.m_Frames[1]->m_Locators.at("a").m[0][1], 1.0f);
}

TEST_F(MeshAnimationTest, ADamagedCacheIsRefusedAndTheDocumentLeftAsItWas)
{
    const CMeshAnimation document = ReadDocument(ThreeFrameDocument());
    const std::vector<std::uint8_t> good = WriteMeshAnimationBinary(document);
    // Offsets of the cache header: format words at 6 and 8, the index
    // count at 12, the first index at 44 (after the 19-byte texture name).
    const std::size_t firstIndex = 24 + 19 + 1;
    // Each row changes one byte of a good cache. The frames have vertices 0 to 2, so an index of 3
    // is the first one out of range. Offset 13 is the second byte of the index count, so 0xFF
    // there raises the small count by 65280, far more than the file can hold.
    const struct
    {
        const char* what;
        std::size_t at;
        std::uint8_t value;
    } damages[] = {
        {"format words 1 and 5", 8, 5},
        {"an index past the vertices", firstIndex, 3},
        {"more indices than bytes", 13, 0xFF},
    };
    for (const auto& d : damages)
    {
        std::vector<std::uint8_t> bytes = good;
        bytes[d.at] = d.value;
        CMeshAnimation target;
        // The good cache carries a speed of 10, so a 3 that survives shows that the reader stored
        // nothing in the target before it refused.
        target.m_Speed = 3.0f;
        EXPECT_FALSE(ReadMeshAnimationBinary(target, bytes.data(), bytes.size())) << d.what;
        EXPECT_EQ(target.m_Speed, 3.0f) << d.what;
        EXPECT_TRUE(target.m_Frames.empty()) << d.what;
    }

    // A frame with another vertex count than the first.
    CMeshAnimation uneven = ReadDocument(ThreeFrameDocument());
    // 18 numbers make two vertices where the other frames have three. The writer still gives out
    // the bytes; it is the reader that refuses them.
    uneven.m_Frames[2]->m_Vertices.resize(18);
    const std::vector<std::uint8_t> unevenBytes = WriteMeshAnimationBinary(uneven);
    CMeshAnimation target;
    EXPECT_FALSE(ReadMeshAnimationBinary(target, unevenBytes.data(), unevenBytes.size()));

    // Every cut of the file, in a buffer of its own size for the sanitiser.
    for (std::size_t length = 0; length < good.size(); ++length)
    {
        // A vector cut short could keep its spare capacity and hide a read past the end; a block
        // of exactly this length cannot. The lengths run from 0 to one byte less than the whole
        // file.
        auto cut = std::make_unique<std::uint8_t[]>(length);
        std::memcpy(cut.get(), good.data(), length);
        CMeshAnimation partial;
        EXPECT_FALSE(ReadMeshAnimationBinary(partial, cut.get(), length)) << length;
    }
    // The overload that takes a path returns false for a file that does not exist.
    EXPECT_FALSE(ReadMeshAnimationBinary(target, "gfx/models/none.qvxab"));
}

TEST_F(MeshAnimationTest, TheCacheIsWrittenInTheWriteFolderAndRebuiltWhenOlderThanTheText)
{
    namespace fs = std::filesystem;
    WriteBaseText("gfx/models/flag.qvxa", ThreeFrameDocument(10.0f));
    CMeshAnimation first;
    // The path is given with backslashes, yet the cache has to appear under the same folders as
    // for forward slashes.
    ASSERT_TRUE(LoadMeshAnimation(first, "gfx\\models\\flag.qvxa"));
    const fs::path cache = m_UserFolder / "gfx/models/flag.qvxab";
    ASSERT_TRUE(fs::exists(cache));
    EXPECT_FALSE(fs::exists(m_Base / "gfx/models/flag.qvxab"));

    // A cache no older than the text is what a load reads.
    CMeshAnimation marked = ReadDocument(ThreeFrameDocument(10.0f));
    // Only the cache gets a speed of 99 while the text keeps 10, so the speed after a load tells
    // which of the two was read.
    marked.m_Speed = 99.0f;
    const auto bytes = WriteMeshAnimationBinary(marked);
    {
        // The inner block closes the stream before the file times are set; a later flush would
        // change the time again and could leave the load with a partly written cache.
        std::ofstream out(cache, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const auto now = fs::file_time_type::clock::now();
    // The times are set by hand because files written in quick succession may share a time stamp.
    // Here the text is an hour older than the cache.
    fs::last_write_time(m_Base / "gfx/models/flag.qvxa", now - std::chrono::hours(1));
    fs::last_write_time(cache, now);
    CMeshAnimation second;
    ASSERT_TRUE(LoadMeshAnimation(second, "gfx/models/flag.qvxa"));
    EXPECT_FLOAT_EQ(second.m_Speed, 99.0f);
    ExpectSameFrames(first, second);

    // A text changed after the cache was written makes the load rebuild it.
    WriteBaseText("gfx/models/flag.qvxa", ThreeFrameDocument(20.0f));
    // Now the text is an hour newer than the cache, so the load has to pass over the stored 99 and
    // take 20 from the text.
    fs::last_write_time(m_Base / "gfx/models/flag.qvxa", now + std::chrono::hours(1));
    CMeshAnimation third;
    ASSERT_TRUE(LoadMeshAnimation(third, "gfx/models/flag.qvxa"));
    EXPECT_FLOAT_EQ(third.m_Speed, 20.0f);
    CMeshAnimation rebuilt;
    // Reads the cache file directly, without the choice LoadMeshAnimation makes, to show that the
    // rebuilt document was also saved.
    ASSERT_TRUE(ReadMeshAnimationBinary(rebuilt, "gfx/models/flag.qvxab"));
    EXPECT_FLOAT_EQ(rebuilt.m_Speed, 20.0f);
    EXPECT_TRUE(Lines(LOG_CATEGORY_VALKENRATH_ERROR).empty());
}

// The written text carries the version, the frame count, and the frames with their vertices,
// indices and stance. The speed, the effect start frame and the locators are not in it, so the
// copy has 0, 0 and no locators although the source had 10, 2 and two in each frame.
TEST_F(MeshAnimationTest, TheWrittenTextReadsBackToTheSameDocument)
{
    const CMeshAnimation document = ReadDocument(ThreeFrameDocument());
    ASSERT_TRUE(WritePersistentFile("flag_copy.txt", document));
    CMeshAnimation copy;
    ASSERT_TRUE(ReadPersistentFile("flag_copy.txt", copy));
    EXPECT_EQ(copy.m_Version, 1.5f);
    EXPECT_EQ(copy.m_VersionName, "v1");
    EXPECT_EQ(copy.m_FrameCount, 3);
    EXPECT_EQ(copy.m_Speed, 0.0f);
    EXPECT_EQ(copy.m_EffectStartFrame, 0);
    ASSERT_EQ(copy.m_Frames.size(), 3u);
    EXPECT_EQ(copy.m_Frames[1]->m_Vertices, document.m_Frames[1]->m_Vertices);
    EXPECT_EQ(copy.m_Frames[1]->m_Indices, document.m_Frames[1]->m_Indices);
    EXPECT_EQ(copy.m_Frames[1]->m_Stance, 4);
    EXPECT_TRUE(copy.m_Frames[1]->m_Locators.empty());
}
