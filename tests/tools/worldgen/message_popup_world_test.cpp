// The generated worlds' message popups: messagepopups.gui reads into the
// game's GUI manager without a log line; the popups, the settings window and
// the position row build with every element their code looks up, of the kind
// it looks it up as; the position types the layout reads are there; the
// windows lie on a 1024 x 768 screen; and every sprite, font, text and
// picture they name is there, the panels' pictures opaque.

#include "generated_world_fixture.h"

#include "application/message_dialog.h"
#include "application/message_setting_window.h"
#include "application/orv_dialog.h"
#include "application/orv_gui.h"
#include "graphics/device/recording_device.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "mapobjects/orv_graphics.h"
#include "mapobjects/shield_object.h"
#include "messagehandler/message_handler.h"
#include "lobby/channel_chat.h"
#include "gui/chat_window.h"
#include "graphics/sprite_type.h"
#include "gui/button.h"
#include "gui/edit_box.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/labelled_button.h"
#include "gui/pie_chart.h"
#include "gui/position_type.h"
#include "gui/sprite_button.h"
#include "gui/window.h"
#include "persistence/persistent.h"
#include "screens/minister_item.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "worldgen/chat_writer.h"
#include "worldgen/flag_writer.h"
#include "worldgen/font_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/ingame_lobby_writer.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/message_popup_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace
{
// Every window is measured against this one size: the settings, the device's back buffer and the
// GUI manager all take it, so the three cannot disagree about where a window's edge falls.
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;

// SetUp leaves a test with a graphics object on a recording device and the world's English texts,
// but no GUI manager. A test that needs windows fills m_Gui itself, through LoadInterface or by
// reading its own set of files; the tests that only check names in the files leave it null.
class MessagePopupWorldTest : public GeneratedWorldTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, because the steps below read from the world's data folder.
        GeneratedWorldTest::SetUp();
        m_Settings.SetFullScreen(false);
        // The game's graphics object: the shields are its masked sprites.
        m_Graphics = std::make_unique<COrvGraphics>(nullptr, m_Settings, [](const SPresentParameters& parameters, int) {
            // The parameters arrive as a const reference, so a copy is changed. Its back buffer is
            // set to 1024 x 768 whatever size was asked for.
            SPresentParameters made = parameters;
            made.m_BackBufferWidth = SCREEN_WIDTH;
            made.m_BackBufferHeight = SCREEN_HEIGHT;
            // The return type is spelled out as the base class pointer, since the lambda's type is
            // deduced from this line.
            return std::unique_ptr<CDevice>(new CRecordingDevice(made));
        });
        // The text database is one instance shared by the whole process, so TearDown has to clear
        // it again before the next test.
        CTextDatabase::SetInstance(CTextDatabase::Build(ReadWorldTexts(m_DataFolder), CTextFormat::LANGUAGE_ENGLISH));
        // Lines logged during the set-up are dropped, so that a test starts with an empty log.
        m_Log.clear();
    }
    void TearDown() override
    {
        // The manager was built with a plain pointer to the graphics object, so it goes first and
        // the graphics object after it. In a test that built no manager this reset does nothing.
        m_Gui.reset();
        m_Graphics.reset();
        CTextDatabase::SetInstance(nullptr);
        GeneratedWorldTest::TearDown();
    }

    // Reads the popups' files in the order they depend on each other: sprite and font types, then
    // the manager, then the windows that name them. It must return void, because the ASSERT macros
    // return from the function they stand in.
    void LoadInterface()
    {
        CObjectTypeTables& types = m_Graphics->GetTypes();
        for (const char* file : {FONTS_GFX_PATH, CORE_GFX_PATH, SHIELDS_GFX_PATH, MESSAGE_POPUP_GFX_PATH})
            ASSERT_TRUE(types.ReadFile(file)) << file;
        // The types are loaded once, after the last sprite file is read and before any window can
        // ask for one.
        types.LoadAllTypes();
        m_Gui = std::make_unique<COrvGui>(m_Graphics.get());
        m_Gui->SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        ASSERT_TRUE(ReadPersistentFile(CORE_GUI_PATH, *m_Gui));
        ASSERT_TRUE(ReadPersistentFile(MESSAGE_POPUP_GUI_PATH, *m_Gui));
        // Resolving waits until both interface files are in.
        m_Gui->ResolveTypes();
    }

    // The dialog window of the type, as the popups make it; null without one.
    COrvDialogGui* BuildDialog(const char* name)
    {
        // The cast gives null both for a name that is missing and for a type of another kind, so
        // one null check in the caller covers both cases.
        const auto* type = dynamic_cast<const COrvDialogGuiType*>(m_Gui->FindType(name));
        if (type == nullptr)
            return nullptr;
        // Each call makes a fresh window and adds it to the manager; nothing is looked up or
        // reused. The first test therefore builds DefaultPopup five times: for two table rows, one
        // background check and two shields. Callers only borrow the pointer.
        auto* window = new COrvDialogGui(m_Graphics.get(), m_Gui.get(), *type, m_Gui->GetRootGroup());
        m_Gui->AddElement(window);
        window->Show();
        return window;
    }

    // Declared ahead of the graphics object that is built from it. Members are destroyed in
    // reverse order, so the manager goes before the graphics object and the settings go last, the
    // same order TearDown keeps.
    CGraphicsSettings m_Settings{SCREEN_WIDTH, SCREEN_HEIGHT};
    std::unique_ptr<COrvGraphics> m_Graphics;
    // Null until a test loads its interface files.
    std::unique_ptr<COrvGui> m_Gui;
};

