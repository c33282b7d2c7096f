// The tiny world's map drawn in a real window (the CTest entry runs it under
// Xvfb; it skips without a display): from above in the terrain look, close
// with its borders, and with the camera near the west edge so that the east
// edge shows wrapped to its left. Each frame is compared with its golden
// picture within a small tolerance (Mesa versions round differently).

#include "tools/worldgen/generated_world_fixture.h"

#include "application/graphical_map.h"
#include "application/interface_types.h"
#include "application/map_camera.h"
#include "application/map_mode_switch.h"
#include "application/map_selection.h"
#include "console/console_command_table.h"
#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "gamestate/database_load.h"
#include "gamestate/history_database.h"
#include "graphics/device/device.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "map/map.h"
#include "map/map_mode.h"
#include "map/map_province.h"
#include "map/province.h"
#include "map/province_template.h"
#include "mapobjects/orv_graphics.h"
#include "mapobjects/projection_type.h"
#include "mapobjects/unit_arrow.h"
#include "maprender/province_manager.h"
#include "maprender/river_manager.h"
#include "persistence/id_registry.h"
#include "platform/clock.h"
#include "platform/sdl_window.h"
#include "rules/directory_settings.h"
#include "rules/game_settings.h"
#include "support/golden_frame.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "valkenrathlib/gui/sound_clock_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace
{
constexpr int FRAME_WIDTH = 320;
constexpr int FRAME_HEIGHT = 240;
// A golden pixel may differ by this much per channel; at most this share of
// pixels may differ by more.
constexpr int CHANNEL_TOLERANCE = 12;
constexpr double PIXEL_SHARE_TOLERANCE = 0.01;

// A clock that stands still, so that the projection's pulse and spin do too.
class CStillClock : public CClock
{
public:
    void Start() override {}
    void Reset() override {}
    void Stop() override {}
    void Restart() override {}
    double GetTime() const override { return 100.0; }
    bool IsRunning() const override { return true; }
};

// The map modes without a shell around them: no buttons, selection or session.
class CNoShell : public IMapModeHost
{
public:
    CWindow* FindMapModeButtonWindow() const override { return nullptr; }
    CSelectable* GetSelectedObject() const override { return nullptr; }
    CSession* GetSession() const override { return nullptr; }
    bool IsAltKeyDown() const override { return false; }
};
} // namespace

class MapPixelsTest : public GeneratedWorldTest
{
protected:
    void SetUp() override
    {
        GeneratedWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        m_User = MakeTemporaryFolder("map_pixels_user");
        ASSERT_FALSE(m_User.empty());
        ASSERT_TRUE(SeedMapCaches(GetParam(), m_User));
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.string()));
        CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH);
        LoadDatabasesBeforeMap();
        m_Map.reset(CMap::CreateMap(nullptr));
        ASSERT_TRUE(m_Map->IsLoaded());
        m_SavedMode = CSettings::GetInstance().GetMapRenderingOptions().m_MapMode;
        m_SavedOptions = CSettings::GetInstance().GetMapRenderingOptions();
        CSettings::GetInstance().GetMapRenderingOptions().m_MapMode = 0;
    }

    void TearDown() override
    {
        CSettings::GetInstance().GetMapRenderingOptions() = m_SavedOptions;
        CSettings::GetInstance().GetMapRenderingOptions().m_MapMode = m_SavedMode;
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->Reset();
        CCurrentGameState::SetInstance(nullptr);
        CHistoryDataBase::SetInstance(nullptr);
        m_Map.reset();
        UnloadDatabases();
        CTextDatabase::SetInstance(nullptr);
        GeneratedWorldTest::TearDown();
        std::error_code error;
        if (!m_User.empty())
            std::filesystem::remove_all(m_User, error);
    }

    // The frame with the camera at (x, z) and the height, compared with the
    // golden picture of the name; over draws what stands over the map.
    void CheckFrame(CGraphics& graphics, CGraphicalMap& map, float x, float z, float height, const std::string& name,
                    const std::function<void(const CMapCamera&)>& over = {})
    {
        CMapCamera& camera = map.GetCamera();
        // The graphics object's screen is larger than the window's back buffer.
        camera.SetViewport({0, 0, FRAME_WIDTH, FRAME_HEIGHT, 0.0f, 1.0f});
        camera.m_X = x;
        camera.m_Z = z;
        camera.m_Height = height;
        camera.ApplyHeight();
        CDevice& device = *graphics.GetDevice();
        // The surf and the rivers stand still, and the names have faded in.
        map.GetProvinceManager().SetFixedMapTime(10.0);
        map.Update();
        // Past the fade-in of every name that holds a slot by now.
        m_TextClock += 10.0;
        map.GetProvinceManager().UpdateProvinceTexts(m_TextClock);
        map.GetProvinceManager().UpdateProvinceTexts(m_TextClock + 2.0);
        device.SetViewport({0, 0, FRAME_WIDTH, FRAME_HEIGHT, 0.0f, 1.0f});
        device.BeginScene();
        device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF101820, 1.0f, 0);
        map.GetProvinceManager().Draw(camera, camera);
        if (over)
            over(camera);
        device.EndScene();
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height2 = 0;
        ASSERT_TRUE(device.ReadFrame(pixels, width, height2));
        ASSERT_EQ(width, FRAME_WIDTH);
        ASSERT_EQ(height2, FRAME_HEIGHT);
        const std::filesystem::path golden = std::filesystem::path(KORVANE_MAP_GOLDEN_DIR) / (name + ".png");
        golden_frame::SaveFrame(golden, CTextureCodecs::WritePng(pixels.data(), width, height2));
        std::vector<std::uint8_t> expected;
        int goldenWidth = 0;
        int goldenHeight = 0;
        ASSERT_TRUE(golden_frame::ReadPngFile(golden, expected, goldenWidth, goldenHeight)) << golden;
        ASSERT_EQ(expected.size(), pixels.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
            for (std::size_t c = 0; c < 3; ++c)
                if (std::abs(static_cast<int>(pixels[i + c]) - static_cast<int>(expected[i + c])) > CHANNEL_TOLERANCE)
                {
                    ++differing;
                    break;
                }
        EXPECT_LE(static_cast<double>(differing), PIXEL_SHARE_TOLERANCE * FRAME_WIDTH * FRAME_HEIGHT) << name;
    }

    std::filesystem::path m_User;
    std::unique_ptr<CMap> m_Map;
    std::int32_t m_SavedMode = 0;
    CMapRenderingOptions m_SavedOptions;
    double m_TextClock = 0.0;
};

