/*
 * Feeds short texts and in-memory streams to the list readers, writers and name formatters, and
 * compares the results with exact values. Readers are placed inside a block before a list function
 * takes over, while the writers' output is compared as text or read back. The fixture supplies the
 * localised texts and the country database that the formatters look names up in, so a test sets
 * those before it formats.
 */
#include "country/value_lists.h"

#include "country/name_lists.h"
#include "country/country_database.h"
#include "persistence/keywords.h"
#include "source/institutions/institutions_fixture.h"

namespace
{
using ValueListsTest = CInstitutionsTest;

// Raw values are whole thousandths, so 0.5 compares as 500 and a failed expectation prints plain
// integers.
std::vector<int> Raws(const std::vector<CFixedPoint>& values)
{
    std::vector<int> raws;
    for (const CFixedPoint value : values)
        raws.push_back(value.GetRaw());
    return raws;
}

// The reader stands inside the block of the first member.
std::unique_ptr<CReader> InsideBlock(const std::string& text)
{
    std::unique_ptr<CReader> reader = script_test::MakeTextReader(text);
    // The list readers expect the member's name and opening brace to be consumed already; this
    // call does that.
    reader->NextMember();
    return reader;
}
} // namespace

TEST_F(ValueListsTest, ReadFixedPointList)
{
    std::vector<CFixedPoint> values;
    std::unique_ptr<CReader> reader = InsideBlock("list = { 0.5 x 2 } after = 1");
    // The malformed "x" keeps its place as a zero and raises one error, and the reading goes on to
    // the 2.
    ReadFixedPointList(*reader, values);
    EXPECT_EQ(Raws(values), (std::vector<int>{500, 0, 2000}));
    EXPECT_EQ(reader->GetErrorCount(), 1);
    EXPECT_EQ(std::string(reader->GetErrors()[0].m_Message), "Malformed");
    // The list reader has consumed its own closing brace, so the next member is found straight
    // away.
    ASSERT_TRUE(reader->NextMember());
    EXPECT_EQ(reader->GetKeyText(), "after");

    // Appends; an empty block adds nothing; the end of the input ends the list.
    ReadFixedPointList(*InsideBlock("list = { }"), values);
    ReadFixedPointList(*InsideBlock("list = { 1 1.25"), values);
    EXPECT_EQ(Raws(values), (std::vector<int>{500, 0, 2000, 1000, 1250}));

    // Binary input carries raw thousandths.
    const std::string binary = script_test::WriteToMemory(CStream::TYPE_BINARY, [](CWriter& writer) {
        writer.WriteMemberName(TOKEN_data);
        writer.BeginBlock();
        // A negative value and one above a hundred both survive as raw numbers, without passing
        // through decimal text.
        WriteFixedPointValue(writer, CFixedPoint::FromRaw(-7));
        WriteFixedPointValue(writer, CFixedPoint::FromRaw(123456));
        writer.EndBlock();
    });
    std::unique_ptr<CReader> binaryReader = script_test::MakeBinaryReader(binary);
    ASSERT_TRUE(binaryReader->NextMember());
    std::vector<CFixedPoint> raws;
    ReadFixedPointList(*binaryReader, raws);
    EXPECT_EQ(Raws(raws), (std::vector<int>{-7, 123456}));

    // Unlike the list, an array keeps its size: the 3 finds no slot and is dropped. A shorter
    // block overwrites just the front, so after { 4 } the second slot still holds 2000.
    std::vector<CFixedPoint> array(2, CFixedPoint::FromRaw(9));
    ReadFixedPointArray(*InsideBlock("a = { 1 2 3 }"), array);
    EXPECT_EQ(Raws(array), (std::vector<int>{1000, 2000}));
    ReadFixedPointArray(*InsideBlock("a = { 4 }"), array);
    EXPECT_EQ(Raws(array), (std::vector<int>{4000, 2000}));
}

