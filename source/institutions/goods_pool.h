#pragma once
// An amount of each of the seven traded goods: the stock of a province, of a
// government in exile, a convoy's cargo, a line of trade bookkeeping.

#include "maths/fixed_point.h"
#include "persistence/persistent.h"
#include "rules/goods_keys.h"

#include <array>

class CStateHash;

class CGoodsPool : public CPersistent
{
public:
    // Every amount 0.
    CGoodsPool();
    // Carves a share out of the source: money, crude oil, metal, energy and
    // rare materials move (amount x share, saturated); supplies and fuel stay.
    CGoodsPool(CGoodsPool& source, CFixedPoint share);

    // One member per amount that is not 0, in the order of the save keys' ids.
    void WriteMembers(CWriter& writer) const override;
    // The seven save keys; any other member is skipped silently, a block whole.
    bool ReadMember(CReader& reader, int token) override;

    // 0 for a category outside the goods.
    CFixedPoint Get(int category) const
    {
        return category >= 0 && category < GOODS_TRADED_COUNT ? m_Amounts[static_cast<std::size_t>(category)]
                                                              : CFixedPoint();
    }
    float GetFloat(int category) const { return Get(category).Get(); }
    void Set(int category, CFixedPoint amount)
    {
        if (category >= 0 && category < GOODS_TRADED_COUNT)
            m_Amounts[static_cast<std::size_t>(category)] = amount;
    }
    // The amount in thousandths, and a change of it that saturates rather
    // than wrapping into the opposite sign.
    std::int64_t GetRaw(int category) const { return Get(category).GetRaw(); }
    void AddRaw(int category, std::int64_t amount) { Set(category, SaturatedRaw(GetRaw(category) + amount)); }
    void Clear();
    // Negative amounts become 0, then amounts above the maximum the maximum.
    void Clamp(CFixedPoint maximum);
    // Crude oil, metal, energy or rare materials is not 0.
    bool HasRawMaterials() const;
    // Every amount, in goods order.
    void Hash(CStateHash& hash) const;

private:
    std::array<CFixedPoint, GOODS_TRADED_COUNT> m_Amounts{};
};
