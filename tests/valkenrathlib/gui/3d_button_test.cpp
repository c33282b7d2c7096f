// Three-dimensional buttons: the mesh a button type makes in a scene, its
// frames by state, the delayed tooltip box on a clock the test sets, and
// what goes with the button when it is killed or destroyed.

#include "graphics/3d_object.h"
#include "graphics/3d_object_group.h"
#include "graphics/font.h"
#include "graphics/graphics.h"
#include "gui/3d_button.h"
#include "gui/button_type.h"
#include "gui/fixed_window.h"
#include "gui/gui_text_box.h"
#include "sound_clock_fixture.h"
#include "widgets_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace gui_test;

namespace
{
// Each type is one case for the tests below. "tipped" has both a screen position (100, 200) and a
// 3dposition (1.5, 2.5, -3), with no number in common, so a test can tell which of the two a
// getter answers with. "labelled" gives a text and a texture together, "untipped" and "noBox" are
// two ways to end up without a tooltip box, and the mesh named by "noMesh" is absent from the mesh
// types that SetUp writes.
constexpr const char* THREE_D_BUTTON_TYPES = R"(
textBoxType = { name = "tipBox" font = "test_font" maxWidth = 200 maxHeight = 40 }
3dButtonType = {
    name = "tipped"
    buttonMesh = "knob"
    position = { x = 100 y = 200 }
    3dposition = { 1.5 2.5 -3.0 }
    tooltip = "tipBox"
    tooltipText = "TIP"
    delayedTooltipText = "TIP_LATER"
}
3dButtonType = { name = "labelled" buttonMesh = "knob" buttonText = "Go" buttonFont = "test_font" textureFile = "gfx/skin.tga" }
3dButtonType = { name = "textured" buttonMesh = "knob" textureFile = "gfx/skin.tga" }
3dButtonType = { name = "plain" buttonMesh = "knob" }
3dButtonType = { name = "untipped" buttonMesh = "knob" tooltip = "NOTOOLTIP" tooltipText = "TIP" }
3dButtonType = { name = "noBox" buttonMesh = "knob" tooltipText = "TIP" }
3dButtonType = { name = "noMesh" buttonMesh = "nothing" }
windowType = {
    name = "panel"
    size = { x = 200 y = 100 }
    3dButtonType = { name = "spin" buttonMesh = "knob" tooltip = "tipBox" position = { x = 4 y = 5 } }
}
)";

// Buttons from Make belong to the manager and go with it or with a Frame after Kill. Those from
// MakeUnmanaged belong to the test, which has to delete them.
class ThreeDButtonsTest : public WidgetsTest
{
protected:
    // The knob mesh type is read here, before a test can make a button that names it. A fatal
    // failure in SetUp keeps the test body from running, so no test goes on with the mesh types
    // half read.
    void SetUp() override
    {
        WidgetsTest::SetUp();
        ReadTestFont();
        WriteBaseText("gfx/meshes.gfx", "objectTypes = { meshType = { name = \"knob\" } }\n");
        ASSERT_TRUE(m_Graphics->GetTypes().ReadFile("gfx/meshes.gfx"));
        ReadGui(THREE_D_BUTTON_TYPES);
        // Drops what the set-up itself logged, so that a test which looks at the log finds only
        // its own lines.
        m_Log.clear();
    }

    // Uses EXPECT because the ASSERT macros return without a value and so do not compile in a
    // function that returns a pointer. A failure is recorded here but null still comes back, so
    // callers assert on the result before they use it.
    C3dButton* Make(const char* name)
    {
        C3dButton* button = m_Gui->Create3dButton(name);
        EXPECT_NE(button, nullptr) << name;
        return button;
    }

    // A button outside the manager, which the test destroys itself.
    C3dButton* MakeUnmanaged(const char* name)
    {
        // Going through the type's own CreateButton leaves the button out of the manager's list,
        // so no Frame or Clear deletes it. The cast gives null both for an unknown name and for a
        // type of another kind.
        const auto* type = dynamic_cast<const C3dButtonType*>(m_Gui->FindType(name));
        EXPECT_NE(type, nullptr) << name;
        return type != nullptr ? type->CreateButton(m_Gui->GetRootGroup()) : nullptr;
    }

