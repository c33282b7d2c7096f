// Owner areas and area groups on generated worlds: a game taken up builds
// them without an error line; the upkeep after controller and infrastructure
// changes gives exactly what a fresh build gives; the joining, splitting and
// merging rules; groups left empty leave their list; the fills need no deep
// stack; and the area path search against a breadth-first walk.

#include "area_world_fixture.h"

#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "gamestate/database_load.h"
#include "gamestate/history_database.h"
#include "gamestate/province_history.h"
#include "map/adjacency.h"
#include "map/area_group.h"
#include "map/area_path.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "persistence/id_registry.h"
#include "rules/defines.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <pthread.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The fronts and the groups across countries are those of the world at
// peace and of the wars the cases make.
class OwnerAreaDefaultWorldTest : public OwnerAreaWorldTest
{
protected:
    EWorldStart GetWorldStart() const override { return EWorldStart::PEACE; }
};

class OwnerAreaLargeWorldTest : public OwnerAreaWorldTest
{
};

class OwnerAreaTinyWorldTest : public OwnerAreaWorldTest
{
};

// The world at war on its start date, whose groups join co-belligerents.
class OwnerAreaWarWorldTest : public OwnerAreaWorldTest
{
protected:
    // Each country's lists of groups of both kinds, as places in the lists
    // of all groups.
    static std::string DumpCountryGroups()
    {
        std::ostringstream out;
        const auto place = [](const std::vector<CAreaGroup*>& all, const CAreaGroup* group) {
            return std::find(all.begin(), all.end(), group) - all.begin();
        };
        for (const CCountry* country : State().GetCountries())
        {
            if (country == nullptr)
                continue;
            out << country->GetTag().ToString() << ":";
            for (const CAreaGroup* group : country->GetOwnerAreaGroups())
                out << " " << place(GetOwnerAreaGroupList(), group);
            out << " /";
            for (const CAreaGroup* group : country->GetAccessAreaGroups())
                out << " " << place(GetAccessAreaGroupList(), group);
            out << "\n";
        }
        return out.str();
    }

    static std::string DumpAll() { return Dump() + "\n" + DumpCountryGroups(); }

    // A land neighbour's controller other than the province's, if any.
    static CCountryTag NeighbouringTaker(const CProvince& province, std::mt19937& random)
    {
        std::vector<CCountryTag> around;
        for (const SAdjacency& record : province.GetTemplate()->GetAdjacencies())
        {
            const CProvince* neighbour = State().GetProvince(record.m_Neighbour);
            if (neighbour != nullptr && neighbour->GetController().GetCountry() != nullptr &&
                neighbour->GetController() != province.GetController())
                around.push_back(neighbour->GetController());
        }
        return around.empty() ? CCountryTag() : around[random() % around.size()];
    }
};

void* RunOnThread(void* argument)
{
    (*static_cast<std::function<void()>*>(argument))();
    return nullptr;
}

// Runs the work on a thread with a stack of the given size.
bool RunWithStack(std::size_t stackSize, std::function<void()> work)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stackSize);
    pthread_t thread;
    const bool started = pthread_create(&thread, &attributes, RunOnThread, &work) == 0;
    pthread_attr_destroy(&attributes);
    if (started)
        pthread_join(thread, nullptr);
    return started;
}

class CTestCallback : public CAreaCostCallback
{
public:
    CTestCallback() : CAreaCostCallback(CCountryTag()) {}
    float GetCost(const COwnerArea& area) const override
    {
        const auto found = m_Costs.find(&area);
        return found != m_Costs.end() ? found->second : 1.0f;
    }
    std::map<const COwnerArea*, float> m_Costs;
};

std::vector<COwnerArea*> EveryCountrysAreas()
{
    std::vector<COwnerArea*> areas;
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
        for (COwnerArea* area : country != nullptr ? country->GetOwnerAreas() : std::vector<COwnerArea*>())
            areas.push_back(area);
    return areas;
}
} // namespace

// Every province that may hold an area is in one area of its controller,
// connected and listed once under that country; every other province points
// at the null area; every area has both groups; play is running.
TEST_P(OwnerAreaWorldTest, TakingUpAGameBuildsAreasAndGroups)
{
    EXPECT_EQ(Errors(), "");
    EXPECT_TRUE(State().IsGameRunning());
    EXPECT_TRUE(AreOwnerAreasBuilt());
    int areas = 0;
    for (const CCountry* country : State().GetCountries())
    {
        if (country == nullptr)
            continue;
        int previous = 0;
        for (const COwnerArea* area : country->GetOwnerAreas())
        {
            ++areas;
            EXPECT_EQ(area->GetOwnerTag().GetIndex(), country->GetTag().GetIndex());
            EXPECT_GT(area->GetFirstProvinceId(), previous);
            previous = area->GetFirstProvinceId();
            ExpectConnected(*area);
            EXPECT_NE(area->GetOwnerAreaGroup(), nullptr);
            EXPECT_NE(area->GetAccessAreaGroup(), nullptr);
            for (const COwnerArea::SNeighbourLink& link : area->GetNeighbourLinks())
                EXPECT_GT(link.m_Count, 0);
        }
    }
    EXPECT_GT(areas, 0);
    for (const CProvince* province : State().GetProvinces())
    {
        if (province == nullptr)
            continue;
        const bool holds = province->GetController().IsValid() && CanHoldOwnerArea(*province) &&
                           province->GetTemplate()->IsLand();
        EXPECT_EQ(province->GetOwnerArea().IsValid(), holds) << province->GetProvinceID();
        if (holds)
        {
            EXPECT_TRUE(province->GetOwnerArea().Contains(*province));
        }
        if (IsLandInPlay(*province))
        {
            EXPECT_GE(province->GetSeason(), 1);
            EXPECT_LE(province->GetSeason(), 5);
        }
    }
    // Every group holds its areas' pointers back, and a second build is the same.
    for (const CAreaGroup* group : GetAccessAreaGroupList())
        for (const COwnerArea* area : group->GetAreas())
            EXPECT_EQ(area->GetAccessAreaGroup(), group);
    const std::string first = Dump();
    FreshBuild();
    EXPECT_EQ(Dump(), first);
}

