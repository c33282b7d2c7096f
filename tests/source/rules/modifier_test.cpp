/*
 * Checks the modifier, a list of fixed-point values with one slot per registered key. Values enter
 * by setting, reading a script block, adding, copying or scaling, and leave as sums, coloured
 * texts, ratings, saved text or binary, and a state hash. Adding also records the address of the
 * added modifier as a source, and the breakdown text walks those sources, so they must still exist
 * when it is built. Slots are counted when a modifier is made; a key registered later needs the
 * modifier to grow. Raw values are thousandths, so 2.5 is 2500.
 */
#include "rules/modifier.h"

#include "modifier_fixture.h"
#include "maths/state_hash.h"
#include "platform/log.h"
#include "rules/map_services.h"
#include "rules/modifier_key.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <cstdint>

namespace
{
class ModifierTest : public CModifierFixture
{
};

// A leaf modifier with a name, as the named definitions are.
class CNamedModifier : public CModifier
{
public:
    explicit CNamedModifier(std::string name) : m_Name(std::move(name)) {}
    // Value and breakdown texts put this name and a colon before the number, which lets the tests
    // tell the lines of different sources apart.
    std::string GetName() const override { return m_Name; }

private:
    std::string m_Name;
};

// Names the one province the test knows.
class CTestMapServices : public CMapServices
{
public:
    CTestMapServices(const CProvince* province, std::string name) : m_Province(province), m_Name(std::move(name)) {}
    std::string GetProvinceName(const CProvince& province) const override
    {
        // Compares addresses and doesn't look into the province, so the test can pass a pointer to
        // something that isn't a real one.
        return &province == m_Province ? m_Name : std::string();
    }

private:
    const CProvince* m_Province;
    std::string m_Name;
};

// Builds a modifier from pairs of index and raw value: {MODIFIER_IC, 1500} is ic = 1.5. If an
// index is listed twice, the later value wins.
CModifier Make(std::initializer_list<std::pair<int, int>> rawValues)
{
    CModifier modifier;
    for (const auto& [index, raw] : rawValues)
        modifier.SetValue(index, CFixedPoint::FromRaw(raw));
    return modifier;
}

// The modifier's own hash, and the hash of all its slots read.
std::uint64_t HashOf(const CModifier& modifier)
{
    CStateHash hash;
    modifier.Hash(hash);
    return hash.Get();
}

std::uint64_t FullHashOf(const CModifier& modifier)
{
    CStateHash hash;
    // Goes through the complete value list and serves as the yardstick: if the modifier's own hash
    // passes over a slot that holds a value, the two results differ.
    hash.AddSparseFixedList(modifier.GetValues());
    return hash.Get();
}

// A colour code is the byte A7 and a letter. Green marks a good value, red a bad one, yellow zero,
// and white ends the coloured part. The hex escape stops before these letters because none is a
// hex digit; a letter from A to F would be taken into the number.
const std::string GREEN = "\xA7G";
const std::string RED = "\xA7R";
const std::string YELLOW = "\xA7Y";
const std::string WHITE = "\xA7W";
} // namespace

TEST_F(ModifierTest, NewModifierHasAZeroSlotPerKey)
{
    const CModifier modifier;
    EXPECT_EQ(modifier.GetSlotCount(), GetModifierKeyCount());
    EXPECT_TRUE(modifier.IsZero());
    EXPECT_EQ(modifier.GetTooltip(), "");
    EXPECT_EQ(modifier.GetIcon(), 0);
    EXPECT_TRUE(modifier.GetSources().empty());
    // Indices from scripts and commands are checked: outside the slots reads 0
    // and writes nothing.
    CModifier other;
    // The key count is the first index past the slots, so it catches a bound that is off by one;
    // the negative values catch a check of the upper end only.
    for (const int index : {-1, GetModifierKeyCount(), INT_MAX, INT_MIN})
    {
        EXPECT_EQ(modifier.GetValue(index), CFixedPoint()) << index;
        EXPECT_FALSE(other.SetValue(index, CFixedPoint(1))) << index;
        EXPECT_EQ(modifier.GetValueText(index, CFixedPoint(1)), "") << index;
        EXPECT_EQ(modifier.GetBreakdownText(index, CFixedPoint(1)), "") << index;
    }
    EXPECT_TRUE(other.IsZero());
}