// Each value stands for one of the window's typed lookups, which lets a table row say how its
// names are to be looked up. Edit boxes and shields have no value here; the tests look them up
// directly.
enum EElementKind
{
    ELEMENT_BUTTON,
    ELEMENT_CHECK_BOX,
    ELEMENT_LIST_BOX,
    ELEMENT_ICON,
    ELEMENT_TEXT_BOX,
    ELEMENT_INSTANT_TEXT,
};

// The lookups return pointers to different classes, so the result is reduced to an untyped
// pointer. It is good only for a comparison with null and must not be cast back.
const void* FindElement(const CWindow& window, EElementKind kind, const std::string& name)
{
    // There is no default case, so a compiler that warns about switches can point out a kind added
    // to the enum but not here. The return below serves a value outside the enum.
    switch (kind)
    {
    case ELEMENT_BUTTON: return window.FindButton(name);
    case ELEMENT_CHECK_BOX: return window.FindCheckBox(name);
    case ELEMENT_LIST_BOX: return window.FindListBox(name);
    case ELEMENT_ICON: return window.FindIcon(name);
    case ELEMENT_TEXT_BOX: return window.FindTextBox(name);
    case ELEMENT_INSTANT_TEXT: return window.FindInstantTextBox(name);
    }
    return nullptr;
}

// One row covers one kind of element in one window; a window with several kinds takes several
// rows.
struct SPopupElements
{
    const char* m_Window;
    EElementKind m_Kind;
    std::vector<std::string> m_Names;
};

// The header's name followed by the numbered lines, which count from 1. If LINE_COUNT were 3, the
// result would be four names: the header and the prefix with 1, 2 and 3.
std::vector<std::string> Lines()
{
    std::vector<std::string> names = {CMessageDialog::HEADER};
    for (int i = 1; i <= CMessageDialog::LINE_COUNT; ++i)
        names.push_back(CMessageDialog::LINE_PREFIX + std::to_string(i));
    return names;
}

// The three buttons looked up in each of the three popups; the settings window has its own pair.
const std::vector<std::string> BUTTONS = {CMessageDialog::CENTRE_OK, CMessageDialog::AGREE_BUTTON,
                                          CMessageDialog::DECLINE_BUTTON};
const char* const POPUPS[] = {"DefaultPopup", "CombatStartPopup", "ElectionResultPopup"};
} // namespace