// The generated world has what the areas are there for: provinces at or
// below the threshold, exclaves, ports with naval bases, air bases, and
// groups spanning more than one country.
TEST_P(OwnerAreaDefaultWorldTest, TheWorldHasExclavesPortsAndGroupsAcrossCountries)
{
    int low = 0;
    int high = 0;
    for (const CProvince* province : LandInPlay())
        (province->GetMaxInfrastructure().GetRaw() > 100 ? high : low) += 1;
    EXPECT_GT(low, 0);
    EXPECT_GT(high, low * 4);
    bool exclave = false;
    for (const CCountry* country : State().GetCountries())
        exclave = exclave || (country != nullptr && country->GetOwnerAreas().size() > 1);
    EXPECT_TRUE(exclave);
    bool ports = false;
    bool airBases = false;
    bool spanning = false;
    for (const CCountry* country : State().GetCountries())
        for (const COwnerArea* area : country != nullptr ? country->GetOwnerAreas() : std::vector<COwnerArea*>())
        {
            ports = ports || !area->GetNavalBasePorts().empty();
            airBases = airBases || !area->GetAirBases().empty();
        }
    for (const CAreaGroup* group : GetOwnerAreaGroupList())
        for (const COwnerArea* area : group->GetAreas())
            spanning = spanning || area->GetOwnerTag() != group->GetAreas().front()->GetOwnerTag();
    EXPECT_TRUE(ports);
    EXPECT_TRUE(airBases);
    EXPECT_TRUE(spanning);
}

// Random controller and infrastructure changes kept up incrementally, each
// followed by the group rebuild, leave what a fresh build makes.
TEST_P(OwnerAreaDefaultWorldTest, TheUpkeepEqualsAFreshBuild)
{
    const std::vector<CProvince*> land = LandInPlay();
    ASSERT_FALSE(land.empty());
    std::mt19937 random(2024);
    for (int change = 1; change <= 500; ++change)
    {
        CProvince* province = land[random() % land.size()];
        if (random() % 4 == 0)
        {
            const bool above = province->GetMaxInfrastructure().GetRaw() > 100;
            province->SetMaxInfrastructure(CFixedPoint::FromRaw(above ? 100 : 101));
            UpdateOwnerAreas(*province, above ? CCountryTag() : province->GetController(), province->GetController());
        }
        else
        {
            std::vector<CCountryTag> around;
            for (const SAdjacency& record : province->GetTemplate()->GetAdjacencies())
            {
                const CProvince* neighbour = State().GetProvince(record.m_Neighbour);
                if (neighbour != nullptr && neighbour->GetController().IsValid() &&
                    neighbour->GetController() != province->GetController())
                    around.push_back(neighbour->GetController());
            }
            if (around.empty())
                continue;
            province->ChangeController(around[random() % around.size()]);
        }
        RebuildAreaGroups();
        if (change % 100 == 0)
        {
            const std::string incremental = Dump();
            FreshBuild();
            ASSERT_EQ(incremental, Dump()) << "after change " << change;
        }
    }
}

// Captures along the borders of the world at war, acting capitals among
// them, and areas falling below the infrastructure threshold, each followed
// by the group update as the hour's capture runs it, leave the groups, their
// orders, the countries' lists and the supply sources a whole rebuild makes,
// also after many updates in a row; so does a war begun without a rebuild.
// Between captures, provinces far from them gain infrastructure without
// leaving their areas: the groups stay, their choices of supply source are
// taken again. Every group the update keeps by its marks is one that its
// members and their links would keep, and every choice a kept group holds
// without asking is the one its scores give.
TEST_P(OwnerAreaWarWorldTest, TheGroupUpdateEqualsAWholeRebuild)
{
    // The generated map's records run both ways: the update keeps groups by
    // the marks' touches.
    ASSERT_TRUE(AreOwnerAreaLinksMutual());
    SetGroupKeepChecks(true);
    SetSupplyChoiceChecks(true);
    const int keepFaults = GetGroupKeepFaults();
    const int choiceFaults = GetSupplyChoiceFaults();
    const std::vector<CProvince*> land = LandInPlay();
    ASSERT_FALSE(land.empty());
    std::vector<CProvince*> capitals;
    for (const CCountry* country : Countries())
        if (CProvince* capital = country->GetActingCapitalLocation())
            capitals.push_back(capital);
    ASSERT_FALSE(capitals.empty());
    CCountry* x = nullptr;
    CCountry* y = nullptr;
    ASSERT_TRUE(FindStrangers(x, y));
    std::mt19937 random(1939);
    for (int change = 1; change <= 300; ++change)
    {
        CProvince* province = change % 20 == 0 ? capitals[random() % capitals.size()] : land[random() % land.size()];
        if (change % 7 == 0)
        {
            const bool above = province->GetMaxInfrastructure().GetRaw() > 100;
            province->SetMaxInfrastructure(CFixedPoint::FromRaw(above ? 100 : 101));
            UpdateOwnerAreas(*province, above ? CCountryTag() : province->GetController(), province->GetController());
        }
        else if (change % 11 == 0)
        {
            if (province->GetMaxInfrastructure().GetRaw() > 100)
                province->SetMaxInfrastructure(province->GetMaxInfrastructure() + CFixedPoint::FromRaw(5000));
        }
        else if (const CCountryTag taker = NeighbouringTaker(*province, random); taker.IsValid())
            province->ChangeController(taker, State().GetDate(), true, false, false);
        if (change == 150)
            MakeWar(*x, *y);
        UpdateAreaGroups();
        if (change <= 3 || change % 30 == 0 || change == 150)
        {
            const std::string updated = DumpAll();
            RebuildAreaGroups();
            ASSERT_EQ(updated, DumpAll()) << "after change " << change;
        }
    }
    SetGroupKeepChecks(false);
    SetSupplyChoiceChecks(false);
    EXPECT_EQ(GetGroupKeepFaults(), keepFaults);
    EXPECT_EQ(GetSupplyChoiceFaults(), choiceFaults);
}

