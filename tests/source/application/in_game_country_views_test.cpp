// The game screen's big panels on the tiny generated world, entered by a
// shell whose country screens record what the shell asks of them (their
// windows the world's), with side bars, a battle window and a statistics
// ledger that record what the shell asks of them: which screen is open after
// a run of toggles, the minimap, the side bars and the selection they close,
// the ledger's close request and page, the battle window's id rules, the
// production screen's build panels, the scale of the menu background, and
// the province window.

#include "application/in_game_idler.h"

#include "application/in_game_screen.h"
#include "application/orv_minimap.h"
#include "country/country.h"
#include "frontend/connect_request.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "map/province.h"
#include "screens/combat_panel.h"
#include "screens/country_view.h"
#include "screens/province_view.h"
#include "screens/side_menu.h"
#include "screens/top_bar.h"
#include "worldgen/country_screen_writer.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/province_view_writer.h"

#include "../screens/screen_world_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// What the panels were asked, in order: "<name>:<call>".
using CCallLog = std::vector<std::string>;

class CRecordingCountryView : public CCountryView
{
public:
    CRecordingCountryView(CInGameIdler& shell, const SCountryScreen& row, CCallLog& log)
        : CCountryView(shell, row.m_WindowType, row.m_BackgroundType, row.m_AutomationIndex),
          m_Name(row.m_WindowType), m_Log(log)
    {
    }
    void Show() override
    {
        Note("Show");
        CCountryView::Show();
    }
    void Hide() override
    {
        Note("Hide");
        CCountryView::Hide();
    }
    void Invalidate() override { Note("Invalidate"); }
    void OnClose() override { Note("OnClose"); }
    void BringToFront() override
    {
        Note("BringToFront");
        CCountryView::BringToFront();
    }
    void Update() override { Note("Update"); }
    void ShowBuildPanel(int tab) override { Note("BuildPanel" + std::to_string(tab)); }
    bool ShowsCountry(const CCountryTag& country) const override { return country.GetIndex() == m_ShownCountry; }
    void RefreshForCountry(const CCountryTag& country, bool full) override
    {
        Note("Refresh" + std::to_string(country.GetIndex()) + (full ? "full" : ""));
    }

    int m_ShownCountry = -1;

private:
    void Note(const std::string& call) { m_Log.push_back(m_Name + ":" + call); }
    std::string m_Name;
    CCallLog& m_Log;
};

class CStubSideBar : public CSideMenu
{
public:
    CStubSideBar(int index, CCallLog& log) : m_Index(index), m_Log(log) {}
    void Show() override
    {
        m_Open = true;
        Note("Show");
    }
    void Hide() override
    {
        m_Open = false;
        Note("Hide");
    }
    bool IsOpen() const override { return m_Open; }
    void Refresh() override { Note("Refresh"); }
    void Update() override { Note("Update"); }
    int GetWidth() const override { return 200; }

private:
    void Note(const std::string& call) { m_Log.push_back("bar" + std::to_string(m_Index) + ":" + call); }
    int m_Index;
    CCallLog& m_Log;
    bool m_Open = false;
};

class CStubCombatPanel : public ICombatPanel
{
public:
    CStubCombatPanel(int id, CCallLog& log, bool& over) : m_Id(id), m_Log(log), m_Over(over) {}
    int GetCombatId() const override { return m_Id; }
    bool Update() override { return !m_Over; }
    void Close() override { m_Log.push_back("combat" + std::to_string(m_Id) + ":Close"); }

private:
    int m_Id;
    CCallLog& m_Log;
    bool& m_Over;
};

