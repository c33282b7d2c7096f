#pragma once
// Four commands of who commands what: a unit with everything under it lent to
// another country as an expeditionary force (or given back), provinces moved
// into a theatre, one of a country's ten selection groups stored, and an
// army's AI target and staging provinces.

#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/keywords.h"
#include "persistence/ref.h"

#include <vector>

class CCountry;
class CUnit;

// The unit and its tree leave their owner for the target, keeping their
// shape. Going abroad, each unit remembers the country that first lent it
// and is listed there; sent to that country it comes home and leaves the list.
// False, nothing changed, when the owner's list does not hold the unit.
bool SendUnitTreeAsExpedition(CUnit& unit, CCountry& target);

class CSendExpeditionCommand : public TCommand<CSendExpeditionCommand, TOKEN_send_expedition_command, false>
{
public:
    CSendExpeditionCommand() = default;
    CSendExpeditionCommand(CUnit& unit, const CCountryTag& target);

    const CID& GetUnitId() const { return m_Unit.GetId(); }
    const CCountryTag& GetTarget() const { return m_Target; }
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

private:
    mutable CRef<CUnit> m_Unit;
    CCountryTag m_Target;
};

// The provinces, in order, leave their theatres for this one.
class CUpdateTheatreCommand : public TCommand<CUpdateTheatreCommand, TOKEN_update_theatre_command, false>
{
public:
    CUpdateTheatreCommand() = default;
    CUpdateTheatreCommand(const CID& theatre, const std::vector<int>& area);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

private:
    CID m_Theatre;
    std::vector<int> m_Area;
};

// The group of the country becomes the identities given; they need not name
// units that exist.
class CSelectionGroupCommand : public TCommand<CSelectionGroupCommand, TOKEN_selection_group_command, false>
{
public:
    CSelectionGroupCommand() = default;
    CSelectionGroupCommand(const CCountryTag& tag, const std::vector<CID>& group, int index);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Execute() override;

private:
    CCountryTag m_Tag;
    std::vector<CID> m_Group;
    int m_Index = 0;
};

// An army's AI target and staging provinces; fleets and air units keep theirs.
class CSetAIParamCommand : public TCommand<CSetAIParamCommand, TOKEN_set_ai_param_command, false>
{
public:
    CSetAIParamCommand() = default;
    CSetAIParamCommand(CUnit& unit, int target, int stagingProvince);
    const CID& GetUnitId() const { return m_Unit.GetId(); }
    int GetTarget() const { return m_Target; }
    int GetStagingProvince() const { return m_StagingProvince; }

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    bool MayBePreparedOffThread() const override { return true; }
    void Execute() override;

private:
    mutable CRef<CUnit> m_Unit;
    int m_Target = 0;
    int m_StagingProvince = 0;
};