TEST_P(MapPixelsTest, TheWorldFromAboveCloseAndAcrossTheSeam)
{
    const golden_frame::CFrameWindow window("map", FRAME_WIDTH, FRAME_HEIGHT);
    if (!window.IsMade())
        GTEST_SKIP() << "No window can be made here: " << window.GetReason();
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    // Only what the graphics and the map log counts (the texts' own notes are
    // the text tests' business).
    m_Log.clear();
    CGraphicsSettings settings = golden_frame::WindowedSettings(1024, 768);
    auto graphics = std::make_unique<COrvGraphics>(window.GetSdlWindow(), settings);
    ASSERT_TRUE(graphics->HasDevice());
    ReadInterfaceTypes(*graphics);
    {
        CGraphicalMap map(*graphics, *m_Map, nullptr);
        const auto w = static_cast<float>(m_Map->GetWidth());
        const auto h = static_cast<float>(m_Map->GetHeight());
        CheckFrame(*graphics, map, w / 2.0f, h / 2.0f - 60.0f, 400.0f, "map_terrain_tiny");
        CheckFrame(*graphics, map, w / 2.0f, h / 2.0f, 60.0f, "map_borders_tiny");
        // Low enough that the window is narrower than the map: the east
        // column is drawn left of the camera.
        CheckFrame(*graphics, map, 10.0f, h / 2.0f - 20.0f, 55.0f, "map_seam_tiny");
        EXPECT_LT(map.GetProvinceManager().GetQuads()[2].m_World.m[3][0], 0.0f);
        // Low over the mouth of the first river that has one: the ribbon and
        // its mouth, the surf on the coast, the trees and the names.
        const CRiverManager* rivers = map.GetProvinceManager().GetRiverManager();
        ASSERT_NE(rivers, nullptr);
        int mouth = -1;
        for (int r = 0; r < rivers->GetRiverCount() && mouth < 0; ++r)
            if (rivers->GetExitMesh(r).GetVertexCount() > 0)
                mouth = r;
        ASSERT_GE(mouth, 0);
        const SRiverBox& box = rivers->GetRiverBox(mouth);
        CheckFrame(*graphics, map, static_cast<float>(box.m_X) + static_cast<float>(box.m_Width) / 2.0f,
                   static_cast<float>(box.m_Y) + static_cast<float>(box.m_Height) / 2.0f - 25.0f, 50.0f,
                   "map_rivers_tiny");
        // The tester's wireframe switch: the same view as the terrain's, in lines.
        const CConsoleCommandList commands = BuildConsoleCommandList();
        ASSERT_EQ(ExecuteConsoleCommand(commands, {"debug", "wireframe"}).m_Text, "Wireframe ON");
        CheckFrame(*graphics, map, w / 2.0f, h / 2.0f - 60.0f, 400.0f, "map_wireframe_tiny");
        ASSERT_EQ(ExecuteConsoleCommand(commands, {"debug", "wireframe"}).m_Text, "Wireframe OFF");
    }
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());
}

