#include "core/csv_reader.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

namespace
{
CCsvReader ReaderOf(const std::string& text)
{
    return CCsvReader(std::make_unique<CMemoryStream>(new CByteBuffer(text.data(), text.size()),
                                                      CStream::TYPE_TEXT, true));
}
} // namespace

TEST(CsvReader, ReadsFieldsLineByLine)
{
    CCsvReader reader = ReaderOf("12;river;3\n4;;sea\r\nlast");
    std::string field;
    EXPECT_TRUE(reader.ReadField(field));
    EXPECT_EQ(field, "12");
    EXPECT_TRUE(reader.ReadField(field));
    EXPECT_EQ(field, "river");
    EXPECT_TRUE(reader.ReadField(field));
    EXPECT_EQ(field, "3");
    // The fourth read starts the next line.
    EXPECT_TRUE(reader.ReadField(field));
    EXPECT_EQ(field, "4");
    EXPECT_TRUE(reader.ReadField(field));
    EXPECT_EQ(field, "");
    // The carriage return stays in the last field of a CR LF line.
    EXPECT_TRUE(reader.ReadField(field));
    EXPECT_EQ(field, "sea\r");
    // A field that ends the file without a newline comes with false.
    EXPECT_FALSE(reader.ReadField(field));
    EXPECT_EQ(field, "last");
    EXPECT_FALSE(reader.ReadField(field));
    EXPECT_EQ(field, "");
}

TEST(CsvReader, SkipsLines)
{
    CCsvReader reader = ReaderOf("header;line\n7;8\nno newline");
    std::int32_t value = 0;
    EXPECT_TRUE(reader.SkipLine());
    EXPECT_TRUE(reader.ReadInt(value));
    EXPECT_EQ(value, 7);
    EXPECT_TRUE(reader.SkipLine());
    EXPECT_FALSE(reader.SkipLine());
    EXPECT_FALSE(reader.SkipLine());

    CCsvReader empty(nullptr);
    std::string field = "old";
    EXPECT_FALSE(empty.SkipLine());
    EXPECT_FALSE(empty.ReadField(field));
    EXPECT_EQ(field, "");
}

TEST(CsvReader, ReadsIntegersAsTheCLibraryDoes)
{
    CCsvReader reader = ReaderOf("  -42;+7x;abc;3\r\n99999999999;-99999999999;\t12 13;");
    const std::int32_t expected[] = {-42, 7, 0, 3, INT32_MAX, INT32_MIN, 12};
    for (std::int32_t e : expected)
    {
        std::int32_t value = -1;
        EXPECT_TRUE(reader.ReadInt(value));
        EXPECT_EQ(value, e);
    }
    // At the end of the input the value is left as it was.
    std::int32_t value = 55;
    EXPECT_FALSE(reader.ReadInt(value));
    EXPECT_EQ(value, 55);

    EXPECT_EQ(CCsvReader::ParseInt("-2147483648"), INT32_MIN);
    EXPECT_EQ(CCsvReader::ParseInt("2147483647"), INT32_MAX);
    EXPECT_EQ(CCsvReader::ParseInt("-"), 0);
    EXPECT_EQ(CCsvReader::ParseInt("\xA0" "5"), 0);
}
