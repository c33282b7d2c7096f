/*
 * Turns a map given as rows of characters into a CProvinceManager that tests can inspect. SetUp
 * writes the render files below the base folder before the graphics object reads its types from
 * them. BuildWorld loads a map, makes a manager and builds it, while MakeWorldManager stops before
 * the build. Layer mask and map mode live in the global CSettings, so SetUp saves them and
 * TearDown puts them back for the tests that follow.
 */
#pragma once
// Hand-drawn maps built into a 3-D map: the border fixture's map with a
// graphics object on a recording device, the map effects and the map's types
// on the file system, and a loading screen that keeps what it was shown.

#include "border_fixture.h"

#include "application/graphical_province.h"
#include "application/map_camera.h"
#include "graphics/3d_object_group.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics.h"
#include "mapobjects/orv_graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/loading_screen.h"
#include "graphics/object_type_tables.h"
#include "maprender/map_effects.h"
#include "maprender/province_manager.h"
#include "maprender/province_types.h"
#include "rules/game_settings.h"
#include "worldgen/map_render_writer.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CKeptLoadingScreen : public CLoadingScreen
{
public:
    void DrawLoadingText(const std::string& text, bool advancePicture) override
    {
        m_Texts.emplace_back(text, advancePicture);
    }
    // One entry per call, in call order. Nothing here empties the list, so a second build in the
    // same test appends to the first one's entries.
    std::vector<std::pair<std::string, bool>> m_Texts;
};

class ProvinceWorldTest : public BorderMapTest
{
protected:
    static constexpr int SCREEN_WIDTH = 800;
    static constexpr int SCREEN_HEIGHT = 600;

    void SetUp() override
    {
        BorderMapTest::SetUp();
        const CMapRenderingOptions& options = CSettings::GetInstance().GetMapRenderingOptions();
        m_SavedLayerMask = options.m_LayerMask;
        m_SavedMapMode = options.m_MapMode;
        for (const SGeneratedFile& file : BuildMapRenderFiles(0, 0))
            WriteReal(m_Base / file.m_Path, file.m_Bytes);
        m_Settings.SetFullScreen(false);
        m_Graphics = std::make_unique<COrvGraphics>(nullptr, m_Settings, [this](const SPresentParameters& parameters, int) {
            // The parameters arrive as const, so a copy takes the fixed size: the back buffer is
            // 800 x 600 whatever was asked for.
            SPresentParameters made = parameters;
            made.m_BackBufferWidth = SCREEN_WIDTH;
            made.m_BackBufferHeight = SCREEN_HEIGHT;
            // Ownership goes to the caller through the unique_ptr; the raw pointer is kept for
            // looking at the recording and follows the newest device if the factory runs again.
            m_Recording = new CRecordingDevice(made);
            return std::unique_ptr<CDevice>(m_Recording);
        });
        // Sleep requests return at once, so waits cost the tests no time.
        m_Graphics->SetSleepFunction([](int) {});
        m_Graphics->GetTypes().ReadFile(MAP_RENDER_TYPES_PATH);
        m_Graphics->GetTypes().LoadAllTypes();
    }

    void TearDown() override
    {
        // The manager was built on the graphics object and the map, so it goes before either of
        // them.
        m_Manager.reset();
        m_Graphics.reset();
        CSettings::GetInstance().GetMapRenderingOptions().m_LayerMask = m_SavedLayerMask;
        CSettings::GetInstance().GetMapRenderingOptions().m_MapMode = m_SavedMapMode;
        BorderMapTest::TearDown();
    }

    // A manager on the map, not yet built.
    CProvinceManager& MakeWorldManager()
    {
        // Reset first, because assigning the new manager directly would construct it while the old
        // one still existed on the same object groups.
        m_Manager.reset();
        CProvinceManager::TObjectGroups groups{};
        for (std::size_t i = 0; i < groups.size(); ++i)
            groups[i] = &m_Groups[i];
        m_Manager = std::make_unique<CProvinceManager>(*m_Graphics, *m_Map, groups, &m_Screen);
        return *m_Manager;
    }

    CProvinceManager& BuildWorld(const SHandMap& map)
    {
        // The old manager refers to the map loaded before, so it is dropped before another is
        // loaded.
        m_Manager.reset();
        LoadHandMap(map);
        m_Log.clear();
        CProvinceManager& manager = MakeWorldManager();
        manager.BuildWorld();
        // The reference holds until the next MakeWorldManager, BuildWorld or TearDown.
        return manager;
    }

    // Lines of the category, in order.
    std::vector<std::string> LinesOf(unsigned category) const
    {
        std::vector<std::string> lines;
        for (const SLoggedLine& line : m_Log)
            if (line.m_Category == category)
            {
                std::string text = line.m_Text;
                // Strips every trailing line break from the copy, so "a\n\n" compares as "a";
                // m_Log itself is unchanged.
                while (!text.empty() && text.back() == '\n')
                    text.pop_back();
                lines.push_back(text);
            }
        return lines;
    }

    // Land 1 and 2 side by side over sea 3, with a band of no province at
    // the right: 20 x 12 pixels.
    static SHandMap SmallMap(const std::string& extraKeys = "")
    {
        std::vector<std::string> rows;
        // Rows 0 to 5 hold province 1 in columns 0 to 7 and province 2 in columns 8 to 15; rows 6
        // to 11 hold province 3 below both. Columns 16 to 19 stay empty throughout.
        for (int y = 0; y < 12; ++y)
            rows.push_back(y < 6 ? "1111111122222222...." : "3333333333333333....");
        SHandMap map = SHandMap::FromRows(rows, 4);
        map.m_Sea = {3};
        map.m_ExtraKeys = extraKeys;
        return map;
    }

    CGraphicsSettings m_Settings{SCREEN_WIDTH, SCREEN_HEIGHT};
    std::unique_ptr<CGraphics> m_Graphics;
    CRecordingDevice* m_Recording = nullptr;
    std::array<C3dObjectGroup, CProvinceManager::OBJECT_GROUP_COUNT> m_Groups;
    CKeptLoadingScreen m_Screen;
    std::unique_ptr<CProvinceManager> m_Manager;
    std::uint32_t m_SavedLayerMask = 0;
    std::int32_t m_SavedMapMode = 0;
};
