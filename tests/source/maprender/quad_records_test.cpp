// The quad cache files: the quad mesh record written, read and written
// again, damaged records refused, quad_index.bin checked against the grid
// and all_quads.bin, and quad_format.bin.

#include "maprender/quad_cache_files.h"
#include "maprender/quad_mesh_record.h"

#include "map/binary_io.h"

#include <gtest/gtest.h>

namespace
{
// Two provinces (the second a sea without land indices), a border strip,
// a coast and two wave pixels.
SQuadMeshData SampleMesh()
{
    SQuadMeshData mesh;
    mesh.m_Quad = 17;
    mesh.m_LandVertices = {{-3, -4, 7, 1}, {2, -4, 7, 1}, {-3, 5, 7, 1}, {2, 5, 7, 1}};
    mesh.m_LandIndices = {1, 0, 2, 1, 2, 3};
    // Entry p to entry p + 1 bounds the indices of province p, so there is one entry more than
    // provinces: the first owns indices 0 to 5, the second the empty range from 6 to 6.
    mesh.m_IndexStarts = {0, 6, 6};
    mesh.m_BorderVertices = {{-1004, -1004, 3, 0, 0x11223344u}, {996, -1004, 3, 0, 0x11223344u},
                             {-1004, 996, 3, 0, 0x11223344u}};
    mesh.m_BorderIndices = {0, 1, 2};
    mesh.m_CoastVertices = {{0.5f, 0.5f, 0x070100u}, {1.5f, 0.5f, 0x070100u}, {1.0f, 0.25f, 0x070100u}};
    // The second triangle repeats vertex 2 and covers no area; its three indices must still
    // survive the round trip.
    mesh.m_CoastIndices = {0, 1, 2, 2, 2, 2};
    mesh.m_WavePixels = {{4, 5, 1, 0.0f, -0.5f, 0.0f, -0.5f}, {5, 5, 33, 0.5f, -0.5f, 0.5f, -0.5f}};
    return mesh;
}

// The buffer starts empty, so the returned count must equal its whole size. The check is an EXPECT
// because an ASSERT can't be used in a function that returns a value.
std::vector<std::uint8_t> RecordOf(const SQuadMeshData& mesh)
{
    std::vector<std::uint8_t> bytes;
    const std::size_t written = AppendQuadRecord(mesh, bytes);
    EXPECT_EQ(written, bytes.size());
    return bytes;
}
} // namespace

TEST(QuadRecords, WriteReadWriteGivesTheSameBytes)
{
    const std::vector<std::uint8_t> first = RecordOf(SampleMesh());
    SQuadMeshData read;
    std::string reason;
    ASSERT_TRUE(ParseQuadRecord(first.data(), first.size(), read, reason)) << reason;
    EXPECT_EQ(read.m_Quad, 17);
    EXPECT_EQ(read.m_IndexStarts, (std::vector<std::int32_t>{0, 6, 6}));
    EXPECT_EQ(read.m_LandIndices.size(), 6u);
    EXPECT_EQ(read.m_WavePixels, SampleMesh().m_WavePixels);
    // Comparing the bytes of the second record also covers the border and coast fields, which are
    // not compared one by one above.
    EXPECT_EQ(RecordOf(read), first);
}

TEST(QuadRecords, ARecordWithoutCoastHasNoCoastIndexField)
{
    SQuadMeshData mesh = SampleMesh();
    mesh.m_CoastVertices.clear();
    mesh.m_CoastIndices.clear();
    mesh.m_WavePixels.clear();
    const std::vector<std::uint8_t> bytes = RecordOf(mesh);
    // ... CV = 0, then W = 0 at once.
    ASSERT_GE(bytes.size(), 8u);
    // The last eight bytes are two zero counts side by side. A coast index count written in spite
    // of the missing coast would end up between them and push the first zero out of this place.
    EXPECT_EQ(MapBinary::GetInt32(&bytes[bytes.size() - 8]), 0);
    EXPECT_EQ(MapBinary::GetInt32(&bytes[bytes.size() - 4]), 0);
    const std::vector<std::uint8_t> withCoast = RecordOf(SampleMesh());
    // The coast and waves account for the whole difference: 36 bytes of vertices, 4 for the index
    // count, 12 of indices and 56 of wave pixels, 108 together. The lone 4 is the field that the
    // short record leaves out.
    EXPECT_EQ(withCoast.size() - bytes.size(), 3u * 12 + 4 + 6u * 2 + 2u * 28);
    SQuadMeshData read;
    std::string reason;
    ASSERT_TRUE(ParseQuadRecord(bytes.data(), bytes.size(), read, reason)) << reason;
    EXPECT_TRUE(read.m_CoastIndices.empty());
}

