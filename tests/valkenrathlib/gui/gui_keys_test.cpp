/*
 * Turns short interface texts into type objects and checks which fields their keys fill, with
 * which defaults, conversions and errors. Most tests go through the fixture's Load, which writes
 * the text, reads it into m_Gui and resolves the types; they then fetch a type by name with Find
 * and compare its fields. Complaints logged while reading are collected by ErrorLines. The format
 * test uses a manager of its own for each case, and the orientation test calls the position
 * arithmetic directly, without a file.
 */
#include "gui/3d_gui_type.h"
#include "gui/button_type.h"
#include "gui/icon_type.h"
#include "gui/orientation.h"
#include "gui/overlapping_box_type.h"
#include "gui/position_type.h"
#include "gui/scrollbar_type.h"
#include "gui/text_box_type.h"
#include "gui/window_type.h"
#include "gui_types_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Tries the four classes in turn, since m_Format is read through the concrete class and not
// through CGuiType. A name that was not found gives a null type; dynamic_cast passes null through,
// so that case also ends at the failure below.
int GuiKeysFormatOf(const CGui& gui, const std::string& kind)
{
    const CGuiType* type = gui.FindType("formatted");
    if (const auto* button = dynamic_cast<const CButtonType*>(type))
        return button->m_Format;
    if (const auto* box = dynamic_cast<const CTextBoxType*>(type))
        return box->m_Format;
    if (const auto* label = dynamic_cast<const CInstantTextBoxType*>(type))
        return label->m_Format;
    if (const auto* overlapping = dynamic_cast<const COverlappingElementsBoxType*>(type))
        return overlapping->m_Format;
    // ADD_FAILURE records the failure and goes on, so it can stand in a function that returns a
    // value, where a fatal assertion cannot. The -1 equals no expected format, so the caller's
    // comparison fails too and names the case.
    ADD_FAILURE() << "no formatted " << kind;
    return -1;
}
} // namespace