// Side bars 0 to 4 exist (5 stays an empty slot); the ledger is open while
// the test says so and shows the test's page.
class CPanelShell : public CInGameIdler
{
public:
    explicit CPanelShell(CGui* gui) : CInGameIdler(nullptr, gui, nullptr, false, SConnectRequest()) {}
    std::unique_ptr<CCountryView> MakeCountryView(int screen) override
    {
        return std::make_unique<CRecordingCountryView>(*this, GetCountryScreens().at(static_cast<std::size_t>(screen)),
                                                       m_Log);
    }
    std::unique_ptr<CSideMenu> MakeSideBar(int index) override
    {
        if (index == DEPLOYMENT_SIDE_BAR)
            return nullptr;
        return std::make_unique<CStubSideBar>(index, m_Log);
    }
    std::unique_ptr<ICombatPanel> MakeCombatView(int combatId) override
    {
        m_Log.push_back("combat" + std::to_string(combatId) + ":Open");
        return std::make_unique<CStubCombatPanel>(combatId, m_Log, m_CombatOver);
    }
    bool HasStatisticsLedger() const override { return m_LedgerOpen; }
    int GetStatisticsLedgerPage() const override { return m_LedgerOpen ? m_ShownPage : GetLedgerPage(); }

    CCallLog m_Log;
    bool m_CombatOver = false;
    bool m_LedgerOpen = false;
    int m_ShownPage = 0;
};

class InGameCountryViewsTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override
    {
        std::vector<std::string> files = {MENU_BAR_GUI_PATH, TOP_BAR_GUI_PATH, PROVINCE_VIEW_GUI_PATH};
        for (const std::string& screen : GetCountryScreenNames())
            files.push_back(GetCountryScreenGuiPath(screen));
        return files;
    }
    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        NewGameFromHistory();
        State().SetLocalTag(State().GetCountries().at(1)->GetTag());
        m_Shell = std::make_unique<CPanelShell>(m_Gui.get());
        m_Shell->SetSession(m_Session.get());
        COrvIdler::SetCurrent(m_Shell.get());
        m_Shell->Enter();
        ASSERT_NE(m_Shell->GetScreen(), nullptr);
        ASSERT_NE(m_Shell->GetScreen()->GetMinimap(), nullptr);
        ASSERT_NE(m_Shell->GetScreen()->GetMenuBackground(), nullptr);
        m_Shell->m_Log.clear();
    }
    void TearDown() override
    {
        if (m_Shell != nullptr)
            m_Shell->Leave();
        COrvIdler::SetCurrent(nullptr);
        m_Shell.reset();
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->Reset();
        ScreenWorldTest::TearDown();
    }

    // The numbers of the open screens, in order.
    std::vector<int> OpenScreens() const
    {
        std::vector<int> open;
        for (int screen = 0; screen < CInGameIdler::COUNTRY_SCREEN_COUNT; ++screen)
            if (m_Shell->GetCountryView(screen)->IsOpen())
                open.push_back(screen);
        return open;
    }
    bool IsMinimapShown() const
    {
        const CInGameScreen& screen = *m_Shell->GetScreen();
        return screen.GetMinimap()->IsVisible() && screen.GetMinimapBackground()->IsVisible() &&
               screen.GetMinimapOverlay()->IsVisible();
    }
    bool IsMinimapHidden() const
    {
        const CInGameScreen& screen = *m_Shell->GetScreen();
        return !screen.GetMinimap()->IsVisible() && !screen.GetMinimapBackground()->IsVisible() &&
               !screen.GetMinimapOverlay()->IsVisible();
    }
    // A province of the player's, selected.
    CProvince& SelectProvince()
    {
        CProvince* province = State().GetProvince(1);
        EXPECT_NE(province, nullptr);
        m_Shell->AddToSelection(*province);
        return *province;
    }
    bool BarOpen(int index) const { return m_Shell->GetSideBar(index)->IsOpen(); }
    static std::vector<std::string> Matching(const CCallLog& log, const std::string& prefix)
    {
        std::vector<std::string> calls;
        for (const std::string& call : log)
            if (call.rfind(prefix, 0) == 0)
                calls.push_back(call.substr(prefix.size()));
        return calls;
    }

    std::unique_ptr<CPanelShell> m_Shell;
};
} // namespace

