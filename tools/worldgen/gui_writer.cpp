// The interface definitions of the sample world.

#include "worldgen/gui_writer.h"
#include "worldgen/tga_picture.h"

#include "worldgen/frame_sprite_writer.h"
#include "worldgen/graphics_writer.h"
#include "worldgen/unit_writer.h"

#include <algorithm>

namespace
{
// Element types every window of the sample world may build on: the default
// text box, a button type others take their sprite and tooltips from, and the
// standard scroll bar with its parts nested in it.
constexpr const char* CORE_GUI_BASE_TYPES = R"(guiTypes = {
	textBoxType = {
		name = "MessageMapText"
		position = { x = 0 y = 0 }
		font = "AnimatedMapText"
		text = "GUI_DEFAULT_TEXT"
		maxWidth = 320
		maxHeight = 24
		format = centre
		fixedsize = no
	}
	textBoxType = {
		name = "defaultTextBox"
		position = { x = 0 y = 0 }
		font = "vic_18"
		borderSize = { x = 4 y = 4 }
		text = "GUI_DEFAULT_TEXT"
		maxWidth = 200
		maxHeight = 40
		format = left
		fixedsize = no
	}
	textBoxType = {
		name = "ToolTip"
		position = { x = 0 y = 0 }
		font = "vic_18"
		textureFile = "gfx/interface/tooltip_background.tga"
		borderSize = { x = 6 y = 4 }
		text = "GUI_DEFAULT_TEXT"
		maxWidth = 300
		maxHeight = 80
		format = left
		fixedsize = no
	}
	textBoxType = {
		name = "startupTooltipBox"
		position = { x = 0 y = 0 }
		font = "vic_18"
		borderSize = { x = 4 y = 4 }
		text = "GUI_DEFAULT_TEXT"
		maxWidth = 320
		maxHeight = 80
		format = left
		fixedsize = no
	}
	guiButtonType = {
		name = "standardButton"
		spriteType = "GFX_standard_button"
		buttonFont = "vic_18"
		tooltipText = "GUI_STANDARD_TOOLTIP"
		delayedTooltipText = "GUI_STANDARD_TOOLTIP_DELAYED"
		size = { x = 120 y = 32 }
		format = centre
	}
	guiButtonType = {
		name = "okButton"
		parent = "standardButton"
		buttonText = "GUI_OK"
		position = { x = 10 y = 10 }
		orientation = "LOWER_LEFT"
	}
	guiButtonType = {
		name = "placeholderQuitButton"
		parent = "standardButton"
		buttonText = "GUI_QUIT"
		position = { x = 40 y = 40 }
	}
	guiButtonType = {
		name = "startupTooltipButton"
		spriteType = "GFX_multi_button"
		position = { x = 280 y = 378 }
		tooltip = "defaultTextBox"
		tooltipText = "GUI_TOOLTIP_BUTTON"
		delayedTooltipText = "GUI_STANDARD_TOOLTIP_DELAYED"
	}
	guiButtonType = {
		name = "listBackground"
		spriteType = "GFX_list_background"
	}
	scrollbarType = {
		name = "standardScrollbar"
		slider = "scrollSlider"
		track = "scrollTrack"
		leftButton = "scrollLeft"
		rightButton = "scrollRight"
		rangeLimitMinIcon = "rangeMin"
		rangeLimitMaxIcon = "rangeMax"
		size = { x = 200 y = 18 }
		position = { x = 20 y = 40 }
		borderSize = { x = 2 y = 2 }
		maxValue = 100.0
		minValue = 0.0
		stepSize = 1.0
		startValue = 50.0
		priority = 1.0
		horizontal = 1
		rangeLimitMin = 10
		rangeLimitMax = 90
		useRangeLimit = no
		guiButtonType = {
			name = "scrollLeft"
			spriteType = "GFX_scroll_left"
			tooltipText = "GUI_SCROLL_TOOLTIP"
			delayedTooltipText = "GUI_STANDARD_TOOLTIP_DELAYED"
		}
		guiButtonType = {
			name = "scrollRight"
			parent = "scrollLeft"
			spriteType = "GFX_scroll_right"
			position = { x = 188 y = 0 }
		}
		guiButtonType = {
			name = "scrollSlider"
			spriteType = "GFX_scroll_slider"
		}
		guiButtonType = {
			name = "scrollTrack"
			spriteType = "GFX_scroll_track"
		}
		iconType = {
			name = "rangeMin"
			spriteType = "GFX_range_limit"
		}
		iconType = {
			name = "rangeMax"
			spriteType = "GFX_range_limit"
			frame = 2
		}
	}
	scrollbarType = {
		name = "listScrollbar"
		parent = "standardScrollbar"
		size = { x = 18 y = 160 }
		horizontal = 0
	}
	scrollbarType = {
		name = "narrowScrollbar"
		parent = "standardScrollbar"
		size = { x = 100 y = 18 }
		horizontal = -10
	}
	scrollbargroupType = {
		name = "budgetSliders"
		radioScrollbar = "budgetFirst"
		radioScrollbar = "budgetSecond"
		priority = 1
		scrollbarType = {
			name = "budgetFirst"
			parent = "standardScrollbar"
			position = { x = 10 y = 10 }
		}
		scrollbarType = {
			name = "budgetSecond"
			parent = "budgetFirst"
			position = { x = 10 y = 40 }
		}
	}
	listBoxType = {
		name = "standardList"
		background = "listBackground"
		position = { x = 20 y = 80 }
		size = { x = 240 y = 160 }
		borderSize = { x = 4 y = 4 }
		offset = { x = 2 y = 0 }
		scrollbarType = "listScrollbar"
		spacing = 2
		orientation = "UPPER_LEFT"
	}
	listBoxType = {
		name = "shortList"
		parent = "standardList"
		size = { x = 240 y = 80 }
	}
	dropDownMenuType = {
		name = "standardDropDown"
		dropDown = "shortList"
		heading = "okButton"
		position = { x = 30 y = 30 }
		orientation = "UPPER_LEFT"
	}
	radioButtonGroupType = {
		name = "choiceGroup"
		radioButton = "choiceYes"
		radioButton = "choiceNo"
		priority = 5
		guiButtonType = {
			name = "choiceYes"
			spriteType = "GFX_radio"
			buttonText = "GUI_YES"
			tooltipText = "GUI_CHOICE_TOOLTIP"
			position = { x = 0 y = 0 }
		}
		guiButtonType = {
			name = "choiceNo"
			parent = "choiceYes"
			buttonText = "GUI_NO"
			position = { x = 0 y = 24 }
		}
	}
	radioButtonGroupType = {
		name = "smallChoiceGroup"
		parent = "choiceGroup"
		radioButton = "choiceYes"
	}
	OverlappingElementsBoxType = {
		name = "flagRow"
		position = { x = 20 y = 260 }
		size = { x = 240 y = 24 }
		orientation = "UPPER_LEFT"
		format = left
		spacing = 2
		first_on_top = yes
	}
	windowType = {
		name = "startupCountryRow"
		size = { x = 236 y = 20 }
		guiButtonType = {
			name = "rowSelect"
			spriteType = "GFX_list_row"
			position = { x = 0 y = 0 }
		}
		iconType = {
			name = "rowFlag"
			spriteType = "GFX_startup_flag"
			position = { x = 2 y = 2 }
		}
		instantTextBoxType = {
			name = "rowName"
			position = { x = 30 y = 1 }
			font = "vic_18"
			text = "GUI_DEFAULT_TEXT"
			maxWidth = 200
			maxHeight = 18
			format = left
			fixedsize = yes
			allwaystransparent = yes
		}
	}
	windowType = {
		name = "startupFlagEntry"
		size = { x = 28 y = 20 }
		iconType = {
			name = "rowFlag"
			spriteType = "GFX_startup_flag"
			position = { x = 2 y = 2 }
		}
	}
	scrollbargroupType = {
		name = "startupSliders"
		radioScrollbar = "startupShareA"
		radioScrollbar = "startupShareB"
		scrollbarType = {
			name = "startupShareA"
			parent = "standardScrollbar"
			slider = "scrollSlider"
			track = "scrollTrack"
			leftButton = "scrollLeft"
			rightButton = "scrollRight"
			size = { x = 200 y = 18 }
			position = { x = 20 y = 232 }
			maxValue = 100.0
			minValue = 0.0
			stepSize = 1.0
			horizontal = 1
		}
		scrollbarType = {
			name = "startupShareB"
			parent = "standardScrollbar"
			slider = "scrollSlider"
			track = "scrollTrack"
			leftButton = "scrollLeft"
			rightButton = "scrollRight"
			size = { x = 200 y = 18 }
			position = { x = 20 y = 256 }
			maxValue = 100.0
			minValue = 0.0
			stepSize = 1.0
			horizontal = 1
		}
	}
	windowType = {
		name = "startupArea"
		position = { x = 812 y = 220 }
		size = { x = 190 y = 200 }
		background = "areaBackground"
		horizontalBorder = "areaBorder"
		verticalBorder = "areaBorder"
		moveable = 1
		guiButtonType = {
			name = "areaBackground"
			spriteType = "GFX_area_panel"
		}
		guiButtonType = {
			name = "areaBorder"
			spriteType = "GFX_area_border"
		}
		guiButtonType = {
			name = "areaOk"
			spriteType = "GFX_startup_button"
			buttonFont = "vic_18"
			buttonText = "GUI_OK"
			position = { x = 10 y = 40 }
		}
		guiButtonType = {
			name = "areaFar"
			spriteType = "GFX_startup_button"
			buttonFont = "vic_18"
			buttonText = "GUI_HELP"
			position = { x = 150 y = 260 }
		}
		textBoxType = {
			name = "areaTitle"
			position = { x = 10 y = 10 }
			font = "vic_18"
			text = "GUI_AREA_TITLE"
			maxWidth = 170
			maxHeight = 20
			format = left
		}
		scrollbarType = {
			name = "Scroll"
			parent = "standardScrollbar"
			slider = "scrollSlider"
			track = "scrollTrack"
			leftButton = "scrollLeft"
			rightButton = "scrollRight"
			size = { x = 150 y = 18 }
			horizontal = 1
		}
		scrollbarType = {
			name = "Scroll2"
			parent = "standardScrollbar"
			slider = "scrollSlider"
			track = "scrollTrack"
			leftButton = "scrollLeft"
			rightButton = "scrollRight"
			size = { x = 18 y = 160 }
			horizontal = 0
		}
	}
	layout = {
		name = "startupLayout"
		positionType = {
			name = "leftColumn"
			position = { x = 20 y = 60 }
		}
		positionType = {
			name = "rightColumn"
			position = { x = 280 y = 60 }
		}
	}
)";