TEST_F(ModifierTest, ReadsKeysFromABlock)
{
    // A repeated key replaces the earlier value and doesn't add to it: "ic = 2.5 ic = 1" ends at
    // 1000. Keywords match in either case. Text that is no number is an error and stores 0, so the
    // 3 read before "abc" is lost too.
    const struct
    {
        const char* text;
        int index;
        int raw;
        bool clean;  // no reader error
    } cases[] = {
        {"ic = 2.5", MODIFIER_IC, 2500, true},
        {"ic = 2.5 ic = 1", MODIFIER_IC, 1000, true},
        {"IC = 2", MODIFIER_IC, 2000, true},
        {"local_ic = -0.1", MODIFIER_LOCAL_IC, -100, true},
        {"intercept = 0.2", 113, 200, true},
        {"join_air = 1", 138, 1000, true},
        {"ic = 3 ic = abc", MODIFIER_IC, 0, false},
        // A block where a number belongs is reported and skipped whole.
        {"ic = { 5 fort_level = 2 } fort_level = 1", MODIFIER_FORT_LEVEL, 1000, false},
        {"ic = { 5 fort_level = 2 } fort_level = 1", MODIFIER_IC, 0, false},
    };
    for (const auto& c : cases)
    {
        // Each case needs a fresh modifier, because reading keeps the values that the block
        // doesn't mention.
        CModifier modifier;
        EXPECT_EQ(Read(modifier, c.text), c.clean) << c.text;
        EXPECT_EQ(modifier.GetValue(c.index).GetRaw(), c.raw) << c.text;
    }
}

TEST_F(ModifierTest, IconAndUnknownKeys)
{
    // The icon is read leniently: leading digits count, so "12abc" is 12, text without digits is
    // 0, and a number too large stops at INT_MAX, all without an error. Only a block in its place
    // is one, and even then the keys after it are still read.
    const struct
    {
        const char* text;
        int icon;
        int fortLevel;
        bool clean;
    } cases[] = {
        {"icon = 7", 7, 0, true},
        {"icon = 12abc fort_level = 2", 12, 2000, true},
        {"icon = abc", 0, 0, true},
        {"icon = 99999999999", INT_MAX, 0, true},
        {"icon = { 3 } fort_level = 2", 0, 2000, false},
        // Unknown keys, blocks with nested blocks included, are skipped in step.
        {"foo = 3 fort_level = 2", 0, 2000, true},
        {"foo = { fort_level = 5 bar = { fort_level = 6 } icon = 4 } fort_level = 2", 0, 2000, true},
        {"name = { } fort_level = 2 icon = 1", 1, 2000, true},
    };
    for (const auto& c : cases)
    {
        CModifier modifier;
        EXPECT_EQ(Read(modifier, c.text), c.clean) << c.text;
        EXPECT_EQ(modifier.GetIcon(), c.icon) << c.text;
        EXPECT_EQ(modifier.GetValue(MODIFIER_FORT_LEVEL).GetRaw(), c.fortLevel) << c.text;
        // An unknown key must not add a slot, or the indices would no longer match the key table.
        EXPECT_EQ(modifier.GetSlotCount(), GetModifierKeyCount()) << c.text;
    }

    // The cases above have logged unknown keys of their own; without this the exact comparison
    // below would see those lines too.
    m_Log.clear();
    CModifier modifier;
    EXPECT_TRUE(Read(modifier, "ic = 1 foo = { a = 1 } ic = 2"));
    EXPECT_EQ(modifier.GetValue(MODIFIER_IC).GetRaw(), 2000);
    // An unknown key is logged but is no reader error, so Read still succeeds. The key inside the
    // skipped block gets no line of its own.
    EXPECT_EQ(LogLines(LOG_CATEGORY_ERROR), std::vector<std::string>{"unknown modifier 'foo' in file memory.txt\n"});
    EXPECT_TRUE(LogLines(LOG_CATEGORY_VALKENRATH_ERROR).empty());
}

