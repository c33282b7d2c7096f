/*
 * Fills a window with one row per possible parent for a unit and turns a click on a row's button
 * into a posted command. The panel's constructor gathers the candidates, builds the rows and shows
 * the window; after that the rows are not refreshed. A row keeps references to both units and
 * resolves them again at the click, since either may be gone by then. Hiding only hides the
 * window: rows and observers stay until the panel's destructor takes them down.
 */
#include "screens/unitpanel/unit_attachment_panel.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "map/map.h"
#include "map/province.h"
#include "net/session.h"
#include "screens/unitpanel/unit_row_counter.h"
#include "unitcommands/organisation_commands.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/unit.h"

#include <iterator>
#include <memory>
#include <string>


CUnitAttachmentEntry::CUnitAttachmentEntry(CUnitAttachmentPanel& panel, CInGameIdler& shell, CUnit& candidate,
                                           CUnit& unit)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Candidate(&candidate),
      m_Unit(&unit), m_Panel(panel), m_Shell(shell), m_AssignGlue(this)
{
    unit_row_counter::SetRowText(m_Window, "name", candidate.GetName());
    m_AssignGlue.m_OnClick = &CUnitAttachmentEntry::OnAssign;
    // The button gets a pointer to a member of this row, so the destructor has to take the
    // observer off again.
    if (CButton* assign = unit_row_counter::FindRowButton(m_Window, "assign"))
        assign->AddObserver(&m_AssignGlue);
    const CProvince* location = candidate.GetLocation();
    // A candidate without a province gives an empty name and distance 0, so the text reads "
    // (0km)".
    unit_row_counter::SetRowText(m_Window, "location",
               (location != nullptr ? location->GetName() : std::string()) + " (" +
                   std::to_string(CUnitAttachmentPanel::GetDistance(candidate, unit)) + "km)");
    unit_row_counter::Show(shell.GetGui(), m_Window, candidate, true);
    // Only the first subunit is asked, and the empty test has to stand before front(). The icon is
    // left as it is for other units; with PRIDE_FRAME at 3 the state set is 2.
    if (CIcon* star = m_Window != nullptr ? m_Window->FindIcon("unit_pride_star") : nullptr;
        star != nullptr && !candidate.GetSubUnits().empty() && candidate.GetSubUnits().front()->IsPride())
        star->SetState(PRIDE_FRAME - 1);
}

CUnitAttachmentEntry::~CUnitAttachmentEntry()
{
    if (CButton* assign = unit_row_counter::FindRowButton(m_Window, "assign"))
        assign->RemoveObserver(&m_AssignGlue);
}

CUnit* CUnitAttachmentEntry::GetCandidate() const
{
    return m_Candidate.Get();
}

// The panel hides even when a unit or the session is gone and nothing is posted. Hiding leaves the
// rows alive, which matters because this call comes from the button of one of them.
void CUnitAttachmentEntry::OnAssign()
{
    CUnit* unit = m_Unit.Get();
    CUnit* candidate = m_Candidate.Get();
    CSession* session = m_Shell.GetSession();
    if (session != nullptr && unit != nullptr && candidate != nullptr)
        session->PostCommand(std::make_unique<CAttachUnitCommand>(*unit, *candidate));
    m_Panel.Hide();
}

CUnitAttachmentPanel::CUnitAttachmentPanel(CInGameIdler& shell, CUnit& unit) : m_BackGlue(this)
{
    // Without the window type m_Window stays null, and the other methods that use the window test
    // for that.
    if (shell.GetGui() == nullptr || shell.GetGui()->FindType(WINDOW_TYPE) == nullptr)
        return;
    m_Window = shell.GetGui()->CreateWindowIn(WINDOW_TYPE, shell.GetRootWindow());
    if (m_Window == nullptr)
        return;
    m_BackGlue.m_OnClick = &CUnitAttachmentPanel::OnBack;
    if (CButton* back = unit_row_counter::FindRowButton(m_Window, "back_button"))
        back->AddObserver(&m_BackGlue);
    if (CListBox* list = GetList())
    {
        list->DeleteAllRows();
        for (CUnit* candidate : ListCandidates(unit))
            list->AddRow(new CUnitAttachmentEntry(*this, shell, *candidate, unit), false);
        list->Relayout();
    }
    m_Window->Show();
    m_Window->BringToFront();
}

// Order matters: the observer comes off while the button can still be found, and the rows go while
// the window that holds their list still exists. Destroying the window comes last.
CUnitAttachmentPanel::~CUnitAttachmentPanel()
{
    if (m_Window == nullptr)
        return;
    if (CButton* back = unit_row_counter::FindRowButton(m_Window, "back_button"))
        back->RemoveObserver(&m_BackGlue);
    if (CListBox* list = GetList())
        list->DeleteAllRows();
    m_Window->Hide();
    m_Window->Destroy();
}

CListBox* CUnitAttachmentPanel::GetList() const
{
    return m_Window != nullptr ? m_Window->FindListBox("list") : nullptr;
}

void CUnitAttachmentPanel::OnBack()
{
    Hide();
}

void CUnitAttachmentPanel::Hide()
{
    if (m_Window != nullptr)
        m_Window->Hide();
}

bool CUnitAttachmentPanel::IsShown() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

// A missing location on either side counts as 0, the same as two units in one province.
int CUnitAttachmentPanel::GetDistance(const CUnit& a, const CUnit& b)
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr || a.GetLocation() == nullptr || b.GetLocation() == nullptr)
        return 0;
    return map->GetDistance(a.GetLocation()->GetProvinceID(), b.GetLocation()->GetProvinceID());
}

bool CUnitAttachmentPanel::GoesBefore(const CUnit& unit, const CUnit& candidate, const CUnit& listed)
{
    const bool byLevel = unit.IsLand() ? listed.GetLevel() < candidate.GetLevel() : listed.GetLevel() > candidate.GetLevel();
    return byLevel || GetDistance(listed, unit) > GetDistance(candidate, unit);
}

// From the last entry towards the first, past every entry the candidate
// goes before; candidates that compare alike keep the country's order.
void CUnitAttachmentPanel::InsertCandidate(std::list<CUnit*>& candidates, const CUnit& unit, CUnit& candidate)
{
    auto position = candidates.end();
    // The test against begin() comes first, so std::prev is never taken of the first position; an
    // empty list takes the candidate at once.
    while (position != candidates.begin() && GoesBefore(unit, candidate, **std::prev(position)))
        --position;
    candidates.insert(position, &candidate);
}

// The unit itself is left out, and an owner tag without a country gives an empty result. The list
// serves the insertions in the middle and is copied to a vector at the end; the pointers stay
// owned by the country.
std::vector<CUnit*> CUnitAttachmentPanel::ListCandidates(const CUnit& unit)
{
    std::list<CUnit*> candidates;
    if (const CCountry* owner = unit.GetOwner().GetCountry())
        for (const auto& owned : owner->GetUnits().GetUnits())
            if (owned.get() != &unit && owned->CanAttachChild(unit, false))
                InsertCandidate(candidates, unit, *owned);
    return {candidates.begin(), candidates.end()};
}
