// A leader's trait rows and the trait filter window of the leader choice.

#include "screens/unitpanel/trait_entry.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/check_box.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "screens/unitpanel/leader_assignment_panel.h"
#include "units/traits.h"

namespace
{
// Shows leader traits as list rows and offers a window of check boxes to filter by them. The
// filter itself lives in the leader panel: a row passes each check, uncheck or right click on to
// it, and ShowStates copies the panel's state back into the boxes. The window creates its rows
// once, for the leader kind it is given, and deletes them before it destroys itself.
constexpr const char* FILTER_BOX = "background";

// A kind other than land, sea or air puts no limit on the list, so all traits are shown.
bool IsListedFor(const CTrait& trait, int kind)
{
    switch (kind)
    {
    case CLeaderAssignmentPanel::KIND_LAND: return trait.IsAllowedLand();
    case CLeaderAssignmentPanel::KIND_SEA: return trait.IsAllowedSea();
    case CLeaderAssignmentPanel::KIND_AIR: return trait.IsAllowedAir();
    default: return true;
    }
}
} // namespace

CTraitEntry::CTraitEntry(CInGameIdler& shell, const CTrait& trait)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Trait(trait)
{
    if (m_Window == nullptr)
        return;
    const std::string sprite = ICON_PREFIX + trait.GetKey();
    CGui* gui = shell.GetGui();
    // The sprite is replaced only when its type is registered; otherwise the icon keeps the one it
    // already has.
    if (CIcon* icon = m_Window->FindIcon("trait_icon");
        icon != nullptr && gui->GetGraphics() != nullptr &&
        gui->GetGraphics()->GetTypes().FindSpriteType(sprite) != nullptr)
        icon->ReplaceSprite(sprite);
    // The key stored here is what FindTrait reads back from an element to get its trait.
    m_Window->SetTooltipScope(trait.GetKey());
}

const CTrait& CTraitEntry::FindTrait(const CGuiObject& element)
{
    // A scope that names no known trait yields the null trait, so callers always receive a usable
    // reference.
    const CTrait* trait = CTraitDataBase::GetInstance().FindByName(element.GetTooltipScope());
    return trait != nullptr ? *trait : CNullTrait::GetInstance();
}

CTraitFilterEntry::CTraitFilterEntry(CInGameIdler& shell, const CTrait& trait, CLeaderAssignmentPanel& panel)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Trait(trait), m_Panel(panel),
      m_BoxGlue(this)
{
    if (m_Window == nullptr)
        return;
    // The invalid trait has its own row, labelled as the choice for leaders without a trait.
    const std::string name = trait.IsValid() ? trait.GetName() : ElementTooltips::Render("NO_TRAIT_FILTER");
    if (CGuiTextBox* text = m_Window->FindTextBox("trait_name"))
        text->SetText(name);
    if (CCheckBox* box = m_Window->FindCheckBox(FILTER_BOX))
    {
        m_BoxGlue.m_OnCheck = &CTraitFilterEntry::OnChecked;
        m_BoxGlue.m_OnUncheck = &CTraitFilterEntry::OnUnchecked;
        m_BoxGlue.m_OnRightClicked = &CTraitFilterEntry::OnSolo;
        box->AddObserver(&m_BoxGlue);
    }
    // The starting state comes from the panel, so a newly made window agrees with a filter that is
    // already set.
    ShowState(panel.IsTraitOn(trait));
}

CTraitFilterEntry::~CTraitFilterEntry()
{
    // The box holds a pointer to m_BoxGlue, a member of this row, so it must be detached before
    // the row's members are destroyed.
    if (CCheckBox* box = m_Window != nullptr ? m_Window->FindCheckBox(FILTER_BOX) : nullptr)
        box->RemoveObserver(&m_BoxGlue);
}

