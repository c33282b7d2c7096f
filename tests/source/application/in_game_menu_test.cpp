// The in-game menu, its save window and the shell's confirmations on a
// recording device: the pause the menu takes and gives back, the steps back
// from the save window, saving under a typed or picked name with the question
// before an overwrite and the notices of a save that did not happen, and the
// disband and victory-condition dialogs.

#include "application/in_game_menu.h"

#include "application/confirmations.h"
#include "application/in_game_idler.h"
#include "frontend/connect_request.h"
#include "frontend/settings_screen_forms.h"
#include "graphics/graphics_settings.h"
#include "rules/game_settings.h"
#include "application/orv_gui.h"
#include "application/save_game_names.h"
#include "application/save_game_window.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/edit_box.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "map/selectable.h"
#include "platform/log.h"
#include "stagedsetup/staged_setup_manager.h"
#include "valkenrathlib/gui/widgets_fixture.h"
#include "test_dialog_types.h"
#include "text/localised_text.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace gui_test;

namespace
{
constexpr const char* MENU_TYPES = R"(
windowType = {
    name = "menu"
    size = { x = 300 y = 300 }
    windowType = {
        name = "menu_panel"
        size = { x = 300 y = 300 }
        guiButtonType = { name = "menu_save_button" spriteType = "GFX_button" position = { x = 10 y = 10 } }
        guiButtonType = { name = "menu_close_button" spriteType = "GFX_button" position = { x = 10 y = 40 } }
    }
    windowType = {
        name = "menu_save"
        size = { x = 300 y = 300 }
        listBoxType = { name = "games" position = { x = 0 y = 0 } size = { x = 200 y = 200 } }
        editBoxType = { name = "game_name" position = { x = 0 y = 210 } size = { x = 200 y = 20 } font = "test_font" }
        guiButtonType = { name = "save" spriteType = "GFX_button" position = { x = 10 y = 240 } }
        guiButtonType = { name = "cancel" spriteType = "GFX_button" position = { x = 40 y = 240 } }
    }
    windowType = { name = "menu_message_settings" size = { x = 300 y = 300 } }
}
orvdialogtype = {
    name = "DefaultInfoDialog"
    position = { x = 0 y = 0 }
    size = { x = 200 y = 100 }
    instantTextBoxType = { name = "Title" font = "test_font" position = { x = 40 y = 4 } maxWidth = 120 maxHeight = 20 }
    guiButtonType = { name = "AgreeButton" spriteType = "GFX_button" position = { x = 20 y = 76 } }
}
windowType = {
    name = "menu_settings_ingame"
    size = { x = 300 y = 300 }
    guiButtonType = { name = "ApplyButton" spriteType = "GFX_button" position = { x = 10 y = 10 } }
    guiButtonType = { name = "BackButton" spriteType = "GFX_button" position = { x = 40 y = 10 } }
    windowType = {
        name = "menu_settings_VIDEO"
        size = { x = 300 y = 200 }
        guiButtonType = { name = "increase_multisample_button" spriteType = "GFX_button" position = { x = 10 y = 40 } }
    }
}
windowType = {
    name = "save_game_entry"
    size = { x = 200 y = 20 }
    guiButtonType = { name = "game" spriteType = "GFX_button" buttonText = "row" buttonFont = "test_font" }
}
)";

// An army that can be selected.
class CTestArmy : public CSelectable
{
public:
    int GetSelectableType() const override { return TYPE_ARMY; }
    bool CanBeSelected() const override { return true; }
    void OnSelected(CSelection&) override {}
    void OnDeselected() override {}
    void Notify(int, int) override {}
    std::string GetName() const override { return "army"; }
};

