#pragma once
// The invasion agent: carries out one seaborne operation of a computer-run
// country. It picks a friendly port where its armies and fleets gather,
// walks the armies there, loads them onto the one fleet the fleets merge
// into, sails against the target province with carrier air support in
// daylight, and finishes when the operation can no longer succeed or has
// succeeded. What it decides reaches the game only as posted commands.
//
// The agent lives only where its AI object lives; the port each army was
// sent to is kept here, by the army's identity, not in the army. A saved
// game keeps the agent with its AI's record.

#include "ai/ai_agent.h"
#include "persistence/id.h"

#include <utility>
#include <vector>

class CArmy;
class CNavy;
class COwnerArea;
class CProvince;
class CUnit;

// What the agent asks of its AI beyond moving units: the landing choices
// and the theatre a landed unit joins. The default answers none, and an
// abandoned area joins the AI's rejected areas.
class CInvasionLandings
{
public:
    virtual ~CInvasionLandings() = default;
    // A province of the area to land in; null for none.
    virtual CProvince* ChooseLandingProvince(COwnerArea& area, CAIAgent& invasion);
    // A landing province in an area next to the province's; null for none.
    virtual CProvince* ChooseOtherLandingProvince(CProvince& province);
    virtual void AbandonLandingArea(COwnerArea& area);
    // The unit that arrived in the province joins the theatre that should take it.
    virtual void AttachToTheatre(CUnit& unit, CProvince& province);

    // The AI the default asks; set by the agent.
    COrvAI* m_AI = nullptr;
};

class CAIInvasion : public CAIAgent
{
public:
    // No units, no port, no gathering province; the landings are the
    // default's until replaced.
    CAIInvasion(const CCountryTag& country, CProvince& target, COrvAI* owner);
    // Clears the link of every unit of its lists (armies, fleets and air
    // units), wherever the unit now serves.
    ~CAIInvasion() override;

    void Tick() override;
    void Activate() override;
    // A unit of a kind not yet listed is taken from its previous agent and
    // linked; a finished or cancelled agent takes none.
    bool AssignUnit(CUnit& unit) override;
    void ReleaseUnit(CUnit& unit) override;
    bool IsUnitAgent() const override { return false; }
    bool IsInvasion() const override { return true; }
    const char* GetTypeName() const override { return "AIInvasion"; }
    // Its units, port, gathering province and sent armies as a saved game
    // keeps them (the target besides, which a loaded agent is made with).
    void SaveState(CAIAgentState& state) const override;
    void RestoreState(const CAIAgentState& state) override;
    // A unit of the operation came ashore: outside the port's owner area it
    // joins a theatre.
    void OnUnitLanded(CUnit& unit, CProvince& province);
    // Choose the port when needed, then gather, call in air support, sail
    // and land; no friendly port finishes the operation.
    void Plan();

    const std::vector<CUnit*>& GetArmies() const { return m_Armies; }
    const std::vector<CUnit*>& GetFleets() const { return m_Fleets; }
    const std::vector<CUnit*>& GetAirUnits() const { return m_AirUnits; }
    CProvince* GetTarget() const { return m_Target; }
    CProvince* GetPort() const { return m_Port; }
    int GetGatheringProvince() const { return m_GatheringProvince; }
    // The port the army was last sent to; 0 for none.
    int GetAssignedPort(const CUnit& army) const;
    // Replaces the landing choices (not owned; null restores the default);
    // landings without an AI ask this one.
    void SetLandings(CInvasionLandings* landings);

    // The operation's steps, public for its planner and tests.
    bool ShouldEnd() const;
    bool IsArmyInPlace(const CUnit& army) const;
    void ChoosePort();
    void GatherArmies();
    void OrderAirSupport();
    void SailAndLand();

private:
    std::vector<CUnit*>* ListFor(const CUnit& unit);
    void SetAssignedPort(const CUnit& army, int port);
    void DropAssignedPort(const CUnit& army);
    bool IsFriendlyPort() const;
    bool IsLanding() const;
    // A port of the army's area, else of a friendly neighbouring area, that
    // the port reaches by sea; null for none.
    CProvince* FindSidePort(const CUnit& army) const;
    // Empty fleets sail to the gathering province; those lying idle there are collected.
    void CollectFleets(std::vector<CUnit*>& collected);
    void OrderLoadedFleets();
    void LoadAndSail(CNavy& fleet);
    void Land(CNavy& fleet);
    CInvasionLandings& Landings() const { return *m_Landings; }

    std::vector<CUnit*> m_Armies;
    std::vector<CUnit*> m_Fleets;
    std::vector<CUnit*> m_AirUnits;
    CProvince* m_Target;
    CProvince* m_Port = nullptr;
    COrvAI* m_AI;
    int m_GatheringProvince = 0;
    // (army identity, port it was sent to).
    std::vector<std::pair<CID, int>> m_AssignedPorts;
    CInvasionLandings m_DefaultLandings;
    CInvasionLandings* m_Landings = &m_DefaultLandings;
};
