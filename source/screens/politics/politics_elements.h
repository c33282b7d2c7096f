#pragma once
// What the politics screen's files share about elements and the player: a
// button or a clickable icon found by name, a button turned on or off, and
// the player's country read afresh.

class CButton;
class CCountry;
class CInGameIdler;
class CWindow;

namespace politics
{
// The button of that name, or else the icon (which clicks like one and can
// show a flag); null without either.
CButton* FindClickable(const CWindow* window, const char* name);
// Enables or disables; nothing without a button.
void SetButtonEnabled(CButton* button, bool enabled);
// The country of the shell's player; null without one.
CCountry* PlayerCountry(const CInGameIdler& shell);
} // namespace politics
