// The generated worlds' text sprite type, sprite icon and window tooltip
// button: they load without a log line, the text sprite type draws with the
// button effect and holds its picture, the sprite icon's window builds its
// stars in two columns, and the tooltip button takes its box in the window.

#include "generated_world_fixture.h"

#include "application/orv_dialog.h"
#include "application/orv_gui.h"
#include "graphics/2d_object.h"
#include "graphics/device/recording_device.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "graphics/text_sprite_type.h"
#include "graphics/texture_handler.h"
#include "gui/button.h"
#include "gui/button_type.h"
#include "gui/text_box_type.h"
#include "gui/window_type.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/sprite_icon.h"
#include "gui/window.h"
#include "persistence/persistent.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "worldgen/font_writer.h"
#include "worldgen/gui_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

namespace
{
// Loads the GUI of a generated world on top of a recording graphics device, so that widgets can be
// built and measured without a window or a real device. SetUp makes the graphics and the global
// text database, and LoadInterface then fills the sprite types and m_Gui. Tests call LoadInterface
// first, because m_Gui is null until then. They go on to look at loaded types or build widgets,
// and several end by checking that no error line was logged since SetUp cleared the log.
class GuiWidgetsWorldTest : public GeneratedWorldTest
{
protected:
    void SetUp() override
    {
        GeneratedWorldTest::SetUp();
        CGraphicsSettings settings(1024, 768);
        settings.SetFullScreen(false);
        // The factory works on a copy because the parameters arrive const. It fixes the back
        // buffer at the 1024 x 768 that LoadInterface also gives the GUI.
        m_Graphics = std::make_unique<CGraphics>(nullptr, settings, [](const SPresentParameters& parameters, int) {
            SPresentParameters made = parameters;
            made.m_BackBufferWidth = 1024;
            made.m_BackBufferHeight = 768;
            return std::unique_ptr<CDevice>(new CRecordingDevice(made));
        });
        std::ifstream in(m_DataFolder / "localisation/interface.csv", std::ios::binary);
        std::stringstream texts;
        texts << in.rdbuf();
        // The database is one global instance, so it is put in place before a test reads the GUI
        // files, and TearDown takes it away again.
        CTextDatabase::SetInstance(CTextDatabase::Build(texts.str(), CTextFormat::LANGUAGE_ENGLISH));
        // Lines logged while the world, the device and the texts were set up don't count in the
        // tests' log checks.
        m_Log.clear();
    }

    void TearDown() override
    {
        // The GUI was built on a raw pointer to the graphics, so it has to go before them.
        m_Gui.reset();
        m_Graphics.reset();
        CTextDatabase::SetInstance(nullptr);
        GeneratedWorldTest::TearDown();
    }

    void LoadInterface()
    {
        CObjectTypeTables& types = m_Graphics->GetTypes();
        ASSERT_TRUE(types.ReadFile(FONTS_GFX_PATH));
        ASSERT_TRUE(types.ReadFile(CORE_GFX_PATH));
        // The sprite types are loaded before the GUI is made, so they are there when its types
        // resolve and its widgets are built.
        types.LoadAllTypes();
        m_Gui = std::make_unique<COrvGui>(m_Graphics.get());
        m_Gui->SetScreenSize(1024, 768);
        ASSERT_TRUE(ReadPersistentFile(CORE_GUI_PATH, *m_Gui));
        ASSERT_TRUE(ReadPersistentFile(DIALOG_GUI_PATH, *m_Gui));
        // Resolving comes once, after both files are read, so that the types of either file are
        // known by then.
        m_Gui->ResolveTypes();
    }

    std::unique_ptr<CGraphics> m_Graphics;
    std::unique_ptr<COrvGui> m_Gui;
};
} // namespace

