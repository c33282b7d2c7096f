// The battle plan window's actions: new, rename, save with its name prompt
// and overwrite question, remove and delete with their questions, import.

#include "screens/battle_plan_manager.h"

#include "application/confirmations.h"
#include "application/in_game_idler.h"
#include "application/orv_dialog.h"
#include "commands/battle_plan_commands.h"
#include "gamestate/battle_plan.h"
#include "gui/edit_box.h"
#include "gui/gui.h"
#include "mapobjects/battle_plan_drawing.h"
#include "net/session.h"
#include "platform/log.h"
#include "screens/battle_plan_confirms.h"
#include "text/localised_text.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>

namespace
{
// Each press here works on the list of own plans, on the files of the saved folder, or on the
// session, which gets the delete command. One name box serves both saving and renaming: m_SaveMode
// and m_RenameMode tell OnSaveConfirm and OnSaveCancel which of the two is under way, with saving
// tested first. Whatever waits for the player's answer keeps a slot with its serial or a path,
// never a plan pointer, and looks the plan or file up again before acting. New and imported plans
// join the list at once, while a removed one is only flagged and its command posted.
constexpr const char* PLAN_EXTENSION = ".pln";
} // namespace

bool CBattlePlanManager::IsAcceptedText(const std::string& text, std::size_t maxLength)
{
    // The length counts bytes, not letters. The cast matters where char is signed: bytes of 128
    // and above would turn negative, fall below 32 and be refused along with the control
    // characters. Empty text passes, so callers test for it themselves.
    return text.size() <= maxLength && std::none_of(text.begin(), text.end(), [](char c) {
               return c == '"' || static_cast<unsigned char>(c) < 32;
           });
}

// An empty result means the name is refused. "north" becomes "north.pln", "north.v2" becomes
// "north.v2.pln" and "north.pln" stays as typed. The length limit is applied to the typed text,
// before the extension is added.
std::string CBattlePlanManager::MakePlanFileName(const std::string& typed)
{
    if (typed.empty() || typed.size() > MAX_FILE_NAME || typed.front() == '.')
        return std::string();
    const bool plain = std::none_of(typed.begin(), typed.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 128 || byte < 32 || c == '\\' || c == '/';
    });
    if (!plain)
        return std::string();
    const std::size_t dot = typed.rfind('.');
    std::string name = typed;
    // The missing dot is tested first because compare throws when its start lies past the end of
    // the string. The match is case-sensitive, so "a.PLN" becomes "a.PLN.pln".
    if (dot == std::string::npos || dot == 0 || typed.compare(dot, std::string::npos, PLAN_EXTENSION) != 0)
        name += PLAN_EXTENSION;
    return CVirtualFileSystem::IsPlainName(name) ? name : std::string();
}

void CBattlePlanManager::OpenNamePrompt(const std::string& text)
{
    if (m_NameBox == nullptr)
        return;
    m_NameBox->SetText(text);
    m_NameBox->UpdateDisplayedText();
    m_NameBox->RequestFocus();
}

void CBattlePlanManager::ShowInfo(const char* titleKey, const char* descriptionKey)
{
    CGui* gui = m_Shell.GetGui();
    if (gui == nullptr || gui->FindType("DefaultInfoDialog") == nullptr)
        return;
    auto* dialog = new COrvDialog(&m_Shell, *gui, "DefaultInfoDialog");
    dialog->SetTitle(GetLocalisedText(titleKey));
    dialog->SetDescription(GetLocalisedText(descriptionKey));
    CentreOnScreen(*dialog, *gui);
    m_Shell.AddUpdateable(dialog);
}

