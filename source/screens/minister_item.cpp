// The row of a government position and its minister.

#include "screens/minister_item.h"

#include "application/orv_idler.h"
#include "country/country.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/minister.h"
#include "institutions/minister_type.h"
#include "screens/minister_look.h"
#include "screens/politics/politics_figures.h"
#include "screens/politics/politics_view.h"
#include "screens/top_bar_figures.h"
#include "text/localised_text.h"
#include "vfs/file.h"

// Fills one list row with a position's title, its minister and a button that either opens the
// chooser or appoints the row's candidate. The constructor sets only the title and the button; the
// minister appears at the first Refresh, which asks FindMinisterToShow and redraws when the answer
// is another object than the one last shown. The row keeps a reference to the position and bare
// pointers to the candidate, the view and the idler, so these must outlive it. Detach has to take
// the glue off the button before either the row or its window goes.
CMinisterItem::CMinisterItem(CGui* gui, C3dObjectGroup* parent, const std::string& typeName, COrvIdler* idler,
                             CPoliticsView* view, const CGovernmentPosition& position, const CMinister* minister,
                             bool cabinetRow)
    : CStandardlistboxItem(gui, parent, typeName), m_Gui(gui), m_Idler(idler), m_Position(position), m_View(view),
      m_Minister(minister), m_CabinetRow(cabinetRow), m_Glue(this)
{
    SetText(TITLE, m_Position.GetName());
    SetUpReplaceButton();
}

CMinisterItem::~CMinisterItem()
{
    Detach();
}

// The button belongs to the window, so the observer is removed while the window still exists.
void CMinisterItem::DestroyWindow()
{
    Detach();
    CStandardlistboxItem::DestroyWindow();
}

// Both the destructor and DestroyWindow come here; clearing the pointer makes a second call do
// nothing.
void CMinisterItem::Detach()
{
    if (m_Replace != nullptr)
        m_Replace->RemoveObserver(&m_Glue);
    m_Replace = nullptr;
}

// A candidate's button selects him; a cabinet row's opens the chooser, on
// only while the post may change and someone else may take it.
void CMinisterItem::SetUpReplaceButton()
{
    m_Replace = m_Window != nullptr ? dynamic_cast<CButton*>(m_Window->FindButton(REPLACE)) : nullptr;
    if (m_Replace == nullptr)
        return;
    // The handler is set before the glue is attached, so the button never reports a press to a
    // glue without one.
    m_Glue.m_OnClick = &CMinisterItem::OnReplacePressed;
    m_Replace->AddObserver(&m_Glue);
    SetButtonLabel(m_Replace, top_bar_figures::RenderText(CLocalisedText(m_CabinetRow ? "REPLACE_MINISTER_B" : "SELECT")));
    // A cabinet row's button is checked again at each refresh, while a candidate's is settled
    // once, here.
    if (m_CabinetRow)
        UpdateReplaceButton();
    else if (!m_Position.IsChangeable())
        m_Replace->Disable();
}

// Without an idler or a player country the button ends up disabled, as it does when nobody else is
// eligible.
void CMinisterItem::UpdateReplaceButton() const
{
    if (m_Replace == nullptr)
        return;
    const CCountry* country = m_Idler != nullptr ? m_Idler->GetPlayerTag().GetCountry() : nullptr;
    if (m_Position.IsChangeable() && country != nullptr && politics::HasOtherEligibleMinister(*country, m_Position))
        m_Replace->Enable();
    else
        m_Replace->Disable();
}

void CMinisterItem::OnReplacePressed()
{
    if (m_View == nullptr)
        return;
    if (m_CabinetRow)
        m_View->OpenMinisterChooser(m_Position);
    else if (m_Minister != nullptr)
        m_View->AppointMinister(m_Position, *m_Minister);
}

STooltip CMinisterItem::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    if (element == nullptr || !ContainsObject(element))
        return tooltip;
    // The row's own valid candidate comes first, then whoever FindMinisterToShow gives for a valid
    // position. That may be the null minister or an invalid candidate, so validity is tested again
    // below.
    const CMinister* minister = m_Minister != nullptr && m_Minister->IsValid() ? m_Minister : nullptr;
    if (minister == nullptr && m_Position.IsValid())
        minister = &FindMinisterToShow();
    if (element->GetName() == LEGEND_COLOUR && minister != nullptr && minister->IsValid())
        tooltip.m_Texts[0] = minister->GetIdeology().GetQualifiedName("");
    else if (element == m_Replace && m_Replace->IsDisabled())
        tooltip.m_Texts[0] = top_bar_figures::RenderText(CLocalisedText("NO_REPLACE_MINISTER"));
    return tooltip;
}

void CMinisterItem::SetText(const char* name, const std::string& text)
{
    if (m_Window != nullptr)
        SetElementText(*m_Window, name, text);
}

// This never yields null: a row with neither a candidate nor a country to ask gets the shared null
// minister, whom callers detect with IsValid. A candidate takes precedence over the post's holder,
// even in a cabinet row.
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
    // The button is updated before the early return, because eligibility can change while the same
    // minister stays in office.
    if (m_CabinetRow)
        UpdateReplaceButton();
    const CMinister& minister = FindMinisterToShow();
    // Ministers are compared by address. Before the first refresh m_ShownMinister is null, which
    // no reference matches, so the first call always draws.
    if (&minister == m_ShownMinister)
        return;
    m_ShownMinister = &minister;
    if (minister.IsValid())
        ShowMinister(minister);
    else
        ShowNobody();
    if (m_View != nullptr && m_Window != nullptr)
        m_Window->SetTooltipScope(CPoliticsView::SCOPE);
}

void CMinisterItem::ShowMinister(const CMinister& minister)
{
    // The personality depends on the position, so the same minister can show another one in
    // another post.
    const CMinisterType& personality = minister.GetPersonality(m_Position);
    SetText(NAME, minister.GetMinisterName());
    SetText(PERSONALITY, personality.GetName());
    if (m_Position.IsValid())
        SetText(ABILITY, personality.GetTooltip());
    // SetText copes with a missing window, but the icon lookup and ShowPortrait do not, so they
    // come after this check.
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

// The caller must have checked m_Window; it is used here without a test.
void CMinisterItem::ShowPortrait(const CMinister& minister)
{
    CIcon* photo = m_Window->FindIcon(PHOTO);
    CGraphics* graphics = m_Gui != nullptr ? m_Gui->GetGraphics() : nullptr;
    if (photo != nullptr && graphics != nullptr)
        ShowMinisterPortrait(*photo, graphics, minister, PORTRAIT_FRAME);
}
