#pragma once
// One country's view of another: the pair's relation value, the threat the
// other poses, military access, the dates of the last war, diplomat and war
// goal, the occupation policy, the debt, and the links to the relations and
// the war that join the two. A country holds one status per country of the
// database and saves each as a block keyed by the target's tag.

#include "core/list.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/persistent.h"
#include "rules/date.h"

#include <cstdint>

class CAlign;
class CAlliance;
class CCasusBelli;
class CCountry;
class CDependency;
class CEmbargo;
class CGuarantee;
class CInfluence;
class CNap;
class COccupationPolicy;
class CStateHash;
class CTradeRoute;
class CUndeclaredWar;
class CWar;

class CDiplomacyStatus : public CPersistent
{
public:
    static constexpr int MAX_VALUE_RAW = 200000;
    // How long after the last war a truce holds.
    static constexpr int TRUCE_HOURS = 2400;

    explicit CDiplomacyStatus(const CCountryTag& target);
    // A country keeps its statuses side by side, built once; they move only
    // while the array is filled.
    CDiplomacyStatus(CDiplomacyStatus&& other) noexcept = default;
    CDiplomacyStatus(const CDiplomacyStatus&) = delete;
    CDiplomacyStatus& operator=(const CDiplomacyStatus&) = delete;
    ~CDiplomacyStatus() override;

    // The members that differ from a new status, in the saved order.
    void WriteMembers(CWriter& writer) const override;
    // The saved keys; any other key is passed over without a report.
    bool ReadMember(CReader& reader, int token) override;

    // Back to a new status towards the same target: the pair's trade routes
    // end; the relations the other pointers name and the casus belli of the
    // list are neither detached nor deleted here.
    void Clear();
    // Whether the saved block would hold nothing that a new status does not.
    // A status towards a country without provinces is saved only when this
    // is false, so that it survives a save and load.
    bool IsCleared() const;
    // What later hours read of the status, into the game's state hash: the
    // figures, dates, flags and which relations join the pair.
    void Hash(CStateHash& hash) const;

    // Clamped to -200.000 .. 200.000; marks the status changed.
    void SetValue(CFixedPoint value);
    // The relation value was written since the mark was last cleared.
    bool IsChanged() const { return m_Changed; }
    void SetChanged(bool changed) { m_Changed = changed; }
    void SetThreat(CFixedPoint threat) { m_Threat = threat; }
    void SetMilitaryAccess(bool access)
    {
        if (access != m_MilitaryAccess)
            NoteEntryChange();
        m_MilitaryAccess = access;
    }
    void SetFightingTogether(bool together);
    // Stores the war (or none), then ends the pair's influence and trade
    // routes: both when a war begins and when it ends between the two.
    void SetWar(CWar* war);
    void SetLastSendDiplomat(const COrvDate& date) { m_LastSendDiplomat = date; }
    void SetLastWar(const COrvDate& date) { m_LastWar = date; }
    void SetNextWargoalDate(const COrvDate& date) { m_NextWargoalDate = date; }
    // Never null: the null occupation policy when none is given.
    void SetOccupationPolicy(const COccupationPolicy* policy);
    void SetDebt(CFixedPoint debt) { m_Debt = debt; }
    void SetDailyRepay(CFixedPoint repay) { m_DailyRepay = repay; }
    void SetAllowDebts(bool allow) { m_AllowDebts = allow; }

