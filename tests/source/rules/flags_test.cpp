/*
 * Checks the sets of named flags and of named fixed-point variables, and how both are saved. The
 * round-trip tests write a set as text and as binary, read the bytes into a new set and write that
 * again; equal bytes show that names, values and order were kept. Names are looked up without
 * regard to case, and the records are written sorted the same way. Clear flags and variables of
 * zero are left out on writing, so a count taken after reloading can be smaller than before.
 */
#include "rules/flags.h"
#include "rules/variables.h"

#include "persistence/keyword_table.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace script_test;

namespace
{
class FlagsTest : public LoggedTest
{
};

// Writes the members without a block around them, which is the form that Read takes in these
// tests. The mode selects text or binary.
std::string WriteSet(int mode, const CPersistent& set)
{
    return WriteToMemory(mode, [&](CWriter& writer) { set.WriteMembers(writer); });
}

// Names a saved game must carry whole: quotes, blanks, delimiters, comment
// characters, keywords, numbers, escape bytes and long names.
std::vector<std::string> OddNames()
{
    // Names that look like keywords, numbers or dates are here because they would read as
    // something else if written bare. No two may be equal when case is ignored, since the test
    // expects one record for each. The name with a zero byte gives its length, 3 + 1 + 4 = 8, as a
    // plain literal would end at the zero.
    return {
        "two words",
        "quote \" inside",
        "\"",
        "\"\"",
        "a=b",
        "{",
        "}",
        "#not a comment",
        ";semicolon",
        "bang!",
        "paren(",
        "comma,",
        "tab\tname",
        "new\nline",
        " leading blank",
        "yes",
        "id",
        "long_float",
        "123",
        "-5",
        ".5",
        "1936.1.1",
        "\xA7Gcoloured\xA7W",
        "\xE9t\xE9",
        std::string("nul\0byte", 8),
        std::string(255, 'a'),
        std::string(1000, 'b') + " c",
    };
}
} // namespace

TEST_F(FlagsTest, NamesIgnoreCaseAndMissingFlagsAreNotMade)
{
    CFlags flags;
    flags.SetFlag("War_Started");
    EXPECT_TRUE(flags.IsFlagSet("war_started"));
    EXPECT_TRUE(flags.IsFlagSet(std::string_view("WAR_STARTED")));

    flags.ClearFlag("never_set");
    EXPECT_EQ(flags.Find("never_set"), nullptr);
    EXPECT_FALSE(flags.IsFlagSet("never_set"));
    // The cast selects the overload for C strings; a null name reads as a flag that is not set.
    EXPECT_FALSE(flags.IsFlagSet(static_cast<const char*>(nullptr)));

    // A cleared flag keeps its record until the set is saved.
    flags.ClearFlag("WAR_started");
    EXPECT_FALSE(flags.IsFlagSet("war_started"));
    ASSERT_NE(flags.Find("war_started"), nullptr);
    // Setting the flag again reuses the cleared record, so the count stays at 1.
    flags.SetFlag("war_started");
    EXPECT_TRUE(flags.IsFlagSet("War_Started"));
    EXPECT_EQ(flags.GetCount(), 1);

    // The empty name names no flag.
    flags.SetFlag("");
    EXPECT_FALSE(flags.IsFlagSet(""));
    EXPECT_EQ(flags.GetCount(), 1);

    // Unlike ClearFlag, this drops the records themselves.
    flags.RemoveAll();
    EXPECT_EQ(flags.GetCount(), 0);
    EXPECT_FALSE(flags.IsFlagSet("war_started"));
}

