// The country screens' frames, laid out for a 1024 x 768 screen below the
// top bar, which stays in front of an open screen: the skin fills the window
// behind everything, the background strip runs along the window's top edge,
// and the arrows with their text sit at its top right beside the close
// button.

#include "worldgen/country_screen_writer.h"

#include "worldgen/espionage_writer.h"

#include "worldgen/gui_block.h"
#include "worldgen/gui_writer.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/tga_picture.h"

#include <cstdint>
#include <utility>

namespace country_screen_gui
{
using namespace gui_block;

// Window sizes derive from these: the screen window takes the height left below TOP_BAR_HEIGHT, so
// it ends at the bottom edge of the screen.
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int TOP_STRIP_HEIGHT = 64;
constexpr int SKIN_SIZE = 64;

// The one list behind both the sprite entries in BuildCountryScreenGfx and the picture files in
// BuildCountryScreenFiles, so an entry added here gets both.
const std::vector<SGuiSprite>& GetSprites()
{
    static const std::vector<SGuiSprite> sprites = {
        {"GFX_country_arrow", "country_arrow.tga", 4, 20, 20, 0xFF34506E},
        {"GFX_country_close", "country_close.tga", 4, 20, 20, 0xFF703838},
    };
    return sprites;
}

// The window's elements in drawing order: the skin first, so that it stands
// behind the rest.
CGuiBlock ScreenWindow(const std::string& screen)
{
    CGuiBlock window =
        Window("country_" + screen, 0, TOP_BAR_HEIGHT, SCREEN_WIDTH, SCREEN_HEIGHT - TOP_BAR_HEIGHT, "UPPER_LEFT");
    window.Add(Icon("bg_countryskin", COUNTRY_SKIN_SPRITE, 0, 0));
    // The title's key is built from the screen's name, so each name needs a matching row in
    // GetCountryScreenTextRows.
    window.Add(Text("country_screen_title", 16, 16, 400, 32, "COUNTRY_SCREEN_" + screen, LABEL_FONT));
    // The arrows flank the text box with 4 pixels to spare: the left one ends at 780, the box
    // spans 784 to 944, and the right one starts at 948.
    window.Add(LabelledButton("mode_arrow_left", "GFX_country_arrow", 760, 20, 20, 20, "COUNTRY_SCREEN_LEFT"));
    window.Add(Text("automation_setting", 784, 24, 160, 12, "OPT_NORMAL", SMALL_FONT, "centre"));
    window.Add(LabelledButton("mode_arrow_right", "GFX_country_arrow", 948, 20, 20, 20, "COUNTRY_SCREEN_RIGHT"));
    window.Add(LabelledButton("close_button", "GFX_country_close", 992, 20, 20, 20, "COUNTRY_SCREEN_CLOSE"));
    return window;
}

CGuiBlock BackgroundWindow(const std::string& screen)
{
    return Window("topcolor_" + screen, 0, TOP_BAR_HEIGHT, SCREEN_WIDTH, TOP_STRIP_HEIGHT, "UPPER_LEFT");
}

// A quiet square that the skin icon shows: the colour towards the top,
// fading to black below.
std::vector<std::uint8_t> BuildSkinPicture(std::uint32_t rgb)
{
    // The colour depends on the row alone, so x is ignored. For 0x303840 at y = 32, shade is 127
    // and the channels 48, 56 and 64 become 23, 27 and 31.
    return BuildDds32(SKIN_SIZE, SKIN_SIZE, [rgb](int, int y) {
        // Multiplying before dividing keeps the integer steps: row 0 gives 255 and row 63 gives 3,
        // so the last row is nearly black.
        const std::uint32_t shade = static_cast<std::uint32_t>(SKIN_SIZE - y) * 255u / SKIN_SIZE;
        const std::uint32_t red = ((rgb >> 16) & 0xFFu) * shade / 255u;
        const std::uint32_t green = ((rgb >> 8) & 0xFFu) * shade / 255u;
        const std::uint32_t blue = (rgb & 0xFFu) * shade / 255u;
        // Alpha is always full. Each scaled channel stays within 255, so the shifted parts can't
        // overlap.
        return 0xFF000000u | red << 16 | green << 8 | blue;
    });
}

void AddBytes(std::vector<SGeneratedFile>& files, const std::string& path, std::vector<std::uint8_t> bytes)
{
    files.push_back({path, std::move(bytes)});
}

void AddText(std::vector<SGeneratedFile>& files, const std::string& path, const std::string& text)
{
    files.push_back({path, std::vector<std::uint8_t>(text.begin(), text.end())});
}
} // namespace country_screen_gui