namespace
{
// Five land provinces in a row, each adjacent to the next and to no other
// of them; false when the world has none.
bool FindRowOfFive(const std::vector<CProvince*>& land, std::vector<CProvince*>& row)
{
    const auto touch = [](const CProvince& a, const CProvince& b) {
        return a.GetTemplate()->IsAdjacentTo(b.GetProvinceID()) || b.GetTemplate()->IsAdjacentTo(a.GetProvinceID());
    };
    for (CProvince* start : land)
    {
        row.assign(1, start);
        while (row.size() < 5)
        {
            CProvince* next = nullptr;
            for (CProvince* candidate : land)
            {
                if (!touch(*row.back(), *candidate) ||
                    std::find(row.begin(), row.end(), candidate) != row.end())
                    continue;
                bool shortcut = false;
                for (std::size_t index = 0; index + 1 < row.size(); ++index)
                    shortcut = shortcut || touch(*row[index], *candidate);
                if (!shortcut)
                {
                    next = candidate;
                    break;
                }
            }
            if (next == nullptr)
                break;
            row.push_back(next);
        }
        if (row.size() == 5)
            return true;
    }
    return false;
}

// Countries in index order that have no overlord, no puppets and no side
// in common.
std::vector<CCountry*> UnrelatedCountries(const std::vector<CCountry*>& countries)
{
    std::vector<CCountry*> chosen;
    for (CCountry* country : countries)
    {
        if (country->GetOverlord().IsValid())
            continue;
        bool related = false;
        for (const CCountry* other : countries)
            related = related || (other != country && (other->GetOverlord() == country->GetTag() ||
                                                       other->IsWarPartnerOf(country->GetTag())));
        if (!related)
            chosen.push_back(country);
    }
    return chosen;
}
} // namespace

// An owner-area group that stops reaching an area leaves it to a group
// filled later, whose own areas did not change: p, a, b, q and r lie in a
// row, held by P, A, B, Q and R, P fighting alongside A, B and Q, and R
// alongside Q only, and no other province holding an area. P's group takes
// a, b and q; once E takes a, R's group takes q, as a whole rebuild gives it.
TEST_P(OwnerAreaDefaultWorldTest, AGroupTakesWhatAnEarlierOneLetGo)
{
    std::vector<CProvince*> row;
    ASSERT_TRUE(FindRowOfFive(LandInPlay(), row));
    const std::vector<CCountry*> free = UnrelatedCountries(Countries());
    ASSERT_GE(free.size(), 7u);
    CCountry& p = *free[0];
    CCountry& r = *free[1];
    CCountry& q = *free[2];
    CCountry& a = *free[3];
    CCountry& b = *free[4];
    CCountry& e = *free[5];
    // Only the row holds areas: nothing around q and r changes with a.
    Arrange({}, p, *free[6]);
    for (CProvince* province : LandInPlay())
        province->SetMaxInfrastructure(CFixedPoint::FromRaw(100));
    CCountry* holders[] = {&p, &a, &b, &q, &r};
    for (std::size_t index = 0; index < row.size(); ++index)
    {
        row[index]->ChangeController(holders[index]->GetTag());
        row[index]->SetMaxInfrastructure(CFixedPoint::FromRaw(500));
    }
    const std::vector<std::pair<CCountry*, CCountry*>> together{{&p, &a}, {&p, &b}, {&p, &q}, {&q, &r}};
    const auto fightTogether = [&together](bool fight) {
        for (const auto& [first, second] : together)
        {
            first->GetRelation(second->GetTag().GetIndex())->SetFightingTogether(fight);
            second->GetRelation(first->GetTag().GetIndex())->SetFightingTogether(fight);
        }
    };
    fightTogether(true);
    FreshBuild();
    const CAreaGroup* pGroup = row[0]->GetOwnerArea().GetOwnerAreaGroup();
    ASSERT_NE(pGroup, nullptr);
    EXPECT_EQ(pGroup->GetAreas().size(), 4u);
    EXPECT_EQ(row[3]->GetOwnerArea().GetOwnerAreaGroup(), pGroup);
    EXPECT_NE(row[4]->GetOwnerArea().GetOwnerAreaGroup(), pGroup);

    row[1]->ChangeController(e.GetTag());
    UpdateAreaGroups();
    EXPECT_EQ(row[3]->GetOwnerArea().GetOwnerAreaGroup(), row[4]->GetOwnerArea().GetOwnerAreaGroup());
    const std::string updated = Dump();
    RebuildAreaGroups();
    EXPECT_EQ(updated, Dump());
    fightTogether(false);
    FreshBuild();
}

