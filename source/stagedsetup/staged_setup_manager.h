#pragma once
// CStagedSetupManager: the staged setup mode, an optional start of a new game
// in which every human-led country passes three stages before the clock runs
// (0 diplomacy, 1 technology, 2 deployment; 3: none). In each a player spends
// the stage's points; the next stage begins on every machine once every
// player has confirmed. Every choice arrives as a command; the manager itself
// changes the game only at the stage changes. It holds the templates and
// settings, the stage, the per-country records of the three stages and the
// players' confirmations. One object for the process.

#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "stagedsetup/staged_setup_entries.h"
#include "stagedsetup/staged_setup_templates.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CReader;
class CCountry;
class CFaction;
class CHumanPlayer;
class CBrigadeConstructionDefinition;
class CBuilding;
class CProvince;
class CSubUnitDefinition;
class CUnit;
class CTechnology;
class CWar;

class CStagedSetupManager
{
public:
    static constexpr int STAGE_DIPLOMACY = 0;
    static constexpr int STAGE_TECHNOLOGY = 1;
    static constexpr int STAGE_DEPLOYMENT = 2;
    static constexpr int STAGE_NONE = 3;
    static constexpr int STAGE_COUNT = 3;

    static CStagedSetupManager& GetInstance();

    // The orders of the unit panels the setup may forbid at a stage.
    enum EOrder
    {
        ORDER_HIGHER_COMMAND,
    };

    bool IsActive() const { return m_Active; }
    bool IsStarted() const { return m_Started; }
    int GetStage() const { return m_Stage; }
    // The local player has confirmed the current stage: the unit panels'
    // orders are locked until the next one.
    bool HasLocalPlayerConfirmed() const;
    // The higher-command order of the unit panels costs a headquarters in
    // the deployment stage; every other stage allows it.
    bool AllowsOrder(EOrder order) const;
    // The start-up's reset of the setup's lists and stage.
    static void ResetForStart() { GetInstance().Reset(); }
    // The lowest level the technology stage lets the tag set; 0 without an entry.
    int GetTechnologyStageLevel(const CCountryTag& tag, const CTechnology& technology) const;

    // Templates and settings. The game setup empties the templates of the
    // game before, then hands over the templates file of the chosen
    // bookmark. True when the file was read with no error and has a
    // "default" template.
    void ClearTemplates();
    bool LoadTemplates(const std::string& path);
    // The same from the reader of a file of that path.
    bool LoadTemplates(CReader& reader, const std::string& path);
    const std::string& GetTemplatesFile() const { return m_TemplatesFile; }
    // Overwrites only what the file names; false when it does not exist.
    bool LoadSettings(const std::string& path);
    const std::vector<CCGMTemplate>& GetTemplates() const { return m_Templates; }
    // The first template of that exact name, or null.
    const CCGMTemplate* FindTemplate(const std::string& name) const;
    // The template named after the tag's letters, else the default one (null
    // when no templates were read).
    const CCGMTemplate* GetTemplate(const std::string& tagOrName) const;
    CFixedPoint GetOfficersRatio() const { return m_OfficersRatio; }
    bool IsDestroyable(int buildingType) const;
    int GetTheoryDecayMonths() const { return m_TheoryDecayMonths; }
    int GetPracticeDecayMonths() const { return m_PracticeDecayMonths; }
    const CCGMUnitCostMult& GetUnitCostMultipliers() const { return m_UnitCostMult; }
    const CCGExtraPracticeDecay& GetExtraPracticeDecay() const { return m_ExtraPracticeDecay; }

    // The mode. The game's entry sets it active from the game's flag and
    // starts it: the settings, an entry per human-led country in each stage,
    // a player entry per human player, stage 0 and its start work.
    void SetActive(bool active);
    void Start(const std::string& settingsPath);
    // Back to inactive: no entries, templates, players or pending members.
    void Reset();

