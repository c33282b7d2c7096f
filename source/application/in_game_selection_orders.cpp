// The multi-unit panel's orders to the selection. No handler changes the
// game: each posts unit commands for the player's selected units, in
// selection order, and every machine judges and carries them out alike.

#include "application/in_game_idler.h"

#include "ai/ai_strategy.h"
#include "application/in_game_screen.h"
#include "application/plan_marks.h"
#include "application/selected_unit_panels.h"
#include "country/country.h"
#include "stagedsetup/staged_setup_manager.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "net/session.h"
#include "screens/unitpanel/subunit_entry.h"
#include "unitcommands/disband_commands.h"
#include "unitcommands/headquarters_commands.h"
#include "unitcommands/order_commands.h"
#include "unitcommands/organisation_commands.h"
#include "unitcommands/transport_commands.h"
#include "unitcommands/upgrade_commands.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <functional>

namespace
{
bool LeadsTheatreWithFronts(const CUnit& unit)
{
    if (unit.GetLevel() != LEVEL_THEATRE)
        return false;
    const CCountry* owner = unit.GetOwner().GetCountry();
    const CTheatre* theatre = owner != nullptr ? owner->GetAIStrategy().FindTheatreOfUnit(unit.GetId()) : nullptr;
    return theatre != nullptr && !theatre->GetFronts().empty();
}

bool MayBeDisbanded(const CUnit& unit)
{
    return !unit.IsCarried() && !LeadsTheatreWithFronts(unit) && unit.GetAIAgent() == nullptr &&
           !unit.GetExpeditionaryOwner().IsValid();
}
} // namespace

// The selected units of the player's country: the only ones this machine
// gives orders to.
std::vector<CUnit*> CInGameIdler::GetOwnSelectedUnits() const
{
    std::vector<CUnit*> units = GetSelectedUnits();
    const CCountryTag player = GetPlayerTag();
    std::erase_if(units, [&player](const CUnit* unit) { return unit->GetOwner() != player; });
    return units;
}

void CInGameIdler::PostOrder(std::unique_ptr<CCommand> command)
{
    if (CSession* session = GetSession())
        session->PostCommand(std::move(command));
}

void CInGameIdler::DisbandSelectedUnits()
{
    std::vector<CUnit*> kept = GetOwnSelectedUnits();
    std::erase_if(kept, [](const CUnit* unit) { return !MayBeDisbanded(*unit); });
    if (m_UnitPanels != nullptr)
        m_UnitPanels->HideViews();
    // The commands name the units by identity: the selection's pointers are
    // not read again once it is cleared.
    std::vector<std::unique_ptr<CCommand>> commands;
    for (CUnit* unit : kept)
        commands.push_back(std::make_unique<CDisbandCommand>(*unit));
    ClearSelection();
    for (std::unique_ptr<CCommand>& command : commands)
        PostOrder(std::move(command));
}

void CInGameIdler::LoadSelectionOnFleet()
{
    auto* fleet = dynamic_cast<CNavy*>(FindFleetForSelection());
    if (fleet != nullptr)
        PostForSelectedArmies([fleet](CArmy& army) { return std::make_unique<CLoadArmyCommand>(army, *fleet); });
}

void CInGameIdler::LoadSelectionOnAir()
{
    auto* air = dynamic_cast<CAir*>(FindAirTransportForSelection());
    if (air != nullptr)
        PostForSelectedArmies([air](CArmy& army) { return std::make_unique<CLoadOnPlaneCommand>(army, *air); });
}

void CInGameIdler::PostForSelectedArmies(const std::function<std::unique_ptr<CCommand>(CArmy&)>& make)
{
    for (CUnit* unit : GetOwnSelectedUnits())
        if (auto* army = dynamic_cast<CArmy*>(unit))
            PostOrder(make(*army));
}

