/*
 * Supplies the air side of the shared build panel: which types are listed, what row each one gets
 * and how the selected one is shown. The selection is held by the base and read through
 * GetSelectedType. ShowSelection draws it, and OnAccept turns it into commands and closes the
 * panel.
 */
#include "screens/production/air_builder.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/window.h"
#include "screens/production/build_sort.h"
#include "screens/production/build_type_entry.h"
#include "text/localised_text.h"
#include "units/subunit.h"

#include <sstream>

namespace
{
// The description's lines, one row each.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // Empty text gives no rows and a newline at the very end adds none, but a blank line in the
    // middle is kept as a blank row.
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}
} // namespace

CAirBuilder::CAirBuilder(CInGameIdler& shell, const std::string& windowType)
    : CUnitBuildPanel(shell, windowType, GetAirSortColumns(), true)
{
    // During the base constructor a virtual call would not yet reach this class's IsListed or
    // MakeRow, so the panel is started from here.
    Attach();
    Update();
}

bool CAirBuilder::IsListed(const CSubUnitDefinition& type) const
{
    return type.IsAir();
}

CStandardlistboxItem* CAirBuilder::MakeRow(const CSubUnitDefinition& type)
{
    return new CPossibleAirEntry(GetShell(), type, this);
}

void CAirBuilder::ShowSelection(const CCountry& country, const SEffectiveType& effective)
{
    CWindow* selected = GetSelectedWindow();
    if (selected == nullptr)
        return;
    GetShell().ShowShipModel(selected->FindIcon("selected_plane_photo"), country.GetTag().GetTag(),
                             country.GetTag().GetIndex(), *effective.m_SubUnit);
    // A type without a model label for this country is captioned with its own name.
    std::string label = GetModelLabel(country, *effective.m_SubUnit);
    if (label.empty())
        label = GetSelectedType()->GetName();
    SetTextIn(selected, "selected_plane_label", label);
    if (CListBox* stats = selected->FindListBox("stats_pos"))
    {
        stats->DeleteAllRows();
        // The list's row class serves again for the figures, here with a null panel where MakeRow
        // passes this one.
        stats->AddRow(new CPossibleAirEntry(GetShell(), *GetSelectedType(), nullptr), true);
    }
    if (CListBox* lines = selected->FindListBox("selected_plane_desc_list"))
    {
        lines->DeleteAllRows();
        for (const std::string& line : SplitLines(GetSelectedType()->GetDescription()))
        {
            auto* row = new CStandardlistboxItem(GetShell().GetGui(), GetShell().GetRootWindow(), DESCRIPTION_ROW);
            SetTextIn(row->GetWindow(), "selected_plane_description", line);
            lines->AddRow(row, false);
        }
        // The rows go in with false, and one layout pass after the loop places them together.
        lines->Relayout();
    }
}

void CAirBuilder::ClearSelection()
{
    CWindow* selected = GetSelectedWindow();
    SetTextIn(selected, "selected_plane_label", std::string());
    if (CListBox* lines = selected != nullptr ? selected->FindListBox("selected_plane_desc_list") : nullptr)
        lines->DeleteAllRows();
}

void CAirBuilder::OnAccept()
{
    // With nothing selected, accepting only closes the panel. The false is the reserve flag, which
    // air orders do not offer.
    if (const CSubUnitDefinition* type = GetSelectedType())
        PostUnitCommands(*type, false);
    CloseBuildPanel();
}

// The surface defence button names its column by the statistic's own text.
STooltip CAirBuilder::GetTooltip(const CGuiObject* element) const
{
    // Only the first text is replaced; whatever else the base put in the tooltip stays.
    STooltip tooltip = CUnitBuildPanel::GetTooltip(element);
    if (element != nullptr && element->GetName() == "sort_surf_d")
        tooltip.m_Texts[0] = GetLocalisedText("SURFACE_DEFENCE");
    return tooltip;
}
