/*
 * Checks the pool of goods amounts: carving a share out of another pool, writing and reading it,
 * clamping it, and finding goods by name. Amounts are fixed-point values in thousandths, addressed
 * by a goods index. The pools stand alone, so apart from the texts no test needs loaded
 * definitions.
 */
#include "institutions/goods_pool.h"

#include "institutions_fixture.h"
#include "support/fixed_raw.h"

namespace
{
using GoodsPoolTest = CInstitutionsTest;

} // namespace

TEST_F(GoodsPoolTest, SplitMovesTheRawGoodsAndMoney)
{
    CGoodsPool source;
    source.Set(GOODS_MONEY, Fixed(100000));
    source.Set(GOODS_SUPPLIES, Fixed(8000));
    source.Set(GOODS_METAL, Fixed(10));
    // The constructor also takes the share out of the source: at 0.250, 25000 of the 100000 money
    // moves and 75000 stays. Supplies are not split.
    const CGoodsPool carved(source, Fixed(250));
    EXPECT_EQ(carved.Get(GOODS_MONEY), Fixed(25000));
    EXPECT_EQ(source.Get(GOODS_MONEY), Fixed(75000));
    EXPECT_EQ(carved.Get(GOODS_METAL), Fixed(2));  // 2.5 thousandths truncated
    EXPECT_EQ(source.Get(GOODS_METAL), Fixed(8));
    EXPECT_EQ(carved.Get(GOODS_SUPPLIES), Fixed(0));
    EXPECT_EQ(source.Get(GOODS_SUPPLIES), Fixed(8000));

    // A share above one saturates instead of wrapping.
    CGoodsPool rich;
    rich.Set(GOODS_ENERGY, Fixed(2000000000));
    const CGoodsPool doubled(rich, Fixed(3000));
    // Three times 2000000000 exceeds the 32-bit range, so the largest value is stored.
    EXPECT_EQ(doubled.Get(GOODS_ENERGY), Fixed(2147483647));
}

TEST_F(GoodsPoolTest, WritesOnlyWhatItHoldsAndReadsBack)
{
    CGoodsPool fuel;
    fuel.Set(GOODS_FUEL, Fixed(1500));
    EXPECT_EQ(Write(fuel, CStream::TYPE_TEXT), "fuel=1.500\n");
    CGoodsPool full;
    for (int goods = 0; goods < GOODS_TRADED_COUNT; ++goods)
        full.Set(goods, Fixed(1000 * (goods + 1)));
    // Each amount is its index plus one, so money=3.000 shows that money has index 2. Lines follow
    // index order.
    EXPECT_EQ(Write(full, CStream::TYPE_TEXT).substr(0, 34), "supplies=1.000\nmoney=3.000\ncrude_o");
    ExpectObjectRoundTrip(full, [] { return std::make_unique<CGoodsPool>(); });
    ExpectObjectRoundTrip(fuel, [] { return std::make_unique<CGoodsPool>(); });

    // An unknown key, a block under it included, is passed over silently.
    CGoodsPool read;
    Read(read, "money = 12.5 infra = { 1 2 } supplies = 3", CStream::TYPE_TEXT);
    EXPECT_EQ(read.Get(GOODS_MONEY), Fixed(12500));
    EXPECT_EQ(read.Get(GOODS_SUPPLIES), Fixed(3000));
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(GoodsPoolTest, ClampAndRawMaterials)
{
    CGoodsPool pool;
    pool.Set(GOODS_FUEL, Fixed(-3000));
    pool.Set(GOODS_MONEY, Fixed(70000));
    // Neither money nor a negative amount of fuel counts as raw material.
    EXPECT_FALSE(pool.HasRawMaterials());
    // Limits each amount to the range from 0 to the given maximum.
    pool.Clamp(Fixed(50000));
    EXPECT_EQ(pool.Get(GOODS_FUEL), Fixed(0));
    EXPECT_EQ(pool.Get(GOODS_MONEY), Fixed(50000));
    pool.Set(GOODS_RAREMAT, Fixed(1));
    EXPECT_TRUE(pool.HasRawMaterials());
    // An index outside the stored goods reads as zero.
    EXPECT_EQ(pool.Get(GOODS_KEY_COUNT), Fixed(0));
}

TEST_F(GoodsPoolTest, NamesOfTheGoods)
{
    SetTexts({{"CRUDE_OIL_IRO", "Crude Oil"}});
    EXPECT_EQ(GetGoodsName(GOODS_OIL), "Crude Oil");
    EXPECT_EQ(GetGoodsName(GOODS_IC), "IC_IRO");
    EXPECT_EQ(GetGoodsName(9), "");
    // Names that are not recognised fall back to supplies, and crude_oil is among them.
    const struct { const char* text; int category; } cases[] = {
        {"oil", GOODS_OIL}, {"crude_oil", GOODS_SUPPLIES}, {"infra", GOODS_SUPPLIES}, {"raremat", GOODS_RAREMAT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetGoodsCategoryByName(c.text), c.category) << c.text;
}
