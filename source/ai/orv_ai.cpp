// The computer opponent of one country.

#include "ai/orv_ai.h"

#include "ai/ai_script_context.h"
#include "country/country.h"
#include "diplomacy/diplomatic_answers.h"
#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"
#include "units/subunit_database.h"

COrvAI::COrvAI(const CCountryTag& tag, int index)
    : m_Tag(tag), m_Index(index), m_Country(CCountryTag::GetCountryLookup() != nullptr
                                                ? CCountryTag::GetCountryLookup()->GetCountryByIndex(index)
                                                : nullptr)
{
    const CSubUnitDataBase* types = CSubUnitDataBase::Peek();
    const std::size_t count = types != nullptr ? types->GetTypes().size() : 0;
    for (CArray<int>* counts : {&m_DeployedCounts, &m_ProductionCounts, &m_TheatreNeedCounts})
        counts->resize(count);
}

void COrvAI::TickCountryAI(CPassOutbox& outbox, unsigned slot)
{
    if (!IsInControl() || m_Country == nullptr)
        return;
    // The hour runs in the country's context, so that the score hooks it
    // asks draw from its stream and post nothing.
    CMersenneTwister& random = CCurrentGameState::Get().GetAIRandom(m_Index, CGameState::AI_SITE_PASS);
    CAIScriptContext context(this, m_Index, &random, CScriptCallContext::MODE_AI, outbox, slot);
    context.Push();
    AnswerOffers(outbox, slot);
}

void COrvAI::RequestSubUnit(const CSubUnitDefinition& unit, int priority, int sequence)
{
    CList<CSubUnitConstructionEntry>::CNode* node = m_RequestedSubUnits.GetHead();
    while (node != nullptr && node->GetValue().GetPriority() < priority)
        node = node->GetNext();
    m_RequestedSubUnits.InsertBefore(CSubUnitConstructionEntry(unit, priority, sequence), node);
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
