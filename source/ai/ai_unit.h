#pragma once
// The military agent: the computer opponent's commander of one land
// headquarters, fleet or air group of its country and of everything under
// that unit's command. It sorts its forces, scores provinces, decides what
// its forces are wanted for and keeps its chain of command in order; what it
// decides reaches the game only as posted commands. Its own bookkeeping (its
// members and the AI-only members of its country's units) changes at once so
// that later steps of the same run see it. A saved game keeps every member
// a later hour reads (ai_unit_state.cpp), the AI marks of its units with its
// AI's record, so that a loaded game's agent goes on as the saving one.
//
// The work is spread over the day by the country index: a country's agents
// work on four slot hours (ai_unit_schedule.h).

#include "ai/ai_agent.h"
#include "core/list.h"
#include "persistence/id.h"
#include "rules/value_records.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class CAir;
class CArmy;
class CCommand;
class CLandDefenders;
class CNavy;
class COrvAI;
class COwnerArea;
class CProvince;
class CTheatre;
class CUnit;
struct SAITarget;
struct SFrontEntry;

// A unit the agent asked its country to make: the token of the posted
// create_unit until the flush gives it an identity, then that identity.
struct SRequestedUnit
{
    CID m_Unit;
    std::uint32_t m_Token = 0;
    unsigned char m_Flags = 0;
};

class CAIUnit : public CAIAgent
{
public:
    // For a unit of the controller's own country.
    CAIUnit(COrvAI& controller, const CCountryTag& country);
    // Detaches the unit and leaves every event list.
    ~CAIUnit() override;

    // ---- The agent itself (ai_unit.cpp) ----

    // Made by the controller for a unit of its country: a theatre
    // headquarters' agent is bound to its theatre; the agent is listed with
    // the controller, subscribed, and given the unit.
    static CAIUnit* Create(COrvAI& controller, CUnit& unit);

    // Runs the scheduler, then ticks again on the next hour.
    void Tick() override;
    // Drops its requested units, then the base's deactivation.
    void Deactivate() override;
    // Active, subscribed to its eight events, counting down from 1.
    void SubscribeEvents();
    // Only turns the unit's plan off; the controller deletes the agent.
    void Remove();
    // AttachUnit and DetachUnit under the base's names: the event raisers
    // call these.
    bool AssignUnit(CUnit& unit) override { return AttachUnit(unit); }
    void ReleaseUnit(CUnit& unit) override { DetachUnit(unit); }
    bool AttachUnit(CUnit& unit);
    // What it posts leaves only from the country's own call context, so a
    // unit leaving the game during a command is let go without posts.
    void DetachUnit(CUnit& unit);
    bool IsUnitAgent() const override { return true; }
    const char* GetTypeName() const override { return "AIUnit"; }
    // Its members as a saved game keeps them, and taken up by a loaded
    // game's agent made afresh (ai_unit_state.cpp); the unit is bound, not
    // attached (nothing is planned or posted).
    void SaveState(CAIAgentState& state) const override;
    void RestoreState(const CAIAgentState& state) override;
    // The plan's "min" of its unit, while it has one.
    const std::vector<int>* GetWantedSubUnits() const override;

    CUnit* GetUnit() const { return m_Unit; }
    COrvAI& GetAI() const { return *m_AI; }
    const CID& GetTheatreId() const { return m_TheatreId; }
    void SetTheatreId(const CID& id) { m_TheatreId = id; }

    // The hour-slot scheduler.
    void Plan();
    // The theatre the root of the agent's tree runs; null when the root is
    // not a unit agent or its theatre is gone.
    static CTheatre* GetTheatre(const CAIUnit& agent);
    // 3 corps, 2 army, 1 army group, 0 theatre, from the size of what the
    // agent commands.
    static int GetDesiredCommandLevel(const CAIUnit& agent);
    // The agent commanding the unit: its own, else the first up its chain.
    static CAIAgent* FindCommandingAgent(const CUnit& unit);
    // Whether this agent is the top agent of its unit's chain.
    bool IsTopAgent() const;
    // The operations area of the root of the agent's tree; null when the
    // root is not a military agent.
    const std::vector<CProvince*>* GetRootProvinces() const;

    // Posts a command through the controller (the running call's outbox).
    void PostCommand(std::unique_ptr<CCommand> command) const;

