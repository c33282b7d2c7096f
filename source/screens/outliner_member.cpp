// The outliner's row base, its section titles and the sections' names.

#include "screens/outliner_member.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "gui/gui_text_box.h"
#include "gui/window.h"

std::string GetOutLinerSectionName(int number)
{
    // Ordered by section number from 1 to 9, so a change to the section enum must be matched here.
    // Section 4, the armies, reads index 3.
    static constexpr const char* KEYS[] = {"OL_COMBATS",   "OL_NAVAL_COMBAT", "OL_AIR_COMBAT",       "ARMIES",
                                           "NAVIES",       "OL_AIR_UNITS",    "OL_ALLIED_OBJECTIVE", "OL_WE_BOMB",
                                           "OL_BOMB_ON_US"};
    // Guards the index below: 0, the open mark 10 and the titles' own number 11 all return an
    // empty string.
    if (number < OUTLINER_LAND_COMBATS || number > OUTLINER_BOMB_ON_US)
        return {};
    return ElementTooltips::Render(KEYS[number - 1]);
}

COutLinerMember::COutLinerMember(CInGameIdler& shell, const std::string& windowType)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), windowType), m_Shell(shell)
{
    // The window can be null, and the row's helpers allow for that by doing nothing.
    if (m_Window != nullptr)
        m_Window->SetTooltipScope(TOOLTIP_SCOPE);
}

void COutLinerMember::SetText(const char* name, const std::string& text) const
{
    SetTextIn(m_Window, name, text);
}

void COutLinerMember::SetTextIn(const CWindow* window, const char* name, const std::string& text)
{
    if (window == nullptr)
        return;
    // A window type without a text box of this name is accepted silently, so a misspelt name shows
    // up only as text that does not change.
    if (CGuiTextBox* box = window->FindTextBox(name))
        box->SetText(text);
}

bool COutLinerMember::IsTitleOrBattleElement(const CGuiObject* element, bool withInfo) const
{
    // A null element is refused first, and each lookup below is checked too, so a missing control
    // cannot count as a match.
    if (m_Window == nullptr || element == nullptr)
        return false;
    if (const CGuiObject* entry = m_Window->FindTextBox("entry_text"); entry != nullptr && entry == element)
        return true;
    if (const CGuiObject* button = m_Window->FindButton("outliner_standard"); button != nullptr && button == element)
        return true;
    if (!withInfo)
        return false;
    const CGuiObject* info = m_Window->FindTextBox("info_text");
    return info != nullptr && info == element;
}

CTitleMember::CTitleMember(CInGameIdler& shell, int number) : COutLinerMember(shell, WINDOW_TYPE), m_Number(number)
{
    // A number outside 1 to 9 leaves the title with empty text.
    SetText("entry_text", GetOutLinerSectionName(number));
}
