// The countries' derived lists before each day, their pact check, and their
// hourly step, on a generated world whose land is handed out by each test.

#include "country/country.h"

#include "combat/combat_kinds.h"
#include "combat/unit_battles.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "institutions/spy_presence.h"
#include "map/building.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "persistence/id_registry.h"
#include "gamestate/simulation_steps.h"
#include "messagehandler/message.h"
#include "messagehandler/message_type.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "rules/game_state_access.h"
#include "rules/modifier_key.h"
#include "source/messagehandler/recording_shell.h"
#include "tools/worldgen/loaded_world_fixture.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "source/orders/typed_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Each test empties the map with ClearLand, hands out a few provinces with Give, runs
// UpdateRelationsAndLists or HourlyStep on chosen countries and reads the derived lists back. The
// countries, provinces and defines outlive a single step, so a test that changes a relation,
// faction or define puts it back itself or leaves that to TearDown.
class CountryPassWorldTest : public LoadedWorldTest
{
protected:
    void BeforeLoad() override { CIdRegistry::GetInstance().SetMachineId(0, 1); }
    void SetUp() override
    {
        // An ASSERT that fails inside the base SetUp only returns from that function, so the fatal
        // failure is asked for here; without the check the loops below would run on a world that
        // may not have loaded.
        LoadedWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        // Empty slots, the null country and the rebels are left out, so m_Real[0], m_Real[1] and
        // m_Real[2], which the tests call a, b and c, are ordinary countries in the order of the
        // state's own list.
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->GetTag().IsValid() && !country->GetTag().IsRebel())
                m_Real.push_back(country);
        // The tests index up to m_Real[2] without checking; a smaller world stops here, before
        // m_Land is filled.
        ASSERT_GE(m_Real.size(), 3u);
        for (CProvince* province : State().GetProvinces())
            if (IsLand(province))
                m_Land.push_back(province);
    }
    void TearDown() override
    {
        // The defines and the thread setting are reached through static access and would carry
        // over into the next test. The share cost is raised by the leadership test and the thread
        // setting by the one comparing one thread with eight; both go back to 0 before the base
        // class takes its world down.
        SetSimulationSteps(nullptr);
        CDefines::GetInstance().GetGroup(CDefines::GROUP_DIPLOMACY)[static_cast<std::size_t>(
            EDiplomacyDefine::SHARE_TECH_LEADERSHIP_COST)] = 0;
        CGameState::SetThreadSetting(0);
        LoadedWorldTest::TearDown();
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }
    // Accepts null and a province without a template, both counting as not land, so the result of
    // a province lookup can be passed in unchecked.
    static bool IsLand(const CProvince* province)
    {
        return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
    }
    // Every land province without owner or controller, then the listed ones given out.
    void ClearLand()
    {
        // Owner and controller are cleared separately because the lists draw on both: a country
        // that merely controls a province still gets controller neighbours from it. Afterwards a
        // country holds just what the test gives it.
        for (CProvince* province : m_Land)
        {
            province->ChangeOwner(CCountryTag());
            province->ChangeController(CCountryTag());
        }
    }
    // Without a third argument the owner also controls the province; with one, the province is
    // occupied, owned by the first country and controlled by the second.
    static void Give(CProvince& province, const CCountry& owner, const CCountry* controller = nullptr)
    {
        province.ChangeOwner(owner.GetTag());
        province.ChangeController((controller != nullptr ? controller : &owner)->GetTag());
    }
    // A land province with two land neighbours, and a third neighbour of the
    // first of them.
    bool FindFan(CProvince*& centre, CProvince*& a1, CProvince*& a2, CProvince*& x) const
    {
        // Takes the first province that fits. The centre's first two land neighbours become a1 and
        // a2, and x is a land neighbour of a1 that is neither the centre nor a2. Nothing stops x
        // from also touching a2 or the centre, so callers count such borders instead of assuming
        // there are none. The four references are written only on success.
        for (CProvince* province : m_Land)
        {
            std::vector<CProvince*> around = LandAround(*province);
            if (around.size() < 2)
                continue;
            for (CProvince* candidate : LandAround(*around[0]))
                if (candidate != province && candidate != around[1])
                {
                    centre = province;
                    a1 = around[0];
                    a2 = around[1];
                    x = candidate;
                    return true;
                }
        }
        return false;
    }
    // Neighbours in the order of the template's adjacency list, with sea provinces, the province
    // itself and repeats dropped. FindFan relies on there being no repeats: otherwise a1 and a2
    // could be the same province.
    std::vector<CProvince*> LandAround(const CProvince& province) const
    {
        std::vector<CProvince*> around;
        for (const SAdjacency& adjacency : province.GetTemplate()->GetAdjacencies())
        {
            CProvince* other = State().GetProvince(adjacency.m_Neighbour);
            if (IsLand(other) && other != &province && std::find(around.begin(), around.end(), other) == around.end())
                around.push_back(other);
        }
        return around;
    }
    // Counts adjacency entries rather than distinct neighbours, so two entries to the same
    // province give 2 where LandAround would list it once. Border shares are checked against this
    // count.
    static int Adjacencies(const CProvince& from, const CProvince& to)
    {
        int count = 0;
        for (const SAdjacency& adjacency : from.GetTemplate()->GetAdjacencies())
            count += adjacency.m_Neighbour == to.GetProvinceID() ? 1 : 0;
        return count;
    }
    // Keeps the order of the list; a test that does not care about order sorts the result itself.
    static std::vector<std::string> Tags(const std::vector<CCountryTag>& tags)
    {
        std::vector<std::string> names;
        for (const CCountryTag& tag : tags)
            names.push_back(tag.ToString());
        return names;
    }
    // Everything the pass derives for every country, as text.
    static std::string Snapshot()
    {
        // Fixed-point values go in as raw integers, so two snapshots are equal only when the
        // values match to the last thousandth. The null country and the rebels are included, as
        // only empty slots are skipped. Building levels on core land are not in the text; the test
        // of the kept lists appends them itself.
        std::ostringstream out;
        for (const CCountry* country : State().GetCountries())
        {
            if (country == nullptr)
                continue;
            const SCountryLists& lists = country->GetLists();
            out << country->GetTag().ToString() << ':';
            for (const auto* list : {&lists.m_Neighbours, &lists.m_ControllerNeighbours, &lists.m_Allies,
                                     &lists.m_WarPartners, &lists.m_Friends, &lists.m_StrongAlliesAtWar,
                                     &lists.m_Guarantors, &lists.m_Vassals, &lists.m_SpyingOnUs})
            {
                for (const CCountryTag& tag : *list)
                    out << tag.ToString() << ',';
                out << '|';
            }
            // There is one share per slot of the vector, zero or not, so the position in the text
            // tells which country index a share belongs to.
            for (const CFixedPoint share : lists.m_BorderShares)
                out << share.GetRaw() << ',';
            for (const auto* list : {&lists.m_AirBases, &lists.m_NavalBases, &lists.m_UndergroundProvinces})
                for (const CProvince* province : *list)
                    out << province->GetProvinceID() << ',';
            out << lists.m_AllyCount << ' ' << lists.m_VassalCount << ' ' << lists.m_NavalBaseCount << ' '
                << lists.m_PortCount << ' ' << lists.m_RevoltCount << ' ' << lists.m_OwnedPoints.GetRaw() << ' '
                << lists.m_OwnedCorePoints.GetRaw() << ' ' << lists.m_ControlledCorePoints.GetRaw() << ' '
                << lists.m_ControlledICShare.GetRaw() << ' ' << lists.m_OccupiedCoreShare.GetRaw() << ' '
                << country->GetHighestThreat().ToString() << '\n';
        }
        return out.str();
    }

    // A faction no country has joined; null when there is none.
    static CFaction* EmptyFaction()
    {
        // The loop does not stop at the first match, so the last suitable group supplies the
        // faction. Having no members matters: the allies and the leader then come only from the
        // countries a test lets join.
        CFaction* faction = nullptr;
        for (CIdeologyGroup* group : CIdeologyDataBase::GetInstance().GetGroups())
            if (group->IsValid() && group->HasFaction() && group->GetFaction().GetNumberOfMembers() == 0)
                faction = &group->GetFaction();
        return faction;
    }
    // Id, owner and location are set before the unit is moved into the country's list, which then
    // owns it. The reference stays usable until the list drops the unit, which an hourly step may
    // do. A division made here is empty, and that is what the hourly test depends on.
    static CUnit& AddUnit(CCountry& country, int level, CProvince& location)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(country.GetTag());
        unit->SetLocation(&location);
        return country.GetUnits().Add(std::move(unit));
    }
    // Returns the units the step put into the pass, that is those still in the country's hands
    // after it; removed and handed-over units are missing.
    static std::vector<CUnit*> Step(CCountry& country)
    {
        std::vector<CUnit*> pass;
        country.HourlyStep(State(), pass);
        return pass;
    }

    // Borrowed pointers into the loaded state, valid until the base TearDown.
    std::vector<CCountry*> m_Real;
    std::vector<CProvince*> m_Land;
};

} // namespace

