// Labelled and tooltip buttons: their drawing objects, tooltip timing on a
// clock the test sets, and their sounds on a recording sound object.

#include "graphics/2d_object.h"
#include "gui/gui_text_box.h"
#include "gui/labelled_button.h"
#include "gui/text_object.h"
#include "sound_clock_fixture.h"
#include "widgets_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace gui_test;

namespace
{
// The types differ in one property at a time, so a test can tell what caused a result. "tipped"
// names a box, both texts and both sounds, "untipped" names NOTOOLTIP, "noBox" has a text but no
// tooltip entry, and "textOnly" has a font and no sprite.
constexpr const char* BUTTON_TYPES = R"(
textBoxType = { name = "tipBox" font = "test_font" maxWidth = 200 maxHeight = 40 }
guiButtonType = {
    name = "tipped"
    spriteType = "GFX_button"
    position = { x = 100 y = 100 }
    tooltip = "tipBox"
    tooltipText = "TIP"
    delayedTooltipText = "TIP_LATER"
    oversound = "over_sound"
    clicksound = "click_sound"
}
guiButtonType = { name = "untipped" spriteType = "GFX_button" tooltip = "NOTOOLTIP" tooltipText = "TIP" }
guiButtonType = { name = "noBox" spriteType = "GFX_button" tooltipText = "TIP" }
guiButtonType = { name = "spriteSound" spriteType = "GFX_clicky" }
guiButtonType = { name = "silent" spriteType = "GFX_button" }
guiButtonType = { name = "textOnly" buttonFont = "test_font" buttonText = "Go" size = { x = 80 y = 20 } position = { x = 5 y = 6 } }
)";

class LabelledButtonsTest : public WidgetsTest
{
protected:
    void SetUp() override
    {
        WidgetsTest::SetUp();
        ReadTestFont();
        // GFX_clicky carries a click sound of its own, while the button type that uses it names
        // none. The test of the sound's fallback needs that pair.
        ReadSprites("spriteType = { name = \"GFX_clicky\" texturefile = \"gfx/button.tga\" noOfFrames = 4 "
                    "clicksound = \"sprite_sound\" }\n");
        m_Over = DefineSound("over_sound");
        m_Click = DefineSound("click_sound");
        m_SpriteClick = DefineSound("sprite_sound");
        m_Default = DefineSound("default_click");
        ReadGui(BUTTON_TYPES);
        // Whatever the setup logged is dropped here, so a test that looks at the log sees only its
        // own lines.
        m_Log.clear();
    }

    // Gives the clock made most recently. Call it right after creating the button it belongs to: a
    // later button may add a clock behind it, and back() on an empty container is undefined.
    CSetClock* LastClock() const { return m_Heard.m_System->m_Clocks.back(); }
    // Counts how often the sound was started, from the recording object's list, where repeated
    // plays stay as separate entries.
    int Plays(int sound) const
    {
        const auto& played = m_Heard.m_Sound->m_Played;
        return static_cast<int>(std::count(played.begin(), played.end(), sound));
    }

    CHeardAndTimed m_Heard;
    // The ids are -1 until SetUp defines the sounds, which is also what a button without a click
    // sound reports.
    int m_Over = -1;
    int m_Click = -1;
    int m_SpriteClick = -1;
    int m_Default = -1;
};
} // namespace

TEST_F(LabelledButtonsTest, TheTooltipShowsAfterHalfASecondAndTheDelayedTextAfterTwo)
{
    CLabelledButton* button = m_Gui->CreateTypeButton("tipped");
    ASSERT_NE(button, nullptr);
    CSetClock* clock = LastClock();
    CGuiTextBox* box = button->GetTooltipBox();
    ASSERT_NE(box, nullptr);
    button->SetState(CButton::STATE_HOVER);
    // The first hover applied starts the clock, but at time 0 the box still has to stay hidden.
    button->ApplyState(nullptr);
    EXPECT_TRUE(clock->IsRunning());
    EXPECT_FALSE(box->IsFirstShown());
    struct SStep
    {
        double m_Time;
        bool m_Shown;
        const char* m_Text;
    };
    // 0.3 lies before the half second, so the box is hidden although its text is already "TIP".
    // 1.0 lies between the two delays, and 2.5 lies past two seconds, where the delayed text takes
    // over.
    for (const SStep& step : {SStep{0.3, false, "TIP"}, SStep{1.0, true, "TIP"}, SStep{2.5, true, "TIP_LATER"}})
    {
        // The time is set before the state is applied, because applying the state is what brings
        // the box up to date with the clock.
        clock->m_Time = step.m_Time;
        button->ApplyState(nullptr);
        EXPECT_EQ(box->IsFirstShown(), step.m_Shown) << step.m_Time;
        EXPECT_EQ(box->GetShownText(), step.m_Text) << step.m_Time;
    }
    // Next to the button.
    EXPECT_EQ(box->GetLayoutPosition(), (SGuiPoint{130, 110}));
    // Leaving hides the box and stops the clock.
    button->SetState(CButton::STATE_IDLE);
    button->ApplyState(nullptr);
    EXPECT_FALSE(box->IsFirstShown());
    // The time is back at zero, so the next hover waits the full delay again.
    EXPECT_EQ(clock->GetTime(), 0.0);
}

