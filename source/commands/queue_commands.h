#pragma once
// The commands on a country's production queue and on its finished items:
// cancelling a construction, moving it in the queue, and placing an item
// that waits for deployment. Each acts only on what the command's country
// lists, for a sender who acts for that country.

#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/keywords.h"

#include <cstdint>

class CConstruction;
class CCountry;
class CDeployment;

class CCancelUnitConstructionCommand
    : public TCommand<CCancelUnitConstructionCommand, TOKEN_cancel_unit, false>
{
public:
    CCancelUnitConstructionCommand() = default;
    CCancelUnitConstructionCommand(const CCountryTag& country, const CID& construction);

    // The base members, then country and buildunit.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    int GetControllingCountry() const override { return m_Country.GetIndex(); }
    // A unit construction gives back the manpower of the units still to
    // come; the construction leaves the queue and is deleted.
    void Execute() override;

    const CCountryTag& GetCountry() const { return m_Country; }
    const CID& GetConstruction() const { return m_Construction; }

private:
    CCountryTag m_Country;
    CID m_Construction;
};

class CChangePriorityCommand : public TCommand<CChangePriorityCommand, TOKEN_priority, false>
{
public:
    CChangePriorityCommand() = default;
    CChangePriorityCommand(const CCountryTag& country, const CID& construction, std::int32_t direction);

    // The base members, then country, buildunit and direction.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    int GetControllingCountry() const override { return m_Country.GetIndex(); }
    // Below -1 to the head, -1 one up, 1 one down, above 1 to the tail.
    void Execute() override;

    std::int32_t GetDirection() const { return m_Direction; }

private:
    CCountryTag m_Country;
    CID m_Construction;
    std::int32_t m_Direction = 0;
};

class CDeployUnitCommand : public TCommand<CDeployUnitCommand, TOKEN_deploy_unit, false>
{
public:
    CDeployUnitCommand() = default;
    CDeployUnitCommand(std::int32_t location, const CCountryTag& country, const CID& deployment, const CID& target);

    const CID& GetDeployment() const { return m_Deployment; }
    const CID& GetTarget() const { return m_Target; }
    std::int32_t GetLocation() const { return m_Location; }

    // The base members, then country, id, target and location.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // The record waits in the country's list; with a target, the target is
    // one of the country's units, else the record may stand at the location.
    bool IsValid() const override;
    // Into the target unit (a unit record only), or placed at the location;
    // the record then leaves the list and is deleted.
    void Execute() override;

private:
    CCountryTag m_Country;
    CID m_Deployment;
    CID m_Target;
    std::int32_t m_Location = 0;
};

// The construction of the identity when the country's queue lists it; null
// otherwise.
CConstruction* FindQueuedConstruction(const CCountry& country, const CID& id);
// The same for the records awaiting deployment.
CDeployment* FindWaitingDeployment(const CCountry& country, const CID& id);