TEST_P(CountryPassWorldTest, ListsOfTheDay)
{
    CProvince* centre = nullptr;
    CProvince* a1 = nullptr;
    CProvince* a2 = nullptr;
    CProvince* x = nullptr;
    ASSERT_TRUE(FindFan(centre, a1, a2, x));
    CCountry& a = *m_Real[0];
    CCountry& b = *m_Real[1];
    CCountry& c = *m_Real[2];
    ClearLand();
    // Country a holds two provinces that both touch b's centre, while c's x touches a1 and perhaps
    // a2. That gives a two neighbours with borders of different weight.
    Give(*a1, a);
    Give(*a2, a);
    Give(*centre, b);
    Give(*x, c);
    for (CCountry* country : m_Real)
        country->UpdateRelationsAndLists();

    // A border shared by two owned provinces counts twice.
    const int toB = Adjacencies(*a1, *centre) + Adjacencies(*a2, *centre);
    // At least 1, since x was found among the neighbours of a1; it is 2 when x touches a2 as well,
    // so the expected share is worked out from the count.
    const int toC = Adjacencies(*a1, *x) + Adjacencies(*a2, *x);
    ASSERT_EQ(toB, 2);
    std::vector<std::string> neighbours = Tags(a.GetNeighbours());
    // Which neighbour comes first is not part of this check, so both sides are sorted.
    std::sort(neighbours.begin(), neighbours.end());
    std::vector<std::string> expected = {b.GetTag().ToString(), c.GetTag().ToString()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(neighbours, expected);
    // Shares are thousandths, rounded down and indexed by country index. With two borders to b and
    // one to c the expected value is 2 x 1000 x 1000 / (3 x 1000) = 666, or 0.666.
    EXPECT_EQ(a.GetLists().m_BorderShares[static_cast<std::size_t>(b.GetTag().GetIndex())].GetRaw(),
              toB * 1000 * 1000 / ((toB + toC) * 1000));
    EXPECT_TRUE(a.IsNeighbour(b.GetTag().GetIndex()));
    // The war partners begin with the country itself.
    ASSERT_FALSE(a.GetLists().m_WarPartners.empty());
    EXPECT_EQ(a.GetLists().m_WarPartners.front(), a.GetTag());

    // An owner whose province another controls is no neighbour; the
    // controller is a controller neighbour.
    Give(*x, c, &b);
    // Here c owns x but b controls it. Country b remains a neighbour through the centre, which it
    // both owns and controls.
    for (CCountry* country : m_Real)
        country->UpdateRelationsAndLists();
    EXPECT_EQ(Tags(a.GetNeighbours()), (std::vector<std::string>{b.GetTag().ToString()}));
    EXPECT_FALSE(a.IsNeighbour(c.GetTag().GetIndex()));
    EXPECT_TRUE(a.IsControllerNeighbour(b.GetTag().GetIndex()));
    EXPECT_FALSE(a.IsControllerNeighbour(c.GetTag().GetIndex()));

    // A country without provinces has no neighbours, ports or points, but its
    // controller neighbours come from what it controls.
    Give(*x, b, &c);
    for (CCountry* country : m_Real)
        country->UpdateRelationsAndLists();
    // Controlling x is enough for c to take part in the pass although it owns nothing: its
    // neighbour list is emptied rather than left as it was.
    EXPECT_TRUE(c.GetNeighbours().empty());
    EXPECT_EQ(c.GetNumOfPorts(), 0);
    EXPECT_EQ(c.GetLists().m_OwnedPoints.GetRaw(), 0);
    EXPECT_TRUE(c.IsControllerNeighbour(a.GetTag().GetIndex()));
    // Where x also touches the centre, b can be in this list too, so just the front entry is
    // compared.
    EXPECT_EQ(c.GetControllerNeighbours().front(), a.GetTag());
}

TEST_P(CountryPassWorldTest, HighestThreatAlliesAndFaction)
{
    CCountry& a = *m_Real[0];
    CCountry& b = *m_Real[1];
    CCountry& c = *m_Real[2];
    ClearLand();
    Give(*m_Land[0], a);
    a.UpdateRelationsAndLists();
    // No candidate: nobody else exists.
    EXPECT_FALSE(a.GetHighestThreat().IsValid());

    Give(*m_Land[1], b);
    Give(*m_Land[2], c);
    // Both threats are set to 0 so that the outcome rests on the test's numbers and not on what
    // the generated world brought along.
    a.GetRelation(b.GetTag().GetIndex())->SetThreat(CFixedPoint());
    a.GetRelation(c.GetTag().GetIndex())->SetThreat(CFixedPoint());
    a.UpdateRelationsAndLists();
    // A single candidate of threat 0 is taken; the first of a tie wins.
    EXPECT_EQ(a.GetHighestThreat(), b.GetTag());
    // Raw 5000 is a threat of 5.000; c now beats b's 0 although b comes first in the walk.
    a.GetRelation(c.GetTag().GetIndex())->SetThreat(CFixedPoint::FromRaw(5000));
    a.UpdateRelationsAndLists();
    EXPECT_EQ(a.GetHighestThreat(), c.GetTag());

    // A faction member is an ally once, with or without an alliance.
    CFaction* faction = EmptyFaction();
    ASSERT_NE(faction, nullptr);
    // The old factions are remembered because the countries go on existing after this test's
    // changes; both are put back near the end.
    CFaction* before[2] = {&a.GetFaction(), &b.GetFaction()};
    a.JoinFaction(faction, false, false);
    b.JoinFaction(faction, false, false);
    a.UpdateRelationsAndLists();
    EXPECT_EQ(Tags(a.GetAllies()), (std::vector<std::string>{b.GetTag().ToString()}));
    EXPECT_EQ(a.GetNumOfAllies(), 1);
    EXPECT_EQ(Tags(a.GetLists().m_Friends), (std::vector<std::string>{b.GetTag().ToString()}));
    EXPECT_EQ(a.GetHighestThreat(), c.GetTag());
    // Now a and b are tied twice, by faction and by alliance, and the list must still name b once
    // with a count of 1. The alliance is a local object, so it is detached before it goes out of
    // scope.
    CAlliance alliance;
    alliance.SetFirst(a.GetTag());
    alliance.SetSecond(b.GetTag());
    alliance.Attach();
    a.UpdateRelationsAndLists();
    EXPECT_EQ(Tags(a.GetAllies()), (std::vector<std::string>{b.GetTag().ToString()}));
    EXPECT_EQ(a.GetNumOfAllies(), 1);
    alliance.Detach();
    a.JoinFaction(before[0], false, false);
    b.JoinFaction(before[1], false, false);

    // Units need no supply block in a game that is not arcade.
    EXPECT_EQ(a.GetLists().m_DailyNeed.Get(GOODS_SUPPLIES).GetRaw(), 0);
}

// The running maximum of the threat starts at -1000.000: a threat at or
// below it names nobody.
TEST_P(CountryPassWorldTest, HighestThreatStartsAtMinusAThousand)
{
    CCountry& a = *m_Real[0];
    CCountry& b = *m_Real[1];
    CCountry& c = *m_Real[2];
    ClearLand();
    Give(*m_Land[0], a);
    Give(*m_Land[1], b);
    Give(*m_Land[2], c);
    // Threats are in thousandths, so -1000000 is the starting maximum of -1000.000 itself. A
    // threat must be strictly greater to count: -1000000 names nobody, while -999999 does. In the
    // third row b stays below the start and c wins; in the last both pass it with equal values and
    // b, met first, keeps the place.
    const struct
    {
        int threatB;
        int threatC;
        // Null stands for no threat at all, compared below as a default, invalid tag.
        const CCountry* expected;
    } cases[] = {
        {-1500000, -2000000, nullptr},
        {-1000000, -1000000, nullptr},
        {-1500000, -999999, &c},
        {-999999, -999999, &b},
    };
    for (const auto& t : cases)
    {
        a.GetRelation(b.GetTag().GetIndex())->SetThreat(CFixedPoint::FromRaw(t.threatB));
        a.GetRelation(c.GetTag().GetIndex())->SetThreat(CFixedPoint::FromRaw(t.threatC));
        a.UpdateRelationsAndLists();
        EXPECT_EQ(a.GetHighestThreat(), t.expected != nullptr ? t.expected->GetTag() : CCountryTag())
            << t.threatB << " " << t.threatC;
    }
    // Both threats go back to 0 so that the extreme values do not stay in the relations.
    a.GetRelation(b.GetTag().GetIndex())->SetThreat(CFixedPoint());
    a.GetRelation(c.GetTag().GetIndex())->SetThreat(CFixedPoint());
}

// A country that holds nothing and does not govern in exile takes no part:
// its lists stay as they were. In exile it takes part again.
TEST_P(CountryPassWorldTest, CountriesOutOfTheGameKeepTheirLists)
{
    CProvince* centre = nullptr;
    CProvince* a1 = nullptr;
    CProvince* a2 = nullptr;
    CProvince* x = nullptr;
    ASSERT_TRUE(FindFan(centre, a1, a2, x));
    CCountry& a = *m_Real[0];
    CCountry& b = *m_Real[1];
    ClearLand();
    Give(*a1, a);
    Give(*centre, b);
    // Only a is rebuilt in this test; b merely has to hold the centre so that a has someone to
    // list.
    a.UpdateRelationsAndLists();
    ASSERT_EQ(Tags(a.GetNeighbours()), (std::vector<std::string>{b.GetTag().ToString()}));

    // Owner and controller both have to go, since control alone would keep a in the game. The
    // rebuild after this must leave the old entry for b standing.
    a1->ChangeOwner(CCountryTag());
    a1->ChangeController(CCountryTag());
    ASSERT_FALSE(a.Exists());
    a.UpdateRelationsAndLists();
    EXPECT_EQ(Tags(a.GetNeighbours()), (std::vector<std::string>{b.GetTag().ToString()}));

    // The flag lets a be rebuilt without land, and the list, now taken from no provinces, comes
    // out empty. The flag is dropped again before the check.
    a.SetGovernmentInExileFlag(true);
    a.UpdateRelationsAndLists();
    a.SetGovernmentInExileFlag(false);
    EXPECT_TRUE(a.GetNeighbours().empty());
}

// The day's battle counts: air units on an attacking mission, fleets in
// battle, and each land battle once, an offensive where an enemy holds the
// province, else a defensive (the country's own ground, or a country it is
// not at war with).
TEST_P(CountryPassWorldTest, BattlesOfTheDay)
{
    CCountry& a = *m_Real[0];
    CCountry& b = *m_Real[1];
    CCountry& c = *m_Real[2];
    ClearLand();
    Give(*m_Land[0], a);
    Give(*m_Land[1], b);
    Give(*m_Land[2], c);
    CWar war;
    // The war is entered in both directions, as each country has its own relation to the other.
    // The relations point at a local object, so they are set to null before the test returns.
    a.GetRelation(b.GetTag().GetIndex())->SetWar(&war);
    b.GetRelation(a.GetTag().GetIndex())->SetWar(&war);

    std::vector<std::unique_ptr<CCombat>> battles;
    // The vector owns the battles through pointers, so the references returned stay valid when it
    // grows.
    const auto battleIn = [&battles](int kind, CProvince& province) -> CCombat& {
        battles.push_back(CreateCombat(kind));
        battles.back()->SetLocation(&province);
        return *battles.back();
    };
    CCombat& atHome = battleIn(CCombat::KIND_LAND, *m_Land[0]);
    CCombat& inEnemyLand = battleIn(CCombat::KIND_LAND, *m_Land[1]);
    CCombat& inNeutralLand = battleIn(CCombat::KIND_LAND, *m_Land[2]);
    CCombat& atSea = battleIn(CCombat::KIND_NAVAL, *m_Land[0]);
    std::vector<std::pair<CUnit*, CCombat*>> joined;
    // Each pairing is noted so that the loop at the end can undo exactly these registrations.
    const auto join = [&joined](CUnit& unit, CCombat& battle) {
        CUnitBattles::GetInstance().AddCombat(unit, battle);
        joined.emplace_back(&unit, &battle);
    };
    CUnit& first = AddUnit(a, LEVEL_DIVISION, *m_Land[0]);
    CUnit& second = AddUnit(a, LEVEL_DIVISION, *m_Land[0]);
    // Four joins make three land battles. The one in b's province has both divisions in it but
    // counts once, as the single offensive; the ones on a's own ground and in c's province, with c
    // not at war with a, make the two defensives.
    join(first, atHome);
    join(first, inEnemyLand);
    join(second, inEnemyLand);
    join(second, inNeutralLand);
    CUnit& fleet = AddUnit(a, LEVEL_NAVY, *m_Land[0]);
    join(fleet, atSea);
    // A second fleet without a battle, which must not raise the sea count above 1.
    AddUnit(a, LEVEL_NAVY, *m_Land[0]);
    CUnit& bomber = AddUnit(a, LEVEL_AIR, *m_Land[0]);
    bomber.SetOrder(std::make_unique<CTypedOrder>(&bomber, TOKEN_strategic_bomb));
    CUnit& raider = AddUnit(a, LEVEL_AIR, *m_Land[0]);
    raider.SetOrder(std::make_unique<CTypedOrder>(&raider, TOKEN_air_convoy_raid));
    // The raider takes part in the sea battle as well, yet the sea count stays 1, since that count
    // is about fleets.
    join(raider, atSea);

    a.UpdateRelationsAndLists();
    const std::array<int, SCountryLists::BATTLES_COUNT>& counts = a.GetLists().m_Battles;
    EXPECT_EQ(counts[SCountryLists::BATTLES_AIR_ATTACKS], 1);
    EXPECT_EQ(counts[SCountryLists::BATTLES_SEA], 1);
    EXPECT_EQ(counts[SCountryLists::BATTLES_OFFENSIVE], 1);
    EXPECT_EQ(counts[SCountryLists::BATTLES_DEFENSIVE], 2);

    // The registry of battles is a single shared object, while the battles die with this function;
    // pairs left in it would refer to destroyed combats.
    for (const auto& [unit, battle] : joined)
        CUnitBattles::GetInstance().RemoveCombat(*unit, *battle);
    a.GetRelation(b.GetTag().GetIndex())->SetWar(nullptr);
    b.GetRelation(a.GetTag().GetIndex())->SetWar(nullptr);
    for (CUnit* unit : {&first, &second, &fleet, &bomber, &raider})
        unit->SetOrder(nullptr);
}

TEST_P(CountryPassWorldTest, CoreBuildingLevelsSumWithoutOverflow)
{
    CCountry& a = *m_Real[0];
    ClearLand();
    ASSERT_GE(m_Land.size(), 3u);
    const int type = CBuildingDataBase::GetInstance().GetAirBase().GetIndex();
    // Kept in 64 bits so that the expected sum does not overflow itself. The raw sums are 2000,
    // then 2000 + 2147483647 = 2147485647, then more still; from the second province on, the
    // country must report the cap of 2147483647 instead of wrapping to a negative level.
    std::int64_t total = 0;
    for (std::size_t i = 0; i < 3; ++i)
    {
        Give(*m_Land[i], a);
        // Ownership alone is not enough for this total: the province also has to be a core of the
        // country.
        m_Land[i]->AddCore(a.GetTag());
        const CFixedPoint size = CFixedPoint::FromRaw(i == 0 ? 2000 : INT32_MAX);
        m_Land[i]->GetBuilding(type)->SetSizes(size, size);
        total += size.GetRaw();
        // Rebuilt after each province, so the exact sum, the first overflow and a further addition
        // on top of it are checked one by one.
        a.UpdateRelationsAndLists();
        EXPECT_EQ(a.GetTotalCoreBuildingLevels(type), std::min<std::int64_t>(total, INT32_MAX)) << i;
    }
    for (std::size_t i = 0; i < 3; ++i)
        m_Land[i]->GetBuilding(type)->SetSizes(CFixedPoint(), CFixedPoint());
}

TEST_P(CountryPassWorldTest, PactsWeighedDailyInSetupAndWeeklyInPlay)
{
    CCountry& a = *m_Real[0];
    CCountry& b = *m_Real[1];
    ClearLand();
    Give(*m_Land[0], a);
    Give(*m_Land[1], b);
    // Country a is the first party and so the one that does the weighing; b is the second.
    CNap pact;
    pact.SetFirst(a.GetTag());
    pact.SetSecond(b.GetTag());
    pact.Attach();
    const COrvDate weekly = COrvDate("1936.1.1");
    // The weekly check falls on days whose number in the year divides by 7, and this date has to
    // be such a day for the offsets to work: one day later leaves a remainder of 1, seven days
    // later 0 again.
    ASSERT_EQ(weekly.GetDayOfYear() % 7, 0);
    const struct
    {
        bool running;
        int dayOffset;
        bool weighed;
    } cases[] = {
        {false, 1, true},   // setup: every day
        {true, 1, false},   // in play, another day
        {true, 7, true},    // in play, the seventh day
    };
    for (const auto& c : cases)
    {
        State().SetGameRunning(c.running);
        COrvDate date = weekly;
        date.AddHours(c.dayOffset * 24);
        SetCurrentGameDate(date);
        // Sets a known balance of 5 against 1. Weighing replaces it with one taken from the two
        // countries, so a changed balance is the sign that the pact was weighed.
        pact.SetPowers(5, 1);
        const CFixedPoint set = pact.GetBalance();
        a.DailyPactAndStrategyCheck();
        EXPECT_EQ(pact.GetBalance() != set, c.weighed) << c.running << " " << c.dayOffset;
        // The second party does not weigh it.
        pact.SetPowers(5, 1);
        // The powers are set afresh first, because a's check may just have changed them; without
        // that, b's check would be compared with the wrong balance.
        b.DailyPactAndStrategyCheck();
        EXPECT_EQ(pact.GetBalance(), set);
    }
    State().SetGameRunning(false);
    pact.Detach();
}

TEST_P(CountryPassWorldTest, OneThreadAndEightBuildTheSameLists)
{
    // Every country holds a share of the land; some of it another controls.
    std::size_t next = 0;
    for (CProvince* province : m_Land)
    {
        // Provinces go round the countries in turn, and every fifth is controlled by the country
        // after its owner. Province 0 belongs to m_Real[0] but is held by m_Real[1]; provinces 1
        // to 4 are held by their owners. Owner lists and controller lists therefore differ.
        Give(*province, *m_Real[next % m_Real.size()], next % 5 == 0 ? m_Real[(next + 1) % m_Real.size()] : nullptr);
        ++next;
    }
    std::string snapshots[2];
    const int settings[2] = {1, 8};
    for (int run = 0; run < 2; ++run)
    {
        CGameState::SetThreadSetting(settings[run]);
        State().RunPreDailyCountryPass();
        snapshots[run] = Snapshot();
    }
    EXPECT_EQ(snapshots[0], snapshots[1]);
    // Two empty snapshots would also be equal; a separator in the text shows that at least one
    // country was written.
    EXPECT_NE(snapshots[0].find('|'), std::string::npos);
}

// The lists kept from one rebuild to the next follow every change of the
// provinces they were taken from: after each change they match lists taken
// anew from nothing.
TEST_P(CountryPassWorldTest, KeptListsFollowEveryChangeOfTheirProvinces)
{
    CProvince* centre = nullptr;
    CProvince* a1 = nullptr;
    CProvince* a2 = nullptr;
    CProvince* x = nullptr;
    ASSERT_TRUE(FindFan(centre, a1, a2, x));
    CProvince* port = nullptr;
    // The port is kept apart from the four fan provinces, so a change to its naval base does not
    // mix with changes to their owners, cores or levels. When several fit, the last one is used.
    for (CProvince* province : m_Land)
        if (province->GetPort() != nullptr && province->GetNavalBaseBuilding() != nullptr &&
            province != centre && province != a1 && province != a2 && province != x)
            port = province;
    ASSERT_NE(port, nullptr);
    const CCountry* rebels = nullptr;
    for (const CCountry* country : State().GetCountries())
        if (country != nullptr && country->GetTag().IsRebel())
            rebels = country;
    ASSERT_NE(rebels, nullptr);
    CCountry& a = *m_Real[0];
    CCountry& b = *m_Real[1];
    CCountry& c = *m_Real[2];
    ClearLand();
    Give(*a1, a);
    Give(*a2, a);
    Give(*port, a);
    Give(*centre, b);
    Give(*x, c);
    const int type = CBuildingDataBase::GetInstance().GetAirBase().GetIndex();
    // Rebuilds every ordinary country the normal way, so lists whose sources have not changed may
    // be kept, and returns them as text with the air base levels on core land added.
    const auto rebuild = [&] {
        for (CCountry* country : m_Real)
            country->UpdateRelationsAndLists();
        std::string lists = Snapshot();
        for (const CCountry* country : m_Real)
            lists += std::to_string(country->GetTotalCoreBuildingLevels(type)) + ' ';
        return lists;
    };
    // Noting a change of the owner map makes the kept lists count as out of date, so the rebuild
    // that follows takes them anew. This is the reference a kept result is measured against.
    const auto fromNothing = [&] {
        CProvince::NoteOwnerMapChange();
        return rebuild();
    };
    CFaction* faction = EmptyFaction();
    ASSERT_NE(faction, nullptr);
    CFaction* factions[2] = {&a.GetFaction(), &b.GetFaction()};
    CSpyPresence* spies = b.GetSpyPresence(a.GetTag().GetIndex());
    ASSERT_NE(spies, nullptr);
    CAlliance alliance;
    alliance.SetFirst(a.GetTag());
    alliance.SetSecond(c.GetTag());
    // With both threats at 0 the tie goes to b. Raising c to 5.000 later then has to move the
    // highest threat from b to c; unknown starting values might hide that.
    a.GetRelation(b.GetTag().GetIndex())->SetThreat(CFixedPoint());
    a.GetRelation(c.GetTag().GetIndex())->SetThreat(CFixedPoint());
    const CFixedPoint level = CFixedPoint::FromRaw(2000);
    const CFixedPoint higher = CFixedPoint::FromRaw(3000);
    // The level is present before a2 becomes a core, so adding the core alone already moves the
    // total from 0 to 2.000.
    a2->GetBuilding(type)->SetSizes(level, level);
    // The entries run in order and build on each other. The level change from 2.000 to 3.000 shows
    // only because a2 was made a core two entries before, and removing the core takes the total
    // away again. Spies, alliance and b's faction are likewise set by one entry and undone by a
    // later one. Reordering them can leave a change without any effect on the lists, which the
    // loop reports as a failure.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a neighbour changes owner", [&] { x->ChangeOwner(b.GetTag()); }},
        {"a neighbour's owner takes it back", [&] { Give(*x, c); }},
        {"points", [&] { a1->SetVictoryPoints(a1->GetVictoryPoints() + 3); }},
        {"a core", [&] { a2->AddCore(a.GetTag()); }},
        {"a building level", [&] { a2->GetBuilding(type)->SetSizes(higher, higher); }},
        {"a naval base", [&] { port->GetNavalBaseBuilding()->SetSizes(level, level); }},
        {"rebels take a province", [&] { a1->ChangeController(rebels->GetTag()); }},
        {"the rebels lose it", [&] { a1->ChangeController(b.GetTag()); }},
        {"the core goes", [&] { a2->RemoveCore(a.GetTag()); }},
        {"a threat", [&] { a.GetRelation(c.GetTag().GetIndex())->SetThreat(CFixedPoint::FromRaw(5000)); }},
        {"spies arrive", [&] { spies->SetLevel(level); }},
        {"spies leave", [&] { spies->SetLevel(CFixedPoint()); }},
        {"a faction",
         [&] {
             a.JoinFaction(faction, false, false);
             b.JoinFaction(faction, false, false);
         }},
        {"an alliance", [&] { alliance.Attach(); }},
        {"the alliance ends", [&] { alliance.Detach(); }},
        {"the faction parts", [&] { b.JoinFaction(factions[1], false, false); }},
    };
    std::string before = fromNothing();
    for (const auto& [name, change] : changes)
    {
        change();
        // The ordinary rebuild has to come before fromNothing, which discards the kept lists and
        // with them what is being tested.
        const std::string kept = rebuild();
        // The first check makes sure the change reaches the lists at all; otherwise the second
        // would hold even if nothing had been updated. The name tells which change failed.
        EXPECT_NE(kept, before) << name;
        EXPECT_EQ(kept, fromNothing()) << name;
        before = kept;
    }
    // The entries leave both buildings at a level, a in the borrowed faction and c with a threat;
    // these are put back here. Country b already left the faction in the last entry.
    a2->GetBuilding(type)->SetSizes(CFixedPoint(), CFixedPoint());
    port->GetNavalBaseBuilding()->SetSizes(CFixedPoint(), CFixedPoint());
    a.JoinFaction(factions[0], false, false);
    a.GetRelation(c.GetTag().GetIndex())->SetThreat(CFixedPoint());
}

