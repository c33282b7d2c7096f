// The online lobby's windows: the login in the middle of the screen; once
// logged in, the channels on the left, the chat in the middle and the open
// games on the right, over the main window that holds Back and Create game.

#include "worldgen/metaserver_writer.h"

#include "worldgen/front_end_writer.h"
#include "worldgen/gui_block.h"

#include <algorithm>

namespace metaserver_gui
{
using namespace gui_block;

// The buttons are as wide as their sprites, so that the labels centre on them:
// the wide ones for the dialogs' and the main window's buttons, the narrow
// ones inside the panes.
constexpr const char* BUTTON_SPRITE = "GFX_multiunit_button";
constexpr const char* NARROW_BUTTON_SPRITE = "GFX_menubar_button";
// Stands in where the layout has no fixed caption, such as the login result, the chat heading and
// the names in the rows. Fixed captions take MS_ or FE_ keys instead.
constexpr const char* DEFAULT_TEXT = "GUI_DEFAULT_TEXT";
constexpr int INSET = 12;
// Kept free at the right of a list; ListWidth takes it off the pane's width.
constexpr int SCROLL_BAR_WIDTH = 18;
constexpr int BUTTON_WIDTH = 132;
constexpr int NARROW_BUTTON_WIDTH = 72;
constexpr int BUTTON_HEIGHT = 24;
constexpr int EDIT_HEIGHT = 24;
constexpr int ROW_HEIGHT = 26;
constexpr int CAPTION_HEIGHT = 16;
constexpr int CHAT_ROW_HEIGHT = 16;
// The panes of the main window.
constexpr int PANE_Y = 64;
constexpr int PANE_HEIGHT = 620;
constexpr int CHANNEL_X = 40;
constexpr int CHANNEL_WIDTH = 230;
// Each pane starts 10 pixels after the one before, so a change of width moves the panes to its
// right. The channels end at 40 + 230 = 270, the chat runs from 280 to 720, and the games from 730
// to 984, which leaves the same 40 pixels at both edges of a 1024 pixel screen.
constexpr int CHAT_X = CHANNEL_X + CHANNEL_WIDTH + 10;
constexpr int CHAT_WIDTH = 440;
constexpr int GAMES_X = CHAT_X + CHAT_WIDTH + 10;
constexpr int GAMES_WIDTH = 254;
constexpr int GAMES_HEIGHT = 420;
// The game details fill what the games pane leaves of the pane height: they start at 64 + 420 + 10
// = 494 and are 620 - 420 - 10 = 190 high. They end at 684, level with the channel and chat panes,
// and a taller games pane shrinks them.
constexpr int INFO_Y = PANE_Y + GAMES_HEIGHT + 10;
constexpr int INFO_HEIGHT = PANE_HEIGHT - GAMES_HEIGHT - 10;

// Width of a list without its scroll bar, with an inset on both sides of the pane. The channel
// pane gives 230 - 24 - 18 = 188, so list and bar together end at 12 + 188 + 18 = 218, one inset
// from the pane's edge.
int ListWidth(int paneWidth)
{
    return paneWidth - 2 * INSET - SCROLL_BAR_WIDTH;
}

// The size passed on must stay that of the sprite, as the label is centred on it; a button of
// another width needs another sprite, as in NarrowPressable.
std::vector<CGuiBlock> Pressable(const std::string& name, int x, int y, const std::string& label)
{
    return LabelledButton(name, BUTTON_SPRITE, x, y, BUTTON_WIDTH, BUTTON_HEIGHT, label);
}

std::vector<CGuiBlock> NarrowPressable(const std::string& name, int x, int y, const std::string& label)
{
    return LabelledButton(name, NARROW_BUTTON_SPRITE, x, y, NARROW_BUTTON_WIDTH, BUTTON_HEIGHT, label);
}

// An edit box that starts empty: what the player types is all it holds.
CGuiBlock EmptyEdit(const std::string& name, int x, int y, int width)
{
    CGuiBlock edit("editBoxType", name);
    edit.At(x, y).Size(width, EDIT_HEIGHT).Point("cursor", 4, 2).Quoted("font", SMALL_FONT).Quoted("text", "");
    return edit.Point("borderSize", 4, 4);
}

// Halves the space left over on each axis: a 300 x 100 window on a 1024 x 768 screen lies at 362,
// 334. A window larger than the screen would get a negative position.
CGuiBlock Centred(const std::string& name, int width, int height)
{
    return Window(name, (FRONT_END_WIDTH - width) / 2, (FRONT_END_HEIGHT - height) / 2, width, height);
}

// The text spans the full window width from x = 0, so its "centre" format centres it on the
// window. Callers must pass the same width they gave the window.
CGuiBlock Title(const std::string& key, int width)
{
    return Text("title", 0, 10, width, LineHeight(LABEL_FONT), key, LABEL_FONT, "centre");
}

// Two buttons side by side along the bottom of a dialog.
void AddButtonPair(CGuiBlock& window, int width, int height, const std::string& left, const std::string& leftLabel,
                   const std::string& right, const std::string& rightLabel)
{
    // In a window of 400 x 340 both buttons lie at y = 340 - 12 - 24 = 304, the left one at x = 12
    // and the right one at 400 - 12 - 132 = 256. They overlap once the window is narrower than 2 *
    // 12 + 2 * 132 = 288.
    const int y = height - INSET - BUTTON_HEIGHT;
    window.Add(Pressable(left, INSET, y, leftLabel));
    window.Add(Pressable(right, width - INSET - BUTTON_WIDTH, y, rightLabel));
}

CGuiBlock MainLoginWindow()
{
    constexpr int width = 300;
    constexpr int height = 100;
    CGuiBlock window = Centred("MetaseverMainLoginWindow", width, height);
    window.Add(Title("MS_LOBBY_TITLE", width));
    window.Add(Pressable("BackButton", (width - BUTTON_WIDTH) / 2, height - INSET - BUTTON_HEIGHT, "FE_BACK"));
    return window;
}

// The positions are fixed steps down the dialog: captions at 44 and 96, each with its edit box 18
// pixels lower, then the two text boxes, the last ending at 240 + 40 = 280. The buttons hang from
// the bottom edge and start at 304, so a lower height brings them up towards that box.
CGuiBlock LoginWindow()
{
    constexpr int width = 400;
    constexpr int height = 340;
    CGuiBlock window = Centred("MetaserverLoginWindow", width, height);
    window.Add(Title("MS_LOGIN_TITLE", width));
    window.Add(Text("name_caption", INSET, 44, width - 2 * INSET, 14, "MS_USER_NAME"));
    window.Add(EmptyEdit("LoginNameEditbox", INSET, 62, width - 2 * INSET));
    window.Add(Text("password_caption", INSET, 96, width - 2 * INSET, 14, "MS_PASSWORD"));
    window.Add(EmptyEdit("LoginPassEditbox", INSET, 114, width - 2 * INSET));
    window.Add(TextBox("LoginResultText", INSET, 148, width - 2 * INSET, 80, DEFAULT_TEXT));
    // The version record a lobby server's configuration must hold, to copy.
    window.Add(TextBox("LoginVersionText", INSET, 240, width - 2 * INSET, 40, DEFAULT_TEXT));
    AddButtonPair(window, width, height, "BackButton", "FE_BACK", "LoginButton", "MS_LOGIN");
    return window;
}

CGuiBlock MainWindow()
{
    // The margins are those of the position below, 24 at the sides and 12 above and below, so the
    // window is 976 x 744 on a 1024 x 768 screen.
    constexpr int width = FRONT_END_WIDTH - 2 * 24;
    constexpr int height = FRONT_END_HEIGHT - 2 * 12;
    CGuiBlock window = Window("MetaseverMainWindow", 24, 12, width, height);
    window.Add(Title("MS_LOBBY_TITLE", width));
    const int y = height - INSET - BUTTON_HEIGHT;
    // The extra 4 pixels line the buttons up with the panes, which are placed on the screen and
    // not in this window. Back starts at 24 + 16 = 40, the channel pane's left edge, and Create
    // game ends at 24 + 828 + 132 = 984, the games pane's right edge.
    window.Add(Pressable("Backbutton", INSET + 4, y, "FE_BACK"));
    window.Add(Pressable("CreateGame", width - INSET - 4 - BUTTON_WIDTH, y, "MS_CREATE_GAME"));
    return window;
}

// The channel pane from the top: its caption, the channels, their buttons,
// the users' caption (an element of the chat window) and the users.
constexpr int CHANNEL_LIST_Y = 28;
constexpr int CHANNEL_LIST_HEIGHT = 230;
// Each position follows from the one above it: buttons at 28 + 230 + 8 = 266, the users' caption
// at 266 + 24 + 12 = 302, the users at 302 + 16 + 6 = 324. A taller channel list therefore takes
// its height from the users' list.
constexpr int CHANNEL_BUTTONS_Y = CHANNEL_LIST_Y + CHANNEL_LIST_HEIGHT + 8;
constexpr int USERS_CAPTION_Y = CHANNEL_BUTTONS_Y + BUTTON_HEIGHT + 12;
constexpr int USER_LIST_Y = USERS_CAPTION_Y + CAPTION_HEIGHT + 6;

CGuiBlock ChannelWindow()
{
    CGuiBlock window = Window("ChannelListActionWindow", CHANNEL_X, PANE_Y, CHANNEL_WIDTH, PANE_HEIGHT);
    window.Add(Text("channels_caption", INSET, 8, CHANNEL_WIDTH - 2 * INSET, CAPTION_HEIGHT, "MS_CHANNELS"));
    window.Add(List("ChannelListing", INSET, CHANNEL_LIST_Y, ListWidth(CHANNEL_WIDTH), CHANNEL_LIST_HEIGHT));
    window.Add(NarrowPressable("RefreshButton", INSET, CHANNEL_BUTTONS_Y, "MS_REFRESH"));
    window.Add(
        NarrowPressable("JoinButton", CHANNEL_WIDTH - INSET - NARROW_BUTTON_WIDTH, CHANNEL_BUTTONS_Y, "MS_JOIN"));
    // Takes the height left down to the bottom inset: 620 - 324 - 12 = 284.
    window.Add(List("ChannelUserListing", INSET, USER_LIST_Y, ListWidth(CHANNEL_WIDTH),
                    PANE_HEIGHT - USER_LIST_Y - INSET));
    return window;
}

CGuiBlock ChatWindow()
{
    // This window and the channel window must share PANE_Y, because the users' caption is placed
    // with the channel pane's own y. Its x turns negative, 40 + 12 - 280 = -228, which is 52 on
    // the screen, the left edge of the users' list.
    CGuiBlock window = Window("MetaserverChatWindow", CHAT_X, PANE_Y, CHAT_WIDTH, PANE_HEIGHT);
    window.Add(TextBox("MetaChatWindowTextBox", INSET, 6, 260, 20, DEFAULT_TEXT, LABEL_FONT));
    // The caption of the users' list, which lies in the channel window's pane
    // above the list.
    window.Add(TextBox("ChatListTextBox", CHANNEL_X + INSET - CHAT_X, USERS_CAPTION_Y, CHANNEL_WIDTH - 2 * INSET,
                       CAPTION_HEIGHT, DEFAULT_TEXT));
    // The edit row is fixed first, at 620 - 12 - 24 = 584, and the chat list takes the space above
    // it: from 32 it is 584 - 40 = 544 high and ends at 576, 8 pixels short of the row.
    const int editY = PANE_HEIGHT - INSET - EDIT_HEIGHT;
    window.Add(List("MetaChat", INSET, 32, ListWidth(CHAT_WIDTH), editY - 40));
    // Three insets are taken off: left of the box, between box and button, and right of the
    // button. The box ends at 12 + 332 = 344 and the button starts at 356.
    window.Add(EmptyEdit("ChatWindowEditBox", INSET, editY, CHAT_WIDTH - 3 * INSET - NARROW_BUTTON_WIDTH));
    window.Add(NarrowPressable("ChatSendButton", CHAT_WIDTH - INSET - NARROW_BUTTON_WIDTH, editY, "MS_SEND"));
    return window;
}

// The list and both buttons bear the same names as in ChannelWindow, so a name alone does not tell
// them apart; the window they belong to does.
CGuiBlock GameWindow()
{
    CGuiBlock window = Window("GameListActionWindow", GAMES_X, PANE_Y, GAMES_WIDTH, GAMES_HEIGHT);
    window.Add(Text("games_caption", INSET, 8, GAMES_WIDTH - 2 * INSET, CAPTION_HEIGHT, "MS_GAMES"));
    const int buttonY = GAMES_HEIGHT - INSET - BUTTON_HEIGHT;
    // From 28 the height of buttonY - 36 = 348 ends the list at 376, 8 pixels above the buttons at
    // 384.
    window.Add(List("ChannelListing", INSET, 28, ListWidth(GAMES_WIDTH), buttonY - 36));
    window.Add(NarrowPressable("RefreshButton", INSET, buttonY, "MS_REFRESH"));
    window.Add(NarrowPressable("JoinButton", GAMES_WIDTH - INSET - NARROW_BUTTON_WIDTH, buttonY, "MS_JOIN"));
    return window;
}

CGuiBlock GameInfoWindow()
{
    CGuiBlock window = Window("GamesInfowindow", GAMES_X, INFO_Y, GAMES_WIDTH, INFO_HEIGHT);
    window.Add(TextBox("GameInfoBox", INSET, INSET, GAMES_WIDTH - 2 * INSET, INFO_HEIGHT - 2 * INSET, DEFAULT_TEXT));
    return window;
}

// The name box "HostEditBox" has a namesake in JoinPasswordWindow, where it takes the password;
// here the password goes into "HostPassEditBox". The title shares its text key with the main
// window's button.
CGuiBlock CreateGameWindow()
{
    constexpr int width = 400;
    constexpr int height = 250;
    CGuiBlock window = Centred("CreateMetaGameWindow", width, height);
    window.Add(Title("MS_CREATE_GAME", width));
    window.Add(Text("name_caption", INSET, 44, width - 2 * INSET, 14, "MS_GAME_NAME"));
    window.Add(EmptyEdit("HostEditBox", INSET, 62, width - 2 * INSET));
    window.Add(LabelledCheckBox("UsePasswordCheckBox", INSET, 100, width - 2 * INSET, "MS_USE_PASSWORD"));
    window.Add(EmptyEdit("HostPassEditBox", INSET, 128, width - 2 * INSET));
    AddButtonPair(window, width, height, "BackButton", "FE_BACK", "StartGameButton", "MS_START_GAME");
    return window;
}

CGuiBlock JoinPasswordWindow()
{
    constexpr int width = 360;
    constexpr int height = 170;
    CGuiBlock window = Centred("JoinGamePassword", width, height);
    window.Add(Title("MS_GAME_PASSWORD", width));
    window.Add(EmptyEdit("HostEditBox", INSET, 60, width - 2 * INSET));
    AddButtonPair(window, width, height, "BackButton", "FE_BACK", "JoinGameButton", "MS_JOIN");
    return window;
}

// Both notices are built here and differ in name and text key alone. The text ends at 20 + 60 = 80
// and the button starts at 140 - 12 - 24 = 104.
CGuiBlock NoticeWindow(const std::string& name, const std::string& key)
{
    constexpr int width = 320;
    constexpr int height = 140;
    CGuiBlock window = Centred(name, width, height);
    window.Add(Text("text", INSET, 20, width - 2 * INSET, 60, key));
    window.Add(Pressable("OK_Button", (width - BUTTON_WIDTH) / 2, height - INSET - BUTTON_HEIGHT, "MS_OK"));
    return window;
}

// Rows are 4 pixels narrower than their list, so 184 in the channel pane, 208 in the games pane
// and 394 in the chat.
int RowWidth(int paneWidth)
{
    return ListWidth(paneWidth) - 4;
}

// The name lies over a button of its own, which the mouse reaches through it
// (as in the users' rows).
CGuiBlock ChannelRow()
{
    // The smaller of the two widths, 184, lets the row fit the "ChannelListing" of either pane.
    const int width = std::min(RowWidth(GAMES_WIDTH), RowWidth(CHANNEL_WIDTH));
    CGuiBlock row = Row("ChannelSelectionItem", width, ROW_HEIGHT);
    row.Add(CheckBox("ChannelSelectionButton", 2, (ROW_HEIGHT - 16) / 2));
    // After the check box: the button covers 22 to 154 of the 184 pixels, and the label over it,
    // 28 to 150, stays within it. At y = 1 its 24 pixels leave one free above and below in a row
    // of 26.
    row.Add(Button("ChannelSelectionNameButton", BUTTON_SPRITE, 22, 1, ""));
    row.Add(Text("button_text", 28, 5, BUTTON_WIDTH - 10, ROW_HEIGHT - 8, DEFAULT_TEXT)
                .Plain("allwaystransparent", "yes"));
    return row;
}

CGuiBlock UserRow()
{
    const int width = RowWidth(CHANNEL_WIDTH);
    CGuiBlock row = Row("ChannelUserSelectionItem", width, ROW_HEIGHT);
    row.Add(Button("ChannelUserSelectionButton", BUTTON_SPRITE, 0, 1, ""));
    row.Add(Text("button_text", 6, 5, BUTTON_WIDTH - 10, ROW_HEIGHT - 8, DEFAULT_TEXT)
                .Plain("allwaystransparent", "yes"));
    return row;
}

// One line of chat. The text is inset by 4 pixels on both sides, which leaves 394 - 8 = 386 for
// it.
CGuiBlock ChatRow()
{
    const int width = RowWidth(CHAT_WIDTH);
    CGuiBlock row = Row("chat_message", width, CHAT_ROW_HEIGHT);
    row.Add(TextBox("ChatMemberText", 4, 0, width - 8, CHAT_ROW_HEIGHT, DEFAULT_TEXT));
    return row;
}
} // namespace metaserver_gui