// Every element the popups and the settings window look up, in its window
// with the kind it is looked up as; the standard popups' frame button and
// shields, the election's chart, and the position types.
TEST_P(MessagePopupWorldTest, EveryWindowBuildsWithTheElementsItsCodeLooksUp)
{
    LoadInterface();
    // Most names come from the constants of the dialog code, so the table follows a renamed
    // element without an edit here.
    const std::vector<SPopupElements> tables = {
        {"DefaultPopup", ELEMENT_TEXT_BOX, Lines()},
        {"DefaultPopup", ELEMENT_BUTTON, BUTTONS},
        {"CombatStartPopup", ELEMENT_TEXT_BOX, Lines()},
        {"CombatStartPopup", ELEMENT_TEXT_BOX,
         {CMessageDialog::DETAIL_LEFT_1, CMessageDialog::DETAIL_RIGHT_1, CMessageDialog::DETAIL_LEFT_2,
          CMessageDialog::DETAIL_RIGHT_2}},
        {"CombatStartPopup", ELEMENT_ICON, {CMessageDialog::DIVIDER}},
        {"CombatStartPopup", ELEMENT_BUTTON, BUTTONS},
        {"ElectionResultPopup", ELEMENT_TEXT_BOX, {CMessageDialog::TITLE, CMessageDialog::DESCRIPTION}},
        {"ElectionResultPopup", ELEMENT_ICON, {CMessageDialog::RESULT_CHART}},
        {"ElectionResultPopup", ELEMENT_LIST_BOX, {CMessageDialog::MINISTER_LIST_1, CMessageDialog::MINISTER_LIST_2}},
        {"ElectionResultPopup", ELEMENT_BUTTON, BUTTONS},
        {CMessageDialog::SETTINGS_WINDOW, ELEMENT_BUTTON,
         {CMessageSettingWindow::OK_BUTTON, CMessageSettingWindow::CANCEL_BUTTON}},
        {CMessageDialog::SETTINGS_WINDOW, ELEMENT_TEXT_BOX, {CMessageSettingWindow::TITLE}},
        {CMessageDialog::SETTINGS_WINDOW, ELEMENT_CHECK_BOX,
         {CMessageSettingWindow::LOG_BOX, CMessageSettingWindow::POPUP_BOX, CMessageSettingWindow::ON_MAP_BOX,
          CMessageSettingWindow::PAUSE_BOX}},
    };
    for (const SPopupElements& table : tables)
    {
        COrvDialogGui* window = BuildDialog(table.m_Window);
        // This must stop the test, since the window is used on the next line. A missing element
        // only records a failure, so one run lists all the names that are absent.
        ASSERT_NE(window, nullptr) << table.m_Window << " is a dialog type";
        for (const std::string& name : table.m_Names)
            EXPECT_NE(FindElement(*window, table.m_Kind, name), nullptr) << table.m_Window << " " << name;
    }
    // These three names have already passed the null check in the loop above, so the result is
    // used directly.
    for (const char* name : {"DefaultPopup", "CombatStartPopup", CMessageDialog::SETTINGS_WINDOW})
        EXPECT_NE(BuildDialog(name)->GetBackground(), nullptr) << name << " has a frame button";
    for (const char* name : {"DefaultPopup", "CombatStartPopup"})
        for (const char* shield : {"LeftShield", "RightShield"})
            EXPECT_NE(BuildDialog(name)->FindShield(shield), nullptr) << name << " " << shield;
    const CIcon* chart = BuildDialog("ElectionResultPopup")->FindIcon(CMessageDialog::RESULT_CHART);
    // The icon is found by its name whatever it draws, so the cast is what tells a pie chart from
    // an ordinary sprite.
    EXPECT_NE(dynamic_cast<const CPieChart*>(chart->GetDrawingObject()), nullptr) << "the chart holds a pie chart";

    // The row is created as a plain window, not through BuildDialog, which accepts dialog types
    // alone.
    CWindow* row = m_Gui->CreateWindow(CMessageDialog::MINISTER_ROW);
    ASSERT_NE(row, nullptr);
    for (const char* name : {CMinisterItem::TITLE, CMinisterItem::NAME, CMinisterItem::PERSONALITY})
        EXPECT_NE(row->FindInstantTextBox(name), nullptr) << name;
    EXPECT_NE(row->FindIcon(CMinisterItem::LEGEND_COLOUR), nullptr);

    // Position types belong to no window, so they are looked up in the manager. The cast also
    // rejects a type of another kind that has the same name.
    for (const char* name : {CMessageDialog::BOTTOM_BUTTON_POSITION, CMessageDialog::LINE_DISTANCE,
                             CMessageDialog::SECOND_LINE_DISTANCE})
        EXPECT_NE(dynamic_cast<const CPositionType*>(m_Gui->FindType(name)), nullptr) << name;
    // Only the presence of this type is checked; any kind passes.
    EXPECT_NE(m_Gui->FindType("MessageMapText"), nullptr);
    // The streamed part is evaluated only when the expectation fails, so the first line is never
    // read from an empty list.
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

// The popups stand inside the screen where their types put them, the
// cascade's furthest step and the placement's drop included, and the
// buttons' foot lies inside the frame.
TEST_P(MessagePopupWorldTest, ThePopupsLieOnAOneThousandTwentyFourScreen)
{
    LoadInterface();
    // The largest shift a popup can get, applied to both axes. If the step were 10, the cascade
    // limit 5 and the drop 20, it would be 70 pixels.
    const int furthest = CMessageDialog::CASCADE_STEP * CMessageHandler::MAX_POPUP_CASCADE +
                         CMessageDialog::PLACEMENT_DROP;
    for (const char* name : {"DefaultPopup", "CombatStartPopup", "ElectionResultPopup", "MessageSettingWindow"})
    {
        const COrvDialogGui* window = BuildDialog(name);
        const SGuiPoint corner = window->GetLayoutPosition();
        const SGuiPoint size = window->GetSize();
        // The shift only moves a popup right and down, so the left and top edges are checked
        // without it.
        EXPECT_GE(corner.m_X, 0) << name;
        EXPECT_GE(corner.m_Y, 0) << name;
        // A window may touch the edge but not cross it. With a width of 400 and a shift of 70, the
        // corner may lie at 554 at most, since 554 + 400 + 70 is exactly 1024.
        EXPECT_LE(corner.m_X + size.m_X + furthest, SCREEN_WIDTH) << name;
        EXPECT_LE(corner.m_Y + size.m_Y + furthest, SCREEN_HEIGHT) << name;
    }
    const auto* bottom = dynamic_cast<const CPositionType*>(m_Gui->FindType(CMessageDialog::BOTTOM_BUTTON_POSITION));
    ASSERT_NE(bottom, nullptr);
    const CWindow* popup = BuildDialog("DefaultPopup");
    // The height is taken from the object the button draws, which is what has to fit above the
    // foot.
    const int buttonHeight = dynamic_cast<const CLabelledButton*>(popup->FindButton(CMessageDialog::CENTRE_OK))
                                 ->GetDrawingObject()
                                 ->GetSize()
                                 .m_Height;
    // The position's Y is treated as a distance up from the frame's foot. For a button 30 pixels
    // high, 31 passes and 30 fails.
    EXPECT_GT(bottom->GetPosition().m_Y, buttonHeight) << "the buttons stand above the frame's foot";
}

// Works on the text of the files alone, without building a window, so it also catches names that
// no lookup in the other tests touches.
TEST_P(MessagePopupWorldTest, EverySpriteFontTextAndPictureThePopupsNameIsThere)
{
    const std::string gui = ReadWorldFile(m_DataFolder / MESSAGE_POPUP_GUI_PATH);
    // The three sprite files are joined because a popup may use a sprite from any of them; a name
    // defined in one is enough.
    const std::string gfx = ReadWorldFile(m_DataFolder / MESSAGE_POPUP_GFX_PATH) +
                            ReadWorldFile(m_DataFolder / CORE_GFX_PATH) + ReadWorldFile(m_DataFolder / SHIELDS_GFX_PATH);
    const std::string fonts = ReadWorldFile(m_DataFolder / FONTS_GFX_PATH);
    const std::string texts = ReadWorldTexts(m_DataFolder);
    // Comparing with an empty list, not just testing for emptiness, makes a failure print the
    // undefined names.
    EXPECT_EQ(UndefinedGuiNames(gui, "spriteType", gfx), std::vector<std::string>());
    EXPECT_EQ(UndefinedGuiNames(gui, "font|buttonFont", fonts), std::vector<std::string>());
    std::vector<std::string> keys;
    // The second group is the text key. Matching is case-sensitive, so buttonText needs its own
    // alternative: "text" does not match inside it. An empty text is passed over, because the key
    // needs at least one character.
    const std::regex key(R"((buttonText|text) = \"(\w+)\")");
    // The iterator keeps references to the string and the expression, so both are named variables
    // that outlive the loop.
    for (auto it = std::sregex_iterator(gui.begin(), gui.end(), key); it != std::sregex_iterator(); ++it)
        keys.push_back((*it)[2].str());
    // Without a minimum, an expression that matched nothing would let the loop below pass
    // unnoticed.
    EXPECT_GT(keys.size(), 4u);
    // A key counts only when it follows a line break and ends at a semicolon, so a key that is
    // merely the beginning or end of a longer one is not taken for it.
    for (const std::string& name : keys)
        EXPECT_NE(texts.find("\n" + name + ";"), std::string::npos) << name;

    // Every picture reads, and the panels' are opaque: a popup is never
    // see-through.
    const std::string popupGfx = ReadWorldFile(m_DataFolder / MESSAGE_POPUP_GFX_PATH);
    // Takes the path between the quotes. Only the popups' own sprite file is searched, so the core
    // and shield pictures are not held to being opaque.
    const std::regex picture(R"(textureFile = \"([^\"]+)\")");
    int pictures = 0;
    for (auto it = std::sregex_iterator(popupGfx.begin(), popupGfx.end(), picture); it != std::sregex_iterator(); ++it)
    {
        const std::string bytes = ReadWorldFile(m_DataFolder / (*it)[1].str());
        SImage image;
        std::string error;
        ASSERT_TRUE(CTextureCodecs::ReadImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                              image, error))
            << (*it)[1] << ": " << error;
        ++pictures;
        // Only the largest level is checked. A texel takes four bytes with alpha last, so texel 2
        // has its alpha at index 11, and 11 / 4 gives the 2 that the message reports.
        const std::vector<std::uint8_t>& texels = image.m_Levels[0];
        for (std::size_t alpha = 3; alpha < texels.size(); alpha += 4)
            ASSERT_EQ(texels[alpha], 0xFF) << (*it)[1] << " is see-through at texel " << alpha / 4;
    }
    // Keeps the opacity check from passing on a file in which no picture was found.
    EXPECT_GE(pictures, 4);
}