// A new plan takes the first slot past the last one held, while one is free.
void CBattlePlanManager::OnNewPlan()
{
    // The size counts slots, including those whose plan was deleted, because a slot number is an
    // index into m_OwnPlans.
    if (m_Window == nullptr || static_cast<int>(m_OwnPlans.size()) >= BattlePlanLimits::SLOT_COUNT ||
        m_LocalCountry.GetIndex() <= 0)
        return;
    auto plan = std::make_unique<CBattlePlan>();
    plan->SetTitle(GetLocalisedText("BP_NEW_PLAN"));
    plan->SetCountry(m_LocalCountry);
    AttachDrawing(*plan);
    plan->SetChanged(true);
    // Taken before the move below empties the pointer. The plan itself stays where it is on the
    // heap, so this remains good for SelectPlan even if the vector grows.
    CBattlePlan* made = plan.get();
    SOwnPlan own;
    own.m_Plan = std::move(plan);
    // A fresh serial for every plan added lets a question opened earlier tell its own plan from
    // another one in the same slot.
    own.m_Serial = m_NextSerial++;
    m_OwnPlans.push_back(std::move(own));
    RebuildCurrentPlans();
    m_CurrentTab = TAB_CURRENT;
    FillPlanList(m_CurrentPlans);
    SelectPlan(made);
    // Works on the selection, so it has to follow SelectPlan; the player is asked for a title
    // straight away, with the default one filled in.
    OnRenamePlan();
    UpdateToolPanel();
}

void CBattlePlanManager::OnRenamePlan()
{
    if (!IsEditable(m_SelectedPlan))
        return;
    m_RenameMode = true;
    OpenNamePrompt(m_SelectedPlan->GetTitle());
    UpdateActionPanels();
    UpdateToolPanel();
}

void CBattlePlanManager::OnSavePlan()
{
    if (!IsEditable(m_SelectedPlan))
        return;
    // Slot, serial and title are noted before the tab changes. While the name is being typed the
    // player may select a saved file, so SavePlanToFile finds the plan by this pair and not by the
    // selection.
    m_SavingSlot = GetOwnSlot(m_SelectedPlan);
    m_SavingSerial = GetOwnSerial(m_SavingSlot);
    const std::string title = m_SelectedPlan->GetTitle();
    m_SaveMode = true;
    m_CurrentTab = TAB_SAVED;
    FillPlanList(m_SavedPlans);
    UpdateActionPanels();
    SyncSelection();
    UpdateToolPanel();
    OpenNamePrompt(title);
}

// While a save is being named, picking a saved file offers its name for overwriting:
// "plans/north.pln" puts "north.pln" in the box.
void CBattlePlanManager::FillSaveNameFromPlan(const CBattlePlan& plan)
{
    if (!m_SaveMode || m_CurrentTab != TAB_SAVED || plan.IsLive())
        return;
    const std::string& path = plan.GetFileName();
    const std::size_t slash = path.rfind('/');
    OpenNamePrompt(slash == std::string::npos ? path : path.substr(slash + 1));
}

void CBattlePlanManager::OnSaveConfirm()
{
    if (m_SaveMode)
        ConfirmSaveName();
    else if (m_RenameMode)
        ConfirmRename();
}

void CBattlePlanManager::ConfirmSaveName()
{
    const std::string typed = m_NameBox != nullptr ? m_NameBox->GetText() : std::string();
    if (typed.empty())
        return;
    const std::string name = MakePlanFileName(typed);
    if (name.empty())
    {
        ShowInfo("BP_FAILED_SAVE_FILE", "BP_ILLEGAL_FILE_NAME");
        return;
    }
    const std::string path = GetSavedPlansFolder() + "/" + name;
    // A length of 0 or more counts as an existing file, so an empty one is asked about too. Save
    // mode stays on while the question is open; only SavePlanToFile or a cancel ends it.
    if (CVirtualFileSystem::GetFileLength(path) >= 0)
    {
        m_Shell.AddUpdateable(new CConfirmSavePlan(m_Shell, *this, path));
        return;
    }
    SavePlanToFile(path);
}

void CBattlePlanManager::ConfirmRename()
{
    const std::string title = m_NameBox != nullptr ? m_NameBox->GetText() : std::string();
    // The selection is tested again because it may have changed since the prompt opened. A refused
    // title keeps the old one, and rename mode ends either way.
    if (IsEditable(m_SelectedPlan) && !title.empty() && IsAcceptedText(title, BattlePlanLimits::MAX_TITLE))
    {
        m_SelectedPlan->SetTitle(title);
        m_SelectedPlan->SetChanged(true);
    }
    // Cleared before the panels are updated, since UpdateToolPanel hides the tools for as long as
    // this is set.
    m_RenameMode = false;
    if (m_CurrentTab == TAB_CURRENT)
        FillPlanList(m_CurrentPlans);
    SelectPlan(m_SelectedPlan);
    UpdateActionPanels();
    UpdateToolPanel();
}

