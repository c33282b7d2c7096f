// The generated worlds' map objects load with no error line: the six unit
// arrow types and the plans' two axis arrows, the plans' objective marker
// and labels, the three selection projections and the weather billboards
// with their effects and pictures, and the chain-of-command effect and line.

#include "tools/worldgen/generated_world_fixture.h"

#include "application/interface_types.h"
#include "gamestate/database_load.h"
#include "graphics/arrow_type.h"
#include "graphics/billboard_type.h"
#include "graphics/device/recording_device.h"
#include "graphics/font.h"
#include "graphics/graphics_settings.h"
#include "graphics/map_text_types.h"
#include "graphics/object_type_tables.h"
#include "mapobjects/hierarchy_lines.h"
#include "mapobjects/orv_graphics.h"
#include "mapobjects/projection_type.h"
#include "mapobjects/weather_billboard_type.h"
#include "rules/directory_settings.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "worldgen/map_object_writer.h"

// Runs on the base fixture's generated world and adds what map objects need beyond it: a temporary
// folder mounted for writing and the English texts. SetUp and TearDown mirror each other around
// the base class, so the base comes first on the way in and last on the way out.
class MapObjectWorldTest : public GeneratedWorldTest
{
protected:
    void SetUp() override
    {
        GeneratedWorldTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before the steps that build on the world.
        if (HasFatalFailure())
            return;
        m_User = MakeTemporaryFolder("map_object_world_user");
        ASSERT_FALSE(m_User.empty());
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.string()));
        CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH);
    }

    void TearDown() override
    {
        // The text database is a process-wide instance; cleared here, it can't carry this world's
        // texts into the next test.
        CTextDatabase::SetInstance(nullptr);
        GeneratedWorldTest::TearDown();
        // With an error code the removal doesn't throw, so a folder that can't be deleted doesn't
        // fail the test. The path is still empty when SetUp returned early.
        std::error_code error;
        if (!m_User.empty())
            std::filesystem::remove_all(m_User, error);
    }

    CGraphicsSettings m_Settings{1024, 768};
    std::filesystem::path m_User;
};

TEST_P(MapObjectWorldTest, ArrowsProjectionsWeatherAndTheChainLoad)
{
    // Drops what was logged during set-up, so that the check at the end speaks for the loading
    // below.
    m_Log.clear();
    // No window is passed, and the factory hands out a recording device, so the test needs no
    // display.
    auto graphics = std::make_unique<COrvGraphics>(nullptr, m_Settings, [](const SPresentParameters& parameters, int) {
        return std::unique_ptr<CDevice>(new CRecordingDevice(parameters));
    });
    ReadInterfaceTypes(*graphics);
    CObjectTypeTables& types = graphics->GetTypes();
    for (const char* name :
         {"moveArrow", "attackArrow", "retreatArrow", "stratArrow", "unitInvasionArrow", "invasionArrow",
          "AutomationArrow", "OtherAutomationArrow"})
    {
        // The cast gives null both for a name that wasn't read and for a type of another class, so
        // one assertion covers both.
        auto* arrow = dynamic_cast<CArrowType*>(types.Find3dType(name));
        ASSERT_NE(arrow, nullptr) << name;
        EXPECT_GT(arrow->GetEffectId(), 0) << name;
        EXPECT_NE(arrow->GetArrowEffect(), nullptr) << name;
    }
    // The objective marker's two variants are its frames; the labels are
    // texts of a font the graphics know.
    auto* marker = dynamic_cast<CBillboardType*>(types.Find3dType("objective_marker"));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->GetNumberOfFrames(), 2);
    for (const char* name : {"MapObjective", "MapObjectiveOther"})
    {
        auto* label = dynamic_cast<CAnimatedMapTextType*>(types.Find3dType(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_NE(dynamic_cast<CFont*>(types.FindFont(label->GetTextBlock().GetFont())), nullptr) << name;
    }
    for (const char* name : {SELECTION_PROJECTION, LEGAL_SELECTION_PROJECTION, ILLEGAL_SELECTION_PROJECTION})
    {
        auto* projection = dynamic_cast<CProjectionType*>(types.Find3dType(name));
        ASSERT_NE(projection, nullptr) << name;
        EXPECT_GT(projection->GetEffectId(), 0) << name;
        // Slot 0 passes here, while an effect id has to be above 0.
        EXPECT_GE(projection->GetTextureSlot(), 0) << name;
    }
    std::size_t mostTextures = 0;
    for (const char* name : {"weather_clouds", "weather_rain", "weather_snow", "weather_storm"})
    {
        auto* weather = dynamic_cast<CWeatherBillboardType*>(types.Find3dType(name));
        ASSERT_NE(weather, nullptr) << name;
        EXPECT_TRUE(weather->BeginBatch(*graphics)) << name << " has its effect";
        for (const int slot : weather->GetTextureSlots())
            EXPECT_GE(slot, 0) << name;
        // Keeps the largest count of the four types: counts of 1, 2, 3 and 1 would leave 3. The
        // check after the loop thus wants one type with three textures and none with more, and
        // lets the others have fewer.
        mostTextures = std::max(mostTextures, weather->GetTextureSlots().size());
    }
    EXPECT_EQ(mostTextures, 3u);
    CHierarchyLines lines;
    lines.Init(*graphics);
    EXPECT_GT(lines.GetEffectId(), 0);
    EXPECT_GT(lines.GetLineTexture(), 0);
    lines.Clear();
    // Taken last, after the arrows, projections, billboards and lines have all had their chance to
    // log.
    std::vector<std::string> errors = ErrorLines();
    // A recording device offers no display modes: the settings' note on the
    // resolution is not the world's.
    std::erase_if(errors, [](const std::string& line) { return line.find("isn't supported by your screen") != std::string::npos; });
    // Compared with an empty list and not just tested for emptiness, so a failure prints the lines
    // themselves.
    EXPECT_EQ(errors, std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Sizes, MapObjectWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