    // Hovers from the first frame, then lets the time on the hover clock pass.
    static void HoverFor(C3dButton& button, double seconds)
    {
        // The first ApplyState makes hover the shown state. The time is set after it, so the
        // second call finds the state unchanged and only the clock moved on. The time is absolute:
        // calls with 0.3, 1.0 and 3.0 leave the clock at 3.0, not at 4.3.
        button.SetState(CButton::STATE_HOVER);
        button.ApplyState(nullptr);
        // The cast is unchecked, so it holds only for a button whose hover clock is a CSetClock.
        static_cast<CSetClock&>(button.GetHoverClock()).m_Time = seconds;
        button.ApplyState(nullptr);
    }

    // Compares addresses and never looks through the pointer, so it can be asked about an element
    // that has already been deleted.
    bool IsLive(const CGuiObject* element) const
    {
        const auto& live = m_Gui->GetElements();
        return std::find(live.begin(), live.end(), element) != live.end();
    }

    static SVector3 Translation(const C3dObject& object)
    {
        // The translation sits in the fourth row of the matrix, not in its fourth column.
        const SMatrix& local = object.GetLocalMatrix();
        return {local.m[3][0], local.m[3][1], local.m[3][2]};
    }

    // As a fixture member it is constructed before SetUp runs and destroyed after TearDown, so it
    // is there for the whole life of the buttons a test makes.
    CHeardAndTimed m_Heard;
};

// Exact comparison works because the expected values, such as 1.5 and -3, have exact float forms.
// A position that came out of rounding arithmetic would need a tolerance.
void ExpectMeshTranslation(const SVector3& actual, float x, float y, float z)
{
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
    EXPECT_EQ(actual.z, z);
}
} // namespace

TEST_F(ThreeDButtonsTest, TheMeshStandsInTheSceneAtTheWorldPositionShowingFrameOne)
{
    C3dButton* button = Make("tipped");
    ASSERT_NE(button, nullptr);
    C3dVisibleObject* mesh = button->GetMesh();
    ASSERT_NE(mesh, nullptr);
    // FindObject returns an iterator, and end() is its answer for an object that is not in the
    // group.
    EXPECT_NE(m_Gui->GetRootGroup()->FindObject(mesh), m_Gui->GetRootGroup()->GetObjects().end());
    EXPECT_TRUE(m_Graphics->IsPickable(mesh));
    EXPECT_EQ(mesh->GetFrame(), 1);
    ExpectMeshTranslation(Translation(*mesh), 1.5f, 2.5f, -3.0f);
    // The layout position is the screen position of the type, although the mesh stands at 1.5,
    // 2.5, -3. The button keeps the two apart.
    EXPECT_EQ(button->GetLayoutPosition(), (SGuiPoint{100, 200}));
    EXPECT_EQ(button->GetShownState(), CButton::STATE_IDLE);
    EXPECT_TRUE(IsLive(button));

    button->Show();
    EXPECT_TRUE(mesh->IsVisible());
    EXPECT_NE(button->GetTooltipBox(), nullptr);
    // Showing the button must not bring up its tooltip box; that waits for a hover that has lasted
    // long enough.
    EXPECT_FALSE(button->GetTooltipBox()->IsFirstShown());
    button->Hide();
    EXPECT_FALSE(mesh->IsVisible());
    EXPECT_FALSE(button->IsVisible());
}

