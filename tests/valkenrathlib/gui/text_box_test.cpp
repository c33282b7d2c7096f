// The text box widget and the 2-D text object.

#include "graphics/2d_object.h"
#include "graphics/font.h"
#include "gui/gui_text_box.h"
#include "gui/text_object.h"
#include "widgets_fixture.h"

#include <gtest/gtest.h>

using namespace gui_test;

TEST_F(WidgetsTest, TextBoxLaysTheSameTextOutOnce)
{
    ReadTestFont();
    ReadGui("textBoxType = { name = \"label\" font = \"test_font\" maxWidth = 100 maxHeight = 20 }\n");
    CGuiTextBox* box = m_Gui->CreateTextBox("label");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetFont(), nullptr);
    EXPECT_EQ(box->GetFontName(), "test_font");
    const int made = box->GetLayoutCount();
    box->SetText("Hello");
    box->SetText("Hello");
    EXPECT_EQ(box->GetLayoutCount(), made + 1);
    EXPECT_EQ(box->GetShownText(), "Hello");
    EXPECT_EQ(box->GetText(), "");
    box->SetTextWithoutHeight("Hello there");
    EXPECT_EQ(box->GetLayoutCount(), made + 2);
    EXPECT_EQ(box->GetDrawingObject()->GetText(), "") << "the sprite's own text is not the box's";
}

TEST_F(WidgetsTest, TextBoxStandsByItsOrientationInTheScreen)
{
    ReadTestFont();
    ReadGui("textBoxType = { name = \"corner\" font = \"test_font\" maxWidth = 100 maxHeight = 20 "
            "position = { x = -100 y = -30 } orientation = \"LOWER_RIGHT\" }\n"
            "textBoxType = { name = \"middle\" font = \"test_font\" maxWidth = 200 maxHeight = 20 "
            "orientation = \"CENTER\" format = centre }\n");
    CGuiTextBox* corner = m_Gui->CreateTextBox("corner");
    CGuiTextBox* middle = m_Gui->CreateTextBox("middle");
    ASSERT_NE(corner, nullptr);
    ASSERT_NE(middle, nullptr);
    const SScreenPoint cornerAt = corner->GetDrawingObject()->GetPosition();
    const SScreenPoint middleAt = middle->GetDrawingObject()->GetPosition();
    EXPECT_EQ(cornerAt.x, 924);
    EXPECT_EQ(cornerAt.y, 738);
    EXPECT_EQ(middleAt.x, 412);
    EXPECT_EQ(middleAt.y, 384);
}

// The first-show operation shows the drawing object once, without making
// the box visible; withdrawing hides it again.
TEST_F(WidgetsTest, TextBoxFirstShowAndWithdraw)
{
    ReadTestFont();
    ReadGui("textBoxType = { name = \"tip\" font = \"test_font\" maxWidth = 100 maxHeight = 20 }\n");
    CGuiTextBox* box = m_Gui->CreateTextBox("tip");
    ASSERT_NE(box, nullptr);
    C2dObject* drawn = box->GetDrawingObject();
    box->ShowFirstTime();
    EXPECT_TRUE(drawn->IsVisible());
    EXPECT_FALSE(box->IsVisible());
    drawn->Hide();
    box->ShowFirstTime();
    EXPECT_FALSE(drawn->IsVisible()) << "only the first call shows";
    box->Show();
    box->Hide();
    EXPECT_TRUE(box->IsFirstShown());
    box->Withdraw();
    EXPECT_FALSE(box->IsFirstShown());
    box->ShowFirstTime();
    EXPECT_TRUE(drawn->IsVisible());
    box->SetShowLock(true);
    box->Hide();
    box->Show();
    EXPECT_FALSE(box->IsVisible());
}

TEST_F(WidgetsTest, AFontInNeitherTableGivesTheFirstBitmapFontOnce)
{
    CFont* first = ReadTestFont();
    ReadGui("textBoxType = { name = \"odd\" font = \"no_such_font\" maxWidth = 100 maxHeight = 20 }\n");
    m_Log.clear();
    CGuiTextBox* one = m_Gui->CreateTextBox("odd");
    CGuiTextBox* two = m_Gui->CreateTextBox("odd");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one->GetFont(), first);
    EXPECT_EQ(two->GetFont(), first);
    EXPECT_EQ(ErrorLines().size(), 1u);
}

TEST_F(WidgetsTest, TextObjectBoxDefaultsAndPassThrough)
{
    ReadTestFont();
    STextObjectDescription description;
    description.m_Font = "test_font";
    description.m_X = 10;
    description.m_Y = 20;
    description.m_Text = "Label";
    C2dTextObject open(m_Graphics.get(), description);
    EXPECT_EQ(open.GetBoxWidth(), 200);
    EXPECT_EQ(open.GetBoxHeight(), 200);
    EXPECT_GE(open.GetSize().m_Width, 200);
    EXPECT_EQ(open.Pick(15.0f, 25.0f, SMatrix::Identity(), 0, 0, 0, nullptr, false), 1.0f);
    EXPECT_EQ(open.Pick(5.0f, 25.0f, SMatrix::Identity(), 0, 0, 0, nullptr, false), 0.0f);
    description.m_PassThrough = true;
    C2dTextObject passing(m_Graphics.get(), description);
    EXPECT_EQ(passing.Pick(15.0f, 25.0f, SMatrix::Identity(), 0, 0, 0, nullptr, false), 0.0f);

    description.m_Orientation = 3;
    description.m_ReferenceWidth = 7;
    description.m_ReferenceHeight = 5;
    C2dTextObject anchored(nullptr, description);
    EXPECT_EQ(anchored.GetAnchoredPosition().x, 17);
    EXPECT_EQ(anchored.GetAnchoredPosition().y, 25);
}
