#pragma once
// Chance decisions of a script: "random" runs its children with a chance in
// percent, "random_list" runs one of its weighted blocks. Both draw from the
// scope's own generator, so every machine draws alike, and pass option 0 to
// what they run.

#include "script/effect_values.h"

#include <cstdint>
#include <vector>

// The chance, in percent times 1000, is the value of the int base.
class CRandomEffect : public CIntEffect
{
public:
    // "chance" sets the chance; every other key is a child effect.
    bool ReadMember(CReader& reader, int keyToken) override;
    // One draw, also without children; the children run when the draw mod
    // 100 is below the whole chance.
    void Execute(CEventScope& scope, int option) const override;
    // "RANDOM_EFFECT" with the chance, then the children's texts, in
    // parentheses when there are more than one. Draws nothing.
    std::string GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                   int counter) const override;
};

class CRandomListEffect : public CEffect
{
public:
    // A number key starts an entry: the weight and its block of effects.
    bool ReadMember(CReader& reader, int keyToken) override;
    // Nothing, and no draw, for a total weight of 0 or less. The draw mod
    // the total picks the entry: each entry's weight is subtracted in turn
    // until the remainder is 0 or less.
    void Execute(CEventScope& scope, int option) const override;
    std::string GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                   int counter) const override;
    // "RANDOM_LIST_EFFECT" with the number of entries, then each entry's
    // chance in whole percent and its text ("NO_EFFECT" for none). Draws nothing.
    std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const override;

    std::int64_t GetTotalWeight() const { return m_TotalWeight; }
    const std::vector<std::int32_t>& GetWeights() const { return m_Weights; }

private:
    // Summed in 64 bits: the weights of a file may add up beyond 32.
    std::int64_t m_TotalWeight = 0;
    std::vector<std::int32_t> m_Weights;
};