// A tooltip button type for windows and the sprite icon's window.
constexpr const char* CORE_GUI_SPRITE_ICON_TYPES = R"(	guiButtonType = {
		name = "spriteIconTooltipButton"
		spriteType = "GFX_multi_button"
		position = { x = 72 y = 8 }
		tooltip = "defaultTextBox"
		tooltipText = "GUI_TOOLTIP_BUTTON"
		delayedTooltipText = "GUI_STANDARD_TOOLTIP_DELAYED"
	}
	windowType = {
		name = "spriteIconWindow"
		position = { x = 40 y = 40 }
		size = { x = 120 y = 48 }
		spriteIconType = {
			name = "spriteIconStars"
			spriteType = "GFX_sprite_icon_base"
			position = { x = 8 y = 8 }
			sprites = "GFX_sprite_icon_star;GFX_sprite_icon_star;GFX_sprite_icon_star"
		}
	}
	windowType = {
		name = "chartWindow"
		position = { x = 736 y = 64 }
		size = { x = 272 y = 196 }
		background = "chartBackground"
		moveable = 1
		guiButtonType = {
			name = "chartBackground"
			spriteType = "GFX_chart_window_panel"
		}
	}
)";

// The test window: a child of every kind a window accepts, and a nested
// window type with a parent among its siblings.
constexpr const char* CORE_GUI_WINDOWS = R"(	windowType = {
		name = "startupBase"
		position = { x = 100 y = 80 }
		size = { x = 560 y = 420 }
		verticalBorder = "GFX_window_border"
		horizontalBorder = "GFX_window_border"
	}
	windowType = {
		name = "startup_window"
		parent = "startupBase"
		position = { x = -280 y = -210 }
		background = "startupBackground"
		moveable = 1
		orientation = "CENTER"
		click_to_front = yes
		upsound = "window_open"
		downsound = "window_close"
		guiButtonType = {
			name = "startupBackground"
			spriteType = "GFX_startup_panel"
		}
		guiButtonType = {
			name = "startupOk"
			spriteType = "GFX_startup_button"
			buttonFont = "vic_18"
			buttonText = "GUI_OK"
			tooltip = "defaultTextBox"
			tooltipText = "GUI_STANDARD_TOOLTIP"
			delayedTooltipText = "GUI_STANDARD_TOOLTIP_DELAYED"
			position = { x = 440 y = 370 }
			shortcut = "o"
			oversound = "button_over"
			clicksound = "click"
		}
		guiButtonType = {
			name = "startupHelp"
			spriteType = "GFX_startup_button"
			buttonFont = "vic_18"
			buttonText = "GUI_HELP"
			position = { x = 320 y = 370 }
			tooltip = "startupTooltipBox"
			tooltipText = "GUI_HELP_TOOLTIP"
			delayedTooltipText = "GUI_HELP_TOOLTIP_DELAYED"
			oversound = "button_over"
			downsound = "button_down"
			upsound = "button_up"
		}
		checkboxType = {
			name = "startupChoiceA"
			spriteType = "GFX_radio"
			position = { x = 300 y = 120 }
			clicksound = "check_on"
			upsound = "check_off"
		}
		checkboxType = {
			name = "startupChoiceB"
			spriteType = "GFX_radio"
			position = { x = 300 y = 144 }
			clicksound = "check_on"
			upsound = "check_off"
		}
		checkboxType = {
			name = "startupChoiceC"
			spriteType = "GFX_radio"
			position = { x = 300 y = 168 }
			clicksound = "check_on"
			upsound = "check_off"
		}
		iconType = {
			name = "startupIconTwo"
			spriteType = "GFX_startup_icon"
			position = { x = 524 y = 10 }
			frame = 2
		}
		multiSpriteButtonType = {
			name = "startupFlags"
			spriteType = "GFX_multi_button"
			position = { x = 20 y = 300 }
		}
		checkboxType = {
			name = "startupCheck"
			spriteType = "GFX_checkbox"
			buttonText = "GUI_CHECK_LABEL"
			tooltipText = "GUI_CHECK_TOOLTIP"
			position = { x = 20 y = 340 }
			clicksound = "check_on"
			upsound = "check_off"
		}
		3dButtonType = {
			name = "startupGlobe"
			buttonMesh = "startup_globe"
			buttonText = "GUI_GLOBE"
			tooltipText = "GUI_GLOBE_TOOLTIP"
			delayedTooltipText = "GUI_STANDARD_TOOLTIP_DELAYED"
			tooltip = "defaultTextBox"
			buttonFont = "vic_18"
			position = { x = 400 y = 40 }
			3dposition = { 0.0 1.5 -2.0 }
		}
		textBoxType = {
			name = "startupTitle"
			position = { x = 20 y = 10 }
			font = "vic_22"
			text = "GUI_STARTUP_TITLE"
			maxWidth = 520
			maxHeight = 30
			format = centre
			textblock = {
				font = "vic_18"
				text = "GUI_STARTUP_LINE"
				color = { 255 255 255 }
				size = { x = 500 y = 20 }
				position = { x = 10 y = 0 }
				format = left
			}
		}
		instantTextBoxType = {
			name = "startupHint"
			position = { x = 20 y = 380 }
			font = "vic_18"
			text = "GUI_STARTUP_HINT"
			maxWidth = 300
			maxHeight = 20
			format = left
			fixedsize = yes
			allwaystransparent = yes
		}
		editBoxType = {
			name = "startupName"
			position = { x = 280 y = 300 }
			size = { x = 200 y = 24 }
			cursor = { x = 4 y = 2 }
			font = "vic_18"
			text = "GUI_STARTUP_NAME"
			borderSize = { x = 4 y = 4 }
		}
		scrollbarType = {
			name = "startupSlider"
			parent = "standardScrollbar"
			slider = "scrollSlider"
			track = "scrollTrack"
			leftButton = "scrollLeft"
			rightButton = "scrollRight"
			size = { x = 200 y = 18 }
			position = { x = 280 y = 340 }
			maxValue = 100.0
			minValue = 0.0
			stepSize = 1.0
			startValue = 50.0
			horizontal = 1
		}
		listBoxType = {
			name = "startupList"
			parent = "standardList"
			background = "listBackground"
			scrollbarType = "listScrollbar"
			position = { x = 20 y = 60 }
			size = { x = 236 y = 66 }
			borderSize = { x = 4 y = 4 }
			offset = { x = 2 y = 0 }
			spacing = 2
			orientation = "UPPER_LEFT"
		}
		iconType = {
			name = "startupIcon"
			spriteType = "GFX_startup_icon"
			position = { x = 500 y = 10 }
			orientation = "UPPER_LEFT"
			frame = 1
		}
		OverlappingElementsBoxType = {
			name = "startupFlagRow"
			parent = "flagRow"
			position = { x = 280 y = 260 }
			size = { x = 240 y = 24 }
			format = left
			spacing = 2
			first_on_top = yes
		}
		threeDguiType = {
			name = "startupView"
			position = { x = 0 y = 0 }
			size = { x = 160 y = 120 }
			orientation = "CENTRE"
		}
		windowType = {
			name = "startupInnerBase"
			position = { x = 280 y = 80 }
			size = { x = 240 y = 160 }
		}
		windowType = {
			name = "startupInner"
			parent = "startupInnerBase"
			background = "innerBackground"
			guiButtonType = {
				name = "innerBackground"
				spriteType = "GFX_window_background"
			}
			iconType = {
				name = "innerIcon"
				spriteType = "GFX_startup_icon"
				position = { x = 8 y = 8 }
			}
		}
	}
}
)";
// The frame's measures: a title line of vic_22 is 30 px high, and the
// description and the buttons stand below the title's lines.
constexpr int DIALOG_WIDTH = 400;
// The vertical layout of a dialog is a stack of these six measures, and its total is 140 plus 30
// for each title line: 170 for one line, 200 for two, 230 for three. The helpers below do the
// adding, so a changed measure moves whatever stands under it without further edits.
constexpr int DIALOG_TITLE_TOP = 10;
// One line's share of the title box. It depends on the title being written in vic_22 in
// BuildDialogFrame; with a taller font there, this has to grow too or the last line no longer fits
// the box.
constexpr int DIALOG_TITLE_LINE = 30;
constexpr int DIALOG_DESCRIPTION_GAP = 6;
// Used twice: as the maxHeight of the description box and as the distance the buttons are pushed
// down. Keeping both on the one constant stops the buttons from sliding into the description when
// the box is made taller.
constexpr int DIALOG_DESCRIPTION_HEIGHT = 76;
constexpr int DIALOG_BUTTON_GAP = 4;
// Counted from the top of the buttons to the lower edge of the dialog. The button sprite is 24
// high, so 20 pixels stay free beneath it.
constexpr int DIALOG_BUTTON_ROOM = 44;