// The format words differ by kind: center is no word of buttons and text
// boxes, the instant text box takes it as centre, the overlapping box counts
// the other way round; a quoted word is a string and changes nothing.
TEST_F(GuiTypesTest, FormatWordsPerKind)
{
    const struct
    {
        const char* m_Kind;
        const char* m_Value;
        int m_Format;
    } cases[] = {
        {"guiButtonType", "center", 2},      {"guiButtonType", "left", 0},
        {"guiButtonType", "LEFT", 0},        {"guiButtonType", "\"left\"", 2},
        {"guiButtonType", "right", 1},       {"textBoxType", "center", 0},
        {"textBoxType", "centre", 2},        {"textBoxType", "\"right\"", 0},
        {"instantTextBoxType", "center", 2}, {"instantTextBoxType", "\"centre\"", 0},
        {"OverlappingElementsBoxType", "center", 0}, {"OverlappingElementsBoxType", "left", 2},
        {"OverlappingElementsBoxType", "right", 1},  {"OverlappingElementsBoxType", "\"right\"", 2},
    };
    for (const auto& c : cases)
    {
        // A new manager for each case, because all cases write the same file and the same type
        // name. In a shared one, a case whose type failed to read could be answered by the type of
        // the case before.
        CGui gui(nullptr);
        WriteFile("interface/format.gui", std::string("guiTypes = { ") + c.m_Kind +
                                              " = { name = \"formatted\" format = " + c.m_Value + " } }\n");
        ReadPersistentFile("interface/format.gui", gui);
        EXPECT_EQ(GuiKeysFormatOf(gui, c.m_Kind), c.m_Format) << c.m_Kind << " " << c.m_Value;
    }
    // The streamed message is evaluated only when the check fails, so the index never touches an
    // empty vector.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

TEST_F(GuiTypesTest, ButtonKeys)
{
    Load("guiTypes = {\n"
         "  guiButtonType = { name = \"font\" buttonFont = \"vic_18\" origo = \"vic_22\" buttonText = \"OK_LABEL\"\n"
         "    quadTextureSprite = \"GFX_quad\" luaClick = \"Pressed()\" orientation = \"CENTER\" }\n"
         "  guiButtonType = { name = \"plain\" buttonText = \"\" scale = 0.5 }\n"
         "}\n");
    const auto* font = Find<CButtonType>("font");
    ASSERT_NE(font, nullptr);
    // buttonFont and origo fill the same field and the later key wins: vic_18 is read first, then
    // replaced by vic_22.
    EXPECT_EQ(font->m_Font, "vic_22");
    // The text is a key into the fixture's database, where OK_LABEL stands for Fine. The empty
    // text of the second button stays empty.
    EXPECT_EQ(font->m_ButtonText, "Fine");
    EXPECT_EQ(font->m_SpriteType, "GFX_quad");
    EXPECT_EQ(font->GetClickScript(), "Pressed()");
    EXPECT_EQ(font->m_OrientationCode, ORIENTATION_CENTER);
    const auto* plain = Find<CButtonType>("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->m_ButtonText, "");
    EXPECT_EQ(plain->m_Scale, 0.5f);
    EXPECT_EQ(plain->m_Orientation, "UPPER_LEFT");
}

TEST_F(GuiTypesTest, IconKeys)
{
    Load("guiTypes = {\n"
         "  iconType = { name = \"bare\" }\n"
         "  iconType = { name = \"flat\" 3dposition = { 1.0 2.0 3.5 } position = { x = 4 y = 5 } }\n"
         "  iconType = { name = \"solid\" position = { x = 4 y = 5 } 3dposition = { 1.0 2.0 3.5 }\n"
         "    spriteType = \"GFX_a\" buttonMesh = \"mesh_b\" frame = 3 rotation = 1.5 }\n"
         "  iconType = { name = \"broken\" frame = many }\n"
         "}\n");
    const auto* bare = Find<CIconType>("bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->m_TwoDimensional);
    EXPECT_EQ(bare->m_Position, CPoint<int>(0, 0));
    EXPECT_EQ(bare->m_Frame, 1);
    EXPECT_EQ(bare->m_Scale, 1.0f);
    EXPECT_EQ(bare->m_Rotation, 0.0f);
    // The position key read last decides between flat and solid. This icon gives 3dposition first
    // and position second, so it ends two-dimensional; the next one has them the other way round
    // and ends three-dimensional.
    EXPECT_TRUE(Find<CIconType>("flat")->m_TwoDimensional);
    const auto* solid = Find<CIconType>("solid");
    EXPECT_FALSE(solid->m_TwoDimensional);
    EXPECT_EQ(solid->m_Position3d[2], 3.5f);
    // spriteType and buttonMesh share one field, so GFX_a is overwritten by the mesh name that
    // follows it.
    EXPECT_EQ(solid->m_Sprite, "mesh_b");
    EXPECT_EQ(solid->m_Frame, 3);
    EXPECT_EQ(solid->m_Rotation, 1.5f);
    // A value that is not a number leaves the default frame of 1 and logs one error, but the icon
    // itself is still kept and found.
    EXPECT_EQ(Find<CIconType>("broken")->m_Frame, 1);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("Malformed token: many"), std::string::npos);
}

TEST_F(GuiTypesTest, TextBoxKeys)
{
    Load("guiTypes = {\n"
         "  instantTextBoxType = { name = \"label\" maxWidth = 70000 maxHeight = 20 text = \"START_TEXT\"\n"
         "    textureFile = \"ignored.dds\" allwaystransparent = yes }\n"
         "  textBoxType = { name = \"box\" text = \"\" maxWidth = 70000 orientation = \"LOWER_LEFT\"\n"
         "    textblock = { size = { x = 100 y = 20 } position = { x = 10 y = 5 } format = center\n"
         "      color = { 255 128 0 } glow = { 1 } }\n"
         "    textblock = { position = { x = 10 y = 5 } size = { x = 100 y = 20 } format = right\n"
         "      color = { 1 1 1 0.5 } }\n"
         "  }\n"
         "  editBoxType = { name = \"edit\" cursor = { x = 2 y = 3 } text = \"MISSING_KEY\" }\n"
         "}\n");
    const auto* label = Find<CInstantTextBoxType>("label");
    ASSERT_NE(label, nullptr);
    // The label keeps its width in 16 bits: 70000 - 65536 = 4464. The text box below is given the
    // same number and keeps it whole.
    EXPECT_EQ(label->m_MaxWidth, 4464);
    EXPECT_EQ(label->m_Text, "Welcome");
    EXPECT_TRUE(label->m_AlwaysTransparent);
    const auto* box = Find<CTextBoxType>("box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_Text, "");
    EXPECT_EQ(box->m_MaxWidth, 70000);
    EXPECT_EQ(box->m_OrientationCode, ORIENTATION_LOWER_LEFT);
    ASSERT_EQ(box->GetTextBlocks().size(), 2u);
    // Position after size keeps the far corner where it was.
    const CTextBlock& moved = *box->GetTextBlocks()[0];
    EXPECT_EQ(moved.GetPosition(), CPoint<int>(10, 5));
    // The size key put the far corner at (100, 20). Moving the near corner to (10, 5) leaves 100 -
    // 10 = 90 by 20 - 5 = 15. A new position key after a size therefore changes the size as well.
    EXPECT_EQ(moved.GetSize(), CPoint<int>(90, 15));
    EXPECT_EQ(moved.GetFormat(), 0);
    // The numbers 255 128 0 come out divided by 255, and the absent fourth one gives an alpha of
    // 1. The second block's 1 1 1 0.5 is taken as it stands.
    EXPECT_EQ(moved.GetColor(), CColor(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    const CTextBlock& plain = *box->GetTextBlocks()[1];
    EXPECT_EQ(plain.GetSize(), CPoint<int>(100, 20));
    EXPECT_EQ(plain.GetFormat(), 1);
    EXPECT_EQ(plain.GetColor(), CColor(1.0f, 1.0f, 1.0f, 0.5f));
    // A missing key renders as itself.
    EXPECT_EQ(Find<CEditBoxType>("edit")->m_Text, "MISSING_KEY");
    EXPECT_EQ(Find<CEditBoxType>("edit")->m_Cursor, CPoint<int>(2, 3));
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

TEST_F(GuiTypesTest, ScrollbarGroupLayoutAndPositionKeys)
{
    Load("guiTypes = {\n"
         "  scrollbarType = { name = \"bar\" rangeLimitMin = 5 rangeLimitMax = 0.25 drag = no lockable = yes }\n"
         "  scrollbargroupType = { name = \"group\" radioScrollbar = \"a\" radioScrollbar = \"\"\n"
         "    radioScrollbar = \"a\" priority = 65537 scrollbarType = { name = \"a\" } }\n"
         "  layout = { name = \"places\" positionType = { name = \"spot\" position = { x = 1 y = 1 } }\n"
         "    positionType = { name = \"Spot\" position = { x = 2 y = 3 } } }\n"
         "  positionType = { name = \"corner\" position = { x = -4 y = 9 } }\n"
         "}\n");
    const auto* bar = Find<CScrollbarType>("bar");
    ASSERT_NE(bar, nullptr);
    // Raw values count thousandths, so 5 becomes 5000 and 0.25 becomes 250. The minimum may exceed
    // the maximum; reading does not reorder them.
    EXPECT_EQ(bar->m_RangeLimitMin.GetRaw(), 5000);
    EXPECT_EQ(bar->m_RangeLimitMax.GetRaw(), 250);
    EXPECT_FALSE(bar->m_Drag);
    EXPECT_TRUE(bar->m_Lockable);
    const auto* group = Find<CScrollbarGroupType>("group");
    ASSERT_NE(group, nullptr);
    // Members keep file order and repeats, but the empty name between the two is dropped.
    EXPECT_EQ(group->m_Members, (std::vector<std::string>{"a", "a"}));
    // Priority wraps at 16 bits: 65537 - 65536 = 1.
    EXPECT_EQ(group->m_Priority, 1);
    EXPECT_NE(group->GetChildTypes().Find("a"), nullptr);
    const auto* layout = Find<CLayoutType>("places");
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(layout->FindPosition("spot"), nullptr);
    // Names in a layout are matched without regard to case, so spot and Spot are one name and the
    // later position answers for both.
    EXPECT_EQ(layout->FindPosition("spot")->GetPosition(), CPoint<int>(2, 3));
    EXPECT_EQ(Find<CPositionType>("corner")->GetPosition(), CPoint<int>(-4, 9));
}

TEST_F(GuiTypesTest, WindowChildrenAndTheirLists)
{
    Load("guiTypes = {\n"
         "  windowType = { name = \"win\" background = \"bg\" size = { x = 200 y = 100 }\n"
         "    guiButtonType = { name = \"bg\" }\n"
         "    iconType = { name = \"flag\" }\n"
         "    multiSpriteButtonType = { name = \"multi\" }\n"
         "    checkboxType = { name = \"check\" }\n"
         "    threeDguiType = { name = \"centre\" orientation = \"CENTRE\" position = { x = 5 y = 6 } }\n"
         "    threeDguiType = { name = \"center\" orientation = \"CENTER\" position = { x = 5 y = 6 } }\n"
         "    threeDguiType = { name = \"lower\" orientation = \"LOWER_LEFT\" position = { x = 5 y = 6 } }\n"
         "    windowType = { name = \"inner\" windowType = { name = \"deeper\" } }\n"
         "    guiButtonType = { name = \"ok\" }\n"
         "  }\n"
         "}\n");
    const auto* window = Find<CWindowType>("win");
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->FindChildType("bg"), nullptr);
    // The button named by the background key remains a child that can be found, but it is left out
    // of the button list and of the reading order below.
    EXPECT_EQ(window->GetChildNames(CWindowType::CHILD_BUTTON), std::vector<std::string>{"ok"});
    EXPECT_EQ(window->GetChildNames(CWindowType::CHILD_MULTI_SPRITE_BUTTON), std::vector<std::string>{"multi"});
    EXPECT_EQ(window->GetChildNames(CWindowType::CHILD_CHECK_BOX), std::vector<std::string>{"check"});
    // The order is that of the file. The multi-sprite button is left out like the background, and
    // deeper is missing because it belongs to inner.
    EXPECT_EQ(window->GetReadingOrder(),
              (std::vector<std::string>{"flag", "check", "centre", "center", "lower", "inner", "ok"}));
    const auto* inner = dynamic_cast<const CWindowType*>(window->FindChildType("inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_NE(inner->FindChildType("deeper"), nullptr);

    const struct
    {
        const char* m_Name;
        CPoint<int> m_Placement;
    } placements[] = {{"centre", {5, 1536}}, {"center", {0, 0}}, {"lower", {517, -378}}};
    for (const auto& p : placements)
    {
        const auto* object = dynamic_cast<const C3dGuiType*>(window->FindChildType(p.m_Name));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetPlacement(1024, 768), p.m_Placement) << p.m_Name;
    }
}

TEST(GuiOrientation, NamesAndPlacement)
{
    EXPECT_EQ(OrientationFromName("CENTER"), 4);
    EXPECT_EQ(OrientationFromName("CENTER_DOWN"), 6);
    // Names must match exactly, in case, spelling and trailing blanks; anything else falls back to
    // 0.
    for (const char* other : {"center", "CENTRE", "", "UPPER_LEFT "})
        EXPECT_EQ(OrientationFromName(other), 0) << other;

    // The position is an offset from the anchor: -100 from the right edge is 1024 - 100 = 924.
    // Halves are whole numbers, so 7 gives 3. Centring takes off half the box width for CENTER,
    // 512 - 100 = 412, but not for CENTER_DOWN, where x is 10 + 3 = 13. The unknown orientation 9
    // returns the offset unchanged.
    const struct
    {
        int m_X, m_Y, m_Orientation;
        bool m_Centred;
        int m_Width, m_Height, m_BoxWidth;
        CPoint<int> m_Point;
    } cases[] = {
        {-100, -30, ORIENTATION_LOWER_RIGHT, false, 1024, 768, 0, {924, 738}},
        {0, 0, ORIENTATION_CENTER, true, 1024, 768, 200, {412, 384}},
        {0, 0, ORIENTATION_CENTER, false, 1024, 768, 200, {512, 384}},
        {0, 0, ORIENTATION_CENTER_UP, false, 7, 7, 0, {3, 0}},
        {10, -5, ORIENTATION_CENTER_DOWN, true, 7, 100, 50, {13, 95}},
        {10, 20, 9, true, 1024, 768, 50, {10, 20}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetOrientedPosition(c.m_X, c.m_Y, c.m_Orientation, c.m_Centred, c.m_Width, c.m_Height, c.m_BoxWidth),
                  c.m_Point)
            << c.m_X << " " << c.m_Y << " " << c.m_Orientation;
}
