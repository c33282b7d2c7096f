// The request dialogs' common part and the standard request dialog.

#include "screens/diplomacy/diplomatic_request_dialog.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/diplomatic_action.h"
#include "diplomacy/diplomatic_action_command.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/window.h"
#include "net/session.h"
#include "screens/diplomacy/diplomacy_view.h"
#include "screens/diplomacy/diplomatic_action_item.h"
#include "screens/diplomacy/request_dialogs.h"
#include "text/localised_text.h"

// Holds the common part of the request dialogs, the standard dialog built on it and the wording of
// acceptance chances. A dialog works on its own clone of the action, so dating or changing it
// leaves the caller's action alone. Posting tests the clone with CanProposeNow, the test that also
// drives the action rows, and then sends its command through the session. A weak handle links the
// dialog to the screen: it tells the dialog whether it is still the newest request, and the
// destructor clears it. Derived dialogs call these helpers from their Agree, Decline and
// IsStillValid.
const char* GetDiplomaticChanceKey(int score)
{
    // Each test relies on the ones before it having failed, so the bounds are exclusive: 39 reads
    // UNLIKELY, 40 reads MAYBE, and 80 or more falls through to VLIKELY. Zero and negative scores
    // are IMPOSSIBLE.
    if (score < 1)
        return "DIPCHANCE_IMPOSSIBLE";
    if (score < 10)
        return "DIPCHANCE_VUNLIKELY";
    if (score < 40)
        return "DIPCHANCE_UNLIKELY";
    if (score < 60)
        return "DIPCHANCE_MAYBE";
    if (score < 80)
        return "DIPCHANCE_LIKELY";
    return "DIPCHANCE_VLIKELY";
}

std::string GetDiplomaticChanceText(const CDiplomaticAction& action)
{
    // The empty text is a signal as well: the standard dialog hides its chance elements on it.
    if (!action.IsOffer())
        return {};
    return GetLocalisedText(GetDiplomaticChanceKey(action.GetAIAcceptance()));
}

CDiplomaticRequestDialog::CDiplomaticRequestDialog(CInGameIdler& shell, const CDiplomaticAction& action,
                                                   CDiplomacyView& view, std::string_view windowType)
    : COrvDialog(&shell, *shell.GetGui(), windowType), m_Shell(shell), m_View(view), m_Request(action.Clone()),
      m_Handle(view.GetRequestDialogHandle())
{
    // Without a window the members are still set, so the helpers below test GetWindow() again
    // before using it.
    COrvDialogGui* window = GetWindow();
    if (window == nullptr)
        return;
    window->SetLeftShield(action.GetActor());
    window->SetRightShield(action.GetRecipient());
    SetTitle(action.GetTitle());
    window->SetMoveable(false);
    window->SetAgreeText(GetLocalisedText("ACCEPT"));
    window->SetDeclineText(GetLocalisedText("DECLINE"));
}

CDiplomaticRequestDialog::~CDiplomaticRequestDialog()
{
    // The handle is held weakly, so a dialog that outlives it finds nothing to clear.
    if (std::shared_ptr<CRequestDialogHandle> handle = m_Handle.lock())
        handle->Forget(this);
}

// An empty handle counts as well as one naming this dialog. A handle that names another dialog, or
// has expired, means this one has been superseded.
bool CDiplomaticRequestDialog::IsNewestRequest() const
{
    const std::shared_ptr<CRequestDialogHandle> handle = m_Handle.lock();
    return m_View.IsOpen() && handle != nullptr && (handle->IsEmpty() || handle->Is(this));
}

void CDiplomaticRequestDialog::RebuildShownActions() const
{
    // If the player has moved on to another country, a rebuild for this recipient would put the
    // wrong actions in the list.
    if (m_Request->GetRecipient().GetIndex() == m_View.GetSelectedCountry().GetIndex())
        m_View.RebuildActionList(m_Request->GetRecipient());
}

// The state may have moved since the dialog last looked: a request the
// command would refuse is not posted.
void CDiplomaticRequestDialog::PostDated()
{
    // The date is set before the test in Post, so the copy that is tested is the copy that is
    // sent.
    m_Request->SetDate(CCurrentGameState::Get().GetDate());
    Post();
}

