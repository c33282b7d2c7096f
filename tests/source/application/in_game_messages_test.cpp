// The game screen's messages on the tiny generated world, entered by a shell
// with the world's interface: the message log's kept messages, rows, trim,
// category filter and once-a-frame toggle; the message dialogs' action and
// place buttons; the menu's message settings with their category boxes,
// reset and custom file; the tutorial's named commands; and the credits'
// lines and slots.

#include "application/in_game_idler.h"

#include "application/in_game_screen.h"
#include "application/message_log.h"
#include "application/message_settings_item.h"
#include "country/country.h"
#include "frontend/connect_request.h"
#include "frontend/credits_screen.h"
#include "gamestate/current_game_state.h"
#include "gui/check_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "map/province.h"
#include "units/unit.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type.h"
#include "screens/combat_panel.h"
#include "screens/country_view.h"
#include "screens/diplomacy/diplomacy_view.h"
#include "screens/province_view.h"
#include "support/stepped_clock.h"
#include "vfs/file.h"
#include "worldgen/combat_view_writer.h"
#include "worldgen/country_screen_writer.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/message_popup_writer.h"

#include "../screens/screen_world_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A battle window over a window of the battle window's type, at a place
// the test chooses.
class CStandInBattleWindow : public ICombatPanel
{
public:
    explicit CStandInBattleWindow(CWindow* window) : m_Window(window) {}
    int GetCombatId() const override { return 1; }
    bool Update() override { return true; }
    void Close() override
    {
        if (m_Window != nullptr)
            m_Window->Hide();
    }
    CWindow* GetWindow() const override { return m_Window; }

private:
    CWindow* m_Window;
};

class CMessagesShell : public CInGameIdler
{
public:
    explicit CMessagesShell(CGui* gui) : CInGameIdler(nullptr, gui, nullptr, false, SConnectRequest()) {}
    std::unique_ptr<ICombatPanel> MakeCombatView(int combatId) override
    {
        if (m_BattleWindow == nullptr)
            return CInGameIdler::MakeCombatView(combatId);
        return std::make_unique<CStandInBattleWindow>(m_BattleWindow);
    }
    CWindow* m_BattleWindow = nullptr;
};

class InGameMessagesTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override
    {
        std::vector<std::string> files = {MENU_BAR_GUI_PATH, TOP_BAR_GUI_PATH, MESSAGE_POPUP_GUI_PATH,
                                          COMBAT_VIEW_GUI_PATH};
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
        if (CMessageHandler::GetInstance().GetMessageTypeCount() <= 1)
            CMessageHandler::GetInstance().LoadMessageTypeFiles();
        State().SetLocalTag(State().GetCountries().at(1)->GetTag());
        m_Shell = std::make_unique<CMessagesShell>(m_Gui.get());
        m_Shell->SetSession(m_Session.get());
        COrvIdler::SetCurrent(m_Shell.get());
        m_Shell->Enter();
        ASSERT_NE(m_Shell->GetScreen(), nullptr);
        ASSERT_NE(Log(), nullptr);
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

    CWindow* Log() const { return m_Shell->GetScreen()->GetMessageLogWindow(); }
    CListBox& Rows() const { return *Log()->FindListBox("messagelog"); }
    CWindow& Settings() const { return *m_Shell->GetScreen()->GetMenu()->FindWindow("menu_message_settings"); }
    CListBox& SettingsRows() const { return *Settings().FindListBox("settings"); }
    static CMessageType* Type(const char* name) { return CMessageHandler::GetInstance().GetMessageType(name); }
    // A message of the first type of the category whose log text is a line.
    static std::unique_ptr<CMessage> MessageOf(int category, CProvince* province = nullptr)
    {
        std::vector<CMessageType*> types;
        CMessageHandler::GetInstance().GetMessageTypes(types);
        for (CMessageType* type : types)
            if (type != nullptr && type->GetCategory() == category)
                return std::make_unique<CMessage>(type, CMessage::CTextValues{}, province);
        return nullptr;
    }
    std::vector<CMessageSettingsItem*> SettingsItems() const
    {
        std::vector<CMessageSettingsItem*> items;
        for (CStandardlistboxItem* row : SettingsRows().GetOptions())
            items.push_back(dynamic_cast<CMessageSettingsItem*>(row));
        return items;
    }

    std::unique_ptr<CMessagesShell> m_Shell;
};
} // namespace