TEST_F(ModifierTest, TooltipAndValueTexts)
{
    CModifier modifier;
    ASSERT_TRUE(Read(modifier, "local_ic = -0.1"));
    EXPECT_EQ(modifier.GetTooltip(), "Local IC: " + RED + "-10.0%" + WHITE);
    // Spells the bytes out once, so that a wrong colour constant can't go unnoticed by standing on
    // both sides.
    EXPECT_EQ(modifier.GetTooltip(), "Local IC: \xA7R-10.0%\xA7W");

    // The second read leaves local_ic in place, so three lines are expected. They don't follow the
    // order of the block: attrition is written last and shown first.
    ASSERT_TRUE(Read(modifier, "ic = 1 attrition = -0.5"));
    EXPECT_EQ(modifier.GetTooltip(), "ATTRITION: " + GREEN + "-0.50" + WHITE + "\nIndustrial Capacity: " + GREEN +
                                         "+1.00" + WHITE + "\nLocal IC: " + RED + "-10.0%" + WHITE);

    // The value is multiplied by the factor, then cut and not rounded: 250 by 0.5 is 125, shown as
    // 12.5%, and 1999 shows as 1.99. Sign and colour come from the product before the cut, so -5
    // gives a red -0.00. The colour also depends on the key: +10.0% is red for incorporate_cost.
    // INT_MIN has no positive counterpart in 32 bits, so its digits can't be had by plain
    // negation.
    const struct
    {
        int index;
        int raw;
        int factor;  // raw thousandths
        std::string text;
    } cases[] = {
        {MODIFIER_LOCAL_IC, 250, 1000, GREEN + "+25.0%" + WHITE},
        {MODIFIER_LOCAL_IC, 250, 500, GREEN + "+12.5%" + WHITE},
        {MODIFIER_LOCAL_IC, 0, 1000, YELLOW + "0.0%" + WHITE},
        {MODIFIER_LOCAL_IC, 1, 1000, GREEN + "+0.1%" + WHITE},
        {MODIFIER_LOCAL_IC, INT_MAX, 1000, GREEN + "+214748364.7%" + WHITE},
        {MODIFIER_LOCAL_IC, INT_MIN, 1000, RED + "-214748364.8%" + WHITE},
        {MODIFIER_INCORPORATE_COST, 100, 1000, RED + "+10.0%" + WHITE},
        {MODIFIER_INCORPORATE_COST, -100, 1000, GREEN + "-10.0%" + WHITE},
        {MODIFIER_ATTRITION, -500, 1000, GREEN + "-0.50" + WHITE},
        {MODIFIER_ATTRITION, 1500, 1000, RED + "+1.50" + WHITE},
        {MODIFIER_IC, 0, 1000, YELLOW + "0.00" + WHITE},
        {MODIFIER_IC, -5, 1000, RED + "-0.00" + WHITE},
        {MODIFIER_IC, 1999, 1000, GREEN + "+1.99" + WHITE},
        {MODIFIER_IC, 2000, -1000, RED + "-2.00" + WHITE},
    };
    for (const auto& c : cases)
    {
        CNamedModifier named("Source");
        named.SetValue(c.index, CFixedPoint::FromRaw(c.raw));
        EXPECT_EQ(named.GetValueText(c.index, CFixedPoint::FromRaw(c.factor)), "Source: " + c.text)
            << c.index << " " << c.raw;
    }
}