TEST_P(CountryPassWorldTest, HourlyUnitsOfTheLivingTheDeadAndTheExiled)
{
    CCountry& ai = *m_Real[0];
    CCountry& human = *m_Real[1];
    CCountry& dead = *m_Real[2];
    ClearLand();
    Give(*m_Land[0], ai);
    Give(*m_Land[1], human);
    // Marks the country as run by a player, which is what spares its empty division below.
    State().SetController(human.GetTag().GetIndex(), CGameState::CONTROLLER_REMOTE_HUMAN);
    CUnit& kept = AddUnit(human, LEVEL_DIVISION, *m_Land[1]);
    AddUnit(ai, LEVEL_DIVISION, *m_Land[0]);
    CUnit& fleet = AddUnit(ai, LEVEL_NAVY, *m_Land[0]);
    // An empty division of a computer-run country goes; a player's stays.
    EXPECT_EQ(Step(ai), (std::vector<CUnit*>{&fleet}));
    // The count shows that the division was removed from the country and not merely left out of
    // the pass; the fleet stays although it carries nothing.
    EXPECT_EQ(ai.GetUnits().GetCount(), 1);
    EXPECT_EQ(Step(human), (std::vector<CUnit*>{&kept}));

    // A country without land loses its units, with the armies a fleet
    // carries, later entries of the walk; a government in exile keeps them.
    CUnit& ship = AddUnit(dead, LEVEL_NAVY, *m_Land[0]);
    // The two armies come after the ship in the unit list and are loaded onto it. When the ship is
    // removed its cargo goes too, so the walk must cope with entries ahead of it disappearing.
    for (int i = 0; i < 2; ++i)
    {
        CUnit& army = AddUnit(dead, LEVEL_DIVISION, *m_Land[0]);
        ship.AsNavy()->LoadArmy(*army.AsArmy());
    }
    dead.SetGovernmentInExileFlag(true);
    // Player control is needed here besides exile: under a computer the two empty divisions would
    // go for being empty, and the count of 3 would say nothing about the exile.
    State().SetController(dead.GetTag().GetIndex(), CGameState::CONTROLLER_REMOTE_HUMAN);
    EXPECT_EQ(Step(dead).size(), 3u);
    dead.SetGovernmentInExileFlag(false);
    // The same units under the same player, with just the exile flag gone: the step now removes
    // all three.
    EXPECT_TRUE(Step(dead).empty());
    EXPECT_EQ(dead.GetUnits().GetCount(), 0);

    // The null country and the rebels keep theirs whatever they own.
    for (const char* letters : {"---", "REB"})
    {
        // ClearLand has taken whatever land these two held, so like the dead country above they
        // own nothing, yet the step keeps their fleet. A fleet is used because an empty division
        // could be removed for another reason.
        CCountry& country = *CCountryDataBase::GetInstance().GetTag(letters).GetCountry();
        CUnit& navy = AddUnit(country, LEVEL_NAVY, *m_Land[0]);
        EXPECT_EQ(Step(country), (std::vector<CUnit*>{&navy})) << letters;
    }
}