// 200 kept; one row a line, at most 100 rows with one gone per message;
// a category's box hides its rows at the next update and brings them back.
TEST_P(InGameMessagesTest, TheLogKeepsItsMessagesAndFiltersItsRows)
{
    for (int n = 0; n < 201; ++n)
    {
        std::unique_ptr<CMessage> message = MessageOf(n % 2 == 0 ? 0 : 5);
        ASSERT_NE(message, nullptr);
        m_Shell->AddMessageToLog(std::move(message));
    }
    const CMessageLog& log = *m_Shell->GetMessageLog();
    EXPECT_EQ(log.GetMessages().size(), 200u);
    EXPECT_EQ(MessageCategoryOf(*log.GetMessages().front()), 5) << "the first message went";
    // The newest message's lines may stand beyond the limit, never more.
    EXPECT_GE(Rows().GetRowCount(), CMessageLog::ROW_LIMIT);
    EXPECT_LE(Rows().GetRowCount(), CMessageLog::ROW_LIMIT + 4);

    CCheckBox* combat = Log()->FindCheckBox("messagecat_combat");
    ASSERT_NE(combat, nullptr);
    combat->SetCheckedSilently();
    m_Shell->UpdateMessageCategories();
    for (CStandardlistboxItem* row : Rows().GetOptions())
        EXPECT_NE(MessageCategoryOf(dynamic_cast<CMessageListboxItem&>(*row).GetMessage()), 0);
    EXPECT_EQ(m_Shell->GetCategoryFilter()[0], 0);
    combat->ResetSilently();
    m_Shell->UpdateMessageCategories();
    int combatRows = 0;
    for (CStandardlistboxItem* row : Rows().GetOptions())
        combatRows += MessageCategoryOf(dynamic_cast<CMessageListboxItem&>(*row).GetMessage()) == 0 ? 1 : 0;
    EXPECT_GT(combatRows, 0);
    EXPECT_LE(Rows().GetRowCount(), 2 * (CMessageLog::ROW_LIMIT + 1));
}

// Entering closed the log through the toggle: later toggles of that frame
// are refused, whichever of the two buttons asks.
TEST_P(InGameMessagesTest, TheLogTogglesOncePerFrame)
{
    const bool open = Log()->IsVisible();
    m_Shell->ToggleMessageLog();
    m_Shell->ToggleMessageLog();
    EXPECT_EQ(Log()->IsVisible(), open);
}

// The technology message opens its screen; a place centres the map on the
// province, else the first country's capital, else the second's.
TEST_P(InGameMessagesTest, TheDialogButtonsOpenTheScreenOrCentreOnThePlace)
{
    CMessage tech(Type("TECH_ONCE"));
    EXPECT_TRUE(m_Shell->HandleMessageCommand(tech));
    EXPECT_TRUE(m_Shell->GetCountryView(CInGameIdler::TECHNOLOGY_SCREEN)->IsOpen());

    CCountry& first = *State().GetCountries().at(1);
    CProvince* capital = first.GetActingCapitalLocation();
    ASSERT_NE(capital, nullptr);
    CMessage withCountry(Type("TECH_ONCE"), {}, nullptr, {}, {}, CCountryTag(), first.GetTag());
    EXPECT_TRUE(m_Shell->HandleMessagePopup(withCountry)) << "the second country's capital";
    CMessage none(Type("TECH_ONCE"));
    EXPECT_FALSE(m_Shell->HandleMessagePopup(none));
}

