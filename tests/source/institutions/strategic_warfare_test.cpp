/*
 * Checks the three tallies of strategic warfare, convoys, allies and bombing, each a list of dated
 * impacts with a total kept beside it. Impacts enter either raw through Append, after which
 * RecalculateTotals must be called, or through the Add methods, which scale them by the owning
 * country and bring the total up to date. Totals are sums of the list held within 2.000 either
 * way, while the lists keep the uncapped values. Reading a saved block sets the totals too, and
 * PruneOld takes out impacts older than seven days.
 */
#include "institutions/strategic_warfare.h"

#include "country/country.h"
#include "institutions_fixture.h"
#include "rules/modifier_key.h"
#include "support/fixed_raw.h"

#include <memory>

namespace
{
using StrategicWarfareTest = CInstitutionsTest;

// Going through the hour count carries over days and months without any calendar work here.
COrvDate HoursAfter(const COrvDate& date, int hours)
{
    return COrvDate::FromHours(date.GetHours() + hours);
}

// A country of the IC given, whose record scales its impacts.
std::unique_ptr<CCountry> CountryOfIC(int ic)
{
    // The warfare record lives inside the country and tests take it by reference, so the returned
    // pointer has to stay alive as long as that reference is used.
    auto country = std::make_unique<CCountry>("GER", 1);
    country->SetTotalIC(ic);
    return country;
}
} // namespace

TEST_F(StrategicWarfareTest, TotalsAreClampedSums)
{
    CStrategicWarfare warfare;
    const COrvDate day("1940.5.1.0");
    // Append stores the amount as given and leaves the totals alone, so nothing shows in them
    // before RecalculateTotals.
    for (int i = 0; i < 3; ++i)
        warfare.GetConvoyImpacts().Append(day, Fixed(1000));
    warfare.GetAlliesImpacts().Append(day, Fixed(-2500));
    warfare.GetBombingImpacts().Append(day, Fixed(700));
    warfare.GetBombingImpacts().Append(day, Fixed(-200));
    warfare.RecalculateTotals();
    // Three times 1.000 would be 3.000, and the total stops at 2.000. The allies' -2.500 stops at
    // the same distance below zero.
    EXPECT_EQ(warfare.GetConvoyImpact(), Fixed(2000));
    EXPECT_EQ(warfare.GetAlliesImpact(), Fixed(-2000));
    EXPECT_EQ(warfare.GetBombingImpact(), Fixed(500));

    warfare.Reset();
    EXPECT_TRUE(warfare.GetConvoyImpacts().GetImpacts().empty());
    EXPECT_EQ(warfare.GetConvoyImpact(), Fixed(0));
    EXPECT_EQ(warfare.GetAlliesImpact(), Fixed(0));
}

TEST_F(StrategicWarfareTest, BlockRoundTripsAndReadingSetsTheTotals)
{
    CStrategicWarfare empty;
    // All three blocks are written even when empty, in a fixed order.
    EXPECT_EQ(Write(empty, CStream::TYPE_TEXT), "alliance=\n{\n}\nconvoy=\n{\n}\nground_bombing=\n{\n}\n");
    ExpectObjectRoundTrip(empty, [] { return std::make_unique<CStrategicWarfare>(); });

    CStrategicWarfare warfare;
    warfare.GetConvoyImpacts().Append(COrvDate("1940.5.1.0"), Fixed(1250));
    warfare.GetConvoyImpacts().Append(COrvDate("1940.5.2.13"), Fixed(-3));
    warfare.GetAlliesImpacts().Append(COrvDate("1940.4.30.23"), Fixed(500));
    warfare.GetBombingImpacts().Append(COrvDate("1940.5.3.0"), Fixed(-900));
    ExpectObjectRoundTrip(warfare, [] { return std::make_unique<CStrategicWarfare>(); });

    CStrategicWarfare read;
    Read(read, Write(warfare, CStream::TYPE_BINARY), CStream::TYPE_BINARY);
    // 1.250 and -0.003 make 1.247. Nobody calls RecalculateTotals here: reading does the sum
    // itself.
    EXPECT_EQ(read.GetConvoyImpact(), Fixed(1247));
    EXPECT_EQ(read.GetAlliesImpact(), Fixed(500));
    EXPECT_EQ(read.GetBombingImpact(), Fixed(-900));
    ASSERT_EQ(read.GetConvoyImpacts().GetImpacts().size(), 2u);
    // The hour of the day is saved as well. Pruning works to the hour, so losing it would change
    // when an impact runs out.
    EXPECT_EQ(read.GetConvoyImpacts().GetImpacts()[1].m_Date, COrvDate("1940.5.2.13"));
}

