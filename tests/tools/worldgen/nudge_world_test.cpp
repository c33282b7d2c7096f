// The generated worlds' position editor window: nudge.gui reads into the
// game's GUI manager without a log line, "nudge_window" builds with every
// element the editor looks up by the kind it looks it up as, "building_item"
// with its check box and label, the window stays on a 1024 x 768 screen, and
// every sprite, font and text they name is there; the building types drawn
// on the map include the naval base.

#include "generated_world_fixture.h"

#include "application/orv_gui.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "gui/window.h"
#include "persistence/persistent.h"
#include "worldgen/building_writer.h"
#include "worldgen/font_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/nudge_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace
{
constexpr int NUDGE_SCREEN_WIDTH = 1024;
constexpr int NUDGE_SCREEN_HEIGHT = 768;

class NudgeWorldTest : public GeneratedWorldTest
{
protected:
    void SetUp() override
    {
        GeneratedWorldTest::SetUp();
        CGraphicsSettings settings(NUDGE_SCREEN_WIDTH, NUDGE_SCREEN_HEIGHT);
        settings.SetFullScreen(false);
        m_Graphics = std::make_unique<CGraphics>(nullptr, settings, [](const SPresentParameters& parameters, int) {
            SPresentParameters made = parameters;
            made.m_BackBufferWidth = NUDGE_SCREEN_WIDTH;
            made.m_BackBufferHeight = NUDGE_SCREEN_HEIGHT;
            return std::unique_ptr<CDevice>(new CRecordingDevice(made));
        });
        m_Log.clear();
    }
    void TearDown() override
    {
        m_Gui.reset();
        m_Graphics.reset();
        GeneratedWorldTest::TearDown();
    }

    std::unique_ptr<CGraphics> m_Graphics;
    std::unique_ptr<COrvGui> m_Gui;
};

TEST_P(NudgeWorldTest, TheEditorWindowBuildsWithEveryElementAndItsTexts)
{
    CObjectTypeTables& types = m_Graphics->GetTypes();
    // The window's panel sprite comes with the game screen's sprites.
    for (const char* file : {FONTS_GFX_PATH, CORE_GFX_PATH, MENU_BAR_GFX_PATH})
        ASSERT_TRUE(types.ReadFile(file)) << file;
    types.LoadAllTypes();
    m_Gui = std::make_unique<COrvGui>(m_Graphics.get());
    m_Gui->SetScreenSize(NUDGE_SCREEN_WIDTH, NUDGE_SCREEN_HEIGHT);
    ASSERT_TRUE(ReadPersistentFile(CORE_GUI_PATH, *m_Gui));
    ASSERT_TRUE(ReadPersistentFile(NUDGE_GUI_PATH, *m_Gui));
    m_Gui->ResolveTypes();

    CWindow* window = m_Gui->CreateWindow("nudge_window");
    ASSERT_NE(window, nullptr);
    const SNudgeWindowElements elements = GetNudgeWindowElements();
    for (const std::string& name : elements.m_Texts)
        EXPECT_NE(window->FindInstantTextBox(name), nullptr) << name;
    for (const std::string& name : elements.m_Buttons)
        EXPECT_NE(window->FindButton(name), nullptr) << name;
    for (const std::string& name : elements.m_CheckBoxes)
        EXPECT_NE(window->FindCheckBox(name), nullptr) << name;
    for (const std::string& name : elements.m_Lists)
        EXPECT_NE(window->FindListBox(name), nullptr) << name;
    EXPECT_EQ(elements.m_Buttons.size(), 12u);
    const SGuiPoint at = window->GetLayoutPosition();
    const SGuiPoint size = window->GetSize();
    EXPECT_TRUE(at.m_X >= 0 && at.m_Y >= 0 && at.m_X + size.m_X <= NUDGE_SCREEN_WIDTH && at.m_Y + size.m_Y <= NUDGE_SCREEN_HEIGHT)
        << at.m_X << "," << at.m_Y << " " << size.m_X << "x" << size.m_Y;

    CWindow* row = m_Gui->CreateWindow("building_item");
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->FindCheckBox("building_checkbox"), nullptr);
    EXPECT_NE(row->FindInstantTextBox("building_label"), nullptr);

    const std::string gui = ReadWorldFile(m_DataFolder / NUDGE_GUI_PATH);
    const std::string texts = ReadWorldTexts(m_DataFolder);
    EXPECT_EQ(UndefinedGuiNames(gui, "spriteType",
                                ReadWorldFile(m_DataFolder / CORE_GFX_PATH) +
                                    ReadWorldFile(m_DataFolder / MENU_BAR_GFX_PATH)),
              std::vector<std::string>());
    EXPECT_EQ(UndefinedGuiNames(gui, "font|buttonFont", ReadWorldFile(m_DataFolder / FONTS_GFX_PATH)),
              std::vector<std::string>());
    const std::regex key(R"((buttonText|text|tooltipText) = \"(\w+)\")");
    for (auto it = std::sregex_iterator(gui.begin(), gui.end(), key); it != std::sregex_iterator(); ++it)
        EXPECT_NE(texts.find("\n" + (*it)[2].str() + ";"), std::string::npos) << (*it)[2];
    const std::vector<std::string> errors = ErrorLines();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The editor's building list is the types drawn on the map; the naval base,
// whose placement it checks, is one of them and so has a position to move.
TEST_P(NudgeWorldTest, TheNavalBaseIsDrawnOnTheMap)
{
    const std::vector<std::string> onMap = GetOnMapBuildingTypeNames();
    EXPECT_NE(std::find(onMap.begin(), onMap.end(), "naval_base"), onMap.end());
    const std::string buildings = ReadWorldFile(m_DataFolder / "common/buildings.txt");
    const std::size_t block = buildings.find("naval_base = {");
    ASSERT_NE(block, std::string::npos);
    EXPECT_NE(buildings.substr(block, buildings.find('}', block) - block).find("onmap = yes"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sizes, NudgeWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
} // namespace
