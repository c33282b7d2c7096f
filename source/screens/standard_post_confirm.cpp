// The confirmation that posts its command on agreement.

#include "screens/standard_post_confirm.h"

#include "application/orv_idler.h"
#include "gamestate/current_game_state.h"
#include "net/command.h"
#include "net/session.h"

namespace
{
// The cast gives null both when there is no in-game idler and when it is not a COrvIdler; the
// owner stands in for either case.
COrvIdler* CurrentView(COrvIdler& owner)
{
    auto* view = dynamic_cast<COrvIdler*>(CCurrentGameState::Get().GetInGameIdler());
    return view != nullptr ? view : &owner;
}
} // namespace

CStandardPostConfirm::CStandardPostConfirm(COrvIdler& owner, CGui& gui, std::string_view dialogType,
                                           const std::string& title, const std::string& description,
                                           std::unique_ptr<CCommand> command)
    : COrvDialog(CurrentView(owner), gui, dialogType), m_Command(std::move(command)), m_Owner(owner)
{
    SetTitle(title);
    SetDescription(description);
}

CStandardPostConfirm::~CStandardPostConfirm() = default;

void CStandardPostConfirm::Agree()
{
    if (m_Command != nullptr)
    {
        // The session is the owner's, even when the dialog is shown in another view.
        if (CSession* session = m_Owner.GetSession())
            session->PostCommand(std::move(m_Command));
        // Leaves the pointer empty on both paths: without a session the command is deleted here,
        // and a second Agree finds nothing to post.
        m_Command.reset();
    }
    Close();
}
