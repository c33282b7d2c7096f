#pragma once
// What the in-game shell's and the front end's element tooltips share: keys
// rendered with their parameters, the rows that answer by a name alone in
// both the menu bar and the general rules, and the anchoring of a tooltip
// below its element.

#include "gui/gui_object.h"
#include "gui/tooltip.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CCountry;

namespace ElementTooltips
{
// The tooltip scopes the shell gives whole windows.
constexpr const char* DIALOG_SCOPE = "message_dialog";
constexpr const char* SETUP_SCOPE = "gamesetup";
// A box whose anchor lies lower than this share of the screen's height
// stands above it; any other stands this many pixels below.
constexpr float LOW_ANCHOR_SHARE = 0.8f;
constexpr int BELOW_OFFSET = 64;

using TParameters = std::initializer_list<std::pair<const char*, std::string>>;

// The key rendered with the current text settings.
std::string Render(const std::string& key);
std::string Render(const std::string& key, TParameters parameters);

// The pieces between the separators; an empty text gives one empty piece.
std::vector<std::string> Split(const std::string& text, char separator);

// The anchor moves to the element: added to the offset a provider set
// (replacing it when `addToOffset` is false), each coordinate held within
// the signed 16-bit range. A box meant to stand below an anchor that lies
// lower than LOW_ANCHOR_SHARE of the screen stands above it instead; with
// no known screen (a height of 0) it stands below.
void AnchorBelow(STooltip& tooltip, SGuiPoint element, int screenHeight, bool addToOffset);

// When the tooltip has no third text and the element a keyboard shortcut,
// the third text is the localised "SHORTCUT" label and the shortcut.
void AddShortcutLine(STooltip& tooltip, const CGuiObject& element);

// The menu bar's message-category and window buttons.
std::optional<STooltip> FindMenuBarTooltip(const std::string& name);
// A practical research category by its key: its name and what the
// country's practical bonus in it takes off build costs and times; nothing
// for an unknown key or without a country.
STooltip PracticalCategoryTooltip(const std::string& key, const CCountry* country);
// A trait by its name, the null trait when none has it.
STooltip TraitTooltip(const std::string& name);
} // namespace ElementTooltips