    // Queries of the stages.
    bool IsHumanCountry(const CCountryTag& tag) const;
    CCgmDiplomacyEntry* GetDiplomacyEntry(const CCountryTag& tag) const;
    CCgmTechnologyEntry* GetTechnologyEntry(const CCountryTag& tag) const;
    CCgmDeploymentEntry* GetDeploymentEntry(const CCountryTag& tag) const;
    const std::vector<std::unique_ptr<CCgmDiplomacyEntry>>& GetDiplomacyEntries() const { return m_DiplomacyEntries; }
    const std::vector<std::unique_ptr<CCgmTechnologyEntry>>& GetTechnologyEntries() const { return m_TechnologyEntries; }
    const std::vector<std::unique_ptr<CCgmDeploymentEntry>>& GetDeploymentEntries() const { return m_DeploymentEntries; }
    // The local player's budget of the stage and what is left of it, whole
    // points; the left part as 0 .. 1.000 (0 when the budget is 0).
    int GetStagePoints(int stage) const;
    int GetRemainingPoints(int stage) const;
    void SetRemainingPoints(int stage, int points);
    CFixedPoint GetRemainingPointsFraction(int stage) const;
    // The budgets as the commands check them on every machine, from what
    // every machine holds: the country's own state, its entries and its
    // template. A cost of 0 or less (points given back) is always allowed.
    // The diplomacy stage: the whole points that the neutrality and the
    // faction leave would cost; the faction weights behind the alignment
    // are the sender's screen's alone, so the alignment is not counted.
    std::int64_t GetDiplomacyCost(const CCountryTag& tag, CFixedPoint neutrality, bool leave) const;
    bool CanAffordDiplomacy(const CCountryTag& tag, CFixedPoint neutrality, bool leave) const;
    // The technology stage: research days more than the levels already
    // changed, within the template's extra points.
    bool CanAffordResearch(const CCountryTag& tag, std::int64_t days) const;
    // The deployment stage, thousandths of points: what the army, the units
    // waiting to be placed, the building and the convoy changes are worth,
    // and whether the cost more stays within the stage's total.
    std::int64_t GetDeploymentSpent(const CCgmDeploymentEntry& entry) const;
    bool CanAffordDeployment(const CCountryTag& tag, std::int64_t cost) const;
    // Amount units of the brigades bought in the deployment stage.
    std::int64_t GetPurchaseCost(const CCgmDeploymentEntry& entry,
                                 const std::vector<std::unique_ptr<CBrigadeConstructionDefinition>>& brigades,
                                 int amount, bool reserve) const;

    // The country leaves its faction and so the faction's war.
    bool IsLeavingFactionWar(const CWar& war, const CCountryTag& tag) const;
    bool IsRefreshNeeded() const { return m_RefreshNeeded; }
    void SetRefreshNeeded(bool needed) { m_RefreshNeeded = needed; }
    // The countries that join the faction when the diplomacy stage ends.
    std::vector<CCountryTag>& GetPendingMembers(const CFaction& faction);

    // Players.
    const std::vector<CCgmPlayerEntry>& GetPlayers() const { return m_Players; }
    CCgmPlayerEntry* FindPlayer(int playerId);
    // A player who joined the game while the mode runs gets an entry.
    void OnPlayerAdded(const CHumanPlayer& player);
    // This machine's frame: the host posts the leave of a player the game no
    // longer holds, once.
    void UpdatePlayers();
    // A player the game no longer holds, whose entry is still connected.
    bool IsDisconnectDue(int playerId) const;
    // Every player of the country confirms; once all have, the stage moves on.
    void ConfirmCountry(const CCountryTag& tag, int nextStage);
    // A player left: counted as confirmed and no longer connected.
    void OnPlayerDisconnected(int playerId);
    void ClearConfirmations();

    // This machine's frame work of the running stage for its local player:
    // the diplomacy stage's pending members and points, the technology
    // stage's budget and queue, the deployment stage's budget.
    void UpdateStageWork();

    // The stage work. The manager holds the new stage already.
    void ApplyStageChange(int previous);
    // Undoes one country's choices of the stage.
    void ResetStage(const CCountryTag& tag, int stage);
    void ResetDiplomacyEntry(CCgmDiplomacyEntry& entry);
    void RestoreTechnology(CCgmTechnologyEntry& entry, const CTechnology& technology);
    void RestoreAllTechnologies(CCgmTechnologyEntry& entry);
    // Takes every live technology out of the country's research queue.
    static void EmptyResearchQueue(CCountry& country);

