// The row of a government position and its minister.

#include "screens/minister_item.h"

#include "application/orv_idler.h"
#include "country/country.h"
#include "graphics/graphics.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/minister.h"
#include "institutions/minister_type.h"
#include "screens/minister_look.h"
#include "vfs/file.h"

CMinisterItem::CMinisterItem(CGui* gui, C3dObjectGroup* parent, const std::string& typeName, COrvIdler* idler,
                             CPoliticsView* view, const CGovernmentPosition& position, const CMinister* minister,
                             bool cabinetRow)
    : CStandardlistboxItem(gui, parent, typeName), m_Gui(gui), m_Idler(idler), m_Position(position), m_View(view),
      m_Minister(minister), m_CabinetRow(cabinetRow)
{
    SetText(TITLE, m_Position.GetName());
}

void CMinisterItem::SetText(const char* name, const std::string& text)
{
    if (m_Window != nullptr)
        SetElementText(*m_Window, name, text);
}

const CMinister& CMinisterItem::FindMinisterToShow() const
{
    if (m_Minister != nullptr)
        return *m_Minister;
    const CCountry* country = m_Idler != nullptr ? m_Idler->GetPlayerTag().GetCountry() : nullptr;
    if (!m_CabinetRow || country == nullptr)
        return CNullMinister::GetInstance();
    return country->GetMinister(m_Position.GetIndex());
}

void CMinisterItem::Refresh()
{
    const CMinister& minister = FindMinisterToShow();
    if (&minister == m_ShownMinister)
        return;
    m_ShownMinister = &minister;
    if (minister.IsValid())
        ShowMinister(minister);
    else
        ShowNobody();
}

void CMinisterItem::ShowMinister(const CMinister& minister)
{
    const CMinisterType& personality = minister.GetPersonality(m_Position);
    SetText(NAME, minister.GetMinisterName());
    SetText(PERSONALITY, personality.GetName());
    if (m_Position.IsValid())
        SetText(ABILITY, personality.GetTooltip());
    if (m_Window == nullptr)
        return;
    if (CIcon* colour = m_Window->FindIcon(LEGEND_COLOUR))
        ShowIdeologyColour(*colour, minister);
    ShowPortrait(minister);
}

void CMinisterItem::ShowNobody()
{
    SetText(NAME, UNKNOWN);
    SetText(PERSONALITY, UNKNOWN);
    SetText(ABILITY, "");
    if (m_Window != nullptr)
        if (CIcon* colour = m_Window->FindIcon(LEGEND_COLOUR))
            colour->Hide();
}

void CMinisterItem::ShowPortrait(const CMinister& minister)
{
    CIcon* photo = m_Window->FindIcon(PHOTO);
    CGraphics* graphics = m_Gui != nullptr ? m_Gui->GetGraphics() : nullptr;
    if (photo != nullptr && graphics != nullptr)
        ShowMinisterPortrait(*photo, graphics, minister, PORTRAIT_FRAME);
}
