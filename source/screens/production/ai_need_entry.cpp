// The need rows of the production screen.

#include "screens/production/ai_need_entry.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/gui_text_box.h"
#include "gui/instant_text_box.h"
#include "gui/window.h"
#include "screens/theatres/theatre_build_orders.h"
#include "screens/production/panel_window.h"
#include "text/localised_text.h"
#include "units/brigade_construction_definition.h"
#include "units/construction.h"
#include "units/military_construction.h"
#include "units/owned_units.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <cstdint>

namespace
{
std::size_t TypeCount()
{
    return CSubUnitDataBase::GetInstance().GetTypes().size();
}
} // namespace

// The wanted counts hold one slot per subunit type, all zero until Refresh stores real ones. The
// click handler is set before the glue is attached to the button.
CAINeedEntry::CAINeedEntry(CInGameIdler& shell, CUnit& unit)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Shell(shell), m_BuildGlue(this),
      m_Unit(&unit), m_Wanted(TypeCount(), 0)
{
    m_BuildGlue.m_OnClick = &CAINeedEntry::OnBuild;
    if (m_Window != nullptr)
        if (auto* build = dynamic_cast<CButton*>(m_Window->FindButton("build")))
            build->AddObserver(&m_BuildGlue);
    Refresh();
}

// The glue is a member of this row, so it must be detached here or the button would keep a pointer
// to a destroyed observer.
CAINeedEntry::~CAINeedEntry()
{
    if (m_Window != nullptr)
        if (auto* build = dynamic_cast<CButton*>(m_Window->FindButton("build")))
            build->RemoveObserver(&m_BuildGlue);
}

// The pointers are borrowed from the country's unique_ptrs and hold only while those units exist.
// A unit counts once it has a want list, even one whose numbers are all zero.
std::vector<CUnit*> CAINeedEntry::FindWantingHeadquarters(const CCountry& country)
{
    std::vector<CUnit*> found;
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
        if (unit != nullptr && unit->GetWantList() != nullptr)
            found.push_back(unit.get());
    return found;
}

// Starts from a copy of the want list and subtracts what is already ordered for this unit. An
// empty result means there is no list, or its size does not match the type database.
std::vector<int> CAINeedEntry::CountRemainingWants(const CCountry& country, const CUnit& unit)
{
    const std::vector<int>* wants = unit.GetWantList();
    if (wants == nullptr || wants->size() != TypeCount())
        return {};
    std::vector<int> remaining = *wants;
    for (const std::unique_ptr<CConstruction>& construction : country.GetConstructions())
    {
        const CMilitaryConstruction* military = construction != nullptr ? construction->GetMilitary() : nullptr;
        if (military == nullptr || military->GetTarget() != unit.GetId())
            continue;
        for (const auto& item : military->GetBrigades())
        {
            const std::size_t type = static_cast<std::size_t>(item->GetType().GetIndex());
            // Each brigade entry takes off the whole construction size: 5 wanted, with an order of
            // size 2 listing that type twice, leaves 1. Counts may fall below zero. A negative
            // index turns huge in the cast and fails this test.
            if (type < remaining.size())
                remaining[type] -= construction->GetSize();
        }
    }
    return remaining;
}

std::string CAINeedEntry::FormatWants(const std::vector<int>& wanted)
{
    const std::vector<CSubUnitDefinition*>& types = CSubUnitDataBase::GetInstance().GetTypes();
    std::string text;
    // Zero and negative counts are skipped, so {0, 3, -1} yields one entry, which keeps its
    // trailing comma and space.
    for (std::size_t index = 0; index < wanted.size() && index < types.size(); ++index)
        if (wanted[index] > 0)
            text += std::to_string(wanted[index]) + " \xA3" + types[index]->GetKey() + ", ";
    return text;
}

void CAINeedEntry::SetText(const char* name, const std::string& text) const
{
    if (m_Window == nullptr)
        return;
    if (CGuiTextBox* box = m_Window->FindTextBox(name))
        box->SetText(text);
    else if (CInstantTextBox* instant = m_Window->FindInstantTextBox(name))
        instant->SetText(text);
}

void CAINeedEntry::SetNeedsText(const std::string& text)
{
    m_NeedsText = text;
    SetText("needs", text);
}

void CAINeedEntry::ShowNoNeeds()
{
    SetNeedsText(GetLocalisedText("NO_NEEDS_FOR_BUILDS"));
    EnablePanelButton(m_Window, "build", false);
}

// A row whose unit has gone keeps what it showed.
void CAINeedEntry::Refresh()
{
    const CUnit* unit = m_Unit.Get();
    const CCountry* country = m_Shell.GetPlayerTag().GetCountry();
    if (unit == nullptr || country == nullptr)
        return;
    SetText("name", unit->GetName());
    std::vector<int> remaining = CountRemainingWants(*country, *unit);
    if (remaining.empty())
    {
        ShowNoNeeds();
        return;
    }
    // The counts are moved into the member for OnBuild to use, so the text has to be formatted
    // from m_Wanted, not from the emptied local.
    m_Wanted = std::move(remaining);
    const std::string text = FormatWants(m_Wanted);
    // Empty text here means no count is above zero, so the orders under way already cover the
    // list.
    if (text.empty())
    {
        ShowNoNeeds();
        return;
    }
    SetNeedsText(text);
    EnablePanelButton(m_Window, "build", true);
}

void CAINeedEntry::OnBuild()
{
    const CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    std::int64_t budget = theatres::GetManpowerBudget(m_Shell);
    const CID& id = unit->GetId();
    // The seed depends on the unit's id alone, so repeated clicks for one headquarters pass the
    // same seed. The product is taken before the XOR: type 0 with id 7 gives 7.
    theatres::BuildForHeadquarters(m_Shell, *unit, m_Wanted, budget,
                                   theatres::MakeSeededDraws(id.GetType() * 0x85EBCA6Bu ^ id.GetId()));
}
