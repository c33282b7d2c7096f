#pragma once
// The computer opponent of one country: the country it is made for, whether
// it runs that country or only serves the local player's own country, its
// agents (ministers, invasions, the military agents of its units), the hourly
// tick that drives them, and what its scripts keep and ask of the game.

#include "ai/ai_subscriber.h"
#include "ai/combat_value_cache.h"
#include "ai/subunit_construction_entry.h"
#include "core/array.h"
#include "core/list.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CAIAgent;
class CAIUnit;
class CCommand;
class CCountry;
class CDiplomacyStatus;
class CDiplomaticAction;
class CFaction;
class CLeader;
class COrvAIRecord;
class COwnerArea;
class CPassOutbox;
class CProvince;
class CSubUnitDefinition;
class CTheatre;
class CTradeRoute;
class CUnit;
class COrvDate;

class COrvAI
{
public:
    // The areas of government a human player can hand to the computer.
    enum EAutomationArea : int
    {
        AUTOMATION_DIPLOMACY = 0,
        AUTOMATION_PRODUCTION = 1,
        AUTOMATION_TECHNOLOGY = 2,
        AUTOMATION_POLITICS = 3,
        AUTOMATION_INTELLIGENCE = 4,
    };
    // The two trade tests compare amounts with this raw threshold (0.001).
    static constexpr int TRADE_THRESHOLD_RAW = 1;
    // Days after a diplomat during which a human country is not pestered.
    static constexpr int SPAM_PENALTY_DAYS = 24;
    static constexpr int SPAM_PENALTY_PER_DAY = 10;
    // A suspended route is stale once this long suspended.
    static constexpr int TRADE_STALE_HOURS = 336;
    // A faction this close (squared, normalised) keeps a country from being
    // another faction's friend.
    static constexpr int FRIEND_OF_FACTION_LIMIT_RAW = 25000;

    // For the country of the tag and index; it does not run the country
    // until told so. The three count arrays have one entry per sub-unit type.
    COrvAI(const CCountryTag& tag, int index);
    COrvAI(const COrvAI&) = delete;
    COrvAI& operator=(const COrvAI&) = delete;
    // Deletes the agents (the ministers cancelled first).
    ~COrvAI();

    // The ministers, in the order they are made.
    enum EMinister : int
    {
        MINISTER_FOREIGN,
        MINISTER_PRODUCTION,
        MINISTER_ESPIONAGE,
        MINISTER_TECHNOLOGY,
        MINISTER_POLITICS,
        MINISTER_COUNT,
    };
    // The automation entry the local player hands each area over with.
    static constexpr int AUTOMATION_DEPLOYMENT = 6;

    const CCountryTag& GetTag() const { return m_Tag; }
    int GetIndex() const { return m_Index; }
    // Null when the index names no country.
    CCountry* GetCountry() const { return m_Country; }

    // True: the AI runs the country; false: it only serves its player.
    bool IsInControl() const { return m_InControl != 0; }
    void SetInControl(bool inControl) { m_InControl = inControl ? 1 : 0; }

    // The AI's hour: the tick in its country's call context (its stream of
    // the site, its outbox slot); subscriptions its agents make or drop wait
    // in its queue (ApplyPendingSubscriptions). The pass site is the
    // parallel pass's; the main site the serial tick after a load.
    void TickCountryAI(CPassOutbox& outbox, unsigned slot, int site);
    void TickCountryAI(CPassOutbox& outbox, unsigned slot);
    // The hourly step itself, in the running call's context.
    void Tick();
    // Units an event or decision gave the country join their headquarters
    // at once: the attachment runs in the country's call context of the
    // main site, and what it posts leaves when it ends. Command execution,
    // main thread, only on the machine that holds this AI object.
    void AttachNewUnitsToHeadquarters();
    // Main thread, after the pass, in country order.
    void ApplyPendingSubscriptions();

