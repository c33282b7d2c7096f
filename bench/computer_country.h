#pragma once
// A country of the started world run by its computer opponent, as the
// military AI's benchmarks set it up: the opponent in control, the outbox
// its calls post into and the random stream they draw from; and the land
// around a country that those benchmarks go to war with.

#include "ai/ai_script_context.h"
#include "ai/ai_strategy.h"
#include "ai/ai_unit.h"
#include "ai/ai_unit_ground.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "net/command.h"
#include "started_world.h"
#include "units/owned_units.h"
#include "units/theatre.h"

#include <algorithm>
#include <memory>
#include <vector>

struct SComputerCountry
{
    CCountry* m_Country = nullptr;
    std::unique_ptr<COrvAI> m_AI;
    CPassOutbox m_Outbox;
    CMersenneTwister m_Random;

    // The country's opponent takes control, its outbox empty.
    void TakeControl(CCountry& country)
    {
        m_Country = &country;
        m_AI = std::make_unique<COrvAI>(country.GetTag(), country.GetTag().GetIndex());
        m_AI->SetInControl(true);
        m_Outbox.Reset(1);
    }

    // What the calls posted runs as the host runs it; the outbox empties.
    void ExecutePosted()
    {
        CCommandList posted;
        m_Outbox.Flush(posted);
        m_Outbox.Reset(1);
        for (const auto& command : posted)
        {
            command->SetSender(CCommand::HOST_MACHINE_ID);
            if (command->IsValid())
                command->Execute();
        }
    }

    // The country's units join their theatres' headquarters, as the first
    // hour of play has them do. Inside a call of the country's.
    void AttachUnitsToHeadquarters()
    {
        m_AI->AttachUnitsToHeadquarters(false);
        ExecutePosted();
    }

    // An agent on every theatre headquarters, in the strategy's order.
    std::vector<CAIUnit*> CreateTheatreAgents()
    {
        std::vector<CAIUnit*> agents;
        for (const auto& theatre : m_Country->GetAIStrategy().GetTheatres())
            if (CUnit* headquarters = theatre->GetUnit())
                agents.push_back(CAIUnit::Create(*m_AI, *headquarters));
        m_Outbox.Reset(1);
        return agents;
    }
};

inline bool IsLandProvince(const CProvince* province)
{
    return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
}

// The land provinces the country controls, in province order.
inline std::vector<CProvince*> ControlledLand(const CCountry& country)
{
    std::vector<CProvince*> provinces;
    for (const CList<CProvince*>::CNode* node = country.GetControlledProvinces().GetHead(); node != nullptr;
         node = node->GetNext())
        if (!node->IsRemoved() && IsLandProvince(node->GetValue()))
            provinces.push_back(node->GetValue());
    return provinces;
}

// The other countries that control land next to the country's, once each.
inline std::vector<CCountry*> LandNeighbours(const CCountry& country)
{
    std::vector<CCountry*> neighbours;
    for (const CProvince* province : ControlledLand(country))
        ForEachAILandNeighbour(*province, [&](CProvince& next, int) {
            CCountry* other = next.GetController().GetCountry();
            if (other != nullptr && other != &country && !other->GetTag().IsRebel() &&
                std::find(neighbours.begin(), neighbours.end(), other) == neighbours.end())
                neighbours.push_back(other);
        });
    return neighbours;
}

// The holder across the country's first border of an owned province.
inline CCountry* FirstNeighbour(const CCountry& country)
{
    for (const CList<CProvince*>::CNode* node = country.GetOwnedProvinces().GetHead(); node != nullptr;
         node = node->GetNext())
        for (const SAdjacency& record : node->GetValue()->GetTemplate()->GetAdjacencies())
        {
            const CProvince* neighbour = CCurrentGameState::Get().GetProvince(record.m_Neighbour);
            CCountry* other = neighbour != nullptr ? neighbour->GetController().GetCountry() : nullptr;
            if (other != nullptr && other != &country && !other->GetTag().IsRebel())
                return other;
        }
    return nullptr;
}

// The country with theatres and the most units; the first of equal ones.
inline CCountry* LargestCountryWithTheatres()
{
    CCountry* largest = nullptr;
    for (CCountry* country : StartedCountries())
        if (!country->GetTag().IsRebel() && !country->GetAIStrategy().GetTheatres().empty() &&
            (largest == nullptr || country->GetUnits().GetCount() > largest->GetUnits().GetCount()))
            largest = country;
    return largest;
}

// The largest country with theatres at war with its first neighbour, both
// marked at war; the country's opponent in control, its units under their
// theatre headquarters and an agent on each. False when no country has
// theatres and a neighbour.
inline bool StartTheatreWar(SComputerCountry& computer, CWar& war, std::vector<CAIUnit*>& agents)
{
    CCountry* own = LargestCountryWithTheatres();
    CCountry* enemy = own != nullptr ? FirstNeighbour(*own) : nullptr;
    if (enemy == nullptr)
        return false;
    own->GetRelation(enemy->GetTag().GetIndex())->SetWar(&war);
    enemy->GetRelation(own->GetTag().GetIndex())->SetWar(&war);
    own->SetAtWar(true);
    enemy->SetAtWar(true);
    computer.TakeControl(*own);
    CAIScriptContext context(computer.m_AI.get(), own->GetTag().GetIndex(), &computer.m_Random,
                             CScriptCallContext::MODE_AI, computer.m_Outbox, 0);
    context.Push();
    computer.AttachUnitsToHeadquarters();
    agents = computer.CreateTheatreAgents();
    return true;
}