// The world's new game from its history in the political, diplomacy and
// air modes, seen by the owner of the map's first owned land province: the
// views textures carry the fills' colours to the terrain.
TEST_P(MapPixelsTest, PoliticalAndDiplomacyModes)
{
    const golden_frame::CFrameWindow window("map", FRAME_WIDTH, FRAME_HEIGHT);
    if (!window.IsMade())
        GTEST_SKIP() << "No window can be made here: " << window.GetReason();
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    LoadDatabasesAfterMap();
    ASSERT_TRUE(CCurrentGameState::Get().SetUpAtStart(""));
    CCurrentGameState& state = CCurrentGameState::Get();
    state.ResetForNewGame();
    CHistoryDataBase::GetInstance().MoveHistoryToGameState(state.GetDate());
    for (const CProvince* province : state.GetProvinces())
        if (province != nullptr && province->GetOwner().IsValid())
        {
            state.SetLocalTag(province->GetOwner());
            break;
        }
    ASSERT_TRUE(state.GetLocalTag().IsValid());
    m_Log.clear();
    CGraphicsSettings settings = golden_frame::WindowedSettings(1024, 768);
    auto graphics = std::make_unique<COrvGraphics>(window.GetSdlWindow(), settings);
    ASSERT_TRUE(graphics->HasDevice());
    ReadInterfaceTypes(*graphics);
    {
        CGraphicalMap map(*graphics, *m_Map, nullptr);
        // A change of mode clicks; the world's sounds are not read here.
        gui_test::DefineSound("click");
        CNoShell shell;
        CMapModeSwitch modes(shell, &map, m_Map.get());
        const auto w = static_cast<float>(m_Map->GetWidth());
        const auto h = static_cast<float>(m_Map->GetHeight());
        ASSERT_TRUE(modes.RunHandler(MAPMODE_POLITICAL));
        CheckFrame(*graphics, map, w / 2.0f, h / 2.0f - 60.0f, 400.0f, "map_political_tiny");
        ASSERT_TRUE(modes.RunHandler(MAPMODE_DIPLOMACY));
        CheckFrame(*graphics, map, w / 2.0f, h / 2.0f - 60.0f, 400.0f, "map_diplomacy_tiny");
        // The air mode's grey and its icons of the large air bases.
        ASSERT_TRUE(modes.RunHandler(MAPMODE_AIR));
        CheckFrame(*graphics, map, w / 2.0f, h / 2.0f - 40.0f, 200.0f, "map_air_tiny");
    }
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());
}

