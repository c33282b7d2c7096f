// The right-click menu's rows on a recording device: their button texts and
// states, a click through the GUI's dispatch, the reload left to the owner's
// call after the dispatch (safe when the reload deletes the row), the list
// box's refresh and selection reaching the rows, and rows without a window
// or a button.

#include "screens/right_click_items.h"

#include "gui/button.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/reloadable.h"
#include "gui/window.h"
#include "text/text_database.h"
#include "valkenrathlib/gui/widgets_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace gui_test;

namespace
{
constexpr const char* ENTRY_TYPES = R"(
windowType = {
    name = "right_click_entry"
    size = { x = 120 y = 20 }
    guiButtonType = { name = "button" spriteType = "GFX_button" buttonText = "x" buttonFont = "test_font" }
}
listBoxType = { name = "right_click_list" position = { x = 10 y = 10 } size = { x = 120 y = 100 } }
)";
constexpr const char* ENTRY_WITHOUT_BUTTON = R"(
windowType = {
    name = "right_click_entry"
    size = { x = 120 y = 20 }
    guiButtonType = { name = "other" spriteType = "GFX_button" }
}
)";
constexpr const char* GUI_FILE = "interface/x.gui";

class CCountingReloadable : public CReloadableInterface
{
public:
    bool Reload() override
    {
        ++m_Reloads;
        if (m_OnReload)
            m_OnReload();
        return true;
    }

    int m_Reloads = 0;
    std::function<void()> m_OnReload;
};

std::string Label(const CButton* button)
{
    const auto* labelled = dynamic_cast<const CLabelledButton*>(button);
    return labelled != nullptr ? labelled->GetLabel() : "(no label)";
}

class RightClickItemsTest : public WidgetsTest
{
protected:
    void SetUp() override
    {
        WidgetsTest::SetUp();
        ReadTestFont();
        CTextDatabase::SetInstance(CTextDatabase::Build("CLOSE;Close menu\n", 1));
        m_Reload.RegisterForReload(GUI_FILE, &m_Counter);
    }
    void TearDown() override
    {
        m_Reload.UnregisterForReload();
        WidgetsTest::TearDown();
        CTextDatabase::SetInstance(nullptr);
    }

    template <typename TRow, typename... TArguments>
    std::unique_ptr<TRow> MakeShown(TArguments... arguments)
    {
        auto row = std::make_unique<TRow>(m_Gui.get(), m_Gui->GetRootGroup(), arguments...);
        row->SetPosition({40, 40});
        row->ShowObject();
        // Two frames before input: the manager's first dispatch runs no updates.
        Frame();
        Frame();
        return row;
    }

    void Click(const CButton* button) { ClickAt(*button); }

    CCountingReloadable m_Counter;
    CReloadDispatcher m_Reload;
};
} // namespace

TEST_F(RightClickItemsTest, TextsAndButtonStates)
{
    ReadGui(ENTRY_TYPES);
    const struct
    {
        const char* what;
        std::function<std::unique_ptr<CStandardlistboxItem>()> make;
        const char* label;
        bool enabled;
    } cases[] = {
        {"close", [this] { return std::make_unique<CRightClickCloseItem>(m_Gui.get(), m_Gui->GetRootGroup()); },
         "Close menu", true},
        {"reload",
         [this] { return std::make_unique<CRightClickReloadItem>(m_Gui.get(), m_Gui->GetRootGroup(), GUI_FILE); },
         "Reload: interface/x.gui", true},
        {"reload of nothing",
         [this] { return std::make_unique<CRightClickReloadItem>(m_Gui.get(), m_Gui->GetRootGroup(), ""); },
         "Reload: ", false},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<CStandardlistboxItem> row = c.make();
        auto* item = dynamic_cast<CRightClickItemInterface*>(row.get());
        ASSERT_NE(item, nullptr) << c.what;
        ASSERT_NE(row->GetWindow(), nullptr) << c.what;
        auto* button = dynamic_cast<CButton*>(row->GetWindow()->FindButton(CRightClickItemInterface::BUTTON_NAME));
        ASSERT_NE(button, nullptr) << c.what;
        EXPECT_EQ(Label(button), c.label) << c.what;
        EXPECT_EQ(item->IsAvailable(), c.enabled) << c.what;
        for (int refresh = 0; refresh < 2; ++refresh)
        {
            EXPECT_EQ(button->IsDisabled(), !c.enabled) << c.what << " refresh " << refresh;
            item->Refresh();
        }
        // The list box's refresh of its rows is the row's own.
        button->Disable();
        row->Refresh();
        EXPECT_EQ(button->IsDisabled(), !c.enabled) << c.what;
    }
}

