// The brigade picker: its window and column buttons, the list ordered on
// the country's effective figures, and the rows that hand a type to the
// designer.

#include "screens/production/divisiondesigner/brigade_picker.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/gui_type.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "screens/production/build_sort.h"
#include "screens/production/divisiondesigner/division_designer.h"
#include "screens/production/unit_build_panel.h"

CBrigadePicker::CBrigadePicker(CInGameIdler& shell, const std::string& windowType, CDivisionDesigner& designer)
    : m_Shell(shell), m_WindowType(windowType), m_Designer(designer), m_SortGlue(this),
      m_Directions(GetBrigadeSortColumns().size(), false), m_Comparator(std::make_unique<CPrioComparator>(false))
{
    if (CGui* gui = m_Shell.GetGui())
        if (const CGuiType* type = gui->FindType(m_WindowType))
            m_Reload.RegisterForReload(type->GetSourceFile(), this);
    m_SortGlue.m_OnButtonClicked = &CBrigadePicker::OnSort;
    BuildWindow();
    Bind(true);
}

CBrigadePicker::~CBrigadePicker()
{
    m_Reload.UnregisterForReload();
    Bind(false);
    if (m_Window != nullptr)
        m_Window->Destroy();
}

void CBrigadePicker::BuildWindow()
{
    if (CGui* gui = m_Shell.GetGui())
        m_Window = gui->CreateWindowIn(m_WindowType, m_Shell.GetRootWindow());
    if (m_Window != nullptr)
        m_Window->Hide();
}

void CBrigadePicker::Bind(bool attach)
{
    if (m_Window == nullptr)
        return;
    for (const SSortColumn& column : GetBrigadeSortColumns())
        if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton(column.m_Button)))
        {
            if (attach)
                button->AddObserver(&m_SortGlue);
            else
                button->RemoveObserver(&m_SortGlue);
        }
}

bool CBrigadePicker::Reload()
{
    Hide();
    Bind(false);
    if (m_Window != nullptr)
        m_Window->Destroy();
    m_Window = nullptr;
    BuildWindow();
    Bind(true);
    return true;
}

void CBrigadePicker::Show()
{
    RebuildQueue();
    if (m_Window != nullptr)
    {
        m_Window->Show();
        m_Window->BringToFront();
    }
}

void CBrigadePicker::Hide()
{
    if (m_Window != nullptr)
        m_Window->Hide();
}

bool CBrigadePicker::IsVisible() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

CListBox* CBrigadePicker::FindList() const
{
    return m_Window != nullptr ? m_Window->FindListBox(LIST) : nullptr;
}

// The first press of a column lists its largest values first, the next its
// smallest, whatever the other columns did in between.
void CBrigadePicker::OnSort(CButton* button)
{
    const std::vector<SSortColumn>& columns = GetBrigadeSortColumns();
    for (std::size_t index = 0; button != nullptr && index < columns.size(); ++index)
        if (button->GetName() == columns[index].m_Button)
        {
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
    m_Picker.GetDesigner().AddBrigade(&GetType());
}