// A unit another country owns does not stay in the list: it goes to its
// owner's list, which the owner's step then walks.
TEST_P(CountryPassWorldTest, AForeignUnitGoesToItsOwnersList)
{
    CCountry& holder = *m_Real[0];
    CCountry& owner = *m_Real[1];
    ClearLand();
    Give(*m_Land[0], holder);
    Give(*m_Land[1], owner);
    CUnit& own = AddUnit(holder, LEVEL_NAVY, *m_Land[0]);
    CUnit& foreign = AddUnit(holder, LEVEL_NAVY, *m_Land[0]);
    // Changing the owner does not move the unit between lists; it stays with the holder until the
    // holder's next step hands it over.
    foreign.SetOwner(owner.GetTag());
    EXPECT_EQ(Step(holder), (std::vector<CUnit*>{&own}));
    EXPECT_FALSE(holder.GetUnits().Contains(foreign));
    // An ASSERT, because the lines after it read the unit through a reference that is good only if
    // the unit was moved and not destroyed.
    ASSERT_TRUE(owner.GetUnits().Contains(foreign));
    EXPECT_EQ(foreign.GetOwner(), owner.GetTag());
    EXPECT_EQ(Step(owner), (std::vector<CUnit*>{&foreign}));
}

TEST_P(CountryPassWorldTest, AnExileFollowsItsLeadersCapital)
{
    CCountry& exile = *m_Real[0];
    CCountry& leader = *m_Real[1];
    CFaction* faction = EmptyFaction();
    ASSERT_NE(faction, nullptr);
    ClearLand();
    Give(*m_Land[0], leader);
    Give(*m_Land[1], leader);
    // The leader gets a capital the exile can be compared with; it differs from the exile's seat
    // in m_Land[2].
    leader.SetActingCapital(m_Land[0]->GetProvinceID());
    // The exile's seat is held by the rebels, an enemy.
    m_Land[2]->ChangeController(CCountryDataBase::GetInstance().GetTag("REB"));
    exile.SetGovernmentInExileFlag(true);
    const int seat = m_Land[2]->GetProvinceID();
    const CFaction* before[2] = {&exile.GetFaction(), &leader.GetFaction()};

    // With a seat in enemy hands but no common faction there is no leader to follow, so the step
    // leaves the capital alone.
    exile.SetActingCapital(seat);
    Step(exile);
    EXPECT_EQ(exile.GetActingCapital(), seat) << "outside a faction";

    // The leader enters the empty faction first, so it leads when the exile joins. The exile's
    // step then moves its capital to the leader's province.
    leader.JoinFaction(faction, false, false);
    exile.JoinFaction(faction, false, false);
    Step(exile);
    EXPECT_EQ(exile.GetActingCapital(), m_Land[0]->GetProvinceID());

    // Leading the faction itself, it stays.
    exile.SetActingCapital(seat);
    // With the leader removed, the exile is the faction's remaining member and leads it. The seat
    // was set back first, so a wrong move would show.
    faction->RemoveMember(leader.GetTag());
    Step(exile);
    EXPECT_EQ(exile.GetActingCapital(), seat);
    exile.JoinFaction(const_cast<CFaction*>(before[0]), false, false);
    leader.JoinFaction(const_cast<CFaction*>(before[1]), false, false);
}

