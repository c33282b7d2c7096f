// The proposal strip's icon and the answer dialogs' texts.

#include "worldgen/diplomacy_dialogs_writer.h"

#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"

namespace diplomacy_dialogs_gui
{
using namespace gui_block;

// Each name ties a sprite's entry in the .gfx text to the element of the .gui text that shows it,
// so GetSprites and IconEntry both take it from here and cannot drift apart.
constexpr const char* ICON_SPRITE = "GFX_diplomessageicon";
constexpr const char* OVERLAY_SPRITE = "GFX_messageicon_bg_overlay";
constexpr int ICON_SIZE = 36;
constexpr int ICON_GAP = 4;
// Where the strip window of the game screen stands.
constexpr int STRIP_X = -264;
constexpr int STRIP_Y = 72;

// One list feeds both the .gfx entries and the pictures, so a sprite added here gets both at once.
// m_Picture is a bare file name: the two users each put "gfx/interface/" in front of it, and those
// prefixes must stay equal.
std::vector<SGuiSprite> GetSprites()
{
    return {
        {ICON_SPRITE, "diplomessageicon.tga", DIPLOMESSAGE_ICON_FRAMES, ICON_SIZE, ICON_SIZE, 0xFF305878},
        {OVERLAY_SPRITE, "messageicon_bg_overlay.tga", 1, ICON_SIZE, ICON_SIZE, 0x40101820},
    };
}

// Overlay and button share the corner (0, 0) and the size ICON_SIZE, so the window is just one
// icon large. The flag text spans x 2 to 34 and y 20 to 34, inside the 36 pixels; a smaller
// ICON_SIZE needs these numbers changed by hand.
CGuiBlock IconEntry()
{
    CGuiBlock window = Window("diplomessageicon_entry_window", 0, 0, ICON_SIZE, ICON_SIZE, nullptr, false);
    window.Add(Icon("messageicon_bg_overlay", OVERLAY_SPRITE, 0, 0));
    window.Add(Button("diplomessageicon_button", ICON_SPRITE, 0, 0, ""));
    window.Add(Text("flag", 2, 20, 32, 14, "", SMALL_FONT));
    return window;
}
} // namespace diplomacy_dialogs_gui

std::string BuildDiplomacyDialogsGui()
{
    using namespace diplomacy_dialogs_gui;
    return WriteGuiTypes({
        IconEntry(),
        CGuiBlock("positionType", "diplomessageicon_start").At(STRIP_X, STRIP_Y),
        CGuiBlock("positionType", "diplomessageicon_offset").At(ICON_GAP, 0),
    });
}

std::string BuildDiplomacyDialogsGfx()
{
    std::string text = "spriteTypes = {\n";
    for (const SGuiSprite& sprite : diplomacy_dialogs_gui::GetSprites())
        text += gui_block::SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    return text + "}\n";
}