// The in-game lobby's window and rows build with every element its window
// looks up, of the kind looked up (the shields are the masked sprites of
// this graphics object), the window fits the screen, and every notice and
// label it shows has its text.
TEST_P(MessagePopupWorldTest, TheInGameLobbyBuildsWithTheElementsItsWindowLooksUp)
{
    // The lobby draws on the menu bar's sprites and has its own interface file, so this test loads
    // its own set in the same order as LoadInterface.
    CObjectTypeTables& types = m_Graphics->GetTypes();
    for (const char* file : {FONTS_GFX_PATH, CORE_GFX_PATH, SHIELDS_GFX_PATH, MENU_BAR_GFX_PATH})
        ASSERT_TRUE(types.ReadFile(file)) << file;
    types.LoadAllTypes();
    m_Gui = std::make_unique<COrvGui>(m_Graphics.get());
    m_Gui->SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    ASSERT_TRUE(ReadPersistentFile(CORE_GUI_PATH, *m_Gui));
    ASSERT_TRUE(ReadPersistentFile(INGAME_LOBBY_GUI_PATH, *m_Gui));
    m_Gui->ResolveTypes();
    CWindow* lobby = m_Gui->CreateWindow("ingame_lobby_window");
    ASSERT_NE(lobby, nullptr);
    for (const char* list : {"multiplayer_list", "chatlog"})
        EXPECT_NE(lobby->FindListBox(list), nullptr) << list;
    EXPECT_NE(lobby->FindEditBox("lobby_chat_edit"), nullptr);
    // The lookup returns a more general button type; the cast makes a missing button and one of
    // another class fail alike.
    for (const char* button : {"start_button", "back_button"})
        EXPECT_NE(dynamic_cast<CButton*>(lobby->FindButton(button)), nullptr) << button;
    EXPECT_NE(lobby->FindInstantTextBox("start_button_label"), nullptr);
    const SGuiPoint at = lobby->GetPosition();
    const SGuiPoint size = lobby->GetSize();
    EXPECT_TRUE(at.m_X >= 0 && at.m_Y >= 0 && at.m_X + size.m_X <= SCREEN_WIDTH && at.m_Y + size.m_Y <= SCREEN_HEIGHT);
    // The player row and the chat line are window types of their own, so they are created and
    // checked apart from the lobby.
    CWindow* row = m_Gui->CreateWindow("ingame_multiplayer_entry");
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->FindTextBox("name"), nullptr);
    EXPECT_NE(row->FindIcon("player_shield"), nullptr);
    EXPECT_NE(dynamic_cast<CButton*>(row->FindButton("button_kick")), nullptr);
    CWindow* line = m_Gui->CreateWindow("ingame_lobby_chat_text");
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->FindTextBox("messagelogtext"), nullptr);
    // The keys are searched for in the files' text, not asked of the text database.
    const std::string texts = ReadWorldTexts(m_DataFolder);
    for (const char* key : {"INGAME_LOBBY_TITLE", "INGAME_LOBBY_START", "FE_BACK", "FE_KICK", "WAITING_FOR_PLAYERS",
                            "CONNECTING", "CONNECTED", "ALL_PLAYERS_HERE", "HOTJOIN_LOBBY_REENTER", "LOST_PLAYER",
                            "SERVER_LOST", "BANNED", "LOOKING_FOR_HOST"})
        EXPECT_NE(texts.find("\n" + std::string(key) + ";"), std::string::npos) << key;
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

