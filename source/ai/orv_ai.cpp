// The computer opponent of one country: its making, its agents and ministers.

#include "ai/orv_ai.h"

#include "ai/ai_agent.h"
#include "ai/ai_espionage_minister.h"
#include "ai/ai_foreign_minister.h"
#include "ai/ai_politics_minister.h"
#include "ai/ai_production_minister.h"
#include "ai/ai_tech_minister.h"
#include "ai/ai_script_context.h"
#include "country/area_path_memo.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gamestate/pass_outbox.h"
#include "persistence/id_registry.h"
#include "units/subunit_database.h"

#include <atomic>

namespace
{
// Shared by all countries' AIs and atomic because their hours may run on several threads. Null,
// the starting value, means that nothing is pending for any country.
std::atomic<COrvAI::CTheatreUpdateQuery> g_TheatreUpdateQuery{nullptr};

// The automation entry that hands each minister's area over.
constexpr int MINISTER_AUTOMATION[COrvAI::MINISTER_COUNT] = {
    COrvAI::AUTOMATION_DIPLOMACY, COrvAI::AUTOMATION_PRODUCTION, COrvAI::AUTOMATION_INTELLIGENCE,
    COrvAI::AUTOMATION_TECHNOLOGY, COrvAI::AUTOMATION_POLITICS};

// Searches depth first: an agent, then everything below it, then its next sibling. The first match
// ends the search.
CAIAgent* FindAmong(const CList<CAIAgent*>& agents, const CID& id)
{
    for (const CList<CAIAgent*>::CNode* node = agents.GetHead(); node != nullptr; node = node->GetNext())
    {
        CAIAgent* agent = node->GetValue();
        // A removed node can still be linked in the list, so it is passed over together with the
        // children of its agent.
        if (node->IsRemoved() || agent == nullptr)
            continue;
        if (agent->GetId() == id)
            return agent;
        if (CAIAgent* child = FindAmong(agent->GetChildren(), id))
            return child;
    }
    return nullptr;
}

// The pointers are copied out and the list emptied before the first delete, so an agent's
// destructor cannot come upon the list while it still names agents already deleted.
void DeleteAgents(CList<CAIAgent*>& agents)
{
    std::vector<CAIAgent*> owned;
    for (const CList<CAIAgent*>::CNode* node = agents.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() != nullptr)
            owned.push_back(node->GetValue());
    agents.RemoveAll();
    for (CAIAgent* agent : owned)
        delete agent;
}
} // namespace

// The country stays null when no lookup is installed or it finds none for the index. The identity
// type carries the machine's number, but all AIs on one machine share it and each counts from 1,
// so an agent's identity is unique only within its own AI.
COrvAI::COrvAI(const CCountryTag& tag, int index)
    : m_Tag(tag), m_Index(index),
      m_Country(CCountryTag::GetCountryLookup() != nullptr ? CCountryTag::GetCountryLookup()->GetCountryByIndex(index)
                                                           : nullptr),
      m_AgentIdType(CID::RUN_TIME_TYPE_BASE + CIdRegistry::GetInstance().GetMachineId())
{
    // The arrays are sized once, here. Without a sub-unit database they start empty, so the types
    // should be loaded before the AI is made.
    const CSubUnitDataBase* types = CSubUnitDataBase::Peek();
    const std::size_t count = types != nullptr ? types->GetTypes().size() : 0;
    for (CArray<int>* counts : {&m_DeployedCounts, &m_ProductionCounts, &m_TheatreNeedCounts})
        counts->resize(count);
    // Comes last because the ministers receive this object, and WantsMinister already reads its
    // index.
    CreateMinisters();
}

COrvAI::~COrvAI()
{
    DeleteAgents(m_UnitAgents);
    DeleteAgents(m_InvasionAgents);
    // As in DeleteAgents, the list is emptied before the first agent goes, so neither Cancel nor a
    // destructor meets a half deleted list.
    std::vector<CAIAgent*> ministers;
    for (CAIAgent* minister : m_MinisterList)
        if (minister != nullptr)
            ministers.push_back(minister);
    m_MinisterList.RemoveAll();
    for (CAIAgent* minister : ministers)
    {
        minister->Cancel();
        delete minister;
    }
    for (CAIAgent*& minister : m_Ministers)
        minister = nullptr;
    // Drops only the entries; the owner areas themselves are not deleted here.
    m_RejectedAreas.RemoveAll();
    m_AlliedObjectives.RemoveAll();
}

