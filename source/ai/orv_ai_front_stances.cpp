// The stance of each front agent's plan from the balance on its front: its
// share of the enemy power all fronts face, its own power against the
// enemy's, and the strength of the friends around the enemies against
// theirs. An agent's front flag is its faces-hostile flag, its force factor
// its strength ratio.
//
// The plan's powers are in thousandths and are compared as whole points: a
// power below one point counts as none, so an enemy of 500 gives the same
// ratio of 10 as no enemy at all, and a front with no enemy strength around
// counts as well supported.

#include "ai/orv_ai.h"

#include "ai/ai_unit.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "map/area_border.h"
#include "orders/unit_plan.h"
#include "unitcommands/plan_commands.h"
#include "units/theatre.h"
#include "units/unit.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace front_stances
{
constexpr float NO_BEST_FRONT = 10000000.0F;
constexpr float UNOPPOSED_RATIO = 10.0F;
constexpr int SUPPORT_STANCE_FRONT = 2;
constexpr float DEFEND_BELOW = 0.99F;
constexpr float ATTACK_BELOW = 1.98F;
constexpr float WEAK_FRIENDS_BELOW = 0.9F;
constexpr std::int64_t RAW_PER_POINT = 1000;

std::int64_t WholePoints(CFixedPoint value)
{
    return value.GetRaw() / RAW_PER_POINT;
}

float WholeStrength(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr ? static_cast<float>(WholePoints(country->GetStrengthRatingTotal())) : 0.0F;
}

bool Contains(const std::vector<CCountryTag>& tags, const CCountryTag& tag)
{
    for (const CCountryTag& listed : tags)
        if (listed.GetIndex() == tag.GetIndex())
            return true;
    return false;
}

// The working data of the first pass.
struct SFrontBalance
{
    std::vector<CCountryTag> m_Hostile;
    float m_Total = 0.0F;
    const CAIUnit* m_Best = nullptr;
};

std::vector<CAIUnit*> UnitAgents(const CList<CAIAgent*>& agents)
{
    std::vector<CAIUnit*> list;
    for (const CList<CAIAgent*>::CNode* node = agents.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && node->GetValue() != nullptr && node->GetValue()->IsUnitAgent())
            list.push_back(static_cast<CAIUnit*>(node->GetValue()));
    return list;
}

// The enemy power on the agent's fronts; the countries across them join the
// hostile list.
float MeasureFront(const CAIUnit& agent, const CCountry& country, SFrontBalance& balance)
{
    const CTheatre* theatre = CAIUnit::GetTheatre(agent);
    if (theatre == nullptr)
        return 0.0F;
    const float theirs = static_cast<float>(WholePoints(agent.GetUnit()->GetPlan().GetTheirPower()));
    std::vector<CCountryTag> faced;
    float value = 0.0F;
    for (const std::unique_ptr<CAreaBorder>& border : theatre->GetFronts())
    {
        const CCountryTag& neighbour = border->GetLocalEnemy();
        if (!border->IsFront() || !neighbour.IsValid() || Contains(faced, neighbour))
            continue;
        faced.push_back(neighbour);
        if (!Contains(balance.m_Hostile, neighbour))
            balance.m_Hostile.push_back(neighbour);
        const bool rebels = neighbour.IsRebel() || country.GetTag().IsRebel();
        const CDiplomacyStatus* status = country.GetRelation(neighbour.GetIndex());
        const bool atWar = neighbour != country.GetTag() && status != nullptr && status->HasWar();
        if (atWar || rebels)
            value += theirs;
    }
    return value;
}

// Friendly strength around the hostile countries over theirs.
float GetSupportRatio(const CCountry& country, const std::vector<CCountryTag>& hostile)
{
    float enemy = 0.0F;
    float friendly = 0.0F;
    std::vector<CCountryTag> friends;
    for (const CCountryTag& tag : hostile)
    {
        enemy += WholeStrength(tag);
        const CCountry* other = tag.GetCountry();
        if (other == nullptr)
            continue;
        for (const CCountryTag& neighbour : other->GetControllerNeighbours())
            if (!Contains(friends, neighbour) && country.IsFriend(neighbour, true))
            {
                friends.push_back(neighbour);
                friendly += WholeStrength(neighbour);
            }
    }
    return enemy > 0.0F ? friendly / enemy : UNOPPOSED_RATIO;
}

int ChooseStance(const CAIUnit& agent, const SFrontBalance& balance, float support)
{
    const CUnitPlan& plan = agent.GetUnit()->GetPlan();
    const std::int64_t theirs = WholePoints(plan.GetTheirPower());
    float ratio = theirs > 0 ? static_cast<float>(WholePoints(plan.GetOurPower())) / static_cast<float>(theirs)
                             : UNOPPOSED_RATIO;
    if (balance.m_Hostile.size() > 1 && balance.m_Best != nullptr && balance.m_Best != &agent)
        ratio /= 2.0F;
    const float strength = agent.m_StrengthRatio * ratio;
    if (strength < DEFEND_BELOW)
        return STANCE_DEFEND;
    int stance = strength < ATTACK_BELOW ? STANCE_ATTACK : STANCE_BLITZ;
    if (support < WEAK_FRIENDS_BELOW)
        --stance;
    return stance;
}
} // namespace front_stances

using namespace front_stances;

void COrvAI::SetFrontStances(bool forced)
{
    if ((!forced && m_StancesSet) || m_Country == nullptr)
        return;
    const std::vector<CAIUnit*> agents = UnitAgents(m_UnitAgents);
    // An agent still without its unit leaves everything as it was.
    for (const CAIUnit* agent : agents)
        if (agent->GetUnit() == nullptr)
            return;
    SFrontBalance balance;
    float best = NO_BEST_FRONT;
    for (CAIUnit* agent : agents)
    {
        agent->m_FrontValue = 0.0F;
        if (!agent->m_FacesHostile)
            continue;
        agent->m_FrontValue = MeasureFront(*agent, *m_Country, balance);
        balance.m_Total += agent->m_FrontValue;
        if (agent->m_FrontValue < best)
        {
            best = agent->m_FrontValue;
            balance.m_Best = agent;
        }
    }
    const float support = GetSupportRatio(*m_Country, balance.m_Hostile);
    bool allPlanned = true;
    for (CAIUnit* agent : agents)
    {
        CUnit& unit = *agent->GetUnit();
        const CUnitPlan& plan = unit.GetPlan();
        if (plan.GetAirStance() != SUPPORT_STANCE_FRONT || plan.GetNavalStance() != SUPPORT_STANCE_FRONT)
            agent->PostCommand(std::make_unique<CSetPlanAttributesCommand>(
                unit, CSetPlanAttributesCommand::KEEP_STANCE, SUPPORT_STANCE_FRONT, SUPPORT_STANCE_FRONT,
                CFixedPoint(-1), CFixedPoint(-1)));
        const float value = agent->m_FrontValue;
        if (value == balance.m_Total)
            agent->m_FrontValue = 1.0F;
        else
            agent->m_FrontValue = balance.m_Total > 0.0F ? 1.0F - value / balance.m_Total : 0.0F;
        if (plan.GetOpsArea().empty())
        {
            allPlanned = allPlanned && !agent->m_FacesHostile;
            continue;
        }
        const int stance = agent->m_FacesHostile ? ChooseStance(*agent, balance, support) : STANCE_PREPARE;
        if (stance != plan.GetStance())
            agent->SetStance(stance);
    }
    if (allPlanned)
        m_StancesSet = true;
}
