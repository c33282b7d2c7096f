// The battle plan's members: what an empty and a full plan write, the value
// conversion, the round trip to the same bytes, the header of a plan file,
// members out of place, and input that must be refused or cut.

#include "gamestate/battle_plan.h"

#include "gamestate/battle_plan_store.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "persistence/writer.h"
#include "source/rules/country_lookup_fixture.h"
#include "support/recording_logger.h"
#include "support/temp_folder.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Gives the exact text the plan writes, so tests can compare whole files byte for byte. The
// visibility line is left out unless asked for, as the round-trip tests expect.
std::string WritePlan(const CBattlePlan& plan, bool withVisibility = false)
{
    CByteBuffer buffer;
    {
        CWriter writer(new CMemoryStream(&buffer, CStream::TYPE_TEXT, false, true), true);
        plan.Write(writer, withVisibility);
        writer.Close();
    }
    // Copied only after the writer has been closed and has gone out of scope, so text it still
    // held back cannot be missing from the result.
    return std::string(buffer.GetBytes().begin(), buffer.GetBytes().end());
}

// Builds the chain a plan is read through: buffer, memory stream, lexer, reader. The length is
// passed along with the characters, so control bytes in a test text reach the lexer like any
// others.
std::unique_ptr<CReader> MakeReader(const std::string& text)
{
    auto* buffer = new CByteBuffer(text.data(), text.size());
    return std::make_unique<CReader>("plan", new CTextLexer(new CMemoryStream(buffer, CStream::TYPE_TEXT, true), true));
}

// False means the plan was refused. True does not mean that every member was taken: a shape may
// have been dropped or a misplaced member lost, so tests must also look at the plan.
bool ReadPlan(const std::string& text, CBattlePlan& plan)
{
    const std::unique_ptr<CReader> reader = MakeReader(text);
    return plan.Read(*reader);
}

// Makes an arrow or a border, which share this type. An ignoreSmoothing of -1 means no branch; any
// other value is the index of the point where the line branches and must lie within the points.
SBattlePlanArrowData Line(std::vector<SBattlePlanPoint> points, const char* type, int color, const char* text,
                          int ignoreSmoothing)
{
    SBattlePlanArrowData line;
    line.m_Points = std::move(points);
    line.m_Type = type;
    line.m_Color = color;
    // Both offsets are whole thousandths (120500 and -33250 when written), so the round trip loses
    // nothing of them.
    line.m_TranslationX = 120.5f;
    line.m_TranslationY = -33.25f;
    line.m_Text = text;
    line.m_IgnoreSmoothing = ignoreSmoothing;
    return line;
}

// A plan with a branched, labelled arrow, a plain one, a border, an icon and a text.
void FillPlan(CBattlePlan& plan)
{
    plan.SetTitle("Operation Nordwind");
    plan.SetCountry(CCountryTag::FromText("GER"));
    plan.SetShared(true);
    SBattlePlanRecords& records = plan.GetRecords();
    // The unbranched, unlabelled arrow. Its points become 0 0 2500 1000 5000 3500 in the file, a
    // run of numbers the round-trip test looks for, so a change here must be made there too.
    records.m_Arrows.push_back(Line({{0.0f, 0.0f}, {2.5f, 1.0f}, {5.0f, 3.5f}}, "battle_plan_arrow", 1, "", -1));
    // The second arrow has a branch at point 1 of its four points and a label, so each list kept
    // per arrow holds two differing entries.
    records.m_Arrows.push_back(
        Line({{0.0f, 0.0f}, {2.5f, 1.0f}, {4.0f, -2.0f}, {6.0f, -4.125f}}, "battle_plan_arrow", 2, "Flank", 1));
    records.m_Borders.push_back(Line({{-1.0f, -1.0f}, {-3.0f, 2.0f}}, "battle_plan_border", 0, "", -1));
    // The rotation of 0.15 has no exact binary form. It is written as 150 and must come back as
    // the very same float.
    records.m_Icons.push_back({1.5f, 2.0f, "battle_plan_icon", 3, 0.15f, 10.0f, 20.0f});
    records.m_Texts.push_back({-4.0f, 6.0f, "Hold here", 2.0f, -0.75f, 11.0f, 21.0f});
}