bool COrvAI::Reload()
{
    m_ReloadMarker = 0;
    return true;
}

// An AI of index 0 never counts as the local player's, even if the local tag has index 0 too.
bool COrvAI::IsLocalCountry() const
{
    return m_Index != 0 && CCurrentGameState::Get().GetLocalTag().GetIndex() == m_Index;
}

// Reads the local player's record whichever country this AI has, so WantsMinister and
// ApplyTechnologyAutomation ask IsLocalCountry before relying on it.
int COrvAI::GetLocalAutomation(int area) const
{
    return CCurrentGameState::Get().GetLocalHumanPlayer().GetAutomation(area);
}

// The mode's own home first (1 both, 2 research, 3 leadership); a record
// that holds none there but hands the technology entry to the computer
// (1) lets it run both.
int COrvAI::GetLocalTechnologyAutomation() const
{
    const int mode = CCurrentGameState::Get().GetLocalHumanPlayer().GetResearchSliderAutomation();
    if (mode != 0)
        return mode;
    // Reached only with mode 0: a technology entry of 1 then gives 1, an entry of 0 gives 0. A
    // mode of 3 has already been returned as it is.
    return GetLocalAutomation(AUTOMATION_TECHNOLOGY) != 0 ? 1 : 0;
}

bool COrvAI::WantsMinister(EMinister minister) const
{
    if (minister < 0 || minister >= MINISTER_COUNT || CCurrentGameState::Get().GetScenario() != nullptr)
        return false;
    if (!IsLocalCountry())
        return true;
    if (minister == MINISTER_TECHNOLOGY)
        return GetLocalTechnologyAutomation() != 0;
    // The table is needed because the two enumerations differ in order: espionage is minister 2
    // but automation area 4. Only the value 1 counts as handed over, whereas technology above
    // accepts any mode but 0.
    return GetLocalAutomation(MINISTER_AUTOMATION[minister]) == 1;
}

CAIAgent* COrvAI::MakeMinister(EMinister minister)
{
    switch (minister)
    {
    case MINISTER_FOREIGN:
        return new CAIForeignMinister(m_Tag, this);
    case MINISTER_PRODUCTION:
        return new CAIProductionMinister(m_Tag, this);
    case MINISTER_ESPIONAGE:
        return new CAIEspionageMinister(m_Tag, this);
    case MINISTER_TECHNOLOGY:
        return new CAITechMinister(m_Tag, this);
    case MINISTER_POLITICS:
        return new CAIPoliticsMinister(m_Tag, this);
    default:
        return nullptr;
    }
}

// Takes ownership only when it accepts the agent. For a null agent, a minister out of range or an
// occupied slot it returns without touching anything, and the agent remains the caller's.
void COrvAI::AddMinister(EMinister minister, CAIAgent* agent)
{
    if (agent == nullptr || minister < 0 || minister >= MINISTER_COUNT || m_Ministers[minister] != nullptr)
        return;
    m_Ministers[minister] = agent;
    m_MinisterList.AddTail(agent);
    agent->CreateId();
    // Needs the slot filled above, since it finds the technology minister there, and runs before
    // Activate so that this minister starts with its level already set.
    ApplyTechnologyAutomation();
    agent->Activate();
}

// The local player's technology level sets what the script may do; a
// country the computer runs leaves both to it.
void COrvAI::ApplyTechnologyAutomation()
{
    // An empty slot gives null through the cast as well, so this may be called whether or not the
    // minister exists.
    auto* technology = dynamic_cast<CAITechMinister*>(m_Ministers[MINISTER_TECHNOLOGY]);
    if (technology != nullptr && IsLocalCountry())
        technology->SetAutomationLevel(GetLocalTechnologyAutomation());
}

// The slot is not range checked, so the caller must pass a real minister. The agent leaves list
// and slot before it is cancelled, so FindAgent and GetMinister no longer return it while it winds
// down.
void COrvAI::DeleteMinister(EMinister minister)
{
    CAIAgent* agent = m_Ministers[minister];
    if (agent == nullptr)
        return;
    m_MinisterList.RemoveValue(agent);
    m_Ministers[minister] = nullptr;
    agent->Cancel();
    delete agent;
}

void COrvAI::CreateMinisters()
{
    for (int minister = 0; minister < MINISTER_COUNT; ++minister)
        if (WantsMinister(static_cast<EMinister>(minister)))
            AddMinister(static_cast<EMinister>(minister), MakeMinister(static_cast<EMinister>(minister)));
}