void CBattlePlanManager::SavePlanToFile(const std::string& path)
{
    // If the plan has gone from its slot nothing is written, but the save still ends. Writing
    // comes before LoadSavedPlans so that the new file can appear in the list.
    if (const CBattlePlan* plan = FindOwnPlan(m_SavingSlot, m_SavingSerial))
        plan->WriteFile(path);
    LoadSavedPlans();
    m_SaveMode = false;
    m_SavingSlot = -1;
    ShowTab(TAB_SAVED, false);
}

void CBattlePlanManager::OnSaveCancel()
{
    if (m_SaveMode)
    {
        m_SaveMode = false;
        m_CurrentTab = TAB_SAVED;
    }
    else if (m_RenameMode)
    {
        m_RenameMode = false;
        m_CurrentTab = TAB_CURRENT;
    }
    else
        return;
    ShowTab(m_CurrentTab, false);
}

void CBattlePlanManager::OnRemovePlan()
{
    if (!IsEditable(m_SelectedPlan))
        return;
    const int slot = GetOwnSlot(m_SelectedPlan);
    m_Shell.AddUpdateable(new CConfirmDeletePlan(m_Shell, *this, slot, GetOwnSerial(slot)));
}

// The slot is the plan's own, not its place in the list: slots emptied by
// earlier deletes keep their number.
void CBattlePlanManager::PostDeletePlan(int slot, std::uint32_t serial)
{
    if (FindOwnPlan(slot, serial) == nullptr)
        return;
    CSession* session = m_Shell.GetSession();
    if (session == nullptr)
        return;
    // The entry is flagged and not erased: erasing it would shift every later plan to another slot
    // number.
    m_OwnPlans[static_cast<std::size_t>(slot)].m_Removing = true;
    session->PostCommand(std::make_unique<CBattlePlanDeleteCommand>(m_LocalCountry, slot));
}

void CBattlePlanManager::OnDeletePlan()
{
    if (m_SelectedPlan == nullptr || m_SelectedPlan->IsLive())
        return;
    m_Shell.AddUpdateable(new CConfirmDeletePlan(m_Shell, *this, m_SelectedPlan->GetFileName()));
}

// Only a file the saved list still holds, and only in the saved folder of
// the write folder.
void CBattlePlanManager::DeleteSavedPlan(const std::string& path)
{
    const bool listed = std::any_of(m_SavedPlans.begin(), m_SavedPlans.end(), [&path](const auto& plan) {
        return !plan->IsLive() && plan->GetFileName() == path;
    });
    const std::string folder = GetSavedPlansFolder() + "/";
    // The prefix is compared before the rest is cut off, because substr throws on a path shorter
    // than the folder. What remains must be a plain name, so a path into a subfolder is not
    // deleted.
    if (listed && path.compare(0, folder.size(), folder) == 0 &&
        CVirtualFileSystem::IsPlainName(path.substr(folder.size())))
    {
        if (!CVirtualFileSystem::DeleteFile(path))
            LOG(LOG_CATEGORY_ERROR) << "Could not delete battle plan " << path << std::endl;
    }
    LoadSavedPlans();
    ShowTab(TAB_SAVED, false);
}

// The plan joins the player's own list, whatever country its file names:
// only own plans are shared, and a plan kept under another country would
// stay on this machine alone.
void CBattlePlanManager::OnLoadPlan()
{
    if (m_SelectedPlan == nullptr || m_SelectedPlan->IsLive() ||
        static_cast<int>(m_OwnPlans.size()) >= BattlePlanLimits::SLOT_COUNT || m_LocalCountry.GetIndex() <= 0)
        return;
    auto plan = std::make_unique<CBattlePlan>();
    plan->ReadFile(m_SelectedPlan->GetFileName());
    // Set after ReadFile, so that it replaces the country read from the file.
    plan->SetCountry(m_LocalCountry);
    AttachDrawing(*plan);
    plan->SetChanged(true);
    SOwnPlan own;
    own.m_Plan = std::move(plan);
    own.m_Serial = m_NextSerial++;
    m_OwnPlans.push_back(std::move(own));
    RebuildCurrentPlans();
    UpdateActionPanels();
    UpdateToolPanel();
}
