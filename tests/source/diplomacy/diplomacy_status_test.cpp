/*
 * Checks the status one country keeps towards another: its numbers, dates, flags and occupation
 * policy, its saved form, and the hash that has to notice its links. Statuses are built on a bare
 * tag and compared by getter, by the exact text written, or by hash. Numbers are given in raw
 * thousandths, so 12500 stands for 12.500. The debt test changes the shared diplomacy defines, and
 * the tests that look a policy up load the shared policy database first.
 */
#include "diplomacy/diplomacy_status.h"

#include "diplomacy/relation.h"
#include "diplomacy/undeclared_war.h"
#include "diplomacy/war.h"
#include "institutions/occupation_policy.h"
#include "maths/state_hash.h"
#include "rules/defines.h"
#include "source/institutions/institutions_fixture.h"
#include "support/fixed_raw.h"

#include <cstdint>
#include <set>

namespace
{
using DiplomacyStatusTest = CInstitutionsTest;

// Built straight from letters and an index instead of being looked up, so these tests load no
// countries.
const CCountryTag TARGET("TGT", 3);

// Gives the round-trip helper an empty status to read into. The target has to be passed in here
// because the saved text does not carry it.
std::unique_ptr<CDiplomacyStatus> MakeStatus()
{
    return std::make_unique<CDiplomacyStatus>(TARGET);
}

// Starts a new hash on each call, so two results can be compared directly and depend on nothing
// hashed earlier.
std::uint64_t HashOf(const CDiplomacyStatus& status)
{
    CStateHash hash;
    status.Hash(hash);
    return hash.Get();
}
} // namespace

// Value and threat are written even at zero; the other members stay out of the text while unset,
// so an untouched status saves as two lines.
TEST_F(DiplomacyStatusTest, NewStatusWritesOnlyValueAndThreat)
{
    CDiplomacyStatus status(TARGET);
    EXPECT_EQ(status.GetTarget(), TARGET);
    EXPECT_TRUE(status.IsCleared());
    EXPECT_FALSE(status.GetOccupationPolicy().IsValid());
    EXPECT_EQ(status.GetLastWar(), DEFAULT_DATE);
    EXPECT_EQ(Write(status, CStream::TYPE_TEXT), "value=0.000\nthreat=0.000\n");
}

TEST_F(DiplomacyStatusTest, ValueIsClampedAndSavedWithItsFraction)
{
    CDiplomacyStatus status(TARGET);
    // 250.000 is cut to the upper limit of 200.000, not refused.
    status.SetValue(Fixed(250000));
    EXPECT_EQ(status.GetValue(), Fixed(200000));
    status.SetValue(Fixed(-12500));
    EXPECT_EQ(Write(status, CStream::TYPE_TEXT), "value=-12.500\nthreat=0.000\n");
    status.SetValue(Fixed(12500));
    status.SetThreat(Fixed(7250));
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        CDiplomacyStatus read(TARGET);
        Read(read, Write(status, mode), mode);
        EXPECT_EQ(read.GetValue(), Fixed(12500)) << mode;
        EXPECT_EQ(read.GetThreat(), Fixed(7250)) << mode;
    }
    // Any fraction makes the status worth saving.
    status.SetValue(Fixed(900));
    // With the threat back at zero, the value of 0.900 stands alone. A check that looked at whole
    // units would see 0 here and lose the status on saving.
    status.SetThreat(Fixed(0));
    EXPECT_FALSE(status.IsCleared());

    // Older files hold whole numbers.
    const struct { const char* text; int raw; } cases[] = {
        {"value = -250", -200000}, {"value = 250", 200000}, {"value = 12", 12000}, {"value = 7.5", 7500},
        {"value = { 1 }", 0},
    };
    // Reading keeps the same limits as the setter: -250 becomes -200.000 and 250 becomes 200.000.
    // A block where a number belongs leaves the value at zero.
    for (const auto& c : cases)
    {
        CDiplomacyStatus read(TARGET);
        Read(read, c.text, CStream::TYPE_TEXT);
        EXPECT_EQ(read.GetValue(), Fixed(c.raw)) << c.text;
    }
}

TEST_F(DiplomacyStatusTest, DailyRepaymentSpreadsTheDebt)
{
    std::span<std::int32_t> diplomacy = CDefines::GetInstance().GetGroup(CDefines::GROUP_DIPLOMACY);
    const std::size_t years = static_cast<std::size_t>(EDiplomacyDefine::YEARS_TO_REPAY_DEBT);
    CDiplomacyStatus status(TARGET);
    // A rate set by hand is returned as it is, with no regard to debt or defines.
    status.SetDailyRepay(Fixed(7));
    EXPECT_EQ(status.GetDailyRepay(), Fixed(7));
    // Zero means that no rate is set, so the next calls work one out from the debt and the years
    // define.
    status.SetDailyRepay(Fixed(0));
    status.SetDebt(Fixed(365000));
    diplomacy[years] = 0;
    // With zero years there is nothing to divide by, and the answer is -1 raw. That answer is not
    // kept, since the next call works out a real rate.
    EXPECT_EQ(status.GetDailyRepay(), Fixed(-1));
    diplomacy[years] = 2000;
    // A debt of 365.000 over 2.000 years of 365 days is 365000 / 730 = 500 raw a day.
    EXPECT_EQ(status.GetDailyRepay(), Fixed(500));
    diplomacy[years] = 1000;
    // One year would give 1000, so the unchanged 500 shows that the rate, once worked out, is kept
    // and later changes of the define do not touch it.
    EXPECT_EQ(status.GetDailyRepay(), Fixed(500));
    // The defines belong to a singleton that outlives this status, so the last value is not left
    // behind in it.
    diplomacy[years] = 0;
}

