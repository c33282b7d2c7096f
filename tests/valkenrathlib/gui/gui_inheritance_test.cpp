/*
 * Checks how GUI types take the settings they lack from the parent type they name. Each test
 * writes a guiTypes block, has it read and resolved, and then compares the fields of types looked
 * up by name. Small cases sit in two tables, each with its own check function, and are resolved
 * twice to show that a second pass changes nothing; the larger blocks go through the fixture's
 * Load. What counts as missing differs by field and by kind of type, so the cases pin down the
 * marker values one by one. Faulty parents must end in exactly one error line, read from the log
 * the fixture keeps.
 */
#include "gui/button_type.h"
#include "gui/list_box_type.h"
#include "gui/radio_button_group_type.h"
#include "gui/scrollbar_type.h"
#include "gui/window_type.h"
#include "gui_types_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// Gives null both for an unknown name and for a type of another kind, so the checks assert the
// result before they use it. The type belongs to the given CGui, so the pointer must not outlive
// it.
template <class T>
const T* InheritanceTestType(const CGui& gui, const char* name)
{
    return dynamic_cast<const T*>(gui.FindType(name));
}

struct SInheritanceCase
{
    const char* m_Name;
    const char* m_Types;  // the contents of a guiTypes block
    // Runs after each resolve. A failed ASSERT returns from this function only, so the loop in the
    // test goes on with the next case.
    std::function<void(const CGui&)> m_Check;
};