TEST_F(ModifierTest, AddScaleCopyClear)
{
    CModifier total;
    // Set so that the end of the test can show that neither Add nor Clear touches the icon.
    total.SetIcon(4);
    const CModifier a = Make({{MODIFIER_IC, 1000}, {MODIFIER_LOCAL_IC, 250}});
    const CModifier b = Make({{MODIFIER_IC, 500}, {MODIFIER_FORT_LEVEL, -2000}, {138, 100}});
    total.Add(a);
    total.Add(b);
    EXPECT_TRUE(total.HasSameValues(
        Make({{MODIFIER_IC, 1500}, {MODIFIER_LOCAL_IC, 250}, {MODIFIER_FORT_LEVEL, -2000}, {138, 100}})));
    EXPECT_FALSE(total.HasSameValues(a));
    // Sources are kept in the order they were added, as the addresses of the modifiers themselves,
    // not as copies.
    ASSERT_EQ(total.GetSources().size(), 2u);
    EXPECT_EQ(total.GetSources()[0], &a);
    EXPECT_EQ(total.GetSources()[1], &b);

    // Sums wrap in 32 bits.
    CModifier wrap = Make({{MODIFIER_IC, INT_MAX}});
    wrap.Add(Make({{MODIFIER_IC, 1}}));
    EXPECT_EQ(wrap.GetValue(MODIFIER_IC).GetRaw(), INT_MIN);

    // A modifier added to itself doubles but does not become its own source.
    CModifier self = Make({{MODIFIER_IC, 700}});
    // Were it listed as its own source, a breakdown would lead from the modifier back to itself.
    self.Add(self);
    EXPECT_EQ(self.GetValue(MODIFIER_IC).GetRaw(), 1400);
    EXPECT_TRUE(self.GetSources().empty());

    // Scale truncates toward zero and keeps the low 32 bits.
    CModifier scaled = Make({{MODIFIER_IC, 3000}, {MODIFIER_LOCAL_IC, -1}, {MODIFIER_ATTRITION, 1}});
    EXPECT_EQ(&scaled.Scale(CFixedPoint::FromRaw(500)), &scaled);
    EXPECT_TRUE(scaled.HasSameValues(Make({{MODIFIER_IC, 1500}})));
    // The intermediate product, 2000000000 * 3000, needs 64 bits. Divided by 1000 it is
    // 6000000000, of which the low 32 bits are 1705032704.
    CModifier big = Make({{MODIFIER_IC, 2000000000}});
    big.Scale(CFixedPoint(3));
    EXPECT_EQ(big.GetValue(MODIFIER_IC).GetRaw(), static_cast<int32_t>(6000000000LL & 0xFFFFFFFF));

    // CopyValues takes the values only.
    CNamedModifier copy("Copy");
    copy.SetIcon(9);
    // The copied total has no attrition, so this value has to be overwritten with 0; copying only
    // the non-zero slots would leave the 5 behind.
    copy.SetValue(MODIFIER_ATTRITION, CFixedPoint(5));
    copy.CopyValues(total);
    EXPECT_TRUE(copy.HasSameValues(total));
    EXPECT_EQ(copy.GetIcon(), 9);
    EXPECT_EQ(copy.GetName(), "Copy");
    EXPECT_TRUE(copy.GetSources().empty());

    // Clearing drops values and sources but keeps the slots, so the total can be filled again at
    // once.
    total.Clear();
    EXPECT_TRUE(total.IsZero());
    EXPECT_TRUE(total.GetSources().empty());
    EXPECT_EQ(total.GetIcon(), 4);
    EXPECT_EQ(total.GetSlotCount(), GetModifierKeyCount());
}

// An added modifier's value reaches the sum whichever slot holds it and
// whichever write put it there, beside values already held in other slots.
TEST_F(ModifierTest, AddTakesAValueInEverySlotWhateverWroteIt)
{
    using FWrite = std::function<CModifier(int index)>;
    // Every way of writing ends with raw 250 in the chosen slot: set directly, 125 doubled,
    // copied, or 100 + 150.
    const struct
    {
        const char* name;
        FWrite write;
    } writes[] = {
        {"set", [](int index) { return Make({{index, 250}}); }},
        {"scaled",
         [](int index) {
             CModifier source = Make({{index, 125}});
             source.Scale(CFixedPoint(2));
             return source;
         }},
        {"copied values",
         [](int index) {
             CModifier source;
             source.CopyValues(Make({{index, 250}}));
             return source;
         }},
        {"a sum",
         [](int index) {
             CModifier source;
             source.Add(Make({{index, 100}}));
             source.Add(Make({{index, 150}}));
             return source;
         }},
    };
    const int count = GetModifierKeyCount();
    for (const auto& write : writes)
        for (int index = 0; index < count; ++index)
        {
            // The first and last slots are filled beforehand to show that adding neither
            // overwrites them nor skips the ends: index 0 must give 7 + 250 = 257 and the last
            // index 9 + 250 = 259.
            CModifier total = Make({{0, 7}, {count - 1, 9}});
            total.Add(write.write(index));
            const int base = (index == 0 ? 7 : 0) + (index == count - 1 ? 9 : 0);
            EXPECT_EQ(total.GetValue(index).GetRaw(), base + 250) << write.name << " " << index;
            EXPECT_EQ(total.GetValue(0).GetRaw(), index == 0 ? 257 : 7) << write.name << " " << index;
            EXPECT_EQ(total.GetValue(count - 1).GetRaw(), index == count - 1 ? 259 : 9) << write.name << " " << index;
            EXPECT_EQ(HashOf(total), FullHashOf(total)) << write.name << " " << index;
        }

    // A slot of a key added later, past the first table, into a shorter modifier.
    CModifier early = Make({{MODIFIER_IC, 1}});
    // The key is added after "early" was made and before "late", so only "late" has a slot for it.
    const int key = AddFactionModifierKey("modtest_add");
    CModifier late;
    late.SetValue(key, CFixedPoint(3));
    late.SetValue(MODIFIER_IC, CFixedPoint(2));
    early.Add(late);
    EXPECT_EQ(early.GetValue(key), CFixedPoint(3));
    // Raw 1 + 2000: growing for the new key must not lose the value already held.
    EXPECT_EQ(early.GetValue(MODIFIER_IC).GetRaw(), 2001);
}

