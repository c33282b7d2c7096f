// Message popups and the message settings window in real windows: the
// standard layout of a small interface file (lines stacked without gaps for
// empty ones, the combat details, the buttons at the frame's foot, the white
// codes, the shields), the buttons and their callback, the cascade and the
// screen's edges, the election's chart and position lists, and the settings
// window's OK and Cancel; and golden frames of the generated world's default,
// combat and election popups. Needs a display (the CTest entry runs it under
// Xvfb with Mesa's software renderer) and skips without one.
// KORVANE_SCREENSHOT_DIR gets the frames; with KORVANE_WRITE_GOLDEN set the
// golden pictures are written anew.

#include "application/message_dialog.h"
#include "application/message_setting_window.h"
#include "application/orv_gui.h"
#include "application/orv_idler.h"
#include "commands/command_registry.h"
#include "graphics/device/device.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "gui/check_box.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/pie_chart.h"
#include "gui/sprite_button.h"
#include "institutions/government_position.h"
#include "institutions/ideology_data.h"
#include "institutions/minister.h"
#include "institutions/minister_type.h"
#include "mapobjects/orv_graphics.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "persistence/persistent.h"
#include "screens/minister_item.h"
#include "source/diplomacy/diplomacy_fixture.h"
#include "support/golden_frame.h"
#include "support/local_session.h"
#include "support/pushed_mouse.h"
#include "support/read_file.h"
#include "support/shown_text_layout.h"
#include "worldgen/country_writer.h"
#include "worldgen/flag_writer.h"
#include "worldgen/font_writer.h"
#include "worldgen/graphics_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/message_popup_writer.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The frame window, the graphics settings and the GUI's screen size take these same two numbers,
// and the expected positions follow from them: a popup type's position counts from the middle,
// (512, 384), and a window 300 wide can start no further right than 1024 - 300 = 724.
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
// The small interface's position types: the buttons' foot, the line
// distances.
constexpr int BOTTOM_Y = 30;
// Although it is the x of "popup_textline_dist", the layout spends it on height: the frame's foot
// lies BOTTOM_Y + DISTANCE_X = 37 pixels below the last text.
constexpr int DISTANCE_X = 7;
constexpr int DISTANCE_Y = 5;
constexpr int SECOND_DISTANCE_Y = 11;
// Must not exceed the six keys LoadPositions has names for.
constexpr int ELECTION_POSITIONS = 6;

// Line i starts at (10 + i, 40 + i), so no two lines share a place before the layout moves them.
// The standard layout test leans on this: an empty third line must still stand at y = 43.
std::string Lines()
{
    std::string text;
    for (int i = 1; i <= 6; ++i)
        text += "    textBoxType = { name = \"Line" + std::to_string(i) +
                "\" font = \"vic_18\" text = \"GUI_DEFAULT_TEXT\" position = { x = " + std::to_string(10 + i) +
                " y = " + std::to_string(40 + i) + " } maxWidth = 280 fixedsize = no }\n";
    return text;
}

// The type puts the three buttons at y = 150, a height that the layout tests expect to be
// replaced. The popups and the election window share this text, so a changed name or place here
// reaches all of them.
std::string Buttons()
{
    return "    guiButtonType = { name = \"CenterOK\" spriteType = \"GFX_startup_button\" buttonFont = \"vic_18\" "
           "buttonText = \"GUI_DEFAULT_TEXT\" position = { x = 102 y = 150 } }\n"
           "    guiButtonType = { name = \"AgreeButton\" spriteType = \"GFX_startup_button\" buttonFont = \"vic_18\" "
           "buttonText = \"GUI_DEFAULT_TEXT\" position = { x = 20 y = 150 } }\n"
           "    guiButtonType = { name = \"DeclineButton\" spriteType = \"GFX_startup_button\" buttonFont = "
           "\"vic_18\" buttonText = \"GUI_DEFAULT_TEXT\" position = { x = 184 y = 150 } }\n";
}

// Writes one window type with the name and the position given. "background" names the "frame"
// button, which thereby becomes the window's background, and more is placed inside the closing
// brace, so it must hold whole elements. The 200 in the size is no expectation: the layout sets
// the height anew.
std::string Popup(const std::string& name, int x, int y, const std::string& more)
{
    return "orvdialogtype = {\n    name = \"" + name + "\"\n    position = { x = " + std::to_string(x) +
           " y = " + std::to_string(y) +
           " }\n    size = { x = 300 y = 200 }\n    background = \"frame\"\n"
           "    guiButtonType = { name = \"frame\" spriteType = \"GFX_popup_frame\" }\n"
           "    textBoxType = { name = \"Header\" font = \"vic_18\" text = \"GUI_DEFAULT_TEXT\" "
           "position = { x = 40 y = 8 } maxWidth = 220 maxHeight = 30 fixedsize = no }\n" +
           Lines() + Buttons() +
           "    shieldtype = { name = \"LeftShield\" spriteType = \"GFX_masked_shield\" position = { x = 4 y = 4 } }\n"
           "    shieldtype = { name = \"RightShield\" spriteType = \"GFX_masked_shield\" position = { x = 256 y = 4 } "
           "}\n" +
           more + "}\n";
}

// The four detail boxes share y = 120 and the divider has y = 90, so their order down the window
// can come from the layout alone. The name decides the column: a "left" box stands at x = 12, the
// others at x = 150.
std::string CombatDetails()
{
    std::string text = "    iconType = { name = \"combatstart_divider\" spriteType = \"GFX_popup_divider\" "
                       "position = { x = 12 y = 90 } }\n";
    for (const char* name : {"Line_left_1", "Line_right_1", "Line_left_2", "Line_right_2"})
        text += std::string("    textBoxType = { name = \"") + name +
                "\" font = \"vic_18\" text = \"GUI_DEFAULT_TEXT\" position = { x = " +
                (std::string(name).find("left") != std::string::npos ? "12" : "150") +
                " y = 120 } maxWidth = 130 fixedsize = no }\n";
    return text;
}