// Makes only the changes needed: a minister that is still wanted is kept with its state, and a
// second call with the same choices creates and deletes nothing.
void COrvAI::ApplyAutomation()
{
    static constexpr EMinister ORDER[] = {MINISTER_FOREIGN, MINISTER_PRODUCTION, MINISTER_ESPIONAGE,
                                          MINISTER_TECHNOLOGY, MINISTER_POLITICS};
    for (const EMinister minister : ORDER)
    {
        const bool wanted = WantsMinister(minister);
        if (wanted && m_Ministers[minister] == nullptr)
            AddMinister(minister, MakeMinister(minister));
        else if (!wanted && m_Ministers[minister] != nullptr)
            DeleteMinister(minister);
    }
    // Needed for a technology minister that was kept. When the mode changes from 2 to 3 it stays
    // wanted, AddMinister is not called, and without this line its level would remain 2.
    ApplyTechnologyAutomation();
}

CID COrvAI::NewAgentId()
{
    // The counter is raised first, so the first agent gets number 1.
    return CID(m_AgentIdType, ++m_AgentCounter);
}

CAIAgent* COrvAI::FindAgent(const CID& id) const
{
    // Keeps a null identity from matching an agent that has not been given one yet.
    if (id.IsNull())
        return nullptr;
    for (const CList<CAIAgent*>* agents : {&m_MinisterList, &m_InvasionAgents, &m_UnitAgents})
        if (CAIAgent* found = FindAmong(*agents, id))
            return found;
    return nullptr;
}

void COrvAI::AddUnitAgent(CAIAgent* agent)
{
    if (agent != nullptr)
        m_UnitAgents.AddTail(agent);
}

void COrvAI::AddInvasionAgent(CAIAgent* agent)
{
    if (agent != nullptr)
        m_InvasionAgents.AddTail(agent);
}

void COrvAI::SetTheatreUpdateQuery(CTheatreUpdateQuery query)
{
    g_TheatreUpdateQuery.store(query);
}

bool COrvAI::IsTheatreUpdatePending(const CCountry& country)
{
    // Read once into a local, so the pointer tested is the one called even if another thread
    // replaces it in between.
    const CTheatreUpdateQuery query = g_TheatreUpdateQuery.load();
    return query != nullptr && query(country);
}

void COrvAI::TickCountryAI(CPassOutbox& outbox, unsigned slot)
{
    TickCountryAI(outbox, slot, CGameState::AI_SITE_PASS);
}

void COrvAI::TickCountryAI(CPassOutbox& outbox, unsigned slot, int site)
{
    if (m_Country == nullptr)
        return;
    // Every draw of the hour comes from the country's stream of the site,
    // every post goes into its slot, so no other country's work moves.
    CMersenneTwister& random = CCurrentGameState::Get().GetAIRandom(m_Index, site);
    CAIScriptContext context(this, m_Index, &random, CScriptCallContext::MODE_AI, outbox, slot);
    context.Push();
    // Changes gathered here wait until ApplyPendingSubscriptions, which keeps the event lists
    // shared between countries untouched during the parallel pass.
    const CSubscriptionQueueScope queue(m_PendingSubscriptions);
    // The state stands still while the country plans: the area searches it
    // repeats are answered from memory.
    const CAreaPathMemoScope areaPaths;
    // Context, queue and memo are named locals so that they last through this call; they end in
    // reverse order after it.
    Tick();
}

void COrvAI::ApplyPendingSubscriptions()
{
    ApplySubscriptionChanges(m_PendingSubscriptions);
}

void COrvAI::RequestSubUnit(const CSubUnitDefinition& unit, int priority, int sequence)
{
    CList<CSubUnitConstructionEntry>::CNode* node = m_RequestedSubUnits.GetHead();
    // With priorities 1, 3, 3, 5 waiting, a new 3 stops at the first 3 and goes in before it; a
    // new 6 runs off the end with a null node.
    while (node != nullptr && node->GetValue().GetPriority() < priority)
        node = node->GetNext();
    m_RequestedSubUnits.InsertBefore(CSubUnitConstructionEntry(unit, priority, sequence), node);
}

// The open offers to the country are answered by its foreign minister, in
// the running call of the country.
void COrvAI::AnswerProposals()
{
    // When diplomacy is not handed over there is no foreign minister, the cast gives null and the
    // offers are left alone.
    if (auto* foreign = dynamic_cast<CAIForeignMinister*>(m_Ministers[MINISTER_FOREIGN]))
        foreign->AnswerProposals();
}