// The description starts below the room reserved for the title, whether or not the text fills it:
// with two lines at 10 + 2 * 30 + 6 = 76, with three at 106. A short title therefore leaves a
// space rather than pulling the description up.
int DialogDescriptionTop(int titleLines)
{
    return DIALOG_TITLE_TOP + titleLines * DIALOG_TITLE_LINE + DIALOG_DESCRIPTION_GAP;
}

// Builds on the description's top, so buttons follow the title's line count as well: two lines
// give 76 + 76 + 4 = 156, three give 186. Callers that make buttons must pass the same line count
// here as to BuildDialogFrame, otherwise the buttons stand at the wrong height for the frame.
int DialogButtonTop(int titleLines)
{
    return DialogDescriptionTop(titleLines) + DIALOG_DESCRIPTION_HEIGHT + DIALOG_BUTTON_GAP;
}

// Last step of the chain: 156 + 44 = 200 for two title lines and 186 + 44 = 230 for three. Since
// 140 and 30 are both even, the result is even for a whole number of lines, and halving it in
// BuildDialogFrame loses no pixel.
int DialogHeight(int titleLines) { return DialogButtonTop(titleLines) + DIALOG_BUTTON_ROOM; }

// A dialog button of the startup button's sprite (96 wide), its label centred.
std::string DialogButton(const std::string& name, const std::string& text, int x, int y)
{
    // The text is indented by two tabs and ends with a line break, because BuildDialogFrame pastes
    // it unchanged among the children of a dialog. The position is the button's upper left corner
    // inside the dialog. Name and text are put between quotes as they come, so neither may contain
    // a double quote; text is a localisation key such as GUI_OK, not the words to show.
    return "\t\tguiButtonType = {\n"
           "\t\t\tname = \"" + name + "\"\n"
           "\t\t\tspriteType = \"GFX_startup_button\"\n"
           "\t\t\tbuttonFont = \"vic_18\"\n"
           "\t\t\tbuttonText = \"" + text + "\"\n"
           "\t\t\tformat = centre\n"
           "\t\t\tposition = { x = " + std::to_string(x) + " y = " + std::to_string(y) + " }\n"
           "\t\t}\n";
}