    // The minister rule at construction: none in a limited scenario, and for
    // the local player's country only those of the areas handed over.
    void CreateMinisters();
    // The local player's automation choices applied to the ministers again.
    void ApplyAutomation();
    // The local player's technology automation mode: 0 by hand, 1 research
    // and leadership, 2 research, 3 leadership by the computer.
    int GetLocalTechnologyAutomation() const;
    // Whether the minister is to exist now.
    bool WantsMinister(EMinister minister) const;
    CAIAgent* GetMinister(EMinister minister) const { return m_Ministers[minister]; }
    const CList<CAIAgent*>& GetMinisterList() const { return m_MinisterList; }
    // Clears the reload marker; true.
    bool Reload();
    std::uint32_t GetReloadMarker() const { return m_ReloadMarker; }

    // The agents it owns, their identities from its own counter (never filed
    // in the identity registry, which workers must not change).
    CID NewAgentId();
    // The identity of the number as this AI hands them out (a loaded agent's).
    CID MakeAgentId(std::uint32_t number) const { return CID(m_AgentIdType, number); }
    // The agent of the identity among its ministers, invasions and military
    // agents and their children; null for none.
    CAIAgent* FindAgent(const CID& id) const;
    // Owned from here on; the caller activates it.
    void AddUnitAgent(CAIAgent* agent);
    void AddInvasionAgent(CAIAgent* agent);
    void AddMinister(EMinister minister, CAIAgent* agent);
    // Cancels and deletes the minister of the slot, if there is one.
    void DeleteMinister(EMinister minister);
    const CList<CAIAgent*>& GetUnitAgents() const { return m_UnitAgents; }
    const CList<CAIAgent*>& GetInvasionAgents() const { return m_InvasionAgents; }

    // What a saved game keeps of it (orv_ai_record.h), and the same taken up
    // by a loaded game's AI before its first hour (the owner areas built by
    // then): the AI then goes on as the one that saved, with no first hour
    // of its own and no serial tick after the load.
    void WriteRecord(COrvAIRecord& record) const;
    void Restore(const COrvAIRecord& record);
    // The part of the record its own hour of the day rebuilds: the enemy
    // bases, scored areas, sub-unit counts and production requests.
    void WriteDailyRecord(COrvAIRecord& record) const;
    void RestoreDailyRecord(const COrvAIRecord& record);
    // The military and invasion agents, the units' AI marks and the agents'
    // places in the event lists (orv_ai_agent_record.cpp).
    void WriteAgents(COrvAIRecord& record) const;
    void RestoreAgents(const COrvAIRecord& record);
    // The event lists as the records of the restored AIs hold them: each
    // list's entries of those AIs' agents at their saved places, the other
    // entries after them in their order. Main thread, after every AI took
    // up its record.
    static void RestoreSubscriptionOrder(const std::vector<std::pair<COrvAI*, const COrvAIRecord*>>& restored);
    bool IsRestored() const { return m_Restored; }

    bool IsSuspended() const { return m_Suspended; }
    void SetSuspended(bool suspended) { m_Suspended = suspended; }
    bool IsFirstFullTickDone() const { return m_FirstFullTickDone; }
    bool IsHeadquartersAttachmentPending() const { return m_HeadquartersAttachmentPending; }
    void SetHeadquartersAttachmentPending(bool pending) { m_HeadquartersAttachmentPending = pending; }
    bool AreStancesSet() const { return m_StancesSet; }
    CList<COwnerArea*>& GetRejectedAreas() { return m_RejectedAreas; }
    const CList<int>& GetAlliedObjectiveProvinces() const { return m_AlliedObjectives; }
    // The enemy bases the country goes for, best first (RankEnemyBases).
    struct SEnemyBase
    {
        int m_Province;
        float m_Score;
    };
    const std::vector<SEnemyBase>& GetEnemyBases() const { return m_EnemyBases; }
    // The chain bonuses of the units its land attack estimates weigh, kept
    // between its agents' runs.
    CCombatValueCache& GetCombatValues() { return m_CombatValues; }

