/*
 * Checks the MD5 class against published digests and against itself. A digest object takes data
 * through update, is closed by finalize and is then read with hex_digest; the last test breaks
 * that order on purpose. The same data is fed as a whole, in pieces, from a file and from a
 * stream, and has to give the same digest.
 */
#include "maths/md5.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
// The test suite of RFC 1321.
const struct
{
    const char* text;
    const char* digest;
} RFC_CASES[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

const char* MILLION_A_DIGEST = "7707d6ae4e027c70eea2a935c2296f21";
} // namespace

TEST(MD5, DigestsOfTheRfcTestSuite)
{
    for (const auto& c : RFC_CASES)
    {
        MD5 digest;
        digest.update(c.text, std::string(c.text).size());
        digest.finalize();
        // Holds 32 hex digits and the terminating null.
        char buffer[33];
        EXPECT_STREQ(digest.hex_digest(buffer), c.digest) << c.text;
        EXPECT_STREQ(buffer, c.digest);
        EXPECT_STREQ(digest.hex_digest(), c.digest);
        EXPECT_EQ(MD5::HexDigestOf(c.text), c.digest);
    }
}

TEST(MD5, PiecesOfAnySizeGiveTheSameDigest)
{
    // Since 7 and 256 share no factor, the 300 characters cover every byte value. The first is a
    // null byte, so the length has to count, not a terminator.
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += static_cast<char>(i * 7);
    const std::string whole = MD5::HexDigestOf(text);
    for (std::size_t piece : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 127u, 200u})
    {
        MD5 digest;
        // The last piece may be shorter: with 127 the pieces are 127, 127 and 46.
        for (std::size_t at = 0; at < text.size(); at += piece)
            digest.update(text.data() + at, std::min(piece, text.size() - at));
        digest.finalize();
        EXPECT_EQ(digest.hex_digest(), whole) << piece;
    }

    MD5 million;
    const std::string block(1000, 'a');
    for (int i = 0; i < 1000; ++i)
        million.update(block);
    million.finalize();
    EXPECT_STREQ(million.hex_digest(), MILLION_A_DIGEST);
}

TEST(MD5, FilesAndStreamsAreReadInBlocks)
{
    const std::string text(1000000, 'a');
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    // Writing leaves the position at the end, where update would find nothing to read.
    std::rewind(file);
    MD5 fromFile;
    // Reads to the end and closes the file.
    fromFile.update(file);
    fromFile.finalize();
    EXPECT_STREQ(fromFile.hex_digest(), MILLION_A_DIGEST);

    // 2500 is 39 blocks of 64 bytes and 4 bytes more, so the stream ends inside a block.
    CMemoryStream stream(new CByteBuffer(text.data(), 2500), CStream::TYPE_BINARY, true);
    MD5 fromStream;
    fromStream.update(stream);
    fromStream.finalize();
    EXPECT_EQ(fromStream.hex_digest(), MD5::HexDigestOf(text.substr(0, 2500)));
    EXPECT_FALSE(stream.HasMore());
}

TEST(MD5, MisuseIsReportedAndChangesNothing)
{
    MD5 digest;
    testing::internal::CaptureStderr();
    EXPECT_STREQ(digest.hex_digest(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "MD5::hex_digest:  Can't get digest if you haven't finalized the digest!\n");

    // The refused hex_digest has not closed the digest, so data can still be added.
    digest.update("abc", 3);
    digest.finalize();
    testing::internal::CaptureStderr();
    digest.update("more", 4);
    digest.finalize();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "MD5::update:  Can't update a finalized digest!\nMD5::finalize:  Already finalized this digest!\n");
    // Still the digest of "abc": neither the late update nor the second finalize touched it.
    EXPECT_STREQ(digest.hex_digest(), "900150983cd24fb0d6963f7d28e17f72");
}