// The small interface the layouts are measured on: the three popups, one
// more standing near the screen's right and bottom edges, the settings
// window and the position row.
std::string LayoutInterface()
{
    // The pieces sit in one guiTypes block, whose closing brace is the last line. "EdgePopup" at
    // (340, 300) starts at 512 + 340 = 852 on the screen and would end at 1152, past the width of
    // 1024, which is what the edge check needs. The election window has neither numbered lines nor
    // shields, so its layout starts from nothing.
    return "guiTypes = {\n"
           "positionType = { name = \"popup_bottom_button_pos\" position = { x = 0 y = " +
           std::to_string(BOTTOM_Y) +
           " } }\n"
           "positionType = { name = \"popup_textline_dist\" position = { x = " +
           std::to_string(DISTANCE_X) + " y = " + std::to_string(DISTANCE_Y) +
           " } }\n"
           "positionType = { name = \"popup_textline_dist_two\" position = { x = 0 y = " +
           std::to_string(SECOND_DISTANCE_Y) + " } }\n" + Popup("DefaultPopup", -150, -100, "") +
           Popup("CombatStartPopup", -150, -100, CombatDetails()) + Popup("EdgePopup", 340, 300, "") +
           "orvdialogtype = {\n"
           "    name = \"ElectionResultPopup\"\n"
           "    position = { x = -200 y = -150 }\n"
           "    size = { x = 400 y = 300 }\n"
           "    background = \"frame\"\n"
           "    guiButtonType = { name = \"frame\" spriteType = \"GFX_popup_frame\" }\n"
           "    textBoxType = { name = \"Title\" font = \"vic_18\" text = \"GUI_DEFAULT_TEXT\" position = { x = 40 y = "
           "8 } maxWidth = 300 maxHeight = 30 fixedsize = no }\n"
           "    textBoxType = { name = \"Description\" font = \"vic_18\" text = \"GUI_DEFAULT_TEXT\" position = { x "
           "= 20 y = 40 } maxWidth = 360 maxHeight = 40 fixedsize = no }\n"
           "    iconType = { name = \"result_chart\" spriteType = \"GFX_election_pie\" position = { x = 20 y = 100 } "
           "}\n"
           "    listBoxType = { name = \"minister_list1\" position = { x = 160 y = 90 } size = { x = 220 y = 80 } }\n"
           "    listBoxType = { name = \"minister_list2\" position = { x = 160 y = 180 } size = { x = 220 y = 80 } }\n" +
           Buttons() +
           "}\n"
           "orvdialogtype = {\n"
           "    name = \"MessageSettingWindow\"\n"
           "    position = { x = -100 y = -80 }\n"
           "    size = { x = 200 y = 160 }\n"
           "    background = \"frame\"\n"
           "    guiButtonType = { name = \"frame\" spriteType = \"GFX_popup_frame\" }\n"
           "    textBoxType = { name = \"title_text\" font = \"vic_18\" text = \"GUI_DEFAULT_TEXT\" position = { x = "
           "10 y = 8 } maxWidth = 180 maxHeight = 30 fixedsize = no }\n"
           "    checkboxType = { name = \"log_button\" spriteType = \"GFX_checkbox\" position = { x = 20 y = 40 } }\n"
           "    checkboxType = { name = \"popup_button\" spriteType = \"GFX_checkbox\" position = { x = 20 y = 64 } }\n"
           "    checkboxType = { name = \"onmap_button\" spriteType = \"GFX_checkbox\" position = { x = 20 y = 88 } }\n"
           "    checkboxType = { name = \"pause_button\" spriteType = \"GFX_checkbox\" position = { x = 20 y = 112 } "
           "}\n"
           "    guiButtonType = { name = \"ok_button\" spriteType = \"GFX_startup_button\" buttonFont = \"vic_18\" "
           "buttonText = \"GUI_OK\" position = { x = 4 y = 130 } }\n"
           "    guiButtonType = { name = \"cancel_button\" spriteType = \"GFX_startup_button\" buttonFont = "
           "\"vic_18\" buttonText = \"GUI_CLOSE\" position = { x = 100 y = 130 } }\n"
           "}\n"
           "windowType = {\n"
           "    name = \"minister_entry2\"\n"
           "    size = { x = 200 y = 20 }\n"
           "    instantTextBoxType = { name = \"title\" font = \"vic_18\" text = \"GUI_DEFAULT_TEXT\" position = { x = 2 "
           "y = 2 } maxWidth = 100 maxHeight = 18 }\n"
           "    instantTextBoxType = { name = \"name\" font = \"vic_18\" text = \"GUI_DEFAULT_TEXT\" position = { x = 104 "
           "y = 2 } maxWidth = 96 maxHeight = 18 }\n"
           "    instantTextBoxType = { name = \"personality\" font = \"vic_18\" text = \"GUI_DEFAULT_TEXT\" "
           "position = { x = 200 y = 2 } maxWidth = 60 maxHeight = 18 }\n"
           "    iconType = { name = \"legend_color\" spriteType = \"GFX_minister_legend\" position = { x = 0 y = 4 } }\n"
           "}\n"
           "}\n";
}

// Each country gets a tag and two colours, from which BuildFlagFiles makes the flag pictures. The
// tags must agree with the list SetUp hands to the flag texture map.
std::vector<SWorldCountry> FlagCountries()
{
    std::vector<SWorldCountry> countries;
    const char* tags[] = {"GER", "ENG", "SOV", "FRA", "ITA"};
    // Paired with the tags by index, the first colour and then the second; the loop's 5 has to
    // match the length of both arrays.
    const std::uint32_t colours[][2] = {
        {0x202020, 0xC02020}, {0xC02020, 0xF0F0F0}, {0xB01010, 0xE0C020}, {0x2040C0, 0xF0F0F0}, {0x20A040, 0xF0F0F0}};
    for (int i = 0; i < 5; ++i)
    {
        SWorldCountry country;
        country.m_Tag = tags[i];
        country.m_Colour = colours[i][0];
        country.m_Colour2 = colours[i][1];
        countries.push_back(country);
    }
    return countries;
}

// The generated interface, fonts, shields, the countries' flags and the
// popups', with the small interface file beside them.
std::vector<SGeneratedFile> InterfaceFiles()
{
    std::vector<SGeneratedFile> files = BuildInterfaceFiles();
    // The writers are held as function pointers in one braced list, which compiles only while they
    // share a signature. The files are moved out of the returned lists, as their contents are not
    // needed there again.
    for (auto* more : {&BuildFontFiles, &BuildShieldFiles, &BuildMessagePopupFiles})
        for (SGeneratedFile& file : more())
            files.push_back(std::move(file));
    for (SGeneratedFile& file : BuildFlagFiles(FlagCountries()))
        files.push_back(std::move(file));
    // A generated file carries its contents as bytes, so the effect's text, and the layout's
    // below, is copied into a byte vector.
    const std::string effect = BuildButtonStateEffect();
    files.push_back({BUTTON_EFFECT_PATH, std::vector<std::uint8_t>(effect.begin(), effect.end())});
    const std::string layout = LayoutInterface();
    // SetUp passes this very path to UseInterface, so the two must be changed together.
    files.push_back({"interface/popup_layout.gui", std::vector<std::uint8_t>(layout.begin(), layout.end())});
    return files;
}

// A mouse at a position the test sets, with the buttons it holds down.
class CPopupMouse : public CNullMouse
{
public:
    SMousePoint GetPosition() const override { return m_Position; }
    bool IsLeftDown() const override { return m_Left; }
    bool IsRightDown() const override { return m_Right; }

    // In the window's pixels. Frame gives the position to the graphics and the mouse itself to the
    // GUI, so setting it here moves the pointer for both from the next frame on.
    SMousePoint m_Position;
    bool m_Left = false;
    bool m_Right = false;
};

// The shell the popups live in: it opens them as the in-game shell does,
// plays the player "Anna" of GER and records its pauses and its menu's
// rebuilds.
class CPopupShell : public COrvIdler
{
public:
    // Keeps a reference to the GUI, so the shell has to go before the GUI does; UseInterface and
    // TearDown both keep to that order.
    explicit CPopupShell(CGui& gui) : m_Gui(gui) {}
    // Answers whether a popup opened. The popup is held by a unique_ptr until its window is known
    // to exist: without a window it is destroyed here and the shell's list stays untouched,
    // otherwise the list takes it over.
    bool ShowMessagePopup(const CMessage& message, const char* window,
                          std::function<bool(CMessage&)> callback) override
    {
        auto popup = std::make_unique<CMessageDialog>(message, this, m_Gui, std::move(callback), window);
        if (popup->GetWindow() == nullptr)
            return false;
        AddUpdateable(popup.release());
        return true;
    }
    // Nothing is halted; the name alone is noted, so a test can tell both that a pause was asked
    // for and for whom.
    void PauseWithText(bool, const std::string& player) override { m_Pauses.push_back(player); }
    void RebuildMessageSettingsMenu() override { ++m_Rebuilds; }
    // Looked up by name at each call instead of being stored, so the answer follows the country
    // database in use.
    CCountryTag GetPlayerTag() const override { return CCountryDataBase::GetInstance().GetTag("GER"); }

    // Collects the updateables that are a T, in the list's order; the cast gives null for others
    // and they are passed over. The pointers are borrowed and hold only as long as the shell keeps
    // the objects, so callers ask again after a click that may have closed something.
    template <class T>
    std::vector<T*> Find() const
    {
        std::vector<T*> found;
        for (const SUpdateableNode& node : GetUpdateables())
            if (auto* updateable = dynamic_cast<T*>(node.m_Updateable))
                found.push_back(updateable);
        return found;
    }

    // One entry for each pause asked for, in order; an empty list means that no message has paused
    // the game.
    std::vector<std::string> m_Pauses;
    int m_Rebuilds = 0;

private:
    CGui& m_Gui;
};

// What a callback saw.
struct SAnswers
{
    int m_Calls = 0;
    // Starts true, and Open also sets the message's flag to true, so a false here can come only
    // from a callback that ran and was handed a message with the flag cleared.
    bool m_SawDeclined = true;
    // The callback's answer: true leaves the popup open, false lets it close.
    bool m_KeepOpen = true;

