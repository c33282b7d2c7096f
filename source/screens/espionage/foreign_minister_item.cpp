// A position of the target's cabinet.

#include "screens/espionage/foreign_minister_item.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "graphics/graphics.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/minister.h"
#include "institutions/minister_type.h"
#include "screens/minister_look.h"
#include "vfs/file.h"

CForeignMinisterItem::CForeignMinisterItem(CInGameIdler& shell, int position, const CCountryTag& country)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Shell(shell), m_Position(position),
      m_Country(country)
{
    SetText(TITLE, FindPosition().GetName());
    const CMinister* minister = FindMinister();
    m_Vacant = minister == nullptr;
    if (minister != nullptr)
        ShowMinister(*minister);
    else
        ShowVacancy();
}

void CForeignMinisterItem::Refresh()
{
    if (m_Vacant && m_Window != nullptr)
        if (CIcon* colour = m_Window->FindIcon(LEGEND_COLOUR))
            colour->Hide();
}

const CGovernmentPosition& CForeignMinisterItem::FindPosition() const
{
    return CGovernmentPositionDataBase::GetInstance().GetGovernmentPositionByIndex(m_Position);
}

const CMinister* CForeignMinisterItem::FindMinister() const
{
    const CCountry* country = m_Country.GetIndex() != 0 ? m_Country.GetCountry() : nullptr;
    if (country == nullptr || !FindPosition().IsValid())
        return nullptr;
    const CMinister& minister = country->GetMinister(m_Position);
    return minister.IsValid() ? &minister : nullptr;
}

void CForeignMinisterItem::SetText(const char* name, const std::string& text) const
{
    if (m_Window != nullptr)
        SetElementText(*m_Window, name, text);
}

void CForeignMinisterItem::ShowMinister(const CMinister& minister)
{
    SetText(NAME, minister.GetMinisterName());
    SetText(PERSONALITY, minister.GetPersonality(FindPosition()).GetName());
    if (m_Window == nullptr)
        return;
    if (CIcon* colour = m_Window->FindIcon(LEGEND_COLOUR))
        ShowIdeologyColour(*colour, minister);
    ShowPortrait(minister);
}

// A picture name that is no plain file name keeps the empty frame.
void CForeignMinisterItem::ShowPortrait(const CMinister& minister)
{
    CGraphics* graphics = m_Shell.GetGui() != nullptr ? m_Shell.GetGui()->GetGraphics() : nullptr;
    if (CIcon* photo = m_Window->FindIcon(PHOTO))
        m_ShownPortrait = ShowMinisterPortrait(*photo, graphics, minister, PORTRAIT_FRAME);
}

void CForeignMinisterItem::ShowVacancy()
{
    SetText(NAME, UNKNOWN);
    SetText(PERSONALITY, UNKNOWN);
    if (m_Window != nullptr)
        if (CIcon* colour = m_Window->FindIcon(LEGEND_COLOUR))
            colour->Hide();
}

STooltip CForeignMinisterItem::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    const CMinister* minister = FindMinister();
    if (element == nullptr || minister == nullptr)
        return tooltip;
    if (element->GetName() == LEGEND_COLOUR)
        tooltip.m_Texts[0] = minister->GetIdeology().GetQualifiedName(m_Country.ToString());
    else
        tooltip.m_Texts[0] = minister->GetPersonality(FindPosition()).GetDescription();
    return tooltip;
}
