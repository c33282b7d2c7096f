// The alert strip's interface: a row of small icons just below the top bar,
// between the province window on the left and the outliner and the
// diplomatic icons on the right, clear of both on a 1024 pixel screen.

#include "worldgen/alert_writer.h"

#include "worldgen/gui_block.h"
#include "worldgen/menu_bar_writer.h"

#include <cstdint>

namespace
{
using namespace gui_block;

// Builds everything the alert strip needs: the interface layout, the sprite definitions, the two
// pictures and the tooltip texts. BuildAlertFiles calls BuildAlertGui and BuildAlertGfx and packs
// their text with the drawn pictures, while GetAlertTextRows hands its rows to the caller
// separately. The layout, the sprite entries and the pictures meet through shared sprite names,
// paths and sizes, so a change to one of these constants reaches each side. The builders keep no
// state and can be called in any order.
constexpr const char* ICON_SPRITE = "GFX_alerticon";
constexpr const char* BANNER_SPRITE = "GFX_alerticon_banner";
constexpr const char* ICON_PICTURE = "gfx/interface/alerticon.tga";
constexpr const char* BANNER_PICTURE = "gfx/interface/alerticon_banner.tga";
constexpr int STRIP_X = 480;
constexpr int STRIP_Y = TOP_BAR_HEIGHT + 2;
// Distance from one icon's left edge to the next; the 2 added to the icon size leaves a gap of two
// pixels.
constexpr int STEP = ALERT_ICON_SIZE + 2;
constexpr int MULTIPLAYER_SHIFT = 40;

// One colour per kind, so that the icons tell apart at a glance.
constexpr std::uint32_t KIND_COLOURS[ALERT_ICON_FRAMES] = {
    0xC05050, 0x50A050, 0xC09040, 0x909090, 0x5070C0, 0xD0B030, 0x9060B0, 0x40A0B0,
    0xB07030, 0x60C0E0, 0xA04040, 0xE08020, 0x7080D0, 0x808040, 0xE0D060, 0x4060A0};

// A template for one alert, placed at 0, 0 because the strip's place comes from the position
// entries in BuildAlertGui. The banner starts at y = ALERT_ICON_SIZE, directly under the icon, so
// the window's height is the sum of both.
CGuiBlock AlertWindow()
{
    CGuiBlock window = Window("alerticon_window", 0, 0, ALERT_ICON_SIZE, ALERT_ICON_SIZE + ALERT_BANNER_HEIGHT,
                              "UPPER_LEFT", false);
    window.Add(Icon("alerticon", ICON_SPRITE, 0, 0));
    window.Add(Icon("alerticon_banner", BANNER_SPRITE, 0, ALERT_ICON_SIZE));
    return window;
}

// Each kind's two tooltip texts; the kinds with lines take them as LIST.
struct SAlertTexts
{
    // Stem of the localisation keys; GetAlertTextRows appends "_instant" and "_delayed" to it.
    const char* m_Key;
    const char* m_Instant;
    const char* m_Delayed;
};

// Keep one full entry per frame. Too many entries fail to compile, but too few compile and leave
// null pointers, from which GetAlertTextRows would then build strings.
constexpr SAlertTexts KIND_TEXTS[ALERT_ICON_FRAMES] = {
    {"alert_nap_expiry", "A non-aggression pact runs out", "Pacts that may end soon:"},
    {"alert_deployable_units", "Units wait to be deployed", "Waiting for a place:\n$LIST$"},
    {"alert_troops_in_foreign_territory", "Troops stand in foreign territory",
     "Without access or alliance in: $LIST$"},
    {"alert_revoltrisk_in_provinces", "Provinces may revolt", "At risk: $LIST$"},
    {"alert_can_invite_to_faction", "Countries could join our faction", "Ready for an invitation: $LIST$"},
    {"alert_resource_panic", "Resources run out", "$LIST$"},
    {"alert_possible_law", "A new law is possible", "$LIST$"},
    {"alert_free_tech_slots", "Research slots stand empty", "Choose more research"},
    {"alert_wasted_ic", "Industrial capacity is wasted", "$LIST$"},
    {"alert_tech_far_ahead", "Research far ahead of its time", "$LIST$"},
    {"alert_lack_of_troops", "Commands lack troops", "$LIST$"},
    {"alert_bad_supply", "Units are short of supplies", "$LIST$"},
    {"alert_national_decisions", "Decisions can be taken", "$LIST$"},
    {"alert_mobilized_in_peace", "Mobilised in peace", "The mobilisation costs us in peace"},
    {"alert_victory_conditions", "A faction nears victory", "Victory conditions"},
    {"alert_allied_objectives", "Allies ask for objectives", "Allied objectives"},
};
} // namespace