TEST_F(ThreeDButtonsTest, TheLabelGoesOnTheMeshInTheButtonFontElseTheTexture)
{
    // The type of "labelled" names a texture as well, yet the mesh is expected to have none: a
    // button text wins over the texture file. Without a text, "textured" gets its file and "plain"
    // gets neither.
    const struct
    {
        const char* m_Name;
        const char* m_Text;
        const char* m_Texture;
        bool m_Font;
    } cases[] = {
        {"labelled", "Go", "", true},
        {"textured", "", "gfx/skin.tga", false},
        {"plain", "", "", false},
    };
    for (const auto& c : cases)
    {
        C3dButton* button = Make(c.m_Name);
        ASSERT_NE(button, nullptr);
        const C3dVisibleObject* mesh = button->GetMesh();
        ASSERT_NE(mesh, nullptr) << c.m_Name;
        EXPECT_EQ(mesh->GetText(), c.m_Text) << c.m_Name;
        EXPECT_EQ(mesh->GetTextureFile(), c.m_Texture) << c.m_Name;
        EXPECT_EQ(button->GetFont() != nullptr, c.m_Font) << c.m_Name;
        // Also holds for the types without a font, where both sides are null.
        EXPECT_EQ(mesh->GetTextFont(), button->GetFont()) << c.m_Name;
    }
    EXPECT_EQ(Make("labelled")->GetMesh()->GetTextFormat(), 2);
}

TEST_F(ThreeDButtonsTest, EachStateShowsItsFrameAndAnUnchangedStateSetsNone)
{
    C3dButton* button = Make("plain");
    ASSERT_NE(button, nullptr);
    C3dVisibleObject* mesh = button->GetMesh();
    ASSERT_NE(mesh, nullptr);
    // Pressed comes first because idle is already shown after construction and would set no frame.
    // Each later step differs from the one before it, so every first ApplyState in the loop has a
    // change to show.
    const struct
    {
        int m_State;
        int m_Frame;
    } steps[] = {
        {CButton::STATE_PRESSED, 2}, {CButton::STATE_HOVER, 3}, {CButton::STATE_DISABLED, 4}, {CButton::STATE_IDLE, 1},
    };
    for (const auto& step : steps)
    {
        // Traced for the first step: pressed sets frame 2, the test overwrites it with 9, a frame
        // that belongs to none of the four states, and the second ApplyState leaves the 9 alone.
        // If ApplyState wrote the frame on every call, it would be back at 2.
        button->SetState(step.m_State);
        button->ApplyState(nullptr);
        EXPECT_EQ(mesh->GetFrame(), step.m_Frame) << step.m_State;
        EXPECT_EQ(button->GetShownState(), step.m_State);
        // Someone else's frame stays while the state does not change.
        mesh->SetFrame(9);
        button->ApplyState(nullptr);
        EXPECT_EQ(mesh->GetFrame(), 9) << step.m_State;
    }
    // Idle was shown at construction already.
    C3dButton* fresh = Make("plain");
    fresh->GetMesh()->SetFrame(9);
    fresh->ApplyState(nullptr);
    EXPECT_EQ(fresh->GetMesh()->GetFrame(), 9);
}

TEST_F(ThreeDButtonsTest, TheTooltipShowsNextToTheButtonAfterARestAndThePressWithdrawsIt)
{
    C3dButton* button = Make("tipped");
    ASSERT_NE(button, nullptr);
    CGuiTextBox* box = button->GetTooltipBox();
    ASSERT_NE(box, nullptr);
    // The times lie on both sides of two thresholds: at 0.3 nothing shows yet, at 1.0 the tooltip
    // text is up, and at 3.0 the delayed text has replaced it.
    const struct
    {
        double m_Time;
        bool m_Shown;
        const char* m_Text;
    } steps[] = {{0.3, false, ""}, {1.0, true, "TIP"}, {3.0, true, "TIP_LATER"}};
    for (const auto& step : steps)
    {
        // From the second step on the button is already hovering, so nothing restarts the clock
        // and the box goes from one text to the next within a single hover.
        HoverFor(*button, step.m_Time);
        EXPECT_TRUE(button->GetHoverClock().IsRunning());
        EXPECT_EQ(box->IsFirstShown(), step.m_Shown) << step.m_Time;
        EXPECT_EQ(box->GetShownText(), step.m_Text) << step.m_Time;
    }
    // The box stands 30 to the right of and 10 below the button's screen position: 100 + 30 = 130
    // and 200 + 10 = 210. The mesh's place in the scene has no part in it.
    EXPECT_EQ(box->GetLayoutPosition(), (SGuiPoint{130, 210}));
    EXPECT_EQ(button->GetMesh()->GetFrame(), 3);

    // Leaving hover has to withdraw the box and set the clock back to 0. With the 3.0 still on it,
    // the next hover would show the delayed text at once.
    button->SetState(CButton::STATE_PRESSED);
    button->ApplyState(nullptr);
    EXPECT_FALSE(box->IsFirstShown());
    EXPECT_EQ(button->GetHoverClock().GetTime(), 0.0);
    EXPECT_EQ(button->GetMesh()->GetFrame(), 2);
    // The box is only the hover's: a tooltip box never counts as the widget's value.
    EXPECT_EQ(box->GetValue(), 0.0f);
}