void CDiplomaticRequestDialog::Post()
{
    CSession* session = m_Shell.GetSession();
    // With no session, or a request that no longer passes, nothing is sent and the caller is not
    // told.
    if (session != nullptr && IsPossible())
        session->PostCommand(m_Request->MakeCommand());
}

bool CDiplomaticRequestDialog::IsPossible() const
{
    return CanProposeNow(*m_Request);
}

void CDiplomaticRequestDialog::SetChanceText(const std::string& text) const
{
    if (GetWindow() != nullptr)
        SetElementText(*GetWindow(), CHANCE_TEXT, text);
}

void CDiplomaticRequestDialog::HideChance() const
{
    SetElementShown(FindElement(CHANCE_TEXT), false);
    SetElementShown(FindElement(CHANCE_BACKGROUND), false);
}

void CDiplomaticRequestDialog::EnableAgree(bool enabled) const
{
    SetButtonEnabled(GetWindow() != nullptr ? GetWindow()->GetAgreeButton() : nullptr, enabled);
}

std::vector<CButton*> CDiplomaticRequestDialog::HookButtons(std::initializer_list<const char*> names,
                                                            CButtonObserver& observer) const
{
    std::vector<CButton*> hooked;
    // Names without a button are skipped, so the result may be shorter than the list. The observer
    // must outlive the hook: keep the result and pass it to UnhookButtons with the same observer.
    for (const char* name : names)
        if (auto* button = GetWindow() != nullptr ? dynamic_cast<CButton*>(GetWindow()->FindButton(name)) : nullptr)
        {
            button->AddObserver(&observer);
            hooked.push_back(button);
        }
    return hooked;
}

bool CDiplomaticRequestDialog::IsButton(const CButton* button, const char* name) const
{
    // The null test matters: a name the window lacks would otherwise match a null button.
    return button != nullptr && GetWindow() != nullptr && GetWindow()->FindButton(name) == button;
}

void CDiplomaticRequestDialog::UnhookButtons(std::vector<CButton*>& buttons, CButtonObserver& observer)
{
    for (CButton* button : buttons)
        button->RemoveObserver(&observer);
    // Emptying the list makes a second call do nothing.
    buttons.clear();
}

bool CDiplomaticRequestDialog::HasDebtAgreementAtWar() const
{
    const CCountry* actor = m_Request->GetActor().GetCountry();
    const CDiplomacyStatus* status =
        actor != nullptr ? actor->GetRelation(m_Request->GetRecipient().GetIndex()) : nullptr;
    // A status can be found only through a non-null actor, so the actor needs no further test
    // here. The war may be against anyone, not just the recipient.
    return status != nullptr && status->AllowDebts() && actor->IsAtWar();
}

// Text boxes and icons are found by their own look-ups.
CGuiObject* CDiplomaticRequestDialog::FindElement(const char* name) const
{
    if (GetWindow() == nullptr)
        return nullptr;
    if (CGuiObject* text = GetWindow()->FindInstantTextBox(name))
        return text;
    if (CGuiObject* icon = GetWindow()->FindIcon(name))
        return icon;
    return GetWindow()->FindElement(name);
}

CStandadDiplomacyDialogue::CStandadDiplomacyDialogue(CInGameIdler& shell, const CDiplomaticAction& action,
                                                     CDiplomacyView& view)
    : CDiplomaticRequestDialog(shell, action, view, WINDOW_TYPE)
{
    if (GetWindow() == nullptr)
        return;
    SetDescription(GetRequest().GetDescription());
    const std::string chance = GetDiplomaticChanceText(GetRequest());
    SetChanceText(chance);
    if (chance.empty())
        HideChance();
}

// The dialog closes whether or not the request could be posted.
void CStandadDiplomacyDialogue::Agree()
{
    PostDated();
    RebuildShownActions();
    Close();
}

void CStandadDiplomacyDialogue::Decline()
{
    RebuildShownActions();
    Close();
}

bool CStandadDiplomacyDialogue::IsStillValid() const
{
    // The list is rebuilt here, although the method is const, when the screen has closed or the
    // request has become impossible. A dialog that is merely superseded returns false without a
    // rebuild.
    if (GetView().IsOpen() && IsPossible())
        return IsNewestRequest();
    RebuildShownActions();
    return false;
}
