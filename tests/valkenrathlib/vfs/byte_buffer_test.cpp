/*
 * Checks CByteBuffer and the two free Base64 coders: known texts, round trips, refused input,
 * ranges and appending from a stream. Small helpers turn strings into buffers and back, so
 * expectations can be written as plain text. Refusals go through a helper that decodes into a
 * buffer already holding bytes and compares them afterwards.
 */
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace
{
CByteBuffer FromText(const std::string& text)
{
    return CByteBuffer(text.data(), text.size());
}

// Passes the size along, so zero bytes inside the buffer survive into the string.
std::string ToText(const CByteBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}

// Returns the message of the refusal for the caller to compare. If decoding succeeds, it records a
// failure and returns an empty string.
std::string ExpectDecodeFailure(const std::string& text)
{
    CByteBuffer buffer = FromText("keep");
    try
    {
        buffer.FromBase64(text);
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_EQ(ToText(buffer), "keep") << text;
        return error.what();
    }
    ADD_FAILURE() << "no failure for " << text;
    return std::string();
}
} // namespace

TEST(ByteBuffer, Base64OfKnownTexts)
{
    const struct
    {
        // A std::string and not a char pointer, since the last case holds a zero byte and needs
        // its explicit length of 3.
        std::string bytes;
        const char* base64;
    } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {std::string("\xFF\xFE\x00", 3), "//4A"},
    };
    for (const auto& c : cases)
    {
        const std::string& bytes = c.bytes;
        EXPECT_EQ(FromText(bytes).ToBase64(), c.base64) << c.base64;
        CByteBuffer decoded;
        decoded.FromBase64(c.base64);
        EXPECT_EQ(ToText(decoded), bytes) << c.base64;
    }
}

TEST(ByteBuffer, Base64RoundTripOfEveryByteAndLength)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    // The step grows with the length: 0 to 8 one by one, then 10, 12, 14, 16, 19, so short inputs
    // with their padding cases are covered closely.
    for (std::size_t length = 0; length <= all.size(); length += 1 + length / 8)
    {
        const std::string bytes = all.substr(all.size() - length);
        const std::string text = FromText(bytes).ToBase64();
        // Rounds up to whole groups of three: 4 bytes give 6 / 3 * 4 = 8 characters.
        EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        CByteBuffer decoded;
        decoded.FromBase64(text);
        EXPECT_EQ(ToText(decoded), bytes) << length;
    }
}

TEST(ByteBuffer, FromBase64AppendsAfterExistingBytes)
{
    CByteBuffer buffer = FromText("ab");
    buffer.FromBase64("Y2Q=");
    // Empty text is valid, appends nothing and does not throw.
    buffer.FromBase64("");
    EXPECT_EQ(ToText(buffer), "abcd");
}

TEST(ByteBuffer, TextThatIsNotBase64IsRefusedAndChangesNothing)
{
    EXPECT_EQ(ExpectDecodeFailure("Zm9vY"), "Invalid source, size is not a multiple of 4");
    // Characters outside the alphabet, and pads before the end, would decode
    // into bytes that were never encoded.
    for (const char* text : {"Zm9*", "Zm 9", "Zg==Zm9v", "Z===", "Zm=v", "====", "Zm9v\n"})
        EXPECT_EQ(ExpectDecodeFailure(text).rfind("Invalid source", 0), 0u) << text;
}

TEST(ByteBuffer, Base64CodersRefuseNullArguments)
{
    char output[4];
    std::uint8_t bytes[3] = {};
    EXPECT_THROW(Base64Encode(3, output, nullptr), std::runtime_error);
    EXPECT_THROW(Base64Decode(bytes, 4, nullptr), std::runtime_error);
    // Both pads and one pad: three bytes are written, one and two counted.
    EXPECT_EQ(Base64Decode(bytes, 4, "Zg=="), 1u);
    EXPECT_EQ(Base64Decode(bytes, 4, "Zm8="), 2u);
}

TEST(ByteBuffer, CopiesAndRanges)
{
    CByteBuffer buffer = FromText("abcdef");
    buffer.GetText() = "carried";
    const CByteBuffer copy(buffer);
    EXPECT_EQ(ToText(copy), "abcdef");
    EXPECT_TRUE(const_cast<CByteBuffer&>(copy).GetText().empty());

    // The end is exclusive, and both bounds are cut to the size: 9 to 100 of six bytes is empty.
    EXPECT_EQ(ToText(buffer.GetRange(1, 3)), "bc");
    EXPECT_EQ(ToText(buffer.GetRange(0, 100)), "abcdef");
    EXPECT_EQ(ToText(buffer.GetRange(9, 100)), "");
}

TEST(ByteBuffer, AppendStreamTakesTheWholeStream)
{
    CByteBuffer source = FromText("xyz");
    CMemoryStream stream(&source, CStream::TYPE_BINARY, false);
    CByteBuffer target = FromText("ab");
    // Leaves the stream at its end, which the second append below relies on.
    EXPECT_TRUE(target.AppendStream(stream));
    EXPECT_EQ(ToText(target), "abxyz");

    // Read from the middle: fewer bytes than the length remain, and the
    // buffer keeps what it held.
    EXPECT_FALSE(target.AppendStream(stream));
    EXPECT_EQ(ToText(target), "abxyz");
}