// A group that loses its seed gives its members to whichever group comes
// first in the order of the fills, even one whose own areas did not change:
// s, a, m and h lie in a row, held by S, A, M and H in rising tag order, S
// fighting alongside A and M, H alongside M. S's group takes a and m; once E
// takes s, H's group takes m, as a whole rebuild gives it.
TEST_P(OwnerAreaDefaultWorldTest, AGroupThatLosesItsSeedLetsAnEarlierOneTakeItsMembers)
{
    std::vector<CProvince*> row;
    ASSERT_TRUE(FindRowOfFive(LandInPlay(), row));
    const std::vector<CCountry*> free = UnrelatedCountries(Countries());
    ASSERT_GE(free.size(), 6u);
    CCountry& s = *free[0];
    CCountry& h = *free[1];
    CCountry& a = *free[2];
    CCountry& m = *free[3];
    CCountry& e = *free[4];
    Arrange({}, s, *free[5]);
    for (CProvince* province : LandInPlay())
        province->SetMaxInfrastructure(CFixedPoint::FromRaw(100));
    CCountry* holders[] = {&s, &a, &m, &h};
    for (std::size_t index = 0; index < 4; ++index)
    {
        row[index]->ChangeController(holders[index]->GetTag());
        row[index]->SetMaxInfrastructure(CFixedPoint::FromRaw(500));
    }
    const std::vector<std::pair<CCountry*, CCountry*>> together{{&s, &a}, {&s, &m}, {&h, &m}};
    const auto fightTogether = [&together](bool fight) {
        for (const auto& [first, second] : together)
        {
            first->GetRelation(second->GetTag().GetIndex())->SetFightingTogether(fight);
            second->GetRelation(first->GetTag().GetIndex())->SetFightingTogether(fight);
        }
    };
    fightTogether(true);
    FreshBuild();
    const CAreaGroup* seeded = row[0]->GetOwnerArea().GetOwnerAreaGroup();
    ASSERT_NE(seeded, nullptr);
    EXPECT_EQ(row[2]->GetOwnerArea().GetOwnerAreaGroup(), seeded);
    EXPECT_NE(row[3]->GetOwnerArea().GetOwnerAreaGroup(), seeded);

    row[0]->ChangeController(e.GetTag());
    UpdateAreaGroups();
    EXPECT_EQ(row[2]->GetOwnerArea().GetOwnerAreaGroup(), row[3]->GetOwnerArea().GetOwnerAreaGroup());
    const std::string updated = Dump();
    RebuildAreaGroups();
    EXPECT_EQ(updated, Dump());
    fightTogether(false);
    FreshBuild();
}

// A capture that leaves both areas their lowest provinces and their links
// changes no group: the update keeps the groups it had, and their supply
// sources follow the provinces, as a whole rebuild gives them.
TEST_P(OwnerAreaDefaultWorldTest, ACaptureThatMovesNoLinkKeepsTheGroups)
{
    std::vector<CProvince*> row;
    ASSERT_TRUE(FindRowOfFive(LandInPlay(), row));
    CCountry* x = nullptr;
    CCountry* y = nullptr;
    ASSERT_TRUE(FindStrangers(x, y));
    // x holds the row up to the taken province, y the rest: the taken one is
    // neither x's lowest nor below y's lowest, nor a capital. The row is
    // read either way.
    const auto lowest = [&row](std::size_t from, std::size_t to) {
        int id = row[from]->GetProvinceID();
        for (std::size_t index = from; index < to; ++index)
            id = std::min(id, row[index]->GetProvinceID());
        return id;
    };
    const auto movesAlone = [&](std::size_t k) {
        const int id = row[k]->GetProvinceID();
        return id != lowest(0, k + 1) && id > lowest(k + 1, row.size()) && id != x->GetActingCapital() &&
               id != y->GetActingCapital();
    };
    std::size_t taken = 0;
    for (int direction = 0; direction < 2 && taken == 0; ++direction)
    {
        if (direction == 1)
            std::reverse(row.begin(), row.end());
        for (std::size_t k = 1; k + 1 < row.size() && taken == 0; ++k)
            if (movesAlone(k))
                taken = k;
    }
    if (taken == 0)
        GTEST_SKIP() << "no province of the row moves without changing a lowest id";
    Arrange({}, *y, *x);
    for (CProvince* province : LandInPlay())
        province->SetMaxInfrastructure(CFixedPoint::FromRaw(100));
    for (std::size_t index = 0; index < row.size(); ++index)
    {
        row[index]->ChangeController(index <= taken ? x->GetTag() : y->GetTag());
        row[index]->SetMaxInfrastructure(CFixedPoint::FromRaw(500));
    }
    FreshBuild();
    const COwnerArea& xArea = row[0]->GetOwnerArea();
    const COwnerArea& yArea = row[row.size() - 1]->GetOwnerArea();
    const CAreaGroup* groups[] = {xArea.GetOwnerAreaGroup(), xArea.GetAccessAreaGroup(), yArea.GetOwnerAreaGroup(),
                                  yArea.GetAccessAreaGroup()};

    const bool portLess[] = {xArea.IsPortLess(), yArea.IsPortLess()};

    row[taken]->ChangeController(y->GetTag());
    ASSERT_EQ(&row[taken]->GetOwnerArea(), &yArea);
    // Both keep a port, or neither had one.
    ASSERT_EQ(xArea.IsPortLess(), portLess[0]);
    ASSERT_EQ(yArea.IsPortLess(), portLess[1]);
    UpdateAreaGroups();
    const CAreaGroup* kept[] = {xArea.GetOwnerAreaGroup(), xArea.GetAccessAreaGroup(), yArea.GetOwnerAreaGroup(),
                                yArea.GetAccessAreaGroup()};
    EXPECT_TRUE(std::equal(std::begin(groups), std::end(groups), std::begin(kept)));
    const std::string updated = Dump();
    RebuildAreaGroups();
    EXPECT_EQ(updated, Dump());
    FreshBuild();
}

