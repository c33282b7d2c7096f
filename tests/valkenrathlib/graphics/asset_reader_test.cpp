// The asset node reader: text and binary forms, their damaged inputs.

#include "graphics/asset_reader.h"
#include "graphics_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace graphics_test;

namespace
{
// Builds the binary form record by record.
class CBinaryAsset
{
public:
    // The four bytes that mark the binary form; the records follow directly after them.
    CBinaryAsset() { m_Bytes.assign({'@', '@', 'b', '@'}); }

    // A section is written as depth + 1 opening brackets, the name and a zero byte, so depth 2 and
    // "mesh" give "[[[mesh" and a zero. Nothing marks its end: the depth of the next header tells
    // where that one belongs.
    CBinaryAsset& Section(int depth, const std::string& name)
    {
        m_Bytes.insert(m_Bytes.end(), static_cast<std::size_t>(depth) + 1, '[');
        Text(name);
        m_Bytes.push_back(0);
        return *this;
    }

    CBinaryAsset& Floats(const std::string& name, const std::vector<float>& values)
    {
        Head(name, 'f', values.size());
        for (float value : values)
        {
            // The float's bits are copied into an integer so that they go out through Int in the
            // same byte order as every other number.
            std::int32_t bits = 0;
            std::memcpy(&bits, &value, 4);
            Int(bits);
        }
        return *this;
    }

    CBinaryAsset& Ints(const std::string& name, const std::vector<std::int32_t>& values)
    {
        Head(name, 'i', values.size());
        for (std::int32_t value : values)
            Int(value);
        return *this;
    }

    CBinaryAsset& Strings(const std::string& name, const std::vector<std::string>& texts)
    {
        Head(name, 's', texts.size());
        for (const std::string& text : texts)
        {
            // The stored length counts the terminating zero, so "c" is written as length 2, the
            // letter and a zero.
            Int(static_cast<std::int32_t>(text.size() + 1));
            Text(text);
            m_Bytes.push_back(0);
        }
        return *this;
    }

    // Adds bytes as they are, for records the other methods can't produce, such as unknown marks
    // or kinds.
    CBinaryAsset& Raw(std::initializer_list<std::uint8_t> bytes)
    {
        m_Bytes.insert(m_Bytes.end(), bytes);
        return *this;
    }

    const std::vector<std::uint8_t>& Bytes() const { return m_Bytes; }

private:
    // Writes the start shared by all property records: a mark, the name's length, the name, the
    // kind and the count. One integer named "lod" starts '!', 3, 'l', 'o', 'd', 'i', 1, 0, 0, 0.
    // The length has one byte, so names must stay within 255 bytes.
    void Head(const std::string& name, char kind, std::size_t count)
    {
        m_Bytes.push_back('!');
        m_Bytes.push_back(static_cast<std::uint8_t>(name.size()));
        Text(name);
        m_Bytes.push_back(static_cast<std::uint8_t>(kind));
        Int(static_cast<std::int32_t>(count));
    }
    void Text(const std::string& text) { m_Bytes.insert(m_Bytes.end(), text.begin(), text.end()); }
    void Int(std::int32_t value)
    {
        // Writes the low byte first, so 300 becomes 44, 1, 0, 0. The shift works on the unsigned
        // value, which is well defined for negative numbers too.
        for (int shift = 0; shift < 32; shift += 8)
            m_Bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
    }

    std::vector<std::uint8_t> m_Bytes;
};

CAssetNode ParseText(const std::string& text)
{
    CAssetNode root;
    // EXPECT is used because a fatal ASSERT returns without a value and can't stand in a function
    // that returns a node.
    EXPECT_TRUE(ParseAssetFile(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), "test.asset", root));
    return root;
}

