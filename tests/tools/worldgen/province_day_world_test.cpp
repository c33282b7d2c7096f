// A province's hour and day on a generated world taken up for play: victory
// points, repairs, the capital-near flag, partisans and the return to the
// owner; who takes a province that a unit enters; and the date control
// was last taken.

#include "area_world_fixture.h"

#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "institutions/faction.h"
#include "institutions/technology_status.h"
#include "institutions/tech_statistics.h"
#include "map/building.h"
#include "map/province_building.h"
#include "rules/game_state_access.h"
#include "rules/modifier_key.h"

#include <memory>
#include <vector>

namespace
{
// Puts single provinces of a generated world into a known state of ownership and control, runs
// their hourly or daily update or lets a unit's country enter, and reads back what changed. The
// static helpers find a province or the countries for a case and make vassal bonds, while wars,
// chains of provinces and unrelated countries come from the base fixture. Ownership and control
// have to be set before the update runs, because its outcome depends on them. Provinces, countries
// and diplomacy are all reached through one shared game state.
class ProvinceDayWorldTest : public OwnerAreaWorldTest
{
protected:
    // The cases make their own wars and puppets among countries at peace.
    EWorldStart GetWorldStart() const override { return EWorldStart::PEACE; }

    // The bond goes into the diplomacy before the vassal looks up its overlord again; without that
    // last step GetOverlord could still give the former one. The first side of the bond is the
    // overlord, the second the vassal.
    static void MakeVassal(CCountry& overlord, CCountry& vassal)
    {
        auto* bond = new CVassal;
        bond->SetFirst(overlord.GetTag());
        bond->SetSecond(vassal.GetTag());
        bond->SetStartDate(State().GetDate());
        State().GetDiplomacy().AddRelation(bond);
        vassal.UpdateOverlord();
    }

    // The world must have a country with this tag, as the pointer is dereferenced at once.
    static CCountry& Rebels()
    {
        return *CCountryDataBase::GetInstance().GetTag("REB").GetCountry();
    }

    // A puppet of the world, its overlord and a third country.
    static bool FindPuppet(CCountry*& puppet, CCountry*& overlord, CCountry*& other)
    {
        // All three are cleared first, so a world without a puppet gives false and leaves no old
        // pointers behind.
        puppet = overlord = other = nullptr;
        for (CCountry* country : Countries())
            if (puppet == nullptr && country->GetOverlord().IsValid())
            {
                puppet = country;
                overlord = country->GetOverlord().GetCountry();
            }
        // This has to follow the first loop, since it leaves out both the puppet and the overlord
        // found there. The last match is kept.
        for (CCountry* country : Countries())
            if (country != puppet && country != overlord)
                other = country;
        return puppet != nullptr && overlord != nullptr && other != nullptr;
    }