// A dialog 400 wide, centred on the screen, on an opaque panel: the title,
// in up to the given lines, above the description, then the given buttons
// and shields. Two title lines make the 400 x 200 dialog.
std::string BuildDialogFrame(const std::string& name, const std::string& children, int titleLines)
{
    // Taken once and used for both position and size, which have to agree for the dialog to sit
    // evenly around its origin.
    const int height = DialogHeight(titleLines);
    // The position is minus half the size, so the middle of the dialog falls on the point the
    // position is measured from: -200, -100 for 400 x 200, and -200, -115 for 230 high. The title
    // box runs from x 60 to 340 and the description from 20 to 380, each with equal margins in the
    // 400. Title and Description start with the default text as a filler. The children come last,
    // and must be complete blocks, since the closing brace of the dialog follows them directly.
    return "\torvdialogtype = {\n"
           "\t\tname = \"" + name + "\"\n"
           "\t\tposition = { x = -" + std::to_string(DIALOG_WIDTH / 2) + " y = -" + std::to_string(height / 2) + " }\n"
           "\t\tsize = { x = " + std::to_string(DIALOG_WIDTH) + " y = " + std::to_string(height) + " }\n"
           "\t\tbackground = \"DialogBackground\"\n"
           "\t\tmoveable = 1\n"
           "\t\tguiButtonType = {\n"
           "\t\t\tname = \"DialogBackground\"\n"
           "\t\t\tspriteType = \"GFX_dialog_panel\"\n"
           "\t\t}\n"
           "\t\tinstantTextBoxType = {\n"
           "\t\t\tname = \"Title\"\n"
           "\t\t\tposition = { x = 60 y = " + std::to_string(DIALOG_TITLE_TOP) + " }\n"
           "\t\t\tfont = \"vic_22\"\n"
           "\t\t\ttext = \"GUI_DEFAULT_TEXT\"\n"
           "\t\t\tmaxWidth = 280\n"
           "\t\t\tmaxHeight = " + std::to_string(titleLines * DIALOG_TITLE_LINE) + "\n"
           "\t\t\tformat = centre\n"
           "\t\t}\n"
           "\t\tinstantTextBoxType = {\n"
           "\t\t\tname = \"Description\"\n"
           "\t\t\tposition = { x = 20 y = " + std::to_string(DialogDescriptionTop(titleLines)) + " }\n"
           "\t\t\tfont = \"vic_18\"\n"
           "\t\t\ttext = \"GUI_DEFAULT_TEXT\"\n"
           "\t\t\tmaxWidth = 360\n"
           "\t\t\tmaxHeight = " + std::to_string(DIALOG_DESCRIPTION_HEIGHT) + "\n"
           "\t\t\tformat = left\n"
           "\t\t}\n" +
           children + "\t}\n";
}