// The joining rule and the split and merge rules, case by case.
TEST_P(OwnerAreaDefaultWorldTest, JoiningSplittingAndMerging)
{
    CCountry* x = nullptr;
    CCountry* y = nullptr;
    ASSERT_TRUE(FindStrangers(x, y));
    CProvince* a = nullptr;
    CProvince* b = nullptr;
    CProvince* c = nullptr;
    ASSERT_TRUE(FindChain(a, b, c));
    Arrange({a, b, c}, *x, *y);
    ASSERT_EQ(x->GetOwnerAreas().size(), 1u);
    EXPECT_EQ(x->GetOwnerAreas().front()->GetProvinceCount(), 3);

    // A province out of play belongs to no area.
    c->GetTemplate()->SetInPlay(false);
    FreshBuild();
    EXPECT_FALSE(c->GetOwnerArea().IsValid());
    EXPECT_EQ(a->GetOwnerArea().GetProvinceCount(), 2);
    c->GetTemplate()->SetInPlay(true);
    FreshBuild();

    // Infrastructure at exactly 0.100 leaves the area; 0.101 joins again.
    const struct { int infrastructure; bool inArea; } thresholds[] = {{100, false}, {101, true}};
    for (const auto& t : thresholds)
    {
        const bool before = c->GetOwnerArea().IsValid();
        c->SetMaxInfrastructure(CFixedPoint::FromRaw(t.infrastructure));
        UpdateOwnerAreas(*c, t.inArea ? x->GetTag() : CCountryTag(), x->GetTag());
        EXPECT_EQ(c->GetOwnerArea().IsValid(), t.inArea) << t.infrastructure << " " << before;
        EXPECT_EQ(&c->GetOwnerArea() == &a->GetOwnerArea(), t.inArea);
    }

    // The middle of the chain leaves: the end of the lower id keeps the old
    // area, the other end gets a new one behind it in the list.
    COwnerArea* old = &a->GetOwnerArea();
    CProvince* keeper = a->GetProvinceID() < c->GetProvinceID() ? a : c;
    CProvince* other = keeper == a ? c : a;
    b->ChangeController(y->GetTag());
    ASSERT_EQ(x->GetOwnerAreas().size(), 2u);
    EXPECT_EQ(&keeper->GetOwnerArea(), old);
    EXPECT_NE(&other->GetOwnerArea(), old);
    EXPECT_TRUE(other->GetOwnerArea().IsValid());
    EXPECT_EQ(x->GetOwnerAreas().back(), &other->GetOwnerArea());
    EXPECT_EQ(b->GetOwnerArea().GetOwnerTag(), y->GetTag());

    // It comes back: the two areas merge; with one province each, the area
    // met first through its records survives.
    COwnerArea* first = nullptr;
    for (const SAdjacency& record : b->GetTemplate()->GetAdjacencies())
    {
        CProvince* neighbour = State().GetProvince(record.m_Neighbour);
        if (neighbour == a || neighbour == c)
        {
            first = &neighbour->GetOwnerArea();
            break;
        }
    }
    b->ChangeController(x->GetTag());
    ASSERT_EQ(x->GetOwnerAreas().size(), 1u);
    EXPECT_EQ(x->GetOwnerAreas().front(), first);
    EXPECT_EQ(first->GetProvinceCount(), 3);

    // The last province of an area leaves and the area goes.
    Arrange({a}, *x, *y);
    ASSERT_EQ(x->GetOwnerAreas().size(), 1u);
    a->ChangeController(y->GetTag());
    EXPECT_TRUE(x->GetOwnerAreas().empty());
    EXPECT_EQ(a->GetOwnerArea().GetOwnerTag(), y->GetTag());
}

// A lone area without a port or the capital forms an access group whose
// supply source stays 0; emptied, its groups leave the global lists.
TEST_P(OwnerAreaDefaultWorldTest, ALoneAreaAndItsEmptiedGroups)
{
    CCountry* x = nullptr;
    CCountry* y = nullptr;
    ASSERT_TRUE(FindStrangers(x, y));
    CProvince* lone = nullptr;
    // Unowned land cannot be taken while the game runs.
    for (CProvince* province : LandInPlay())
        if (province->GetPort() == nullptr && province->GetProvinceID() != x->GetActingCapital() &&
            province->GetOwner().IsValid())
        {
            lone = province;
            break;
        }
    ASSERT_NE(lone, nullptr);
    Arrange({lone}, *x, *y);
    COwnerArea& area = lone->GetOwnerArea();
    ASSERT_TRUE(area.IsValid());
    EXPECT_FALSE(area.IsSupplyAnchor());
    CAreaGroup* owner = area.GetOwnerAreaGroup();
    CAreaGroup* access = area.GetAccessAreaGroup();
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->GetAreas().size(), 1u);
    EXPECT_EQ(access->GetSupplySource(), 0);

    lone->ChangeController(y->GetTag());
    const auto& owners = GetOwnerAreaGroupList();
    const auto& accesses = GetAccessAreaGroupList();
    EXPECT_EQ(std::find(owners.begin(), owners.end(), owner), owners.end());
    EXPECT_EQ(std::find(accesses.begin(), accesses.end(), access), accesses.end());
    // Every group still listed is alive: reading them is clean under ASan.
    int members = 0;
    for (const CAreaGroup* group : owners)
        members += GetGroupProvinceCount(*group);
    EXPECT_GT(members, 0);
    EXPECT_TRUE(x->GetOwnerAreaGroups().IsEmpty());
}

// The access groups' supply sources against the rule scored province by
// province: as the world starts; when a huge infrastructure outscores a
// country's capital; and on equal scores, where the first province examined
// wins: with equal infrastructure and no capital, every province whose nearby
// provinces all lie in the group scores exactly that infrastructure, and a
// port's naval base of 0.001 keeps the group a supply anchor without
// outscoring them.
TEST_P(OwnerAreaDefaultWorldTest, SupplySourcesFollowTheScore)
{
    const auto expectEveryGroup = [](const char* when) {
        int chosen = 0;
        for (const CAreaGroup* group : GetAccessAreaGroupList())
        {
            EXPECT_EQ(group->GetSupplySource(), ReferenceSupplySource(*group))
                << when << ", group of " << group->GetAreas().front()->GetFirstProvinceId();
            chosen += group->GetSupplySource() != 0 ? 1 : 0;
        }
        EXPECT_GT(chosen, 0) << when;
    };
    expectEveryGroup("at the start");

    CProvince* capital = nullptr;
    CProvince* rival = nullptr;
    for (const CCountry* country : Countries())
    {
        capital = country->GetActingCapitalLocation();
        if (capital == nullptr || !capital->GetOwnerArea().IsValid() || capital->GetOwnerArea().GetProvinceCount() < 2 ||
            capital->GetOwnerArea().GetAccessAreaGroup()->GetSupplySource() != capital->GetProvinceID())
            continue;
        const auto& provinces = capital->GetOwnerArea().GetProvinces();
        rival = provinces.front() != capital ? provinces.front() : provinces.back();
        break;
    }
    ASSERT_NE(rival, nullptr);
    rival->SetMaxInfrastructure(CFixedPoint::FromRaw(1000000000));
    RebuildAreaGroups();
    EXPECT_NE(capital->GetOwnerArea().GetAccessAreaGroup()->GetSupplySource(), capital->GetProvinceID());
    expectEveryGroup("with a province outscoring a capital");

    CCountry* x = nullptr;
    CCountry* y = nullptr;
    ASSERT_TRUE(FindStrangers(x, y));
    const std::vector<CProvince*> land = LandInPlay();
    Arrange(land, *x, *y);
    x->SetActingCapital(0);
    CProvince* port = nullptr;
    for (CProvince* province : land)
        if (CProvinceBuilding* navalBase = province->GetNavalBaseBuilding())
        {
            const bool chosen = port == nullptr && province->GetPort() != nullptr && province->GetOwner().IsValid();
            navalBase->SetSizes(CFixedPoint::FromRaw(chosen ? 1 : 0), CFixedPoint::FromRaw(chosen ? 1 : 0));
            port = chosen ? province : port;
        }
    ASSERT_NE(port, nullptr);
    FreshBuild();
    const CAreaGroup& group = *port->GetOwnerArea().GetAccessAreaGroup();
    std::vector<int> tied;
    for (const COwnerArea* area : group.GetAreas())
        for (const CProvince* province : area->GetProvinces())
        {
            bool inside = province != port;
            for (const CProvince* near : province->GetNearbyProvinces())
                inside = inside && near->GetOwnerArea().GetAccessAreaGroup() == &group;
            if (inside)
                tied.push_back(province->GetProvinceID());
        }
    ASSERT_GE(tied.size(), 2u);
    EXPECT_EQ(group.GetSupplySource(), tied.front());
    EXPECT_EQ(port->GetSupplySource(), tied.front());
    expectEveryGroup("on equal scores");
}

