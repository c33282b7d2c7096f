// The generated worlds' interface definitions: core.gui reads into the game's
// GUI manager without a log line, its types resolve, and every sprite and
// text it names is there.

#include "generated_world_fixture.h"

#include "application/orv_gui.h"
#include "gui/button_type.h"
#include "gui/list_box_type.h"
#include "gui/radio_button_group_type.h"
#include "gui/scrollbar_type.h"
#include "gui/text_box_type.h"
#include "gui/window_type.h"
#include "persistence/persistent.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "graphics/device/texture_codecs.h"
#include "worldgen/gui_writer.h"
#include "worldgen/unit_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace
{
// Checks the generated interface files as data, without a graphics device. One test reads the GUI
// definitions into a COrvGui and looks at the resolved types; the others search the raw text of
// the GUI, sprite and localisation files for names that must match across them, and check the
// pictures behind the sprites. ReadData supplies the files' bytes throughout. The text database is
// global, so the test that sets it also removes it.
class GuiWorldTest : public GeneratedWorldTest
{
protected:
    std::string ReadData(const std::string& path) const
    {
        // Binary mode keeps the bytes as they are, which the picture size checks rely on. A file
        // that can't be opened gives an empty string, not an exception, so the callers' checks
        // have to notice it.
        std::ifstream in(m_DataFolder / path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};
} // namespace

TEST_P(GuiWorldTest, CoreGuiReadsAndResolves)
{
    CTextDatabase::SetInstance(
        CTextDatabase::Build(ReadData("localisation/interface.csv"), CTextFormat::LANGUAGE_ENGLISH));
    m_Log.clear();
    // No graphics are passed: reading and resolving the definitions is all that is tested here.
    COrvGui gui(nullptr);
    gui.SetScreenSize(1024, 768);
    EXPECT_TRUE(ReadPersistentFile(CORE_GUI_PATH, gui));
    EXPECT_TRUE(ReadPersistentFile(DIALOG_GUI_PATH, gui));
    gui.ResolveTypes();
    // The global database goes before the first ASSERT, which could otherwise leave the test early
    // with it still set.
    CTextDatabase::SetInstance(nullptr);
    // Any logged line fails this, not only an error line.
    EXPECT_TRUE(m_Log.empty()) << m_Log[0].m_Text;

    const auto* text = dynamic_cast<const CTextBoxType*>(gui.FindType("defaultTextBox"));
    ASSERT_NE(text, nullptr);
    const auto* ok = dynamic_cast<const CButtonType*>(gui.FindType("okButton"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->m_ButtonText, "OK");
    EXPECT_EQ(ok->m_SpriteType, "GFX_standard_button");
    // The tooltip fields hold text keys, not the texts shown to the player.
    EXPECT_EQ(ok->m_TooltipText, "GUI_STANDARD_TOOLTIP");
    EXPECT_EQ(ok->m_DelayedTooltipText, "GUI_STANDARD_TOOLTIP_DELAYED");
    const auto* narrow = dynamic_cast<const CScrollbarType*>(gui.FindType("narrowScrollbar"));
    ASSERT_NE(narrow, nullptr);
    EXPECT_EQ(narrow->m_Horizontal, 1);
    // m_Slider is only a name, and it must lead to a child of this same scrollbar.
    EXPECT_NE(narrow->FindChildType(narrow->m_Slider), nullptr);
    for (const char* name : {"budgetSliders", "standardDropDown", "flagRow", "startupLayout"})
        EXPECT_NE(gui.FindType(name), nullptr) << name;
    EXPECT_EQ(dynamic_cast<const CListBoxType*>(gui.FindType("shortList"))->m_Background, "listBackground");
    EXPECT_EQ(dynamic_cast<const CRadioButtonGroupType*>(gui.FindType("smallChoiceGroup"))->m_Priority, 5);

    const auto* window = dynamic_cast<const CWindowType*>(gui.FindType("startup_window"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_Size, CPoint<int>(560, 420));
    // The window holds at least one child of every kind, so a kind added to the enum fails here
    // until the generated window has one as well.
    for (int kind = 0; kind < CWindowType::CHILD_KIND_COUNT; ++kind)
        EXPECT_FALSE(window->GetChildNames(static_cast<CWindowType::EChildKind>(kind)).empty()) << kind;
    EXPECT_NE(dynamic_cast<const CTextBoxType*>(gui.FindType("ToolTip")), nullptr);
    for (const char* name : {"DefaultConfirm", "DefaultDialog", "VCConfirm", ANSWER_DIALOG_TYPE})
    {
        const auto* dialog = dynamic_cast<const COrvDialogGuiType*>(gui.FindType(name));
        ASSERT_NE(dialog, nullptr) << name;
        // Comparing whole vectors fixes the order and the number of the names, not just their
        // presence.
        EXPECT_EQ(dialog->GetShieldNames(), (std::vector<std::string>{"LeftShield", "RightShield"})) << name;
        EXPECT_EQ(dialog->GetChildNames(CWindowType::CHILD_BUTTON),
                  (std::vector<std::string>{"AgreeButton", "DeclineButton"}))
            << name;
        EXPECT_EQ(dialog->GetChildNames(CWindowType::CHILD_INSTANT_TEXT_BOX),
                  (std::vector<std::string>{"Title", "Description"}))
            << name;
    }
    // The message the player only acknowledges: one button, no shields.
    const auto* info = dynamic_cast<const COrvDialogGuiType*>(gui.FindType("DefaultInfoDialog"));
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->GetShieldNames().empty());
    EXPECT_EQ(info->GetChildNames(CWindowType::CHILD_BUTTON), (std::vector<std::string>{"AgreeButton"}));
    EXPECT_EQ(info->GetChildNames(CWindowType::CHILD_INSTANT_TEXT_BOX),
              (std::vector<std::string>{"Title", "Description"}));
    const auto* inner = dynamic_cast<const CWindowType*>(window->FindChildType("startupInner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->m_Size, CPoint<int>(240, 160));
    // The inner window keeps its own list of children: the outer window has a button, yet none
    // shows up here.
    EXPECT_EQ(inner->GetChildNames(CWindowType::CHILD_BUTTON).size(), 0u);
}

TEST_P(GuiWorldTest, EverySpriteAndTextThatCoreGuiNamesIsThere)
{
    // Joining both GUI files lets one pass over the text cover them.
    const std::string gui = ReadData(CORE_GUI_PATH) + ReadData(DIALOG_GUI_PATH);
    const std::string gfx = ReadData(CORE_GFX_PATH);
    const std::string texts = ReadData("localisation/interface.csv");
    // Group 2 is the sprite's name: spriteType = "GFX_standard_button" yields GFX_standard_button.
    // The lookup below includes both quotes, so a longer name with the same beginning doesn't
    // count.
    const std::regex sprite(R"((spriteType|verticalBorder|horizontalBorder) = \"(GFX_\w+)\")");
    for (auto it = std::sregex_iterator(gui.begin(), gui.end(), sprite); it != std::sregex_iterator(); ++it)
        EXPECT_NE(gfx.find("name = \"" + (*it)[2].str() + "\""), std::string::npos) << (*it)[2];
    // Only values made of a single word are taken as keys; empty values and those with spaces are
    // passed over. A key is found where it begins a line and ends at a semicolon, so OK needs a
    // line starting "OK;".
    const std::regex key(R"((buttonText|text|tooltipText|delayedTooltipText) = \"(\w+)\")");
    for (auto it = std::sregex_iterator(gui.begin(), gui.end(), key); it != std::sregex_iterator(); ++it)
        EXPECT_NE(texts.find("\n" + (*it)[2].str() + ";"), std::string::npos) << (*it)[2];
    for (const SGuiSprite& picture : GetCoreGuiSprites())
    {
        const std::string bytes = ReadData("gfx/interface/" + picture.m_Picture);
        // A TGA header is 18 bytes, so a longer file has at least some content, and byte 2 can be
        // read below.
        ASSERT_GT(bytes.size(), 18u) << picture.m_Picture;
        // Four bytes a pixel follow the header, with nothing after them: two frames of 10 x 5
        // would make 18 + 4 * 2 * 10 * 5 = 418 bytes.
        EXPECT_EQ(bytes.size(), 18u + 4u * picture.m_Frames * picture.m_FrameWidth * picture.m_Height);
        // Byte 2 of a TGA header is the image type, and 2 means uncompressed true colour, which is
        // why the size above can be exact.
        EXPECT_EQ(bytes[2], 2) << picture.m_Picture;
    }
}

TEST_P(GuiWorldTest, NamedSpritesOfTheScreenLayerAndTheirPictures)
{
    const std::string gfx = ReadData(CORE_GFX_PATH);
    std::vector<std::string> names = {"GFX_tooltip_money", "GFX_tooltip_strength", "GFX_frame_button",
                                      "GFX_frame_tile", "GFX_frame_masked_icon", "GFX_counter_unknown"};
    // The names come from the unit writer's own list, so a new unit type is checked for both its
    // counters without a change here.
    for (const std::string& type : GetUnitTypeNames())
    {
        names.push_back("GFX_counter_" + type);
        names.push_back("GFX_small_counter_" + type);
    }
    for (const std::string& name : names)
        EXPECT_NE(gfx.find("name = \"" + name + "\""), std::string::npos) << name;
    EXPECT_NE(gfx.find("name = \"GFX_tooltip_strength\"\n\t\ttextureFile = \"gfx/interface/tooltip_strength.tga\"\n"
                       "\t\tnoOfFrames = 11"),
              std::string::npos);
    // Every picture the file names is there and reads.
    const std::regex picture(R"(textureFile = \"([^\"]+)\")");
    for (auto it = std::sregex_iterator(gfx.begin(), gfx.end(), picture); it != std::sregex_iterator(); ++it)
    {
        // These paths already start at the data folder, unlike the bare picture names of
        // GetCoreGuiSprites.
        const std::string bytes = ReadData((*it)[1].str());
        SImage image;
        std::string error;
        // EXPECT lets the loop go on, so one run reports every picture that doesn't read.
        EXPECT_TRUE(CTextureCodecs::ReadImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                              image, error))
            << (*it)[1] << ": " << error;
    }
    const std::string icon = ReadData("gfx/interface/frame_masked_icon.dds");
    SImage image;
    std::string error;
    // The DDS reader is called directly, so a picture in another format under this name doesn't
    // pass. The format below means something only after a successful read.
    ASSERT_TRUE(CTextureCodecs::ReadDds(reinterpret_cast<const std::uint8_t*>(icon.data()), icon.size(), image, error));
    EXPECT_EQ(image.m_FileFormat, FMT_DXT3);
}

// Each test above runs once for each of these three sizes, as the written files belong to one
// generated world.
INSTANTIATE_TEST_SUITE_P(Sizes, GuiWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