// One screen at most: a toggle opens its screen over another, the same
// toggle closes it, and the minimap follows whether any is open.
TEST_P(InGameCountryViewsTest, ToggledScreensOpenOneAtATimeAndTheMinimapFollows)
{
    using C = CInGameIdler;
    const struct
    {
        int m_Toggled;
        std::vector<int> m_Open;
    } steps[] = {
        {C::DIPLOMACY_SCREEN, {C::DIPLOMACY_SCREEN}},   {C::PRODUCTION_SCREEN, {C::PRODUCTION_SCREEN}},
        {C::PRODUCTION_SCREEN, {}},                     {C::THEATRE_SCREEN, {C::THEATRE_SCREEN}},
        {C::TECHNOLOGY_SCREEN, {C::TECHNOLOGY_SCREEN}}, {C::TECHNOLOGY_SCREEN, {}},
        {-1, {}},                                       {C::COUNTRY_SCREEN_COUNT, {}},
    };
    EXPECT_TRUE(IsMinimapShown());
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.m_Toggled);
        m_Shell->ToggleCountryView(step.m_Toggled);
        EXPECT_EQ(OpenScreens(), step.m_Open);
        EXPECT_EQ(m_Shell->IsCountryViewOpen(), !step.m_Open.empty());
        if (step.m_Open.empty())
            EXPECT_TRUE(IsMinimapShown());
        else
        {
            EXPECT_TRUE(IsMinimapHidden());
            EXPECT_TRUE(m_Shell->GetScreen()->GetMenuBackground()->IsVisible());
            EXPECT_EQ(m_Shell->GetCurrentCountryView(), step.m_Toggled);
        }
    }
}

// Production while diplomacy is open: diplomacy runs its close step and
// hides; production is made afresh, brought to the front and shown, in that
// order. The top bar stays shown in front.
TEST_P(InGameCountryViewsTest, OpeningOverAnotherScreenClosesItFirst)
{
    m_Shell->ToggleCountryView(CInGameIdler::DIPLOMACY_SCREEN);
    m_Shell->m_Log.clear();
    m_Shell->ToggleCountryView(CInGameIdler::PRODUCTION_SCREEN);
    EXPECT_EQ(Matching(m_Shell->m_Log, "country_diplomacy:"), (std::vector<std::string>{"OnClose", "Hide"}));
    EXPECT_EQ(Matching(m_Shell->m_Log, "country_production:"),
              (std::vector<std::string>{"Invalidate", "BringToFront", "Show"}));
    ASSERT_NE(m_Shell->GetTopBar()->GetWindow(), nullptr);
    EXPECT_TRUE(m_Shell->GetTopBar()->GetWindow()->IsVisible());
}

// Opening a screen closes the open side bar and empties the selection;
// closing it keeps what is selected since.
TEST_P(InGameCountryViewsTest, OpeningAScreenClosesTheSideBarAndEmptiesTheSelection)
{
    m_Shell->ToggleSideBar(CInGameIdler::ARMY_SIDE_BAR);
    SelectProvince();
    ASSERT_EQ(m_Shell->GetSelectionCount(), 1);
    m_Shell->ToggleCountryView(CInGameIdler::POLITICS_SCREEN);
    EXPECT_FALSE(m_Shell->IsSideBarOpen());
    EXPECT_EQ(m_Shell->GetSelectionCount(), 0);
}

// An open ledger is asked to close as a screen opens: its page is kept for
// its next opening and the menu background is the screen's. Closing a
// screen asks nothing of a ledger.
TEST_P(InGameCountryViewsTest, AnOpenLedgerGetsItsCloseRequestAndKeepsItsPage)
{
    m_Shell->m_LedgerOpen = true;
    m_Shell->m_ShownPage = 3;
    m_Shell->ToggleCountryView(CInGameIdler::INTELLIGENCE_SCREEN);
    EXPECT_TRUE(m_Shell->IsLedgerCloseRequested());
    EXPECT_EQ(m_Shell->GetLedgerPage(), 3);
    EXPECT_TRUE(m_Shell->GetScreen()->GetMenuBackground()->IsVisible());
    // The frame's end lets the ledger go.
    m_Shell->m_LedgerOpen = false;
    m_Shell->Update(true);
    EXPECT_FALSE(m_Shell->IsLedgerCloseRequested());
    m_Shell->m_ShownPage = 5;
    m_Shell->ToggleCountryView(CInGameIdler::INTELLIGENCE_SCREEN);
    EXPECT_FALSE(m_Shell->IsLedgerCloseRequested());
    EXPECT_EQ(m_Shell->GetLedgerPage(), 3);
}