    const CCountryTag& GetTarget() const { return m_Target; }
    CFixedPoint GetValue() const { return m_Value; }
    float GetFloatValue() const { return m_Value.Get(); }
    CFixedPoint GetThreat() const { return m_Threat; }
    const COccupationPolicy& GetOccupationPolicy() const { return *m_OccupationPolicy; }
    CWar* GetWar() const { return m_War; }
    bool HasWar() const { return (m_Links & LINK_WAR) != 0; }
    // Not while at war; otherwise from the last war for 100 days.
    bool HasTruce(const COrvDate& now) const;
    bool HasAlliance() const { return (m_Links & LINK_ALLIANCE) != 0; }
    bool HasMilitaryAccess() const { return m_MilitaryAccess; }
    bool IsFightingWarTogether() const { return m_FightingTogether; }
    bool HasNap() const { return (m_Links & LINK_PACT) != 0; }
    bool IsBeingInfluenced() const { return (m_Links & LINK_INFLUENCE) != 0; }
    bool IsAligning() const { return (m_Links & LINK_ALIGNMENT) != 0; }
    bool HasEmbargo() const { return (m_Links & LINK_EMBARGO) != 0; }
    bool AllowDebts() const { return m_AllowDebts; }
    const COrvDate& GetLastSendDiplomat() const { return m_LastSendDiplomat; }
    const COrvDate& GetLastWar() const { return m_LastWar; }
    const COrvDate& GetNextWargoalDate() const { return m_NextWargoalDate; }
    CFixedPoint GetDebt() const { return m_Debt; }
    CFixedPoint GetStoredDailyRepay() const { return m_DailyRepay; }
    // The debt spread evenly over YEARS_TO_REPAY_DEBT years, computed once
    // while debt is positive and the stored repayment is not.
    CFixedPoint GetDailyRepay();

    // The links that the relations' Attach and Detach set and clear.
    CAlliance* GetAlliance() const { return m_Alliance; }
    void SetAlliance(CAlliance* alliance) { SetLink(m_Alliance, alliance, LINK_ALLIANCE); }
    CDependency* GetDependency() const { return m_Dependency; }
    void SetDependency(CDependency* dependency) { SetLink(m_Dependency, dependency, LINK_DEPENDENCY); }
    CGuarantee* GetGuarantee() const { return m_Guarantee; }
    void SetGuarantee(CGuarantee* guarantee) { SetLink(m_Guarantee, guarantee, LINK_GUARANTEE); }
    CUndeclaredWar* GetUndeclaredWar() const { return m_UndeclaredWar; }
    void SetUndeclaredWar(CUndeclaredWar* war) { SetLink(m_UndeclaredWar, war, LINK_UNDECLARED_WAR); }
    CNap* GetPact() const { return m_Pact; }
    void SetPact(CNap* pact) { SetLink(m_Pact, pact, LINK_PACT); }
    CInfluence* GetInfluence() const { return m_Influence; }
    void SetInfluence(CInfluence* influence) { SetLink(m_Influence, influence, LINK_INFLUENCE); }
    CAlign* GetAlignment() const { return m_Alignment; }
    void SetAlignment(CAlign* alignment) { SetLink(m_Alignment, alignment, LINK_ALIGNMENT); }
    CEmbargo* GetEmbargo() const { return m_Embargo; }
    void SetEmbargo(CEmbargo* embargo) { SetLink(m_Embargo, embargo, LINK_EMBARGO); }
    // The casus belli this country holds against the target, in attach order.
    CList<CCasusBelli*>& GetCasusBelli() { return m_CasusBelli; }
    const CList<CCasusBelli*>& GetCasusBelli() const { return m_CasusBelli; }
    void AddCasusBelli(CCasusBelli* casusBelli) { m_CasusBelli.AddTail(casusBelli); }
    // Only marked while the list is being walked.
    void RemoveCasusBelli(CCasusBelli* casusBelli) { m_CasusBelli.RemoveValue(casusBelli); }
    // Empties the list; the casus belli are neither detached nor deleted.
    void ClearCasusBelli() { m_CasusBelli.RemoveAll(); }
    // The trade routes between the pair, in attach order.
    const CList<CTradeRoute*>& GetTradeRoutes() const { return m_TradeRoutes; }
    void AddTradeRoute(CTradeRoute* route);
    void RemoveTradeRoute(CTradeRoute* route);
    // Counts the routes listed on and taken off every relation of the
    // process: while it stands, every list holds the routes it held.
    static std::uint64_t GetTradeRouteRevision();
    // Counts the changes of what sides two countries take: wars, fighting
    // side by side, overlords and the statuses themselves. While it stands,
    // every answer read from them alone stands.
    static std::uint64_t GetStandingRevision();
    static void NoteStandingChange();
    // The first route of the list with the same countries and all fourteen
    // amounts; null when none.
    CTradeRoute* FindTradeRoute(const CTradeRoute& route) const;