// A group seeded by an area of the null tag or of the rebels holds that area
// alone, and the neighbouring area's groups do not take it in.
TEST_P(OwnerAreaDefaultWorldTest, NullAndRebelSeedsStayAlone)
{
    CCountry* x = nullptr;
    CCountry* y = nullptr;
    ASSERT_TRUE(FindStrangers(x, y));
    CProvince* a = nullptr;
    CProvince* b = nullptr;
    CProvince* c = nullptr;
    ASSERT_TRUE(FindChain(a, b, c));
    for (const CCountryTag seed : {CCountryTag(), CCountryTag::FromText("REB")})
    {
        Arrange({a, b}, *x, *y);
        ClearOwnerAreas();
        a->ChangeController(seed);
        BuildOwnerAreas();
        // The upkeep never gives the null tag an area: one is made by hand.
        if (!a->GetOwnerArea().IsValid())
        {
            auto* area = new COwnerArea();
            area->InsertQuietly(*a);
            a->SetOwnerArea(*area);
            x->AddOwnerArea(area);
            area->UpdateNeighbourLinks();
            b->GetOwnerArea().UpdateNeighbourLinks();
        }
        RebuildAreaGroups();
        COwnerArea& alone = a->GetOwnerArea();
        ASSERT_TRUE(alone.IsNeighbourOf(b->GetOwnerArea())) << seed.ToString();
        EXPECT_EQ(alone.GetOwnerTag().GetIndex(), seed.GetIndex());
        for (const CAreaGroup* group : {alone.GetOwnerAreaGroup(), alone.GetAccessAreaGroup()})
        {
            ASSERT_NE(group, nullptr) << seed.ToString();
            EXPECT_EQ(group->GetAreas(), std::vector<COwnerArea*>{&alone}) << seed.ToString();
        }
        EXPECT_NE(b->GetOwnerArea().GetOwnerAreaGroup(), alone.GetOwnerAreaGroup());
        EXPECT_NE(b->GetOwnerArea().GetAccessAreaGroup(), alone.GetAccessAreaGroup());
        ClearOwnerAreas();
        a->ChangeController(x->GetTag());
    }
    FreshBuild();
}

// The path search on the area graph: with costs of 1 it finds a shortest
// path, as a breadth-first walk over the links does.
TEST_P(OwnerAreaDefaultWorldTest, PathsAgainstABreadthFirstWalk)
{
    const std::vector<COwnerArea*> areas = EveryCountrysAreas();
    ASSERT_GT(areas.size(), 2u);
    const CTestCallback everywhere;
    std::mt19937 random(5);
    for (int pair = 0; pair < 200; ++pair)
    {
        COwnerArea* start = areas[random() % areas.size()];
        COwnerArea* goal = areas[random() % areas.size()];
        std::map<const COwnerArea*, int> depth{{start, 0}};
        std::deque<const COwnerArea*> queue{start};
        while (!queue.empty())
        {
            const COwnerArea* area = queue.front();
            queue.pop_front();
            for (const COwnerArea::SNeighbourLink& link : area->GetNeighbourLinks())
                if (depth.emplace(link.m_Area, depth[area] + 1).second)
                    queue.push_back(link.m_Area);
        }
        std::vector<COwnerArea*> path{nullptr};
        const bool found = FindAreaPath(*start, *goal, everywhere, path);
        EXPECT_EQ(found, depth.count(goal) == 1);
        ASSERT_EQ(path.back(), nullptr) << "the old contents stay behind the path";
        path.pop_back();
        if (!found || start == goal)
        {
            EXPECT_TRUE(path.empty());
            continue;
        }
        EXPECT_EQ(static_cast<int>(path.size()), depth[goal]);
        EXPECT_EQ(path.back(), goal);
        const COwnerArea* previous = start;
        for (const COwnerArea* step : path)
        {
            EXPECT_TRUE(previous->IsNeighbourOf(*step));
            previous = step;
        }
    }
}