// The windows and the row types are written side by side at the top level of one text. A new
// window or row reaches the file only when it is added to this list.
std::string BuildMetaserverGui()
{
    using namespace metaserver_gui;
    return gui_block::WriteGuiTypes({MainLoginWindow(), LoginWindow(), MainWindow(), ChannelWindow(), ChatWindow(),
                                     GameWindow(), GameInfoWindow(), CreateGameWindow(), JoinPasswordWindow(),
                                     NoticeWindow("ConnectionFailedWindow", "MS_CONNECTION_FAILED"),
                                     NoticeWindow("NetworkInfoWindow", "MS_CONNECTION_LOST"), ChannelRow(), UserRow(),
                                     ChatRow()});
}

// The first field is the key the windows above name, so a key changed there must change here too.
// Some keys are whole sentences; their spelling is part of the key and must be kept, while the
// second field may be reworded. Words between dollar signs are placeholders, to be left intact.
std::vector<SLocalisationRow> GetMetaserverTextRows()
{
    return {
        {"MS_LOBBY_TITLE", "Online lobby"},
        {"MS_LOGIN_TITLE", "Log in to the lobby"},
        {"MS_USER_NAME", "User name"},
        {"MS_PASSWORD", "Password"},
        {"MS_LOGIN", "Log in"},
        {"MS_CREATE_GAME", "Create game"},
        {"MS_CHANNELS", "Channels"},
        {"MS_GAMES", "Open games"},
        {"MS_REFRESH", "Refresh"},
        {"MS_JOIN", "Join"},
        {"MS_SEND", "Send"},
        {"MS_GAME_NAME", "Name of the game"},
        {"MS_USE_PASSWORD", "Password"},
        {"MS_START_GAME", "Start"},
        {"MS_GAME_PASSWORD", "Password of the game"},
        {"MS_OK", "OK"},
        {"MS_CONNECTION_FAILED", "No connection to the lobby server."},
        {"MS_BAD_VERSION", "The lobby server runs another version:"},
        {"MS_OWN_VERSION", "A lobby server needs this version:"},
        {"MS_CONNECTION_LOST", "The connection to the lobby server was lost."},
        {"Login Successfull", "Logged in."},
        {"Bad password!", "Wrong password."},
        {"Bad username!", "Unknown user name."},
        {"You have been banned!", "You have been banned."},
        {"User allready logged in.", "That user is logged in already."},
        {"Channel Users", "Users in the channel"},
        {"JOINED_CHANNEL", "You joined $CHAN$."},
        {"USER_JOINED_CHANNEL", "$NAME$ joined the channel."},
        {"USER_LEFT_CHANNEL", "$NAME$ left the channel."},
        {"You are not in a channel.", "You have joined no channel yet."},
        {"METASERVER_GAME_INFO", "Created by $CREATOR$\non $DATE$"},
        {"BAD PASSWORD", "Wrong password"},
        {"MS_LAUNCH_WITHOUT_LOBBY", "The lobby server cannot be reached: the game starts without it."},
    };
}

std::vector<SGeneratedFile> BuildMetaserverFiles()
{
    // The text must have a name, as begin and end have to come from the same string. The bytes are
    // copied without a closing zero.
    const std::string gui = BuildMetaserverGui();
    return {{METASERVER_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())}};
}
