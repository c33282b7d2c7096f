// The triggered-modifiers window and its rows.

#include "screens/triggered_modifiers_view.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/gui_type.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "rules/date.h"
#include "rules/triggered_modifier.h"
#include "script/event_scope.h"
#include "script/trigger.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace
{
constexpr const char* MODIFIERS_SCOPE = "modifier_window";

std::string InterfaceFileOfType(CGui* gui, const std::string& windowType)
{
    const CGuiType* type = gui != nullptr ? gui->FindType(windowType) : nullptr;
    return type != nullptr ? type->GetSourceFile() : std::string();
}

std::string MetOverTotal(int met, int total)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d / %d", met, total);
    return buffer;
}

const CCountry* LocalPlayerCountry()
{
    const CCountryTag& tag = CCurrentGameState::Get().GetLocalTag();
    return tag.GetIndex() != 0 ? tag.GetCountry() : nullptr;
}

CEventScope PlayerScope(const CCountry& country)
{
    CEventScope scope(0, nullptr);
    scope.SetCountry(country.GetTag());
    return scope;
}
} // namespace

int ProgressBarFrame(int met, int total)
{
    if (total < 1)
        return 1;
    const long long percent = static_cast<long long>(met) * 100 / total;
    return static_cast<int>(std::clamp<long long>(percent, 0, 100)) + 1;
}

int DayOfYearForRefresh(int hours)
{
    const int days = (hours - COrvDate::YEAR_ZERO_HOURS) / 24;
    return days % 365;
}

CTriggeredModifierItem::CTriggeredModifierItem(CGui* gui, C3dObjectGroup* parent)
    : CStandardlistboxItem(gui, parent, WINDOW_TYPE)
{
    if (m_Window == nullptr)
        return;
    m_Window->SetTooltipScope(MODIFIERS_SCOPE);
    m_Background = m_Window->FindIcon("modifier_entry_bg");
    m_Progress = m_Window->FindIcon("modifier_progress");
    m_Info = m_Window->FindIcon("modifier_info");
}

void CTriggeredModifierItem::Set(const CEventScope& scope, const CTriggeredModifier& modifier, bool active)
{
    if (&modifier != m_Modifier)
        ShowModifier(modifier);
    ShowActive(active);
    int met = 0;
    int total = 0;
    modifier.GetTrigger().CountTrue(scope, met, total);
    if (m_Window != nullptr)
        SetElementText(*m_Window, "modifier_status", MetOverTotal(met, total));
    if (m_Progress != nullptr)
        m_Progress->SetObjectParameter(ProgressBarFrame(met, total));
}

void CTriggeredModifierItem::ShowModifier(const CTriggeredModifier& modifier)
{
    m_Modifier = &modifier;
    if (m_Window == nullptr)
        return;
    SetElementText(*m_Window, "modifier_name", modifier.GetName());
    if (CIcon* strip = m_Window->FindIcon("modifier_strip"))
        strip->SetObjectParameter(modifier.GetIcon());
    SetElementText(*m_Window, "modifier_effect", modifier.GetTooltip());
}

// The background is disabled exactly while the modifier is inactive and
// drawn in the matching state. The strip's frame is the modifier's icon, so
// it keeps it: a state frame there would show another modifier's icon.
void CTriggeredModifierItem::ShowActive(bool active)
{
    if (m_Background == nullptr || m_Background->IsDisabled() == !active)
        return;
    if (active)
        m_Background->Enable();
    else
        m_Background->Disable();
    m_Background->SetObjectParameter(active ? ACTIVE_FRAME : INACTIVE_FRAME);
}

bool CTriggeredModifierItem::ContainsObject(const CGuiObject* object) const
{
    return object != nullptr && object == m_Info;
}

void CTriggeredModifierItem::GetTooltipText(std::string& text) const
{
    const CCountry* country = LocalPlayerCountry();
    if (m_Modifier == nullptr || country == nullptr)
        return;
    text = m_Modifier->GetTrigger().GetListDescription(PlayerScope(*country), false, 0);
}

CTriggeredModifiersView::CTriggeredModifiersView(CInGameIdler& shell, std::string windowType)
    : m_Shell(shell), m_WindowType(std::move(windowType)), m_CloseGlue(this)
{
    m_CloseGlue.m_OnClick = &CTriggeredModifiersView::Hide;
    const std::string file = InterfaceFileOfType(shell.GetGui(), m_WindowType);
    if (!file.empty())
        m_Reload.RegisterForReload(file, this);
    Reload();
    Hide();
}