class BattlePlanTest : public ::testing::Test
{
protected:
    // The logger writes into this fixture's own list, so messages about refused input are kept
    // there.
    void SetUp() override { SetLogger(new CRecordingLogger(&m_Lines)); }
    // Must run before the fixture is destroyed: the logger holds a pointer to m_Lines, and a later
    // message would otherwise write into a dead vector.
    void TearDown() override { ResetLogging(); }

    CTestCountries m_Countries;
    std::vector<SLoggedLine> m_Lines;
};
} // namespace

// Pins the order of the members as well as their values, since reading depends on that order.
// Counts are written even when they are zero.
TEST_F(BattlePlanTest, AnEmptyPlanWritesItsHeaderCountsAndSharedFlag)
{
    CBattlePlan plan;
    plan.SetTitle("Empty");
    plan.SetCountry(CCountryTag::FromText("ENG"));
    EXPECT_EQ(WritePlan(plan), "title=\"Empty\"\ncountry=\"ENG\"\narrows_count=0\nicons_count=0\ntexts_count=0\n"
                               "is_battle_plan_shared=no\nborders_count=0\n");
    // The visibility line comes straight after the country, and nothing else in the file changes.
    EXPECT_EQ(WritePlan(plan, true), "title=\"Empty\"\ncountry=\"ENG\"\nvisibility=yes\narrows_count=0\nicons_count=0\n"
                                     "texts_count=0\nis_battle_plan_shared=no\nborders_count=0\n");
}