// One walk to many goals finds each goal's path as its own search does,
// whatever the prices (refused, free, cheap, dear): the same areas, or none.
TEST_P(OwnerAreaDefaultWorldTest, ManyGoalsInOneWalkAsEachAlone)
{
    const std::vector<COwnerArea*> areas = EveryCountrysAreas();
    ASSERT_GT(areas.size(), 2u);
    std::mt19937 random(7);
    int reachedAny = 0;
    for (int round = 0; round < 40; ++round)
    {
        CTestCallback prices;
        for (COwnerArea* area : areas)
            if (random() % 3 == 0)
                prices.m_Costs[area] = static_cast<float>(static_cast<int>(random() % 4) - 1);
        COwnerArea& start = *areas[random() % areas.size()];
        std::vector<COwnerArea*> goals{&start};
        for (int i = 0; i < 12; ++i)
            goals.push_back(areas[random() % areas.size()]);
        std::vector<std::vector<COwnerArea*>> paths;
        std::vector<char> reached;
        FindAreaPaths(start, goals, prices, paths, reached);
        ASSERT_EQ(paths.size(), goals.size());
        for (std::size_t i = 0; i < goals.size(); ++i)
        {
            std::vector<COwnerArea*> alone;
            const bool found = FindAreaPath(start, *goals[i], prices, alone);
            EXPECT_EQ(reached[i] != 0, found) << round << " " << i;
            EXPECT_EQ(paths[i], alone) << round << " " << i;
            reachedAny += found && !alone.empty() ? 1 : 0;
        }
    }
    EXPECT_GT(reachedAny, 40);
}

// A goal next to the start that the callback refuses is not entered from
// the start, but is still reached at cost 0 through another neighbour.
TEST_P(OwnerAreaDefaultWorldTest, ARefusedGoalIsReachedAroundTheStart)
{
    for (const CCountry* country : State().GetCountries())
        for (COwnerArea* start : country != nullptr ? country->GetOwnerAreas() : std::vector<COwnerArea*>())
            for (const COwnerArea::SNeighbourLink& goal : start->GetNeighbourLinks())
                for (const COwnerArea::SNeighbourLink& via : start->GetNeighbourLinks())
                    if (via.m_Area != goal.m_Area && via.m_Area->IsNeighbourOf(*goal.m_Area))
                    {
                        CTestCallback callback;
                        callback.m_Costs[goal.m_Area] = -1.0f;
                        std::vector<COwnerArea*> path;
                        ASSERT_TRUE(FindAreaPath(*start, *goal.m_Area, callback, path));
                        ASSERT_EQ(path.size(), 2u);
                        EXPECT_EQ(path.back(), goal.m_Area);
                        EXPECT_TRUE(start->IsNeighbourOf(*path.front()));
                        // Refused everywhere but the start: unreachable.
                        CTestCallback nowhere;
                        for (const COwnerArea::SNeighbourLink& link : start->GetNeighbourLinks())
                            nowhere.m_Costs[link.m_Area] = -1.0f;
                        path.clear();
                        EXPECT_FALSE(FindAreaPath(*start, *goal.m_Area, nowhere, path));
                        EXPECT_TRUE(path.empty());
                        EXPECT_TRUE(FindAreaPath(*start, *start, nowhere, path));
                        EXPECT_TRUE(path.empty());
                        return;
                    }
    GTEST_SKIP() << "no area with two neighbours that touch";
}

// The fronts cut an area's land border provinces into sections, each
// province once: against the rebels every section is a front facing one
// area of its own; in peace none is a front, and with a hostile neighbour
// the sections next to it name it as their local enemy.
TEST_P(OwnerAreaDefaultWorldTest, FrontsCoverTheLandBorders)
{
    const CCountryTag rebels = CCountryTag::FromText("REB");
    int checked = 0;
    for (const CCountry* country : Countries())
        for (const COwnerArea* area : country->GetOwnerAreas())
        {
            std::vector<int> border;
            // The rebels hold a few provinces; an area beside them faces a
            // front even in peace.
            bool besideRebels = false;
            for (const auto& section : area->GetLandBorders())
                for (const CProvince* province : section->GetProvinces())
                {
                    border.push_back(province->GetProvinceID());
                    besideRebels = besideRebels || province->HasNeighbourControlledBy(rebels);
                }
            std::sort(border.begin(), border.end());
            if (border.empty() || besideRebels)
                continue;
            ++checked;
            const auto provincesOf = [](const std::vector<std::unique_ptr<CAreaBorder>>& fronts) {
                std::vector<int> ids;
                for (const auto& section : fronts)
                    for (const CProvince* province : section->GetProvinces())
                        ids.push_back(province->GetProvinceID());
                std::sort(ids.begin(), ids.end());
                return ids;
            };
            std::vector<std::unique_ptr<CAreaBorder>> fronts;
            if (rebels.IsValid())
            {
                area->GetFronts(fronts, rebels);
                EXPECT_EQ(provincesOf(fronts), border);
                std::vector<const COwnerArea*> faced;
                for (const auto& section : fronts)
                {
                    // Only impassable records can leave a border province out of the fronts.
                    if (!section->IsFront())
                        continue;
                    EXPECT_EQ(std::count(faced.begin(), faced.end(), section->GetFacedArea()), 0);
                    faced.push_back(section->GetFacedArea());
                }
            }
            area->GetFronts(fronts, country->GetTag());
            EXPECT_EQ(provincesOf(fronts), border);
            for (const auto& section : fronts)
                EXPECT_FALSE(section->IsFront());

            const COwnerArea* neighbour = area->GetNeighbourLinks().empty() ? nullptr
                                                                            : area->GetNeighbourLinks().front().m_Area;
            if (neighbour == nullptr)
                continue;
            const CHostileTo hostile(neighbour->GetOwnerTag());
            SetFrontHostility(&hostile);
            area->GetFronts(fronts, country->GetTag());
            SetFrontHostility(nullptr);
            EXPECT_EQ(provincesOf(fronts), border);
            for (const auto& section : fronts)
                for (const CProvince* province : section->GetProvinces())
                {
                    if (province->HasNeighbourControlledBy(neighbour->GetOwnerTag()))
                    {
                        EXPECT_EQ(section->GetLocalEnemy(), neighbour->GetOwnerTag()) << province->GetProvinceID();
                    }
                }
        }
    EXPECT_GT(checked, 0);
}

