// The answer dialog base: the copy of the proposal, the answers, the expiry
// rule, the fit of the window and the arrival sound.

#include "screens/diplomacy/diplomacydialogs/diplomacy_dialog.h"

#include "application/element_tooltips.h"
#include "application/orv_idler.h"
#include "diplomacy/diplomatic_action.h"
#include "diplomacy/diplomatic_action_command.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/instant_text_box.h"
#include "net/session.h"
#include "platform/log.h"
#include "sound/sound_configurator.h"

namespace
{
int ButtonTop(const CGuiObject* element)
{
    return element != nullptr ? element->GetLayoutPosition().m_Y : 0;
}

COrvDate Now()
{
    return CCurrentGameState::Get().GetDate();
}
} // namespace

// The interface is dereferenced at once, so the idler must already have one. The action is cloned,
// and the answer is later set on that clone.
CDiplomacyDialog::CDiplomacyDialog(COrvIdler& idler, const CDiplomaticAction& action)
    : COrvDialog(&idler, *idler.GetGui(), WINDOW_TYPE), m_Owner(&idler), m_Action(action.Clone())
{
    if (COrvDialogGui* window = GetWindow())
        if (CButton* agree = window->GetAgreeButton())
            agree->ClearShortcut();
}

// The copy is the dialog's alone, answered or not, possible or not.
CDiplomacyDialog::~CDiplomacyDialog() = default;

// False means only that there is no window. An answered copy is logged but still gives true, so
// the caller goes on to lay out the window with the texts it has.
bool CDiplomacyDialog::PresentTexts(const std::string& description, const char* notAProposalLog)
{
    COrvDialogGui* window = GetWindow();
    if (window == nullptr)
        return false;
    if (m_Action->GetAnswer() != CDiplomaticAction::PROPOSE)
    {
        CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_ERROR) << notAProposalLog << std::endl;
        return true;
    }
    window->SetLeftShield(m_Action->GetActor());
    window->SetRightShield(m_Action->GetRecipient());
    // An empty description leaves the window's existing text in place.
    if (!description.empty())
        window->SetDescription(description);
    window->SetTitle(m_Action->GetTitle());
    window->SetAgreeText(ElementTooltips::Render("ACCEPT"));
    window->SetDeclineText(ElementTooltips::Render("DECLINE"));
    return true;
}

void CDiplomacyDialog::Present(const std::string& description, const char* notAProposalLog)
{
    if (PresentTexts(description, notAProposalLog))
        FitToText();
}

// Growth sets in with a jump: a height of 400 gives 0, while 401 gives 231.
int CDiplomacyDialog::GetGrowth(int textHeight)
{
    return textHeight > FIT_HEIGHT ? textHeight - FIT_BASE : 0;
}

int CDiplomacyDialog::GetTextTop(const char* name) const
{
    const CInstantTextBox* box = GetWindow() != nullptr ? GetWindow()->FindInstantTextBox(name) : nullptr;
    return box != nullptr ? box->GetPosition().m_Y : 0;
}

int CDiplomacyDialog::GetTextHeight(const char* name) const
{
    const CInstantTextBox* box = GetWindow() != nullptr ? GetWindow()->FindInstantTextBox(name) : nullptr;
    return box != nullptr ? box->GetExtent().m_Y : 0;
}

// Needs a window and does not test for one; call it only after PresentTexts has returned true.
void CDiplomacyDialog::MoveButtonsTo(int y)
{
    MoveButtonToTop(GetWindow()->GetAgreeButton(), y);
    MoveButtonToTop(GetWindow()->GetDeclineButton(), y);
}

void CDiplomacyDialog::FitToText()
{
    COrvDialogGui* window = GetWindow();
    // A title of 60 and a description of 400 make 460, so the window grows by 290. The buttons
    // move down by the same amount.
    const int extra = GetGrowth(GetTextHeight("Title") + GetTextHeight("Description"));
    if (extra == 0)
        return;
    const SGuiPoint size = window->GetSize();
    window->SetSize({size.m_X, static_cast<std::int16_t>(size.m_Y + extra)});
    MoveButtonToTop(window->GetAgreeButton(), ButtonTop(window->GetAgreeButton()) + extra);
    MoveButtonToTop(window->GetDeclineButton(), ButtonTop(window->GetDeclineButton()) + extra);
}

bool CDiplomacyDialog::Update()
{
    // A closed dialog skips the tests below and leaves its ending to the base.
    if (IsClosed())
        return COrvDialog::Update();
    // An answered copy ends without posting, whatever its date.
    if (!IsUnanswered() || !IsActive())
        return false;
    return COrvDialog::Update();
}

void CDiplomacyDialog::Agree()
{
    Answer(CDiplomaticAction::ACCEPT);
}

void CDiplomacyDialog::Decline()
{
    Answer(CDiplomaticAction::DECLINE);
}

void CDiplomacyDialog::Answer(int answer)
{
    // A dialog answers once, whichever road asks it again.
    if (IsClosed())
        return;
    // The answer is set before the command is made, so that the command comes from the answered
    // action. Without a session nothing is posted, yet the dialog still closes.
    m_Action->SetAnswer(answer);
    std::unique_ptr<CDiplomaticActionCommand> command = m_Action->MakeCommand();
    if (CSession* session = m_Owner->GetSession())
        session->PostCommand(std::move(command));
    Close();
}

// The date is moved on in a copy, so the action keeps its own. The comparison is strict: at the
// very hour of expiry the proposal is still open.
bool CDiplomacyDialog::IsPastMonths(int months) const
{
    COrvDate expiry = m_Action->GetDate();
    expiry.AddMonths(months);
    return expiry.GetHours() < Now().GetHours();
}

bool CDiplomacyDialog::IsPastHours(int hours) const
{
    // For a proposal made at hour 1000 and a limit of 168, hour 1168 is still open and 1169 is
    // past.
    return m_Action->GetDate().GetHours() + hours < Now().GetHours();
}

bool CDiplomacyDialog::IsUnanswered() const
{
    return m_Action->GetAnswer() == CDiplomaticAction::PROPOSE;
}

// Gives false so that a rule can decline and report the end in one return. Through Answer this
// also closes the dialog, so a repeated call posts nothing more.
bool CDiplomacyDialog::DeclineExpired()
{
    Decline();
    return false;
}

bool CDiplomacyDialog::IsActive()
{
    // Age is tested first, and the action's validity is asked only while the proposal is young
    // enough. Overrides that do not call this must cover both matters themselves where they need
    // them.
    if (IsPastMonths(EXPIRY_MONTHS) || !m_Action->IsValid())
        return DeclineExpired();
    return true;
}

void CDiplomacyDialog::PlayOfferSound() const
{
    CSoundConfigurator::PlayUnlessPlaying(OFFER_SOUND);
}