    // ---- Force classification (ai_unit_forces.cpp) ----
    void ClassifyForces();
    void ForgetUnit(const CUnit& unit);
    // A ship of the fleet is too weak to sail: a transport below half its
    // strength, any other below three quarters of it or half its organisation.
    static bool NeedsRepair(const CNavy& navy);
    // The army's role, its symbol (units/unit_kinds.h); ROLE_NONE for other units.
    enum EArmyRole
    {
        ROLE_HEADQUARTERS = 0,
        ROLE_ARMOUR = 3,
        ROLE_FAST = 4,
        ROLE_SECURITY = 5,
        ROLE_PARATROOPERS = 8,
        ROLE_NONE = 9,
    };
    static int GetArmyRole(const CUnit& unit);
    // A retreating unit takes no new order.
    static bool IsMoveLocked(const CUnit& unit);

    // ---- Province scoring and targets (ai_unit_targets.cpp) ----
    static float GetProvinceValue(const CProvince& province, const CAIUnit& agent, bool full);
    static float ScoreProvince(const CAIUnit& agent, const CProvince& province);
    static float GetAverageDistance(const std::vector<CProvince*>& provinces, const CAIUnit& agent,
                                    const CProvince& province);
    static void UpdateThreatenedProvinces(CAIUnit& agent);
    void BuildTargets();
    static void ScoreBases(CAIUnit& agent);

    // ---- Power balance and wanted forces (ai_unit_power.cpp) ----
    void UpdatePowerBalance();
    int GetOwnPower(const CAIUnit& agent, int& power) const;
    int GetEnemyPower(int& power) const;
    int GetEnemyPowerNear(const COwnerArea& area, int& power, std::vector<const COwnerArea*>& seen, bool quiet) const;
    int CountDivisionsAround(const COwnerArea& area, int& power, bool all) const;
    static int SumSubUnits(const CList<CID>& ids);
    static int GetTransportCapability(const CAIUnit& agent);
    static float GetLandingWeight(const CAIUnit& agent);
    static void UpdateWantedForcesAI(CAIUnit& agent);
    static void UpdateWantedForcesPlayer(CAIUnit& agent);
    // The objectives in the area (in the theatre, else the plan's area);
    // notes the areas next to it that hold objectives.
    int CountObjectivesIn(const COwnerArea& area, const CTheatre* theatre) const;
    // The wants of the theatre's other areas of the area's group.
    int CountAreaGroup(const COwnerArea& area, int& power, std::vector<const COwnerArea*>& seen, bool quiet) const;

    // ---- Lost provinces and expeditionary forces (ai_unit_expeditions.cpp) ----
    void OnControllerChanged(const CCountryTag& previous, CProvince& province) override;

    // ---- Units leaving the game (ai_unit_events.cpp) ----
    // A unit that leaves the game or goes home from a loan leaves the unit
    // vectors at once, so that no later hour meets a freed unit.
    void OnArmyRemoved(CUnit& unit) override;
    void OnNavyRemoved(CUnit& unit) override;
    void OnAirRemoved(CUnit& unit) override;
    void OnUnitReturned(CUnit& unit) override;
    void ManageExpeditionaryForces();

    // ---- Reactions to what happens to its units (ai_unit_reactions.cpp) ----
    // Each runs on the main thread, inside the command or the serial unit
    // step that raised it; what it posts leaves by the country's own call.
    // A unit the agent asked for came into being: it is attached under the
    // agent's unit and its first request record is used up.
    void OnArmyReady(CUnit& unit) override;
    void OnNavyReady(CUnit& unit) override;
    void OnAirReady(CUnit& unit) override;
    // An army came aboard a fleet of the agent: its transport is dispatched.
    void OnUnitEmbarked(CArmy& army);
    // An army is about to go ashore in the province from a fleet of the
    // agent (it is still aboard): the last one sends the fleet home.
    void OnUnitDisembarked(CArmy& army, CProvince& province);
    // An army or a fleet stepped into a new province.
    void OnArmyArrived(CArmy& army);
    void OnNavyArrived(CNavy& fleet);
    // An enemy army at sea is about to land in the province of the agent's
    // theatre: it is threatened, and the targets are built afresh.
    void OnInvasionAlert(CProvince& province);