    // The returned function captures this object's address, so the SAnswers must outlive every
    // popup that may still call it.
    FMessageCallback Callback()
    {
        return [this](CMessage& message) {
            ++m_Calls;
            m_SawDeclined = message.IsDeclined();
            return m_KeepOpen;
        };
    }
};

// Brings up a real window, the mounted generated files, a local session, the graphics, and a GUI
// with its shell, in that order. Tests open popups with Open or Show, drive them with Click, and
// look at what the shell holds afterwards. A test may swap the interface with UseInterface, which
// lets go of whatever was open.
class MessagePopupWindow : public diplomacy_test::CDiplomacyTest
{
protected:
    void SetUp() override
    {
        // Made first, because without a display the test is skipped here, before anything that
        // would need undoing is set up.
        m_Window = std::make_unique<golden_frame::CFrameWindow>("message popups", SCREEN_WIDTH, SCREEN_HEIGHT);
        if (!m_Window->IsMade())
            GTEST_SKIP() << "No window can be made here: " << m_Window->GetReason();
        // The files are mounted before the base fixture and the graphics are set up, as the sprite
        // types, flags and interface are read from them later in this method.
        m_Files = std::make_unique<golden_frame::CMountedFiles>("message_popup_window", InterfaceFiles());
        m_Files->MountWriteFolder();
        CDiplomacyTest::SetUp();
        // Set once the base fixture stands. GoogleTest calls TearDown even after a skip in SetUp,
        // and this flag tells it whether there is anything to take down.
        m_SetUp = true;
        // Two types that differ in the option flag: "TEST" gives the popup with one button,
        // "OPTION_TEST" the one with a choice. Neither sets onmap or pausepopup, which the
        // settings test expects to find unticked.
        CMessageHandler::GetInstance().ReadMessageTypes(
            Reader("TEST = { popup = yes } OPTION_TEST = { popup = yes option = yes }"));
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        RegisterCommandPrototypes();
        m_Session = MakeLocalSession();
        // "Anna" is entered under the session's own machine id and GER becomes the local country,
        // so a message shown for GER concerns her; the pause test looks for her name.
        State().AddHumanPlayer(CHumanPlayer("Anna", m_Session->GetMachineId(), false));
        State().SetLocalTag(Tag("GER"));

        m_Graphics = std::make_unique<COrvGraphics>(m_Window->GetSdlWindow(), m_Settings);
        ASSERT_TRUE(m_Graphics->HasDevice());
        // All the type files are read before LoadAllTypes runs over them; a file read later than
        // that would not be part of this load.
        for (const char* path : {CORE_GFX_PATH, FONTS_GFX_PATH, SHIELDS_GFX_PATH, MESSAGE_POPUP_GFX_PATH})
            ASSERT_TRUE(m_Graphics->GetTypes().ReadFile(path)) << path;
        m_Graphics->GetTypes().LoadAllTypes();
        m_Graphics->GetFlagTextureMap().Load({"---", "GER", "ENG", "SOV", "FRA", "ITA"},
                                             CFlagTextureMap::MakePaths("gfx/flags"), m_Graphics->GetDevice(),
                                             nullptr);
        // An ASSERT inside a helper leaves the helper alone, so the wrapper is needed to stop
        // SetUp when the interface cannot be read.
        ASSERT_NO_FATAL_FAILURE(UseInterface("interface/popup_layout.gui"));
    }

    void TearDown() override
    {
        if (!m_SetUp)
            return;
        // The order runs against that of SetUp. The shell and its popups refer to the GUI, the GUI
        // was built over the graphics, and the graphics over the window, so each goes before what
        // it stands on.
        UseNoShell();
        m_Gui.reset();
        m_Graphics.reset();
        m_Session.reset();
        CDiplomacyTest::TearDown();
        m_Files.reset();
        m_Window.reset();
    }

    std::vector<SLocalisationRow> GetTexts() const override
    {
        // The header has two white codes and the first line three, which lets the layout test tell
        // "the first alone" from "every one". A text of "*" stands for an empty line: TEST_3 comes
        // out as "" and takes up no room between the second and the fourth line.
        return {{"TEST_HEADER", "Header \xA7Wone\xA7W two"},
                {"TEST_1", "First at $PLACE$, \xA7Wa\xA7W and \xA7Wb"},
                {"TEST_2", "Second line"},
                {"TEST_3", "*"},
                {"TEST_4", "Fourth line"},
                {"TEST_5", "*"},
                {"TEST_6", "*"},
                {"TEST_BTN1", "Close"},
                {"TEST_SETUP", "Test messages"},
                {"OPTION_TEST_HEADER", "A choice"},
                {"OPTION_TEST_1", "Will you?"},
                {"OPTION_TEST_BTN2", "Yes"},
                {"OPTION_TEST_BTN3", "Go there"},
                {"ATTACKUS_HEADER", "We are attacked"},
                {"ATTACKUS_1", "$ATTACKER$ attacks us in $PLACE$."},
                {"ATTACKUS_2", "*"},
                {"ATTACKUS_3", "*"},
                {"ATTACKUS_4", "*"},
                {"ATTACKUS_5", "*"},
                {"ATTACKUS_6", "*"},
                {"ATTACKUS_BTN1", "OK"},
                {"ELECTIONRESULTS_HEADER", "Election results"},
                {"ELECTIONRESULTS_1", "The $PARTY$ have won."},
                {"ELECTIONRESULTS_BTN1", "OK"},
                {"BERLIN", "Berlin"},
                {"LIBERALS", "Liberals"},
                {"head_of_state", "Head of state"},
                {"head_of_government", "Head of government"},
                {"foreign_minister", "Foreign minister"},
                {"armament_minister", "Armament"},
                {"minister_of_security", "Security"},
                {"minister_of_intelligence", "Intelligence"},
                {"silent_workhorse", "Workhorse"},
                {"GUI_OK", "OK"},
                {"GUI_CLOSE", "Cancel"}};
    }

    // Six government positions before the countries, so that their tables
    // hold a minister for each.
    // The ideologies again with their colours.
    void LoadDefinitions() override
    {
        // The database is dropped before loading so that these definitions replace the base
        // fixture's and do not add to them. The election test counts on exactly three entries: the
        // null one, liberal and nazi.
        CIdeologyDataBase::SetInstance(nullptr);
        CIdeologyDataBase::GetInstance().Load(
            Reader("democracy = { faction = { tag = allies } liberal = { color = { 60 120 220 } } }\n"
                   "fascism = { faction = { tag = axis } nazi = { color = { 120 110 90 } } }\n"));
        LoadPositions(ELECTION_POSITIONS);
        CMinisterTypeDataBase::GetInstance().Load(Reader("silent_workhorse = { }"));
    }
    // Replaces the position database by the first count keys, with count from 0 to 6. The loaded
    // positions are numbered from 1 in this order, so "head_of_state" is 1 and "foreign_minister"
    // is 3.
    static void LoadPositions(int count)
    {
        const char* keys[] = {"head_of_state", "head_of_government", "foreign_minister", "armament_minister",
                              "minister_of_security", "minister_of_intelligence"};
        std::string text;
        for (int i = 0; i < count; ++i)
            text += std::string(keys[i]) + " = { }\n";
        CGovernmentPositionDataBase::SetInstance(nullptr);
        CGovernmentPositionDataBase::GetInstance().Load(Reader(text));
    }