// The map's selection marker: "selection_projection" over the westernmost land
// province, the chain of command of an army standing there with its
// headquarters and units in the nearest land provinces, and its path west
// across the seam to the easternmost land province.
TEST_P(MapPixelsTest, ASelectionWithItsChainAndAnArrowAcrossTheSeam)
{
    const golden_frame::CFrameWindow window("map", FRAME_WIDTH, FRAME_HEIGHT);
    if (!window.IsMade())
        GTEST_SKIP() << "No window can be made here: " << window.GetReason();
    golden_frame::CMesaLeaksIgnored mesaDrawState;
    LoadDatabasesAfterMap();
    CIdRegistry::GetInstance().SetMachineId(0, 0);
    CUnit::SetCounter(1);
    const auto w = static_cast<float>(m_Map->GetWidth());
    // Land provinces by their unit position, west to east.
    std::vector<const CProvinceTemplate*> land;
    for (int id = 1; id < m_Map->GetMaxProvinces(); ++id)
        if (const CProvinceTemplate* place = m_Map->GetProvinceTemplate(id); place != nullptr && place->IsLand())
            land.push_back(place);
    ASSERT_GE(land.size(), 6u);
    std::sort(land.begin(), land.end(),
              [](const CProvinceTemplate* a, const CProvinceTemplate* b) { return a->GetUnitX() < b->GetUnitX(); });
    const CProvinceTemplate& west = *land.front();
    const CProvinceTemplate& east = *land.back();
    // The others by their distance from the west one.
    std::vector<const CProvinceTemplate*> near(land.begin() + 1, land.end() - 1);
    const auto distance = [&west](const CProvinceTemplate* place) {
        const int dx = place->GetUnitX() - west.GetUnitX();
        const int dy = place->GetUnitY() - west.GetUnitY();
        return dx * dx + dy * dy;
    };
    std::sort(near.begin(), near.end(),
              [&distance](const CProvinceTemplate* a, const CProvinceTemplate* b) { return distance(a) < distance(b); });

    const CCountryTag owner = CCountryDataBase::GetInstance().GetCountryByIndex(1)->GetTag();
    COwnedUnits units;
    const auto make = [&](int level, const CProvinceTemplate& place, CUnit* parent) -> CUnit& {
        std::unique_ptr<CUnit> made = CUnit::Create(level);
        made->SetOwner(owner);
        made->SetLocation(m_Map->GetProvince(place.GetId()));
        made->RegisterId(CUnit::TakeNewId());
        CUnit& unit = units.Add(std::move(made));
        if (parent != nullptr)
            unit.AttachTo(*parent);
        return unit;
    };
    // Headquarters without sub-units have no radio range: every link is red.
    CUnit& group = make(LEVEL_ARMYGROUP, *near[0], nullptr);
    CUnit& army = make(LEVEL_ARMY, west, &group);
    CUnit& first = make(LEVEL_CORPS, *near[1], &army);
    CUnit& second = make(LEVEL_CORPS, *near[2], &army);
    make(LEVEL_DIVISION, *near[3], &first);
    make(LEVEL_DIVISION, *near[3], &first);
    make(LEVEL_DIVISION, *near[4], &second);
    make(LEVEL_DIVISION, west, &army);
    army.SetPath({east.GetId()}, true);

    m_Log.clear();
    CGraphicsSettings settings = golden_frame::WindowedSettings(1024, 768);
    auto graphics = std::make_unique<COrvGraphics>(window.GetSdlWindow(), settings);
    ASSERT_TRUE(graphics->HasDevice());
    graphics->SetClock(std::make_unique<CStillClock>());
    ReadInterfaceTypes(*graphics);
    {
        CGraphicalMap map(*graphics, *m_Map, nullptr);
        CMapSelection selection(*graphics, map);
        selection.Select(map.GetProvinceManager().GetProvinceEntries()[static_cast<std::size_t>(west.GetId())]);
        ASSERT_EQ(selection.GetSelectedUnit(), &army);
        ASSERT_NE(selection.GetProjection(), nullptr);
        ASSERT_NE(selection.GetArrow(), nullptr);
        EXPECT_TRUE(selection.GetArrow()->HasMesh());
        EXPECT_LT(selection.GetArrow()->GetPoints()[2].x, 0.0f) << "west past the edge";
        // A little east of the middle of the arrow, and at a lower map y than
        // its start: the camera looks towards higher y.
        float cameraX = (static_cast<float>(west.GetUnitX() + east.GetUnitX()) - w) / 2.0f + 12.0f;
        if (cameraX < 0.0f)
            cameraX += w;
        CheckFrame(*graphics, map, cameraX, static_cast<float>(west.GetUnitY()) - 30.0f, 80.0f, "map_selection_tiny",
                   [&selection](const CMapCamera& camera) { selection.Draw(camera); });
        EXPECT_TRUE(selection.GetHierarchyLines().IsVisible());
        EXPECT_EQ(selection.GetHierarchyLines().GetLinks().size(), 7u);

        // While the counters always show, a selected unit has no marker but
        // keeps its arrow; a selected province keeps its marker.
        CGraphicalProvince* westEntry = map.GetProvinceManager().GetProvinceEntries()[static_cast<std::size_t>(west.GetId())];
        CMapRenderingOptions& options = CSettings::GetInstance().GetMapRenderingOptions();
        const bool always = options.m_AlwaysCounters;
        options.m_AlwaysCounters = false;
        selection.Select(westEntry, &army);
        EXPECT_NE(selection.GetProjection(), nullptr);
        options.m_AlwaysCounters = true;
        selection.Select(westEntry, &army);
        EXPECT_EQ(selection.GetProjection(), nullptr);
        EXPECT_NE(selection.GetArrow(), nullptr);
        selection.Select(westEntry);
        EXPECT_NE(selection.GetProjection(), nullptr);
        options.m_AlwaysCounters = always;
    }
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());
    units.Clear();
}

INSTANTIATE_TEST_SUITE_P(Sizes, MapPixelsTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);

