// The generated worlds' battle plans: the tool settings read with their
// options and palette, every type they name is a map-object type of its
// kind, the tool icons have a frame per option, each playable country's
// historical plans read as valid plans, and a plan's map objects give back
// the bytes of its records. The drawing operations on the world's types:
// branching, selecting, labels and shapes too short to keep.

#include "recording_graphics_world_fixture.h"

#include "gamestate/battle_plan.h"
#include "graphics/battle_arrow.h"
#include "graphics/map_icon.h"
#include "graphics/object_type_tables.h"
#include "graphics/sprite_type.h"
#include "mapobjects/battle_plan_drawing.h"
#include "persistence/writer.h"
#include "screens/battle_plan_tool_settings.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"
#include "worldgen/battle_plan_writer.h"
#include "worldgen/font_writer.h"
#include "worldgen/marker_type_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{
// Every tag the historical folders name is a country.
class CFolderTags : public CCountryLookup
{
public:
    // A filler goes in at the front, so that index 0 belongs to no country and the first given tag
    // gets index 1.
    explicit CFolderTags(std::vector<std::string> tags) : m_Tags(std::move(tags))
    {
        m_Tags.insert(m_Tags.begin(), "---");
    }
    // Tags resolve to letters and an index, but no country object stands behind them; reading
    // plans here must get by with that.
    CCountry* GetCountryByIndex(int) const override { return nullptr; }
    CCountryTag GetTag(std::string_view text) const override
    {
        // The search begins past the filler and compares the first three letters only, so "ABCD"
        // finds "ABC". A text that matches nothing gives the default tag.
        for (std::size_t i = 1; i < m_Tags.size(); ++i)
            if (text.substr(0, 3) == m_Tags[i])
                return CCountryTag(m_Tags[i], static_cast<int>(i));
        return CCountryTag();
    }

private:
    std::vector<std::string> m_Tags;
};

std::string WritePlan(const CBattlePlan& plan)
{
    // The writer lives in a block of its own and is closed there, so everything has reached the
    // buffer before its bytes are copied out.
    CByteBuffer buffer;
    {
        CWriter writer(new CMemoryStream(&buffer, CStream::TYPE_TEXT, false, true), true);
        plan.Write(writer, false);
        writer.Close();
    }
    return std::string(buffer.GetBytes().begin(), buffer.GetBytes().end());
}

class BattlePlanWorldTest : public RecordingGraphicsWorldTest
{
protected:
    // The three interface files are read on top of what the base set up, and the types are loaded
    // once, after the last of them. A file that cannot be read ends the set-up at that point.
    void SetUp() override
    {
        RecordingGraphicsWorldTest::SetUp();
        CObjectTypeTables& types = m_Graphics->GetTypes();
        ASSERT_TRUE(types.ReadFile(FONTS_GFX_PATH));
        ASSERT_TRUE(types.ReadFile(MARKERS_GFX_PATH));
        ASSERT_TRUE(types.ReadFile(BATTLE_PLAN_GFX_PATH));
        types.LoadAllTypes();
    }
    void TearDown() override
    {
        // The lookup, the palette and the queues are global. The lookup in particular points at an
        // object local to a test, already destroyed by now, so it is taken out before anything
        // else runs.
        CCountryTag::SetCountryLookup(nullptr);
        SetBattlePlanLayerColors({});
        ClearArrowQueues();
        ClearIconQueues();
        RecordingGraphicsWorldTest::TearDown();
    }

    std::vector<std::string> HistoricalTags() const
    {
        std::vector<std::string> tags;
        for (const auto& entry : std::filesystem::directory_iterator(m_DataFolder / "battleplans" / "historical"))
            tags.push_back(entry.path().filename().string());
        // Directory iteration has no set order; sorting gives each tag the same index in
        // CFolderTags on every run.
        std::sort(tags.begin(), tags.end());
        return tags;
    }