const SInheritanceCase INHERITANCE_CASES[] = {
    {"a scroll bar at x = 0 takes its parent's whole position",
     "scrollbarType = { name = \"base\" position = { x = 5 y = 7 } size = { x = 100 y = 10 } }\n"
     "scrollbarType = { name = \"bar\" parent = \"base\" position = { x = 0 y = 20 } }\n",
     [](const CGui& gui) {
         const auto* bar = InheritanceTestType<CScrollbarType>(gui, "bar");
         ASSERT_NE(bar, nullptr);
         // An x of 0 marks the whole point as missing, so the bar's own y = 20 is dropped with it.
         EXPECT_EQ(bar->m_Position, CPoint<int>(5, 7));
         EXPECT_EQ(bar->m_Size, CPoint<int>(100, 10));
         // Neither type sets these two, so they show the defaults that remain after the walk.
         EXPECT_TRUE(bar->m_Drag);
         EXPECT_EQ(bar->m_MinValue, 0.0f);
     }},
    {"a button chain without tooltip texts ends with the default texts",
     "guiButtonType = { name = \"grand\" spriteType = \"GFX_grand\" }\n"
     "guiButtonType = { name = \"father\" parent = \"grand\" }\n"
     "guiButtonType = { name = \"child\" parent = \"father\" }\n"
     "guiButtonType = { name = \"orphan\" }\n",
     [](const CGui& gui) {
         const auto* child = InheritanceTestType<CButtonType>(gui, "child");
         ASSERT_NE(child, nullptr);
         // The walk passes father, who has no sprite either, and takes the one from grand, two
         // levels up.
         EXPECT_EQ(child->m_SpriteType, "GFX_grand");
         // The default texts are filled in only once the whole chain has been searched without
         // finding any.
         EXPECT_EQ(child->m_TooltipText, "Please add Text");
         EXPECT_EQ(child->m_DelayedTooltipText, "Please add Text To the delayTooltip");
         // No parent, no walk, no defaults.
         const auto* orphan = InheritanceTestType<CButtonType>(gui, "orphan");
         ASSERT_NE(orphan, nullptr);
         EXPECT_EQ(orphan->m_TooltipText, "");
         EXPECT_EQ(orphan->m_OrientationCode, 0);
     }},
    {"a button inside a scroll bar finds its parent among its siblings",
     "guiButtonType = { name = \"arrow\" spriteType = \"GFX_top_level\" }\n"
     "scrollbarType = { name = \"bar\"\n"
     "  guiButtonType = { name = \"arrow\" spriteType = \"GFX_sibling\" tooltipText = \"T\" }\n"
     "  guiButtonType = { name = \"left\" parent = \"arrow\" }\n"
     "}\n",
     [](const CGui& gui) {
         const auto* bar = InheritanceTestType<CScrollbarType>(gui, "bar");
         ASSERT_NE(bar, nullptr);
         const auto* left = dynamic_cast<const CButtonType*>(bar->GetChildTypes().Find("left"));
         ASSERT_NE(left, nullptr);
         // Two types are called "arrow". The sibling inside the bar wins over the top-level one,
         // whose sprite would otherwise show up here.
         EXPECT_EQ(left->m_SpriteType, "GFX_sibling");
         EXPECT_EQ(left->m_TooltipText, "T");
     }},
    {"a horizontal of -10 takes the parent's, 0 counts as set",
     "scrollbarType = { name = \"base\" horizontal = 1 maxValue = 10.5 stepSize = 0.5 }\n"
     "scrollbarType = { name = \"unset\" parent = \"base\" horizontal = -10 }\n"
     "scrollbarType = { name = \"zero\" parent = \"base\" horizontal = 0 }\n",
     [](const CGui& gui) {
         ASSERT_NE(InheritanceTestType<CScrollbarType>(gui, "unset"), nullptr);
         // For this field -10 is the marker for a missing value, so the parent's 1 is taken.
         EXPECT_EQ(InheritanceTestType<CScrollbarType>(gui, "unset")->m_Horizontal, 1);
         EXPECT_EQ(InheritanceTestType<CScrollbarType>(gui, "unset")->m_MaxValue, 10.5f);
         // 0 is a real setting here, unlike in a position, and stays; the step size, not given at
         // all, still comes from the parent.
         EXPECT_EQ(InheritanceTestType<CScrollbarType>(gui, "zero")->m_Horizontal, 0);
         EXPECT_EQ(InheritanceTestType<CScrollbarType>(gui, "zero")->m_StepSize, 0.5f);
     }},
    {"a list box takes a background but never its orientation; spacing and step share one value",
     "listBoxType = { name = \"base\" background = \"GFX_list\" orientation = \"CENTER\" spacing = 3 }\n"
     "listBoxType = { name = \"list\" parent = \"base\" spacing = 4 step = 6 }\n"
     "listBoxType = { name = \"plain\" }\n",
     [](const CGui& gui) {
         const auto* list = InheritanceTestType<CListBoxType>(gui, "list");
         ASSERT_NE(list, nullptr);
         EXPECT_EQ(list->m_Background, "GFX_list");
         // The base has "CENTER", yet the list stays without an orientation, while the background
         // is inherited as usual.
         EXPECT_EQ(list->m_Orientation, "");
         // Both keywords write the same field, so step = 6, read after spacing = 4, is what
         // remains.
         EXPECT_EQ(list->m_Spacing, 6);
         EXPECT_EQ(InheritanceTestType<CListBoxType>(gui, "plain")->m_Spacing, 1);
     }},
    {"a drop-down menu without orientation is placed from the top left",
     "dropDownMenuType = { name = \"base\" position = { x = 3 y = 4 } orientation = \"LOWER_RIGHT\" }\n"
     "dropDownMenuType = { name = \"menu\" parent = \"base\" dropDown = \"list\" }\n",
     [](const CGui& gui) {
         const auto* menu = InheritanceTestType<CDropDownMenuType>(gui, "menu");
         ASSERT_NE(menu, nullptr);
         // The position is inherited but the corner it is measured from is not: (3, 4) counts from
         // the lower right (code 3) in the base and from the upper left (code 0) in the menu.
         EXPECT_EQ(menu->m_OrientationCode, 0);
         EXPECT_EQ(menu->m_Position, CPoint<int>(3, 4));
         EXPECT_EQ(InheritanceTestType<CDropDownMenuType>(gui, "base")->m_OrientationCode, 3);
     }},
    {"a radio group of priority 0 takes its parent's priority but not its buttons",
     "radioButtonGroupType = { name = \"base\" priority = 5 radioButton = \"one\" }\n"
     "radioButtonGroupType = { name = \"group\" parent = \"base\" priority = 0 radioButton = \"two\" }\n",
     [](const CGui& gui) {
         const auto* group = InheritanceTestType<CRadioButtonGroupType>(gui, "group");
         ASSERT_NE(group, nullptr);
         // A priority of 0 means missing and gives way to the parent's 5.
         EXPECT_EQ(group->m_Priority, 5);
         // The button list is the group's own; the parent's "one" is not merged into it.
         EXPECT_EQ(group->m_Buttons, std::vector<std::string>{"two"});
     }},
    {"a window at x = 0 inherits its parent's whole position, and a full-screen one the screen size",
     "windowType = { name = \"base\" position = { x = 50 y = 60 } size = { x = 300 y = 200 } verticalBorder = \"v\" }\n"
     "windowType = { name = \"win\" parent = \"base\" position = { x = 0 y = 100 } horizontalBorder = \"h\" }\n"
     "windowType = { name = \"full\" parent = \"base\" size = { x = 10 y = 10 } fullScreen = yes }\n",
     [](const CGui& gui) {
         const auto* window = InheritanceTestType<CWindowType>(gui, "win");
         ASSERT_NE(window, nullptr);
         // The same rule as for the scroll bar: x = 0 drops the window's own y = 100 as well.
         EXPECT_EQ(window->m_Position, CPoint<int>(50, 60));
         EXPECT_EQ(window->m_Size, CPoint<int>(300, 200));
         // Each border is inherited by itself: the vertical one comes from the base, the
         // horizontal one is the window's own.
         EXPECT_EQ(window->m_VerticalBorder, "v");
         EXPECT_EQ(window->m_HorizontalBorder, "h");
         // The full-screen flag beats both the window's own 10 x 10 and the 300 x 200 of its
         // parent.
         EXPECT_EQ(InheritanceTestType<CWindowType>(gui, "full")->m_Size, CPoint<int>(1024, 768));
     }},
    {"a 3-D button takes its parent's position only for a negative coordinate",
     "3dButtonType = { name = \"base\" position = { x = 7 y = 8 } buttonMesh = \"mesh\" }\n"
     "3dButtonType = { name = \"negative\" parent = \"base\" position = { x = -1 y = 5 } }\n"
     "3dButtonType = { name = \"origin\" parent = \"base\" position = { x = 0 y = 0 } }\n",
     [](const CGui& gui) {
         const auto* negative = InheritanceTestType<C3dButtonType>(gui, "negative");
         const auto* origin = InheritanceTestType<C3dButtonType>(gui, "origin");
         ASSERT_NE(negative, nullptr);
         ASSERT_NE(origin, nullptr);
         // One negative coordinate is enough: x = -1 discards the y = 5 that came with it.
         EXPECT_EQ(negative->m_Position, CPoint<int>(7, 8));
         // Here (0, 0) is a valid position, so the x = 0 rule of windows and scroll bars must not
         // be carried over to this kind.
         EXPECT_EQ(origin->m_Position, CPoint<int>(0, 0));
         EXPECT_EQ(origin->m_Mesh, "mesh");
         // The text left when neither the type nor its parent gives a tooltip.
         EXPECT_EQ(origin->m_Tooltip, "NOTOOLTIP");
     }},
};
} // namespace