// Conversion rounds to the nearest thousandth instead of cutting off: -0.0004 is -0.4 thousandths
// and gives 0, while -0.0006 is -0.6 and gives -1.
TEST_F(BattlePlanTest, ValuesAreWrittenAsThousandthsAndReadBack)
{
    const struct
    {
        float m_Value;
        int m_Written;
    } cases[] = {{2.0f, 2000}, {0.15f, 150}, {-3.75f, -3750}, {-0.0004f, 0}, {-0.0006f, -1}, {0.0f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(BattlePlanValueToInt(c.m_Value), c.m_Written) << c.m_Value;
    EXPECT_EQ(BattlePlanIntToValue(2000), 2.0f);
    EXPECT_EQ(BattlePlanIntToValue(-3750), -3.75f);
    // The limit itself is still allowed. A million becomes 1000000000 when written, which fits a
    // 32-bit int.
    EXPECT_TRUE(IsBattlePlanValue(1000000.0f));
    EXPECT_FALSE(IsBattlePlanValue(1000001.0f));
    EXPECT_FALSE(IsBattlePlanValue(std::numeric_limits<float>::infinity()));
    // NaN compares false with everything, so a check that only asks whether a value is past the
    // limit would let it through.
    EXPECT_FALSE(IsBattlePlanValue(std::numeric_limits<float>::quiet_NaN()));
}

// Written, read and written again: the same bytes, the branch index kept,
// the type words bare, an unlabelled arrow with an empty text.
TEST_F(BattlePlanTest, AFullPlanReadsBackToTheSameBytes)
{
    CBattlePlan plan;
    FillPlan(plan);
    const std::string written = WritePlan(plan);
    // Arrows are not written one after another as blocks for this member: the type words of both
    // stand in one list, in arrow order.
    EXPECT_NE(written.find("type=\n{\nbattle_plan_arrow battle_plan_arrow }"), std::string::npos) << written;
    EXPECT_NE(written.find("control_points=\n{\n0 0 2500 1000 5000 3500 }\ntext=\"\""), std::string::npos) << written;
    // One entry per arrow: -1 for the plain one, 1 for the branched one.
    EXPECT_NE(written.find("ignore_smoothing=\n{\n-1 1 }"), std::string::npos) << written;

    CBattlePlan read;
    ASSERT_TRUE(ReadPlan(written, read));
    // Comparing the bytes covers every written member, including those the checks below do not
    // name.
    EXPECT_EQ(WritePlan(read), written);
    EXPECT_EQ(read.GetTitle(), "Operation Nordwind");
    EXPECT_EQ(read.GetCountry(), CCountryTag::FromText("GER"));
    EXPECT_TRUE(read.IsShared());
    // A plan read in full is live, unlike one of which only the header was read.
    EXPECT_TRUE(read.IsLive());
    EXPECT_TRUE(read.IsChanged());
    ASSERT_EQ(read.GetRecords().m_Arrows.size(), 2u);
    EXPECT_EQ(read.GetRecords().m_Arrows[1].m_IgnoreSmoothing, 1);
    EXPECT_EQ(read.GetRecords().m_Arrows[1].m_Text, "Flank");
    EXPECT_EQ(read.GetRecords().m_Texts[0].m_Size, 2.0f);
    EXPECT_EQ(read.GetRecords().m_Icons[0].m_Rotation, 0.15f);
}

// A saved game's visibility is read past (it is this machine's choice); a
// file without it reads on; a member out of place loses its value.
TEST_F(BattlePlanTest, VisibilityIsOptionalAndMisplacedMembersAreLost)
{
    const std::string head = "title=\"A\"\ncountry=\"SOV\"\n";
    const std::string tail =
        "arrows_count=0\nicons_count=0\ntexts_count=0\nis_battle_plan_shared=yes\nborders_count=0\n";
    // The same plan with and without the optional line; both must give the same country and shared
    // flag.
    for (const std::string& text : {head + "visibility=no\n" + tail, head + tail})
    {
        CBattlePlan plan;
        ASSERT_TRUE(ReadPlan(text, plan)) << text;
        EXPECT_TRUE(plan.IsShared()) << text;
        EXPECT_EQ(plan.GetCountry(), CCountryTag::FromText("SOV"));
    }
    // With the two header lines swapped, neither value is taken: the title falls back to a
    // question mark and the country stays invalid, yet reading still succeeds.
    CBattlePlan swapped;
    ASSERT_TRUE(ReadPlan("country=\"SOV\"\ntitle=\"B\"\n" + tail, swapped));
    EXPECT_EQ(swapped.GetTitle(), "?");
    EXPECT_FALSE(swapped.GetCountry().IsValid());
    CBattlePlan late;
    // Moves the shared flag ahead of the counts. The tail is cut just before its own flag line,
    // leaving the three counts, and the border count is added again. The early yes is lost, so the
    // flag stays false.
    ASSERT_TRUE(ReadPlan(head + "is_battle_plan_shared=yes\n" + tail.substr(0, tail.find("is_"))
                             + "borders_count=0\n",
                         late));
    EXPECT_FALSE(late.IsShared());
}

// Each case: the plan is refused (and left empty), or read with the shape
// dropped or its list cut, never more records than its count.
TEST_F(BattlePlanTest, HostileInputIsRefusedOrCut)
{
    const std::string head = "title=\"T\"\ncountry=\"GER\"\n";
    // Holds no arrow count, so that each case can bring its own.
    const std::string rest = "icons_count=0\ntexts_count=0\nis_battle_plan_shared=no\nborders_count=0\n";
    // Wraps a point list and the per-arrow lists into a plan of one arrow. Points are in
    // thousandths, so "0 0 1000 0" is a line from (0, 0) to (1, 0).
    const auto arrow = [&](const std::string& points, const std::string& lists) {
        return head + "arrows_count=1\ncontrol_points={ " + points + " }\ntext=\"\"\n" + lists + rest;
    };
    // Well-formed lists for one arrow: two numbers for the transform, one entry in each of the
    // others. Cases that test something else use these, so only the tested part is wrong.
    const std::string lists = "matrix_transforms={ 0 0 }\nignore_smoothing={ -1 }\ntype={ arrow }\ncolor={ 0 }\n";
    const struct
    {
        const char* m_Name;
        std::string m_Text;
        bool m_Read;
        // Arrows left after reading, 0 for a refused plan too. The coordinate 1000001000 stands
        // for 1000001, one past the limit, and refuses the whole plan; a branch index of 7 on two
        // points only drops that arrow.
        std::size_t m_Arrows;
    } cases[] = {
        {"a count of 10^9", head + "arrows_count=1000000000\n" + rest, false, 0},
        {"a count past 1024", head + "arrows_count=1025\n" + rest, false, 0},
        {"a line break in a text",
         head + "arrows_count=1\ncontrol_points={ 0 0 1000 1000 }\ntext=\"a\nb\"\n" + lists + rest, false, 0},
        {"an escape byte in a text",
         head + "arrows_count=1\ncontrol_points={ 0 0 1000 1000 }\ntext=\"a\x1b[2Jb\"\n" + lists + rest, false, 0},
        {"a bell in the title", "title=\"\a\"\ncountry=\"GER\"\n" + rest, false, 0},
        {"a title past 100 bytes", "title=\"" + std::string(101, 'x') + "\"\ncountry=\"GER\"\n" + rest, false, 0},
        {"a huge number", arrow("0 0 2000000000 0", lists), false, 0},
        {"a coordinate past a million", arrow("0 0 1000001000 0", lists), false, 0},
        {"an odd coordinate list", arrow("0 0 1000 1000 7", lists), true, 1},
        {"a one-point line", arrow("0 0", lists), true, 0},
        {"an unknown kind of type name", arrow("0 0 1000 0", "matrix_transforms={ 0 0 }\nignore_smoothing={ -1 }\n"
                                                              "type={ \"two words\" }\ncolor={ 0 }\n"),
         true, 0},
        {"a longer list than the count",
         arrow("0 0 1000 0", "matrix_transforms={ 0 0 5 5 }\nignore_smoothing={ -1 3 }\ntype={ arrow arrow }\n"
                             "color={ 0 1 }\n"),
         true, 1},
        {"a branch index past the points", arrow("0 0 1000 0", "matrix_transforms={ 0 0 }\nignore_smoothing={ 7 }\n"
                                                                "type={ arrow }\ncolor={ 0 }\n"),
         true, 0},
    };
    for (const auto& c : cases)
    {
        CBattlePlan plan;
        EXPECT_EQ(ReadPlan(c.m_Text, plan), c.m_Read) << c.m_Name;
        EXPECT_EQ(plan.GetRecords().m_Arrows.size(), c.m_Arrows) << c.m_Name;
        // Both cases that keep an arrow end with two points: in "0 0 1000 1000 7" the unpaired 7
        // is ignored, and the overlong lists do not touch the points.
        if (c.m_Arrows == 1)
            EXPECT_EQ(plan.GetRecords().m_Arrows[0].m_Points.size(), 2u) << c.m_Name;
        // Whatever was read writes a file that reads back alike.
        CBattlePlan again;
        EXPECT_TRUE(ReadPlan(WritePlan(plan), again)) << c.m_Name;
        EXPECT_EQ(WritePlan(again), WritePlan(plan)) << c.m_Name;
    }
}

// Text the files cannot carry is never written: a shape under two points,
// a title with a quote.
TEST_F(BattlePlanTest, WhatCannotBeReadBackIsNotWritten)
{
    CBattlePlan plan;
    // A quote inside the title would end the quoted string early in the file, so a question mark
    // is written in its place.
    plan.SetTitle("say \"hi\"");
    plan.SetCountry(CCountryTag::FromText("GER"));
    plan.GetRecords().m_Arrows.push_back(Line({{1.0f, 1.0f}}, "battle_plan_arrow", 0, "", -1));
    const std::string written = WritePlan(plan);
    EXPECT_NE(written.find("title=\"?\""), std::string::npos) << written;
    // The count covers only the shapes really written. A count of 1 with no arrow behind it would
    // put the reader out of step.
    EXPECT_NE(written.find("arrows_count=0"), std::string::npos) << written;
    // The plan does hold a record, but its single arrow has one point and cannot be written.
    EXPECT_FALSE(plan.HasWritableRecords());
}

TEST_F(BattlePlanTest, AHeaderNeedsATitleAndAKnownCountry)
{
    CTempFolder folder("battle_plan_test");
    ASSERT_TRUE(folder.IsMade());
    // The file system is shared by the whole process: it must be initialised before a folder is
    // mounted and shut down at the end, so the next test can start it afresh.
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    ASSERT_TRUE(CVirtualFileSystem::Mount(folder.GetPath().string()));
    // The valid file stops after its arrow count, which shows that reading a header does not need
    // the rest of the plan. XYZ is not a known country.
    const struct
    {
        const char* m_File;
        const char* m_Text;
        bool m_Valid;
    } cases[] = {
        {"good.pln", "title=\"Sea Lion\"\ncountry=\"GER\"\narrows_count=0\n", true},
        {"untitled.pln", "title=\"\"\ncountry=\"GER\"\n", false},
        {"nowhere.pln", "title=\"Lost\"\ncountry=\"XYZ\"\n", false},
        {"empty.pln", "", false},
    };
    for (const auto& c : cases)
    {
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before the header is read.
        std::ofstream(folder.GetPath() / c.m_File) << c.m_Text;
        CBattlePlan plan;
        plan.ReadHeader(c.m_File);
        EXPECT_EQ(plan.IsValid(), c.m_Valid) << c.m_File;
        if (c.m_Valid)
        {
            // Only the header was read, so the plan is listed by title and file name without being
            // live.
            EXPECT_FALSE(plan.IsLive());
            EXPECT_EQ(plan.GetFileName(), c.m_File);
            EXPECT_EQ(plan.GetTitle(), "Sea Lion");
        }
    }
    CBattlePlan missing;
    missing.ReadHeader("missing.pln");
    // The result of a header read is seen through IsValid; a file that is not there leaves the
    // plan invalid.
    EXPECT_FALSE(missing.IsValid());
    CVirtualFileSystem::Shutdown();
}

// A plan file is written into its folder of the write folder and reads
// back alike; a path that leaves its folder writes nothing.
TEST_F(BattlePlanTest, APlanFileIsWrittenWhereItsNameSays)
{
    CTempFolder folder("battle_plan_file_test");
    ASSERT_TRUE(folder.IsMade());
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    // Mounted as the write folder here, since the plan is both written to it and read back from it
    // by the same relative path.
    ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(folder.GetPath().string()));
    const CCountryTag ger = CCountryTag::FromText("GER");
    // An empty second argument means no mod; a mod's name puts its folder in front, as in
    // mod/big/.
    EXPECT_EQ(CBattlePlan::GetSavedPlanFolder(ger, ""), "battle plans/GER/");
    EXPECT_EQ(CBattlePlan::GetSavedPlanFolder(ger, "big"), "mod/big/battle plans/GER/");
    EXPECT_EQ(CBattlePlan::GetHistoricalPlanFolder(ger, ""), "battleplans/historical/GER/");
    CBattlePlan plan;
    FillPlan(plan);
    const std::string path = CBattlePlan::GetSavedPlanFolder(ger, "") + "nordwind.pln";
    // Nothing in the test makes the battle plans/GER folder first, so writing has to create it.
    ASSERT_TRUE(plan.WriteFile(path));
    CBattlePlan read;
    read.ReadFile(path);
    EXPECT_EQ(WritePlan(read), WritePlan(plan));
    // The first path climbs back out of its plan folder, the second is absolute, and the third has
    // an empty part between two slashes.
    for (const char* bad : {"battle plans/GER/../../escape.pln", "/tmp/absolute.pln", "battle plans//twice.pln"})
        EXPECT_FALSE(plan.WriteFile(bad)) << bad;
    EXPECT_FALSE(std::filesystem::exists(folder.GetPath().parent_path() / "escape.pln"));
    CVirtualFileSystem::Shutdown();
}

TEST_F(BattlePlanTest, ALabelStartsAtPointFiveOrFivePastTheBranch)
{
    // -1 is a marker and not added as an index: the result is 5, not 4. A branch at 3 gives 3 + 5
    // = 8, and the flag set to true brings it back to 5.
    EXPECT_EQ(LabelStartIndex(-1, false), 5);
    EXPECT_EQ(LabelStartIndex(3, false), 8);
    EXPECT_EQ(LabelStartIndex(3, true), 5);
    // From first point to last, x falls from 10 to 3, so the line counts as leftward although its
    // last step goes right. Once reversed, it starts at 3.
    std::vector<SBattlePlanPoint> leftward = {{10.0f, 0.0f}, {6.0f, 1.0f}, {2.0f, 0.0f}, {3.0f, 0.5f}};
    EXPECT_TRUE(ReverseIfLeftward(leftward));
    EXPECT_EQ(leftward.front().x, 3.0f);
    // The opposite case: the last step goes left, but x rises from 0 to 5 overall, so the order is
    // kept.
    std::vector<SBattlePlanPoint> rightward = {{0.0f, 0.0f}, {6.0f, 1.0f}, {5.0f, 0.0f}};
    EXPECT_FALSE(ReverseIfLeftward(rightward));
    // Runs left from 5 to 0, yet a line of only two points is not reversed.
    std::vector<SBattlePlanPoint> two = {{5.0f, 0.0f}, {0.0f, 0.0f}};
    EXPECT_FALSE(ReverseIfLeftward(two));
}