    // A GUI of the core interface and the file, and a shell over it
    // installed as the in-game shell; what was open goes.
    void UseInterface(const char* file)
    {
        // The old shell must go first, since it and its popups refer to the GUI that the next line
        // replaces.
        UseNoShell();
        m_Gui = std::make_unique<COrvGui>(m_Graphics.get());
        m_Gui->SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        for (const char* path : {CORE_GUI_PATH, file})
            ASSERT_TRUE(ReadPersistentFile(path, *m_Gui)) << path;
        // Runs after both files are in, so that types from the core interface and from the given
        // file are resolved together.
        m_Gui->ResolveTypes();
        m_Popups = std::make_unique<CPopupShell>(*m_Gui);
        m_Popups->SetSession(m_Session.get());
        // The shell is installed in two places, as the current idler and as the state's in-game
        // idler; UseNoShell has to undo both.
        COrvIdler::SetCurrent(m_Popups.get());
        State().SetInGameIdler(m_Popups.get());
    }
    void UseNoShell()
    {
        // Makes a second call, or one before the first shell exists, do nothing, which SetUp's
        // first UseInterface relies on.
        if (!m_Popups)
            return;
        // Both ways to the shell are cut before it is destroyed, so neither is left pointing at
        // it; the state gets the base fixture's shell back.
        State().SetInGameIdler(&m_Shell);
        COrvIdler::SetCurrent(nullptr);
        // The updateables go as the in-game shell's go when the game is left.
        m_Popups->Leave();
        m_Popups.reset();
    }

    // Gives the handler's own type, not a copy, so a flag set through it holds for later messages
    // too; tests that switch one on for a message switch it off again. The name must be one the
    // handler knows, as the pointer is dereferenced without a check.
    static CMessageType& Type(const char* name) { return *CMessageHandler::GetInstance().GetMessageType(name); }

    // The popup of the type for the message, made as the shell makes it.
    CMessageDialog* Open(const char* type, CMessage::CTextValues values = {{"PLACE", "BERLIN"}},
                         const CCountryTag& country = CCountryTag(), const CCountryTag& second = CCountryTag(),
                         FMessageCallback callback = {}, const char* window = "DefaultPopup",
                         CMessage::CPayload payload = {})
    {
        CMessage message(&Type(type), std::move(values), nullptr, {}, std::move(payload), country, second);
        // Set so that a callback which later finds the flag cleared proves that the button cleared
        // it.
        message.SetDeclined(true);
        auto* popup = new CMessageDialog(message, m_Popups.get(), *m_Gui, std::move(callback), window);
        m_Popups->AddUpdateable(popup);
        return popup;
    }
    // The message shown as the game shows it, with the shell's owner and callback.
    void Show(const char* type)
    {
        // Takes the game's own path through the handler, so the type's flags decide whether a
        // window opens and whether the game pauses. The message names GER, the local country,
        // first and ENG second.
        CMessageHandler& handler = CMessageHandler::GetInstance();
        ShowMessage<CMessageHandler>(
            handler, &handler, nullptr,
            CMessage(&Type(type), {{"PLACE", "BERLIN"}}, nullptr, {}, {}, Tag("GER"), Tag("ENG")));
        for (int i = 0; i < 3; ++i)
            m_Session->Update();
    }

    // One frame: the pointer, the drawing and the GUI's dispatch of the
    // events; then the shell's updateables.
    void Frame(std::vector<SInputEvent> events = {})
    {
        // The pointer is handed over before the drawing and the GUI's dispatch comes after it, so
        // the events meet the elements as this frame drew them. The shell is updated last; a popup
        // closed by an event of this frame can then leave the list.
        m_Graphics->ProcessMouse(static_cast<float>(m_Mouse.m_Position.m_X),
                                 static_cast<float>(m_Mouse.m_Position.m_Y));
        CDevice& device = *m_Graphics->GetDevice();
        device.BeginScene();
        device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF202838, 1.0f, 0);
        m_Graphics->RenderGui();
        device.EndScene();
        m_Gui->DispatchInput(&m_Mouse, nullptr, events);
        m_Popups->Update(true);
    }
    // A point of the button or box where the pointer reaches it, once drawn.
    SGuiPoint PointOn(const CGuiObject* element)
    {
        // The search needs a drawn picture of the element, hence the frame first. An x of 0 means
        // that the pointer reaches it nowhere, for example because something covers it; Click
        // treats that as a failure.
        Frame();
        return FindPointOnButton(*m_Graphics, element);
    }
    // A click of the mouse button on the element: moved there, pressed,
    // released, and a frame after.
    void Click(const CGuiObject* element, int button = INPUT_BUTTON_LEFT)
    {
        // Runs a whole click over several frames. After the release the element may be gone along
        // with its window, so nothing here touches it past this search, and callers should look
        // their windows up anew.
        const SGuiPoint at = PointOn(element);
        ASSERT_NE(at.m_X, 0) << "the pointer reaches " << (element != nullptr ? element->GetName() : "nothing");
        m_Mouse.m_Position = {at.m_X, at.m_Y};
        // A frame with the pointer already there but no button down, so the press below lands on
        // an element that the pointer has reached.
        Frame();
        // A reference to the mouse's own flag, so that the state the GUI can poll changes together
        // with the event it is sent. Any button other than the left counts as the right one.
        bool& held = button == INPUT_BUTTON_LEFT ? m_Mouse.m_Left : m_Mouse.m_Right;
        held = true;
        Frame({MakeMouseEvent(&m_Mouse, INPUT_ACTION_PRESSED, button)});
        held = false;
        Frame({MakeMouseEvent(&m_Mouse, INPUT_ACTION_RELEASED, button)});
        Frame();
    }

    // The height of what the box draws, not the limits its type sets. The stacking checks add
    // these up, so they hold for whatever height the font gives.
    static int HeightOf(const CGuiTextBox* box) { return box->GetDrawingObject()->GetSize().m_Height; }
    static int TopOf(const CGuiObject* element) { return element->GetLayoutPosition().m_Y; }
    // Turns a popup type's position into screen pixels: (-150, -100) becomes (512 - 150, 384 -
    // 100) = (362, 284). The casts are required, because braces do not allow an int to narrow to
    // 16 bits.
    static SGuiPoint TypeCorner(int x, int y)
    {
        return {static_cast<std::int16_t>(SCREEN_WIDTH / 2 + x), static_cast<std::int16_t>(SCREEN_HEIGHT / 2 + y)};
    }
    // Lies in the user folder of the mounted files, so whether it exists tells if a test has
    // written the message settings.
    std::filesystem::path CustomFile() const { return m_Files->GetUserFolder() / CMessageHandler::CUSTOM_FILE; }

    // The frame read back and the window's area with a border around it
    // compared with the golden picture.
    void CompareWithGolden(const CMessageDialog& popup, const std::string& name)
    {
        // Two ordinary frames first, so the popup has been drawn and updated before its picture is
        // taken.
        for (int i = 0; i < 2; ++i)
            Frame();
        std::vector<std::uint8_t> frame;
        int width = 0;
        int height = 0;
        CDevice& device = *m_Graphics->GetDevice();
        // The picture itself is drawn without dispatching input or updating the shell, so nothing
        // changes between this drawing and the reading back.
        device.BeginScene();
        device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER, 0xFF202838, 1.0f, 0);
        m_Graphics->RenderGui();
        device.EndScene();
        ASSERT_TRUE(device.ReadFrame(frame, width, height));
        constexpr int BORDER = 8;
        // The crop follows the popup's actual corner, so the cascade's offset does not show in the
        // picture. A window of 300 by 200 gives an area of 316 by 216 with the border.
        const SGuiPoint corner = popup.GetPosition();
        const SGuiPoint size = popup.GetWindow()->GetSize();
        const int left = corner.m_X - BORDER;
        const int top = corner.m_Y - BORDER;
        const int areaWidth = size.m_X + 2 * BORDER;
        const int areaHeight = size.m_Y + 2 * BORDER;
        // Checked before cropping, since the area is cut from the frame by plain coordinates and
        // must lie wholly inside it.
        ASSERT_TRUE(left >= 0 && top >= 0 && left + areaWidth <= width && top + areaHeight <= height)
            << name << " lies on the screen";
        golden_frame::CompareWithGolden(KORVANE_POPUP_GOLDEN_DIR, name,
                                        golden_frame::Crop(frame, width, left, top, areaWidth, areaHeight), areaWidth,
                                        areaHeight, reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    }

    // Declared first and therefore destroyed last, so it spans the lives of the window and the
    // graphics. The members below are also in the order they are made in, which keeps the reverse
    // order of destruction right even where TearDown returned early.
    golden_frame::CMesaLeaksIgnored m_MesaDrawState;
    std::unique_ptr<golden_frame::CFrameWindow> m_Window;
    std::unique_ptr<golden_frame::CMountedFiles> m_Files;
    std::unique_ptr<CSession> m_Session;
    CGraphicsSettings m_Settings = golden_frame::WindowedSettings(SCREEN_WIDTH, SCREEN_HEIGHT);
    std::unique_ptr<COrvGraphics> m_Graphics;
    std::unique_ptr<COrvGui> m_Gui;
    std::unique_ptr<CPopupShell> m_Popups;
    CPopupMouse m_Mouse;
    bool m_SetUp = false;
};
} // namespace

