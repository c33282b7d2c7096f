// Goods pools.

#include "institutions/goods_pool.h"

#include "maths/state_hash.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <limits>

namespace
{
// The save keys in the order of their token ids, which is the written order.
constexpr int WRITE_ORDER[GOODS_TRADED_COUNT] = {
    GOODS_SUPPLIES, GOODS_MONEY, GOODS_OIL, GOODS_FUEL, GOODS_METAL, GOODS_ENERGY, GOODS_RAREMAT,
};

// Multiplies in 64 bits, so the product cannot overflow before it is limited to the 32-bit range.
// Raw 2500 times raw 300 gives 750, that is 2.500 x 0.300 = 0.750; smaller fractions are cut
// towards zero.
CFixedPoint SaturatedProduct(CFixedPoint amount, CFixedPoint share)
{
    const std::int64_t raw = static_cast<std::int64_t>(amount.GetRaw()) * share.GetRaw() / CFixedPoint::ONE;
    if (raw > std::numeric_limits<std::int32_t>::max())
        return CFixedPoint::FromRaw(std::numeric_limits<std::int32_t>::max());
    if (raw < std::numeric_limits<std::int32_t>::min())
        return CFixedPoint::FromRaw(std::numeric_limits<std::int32_t>::min());
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(raw));
}
} // namespace

CGoodsPool::CGoodsPool() = default;

CGoodsPool::CGoodsPool(CGoodsPool& source, CFixedPoint share)
{
    for (const int category : {GOODS_MONEY, GOODS_OIL, GOODS_METAL, GOODS_ENERGY, GOODS_RAREMAT})
    {
        // The same rounded amount is added here and taken from the source, so rounding loses
        // nothing: half of 0.005 moves 0.002 and leaves 0.003. The share is not checked, and one
        // above 1 drives a positive stock below zero.
        const CFixedPoint moved = SaturatedProduct(source.m_Amounts[category], share);
        m_Amounts[category] = moved;
        source.m_Amounts[category] -= moved;
    }
}

void CGoodsPool::WriteMembers(CWriter& writer) const
{
    for (const int category : WRITE_ORDER)
        if (m_Amounts[category] != CFixedPoint())
            writer.WriteFixedPoint(m_Amounts[category], GetGoodsSaveToken(category));
}

// Only the amount whose key appears is set. Since zero amounts are not written, a pool that is
// read again needs Clear first, or old amounts remain.
bool CGoodsPool::ReadMember(CReader& reader, int token)
{
    for (int category = 0; category < GOODS_TRADED_COUNT; ++category)
        if (GetGoodsSaveToken(category) == token)
        {
            reader.ReadFixedPoint(m_Amounts[category]);
            return true;
        }
    reader.SkipValue();
    return true;
}

void CGoodsPool::Clear()
{
    m_Amounts.fill(CFixedPoint());
}

void CGoodsPool::Clamp(CFixedPoint maximum)
{
    // With a negative maximum the second test has the last word, and every amount ends at that
    // maximum.
    for (CFixedPoint& amount : m_Amounts)
    {
        if (amount < CFixedPoint())
            amount = CFixedPoint();
        if (amount > maximum)
            amount = maximum;
    }
}

bool CGoodsPool::HasRawMaterials() const
{
    // A negative amount counts as well, because the test is for any value other than 0.
    for (const int category : {GOODS_OIL, GOODS_METAL, GOODS_ENERGY, GOODS_RAREMAT})
        if (m_Amounts[category] != CFixedPoint())
            return true;
    return false;
}

void CGoodsPool::Hash(CStateHash& hash) const
{
    hash.AddFixedValues(m_Amounts);
}