TEST_F(ModifierTest, GrowToKeyCountAndShortModifiers)
{
    CModifier early = Make({{MODIFIER_IC, 1000}});
    const int key = AddFactionModifierKey("modtest_grow");
    // The new key's index is the old key count, which is still the length of this modifier:
    // registering a key doesn't grow modifiers that exist already.
    EXPECT_EQ(early.GetSlotCount(), key);
    CModifier late;
    late.SetValue(key, CFixedPoint(2));
    late.SetValue(MODIFIER_IC, CFixedPoint(1));

    // Comparing treats missing slots as 0.
    EXPECT_FALSE(early.HasSameValues(late));
    // Checked both ways round, because a loop over the left side's slots alone would miss the
    // extra value when the left side is the shorter one.
    EXPECT_FALSE(late.HasSameValues(early));
    late.SetValue(key, CFixedPoint());
    EXPECT_TRUE(early.HasSameValues(late));
    EXPECT_TRUE(late.HasSameValues(early));
    // Puts the value back, as the copy and the addition below need a longer modifier with
    // something in its extra slot.
    late.SetValue(key, CFixedPoint(2));

    // Copying from a shorter modifier zeroes the slots it lacks.
    CModifier target = late;
    target.CopyValues(early);
    EXPECT_EQ(target.GetValue(key), CFixedPoint());

    // Adding a longer modifier grows the shorter one first.
    early.Add(late);
    EXPECT_EQ(early.GetSlotCount(), GetModifierKeyCount());
    EXPECT_EQ(early.GetValue(key), CFixedPoint(2));
    EXPECT_EQ(early.GetValue(MODIFIER_IC), CFixedPoint(2));

    CModifier grown;
    // Registered after "grown" was made, so the first call has one slot to add and the second
    // none.
    AddFactionModifierKey("modtest_grow2");
    grown.GrowToKeyCount();
    EXPECT_EQ(grown.GetSlotCount(), GetModifierKeyCount());
    grown.GrowToKeyCount();
    EXPECT_EQ(grown.GetSlotCount(), GetModifierKeyCount());
}