// A shell never entered on an empty game, the menu over a window of the test's
// types, and the save folder in a write folder of the test's own.
class InGameMenuTest : public WidgetsTest
{
protected:
    void SetUp() override
    {
        WidgetsTest::SetUp();
        ReadTestFont();
        m_Gui = std::make_unique<COrvGui>(m_Graphics.get());
        m_Gui->SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        ReadGui(std::string(MENU_TYPES) + TEST_DIALOG_TYPES);
        m_User = m_Folder.GetPath() / "user";
        std::filesystem::create_directories(m_User);
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.string()));
        CCurrentGameState::SetInstance(nullptr);
        m_Shell = std::make_unique<CInGameIdler>(m_Graphics.get(), m_Gui.get(), nullptr, false, SConnectRequest());
        m_Window = m_Gui->CreateWindow("menu");
        ASSERT_NE(m_Window, nullptr);
        m_Window->Hide();
        m_Shell->BuildMenu(m_Window, *m_Gui);
        m_Menu = m_Shell->GetMenu();
        m_SaveWindow = m_Shell->GetSaveWindow();
        m_Log.clear();
    }
    void TearDown() override
    {
        m_Shell.reset();
        CCurrentGameState::SetInstance(nullptr);
        WidgetsTest::TearDown();
    }

    bool IsShown(const char* subWindow) const { return m_Window->FindWindow(subWindow)->IsVisible(); }
    // As an arrived pause command sets it: in a multiplayer game the toggle
    // only posts the command.
    void SetPaused(bool paused)
    {
        if (m_Shell->IsPaused() == paused)
            return;
        if (paused)
            m_Shell->PauseWithText(false, "Anna");
        else
            m_Shell->Unpause();
    }
    // The saved game's real file.
    std::filesystem::path SavePath(const std::string& file) const { return m_User / "save games" / file; }
    void WriteSave(const std::string& file, const std::string& text) const
    {
        std::filesystem::create_directories(SavePath(file).parent_path());
        std::ofstream(SavePath(file)) << text;
    }
    std::string ReadSave(const std::string& file) const
    {
        std::ifstream in(SavePath(file));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The dialogs the shell holds, of the kind.
    template <class TDialog>
    std::vector<TDialog*> Dialogs() const
    {
        std::vector<TDialog*> found;
        for (const auto& node : m_Shell->GetUpdateables())
            if (auto* dialog = dynamic_cast<TDialog*>(node.m_Updateable))
                found.push_back(dialog);
        return found;
    }
    static std::string Title(const COrvDialog& dialog)
    {
        const CInstantTextBox* title = dialog.GetWindow()->FindInstantTextBox("Title");
        return title != nullptr ? title->GetShownText() : std::string();
    }
    std::vector<std::string> ErrorLines() const { return Lines(LOG_CATEGORY_ERROR); }
    std::vector<CButton*> RowButtons() const
    {
        std::vector<CButton*> buttons;
        for (CStandardlistboxItem* row : m_Window->FindWindow("menu_save")->FindListBox("games")->GetOptions())
            buttons.push_back(dynamic_cast<CButton*>(row->GetWindow()->FindButton("game")));
        return buttons;
    }

    std::filesystem::path m_User;
    std::unique_ptr<CInGameIdler> m_Shell;
    CWindow* m_Window = nullptr;
    CInGameMenu* m_Menu = nullptr;
    CSaveGameWindow* m_SaveWindow = nullptr;
};

// Opened on a running game the menu pauses it and closing lets it run; a game
// paused before stays paused; in a multiplayer game the menu never touches
// the pause.
TEST_F(InGameMenuTest, TheMenuTakesAndGivesBackOnlyItsOwnPause)
{
    const struct
    {
        bool multiplayer;
        bool pausedBefore;
        bool pausedOpen;
    } cases[] = {{false, false, true}, {false, true, true}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases)
    {
        m_Shell->SetMultiplayer(c.multiplayer);
        SetPaused(c.pausedBefore);
        m_Menu->Toggle(false);
        EXPECT_TRUE(m_Menu->IsOpen());
        EXPECT_TRUE(IsShown(CInGameMenu::MAIN_PANEL));
        EXPECT_FALSE(IsShown(CInGameMenu::SAVE_WINDOW));
        EXPECT_EQ(m_Shell->IsPaused(), c.pausedOpen) << c.multiplayer << c.pausedBefore;
        m_Menu->Toggle(false);
        EXPECT_FALSE(m_Menu->IsOpen());
        EXPECT_EQ(m_Shell->IsPaused(), c.pausedBefore) << c.multiplayer << c.pausedBefore;
    }
    // A close that no opening preceded lets nothing run.
    m_Shell->SetMultiplayer(false);
    SetPaused(true);
    m_Menu->CloseLevel(false);
    EXPECT_TRUE(m_Shell->IsPaused());
}

// "cancel" steps back to the main panel with the game still paused; the
// second close resumes it.
TEST_F(InGameMenuTest, CancelGoesBackToTheMainPanelAndASecondCloseResumes)
{
    SetPaused(false);
    m_Menu->Toggle(false);
    m_SaveWindow->Open();
    EXPECT_TRUE(IsShown(CInGameMenu::SAVE_WINDOW));
    EXPECT_FALSE(IsShown(CInGameMenu::MAIN_PANEL));
    m_Menu->Toggle(false);
    EXPECT_TRUE(m_Menu->IsOpen());
    EXPECT_TRUE(IsShown(CInGameMenu::MAIN_PANEL));
    EXPECT_FALSE(IsShown(CInGameMenu::SAVE_WINDOW));
    EXPECT_TRUE(m_Shell->IsPaused());
    m_Menu->CloseLevel(false);
    EXPECT_FALSE(m_Menu->IsOpen());
    EXPECT_FALSE(m_Shell->IsPaused());
}