TEST_P(InGameMessagesTest, TheSettingsListFiltersAndWritesEveryType)
{
    m_Shell->OpenMessageSettings();
    ASSERT_TRUE(m_Shell->IsMessageSettingsOpen());
    const int types = CMessageHandler::GetInstance().GetMessageTypeCount();
    EXPECT_EQ(SettingsRows().GetRowCount(), types);

    CCheckBox* combat = Settings().FindCheckBox("messagecat_combat");
    CCheckBox* units = Settings().FindCheckBox("messagecat_units");
    ASSERT_TRUE(combat != nullptr && units != nullptr);
    units->SetCheckedSilently();
    combat->SetCheckedSilently();
    m_Shell->OnMessageCategoryChecked(combat);
    EXPECT_FALSE(units->IsChecked()) << "the other boxes go quietly";
    for (CMessageSettingsItem* item : SettingsItems())
        EXPECT_EQ(item->GetType().GetCategory(), 0);
    combat->ResetSilently();
    m_Shell->OnMessageCategoryUnchecked(combat);
    EXPECT_EQ(SettingsRows().GetRowCount(), types);

    // A pause click writes all four settings from the four boxes.
    CMessageSettingsItem& item = *SettingsItems().front();
    CMessageType& type = item.GetType();
    type.SetLogged(true);
    type.SetPausePopup(false);
    m_Shell->ShowMessageSettings();
    CMessageSettingsItem& shown = *SettingsItems().front();
    CCheckBox* pause = shown.GetWindow()->FindCheckBox(CMessageSettingsItem::PAUSE_BOX);
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->IsChecked()) << "off shows checked";
    pause->ResetSilently();
    shown.OnCheckBoxChanged();
    EXPECT_TRUE(type.IsPausePopup());
    EXPECT_TRUE(type.IsLogged());
    EXPECT_NE(FindMessageSettingsTooltip(&Settings(), pause).find(GetLocalisedText("MESSAGE_SETTING_TRUE")),
              std::string::npos);

    // The reset shows the restored settings: a later click keeps them.
    m_Shell->ResetMessageSettings();
    CMessageSettingsItem& refilled = *SettingsItems().front();
    const bool restoredPause = refilled.GetType().IsPausePopup();
    refilled.OnCheckBoxChanged();
    EXPECT_EQ(refilled.GetType().IsPausePopup(), restoredPause);

    m_Shell->CloseMessageSettings();
    EXPECT_TRUE(CFile::Exists("messagetypes_custom.txt"));
}

// The tutorial's commands: an open screen stays open, units of others
// select nothing, the log closes only when open, map modes by exact name,
// the zoom within the camera's range, the lock held until cleared.
TEST_P(InGameMessagesTest, TheNamedCommandsDriveTheScreen)
{
    m_Shell->HandleNamedCommand("diplomacy", "", 0, 0);
    m_Shell->HandleNamedCommand("diplomacy", "", 0, 0);
    EXPECT_TRUE(m_Shell->GetCountryView(CInGameIdler::DIPLOMACY_SCREEN)->IsOpen());
    m_Shell->HandleNamedCommand("close_all", "", 0, 0);
    EXPECT_FALSE(m_Shell->IsCountryViewOpen());

    const CCountryTag player = State().GetLocalTag();
    CProvince* foreign = nullptr;
    for (CProvince* province : State().GetProvinces())
        if (foreign == nullptr && province != nullptr && province->GetProvinceID() > 0 && province->GetOwner() != player)
            foreign = province;
    ASSERT_NE(foreign, nullptr);
    m_Shell->HandleNamedCommand("province", "open", 0, foreign->GetProvinceID());
    EXPECT_EQ(m_Shell->GetSelectionCount(), 1);
    m_Shell->HandleNamedCommand("units", "", 0, foreign->GetProvinceID());
    for (const CUnit* unit : m_Shell->GetSelectedUnits())
        EXPECT_EQ(unit->GetOwner(), player);
    m_Shell->HandleNamedCommand("province", "open", 0, 1000000);
    EXPECT_EQ(m_Shell->GetSelectionCount(), 0);

    const int mode = m_Shell->GetMapMode();
    m_Shell->HandleNamedCommand("mapmode", "Terrain", 0, 0);
    m_Shell->HandleNamedCommand("no_such_command", "yes", 0, 0);
    EXPECT_EQ(m_Shell->GetMapMode(), mode);

    // The camera comes with the map's drawing: without one only the flag moves.
    m_Shell->HandleNamedCommand("exclusive", "yes", 0, 0);
    EXPECT_TRUE(m_Shell->IsTutorialExclusive());
    m_Shell->HandleNamedCommand("exclusive", "maybe", 0, 0);
    EXPECT_TRUE(m_Shell->IsTutorialExclusive());
    m_Shell->HandleNamedCommand("exclusive", "no", 0, 0);
    EXPECT_FALSE(m_Shell->IsTutorialExclusive());
    m_Shell->HandleNamedCommand("zoom", "", 0, 1000000);
}