    // This country guarantees the target.
    bool IsGuaranting() const;
    // The target guarantees this country.
    bool IsGuaranteed() const;
    // The target is this country's vassal.
    bool IsOverlord() const;
    // This country is the target's vassal.
    bool IsVassal() const;
    bool HasFriendlyAgreement() const;
    bool HasAnyAgreement() const { return HasFriendlyAgreement() || HasWar(); }
    // At war, or some casus belli type is usable by the actor against the target.
    bool HasHostileAgreement(const CCountryTag& actor, const CCountryTag& target) const;

    // The daily upkeep: ends the lapsed casus belli, influence, alignment,
    // guarantee, pact and alliance of the pair, with their messages.
    void UpdateRelations();

private:
    void ReadValue(CReader& reader);
    static void ReadDate(CReader& reader, COrvDate& date);
    void ReadOccupationPolicy(CReader& reader);
    // Takes each route out of the diplomacy, detaches and deletes it.
    void EndTradeRoutes();

    // Which of the relation links are set, one bit each in the order the
    // hash lists them; the setters keep it beside the pointers so that the
    // hash and the tests of a link read the flags beside the figures.
    enum ELink : std::uint16_t
    {
        LINK_ALLIANCE = 8,
        LINK_DEPENDENCY = 16,
        LINK_GUARANTEE = 32,
        LINK_WAR = 64,
        LINK_UNDECLARED_WAR = 128,
        LINK_PACT = 256,
        LINK_INFLUENCE = 512,
        LINK_ALIGNMENT = 1024,
        LINK_EMBARGO = 2048,
    };
    // Access, wars, alliances and overlords decide where units may go: the
    // paths searched ahead of their commands no longer hold.
    static void NoteEntryChange();
    template <class TRelation>
    void SetLink(TRelation*& link, TRelation* relation, ELink bit)
    {
        if (link != relation && (bit & (LINK_ALLIANCE | LINK_DEPENDENCY | LINK_WAR | LINK_UNDECLARED_WAR)) != 0)
            NoteEntryChange();
        link = relation;
        m_Links = static_cast<std::uint16_t>(relation != nullptr ? m_Links | bit : m_Links & ~bit);
    }
    std::uint16_t LinksFromPointers() const;

    // What the hash reads comes first, packed, so that a country's statuses,
    // which it holds side by side, are hashed from few cache lines each.
    CFixedPoint m_Value;
    CFixedPoint m_Threat;
    CFixedPoint m_Debt;
    CFixedPoint m_DailyRepay;
    COrvDate m_LastSendDiplomat;
    COrvDate m_LastWar;
    COrvDate m_NextWargoalDate;
    // The policy's index, -1 for the null policy.
    int m_OccupationPolicyIndex = -1;
    std::uint16_t m_Links = 0;
    bool m_MilitaryAccess = false;
    bool m_FightingTogether = false;
    bool m_AllowDebts = false;
    bool m_Changed = false;
    CList<CCasusBelli*> m_CasusBelli;
    CList<CTradeRoute*> m_TradeRoutes;
    CCountryTag m_Target;
    const COccupationPolicy* m_OccupationPolicy;
    CAlliance* m_Alliance = nullptr;
    CDependency* m_Dependency = nullptr;
    CGuarantee* m_Guarantee = nullptr;
    CWar* m_War = nullptr;
    CUndeclaredWar* m_UndeclaredWar = nullptr;
    CNap* m_Pact = nullptr;
    CInfluence* m_Influence = nullptr;
    CAlign* m_Alignment = nullptr;
    CEmbargo* m_Embargo = nullptr;
};