// Writes the window once, followed by three named positions: the strip's start, the sideways step
// between icons and a sideways multiplayer shift. Both offsets have y = 0, so they move nothing
// down.
std::string BuildAlertGui()
{
    return WriteGuiTypes({AlertWindow(), CGuiBlock("positionType", "alerticon_startposition").At(STRIP_X, STRIP_Y),
                          CGuiBlock("positionType", "alerticon_offset").At(STEP, 0),
                          CGuiBlock("positionType", "alerticon_mp_offset").At(MULTIPLAYER_SHIFT, 0)});
}

// The frame count given for the icon sprite must match the number of frames BuildAlertFiles draws
// into its picture; both use ALERT_ICON_FRAMES. The banner has a single frame in both places.
std::string BuildAlertGfx()
{
    return "spriteTypes = {\n" + SpriteTypeEntry(ICON_SPRITE, ICON_PICTURE, ALERT_ICON_FRAMES) +
           SpriteTypeEntry(BANNER_SPRITE, BANNER_PICTURE, 1) + "}\n";
}

// Yields two rows per kind, then the fixed line texts: sixteen kinds give 32 rows, and the twelve
// lines below bring them to 44. For example, "alert_bad_supply" becomes "alert_bad_supply_instant"
// and "alert_bad_supply_delayed".
std::vector<SLocalisationRow> GetAlertTextRows()
{
    std::vector<SLocalisationRow> rows;
    for (const SAlertTexts& texts : KIND_TEXTS)
    {
        rows.push_back({std::string(texts.m_Key) + "_instant", texts.m_Instant});
        rows.push_back({std::string(texts.m_Key) + "_delayed", texts.m_Delayed});
    }
    // The \xA7 escapes put a single byte before a letter. A hex escape takes in every hex digit
    // that follows, so a letter from A to F there would need a split literal; R, W and Y end it by
    // themselves.
    const std::vector<SLocalisationRow> lines = {
        {"alert_nap_expiry_delayed_list_A", "$COUNTRY$: unbreakable until $DATE$"},
        {"alert_nap_expiry_delayed_list_B", "$COUNTRY$: our force balance is $CURR_PERC$%, below $LIMIT_PERC$%"},
        {"alert_nap_expiry_delayed_list_C", "$COUNTRY$: the pact may be broken"},
        {"alert_nap_expiry_delayed_list_D", "   It runs out on $DATE$"},
        {"alert_nap_expiry_delayed_list_E", "   From $DATE$ the limit is $LIMIT_PERC$%"},
        {"RES_OUT_IN_X_DAYS", "\xA7R$NAME$\xA7W runs out in $DAYS$ days"},
        {"POSSIBLE_LAW", "\xA7Y$LAW$\xA7W ($GROUP$) costs $MONEY$ money"},
        {"POSSIBLE_WASTED", "$IC$ IC unused in $NAME$"},
        {"TECH_AHEAD", "$NAME$ is $YEAR$ years ahead"},
        {"VC_ALERT", "Victory conditions"},
        {"VC_DANGER", "$FACTION$ has fulfilled $NUM$ of its conditions"},
        {"AO_ALERT", "Our allies ask for help"},
    };
    rows.insert(rows.end(), lines.begin(), lines.end());
    return rows;
}

std::vector<SGeneratedFile> BuildAlertFiles()
{
    const std::string gui = BuildAlertGui();
    const std::string gfx = BuildAlertGfx();
    // FramePicture takes its colours by pointer, one per frame, so a single local value is enough
    // for the one-frame banner.
    const std::uint32_t banner = 0x202830;
    return {
        {ALERT_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())},
        {ALERT_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())},
        {ICON_PICTURE, FramePicture(ALERT_ICON_FRAMES, ALERT_ICON_SIZE, ALERT_ICON_SIZE, KIND_COLOURS)},
        {BANNER_PICTURE, FramePicture(1, ALERT_ICON_SIZE, ALERT_BANNER_HEIGHT, &banner)},
    };
}