// The frame updates the open screen; a refresh request makes it afresh in
// the next frame, once.
TEST_P(InGameCountryViewsTest, TheFrameUpdatesTheOpenScreenAndCarriesOutARefreshRequestOnce)
{
    m_Shell->Update(true);
    EXPECT_TRUE(Matching(m_Shell->m_Log, "country_").empty());
    m_Shell->ToggleCountryView(CInGameIdler::PRODUCTION_SCREEN);
    m_Shell->RequestCountryViewRefresh();
    m_Shell->m_Log.clear();
    m_Shell->Update(true);
    EXPECT_EQ(Matching(m_Shell->m_Log, "country_production:"),
              (std::vector<std::string>{"Update", "Invalidate", "Show", "BringToFront"}));
    EXPECT_FALSE(m_Shell->IsCountryViewRefreshRequested());
    m_Shell->m_Log.clear();
    m_Shell->Update(true);
    EXPECT_EQ(Matching(m_Shell->m_Log, "country_production:"), (std::vector<std::string>{"Update"}));
}

// The open index again closes its bar and keeps the selection; another
// index empties the selection, closes the open bar and opens its own; an
// empty slot ignores its toggle. The frame updates the open bar, and a
// refresh request refreshes it in the next frame.
TEST_P(InGameCountryViewsTest, SideBarsOpenOneAtATime)
{
    m_Shell->ToggleSideBar(CInGameIdler::NAVY_SIDE_BAR);
    EXPECT_TRUE(BarOpen(CInGameIdler::NAVY_SIDE_BAR));
    EXPECT_EQ(Matching(m_Shell->m_Log, "bar2:"), (std::vector<std::string>{"Show", "Refresh"}));
    SelectProvince();
    m_Shell->ToggleSideBar(CInGameIdler::NAVY_SIDE_BAR);
    EXPECT_FALSE(m_Shell->IsSideBarOpen());
    EXPECT_EQ(m_Shell->GetSelectionCount(), 1);

    m_Shell->ToggleSideBar(CInGameIdler::NAVY_SIDE_BAR);
    SelectProvince();
    m_Shell->ToggleSideBar(CInGameIdler::AIR_SIDE_BAR);
    EXPECT_FALSE(BarOpen(CInGameIdler::NAVY_SIDE_BAR));
    EXPECT_TRUE(BarOpen(CInGameIdler::AIR_SIDE_BAR));
    EXPECT_EQ(m_Shell->GetSelectionCount(), 0);

    SelectProvince();
    EXPECT_EQ(m_Shell->GetSideBar(CInGameIdler::DEPLOYMENT_SIDE_BAR), nullptr);
    m_Shell->ToggleSideBar(CInGameIdler::DEPLOYMENT_SIDE_BAR);
    m_Shell->ToggleSideBar(CInGameIdler::SIDE_BAR_COUNT);
    EXPECT_TRUE(BarOpen(CInGameIdler::AIR_SIDE_BAR));
    EXPECT_EQ(m_Shell->GetSelectionCount(), 1);

    m_Shell->m_Log.clear();
    m_Shell->Update(true);
    EXPECT_EQ(Matching(m_Shell->m_Log, "bar3:"), (std::vector<std::string>{"Update"}));
    m_Shell->RequestSideBarRefresh();
    m_Shell->m_Log.clear();
    m_Shell->Update(true);
    EXPECT_EQ(Matching(m_Shell->m_Log, "bar3:"), (std::vector<std::string>{"Refresh", "Update"}));
    EXPECT_TRUE(Matching(m_Shell->m_Log, "bar2:").empty());

    m_Shell->CloseSideBars();
    EXPECT_FALSE(m_Shell->IsSideBarOpen());
}