TEST_F(ModifierTest, ApplyingPercentageAndNumberKeys)
{
    // In raw terms the result is base * (1000 + value) / 1000: 100000 * 1250 / 1000 is 125000, and
    // 3 * 1500 / 1000 is 4.5, cut to 4. The product outgrows 32 bits even when the result fits, as
    // with 2000000 * 1001000. A result that doesn't fit keeps its low 32 bits.
    const struct
    {
        int base;
        int value;
        int result;
    } cases[] = {
        {100000, 250, 125000},    // +25 %
        {100000, -100, 90000},    // -10 %
        {100000, -1000, 0},       // -100 %
        {3, 500, 4},              // 0.0045 truncated
        {-3, 500, -4},            // toward zero
        {2000000, 1000000, 2002000000},
        {INT_MAX, INT_MAX, static_cast<int32_t>((int64_t{INT_MAX} * (int64_t{INT_MAX} + 1000) / 1000) & 0xFFFFFFFF)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplyPercentage(CFixedPoint::FromRaw(c.base), CFixedPoint::FromRaw(c.value)).GetRaw(), c.result)
            << c.base << " " << c.value;

    // Two percentage sources are summed inside the bracket; number keys add.
    CModifier country = Make({{MODIFIER_GLOBAL_IC, 100}, {MODIFIER_IC, 2000}});
    const CModifier technology = Make({{MODIFIER_GLOBAL_IC, 150}});
    const CFixedPoint base(40);
    // 40 * (1 + 0.10 + 0.15) + 2 = 52. Applying the percentages one after the other would give
    // 52.6, and adding the 2 before the percentage 52.5.
    const CFixedPoint ic =
        ApplyPercentage(base, country.GetValue(MODIFIER_GLOBAL_IC) + technology.GetValue(MODIFIER_GLOBAL_IC)) +
        country.GetValue(MODIFIER_IC);
    EXPECT_EQ(ic, CFixedPoint(52));
}

TEST_F(ModifierTest, BreakdownListsTheSourcesWithAValue)
{
    CModifier empty;
    EXPECT_EQ(empty.GetBreakdownText(MODIFIER_IC, CFixedPoint(1)), "");

    CNamedModifier leaf("Factories");
    leaf.SetValue(MODIFIER_IC, CFixedPoint(2));
    // Without sources the modifier is listed itself, as a single line.
    EXPECT_EQ(leaf.GetBreakdownText(MODIFIER_IC, CFixedPoint(1)), "Factories: " + GREEN + "+2.00" + WHITE);

    CNamedModifier first("First");
    first.SetValue(MODIFIER_FORT_LEVEL, CFixedPoint(1));
    CNamedModifier second("Second");
    second.SetValue(MODIFIER_IC, CFixedPoint(-1));
    // Left without any value, so that a source with nothing to show is among those added.
    CNamedModifier third("Third");

    CModifier total;
    total.Add(first);
    total.Add(second);
    total.Add(third);
    // Only the second has an ic value: its line alone, no separators around it.
    EXPECT_EQ(total.GetBreakdownText(MODIFIER_IC, CFixedPoint(1)), "Second: " + RED + "-1.00" + WHITE);
    // With sources the modifier's own value is not listed.
    total.Add(leaf);
    // The factor applies to each line: -1 becomes -0.50 and 2 becomes +1.00. The lines keep the
    // order of adding, and First is absent because it has no ic value.
    EXPECT_EQ(total.GetBreakdownText(MODIFIER_IC, CFixedPoint::FromRaw(500)),
              "Second: " + RED + "-0.50" + WHITE + "\nFactories: " + GREEN + "+1.00" + WHITE);

    // Province modifiers carry their province's name, nested ones included.
    const int provinceTag = 0;
    const auto* province = reinterpret_cast<const CProvince*>(&provinceTag);
    const CTestMapServices services(province, "Berlin");
    // The services are set globally and by address, so they must be taken back before the local
    // object ends.
    SetMapServices(&services);
    CProvinceModifier provinceModifier(province);
    EXPECT_TRUE(provinceModifier.IsProvinceModifier());
    EXPECT_FALSE(total.IsProvinceModifier());
    provinceModifier.Add(leaf);
    provinceModifier.Add(first);
    CModifier country;
    country.Add(second);
    country.Add(provinceModifier);
    // The province modifier is a source with sources of its own. The walk goes down into it and
    // puts the province's name before the line of the leaf, while Second, added directly, gets no
    // such name.
    EXPECT_EQ(country.GetBreakdownText(MODIFIER_IC, CFixedPoint(1)),
              "Second: " + RED + "-1.00" + WHITE + "\nBerlin: Factories: " + GREEN + "+2.00" + WHITE);
    EXPECT_EQ(country.GetBreakdownText(MODIFIER_FORT_LEVEL, CFixedPoint(1)),
              "Berlin: First: " + GREEN + "+1.00" + WHITE);
    SetMapServices(nullptr);
    // With no services set the name is empty instead of the call failing.
    EXPECT_EQ(provinceModifier.GetProvinceName(), "");

    // Sources that refer to each other end the walk instead of the stack.
    CModifier a;
    CModifier b;
    a.Add(b);
    b.Add(a);
    EXPECT_EQ(a.GetBreakdownText(MODIFIER_IC, CFixedPoint(1)), "");
}

TEST_F(ModifierTest, Ratings)
{
    // The average divides by the number of values: with weight 2, 750 and 500 become 1500 and
    // 1000, and half their sum is 1250, although both values are negative. A modifier without
    // values gives 0, not a division by zero. The rating adds up instead, 500 - 20000 in that
    // case, and takes no weight. A mission key such as 113 counts in both.
    const struct
    {
        std::vector<std::pair<int, int>> values;
        float weight;
        int average;  // raw
        int rating;   // raw
    } cases[] = {
        {{}, 0.0f, 0, 0},
        {{{MODIFIER_LOCAL_REVOLT_RISK, 1000}}, 0.0f, 750, 500},
        {{{MODIFIER_LOCAL_REVOLT_RISK, -3000}}, 0.0f, -750, 500},
        {{{MODIFIER_ATTRITION, -1000}}, 0.0f, -500, -1000},
        {{{MODIFIER_LOCAL_REVOLT_RISK, 1000}, {MODIFIER_MAX_WAR_EXHAUSTION, 2000}}, 0.0f, 875, 2500},
        {{{MODIFIER_IC, 1000}}, 0.0f, 500, 20000},
        {{{MODIFIER_LOCAL_IC, 100}}, 0.0f, 500, -2000},
        {{{MODIFIER_MINIMUM_REVOLT_RISK, 100}, {MODIFIER_GLOBAL_MANPOWER, 100}}, 0.0f, 500, 4000},
        // A positive weight scales every d and ignores the sign.
        {{{MODIFIER_LOCAL_REVOLT_RISK, -1000}, {MODIFIER_IC, -1000}}, 2.0f, 1250, 500 - 20000},
        {{{113, 500}}, 0.0f, 500, -10000},
    };
    for (const auto& c : cases)
    {
        CModifier modifier;
        for (const auto& [index, raw] : c.values)
            modifier.SetValue(index, CFixedPoint::FromRaw(raw));
        EXPECT_EQ(modifier.GetAverageRating(nullptr, c.weight).GetRaw(), c.average) << c.values.size();
        EXPECT_EQ(modifier.GetRating(nullptr).GetRaw(), c.rating) << c.values.size();
    }
}

// A sum saved with a game: its non-zero values by key, in key order, read
// back into a fresh modifier in both forms; no icon and no source travels.
TEST_F(ModifierTest, SavedValuesRoundTripByKey)
{
    const int lastKey = GetModifierKeyCount() - 1;
    CModifier sum = Make({{MODIFIER_LOCAL_REVOLT_RISK, 1500}, {MODIFIER_GLOBAL_IC, -250}, {lastKey, 7}});
    // Holds only a zero, so adding it gives the sum a source without changing a value; the copy
    // read back can then show that sources aren't saved.
    const CModifier source = Make({{MODIFIER_ATTRITION, 0}});
    sum.Add(source);
    sum.SetIcon(4);
    // Takes the sum by reference and writes its members in either form, so each call saves the
    // values as they are at that time.
    const auto write = [&sum](int mode) {
        return script_test::WriteToMemory(mode, [&](CWriter& writer) { CModifierValues(sum).WriteMembers(writer); });
    };
    const std::string text = write(CStream::TYPE_TEXT);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the text. The value of the last key follows these two lines.
    EXPECT_EQ(text.rfind("local_revolt_risk=1.500\nglobal_ic=-0.250\n", 0), 0u) << text;
    EXPECT_EQ(text.find("icon"), std::string::npos);
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string bytes = write(mode);
        auto reader = mode == CStream::TYPE_TEXT ? script_test::MakeTextReader(bytes)
                                                 : script_test::MakeBinaryReader(bytes);
        CModifier copy;
        // Works on the modifier it is given, so what it reads ends up in "copy".
        CModifierValues values(copy);
        values.Read(*reader);
        EXPECT_FALSE(reader->HasErrors()) << mode;
        EXPECT_TRUE(copy.HasSameValues(sum)) << mode;
        EXPECT_TRUE(copy.GetSources().empty()) << mode;
        EXPECT_EQ(copy.GetIcon(), 0) << mode;
    }

    // A hand-made block: "icon" is passed over, an unknown key is logged.
    CModifier read;
    auto reader = script_test::MakeTextReader("icon = 3 local_ic = 1.000 no_such_key = 2");
    CModifierValues values(read);
    values.Read(*reader);
    EXPECT_EQ(read.GetIcon(), 0);
    EXPECT_EQ(read.GetValue(MODIFIER_LOCAL_IC), CFixedPoint(1));
    // The one line belongs to no_such_key; "icon" has to pass without a message.
    EXPECT_EQ(LogLines(LOG_CATEGORY_ERROR).size(), 1u);
}