TEST_P(CountryPassWorldTest, LeadershipAndTheUpkeepOfShares)
{
    CCountry& a = *m_Real[0];
    CCountry& b = *m_Real[1];
    CCountry& c = *m_Real[2];
    ClearLand();
    // No land and no modifier would give 0, but the total comes out as 1.000. That is a floor and
    // not a base added on top: further down, a modifier of 2.500 with nothing from the provinces
    // gives 2.500, not 3.500.
    a.GetCumulativeModifier().SetValue(MODIFIER_GLOBAL_LEADERSHIP, CFixedPoint());
    a.RecalculateLeadership();
    EXPECT_EQ(a.GetTotalLeadership(), CFixedPoint::FromRaw(1000));

    // A province at -100 % adds nothing, one whose own sum is negative adds 0.
    Give(*m_Land[0], a);
    Give(*m_Land[1], a);
    // Province 0 gives 4.000 x (1 - 1.000) = 0. Province 1 has -4.000, which counts as 0 rather
    // than being subtracted, so the total is the modifier's 2.500 alone.
    m_Land[0]->SetLeadership(CFixedPoint::FromRaw(4000), false);
    m_Land[0]->GetModifier().SetValue(MODIFIER_LOCAL_LEADERSHIP_MODIFIER, CFixedPoint::FromRaw(-1000));
    m_Land[1]->SetLeadership(CFixedPoint::FromRaw(-4000), false);
    a.GetCumulativeModifier().SetValue(MODIFIER_GLOBAL_LEADERSHIP, CFixedPoint::FromRaw(2500));
    a.RecalculateLeadership();
    EXPECT_EQ(a.GetTotalLeadership(), CFixedPoint::FromRaw(2500));

    // 3.000 pays for four shares at 0.500 and keeps 1.000; a fifth costs the
    // last receiver every share it had.
    a.GetCumulativeModifier().SetValue(MODIFIER_GLOBAL_LEADERSHIP, CFixedPoint::FromRaw(3000));
    // Raw 500 is 0.500 leadership per share. Four shares cost 2.000, which leaves 3.000 - 2.000 =
    // 1.000, exactly the floor, so none has to go.
    CDefines::GetInstance().GetGroup(CDefines::GROUP_DIPLOMACY)[static_cast<std::size_t>(
        EDiplomacyDefine::SHARE_TECH_LEADERSHIP_COST)] = 500;
    a.AddTechnologyShare(c, 1);
    a.AddTechnologyShare(b, 1);
    a.AddTechnologyShare(c, 0);
    a.AddTechnologyShare(b, 0);
    // This repeats the share of the line before and is not added a second time, hence four shares
    // from five calls. The list does not follow the order of adding either: c was added first, yet
    // b stands at the front.
    a.AddTechnologyShare(b, 0);
    ASSERT_EQ(a.GetTechnologyShares().size(), 4u);
    EXPECT_EQ(a.GetTechnologyShares().front().m_Receiver, b.GetTag());
    a.RecalculateLeadership();
    EXPECT_EQ(a.GetTotalLeadership(), CFixedPoint::FromRaw(1000));
    EXPECT_EQ(a.GetTechnologyShares().size(), 4u);

    // The last receiver is the one with the higher country index, which is worked out here because
    // the world decides which of the two that is.
    const CCountryTag& last = b.GetTag().GetIndex() > c.GetTag().GetIndex() ? b.GetTag() : c.GetTag();
    CCountry& loser = *last.GetCountry();
    // The loser draws ability 0 from a and ability 1 from b. Losing a's shares must clear the
    // first source and leave the second, which is read back here to compare it with what was
    // really stored.
    loser.SetAbilitySource(0, a.GetTag());
    loser.SetAbilitySource(1, b.GetTag());
    const CCountryTag other = loser.GetAbilitySource(1);
    // Five shares would cost 2.500 and leave 0.500, below the floor of 1.000. The loser's three
    // shares go together, and the two that remain cost 1.000, so the total becomes 2.000.
    a.AddTechnologyShare(loser, 2);
    a.RecalculateLeadership();
    EXPECT_EQ(a.GetTechnologyShares().size(), 2u);
    for (const STechnologyShare& share : a.GetTechnologyShares())
        EXPECT_FALSE(share.m_Receiver == last);
    EXPECT_EQ(a.GetTotalLeadership(), CFixedPoint::FromRaw(2000));
    EXPECT_FALSE(loser.GetAbilitySource(0).IsValid());
    EXPECT_EQ(loser.GetAbilitySource(1), other);
}