TEST_F(GuiTypesTest, InheritanceFromParents)
{
    for (const SInheritanceCase& c : INHERITANCE_CASES)
    {
        SCOPED_TRACE(c.m_Name);
        // A new CGui for each case, because the cases reuse names such as "base" and "bar", and a
        // type left over from an earlier case could serve as the wrong parent.
        CGui gui(nullptr);
        // Set before the types are resolved, since a full-screen window takes its size from it.
        gui.SetScreenSize(1024, 768);
        WriteFile("interface/case.gui", std::string("guiTypes = {\n") + c.m_Types + "}\n");
        EXPECT_TRUE(ReadPersistentFile("interface/case.gui", gui));
        gui.ResolveTypes();
        c.m_Check(gui);
        // A second resolve, as after a reload of another file, changes nothing.
        gui.ResolveTypes();
        c.m_Check(gui);
    }
    // The log is not cleared between the cases, so this one check covers them all. The message is
    // built only on failure, when there is a first line to show.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

TEST_F(GuiTypesTest, AParentOfAnotherKindGivesNothingAndOneLine)
{
    Load("guiTypes = {\n"
         "  iconType = { name = \"picture\" spriteType = \"GFX_icon\" }\n"
         "  guiButtonType = { name = \"button\" parent = \"picture\" }\n"
         "}\n");
    const auto* button = Find<CButtonType>("button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_SpriteType, "");
    // With a parent of the wrong kind the button is treated as if it had none: not even the
    // default tooltip text is filled in.
    EXPECT_EQ(button->m_TooltipText, "");
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_EQ(ErrorLines()[0],
              "Gui type 'button' names 'picture', a type of another kind, as its parent in interface/test.gui");
}

TEST_F(GuiTypesTest, ContainersFindTheirPartsAmongTheirParentsChildren)
{
    Load("guiTypes = {\n"
         "  scrollbarType = { name = \"base\" slider = \"knob\"\n"
         "    guiButtonType = { name = \"knob\" spriteType = \"GFX_knob\" }\n"
         "    iconType = { name = \"limit\" }\n"
         "  }\n"
         "  scrollbarType = { name = \"bar\" parent = \"base\" }\n"
         "  radioButtonGroupType = { name = \"choices\" radioButton = \"yes\" guiButtonType = { name = \"yes\" } }\n"
         "  radioButtonGroupType = { name = \"more\" parent = \"choices\" radioButton = \"yes\" }\n"
         "}\n");
    const auto* bar = Find<CScrollbarType>("bar");
    ASSERT_NE(bar, nullptr);
    // Only the name of the slider is inherited as a value; the button it names stays with the base
    // and is found by the lookup below.
    EXPECT_EQ(bar->m_Slider, "knob");
    // The bar has no children of its own, so the search must go on to those of its parent.
    ASSERT_NE(bar->FindChildType("knob"), nullptr);
    EXPECT_TRUE(bar->FindChildType("limit")->IsIcon());
    EXPECT_EQ(bar->FindChildType("missing"), nullptr);
    const auto* more = Find<CRadioButtonGroupType>("more");
    ASSERT_NE(more, nullptr);
    // The group lists "yes" itself, but the button type of that name is defined only inside its
    // parent.
    EXPECT_NE(more->FindChildType("yes"), nullptr);
}

namespace
{
// A set of types whose parents form a loop, the values they must still end up with, and the one
// error line they cause.
struct SLoopCase
{
    const char* m_Name;
    const char* m_Types;
    std::function<void(const CGui&)> m_Check;
    const char* m_Line;
};

const SLoopCase LOOP_CASES[] = {
    {"a window that names itself keeps its missing settings missing",
     "windowType = { name = \"self\" parent = \"SELF\" position = { x = 0 y = 4 } }\n",
     [](const CGui& gui) {
         const auto* window = InheritanceTestType<CWindowType>(gui, "self");
         ASSERT_NE(window, nullptr);
         // "SELF" matches "self" because names ignore case. With nobody else to ask, the position
         // keeps its x = 0 although that counts as missing.
         EXPECT_EQ(window->m_Position, CPoint<int>(0, 4));
         EXPECT_EQ(window->m_Background, "");
     },
     "Gui type 'self' names itself as its parent in interface/case.gui"},
    {"two windows that name each other fill what each has from the other",
     "windowType = { name = \"a\" parent = \"b\" size = { x = 10 y = 20 } background = \"bg_a\" }\n"
     "windowType = { name = \"b\" parent = \"a\" position = { x = 1 y = 2 } }\n",
     [](const CGui& gui) {
         const auto* a = InheritanceTestType<CWindowType>(gui, "a");
         const auto* b = InheritanceTestType<CWindowType>(gui, "b");
         ASSERT_NE(a, nullptr);
         ASSERT_NE(b, nullptr);
         // Each fills from what the other was given in the file: a gets b's position, b gets a's
         // size and background. What neither sets stays empty.
         EXPECT_EQ(a->m_Position, CPoint<int>(1, 2));
         EXPECT_EQ(b->m_Size, CPoint<int>(10, 20));
         EXPECT_EQ(b->m_Background, "bg_a");
         EXPECT_EQ(a->m_VerticalBorder, "");
     },
     "Gui types 'a', 'b' name each other as parents in a loop of 2 in interface/case.gui"},
    {"a chain that loops without passing the type itself ends",
     "guiButtonType = { name = \"a\" parent = \"b\" }\n"
     "guiButtonType = { name = \"b\" parent = \"c\" spriteType = \"GFX_b\" }\n"
     "guiButtonType = { name = \"c\" parent = \"b\" tooltipText = \"T_c\" }\n",
     [](const CGui& gui) {
         const auto* a = InheritanceTestType<CButtonType>(gui, "a");
         const auto* b = InheritanceTestType<CButtonType>(gui, "b");
         const auto* c = InheritanceTestType<CButtonType>(gui, "c");
         ASSERT_NE(a, nullptr);
         EXPECT_EQ(a->m_SpriteType, "GFX_b");
         // The walk from a goes to b and c and stops where c leads back to b. The sprite comes
         // from b, this text from c, and the delayed text, set by nobody, becomes the default.
         EXPECT_EQ(a->m_TooltipText, "T_c");
         EXPECT_EQ(a->m_DelayedTooltipText, "Please add Text To the delayTooltip");
         EXPECT_EQ(b->m_TooltipText, "T_c");
         // Inside the loop the filling works both ways: b has its text from c, and c its sprite
         // from b. The error line names just these two, as a only leads into the loop.
         EXPECT_EQ(c->m_SpriteType, "GFX_b");
     },
     "Gui types 'b', 'c' name each other as parents in a loop of 2 in interface/case.gui"},
};
} // namespace

TEST_F(GuiTypesTest, ALoopOfParentsIsOneLineAndItsTypesFillFromEachOther)
{
    for (const SLoopCase& c : LOOP_CASES)
    {
        SCOPED_TRACE(c.m_Name);
        // The expected log of each case is its own single line, so the lines of the case before
        // have to go first.
        m_Log.clear();
        CGui gui(nullptr);
        WriteFile("interface/case.gui", std::string("guiTypes = {\n") + c.m_Types + "}\n");
        EXPECT_TRUE(ReadPersistentFile("interface/case.gui", gui));
        gui.ResolveTypes();
        // The second pass must not report the loop again, which the exact comparison of the log
        // below would show.
        gui.ResolveTypes();
        c.m_Check(gui);
        EXPECT_EQ(ErrorLines(), std::vector<std::string>{c.m_Line});
    }
}

// Names chosen so that some types sort before their parents and some after:
// either way a type ends with what the walk up its whole chain gives.
TEST_F(GuiTypesTest, ChainsOfSeveralLevelsTakeTheNearestSetValueInAnyNameOrder)
{
    // Each chain mixes the orders: a_leaf sorts before its parent m_mid, b_below_leaf after its
    // parent a_leaf. A resolver that visits types by name and copies from a parent not yet
    // finished would give wrong values for one of them.
    Load("guiTypes = {\n"
         "  windowType = { name = \"m_mid\" parent = \"z_root\" background = \"bg_mid\" size = { x = 5 y = 0 } }\n"
         "  windowType = { name = \"a_leaf\" parent = \"m_mid\" position = { x = 0 y = 9 } }\n"
         "  windowType = { name = \"z_root\" position = { x = 1 y = 2 } size = { x = 30 y = 40 }\n"
         "                 background = \"bg_root\" verticalBorder = \"v_root\" }\n"
         "  windowType = { name = \"b_below_leaf\" parent = \"a_leaf\" horizontalBorder = \"h_b\" }\n"
         "  windowType = { name = \"c_part\" parent = \"d_part\" size = { x = 0 y = 3 } }\n"
         "  windowType = { name = \"d_part\" size = { x = 7 y = 0 } }\n"
         "  windowType = { name = \"a_win\" parent = \"b_win\" }\n"
         "  windowType = { name = \"b_win\" parent = \"picture\" background = \"bg_b\" }\n"
         "  iconType = { name = \"picture\" spriteType = \"GFX_icon\" }\n"
         "  guiButtonType = { name = \"b_mid\" parent = \"c_top\" spriteType = \"GFX_mid\" }\n"
         "  guiButtonType = { name = \"a_low\" parent = \"b_mid\" }\n"
         "  guiButtonType = { name = \"c_top\" tooltipText = \"T_top\" spriteType = \"GFX_top\" }\n"
         "  listBoxType = { name = \"c_list\" background = \"GFX_c\" borderSize = { x = 1 y = 1 } }\n"
         "  listBoxType = { name = \"b_list\" parent = \"c_list\" borderSize = { x = 2 y = 2 } }\n"
         "  listBoxType = { name = \"a_list\" parent = \"b_list\" }\n"
         "}\n");
    // Take a_leaf: its position (0, 9) is missing by the x = 0 rule and m_mid has none, so z_root
    // gives (1, 2). The size (5, 0) of m_mid is missing as well, since one zero suffices, so (30,
    // 40) comes from z_root. The background is found nearer, at m_mid, and hides "bg_root".
    const struct
    {
        const char* m_Name;
        CPoint<int> m_Position;
        CPoint<int> m_Size;
        const char* m_Background;
        const char* m_VerticalBorder;
        const char* m_HorizontalBorder;
    } windows[] = {
        {"a_leaf", {1, 2}, {30, 40}, "bg_mid", "v_root", ""},
        {"b_below_leaf", {1, 2}, {30, 40}, "bg_mid", "v_root", "h_b"},
        {"m_mid", {1, 2}, {30, 40}, "bg_mid", "v_root", ""},
        // A value that no ancestor sets is the last one met, set or not.
        {"c_part", {0, 0}, {7, 0}, "", "", ""},
        {"a_win", {0, 0}, {0, 0}, "bg_b", "", ""},
    };
    for (const auto& expected : windows)
    {
        SCOPED_TRACE(expected.m_Name);
        const auto* window = Find<CWindowType>(expected.m_Name);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->m_Position, expected.m_Position);
        // For c_part the walk goes from (0, 3) to the (7, 0) of d_part and ends there. Both are
        // incomplete, so the last point met stays; the coordinates are never combined into (7, 3).
        EXPECT_EQ(window->m_Size, expected.m_Size);
        // The "bg_b" of a_win comes from b_win, where the walk ends, because the parent named
        // there is an icon and hands nothing on.
        EXPECT_EQ(window->m_Background, expected.m_Background);
        EXPECT_EQ(window->m_VerticalBorder, expected.m_VerticalBorder);
        EXPECT_EQ(window->m_HorizontalBorder, expected.m_HorizontalBorder);
    }
    const auto* low = Find<CButtonType>("a_low");
    ASSERT_NE(low, nullptr);
    // The nearest value wins: b_mid's sprite hides the one of c_top, while the tooltip text has to
    // come from c_top, two levels up.
    EXPECT_EQ(low->m_SpriteType, "GFX_mid");
    EXPECT_EQ(low->m_TooltipText, "T_top");
    EXPECT_EQ(low->m_DelayedTooltipText, "Please add Text To the delayTooltip");
    // The default text given to a_low must not be written into the types it was derived from:
    // c_top has no parent and stays empty.
    EXPECT_EQ(Find<CButtonType>("c_top")->m_DelayedTooltipText, "");
    const auto* list = Find<CListBoxType>("a_list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_Background, "GFX_c");
    // b_list sets (2, 2), so the (1, 1) of c_list further up is never reached, although the
    // background is taken from there.
    EXPECT_EQ(list->m_BorderSize, CPoint<int>(2, 2));
    // The type of another kind is met once, by the type that names it.
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"Gui type 'b_win' names 'picture', a type of another kind, as "
                                                     "its parent in interface/test.gui"});
}