// Armies attack only provinces with roads, so no border between two
// countries runs through wasteland: every province beside another country's
// land has the roads and lies in an owner area.
TEST_P(OwnerAreaDefaultWorldTest, EveryBorderProvinceHasRoads)
{
    int borders = 0;
    for (const CProvince* province : State().GetProvinces())
    {
        if (province == nullptr || !IsLandInPlay(*province) || !province->GetOwner().IsValid())
            continue;
        bool foreign = false;
        for (const SAdjacency& link : province->GetTemplate()->GetAdjacencies())
        {
            const CProvince* next = State().GetProvince(link.m_Neighbour);
            foreign = foreign || (link.m_Type != ADJACENCY_IMPASSABLE && next != nullptr && IsLandInPlay(*next) &&
                                  next->GetOwner().IsValid() && !(next->GetOwner() == province->GetOwner()));
        }
        if (!foreign)
            continue;
        ++borders;
        EXPECT_GE(province->GetInfrastructure().GetRaw(), 200) << province->GetProvinceID();
        EXPECT_TRUE(province->GetOwnerArea().IsValid()) << province->GetProvinceID();
    }
    EXPECT_GT(borders, 0);
}

// The fills keep their own stacks: a fresh build and the groups of the
// large world run on a 256 KiB thread stack.
TEST_P(OwnerAreaLargeWorldTest, TheFillsRunOnASmallStack)
{
    EXPECT_EQ(Errors(), "");
    const std::string before = Dump();
    std::string after;
    ASSERT_TRUE(RunWithStack(256 * 1024, [&after] {
        FreshBuild();
        after = Dump();
    }));
    EXPECT_EQ(after, before);
}

// Empty areas give the neutral answers; a section without a local enemy
// writes no key for it and reads back as "---".
TEST(OwnerArea, EmptyAnswersAndBorderSections)
{
    COwnerArea area;
    EXPECT_TRUE(area.IsValid());
    EXPECT_FALSE(GetNullOwnerArea().IsValid());
    EXPECT_EQ(area.GetOwnerTag().GetIndex(), 0);
    EXPECT_EQ(area.GetOwnerTag().ToString(), "---");
    EXPECT_EQ(area.GetFirstPort(), 0);
    EXPECT_EQ(area.GetFirstOpenPort(), 0);
    EXPECT_EQ(area.GetPortDistanceTo(area), 1000000);
    EXPECT_FALSE(area.HasLargeNavalBases());
    EXPECT_FALSE(area.BordersEnemy());
    EXPECT_EQ(FindNearestReachableProvince(0, area, CCountryTag()), 0);
    const COwnerArea next;
    EXPECT_GT(next.GetSerial(), area.GetSerial());

    CAreaBorder border;
    border.SetFront(true);
    const std::string text =
        script_test::WriteToMemory(CStream::TYPE_TEXT, [&border](CWriter& writer) { border.WriteMembers(writer); });
    EXPECT_EQ(text.find("local_enemy"), std::string::npos) << text;
    EXPECT_NE(text.find("front"), std::string::npos) << text;
    CAreaBorder copy;
    copy.Read(*script_test::MakeTextReader(text + "\nunknown_key = { 1 2 }\n"));
    EXPECT_TRUE(copy.IsFront());
    EXPECT_FALSE(copy.IsSea());
    EXPECT_EQ(copy.GetLocalEnemy().ToString(), "---");
}

// Moving the history changes controllers without rebuilding the groups; the
// move rebuilds them at its end, also when the dates are equal.
TEST_P(OwnerAreaTinyWorldTest, HistoryMovesRebuildTheGroups)
{
    CHistoryDataBase& history = CHistoryDataBase::GetInstance();
    const COrvDate today = State().GetDate();
    const std::string built = Dump();
    ClearOwnerAreaGroups();
    ClearAccessAreaGroups();
    history.Execute(today, today, nullptr);
    EXPECT_EQ(Dump(), built);

    // A province whose history hands it to a neighbour's controller tomorrow.
    CProvince* taken = nullptr;
    CCountryTag taker;
    for (CProvince* province : LandInPlay())
        for (const SAdjacency& record : province->GetTemplate()->GetAdjacencies())
        {
            const CProvince* neighbour = State().GetProvince(record.m_Neighbour);
            if (taken == nullptr && neighbour != nullptr && IsLandInPlay(*neighbour) &&
                province->GetOwnerArea().IsValid() && neighbour->GetController().GetCountry() != nullptr &&
                neighbour->GetController() != province->GetController())
            {
                taken = province;
                taker = neighbour->GetController();
            }
        }
    ASSERT_NE(taken, nullptr);
    const CCountryTag holder = taken->GetController();
    COrvDate tomorrow = today;
    tomorrow.AddHours(COrvDate::HOURS_PER_DAY);
    auto change = std::make_unique<CControllerChange>(*taken, taker);
    change->SetDate(tomorrow);
    history.GetProvinceHistory(taken->GetProvinceID())->AddEntry(std::move(change));
    const auto expectGroups = [&](const CCountryTag& controller) {
        EXPECT_EQ(taken->GetController(), controller);
        for (const CCountry* country : State().GetCountries())
            if (country != nullptr)
                for (const COwnerArea* area : country->GetOwnerAreas())
                {
                    EXPECT_NE(area->GetOwnerAreaGroup(), nullptr) << area->GetFirstProvinceId();
                    EXPECT_NE(area->GetAccessAreaGroup(), nullptr) << area->GetFirstProvinceId();
                }
    };
    history.Execute(today, tomorrow, nullptr);
    expectGroups(taker);
    history.Execute(tomorrow, today, nullptr);
    expectGroups(holder);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OwnerAreaWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Default, OwnerAreaDefaultWorldTest, ::testing::Values(EWorldSize::DEFAULT),
                         WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Large, OwnerAreaLargeWorldTest, ::testing::Values(EWorldSize::LARGE), WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Default, OwnerAreaWarWorldTest, ::testing::Values(EWorldSize::DEFAULT), WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Tiny, OwnerAreaTinyWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