    // The theatre agents (orv_ai_theatre_agents.cpp). The strategy tells the
    // AI of a theatre it rebuilt or dropped: its agent re-plans or goes, and a
    // theatre without one gets one while the AI leads the country. It asks
    // the AIs of its neighbours to re-plan their theatres.
    void UpdateTheatreAgent(CTheatre& theatre, bool remove);
    void MarkTheatreAgents(const CCountry& country);
    // Headquarters no theatre holds lose their agents and are disbanded
    // (a human-led country's only before play runs); true when one still
    // commanded units, which ends the hour.
    bool RemoveOrphanedTheatreHeadquarters();
    // Every theatre gets its root agent, which is handed its headquarters.
    void EnsureTheatreAgents();
    // Agents without their unit take their theatre's headquarters; once every
    // agent has planned, loose units are attached or disbanded.
    void OrganiseUnits();
    // Takes one of its own military or invasion agents out of its parent or
    // of its lists and deletes it; any other agent is left alone.
    void RemoveAgent(CAIAgent* agent);
    // Removes every root military agent whose unit stands below the unit in
    // its chain of command (not the unit's own agent).
    void RemoveAgentsUnder(const CUnit& unit);
    // A new military agent for the unit, owned by the unit-agent list and
    // handed the unit (a theatre headquarters' agent bound to its theatre).
    CAIUnit* CreateUnitAgent(CUnit& unit);
    // Whether a province of the list lies in the owner area.
    static bool ListHasProvinceInArea(const CList<int>& provinces, const COwnerArea& area);
    // How much the agent lacks for the division balancing: wanted force less
    // present force, 1,000 lower without a front. The insert keeps
    // the list in descending order of it, a new agent behind equal ones.
    static int GetAgentForceNeed(const CAIUnit& agent);
    static void InsertAgentByForceNeed(CList<CAIUnit*>& agents, CAIUnit& agent);

    // The organisation routines of the tick, each in its hour slot; they
    // change the game only by posted commands.
    // Every underground of the country gets the action its area calls for
    // (orv_ai_undergrounds.cpp).
    void ManageUndergrounds();
    // Produced units merged into fitting units or placed in the capital's
    // area (orv_ai_deployment.cpp).
    void DeployUnits();
    // Leaders (orv_ai_leaders.cpp): how well the leader would lead the unit,
    // free leaders for leaderless units, promotions for empty commands, the
    // navy's pride.
    float LeaderRating(const CLeader& leader, const CUnit& unit) const;
    void AssignLeaders();
    void PromoteLeaders();
    void ChoosePrideOfFleet();
    // Objectives (orv_ai_objectives.cpp): the provinces allies asked the
    // country to take, the enemy's naval bases ranked, and each theatre
    // headquarters' province objectives.
    void UpdateAlliedObjectives();
    void RankEnemyBases();
    void UpdateTheatreObjectives();

    // Whether the country's strategy waits for its theatres to be built: the
    // strategy installs its answer (its rebuild mark); without one none is
    // pending.
    using CTheatreUpdateQuery = bool (*)(const CCountry& country);
    static void SetTheatreUpdateQuery(CTheatreUpdateQuery query);
    static bool IsTheatreUpdatePending(const CCountry& country);

    // The tick's hour slots for a country index: own hour, +8, +16 (mod 24).
    static int GetOwnSlot(int index) { return index % 24; }
    static int GetSecondSlot(int index) { return (index + 8) % 24; }
    static int GetThirdSlot(int index) { return (index + 16) % 24; }
    // The hour of day of the date as the tick counts it.
    static int GetTickHour(const COrvDate& date);

    // The scripts' production requests, ascending by priority.
    CList<CSubUnitConstructionEntry>& GetRequestedSubUnits() { return m_RequestedSubUnits; }
    const CList<CSubUnitConstructionEntry>& GetRequestedSubUnits() const { return m_RequestedSubUnits; }
    // Before the first entry of a priority not below the new one (so ahead of
    // older requests of the same priority); at the tail when there is none.
    void RequestSubUnit(const CSubUnitDefinition& unit, int priority, int sequence);
    // Per sub-unit type; filled by CountSubUnits (the production minister's day).
    CArray<int>& GetDeployedSubUnitCounts() { return m_DeployedCounts; }
    CArray<int>& GetProductionSubUnitCounts() { return m_ProductionCounts; }
    CArray<int>& GetTheatreSubUnitNeedCounts() { return m_TheatreNeedCounts; }
    bool HasFilledProdQueue() const { return m_ProdQueueFilled; }
    // Counts the country's sub-units per type afresh: in its production
    // queue (times each construction's size), deployed or waiting for
    // placement, and wanted by its military agents (transport ships not
    // while it has no owner area with a naval base); marks the queue filled.
    void CountSubUnits();