    void CollectArmiesMovingInto(const CProvince& province, std::vector<CArmy*>& armies, bool hostileOnly,
                                 const CCountryTag& country) const;
    // Whether an army the country fights stands beside the province with its
    // next step into it: what the collection above would find, without it.
    static bool HasHostileArmyMovingInto(const CProvince& province, const CCountryTag& country);

    // ---- Operations-area derivations (ai_unit_front_data.cpp) ----
    static void RefreshFrontData(CAIUnit& agent);
    static void FindBorderProvinces(CAIUnit& agent, const std::vector<CProvince*>& provinces);
    static void FindOuterRing(CAIUnit& agent, const std::vector<CProvince*>& provinces);
    static void BuildWithdrawEntries(CAIUnit& agent, const std::vector<CProvince*>& provinces);
    static bool UpdateFrontFlags(CAIUnit& agent);
    static void BuildAttackEntries(CAIUnit& agent);
    static CProvince* GetUnitPosition(const CUnit& unit, bool useTarget);

    // ---- Unit suitability values (ai_unit_suitability.cpp) ----
    float GetInvasionValue(const CUnit& unit) const;
    float GetGarrisonValue(const CUnit& unit) const;
    float GetTerrainValue(const CProvince& province, const CUnit& unit, bool attacking) const;

    // ---- Headquarters organisation (ai_unit_organisation.cpp) ----
    bool UpdateCommandLevel(bool full);
    bool OrganiseSubordinates();
    bool IsOnOverseasTask(const CUnit& unit) const;
    bool AttachToNearestHeadquarters(std::vector<CUnit*>& lower, std::vector<CUnit*>& upper);
    bool CreateMissingHeadquarters();
    // Map distance a headquarters reaches by radio: its first sub-unit's
    // radio strength over its level's define; 0 without sub-units.
    static int GetRadioReach(const CUnit& headquarters);
    // Where the unit is heading (its AI destination), else where it stands.
    static CProvince* GetPosition(const CUnit& unit);
    // The record of the token learns its unit's identity when the outbox posts.
    void LearnRequestedUnit(std::uint32_t token);

    // ---- Unit availability tests (ai_unit_availability.cpp) ----
    bool CanTakeUnit(const CUnit& unit, const std::vector<CUnit*>* exclude, bool needOutnumber,
                     bool checkCombats) const;
    int CountDefenders(const CUnit& unit, const std::vector<CUnit*>* exclude) const;
    int CountHostileNeighbourUnits(const CUnit& unit) const;

    // ---- Front placement steps (ai_unit_placement.cpp) ----
    // Sends the agent's unit back to its anchor province; true when ordered.
    bool ReturnToAnchor();
    // Losing defences fall back to defensible neighbours; always false.
    bool WithdrawFromLosingDefences();
    static float ComputeStrengthRatio(CAIUnit& agent);
    // At the unit's own command level.
    static CProvince* ChooseAnchorProvince(CAIUnit& agent);
    static CProvince* ChooseAnchorProvince(CAIUnit& agent, int level);
    // The best anchor among the candidates for the level, by nearness to the
    // operations area; the unit's location when none scores.
    static CProvince* PickAnchor(CAIUnit& agent, const std::vector<CProvince*>& candidates, int level);
    static CProvince* ChooseGatheringProvince(CAIUnit& agent, CUnit& headquarters);
    // Fills the assigned and present counts of the entries from the armies.
    static void CountEntryDivisions(CAIUnit& agent, const std::vector<CArmy*>& units,
                                    std::vector<std::unique_ptr<SFrontEntry>>& entries, bool anyLevel,
                                    bool includeAllies);
    static void CountUnitsAtProvince(const std::vector<CArmy*>& units, CAIUnit& agent, const CProvince& province,
                                     int& counted, int& standing);

    // ---- Movement checks and force transfer (ai_unit_movement_checks.cpp) ----
    bool CheckMovingUnits();
    bool MoveHeadquarters();
    void CollectMobileDivisions(std::vector<CUnit*>& units);
    void SelectDivisionsToGive(std::vector<CUnit*>& units, int count, int minimumDefenders, bool mobileOnly,
                               const CTheatre* receiving, float keepFraction);
    static void CollapseIntoHeadquarters(std::vector<CUnit*>& units, std::vector<CUnit*>& parents);
    // The divisions the planners stack in one province: 0.5 over the
    // stacking penalty, halves to even; 20 without a penalty.
    static int GetStackingLimit();
    // The stacking limit for every province of the area.
    int GetAreaCapacity(const COwnerArea& area) const;
    static float GetAttackWeightRatio(int stance);
    static float GetMinOrganisationRatio(int stance);
    static float GetMinStrengthRatio(int stance);