TEST_F(DiplomacyStatusTest, RichStatusRoundTripsAndClearForgetsIt)
{
    // The policies must be loaded before the look-up by name below, and before the round trip,
    // which saves the policy by its name.
    COccupationPolicyDataBase::GetInstance().Load(script_test::MakeTextReader("harsh = { } lenient = { }"));
    CDiplomacyStatus status(TARGET);
    status.SetValue(Fixed(-75000));
    status.SetThreat(Fixed(12345));
    status.SetMilitaryAccess(true);
    status.SetLastSendDiplomat(COrvDate("1936.3.4.5"));
    status.SetNextWargoalDate(COrvDate("1937.1.1.0"));
    status.SetLastWar(COrvDate("1935.12.31.23"));
    status.SetOccupationPolicy(COccupationPolicyDataBase::GetInstance().FindByName("lenient"));
    status.SetAllowDebts(true);
    status.SetDebt(Fixed(500000));
    // The smallest negative raw amount, written as -0.001, so a sign or a fraction lost in saving
    // would show.
    status.SetDailyRepay(Fixed(-1));
    EXPECT_FALSE(status.IsCleared());
    EXPECT_EQ(Write(status, CStream::TYPE_TEXT),
              "value=-75.000\nthreat=12.345\nmilitary_access=yes\nlast_send_diplomat=\"1936.3.4.5\"\n"
              "next_wargoal_date=\"1937.1.1.0\"\nlast_war=\"1935.12.31.23\"\noccupation_policy=\"lenient\"\n"
              "debtaction_action=yes\ndebt=500.000\ndailyrepay=-0.001\n");
    ExpectObjectRoundTrip(status, MakeStatus);

    status.Clear();
    EXPECT_TRUE(status.IsCleared());
    // Clearing empties the members but keeps the target, so the status still belongs to the same
    // country.
    EXPECT_EQ(status.GetTarget(), TARGET);
    EXPECT_EQ(status.GetValue(), Fixed(0));
    EXPECT_FALSE(status.HasMilitaryAccess() || status.AllowDebts());
    EXPECT_EQ(status.GetNextWargoalDate(), DEFAULT_DATE);
    EXPECT_FALSE(status.GetOccupationPolicy().IsValid());

    // Each member alone makes the status worth saving.
    const char* const members[] = {"value = 3", "value = 0.001", "threat = 0.001", "military_access = yes",
                                   "last_war = \"1936.1.1.0\"", "debt = 1", "debtaction_action = yes",
                                   "occupation_policy = harsh"};
    for (const char* text : members)
    {
        // A new status for each text, so no member read earlier can hide one that fails to count
        // by itself.
        CDiplomacyStatus read(TARGET);
        Read(read, text, CStream::TYPE_TEXT);
        EXPECT_FALSE(read.IsCleared()) << text;
    }
}

