#pragma once
// Standing relations between two countries: alliances, guarantees,
// non-aggression pacts, warnings, vassal bonds, casus belli, influence,
// alignment, embargoes and trade routes (trade_route.h). The game state's diplomacy container owns every
// relation; Attach records it in the two countries' statuses, which every
// test of the pair reads, and Detach undoes that.

#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/persistent.h"
#include "rules/date.h"

#include <string>

class CCasusBelliType;
class CDiplomacyStatus;

class CRelation : public CPersistent
{
public:
    // How long a guarantee and a warning last: 20 years of 365 days.
    static constexpr int GUARANTEE_HOURS = 175200;

    CRelation();
    ~CRelation() override;

    // first, second, end_date (only when set), then cancel or start_date.
    void WriteMembers(CWriter& writer) const override;
    // The base keys; any other key is passed over without a report.
    bool ReadMember(CReader& reader, int token) override;
    // The saved block held a member the kind cannot take; the diplomacy
    // drops such a relation.
    virtual bool IsMalformed() const { return false; }

    // Whether the daily upkeep must end the relation.
    virtual bool IsExpired() const = 0;
    // The keyword that names the kind, and the block key of its saved form.
    virtual int GetType() const = 0;
    virtual void SetFirst(const CCountryTag& tag) { m_First = tag; }
    virtual void SetSecond(const CCountryTag& tag) { m_Second = tag; }
    virtual void Attach() = 0;
    virtual void Detach() = 0;

    const CCountryTag& GetFirst() const { return m_First; }
    const CCountryTag& GetSecond() const { return m_Second; }
    const COrvDate& GetStartDate() const { return m_StartDate; }
    void SetStartDate(const COrvDate& date) { m_StartDate = date; }
    const COrvDate& GetEndDate() const { return m_EndDate; }
    void SetEndDate(const COrvDate& date) { m_EndDate = date; }
    bool IsCancelled() const { return m_Cancel; }
    void SetCancel(bool cancel) { m_Cancel = cancel; }

    // The status of the first towards the second, and the other way round;
    // null when either country is missing.
    CDiplomacyStatus* GetFirstStatus() const;
    CDiplomacyStatus* GetSecondStatus() const;

private:
    CCountryTag m_First;
    CCountryTag m_Second;
    COrvDate m_StartDate;
    COrvDate m_EndDate;
    bool m_Cancel = false;
};

// Ends when both allies have joined the same real faction, unless one is the
// other's vassal.
class CAlliance : public CRelation
{
public:
    bool IsExpired() const override;
    int GetType() const override;
    void Attach() override;
    void Detach() override;
};

class CGuarantee : public CRelation
{
public:
    // The faction flag marks the guarantees made for the guarantor's faction
    // partners; it is not saved.
    explicit CGuarantee(bool faction = false) : m_Faction(faction) {}
    bool IsExpired() const override;
    int GetType() const override;
    void Attach() override;
    void Detach() override;
    bool IsFaction() const { return m_Faction; }

private:
    bool m_Faction;
};

class CNap : public CRelation
{
public:
    CNap();
    bool IsExpired() const override;
    int GetType() const override;
    void Attach() override;
    void Detach() override;
    // balance, our_power and their_power, then the base members.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    // The land forces facing each other on the pair's border, walked through
    // the first's owner-area groups.
    void ComputeForceBalance();
    CFixedPoint GetBalance() const { return m_Balance; }
    int GetOurPower() const { return m_OurPower; }
    int GetTheirPower() const { return m_TheirPower; }
    // Our power over theirs with three decimals; 1000.000 when theirs is none.
    void SetPowers(int ours, int theirs);

private:
    CFixedPoint m_Balance;
    int m_TheirPower = 0;
    int m_OurPower = 0;
};

// Known only to the container: it links into no status.
class CWarning : public CRelation
{
public:
    bool IsExpired() const override;
    int GetType() const override;
    void Attach() override {}
    void Detach() override {}
};

// A bond of dependency; the vassal bond is its one kind.
class CDependency : public CRelation
{
public:
    bool IsExpired() const override { return false; }
    void Attach() override;
    void Detach() override;
};

class CVassal : public CDependency
{
public:
    int GetType() const override;
};

class CCasusBelli : public CRelation
{
public:
    explicit CCasusBelli(int typeIndex = 0) : m_TypeIndex(typeIndex) {}
    bool IsExpired() const override;
    int GetType() const override;
    // Joins the holder's list towards the target unless already expired.
    void Attach() override;
    // Loses the casus belli, telling the holding player.
    void Detach() override;
    // type (by name), then the base members.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    int GetTypeIndex() const { return m_TypeIndex; }
    // The type at the index; the first type for an index outside the database.
    const CCasusBelliType& GetCasusBelliType() const;

private:
    int m_TypeIndex;
};

// An influence of the first on the second, recorded in the second's status.
class CInfluence : public CRelation
{
public:
    bool IsExpired() const override;
    int GetType() const override;
    void Attach() override;
    void Detach() override;
    const std::string& GetFactionName() const { return m_FactionName; }

private:
    // The first's faction when attached; not saved.
    std::string m_FactionName;
};

// An alignment of the first towards the second's faction, recorded in the
// first's status.
class CAlign : public CRelation
{
public:
    bool IsExpired() const override;
    int GetType() const override;
    void Attach() override;
    void Detach() override;
    // When the alignment action may change it again.
    COrvDate GetEndDate() const;
    const std::string& GetFactionName() const { return m_FactionName; }

private:
    // The second's faction when attached; not saved.
    std::string m_FactionName;
};

class CEmbargo : public CRelation
{
public:
    bool IsExpired() const override { return false; }
    int GetType() const override;
    void Attach() override;
    void Detach() override;
};