// Those carried by air first: an army is carried by one transport at most.
void CInGameIdler::UnloadSelection()
{
    if (m_Selection.IsEmpty())
        return;
    const CCountryTag player = GetPlayerTag();
    std::vector<CUnit*> byAir;
    std::vector<CUnit*> byFleet;
    CountCarriedSelection(&byAir, true, false);
    CountCarriedSelection(&byFleet, false, true);
    for (CUnit* unit : byAir)
        if (auto* army = dynamic_cast<CArmy*>(unit); army != nullptr && army->GetOwner() == player)
            PostOrder(std::make_unique<CUnloadFromPlaneCommand>(*army));
    for (CUnit* unit : byFleet)
        if (auto* army = dynamic_cast<CArmy*>(unit); army != nullptr && army->GetOwner() == player)
            PostOrder(std::make_unique<CUnloadArmyCommand>(*army));
}

void CInGameIdler::CreateHigherHeadquarters()
{
    const CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
    if (setup.IsActive() && !setup.AllowsOrder(CStagedSetupManager::ORDER_HIGHER_COMMAND))
        return;
    std::vector<CUnit*> units;
    if (CollectHigherCommandUnits(&units) == 0 || units.front()->GetOwner() != GetPlayerTag())
        return;
    const CCountry* owner = units.front()->GetOwner().GetCountry();
    if (owner == nullptr)
        return;
    const CSubUnitDefinition& headquarters = CSubUnitDataBase::GetInstance().GetSlot(SLOT_HQ_BRIGADE);
    // count x 1000 in fixed point, times the cost, over 1000: in 64 bits, so
    // that a large selection of an expensive type cannot overflow.
    const std::int64_t count = static_cast<std::int64_t>(units.size()) * 1000;
    const std::int64_t cost = std::int64_t{headquarters.GetStatistic(STAT_BUILD_COST_MANPOWER).GetRaw()} * count / 1000;
    if (std::int64_t{owner->GetManpower().GetRaw()} < cost)
        return;
    auto command = std::make_unique<CCreateHigherCommand>(units);
    ClearSelection();
    PostOrder(std::move(command));
}

void CInGameIdler::DetachSelection()
{
    std::vector<CUnit*> units;
    CountDetachableSelection(&units);
    const CCountryTag player = GetPlayerTag();
    for (CUnit* unit : units)
        if (unit->GetOwner() == player)
            PostOrder(std::make_unique<CDetachUnitCommand>(*unit));
}

void CInGameIdler::ReorganiseSelection()
{
    if (GetSelectionCount() != 2)
        return;
    const CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
    if (setup.IsActive() && setup.HasLocalPlayerConfirmed())
        return;
    OpenReorganiseWindow();
}

void CInGameIdler::MergeSelection()
{
    const std::vector<CUnit*> units = GetOwnSelectedUnits();
    if (units.empty() || std::any_of(units.begin(), units.end(), [](const CUnit* unit) { return CPlanMarks::IsUnderPlan(*unit); }))
        return;
    PostOrder(std::make_unique<CMergeCommand>(units));
    PlayClickSound();
}

void CInGameIdler::ReinforceSelection()
{
    const std::vector<CUnit*> units = GetOwnSelectedUnits();
    if (units.empty())
        return;
    PostOrder(std::make_unique<CReinforceCommand>(units));
    PlayClickSound();
}

void CInGameIdler::SetSelectionPrioritised(bool value)
{
    for (CUnit* unit : GetOwnSelectedUnits())
        if (unit->IsPrioritised() != value)
            PostOrder(std::make_unique<CTogglePrioritizeCommand>(*unit));
}

void CInGameIdler::SetSelectionReinforced(bool value)
{
    for (CUnit* unit : GetOwnSelectedUnits())
        if (unit->CanReinforce() != value)
            PostOrder(std::make_unique<CToggleReinforceCommand>(*unit));
}