// A new name is saved at once and the menu returns to its main panel; the
// rows list the games newest first, and a clicked row gives its name.
TEST_F(InGameMenuTest, ANewNameSavesAtOnceAndTheRowsListTheGamesNewestFirst)
{
    const auto now = std::filesystem::file_time_type::clock::now();
    WriteSave("older.kvnr", "old");
    std::filesystem::last_write_time(SavePath("older.kvnr"), now - std::chrono::hours(2));
    WriteSave("newer.kvnr", "new");
    std::filesystem::last_write_time(SavePath("newer.kvnr"), now - std::chrono::hours(1));
    SetPaused(false);
    m_Menu->Toggle(false);
    m_SaveWindow->Open();
    EXPECT_EQ(m_SaveWindow->GetRowNames(), (std::vector<std::string>{"newer", "older"}));
    EXPECT_EQ(m_SaveWindow->GetTypedName(), CCurrentGameState::Get().GetDate().ToFileNameText());

    const std::vector<CButton*> rows = RowButtons();
    ASSERT_EQ(rows.size(), 2u);
    m_SaveWindow->OnRowClicked(rows[1]);
    EXPECT_EQ(m_SaveWindow->GetTypedName(), "older");

    m_SaveWindow->SetTypedName("campaign");
    m_SaveWindow->OnSave();
    EXPECT_TRUE(Dialogs<COrvDialog>().empty());
    EXPECT_NE(ReadSave("campaign.kvnr").find("date"), std::string::npos);
    EXPECT_TRUE(IsShown(CInGameMenu::MAIN_PANEL));
    EXPECT_FALSE(IsShown(CInGameMenu::SAVE_WINDOW));
    EXPECT_TRUE(m_Shell->IsPaused()) << "the menu is still open";
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

// An existing name asks first: agreeing writes over the file, declining
// leaves it.
TEST_F(InGameMenuTest, AnExistingNameIsWrittenOverOnlyWhenAgreed)
{
    for (const bool agree : {false, true})
    {
        WriteSave("mine.kvnr", "kept");
        m_Menu->Toggle(false);
        m_SaveWindow->Open();
        m_SaveWindow->SetTypedName("mine");
        m_SaveWindow->OnSave();
        const std::vector<CConfirmSave*> asked = Dialogs<CConfirmSave>();
        ASSERT_EQ(asked.size(), 1u) << agree;
        EXPECT_EQ(asked[0]->GetFileName(), "mine.kvnr");
        EXPECT_EQ(Title(*asked[0]), "CONFIRMSAVETITLE");
        EXPECT_EQ(ReadSave("mine.kvnr"), "kept") << "nothing is written before the answer";
        if (agree)
            asked[0]->Agree();
        else
            asked[0]->Decline();
        m_Shell->UpdateHousekeeping();
        EXPECT_TRUE(Dialogs<CConfirmSave>().empty());
        EXPECT_EQ(ReadSave("mine.kvnr") == "kept", !agree) << agree;
        EXPECT_EQ(IsShown(CInGameMenu::MAIN_PANEL), agree) << agree;
        m_Menu->ReturnToMainPanel();
        m_Menu->CloseLevel(false);
        EXPECT_FALSE(m_Menu->IsOpen());
    }
}

// A save that fails is logged to the error log and told on the screen, and
// the save window stays for another try; a name that cannot be a file is
// refused with its own notice and writes nothing.
TEST_F(InGameMenuTest, SavesThatDoNotHappenAreToldAndKeepTheSaveWindow)
{
    // A file in the place of the save folder: nothing can be written in it.
    std::ofstream(m_User / "save games") << "in the way";
    m_Menu->Toggle(false);
    m_SaveWindow->Open();
    m_SaveWindow->SetTypedName("blocked");
    m_SaveWindow->OnSave();
    std::vector<CSaveNotice*> notices = Dialogs<CSaveNotice>();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(Title(*notices[0]), CSaveNotice::FAILED);
    ASSERT_FALSE(ErrorLines().empty());
    EXPECT_NE(ErrorLines().back().find("Failed to write save file save games/blocked.kvnr"), std::string::npos)
        << ErrorLines().back();
    EXPECT_TRUE(IsShown(CInGameMenu::SAVE_WINDOW));
    EXPECT_FALSE(m_Shell->SaveGameTo("save games/blocked.kvnr"));

    std::filesystem::remove(m_User / "save games");
    // The staged setup's records are in no save: none is written while it runs.
    CStagedSetupManager::GetInstance().SetActive(true);
    EXPECT_FALSE(m_Shell->SaveGameTo("save games/staged.kvnr"));
    CStagedSetupManager::GetInstance().Reset();
    EXPECT_FALSE(std::filesystem::exists(m_User / "save games" / "staged.kvnr"));
    EXPECT_NE(ErrorLines().back().find("while the staged setup runs"), std::string::npos) << ErrorLines().back();
    // Each notice says why (the texts are the keys here); an empty name is
    // no error.
    const struct
    {
        const char* name;
        const char* title;
        std::size_t errors;
    } refused[] = {
        {"../outside", CSaveNotice::NAME_CHARACTER, 1},
        {".kvnr", CSaveNotice::NAME_REFUSED, 1},
        {"why?", CSaveNotice::NAME_UNKNOWN_CHARACTER, 1},
        {"", CSaveNotice::NAME_EMPTY, 0},
    };
    for (const auto& c : refused)
    {
        m_Log.clear();
        const std::size_t before = Dialogs<CSaveNotice>().size();
        m_SaveWindow->SetTypedName(c.name);
        m_SaveWindow->OnSave();
        notices = Dialogs<CSaveNotice>();
        ASSERT_EQ(notices.size(), before + 1) << c.name;
        EXPECT_EQ(Title(*notices.back()), c.title) << c.name;
        EXPECT_EQ(ErrorLines().size(), c.errors) << c.name;
        EXPECT_TRUE(IsShown(CInGameMenu::SAVE_WINDOW)) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(m_User / "outside.kvnr"));
    EXPECT_FALSE(std::filesystem::exists(m_User / "save games"));
}

// The name box takes no more than a saved game's name may hold and its width
// shows; typing past that is told once while the notice stands, and a long
// name put in by the window is not the player's typing.
// Apply without a restart leads back to the game: the settings screen and
// the menu close. A new multisampling level leaves the menu open behind the
// restart dialog.
TEST_F(InGameMenuTest, SettingsApplyLeadsBackToTheGameUnlessARestartIsNeeded)
{
    CGraphicsSettings& graphics = CSettings::GetInstance().GetGraphics();
    const int samples = graphics.GetMultiSampling();
    CGraphicsSettings::ResetMultiSampleTable();
    m_Shell->BuildSmallWindows();
    CIngameSettingsScreen* settings = m_Shell->GetSettingsScreen();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->GetWindow(), nullptr);
    EXPECT_FALSE(m_Shell->IsSettingsScreenOpen()) << "built hidden";

    m_Shell->ToggleMenu(false);
    m_Shell->OpenSettingsScreen();
    ASSERT_TRUE(m_Shell->IsSettingsScreenOpen());
    settings->Apply();
    EXPECT_FALSE(m_Shell->IsSettingsScreenOpen());
    EXPECT_FALSE(m_Shell->IsMenuOpen());
    EXPECT_TRUE(Dialogs<COrvDialog>().empty());

    CGraphicsSettings::GetMultiSampleTable()[0] = {2, true, 0};
    m_Shell->ToggleMenu(false);
    m_Shell->OpenSettingsScreen();
    settings->StepMultisample(1);
    settings->Apply();
    EXPECT_FALSE(m_Shell->IsSettingsScreenOpen());
    EXPECT_TRUE(m_Shell->IsMenuOpen()) << "behind the restart dialog";
    ASSERT_EQ(Dialogs<COrvDialog>().size(), 1u);
    EXPECT_EQ(graphics.GetMultiSampling(), 2);

    graphics.SetMultiSampling(samples);
    CGraphicsSettings::ResetMultiSampleTable();
}