TEST(QuadRecords, DamagedRecordsAreRefused)
{
    const std::vector<std::uint8_t> good = RecordOf(SampleMesh());
    // Byte offsets of the fields of the sample record.
    constexpr std::size_t LAND_BYTES = 4;
    // The 32 are the four land vertices of 8 bytes, which puts the province count at byte 44, the
    // first range size at 48 and the first index at 52. A change to the land part of SampleMesh
    // moves these offsets.
    constexpr std::size_t PROVINCES = 4 + 4 + 32 + 4;
    constexpr std::size_t FIRST_RANGE = PROVINCES + 4;
    constexpr std::size_t FIRST_INDEX = FIRST_RANGE + 4;
    // Overwrites one little-endian integer in a copy, so each case starts from the undamaged
    // record.
    const auto withInt = [&good](std::size_t at, std::int32_t value) {
        std::vector<std::uint8_t> bytes = good;
        bytes[at] = static_cast<std::uint8_t>(value);
        bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
        bytes[at + 2] = static_cast<std::uint8_t>(value >> 16);
        bytes[at + 3] = static_cast<std::uint8_t>(value >> 24);
        return bytes;
    };
    // The values are chosen to get past the simpler checks. 0x7FFFFFF8 and -8 are both multiples
    // of the 8-byte vertex, so divisibility alone does not refuse them; 0x40000000 provinces with
    // a 4-byte size each make 2^32, which wraps to 0 in 32 bits. Index 4 is the first one past the
    // four vertices.
    const struct
    {
        const char* m_Name;
        std::vector<std::uint8_t> m_Bytes;
    } cases[] = {
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 5)},
        {"a byte too many", [&good] { auto b = good; b.push_back(0); return b; }()},
        {"land size not whole vertices", withInt(LAND_BYTES, 33)},
        {"land size past the record", withInt(LAND_BYTES, 0x7FFFFFF8)},
        {"negative land size", withInt(LAND_BYTES, -8)},
        {"province count past the record", withInt(PROVINCES, 0x40000000)},
        {"odd index range", withInt(FIRST_RANGE, 11)},
        {"index past the vertices", [&good] { auto b = good; b[FIRST_INDEX] = 4; return b; }()},
        {"empty", {}},
    };
    for (const auto& c : cases)
    {
        // Mesh and reason are new for each case, so the reason checked below can't be left over
        // from an earlier one.
        SQuadMeshData read;
        std::string reason;
        EXPECT_FALSE(ParseQuadRecord(c.m_Bytes.data(), c.m_Bytes.size(), read, reason)) << c.m_Name;
        EXPECT_FALSE(reason.empty()) << c.m_Name;
    }
}

TEST(QuadRecords, BorderVerticesFoldTheirTextureCorner)
{
    SBorderStripVertex vertex;
    vertex.m_X = 3.5f;
    vertex.m_Y = -2.5f;
    vertex.m_U = 0.0f;
    vertex.m_V = 1.0f;
    vertex.m_CodeLow = 5;
    vertex.m_CodeHigh = 2;
    vertex.m_Colour = 0xAABBCCDDu;
    // The texture corner goes into the position as an offset of 1000, down for 0 and up for 1: 3.5
    // with corner 0 becomes 3 - 1000 = -997, and -2.5 with corner 1 becomes -3 + 1000 = 997. The
    // negative half thus goes down to -3, not towards zero.
    EXPECT_EQ(PackBorderVertex(vertex), (SStoredBorderVertex{-997, 997, 5, 2, 0xAABBCCDDu}));
}