    // An arrow drawn point by point from the origin and finished.
    CBattleArrowObject* DrawArrow(CBattlePlanDrawing& drawing, const std::vector<SVector2>& points, bool branch,
                                  const SVector2& click = {})
    {
        // The click is handed over when the arrow begins, because a branch picks its trunk then;
        // the points follow one by one. An arrow that is kept becomes the last in the list, which
        // is how it is found again, and one that is not kept gives null.
        drawing.BeginArrow(click, {0.0f, 0.0f}, branch, MARKER_BATTLE_ARROW_TYPE, 0);
        for (const SVector2& point : points)
            drawing.GetDrawnArrow()->AddPathPoint(point);
        return drawing.FinishArrow() ? drawing.GetArrows().back() : nullptr;
    }
};

TEST_P(BattlePlanWorldTest, TheToolSettingsGiveOptionsOfKnownTypesAndThePalette)
{
    CBattlePlanToolSettings settings;
    // The two failing loads use the same object as the good one after them, so a failed load must
    // leave the settings fit to be loaded again.
    EXPECT_FALSE(settings.Load(""));
    EXPECT_FALSE(settings.Load("battleplans/missing.txt"));
    ASSERT_TRUE(settings.Load(BATTLE_PLAN_SETTINGS_PATH));
    const CObjectTypeTables& types = m_Graphics->GetTypes();
    // Relies on the tool constants running without gaps from arrows to colours.
    for (int tool = CBattlePlanToolSettings::TOOL_ARROWS; tool <= CBattlePlanToolSettings::TOOL_COLORS; ++tool)
    {
        ASSERT_GT(settings.GetOptionCount(tool), 0) << tool;
        const auto* icon = dynamic_cast<const CSpriteType*>(types.FindSpriteType(settings.GetToolIcon(tool)));
        ASSERT_NE(icon, nullptr) << settings.GetToolIcon(tool);
        // The option's index picks the frame of the tool's icon, so the two counts have to agree.
        EXPECT_EQ(static_cast<int>(icon->GetFrameCount()), settings.GetOptionCount(tool)) << tool;
        for (int i = 0; i < settings.GetOptionCount(tool); ++i)
        {
            const CBattlePlanToolOption* option = settings.GetOption(i, tool);
            ASSERT_NE(option, nullptr);
            EXPECT_EQ(option->GetIndex(), i);
            // A colour option names no map-object type, so the type checks below do not apply to
            // it.
            if (tool == CBattlePlanToolSettings::TOOL_COLORS)
                continue;
            // A name missing from the tables gives null, which dynamic_cast passes on, so an
            // unknown type fails the same expectation as one of the wrong kind.
            C3dObjectType* type = types.Find3dType(option->GetType());
            if (tool == CBattlePlanToolSettings::TOOL_ICONS)
                EXPECT_NE(dynamic_cast<CMapInfoType*>(type), nullptr) << option->GetType();
            else
                EXPECT_NE(dynamic_cast<CBattleArrowType*>(type), nullptr) << option->GetType();
        }
    }
    EXPECT_NE(dynamic_cast<CMapInfoType*>(types.Find3dType(CBattlePlanDrawing::TEXT_TYPE)), nullptr);
    // The palette is written to a global list, read back on the next line and emptied again in the
    // tear-down.
    settings.BuildPalette();
    const std::vector<CColor>& palette = GetBattlePlanLayerColors();
    ASSERT_EQ(static_cast<int>(palette.size()), settings.GetOptionCount(CBattlePlanToolSettings::TOOL_COLORS));
    // Exactly one entry may be opaque; two or none would both fail.
    EXPECT_EQ(std::count_if(palette.begin(), palette.end(), [](const CColor& color) { return color.IsOpaque(); }), 1);
    // The message is evaluated only when the expectation fails, so the first line is never read
    // from an empty list.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

// Read from its file, built into map objects and written again: the same
// bytes as the file's records give without map objects.
TEST_P(BattlePlanWorldTest, EachPlayableCountrysHistoricalPlansReadAndBuildAlike)
{
    const std::vector<std::string> tags = HistoricalTags();
    ASSERT_FALSE(tags.empty());
    // Declared outside the loop and before any plan, so it outlives every plan that resolves tags
    // through it.
    CFolderTags lookup(tags);
    CCountryTag::SetCountryLookup(&lookup);
    int plans = 0;
    for (const std::string& tag : tags)
        for (const auto& entry : std::filesystem::directory_iterator(m_DataFolder / "battleplans" / "historical" / tag))
        {
            const std::string path = "battleplans/historical/" + tag + "/" + entry.path().filename().string();
            // The header is read into an object of its own, which shows that it gives validity and
            // country without the rest of the plan.
            CBattlePlan header;
            header.ReadHeader(path);
            EXPECT_TRUE(header.IsValid()) << path;
            EXPECT_FALSE(header.IsLive()) << path;
            EXPECT_EQ(header.GetCountry().GetLetters(), tag);
            CBattlePlan plan;
            plan.ReadFile(path);
            const SBattlePlanRecords records = plan.GetRecords();
            // Only the total over the four kinds is fixed: one of each passes, and so do two
            // arrows with a border and an icon.
            EXPECT_EQ(records.m_Arrows.size() + records.m_Borders.size() + records.m_Icons.size() +
                          records.m_Texts.size(),
                      4u)
                << path;
            // Written while the plan still holds its records, because they are gone once the
            // shapes take over.
            const std::string headless = WritePlan(plan);
            auto drawing = std::make_unique<CBattlePlanDrawing>(*m_Graphics);
            // Building has to come before SetShapes, while GetRecords still returns the file's
            // contents.
            drawing->Build(plan.GetRecords());
            plan.SetShapes(std::move(drawing));
            // With the records empty, the second writing can draw only on the map objects, so
            // equal bytes show that nothing was lost on the way through them.
            EXPECT_TRUE(plan.GetRecords().IsEmpty());
            EXPECT_EQ(WritePlan(plan), headless) << path;
            ++plans;
        }
    // Counted over all countries together; it keeps the test from passing when the loops find no
    // files.
    EXPECT_GE(plans, static_cast<int>(tags.size()));
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

// A branch with no arrow to take from has no points; one taken from an
// arrow keeps its index through the records, and its label starts 5 past it.
TEST_P(BattlePlanWorldTest, ABranchTakesItsTrunkAndItsLabelStartsPastIt)
{
    CBattlePlanDrawing drawing(*m_Graphics);
    // With nothing to branch from, the arrow is begun all the same, but without a path and with -1
    // as its trunk end.
    drawing.BeginArrow({3.0f, 3.0f}, {0.0f, 0.0f}, true, MARKER_BATTLE_ARROW_TYPE, 0);
    ASSERT_NE(drawing.GetDrawnArrow(), nullptr);
    EXPECT_TRUE(drawing.GetDrawnArrow()->GetPath().empty());
    EXPECT_EQ(drawing.GetDrawnArrow()->GetTrunkEnd(), -1);
    EXPECT_FALSE(drawing.FinishArrow()) << "a line under two points is not kept";
    EXPECT_TRUE(drawing.GetArrows().empty());

    CBattleArrowObject* trunk = DrawArrow(drawing, {{0.0f, 0.0f}, {10.0f, 0.0f}, {20.0f, 0.0f}, {30.0f, 0.0f}}, false);
    ASSERT_NE(trunk, nullptr);
    drawing.SetArrowText(trunk, "Main");
    // An arrow that is no branch has its label start at the fixed 5; the -1 of its trunk end is
    // not added in.
    EXPECT_EQ(drawing.GetLabels().back()->GetTextPathStart(), 5);
    // The click at (19, 1) is about 1.4 from the trunk's point (20, 0) and about 9 from (10, 0),
    // so point 3, counted from 0, is chosen. The trunk end is the point before it, 2.
    CBattleArrowObject* branch =
        DrawArrow(drawing, {{20.0f, 0.0f}, {26.0f, 12.0f}, {32.0f, 24.0f}, {40.0f, 30.0f}}, true, {19.0f, 1.0f});
    ASSERT_NE(branch, nullptr);
    // The trunk's points are (0, 0), (3.75, 0), (10, 0), (20, 0), (30, 0)
    // once smoothed: the click is nearest point 3.
    EXPECT_EQ(branch->GetTrunkEnd(), 2) << "branched at point 3";
    EXPECT_EQ(branch->GetTrunkLength(), 5);
    drawing.SetArrowText(branch, "Flank");
    // The trunk end 2 plus the fixed 5.
    EXPECT_EQ(drawing.GetLabels().back()->GetTextPathStart(), 7);
    EXPECT_EQ(drawing.GetArrowText(branch), "Flank");

    // The branch goes through the records into a second drawing. Arrows and labels keep their
    // order, so index 1 is the branch in one list and its label in the other.
    SBattlePlanRecords records;
    drawing.StoreRecords(records);
    CBattlePlanDrawing rebuilt(*m_Graphics);
    rebuilt.Build(records);
    ASSERT_EQ(rebuilt.GetArrows().size(), 2u);
    EXPECT_EQ(rebuilt.GetArrows()[1]->GetTrunkEnd(), 2);
    EXPECT_EQ(rebuilt.GetLabels()[1]->GetTextPathStart(), 7);
    EXPECT_EQ(rebuilt.GetLabels()[1]->GetTextPath().size(), branch->GetPath().size());
}

// An empty label on an arrow without one changes nothing; a text left empty
// is not kept.
TEST_P(BattlePlanWorldTest, EmptyTextsChangeNothing)
{
    CBattlePlanDrawing drawing(*m_Graphics);
    CBattleArrowObject* arrow = DrawArrow(drawing, {{0.0f, 0.0f}, {10.0f, 5.0f}, {20.0f, 5.0f}}, false);
    ASSERT_NE(arrow, nullptr);
    // Drawing the arrow may have marked the drawing as changed; clearing the mark lets the next
    // check see the effect of SetArrowText alone.
    drawing.SetChanged(false);
    drawing.SetArrowText(arrow, "");
    EXPECT_FALSE(drawing.IsChanged());
    // The label list keeps a place for an arrow without a label and holds null there, so labels
    // and arrows stay matched by index.
    EXPECT_EQ(drawing.GetLabels().back(), nullptr);
    drawing.SetArrowText(arrow, "Go");
    // Emptying an existing label removes it, unlike the empty text above, and counts as a change.
    drawing.SetArrowText(arrow, "");
    EXPECT_TRUE(drawing.IsChanged());
    EXPECT_EQ(drawing.GetLabels().back(), nullptr);
    // The text is placed like any other but never gets a letter, so finishing it refuses it and
    // leaves no map item behind.
    drawing.BeginText();
    drawing.MoveText({0.0f, 0.0f}, {1.0f, 1.0f}, 2.0f, "", 0.0f);
    EXPECT_FALSE(drawing.FinishText());
    EXPECT_TRUE(drawing.GetMapItems().empty());
}

// An icon wins over an arrow, an arrow over a border, and a later arrow
// only when nearer than the point that chose the earlier one.
TEST_P(BattlePlanWorldTest, SelectingPrefersIconsThenArrowsThenTheNearer)
{
    CBattlePlanDrawing drawing(*m_Graphics);
    // The layout the cases rely on: the first arrow runs along y = 0, the second along y = 3, the
    // border along y = 0.5, and the icon stands apart at x = 40.
    CBattleArrowObject* first = DrawArrow(drawing, {{0.0f, 0.0f}, {2.0f, 0.0f}, {20.0f, 0.0f}}, false);
    CBattleArrowObject* second = DrawArrow(drawing, {{0.0f, 3.0f}, {10.0f, 3.0f}, {20.0f, 3.0f}}, false);
    drawing.BeginBorder({0.0f, 0.0f}, "battle_plan_border", 0);
    drawing.GetDrawnBorder()->AddPathPoint({0.0f, 0.5f});
    drawing.GetDrawnBorder()->AddPathPoint({20.0f, 0.5f});
    ASSERT_TRUE(drawing.FinishBorder());
    drawing.BeginIcon(MARKER_MAP_INFO_TYPE, 1);
    drawing.MoveIcon({0.0f, 0.0f}, {40.0f, 0.0f}, 0.0f);
    ASSERT_TRUE(drawing.FinishIcon());
    ASSERT_TRUE(first && second);

    // Gathers the three kinds into new lists at each call, so one case's results cannot mix with
    // the next one's.
    const auto selected = [&] {
        std::vector<CBattleArrowObject*> arrows, borders;
        std::vector<CMapIconObject*> icons;
        drawing.GetSelectedArrows(arrows);
        drawing.GetSelectedBorders(borders);
        drawing.GetSelectedIcons(icons);
        return std::make_tuple(arrows, borders, icons);
    };
    // The second case clicks 0.1 from the border's point (0, 0.5) but 0.4 from the arrow's (0, 0),
    // and the arrow still wins. The third is 0.5 from the second arrow's start and 2.5 from the
    // first's. The fourth lies 1.4 off the line y = 0 and 1.6 off y = 3, so the later arrow does
    // not replace the earlier.
    const struct
    {
        const char* m_Name;
        SVector2 m_Click;
        std::size_t m_Arrows, m_Borders, m_Icons;
        CBattleArrowObject* m_Arrow;
    } cases[] = {
        {"the icon over nothing", {40.2f, 0.0f}, 0, 0, 1, nullptr},
        {"an arrow over the border", {0.0f, 0.4f}, 1, 0, 0, first},
        {"the later arrow, nearer", {0.0f, 2.5f}, 1, 0, 0, second},
        {"the earlier arrow, nearer", {8.0f, 1.4f}, 1, 0, 0, first},
        {"nothing in reach", {60.0f, 60.0f}, 0, 0, 0, nullptr},
    };
    for (const auto& c : cases)
    {
        // Clears what the previous case selected, so that the counts belong to this click alone.
        drawing.DeselectAll();
        drawing.SelectAt(c.m_Click, 1.0f, {0.0f, 0.0f});
        const auto [arrows, borders, icons] = selected();
        EXPECT_EQ(arrows.size(), c.m_Arrows) << c.m_Name;
        EXPECT_EQ(borders.size(), c.m_Borders) << c.m_Name;
        EXPECT_EQ(icons.size(), c.m_Icons) << c.m_Name;
        // A case without an arrow carries null and skips this; the empty check keeps a failed
        // count from turning into a read past the end.
        if (c.m_Arrow != nullptr && !arrows.empty())
            EXPECT_EQ(arrows[0], c.m_Arrow) << c.m_Name;
    }
    drawing.DeselectAll();
    // The same preference at the far end: the border's last point is 0.1 away and the first
    // arrow's is 0.6 away, yet the arrow is taken.
    drawing.SelectAt({20.0f, 0.6f}, 1.0f, {0.0f, 0.0f});
    std::vector<CBattleArrowObject*> arrows;
    drawing.GetSelectedArrows(arrows);
    EXPECT_EQ(arrows.size(), 1u) << "an arrow point in reach wins over the border's";
}

// Every test above runs once for each size, so expectations must not depend on how many provinces
// or countries a world has.
INSTANTIATE_TEST_SUITE_P(Sizes, BattlePlanWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
} // namespace