// The standard layout of both window types: the header and the lines take
// the message's values, the header's first white code and every one of the
// lines' turned blue; the lines stack from the header's foot, the second at
// its own distance, an empty one left where it stood without a gap; the
// combat details and their divider come below them; the frame reaches down
// to the buttons' foot and the buttons stand on it.
TEST_F(MessagePopupWindow, TheStandardLayoutStacksTheTextAndPutsTheButtonsOnTheFramesFoot)
{
    // The same message type goes through both windows, so the lines must come out alike; the
    // combat case only adds the four detail values.
    const struct
    {
        const char* m_Window;
        const char* m_Type;
        CMessage::CTextValues m_Values;
    } cases[] = {
        {"DefaultPopup", "TEST", {{"PLACE", "BERLIN"}}},
        {"CombatStartPopup", "TEST",
         {{"PLACE", "BERLIN"}, {"ATTDETAIL", "\xA7Wthree\xA7W divisions"}, {"DEFDETAIL", "two"},
          {"ATTTOTAL", "30000 men"}, {"DEFTOTAL", "\xA7W" "20000 men"}}},
    };
    for (const auto& c : cases)
    {
        CMessageDialog* popup = Open(c.m_Type, c.m_Values, CCountryTag(), CCountryTag(), {}, c.m_Window);
        ASSERT_NE(popup->GetWindow(), nullptr) << c.m_Window;
        const COrvDialogGui& window = *popup->GetWindow();
        CGuiTextBox* header = window.FindTextBox("Header");
        std::vector<CGuiTextBox*> lines;
        for (int i = 1; i <= 6; ++i)
            lines.push_back(window.FindTextBox("Line" + std::to_string(i)));
        // The literals are split after \xA7 because "b" is a hexadecimal digit and would otherwise
        // be read as part of the escape. Of the header's two codes only the first has become "b".
        EXPECT_EQ(header->GetShownText(), "Header \xA7" "bone\xA7W two") << c.m_Window;
        EXPECT_EQ(lines[0]->GetShownText(), "First at Berlin, \xA7" "ba\xA7" "b and \xA7" "bb") << c.m_Window;
        EXPECT_EQ(lines[2]->GetShownText(), "") << c.m_Window;

        // y follows the layout by hand: it holds the top where the next text is expected, and
        // grows by a text's height and the distance after it.
        int y = TopOf(header) + HeightOf(header) + DISTANCE_Y;
        EXPECT_EQ(TopOf(lines[0]), y) << c.m_Window;
        y += HeightOf(lines[0]) + SECOND_DISTANCE_Y;
        EXPECT_EQ(TopOf(lines[1]), y) << c.m_Window << ": the second line at its own distance";
        y += HeightOf(lines[1]) + DISTANCE_Y;
        // The 43 is the 40 + 3 that Lines wrote for this box, and y is not advanced for it.
        EXPECT_EQ(TopOf(lines[2]), 43) << c.m_Window << ": the empty third line stays where its type put it";
        EXPECT_EQ(TopOf(lines[3]), y) << c.m_Window << ": the fourth follows the second without a gap";
        // No distance is added after the last line, so the details, or the foot of the frame, are
        // measured from its very end.
        y += HeightOf(lines[3]);
        if (std::string(c.m_Window) == "CombatStartPopup")
        {
            const CGuiTextBox* left1 = window.FindTextBox("Line_left_1");
            const CGuiTextBox* right1 = window.FindTextBox("Line_right_1");
            const CGuiTextBox* left2 = window.FindTextBox("Line_left_2");
            const CGuiTextBox* right2 = window.FindTextBox("Line_right_2");
            EXPECT_EQ(left1->GetShownText(), "\xA7" "bthree\xA7W divisions") << "the details' first code alone";
            EXPECT_EQ(right2->GetShownText(), "\xA7" "b20000 men");
            // The divider and the first pair share one top, directly under the lines; the second
            // pair follows by the height of the right box of the first.
            EXPECT_EQ(TopOf(window.FindIcon("combatstart_divider")), y);
            EXPECT_EQ(TopOf(left1), y);
            EXPECT_EQ(TopOf(right1), y);
            EXPECT_EQ(TopOf(left2), y + HeightOf(right1));
            EXPECT_EQ(TopOf(right2), y + HeightOf(right1));
            // The right column alone is counted, one height for each of the two rows.
            y += HeightOf(right1) + HeightOf(right2);
        }
        // If the texts end at y = 160, the foot is at 160 + 30 + 7 = 197 and the buttons stand at
        // 197 - 30 = 167, that is, 7 pixels below the text.
        const int frameFoot = y + BOTTOM_Y + DISTANCE_X;
        EXPECT_EQ(window.GetBackground()->GetObjectExtent().m_Y, frameFoot) << c.m_Window;
        EXPECT_EQ(window.GetSize().m_Y, frameFoot) << c.m_Window << ": the window is as high as its frame";
        for (const char* button : {"CenterOK", "AgreeButton", "DeclineButton"})
            EXPECT_EQ(TopOf(window.FindButton(button)), frameFoot - BOTTOM_Y) << c.m_Window << " " << button;
        // The layout has given the frame and the header the group's name, yet they were found
        // above by the names their types have. A lookup by type name and GetName are thus
        // different things in a laid out popup.
        EXPECT_EQ(window.GetBackground()->GetName(), CMessageDialog::GROUP_NAME);
        EXPECT_EQ(header->GetName(), CMessageDialog::GROUP_NAME);
    }
}

// Two countries fill both shields, one fills both with itself, none leaves
// them as the window type has them.
TEST_F(MessagePopupWindow, TheShieldsShowTheMessagesCountries)
{
    // The indices are taken from the tags, so the expectations do not hang on the order in which
    // countries are loaded; 0 is what a shield without a country shows.
    const int ger = Tag("GER").GetIndex();
    const int eng = Tag("ENG").GetIndex();
    const struct
    {
        const char* m_Name;
        CCountryTag m_Country, m_Second;
        int m_Left, m_Right;
    } cases[] = {
        {"both", Tag("GER"), Tag("ENG"), ger, eng},
        {"the first alone", Tag("GER"), CCountryTag(), ger, ger},
        {"the second alone", CCountryTag(), Tag("ENG"), eng, eng},
        {"none", CCountryTag(), CCountryTag(), 0, 0},
    };
    for (const auto& c : cases)
    {
        CMessageDialog* popup = Open("TEST", {}, c.m_Country, c.m_Second);
        EXPECT_EQ(popup->GetWindow()->FindShield("LeftShield")->GetCountryIndex(), c.m_Left) << c.m_Name;
        EXPECT_EQ(popup->GetWindow()->FindShield("RightShield")->GetCountryIndex(), c.m_Right) << c.m_Name;
    }
}

