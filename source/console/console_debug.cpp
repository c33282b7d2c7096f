// The console's "debug" command and its sub-options.

#include "console/console_debug.h"

#include "commands/console_switch_cheats.h"
#include "console/console_local_commands.h"
#include "console/console_switches.h"
#include "core/color.h"
#include "country/country.h"
#include "country/country_database.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "messagehandler/message_handler.h"
#include "rules/game_settings.h"
#include "rules/map_rendering_options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
// Runs the "debug" command: RunDebug takes the first word, hands the options that change the game
// to the cheat, and passes the others to a handler in the unnamed namespace. The handlers get the
// whole word list, so their own arguments start at index 1. Overlay and render options flip bits
// in the one layer mask held by the settings. Other handlers reach into the graphics, the message
// handler or the shell hooks, and answer through ReplyWithoutWindow when the pointer or hook they
// check for is null.
constexpr const char* COLOR_USAGE = "4 more arguments needed: country tag, red, green, blue";
constexpr const char* RULER = "----------------------------------\n";

// One row serves both the listing and the toggle, so a new row in the table below is enough to
// make an option work in both.
struct SRenderOption
{
    // Upper case, because RunRender raises the typed word to upper case before comparing.
    const char* m_Word;
    const char* m_Label;
    // A bit's position, not a mask: it is shifted into place where it is used, so it must stay
    // below 32.
    std::uint32_t m_Bit;
};

// In the order of the listing.
constexpr SRenderOption RENDER_OPTIONS[] = {
    {"TREES", "\t\tTrees:\t", RENDER_BIT_TREES},
    {"BORDERS", "\t\tBorders:\t", RENDER_BIT_BORDERS},
    {"TEXT", "\t\tText:\t", RENDER_BIT_TEXT},
    {"OVERLAY", "\t\tOverlay:\t", RENDER_BIT_OVERLAY},
    {"OBJECTS", "\t\tObjects:\t", RENDER_BIT_OBJECTS},
    {"MAPOBJECTS", "\t\tMapObjects:\t", RENDER_BIT_MAP_OBJECTS},
    {"RIVERS", "\t\tRivers:\t", RENDER_BIT_RIVERS},
    {"WATER", "\t\tWater:\t", RENDER_BIT_WATER},
    {"WATERBORDERS", "\t\tWaterBorders:\t", RENDER_BIT_WATER_BORDERS},
    {"EFFECTS", "\t\tEffects:\t", RENDER_BIT_EFFECTS},
};

CMapRenderingOptions& RenderingOptions()
{
    return CSettings::GetInstance().GetMapRenderingOptions();
}

// The trees option always follows the trees bit of the enabled word.
void ToggleRenderBit(std::uint32_t bit)
{
    CMapRenderingOptions& options = RenderingOptions();
    // The exclusive or flips this one bit and leaves the others. With a mask of 9 (bits 0 and 3),
    // bit 3 gives 9 ^ 8 = 1, and the trees stay on because bit 0 is still set.
    options.m_LayerMask ^= std::uint32_t{1} << bit;
    options.m_RenderTrees = (options.m_LayerMask & 1u) != 0;
}

SConsoleResult ListRenderOptions()
{
    const CMapRenderingOptions& options = RenderingOptions();
    std::string text = std::string(RULER) + "Render options:\n";
    for (const SRenderOption& option : RENDER_OPTIONS)
    {
        const std::uint32_t mask = std::uint32_t{1} << option.m_Bit;
        // An option counts as shown only when the player's mask and the current map mode's mask
        // both hold its bit. A toggle changes the first mask alone, so an option can still read
        // "no" after being switched on.
        const bool shown = (options.m_LayerMask & options.m_MapModeLayerMask & mask) != 0;
        text += std::string(option.m_Label) + (shown ? "yes\n" : "no\n");
    }
    return {true, text + RULER};
}

// With no word after "render" the options are listed; with one, the matching option is flipped.
// The words after it are ignored.
SConsoleResult RunRender(const CConsoleWords& arguments)
{
    if (arguments.size() < 2)
        return ListRenderOptions();
    std::string word = arguments[1];
    // The lambda takes an unsigned char because std::toupper is undefined for negative values,
    // which a plain char can hold for letters outside ASCII.
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const SRenderOption& option : RENDER_OPTIONS)
        if (word == option.m_Word)
        {
            ToggleRenderBit(option.m_Bit);
            break;
        }
    return {true, ""};
}

SConsoleResult RunTooltips()
{
    // The old state is read before the switch, so the reply names the opposite of wasOn.
    const bool wasOn = AreTooltipsShown();
    SetTooltipsShown(!wasOn);
    return {true, wasOn ? "Tooltips are now turned OFF." : "Tooltips are now turned ON."};
}

SConsoleResult RunAssert()
{
    const bool wasOn = AreAssertsShown();
    SetAssertsShown(!wasOn);
    return {true, wasOn ? "Asserts are now turned OFF." : "Asserts are now turned ON."};
}

SConsoleResult RunTextures()
{
    CGraphics* graphics = CGraphics::Get();
    if (graphics == nullptr)
        return ReplyWithoutWindow({});
    graphics->GetTextureHandler().WriteTextureReport();
    return {true, "Texture info has been written to the debug log."};
}

// Unlike the two switches above, this one computes the new state first, and the reply follows
// that.
SConsoleResult RunNoPopup()
{
    const bool on = !CMessageHandler::ArePopupsBlocked();
    CMessageHandler::SetPopupsBlocked(on);
    return {true, on ? "Blocking all popups" : "Stopped blocking all popups"};
}

