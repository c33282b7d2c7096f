// The chat's window and its texts. The window stands at the lower left,
// above the menu bar, on a 1024 x 768 screen (placed from the top: the
// lists of a window placed from another corner take the mouse elsewhere): the channels on the left, the
// lines in the middle, the users of the channel on the right, the edit line
// along the bottom; each line and each user after the player's flag.
// Collapsed, a small button stands in its place.

#include "worldgen/chat_writer.h"

#include "worldgen/flag_writer.h"
#include "worldgen/gui_block.h"
#include "worldgen/menu_bar_writer.h"

#include <cstdint>

namespace
{
using namespace gui_block;

// Lays out the chat as gui blocks and returns it as files held in memory. BuildChatFiles joins the
// parts: the gui text from BuildChatGui, the sprite text from BuildChatGfx and one painted picture
// for each sprite declared there. The constants tie these together: a sprite's name links a block
// to its gfx entry, the picture path links that entry to a file, and the sizes serve both the
// layout and the painted frames. GetChatTextRows stands apart and supplies the texts of the CHAT_
// keys that the blocks name.
constexpr const char* SELECT_SPRITE = "GFX_chat_channel_select";
constexpr const char* SELECT_PICTURE = "gfx/interface/chat_channel_select.tga";
constexpr const char* INBOX_SPRITE = "GFX_chat_inbox";
constexpr const char* INBOX_PICTURE = "gfx/interface/chat_inbox.tga";
constexpr const char* CHAT_SMALL_BUTTON_SPRITE = "GFX_chat_small_button";
constexpr const char* CHAT_SMALL_BUTTON_PICTURE = "gfx/interface/chat_small_button.tga";
// Used by name only: BuildChatGfx writes no entry for it and BuildChatFiles paints no picture, so
// it has to be defined outside chat.gfx.
constexpr const char* CLOSE_SPRITE = "GFX_menubar_button";
constexpr const char* DEFAULT_TEXT = "GUI_DEFAULT_TEXT";

constexpr int SCREEN_HEIGHT = 768;
constexpr int INSET = 10;
constexpr int GAP = 8;
constexpr int SCROLL_BAR_WIDTH = 18;
constexpr int ROW_HEIGHT = 22;
constexpr int SMALL_BUTTON_SIZE = 18;
constexpr int CHANNEL_WIDTH = 130;
// 130 - 18 - 2 = 110: the select button ends two pixels before the small close button, which fills
// the rest of the channel row.
constexpr int SELECT_WIDTH = CHANNEL_WIDTH - SMALL_BUTTON_SIZE - 2;
constexpr int LINES_WIDTH = 260;
constexpr int LINE_HEIGHT = 14;
constexpr int LINE_FLAG_X = 2;
// With the flag at 2 and the text at 22, the flag may be up to 18 wide. A wider one stops the
// build here instead of running into the text.
static_assert(CHAT_LINE_TEXT_X >= LINE_FLAG_X + SMALL_SHIELD_OUTER_WIDTH + 2, "the text past the flag");
constexpr int USERS_WIDTH = 130;
constexpr int LIST_Y = 30;
constexpr int LIST_HEIGHT = 160;
// The scroll bar stands outside the list's own width, so each column adds it before the gap: 10 +
// 130 + 18 + 8 = 166 here, 452 for the users, and a window 610 wide.
constexpr int LINES_X = INSET + CHANNEL_WIDTH + SCROLL_BAR_WIDTH + GAP;
constexpr int USERS_X = LINES_X + LINES_WIDTH + SCROLL_BAR_WIDTH + GAP;
constexpr int WINDOW_WIDTH = USERS_X + USERS_WIDTH + SCROLL_BAR_WIDTH + INSET;
constexpr int EDIT_Y = LIST_Y + LIST_HEIGHT + 8;
constexpr int EDIT_HEIGHT = 24;
constexpr int WINDOW_HEIGHT = EDIT_Y + EDIT_HEIGHT + INSET;
constexpr int CLOSE_WIDTH = 72;
constexpr int CLOSE_HEIGHT = 24;
constexpr int INBOX_WIDTH = 100;
constexpr int INBOX_HEIGHT = 28;

// Idle, unread and current; the inbox's quiet and lit frames; the small
// buttons' idle, pressed, hovered and disabled frames.
constexpr std::uint32_t SELECT_COLOURS[3] = {0x303848, 0xB08030, 0x4070B0};
// The length of each colour array must equal the frame count given for its sprite in BuildChatGfx
// and for its picture in BuildChatFiles.
constexpr std::uint32_t INBOX_COLOURS[2] = {0x303848, 0xC09030};
constexpr std::uint32_t SMALL_BUTTON_COLOURS[4] = {0x505868, 0x303848, 0x707888, 0x282828};

CGuiBlock ChatWindow()
{
    // The top is worked out from the bottom up: the window is 232 high, so its lower edge stays
    // GAP above the menu bar even when the list or edit heights change.
    CGuiBlock window =
        Window("chat_window", INSET, SCREEN_HEIGHT - MENU_BAR_HEIGHT - GAP - WINDOW_HEIGHT, WINDOW_WIDTH, WINDOW_HEIGHT);
    window.Add(Text("chat_title", INSET, 8, 300, 14, "CHAT_TITLE", SMALL_FONT));
    window.Add(LabelledButton("close", CLOSE_SPRITE, WINDOW_WIDTH - INSET - CLOSE_WIDTH, 3, CLOSE_WIDTH,
                              CLOSE_HEIGHT, "CHAT_CLOSE"));
    window.Add(List("channels", INSET, LIST_Y, CHANNEL_WIDTH, LIST_HEIGHT));
    window.Add(List("chat", LINES_X, LIST_Y, LINES_WIDTH, LIST_HEIGHT));
    window.Add(List("users", USERS_X, LIST_Y, USERS_WIDTH, LIST_HEIGHT));
    window.Add(Edit("chat_input", INSET, EDIT_Y, WINDOW_WIDTH - 2 * INSET, EDIT_HEIGHT, SMALL_FONT));
    return window;
}

CGuiBlock InboxWindow()
{
    // Ends at the same lower edge as the chat window, GAP above the menu bar, and starts at the
    // same left inset, so the button takes the window's lower left corner when the chat is
    // collapsed.
    CGuiBlock window = Window("chat_inbox_window", INSET, SCREEN_HEIGHT - MENU_BAR_HEIGHT - GAP - INBOX_HEIGHT,
                              INBOX_WIDTH, INBOX_HEIGHT, nullptr, false);
    window.Add(LabelledButton("open", INBOX_SPRITE, 0, 0, INBOX_WIDTH, INBOX_HEIGHT, "CHAT_OPEN"));
    return window;
}

// The row's texts let the mouse through to the buttons under them.
CGuiBlock RowText(const std::string& name, int x, int width)
{
    // The box is two pixels higher than a line of the font and starts one pixel above the centred
    // place, so the text stays in the middle of the row while its box has a pixel to spare above
    // and below.
    return Text(name, x, (ROW_HEIGHT - LineHeight(SMALL_FONT)) / 2 - 1, width, LineHeight(SMALL_FONT) + 2,
                DEFAULT_TEXT)
        .Plain("allwaystransparent", "yes");
}

CGuiBlock ChannelRow()
{
    CGuiBlock row = Row("channel_window", CHANNEL_WIDTH, ROW_HEIGHT);
    // No size is given here; the frame painted in BuildChatFiles, SELECT_WIDTH by ROW_HEIGHT, is
    // what keeps this button clear of the close button.
    row.Add(Button("select", SELECT_SPRITE, 0, 0, ""));
    row.Add(RowText("name", 4, SELECT_WIDTH - 8));
    row.Add(LabelledButton("close", CHAT_SMALL_BUTTON_SPRITE, SELECT_WIDTH + 2, 2, SMALL_BUTTON_SIZE, SMALL_BUTTON_SIZE,
                           "CHAT_LEAVE_CHANNEL"));
    return row;
}

// The user's flag stands before the name.
CGuiBlock UserRow()
{
    CGuiBlock row = Row("user_item", USERS_WIDTH, ROW_HEIGHT);
    // Each small button takes 18 pixels and a gap of 2, so the pair starts at 130 - 40 = 90:
    // whisper covers 90 to 108 and kick 110 to 128.
    const int whisperX = USERS_WIDTH - 2 * (SMALL_BUTTON_SIZE + 2);
    row.Add(Icon("country_icon", SMALL_SHIELD_SPRITE, LINE_FLAG_X, (ROW_HEIGHT - SMALL_SHIELD_OUTER_HEIGHT) / 2));
    // The name gets what is left between flag and buttons: 90 - 22 - 2 = 66 pixels.
    row.Add(RowText("name", CHAT_LINE_TEXT_X, whisperX - CHAT_LINE_TEXT_X - 2));
    row.Add(LabelledButton("whisper", CHAT_SMALL_BUTTON_SPRITE, whisperX, 2, SMALL_BUTTON_SIZE, SMALL_BUTTON_SIZE,
                           "CHAT_WHISPER_BUTTON"));
    row.Add(LabelledButton("kick", CHAT_SMALL_BUTTON_SPRITE, whisperX + SMALL_BUTTON_SIZE + 2, 2, SMALL_BUTTON_SIZE,
                           SMALL_BUTTON_SIZE, "CHAT_KICK_BUTTON"));
    return row;
}

// The speaker's flag stands before the line's text.
CGuiBlock LineRow()
{
    CGuiBlock row = Row("chat_item", LINES_WIDTH, LINE_HEIGHT);
    row.Add(Icon("country_icon", SMALL_SHIELD_SPRITE, LINE_FLAG_X, (LINE_HEIGHT - SMALL_SHIELD_OUTER_HEIGHT) / 2));
    row.Add(TextBox("text", CHAT_LINE_TEXT_X, 0, LINES_WIDTH - CHAT_LINE_TEXT_X - 4, LINE_HEIGHT, DEFAULT_TEXT));
    return row;
}

std::string BuildChatGfx()
{
    // The frame counts 3, 2 and 4 are repeated in BuildChatFiles; if the two differ, the game cuts
    // the picture at the wrong places.
    return "spriteTypes = {\n" + SpriteTypeEntry(SELECT_SPRITE, SELECT_PICTURE, 3) +
           SpriteTypeEntry(INBOX_SPRITE, INBOX_PICTURE, 2) + SpriteTypeEntry(CHAT_SMALL_BUTTON_SPRITE, CHAT_SMALL_BUTTON_PICTURE, 4) +
           "}\n";
}
} // namespace