// Without the option flag only "CenterOK" shows, and it closes the popup
// without running the callback; a right click on it opens the type's settings
// window and leaves the popup open.
TEST_F(MessagePopupWindow, ThePopupWithoutAChoiceClosesByItsOneButton)
{
    SAnswers answers;
    CMessageDialog* popup = Open("TEST", {}, Tag("GER"), CCountryTag(), answers.Callback());
    const COrvDialogGui& window = *popup->GetWindow();
    EXPECT_TRUE(window.FindButton("CenterOK")->IsVisible());
    EXPECT_FALSE(window.FindButton("AgreeButton")->IsVisible());
    EXPECT_FALSE(window.FindButton("DeclineButton")->IsVisible());

    // The right click comes first, while the popup is still open; the left click further down ends
    // it.
    ASSERT_NO_FATAL_FAILURE(Click(window.FindButton("CenterOK"), INPUT_BUTTON_RIGHT));
    EXPECT_FALSE(popup->IsClosed());
    const std::vector<CMessageSettingWindow*> settings = m_Popups->Find<CMessageSettingWindow>();
    ASSERT_EQ(settings.size(), 1u);
    // Addresses are compared, as the settings window must work on the handler's own type for its
    // OK to have any effect.
    EXPECT_EQ(&settings[0]->GetType(), &Type("TEST"));
    ASSERT_NE(settings[0]->GetWindow(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Click(settings[0]->GetWindow()->FindButton("cancel_button")));
    EXPECT_TRUE(m_Popups->Find<CMessageSettingWindow>().empty());

    ASSERT_NO_FATAL_FAILURE(Click(window.FindButton("CenterOK")));
    EXPECT_EQ(answers.m_Calls, 0) << "the one button never runs the callback";
    EXPECT_TRUE(m_Popups->Find<CMessageDialog>().empty()) << "the shell let the closed popup go";
}

// With the option flag the choice buttons show with the type's texts: with a
// callback "DeclineButton" runs it with the declined flag cleared and closes
// only when it answers false, "AgreeButton" closes; without a callback both
// close.
TEST_F(MessagePopupWindow, TheChoiceButtonsRunTheCallbackOrClose)
{
    // m_KeepOpen matters just where the callback runs; "agreed" sets it to true and still expects
    // the popup to close, which shows that "AgreeButton" does not ask.
    const struct
    {
        const char* m_Name;
        bool m_WithCallback;
        const char* m_Button;
        bool m_KeepOpen;
        int m_Calls;
        bool m_Closed;
    } cases[] = {
        {"the callback keeps it open", true, "DeclineButton", true, 1, false},
        {"the callback lets it close", true, "DeclineButton", false, 1, true},
        {"agreed", true, "AgreeButton", true, 0, true},
        {"declined without a callback", false, "DeclineButton", true, 0, true},
        {"agreed without a callback", false, "AgreeButton", true, 0, true},
    };
    for (const auto& c : cases)
    {
        SAnswers answers;
        answers.m_KeepOpen = c.m_KeepOpen;
        // The nullptr becomes an empty function, which is how a popup is told that it has no
        // callback.
        CMessageDialog* popup =
            Open("OPTION_TEST", {}, Tag("GER"), CCountryTag(), c.m_WithCallback ? answers.Callback() : nullptr);
        const COrvDialogGui& window = *popup->GetWindow();
        EXPECT_FALSE(window.FindButton("CenterOK")->IsVisible()) << c.m_Name;
        const auto* agree = dynamic_cast<const CLabelledButton*>(window.FindButton("AgreeButton"));
        const auto* decline = dynamic_cast<const CLabelledButton*>(window.FindButton("DeclineButton"));
        EXPECT_TRUE(agree->IsVisible() && decline->IsVisible()) << c.m_Name;
        EXPECT_EQ(agree->GetLabel(), "Yes") << c.m_Name;
        EXPECT_EQ(decline->GetLabel(), "Go there") << c.m_Name;
        ASSERT_NO_FATAL_FAILURE(Click(window.FindButton(c.m_Button))) << c.m_Name;
        EXPECT_EQ(answers.m_Calls, c.m_Calls) << c.m_Name;
        // Asked only where the callback ran, because m_SawDeclined starts true and would fail the
        // other cases.
        if (c.m_Calls > 0)
            EXPECT_FALSE(answers.m_SawDeclined) << c.m_Name;
        EXPECT_EQ(m_Popups->Find<CMessageDialog>().empty(), c.m_Closed) << c.m_Name;
        // Lets the popup go before answers leaves scope, since a popup still open holds a callback
        // that points to it. It also gives the next case an empty list to count in.
        m_Popups->Leave();
    }
}

// From the counter at 0 each popup stands ten pixels further than its type
// puts it, the tenth a hundred, the eleventh none (the counter wraps at 10),
// all of them 40 pixels lower; the election advances the same counter. A
// popup that would reach past the right and bottom edges ends at them, and
// one larger than the screen stands at 0.
TEST_F(MessagePopupWindow, PopupsCascadeAndStayOnTheScreen)
{
    // The offsets below are reckoned from a counter at 0, so a counter advanced by something
    // earlier should stop the test here.
    ASSERT_EQ(CMessageHandler::GetInstance().GetPopupCascade(), 0);
    const SGuiPoint corner = TypeCorner(-150, -100);
    for (int k = 1; k <= 11; ++k)
    {
        // The third popup stands at 362 + 30 = 392 across; the tenth is 100 further than its
        // type's place, and the eleventh is back at 362. The counter is then at 0, which is why
        // the election's popup brings it to 1 below.
        const int offset = k <= 10 ? 10 * k : 0;
        const CMessageDialog* popup = Open("TEST");
        EXPECT_EQ(popup->GetPosition().m_X, corner.m_X + offset) << k;
        EXPECT_EQ(popup->GetPosition().m_Y, corner.m_Y + offset + CMessageDialog::PLACEMENT_DROP) << k;
    }
    Type("ELECTIONRESULTS").SetPopupStyle(CMessageType::POPUP_STYLE_ELECTION);
    Open("ELECTIONRESULTS", {}, CCountryTag(), CCountryTag(), {}, "ElectionResultPopup");
    EXPECT_EQ(CMessageHandler::GetInstance().GetPopupCascade(), 1) << "the election's layout advanced it";

    // Without the limit it would start at 852 or more and end at 1152 or more; instead it has to
    // start where its own width and height just fit.
    const CMessageDialog* edge = Open("TEST", {}, CCountryTag(), CCountryTag(), {}, "EdgePopup");
    const SGuiPoint size = edge->GetWindow()->GetSize();
    EXPECT_EQ(edge->GetPosition().m_X + size.m_X, SCREEN_WIDTH);
    EXPECT_EQ(edge->GetPosition().m_Y + size.m_Y, SCREEN_HEIGHT);

    // 800 + 300 = 1100 passes 1024 and is moved back to 724, while 724 ends exactly at the edge
    // and stays. A start of -20 is left as it is, so the near edge sets no limit. An extent of
    // 2000 would give 1024 - 2000 = -976, and is set to 0.
    const struct
    {
        int m_Start, m_Extent, m_Expected;
    } fits[] = {{100, 300, 100}, {800, 300, 724}, {724, 300, 724}, {-20, 300, -20}, {10, 2000, 0}};
    for (const auto& fit : fits)
        EXPECT_EQ(CMessageDialog::FitOnScreen(fit.m_Start, fit.m_Extent, SCREEN_WIDTH), fit.m_Expected)
            << fit.m_Start << " + " << fit.m_Extent;
}

// A slice is the share in whole percents, at least one, a half rounding to
// the even one.
TEST_F(MessagePopupWindow, ElectionSlicesRoundHalvesToTheEvenPercent)
{
    // The input is in thousandths of a percent. 1500 is 1.5 and goes to 2, 2500 is 2.5 and also
    // goes to 2, 45500 is 45.5 and goes to 46. 0 and -40 would give no slice and are raised to 1.
    const struct
    {
        int m_Thousandths, m_Slice;
    } cases[] = {{1499, 1}, {1500, 2}, {2500, 2}, {3500, 4}, {999, 1}, {0, 1}, {-40, 1}, {1501, 2}, {45500, 46}};
    for (const auto& c : cases)
        EXPECT_EQ(CMessageDialog::GetElectionSlice(c.m_Thousandths), c.m_Slice) << c.m_Thousandths;
}

// The election popup: its texts, a slice per ideology after the null one in
// the ideology's colour (a payload too short for the database reads 0 for
// the rest), the positions split between the lists at (n - 1) / 2, its
// buttons 17 pixels lower than the standard layout's; no payload leaves the
// chart empty.
TEST_F(MessagePopupWindow, TheElectionShowsTheVoteAndTheGovernmentsPositions)
{
    Type("ELECTIONRESULTS").SetPopupStyle(CMessageType::POPUP_STYLE_ELECTION);
    const std::vector<CIdeology*>& ideologies = CIdeologyDataBase::GetInstance().GetIdeologies();
    ASSERT_EQ(ideologies.size(), 3u);
    // Slot 0 belongs to the null ideology and gets no slice, so the votes go in slots 1 and 2. Raw
    // 61500 is 61.5 percent and becomes 62, and 38500 is 38.5 and becomes 38.
    auto full = std::make_shared<CIdeologyData>(3);
    full->SetValueAt(1, CFixedPoint::FromRaw(61500), 0);
    full->SetValueAt(2, CFixedPoint::FromRaw(38500), 0);
    // Has no slot for the third ideology. That one's share counts as 0, which the least slice
    // raises to 1, while 2500 becomes 2; hence the expected {2, 1}.
    auto shorter = std::make_shared<CIdeologyData>(2);
    shorter->SetValueAt(1, CFixedPoint::FromRaw(2500), 0);
    const struct
    {
        const char* m_Name;
        CMessage::CPayload m_Payload;
        std::vector<int> m_Slices;
    } cases[] = {
        {"a full payload", full, {62, 38}},
        {"a short payload", shorter, {2, 1}},
        {"no payload", nullptr, {}},
    };
    for (const auto& c : cases)
    {
        CMessageDialog* popup = Open("ELECTIONRESULTS", {{"PARTY", "LIBERALS"}}, Tag("GER"), CCountryTag(), {},
                                     "ElectionResultPopup", c.m_Payload);
        const COrvDialogGui& window = *popup->GetWindow();
        EXPECT_EQ(window.FindTextBox("Title")->GetShownText(), "Election results") << c.m_Name;
        EXPECT_EQ(window.FindTextBox("Description")->GetShownText(), "The Liberals have won.") << c.m_Name;
        const auto* chart = dynamic_cast<const CPieChart*>(window.FindIcon("result_chart")->GetDrawingObject());
        ASSERT_NE(chart, nullptr);
        std::vector<int> slices;
        for (const CPieChart::SEntry& entry : chart->GetEntries())
            slices.push_back(entry.m_Value);
        EXPECT_EQ(slices, c.m_Slices) << c.m_Name;
        if (!chart->GetEntries().empty())
        {
            // The chart's first entry belongs to the database's second ideology, because the null
            // one is passed over.
            EXPECT_EQ(chart->GetEntries()[0].m_Colour.ToARGB(), ideologies[1]->GetColor().ToARGB());
            EXPECT_GT(chart->GetRadiusX(), 0) << "the chart is drawn as big as its box";
        }
        // The window has no numbered lines, so its text height is 0 and the foot is at 30 + 7 =
        // 37. The buttons would stand at 7, and the election's drop of 17 puts them at 24.
        const int frameFoot = BOTTOM_Y + DISTANCE_X;
        EXPECT_EQ(window.GetSize().m_Y, frameFoot);
        EXPECT_EQ(TopOf(window.FindButton("CenterOK")), frameFoot - BOTTOM_Y + CMessageDialog::ELECTION_BUTTON_DROP);
        EXPECT_EQ(window.FindShield("LeftShield"), nullptr);
    }

    // Reads the position index of each row in the order shown. The rows must be CMinisterItem
    // objects, as the cast's result is used at once.
    const auto positionsOf = [](const CListBox* list) {
        std::vector<int> indices;
        for (const CStandardlistboxItem* row : list->GetOptions())
            indices.push_back(dynamic_cast<const CMinisterItem*>(row)->GetGovernmentPosition().GetIndex());
        return indices;
    };
    // The n of the split counts the entry at index 0 too. Six positions make n = 7 and (7 - 1) / 2
    // = 3, so the first list ends with 3; five make n = 6 and 5 / 2 = 2 in whole numbers, so it
    // ends with 2.
    for (const auto& [count, first, second] :
         {std::tuple{6, std::vector<int>{1, 2, 3}, std::vector<int>{4, 5, 6}},
          std::tuple{5, std::vector<int>{1, 2}, std::vector<int>{3, 4, 5}}})
    {
        LoadPositions(count);
        CMessageDialog* popup = Open("ELECTIONRESULTS", {}, CCountryTag(), CCountryTag(), {}, "ElectionResultPopup");
        EXPECT_EQ(positionsOf(popup->GetWindow()->FindListBox("minister_list1")), first) << count;
        EXPECT_EQ(positionsOf(popup->GetWindow()->FindListBox("minister_list2")), second) << count;
    }
}

// A position's row names the position and its minister; one nobody holds
// shows "???".
TEST_F(MessagePopupWindow, ThePositionRowsShowTheirMinisters)
{
    CMinister minister;
    minister.Read(*Reader("name = \"Otto Brandt\" ideology = liberal head_of_state = silent_workhorse"));
    // Index 1 is "head_of_state", the first key LoadPositions loads and the one the minister's
    // text gives a type for.
    Country("GER").SetMinister(1, minister);
    Type("ELECTIONRESULTS").SetPopupStyle(CMessageType::POPUP_STYLE_ELECTION);
    // The message names no country, so the minister found in the list shows that the rows take
    // theirs from GER, the country being played.
    CMessageDialog* popup = Open("ELECTIONRESULTS", {}, CCountryTag(), CCountryTag(), {}, "ElectionResultPopup");
    const CListBox* list = popup->GetWindow()->FindListBox("minister_list1");
    ASSERT_EQ(list->GetOptions().size(), 3u);
    const auto textOf = [](const CStandardlistboxItem* row, const char* name) {
        return row->GetWindow()->FindInstantTextBox(name)->GetShownText();
    };
    EXPECT_EQ(textOf(list->GetOptions()[0], "title"), "Head of state");
    EXPECT_EQ(textOf(list->GetOptions()[0], "name"), "Otto Brandt");
    EXPECT_EQ(textOf(list->GetOptions()[0], "personality"), "Workhorse");
    // The second position was given no minister, so its name and personality both fall back to the
    // placeholder.
    EXPECT_EQ(textOf(list->GetOptions()[1], "personality"), CMinisterItem::UNKNOWN);
    EXPECT_EQ(textOf(list->GetOptions()[1], "name"), CMinisterItem::UNKNOWN);
    const CIcon* colour = list->GetOptions()[0]->GetWindow()->FindIcon(CMinisterItem::LEGEND_COLOUR);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->GetDrawingObject()->GetColor().ToARGB(),
              CIdeologyDataBase::GetInstance().FindByName("liberal")->GetColor().ToARGB());
    EXPECT_TRUE(colour->IsVisible());
    // A row without a minister has no ideology to colour, so its icon is hidden and not merely
    // left uncoloured.
    EXPECT_FALSE(list->GetOptions()[1]->GetWindow()->FindIcon(CMinisterItem::LEGEND_COLOUR)->IsVisible());
    // The rows go before the post they show is emptied again.
    m_Popups->Leave();
    Country("GER").SetMinister(1, CNullMinister::GetInstance());
}