// The top bar's side-bar buttons reach the toggle, also after the bar's
// window was built anew.
TEST_P(InGameCountryViewsTest, TheTopBarsSideBarButtonsToggleTheirBars)
{
    for (int round = 0; round < 2; ++round)
    {
        CWindow* bar = m_Shell->GetTopBar()->GetWindow();
        ASSERT_NE(bar, nullptr);
        for (int index = 0; index < CInGameIdler::COMBAT_SIDE_BAR + 1; ++index)
        {
            auto* button = dynamic_cast<CButton*>(bar->FindButton(CInGameIdler::SIDE_BAR_BUTTONS[index]));
            ASSERT_NE(button, nullptr) << CInGameIdler::SIDE_BAR_BUTTONS[index];
            ClickButton(*button);
            EXPECT_TRUE(BarOpen(index)) << index;
        }
        m_Shell->CloseSideBars();
        m_Shell->GetTopBar()->Reload();
    }
}

// The same id does nothing, another closes the open window before its own
// opens (the province window, the screen and the menu level closing), 0
// only closes, and a finished battle closes its window in the next frame.
TEST_P(InGameCountryViewsTest, TheBattleWindowFollowsItsCombatId)
{
    m_Shell->ToggleCountryView(CInGameIdler::DIPLOMACY_SCREEN);
    m_Shell->ShowProvinceWindow(SelectProvince());
    ASSERT_TRUE(m_Shell->GetProvinceView()->IsShown());
    m_Shell->m_Log.clear();
    m_Shell->OpenPanel(7);
    ASSERT_NE(m_Shell->GetOpenPanel(), nullptr);
    EXPECT_FALSE(m_Shell->GetProvinceView()->IsShown());
    EXPECT_FALSE(m_Shell->IsCountryViewOpen());
    m_Shell->OpenPanel(7);
    m_Shell->OpenPanel(9);
    EXPECT_EQ(m_Shell->GetOpenPanel()->GetCombatId(), 9);
    m_Shell->OpenPanel(0);
    EXPECT_EQ(m_Shell->GetOpenPanel(), nullptr);
    m_Shell->OpenPanel(0);
    EXPECT_EQ(Matching(m_Shell->m_Log, "combat"),
              (std::vector<std::string>{"7:Open", "7:Close", "9:Open", "9:Close"}));

    m_Shell->OpenPanel(4);
    m_Shell->Update(true);
    EXPECT_NE(m_Shell->GetOpenPanel(), nullptr);
    m_Shell->m_CombatOver = true;
    m_Shell->Update(true);
    EXPECT_EQ(m_Shell->GetOpenPanel(), nullptr);
}

// The production screen opens afresh on the build panel of tabs 0 to 3,
// also while it is open; another tab opens it as it is.
TEST_P(InGameCountryViewsTest, TheProductionTabOpensTheScreenOnItsBuildPanel)
{
    const struct
    {
        int m_Tab;
        std::vector<std::string> m_Panels;
    } cases[] = {{2, {"BuildPanel2"}}, {0, {"BuildPanel0"}}, {3, {"BuildPanel3"}}, {4, {}}, {-1, {}}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.m_Tab);
        m_Shell->m_Log.clear();
        m_Shell->OpenProductionTab(test.m_Tab);
        EXPECT_EQ(OpenScreens(), std::vector<int>{CInGameIdler::PRODUCTION_SCREEN});
        std::vector<std::string> panels;
        for (const std::string& call : Matching(m_Shell->m_Log, "country_production:"))
            if (call.rfind("BuildPanel", 0) == 0)
                panels.push_back(call);
        EXPECT_EQ(panels, test.m_Panels);
    }
    EXPECT_EQ(Matching(m_Shell->m_Log, "country_production:").front(), "OnClose");
}

// Opening the province window asks an open ledger to close, keeping its
// page, and hides the menu background; the ledger goes at the frame's end.
TEST_P(InGameCountryViewsTest, TheProvinceWindowClosesTheLedgerAtTheEndOfTheFrame)
{
    m_Shell->GetScreen()->GetMenuBackground()->Show();
    m_Shell->m_LedgerOpen = true;
    m_Shell->m_ShownPage = 2;
    m_Shell->ShowProvinceWindow(SelectProvince());
    EXPECT_TRUE(m_Shell->GetProvinceView()->IsShown());
    EXPECT_TRUE(m_Shell->IsLedgerCloseRequested());
    EXPECT_EQ(m_Shell->GetLedgerPage(), 2);
    EXPECT_FALSE(m_Shell->GetScreen()->GetMenuBackground()->IsVisible());
    m_Shell->Update(true);
    EXPECT_FALSE(m_Shell->IsLedgerCloseRequested());
}

