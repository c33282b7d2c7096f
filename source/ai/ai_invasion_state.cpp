// The invasion agent's members as a saved game keeps them.

#include "ai/ai_invasion.h"

#include "ai/ai_agent_state.h"
#include "persistence/keywords.h"

using namespace ai_agent_state;

// Writes the agent's members into the saved record as lists of integers under tokens, and reads
// them back. Both ways the base agent goes first. The sent ports are flattened into one list of
// groups of three: two numbers for the army's identity, then the port.
void CAIInvasion::SaveState(CAIAgentState& state) const
{
    CAIAgent::SaveState(state);
    state.Set(TOKEN_target, {ProvinceValue(m_Target)});
    state.Set(TOKEN_port, {ProvinceValue(m_Port)});
    state.Set(TOKEN_gathering_province, {m_GatheringProvince});
    state.Set(TOKEN_armies, UnitValues(m_Armies));
    state.Set(TOKEN_fleets, UnitValues(m_Fleets));
    state.Set(TOKEN_air_units, UnitValues(m_AirUnits));
    std::vector<int> ports;
    for (const auto& [army, port] : m_AssignedPorts)
    {
        AppendId(ports, army);
        ports.push_back(port);
    }
    state.Set(TOKEN_assigned_ports, ports);
}

void CAIInvasion::RestoreState(const CAIAgentState& state)
{
    CAIAgent::RestoreState(state);
    const std::vector<int>& port = state.Get(TOKEN_port);
    // An empty list leaves the agent without a port, and likewise gathering province 0 below.
    m_Port = !port.empty() ? ProvinceFrom(port[0]) : nullptr;
    const std::vector<int>& gathering = state.Get(TOKEN_gathering_province);
    m_GatheringProvince = !gathering.empty() ? gathering[0] : 0;
    UnitsFrom(state.Get(TOKEN_armies), m_Armies);
    UnitsFrom(state.Get(TOKEN_fleets), m_Fleets);
    UnitsFrom(state.Get(TOKEN_air_units), m_AirUnits);
    m_AssignedPorts.clear();
    const std::vector<int>& ports = state.Get(TOKEN_assigned_ports);
    // Only whole groups are read: seven values give two pairs, and the seventh is ignored.
    for (std::size_t i = 0; i + 3 <= ports.size(); i += 3)
        m_AssignedPorts.emplace_back(IdAt(ports, i), ports[i + 2]);
}