TEST_F(LabelledButtonsTest, NoTooltipBoxForNotooltipOrAnEmptyType)
{
    for (const char* name : {"untipped", "noBox"})
    {
        CLabelledButton* button = m_Gui->CreateTypeButton(name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetTooltipBox(), nullptr) << name;
        button->SetState(CButton::STATE_HOVER);
        // At 1.0 the tooltip of a button with a box would be showing, so the call below runs at
        // the time when the absent box matters.
        LastClock()->m_Time = 1.0;
        button->ApplyState(nullptr);
        // Frame 3 is the hover frame: the button still takes its state without a box.
        EXPECT_EQ(button->GetDrawingObject()->GetFrame(), 3);
    }
    // Doing without a box is a normal setting and leaves no error line.
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(LabelledButtonsTest, TheOverSoundPlaysOnceHoweverLongTheMouseStays)
{
    CLabelledButton* button = m_Gui->CreateTypeButton("tipped");
    ASSERT_NE(button, nullptr);
    int overs = 0;
    // The observer holds a reference to the test's own counter. The other events have empty
    // bodies, so only entering the button is counted.
    struct COverCounter : CButtonObserver
    {
        explicit COverCounter(int& count) : m_Count(count) {}
        void OnClick() override {}
        void OnRepeat() override {}
        void OnPress() override {}
        void OnRelease() override {}
        void OnMouseOver() override { ++m_Count; }
        int& m_Count;
    } counter(overs);
    button->AddObserver(&counter);
    button->SetState(CButton::STATE_HOVER);
    // Five frames are applied within one stay. Only the change into hover may play the sound and
    // tell the observers, so both counts stop at 1.
    for (int frame = 0; frame < 5; ++frame)
        button->ApplyState(nullptr);
    EXPECT_EQ(Plays(m_Over), 1);
    EXPECT_EQ(overs, 1);
    button->SetState(CButton::STATE_IDLE);
    // The idle state is applied in between, which makes the next hover a new entry with a second
    // play.
    button->ApplyState(nullptr);
    button->SetState(CButton::STATE_HOVER);
    button->ApplyState(nullptr);
    EXPECT_EQ(Plays(m_Over), 2);
    // The counter lives on the stack, so it has to leave the button's list before it goes out of
    // scope, or the button would keep a dangling pointer.
    button->RemoveObserver(&counter);
}

TEST_F(LabelledButtonsTest, TheClickSoundFallsBackToTheSpriteThenTheManager)
{
    m_Gui->SetDefaultClickSound("default_click");
    struct SCase
    {
        const char* m_Type;
        int* m_Expected;
    };
    // "tipped" names its own sound, which wins over the manager's default. "spriteSound" names
    // none and takes the one of GFX_clicky. "silent" has neither and ends at the default.
    for (const SCase& c : {SCase{"tipped", &m_Click}, SCase{"spriteSound", &m_SpriteClick}, SCase{"silent", &m_Default}})
    {
        CLabelledButton* button = m_Gui->CreateTypeButton(c.m_Type);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetClickSound(), *c.m_Expected) << c.m_Type;
    }
    // No default either: no sound at all.
    m_Gui->SetDefaultClickSound("");
    EXPECT_EQ(m_Gui->CreateTypeButton("silent")->GetClickSound(), -1);
}

TEST_F(LabelledButtonsTest, AClickWhileTheClickSoundPlaysDoesNotRestartIt)
{
    CLabelledButton* button = m_Gui->CreateTypeButton("tipped");
    ASSERT_NE(button, nullptr);
    button->OnClickedHook();
    EXPECT_EQ(Plays(m_Click), 1);
    // The sound is marked as playing by hand, so the second click finds it busy and the count
    // stays at 1.
    m_Heard.m_Sound->m_Playing.insert(m_Click);
    button->OnClickedHook();
    EXPECT_EQ(Plays(m_Click), 1);
}

TEST_F(LabelledButtonsTest, ALabelWithAFontAndNoSpriteDrawsOnlyTheText)
{
    CLabelledButton* button = m_Gui->CreateTypeButton("textOnly");
    ASSERT_NE(button, nullptr);
    // The cast gives null for any other kind of drawing object, so the check below proves that the
    // button draws a text and not a sprite.
    auto* text = dynamic_cast<C2dTextObject*>(button->GetDrawingObject());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Go");
    EXPECT_EQ(text->GetBoxWidth(), 80);
    button->SetLabel("Stop", nullptr);
    EXPECT_EQ(button->GetLabelText(), "Stop");
}

TEST_F(LabelledButtonsTest, ATooltipButtonShowsItsStatesByFrameWithoutSounds)
{
    // This is the same type as above, with both sounds named, so the empty list of plays at the
    // end shows that this kind of button leaves them out.
    CTooltipButton* button = m_Gui->CreateButtonVariant("tipped");
    ASSERT_NE(button, nullptr);
    CSetClock* clock = LastClock();
    ASSERT_NE(button->GetTooltipBox(), nullptr);
    // Hover comes last on purpose: the loop leaves the button hovering, which the tooltip check
    // after it relies on.
    const std::pair<int, int> states[] = {{CButton::STATE_IDLE, 1}, {CButton::STATE_PRESSED, 2},
                                          {CButton::STATE_DISABLED, 4}, {CButton::STATE_HOVER, 3}};
    for (const auto& [state, frame] : states)
    {
        button->SetState(state);
        button->ApplyState(nullptr);
        EXPECT_EQ(button->GetDrawingObject()->GetFrame(), frame) << state;
    }
    // The time jumps past both delays at once, and the box goes straight to the delayed text.
    clock->m_Time = 2.5;
    button->ApplyState(nullptr);
    EXPECT_EQ(button->GetTooltipBox()->GetShownText(), "TIP_LATER");
    EXPECT_TRUE(m_Heard.m_Sound->m_Played.empty());
    button->SetLayoutPosition({40, 50});
    // The box keeps its offset of (30, 10) from the button: 40 + 30 = 70 and 50 + 10 = 60, just as
    // a button at (100, 100) puts it at (130, 110).
    EXPECT_EQ(button->GetTooltipBox()->GetLayoutPosition(), (SGuiPoint{70, 60}));
}