TEST_F(ThreeDButtonsTest, NoTooltipBoxForNotooltipOrNoneGiven)
{
    for (const char* name : {"untipped", "noBox"})
    {
        // Counted before the button is made: a growth of exactly one shows that only the button
        // joined the manager, with no hidden box beside it.
        const std::size_t live = m_Gui->GetElements().size();
        C3dButton* button = Make(name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetTooltipBox(), nullptr) << name;
        EXPECT_EQ(m_Gui->GetElements().size(), live + 1) << name;
        // 3.0 is past the time of the delayed text, so hovering passes both tooltip times with a
        // null box, and the mesh must still show its hover frame.
        HoverFor(*button, 3.0);
        EXPECT_EQ(button->GetMesh()->GetFrame(), 3) << name;
    }
}

TEST_F(ThreeDButtonsTest, TheLayoutPositionMovesTheMeshButKeepsTheScreenPosition)
{
    C3dButton* button = Make("tipped");
    ASSERT_NE(button, nullptr);
    // Setter and getter do not mirror each other. The two coordinates go to the mesh as x and y
    // with z set to 0, so the type's -3 is lost, while GetLayoutPosition still answers with the
    // screen position of the type.
    button->SetLayoutPosition({40, -7});
    ExpectMeshTranslation(Translation(*button->GetMesh()), 40.0f, -7.0f, 0.0f);
    EXPECT_EQ(button->GetLayoutPosition(), (SGuiPoint{100, 200}));
    button->SetWorldPosition(4.0f, 5.0f, 6.0f);
    ExpectMeshTranslation(Translation(*button->GetMesh()), 4.0f, 5.0f, 6.0f);
    EXPECT_EQ(button->GetWorldPosition()[2], 6.0f);
    // The tooltip still stands by the screen position.
    HoverFor(*button, 1.0);
    EXPECT_EQ(button->GetTooltipBox()->GetLayoutPosition(), (SGuiPoint{130, 210}));
}

TEST_F(ThreeDButtonsTest, SetValueIsIgnored)
{
    C3dButton* button = Make("plain");
    ASSERT_NE(button, nullptr);
    button->SetValue(5.0f);
    EXPECT_EQ(button->GetValue(), 0.0f);
}

TEST_F(ThreeDButtonsTest, KillingHidesTheMeshUnpicksItAndTakesTheShownTooltipAlong)
{
    C3dButton* button = Make("tipped");
    ASSERT_NE(button, nullptr);
    button->Show();
    HoverFor(*button, 1.0);
    CGuiTextBox* box = button->GetTooltipBox();
    ASSERT_TRUE(box->IsFirstShown());
    C3dVisibleObject* mesh = button->GetMesh();

    // Kill hides and marks, but deletes nothing yet. That is why the mesh and the box can still be
    // read in the lines that follow, up to the next Frame.
    button->Kill();
    EXPECT_TRUE(button->IsKilled());
    EXPECT_FALSE(mesh->IsVisible());
    EXPECT_FALSE(m_Graphics->IsPickable(mesh));
    EXPECT_TRUE(box->IsKilled());
    EXPECT_FALSE(box->GetDrawingObject()->IsVisible());
    // Taken after Kill and before Frame, while the mesh is still in the group. The drop by one
    // afterwards therefore comes from the deletion and not from the kill.
    const std::size_t meshes = m_Gui->GetRootGroup()->GetObjects().size();

    // From here on button, box and mesh point at deleted objects and may only be compared.
    Frame();
    EXPECT_FALSE(IsLive(button));
    EXPECT_FALSE(IsLive(box));
    EXPECT_EQ(m_Gui->GetRootGroup()->GetObjects().size(), meshes - 1);
}