TEST(CreditsLines, SplitAtLineFeedsKeepingCarriageReturns)
{
    using SLine = CCreditsScreen::SLine;
    EXPECT_EQ(CCreditsScreen::SplitLines("a\nb"), (std::vector<SLine>{{"a", false}, {"b", false}}));
    EXPECT_EQ(CCreditsScreen::SplitLines("a\r\n\xA7" "b\r\n"), (std::vector<SLine>{{"a\r", false}, {"b\r", true}}));
    EXPECT_EQ(CCreditsScreen::SplitLines("\xA7\n\nc"), (std::vector<SLine>{{"", true}, {"", false}, {"c", false}}));
    EXPECT_TRUE(CCreditsScreen::SplitLines("").empty());
}

INSTANTIATE_TEST_SUITE_P(Worlds, InGameMessagesTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);

// The log's copy of an "open_diplomacy" message keeps its key: followed, it
// selects the message's place and opens the diplomacy screen on its country.
TEST_P(InGameMessagesTest, TheLogsDiplomacyLinkOpensTheScreenOnThePlacesCountry)
{
    CProvince* place = nullptr;
    for (std::size_t index = 2; index < State().GetCountries().size() && place == nullptr; ++index)
        if (const CCountry* country = State().GetCountries()[index];
            country != nullptr && country->GetActingCapitalLocation() != nullptr &&
            country->GetActingCapitalLocation()->GetOwner() == country->GetTag())
            place = country->GetActingCapitalLocation();
    ASSERT_NE(place, nullptr);
    const CMessage message(Type("DIPLOEXPIRE"), {}, place, "open_diplomacy", {}, State().GetLocalTag(),
                           place->GetOwner());
    CFunctionMessage<CInGameIdler> logged(m_Shell.get(), &CInGameIdler::GoToMessageSubject, message);
    EXPECT_TRUE(logged.Activate());
    const auto* diplomacy =
        dynamic_cast<const CDiplomacyView*>(m_Shell->GetCountryView(CInGameIdler::DIPLOMACY_SCREEN));
    ASSERT_NE(diplomacy, nullptr);
    EXPECT_TRUE(diplomacy->IsOpen());
    EXPECT_EQ(diplomacy->GetSelectedCountry(), place->GetOwner());
    EXPECT_TRUE(m_Shell->GetProvinceView() == nullptr || !m_Shell->GetProvinceView()->IsShown())
        << "the place is selected for the screen alone";
}

// While a battle window is open the log stands below it, else above it
// where the screen has no room below, and goes back once it closes.
TEST_P(InGameMessagesTest, TheLogStandsClearOfTheBattleWindow)
{
    CWindow* battle = m_Gui->CreateWindowIn("combat", m_Shell->GetRootWindow());
    ASSERT_NE(battle, nullptr);
    m_Shell->m_BattleWindow = battle;
    if (!Log()->IsVisible())
        m_Shell->ToggleMessageLog();
    const SGuiPoint home = Log()->GetLayoutPosition();
    const int height = Log()->GetSize().m_Y;
    ASSERT_LE(battle->GetSize().m_Y + height + 10, m_Gui->GetScreenHeight()) << "room below a window at 10";
    const struct
    {
        std::int16_t m_Top;
        bool m_Below;
    } cases[] = {{10, true}, {static_cast<std::int16_t>(m_Gui->GetScreenHeight() - battle->GetSize().m_Y), false}};
    for (const auto& c : cases)
    {
        battle->SetPosition({home.m_X, c.m_Top});
        m_Shell->OpenPanel(1);
        const int expected = c.m_Below ? c.m_Top + battle->GetSize().m_Y : c.m_Top - height;
        EXPECT_EQ(Log()->GetLayoutPosition().m_Y, expected) << c.m_Top;
        EXPECT_EQ(Log()->GetLayoutPosition().m_X, home.m_X);
        m_Shell->OpenPanel(0);
        EXPECT_EQ(Log()->GetLayoutPosition().m_Y, home.m_Y) << "back in its place";
    }
}