TEST(QuadIndex, TheIndexIsCheckedAgainstTheGridAndTheRecords)
{
    // The sizes add up to 400, the length passed for all_quads.bin below, and the largest is 250.
    const std::vector<SQuadIndexEntry> entries = {{3, 100}, {7, 250}, {8, 50}};
    const std::vector<std::uint8_t> good = BuildQuadIndex(entries);
    ASSERT_EQ(good.size(), 12u + 3 * 8);
    SQuadIndex index;
    std::string reason;
    ASSERT_TRUE(ParseQuadIndex(good, 10, 400, index, reason)) << reason;
    EXPECT_EQ(index.m_Entries, entries);
    EXPECT_EQ(index.m_LargestBytes, 250);
    // A cache without records is valid when the data length is 0 too. The call fills the same
    // index again, so it comes after the checks of its entries.
    ASSERT_TRUE(ParseQuadIndex(BuildQuadIndex({}), 10, 0, index, reason)) << reason;

    // The wrong pairs still add up to 400 bytes, so the total does not give them away. With 10
    // quads the valid numbers are 0 to 9, which makes 10 the first one outside.
    const struct
    {
        const char* m_Name;
        std::vector<std::uint8_t> m_Bytes;
        int m_QuadCount;
        std::int64_t m_Length;
    } cases[] = {
        {"shorter than the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 8), 10, 400},
        {"shorter than its pairs", std::vector<std::uint8_t>(good.begin(), good.end() - 4), 10, 400},
        {"longer than its pairs", [&good] { auto b = good; b.resize(b.size() + 8); return b; }(), 10, 400},
        {"more records than quads", BuildQuadIndex(entries), 2, 400},
        {"quad outside the grid", BuildQuadIndex({{3, 100}, {10, 250}, {8, 50}}), 10, 400},
        {"negative quad", BuildQuadIndex({{-1, 400}}), 10, 400},
        {"quad listed twice", BuildQuadIndex({{3, 100}, {3, 250}, {8, 50}}), 10, 400},
        {"total other than all_quads.bin", good, 10, 401},
        {"empty record", BuildQuadIndex({{3, 0}, {4, 400}}), 10, 400},
        {"size above the largest",
         [&good] { auto b = good; b[8] = 200; return b; }(), 10, 400},
        {"total other than the sizes", [&good] { auto b = good; b[4] = 1; return b; }(), 10, 400},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(ParseQuadIndex(c.m_Bytes, c.m_QuadCount, c.m_Length, index, reason)) << c.m_Name;
        EXPECT_FALSE(reason.empty()) << c.m_Name;
    }
}

TEST(QuadFormat, TheFormatFileAndWhatItCompares)
{
    const std::vector<std::uint8_t> format = BuildQuadFormat();
    // Three counts or flags of 4 bytes and two vertex declarations of three and four 8-byte
    // elements, end markers included: 4 + 24 + 4 + 32 + 4 = 68.
    ASSERT_EQ(format.size(), 68u);
    EXPECT_EQ(MapBinary::GetInt32(&format[0]), 3);
    EXPECT_EQ(MapBinary::GetInt32(&format[28]), 4);
    EXPECT_EQ(MapBinary::GetInt32(&format[64]), 1);
    // The land position: SHORT2 (6) POSITION (0); the coast colour at offset
    // 8: D3DCOLOR (4) COLOR (10); the end markers: stream 255, type 17.
    EXPECT_EQ(std::vector<std::uint8_t>(format.begin() + 4, format.begin() + 12),
              (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 6, 0, 0}));
    // Byte 40 is the second element of the second declaration, which starts at 32. Within an
    // element, byte 1 holds the offset, byte 3 the stream, byte 5 the type and byte 6 the usage.
    EXPECT_EQ(std::vector<std::uint8_t>(format.begin() + 40, format.begin() + 48),
              (std::vector<std::uint8_t>{0, 8, 0, 0, 0, 4, 10, 0}));
    EXPECT_EQ(std::vector<std::uint8_t>(format.begin() + 20, format.begin() + 28),
              (std::vector<std::uint8_t>{0, 0, 0, 255, 0, 17, 0, 0}));
    EXPECT_TRUE(IsQuadFormatCorrect(format));

    std::vector<std::uint8_t> fourthElement = format;
    // Byte 61 is the type in the end marker of the second declaration. The comparison passes over
    // that element, so the changed file still counts as correct.
    fourthElement[56 + 5] = 2;
    EXPECT_TRUE(IsQuadFormatCorrect(fourthElement));
    std::vector<std::uint8_t> thirdInt = format;
    thirdInt[64] = 2;
    EXPECT_FALSE(IsQuadFormatCorrect(thirdInt));
    std::vector<std::uint8_t> landType = format;
    // Byte 9 is the type of the land position; a change in an element that describes real data is
    // refused.
    landType[4 + 5] = 7;
    EXPECT_FALSE(IsQuadFormatCorrect(landType));
    EXPECT_FALSE(IsQuadFormatCorrect(std::vector<std::uint8_t>(format.begin(), format.end() - 1)));
}