    // The diplomacy stage. A neutrality change's cost in whole points (a
    // multiple of 1000); a full range of 100 costs the template's cost.
    static CFixedPoint GetNeutralityCost(const CCGMTemplate* setup, CFixedPoint change);
    // Each faction's weight times the template's alignment cost.
    static void ScaleAlignmentCosts(CCgmDiplomacyEntry& entry, const CCGMTemplate* setup);
    // (low, high) around the value that the points left plus those already
    // spent on the slider allow: a slider can go back to anything it reached.
    static std::pair<CFixedPoint, CFixedPoint> GetAffordableRange(int remaining, int fullCost, int spent,
                                                                  CFixedPoint value, CFixedPoint minimum,
                                                                  CFixedPoint maximum);
    // Per faction of the game state's list; 0 or (0, 0) for one not in it.
    int GetFactionValue(const CCgmDiplomacyEntry& entry, const CFaction& faction) const;
    void SetFactionRange(CCgmDiplomacyEntry& entry, const CFaction& faction, CFixedPoint low, CFixedPoint high);
    std::pair<CFixedPoint, CFixedPoint> GetFactionRange(const CCgmDiplomacyEntry& entry, const CFaction& faction) const;
    // The squared distance between the first two factions' corners; 0 with
    // fewer than two.
    CFixedPoint GetFactionSpacing() const;
    // The point the faction weights (thousandths, per faction of the list)
    // move the saved position to; keeps the weights in the entry.
    std::pair<CFixedPoint, CFixedPoint> ComputeAlignmentPosition(CCgmDiplomacyEntry& entry,
                                                                 const std::vector<CFixedPoint>& weights) const;
    // The faction the country joins at the stage's end; the null faction for none.
    const CFaction& GetTargetFaction(const CCgmDiplomacyEntry& entry) const;
    // Every entry's pending faction and the factions' pending lists, from the state.
    void UpdatePendingFactionMembers();
    // The local player's costs, points left and slider ranges.
    void UpdateDiplomacyPoints();
    // The country leaves its faction: the leader's wars, the provinces taken
    // in them and its units abroad come home.
    void LeaveFaction(const CCountryTag& tag);

    // The technology stage. The research days between the country's level
    // and the target (negative below it); a level of no progress counts -1.
    int GetResearchCost(const CCgmTechnologyEntry& entry, const CTechnology& technology, int target,
                        bool fromZero) const;
    // The days the levels changed from the saved ones are worth.
    int GetSpentTechnologyPoints(const CCgmTechnologyEntry& entry) const;
    // The knowledge of the country rebuilt and decayed: the theoretical from
    // its levels, the practical from its units and buildings.
    void RecalculateTheory(const CCountryTag& tag);
    void RecalculatePractice(const CCountryTag& tag);
    void ApplyKnowledgeDecay(const CCountryTag& tag, bool theory);

    // The deployment stage's prices, for the entry's country, in thousandths
    // of points: IC cost times build days. A brigade of the type with the
    // sum of the country's levels of its upgrade technologies.
    CFixedPoint GetUnitCost(const CCgmDeploymentEntry& entry, const CSubUnitDefinition& type, int levelSum,
                            bool extra) const;
    CFixedPoint GetBrigadeListCost(const CCgmDeploymentEntry& entry,
                                   const std::vector<const CSubUnitDefinition*>& types, bool extra) const;
    CFixedPoint GetUnitBrigadesCost(const CUnit& unit, const CCgmDeploymentEntry& entry) const;
    CFixedPoint GetHeadquartersUnitCost(const CCgmDeploymentEntry& entry) const;
    // Whole points: what the country's units are worth.
    int GetUnitsCost(const CCgmDeploymentEntry& entry) const;
    CFixedPoint GetBrigadeManpowerCost(const CCgmDeploymentEntry& entry, const CSubUnitDefinition& type,
                                       bool extra) const;
    CFixedPoint GetBrigadeListManpowerCost(const CCgmDeploymentEntry& entry,
                                           const std::vector<const CSubUnitDefinition*>& types, bool extra) const;
    CFixedPoint GetBuildingLevelCost(const CCgmDeploymentEntry& entry, const CBuilding& building) const;
    CFixedPoint GetTransportCost(const CCgmDeploymentEntry& entry) const;
    CFixedPoint GetEscortCost(const CCgmDeploymentEntry& entry) const;
    // Negative when ships were given up.
    CFixedPoint GetConvoyChangesCost(const CCgmDeploymentEntry& entry) const;
    CFixedPoint GetBuildingChangesCost(const CCgmDeploymentEntry& entry) const;
    // The level recorded as the stage began; the current level of a province
    // or type that was not recorded.
    int GetSavedBuildingLevel(const CBuilding& building, const CProvince& province,
                              const CCgmDeploymentEntry& entry) const;
    void SaveBuildingLevels(CCgmDeploymentEntry& entry);
    // The local player's headquarters, whole points; 0 without an entry.
    int GetHeadquartersCost() const;
    bool CanAffordHeadquarters() const;
    // "CGM_TOOLTIP_COST" with the cost, red when it cannot be afforded.
    std::string GetHeadquartersCostTooltip() const;
    // The local player's deployment entry; null outside the stage's mode.
    CCgmDeploymentEntry* GetLocalDeploymentEntry() const;