    // The scripts' questions (orv_ai_services.cpp). A tag that names no
    // country answers null, 0 or false.
    static CDiplomacyStatus* GetRelation(const CCountryTag& from, const CCountryTag& to);
    static int GetNumberOfOwnedProvinces(const CCountryTag& country);
    // (distance / join distance)² in thousandths; raw -1 when the join distance is 0.
    static CFixedPoint GetNormalizedAlignmentDistance(const CCountry& country, const CFaction& faction);
    // False when a valid faction other than the given one lies within 25.000 of it.
    static bool CalculateFriendOfFaction(const CCountry& country, const CFaction& faction);
    static CFixedPoint GetCountryAlignmentDistance(const CCountry& first, const CCountry& second);
    // The war goal the computer declares its wars with when no special goal
    // is set for the pair.
    static constexpr const char* CONQUER_WAR_GOAL = "conquer";
    // Whether the computer's declaration of war by the actor on the target,
    // dated today and for conquest, is valid; false when the target owns no
    // province. A declaration without a goal would never be.
    static bool CanDeclareWar(const CCountryTag& actor, const CCountryTag& target);

    // The trade questions, about routes as seen by the AI's country.
    static CFixedPoint GetAmountTradedFrom(int goods, const CCountryTag& a, const CCountryTag& b);
    bool AlreadyTradingResourceOtherWay(const CTradeRoute& route) const;
    static bool AlreadyTradingDisabledResource(const CTradeRoute& route);
    bool IsTradeingAwayNeededResource(const CTradeRoute& route) const;
    float GetSpamPenalty(const CCountryTag& country) const;
    static bool HasTradeGoneStale(const CTradeRoute& route);
    static bool CanTradeFreeResources(const CCountryTag& a, const CCountryTag& b);
    static bool IsInfluencing(const CCountryTag& a, const CCountryTag& b);
    // Posts cancellations of routes on which the AI's country sends the
    // goods until the amount is freed; returns what is left of it.
    float EvaluateCancelTrades(float amount, int goods);

    // Posts a copy of the command / the action's command into the running
    // call's outbox (ai_script_context.h has the rules).
    void Post(const CCommand* command);
    void PostAction(CDiplomaticAction* action);
    void PrintConsole(const std::string& text) const;

    // Unit movement (orv_ai_movement.cpp), for the scripts and the agents:
    // only units of the AI's own country, in the running call's context;
    // anything else posts nothing.
    // Sends the unit to the province: a move, a strategic redeployment, or
    // a stop when it is there already; a positive record-only count only
    // notes the province as its AI destination.
    void MoveUnit(CUnit* unit, int province, int recordOnly, bool strategic, bool second);
    // A stop: the null order when it has one, no AI destination, a posted
    // cancellation of its movement.
    void CancelUnitMove(CUnit& unit);
    // A new order: type, target province, further provinces, its dates. An
    // invasion marks every military agent first.
    void IssueUnitOrder(int orderType, CUnit& unit, int province, const std::vector<int>& provinces,
                        const COrvDate& start, const COrvDate& end);
    // The same naming the order's target unit (an air unit to join).
    void IssueUnitOrder(int orderType, CUnit& unit, int province, const std::vector<int>& provinces,
                        const COrvDate& start, const COrvDate& end, const CID& target);
    // IssueUnitOrder with the province alone, today for both dates.
    void OrderUnit(int province, int orderType, CUnit& unit);
    // For every unit of the country: the province its path enters next, or 0.
    void RefreshUnitDestinations();
    // The unit's way is long enough for a strategic redeployment.
    bool ShouldRedeployStrategically(const CUnit& unit, int province) const;
    // The way's length test of it: a unit that stands still always; else a
    // distance of at least speed x 0.25 x 200 hours at war, 600 at peace.
    static bool IsRedeploymentDistance(int distance, CFixedPoint speed, bool atWar);
    // The province the unit is heading for: its AI destination, else the
    // target of its active order; 0 for none (and for a support attack).
    static int GetUnitDestination(const CUnit& unit);
    // The unit's AI destination as the running call may read it: another
    // country's AI rewrites its units' destinations in the same parallel
    // pass, so from another country's hour the value its hour starts from
    // stands in (the next step of the unit's path, else 0).
    static int GetReadableAIDestination(const CUnit& unit);
    static int GetUnitDestinationAnyOrder(const CUnit& unit);
    // An active order other than a support attack or carrier protection.
    static bool HasActiveOrder(const CUnit& unit);

