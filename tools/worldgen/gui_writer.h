#pragma once
// The interface definitions of the sample world: interface/core.gui with an
// element type of every kind (the default text box, buttons with a parent,
// scroll bars with their parts, a group, lists, a menu, a radio group, an
// overlapping box, a layout, a test window holding every kind a window
// accepts, a tooltip button type for windows and a small window with a sprite
// icon), interface/core.gfx with the sprites they name and a text sprite type
// with the button effect, a small TGA picture per sprite, and the texts they
// look up.

#include "worldgen/localisation_writer.h"
#include "worldgen/sound_writer.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* CORE_GUI_PATH = "interface/core.gui";
// The game's dialog window types.
inline constexpr const char* DIALOG_GUI_PATH = "interface/dialogs.gui";
inline constexpr const char* CORE_GFX_PATH = "interface/core.gfx";
// The dialogs' opaque panel picture.
inline constexpr const char* DIALOG_PANEL_PICTURE = "gfx/interface/dialog_panel.tga";
// A text sprite type of four frames (idle, pressed, under the mouse,
// disabled) drawn with the button effect.
inline constexpr const char* TEXT_BUTTON_SPRITE = "GFX_text_button";
inline constexpr const char* TEXT_BUTTON_PICTURE = "gfx/interface/text_button.tga";
inline constexpr int TEXT_BUTTON_FRAMES = 4;
inline constexpr int TEXT_BUTTON_FRAME_WIDTH = 64;
inline constexpr int TEXT_BUTTON_HEIGHT = 24;
// A small window with a sprite icon: three stars over a picture two stars
// high, so two columns; and a tooltip button type a window can take.
inline constexpr const char* SPRITE_ICON_WINDOW = "spriteIconWindow";
inline constexpr const char* SPRITE_ICON = "spriteIconStars";
inline constexpr const char* SPRITE_ICON_PICTURE_SPRITE = "GFX_sprite_icon_base";
inline constexpr const char* SPRITE_ICON_STAR_SPRITE = "GFX_sprite_icon_star";
inline constexpr int SPRITE_ICON_STAR_COUNT = 3;
inline constexpr const char* WINDOW_TOOLTIP_BUTTON = "spriteIconTooltipButton";
inline constexpr const char* WINDOW_TOOLTIP_BOX = "defaultTextBox";
// The map view's test window: a panel that a line chart and a tooltip button
// are put into.
inline constexpr const char* CHART_WINDOW = "chartWindow";

struct SGuiSprite
{
    std::string m_Name;     // GFX_...
    std::string m_Picture;  // below gfx/interface/, ".tga"
    int m_Frames = 1;
    int m_FrameWidth = 16;
    int m_Height = 16;
    std::uint32_t m_Colour = 0xFF808080;  // ARGB of the first frame; later frames are lighter
};

// The answer dialog of a proposal: the confirmations' frame with room for a
// title of three lines.
inline constexpr const char* ANSWER_DIALOG_TYPE = "DiplomacyAnswerDialog";
inline constexpr int ANSWER_DIALOG_TITLE_LINES = 3;

// Every sprite that core.gui names.
std::vector<SGuiSprite> GetCoreGuiSprites();
// The text of interface/core.gui (LF line ends).
std::string BuildCoreGui();
std::string BuildDialogGui();
// The text of interface/core.gfx: one spriteType per sprite.
std::string BuildCoreGfx(const std::vector<SGuiSprite>& sprites);
// An uncompressed 32-bit TGA picture (origin at the bottom left) of the
// sprite's frames side by side.
std::vector<std::uint8_t> BuildSpritePicture(const SGuiSprite& sprite);
inline constexpr const char* CHECK_BOX_SPRITE = "GFX_checkbox";
// The pointer tooltip's box: a dark, nearly opaque fill in a light rim, which
// the box stretches about its text.
inline constexpr const char* TOOLTIP_BACKGROUND_PICTURE = "gfx/interface/tooltip_background.tga";
std::vector<std::uint8_t> BuildTooltipBackground();
// The check box's four square frames: unticked (a dark well in a light rim),
// ticked (a bright tick on green), unticked under the pointer, inactive.
std::vector<std::uint8_t> BuildCheckBoxPicture(int frameSize);
// Every text key that core.gui names in buttonText, text and tooltip keys.
std::vector<SLocalisationRow> GetCoreGuiTextRows();
// core.gui, core.gfx and the pictures.
std::vector<SGeneratedFile> BuildInterfaceFiles();
