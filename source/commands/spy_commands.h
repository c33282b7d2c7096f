#pragma once
// The commands that steer a country's spies in another country: how much of
// the spy effort goes there, and the weight of each of the nine missions.

#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/keywords.h"

#include <cstdint>

class CSpyPresence;

class CChangeSpyPriority : public TCommand<CChangeSpyPriority, TOKEN_spy_priority, false>
{
public:
    CChangeSpyPriority() = default;
    CChangeSpyPriority(const CCountryTag& actor, const CCountryTag& target, std::int32_t priority);

    // The base keys, then priority, actor = "TAG" and target = "TAG".
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Sent for the actor, a target with a presence record, a priority from
    // 0 to the highest.
    bool IsValid() const override;
    bool MayBePreparedOffThread() const override { return true; }
    int GetControllingCountry() const override { return m_Actor.GetIndex(); }
    void Execute() override;

private:
    CCountryTag m_Actor;
    CCountryTag m_Target;
    std::int32_t m_Priority = 0;
};

class CChangeSpyMission : public TCommand<CChangeSpyMission, TOKEN_spy_mission, false>
{
public:
    CChangeSpyMission() = default;
    CChangeSpyMission(const CCountryTag& actor, const CCountryTag& target, std::int32_t mission,
                      std::int32_t value);

    // The base keys, then id = mission, priority = value, actor and target.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Sent for the actor, a target with a presence record, a mission of 0 or
    // more and a weight of 0 or more. A mission past the nine only stamps
    // the date.
    bool IsValid() const override;
    bool MayBePreparedOffThread() const override { return true; }
    int GetControllingCountry() const override { return m_Actor.GetIndex(); }
    void Execute() override;

private:
    CCountryTag m_Actor;
    CCountryTag m_Target;
    std::int32_t m_Mission = 0;
    std::int32_t m_Value = 0;
};

// The actor's presence record in the target while the sender acts for the
// actor; null otherwise.
CSpyPresence* FindCommandSpyPresence(const CCommand& command, const CCountryTag& actor, const CCountryTag& target);
