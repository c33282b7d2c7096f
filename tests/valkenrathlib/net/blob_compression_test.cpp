// bzip2 compression of transferred blobs: round trips, and the failures that
// must leave the destination as it was.

#include "net/blob_compression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
CByteBuffer CompressionText(const std::string& text)
{
    return CByteBuffer(text.data(), text.size());
}

// The lines differ only in their numbers, so the text is repetitive enough for the five-to-one
// size check, and its stream is long enough to be cut short by 10 bytes.
CByteBuffer CompressionSample()
{
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "province = { id = " + std::to_string(i) + " owner = \"GER\" manpower = 1." +
                std::to_string(i % 1000) + " }\n";
    return CompressionText(text);
}

TEST(BlobCompressionTest, ABlobRoundTripsAndIsAppended)
{
    // A long text, an empty blob and a single byte. The empty one must still yield a stream, since
    // compressed has to grow past the 4 bytes of its head.
    for (const CByteBuffer& source : {CompressionSample(), CByteBuffer(), CompressionText("x")})
    {
        CByteBuffer compressed = CompressionText("head");
        ASSERT_TRUE(CompressBlob(source, compressed));
        ASSERT_GT(compressed.GetSize(), 4u);
        EXPECT_EQ(std::string(compressed.GetData(), compressed.GetData() + 4), "head");
        const CByteBuffer stream = compressed.GetRange(4, compressed.GetSize());
        CByteBuffer restored = CompressionText("before");
        ASSERT_TRUE(DecompressBlob(stream, restored));
        EXPECT_EQ(restored.GetSize(), 6 + source.GetSize());
        EXPECT_EQ(restored.GetRange(6, restored.GetSize()).GetBytes(), source.GetBytes());
    }
    CByteBuffer compressed;
    ASSERT_TRUE(CompressBlob(CompressionSample(), compressed));
    EXPECT_LT(compressed.GetSize() * 5, CompressionSample().GetSize()) << "text compresses well";
}

TEST(BlobCompressionTest, BadStreamsFailAndLeaveTheDestinationAlone)
{
    CByteBuffer good;
    ASSERT_TRUE(CompressBlob(CompressionSample(), good));
    // A bomb: more zeros than the bound, a small stream.
    CByteBuffer zeros;
    // One byte past the limit is the smallest output that has to be refused. CompressBlob itself
    // accepts this input, so the refusal is tested on the way back.
    zeros.Resize(MAX_BLOB_COMPRESSION_OUTPUT + 1);
    std::fill(zeros.GetData(), zeros.GetData() + zeros.GetSize(), 0);
    CByteBuffer bomb;
    ASSERT_TRUE(CompressBlob(zeros, bomb));
    ASSERT_LT(bomb.GetSize(), 100000u);
    zeros = CByteBuffer();

    CByteBuffer corrupt = good;
    // XOR with a non-zero value is sure to change the byte, and one in the middle leaves the
    // 4-byte header intact, so the failure comes from the stream's body.
    corrupt.GetData()[corrupt.GetSize() / 2] ^= 0x55;
    CByteBuffer trailing = good;
    trailing.Append("x", 1);
    // A bzip2 stream opens with "BZh" and a level digit, so these 4 bytes are a whole header with
    // no data after it.
    CByteBuffer header = good.GetRange(0, 4);
    struct SCase
    {
        const char* m_What;
        CByteBuffer m_Stream;
    };
    const std::vector<SCase> cases = {
        {"over the bound", bomb},
        {"corrupt", corrupt},
        {"cut short", good.GetRange(0, good.GetSize() - 10)},
        {"only the header", header},
        {"bytes after the stream", trailing},
        {"empty", CByteBuffer()},
        {"not bzip2", CompressionText("plain text, no stream")},
    };
    for (const SCase& c : cases)
    {
        CByteBuffer destination = CompressionText("kept");
        EXPECT_FALSE(DecompressBlob(c.m_Stream, destination)) << c.m_What;
        EXPECT_EQ(destination.GetBytes(), CompressionText("kept").GetBytes()) << c.m_What;
    }
}
} // namespace