std::vector<SLocalisationRow> GetDiplomacyDialogTextRows()
{
    // The names between dollar signs are placeholders and stay in the text as they are. Some rows
    // end in a space ("CALLREQDESC", the "WCRD_" rows) and "CONV_AT_TRADE" begins with one, so
    // that joined sentences do not run together. \xA7 is a single byte, not UTF-8, and a hex
    // escape takes every hex digit that follows: R and W end it, but a letter from A to F right
    // behind it would become part of the number.
    return {
        {"ACCEPT", "Accept"},
        {"DECLINE", "Decline"},
        {"ALLIANCEREQDESC", "$ACTOR$ asks us to join them in an alliance."},
        {"NAPREQDESC", "$ACTOR$ offers us a non-aggression pact."},
        {"MILACCREQDESC", "$COUNTRY$ asks for military access through our territory."},
        {"MILACCOFFDESC", "$COUNTRY$ offers us military access through their territory."},
        {"ASKFACTIONREQDESC", "$ACTOR$ asks to join the $FACTION$."},
        {"INVITEFACTIONREQDESC", "$ACTOR$ invites us to join the $FACTION$."},
        {"ASKDEBTREQDESC", "$ACTOR$ asks us to let them buy on debt ($FACTION$)."},
        {"ASK_LEND_LEASE_DESC", "$ACTOR$ asks us for lend-lease ($FACTION$)."},
        {"OFFER_LEND_LEASE_DESC", "$ACTOR$ offers us lend-lease ($FACTION$)."},
        {"PEACEREQDESC", "$COUNTRY$ offers peace to the $FACTION$.\n$RESULT$"},
        {"PEACEREQDESC_US", "$COUNTRY$ offers us peace.\n$RESULT$"},
        {"ASKEXPEDITIONREQDESC", "$ACTOR$ offers us the $TYPE$ $UNIT$ with $NUM$ units below it, now in $PROV$."},
        {"ASKBUYLICENCEREQDESC", "$ACTOR$ wants to buy a licence to build $TYPE$ $NUM$ times for $CASH$."},
        {"TRADEREQDESC", "$COUNTRY$ offers us $FROM$ for $TO$."},
        {"CONV_AT_TRADE", " The goods travel by convoy, run by $CONV$."},
        {"IS_BOUGHT_WITH_DEBT", "They pay with debt."},
        {"EXP_SHIP", "fleet"},
        {"EXP_SQUADRON", "squadron"},
        {"EXP_DIVISION", "division"},
        {"CALLREQDESC", "$COUNTRY$ calls us to arms against $LIST$. "},
        {"WCRD_ATT", "They are the attacker in this war. "},
        {"WCRD_DEF", "They are our ally and were attacked. "},
        {"WCRD_VAS", "They are our vassal and were attacked. "},
        {"WCRD_GUA", "We guarantee their independence. "},
        {"WCRD_WARNING", "We have no obligation towards them in their war with $WHO$. "},
        {"CW_WARNALLIES2", "\xA7RJoining puts us at war with the allies of $ENEMY$: $COUNTRY$.\xA7W "},
        {"CW_WARNGUARANTEED2", "\xA7R$COUNTRY$ guarantee $ENEMY$.\xA7W "},
        {"CW_WARNOVERLORD2", "\xA7R$ENEMY$ is a puppet of $COUNTRY$.\xA7W "},
        {"DIPLOICON_TIP", "$TYPE$ from $NATION$, open until $DATE$."},
        {"TRADE_TOOL_REQDESC", "$COUNTRY$ offers $FROM$ for $TO$."},
        {"ICON_PEACE", "Peace offer"},
        {"ICON_ALLIANCE", "Alliance offer"},
        {"ICON_TRADE", "Trade offer"},
        {"ICON_ASKMIL", "Military access request"},
        {"ICON_OFFACC", "Military access offer"},
        {"ICON_CALLALLY", "Call to arms"},
        {"ICON_NAP", "Non-aggression pact"},
        {"ICON_EXPEDITION", "Expeditionary force"},
        {"ICON_LICENCE", "Licence request"},
        {"ICON_LEND_LEASE", "Lend-lease request"},
        {"ICON_LEND_LEASE_OFFER", "Lend-lease offer"},
    };
}

std::vector<SGeneratedFile> BuildDiplomacyDialogFiles()
{
    // The texts are kept in named strings because begin() and end() below must come from the same
    // object; two calls of the builder would give iterators into two different temporaries.
    const std::string gui = BuildDiplomacyDialogsGui();
    const std::string gfx = BuildDiplomacyDialogsGfx();
    std::vector<SGeneratedFile> files = {
        {DIPLOMACY_DIALOGS_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())},
        {DIPLOMACY_DIALOGS_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())},
    };
    // The path repeats the one in the .gfx entry, which is how the entry finds its picture. With
    // two sprites the result holds four files; the text rows are not among them and have to be
    // fetched separately.
    for (const SGuiSprite& sprite : diplomacy_dialogs_gui::GetSprites())
        files.push_back({"gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite)});
    return files;
}