// Whichever write set a value, the hash reads it: a value set in any slot by
// any write gives the hash of all slots read, never that of a modifier left 0.
TEST_F(ModifierTest, HashSeesAValueSetByEveryWrite)
{
    const CModifier empty;
    using FWrite = std::function<CModifier(int index, CFixedPoint value)>;
    // Each entry puts a value into one slot by a different route. The "read" route goes through
    // saved text, so it covers writing by key as well as reading.
    const struct
    {
        const char* name;
        FWrite write;
    } writes[] = {
        {"set", [](int index, CFixedPoint value) { return Make({{index, value.GetRaw()}}); }},
        {"read",
         [](int index, CFixedPoint value) {
             const CModifier source = Make({{index, value.GetRaw()}});
             const std::string text = script_test::WriteToMemory(
                 CStream::TYPE_TEXT, [&](CWriter& writer) { CModifierValues(source).WriteMembers(writer); });
             auto reader = script_test::MakeTextReader(text);
             CModifier target;
             CModifierValues(target).Read(*reader);
             return target;
         }},
        {"add",
         [](int index, CFixedPoint value) {
             const CModifier source = Make({{index, value.GetRaw()}});
             CModifier target;
             target.Add(source);
             return target;
         }},
        {"copy values",
         [](int index, CFixedPoint value) {
             CModifier target;
             target.CopyValues(Make({{index, value.GetRaw()}}));
             return target;
         }},
        {"copy",
         [](int index, CFixedPoint value) {
             const CModifier source = Make({{index, value.GetRaw()}});
             CModifier target;
             target = source;
             return target;
         }},
        {"scale",
         [](int index, CFixedPoint value) {
             CModifier target = Make({{index, value.GetRaw()}});
             target.Scale(CFixedPoint(3));
             return target;
         }},
    };
    for (const auto& write : writes)
        for (int index = 0; index < GetModifierKeyCount(); ++index)
        {
            const CModifier modifier = write.write(index, CFixedPoint::FromRaw(250));
            // Checks for non-zero, not for 250, because scaling by 3 leaves 750. It has to come
            // first: had the write lost its value, both hashes below would agree on an all-zero
            // modifier.
            ASSERT_NE(modifier.GetValue(index), CFixedPoint()) << write.name << " " << index;
            EXPECT_EQ(HashOf(modifier), FullHashOf(modifier)) << write.name << " " << index;
            EXPECT_NE(HashOf(modifier), HashOf(empty)) << write.name << " " << index;
        }

    // A slot of a key added later, past the first table.
    CModifier early;
    const int key = AddFactionModifierKey("modtest_hash");
    // The modifier is older than the key. Without growing, SetValue would refuse the index and the
    // hash would stay that of an empty modifier.
    early.GrowToKeyCount();
    early.SetValue(key, CFixedPoint(4));
    EXPECT_EQ(HashOf(early), FullHashOf(early));
    EXPECT_NE(HashOf(early), HashOf(CModifier()));
}