// An accept-or-decline dialog with a country shield in each upper corner.
std::string BuildDialogType(const std::string& name, const std::string& agreeText, const std::string& declineText,
                            int titleLines = 2)
{
    // Both buttons share this top, computed from the line count that is also handed to the frame
    // below.
    const int buttons = DialogButtonTop(titleLines);
    // The places are worked out by hand for a width of 400. The buttons are 96 wide and cover 64
    // to 160 and 240 to 336, which leaves 64 on either side. The shields are 24 wide and stand 12
    // from the edges, the right one from 364 to 388. The title box, 60 to 340, stays clear of
    // both. A new DIALOG_WIDTH would need these numbers changed by hand, as only the frame's own
    // size and position follow the constant.
    return BuildDialogFrame(name,
                            DialogButton("AgreeButton", agreeText, 64, buttons) +
                                DialogButton("DeclineButton", declineText, 240, buttons) +
                                "\t\tshieldtype = {\n"
                                "\t\t\tname = \"LeftShield\"\n"
                                "\t\t\tspriteType = \"GFX_startup_flag\"\n"
                                "\t\t\tposition = { x = 12 y = 12 }\n"
                                "\t\t}\n"
                                "\t\tshieldtype = {\n"
                                "\t\t\tname = \"RightShield\"\n"
                                "\t\t\tspriteType = \"GFX_startup_flag\"\n"
                                "\t\t\tposition = { x = 364 y = 12 }\n"
                                "\t\t}\n",
                            titleLines);
}

// A message the player only acknowledges: one OK button in the middle, no shields.
std::string BuildInfoDialogType(const std::string& name)
{
    // The x of 152 is (400 - 96) / 2, the middle for a button 96 wide. The button keeps the name
    // AgreeButton, so a lookup by that name works for this dialog just as for the two-button ones.
    // The 2 appears twice and has to stay the same in both places: once for the button's top, once
    // for the frame's height.
    return BuildDialogFrame(name, DialogButton("AgreeButton", "GUI_OK", 152, DialogButtonTop(2)), 2);
}

// The dialog types the game's confirmations and messages are built from.
// A proposal's title ("Take our expeditionary force back") may break into
// three lines of the title's font, so its answer dialog has room for three.
std::string BuildDialogTypes()
{
    // DefaultConfirm and VCConfirm differ in nothing but the name, so a change to the look of one
    // is normally wanted in both. The first three and the info dialog use two title lines and come
    // out 200 high; with three lines the answer dialog is 230 high, its description at 106 and its
    // buttons at 186.
    return BuildDialogType("DefaultConfirm", "GUI_YES", "GUI_NO") +
           BuildDialogType("DefaultDialog", "GUI_OK", "GUI_CLOSE") + BuildDialogType("VCConfirm", "GUI_YES", "GUI_NO") +
           BuildInfoDialogType("DefaultInfoDialog") +
           BuildDialogType(ANSWER_DIALOG_TYPE, "GUI_YES", "GUI_NO", ANSWER_DIALOG_TITLE_LINES);
}
} // namespace

// The one list from which both the .gfx entries and the picture files are made, so an added row
// yields its entry and its picture together. The panels, the area border and the text button are
// not in it: BuildCoreGfx writes their entries itself.
std::vector<SGuiSprite> GetCoreGuiSprites()
{
    // A row holds the sprite's name, its picture's file name, the number of frames, the width of
    // one frame, the height, and the colour as 0xAARRGGBB. The width is that of a frame, not of
    // the picture: the list row with 4 frames of 236 gives a picture 944 wide. The names are what
    // spriteType refers to in the .gui text, so renaming one means changing it there too.
    return {
        {"GFX_standard_button", "standard_button.tga", 4, 32, 16, 0xFF4A5A70},
        {"GFX_list_background", "list_background.tga", 1, 16, 16, 0xC0202830},
        {"GFX_scroll_left", "scroll_left.tga", 4, 16, 16, 0xFF506070},
        {"GFX_scroll_right", "scroll_right.tga", 4, 16, 16, 0xFF506070},
        {"GFX_scroll_slider", "scroll_slider.tga", 4, 16, 16, 0xFF8090A0},
        {"GFX_scroll_track", "scroll_track.tga", 1, 16, 16, 0xFF303840},
        {"GFX_range_limit", "range_limit.tga", 2, 8, 16, 0xFFC0A040},
        {"GFX_radio", "radio.tga", 4, 16, 16, 0xFF607080},
        {"GFX_checkbox", "checkbox.tga", 4, 16, 16, 0xFF607080},
        {"GFX_step_button", "step_button.tga", 4, 20, 20, 0xFF34506E},
        {"GFX_multi_button", "multi_button.tga", 4, 24, 16, 0xFF705050},
        {"GFX_window_background", "window_background.tga", 1, 32, 32, 0xE0181C24},
        {"GFX_window_border", "window_border.tga", 1, 8, 8, 0xFF909090},
        // The caret of edit boxes.
        {"cursor", "cursor.tga", 1, 2, 16, 0xFFFFFFFF},
        {"GFX_startup_icon", "startup_icon.tga", 2, 16, 16, 0xFF40A060},
        {"GFX_startup_button", "startup_button.tga", 1, 96, 24, 0xFF34506E},
        // Eight small flags, one a frame, that the start-up window's rows take in turn.
        {"GFX_startup_flag", "startup_flag.tga", 8, 24, 16, 0xFF3050A0},
        // A list row: idle, selected, under the mouse, disabled.
        {"GFX_list_row", "list_row.tga", 4, 236, 20, 0x60304050},
        // The sprite icon's picture and the stars over it.
        {"GFX_sprite_icon_base", "sprite_icon_base.tga", 1, 48, 32, 0xFF283848},
        {"GFX_sprite_icon_star", "sprite_icon_star.tga", 4, 16, 16, 0xFFC0A030},
    };
}

// Delivers the whole of core.gui as one guiTypes block. The dialogs are left out and come from
// BuildDialogGui.
std::string BuildCoreGui()
{
    // The order matters: the first piece opens the guiTypes brace, the second consists of types
    // alone, and the last closes the brace. None but the joined text has matching braces, and a
    // new piece belongs between the first and the last. The first is made a std::string because
    // two character pointers cannot be added.
    return std::string(CORE_GUI_BASE_TYPES) + CORE_GUI_SPRITE_ICON_TYPES + CORE_GUI_WINDOWS;
}

