// The computer opponent of one country.

#include "ai/orv_ai.h"

#include "country/country.h"
#include "diplomacy/diplomatic_answers.h"
#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"

COrvAI::COrvAI(const CCountryTag& tag, int index)
    : m_Tag(tag), m_Index(index), m_Country(CCountryTag::GetCountryLookup() != nullptr
                                                ? CCountryTag::GetCountryLookup()->GetCountryByIndex(index)
                                                : nullptr)
{
}

void COrvAI::TickCountryAI(CPassOutbox& outbox, unsigned slot)
{
    if (!IsInControl() || m_Country == nullptr)
        return;
    AnswerOffers(outbox, slot);
}

// The foreign minister's part of the hour: the open offers answered from the
// country's own stream, so that no other country's draws move.
void COrvAI::AnswerOffers(CPassOutbox& outbox, unsigned slot) const
{
    if (m_Country->GetIncomingProposals().empty())
        return;
    CMersenneTwister& random = CCurrentGameState::Get().GetAIRandom(m_Index, CGameState::AI_SITE_PASS);
    for (std::unique_ptr<CCommand>& answer : MakeComputerAnswers(*m_Country, random))
        outbox.PostCommand(slot, std::move(answer));
}
