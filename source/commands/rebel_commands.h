#pragma once
// The commands of the resistance: partisans raised from an underground, an
// underground spread to a neighbour, a government in exile's full revolt,
// an underground's standing action, a country's rebel acceptance announced,
// and the host's switch that lets every underground raise partisans.

#include "commands/country_command.h"
#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/keywords.h"
#include "script/event_scope.h"

#include <cstdint>

class CCountry;
class CProvince;

// The province of the id while it is in the game; null for 0, a negative id
// or one past the map.
CProvince* FindCommandProvince(std::int32_t id);

// The pattern of the two spawn commands: the base keys, then province = id.
template <class TDerived, int TOKEN>
class TUndergroundProvinceCommand : public TCommand<TDerived, TOKEN, false>
{
public:
    TUndergroundProvinceCommand() = default;
    explicit TUndergroundProvinceCommand(std::int32_t province) : m_Province(province) {}

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    std::int32_t GetProvince() const { return m_Province; }

protected:
    // The province and the country that runs its underground, when the
    // sender controls that country; null otherwise.
    CCountry* FindRunner(CProvince*& province) const;

private:
    std::int32_t m_Province = 0;
};

class CSpawnPartisanCommand : public TUndergroundProvinceCommand<CSpawnPartisanCommand, TOKEN_spawn_partisan>
{
public:
    using TUndergroundProvinceCommand::TUndergroundProvinceCommand;
    // An underground of a country the sender controls, strong enough (or
    // the always-spawn switch on).
    bool IsValid() const override;
    void Execute() override;
};

class CSpawnUndergroundCommand : public TUndergroundProvinceCommand<CSpawnUndergroundCommand, TOKEN_spawn_underground>
{
public:
    using TUndergroundProvinceCommand::TUndergroundProvinceCommand;
    bool IsValid() const override;
    void Execute() override;
};

class CSpawnFullRevoltCommand : public TCountryCommand<CSpawnFullRevoltCommand, TOKEN_spawn_full_revolt, false>
{
public:
    using TCountryCommand::TCountryCommand;
    // A government in exile that the sender controls.
    bool IsValid() const override;
    void Execute() override;
};

class CChangeUndergroundMission : public TCommand<CChangeUndergroundMission, TOKEN_change_underground_action, false>
{
public:
    CChangeUndergroundMission() = default;
    CChangeUndergroundMission(std::int32_t province, std::int32_t action);
    std::int32_t GetProvince() const { return m_Province; }
    std::int32_t GetAction() const { return m_Action; }

    // The base keys, then type = action and target = province.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // An underground whose runner the sender controls; an action of the
    // three there are.
    bool IsValid() const override;
    // The runner of the province's underground; 0 without one.
    int GetControllingCountry() const override;
    void Execute() override;

private:
    std::int32_t m_Province = 0;
    std::int32_t m_Action = 2;
};

class CExecuteRebelAcceptanceCommand
    : public TCommand<CExecuteRebelAcceptanceCommand, TOKEN_execute_rebel_acceptance_command, false>
{
public:
    CExecuteRebelAcceptanceCommand();
    explicit CExecuteRebelAcceptanceCommand(const CEventScope& scope);
    CExecuteRebelAcceptanceCommand(const CExecuteRebelAcceptanceCommand& other);
    CExecuteRebelAcceptanceCommand& operator=(const CExecuteRebelAcceptanceCommand&) = delete;

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // From the host only: a rebel faction registered under the scope's
    // identity and a country.
    bool IsValid() const override;
    // The players hear of it and the country records today as its last
    // rebel acceptance.
    void Execute() override;

private:
    CEventScope m_Scope;
};

// The game-wide switch that lets every underground raise partisans whatever
// its strength; the host's console turns it, and every peer agrees. It
// travels as "alwayspartisants", value = yes/no.
class CSetAlwaysSpawnPartisans : public TCommand<CSetAlwaysSpawnPartisans, TOKEN_alwayspartisants, false>
{
public:
    CSetAlwaysSpawnPartisans() = default;
    explicit CSetAlwaysSpawnPartisans(bool on) : m_On(on) {}
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override { return IsSentByHost(); }
    void Execute() override;

private:
    bool m_On = false;
};