// The settings window shows the type's four flags; OK stores the boxes in the
// type and writes every type to the custom file even when nothing changed,
// and lets the shell's menu show them again; Cancel changes neither the type
// nor the file.
TEST_F(MessagePopupWindow, TheSettingsWindowStoresTheFlagsOnOkAndLeavesThemOnCancel)
{
    CMessageType& type = Type("TEST");
    // Opens the settings window without the right click on a popup and draws it once, so that
    // Click has something to find.
    const auto open = [&] {
        auto* window = new CMessageSettingWindow(m_Popups.get(), *m_Gui, CMessageDialog::SETTINGS_WINDOW, type);
        m_Popups->AddUpdateable(window);
        Frame();
        return window;
    };
    CMessageSettingWindow* settings = open();
    ASSERT_NE(settings->GetWindow(), nullptr);
    EXPECT_EQ(settings->GetWindow()->FindTextBox("title_text")->GetShownText(), "Test messages");
    EXPECT_EQ(MakeMessageSetupText(type), "Test messages");
    const struct
    {
        const char* m_Box;
        bool m_Ticked;
    } boxes[] = {{"log_button", true}, {"popup_button", true}, {"onmap_button", false}, {"pause_button", false}};
    for (const auto& box : boxes)
        EXPECT_EQ(settings->GetWindow()->FindCheckBox(box.m_Box)->IsChecked(), box.m_Ticked) << box.m_Box;

    // One box is changed and then cancelled. If the box wrote straight to the type, IsOnMap below
    // would already be true.
    ASSERT_NO_FATAL_FAILURE(Click(settings->GetWindow()->FindCheckBox("onmap_button")));
    ASSERT_NO_FATAL_FAILURE(Click(settings->GetWindow()->FindButton("cancel_button")));
    EXPECT_TRUE(m_Popups->Find<CMessageSettingWindow>().empty());
    EXPECT_FALSE(type.IsOnMap());
    EXPECT_FALSE(std::filesystem::exists(CustomFile())) << "Cancel writes nothing";

    settings = open();
    ASSERT_NO_FATAL_FAILURE(Click(settings->GetWindow()->FindButton("ok_button")));
    EXPECT_TRUE(m_Popups->Find<CMessageSettingWindow>().empty());
    // One rebuild after a Cancel and an OK: the cancelled window asked for none.
    EXPECT_EQ(m_Popups->m_Rebuilds, 1);
    // The boxes were reopened from the type and confirmed untouched, so the four flags must equal
    // those at the start.
    EXPECT_TRUE(type.IsLogged() && type.IsPopup() && !type.IsOnMap() && !type.IsPausePopup());
    const std::string written = ReadFile(CustomFile());
    int blocks = 0;
    // Counts the blocks by the "categories=" each type writes once; the search resumes one
    // character further on, so no occurrence is counted twice.
    for (std::size_t at = written.find("categories="); at != std::string::npos;
         at = written.find("categories=", at + 1))
        ++blocks;
    EXPECT_EQ(blocks, CMessageHandler::GetInstance().GetMessageTypeCount()) << "every type, changed or not";
    EXPECT_NE(written.find("TEST="), std::string::npos) << written.substr(0, 200);
}