// The dialogs lean on the other generated files: their panel, button and shield sprites are
// defined by BuildCoreGfx, and their text keys have rows in GetCoreGuiTextRows. A dialog that uses
// a new sprite or key needs it added there.
std::string BuildDialogGui()
{
    // A file of its own: only the game's GUI manager knows the dialog type,
    // and the engine's manager reads core.gui.
    return "guiTypes = {\n" + BuildDialogTypes() + "}\n";
}

// Writes one spriteTypes block: first the plain sprites of the list, then the frame sprites of the
// unit types, then the text button, and last the panels and the border that are drawn from a small
// picture at a larger size.
std::string BuildCoreGfx(const std::vector<SGuiSprite>& sprites)
{
    // This brace stays open across all the appends below and is closed just before the return.
    std::string text = "spriteTypes = {\n";
    // An entry tells the frame count but neither frame width nor height. Those exist only in the
    // picture, so its width has to be an exact multiple of the frame count, which
    // BuildSpritePicture provides by multiplying the two.
    for (const SGuiSprite& sprite : sprites)
    {
        text += "\tspriteType = {\n";
        text += "\t\tname = \"" + sprite.m_Name + "\"\n";
        // The folder is joined to the file name here and again in BuildInterfaceFiles; the two
        // must stay alike, or the entry points to a picture that is not written.
        text += "\t\ttextureFile = \"gfx/interface/" + sprite.m_Picture + "\"\n";
        text += "\t\tnoOfFrames = " + std::to_string(sprite.m_Frames) + "\n";
        text += "\t}\n";
    }
    // BuildInterfaceFiles makes the pictures for these entries from the same GetUnitTypeNames
    // list, so each side covers the same unit types.
    text += BuildFrameSpriteTypes(GetUnitTypeNames());
    // The text button has a block of its own kind because it carries an effect file and a click
    // sound, which the plain entries above lack. Its frame count is the constant that also sizes
    // its picture. Starting with a std::string lets the following pieces be joined with +, which
    // bare character pointers do not allow.
    text += std::string("\ttextSpriteType = {\n") + "\t\tname = \"" + TEXT_BUTTON_SPRITE + "\"\n" +
            "\t\ttextureFile = \"" + TEXT_BUTTON_PICTURE + "\"\n" +
            "\t\tnoOfFrames = " + std::to_string(TEXT_BUTTON_FRAMES) + "\n" +
            "\t\teffectFile = \"" + BUTTON_EFFECT_PATH + "\"\n" +
            "\t\tclicksound = \"click\"\n"
            "\t\tnorefcount = yes\n"
            "\t}\n";
    // The start-up window's panel, cut from a small picture of its own.
    text += "\tcorneredTileSpriteType = {\n"
            "\t\tname = \"GFX_startup_panel\"\n"
            "\t\ttextureFile = \"gfx/interface/startup_panel.tga\"\n"
            "\t\tsize = { x = 560 y = 420 }\n"
            "\t\tborderSize = { x = 16 y = 16 }\n"
            "\t\ttilingCenter = yes\n"
            "\t}\n";
    // The scrolling area's panel and edges, drawn at whatever size it has.
    text += "\tcorneredTileSpriteType = {\n"
            "\t\tname = \"GFX_area_panel\"\n"
            "\t\ttextureFile = \"gfx/interface/startup_panel.tga\"\n"
            "\t\tsize = { x = 190 y = 200 }\n"
            "\t\tborderSize = { x = 16 y = 16 }\n"
            "\t\ttilingCenter = yes\n"
            "\t}\n";
    // The dialogs' panel: opaque, so that what stands behind a dialog stays
    // out of its texts.
    text += "\tcorneredTileSpriteType = {\n"
            "\t\tname = \"GFX_dialog_panel\"\n"
            "\t\ttextureFile = \"" + std::string(DIALOG_PANEL_PICTURE) + "\"\n"
            "\t\tsize = { x = 400 y = 200 }\n"
            "\t\tborderSize = { x = 16 y = 16 }\n"
            "\t\ttilingCenter = yes\n"
            "\t}\n";
    // The chart window's panel.
    text += "\tcorneredTileSpriteType = {\n"
            "\t\tname = \"GFX_chart_window_panel\"\n"
            "\t\ttextureFile = \"gfx/interface/startup_panel.tga\"\n"
            "\t\tsize = { x = 272 y = 196 }\n"
            "\t\tborderSize = { x = 16 y = 16 }\n"
            "\t\ttilingCenter = yes\n"
            "\t}\n";
    // One sprite serves as both the horizontal and the vertical border of the scrolling area. It
    // reuses the picture of GFX_window_border, 8 x 8, of which the 2-pixel borders leave a middle
    // of 4 x 4.
    text += "\tcorneredTileSpriteType = {\n"
            "\t\tname = \"GFX_area_border\"\n"
            "\t\ttextureFile = \"gfx/interface/window_border.tga\"\n"
            "\t\tsize = { x = 8 y = 8 }\n"
            "\t\tborderSize = { x = 2 y = 2 }\n"
            "\t}\n";
    // Closes spriteTypes; further entries have to be appended above this.
    text += "}\n";
    return text;
}

