// The go-to box on the tiny generated world: what a typed text lists,
// whether "goto" is enabled, and where Enter sends the camera, as one table;
// then the button, a clicked row and the shell's toggle.

#include "screens/goto_box.h"

#include "application/in_game_idler.h"
#include "frontend/connect_request.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/edit_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "input/window_message.h"
#include "map/province.h"
#include "worldgen/goto_box_writer.h"
#include "worldgen/menu_bar_writer.h"

#include "screen_world_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A shell that records where the camera was sent.
class CGotoShell : public CInGameIdler
{
public:
    explicit CGotoShell(CGui* gui) : CInGameIdler(nullptr, gui, nullptr, false, SConnectRequest()) {}
    void CentreOnProvinceById(int provinceId) override { m_Centred.push_back(provinceId); }

    std::vector<int> m_Centred;
};

class GotoBoxTest : public ScreenWorldTest
{
protected:
    // Names of the test's own, set on the first provinces.
    static constexpr int ACCENTED = 3;
    static constexpr int PLAIN_PREFIX = 4;
    static constexpr int WHOLE = 5;
    static constexpr int PLACEHOLDER = 6;
    static constexpr int NUMBERED = 7;

    std::vector<std::string> GetGuiFiles() const override { return {MENU_BAR_GUI_PATH, GOTO_BOX_GUI_PATH}; }

    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        NewGameFromHistory();
        ASSERT_GT(Count(), 13);
        Name(ACCENTED, "S\xE9ville");
        Name(PLAIN_PREFIX, "Corvanek");
        Name(WHOLE, "Corva");
        Name(PLACEHOLDER, "PROVzzq");
        Name(NUMBERED, "12 Oaks");
        m_Shell = std::make_unique<CGotoShell>(m_Gui.get());
        m_Shell->BuildSmallWindows();
        ASSERT_NE(Box().GetWindow(), nullptr);
        ASSERT_NE(Box().GetEdit(), nullptr);
    }
    void TearDown() override
    {
        m_Shell.reset();
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->Reset();
        ScreenWorldTest::TearDown();
    }

    static int Count() { return static_cast<int>(State().GetProvinces().size()); }
    static void Name(int id, const std::string& name) { State().GetProvince(id)->SetName(name); }
    // Every other province whose name begins with the first letter of one
    // of the test's names is renamed out of the way, so that the table's
    // lists and jumps hold on any world.
    static void ClearClashes()
    {
        for (int id = 1; id < Count(); ++id)
        {
            if (id >= ACCENTED && id <= NUMBERED)
                continue;
            const std::string folded = FoldProvinceText(State().GetProvince(id)->GetName());
            if (!folded.empty() && std::string("cps1").find(folded[0]) != std::string::npos)
                Name(id, "Zz" + std::to_string(id));
        }
    }
    CGotoBox& Box() const { return *m_Shell->GetGotoBox(); }
    void Type(const std::string& text) const { Box().GetEdit()->SetText(text); }
    void Enter() const
    {
        Box().GetEdit()->HandleKey(VK_RETURN, CTextBuffer::MESSAGE_CHARACTER);
    }

    std::unique_ptr<CGotoShell> m_Shell;
};

struct SGotoCase
{
    const char* m_Typed;
    std::vector<int> m_Listed;
    bool m_GoEnabled;
    int m_Jump; // where Enter sends the camera, 0 for nowhere
};

TEST_P(GotoBoxTest, TheTypedTextListsProvincesAndEnterJumps)
{
    ClearClashes();
    const std::string outOfRange = std::to_string(Count());
    const std::vector<SGotoCase> cases = {
        // One character lists nothing, but Enter takes the first name that
        // begins with it; an empty entry takes province 1.
        {"c", {}, false, PLAIN_PREFIX},
        {"", {}, false, 1},
        {"7", {}, false, 7},
        // A number lists its province first, then the names that begin with it.
        {"12", {12, NUMBERED}, true, 12},
        // Accents and case fold on both sides.
        {"SEVI", {ACCENTED}, false, ACCENTED},
        {"s\xC9vi", {ACCENTED}, false, ACCENTED},
        {"S\xE9VILLE", {ACCENTED}, true, ACCENTED},
        // A placeholder name is never listed, but Enter still reaches it.
        {"provz", {}, false, PLACEHOLDER},
        // A whole name enables "goto"; a prefix lists without it.
        {"corva", {PLAIN_PREFIX, WHOLE}, true, PLAIN_PREFIX},
        {"corvan", {PLAIN_PREFIX}, false, PLAIN_PREFIX},
        // A number beyond the provinces is no province.
        {outOfRange.c_str(), {}, false, 0},
        {"-3", {}, false, 0},
        {"qqqq", {}, false, 0},
    };
    for (const SGotoCase& test : cases)
    {
        SCOPED_TRACE(test.m_Typed);
        m_Shell->ToggleGotoBox();
        ASSERT_TRUE(Box().IsVisible());
        Type(test.m_Typed);
        EXPECT_EQ(Box().GetListedProvinces(), test.m_Listed);
        EXPECT_EQ(!Box().GetGoButton()->IsDisabled(), test.m_GoEnabled);
        m_Shell->m_Centred.clear();
        Enter();
        EXPECT_EQ(m_Shell->m_Centred, test.m_Jump != 0 ? std::vector<int>{test.m_Jump} : std::vector<int>{});
        EXPECT_FALSE(Box().IsVisible());
        EXPECT_EQ(Box().GetEdit()->GetText(), "");
        EXPECT_TRUE(Box().GetListedProvinces().empty());
    }
}

// The button jumps like Enter; a clicked row jumps to its own province once
// its click is over, even where the typed text would go elsewhere; cancel
// hides the box and keeps the text.
TEST_P(GotoBoxTest, TheButtonARowAndCancel)
{
    ClearClashes();
    m_Shell->ToggleGotoBox();
    Type("corva");
    ClickButton(*Box().GetGoButton());
    EXPECT_EQ(m_Shell->m_Centred, std::vector<int>{PLAIN_PREFIX});
    EXPECT_FALSE(Box().IsVisible());

    m_Shell->m_Centred.clear();
    m_Shell->ToggleGotoBox();
    Type("corva");
    CListBox* list = Box().GetList();
    ASSERT_EQ(list->GetRowCount(), 2);
    auto* row = dynamic_cast<CGotoProvinceItem*>(list->GetOptions()[1]);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->GetButton(), nullptr);
    ClickButton(*row->GetButton());
    EXPECT_TRUE(m_Shell->m_Centred.empty());
    EXPECT_TRUE(Box().Update());
    EXPECT_EQ(m_Shell->m_Centred, std::vector<int>{WHOLE});
    EXPECT_FALSE(Box().IsVisible());

    m_Shell->ToggleGotoBox();
    Type("sevi");
    ClickButton(*dynamic_cast<CButton*>(Box().GetWindow()->FindButton("cancel")));
    EXPECT_FALSE(Box().IsVisible());
    EXPECT_EQ(Box().GetEdit()->GetText(), "sevi");
    m_Shell->ToggleGotoBox();
    EXPECT_TRUE(Box().IsVisible());
    EXPECT_EQ(Box().GetListedProvinces(), std::vector<int>{ACCENTED});
    m_Shell->ToggleGotoBox();
    EXPECT_FALSE(Box().IsVisible());
}
INSTANTIATE_TEST_SUITE_P(Worlds, GotoBoxTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