// The tree as one text, for whole-tree comparisons with readable failures.
void Describe(const CAssetNode& node, int depth, std::string& out)
{
    out += std::string(static_cast<std::size_t>(depth), ' ') + "[" + node.GetName() + "]\n";
    for (const CAssetAttribute& attribute : node.GetAttributes())
    {
        out += std::string(static_cast<std::size_t>(depth) + 1, ' ') + attribute.GetName() + " " +
               std::to_string(static_cast<int>(attribute.GetType())) + " " + std::to_string(attribute.GetCount());
        for (std::int32_t i = 0; i < attribute.GetCount(); ++i)
        {
            // The getters are tried in turn, relying on each returning null for a property of
            // another type.
            if (const float* floats = GetFloatData(attribute))
                out += " " + std::to_string(floats[i]);
            else if (const std::int32_t* ints = GetIntData(attribute))
                out += " " + std::to_string(ints[i]);
            else if (const char* text = attribute.GetText(i))
                out += std::string(" \"") + text + "\"";
        }
        out += "\n";
    }
    // The children follow all of the node's own properties, so the dump doesn't show how the two
    // were mixed in the file.
    for (const CAssetNode& child : node.GetChildren())
        Describe(child, depth + 1, out);
}

// Starts at the root, which has no name, so every dump begins with "[]".
std::string Describe(const CAssetNode& node)
{
    std::string out;
    Describe(node, 0, out);
    return out;
}

// The nine values of p run over two lines, so the reader must go on to the next line until the
// declared count is reached.
const char* const BOX_ASSET_TEXT = "#qvx asset\n"
                                   "[object]\n"
                                   "loddist f 2 10 40.5\n"
                                   "[[group]]\n"
                                   "lod i 1 0\n"
                                   "[[[mesh]]]\n"
                                   "p f 9 0 0 0 1 0 0\n"
                                   "  0 1 0\n"
                                   "tri i 3 0 1 2\n"
                                   "[[[[material]]]]\n"
                                   "shader s 1 \"Standard\"\n"
                                   "names s 2 \"a b\" \"c\"\n";

// The same tree as the text above, record for record; a change to one needs the same change in the
// other. Its fractional value, 40.5, is exact in a float, so both forms print alike.
CBinaryAsset BoxAssetBinary()
{
    CBinaryAsset asset;
    asset.Section(0, "object")
        .Floats("loddist", {10, 40.5f})
        .Section(1, "group")
        .Ints("lod", {0})
        .Section(2, "mesh")
        .Floats("p", {0, 0, 0, 1, 0, 0, 0, 1, 0})
        .Ints("tri", {0, 1, 2})
        .Section(3, "material")
        .Strings("shader", {"Standard"})
        .Strings("names", {"a b", "c"});
    return asset;
}
} // namespace