    // Whether the country's forces may operate in the owner area: a real
    // area held by the country, a war partner or, unless only war partners
    // count, a country that grants it military access. When they may,
    // threatened tells whether one of the watched provinces lies in the area
    // or in a neighbouring area held by a country hostile to it.
    bool CanOperateInArea(const CCountry& country, const COwnerArea& area, bool& threatened,
                          bool warPartnersOnly) const;

    // Headquarters (orv_ai_headquarters.cpp). Every unit of the country
    // that stands in one of its theatres but whose chain of command leaves
    // that theatre is detached and attached to the theatre's headquarters,
    // by commands posted in the running call's context. With localPlayer, a
    // unit governed by an agent below the theatre level stays.
    void AttachUnitsToHeadquarters(bool localPlayer);
    // The province that decides the unit's theatre: where it is heading or
    // carried, else where it stands, when the country controls it; else the
    // location of the best placed theatre headquarters; null for none.
    CProvince* GetUnitTheatreProvince(const CUnit& unit) const;

    // Placement (orv_ai_placement.cpp, orv_ai_expeditions.cpp), by posted
    // commands. Land units idle on ground that is neither the country's nor
    // an enemy's go home, to a partner's quiet ground, to a port of their area
    // or to the capital, or are disbanded when there is nowhere to go.
    void PlaceUnits();
    // A unit of the country that arrived in the province (after a landing,
    // say) joins the headquarters of the theatre that should take it; only
    // while the AI leads the country and the unit's chain tops in a theatre
    // headquarters.
    void AttachToTheatre(CUnit* unit, CProvince* province);
    // A country without provinces lends its units to its faction: each to the
    // member on whose ground it stands, the rest to the faction's leader.
    void SendExpeditionaryForces();
    // Area targets (orv_ai_area_targets.cpp): the owner areas worth a
    // seaborne operation, highest score first, at most 10 after a pass. A
    // reader that walks the list sets its iterating mark; removals then only
    // mark the node (whose area may be gone: compare it, never follow it).
    struct SScoredArea
    {
        COwnerArea* m_Area = nullptr;
        int m_Score = 0;
        int m_Distance = 0;
    };
    CList<SScoredArea>& GetScoredAreas() { return m_ScoredAreas; }
    const CList<SScoredArea>& GetScoredAreas() const { return m_ScoredAreas; }
    // Rebuilds the scored areas for the whole country (null) or for the
    // military agent's objectives; areas out of reach or invalid join the
    // rejected areas. Draws from the running call's stream.
    void EvaluateAreaTargets(CAIAgent* agent);
    // An owner area about to be destroyed leaves the rejected and scored
    // areas and the area lists of the root military agents. Main thread.
    void ForgetArea(const COwnerArea& area);
    // The enemy port of the area where troops land best (the invasion's own
    // target counted apart from the others'); null for none.
    CProvince* ChooseLandingProvince(const COwnerArea& area, const CAIAgent* invasion) const;
    // The weight of the enemy armies in the province, the coastal forts
    // adding a fifth a level.
    float GetProvinceDefence(const CProvince& province) const;
    // Drops the invasions that finished or whose target area is no longer
    // aimed at (their units stopped, armies aboard in a port put ashore) and
    // lists the target areas of those kept.
    void ManageInvasions(std::vector<COwnerArea*>& targets);
    // New invasions of the scored areas that no kept invasion targets, for
    // the whole country (null) or with one military agent's units only; an
    // agent learns the divisions and transport ships it lacked.
    void PlanMilitaryAgents(CAIAgent* agent, std::vector<COwnerArea*>& targets);
    // The invasions the planner may run at once for the country.
    static int GetInvasionLimit(const CCountryTag& tag);

