#pragma once
// The counter a unit's row shows, shared by the side bars, the deployment
// rows and the attachment choice: the counter sprite of its first sub-unit's
// type and the size icon of its level; and the rows' text and button steps.

#include <string>

class CButton;
class CGui;
class CUnit;
class CWindow;

namespace unit_row_counter
{
inline constexpr const char* COUNTER_PREFIX = "GFX_counter_";

// The prefix and the first sub-unit's type key; the prefix alone for a unit
// without sub-units or, when the intel is tested, one the player sees with
// intel below 3.
std::string GetSpriteName(const CUnit& unit, bool testIntel);
// "counter_type" takes the sprite when the sprite table knows it.
void ShowSprite(CGui* gui, CWindow* row, const std::string& sprite);
// "counter_type" takes the sprite when the sprite table knows it (left as
// made otherwise); "counter_size" shows the frame of the unit's size code.
void Show(CGui* gui, CWindow* row, const CUnit& unit, bool testIntel);
// The row's instant text box of the name takes the text when it differs.
void SetRowText(CWindow* row, const char* name, const std::string& text);
CButton* FindRowButton(const CWindow* row, const char* name);
// Enables or disables the button when it is not so already.
void SetButtonEnabled(CButton* button, bool enabled);
} // namespace unit_row_counter