TEST_P(CountryPassWorldTest, ProvincePointsHoldTheLastHour)
{
    CCountry& a = *m_Real[0];
    ClearLand();
    Give(*m_Land[0], a);
    Give(*m_Land[1], a);
    m_Land[0]->SetVictoryPoints(3);
    m_Land[1]->SetVictoryPoints(4);
    // A value that no sum of these provinces could give. The hourly update must replace it with 3
    // + 4 = 7.000, not add to it.
    a.SetProvinceVictoryPoints(CFixedPoint::FromRaw(99000));
    State().HourlyUpdate();
    EXPECT_EQ(a.GetProvinceVictoryPoints(), CFixedPoint::FromRaw(7000));
    // Country a still owns the province, but another country controls it now, so its 4 points drop
    // out and 3.000 remain.
    m_Land[1]->ChangeController(m_Real[1]->GetTag());
    State().HourlyUpdate();
    EXPECT_EQ(a.GetProvinceVictoryPoints(), CFixedPoint::FromRaw(3000));
}

TEST_P(CountryPassWorldTest, MessagesGoToTheCountrysCapital)
{
    CCountry& a = *m_Real[0];
    CCountry& b = *m_Real[1];
    ClearLand();
    Give(*m_Land[3], b);
    b.SetActingCapital(m_Land[3]->GetProvinceID());
    CRecordingShell shell;
    // The shell records the calls made through it. It is a local object, so the country's pointer
    // to it is cleared before the test ends.
    a.SetIdler(&shell);
    CMessageType type("TEST");
    // A message that names no country still reports success but moves nothing, so no call may be
    // recorded.
    CMessage none(&type);
    EXPECT_TRUE(a.GoToMessageCountryCapital(none));
    EXPECT_TRUE(shell.m_Calls.empty());
    // The last argument is the country the message is about; the view has to go to that country's
    // acting capital, not to the capital of a, which handles the message.
    CMessage about(&type, {}, nullptr, {}, {}, b.GetTag());
    EXPECT_TRUE(a.GoToMessageCountryCapital(about));
    EXPECT_EQ(shell.m_Calls, (std::vector<std::string>{"centre " + std::to_string(m_Land[3]->GetProvinceID())}));
    a.SetIdler(nullptr);
}

// Parameterised tests run only when instantiated, so this line is what makes the suite run, once,
// on a world of the one size given.
INSTANTIATE_TEST_SUITE_P(Worlds, CountryPassWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