std::string BuildChatGui()
{
    return WriteGuiTypes({ChatWindow(), InboxWindow(), ChannelRow(), UserRow(), LineRow()});
}

std::vector<SLocalisationRow> GetChatTextRows()
{
    // The parts between dollar signs go out as they stand, since nothing is filled in here. The
    // labels of the small buttons are single letters because those buttons are only 18 pixels
    // wide.
    return {
        {"CHAT_TITLE", "Chat"},
        {"CHAT_CLOSE", "Close"},
        {"CHAT_OPEN", "Chat"},
        {"CHAT_LEAVE_CHANNEL", "x"},
        {"CHAT_WHISPER_BUTTON", "w"},
        {"CHAT_KICK_BUTTON", "x"},
        {"CHAT_CHANNEL_GENERAL", "General"},
        {"CHAT_AXIS", "Axis"},
        {"CHAT_ALLIES", "Allies"},
        {"CHAT_COMINTERN", "Comintern"},
        {"CHAT_NEUTRAL", "Neutral"},
        {"CHAT_SYSTEM", "System"},
        {"CHAT_WHISPER_TO", "To $NAME$"},
        {"CHAT_USERJOINEDCHANNEL", "$NAME$ joined the channel."},
        {"CHAT_USERLEFTCHANNEL", "$NAME$ left the channel."},
        {"CHAT_USERWASBANNED", "$NAME$ was removed by $OP$."},
        {"CHAT_USERDISCONNECTED", "$NAME$ was disconnected."},
        {"CHAT_YOUWEREBANNED", "$OP$ removed you from $CHANNEL$."},
        {"CHAT_BETWEEN_X_AND_Y", "$X$ and $Y$"},
        {"CHAT_SLAP", "$FIRST$ slaps $SECOND$ around a bit with a large trout."},
        {"CHAT_ROLL", "$USER$ rolls a $DIE$-sided die: $NUMBER$"},
        {"CHAT_YES", "yes"},
        {"CHAT_NO", "no"},
        {"CHAT_ERROR_UNKNOWNSLASH", "No such command. Type /help for the list."},
        {"CHAT_ERROR_UNKNOWNUSER", "There is no user called $NAME$."},
        {"CHAT_ERROR_UNKNOWNCHANNELUSER", "$NAME$ is not in this channel."},
        {"CHAT_ERROR_SLAP_MISSINGARG", "Whom do you slap? /slap name"},
        {"CHAT_ERROR_ME_MISSINGARG", "What do you do? /me text"},
        {"CHAT_ERROR_WHISPER_MISSINGARG", "Whisper what to whom? /whisper name, text"},
        {"CHAT_ERROR_REPLY_MISSINGUSER", "Nobody whispered to you."},
        {"CHAT_ERROR_REPLY_MISSINGARG", "Reply what? /reply text"},
        {"CHAT_ERROR_INVITE_MISSINGARG", "Invite whom? /invite name"},
        {"CHAT_ERROR_INVITE_ALREADYTHERE", "That user is in this channel already."},
        {"CHAT_ERROR_CREATE_MISSINGARG", "Name the channel: /create name"},
        {"CHAT_ERROR_KICK_MISSINGARG", "Remove whom? /kick name"},
        {"CHAT_ERROR_KICK_NOTOPERATOR", "Only the maker of a channel of its own removes users."},
        {"CHAT_ERROR_KICK_NOTTHERE", "That user is not in this channel."},
    };
}

std::vector<SGeneratedFile> BuildChatFiles()
{
    // Kept in a variable because the bytes are copied from begin to end of one string; two
    // separate calls would give iterators into two different strings.
    const std::string gui = BuildChatGui();
    const std::string gfx = BuildChatGfx();
    return {
        {CHAT_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())},
        {CHAT_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())},
        {SELECT_PICTURE, FramePicture(3, SELECT_WIDTH, ROW_HEIGHT, SELECT_COLOURS)},
        {INBOX_PICTURE, FramePicture(2, INBOX_WIDTH, INBOX_HEIGHT, INBOX_COLOURS)},
        {CHAT_SMALL_BUTTON_PICTURE, FramePicture(4, SMALL_BUTTON_SIZE, SMALL_BUTTON_SIZE, SMALL_BUTTON_COLOURS)},
    };
}
