// The dispatch from a pressed action to its request dialog.

#include "screens/diplomacy/request_dialogs.h"

#include "application/in_game_idler.h"
#include "application/orv_dialog.h"
#include "diplomacy/diplomatic_action.h"
#include "gui/gui.h"
#include "persistence/keyword_table.h"
#include "persistence/keywords.h"
#include "platform/log.h"
#include "screens/continent_buttons.h"
#include "screens/diplomacy/diplomacy_view.h"
#include "screens/diplomacy/diplomatic_request_dialog.h"
#include "screens/diplomacy/expeditionary_force_dialog.h"
#include "screens/diplomacy/licence_request_dialog.h"
#include "screens/diplomacy/trade_request_dialog.h"
#include "screens/diplomacy/war_goal_dialog.h"
#include "screens/diplomacy/share_technology_dialog.h"

#include <algorithm>
#include <utility>

namespace
{
// The types whose requests carry no parameters of their own.
constexpr int STANDARD_TYPES[] = {
    TOKEN_allianceaction,     TOKEN_embargoaction, TOKEN_guaranteeaction,   TOKEN_milaccess,
    TOKEN_offermilaccess,     TOKEN_callaction,    TOKEN_influence,         TOKEN_nap,
    TOKEN_influence_leaders,  TOKEN_embargo_action, TOKEN_faction_action,   TOKEN_debtaction_action,
    TOKEN_peace_action,       TOKEN_request_lendlease, TOKEN_offer_lendlease,
};

// Fits dialogs whose constructor takes shell, action and view in that order. The lambda captures
// nothing, and its unique_ptr converts to the base pointer that TMaker returns.
template <class TDialog>
CRequestDialogTable::TMaker MakerOf()
{
    return [](CInGameIdler& shell, const CDiplomaticAction& action, CDiplomacyView& view) {
        return std::make_unique<TDialog>(shell, action, view);
    };
}

// Decides whether an entry's form covers the action's value; ANY falls out of the switch and
// covers both.
bool Answers(ERequestForm form, const CDiplomaticAction& action)
{
    switch (form)
    {
    case ERequestForm::VALUE_YES: return action.GetValue();
    case ERequestForm::VALUE_NO: return !action.GetValue();
    case ERequestForm::ANY: break;
    }
    return true;
}

// Types split by value are registered once for yes and once for no, with no ANY entry behind them;
// leaving one out would make Find return null for that form.
CRequestDialogTable MakeStandardTable()
{
    CRequestDialogTable table;
    for (int type : STANDARD_TYPES)
        table.Register(type, ERequestForm::ANY, MakerOf<CStandadDiplomacyDialogue>());
    table.Register(TOKEN_share_technology, ERequestForm::VALUE_NO, MakerOf<CStandadDiplomacyDialogue>());
    table.Register(TOKEN_share_technology, ERequestForm::VALUE_YES,
                   [](CInGameIdler& shell, const CDiplomaticAction& action, CDiplomacyView& view) {
                       // Written out instead of using MakerOf because this constructor takes the
                       // action before the shell.
                       return std::make_unique<CShareTechnologyDialog>(action, shell, view);
                   });
    // A trade is cancelled from the production screen's trade rows as well:
    // the cancellation has nothing to set.
    table.Register(TOKEN_trade_action, ERequestForm::VALUE_YES, MakerOf<CTradeDiplomacyDialog>());
    table.Register(TOKEN_trade_action, ERequestForm::VALUE_NO, MakerOf<CStandadDiplomacyDialogue>());
    table.Register(TOKEN_licence_technology, ERequestForm::ANY, MakerOf<CLicenceTechnologyDialog>());
    table.Register(TOKEN_declarewar, ERequestForm::ANY, MakerOf<CWarGoalDialog>());
    table.Register(TOKEN_add_war_goal, ERequestForm::ANY, MakerOf<CWarGoalDialog>());
    table.Register(TOKEN_send_expedition, ERequestForm::ANY,
                   [](CInGameIdler& shell, const CDiplomaticAction& action, CDiplomacyView& view) {
                       auto dialog = std::make_unique<CExpeditionaryForceDialog>(shell, action, view);
                       // The unit remembered by the view is chosen once the dialog is fully built
                       // and before the caller places it.
                       dialog->PreselectUnit(view.GetRememberedUnit());
                       return dialog;
                   });
    return table;
}
} // namespace

