#pragma once
// A headquarters' agent that wants the sub-units a test gives it, where no
// AI of this machine holds wants for the unit. The test takes it off the
// unit again before the world goes.

#include "ai/ai_agent.h"

#include <utility>
#include <vector>

class CWantingAgent : public CAIAgent
{
public:
    CWantingAgent(const CCountryTag& country, std::vector<int> wanted) : CAIAgent(country), m_Wanted(std::move(wanted))
    {
    }
    const std::vector<int>* GetWantedSubUnits() const override { return &m_Wanted; }

    std::vector<int> m_Wanted;
};