TEST_F(ValueListsTest, WrittenLists)
{
    // An empty list leaves no trace in the output, not even its name.
    EXPECT_EQ(script_test::WriteToMemory(CStream::TYPE_TEXT,
                                         [](CWriter& w) { WriteFixedPoint64List(TOKEN_data, {}, w); }),
              "");
    EXPECT_EQ(script_test::WriteToMemory(CStream::TYPE_TEXT,
                                         [](CWriter& w) { WriteStringList(TOKEN_data, {}, w); }),
              "");
    // The 64-bit type has a finer scale: raw 16384 prints as 0.50000, so one is 32768. Each value
    // is followed by a blank, the last one too.
    EXPECT_EQ(script_test::WriteToMemory(
                  CStream::TYPE_TEXT,
                  [](CWriter& w) { WriteFixedPoint64List(TOKEN_data, {CFixedPoint64(1), CFixedPoint64::FromRaw(16384)}, w); }),
              "data=\n{\n\t1.00000 0.50000 \n}\n");

    // Every text comes back whole, a long one and one with blanks and quotes.
    const std::vector<std::string> texts = {std::string(300, 'a') + "z", "two words", "say \"hi\"", "GER"};
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string written =
            script_test::WriteToMemory(mode, [&texts](CWriter& w) { WriteStringList(TOKEN_data, texts, w); });
        std::unique_ptr<CReader> reader =
            mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(written) : script_test::MakeTextReader(written);
        ASSERT_TRUE(reader->NextMember());
        ASSERT_TRUE(reader->IsValueBlock());
        std::vector<std::string> read;
        // Take comes first so that the end of input also stops the loop; the brace is told by
        // token type, not by its text.
        while (reader->Take() && reader->GetLexer().GetTokenType() != TOKEN_CLOSE_BRACE)
            read.emplace_back(reader->GetLexer().GetTokenText());
        EXPECT_EQ(read, texts) << mode;
    }
}

TEST_F(ValueListsTest, TextsWithParameters)
{
    SetTexts({{"LEND_LEASE_TO_LIST", "Lend-lease to $COUNTRIES$."}, {"RISING", "$DAYS$ days"}});
    // The pieces are joined as they stand, so each brings its own commas and blanks; the numbers
    // beside them do not show in the text.
    EXPECT_EQ(GetLocalisedTextWithCountries({{"A, B ", 0}, {"and C", 1}}, "LEND_LEASE_TO_LIST"),
              "Lend-lease to A, B and C.");
    EXPECT_EQ(GetLocalisedTextWithIntParameter("DAYS", "RISING", 12), "12 days");
}

TEST_F(ValueListsTest, NameLists)
{
    // The text for AND carries its own trailing blank, while the formatter puts the one before it.
    SetTexts({{"AND", "and "}, {"GER", "Germany"}, {"ENG", "England"}, {"SOV", "Soviet Union"}, {"NO_FACTION", "None"}});
    CCountryDataBase::GetInstance().Load(
        Reader("GER = { color = { 1 1 1 } } ENG = { color = { 1 1 1 } } SOV = { color = { 1 1 1 } }"));
    const CCountryTag ger = CCountryTag::FromText("GER");
    const CCountryTag eng = CCountryTag::FromText("ENG");
    const CCountryTag sov = CCountryTag::FromText("SOV");
    // A star follows each marked tag. The last place decides where "and" goes, not the tag, so GER
    // given first and last is shown twice.
    const struct
    {
        std::vector<CCountryTag> tags;
        std::vector<CCountryTag> marked;
        const char* text;
    } cases[] = {
        {{}, {}, ""},
        {{ger}, {}, "Germany"},
        {{ger, eng}, {}, "Germany and England"},
        {{ger, eng, sov}, {eng}, "Germany, England* and Soviet Union"},
        {{ger, eng, sov, ger}, {eng}, "Germany, England*, Soviet Union and Germany"},
        {{ger, eng, sov}, {sov}, "Germany, England and Soviet Union*"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(FormatTagList(c.tags, c.marked), c.text);
        // The pointer form must agree on the empty case too, where the count is zero and data()
        // may be null.
        EXPECT_EQ(FormatTagArray(c.tags.data(), c.tags.size(), c.marked), c.text);
    }
    EXPECT_EQ(FormatCountryNameList({ger}), "Germany (@GER)");
    // Two countries without a faction give two equal names; they are not merged, and the star
    // still follows ENG's tag.
    EXPECT_EQ(FormatFactionNameList({ger, eng}, {eng}), "None and None*");

    struct SObject
    {
        std::string m_Name;
        std::string GetName() const { return m_Name; }
    };
    const SObject a{"A"}, b{"B"}, c{"C"};
    // Here a repeated object is shown once, at its last place: A, B, A becomes "B and A".
    EXPECT_EQ(FormatNameList(std::vector<const SObject*>{&a, &b, &a}), "B and A");
    EXPECT_EQ(FormatNameList(std::vector<const SObject*>{&a, &b, &c, &c}), "A, B and C");
}