void CInGameIdler::SetSelectionUpgraded(bool value)
{
    for (CUnit* unit : GetOwnSelectedUnits())
        if (unit->CanUpgrade() != value)
            PostOrder(std::make_unique<CToggleUpgradeCommand>(*unit));
}

void CInGameIdler::ToggleUpgradeAllWindow()
{
    CWindow* window = m_Screen != nullptr ? m_Screen->GetUpgradeAllWindow() : nullptr;
    if (window == nullptr || window->IsVisible())
    {
        CloseUpgradeAllWindow();
        return;
    }
    std::vector<int> types;
    CListBox* list = window->FindListBox("list");
    if (CountUpgradableRegiments(&types) < 1 || list == nullptr)
    {
        CloseUpgradeAllWindow();
        return;
    }
    list->DeleteAllRows();
    types.push_back(CSelectUpgradeEntry::CANCEL);
    for (std::size_t i = 0; i < types.size(); ++i)
        list->AddRow(new CSelectUpgradeEntry(*this, types[i]), i + 1 == types.size());
    window->Show();
    m_Screen->SetUpgradeAllFrame(2);
}

void CInGameIdler::UpgradeRegimentsToType(int type)
{
    const CSubUnitDataBase& database = CSubUnitDataBase::GetInstance();
    const CCountry* player = GetPlayerTag().GetCountry();
    if (type < 0 || type >= database.GetTypeCount() || player == nullptr ||
        player->CountMaxUnitsStillBuildable(database.GetByIndex(type)) < 1)
        return;
    bool posted = false;
    for (CUnit* unit : GetOwnSelectedUnits())
        for (const std::unique_ptr<CSubUnit>& regiment : unit->GetSubUnits())
        {
            const std::vector<int>& targets = database.GetUpgradeTargets(regiment->GetType().GetIndex());
            if (!CUpgradeRegimentCommand::StandsWhereItMayUpgrade(*regiment, *player) ||
                std::find(targets.begin(), targets.end(), type) == targets.end())
                continue;
            PostOrder(std::make_unique<CUpgradeRegimentCommand>(*regiment, type));
            posted = true;
        }
    if (posted)
        RequestCountryViewRefresh();
}

void CInGameIdler::OnMultiUnitButton(CButton* button)
{
    if (button == nullptr)
        return;
    static const std::pair<const char*, void (CInGameIdler::*)()> HANDLERS[] = {
        {"mergebutton", &CInGameIdler::MergeSelection},
        {"reinforcebutton", &CInGameIdler::ReinforceSelection},
        {"reorganizebutton", &CInGameIdler::ReorganiseSelection},
        {"load_multiunit", &CInGameIdler::LoadSelectionOnFleet},
        {"load_on_air_multiunit", &CInGameIdler::LoadSelectionOnAir},
        {"unmount_multiunit", &CInGameIdler::UnloadSelection},
        {"disband_multiunit", &CInGameIdler::OpenDisbandAllConfirmation},
        {"highercomm_multiunit", &CInGameIdler::CreateHigherHeadquarters},
        {"detach_multiunit", &CInGameIdler::DetachSelection},
        {"upgrade_all", &CInGameIdler::ToggleUpgradeAllWindow},
    };
    for (const auto& [name, handler] : HANDLERS)
        if (button->GetName() == name)
        {
            (this->*handler)();
            return;
        }
}

void CInGameIdler::OnMultiUnitCheckBox(CCheckBox* box)
{
    if (box == nullptr)
        return;
    static const std::pair<const char*, void (CInGameIdler::*)(bool)> HANDLERS[] = {
        {"prio_checkbox", &CInGameIdler::SetSelectionPrioritised},
        {"reinf_checkbox", &CInGameIdler::SetSelectionReinforced},
        {"upgrade_checkbox", &CInGameIdler::SetSelectionUpgraded},
    };
    for (const auto& [name, handler] : HANDLERS)
        if (box->GetName() == name)
        {
            (this->*handler)(box->IsChecked());
            return;
        }
}