    // ---- Front operations (ai_unit_front_operations.cpp) ----
    // Splits the divisions into holders and free ones, then the first of
    // attacking, reinforcing the fronts and spreading the front line that
    // moves a division; true when one moved.
    bool RunFrontOperations();
    // How many divisions may leave the owner area of the acting capital.
    int GetCapitalAllowance() const;
    // What the split leaves for the steps after it: the holders, the front
    // records (built from the target list), the numbers to hold and free.
    struct SHoldingSplit
    {
        std::vector<CArmy*> m_Holders;
        std::vector<std::unique_ptr<SFrontEntry>> m_Front;
        int m_Hold = 0;
        int m_Free = 0;
    };
    // Splits the divisions for the number of entries: builds the front
    // records, sizes both parts and gives the holders their (AI-only) mark.
    void SelectHoldingDivisions(SHoldingSplit& split, int entryCount);
    // Puts holders on the front records that need them; true when one moved.
    bool ReinforceFronts(const std::vector<CArmy*>& holders, std::vector<std::unique_ptr<SFrontEntry>>& front,
                         int hold);
    // Evens the front divisions out over the outer ring; true when one moved.
    bool SpreadFrontDivisions();
    // The front divisions a province of the outer ring wants: a tenth of
    // its effective infrastructure, halves to even.
    static int GetDesiredFrontDivisions(const CProvince& province);

    // ---- Attack force assignment (ai_unit_attack_forces.cpp) ----
    bool AssignAttackForces(std::vector<std::unique_ptr<SFrontEntry>>& entries,
                            std::unordered_map<int, SFrontEntry*>& index, int free, int capitalAllowance);
    // The divisions an attack from the province wants: the stacking limit
    // less two thirds of its fort level (at most 6), at least 1, and no more
    // than the enemy has next door when it only faces small areas; 0 with no
    // enemy beside it outside the operations area.
    int GetAttackSize(const CProvince& province) const;
    // On the offensive, fit front divisions within 79 map units that stand
    // away from the enemy are sent to the entry's province; true when one was.
    bool PullFromFront(CProvince& province, int assigned, int allotted);
    // Sending the unit to the province takes it out of the acting capital's
    // owner area into a war partner's province.
    bool LeavesCapitalArea(const CProvince& province, const CUnit& unit) const;
    // One less for a move that leaves the capital's area, one more for a
    // move that comes back into it.
    void UpdateCapitalAllowance(const CProvince& province, const CUnit& unit, int& allowance) const;

    // ---- Land attack planning (ai_unit_land_attacks.cpp, ai_unit_combat_estimate.cpp) ----
    // PlanLandAttacks is declared among the later planners below.
    // The attackers' attack value over the defenders' defence value: 0
    // without attackers, 100 without defenders, 50 when the defence comes
    // to nothing. The set keeps the defenders' totals for the next call.
    float EstimateCombatRatio(const std::vector<CUnit*>& attackers, CLandDefenders& defenders) const;
    // The sum of the unit's attack modifiers against the target from where
    // it stands, with the attack's directions and sub-units (a fraction; 0
    // for none).
    float EstimateAttackValue(int directions, int subUnits, const CUnit& unit, const CProvince& target) const;
    // 1 plus the sum of the unit's defence modifiers where it stands, with
    // the defenders' sub-units beyond the attack's room (stacked) and the
    // attack's directions; at least 0.01.
    float EstimateDefenceValue(int stacked, int directions, const CUnit& unit) const;

