#pragma once
// The defenders of a province as a military agent's land attack estimate
// weighs them (CAIUnit::EstimateCombatRatio): the units, their totals kept
// while the attack comes from the same number of directions, the estimates
// of the defenders' own attacks elsewhere, which the sets of one planning
// run share so that each is worked out once, and what each attacker and
// defender brings to the fight whatever the attack's size.

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class CProvince;
class CUnit;

class CLandDefenders
{
public:
    // The defenders' sums for the estimate: soft and hard attack weighted
    // by each defender's value, mean softness (a fraction) and mean
    // defensiveness (whole points).
    struct STotals
    {
        double m_SoftAttack = 0.0;
        double m_HardAttack = 0.0;
        double m_Softness = 0.0;
        double m_Defensiveness = 0.0;
    };
    // An attacker's part that the attack's size leaves alone: the sum of its
    // modifiers but stacking, its engagement factor, strength times
    // organisation, its raised soft and hard attack, softness, toughness.
    struct SAttacker
    {
        double m_Modifiers = 0.0;
        double m_Engagement = 1.0;
        double m_Condition = 0.0;
        double m_SoftAttack = 0.0;
        double m_HardAttack = 0.0;
        double m_Softness = 0.0;
        double m_Toughness = 0.0;
    };
    // A defender's part that the attack's size leaves alone: the sum of its
    // modifiers but stacking and envelopment (thousandths), what its own
    // attack elsewhere adds, strength times organisation, its raised soft and
    // hard attack, softness, defensiveness.
    struct SDefender
    {
        std::int64_t m_Modifiers = 0;
        double m_OwnAttack = 0.0;
        double m_Condition = 0.0;
        double m_SoftAttack = 0.0;
        double m_HardAttack = 0.0;
        double m_Softness = 0.0;
        double m_Defensiveness = 0.0;
    };
    // The value an attack of the defender elsewhere adds to its defence,
    // by defender; looked up, never walked.
    using COwnAttacks = std::unordered_map<const CUnit*, double>;

    // Without a shared table the set keeps its own. A nested set weighs no
    // attacks of its defenders elsewhere.
    CLandDefenders(const CProvince& province, std::vector<CUnit*> units, COwnAttacks* shared = nullptr,
                   bool nested = false)
        : m_Province(&province), m_Units(std::move(units)), m_Shared(shared), m_Nested(nested)
    {
    }

    const CProvince& GetProvince() const { return *m_Province; }
    const std::vector<CUnit*>& GetUnits() const { return m_Units; }
    bool IsNested() const { return m_Nested; }

    const STotals* FindTotals(int directions) const { return m_Directions == directions ? &m_Totals : nullptr; }
    void KeepTotals(int directions, const STotals& totals)
    {
        m_Directions = directions;
        m_Totals = totals;
    }
    COwnAttacks& GetOwnAttacks() { return m_Shared != nullptr ? *m_Shared : m_OwnAttacks; }
    const SAttacker* FindAttacker(const CUnit& unit) const
    {
        const auto found = m_Attackers.find(&unit);
        return found != m_Attackers.end() ? &found->second : nullptr;
    }
    const SAttacker& KeepAttacker(const CUnit& unit, const SAttacker& attacker)
    {
        return m_Attackers.insert_or_assign(&unit, attacker).first->second;
    }
    const SDefender* FindDefender(const CUnit& unit) const
    {
        const auto found = m_Defenders.find(&unit);
        return found != m_Defenders.end() ? &found->second : nullptr;
    }
    const SDefender& KeepDefender(const CUnit& unit, const SDefender& defender)
    {
        return m_Defenders.insert_or_assign(&unit, defender).first->second;
    }

private:
    const CProvince* m_Province;
    std::vector<CUnit*> m_Units;
    COwnAttacks* m_Shared;
    COwnAttacks m_OwnAttacks;
    std::unordered_map<const CUnit*, SAttacker> m_Attackers;
    std::unordered_map<const CUnit*, SDefender> m_Defenders;
    bool m_Nested;
    int m_Directions = -1;
    STotals m_Totals;
};
