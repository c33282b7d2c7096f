#pragma once
// One step of turning a theatre's or a front's force needs into unit
// orders for the player's country: when the air needs outweigh a quarter of
// the land needs the best air type is ordered in batches; otherwise, with
// more than two land sub-units wanted, one division is composed of them
// (refused compositions and small land needs fall back to batches of the
// best land type); then the naval types. The best type of a domain is drawn
// with weight from its need; the draws come from the caller, so that a
// screen can give each step a generator of its own and a test its figures.
//
// The step reads the country only through CForceBuildServices and changes
// nothing but the caller's needs and budget; the orders are what the
// services post.

#include <cstdint>
#include <functional>
#include <vector>

enum class EForceDomain
{
    LAND,
    AIR,
    NAVAL,
};

// A sub-unit type as the step weighs it; its index is its place in the
// needs and in the type database.
struct SForceType
{
    int m_Index = 0;
    EForceDomain m_Domain = EForceDomain::LAND;
    bool m_Buildable = true;
    int m_Priority = 0;
};

// What the step asks of the player's country and hands the orders to.
// Compositions name types by index, one per sub-unit.
class CForceBuildServices
{
public:
    virtual ~CForceBuildServices() = default;
    virtual int CountStillBuildable(int type) const = 0;
    virtual int GetMaxSubUnitsInUnit() const = 0;
    virtual bool CanBuildComposition(const std::vector<int>& composition, int amount) const = 0;
    // In thousandths of men.
    virtual std::int64_t GetCompositionManpowerCost(const std::vector<int>& composition, int amount) const = 0;
    virtual void PostOrder(const std::vector<int>& composition, int amount) = 0;
};

class CForceBuildStep
{
public:
    // A division takes land types of this priority first, the others after.
    static constexpr int MAIN_PRIORITY = 5;

    using TDraw = std::function<std::int32_t()>;
    // Gives each step its own draws.
    using TDrawSource = std::function<TDraw()>;

    CForceBuildStep(const std::vector<SForceType>& types, CForceBuildServices& services, TDrawSource draws);

    // True when something was ordered and another step may follow; false
    // once nothing fits or the budget ran out.
    bool Run(std::vector<int>& needs, std::int64_t& budget);
    // Steps until one returns false; the number of steps that ordered.
    int RunAll(std::vector<int>& needs, std::int64_t& budget);

    // The largest b with b x b <= n; 0 below 1.
    static int IntegerSquareRoot(int n);

private:
    bool Qualifies(const SForceType& type, EForceDomain domain, const std::vector<int>& needs) const;
    // The type index, or -1 when no qualifying type scores above 0.
    int ChooseBest(EForceDomain domain, const std::vector<int>& needs) const;
    bool OrderInBatches(int type, std::vector<int>& needs, std::int64_t& budget);
    std::vector<int> ComposeDivision(std::vector<int>& needs) const;
    void AddToDivision(bool main, std::size_t limit, std::vector<int>& needs, std::vector<int>& composition) const;
    bool OrderNaval(std::vector<int>& needs, std::int64_t& budget);
    std::int64_t SumOf(EForceDomain domain, const std::vector<int>& needs) const;

    const std::vector<SForceType>& m_Types;
    CForceBuildServices& m_Services;
    TDrawSource m_Draws;
    TDraw m_Draw;
};
