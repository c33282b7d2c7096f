// Small records of the country: the names of the decisions it took and the
// day it last gave in to the rebels.

#include "country/country.h"

#include "gamestate/current_game_state.h"

#include <algorithm>

bool CCountry::HasDecision(std::string_view name) const
{
    return std::find(m_Decisions.begin(), m_Decisions.end(), name) != m_Decisions.end();
}

void CCountry::AddDecision(const std::string& name)
{
    if (!HasDecision(name))
        m_Decisions.push_back(name);
}

void CCountry::RemoveDecision(std::string_view name)
{
    const auto found = std::find(m_Decisions.begin(), m_Decisions.end(), name);
    if (found != m_Decisions.end())
        m_Decisions.erase(found);
}

void CCountry::StampRebelAcceptance()
{
    m_LastRebelAcceptance = CCurrentGameState::Get().GetDate();
}