TEST_F(ThreeDButtonsTest, DestroyedWhileItsTooltipShowsTheBoxGoesToo)
{
    C3dButton* button = MakeUnmanaged("tipped");
    ASSERT_NE(button, nullptr);
    HoverFor(*button, 1.0);
    CGuiTextBox* box = button->GetTooltipBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsFirstShown());
    const std::size_t pickables = m_Graphics->GetPickableCount();

    // No Kill comes first, so the destructor itself has to kill the box and take the mesh off the
    // pickable list. The box belongs to the manager, so it can still be read until the Frame below
    // deletes it.
    delete button;
    EXPECT_TRUE(box->IsKilled());
    EXPECT_FALSE(box->GetDrawingObject()->IsVisible());
    EXPECT_EQ(m_Graphics->GetPickableCount(), pickables - 1);
    Frame();
    EXPECT_FALSE(IsLive(box));
}

TEST_F(ThreeDButtonsTest, ClearingTheManagerWhileATooltipShowsIsSafe)
{
    C3dButton* button = Make("tipped");
    ASSERT_NE(button, nullptr);
    // With the tooltip up, the button and the box it points to are both in the manager's list, and
    // one Clear has to destroy the pair.
    HoverFor(*button, 1.0);
    m_Gui->Clear();
    EXPECT_TRUE(m_Gui->GetElements().empty());
    EXPECT_EQ(m_Graphics->GetPickableCount(), 0u);
}

TEST_F(ThreeDButtonsTest, AMeshNameOfNoTypeGivesAButtonWithoutMesh)
{
    C3dButton* button = Make("noMesh");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetMesh(), nullptr);
    // Each call down to Kill runs on a button whose mesh is null and has to do without it. The
    // test passes by getting through them.
    button->Show();
    HoverFor(*button, 1.0);
    button->SetLayoutPosition({1, 2});
    button->Kill();
    // An unknown mesh name still yields a button, whereas an unknown button type yields none.
    EXPECT_EQ(m_Gui->Create3dButton("noSuchType"), nullptr);
}

TEST_F(ThreeDButtonsTest, AWindowBuildsItsThreeDButtonsInItsScene)
{
    // A local, so it is destroyed at the end of the test body, before TearDown, while the window
    // and its button belong to the manager and would live longer. The manager is therefore cleared
    // by hand at the end.
    C3dObjectGroup scene;
    auto* window = dynamic_cast<CFixedWindow*>(m_Gui->CreateWindowIn("panel", &scene));
    ASSERT_NE(window, nullptr);
    auto* button = dynamic_cast<C3dButton*>(window->FindButton("spin"));
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->GetMesh(), nullptr);
    EXPECT_NE(scene.FindObject(button->GetMesh()), scene.GetObjects().end());
    EXPECT_EQ(button->GetLayoutPosition(), (SGuiPoint{4, 5}));
    ASSERT_NE(button->GetTooltipBox(), nullptr);
    // The button's mesh goes into the scene, but its tooltip box hangs under the window's drawing
    // object.
    EXPECT_EQ(button->GetTooltipBox()->GetDrawingObject()->GetParent(), window->GetDrawObject());
    // The meshes go before their scene does.
    m_Gui->Clear();
    EXPECT_TRUE(scene.GetObjects().empty());
}