// Draws the frames side by side as an uncompressed 32-bit TGA: an 18-byte header, then four bytes
// a pixel. The name and the file name play no part, so callers may leave the name empty. A frame
// width or height of zero gives the header alone, as the loops, and with them the divisions by the
// frame width, do not run.
std::vector<std::uint8_t> BuildSpritePicture(const SGuiSprite& sprite)
{
    // A frame count below one is treated as one frame, so the picture still has a width.
    const int width = std::max(1, sprite.m_Frames) * sprite.m_FrameWidth;
    const int height = sprite.m_Height;
    // The third byte, 2, marks uncompressed true colour. Width and height follow as 16-bit
    // numbers, low byte first: the list row's 944 is 0x03B0 and is stored as B0 03. Neither may
    // exceed 65535, as higher bits would be dropped.
    std::vector<std::uint8_t> bytes = {
        0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
        static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8),
        32, 8,  // 32 bits per pixel, 8 alpha bits, origin at the bottom left
    };
    // Converting the width first makes the whole product a std::size_t, so it is not computed in
    // int. For the list row it is 944 * 20 * 4 = 75520 bytes after the header.
    bytes.reserve(bytes.size() + static_cast<std::size_t>(width) * height * 4);
    // Picks one colour channel by its shift and brightens it by 24 for each frame, so that the
    // states of a button can be told apart. The standard button's blue, 0x70 or 112, becomes 184
    // in frame 3. The cap is needed: the small flag's blue of 160 would reach 328 in frame 7 and
    // wrap round to 72 in a byte, where it now stays at 255.
    const auto channel = [&sprite](int shift, int frame) {
        const int value = static_cast<int>((sprite.m_Colour >> shift) & 0xFF) + frame * 24;
        return static_cast<std::uint8_t>(std::min(value, 255));
    };
    // Row 0 is the bottom one in this format. No flip is needed, because the rim is the same at
    // top and bottom and the inside is plain.
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // Frames are numbered from the left: in the standard button, 32 to a frame, x 70 lies
            // in frame 2 at inner 6. The second number restarts at each frame, which gives each
            // its own left and right rim.
            const int frame = x / sprite.m_FrameWidth;
            const int inner = x % sprite.m_FrameWidth;
            // A one-pixel darker rim shows each frame's edge.
            const bool rim = inner == 0 || inner == sprite.m_FrameWidth - 1 || y == 0 || y == height - 1;
            // Halves the colour on the rim after the brightening, so the rim gets lighter along
            // with its frame: 112 becomes 56 in frame 0, and 184 becomes 92 in frame 3. A frame
            // only one or two pixels wide consists of rim alone.
            const int dim = rim ? 2 : 1;
            // A TGA pixel is stored as blue, green, red, alpha, hence the shifts 0, 8 and 16 in
            // that order.
            bytes.push_back(static_cast<std::uint8_t>(channel(0, frame) / dim));
            bytes.push_back(static_cast<std::uint8_t>(channel(8, frame) / dim));
            bytes.push_back(static_cast<std::uint8_t>(channel(16, frame) / dim));
            // Alpha is taken as it is, neither brightened nor halved, so a translucent sprite is
            // equally translucent in all its frames and on its rim.
            bytes.push_back(static_cast<std::uint8_t>(sprite.m_Colour >> 24));
        }
    }
    return bytes;
}

// The picture behind the ToolTip text box. The path it is stored under in BuildInterfaceFiles has
// to be the one which that type gives as its textureFile.
std::vector<std::uint8_t> BuildTooltipBackground()
{
    constexpr int SIZE = 24;
    // The callback returns the colour for one pixel, alpha in the top byte: a fully opaque rim
    // around a 22 x 22 inside at 0xF0, which lets a little of the background through. The shape is
    // the same upside down, so the direction of y makes no difference here.
    return BuildTga32(SIZE, SIZE, [](int x, int y) {
        const bool rim = x == 0 || y == 0 || x == SIZE - 1 || y == SIZE - 1;
        return rim ? 0xFFB0A070u : 0xF0181C24u;
    });
}