TEST_F(DiplomacyStatusTest, UnknownKeysAndPoliciesChangeNothing)
{
    COccupationPolicyDataBase::GetInstance().Load(script_test::MakeTextReader("harsh = { }"));
    CDiplomacyStatus status(TARGET);
    // The unknown block has to be skipped whole, or the threat after it would not be read as
    // 2.000. The unknown policy name leaves the null policy in place, and neither is logged as an
    // error.
    Read(status, "alliance = { a = b } occupation_policy = no_such_policy threat = 2 wargoal = 9",
         CStream::TYPE_TEXT);
    EXPECT_FALSE(status.GetOccupationPolicy().IsValid());
    EXPECT_EQ(status.GetThreat(), Fixed(2000));
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(DiplomacyStatusTest, TruceLastsOneHundredDaysAfterTheLastWar)
{
    CDiplomacyStatus status(TARGET);
    const COrvDate lastWar("1936.6.1.0");
    status.SetLastWar(lastWar);
    // The truce starts with the hour of the last war and ends before hour 2400, which is 100 days
    // of 24 hours: 2399 is inside, 2400 is outside, and so is the hour before the war.
    const struct { int hours; bool truce; } cases[] = {
        {-1, false}, {0, true}, {1, true}, {2399, true}, {2400, false},
    };
    for (const auto& c : cases)
    {
        COrvDate now = lastWar;
        now.AddHours(c.hours);
        EXPECT_EQ(status.HasTruce(now), c.truce) << c.hours;
    }
}

// The hash and the tests of a link tell each link of the pair apart from the
// others, whichever way it was set, and forget it when it is taken away or
// the status cleared.
TEST_F(DiplomacyStatusTest, HashTellsEachLinkAndForgetsItWhenTaken)
{
    // The relations are declared before the status that will point at them, so they are destroyed
    // after it.
    CAlliance alliance;
    CVassal dependency;
    CGuarantee guarantee;
    CWar war;
    CUndeclaredWar undeclaredWar;
    CNap pact;
    CInfluence influence;
    CAlign alignment;
    CEmbargo embargo;
    using TSetter = void (*)(CDiplomacyStatus&, void*);
    using THas = bool (CDiplomacyStatus::*)() const;
    // A row without a test function has its link checked through the hash alone.
    const struct { const char* name; void* relation; TSetter set; THas has; } links[] = {
        {"alliance", &alliance, [](CDiplomacyStatus& s, void* r) { s.SetAlliance(static_cast<CAlliance*>(r)); },
         &CDiplomacyStatus::HasAlliance},
        {"dependency", &dependency,
         [](CDiplomacyStatus& s, void* r) { s.SetDependency(static_cast<CDependency*>(r)); }, nullptr},
        {"guarantee", &guarantee, [](CDiplomacyStatus& s, void* r) { s.SetGuarantee(static_cast<CGuarantee*>(r)); },
         nullptr},
        {"war", &war, [](CDiplomacyStatus& s, void* r) { s.SetWar(static_cast<CWar*>(r)); }, &CDiplomacyStatus::HasWar},
        {"undeclared war", &undeclaredWar,
         [](CDiplomacyStatus& s, void* r) { s.SetUndeclaredWar(static_cast<CUndeclaredWar*>(r)); }, nullptr},
        {"pact", &pact, [](CDiplomacyStatus& s, void* r) { s.SetPact(static_cast<CNap*>(r)); },
         &CDiplomacyStatus::HasNap},
        {"influence", &influence, [](CDiplomacyStatus& s, void* r) { s.SetInfluence(static_cast<CInfluence*>(r)); },
         &CDiplomacyStatus::IsBeingInfluenced},
        {"alignment", &alignment, [](CDiplomacyStatus& s, void* r) { s.SetAlignment(static_cast<CAlign*>(r)); },
         &CDiplomacyStatus::IsAligning},
        {"embargo", &embargo, [](CDiplomacyStatus& s, void* r) { s.SetEmbargo(static_cast<CEmbargo*>(r)); },
         &CDiplomacyStatus::HasEmbargo},
    };
    CDiplomacyStatus status(TARGET);
    const std::uint64_t none = HashOf(status);
    // The hash of the empty status is in the set from the start, so an insertion fails both when a
    // link looks like no link and when it looks like an earlier one.
    std::set<std::uint64_t> seen{none};
    for (const auto& link : links)
    {
        link.set(status, link.relation);
        EXPECT_TRUE(seen.insert(HashOf(status)).second) << link.name;
        EXPECT_TRUE(link.has == nullptr || (status.*link.has)()) << link.name;
        link.set(status, nullptr);
        EXPECT_EQ(HashOf(status), none) << link.name;
        EXPECT_TRUE(link.has == nullptr || !(status.*link.has)()) << link.name;
    }
    // Sets the nine links together, so that one Clear has to drop them all.
    for (const auto& link : links)
        link.set(status, link.relation);
    status.Clear();
    EXPECT_EQ(HashOf(status), none);
    for (const auto& link : links)
        EXPECT_TRUE(link.has == nullptr || !(status.*link.has)()) << link.name;
}

// The policy counts by which one it is, the null policy as none.
TEST_F(DiplomacyStatusTest, HashTellsTheOccupationPolicy)
{
    COccupationPolicyDataBase::GetInstance().Load(script_test::MakeTextReader("harsh = { } lenient = { }"));
    CDiplomacyStatus status(TARGET);
    const std::uint64_t none = HashOf(status);
    status.SetOccupationPolicy(COccupationPolicyDataBase::GetInstance().FindByName("harsh"));
    const std::uint64_t harsh = HashOf(status);
    CDiplomacyStatus read(TARGET);
    // One status gets its policy from a file and the other from the setter; the equal hashes
    // further down show that the way it arrived does not count.
    Read(read, "occupation_policy = lenient", CStream::TYPE_TEXT);
    EXPECT_NE(HashOf(read), harsh);
    EXPECT_NE(HashOf(read), none);
    status.SetOccupationPolicy(&CNullOccupationPolicy::GetInstance());
    EXPECT_EQ(HashOf(status), none);
    status.SetOccupationPolicy(COccupationPolicyDataBase::GetInstance().FindByName("lenient"));
    EXPECT_EQ(HashOf(status), HashOf(read));
    status.Clear();
    EXPECT_EQ(HashOf(status), none);
}