// The notice of machines out of step, as the game asks for it: a dialog the
// shell keeps until the player closes it.
TEST_F(InGameMenuTest, AnInformationDialogIsBuiltFromItsTypeAndKeptUntilClosed)
{
    m_Shell->ShowInfoDialog("DefaultInfoDialog", "OOS_TITLE", "OOS_DESC");
    ASSERT_EQ(Dialogs<COrvDialog>().size(), 1u);
    COrvDialog& dialog = *Dialogs<COrvDialog>().front();
    EXPECT_EQ(Title(dialog), GetLocalisedText("OOS_TITLE"));
    EXPECT_TRUE(dialog.GetWindow()->IsVisible());

    m_Shell->Update(true);
    ASSERT_EQ(Dialogs<COrvDialog>().size(), 1u) << "open until answered";
    dialog.Agree();
    m_Shell->Update(true);
    EXPECT_TRUE(Dialogs<COrvDialog>().empty());
}

TEST_F(InGameMenuTest, TypingPastTheFullNameBoxIsToldOnce)
{
    m_Menu->Toggle(false);
    m_SaveWindow->Open();
    CEditBox* box = m_Window->FindWindow(CInGameMenu::SAVE_WINDOW)->FindEditBox("game_name");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetMaxLength(), static_cast<int>(MAX_SAVE_NAME_LENGTH));
    m_SaveWindow->SetTypedName(std::string(MAX_SAVE_NAME_LENGTH + 20, 'x'));
    EXPECT_TRUE(Dialogs<CSaveNotice>().empty());

    m_SaveWindow->SetTypedName("");
    std::size_t full = 0;
    for (std::size_t typed = 0; typed < MAX_SAVE_NAME_LENGTH + 20; ++typed)
    {
        box->HandleKey('x', CTextBuffer::MESSAGE_CHARACTER);
        if (full == 0 && !Dialogs<CSaveNotice>().empty())
            full = m_SaveWindow->GetTypedName().size();
    }
    const std::string name = m_SaveWindow->GetTypedName();
    EXPECT_LE(name.size(), MAX_SAVE_NAME_LENGTH);
    EXPECT_EQ(full, name.size()) << "the notice came with the first key the box did not take";
    const std::vector<CSaveNotice*> notices = Dialogs<CSaveNotice>();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(Title(*notices[0]), CSaveNotice::NAME_TOO_LONG);

    // What the box holds is a name that saves.
    notices[0]->Decline();
    m_Shell->UpdateHousekeeping();
    m_SaveWindow->OnSave();
    EXPECT_TRUE(std::filesystem::exists(SavePath(name + ".kvnr")));
}