// A pause box ticked and confirmed pauses the game for the next message of
// the type; the popup open before keeps as it was.
TEST_F(MessagePopupWindow, APauseSetInTheSettingsTakesTheNextMessage)
{
    Show("TEST");
    ASSERT_EQ(m_Popups->Find<CMessageDialog>().size(), 1u);
    // Stays valid through the clicks below because nothing closes this popup: a right click opens
    // the settings and leaves it in the list.
    CMessageDialog* before = m_Popups->Find<CMessageDialog>()[0];
    EXPECT_TRUE(m_Popups->m_Pauses.empty());
    ASSERT_NO_FATAL_FAILURE(Click(before->GetWindow()->FindButton("CenterOK"), INPUT_BUTTON_RIGHT));
    ASSERT_EQ(m_Popups->Find<CMessageSettingWindow>().size(), 1u);
    const COrvDialogGui* window = m_Popups->Find<CMessageSettingWindow>()[0]->GetWindow();
    ASSERT_NO_FATAL_FAILURE(Click(window->FindCheckBox("pause_button")));
    ASSERT_NO_FATAL_FAILURE(Click(window->FindButton("ok_button")));
    EXPECT_TRUE(Type("TEST").IsPausePopup());
    EXPECT_TRUE(m_Popups->m_Pauses.empty()) << "the open popup did not pause the game";
    EXPECT_FALSE(before->IsClosed());

    Show("TEST");
    // Two popups, the first still open and the new one; just the second was shown with the pause
    // flag set, so there is one pause.
    EXPECT_EQ(m_Popups->Find<CMessageDialog>().size(), 2u);
    EXPECT_EQ(m_Popups->m_Pauses, std::vector<std::string>{"Anna"});
    // The type belongs to the handler, so the flag is taken back once the test is done with it.
    Type("TEST").SetPausePopup(false);
}

// A message of the election type with neither popup nor pausepopup opens no
// window; with popup it opens the election's.
TEST_F(MessagePopupWindow, TheElectionOpensItsWindowOnlyWhenItsTypeAsks)
{
    Type("ELECTIONRESULTS").SetPopupStyle(CMessageType::POPUP_STYLE_ELECTION);
    Show("ELECTIONRESULTS");
    // Looks at the whole list and not just at popups, so a window of any other kind would fail
    // here as well.
    EXPECT_TRUE(m_Popups->GetUpdateables().empty());
    Type("ELECTIONRESULTS").SetPopup(true);
    Show("ELECTIONRESULTS");
    ASSERT_EQ(m_Popups->Find<CMessageDialog>().size(), 1u);
    // Of the small interface's windows only the election's has this icon, so finding it shows
    // which window was opened.
    EXPECT_NE(m_Popups->Find<CMessageDialog>()[0]->GetWindow()->FindIcon("result_chart"), nullptr);
    Type("ELECTIONRESULTS").SetPopup(false);
}

// The generated world's popups as the player sees them: opaque, the title
// bar above the body, the shields at its ends, the buttons under the text.
TEST_F(MessagePopupWindow, GeneratedPopupsGolden)
{
    // Replaces the small test interface by the generated one, so the pictures show the popups'
    // real types; the shell is made anew with it.
    ASSERT_NO_FATAL_FAILURE(UseInterface(MESSAGE_POPUP_GUI_PATH));
    CMessageDialog* standard = Open("TEST", {{"PLACE", "BERLIN"}}, Tag("GER"), Tag("ENG"));
    ASSERT_NE(standard->GetWindow(), nullptr);
    ASSERT_NO_FATAL_FAILURE(CompareWithGolden(*standard, "message_popup_default"));
    // Each popup leaves before the next opens, so one alone is in the picture.
    m_Popups->Leave();

    CMessageDialog* combat =
        Open("ATTACKUS",
             {{"PLACE", "BERLIN"}, {"ATTACKER", "ENG"}, {"ATTDETAIL", "1st Infantry Division"},
              {"DEFDETAIL", "2nd Armoured Division"}, {"ATTTOTAL", "30000 men"}, {"DEFTOTAL", "20000 men"}},
             Tag("ENG"), Tag("GER"), {}, "CombatStartPopup");
    ASSERT_NE(combat->GetWindow(), nullptr);
    ASSERT_NO_FATAL_FAILURE(CompareWithGolden(*combat, "message_popup_combat"));
    // Checks the same window by measure as well as by picture, so a text that outgrows its frame
    // is reported by name and not just as differing pixels.
    EXPECT_EQ(shown_text_layout::FindLayoutFaults(*combat->GetWindow()), std::vector<std::string>())
        << "the combat popup's texts fit its frame";
    m_Popups->Leave();

    CMinister minister;
    minister.Read(*Reader("name = \"Otto Brandt\" ideology = liberal head_of_state = silent_workhorse"));
    Country("GER").SetMinister(1, minister);
    Type("ELECTIONRESULTS").SetPopupStyle(CMessageType::POPUP_STYLE_ELECTION);
    // The same vote as in the chart test, with slices of 62 and 38; the third slot has to exist
    // for the second share to be stored.
    auto vote = std::make_shared<CIdeologyData>(3);
    vote->SetValueAt(1, CFixedPoint::FromRaw(61500), 0);
    vote->SetValueAt(2, CFixedPoint::FromRaw(38500), 0);
    CMessageDialog* election = Open("ELECTIONRESULTS", {{"PARTY", "LIBERALS"}}, Tag("GER"), CCountryTag(), {},
                                    "ElectionResultPopup", vote);
    ASSERT_NE(election->GetWindow(), nullptr);
    ASSERT_NO_FATAL_FAILURE(CompareWithGolden(*election, "message_popup_election"));
    m_Popups->Leave();
    // GER's first post is emptied again once the popup that shows it has gone.
    Country("GER").SetMinister(1, CNullMinister::GetInstance());
}