// The click runs inside the dispatch: it only marks the row done and the
// reload due; the owner's call afterwards reloads once.
TEST_F(RightClickItemsTest, AClickOnTheReloadRowLeavesTheReloadToTheOwner)
{
    ReadGui(ENTRY_TYPES);
    std::unique_ptr<CRightClickReloadItem> row = MakeShown<CRightClickReloadItem>(std::string(GUI_FILE));
    ASSERT_NE(row->GetButton(), nullptr);
    EXPECT_FALSE(row->IsDone());
    EXPECT_FALSE(row->RunPendingReload());

    Click(row->GetButton());
    EXPECT_TRUE(row->IsDone());
    EXPECT_TRUE(row->IsReloadPending());
    EXPECT_EQ(m_Counter.m_Reloads, 0);
    EXPECT_TRUE(row->RunPendingReload());
    EXPECT_EQ(m_Counter.m_Reloads, 1);
    EXPECT_FALSE(row->RunPendingReload());
    EXPECT_EQ(m_Counter.m_Reloads, 1);
    EXPECT_TRUE(row->IsDone());

    // The reload may delete the row that asked for it.
    Click(row->GetButton());
    m_Counter.m_OnReload = [&row] { row.reset(); };
    EXPECT_TRUE(row->RunPendingReload());
    EXPECT_EQ(row, nullptr);
    EXPECT_EQ(m_Counter.m_Reloads, 2);
}

TEST_F(RightClickItemsTest, ClicksOnTheCloseRowAndOnADisabledReloadRow)
{
    ReadGui(ENTRY_TYPES);
    std::unique_ptr<CRightClickCloseItem> close = MakeShown<CRightClickCloseItem>();
    ASSERT_NE(close->GetButton(), nullptr);
    Click(close->GetButton());
    EXPECT_TRUE(close->IsDone());
    close.reset();

    std::unique_ptr<CRightClickReloadItem> nothing = MakeShown<CRightClickReloadItem>(std::string());
    ASSERT_NE(nothing->GetButton(), nullptr);
    Click(nothing->GetButton());
    EXPECT_FALSE(nothing->IsDone());
    // Taken directly the action marks the row done but has nothing to reload.
    nothing->Activate();
    EXPECT_TRUE(nothing->IsDone());
    EXPECT_FALSE(nothing->RunPendingReload());
    EXPECT_EQ(m_Counter.m_Reloads, 0);
}

// In a list box: the box's refresh reaches the rows, selecting a row takes
// its action, and the box's end takes the rows with it.
TEST_F(RightClickItemsTest, RowsInAListBox)
{
    ReadGui(ENTRY_TYPES);
    CListBox* list = m_Gui->CreateListBox("right_click_list");
    ASSERT_NE(list, nullptr);
    list->Show();
    auto* close = new CRightClickCloseItem(m_Gui.get(), m_Gui->GetRootGroup());
    auto* reload = new CRightClickReloadItem(m_Gui.get(), m_Gui->GetRootGroup(), GUI_FILE);
    list->AddRow(close, true);
    list->AddRow(reload, true);
    ASSERT_NE(close->GetButton(), nullptr);

    close->GetButton()->Disable();
    list->RefreshRows();
    EXPECT_FALSE(close->GetButton()->IsDisabled());

    reload->Select();
    EXPECT_TRUE(reload->IsDone());
    EXPECT_FALSE(close->IsDone());
    EXPECT_EQ(list->GetSelected(), (CListBox::TRows{reload}));
    EXPECT_TRUE(reload->RunPendingReload());
    EXPECT_EQ(m_Counter.m_Reloads, 1);

    // The box's Kill destroys the row windows: the rows let go of their buttons.
    list->Kill();
    EXPECT_EQ(close->GetButton(), nullptr);
    EXPECT_EQ(reload->GetButton(), nullptr);
    list->DeleteAllRows();
}

TEST_F(RightClickItemsTest, RowsWithoutAWindowOrAButtonDoNothingOnTheScreen)
{
    CGui withoutButton(m_Graphics.get());
    WriteBaseText("interface/no_button.gui", std::string("guiTypes = {\n") + ENTRY_WITHOUT_BUTTON + "}\n");
    ASSERT_TRUE(ReadPersistentFile("interface/no_button.gui", withoutButton));
    withoutButton.ResolveTypes();

    const struct
    {
        const char* what;
        CGui* gui;
        bool window;
    } cases[] = {
        {"no GUI manager", nullptr, false},
        {"no entry type", m_Gui.get(), false},
        {"no button", &withoutButton, true},
    };
    for (const auto& c : cases)
    {
        CRightClickCloseItem close(c.gui, c.gui != nullptr ? c.gui->GetRootGroup() : nullptr);
        CRightClickReloadItem reload(c.gui, c.gui != nullptr ? c.gui->GetRootGroup() : nullptr, GUI_FILE);
        EXPECT_EQ(close.GetWindow() != nullptr, c.window) << c.what;
        EXPECT_EQ(close.GetButton(), nullptr) << c.what;
        EXPECT_EQ(reload.GetButton(), nullptr) << c.what;
        close.Refresh();
        close.Update();
        close.Select();
        reload.Refresh();
        reload.Select();
        EXPECT_TRUE(close.IsDone()) << c.what;
        EXPECT_TRUE(reload.IsDone()) << c.what;
        EXPECT_TRUE(reload.RunPendingReload()) << c.what;
        reload.DestroyWindow();
        close.DestroyWindow();
    }
    EXPECT_EQ(m_Counter.m_Reloads, 3);
}