void CTraitFilterEntry::ShowState(bool on)
{
    CCheckBox* box = m_Window != nullptr ? m_Window->FindCheckBox(FILTER_BOX) : nullptr;
    // A box that already agrees is left alone. The silent setters matter because the observer is
    // attached: a reported change would run through OnChecked or OnUnchecked back into the panel.
    if (box == nullptr || box->IsChecked() == on)
        return;
    if (on)
        box->SetCheckedSilently();
    else
        box->ResetSilently();
}

bool CTraitFilterEntry::IsChecked() const
{
    const CCheckBox* box = m_Window != nullptr ? m_Window->FindCheckBox(FILTER_BOX) : nullptr;
    return box != nullptr && box->IsChecked();
}

void CTraitFilterEntry::OnChecked()
{
    m_Panel.SetTraitFilter(m_Trait, true);
}

void CTraitFilterEntry::OnUnchecked()
{
    m_Panel.SetTraitFilter(m_Trait, false);
}

void CTraitFilterEntry::OnSolo(CCheckBox*)
{
    // The row does not touch its own box here; the boxes follow the panel's filter through
    // ShowStates.
    m_Panel.SoloTraitFilter(m_Trait);
}

CTraitFilterWindow::CTraitFilterWindow(CInGameIdler& shell, CLeaderAssignmentPanel& panel, int leaderKind)
    : m_Panel(panel)
{
    // Without a GUI or a window the object stays empty, and the other methods test m_Window and
    // then do nothing or answer false or null.
    if (shell.GetGui() == nullptr)
        return;
    m_Window = shell.GetGui()->CreateWindowIn(WINDOW_TYPE, shell.GetRootWindow());
    CListBox* list = GetList();
    if (list == nullptr)
        return;
    for (const CTrait* trait : CTraitDataBase::GetInstance().GetEntries())
        if (trait != nullptr && IsListedFor(*trait, leaderKind))
            list->AddRow(new CTraitFilterEntry(shell, *trait, panel), false);
    list->Relayout();
}

CTraitFilterWindow::~CTraitFilterWindow()
{
    if (m_Window == nullptr)
        return;
    // The rows go while the window still exists, because each row's destructor looks up its check
    // box to detach from it.
    if (CListBox* list = GetList())
        list->DeleteAllRows();
    m_Window->Hide();
    m_Window->Destroy();
}

void CTraitFilterWindow::Show()
{
    if (m_Window == nullptr)
        return;
    m_Window->Show();
    m_Window->BringToFront();
}

void CTraitFilterWindow::Hide()
{
    if (m_Window != nullptr)
        m_Window->Hide();
}

bool CTraitFilterWindow::IsVisible() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

bool CTraitFilterWindow::Contains(const CGuiObject* element) const
{
    return m_Window != nullptr && element != nullptr && (m_Window == element || m_Window->IsSame(element));
}

void CTraitFilterWindow::ShowStates()
{
    // Call this after the panel's filter changes other than through a single box, so that all rows
    // show it.
    if (CListBox* list = GetList())
        for (CStandardlistboxItem* row : list->GetOptions())
            if (auto* entry = dynamic_cast<CTraitFilterEntry*>(row))
                entry->ShowState(m_Panel.IsTraitOn(entry->GetTrait()));
}

CTraitFilterEntry* CTraitFilterWindow::FindRow(const CGuiObject* element) const
{
    if (CListBox* list = GetList())
        for (CStandardlistboxItem* row : list->GetOptions())
            if (row->ContainsObject(element))
                return dynamic_cast<CTraitFilterEntry*>(row);
    return nullptr;
}

CTraitFilterEntry* CTraitFilterWindow::FindRow(const CTrait& trait) const
{
    // Traits are compared by address, so the argument must be the database's own object; an equal
    // copy finds no row.
    if (CListBox* list = GetList())
        for (CStandardlistboxItem* row : list->GetOptions())
            if (auto* entry = dynamic_cast<CTraitFilterEntry*>(row); entry != nullptr && &entry->GetTrait() == &trait)
                return entry;
    return nullptr;
}

CListBox* CTraitFilterWindow::GetList() const
{
    return m_Window != nullptr ? m_Window->FindListBox("filterslist") : nullptr;
}