// The disband question goes unanswered as soon as one more unit is selected.
TEST_F(InGameMenuTest, OneMoreSelectedUnitRemovesTheDisbandDialog)
{
    CTestArmy first;
    CTestArmy second;
    m_Shell->AddToSelection(first);
    auto* dialog = new CConfirmDisbandAll(*m_Shell, *m_Gui);
    m_Shell->AddUpdateable(dialog);
    EXPECT_EQ(dialog->GetSelectionCount(), 1);
    EXPECT_EQ(Title(*dialog), "DISBAND_ALL_TITLE");
    m_Shell->UpdateHousekeeping();
    ASSERT_EQ(Dialogs<CConfirmDisbandAll>().size(), 1u);
    m_Shell->AddToSelection(second);
    m_Shell->UpdateHousekeeping();
    EXPECT_TRUE(Dialogs<CConfirmDisbandAll>().empty());
    EXPECT_EQ(m_Shell->GetSelectionCount(), 2);
    m_Shell->RemoveAllFromSelection();
}

// The faction with the most fulfilled conditions leads, the later of two tied
// ones; its players read the victory title, everyone else the defeat.
TEST(ConfirmVictoryConditionResign, TheLaterOfTiedFactionsLeadsAndTheTitleFollowsThePlayer)
{
    CFaction allies(nullptr);
    CFaction axis(nullptr);
    CFaction comintern(nullptr);
    const std::vector<CFaction*> factions = {&allies, &axis, &comintern};
    const auto leading = [&factions](std::map<const CFaction*, int> counts) {
        return CConfirmVictoryConditionResign::FindLeadingFaction(
            factions, [&counts](const CFaction& faction) { return counts[&faction]; });
    };
    EXPECT_EQ(leading({{&allies, 2}, {&axis, 2}, {&comintern, 1}}), &axis);
    EXPECT_EQ(leading({{&allies, 3}, {&axis, 2}, {&comintern, 1}}), &allies);
    EXPECT_EQ(leading({}), &comintern);
    EXPECT_EQ(CConfirmVictoryConditionResign::FindLeadingFaction({}, [](const CFaction&) { return 1; }), nullptr);

    using C = CConfirmVictoryConditionResign;
    EXPECT_STREQ(C::GetTitleKey(axis, &axis), C::VICTORY_TITLE);
    EXPECT_STREQ(C::GetTitleKey(axis, &allies), C::DEFEAT_TITLE);
    EXPECT_STREQ(C::GetTitleKey(axis, nullptr), C::DEFEAT_TITLE);
}
} // namespace