SConsoleResult RunWireframe()
{
    CGraphics* graphics = CGraphics::Get();
    // Both pointers are checked before anything changes, so the wireframe flag and the device's
    // fill mode are set together or not at all.
    if (graphics == nullptr || graphics->GetDevice() == nullptr)
        return ReplyWithoutWindow({});
    const bool on = !graphics->IsWireframe();
    graphics->SetWireframe(on);
    graphics->GetDevice()->SetRenderState(RS_FILLMODE, on ? FILL_WIREFRAME : FILL_SOLID);
    return {true, on ? "Wireframe ON" : "Wireframe OFF"};
}

// Fixed notation with three decimals: 0.5 becomes "0.500". snprintf cuts a longer text to the
// buffer and still ends it with a zero.
std::string ThreeDecimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

SConsoleResult RunMinZoom(const CConsoleWords& arguments)
{
    if (arguments.size() < 2)
        return {false, "Please specify zoomlevel value."};
    // strtod gives 0 for text that is no number, and it also accepts "inf" and "nan", which is why
    // the test below asks for a finite value as well as a positive one.
    const double value = std::strtod(arguments[1].c_str(), nullptr);
    // 0 or less, and what is no finite number, leaves the limit.
    if (value > 0.0 && std::isfinite(value))
    {
        const SConsoleShellHooks& hooks = GetConsoleShellHooks();
        if (hooks.m_SetZoomLimit == nullptr)
            return ReplyWithoutWindow({});
        hooks.m_SetZoomLimit(static_cast<float>(value));
    }
    return {true, "Zoom limit set to " + ThreeDecimals(value)};
}

// Null stands both for a tag the database does not know and for a tag without a country, so
// callers need a single check.
CCountry* ColourCountry(const std::string& word)
{
    const CCountryTag tag = CCountryDataBase::GetInstance().GetTag(word);
    return tag.IsValid() ? tag.GetCountry() : nullptr;
}

// A colour component typed at the console: 0 to 255, or nothing.
std::optional<int> ReadComponent(const std::string& word)
{
    // The range is tested on the 64-bit value, before narrowing. 4294967296 cast to a 32-bit int
    // first would come out as 0 and pass for a valid component.
    const std::int64_t value = ReadConsoleInteger64(word);
    if (value < 0 || value > 255)
        return std::nullopt;
    return static_cast<int>(value);
}

SConsoleResult RunColor(const CConsoleWords& arguments)
{
    // Five words: "color" itself, the tag and the three components.
    if (arguments.size() != 5)
        return {false, COLOR_USAGE};
    CCountry* country = ColourCountry(arguments[1]);
    if (country == nullptr)
        return {false, "Invalid country Tag"};
    // All three components are read before the country is touched, so one bad number leaves the
    // old colour whole.
    const std::optional<int> red = ReadComponent(arguments[2]);
    const std::optional<int> green = ReadComponent(arguments[3]);
    const std::optional<int> blue = ReadComponent(arguments[4]);
    if (!red || !green || !blue)
        return {false, COLOR_USAGE};
    // CColor is given fractions of 1, so 255 becomes 1.0 and 51 becomes 0.2.
    country->SetColor(CColor(static_cast<float>(*red) / 255.0f, static_cast<float>(*green) / 255.0f,
                             static_cast<float>(*blue) / 255.0f));
    // The refresh comes after SetColor so that it works from the new colour. The hook may be
    // unset, and then only the country itself changes.
    if (const auto refresh = GetConsoleShellHooks().m_RefreshCountryColours)
        refresh();
    return {true, "Color applied to " + country->GetName()};
}

// The copy goes to the write folder under the definition file's own path;
// the data and mod folders are never written.
SConsoleResult RunSave(const CConsoleWords& arguments)
{
    if (arguments.size() != 2)
        return {false, "1 more argument needed: country tag"};
    const CCountry* country = ColourCountry(arguments[1]);
    if (country == nullptr)
        return {false, "Invalid country Tag"};
    if (!country->SaveColorToDefinitionFile())
        return {false, "Country color could not be saved"};
    return {true, "Country color saved"};
}
} // namespace

// Options are matched exactly and in lower case, while the word after "render" may be typed in any
// case. An unknown option is answered with the list of options.
SConsoleResult RunDebug(const CConsoleWords& arguments)
{
    // No option, and the options that change the game, are the cheat's.
    if (arguments.empty() || IsDebugCheatOption(arguments[0]))
        return TypeDebugCheat(arguments, GetLocalCheatContext());
    const std::string& option = arguments[0];
    if (option == "info")
    {
        ToggleRenderBit(RENDER_BIT_INFO);
        return {true, "Displaying debug info"};
    }
    if (option == "profile")
    {
        ToggleRenderBit(RENDER_BIT_PROFILE);
        return {true, "Displaying profiler info"};
    }
    if (option == "tooltips")
        return RunTooltips();
    if (option == "assert")
        return RunAssert();
    if (option == "log_profile")
    {
        ToggleRenderBit(RENDER_BIT_LOG_PROFILE);
        return {true, "Profiling info has been written to the debug log."};
    }
    if (option == "textures")
        return RunTextures();
    if (option == "nopopup")
        return RunNoPopup();
    if (option == "wireframe")
        return RunWireframe();
    if (option == "minzoom")
        return RunMinZoom(arguments);
    if (option == "render")
        return RunRender(arguments);
    if (option == "color")
        return RunColor(arguments);
    if (option == "save")
        return RunSave(arguments);
    return {false, CONSOLE_DEBUG_OPTIONS};
}