TEST_F(FlagsTest, SetFlagsRoundTripInOrderAndClearOnesAreDropped)
{
    CFlags flags;
    // The names are added out of order and in mixed case. Sorting without regard to case puts Zulu
    // last; a byte-wise sort would put it before b_flag.
    for (const char* name : {"b_flag", "c", "Zulu", "A_flag", "gone"})
        flags.SetFlag(name);
    // The flag stays in the set as a clear record: five are held but four are written.
    flags.ClearFlag("gone");

    EXPECT_EQ(WriteSet(CStream::TYPE_TEXT, flags), "A_flag=yes\nb_flag=yes\nc=yes\nZulu=yes\n");
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string bytes = WriteSet(mode, flags);
        auto reader = MakeReader(bytes, mode);
        CFlags copy;
        copy.Read(*reader);
        EXPECT_FALSE(reader->HasErrors()) << mode;
        EXPECT_EQ(copy.GetCount(), 4) << mode;
        EXPECT_EQ(copy.Find("gone"), nullptr) << mode;
        EXPECT_TRUE(copy.IsFlagSet("zulu")) << mode;
        EXPECT_EQ(WriteSet(mode, copy), bytes) << mode;
    }
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(FlagsTest, SavedValuesOtherThanYesGiveClearFlags)
{
    CFlags flags;
    // Only the bare word yes, in upper or lower case, sets a flag. The quoted word and the number
    // 1 still make a record, but a clear one.
    auto reader = MakeTextReader("a = no b = YES c = \"yes\" d = 1 e = { x = y } f = yes a = yes");
    flags.Read(*reader);
    EXPECT_TRUE(flags.IsFlagSet("b"));
    for (const char* name : {"c", "d"})
    {
        ASSERT_NE(flags.Find(name), nullptr) << name;
        EXPECT_FALSE(flags.IsFlagSet(name)) << name;
    }
    // A block is no flag value; reading goes on after it.
    EXPECT_EQ(flags.Find("e"), nullptr);
    EXPECT_TRUE(flags.IsFlagSet("f"));
    // The later of two records of a name is kept.
    EXPECT_TRUE(flags.IsFlagSet("a"));
    // The list of errors and the error state are separate: this text leaves the list empty and
    // still marks the reader.
    EXPECT_EQ(reader->GetErrors().size(), 0u);
    EXPECT_TRUE(reader->HasErrors());
}

TEST_F(FlagsTest, VariablesOfZeroAreDroppedAndGettingAddsThem)
{
    CVariables variables;
    // Raw values count thousandths, so 1500 is 1.500. The largest 32-bit value, 2147483647, is
    // 2147483.647.
    variables.AddVariable("Income", CFixedPoint::FromRaw(1500));
    variables.AddVariable("nothing", CFixedPoint());
    variables.AddVariable("debt", CFixedPoint::FromRaw(-500));
    variables.AddVariable("tiny", CFixedPoint::FromRaw(7));
    variables.AddVariable("huge", CFixedPoint::FromRaw(2147483647));
    EXPECT_EQ(variables.GetVariable("INCOME"), CFixedPoint::FromRaw(1500));

    // Three decimals are always expected here, so a raw 7 is padded to 0.007 and -500 keeps its
    // sign as -0.500.
    EXPECT_EQ(WriteSet(CStream::TYPE_TEXT, variables),
              "debt=-0.500\nhuge=2147483.647\nIncome=1.500\ntiny=0.007\n");
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string bytes = WriteSet(mode, variables);
        auto reader = MakeReader(bytes, mode);
        CVariables copy;
        copy.Read(*reader);
        EXPECT_FALSE(reader->HasErrors()) << mode;
        EXPECT_EQ(copy.GetCount(), 4) << mode;
        EXPECT_EQ(copy.Find("nothing"), nullptr) << mode;
        // Reading a missing variable adds it with the value 0, which takes the count from 4 to 5.
        // Find adds nothing and so has to be checked first. The added zero is not written, so the
        // bytes below still match.
        EXPECT_EQ(copy.GetVariable("nothing"), CFixedPoint()) << mode;
        EXPECT_EQ(copy.GetCount(), 5) << mode;
        EXPECT_EQ(copy.GetVariable("debt"), CFixedPoint::FromRaw(-500)) << mode;
        EXPECT_EQ(WriteSet(mode, copy), bytes) << mode;
    }
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(FlagsTest, VariableOperations)
{
    CVariables variables;
    // A change to a missing variable starts from 0: 0 + 2 + 0.5 gives 2.5, a raw value of 2500.
    variables.ChangeVariable("count", CFixedPoint(2));
    variables.ChangeVariable("COUNT", CFixedPoint::FromRaw(500));
    EXPECT_EQ(variables.GetVariable("count"), CFixedPoint::FromRaw(2500));
    variables.SetVariable("count", CFixedPoint(1));
    EXPECT_EQ(variables.GetVariable("count"), CFixedPoint(1));
    // A value equal to the tested one passes; one that is a thousandth short, 1 against 1.001,
    // fails.
    EXPECT_TRUE(variables.CheckVariable("count", CFixedPoint(1)));
    EXPECT_FALSE(variables.CheckVariable("count", CFixedPoint::FromRaw(1001)));
    // A missing variable reads 0 for the test and stays missing.
    EXPECT_TRUE(variables.CheckVariable("missing", CFixedPoint()));
    EXPECT_FALSE(variables.CheckVariable("missing", CFixedPoint::FromRaw(500)));
    EXPECT_EQ(variables.Find("missing"), nullptr);
    // The empty name reads 0 without adding a record, unlike other missing names, so the count
    // stays at 1.
    EXPECT_EQ(variables.GetVariable(""), CFixedPoint());
    EXPECT_EQ(variables.GetCount(), 1);

    // Values are read by the decimal rule; a word that is no number gives 0.
    CVariables read;
    auto reader = MakeTextReader("a = 2.5 b = abc c = -0.25 d = 3");
    read.Read(*reader);
    EXPECT_EQ(read.GetVariable("a"), CFixedPoint::FromRaw(2500));
    EXPECT_EQ(read.GetVariable("b"), CFixedPoint());
    EXPECT_EQ(read.GetVariable("c"), CFixedPoint::FromRaw(-250));
    EXPECT_EQ(read.GetVariable("d"), CFixedPoint(3));
}