    // Forces moved between the root military agents by posted detach and
    // attach commands, each unit at most once a call
    // (orv_ai_force_transfers.cpp): divisions from well supplied agents to
    // those lacking force, free transport fleets to agents that need sea
    // transport, bombers and airborne forces to the headquarters that want
    // them, fleets to the agents with convoys to raid and fleets to hunt.
    void BalanceDivisions();
    // The balancing with the forces each root agent counted last.
    void BalanceCountedDivisions();
    void AssignTransportFleets();
    void ClearSubUnitRequests();
    void TransferDivisions();
    void ReorganiseFleets();
    // Each front agent's stance from the balance of power on its front
    // (orv_ai_front_stances.cpp); once every front agent has its operations
    // area, only when forced.
    void SetFrontStances(bool forced);

private:
    void AnswerProposals();
    // The headquarters location GetUnitTheatreProvince falls back on for a
    // province the country does not control.
    CProvince* FindFallbackTheatreProvince(CProvince& province) const;
    // The theatre of the province when it is this country's; null otherwise.
    CTheatre* FindOwnTheatre(const CProvince* province) const;
    bool IsOwnProvince(const CProvince& province) const;
    // The highest unit of U's chain that still stands in the theatre, when
    // a parent stands elsewhere (or nowhere); null when the whole chain
    // stands in it.
    CUnit* FindUnitLeavingTheatre(CUnit& unit, const CTheatre& theatre) const;
    static bool IsHeldByLowerAgent(const CUnit& unit);
    // A unit the running call may move: one of this AI's country.
    bool MayMove(const CUnit& unit) const;
    void PostUnitCommand(std::unique_ptr<CCommand> command) const;
    bool IsLocalCountry() const;
    int GetLocalAutomation(int area) const;
    CAIAgent* MakeMinister(EMinister minister);
    void ApplyTechnologyAutomation();

    // The routines of the tick (orv_ai_tick.cpp). The agents of units a
    // player handed over: none, no unit carries such a mark.
    void RebuildUnitAgents();
    bool HasEveryTheatreItsHeadquarters() const;
    // Every military agent's naval and air tasks for the day, swapped in
    // whole (ai_task_assignment.cpp).
    void AssignConvoysAndPorts();
    void OrganiseUnit(CUnit& unit);
    CUnit* FindNearestAgentUnit(const CProvince& province) const;
    CTheatre* FindAgentTheatre(const CAIUnit& agent) const;
    CAIUnit* FindTheatreAgent(const CTheatre& theatre) const;
    CAIUnit* MakeTheatreAgent(const CTheatre& theatre);
    // Steps 19 and 20 of the tick: the country led, or only the player's handed-over units.
    void RunLeadingSlots(bool first, int hour);
    void RunPlayerUnitSlots(int hour, std::vector<COwnerArea*>& targets);
    // The amount of the goods the AI's country sends on the route.
    float GetOwnAmount(const CTradeRoute& route, int goods) const;
    void CancelTradeRoute(const CTradeRoute& route);

    CCountryTag m_Tag;
    int m_Index;
    unsigned char m_InControl = 0;
    CCountry* m_Country;
    CList<CSubUnitConstructionEntry> m_RequestedSubUnits;
    CArray<int> m_DeployedCounts;
    CArray<int> m_ProductionCounts;
    CArray<int> m_TheatreNeedCounts;
    bool m_ProdQueueFilled = false;
    std::uint32_t m_ReloadMarker = 0;
    CList<CAIAgent*> m_UnitAgents;
    CList<CAIAgent*> m_InvasionAgents;
    CAIAgent* m_Ministers[MINISTER_COUNT] = {};
    CList<CAIAgent*> m_MinisterList;
    CList<COwnerArea*> m_RejectedAreas;
    CList<SScoredArea> m_ScoredAreas;
    CList<int> m_AlliedObjectives;
    std::vector<SEnemyBase> m_EnemyBases;
    bool m_LeaderPass = false;
    bool m_FirstFullTickDone = false;
    bool m_HeadquartersAttachmentPending = true;
    bool m_StancesSet = false;
    bool m_Suspended = false;
    bool m_Restored = false;
    std::uint32_t m_AgentIdType;
    std::uint32_t m_AgentCounter = 0;
    std::vector<SSubscriptionChange> m_PendingSubscriptions;
    // The working list of target areas of one tick, kept for its capacity.
    std::vector<COwnerArea*> m_TickTargets;
    CCombatValueCache m_CombatValues;
};