// The comparison matters when dialogs overlap: if a second one was opened before the first is
// deleted, the first must not wipe the handle that now names the second.
void CRequestDialogHandle::Forget(const CUpdateable* dialog)
{
    if (m_Dialog == dialog)
        m_Dialog = nullptr;
}

// Built on first use and shared from then on. The reference is mutable, so a later Register
// changes what each default call of OpenRequestDialog finds.
CRequestDialogTable& CRequestDialogTable::GetStandard()
{
    static CRequestDialogTable table = MakeStandardTable();
    return table;
}

// Keeps at most one entry for each pair of type and form, so Find never has to choose between two
// equal ones.
void CRequestDialogTable::Register(int actionType, ERequestForm form, TMaker maker)
{
    for (SEntry& entry : m_Entries)
        if (entry.m_Type == actionType && entry.m_Form == form)
        {
            entry.m_Maker = std::move(maker);
            return;
        }
    m_Entries.push_back({actionType, form, std::move(maker)});
}

// The form's own entry before one that answers every form.
const CRequestDialogTable::TMaker* CRequestDialogTable::Find(const CDiplomaticAction& action) const
{
    // An entry for every form is only remembered, because a more exact one may still follow in the
    // list. For a sharing action with value yes, the VALUE_NO entry is skipped and the VALUE_YES
    // one is returned at once. The pointer returned leads into m_Entries, so a later Register may
    // invalidate it.
    const SEntry* any = nullptr;
    for (const SEntry& entry : m_Entries)
    {
        if (entry.m_Type != action.GetActionType() || !Answers(entry.m_Form, action))
            continue;
        if (entry.m_Form != ERequestForm::ANY)
            return &entry.m_Maker;
        any = &entry;
    }
    return any != nullptr ? &any->m_Maker : nullptr;
}

COrvDialog* OpenRequestDialog(const CDiplomaticAction& action, CDiplomacyView& view, const CRequestDialogTable& table)
{
    const CRequestDialogTable::TMaker* maker = table.Find(action);
    if (maker == nullptr)
        return nullptr;
    // An empty std::function throws when called, so it is caught here and logged. This differs
    // from the null above, which means that the table does not know the type.
    if (!*maker)
    {
        LOG(LOG_CATEGORY_GAME) << "No request dialog for the action " << GetTokenText(action.GetActionType())
                               << std::endl;
        return nullptr;
    }
    CInGameIdler& shell = view.GetShell();
    // Checked before the dialog is made, because placing it needs the interface's screen size.
    if (shell.GetGui() == nullptr)
        return nullptr;
    std::unique_ptr<COrvDialog> dialog = (*maker)(shell, action, view);
    if (dialog == nullptr)
        return nullptr;
    // The interface's screen size follows the window's.
    const CGui& gui = *shell.GetGui();
    const SGuiPoint corner = GetGuiPosition(&gui, REQUEST_POSITION);
    // The named position is an offset from the centre: on a 1024 by 768 screen, an offset of -200,
    // -150 puts the dialog at 312, 234.
    dialog->SetPosition(corner.m_X + gui.GetScreenWidth() / 2, corner.m_Y + gui.GetScreenHeight() / 2);
    dialog->BringToFront();
    // The plain pointer is taken before release() empties the unique_ptr. Until then each early
    // return still deletes the dialog; afterwards the idler has it, and the handle and the caller
    // hold it without owning it.
    COrvDialog* opened = dialog.get();
    view.GetRequestDialog().Set(opened);
    shell.AddUpdateable(dialog.release());
    return opened;
}
