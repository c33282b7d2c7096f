/*
 * Checks how interface files are read as a whole: which blocks are entered or skipped, which of
 * several types with one name is found, and what is logged when something is wrong. The tests feed
 * text through the fixture's Load and then look at three things: the types Find returns, the
 * counts kept by the manager, and the error lines in the order they were logged. Log and manager
 * are made afresh for each test, so counts start from nothing, but several Loads within one test
 * add up.
 */
#include "gui/button_type.h"
#include "gui/icon_type.h"
#include "gui/scrollbar_type.h"
#include "gui/text_box_type.h"
#include "gui/window_type.h"
#include "gui_types_fixture.h"

#include <gtest/gtest.h>

#include <string>

TEST_F(GuiTypesTest, TheTopLevelKeyIsReadInAnyCase)
{
    // The key is also put into the button's name and the file's name, so a button found here can
    // only come from this spelling.
    for (const char* key : {"guiTypes", "GUITYPES", "guitypes"})
    {
        const std::string name = std::string("button_") + key;
        EXPECT_TRUE(Load(std::string(key) + " = { guiButtonType = { name = \"" + name + "\" } }\n",
                         std::string("interface/") + key + ".gui"));
        EXPECT_NE(Find<CButtonType>(name), nullptr) << key;
    }
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(GuiTypesTest, AnEmptyBlockAddsNothingAndReportsNothing)
{
    EXPECT_TRUE(Load("guiTypes = {\n}\n"));
    EXPECT_EQ(m_Gui.GetTypes().GetCount(), 0);
    // The whole log is checked, not just the error lines, so a message of any category would fail
    // this.
    EXPECT_TRUE(m_Log.empty());
}

TEST_F(GuiTypesTest, TheTypeReadLastIsFoundWhateverTheCaseOfItsName)
{
    Load("guiTypes = { guiButtonType = { name = \"okButton\" spriteType = \"first\" } }\n", "interface/a.gui");
    Load("guiTypes = { guiButtonType = { name = \"OKBUTTON\" spriteType = \"second\" } }\n", "interface/b.gui");
    ASSERT_NE(Find<CButtonType>("okbutton"), nullptr);
    EXPECT_EQ(Find<CButtonType>("okButton")->m_SpriteType, "second");
    EXPECT_EQ(Find<CButtonType>("okButton")->GetSourceFile(), "interface/b.gui");
    // Two names that differ only in case take one place, so the second reading replaces the first
    // instead of adding to it.
    EXPECT_EQ(m_Gui.GetTypes().GetCount(), 1);
}

TEST_F(GuiTypesTest, OfTwoTypesOfOneNameInOneBlockTheLaterInTheFileIsFound)
{
    // Enough names around them that the balancing order is not the file order.
    Load("guiTypes = {\n"
         "  guiButtonType = { name = \"a\" } guiButtonType = { name = \"b\" }\n"
         "  guiButtonType = { name = \"twin\" spriteType = \"first\" }\n"
         "  guiButtonType = { name = \"c\" } guiButtonType = { name = \"d\" }\n"
         "  guiButtonType = { name = \"Twin\" spriteType = \"second\" }\n"
         "  guiButtonType = { name = \"e\" }\n"
         "}\n");
    ASSERT_NE(Find<CButtonType>("twin"), nullptr);
    EXPECT_EQ(Find<CButtonType>("twin")->m_SpriteType, "second");
    // Seven buttons are read, but twin and Twin count once.
    EXPECT_EQ(m_Gui.GetTypes().GetCount(), 6);
}

TEST_F(GuiTypesTest, AFileReadTwiceLeavesTheSecondReadingsTypes)
{
    const std::string text = "guiTypes = { guiButtonType = { name = \"once\" } iconType = { name = \"icon\" } }\n";
    Load(text);
    const CButtonType* first = Find<CButtonType>("once");
    Load(text);
    ASSERT_NE(Find<CButtonType>("once"), nullptr);
    // The first object is still alive, so its address cannot have been used again; a different
    // pointer proves that the second reading made a new object.
    EXPECT_NE(Find<CButtonType>("once"), first);
    EXPECT_EQ(m_Gui.GetTypes().GetCount(), 2);
    // The replaced types stay alive until the manager goes: a window built
    // before the reload may still point at them.
    EXPECT_EQ(m_Gui.GetTypes().GetKeptCount(), 4);
    EXPECT_EQ(first->GetName(), "once");
}

TEST_F(GuiTypesTest, DontRenderIsAcceptedByEveryKindAndChangesNothing)
{
    std::string text = "guiTypes = {\n";
    // Each kind also serves as the name of its type, which keeps the 15 names apart. A kind that
    // was not read would lower the count below.
    for (const char* kind :
         {"guiButtonType", "3dButtonType", "textBoxType", "instantTextBoxType", "editBoxType", "scrollbarType",
          "scrollbargroupType", "listBoxType", "dropDownMenuType", "radioButtonGroupType",
          "OverlappingElementsBoxType", "positionType", "layout", "iconType", "windowType"})
        text += std::string("  ") + kind + " = { name = \"" + kind + "\" dontRender = yes }\n";
    text += "}\n";
    EXPECT_TRUE(Load(text));
    EXPECT_EQ(m_Gui.GetTypes().GetCount(), 15);
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

TEST_F(GuiTypesTest, AnUnknownKeyIsOneLineWithKeyWordPathAndLine)
{
    Load("guiTypes = {\n"
         "  guiButtonType = {\n"
         "    name = \"okButton\"\n"
         "    glowColour = bright\n"
         "    spriteType = \"GFX_ok\"\n"
         "  }\n"
         "}\n");
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_EQ(ErrorLines()[0], "Unknown gui statement 'glowColour = bright' in interface/test.gui #4");
    // The path recorded with a log line depends on where the code was built, so only its reduced
    // form is compared.
    EXPECT_EQ(ReduceSourcePath(m_Log.back().m_File), "gui_type.cpp");
    ASSERT_NE(Find<CButtonType>("okButton"), nullptr);
    // The sprite stands after the unknown key, so finding it shows that reading went on with the
    // next key.
    EXPECT_EQ(Find<CButtonType>("okButton")->m_SpriteType, "GFX_ok");
}

TEST_F(GuiTypesTest, TheCommonKeysFillTheBase)
{
    Load("guiTypes = { iconType = { name = \"flag\" scope = \"country\" qvx_tooltip = \"OK_TIP\"\n"
         "  qvx_tooltip_delayed = \"NO_SUCH_KEY\" } }\n");
    const CIconType* icon = Find<CIconType>("flag");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetScope(), "country");
    ASSERT_NE(icon->GetTooltip(), nullptr);
    EXPECT_EQ(icon->GetTooltip()->Format(CTextFormat(CTextFormat::LANGUAGE_ENGLISH, 0, 0, 0)), "A tip");
    // A tooltip key that is not in the database leaves no tooltip and logs nothing, unlike an edit
    // box text, which then shows the key itself.
    EXPECT_EQ(icon->GetDelayedTooltip(), nullptr);
    EXPECT_TRUE(ErrorLines().empty());
}

// A kind or key that is not known, with a block value, skips exactly that
// block: nothing in it leaks into the enclosing block, and its closing brace
// ends nothing.
TEST_F(GuiTypesTest, UnknownKindsAndKeysSkipExactlyTheirBlock)
{
    Load("guiTypes = {\n"
         "  gizmoType = { name = \"leak\" guiButtonType = { name = \"inner\" } }\n"
         "  guiButtonType = {\n"
         "    name = \"kept\"\n"
         "    effects = { spriteType = \"leaked\" deeper = { x = 1 } }\n"
         "    upSprite = \"up\"\n"
         "  }\n"
         "  windowType = { name = \"win\" scrollbargroupType = { name = \"group\" } size = { x = 10 y = 20 } }\n"
         "}\n"
         "other = { guiTypes = { guiButtonType = { name = \"hidden\" } } }\n"
         "guiTypes = { guiButtonType = { name = \"after\" } }\n");
    EXPECT_EQ(Find<CButtonType>("leak"), nullptr);
    EXPECT_EQ(Find<CButtonType>("inner"), nullptr);
    EXPECT_EQ(Find<CButtonType>("hidden"), nullptr);
    const CButtonType* kept = Find<CButtonType>("kept");
    ASSERT_NE(kept, nullptr);
    // The only spriteType stands inside the skipped effects block, so the field must stay empty,
    // while upSprite after that block must still be read.
    EXPECT_EQ(kept->m_SpriteType, "");
    EXPECT_EQ(kept->m_UpSprite, "up");
    const CWindowType* window = Find<CWindowType>("win");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_Size, CPoint<int>(10, 20));
    // A scrollbar group is no child kind of a window: it is skipped as an unknown key, and the
    // size that follows it is still read.
    EXPECT_EQ(window->GetChildTypes().GetCount(), 0);
    EXPECT_NE(Find<CButtonType>("after"), nullptr);

    const std::vector<std::string> lines = ErrorLines();
    // The unknown block named other at the top level adds no error line; the three come from
    // effects, gizmoType and scrollbargroupType.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Unknown gui statement 'effects = {' in interface/test.gui #5");
    // The unknown kind is the reader's report, logged when the next block ends.
    EXPECT_NE(lines[1].find("Unexpected token: gizmoType, near line: 2"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "Unknown gui statement 'scrollbargroupType = {' in interface/test.gui #8");
}

TEST_F(GuiTypesTest, ATextBlockThatFailsIsDroppedAndANestedChildWithErrorsIsKept)
{
    Load("guiTypes = {\n"
         "  textBoxType = {\n"
         "    name = \"box\"\n"
         "    textblock = { text = \"first\" }\n"
         "    textblock = { text = \"broken\" size = { x = wide y = 2 } }\n"
         "    textblock = { text = \"third\" }\n"
         "  }\n"
         "  scrollbarType = {\n"
         "    name = \"bar\"\n"
         "    guiButtonType = { name = \"slider\" rotation = steep upSprite = \"up\" }\n"
         "  }\n"
         "}\n");
    const CTextBoxType* box = Find<CTextBoxType>("box");
    ASSERT_NE(box, nullptr);
    // The middle block has a malformed size and is dropped whole, its text included, while its
    // neighbours keep their order.
    ASSERT_EQ(box->GetTextBlocks().size(), 2u);
    EXPECT_EQ(box->GetTextBlocks()[0]->GetText(), "first");
    EXPECT_EQ(box->GetTextBlocks()[1]->GetText(), "third");
    const CScrollbarType* bar = Find<CScrollbarType>("bar");
    ASSERT_NE(bar, nullptr);
    const auto* slider = dynamic_cast<const CButtonType*>(bar->GetChildTypes().Find("slider"));
    // Here the bad value costs only the rotation: the button stays a child of the scrollbar, and
    // upSprite after the error is still read.
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->m_UpSprite, "up");

    const std::vector<std::string> lines = ErrorLines();
    ASSERT_EQ(lines.size(), 3u);
    // The dropped block is reported first; the reader's own line about the malformed word comes
    // after it.
    EXPECT_EQ(lines[0], "Error reading textblock in file interface/test.gui");
    EXPECT_NE(lines[1].find("Malformed token: wide"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("Malformed token: steep"), std::string::npos) << lines[2];
}