TEST(AssetReader, TextAndBinaryFormsGiveEqualTrees)
{
    const CAssetNode text = ParseText(BOX_ASSET_TEXT);
    CAssetNode binary;
    const CBinaryAsset asset = BoxAssetBinary();
    const auto& bytes = asset.Bytes();
    ASSERT_TRUE(ParseAssetFile(bytes.data(), bytes.size(), "box.asset", binary));
    EXPECT_EQ(Describe(text), Describe(binary));

    const CAssetNode* mesh = FindChild(*FindChild(*FindChild(text, "object"), "group"), "mesh");
    ASSERT_NE(mesh, nullptr);
    const CAssetAttribute* p = FindAttribute(*mesh, "p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetType(), EAssetAttributeType::FLOAT_ARRAY);
    EXPECT_EQ(p->GetCount(), 9);
    // The third vertex is 0 1 0 and takes places 6 to 8, so place 7 is the 1 from the second line
    // of p.
    EXPECT_FLOAT_EQ(GetFloatData(*p)[7], 1.0f);
    // Two texts make an array type, while "shader" with its single text has the plain text type.
    EXPECT_EQ(FindAttribute(*FindChild(*mesh, "material"), "names")->GetType(), EAssetAttributeType::TEXT_ARRAY);
}

TEST(AssetReader, TextLinesAndTheirFaults)
{
    // In the expected dump a line shows name, type, count and values, indented by depth. Type and
    // count follow the values found, not the count declared: q declares four integers, has one,
    // and is shown as type 0 with count 1.
    const struct
    {
        const char* text;
        const char* tree;
    } cases[] = {
        // The first four bytes are never read: the header loses "[obj".
        {"[object]\nx i 1 5\n", "[]\n x 0 1 5\n"},
        {"#abc\n[object]\nx i 1 5\n", "[]\n [object]\n  x 0 1 5\n"},
        // A depth-1 header before any section is dropped; properties before
        // the first section belong to the root.
        {"####\n[[inner]]\nx f 1 2.5\n[outer]\n", "[]\n x 2 1 2.500000\n [outer]\n"},
        // Counts of one and none.
        {"####\nv f 1 7\nw i 0\n", "[]\n v 2 1 7.000000\n w 0 0\n"},
        // No space after the name, an unknown kind letter, no closing bracket.
        {"####\nnospace\nk x 1 2\n[open\n", "[]\n"},
        // A declared count beyond the values leaves the property short and
        // the next lines their own.
        {"####\np f 6 1 2\n[mesh]\nq i 4 1\n", "[]\n p 3 2 1.000000 2.000000\n [mesh]\n  q 0 1 1\n"},
        {"####\ns s 3 \"a\"\nt s 1 \"b\"\n", "[]\n s 4 1 \"a\"\n t 4 1 \"b\"\n"},
        // An escaped quote stays in the text, plain.
        {"####\ns s 1 \"say \\\"hi\\\"\"\n", "[]\n s 4 1 \"say \"hi\"\"\n"},
        // Names are cut to 15 bytes.
        {"####\nabcdefghijklmnopqrst i 1 1\n", "[]\n abcdefghijklmno 0 1 1\n"},
    };
    // The dump shows the tree's own type numbers: int 0, float 2, float array 3, text 4.
    for (const auto& c : cases)
        EXPECT_EQ(Describe(ParseText(c.text)), c.tree) << c.text;
}

TEST(AssetReader, APropertyOfCountZeroReadsAsAbsentInBothForms)
{
    const CAssetNode root = ParseText("####\nw i 0\n");
    const CAssetAttribute* w = FindAttribute(root, "w");
    // The property itself is found; only its values are missing. Code that has found a property
    // must still check the pointer it gets for the data.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(GetIntData(*w), nullptr);
    EXPECT_EQ(GetFloatData(*w), nullptr);
    EXPECT_EQ(w->GetText(0), nullptr);

    // Empty values once reached memcpy with a null destination.
    CBinaryAsset asset;
    asset.Section(0, "object").Floats("f", {}).Ints("i", {});
    const std::vector<std::uint8_t>& bytes = asset.Bytes();
    CAssetNode binary;
    // A count of zero isn't a fault in the binary form: the parse succeeds and both records are
    // kept.
    ASSERT_TRUE(ParseAssetFile(bytes.data(), bytes.size(), "zero.asset", binary));
    const CAssetNode* object = FindChild(binary, "object");
    ASSERT_NE(object, nullptr);
    for (const char* name : {"f", "i"})
    {
        const CAssetAttribute* empty = FindAttribute(*object, name);
        ASSERT_NE(empty, nullptr) << name;
        EXPECT_EQ(GetFloatData(*empty), nullptr) << name;
        EXPECT_EQ(GetIntData(*empty), nullptr) << name;
    }
}

// Adds nothing to the base fixture; it gives the tests that need the log or files on disk a suite
// of their own.
class AssetFileTest : public GraphicsFileTest
{
};

TEST_F(AssetFileTest, BinaryNamesAreCutAndBadRecordsStopWithOneLine)
{
    CBinaryAsset asset;
    // After one good record comes '?', which starts no known record. The bytes behind it form a
    // valid integer x of 9, there to show that the reader stops and doesn't search for the next
    // good record.
    asset.Section(0, "object").Ints("abcdefghijklmnopqrst", {4}).Raw({'?', '!', 1, 'x', 'i', 1, 0, 0, 0, 9, 0, 0, 0});
    CAssetNode root;
    EXPECT_FALSE(ParseAssetFile(asset.Bytes().data(), asset.Bytes().size(), "bad.asset", root));
    // Failure doesn't empty the tree: what was read before the bad byte stays, so a caller must go
    // by the result and not by whether the tree has content.
    ASSERT_EQ(root.GetChildren().size(), 1u);
    const auto& kept = root.GetChildren()[0].GetAttributes();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_STREQ(kept[0].GetName(), "abcdefghijklmno");
    const auto lines = Lines(LOG_CATEGORY_VALKENRATH_ERROR);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("bad.asset"), std::string::npos);

    CBinaryAsset badKind;
    // The record is well formed except for its kind, 'q'. Without a known kind the size of its
    // values can't be told, so reading can't go on behind it.
    badKind.Section(0, "object").Raw({'!', 1, 'x', 'q', 1, 0, 0, 0});
    CAssetNode other;
    EXPECT_FALSE(ParseAssetFile(badKind.Bytes().data(), badKind.Bytes().size(), "kind.asset", other));
    // The log still holds the line of the first file, so this one added exactly one more.
    EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR).size(), 2u);
}

