// The brigade picker: its window and column buttons, the list ordered on
// the country's effective figures, and the rows that hand a type to the
// designer.

#include "screens/production/divisiondesigner/brigade_picker.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "screens/production/build_sort.h"
#include "screens/production/divisiondesigner/division_designer.h"
#include "screens/production/panel_window.h"
#include "screens/production/unit_build_panel.h"

// Each sort column starts with the direction false, and the list with CPrioComparator(false), the
// same order in which the designer inserts its brigades. No rows are made until Show or a sort.
CBrigadePicker::CBrigadePicker(CInGameIdler& shell, const std::string& windowType, CDivisionDesigner& designer)
    : m_Shell(shell), m_Designer(designer), m_Window(shell, windowType, *this), m_SortGlue(this),
      m_Directions(GetBrigadeSortColumns().size(), false), m_Comparator(std::make_unique<CPrioComparator>(false))
{
    m_SortGlue.m_OnButtonClicked = &CBrigadePicker::OnSort;
    Bind(true);
}

CBrigadePicker::~CBrigadePicker()
{
    // m_SortGlue is destroyed before m_Window, so the buttons must let go of it here or they would
    // hold a dead observer.
    Bind(false);
}

void CBrigadePicker::Bind(bool attach)
{
    for (const SSortColumn& column : GetBrigadeSortColumns())
        BindButton(m_Window.Get(), column.m_Button, &m_SortGlue, attach);
}

bool CBrigadePicker::Reload()
{
    Hide();
    // The glue has to leave the old buttons before Rebuild replaces them. The picker stays hidden,
    // and the next Show fills the new list.
    Bind(false);
    m_Window.Rebuild();
    Bind(true);
    return true;
}

void CBrigadePicker::Show()
{
    // Filled on every showing, so the rows follow the country's present state.
    RebuildQueue();
    m_Window.Show();
}

void CBrigadePicker::Hide()
{
    m_Window.Hide();
}

bool CBrigadePicker::IsVisible() const
{
    return m_Window.IsVisible();
}

CListBox* CBrigadePicker::FindList() const
{
    return m_Window.Get() != nullptr ? m_Window.Get()->FindListBox(LIST) : nullptr;
}

// The first press of a column lists its largest values first, the next its
// smallest, whatever the other columns did in between.
void CBrigadePicker::OnSort(CButton* button)
{
    const std::vector<SSortColumn>& columns = GetBrigadeSortColumns();
    for (std::size_t index = 0; button != nullptr && index < columns.size(); ++index)
        if (button->GetName() == columns[index].m_Button)
        {
            // The stored direction is used first and flipped after: a column's first press sorts
            // with false and stores true, its second sorts with true and stores false. A null or
            // unknown button keeps the comparator, and the list is still rebuilt.
            m_Comparator = columns[index].m_Make(m_Directions[index]);
            m_Directions[index] = !m_Directions[index];
            break;
        }
    RebuildQueue();
}

void CBrigadePicker::RebuildQueue()
{
    CListBox* list = FindList();
    if (list == nullptr)
        return;
    // Cleared before the country is checked, so that without a country the list is empty rather
    // than showing old rows.
    list->DeleteAllRows();
    const CCountry* country = m_Shell.GetPlayerTag().GetCountry();
    if (country == nullptr)
        return;
    const auto land = [](const CSubUnitDefinition& type) { return type.IsLand(); };
    for (const CSubUnitDefinition* type : OrderBuildableTypes(*country, land, *m_Comparator))
        list->AddRow(new CPossibleBrigadeEntry(m_Shell, *type, *this), false);
    list->Relayout();
}

CPossibleBrigadeEntry::CPossibleBrigadeEntry(CInGameIdler& shell, const CSubUnitDefinition& type,
                                             CBrigadePicker& picker)
    : CBuildTypeEntry(shell, WINDOW_TYPE, type, nullptr, true), m_Picker(picker)
{
    FillBrigadeRow("GFX_divdesigner_listbutton");
}

void CPossibleBrigadeEntry::OnSelect()
{
    // The designer decides whether the brigade fits; at the country's limit AddBrigade ignores the
    // call.
    m_Picker.GetDesigner().AddBrigade(&GetType());
}
