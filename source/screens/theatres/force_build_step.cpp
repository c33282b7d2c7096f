// The build step from force needs.

#include "screens/theatres/force_build_step.h"

#include "commands/unit_construction_commands.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// Turns needs into orders step by step: Run sums the needs by domain, picks a branch, and either
// posts one mixed division or lets ChooseBest name a type for OrderInBatches. The needs and the
// budget belong to the caller and are lowered in place, so each step weighs what the steps before
// it left. Run also renews m_Draw, which ChooseBest depends on, before anything is chosen.
int NeedOf(const std::vector<int>& needs, int type)
{
    return type >= 0 && static_cast<std::size_t>(type) < needs.size() ? needs[static_cast<std::size_t>(type)] : 0;
}
} // namespace

CForceBuildStep::CForceBuildStep(const std::vector<SForceType>& types, CForceBuildServices& services,
                                 TDrawSource draws)
    : m_Types(types), m_Services(services), m_Draws(std::move(draws))
{
}

int CForceBuildStep::IntegerSquareRoot(int n)
{
    if (n < 1)
        return 0;
    // The floating-point root is only an estimate, which the two loops correct: 10 gives 3, as 9
    // fits and 16 does not. The 64-bit type matters near the top of int, where 46341 squared no
    // longer fits in 32 bits.
    std::int64_t root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
    while (root * root > n)
        --root;
    while ((root + 1) * (root + 1) <= n)
        ++root;
    return static_cast<int>(root);
}

bool CForceBuildStep::Qualifies(const SForceType& type, EForceDomain domain, const std::vector<int>& needs) const
{
    // The need is tested first, so the services are asked only about wanted, buildable types of
    // the right domain.
    return NeedOf(needs, type.m_Index) > 0 && type.m_Domain == domain && type.m_Buildable &&
           m_Services.CountStillBuildable(type.m_Index) >= 1;
}

std::int64_t CForceBuildStep::SumOf(EForceDomain domain, const std::vector<int>& needs) const
{
    std::int64_t sum = 0;
    for (const SForceType& type : m_Types)
        if (type.m_Domain == domain)
            sum += std::max(NeedOf(needs, type.m_Index), 0);
    return sum;
}

// Score 5n + r, r the draw's signed remainder by 10n + 1: a draw source
// that gives negative values can leave a qualifying type unchosen.
int CForceBuildStep::ChooseBest(EForceDomain domain, const std::vector<int>& needs) const
{
    int best = -1;
    std::int64_t bestScore = 0;
    for (const SForceType& type : m_Types)
    {
        if (!Qualifies(type, domain, needs))
            continue;
        const std::int64_t need = NeedOf(needs, type.m_Index);
        const std::int64_t draw = m_Draw != nullptr ? m_Draw() : 0;
        // For draws of zero or more, need 1 scores 5 to 15 and need 3 scores 15 to 45, so greater
        // needs usually win. Without a draw the greatest need wins outright.
        const std::int64_t score = 5 * need + draw % (10 * need + 1);
        // Strictly greater, so on a tie the earlier type in m_Types stays.
        if (score > bestScore)
        {
            bestScore = score;
            best = type.m_Index;
        }
    }
    return best;
}

// Batches of the need's square root; a batch lowered to fit the budget
// stays lowered for the rest, and no batch exceeds what one order may carry.
bool CForceBuildStep::OrderInBatches(int type, std::vector<int>& needs, std::int64_t& budget)
{
    const int need = NeedOf(needs, type);
    // A need of 10 has root 3 and gives 3 batches of 3; the last 1 is left for a later step.
    const int root = std::max(IntegerSquareRoot(need), 1);
    const int batches = need / root;
    int size = std::min(root, CConstructUnitCommand::MAX_AMOUNT);
    for (int batch = 0; batch < batches; ++batch)
    {
        while (size > 1 && budget - m_Services.GetCompositionManpowerCost({type}, size) < 0)
            --size;
        budget -= m_Services.GetCompositionManpowerCost({type}, size);
        // Even a single unit was too dear. Nothing is posted for this batch, but earlier batches
        // stand.
        if (budget < 0)
            return false;
        m_Services.PostOrder({type}, size);
        needs[static_cast<std::size_t>(type)] -= size;
    }
    return true;
}

void CForceBuildStep::AddToDivision(bool main, std::size_t limit, std::vector<int>& needs,
                                    std::vector<int>& composition) const
{
    for (const SForceType& type : m_Types)
    {
        if ((type.m_Priority >= MAIN_PRIORITY) != main || !Qualifies(type, EForceDomain::LAND, needs))
            continue;
        int& need = needs[static_cast<std::size_t>(type.m_Index)];
        do
        {
            composition.push_back(type.m_Index);
            --need;
        } while (composition.size() < limit && need > 0);
        if (composition.size() >= limit)
            return;
    }
}

std::vector<int> CForceBuildStep::ComposeDivision(std::vector<int>& needs) const
{
    const std::size_t most = static_cast<std::size_t>(std::max(m_Services.GetMaxSubUnitsInUnit(), 0));
    std::vector<int> composition;
    // The main types leave one place free for the others. With room for 4, a main need of 5 and
    // another need of 2, the division gets three main sub-units and one other.
    AddToDivision(true, most > 0 ? most - 1 : 0, needs, composition);
    AddToDivision(false, most, needs, composition);
    return composition;
}

bool CForceBuildStep::OrderNaval(std::vector<int>& needs, std::int64_t& budget)
{
    if (SumOf(EForceDomain::NAVAL, needs) == 0)
        return false;
    const int naval = ChooseBest(EForceDomain::NAVAL, needs);
    return naval >= 0 && OrderInBatches(naval, needs, budget);
}

bool CForceBuildStep::Run(std::vector<int>& needs, std::int64_t& budget)
{
    m_Draw = m_Draws != nullptr ? m_Draws() : TDraw();
    const std::int64_t air = SumOf(EForceDomain::AIR, needs);
    const std::int64_t land = SumOf(EForceDomain::LAND, needs);
    // Integer division: land 7 gives 1, so air 2 takes this branch and air 1 does not.
    if (air > land / 4)
    {
        const int chosen = ChooseBest(EForceDomain::AIR, needs);
        return chosen >= 0 ? OrderInBatches(chosen, needs, budget) : OrderNaval(needs, budget);
    }
    if (land > 2)
    {
        const std::vector<int> division = ComposeDivision(needs);
        // A refused composition falls through to the batches below.
        if (m_Services.CanBuildComposition(division, 1))
        {
            budget -= m_Services.GetCompositionManpowerCost(division, 1);
            if (budget < 0)
                return false;
            m_Services.PostOrder(division, 1);
            return true;
        }
    }
    if (land > 0)
    {
        const int chosen = ChooseBest(EForceDomain::LAND, needs);
        return chosen >= 0 && OrderInBatches(chosen, needs, budget);
    }
    return OrderNaval(needs, budget);
}

int CForceBuildStep::RunAll(std::vector<int>& needs, std::int64_t& budget)
{
    int steps = 0;
    // The domain sums are taken afresh each time, so the branch can change from step to step.
    while (Run(needs, budget))
        ++steps;
    return steps;
}