// Thousands of types in one chain and in one loop: each resolves once, and
// the loop is one line that names its first types and counts the rest.
TEST_F(GuiTypesTest, ALongChainAndALongLoopResolveInOnePass)
{
    // Large enough that walking the whole chain anew for each type would mean millions of steps,
    // and that one call per level would nest thousands deep.
    constexpr int COUNT = 3000;
    std::string text = "guiTypes = {\n";
    for (int i = 0; i < COUNT; ++i)
    {
        const std::string next = std::to_string(i + 1);
        // The chain: w0 names w1 and so on up to w2999, which has no parent but the only position.
        // The one background sits halfway, at w1500.
        text += "windowType = { name = \"w" + std::to_string(i) + "\"" +
                (i + 1 < COUNT ? " parent = \"w" + next + "\"" : " position = { x = 3 y = 4 }") +
                (i == COUNT / 2 ? " background = \"bg_half\"" : "") + " }\n";
        // The ring: the modulo makes r2999 name r0 again. Its only border is at r1000.
        text += "windowType = { name = \"r" + std::to_string(i) + "\" parent = \"r" + std::to_string((i + 1) % COUNT) +
                "\"" + (i == COUNT / 3 ? " verticalBorder = \"v_third\"" : "") + " }\n";
    }
    Load(text + "}\n");
    for (int i : {0, COUNT / 2, COUNT - 1})
    {
        const auto* window = Find<CWindowType>("w" + std::to_string(i));
        ASSERT_NE(window, nullptr);
        // For w0 the position has travelled the full length of the chain.
        EXPECT_EQ(window->m_Position, CPoint<int>(3, 4)) << i;
        // Only w0 to w1500 meet the background on their way up; w2999 lies above it and stays
        // without one.
        EXPECT_EQ(window->m_Background, i <= COUNT / 2 ? "bg_half" : "") << i;
    }
    // In a ring every type reaches r1000 sooner or later: r2999 gets there by way of r0.
    for (int i : {0, COUNT / 3, COUNT - 1})
        EXPECT_EQ(Find<CWindowType>("r" + std::to_string(i))->m_VerticalBorder, "v_third") << i;
    // Eight names are written out and the other 3000 - 8 = 2992 are counted. The straight chain of
    // w types adds no line of its own.
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"Gui types 'r0', 'r1', 'r2', 'r3', 'r4', 'r5', 'r6', 'r7' and "
                                                     "2992 more name each other as parents in a loop of 3000 in "
                                                     "interface/test.gui"});
}