// Draws the check box instead of BuildSpritePicture, since the ticked state has to differ by a
// mark and not just by brightness. Frames are square with the given side. The sprite's row in
// GetCoreGuiSprites must therefore keep 4 frames and equal width and height; its colour is not
// used.
std::vector<std::uint8_t> BuildCheckBoxPicture(int frameSize)
{
    constexpr int FRAMES = 4;
    const int width = FRAMES * frameSize;
    const int height = frameSize;
    // The same 18-byte header as in BuildSpritePicture. With a side of 16 the picture is 64 x 16.
    std::vector<std::uint8_t> bytes = {
        0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
        static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8),
        32, 8,  // 32 bits per pixel, 8 alpha bits, origin at the bottom left
    };
    bytes.reserve(bytes.size() + static_cast<std::size_t>(width) * height * 4);
    // Per frame: the rim, the well inside it, whether the tick shows.
    struct SLook
    {
        std::uint32_t m_Rim;
        std::uint32_t m_Well;
        bool m_Ticked;
    };
    // The position in the array is the frame number, so the order may not be changed freely. It is
    // the same as in the list row's sprite: idle, chosen, under the pointer, disabled.
    const SLook looks[FRAMES] = {
        {0xFFB8C0C8, 0xFF14181C, false},  // unticked
        {0xFFE8F0F8, 0xFF1C5A2C, true},   // ticked
        {0xFFF0F4FF, 0xFF283038, false},  // unticked under the pointer
        {0xFF606468, 0xFF303234, false},  // inactive
    };
    constexpr std::uint32_t TICK = 0xFF7CFF8C;
    // Unlike the plain sprites, the tick is not the same upside down, so here the row order does
    // matter.
    for (int row = 0; row < height; ++row)
    {
        // The picture's rows run from the bottom.
        const int y = height - 1 - row;
        for (int x = 0; x < width; ++x)
        {
            // The index stays within the four looks, because x is below 4 * frameSize.
            const SLook& look = looks[x / frameSize];
            const int inner = x % frameSize;
            // The rim is two pixels thick, so a frame of 16 keeps a well of 12 x 12, from 2 to 13
            // in both directions.
            const bool rim = inner <= 1 || inner >= frameSize - 2 || y <= 1 || y >= frameSize - 2;
            // A tick: down from the left to the lower third, then up to the
            // upper right, two pixels thick.
            const int low = frameSize * 3 / 4;
            // Everything about the tick is a fraction of the side, so it scales with the frame.
            // For 16 the stroke starts at column 4, turns at column 6 (80 / 12, rounded down), and
            // has its lowest point at y 12, with y counted from the top.
            const int left = frameSize / 4;
            const int turn = frameSize * 5 / 12;
            // Stands for a column without a tick. The value must be negative, since y starts at 0
            // and neither it nor the pixel above it may match.
            int tickY = -100;
            // For a side of 16, columns 4, 5 and 6 give y 10, 11 and 12, one pixel down per
            // column. From there the stroke climbs two per column: 10 at column 7, 8 at column 8,
            // up to 2 at column 11. Column 12 would give 0, which lies in the rim and is left out
            // by the test below.
            if (inner >= left && inner <= turn)
                tickY = low - (turn - inner);
            else if (inner > turn && inner < frameSize - 3)
                tickY = low - (inner - turn) * 2;
            // The second pixel lies directly above the first. Because the upward stroke rises by
            // two per column, this thickness also closes its gaps: column 7 fills 10 and 9, column
            // 8 fills 8 and 7. The rim is excluded so that the stroke cannot cut into it.
            const bool tick = look.m_Ticked && !rim && (y == tickY || y == tickY - 1);
            // The rim goes before the tick and the tick before the well.
            const std::uint32_t colour = rim ? look.m_Rim : tick ? TICK : look.m_Well;
            // Blue, green, red, alpha, as the format demands; the colours above are written as
            // 0xAARRGGBB.
            bytes.push_back(static_cast<std::uint8_t>(colour & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>((colour >> 8) & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>((colour >> 16) & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(colour >> 24));
        }
    }
    return bytes;
}

// The words behind the GUI_ keys of core.gui and of the dialogs. A key used in either text needs a
// row here, and the keys must match letter for letter.
std::vector<SLocalisationRow> GetCoreGuiTextRows()
{
    // Some of the texts describe the windows and have to follow them: the hint names the O key
    // because startupOk has the shortcut "o", and the delayed help speaks of dragging the window
    // and of three round boxes, which are its moveable setting and startupChoiceA to
    // startupChoiceC.
    return {
        {"GUI_DEFAULT_TEXT", "..."},
        {"GUI_STANDARD_TOOLTIP", "Click to act."},
        {"GUI_STANDARD_TOOLTIP_DELAYED", "Hold the pointer still for more help."},
        {"GUI_OK", "OK"},
        {"GUI_QUIT", "Quit"},
        {"GUI_SCROLL_TOOLTIP", "Move the value."},
        {"GUI_YES", "Yes"},
        {"GUI_NO", "No"},
        {"GUI_CHOICE_TOOLTIP", "Choose one."},
        {"GUI_CHECK_LABEL", "Remember this"},
        {"GUI_CHECK_TOOLTIP", "Keep the choice for the next start."},
        {"GUI_GLOBE", "World"},
        {"GUI_GLOBE_TOOLTIP", "Turn the globe."},
        {"GUI_STARTUP_TITLE", "Korvane"},
        {"GUI_STARTUP_LINE", "A war for the continent."},
        {"GUI_STARTUP_HINT", "Press OK, or the O key, to begin."},
        {"GUI_STARTUP_NAME", "Commander"},
        {"GUI_HELP", "Help"},
        {"GUI_HELP_TOOLTIP", "What the window does."},
        {"GUI_HELP_TOOLTIP_DELAYED", "Drag the window by its background, and pick one of the three round boxes."},
        {"GUI_TOOLTIP_BUTTON", "A button without a label."},
        {"GUI_AREA_TITLE", "Notes"},
        {"GUI_CLOSE", "Close"},
    };
}

// Gathers the generated interface as pairs of path and bytes; nothing is written to disk here.
// Each texture named by BuildCoreGfx from the sprite list or by its own fixed entries gets its
// picture below, so an entry added there needs a file added here.
std::vector<SGeneratedFile> BuildInterfaceFiles()
{
    // Fetched once and used for both the entries and the picture loop, so the two cannot differ.
    const std::vector<SGuiSprite> sprites = GetCoreGuiSprites();
    const std::string gui = BuildCoreGui();
    const std::string gfx = BuildCoreGfx(sprites);
    std::vector<SGeneratedFile> files;
    // The text is copied byte for byte from begin to end, so no terminating zero gets into the
    // file.
    files.push_back({CORE_GUI_PATH, std::vector<std::uint8_t>(gui.begin(), gui.end())});
    const std::string dialogs = BuildDialogGui();
    files.push_back({DIALOG_GUI_PATH, std::vector<std::uint8_t>(dialogs.begin(), dialogs.end())});
    files.push_back({CORE_GFX_PATH, std::vector<std::uint8_t>(gfx.begin(), gfx.end())});
    // One picture per row of the list. The check box is recognised by its name and drawn from its
    // height alone; the others use their frames, size and colour.
    for (const SGuiSprite& sprite : sprites)
        files.push_back({"gfx/interface/" + sprite.m_Picture, sprite.m_Name == CHECK_BOX_SPRITE
                                                                  ? BuildCheckBoxPicture(sprite.m_Height)
                                                                  : BuildSpritePicture(sprite)});
    // Frame count and path are the constants that the text button's entry in BuildCoreGfx uses
    // too. The sprite's name is empty because the drawing does not read it.
    files.push_back({TEXT_BUTTON_PICTURE, BuildSpritePicture({"", "text_button.tga", TEXT_BUTTON_FRAMES,
                                                             TEXT_BUTTON_FRAME_WIDTH, TEXT_BUTTON_HEIGHT, 0xFF3C5A78})});
    // Shared by the start-up, area and chart panels. At 48 x 48 with borders of 16 in their
    // entries, a middle of 16 x 16 remains for tiling. The alpha of 0xF4 makes these panels
    // slightly translucent.
    files.push_back({"gfx/interface/startup_panel.tga", BuildSpritePicture({"", "startup_panel.tga", 1, 48, 48, 0xF4303A4C})});
    files.push_back({TOOLTIP_BACKGROUND_PICTURE, BuildTooltipBackground()});
    // The same size and colour as the shared panel but with an alpha of 0xFF, which is what makes
    // the dialogs opaque and why they need a picture of their own.
    files.push_back({DIALOG_PANEL_PICTURE, BuildSpritePicture({"", "dialog_panel.tga", 1, 48, 48, 0xFF303A4C})});
    // Uses the same unit types as the entries in BuildCoreGfx. The loop takes each file by a
    // non-const reference so that its bytes can be moved into the result instead of copied.
    for (SGeneratedFile& file : BuildFrameSpritePictures(GetUnitTypeNames()))
        files.push_back(std::move(file));
    return files;
}