// Back to the map: with a screen open only the screen closes; otherwise
// the selection goes and the ledger is asked to close as well.
TEST_P(InGameCountryViewsTest, CloseAllClosesTheScreenOrElseTheLedger)
{
    m_Shell->ToggleCountryView(CInGameIdler::THEATRE_SCREEN);
    m_Shell->CloseAll();
    EXPECT_FALSE(m_Shell->IsCountryViewOpen());
    EXPECT_FALSE(m_Shell->IsLedgerCloseRequested());
    m_Shell->ToggleSideBar(CInGameIdler::PROVINCE_SIDE_BAR);
    SelectProvince();
    m_Shell->CloseAll();
    EXPECT_EQ(m_Shell->GetSelectionCount(), 0);
    EXPECT_FALSE(m_Shell->IsSideBarOpen());
    EXPECT_TRUE(m_Shell->IsLedgerCloseRequested());
}

// The diplomacy screen refreshes, while open and the current screen, for a
// change of the player's country or of the country it shows; a country
// index that names none of the game's (it came with a command) does
// nothing.
TEST_P(InGameCountryViewsTest, TheDiplomacyScreenRefreshesOnlyForItsCountries)
{
    auto& diplomacy = dynamic_cast<CRecordingCountryView&>(*m_Shell->GetCountryView(CInGameIdler::DIPLOMACY_SCREEN));
    const CCountryTag player = m_Shell->GetPlayerTag();
    const CCountryTag shown = State().GetCountries().at(2)->GetTag();
    const CCountryTag other = State().GetCountries().at(3)->GetTag();
    const auto count = static_cast<std::int32_t>(State().GetCountries().size());
    diplomacy.m_ShownCountry = shown.GetIndex();
    m_Shell->RefreshDiplomacyView(player, true);
    EXPECT_TRUE(Matching(m_Shell->m_Log, "country_diplomacy:").empty());
    m_Shell->ToggleCountryView(CInGameIdler::DIPLOMACY_SCREEN);
    m_Shell->m_Log.clear();
    const struct
    {
        CCountryTag m_Country;
        bool m_Full;
    } changes[] = {{player, true}, {shown, false}, {other, true}, {CCountryTag("ZZZ", count), true},
                   {CCountryTag("ZZZ", -4), false}, {CCountryTag("ZZZ", 1 << 30), true}};
    for (const auto& change : changes)
        m_Shell->RefreshDiplomacyView(change.m_Country, change.m_Full);
    m_Shell->RefreshDiplomacyView(player);
    EXPECT_EQ(Matching(m_Shell->m_Log, "country_diplomacy:"),
              (std::vector<std::string>{"Refresh" + std::to_string(player.GetIndex()) + "full",
                                        "Refresh" + std::to_string(shown.GetIndex()),
                                        "Refresh" + std::to_string(player.GetIndex())}));
    m_Shell->ToggleCountryView(CInGameIdler::PRODUCTION_SCREEN);
    m_Shell->m_Log.clear();
    m_Shell->RefreshDiplomacyView(player, true);
    EXPECT_TRUE(Matching(m_Shell->m_Log, "country_diplomacy:").empty());
}

INSTANTIATE_TEST_SUITE_P(Worlds, InGameCountryViewsTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);

// A picture larger than the viewport keeps its size; a smaller one takes
// the larger ratio; a picture without size keeps scale 1.
TEST(InGameMenuBackground, TheScaleCoversTheViewportWithoutShrinking)
{
    const struct
    {
        int m_Width;
        int m_Height;
        float m_Scale;
    } cases[] = {{2048, 1024, 1.0f}, {1024, 768, 1.0f}, {512, 512, 2.0f}, {800, 192, 4.0f},
                 {0, 420, 1.0f},     {440, 0, 1.0f},    {-5, 10, 1.0f}};
    for (const auto& test : cases)
        EXPECT_FLOAT_EQ(CInGameIdler::GetCoverScale(1024, 768, test.m_Width, test.m_Height), test.m_Scale)
            << test.m_Width << " x " << test.m_Height;
}
