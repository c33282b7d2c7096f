#pragma once
// What a saved game keeps of one country's computer opponent, so that a
// loaded game's AI goes on as the running one: whether its first full hour
// and the attachment of its units to their headquarters have run, whether
// its front stances are set, its agents' identity counter, its ministers' hours, the owner areas it
// turned down this month (each by its lowest province) and the provinces its
// allies asked it to take, and what its own hour of the day leaves for the
// hours until the next: the enemy bases it ranked, the owner areas it scored,
// its sub-unit counts and its scripts' production requests; then its
// military and invasion agents in list order (ai_agent_state.h), the AI
// marks of its country's units and its agents' places in the event lists.
// The machine that
// keeps time holds the AIs, so only its saves carry records; a game without
// one starts its AI afresh.

#include "ai/ai_agent_state.h"
#include "persistence/country_tag.h"
#include "persistence/persistent.h"

#include <cstdint>
#include <vector>

// One minister's state that outlives an hour: its slot among the ministers,
// whether it is active and the hours until it next works, and the values of
// its own kind (the others stay at their defaults).
class CAIMinisterState final : public CPersistent
{
public:
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    int m_Slot = -1;
    bool m_Active = false;
    int m_Countdown = 0;
    // The foreign minister's.
    bool m_SkipFirstTick = true;
    // The production minister's, in thousandths (-1000: not yet figured).
    int m_Desperation = -1000;
    // The research minister's: the technology and folder weights by index,
    // each value's bits (empty: to be weighed afresh), and the indices of the
    // technologies whose research it is yet to stop.
    int m_LastDayOfMonth = -1;
    std::vector<int> m_TechnologyWeightBits;
    std::vector<int> m_FolderWeightBits;
    std::vector<int> m_PendingStops;
};

// A ranked enemy base: its province and its score's bits, so that a loaded
// game ranks and compares exactly alike.
struct SAIEnemyBaseRecord
{
    int m_Province = -1;
    std::uint32_t m_ScoreBits = 0;
};

// A scored target area, by its lowest province.
struct SAIScoredAreaRecord
{
    int m_Province = -1;
    int m_Score = 0;
    int m_Distance = 0;
};

// A production request of the scripts, its sub-unit type by index.
struct SAISubUnitRequestRecord
{
    int m_Type = -1;
    int m_Priority = 0;
    int m_Sequence = 0;
};

class COrvAIRecord final : public CPersistent
{
public:
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    CCountryTag m_Tag;
    bool m_FirstFullTickDone = false;
    bool m_HeadquartersAttachmentPending = true;
    bool m_StancesSet = false;
    std::uint32_t m_AgentCounter = 0;
    std::vector<int> m_RejectedAreaProvinces;
    std::vector<int> m_AlliedObjectives;
    std::vector<CAIMinisterState> m_Ministers;
    std::vector<SAIEnemyBaseRecord> m_EnemyBases;
    std::vector<SAIScoredAreaRecord> m_ScoredAreas;
    // Absent in an older save: the counts stay empty and are not taken up.
    std::vector<int> m_DeployedCounts;
    std::vector<int> m_ProductionCounts;
    std::vector<int> m_TheatreNeedCounts;
    bool m_ProdQueueFilled = false;
    std::vector<SAISubUnitRequestRecord> m_RequestedSubUnits;
    // Whether the AI ran the country when saved: the agents and unit marks
    // are taken up only by an AI that runs it alike (a country a player
    // now leads keeps its units to itself).
    bool m_InControl = false;
    // Absent in an older save: the loaded AI makes its agents afresh.
    std::vector<CAIAgentState> m_MilitaryAgents;
    std::vector<CAIAgentState> m_InvasionAgents;
    // Per unit with a mark: its identity, the number of its agent (0: none),
    // its AI destination, pending children, the bits of its two scratch
    // values and leader rating, its front-line, holding and load marks and
    // its load weight (UNIT_MARK_SIZE numbers).
    static constexpr std::size_t UNIT_MARK_SIZE = 12;
    std::vector<int> m_UnitMarks;
    // Per entry of an event list that is one of its agents: the event, the
    // entry's place among the list's entries and the agent (its identity's
    // number; a minister minus one less its slot).
    static constexpr std::size_t SUBSCRIPTION_SIZE = 3;
    std::vector<int> m_Subscriptions;
};