TEST_P(GuiWidgetsWorldTest, TheTextSpriteTypeLoadsWithTheButtonEffectAndItsPicture)
{
    LoadInterface();
    // The cast gives null both for a missing sprite type and for one of another class, so the next
    // check covers both.
    const auto* type = dynamic_cast<const CTextSpriteType*>(m_Graphics->GetTypes().FindSpriteType(TEXT_BUTTON_SPRITE));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetFrameCount(), static_cast<std::uint32_t>(TEXT_BUTTON_FRAMES));
    EXPECT_NE(type->GetEffect(), nullptr);
    // Having some effect is not enough: the id must be the one that the handler finds under the
    // button effect's key.
    EXPECT_EQ(type->GetEffectId(), m_Graphics->GetEffectHandler().FindEffect(CTextSpriteType::BUTTON_EFFECT_KEY));
    // Slot 0 counts as a real slot; a negative one would make the size query below pointless, so
    // the test stops here.
    ASSERT_GE(type->GetTextureSlot(), 0);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    m_Graphics->GetTextureHandler().GetTextureSize(type->GetTextureSlot(), width, height);
    // The frames lie side by side in one picture, which is therefore all frames wide but only one
    // frame high.
    EXPECT_EQ(width, static_cast<std::uint32_t>(TEXT_BUTTON_FRAMES * TEXT_BUTTON_FRAME_WIDTH));
    EXPECT_EQ(height, static_cast<std::uint32_t>(TEXT_BUTTON_HEIGHT));
    // The streamed message is evaluated only when the check fails, so the first line is not read
    // from an empty list.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

TEST_P(GuiWidgetsWorldTest, TheSpriteIconWindowAndATooltipButtonInItBuildWithoutALogLine)
{
    LoadInterface();
    CWindow* window = m_Gui->CreateWindow(SPRITE_ICON_WINDOW);
    ASSERT_NE(window, nullptr);
    window->Show();
    auto* icon = dynamic_cast<CSpriteIcon*>(window->FindIcon(SPRITE_ICON));
    ASSERT_NE(icon, nullptr);
    // This stops the test on a wrong count, because the sprites are indexed below.
    ASSERT_EQ(icon->GetSprites().size(), static_cast<std::size_t>(SPRITE_ICON_STAR_COUNT));
    // The matrix is brought up to date before the stars' screen positions are read.
    window->GetDrawObject()->UpdateWorldMatrix();
    // Two stars fit the picture's height: the third starts a second column.
    const SVector2 first = icon->GetSprites()[0]->GetScreenPosition();
    const SVector2 second = icon->GetSprites()[1]->GetScreenPosition();
    const SVector2 third = icon->GetSprites()[2]->GetScreenPosition();
    // With two stars to a column, stars 0 and 1 share an x and the column runs from the larger y
    // to the smaller, while star 2 returns to the y of star 0 at a larger x.
    EXPECT_EQ(first.x, second.x);
    EXPECT_GT(first.y, second.y);
    EXPECT_GT(third.x, first.x);
    EXPECT_EQ(third.y, first.y);

    CTooltipButton* button = m_Gui->CreateButtonVariant(WINDOW_TOOLTIP_BUTTON, window);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->GetTooltipBox(), nullptr);
    // The button's drawing object must hang under the window's, which places its box relative to
    // the window.
    EXPECT_EQ(button->GetDrawingObject()->GetParent(), window->GetDrawObject());
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