TEST_F(StrategicWarfareTest, MalformedBlocksKeepWhatCanBeRead)
{
    CStrategicWarfare read;
    // Each fault is skipped by itself: a key that is no date, a date with a block for its value, a
    // tally with a number for its block, and an unknown block. The entries after each of them
    // still count, so convoy keeps 1.500 and 0.250.
    Read(read,
         "convoy = { 1940.1.1.0 = 1.5 nonsense = 4 1940.1.2.0 = { 3 } 1940.1.3.0 = 0.25 } "
         "ground_bombing = 7 unknown = { x = 1 } alliance = { 1940.1.1.0 = -0.5 }",
         CStream::TYPE_TEXT);
    ASSERT_EQ(read.GetConvoyImpacts().GetImpacts().size(), 2u);
    EXPECT_EQ(read.GetConvoyImpact(), Fixed(1750));
    EXPECT_EQ(read.GetAlliesImpact(), Fixed(-500));
    EXPECT_TRUE(read.GetBombingImpacts().GetImpacts().empty());
    EXPECT_FALSE(ErrorLines().empty());
}

// One hundredth of the owner's IC scales every impact, within 0.100 and
// 10.000; the total still stops at 2.000.
TEST_F(StrategicWarfareTest, ImpactsScaleWithTheOwnersIC)
{
    // IC 50 halves an impact and 333 multiplies it by 3.33. 5000 would give 50 and stops at 10,
    // while 5, 0 and -7 all fall below the lower bound and use 0.1. A negative IC therefore can't
    // turn a loss into a gain.
    const struct
    {
        int ic;
        int amount;
        int value;
    } cases[] = {{50, 1000, 500},   {5000, 1000, 10000}, {5, 1000, 100},     {0, 1000, 100},
                 {-7, -1000, -100}, {100, -1500, -1500}, {333, -1000, -3330}, {200, 1, 2}};
    const COrvDate day("1940.5.1.0");
    for (const auto& c : cases)
    {
        // A new country for each row, so that the list holds this row's impact alone and the total
        // belongs to it.
        const std::unique_ptr<CCountry> owner = CountryOfIC(c.ic);
        CStrategicWarfare& warfare = owner->GetStrategicWarfare();
        warfare.AddConvoyImpact(day, Fixed(c.amount));
        warfare.AddAlliesImpact(day, Fixed(c.amount));
        ASSERT_EQ(warfare.GetConvoyImpacts().GetImpacts().size(), 1u) << c.ic;
        // The list keeps the scaled value without the cap: 10.000 is stored where the total shows
        // 2.000.
        EXPECT_EQ(warfare.GetConvoyImpacts().GetImpacts()[0].m_Value, Fixed(c.value)) << c.ic;
        EXPECT_EQ(warfare.GetAlliesImpacts().GetImpacts()[0].m_Value, Fixed(c.value)) << c.ic;
        EXPECT_EQ(warfare.GetConvoyImpact(), Fixed(std::clamp(c.value, -2000, 2000))) << c.ic;
        EXPECT_EQ(warfare.GetAlliesImpact(), warfare.GetConvoyImpact()) << c.ic;
    }
    // A record of no country takes the amounts as they come.
    CStrategicWarfare alone;
    alone.AddBombingImpact(day, Fixed(-1234));
    EXPECT_EQ(alone.GetBombingImpacts().GetImpacts()[0].m_Value, Fixed(-1234));
}

// sw_national_unity_effect softens the losses to bombing only: not its gains,
// and no other tally.
TEST_F(StrategicWarfareTest, BombingLossesFollowTheOwnersResilience)
{
    // A loss is multiplied by 1 plus the effect: -0.500 halves it, 0.500 makes it 1.5 times as
    // large, and -1.000 removes it. The second row shows a gain left as it is.
    const struct
    {
        int effect;
        int amount;
        int bombing;
        int convoy;
    } cases[] = {{-500, -1000, -500, -1000}, {-500, 1000, 1000, 1000}, {500, -1000, -1500, -1000},
                 {-1000, -1000, 0, -1000},   {0, -1000, -1000, -1000}};
    const COrvDate day("1940.5.1.0");
    for (const auto& c : cases)
    {
        // IC 100 scales by exactly 1, which leaves the modifier as the one thing that can change
        // an amount.
        const std::unique_ptr<CCountry> owner = CountryOfIC(100);
        owner->GetCumulativeModifier().SetValue(MODIFIER_SW_NATIONAL_UNITY_EFFECT, Fixed(c.effect));
        CStrategicWarfare& warfare = owner->GetStrategicWarfare();
        warfare.AddBombingImpact(day, Fixed(c.amount));
        warfare.AddConvoyImpact(day, Fixed(c.amount));
        // An impact softened to 0 is still entered in the list, so the first element exists in
        // each row.
        EXPECT_EQ(warfare.GetBombingImpacts().GetImpacts()[0].m_Value, Fixed(c.bombing)) << c.effect << " " << c.amount;
        EXPECT_EQ(warfare.GetBombingImpact(), Fixed(c.bombing)) << c.effect << " " << c.amount;
        EXPECT_EQ(warfare.GetConvoyImpact(), Fixed(c.convoy)) << c.effect << " " << c.amount;
    }
}