// Values set and then made 0 again hash as a modifier that never had them.
TEST_F(ModifierTest, ClearedValuesHashAsNeverSet)
{
    const int count = GetModifierKeyCount();
    const uint64_t never = HashOf(CModifier());
    // Ties the reference value to the hash of all slots, so the comparisons below don't rest on
    // the modifier's own hash alone.
    ASSERT_EQ(never, FullHashOf(CModifier()));
    // Slot 0 gets raw 1, slot 5 gets 6 and so on; the + 1 keeps slot 0 from being set to zero,
    // which would leave it out of the test.
    const auto setEveryFifth = [count] {
        CModifier modifier;
        for (int index = 0; index < count; index += 5)
            modifier.SetValue(index, CFixedPoint::FromRaw(index + 1));
        return modifier;
    };

    // Five ways back to zero follow: setting, clearing, scaling by 0, adding the exact opposite,
    // and copying from an empty modifier. Each must hash as if nothing had been set, since equal
    // values have to give equal hashes whatever happened before.
    CModifier reset = setEveryFifth();
    for (int index = 0; index < count; index += 5)
        reset.SetValue(index, CFixedPoint());
    CModifier cleared = setEveryFifth();
    cleared.Clear();
    CModifier scaled = setEveryFifth();
    scaled.Scale(CFixedPoint());
    CModifier cancelled = setEveryFifth();
    CModifier negative = setEveryFifth();
    negative.Scale(CFixedPoint(-1));
    cancelled.Add(negative);
    CModifier copied = setEveryFifth();
    copied.CopyValues(CModifier());
    for (const auto& [name, modifier] : {std::pair<const char*, const CModifier*>{"set to 0", &reset},
                                         {"cleared", &cleared},
                                         {"scaled by 0", &scaled},
                                         {"cancelled", &cancelled},
                                         {"copied from 0", &copied}})
    {
        EXPECT_TRUE(modifier->IsZero()) << name;
        EXPECT_EQ(HashOf(*modifier), never) << name;
    }

    // One value left set counts as it would alone.
    CModifier one = setEveryFifth();
    // Starts at 5 to leave slot 0 with its raw 1, the same content as the modifier it is compared
    // with.
    for (int index = 5; index < count; index += 5)
        one.SetValue(index, CFixedPoint());
    EXPECT_EQ(HashOf(one), HashOf(Make({{0, 1}})));
}