    // ---- Later planners: empty until built (ai_unit_later.cpp) ----
    static void PlanTheatre(CAIUnit& agent, CTheatre* theatre);
    bool UpdatePlanAxis();
    void SetStance(int stance);
    static void CopyObjectives(CAIUnit& agent);
    void RebuildTheatreAreas();
    bool PlanAirLandings();
    bool PlanOverseasOperations(bool daily);
    bool PlanAirOperations(bool daily);
    bool PlanNavalOperations(bool full);
    // The naval planner's transport steps, which the agent's event handlers
    // also start. A fleet of another country carrying armies may threaten
    // the agent's war partners' coast.
    void CheckNavalThreat(const CNavy& fleet);
    // True when a load command was posted.
    bool LoadArmyOnTransport(CArmy& army);
    // True when an order was given to the loaded transport.
    bool DispatchTransport(CNavy& transport);
    // True when a merge of the transports at the embarkation port was posted.
    bool PrepareEmbarkation();
    // The country keeps its fleets out of the province: the Baltic rule of
    // the AI rules table (ai_unit_rules.h) holds for it.
    bool IsBalticClosed(const CProvince& province) const;
    bool PlanLandAttacks();
    bool PlanOperationsArea();

    // ---- Overseas planning (ai_unit_overseas.cpp) ----
    // PlanOverseasOperations is declared among the later planners above.
    // Whether the army may be shipped to the area: another land mass, a way
    // out by sea (or by land), no combat or lock holding it, its role fit
    // for the area, and a sea passage between the areas.
    bool CanSendOverseas(const CArmy& army, const COwnerArea& target) const;
    // A port is a coastal province with a naval base of a whole level. The
    // area's port of the highest level, the first of equal ones.
    static CProvince* FindBestPort(const COwnerArea& area);
    // The area's port nearest by sea to the agent's plan objectives, else to
    // its plan's operations area, else to its unit.
    static CProvince* FindNearestPort(const COwnerArea& area, const CAIUnit& agent);
    // The area's port nearest by sea, on average, to where the armies bound
    // for the debark province stand in it, with a sea route to the debark
    // province; null when none of them stands in the area.
    static CProvince* FindEmbarkPort(const CAIUnit& agent, const COwnerArea& area, const CProvince& debark,
                                     const std::vector<CArmy*>& bound);
    // Where to land in an enemy area: a port, or a province with a naval
    // base, lightly held, joined to much of the area, near its objectives.
    static CProvince* FindLandingProvince(const CAIUnit& agent, const COwnerArea& area);
    // A new outbox token for a unit to request (0 outside a call that may post).
    std::uint32_t NewUnitToken() const;
    // Posts create_unit of the kind (0 army, 1 fleet, 2 air unit) naming the
    // token; the commands filling the unit name it too. The record of the
    // token learns the identity when the outbox posts; null, posting
    // nothing, for token 0 or a unit that may not be made there.
    SRequestedUnit* RequestNewUnit(std::uint32_t token, CProvince& province, int type, CProvince* base);

    // ---- Theatre plan and operations area (ai_unit_theatre_plan.cpp,
    // ai_unit_operations_area.cpp) ----
    // Posts the area for the unit's plan, each province once where it first
    // appears; the unit must be there.
    void PostOperationsArea(const std::vector<CProvince*>& area) const;
    // What follows a new operations area: the front data and the full
    // command-level check of the agent and of its whole tree, each agent's
    // axis after its children's.
    void ReplanTree();