const std::vector<std::string>& GetCountryScreenNames()
{
    static const std::vector<std::string> names = {"diplomacy", "production", "technology",
                                                   "politics",  "espionage",  "theatres"};
    return names;
}

// A screen named here is skipped by the .gui loop in BuildCountryScreenFiles. All six current
// names match, so that loop adds a plain frame only for a name not listed here.
bool HasOwnScreenFile(const std::string& screen)
{
    return screen == "espionage" || screen == "production" || screen == "politics" || screen == "technology" ||
           screen == "diplomacy" || screen == "theatres";
}

// Two screens depart from the common pattern; "technology", for example, gives
// "interface/country_technology.gui".
std::string GetCountryScreenGuiPath(const std::string& screen)
{
    if (screen == "espionage")
        return ESPIONAGE_GUI_PATH;
    if (screen == "production")
        return "interface/production.gui";
    return "interface/country_" + screen + ".gui";
}

// Returns a fresh block on each call. Elements the caller adds come after the skin in drawing
// order, and so stand in front of it.
CGuiBlock BuildCountryScreenWindow(const std::string& screen)
{
    return country_screen_gui::ScreenWindow(screen);
}

CGuiBlock BuildCountryScreenBackground(const std::string& screen)
{
    return country_screen_gui::BackgroundWindow(screen);
}

std::string GetCountrySkinPath(const std::string& tag)
{
    return "gfx/interface/skins/country_bg_" + tag + ".dds";
}

// Puts both window types of a screen in one file, from the same frames that the two builders above
// hand out.
std::string BuildCountryScreenGui(const std::string& screen)
{
    using namespace country_screen_gui;
    return WriteGuiTypes({ScreenWindow(screen), BackgroundWindow(screen)});
}

std::string BuildCountryScreenGfx()
{
    using namespace country_screen_gui;
    std::string text = "spriteTypes = {\n";
    for (const SGuiSprite& sprite : GetSprites())
        text += SpriteTypeEntry(sprite.m_Name, "gfx/interface/" + sprite.m_Picture, sprite.m_Frames);
    // The skin sprite names the default picture, which BuildCountryScreenFiles must write at this
    // same path. The skins of single countries get no entry here.
    text += SpriteTypeEntry(COUNTRY_SKIN_SPRITE, COUNTRY_SKIN_DEFAULT_PATH, 1);
    return text + "}\n";
}

// The COUNTRY_SCREEN_ keys end in the exact lower-case screen names, since ScreenWindow appends
// the name unchanged.
std::vector<SLocalisationRow> GetCountryScreenTextRows()
{
    // "OPT_AICONTROL" comes with the game setup's options.
    return {
        {"OPT_NORMAL", "Player"},
        {"COUNTRY_SCREEN_LEFT", "<"},
        {"COUNTRY_SCREEN_RIGHT", ">"},
        {"COUNTRY_SCREEN_CLOSE", "X"},
        {"COUNTRY_SCREEN_diplomacy", "Diplomacy"},
        {"COUNTRY_SCREEN_production", "Production"},
        {"COUNTRY_SCREEN_technology", "Technology"},
        {"COUNTRY_SCREEN_politics", "Politics"},
        {"COUNTRY_SCREEN_espionage", "Intelligence"},
        {"COUNTRY_SCREEN_theatres", "Theatres"},
    };
}

// Without skins the result still holds the .gfx file, two button pictures and the default skin;
// each skin adds one file. Tags aren't checked for duplicates, so a repeated tag yields two
// entries with one path.
std::vector<SGeneratedFile> BuildCountryScreenFiles(const std::vector<SCountrySkin>& skins)
{
    using namespace country_screen_gui;
    std::vector<SGeneratedFile> files;
    for (const std::string& screen : GetCountryScreenNames())
        if (!HasOwnScreenFile(screen))
            AddText(files, GetCountryScreenGuiPath(screen), BuildCountryScreenGui(screen));
    AddText(files, COUNTRY_SCREEN_GFX_PATH, BuildCountryScreenGfx());
    for (const SGuiSprite& sprite : GetSprites())
        AddBytes(files, "gfx/interface/" + sprite.m_Picture, BuildSpritePicture(sprite));
    AddBytes(files, COUNTRY_SKIN_DEFAULT_PATH, BuildSkinPicture(0x303840));
    for (const SCountrySkin& skin : skins)
        AddBytes(files, GetCountrySkinPath(skin.m_Tag), BuildSkinPicture(skin.m_Colour));
    return files;
}
