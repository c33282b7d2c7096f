#pragma once
// STooltip: what a tooltip query of an element, a row, a view or a dialog
// answers: the instant text (shown at once), the delayed text (shown once
// the mouse has rested), a third text (the keyboard shortcut), an anchor and
// whether the box stands below the anchor.

#include <string>

struct STooltip
{
    std::string m_Texts[3];
    // The anchor: two signed 16-bit coordinates packed as SGuiPoint packs
    // them, x in the low half.
    int m_Number = 0;
    // True: the box stands below the anchor; false: above it.
    bool m_Flag = true;
};