    // ---- Members, public to the planners of this family ----
    CProvince* m_AnchorProvince = nullptr;
    CProvince* m_PortProvince = nullptr;
    bool m_NeedsTransportCheck = true;
    bool m_StanceSet = false;
    bool m_TargetsBuilt = false;
    bool m_BaseScoresBuilt = false;
    bool m_RunDaily = true;
    bool m_NavalReplan = true;
    bool m_Reclassify = true;
    bool m_ReplanTheatre = false;
    bool m_AirReorganise = true;
    std::vector<CProvince*> m_OperationsArea;
    std::vector<CProvince*> m_OuterRing;
    std::vector<CProvince*> m_BorderProvinces;
    int m_TransportWeightNeeded = 0;
    int m_SubmarineNeed = 0;
    std::vector<CNavy*> m_Navies;
    std::vector<CNavy*> m_TransportFleets;
    std::vector<CAir*> m_AirUnits;
    std::vector<CAir*> m_AirTransports;
    std::vector<CArmy*> m_Armies;
    std::vector<CArmy*> m_ReserveDivisions;
    std::vector<CArmy*> m_Divisions;
    std::vector<CArmy*> m_SubHQs;
    std::vector<CArmy*> m_FrontDivisions;
    std::vector<CArmy*> m_Paratroopers;
    std::vector<std::unique_ptr<SAITarget>> m_Targets;
    std::vector<CProvince*> m_StrategicTargets;
    std::vector<CProvince*> m_NavalStrikeTargets;
    std::vector<CProvince*> m_InvasionTargets;
    std::vector<CProvince*> m_ReliefPath;
    std::vector<CProvince*> m_CutOffProvinces;
    CList<CProvince*> m_ThreatenedProvinces;
    std::vector<SRequestedUnit> m_RequestedUnits;
    std::vector<CProvinceFloat> m_BaseScores;
    std::vector<CProvinceFloat> m_StrategicBaseScores;
    std::vector<CProvinceFloat> m_NavalBaseScores;
    std::vector<CProvinceFloat> m_ParadropBaseScores;
    CList<CID> m_EnemyUnits;
    CList<CID> m_EnemyFleets;
    CList<CID> m_FriendlyFleets;
    float m_EnemyNavalStrength = 0.0F;
    float m_NavalStrength = 0.0F;
    std::vector<CProvince*> m_ConvoyRoutes;
    // Keyed by province id; looked up, never walked.
    std::unordered_map<int, float> m_ObjectiveCloseness;
    std::vector<std::unique_ptr<SFrontEntry>> m_AttackEntries;
    std::unordered_map<int, SFrontEntry*> m_AttackIndex;
    std::vector<std::unique_ptr<SFrontEntry>> m_WithdrawEntries;
    std::unordered_map<int, SFrontEntry*> m_WithdrawIndex;
    std::vector<COwnerArea*> m_TheatreAreas;
    int m_ContestedFront = 0;
    float m_AttackWeight = 0.0F;
    int m_EnemyDivisions = 0;
    int m_OwnDivisions = 0;
    int m_OurPower = 0;
    int m_TheirPower = 0;
    bool m_Offensive = false;
    bool m_FacesHostile = false;
    bool m_HoldsGround = true;
    // The agent's force factor, worked out every hour; the front stances
    // read it.
    float m_StrengthRatio = 0.0F;
    int m_TransportsNeeded = 0;
    int m_DivisionsNeeded = 0;
    // The force the agent wants and the force it has, counted for the
    // division balancing.
    int m_WantedForce = 0;
    int m_PresentForce = 0;
    // AI-only additions: whether the first Plan built targets, the front's
    // value, the convoy count, and whether an invasion order went out.
    bool m_Ready = false;
    float m_FrontValue = 0.0F;
    int m_ConvoyCount = 0;
    bool m_InvasionIssued = false;

    // ---- Naval and air tasks (ai_task_assignment.cpp) ----
    // The country's daily task assignment fills the lists above: the enemy
    // convoys to raid (m_EnemyUnits), the enemy fleets to hunt
    // (m_EnemyFleets), the fleets of its side to cover (m_FriendlyFleets),
    // the provinces to bomb (m_StrategicTargets), the sea provinces of
    // recent battles against its side's convoys (m_ConvoyRoutes), and the
    // convoy count (a twentieth of the transports it is the best raider of).
    // The ships of the fleets it hunts.
    int GetNavalWeight() const;

    // ---- Force transfers between agents (ai_unit_force_counts.cpp) ----
    // The wanted force (the divisions its theatre's areas want) and the
    // present force (the divisions it commands), counted afresh.
    void CountForces();
    // Its transport need over the transport weight of all its armies: 1 or
    // more when everything it has waits for ships; 0 without a need.
    float GetTransportPriority() const;
    // The divisions in the unit: itself, or those under it.
    static int CountDivisions(const CUnit& unit);
    // Sub-units of each type the day's transfers brought (+) or took (-),
    // by sub-unit type index.
    std::vector<int> m_SubUnitRequests;

private:
    void MarkInvasionIssued() override { m_InvasionIssued = true; }
    // Steps 14 and 15 of the scheduler: the targets, and the block of
    // operations run daily or every third hour of a war.
    void PlanTargets(bool daily);
    void RunOperations(bool daily);
    // At war, in an undeclared war, or with provinces held by rebels.
    bool IsWartime() const;

    COrvAI* m_AI;
    CUnit* m_Unit = nullptr;
    CID m_TheatreId;
};

// True while the unit is on its way somewhere: an AI destination, or a real
// order other than a support attack or carrier protection.
bool IsUnitBusy(const CUnit& unit);