// An impact counts for seven days: dated exactly 168 hours before the day
// it stays, an hour older it goes; the totals follow the recount.
TEST_F(StrategicWarfareTest, ImpactsAgeOutAfterSevenDays)
{
    const COrvDate start("1940.5.1.6");
    // The record belongs to no country, so the amounts stay as given.
    CStrategicWarfare warfare;
    for (int day = 0; day < 3; ++day)
        warfare.AddConvoyImpact(HoursAfter(start, 24 * day), Fixed(1000));
    warfare.AddAlliesImpact(start, Fixed(-700));
    warfare.AddBombingImpact(HoursAfter(start, 30), Fixed(-400));
    // The Add methods keep the total current, so no recount is needed before this line.
    EXPECT_EQ(warfare.GetConvoyImpact(), Fixed(2000));

    // The convoy impacts lie at hours 0, 24 and 48, the allies' at 0 and the bombing at 30, so
    // each is due to go at its own hour plus 169. Three convoy impacts and two both give a total
    // of 2.000 because of the cap, which is why the size of the list is checked too.
    const struct
    {
        int hours;
        std::size_t convoys;
        int convoy;
        int allies;
        int bombing;
    } steps[] = {{168, 3, 2000, -700, -400}, {169, 2, 2000, 0, -400}, {24 + 168, 2, 2000, 0, -400},
                 {24 + 169, 1, 1000, 0, -400}, {30 + 169, 1, 1000, 0, 0},   {48 + 169, 0, 0, 0, 0}};
    for (const auto& step : steps)
    {
        // The steps prune the same record one after another, so their hours must not decrease: an
        // impact taken out doesn't come back.
        warfare.PruneOld(HoursAfter(start, step.hours));
        warfare.RecalculateTotals();
        EXPECT_EQ(warfare.GetConvoyImpacts().GetImpacts().size(), step.convoys) << step.hours;
        EXPECT_EQ(warfare.GetConvoyImpact(), Fixed(step.convoy)) << step.hours;
        EXPECT_EQ(warfare.GetAlliesImpact(), Fixed(step.allies)) << step.hours;
        EXPECT_EQ(warfare.GetBombingImpact(), Fixed(step.bombing)) << step.hours;
    }
}

// Gains and losses that meet the cap in turn leave the totals a save gives
// back: the clamped sums of the lists, summed in 64 bits.
TEST_F(StrategicWarfareTest, RunningTotalsAreTheTotalsOfTheSavedLists)
{
    const COrvDate day("1940.5.1.0");
    CStrategicWarfare warfare;
    warfare.AddConvoyImpact(day, Fixed(3000));
    warfare.AddConvoyImpact(day, Fixed(-1000));
    warfare.AddAlliesImpact(day, Fixed(2000000000));
    warfare.AddAlliesImpact(day, Fixed(2000000000));
    warfare.AddBombingImpact(day, Fixed(-2000000000));
    warfare.AddBombingImpact(day, Fixed(-2000000000));
    // The sum is 3.000 - 1.000 = 2.000. Clamping after each step would leave 2.000 - 1.000 =
    // 1.000, and the total would change on loading.
    EXPECT_EQ(warfare.GetConvoyImpact(), Fixed(2000));
    // The two amounts make 4,000,000,000 in thousandths, more than 32 bits hold. A wrapped sum
    // would be negative and end at the wrong cap.
    EXPECT_EQ(warfare.GetAlliesImpact(), Fixed(2000));
    EXPECT_EQ(warfare.GetBombingImpact(), Fixed(-2000));
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        CStrategicWarfare read;
        Read(read, Write(warfare, mode), mode);
        EXPECT_EQ(read.GetConvoyImpact(), warfare.GetConvoyImpact()) << mode;
        EXPECT_EQ(read.GetAlliesImpact(), warfare.GetAlliesImpact()) << mode;
        EXPECT_EQ(read.GetBombingImpact(), warfare.GetBombingImpact()) << mode;
    }
}

// The window's lines: impacts of at least 0.001 are good, the rest (0
// included) evil; the sums with two decimals and the cap with one.
TEST_F(StrategicWarfareTest, WindowTextsCountGoodAndEvilImpacts)
{
    SetTexts({{"POL_SW_CON", "C $GOOD$ $GSC$ $EVIL$ $ESC$ $CAP$"},
              {"POL_SW_ALL", "A $GOOD$ $GSC$ $EVIL$ $ESC$ $CAP$"},
              {"POL_SW_BOM", "B $GOOD$ $GSC$ $EVIL$ $ESC$ $CAP$"}});
    const COrvDate day("1940.5.1.0");
    CStrategicWarfare warfare;
    // Appending without a recount is enough here, as the texts add up the lists themselves and
    // don't use the totals.
    for (const int value : {1500, 1, 0, -250, -1999})
        warfare.GetConvoyImpacts().Append(day, Fixed(value));
    warfare.GetAlliesImpacts().Append(day, Fixed(0));
    // 1.500 and 0.001 make 1.501, shown as 1.50. 0, -0.250 and -1.999 make -2.249, shown as -2.24:
    // digits are cut off, not rounded, and the sum may lie beyond the cap.
    EXPECT_EQ(warfare.GetConvoyText(), "C 2 1.50 3 -2.24 2.0");
    EXPECT_EQ(warfare.GetAlliesText(), "A 0 0.00 1 0.00 2.0");
    EXPECT_EQ(warfare.GetBombingText(), "B 0 0.00 0 0.00 2.0");
}