    // A land province in play that its owner holds.
    static CProvince& Owned()
    {
        for (CProvince* province : LandInPlay())
            if (province->GetOwner().IsValid() && province->GetOwner() == province->GetController())
                return *province;
        // The fallback need not be held by its owner, and it requires at least one land province
        // in play.
        return *LandInPlay().front();
    }

};

TEST_P(ProvinceDayWorldTest, VictoryPointsGoToWhoeverControls)
{
    CProvince& province = Owned();
    province.SetVictoryPoints(3);
    for (CCountry* holder : {Countries().front(), &Rebels()})
    {
        province.ChangeController(holder->GetTag());
        // Both sums start from zero, so the 3 points read back come from this one province's hour.
        holder->SetProvinceVictoryPoints(CFixedPoint());
        CFaction& faction = holder->GetFaction();
        faction.SetShareTotal(CFixedPoint());
        province.HourlyUpdate();
        EXPECT_EQ(holder->GetProvinceVictoryPoints(), CFixedPoint(3)) << holder->GetTag().ToString();
        EXPECT_EQ(faction.GetShareTotal(), CFixedPoint(3)) << holder->GetTag().ToString();
    }
}

TEST_P(ProvinceDayWorldTest, ProductionAndBuildingsAreRepairedUpToTheirMaximum)
{
    CProvince& province = Owned();
    const CCountry* controller = province.GetController().GetCountry();
    ASSERT_NE(controller, nullptr);
    // A day's repair grows with infrastructure and repair technology: at infrastructure 0.500 and
    // a technology value of 0.200 it is (0.100 + 0.500) * 1.200 = 0.720.
    const CFixedPoint repair = (CFixedPoint::FromRaw(100) + province.GetInfrastructure()) *
                               (CFixedPoint(1) + controller->GetTechnologyStatus().GetValue(TECH_REPAIR_RATE));
    // Slot 0 has 4 to go and takes the whole day's repair; slot 1 lacks a single raw unit, 0.001,
    // and shows the cap at 5.
    province.GetMaxProduction().Set(0, CFixedPoint(5));
    province.GetCurrentProduction().Set(0, CFixedPoint(1));
    province.GetMaxProduction().Set(1, CFixedPoint(5));
    province.GetCurrentProduction().Set(1, CFixedPoint(5) - CFixedPoint::FromRaw(1));

    const CFixedPoint step = repair * CDefines::GetInstance().Get(EEconomyDefine::BUILDING_REPAIR_SPEED);
    CProvinceBuilding* repaired = nullptr;
    for (const auto& building : province.GetBuildings())
        if (building->GetType().IsRepaired())
            repaired = building.get();
    ASSERT_NE(repaired, nullptr);
    ASSERT_GT(step, CFixedPoint());
    // The current size starts two steps below 4 and the maximum lies one step below it, so one day
    // reaches the maximum exactly. With a step of 0.100 the size goes from 3.800 to 3.900 and
    // stays there on the second day.
    repaired->SetSizes(CFixedPoint(4) - step - step, CFixedPoint(4) - step);
    province.DailyUpdate();
    EXPECT_EQ(province.GetCurrentProduction().Get(0), CFixedPoint(1) + repair);
    EXPECT_EQ(province.GetCurrentProduction().Get(1), CFixedPoint(5));
    EXPECT_EQ(repaired->GetCurrentSize(), CFixedPoint(4) - step);
    EXPECT_TRUE(repaired->IsChanged());
    province.DailyUpdate();
    EXPECT_EQ(repaired->GetCurrentSize(), CFixedPoint(4) - step);
    // The flag speaks for the last day alone: an update that repairs nothing clears it.
    EXPECT_FALSE(repaired->IsChanged());
}

TEST_P(ProvinceDayWorldTest, TheCapitalAndItsNeighboursAreNearTheCapital)
{
    CProvince* a = nullptr;
    CProvince* b = nullptr;
    CProvince* c = nullptr;
    ASSERT_TRUE(FindChain(a, b, c));
    CCountry& holder = *Countries().front();
    // The whole chain gets one holder, so c differs from b by its place in the chain and not by
    // its owner.
    for (CProvince* province : {a, b, c})
        province->ChangeOwnerAndController(holder.GetTag(), State().GetDate(), false, false, true);
    // The capital must be set before the updates, which work out the flag.
    holder.SetActingCapital(a->GetProvinceID());
    for (CProvince* province : {a, b, c})
        province->DailyUpdate();
    EXPECT_TRUE(a->IsCapitalNear());
    EXPECT_TRUE(b->IsCapitalNear());
    EXPECT_FALSE(c->IsCapitalNear());
}

TEST_P(ProvinceDayWorldTest, PartisansRiseToTheSupportAndFallBack)
{
    CProvince& province = Owned();
    province.ChangeController(Rebels().GetTag());
    province.SetRevoltRisk(CFixedPoint(), false);
    std::vector<int> risks;
    // In raw thousandths the risk climbs by at most 100 a day and stops at the support: 0, 100,
    // 200, then 250 and not 300. When the support drops to 50, the risk falls to it within one
    // day.
    for (const int support : {250, 250, 250, 50})
    {
        province.GetModifier().SetValue(MODIFIER_LOCAL_PARTISAN_SUPPORT, CFixedPoint::FromRaw(support));
        province.DailyUpdate();
        // The daily update can also return a province to its owner, and the risk would then no
        // longer be measured under the rebels.
        ASSERT_EQ(province.GetController(), Rebels().GetTag());
        risks.push_back(province.GetBaseRevoltRisk().GetRaw());
    }
    EXPECT_EQ(risks, (std::vector<int>{100, 200, 250, 50}));
}

TEST_P(ProvinceDayWorldTest, ProvincesReturnToTheirOwnerAtPeace)
{
    CCountry* a = nullptr;
    CCountry* b = nullptr;
    ASSERT_TRUE(FindStrangers(a, b));
    CProvince& province = Owned();
    province.ChangeOwnerAndController(a->GetTag(), State().GetDate(), false, false, true);
    province.ChangeController(b->GetTag());
    province.DailyUpdate();
    EXPECT_EQ(province.GetController(), a->GetTag());

    // Not to a government in exile.
    province.ChangeController(b->GetTag());
    a->SetGovernmentInExileFlag(true);
    province.DailyUpdate();
    EXPECT_EQ(province.GetController(), b->GetTag());
    // Cleared before the war is made, so that the war alone keeps the province from going back.
    a->SetGovernmentInExileFlag(false);
    // And not while at war.
    MakeWar(*a, *b);
    province.DailyUpdate();
    EXPECT_EQ(province.GetController(), b->GetTag());
}

TEST_P(ProvinceDayWorldTest, APuppetsUnitTakesTheProvinceForItsOverlord)
{
    CCountry* overlord = nullptr;
    CCountry* puppet = nullptr;
    CCountry* enemy = nullptr;
    ASSERT_TRUE(FindPuppet(puppet, overlord, enemy));
    MakeWar(*overlord, *enemy);
    MakeWar(*puppet, *enemy);
    CProvince& province = Owned();
    // The enemy is made owner as well as controller, so the entering unit conquers the land and
    // does not liberate it for someone else.
    province.ChangeOwnerAndController(enemy->GetTag(), State().GetDate(), false, false, true);
    province.ResolveOccupier(puppet->GetTag());
    EXPECT_EQ(province.GetController(), overlord->GetTag());
    EXPECT_EQ(province.GetControlDate(overlord->GetTag()), State().GetDate());

    // Taken back years later: the last change counts.
    province.ChangeController(enemy->GetTag(), COrvDate("1950.1.1"), true);
    province.ChangeController(overlord->GetTag(), COrvDate("1951.1.1"), true);
    EXPECT_EQ(province.GetControlDate(overlord->GetTag()), COrvDate("1951.1.1"));
    // Control went straight to the overlord, so the puppet still has 1.1.1, the date given for a
    // country that has not taken the province.
    EXPECT_EQ(province.GetControlDate(puppet->GetTag()), COrvDate("1.1.1"));
}

TEST_P(ProvinceDayWorldTest, AnOverlordCycleFromASaveEnds)
{
    CCountry* b = nullptr;
    CCountry* a = nullptr;
    CCountry* c = nullptr;
    ASSERT_TRUE(FindPuppet(b, a, c));
    // A save may close a ring of overlords: b under a, a under c, c under b.
    MakeVassal(*c, *a);
    MakeVassal(*b, *c);
    // The overlord of b is worked out again once all three bonds are in place, so the checks below
    // see the closed ring.
    b->UpdateOverlord();
    ASSERT_EQ(b->GetOverlord(), a->GetTag());
    ASSERT_EQ(a->GetOverlord(), c->GetTag());
    ASSERT_EQ(c->GetOverlord(), b->GetTag());
    CProvince& province = Owned();
    province.ChangeOwnerAndController(c->GetTag(), State().GetDate(), false, false, true);
    province.ChangeController(Rebels().GetTag());
    // From b the overlords lead to a, then c, then back to b, so a climb without an end condition
    // would not return.
    province.ResolveOccupier(b->GetTag());
    // The climb ends; the owner, at peace with the unit's country, is liberated.
    EXPECT_EQ(province.GetController(), c->GetTag());
}

// The tiny world has to offer a puppet with its overlord and a third country, and a chain of three
// provinces, because the cases assert that they are found.
INSTANTIATE_TEST_SUITE_P(Tiny, ProvinceDayWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