    // The deployment stage's work: the production it no longer allows
    // leaves with its progress credited; undoing a country's deployment
    // gives everything back and rebuilds its army from its unit file.
    void SettleDeploymentStart(CCgmDeploymentEntry& entry);
    void ResetDeployment(CCgmDeploymentEntry& entry);
    void RemoveDeployedUnits(CCgmDeploymentEntry& entry);

private:
    CStagedSetupManager();

    void CreateDiplomacyEntries();
    void CreateTechnologyEntries();
    void CreateDeploymentEntries();
    void CreatePlayerEntries();
    void AdvanceStage(int nextStage);
    bool AreAllConfirmed() const;
    void BeginMode();
    void EndDiplomacyStage();
    void BeginTechnologyStage();
    void BeginDeploymentStage();
    void EndMode();
    // The stage rules of later work: what the diplomacy stage settles for a
    // country at its end, the technology stage's budget and minimums, the
    // deployment stage's start and end, and undoing a deployment.
    void ApplyFactionLeaves(CCgmDiplomacyEntry& entry);
    void ApplyFactionJoins(CCgmDiplomacyEntry& entry);
    void ComputeTechnologyPoints(CCgmTechnologyEntry& entry);
    void ApplyTechMinimums(CCgmTechnologyEntry& entry);
    void SettleDeploymentEnd();
    void SettleDeploymentTotals();
    std::int64_t GetQueuedUnitsCost(const CCgmDeploymentEntry& entry) const;
    void ReturnQueuedManpower(CCountry& country);
    void RestoreBuildingLevels(const CCgmDeploymentEntry& entry) const;
    static void RemoveUndergrounds(CCountry& country);
    void RebuildOrderOfBattle(CCountry& country);
    void UpdateTechnologyWork();
    void PostResearch(const CCountry& country, const CTechnology& technology, int kind, std::int64_t progress);
    void AddBuildingPractice(CCountry& country) const;
    void UpdateDeploymentWork();

    bool m_Active = false;
    bool m_Started = false;
    std::vector<CCGMTemplate> m_Templates;
    // The index of the "default" template; -1 for none.
    int m_DefaultTemplate = -1;
    std::string m_TemplatesFile;
    int m_Stage = STAGE_NONE;
    std::array<int, STAGE_COUNT> m_RemainingPoints{};
    std::vector<std::unique_ptr<CCgmDiplomacyEntry>> m_DiplomacyEntries;
    std::vector<std::unique_ptr<CCgmTechnologyEntry>> m_TechnologyEntries;
    std::vector<std::unique_ptr<CCgmDeploymentEntry>> m_DeploymentEntries;
    std::vector<CCgmPlayerEntry> m_Players;
    // The ids whose leave this machine posted.
    std::vector<int> m_PostedDisconnects;
    bool m_RefreshNeeded = true;
    int m_TheoryDecayMonths = 0;
    int m_PracticeDecayMonths = 0;
    std::vector<std::uint8_t> m_Destroyable;
    // In the order the factions were first named.
    std::vector<std::pair<const CFaction*, std::vector<CCountryTag>>> m_PendingMembers;
    CCGMUnitCostMult m_UnitCostMult;
    CCGExtraPracticeDecay m_ExtraPracticeDecay;
    CFixedPoint m_OfficersRatio = CFixedPoint(1);

    // The research commands this machine posted last, per technology index,
    // with the technology as it stood then; display-side only.
    static constexpr int POSTED_EXECUTE = 0;
    static constexpr int POSTED_PROGRESS = 1;
    struct SPostedResearch
    {
        int m_Kind = POSTED_EXECUTE;
        std::int64_t m_Value = 0;
        int m_Level = 0;
        std::int64_t m_Progress = 0;
        int m_Frame = 0;
    };
    std::map<int, SPostedResearch> m_PostedResearch;
    int m_Frame = 0;
};
