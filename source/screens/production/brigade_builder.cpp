/*
 * Supplies the land side of the shared build panel and adds a reserves box to it. The box is
 * observed through m_ReservesGlue, and a change makes the panel forget the type it last showed.
 * Its state is not stored: IsReserve reads it from the window whenever it is asked, and OnAccept
 * passes it on with the order. AllowsOrder compares the whole order with what the country can
 * still build.
 */
#include "screens/production/brigade_builder.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gui/check_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "screens/production/build_runs.h"
#include "screens/production/build_sort.h"
#include "screens/production/build_type_entry.h"
#include "units/subunit.h"

CBrigadeBuilder::CBrigadeBuilder(CInGameIdler& shell, const std::string& windowType)
    : CUnitBuildPanel(shell, windowType, GetBrigadeSortColumns(), false), m_ReservesGlue(this)
{
    // The handler is set before Attach, so the glue is complete by the time the box can report to
    // it.
    m_ReservesGlue.m_OnChanged = &CBrigadeBuilder::OnReservesBox;
    Attach();
    Update();
}

CBrigadeBuilder::~CBrigadeBuilder()
{
    // This has to happen here: once the base destructor runs, m_ReservesGlue is gone and a virtual
    // call no longer reaches this override.
    BindOwnElements(false);
}

void CBrigadeBuilder::BindOwnElements(bool attach)
{
    // The box is looked up by name each time, and a layout without it simply goes unobserved.
    CCheckBox* box = GetWindow() != nullptr ? GetWindow()->FindCheckBox("as_reserves") : nullptr;
    if (box == nullptr)
        return;
    if (attach)
        box->AddObserver(&m_ReservesGlue);
    else
        box->RemoveObserver(&m_ReservesGlue);
}

bool CBrigadeBuilder::IsReserve() const
{
    const CCheckBox* box = GetWindow() != nullptr ? GetWindow()->FindCheckBox("as_reserves") : nullptr;
    // Without a window or a box the order counts as a regular one.
    return box != nullptr && box->IsChecked();
}

bool CBrigadeBuilder::IsListed(const CSubUnitDefinition& type) const
{
    return type.IsLand();
}

CStandardlistboxItem* CBrigadeBuilder::MakeRow(const CSubUnitDefinition& type)
{
    return new CPossibleSingleBrigadeEntry(GetShell(), type, this);
}

void CBrigadeBuilder::ShowSelection(const CCountry& country, const SEffectiveType& effective)
{
    CWindow* selected = GetSelectedWindow();
    if (selected == nullptr)
        return;
    GetShell().ShowShipModel(selected->FindIcon("selected_brigade_photo"), country.GetTag().GetTag(),
                             country.GetTag().GetIndex(), *effective.m_SubUnit);
    if (CListBox* stats = selected->FindListBox("stats_pos"))
    {
        stats->DeleteAllRows();
        stats->AddRow(new CPossibleSingleBrigadeEntry(GetShell(), *GetSelectedType(), nullptr), true);
    }
    std::string label = GetModelLabel(country, *effective.m_SubUnit);
    if (label.empty())
        label = GetSelectedType()->GetName();
    SetTextIn(selected, "selected_brigade_label", label);
    SetTextIn(selected, "selected_brigade_description", GetSelectedType()->GetDescription());
}

void CBrigadeBuilder::ClearSelection()
{
    CWindow* selected = GetSelectedWindow();
    SetTextIn(selected, "selected_brigade_label", std::string());
    SetTextIn(selected, "selected_brigade_description", std::string());
}

bool CBrigadeBuilder::AllowsOrder(const CCountry& country) const
{
    // Serial times parallel is the number of units ordered: 3 runs of 4 need room for 12. One
    // factor is widened first, since 65536 by 65536 would not fit 32 bits.
    const std::int64_t units = std::int64_t{GetRuns().GetSerial()} * GetRuns().GetParallel();
    return GetSelectedType() != nullptr && country.CountMaxUnitsStillBuildable(*GetSelectedType()) >= units;
}

void CBrigadeBuilder::OnAccept()
{
    if (const CSubUnitDefinition* type = GetSelectedType())
        PostUnitCommands(*type, IsReserve());
    CloseBuildPanel();
}

STooltip CBrigadeBuilder::GetTooltip(const CGuiObject* element) const
{
    if (element != nullptr && (element->GetName() == "total_piercing" || element->GetName() == "total_armored"))
    {
        // The two totals borrow the tooltip of the sort button for the same statistic. If that
        // button is not in the window, the element's own tooltip is used.
        const std::string sorted = element->GetName() == "total_piercing" ? "sort_piercing" : "sort_armored";
        if (const CGuiObject* button = GetWindow() != nullptr ? GetWindow()->FindButton(sorted) : nullptr)
            return CUnitBuildPanel::GetTooltip(button);
    }
    return CUnitBuildPanel::GetTooltip(element);
}