CTriggeredModifiersView::~CTriggeredModifiersView()
{
    DestroyWindow();
}

// The new window starts empty and open when the old one was; the next
// update fills it.
bool CTriggeredModifiersView::Reload()
{
    const bool shown = IsVisible();
    DestroyWindow();
    m_LastDay = -1;
    CGui* gui = m_Shell.GetGui();
    if (gui == nullptr || gui->FindType(m_WindowType) == nullptr)
        return true;
    m_Window = gui->CreateWindowIn(m_WindowType, m_Shell.GetRootWindow());
    if (m_Window == nullptr)
        return true;
    m_Window->SetTooltipScope(MODIFIERS_SCOPE);
    m_List = m_Window->FindListBox(LIST);
    if (auto* close = dynamic_cast<CButton*>(m_Window->FindButton("close_button")))
        close->AddObserver(&m_CloseGlue);
    if (shown)
        Show();
    else
        Hide();
    return true;
}

// The rows let go of their windows while the list still holds them.
void CTriggeredModifiersView::DestroyWindow()
{
    if (m_Window == nullptr)
        return;
    if (m_List != nullptr)
        m_List->DeleteAllRows();
    if (auto* close = dynamic_cast<CButton*>(m_Window->FindButton("close_button")))
        close->RemoveObserver(&m_CloseGlue);
    m_Window->Hide();
    m_Window->Destroy();
    m_Window = nullptr;
    m_List = nullptr;
}

void CTriggeredModifiersView::Show()
{
    if (m_Window == nullptr)
        return;
    m_Window->Show();
    m_Window->BringToFront();
}

void CTriggeredModifiersView::Hide()
{
    if (m_Window != nullptr)
        m_Window->Hide();
}

bool CTriggeredModifiersView::IsVisible() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

void CTriggeredModifiersView::Update()
{
    if (!IsVisible() || CCurrentGameState::Get().GetLocalTag().GetIndex() == 0)
        return;
    const int day = DayOfYearForRefresh(CCurrentGameState::Get().GetDate().GetHours());
    if (day == m_LastDay)
        return;
    m_LastDay = day;
    Refresh();
}

void CTriggeredModifiersView::Refresh()
{
    const CCountry* country = LocalPlayerCountry();
    if (country == nullptr || m_List == nullptr)
        return;
    std::vector<const CTriggeredModifier*> concerning;
    for (const CTriggeredModifier* modifier : CTriggeredModifierDataBase::GetInstance().GetEntries())
        if (modifier != nullptr && modifier->IsPotential(country->GetTag()))
            concerning.push_back(modifier);
    ResizeList(static_cast<int>(concerning.size()));
    const CEventScope scope = PlayerScope(*country);
    const std::vector<const CStaticModifier*>& active = country->GetActiveTriggeredModifiers();
    const std::vector<CTriggeredModifierItem*> rows = GetRows();
    for (std::size_t index = 0; index < rows.size() && index < concerning.size(); ++index)
    {
        const CTriggeredModifier* modifier = concerning[index];
        const bool isActive = std::find(active.begin(), active.end(), modifier) != active.end();
        rows[index]->Set(scope, *modifier, isActive);
    }
}

// Rows are added or removed at the end only; the others keep their windows.
void CTriggeredModifiersView::ResizeList(int count)
{
    if (m_List->GetRowCount() == count)
        return;
    m_List->Hide();
    while (m_List->GetRowCount() < count)
        m_List->AddRow(new CTriggeredModifierItem(m_Shell.GetGui(), m_Shell.GetRootWindow()), false);
    if (m_List->GetRowCount() > count)
        m_List->DeleteRowsFrom(m_List->GetOptions()[static_cast<std::size_t>(count)]);
    m_List->Relayout();
    m_List->Show();
}

std::vector<CTriggeredModifierItem*> CTriggeredModifiersView::GetRows() const
{
    std::vector<CTriggeredModifierItem*> rows;
    if (m_List != nullptr)
        for (CStandardlistboxItem* option : m_List->GetOptions())
            if (auto* row = dynamic_cast<CTriggeredModifierItem*>(option))
                rows.push_back(row);
    return rows;
}

bool CTriggeredModifiersView::GetTooltip(const CGuiObject* element, std::string& text) const
{
    if (element == nullptr || !IsVisible())
        return false;
    for (const CTriggeredModifierItem* row : GetRows())
        if (row->ContainsObject(element))
        {
            row->GetTooltipText(text);
            return true;
        }
    return false;
}