// Every line the game's chat shows and every channel the shell names has
// its text.
TEST_P(MessagePopupWorldTest, TheChatsTextsExist)
{
    // The keys are copied so that the channel names can be appended. The begin and the end come
    // from two calls, so GetTextKeys must return the same container both times.
    std::vector<std::string> keys(CChannelChat::GetTextKeys().begin(), CChannelChat::GetTextKeys().end());
    for (const char* channel : {"CHAT_AXIS", "CHAT_ALLIES", "CHAT_COMINTERN", "CHAT_NEUTRAL"})
        keys.emplace_back(channel);
    const std::string texts = ReadWorldTexts(m_DataFolder);
    for (const std::string& key : keys)
        EXPECT_NE(texts.find("\n" + key + ";"), std::string::npos) << key;
}

// The chat's window, its inbox and its rows build with every element the
// chat window looks up, of its kind, beside the menu bar's own chat (a
// child of the bar, apart from the manager's types); the select and open
// buttons have the frames the window shows; the windows lie on the screen
// and their labels have their texts.
TEST_P(MessagePopupWorldTest, TheChatWindowBuildsWithTheElementsItsCodeLooksUp)
{
    // Both the menu bar's files and the chat's are needed here, so this test too loads its own
    // set; all three interface files are read before the types are resolved.
    CObjectTypeTables& types = m_Graphics->GetTypes();
    for (const char* file : {FONTS_GFX_PATH, CORE_GFX_PATH, SHIELDS_GFX_PATH, MENU_BAR_GFX_PATH, CHAT_GFX_PATH})
        ASSERT_TRUE(types.ReadFile(file)) << file;
    types.LoadAllTypes();
    m_Gui = std::make_unique<COrvGui>(m_Graphics.get());
    m_Gui->SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    for (const char* file : {CORE_GUI_PATH, MENU_BAR_GUI_PATH, CHAT_GUI_PATH})
        ASSERT_TRUE(ReadPersistentFile(file, *m_Gui)) << file;
    m_Gui->ResolveTypes();
    CWindow* chat = m_Gui->CreateWindow(CChatWindow::WINDOW_TYPE);
    ASSERT_NE(chat, nullptr);
    for (const char* list : {"chat", "channels", "users"})
        EXPECT_NE(chat->FindListBox(list), nullptr) << list;
    EXPECT_NE(chat->FindEditBox("chat_input"), nullptr);
    EXPECT_NE(dynamic_cast<CButton*>(chat->FindButton("close")), nullptr);
    CWindow* inbox = m_Gui->CreateWindow(CChatWindow::INBOX_TYPE);
    ASSERT_NE(inbox, nullptr);
    EXPECT_NE(dynamic_cast<CButton*>(inbox->FindButton("open")), nullptr);
    for (const CWindow* window : {chat, inbox})
    {
        const SGuiPoint at = window->GetPosition();
        const SGuiPoint size = window->GetSize();
        // The four edges share one expectation, so the message prints the position and size to
        // show which one is out.
        EXPECT_TRUE(at.m_X >= 0 && at.m_Y >= 0 && at.m_X + size.m_X <= SCREEN_WIDTH &&
                    at.m_Y + size.m_Y <= SCREEN_HEIGHT)
            << at.m_X << "," << at.m_Y << " " << size.m_X << "x" << size.m_Y;
    }
    CWindow* channel = m_Gui->CreateWindow(CChatWindow::CHANNEL_ROW_TYPE);
    ASSERT_NE(channel, nullptr);
    EXPECT_NE(channel->FindInstantTextBox("name"), nullptr);
    for (const char* button : {"select", "close"})
        EXPECT_NE(dynamic_cast<CButton*>(channel->FindButton(button)), nullptr) << button;
    CWindow* user = m_Gui->CreateWindow(CChatWindow::USER_ROW_TYPE);
    ASSERT_NE(user, nullptr);
    EXPECT_NE(user->FindInstantTextBox("name"), nullptr);
    for (const char* button : {"kick", "whisper"})
        EXPECT_NE(dynamic_cast<CButton*>(user->FindButton(button)), nullptr) << button;
    CWindow* line = m_Gui->CreateWindow(CChatWindow::LINE_ROW_TYPE);
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->FindTextBox(CChatWindow::LINE_TEXT), nullptr);
    // The player's flag fits the row's height.
    for (const CWindow* row : {line, user})
    {
        const CIcon* flag = row->FindIcon("country_icon");
        ASSERT_NE(flag, nullptr);
        EXPECT_NE(dynamic_cast<const CShieldObject*>(flag->GetDrawingObject()), nullptr);
        EXPECT_LE(flag->GetObjectExtent().m_Y, row->GetSize().m_Y);
    }
    // Gives 0 for a sprite that is missing or of another kind, so the comparisons below need no
    // null check. The cast to int matches the type of the frame constants.
    const auto frames = [&](const char* sprite) {
        const auto* type = dynamic_cast<const CSpriteType*>(types.FindSpriteType(sprite));
        return type != nullptr ? static_cast<int>(type->GetFrameCount()) : 0;
    };
    // Frames are taken as numbered from 1: showing frame 2 needs a sprite with at least two.
    EXPECT_GE(frames("GFX_chat_channel_select"), CChatWindow::SELECT_CURRENT_FRAME);
    EXPECT_GE(frames("GFX_chat_inbox"), CChatWindow::INBOX_LIT_FRAME);
    const std::string texts = ReadWorldTexts(m_DataFolder);
    for (const char* key : {"CHAT_TITLE", "CHAT_CLOSE", "CHAT_OPEN", "CHAT_LEAVE_CHANNEL", "CHAT_WHISPER_BUTTON",
                            "CHAT_KICK_BUTTON"})
        EXPECT_NE(texts.find("\n" + std::string(key) + ";"), std::string::npos) << key;
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

// Each of the six tests runs once per world size, eighteen runs in all, and WorldSizeTestName
// supplies the suffix that tells them apart.
INSTANTIATE_TEST_SUITE_P(Sizes, MessagePopupWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