TEST_F(FlagsTest, OddNamesSurviveSaveAndReload)
{
    const std::vector<std::string> names = OddNames();
    CFlags flags;
    CVariables variables;
    for (size_t i = 0; i < names.size(); ++i)
    {
        flags.SetFlag(names[i]);
        // The values start at 1 because a variable of 0 would be dropped on saving. Each name gets
        // a different value, so swapped records would show.
        variables.AddVariable(names[i], CFixedPoint(static_cast<int>(i) + 1));
    }
    // Equal counts prove that no name was refused or merged with another, which the checks by name
    // below rely on.
    ASSERT_EQ(flags.GetCount(), static_cast<int>(names.size()));

    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string flagBytes = WriteSet(mode, flags);
        const std::string variableBytes = WriteSet(mode, variables);
        auto flagReader = MakeReader(flagBytes, mode);
        auto variableReader = MakeReader(variableBytes, mode);
        CFlags flagCopy;
        CVariables variableCopy;
        flagCopy.Read(*flagReader);
        variableCopy.Read(*variableReader);
        EXPECT_FALSE(flagReader->HasErrors()) << mode << "\n" << flagBytes;
        EXPECT_FALSE(variableReader->HasErrors()) << mode << "\n" << variableBytes;
        EXPECT_EQ(flagCopy.GetCount(), static_cast<int>(names.size())) << mode;
        for (size_t i = 0; i < names.size(); ++i)
        {
            const CFlag* flag = flagCopy.Find(names[i]);
            ASSERT_NE(flag, nullptr) << mode << " " << names[i];
            // Find ignores case, so the exact spelling needs its own comparison.
            EXPECT_EQ(flag->GetName(), names[i]) << mode;
            EXPECT_TRUE(flag->IsSet()) << mode << " " << names[i];
            const CVariable* variable = variableCopy.Find(names[i]);
            ASSERT_NE(variable, nullptr) << mode << " " << names[i];
            EXPECT_EQ(variable->GetName(), names[i]) << mode;
            EXPECT_EQ(variable->GetValue(), CFixedPoint(static_cast<int>(i) + 1)) << mode << " " << names[i];
        }
        EXPECT_EQ(WriteSet(mode, flagCopy), flagBytes) << mode;
        EXPECT_EQ(WriteSet(mode, variableCopy), variableBytes) << mode;
    }

    // Text read a character at a time, as from a stream that is not in memory.
    const std::string text = WriteSet(CStream::TYPE_TEXT, flags);
    CReader reader("test", MakeTextLexer(text, true).release());
    CFlags copy;
    copy.Read(reader);
    EXPECT_FALSE(reader.HasErrors());
    EXPECT_EQ(WriteSet(CStream::TYPE_TEXT, copy), text);
}
