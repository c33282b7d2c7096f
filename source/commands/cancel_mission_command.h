#pragma once
// Cancels a country's active mission. No code makes it with data; it arrives
// only through the registry.

#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/keywords.h"

class CCancelMissionCommand : public TCommand<CCancelMissionCommand, TOKEN_cancel_mission_command, false>
{
public:
    CCancelMissionCommand() = default;
    explicit CCancelMissionCommand(const CCountryTag& country);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // The country's active mission must be a real one. Countries carry no
    // missions yet, so no mission can be cancelled.
    bool IsValid() const override;
    void Execute() override;

private:
    CCountryTag m_Country;
};