TEST(AssetReader, TruncatedFilesNeverReadPastTheirEnd)
{
    // Each prefix is copied into a buffer of its own size, so that the
    // address sanitiser sees any read past the end.
    const CBinaryAsset asset = BoxAssetBinary();
    const std::vector<std::uint8_t>& binary = asset.Bytes();
    const std::string text = BOX_ASSET_TEXT;
    // Runs from the empty file to the whole one. The result isn't checked, because a cut that
    // falls between two records can leave a valid file.
    for (std::size_t length = 0; length <= binary.size(); ++length)
    {
        // Even for length 0 this gives a pointer that isn't null, so the copy below is valid in
        // every round.
        auto bytes = std::make_unique<std::uint8_t[]>(length);
        std::memcpy(bytes.get(), binary.data(), length);
        CAssetNode root;
        ParseAssetFile(bytes.get(), length, "cut.asset", root);
    }
    for (std::size_t length = 0; length <= text.size(); ++length)
    {
        auto bytes = std::make_unique<std::uint8_t[]>(length);
        std::memcpy(bytes.get(), text.data(), length);
        CAssetNode root;
        ParseAssetFile(bytes.get(), length, "cut.asset", root);
    }
    // A count far beyond the bytes left is refused, not allocated.
    CBinaryAsset huge;
    // The count reads as 0x7FFFFFFF with only four bytes left, room for one float. Times four it
    // no longer fits 32 bits and would wrap to -4, so a size check done in that width could let it
    // through.
    huge.Raw({'!', 1, 'p', 'f', 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0});
    CAssetNode root;
    EXPECT_FALSE(ParseAssetFile(huge.Bytes().data(), huge.Bytes().size(), "huge.asset", root));
    // The refused property isn't added to the root, not even with the one value that was there.
    EXPECT_TRUE(root.GetAttributes().empty());
}

TEST_F(AssetFileTest, FilesAreReadThroughTheFileSystemAndAMissingOneIsLogged)
{
    WriteBase("gfx/models/box.asset", BoxAssetBinary().Bytes());
    CAssetNode root;
    // LoadAssetFile returns no result that is used here; success shows in the filled tree and the
    // empty log.
    LoadAssetFile("gfx/models/box.asset", root);
    EXPECT_NE(FindChild(root, "object"), nullptr);
    EXPECT_TRUE(Lines(LOG_CATEGORY_VALKENRATH_ERROR).empty());

    CAssetNode empty;
    LoadAssetFile("gfx/models/none.asset", empty);
    LoadAssetFile("", empty);
    EXPECT_TRUE(empty.GetChildren().empty());
    const auto lines = Lines(LOG_CATEGORY_VALKENRATH_ERROR);
    // Both loads leave the node without children and add one line each.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Asset cannot find file: gfx/models/none.asset"), std::string::npos);
}