// Every dialog type of the world builds a whole dialog: both buttons, both
// shields, the texts set, the corner 200 left of and half its height above
// the centre.
TEST_P(GuiWidgetsWorldTest, EveryDialogTypeBuildsItsDialogWithoutALogLine)
{
    LoadInterface();
    // DefaultInfoDialog is not in this list, as it has neither a decline button nor shields.
    for (const char* name : {"DefaultConfirm", "DefaultDialog", "VCConfirm", ANSWER_DIALOG_TYPE})
    {
        auto dialog = std::make_unique<COrvDialog>(nullptr, *m_Gui, name);
        COrvDialogGui* window = dialog->GetWindow();
        ASSERT_NE(window, nullptr) << name;
        EXPECT_NE(window->GetAgreeButton(), nullptr) << name;
        EXPECT_NE(window->GetDeclineButton(), nullptr) << name;
        for (const char* shield : {"LeftShield", "RightShield"})
        {
            ASSERT_NE(window->FindShield(shield), nullptr) << name << " " << shield;
            EXPECT_TRUE(window->FindShield(shield)->IsVisible()) << name << " " << shield;
        }
        dialog->SetTitle("Peace");
        dialog->SetDescription("Accept the terms?");
        EXPECT_EQ(window->FindInstantTextBox("Description")->GetShownText(), "Accept the terms?") << name;
        // Half of 1024 x 768 is (512, 384). A window 200 high would thus stand at (312, 284), and
        // an odd height rounds its half down. The cast is there because the subtraction gives an
        // int, which braces don't narrow silently.
        EXPECT_EQ(dialog->GetPosition(), (SGuiPoint{512 - 200, static_cast<std::int16_t>(384 - window->GetSize().m_Y / 2)}))
            << name;
        EXPECT_TRUE(dialog->Update()) << name;
    }
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

// Every dialog stands on an opaque panel, so that what lies behind it stays
// out of its texts, and its title, in up to two lines (three in a
// proposal's answer dialog), stands above its description, which ends above
// the buttons, all inside the dialog.
TEST_P(GuiWidgetsWorldTest, EveryDialogIsOpaqueWithItsTitleAboveItsText)
{
    LoadInterface();
    std::ifstream in(m_DataFolder / DIALOG_PANEL_PICTURE, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SImage panel;
    std::string error;
    ASSERT_TRUE(CTextureCodecs::ReadImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), panel,
                                          error))
        << error;
    ASSERT_FALSE(panel.m_Levels.empty());
    const std::vector<std::uint8_t>& texels = panel.m_Levels.front();
    // Texels are four bytes with the alpha last, so the walk starts at byte 3; byte 7, for
    // example, is the alpha of texel 1.
    for (std::size_t i = 3; i < texels.size(); i += 4)
        ASSERT_EQ(texels[i], 255) << "texel " << i / 4;
    const std::string core = ReadWorldFile(m_DataFolder / CORE_GFX_PATH);
    // The opaque picture only helps if the panel sprite uses it. The search text includes the line
    // break and tabs, so a change of the writer's layout fails here too.
    EXPECT_NE(core.find("name = \"GFX_dialog_panel\"\n\t\ttextureFile = \"" + std::string(DIALOG_PANEL_PICTURE)),
              std::string::npos);
    const std::pair<const char*, int> dialogs[] = {
        {"DefaultConfirm", 2}, {"DefaultDialog", 2}, {"VCConfirm", 2}, {"DefaultInfoDialog", 2}, {ANSWER_DIALOG_TYPE, 3}};
    // Only the definitions are measured here; no dialog is built.
    for (const auto& [name, titleLines] : dialogs)
    {
        const auto* type = dynamic_cast<const CWindowType*>(m_Gui->FindType(name));
        ASSERT_NE(type, nullptr) << name;
        const auto* title = dynamic_cast<const CInstantTextBoxType*>(type->FindChildType("Title"));
        const auto* text = dynamic_cast<const CInstantTextBoxType*>(type->FindChildType("Description"));
        const auto* agree = dynamic_cast<const CButtonType*>(type->FindChildType("AgreeButton"));
        ASSERT_NE(title, nullptr) << name;
        ASSERT_NE(text, nullptr) << name;
        ASSERT_NE(agree, nullptr) << name;
        // The title's lines of its font, three of its pixel rows and its gaps a line.
        EXPECT_GE(title->m_MaxHeight, titleLines * 10 * 3) << name;
        // Heights add downwards from each box's top: a title at y 20 with height 60 needs its
        // description at y 80 or lower down, and touching boxes pass.
        EXPECT_LE(title->m_Position.m_Y + title->m_MaxHeight, text->m_Position.m_Y) << name;
        EXPECT_LE(text->m_Position.m_Y + text->m_MaxHeight, agree->m_Position.m_Y) << name;
        EXPECT_LT(agree->m_Position.m_Y, type->m_Size.m_Y) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, GuiWidgetsWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
