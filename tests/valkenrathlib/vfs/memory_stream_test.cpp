/*
 * Checks CMemoryStream, which reads and writes a CByteBuffer through the stream calls that CFile
 * also has. The tests follow the position through single characters, blocks and lines, and watch
 * what happens at the end of the data. Some results differ from CFile: HasMore turns false with
 * the last byte, ReadAll ignores the position, and text mode writes a newline as one byte.
 */
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The tests never delete this heap buffer: they pass true as the stream's third argument, which
// hands it over. The buffer on the stack goes with false.
CByteBuffer* MakeBuffer(const std::string& text)
{
    return new CByteBuffer(text.data(), text.size());
}
} // namespace

TEST(MemoryStream, EndIsDistinctFromTheByteFF)
{
    CMemoryStream stream(MakeBuffer("\xFF" "a"), CStream::TYPE_TEXT, true);
    EXPECT_EQ(stream.GetChar(), 0xFF);
    EXPECT_TRUE(stream.HasMore());
    EXPECT_EQ(stream.GetChar(), 'a');
    EXPECT_FALSE(stream.HasMore());
    EXPECT_EQ(stream.GetChar(), CStream::END_OF_STREAM);
    EXPECT_EQ(stream.GetChar(), CStream::END_OF_STREAM);
    EXPECT_TRUE(stream.Rewind());
    EXPECT_EQ(stream.GetChar(), 0xFF);
}

TEST(MemoryStream, LinesAreCountedWhenTheStreamMovesOnFromANewline)
{
    CMemoryStream stream(MakeBuffer("a\nb"), CStream::TYPE_TEXT, true);
    EXPECT_EQ(stream.GetLine(), 1);
    EXPECT_EQ(stream.GetChar(), 'a');
    EXPECT_EQ(stream.GetChar(), '\n');
    EXPECT_EQ(stream.GetLine(), 1);
    // A newline pushed back and delivered again is counted again.
    stream.SetPushBack(true);
    EXPECT_EQ(stream.GetChar(), '\n');
    EXPECT_EQ(stream.GetLine(), 2);
    EXPECT_EQ(stream.GetChar(), 'b');
    EXPECT_EQ(stream.GetLine(), 3);
}

TEST(MemoryStream, ReadTakesExactlyWhatRemains)
{
    CMemoryStream stream(MakeBuffer("abcd"), CStream::TYPE_BINARY, true);
    char bytes[5] = {};
    EXPECT_TRUE(stream.Read(bytes, 1));
    EXPECT_FALSE(stream.Read(bytes, 4));
    // A Read for more than is left takes nothing: 4 bytes were asked for with 3 left, and the
    // position stays at 1.
    EXPECT_EQ(stream.GetPosition(), 1u);
    EXPECT_TRUE(stream.Read(bytes, 3));
    EXPECT_EQ(std::string(bytes, 3), "bcd");
    EXPECT_FALSE(stream.HasMore());

    // ReadAll copies everything from the first byte, wherever the position is.
    CByteBuffer all;
    all.GetText() = "stale";
    EXPECT_TRUE(stream.ReadAll(all));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(all.GetData()), all.GetSize()), "abcd");
    EXPECT_TRUE(all.GetText().empty());

    // Without a buffer the stream acts as an empty one.
    CMemoryStream empty(nullptr, CStream::TYPE_BINARY, false);
    EXPECT_FALSE(empty.Read(bytes, 1));
    EXPECT_FALSE(empty.HasMore());
    EXPECT_EQ(empty.GetChar(), CStream::END_OF_STREAM);
}

TEST(MemoryStream, WritesAppendWithoutNewlineTranslation)
{
    CByteBuffer buffer("x", 1);
    {
        CMemoryStream stream(&buffer, CStream::TYPE_TEXT, false, true);
        EXPECT_EQ(stream.WriteString("a\nb"), 3u);
        EXPECT_EQ(stream.WriteLong(-2), 4u);
        EXPECT_EQ(stream.WriteByte(7), 1u);
        // The 1 byte already there plus 3, 4 and 1 written after it make 9.
        EXPECT_EQ(stream.GetLength(), 9);
        EXPECT_TRUE(stream.Rewind());
        EXPECT_EQ(stream.GetChar(), 'x');
    }
    const std::string expected("xa\nb\xFE\xFF\xFF\xFF\x07", 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize()), expected);
}

TEST(MemoryStream, ReadLinesDropsLineEnds)
{
    CMemoryStream stream(MakeBuffer("one\r\ntwo\n\nthree"), CStream::TYPE_TEXT, true);
    std::vector<std::string> lines;
    EXPECT_TRUE(stream.ReadLines(lines));
    // The empty line between two newlines is kept, and the last line needs no newline.
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "three"}));
}
