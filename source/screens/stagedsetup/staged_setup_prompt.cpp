// The staged setup's continue and reset prompts.

#include "screens/stagedsetup/staged_setup_prompt.h"

#include "application/confirmations.h"
#include "application/in_game_idler.h"
#include "net/session.h"
#include "stagedsetup/staged_setup_commands.h"
#include "stagedsetup/staged_setup_manager.h"
#include "text/localised_text.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr const char* PROMPT_TYPE = "DefaultConfirm";
// From the prompt's making until it is answered or goes.
CCgmPrompt* s_OpenPrompt = nullptr;

std::string PromptText(int kind)
{
    switch (kind)
    {
    case CCgmPrompt::KIND_CONTINUE: return GetLocalisedText("CGM_CONTINUE_PROMPT");
    case CCgmPrompt::KIND_RESET: return GetLocalisedText("CGM_RESET_PROMPT");
    // A kind that is neither of the two gets an empty description, and Agree posts nothing for it.
    default: return std::string();
    }
}
} // namespace

CCgmPrompt::CCgmPrompt(CInGameIdler& shell, int kind)
    : COrvDialog(&shell, *shell.GetGui(), PROMPT_TYPE), m_Shell(shell), m_Kind(kind)
{
    SetDescription(PromptText(kind));
    CentreOnScreen(*this, *shell.GetGui());
    s_OpenPrompt = this;
}

CCgmPrompt::~CCgmPrompt()
{
    // Once answered, a prompt has already given up its place, and a new one may have taken it
    // before this destructor runs; the test keeps that newer entry.
    if (s_OpenPrompt == this)
        s_OpenPrompt = nullptr;
}

CCgmPrompt* CCgmPrompt::GetOpen()
{
    return s_OpenPrompt;
}

void CCgmPrompt::Agree()
{
    CSession* session = m_Shell.GetSession();
    const CCountryTag country = m_Shell.GetPlayerTag();
    const int stage = CStagedSetupManager::GetInstance().GetStage();
    // Without a session nothing is posted, yet the prompt still closes. The next stage is capped,
    // so confirming at STAGE_NONE posts STAGE_NONE again and not a number beyond it.
    if (session != nullptr && m_Kind == KIND_CONTINUE)
        session->PostCommand(
            std::make_unique<CCgmSetStageCommand>(country, std::min(stage + 1, CStagedSetupManager::STAGE_NONE)));
    else if (session != nullptr && m_Kind == KIND_RESET)
        session->PostCommand(std::make_unique<CCgmResetCurrentStageCommand>(country));
    // Cleared here and not left to the destructor, so that IsOpen turns false as soon as the
    // question is answered.
    s_OpenPrompt = nullptr;
    Close();
}

void CCgmPrompt::Decline()
{
    s_OpenPrompt = nullptr;
    Close();
}
