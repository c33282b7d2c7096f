#pragma once
// The commands that create leaders, put them in command of units, change
// their ranks and take them away again, and the country's switch that lets
// new formations choose their own leaders.

#include "institutions/leader.h"
#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/keywords.h"
#include "persistence/persistent.h"
#include "persistence/ref.h"

class CUnit;

// A generic leader for the country. Only the host sends it: nothing in the
// game makes one, and from a player it would hand out free leaders.
class CCreateLeaderCommand : public TCommand<CCreateLeaderCommand, TOKEN_create_leader, false>
{
public:
    static constexpr const char* GENERIC_NAME = "Mr Generic";

    CCreateLeaderCommand() = default;

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    // The leader takes the next leader number, the template's type and rank.
    void Execute() override;

    const CCountryTag& GetCountry() const { return m_Country; }
    void SetCountry(const CCountryTag& country) { m_Country = country; }
    void SetTemplate(int type, int rank);

    int GetTemplateType() const { return m_Template.m_Type; }
    int GetTemplateRank() const { return m_Template.m_Rank; }

    // The template leader's block: only its type and rank are used, and no
    // identity of it is ever registered.
    struct STemplate : public CPersistent
    {
        void WriteMembers(CWriter& writer) const override;
        bool ReadMember(CReader& reader, int token) override;
        std::int32_t m_Type = CLeader::TYPE_LAND;
        std::int32_t m_Rank = 1;
    };

private:
    CCountryTag m_Country;
    STemplate m_Template;
};

// Puts the leader in command of the unit, or takes its leader away when the
// reference finds none; "value" asks for a leader who commands no unit.
class CAssignLeaderCommand : public TCommand<CAssignLeaderCommand, TOKEN_assign_leader, false>
{
public:
    CAssignLeaderCommand() = default;
    // With swap, the unit's leader takes over the unit the new leader leaves:
    // the two change places, or neither does.
    CAssignLeaderCommand(CUnit& unit, CLeader* leader, bool onlyFree, bool swap = false);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    bool MayBePreparedOffThread() const override { return true; }
    void Execute() override;

private:
    bool IsSwapValid(const CUnit& unit, const CLeader& leader) const;

    mutable CRef<CUnit> m_Unit;
    mutable CRef<CLeader> m_Leader;
    bool m_OnlyFree = true;
    bool m_Swap = false;
};

// rank - level with "upper" (more senior), rank + level otherwise; a land
// leader leaves the unit he commands.
class CPromoteLeaderCommand : public TCommand<CPromoteLeaderCommand, TOKEN_promote_leader, false>
{
public:
    static constexpr int MAX_LEVEL = 3;

    CPromoteLeaderCommand() = default;
    CPromoteLeaderCommand(CLeader& leader, bool upper, int level);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    bool MayBePreparedOffThread() const override { return true; }
    void Execute() override;

private:
    int GetNewRank(const CLeader& leader) const;

    mutable CRef<CLeader> m_Leader;
    bool m_Upper = false;
    std::int32_t m_Level = 1;
};

class CToggleAutoAssignLeadersCommand
    : public TCommand<CToggleAutoAssignLeadersCommand, TOKEN_auto_assign_leaders, false>
{
public:
    CToggleAutoAssignLeadersCommand() = default;
    explicit CToggleAutoAssignLeadersCommand(const CCountryTag& country) : m_Country(country) {}

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

private:
    CCountryTag m_Country;
};

// Every unit of the country but those on expedition loses its leader; the
// leaders stay the country's, free.
class CRemoveAllLeadersCommand : public TCommand<CRemoveAllLeadersCommand, TOKEN_remove_all_leaders, false>
{
public:
    CRemoveAllLeadersCommand() = default;
    explicit CRemoveAllLeadersCommand(const CCountryTag& country) : m_Country(country) {}

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

private:
    CCountryTag m_Country;
};

// The country's switch for new formations choosing the best free leader.
inline constexpr int AUTOMATION_ASSIGN_LEADERS = 3;
