// Game time on a generated world: the intelligence of provinces around two
// countries, a unit and a radar station; the monthly and yearly updates; and
// forty game days run through the local session's tick commands with one
// worker thread and with four, which must give the same state every hour.

#include "gamestate/current_game_state.h"
#include "gamestate/radar_coverage.h"

#include "combat/combat.h"
#include "combat/combat_kinds.h"
#include "commands/command_registry.h"
#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/simulation_steps.h"
#include "gamestate/strategic_resource_access.h"
#include "institutions/faction.h"
#include "institutions/tech_statistics.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "net/session.h"
#include "orders/naval_patrol_orders.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/writer.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "rules/strategic_resource.h"
#include "support/test_screen.h"
#include "tools/worldgen/local_session_world_fixture.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "vfs/stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
class GameTimeWorldTest : public LocalSessionWorldTest
{
protected:
    void SetUp() override
    {
        LocalSessionWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        StartGame();
    }
    void TearDown() override
    {
        SetSimulationSteps(nullptr);
        LocalSessionWorldTest::TearDown();
    }

    void StartGame()
    {
        StartGameState();
        CUnit::SetCounter(1);
        m_Countries = State().GetCountries();
        ASSERT_GE(m_Countries.size(), 3u);
    }
    // Two land provinces that are neighbours, and a third that borders neither;
    // province 0 is none of the game's.
    bool FindProvinces(CProvince*& a, CProvince*& b, CProvince*& far) const
    {
        a = b = far = nullptr;
        const std::vector<CProvince*>& provinces = State().GetProvinces();
        for (CProvince* province : provinces)
        {
            if (province == nullptr || province->GetProvinceID() == 0 || province->GetTemplate() == nullptr ||
                !province->GetTemplate()->IsLand())
                continue;
            for (const SAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
            {
                CProvince* other = State().GetProvince(adjacency.m_Neighbour);
                if (other != nullptr && other != province && other->GetTemplate()->IsLand())
                {
                    a = province;
                    b = other;
                    break;
                }
            }
            if (a != nullptr)
                break;
        }
        if (a == nullptr)
            return false;
        for (CProvince* province : provinces)
            if (province != nullptr && province->GetProvinceID() > 0 && province->GetTemplate() != nullptr &&
                province->GetTemplate()->IsLand() &&
                province != a && province != b && !province->GetTemplate()->IsAdjacentTo(a->GetProvinceID()) &&
                !province->GetTemplate()->IsAdjacentTo(b->GetProvinceID()))
            {
                far = province;
                return true;
            }
        return false;
    }
    CUnit& AddDivision(CCountry& country, CProvince& location)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(country.GetTag());
        unit->SetLocation(&location);
        return country.GetUnits().Add(std::move(unit));
    }
    // A division of one full infantry brigade: a garrison that suppresses.
    void AddGarrison(CCountry& country, CProvince& location)
    {
        CUnit& division = AddDivision(country, location);
        auto regiment = std::make_unique<CRegiment>();
        regiment->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("infantry_brigade"));
        regiment->SetStrength(regiment->GetMaxStrength(false, false));
        division.AddSubUnit(std::move(regiment));
        division.RecalculateStats(true);
    }
    // The countries at peace with the first of them, the rebels and the
    // empty tag left out.
    std::vector<CCountry*> PeacefulCountries() const
    {
        std::vector<CCountry*> peaceful;
        for (CCountry* country : m_Countries)
            if (country != nullptr && country->GetTag().GetIndex() > 0 && !country->GetTag().IsRebel() &&
                (peaceful.empty() || !peaceful.front()->IsEnemy(country->GetTag())))
                peaceful.push_back(country);
        return peaceful;
    }
    static void SetCipher(CCountry& country, ETechValue value, int raw)
    {
        country.GetTechnologyStatus().SetValue(value, CFixedPoint::FromRaw(raw));
    }
    // Every province's and country's saved block, as a save would hold them.
    std::string SavedBlocks() const
    {
        return script_test::WriteToMemory(0, [](CWriter& writer) {
            for (const CProvince* province : State().GetProvinces())
                if (province != nullptr)
                    writer.WriteObjectMember(TOKEN_province, *province);
            for (const CCountry* country : State().GetCountries())
                if (country != nullptr)
                    writer.WriteObjectMember(TOKEN_country, *country);
        });
    }

    void RunGame(int threads, int hours, const std::function<void(CCurrentGameState&)>& prepare,
                 std::vector<std::uint64_t>& hashes, std::string& save);

    std::vector<CCountry*> m_Countries;
};
} // namespace

TEST_P(GameTimeWorldTest, IntelOfNeighboursUnitsAndRadar)
{
    CProvince* a = nullptr;
    CProvince* b = nullptr;
    CProvince* far = nullptr;
    ASSERT_TRUE(FindProvinces(a, b, far));
    // x's division stands in z's province a, beside y's province b.
    ASSERT_GE(m_Countries.size(), 4u);
    CCountry& x = *m_Countries[1];
    CCountry& y = *m_Countries[2];
    CCountry& z = *m_Countries[3];
    a->ChangeController(z.GetTag());
    far->ChangeController(x.GetTag());
    b->ChangeController(y.GetTag());
    State().SetLocalTag(x.GetTag());
    AddDivision(x, *a);
    const int xi = x.GetTag().GetIndex();
    const int yi = y.GetTag().GetIndex();

    // The unit's owner looks into the neighbour by its decryption's lead over
    // the neighbour's controller's encryption.
    const struct
    {
        int lead;
        int level;
    } leads[] = {{-100, 2}, {0, 3}, {100, 4}, {500, 8}, {600, 9}, {5000, 9}};
    SetCipher(y, TECH_ENCRYPTION, 2000);
    for (const auto& c : leads)
    {
        SetCipher(x, TECH_DECRYPTION, 2000 + c.lead);
        State().UpdateIntel();
        EXPECT_EQ(b->GetIntelLevel(xi), c.level) << c.lead;
        EXPECT_EQ(b->GetTemplate()->GetDisplayIntelLevel(), c.level) << c.lead;
        EXPECT_EQ(a->GetIntelLevel(xi), 9);
        EXPECT_EQ(a->GetIntelLevel(yi), 3);
        EXPECT_EQ(b->GetIntelLevel(yi), 9);
        EXPECT_EQ(a->GetTemplate()->GetDisplayIntelLevel(), 9);
    }

    // A queued update only raises, and any lead gives 4.
    SetCipher(x, TECH_DECRYPTION, 2000);
    State().UpdateIntel();
    ASSERT_EQ(b->GetIntelLevel(xi), 3);
    SetCipher(x, TECH_DECRYPTION, 2500);
    State().QueueProvinceUpdate(a->GetProvinceID());
    State().UpdateQueuedProvinceIntel();
    EXPECT_EQ(b->GetIntelLevel(xi), 4);

    // Radar of y, stationed in b, reaching far exactly or just not.
    const CProvinceTemplate& from = *b->GetTemplate();
    const CProvinceTemplate& to = *far->GetTemplate();
    std::int64_t dx = std::abs(from.GetCentreX() - to.GetCentreX());
    dx = std::min<std::int64_t>(dx, m_Map->GetWidth() - dx);
    const std::int64_t dy = from.GetCentreY() - to.GetCentreY();
    std::int64_t reach = 1;
    while (reach * reach <= (dx * dx + dy * dy) * 16)
        ++reach;
    // y's only radar station, of level 1, stands in b.
    std::vector<CProvince*> stations;
    for (CProvince* station : y.GetRadarProvinces())
        stations.push_back(station);
    for (CProvince* station : stations)
        y.RemoveRadarProvince(station);
    b->SetRadarLevel(CFixedPoint(1));
    y.AddRadarProvince(b);
    SetCipher(x, TECH_ENCRYPTION, 1000);
    std::int32_t& range = CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(EMilitaryDefine::RADAR_RANGE)];
    const struct
    {
        std::int64_t radius;
        int lead;
        int level;
    } radars[] = {{reach - 1, 0, 0}, {reach, 0, 2}, {reach, 500, 7}, {reach, -500, 1}};
    for (const auto& c : radars)
    {
        range = static_cast<std::int32_t>(c.radius * 4000);
        SetCipher(y, TECH_DECRYPTION, 1000 + c.lead);
        State().UpdateIntel();
        EXPECT_EQ(far->GetIntelLevel(yi), c.level) << c.radius << " " << c.lead;
    }

    // The coverage follows the stations: none, or one of level 0, reaches nothing.
    y.RemoveRadarProvince(b);
    State().UpdateIntel();
    EXPECT_EQ(far->GetIntelLevel(yi), 0);
    b->SetRadarLevel(CFixedPoint());
    y.AddRadarProvince(b);
    State().UpdateIntel();
    EXPECT_EQ(far->GetIntelLevel(yi), 0);
    b->SetRadarLevel(CFixedPoint(1));
    State().UpdateIntel();
    EXPECT_EQ(far->GetIntelLevel(yi), 1);

    // With the fog of war off the local player sees every province of the game.
    State().SetFogOfWar(false);
    State().UpdateIntel();
    for (const CProvince* province : State().GetProvinces())
    {
        if (province != nullptr && province->GetProvinceID() > 0 && province->GetIntelLevelCount() > xi)
        {
            ASSERT_EQ(province->GetIntelLevel(xi), 9) << province->GetProvinceID();
        }
    }
}

// A land province in play shows a little of every province its adjacencies
// list: a neighbour listed later, or taken out of play and back, shows as
// the adjacencies and the provinces in play stand at each update.
TEST_P(GameTimeWorldTest, NeighbourIntelFollowsTheAdjacenciesAndTheProvincesInPlay)
{
    CProvince* a = nullptr;
    CProvince* b = nullptr;
    CProvince* far = nullptr;
    ASSERT_TRUE(FindProvinces(a, b, far));
    CCountry& x = *m_Countries[1];
    CCountry& y = *m_Countries[2];
    a->ChangeController(m_Countries[3]->GetTag());
    far->ChangeController(x.GetTag());
    b->ChangeController(y.GetTag());
    std::vector<CProvince*> stations;
    for (CProvince* station : y.GetRadarProvinces())
        stations.push_back(station);
    for (CProvince* station : stations)
        y.RemoveRadarProvince(station);
    const int yi = y.GetTag().GetIndex();

    State().UpdateIntel();
    ASSERT_EQ(a->GetIntelLevel(yi), 3);
    ASSERT_EQ(far->GetIntelLevel(yi), 0);
    ASSERT_TRUE(b->GetTemplate()->AddAdjacency({ADJACENCY_NONE, far->GetProvinceID(), 0, 0, 0}));
    State().UpdateIntel();
    EXPECT_EQ(far->GetIntelLevel(yi), 3);
    b->GetTemplate()->SetInPlay(false);
    State().UpdateIntel();
    EXPECT_EQ(far->GetIntelLevel(yi), 0);
    b->GetTemplate()->SetInPlay(true);
    State().UpdateIntel();
    EXPECT_EQ(far->GetIntelLevel(yi), 3);
}

// A fleet sees its sea province a little, and whole while a naval battle
// runs there or while it patrols.
// The full update is asked when a province changes hands in a running
// game, on a machine without a screen as on one with: the queue is saved and
// the levels it brings are hashed.
TEST_P(GameTimeWorldTest, AProvinceChangingHandsAsksForTheFullUpdateWithoutAScreen)
{
    CProvince* land = nullptr;
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand())
            land = province;
    ASSERT_NE(land, nullptr);
    ASSERT_EQ(State().GetInGameIdler(), nullptr);
    const auto asked = [] {
        const std::vector<int>& queue = State().GetProvinceUpdates();
        return std::find(queue.begin(), queue.end(), CGameState::ALL_PROVINCES) != queue.end();
    };
    State().UpdateQueuedProvinceIntel();
    State().SetGameRunning(false);
    land->ChangeOwner(m_Countries[1]->GetTag());
    EXPECT_FALSE(asked());
    State().SetGameRunning(true);
    land->ChangeOwner(m_Countries[2]->GetTag());
    EXPECT_TRUE(asked());
    State().SetGameRunning(false);
}

TEST_P(GameTimeWorldTest, AFleetSeesItsSeaWholeInANavalBattleOrOnPatrol)
{
    CProvince* sea = nullptr;
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetProvinceID() > 0 && province->GetTemplate() != nullptr &&
            !province->GetTemplate()->IsLand() && province->GetTemplate()->IsInPlay())
        {
            sea = province;
            break;
        }
    ASSERT_NE(sea, nullptr);
    CCountry& y = *m_Countries[2];
    const int yi = y.GetTag().GetIndex();
    std::vector<CProvince*> stations;
    for (CProvince* station : y.GetRadarProvinces())
        stations.push_back(station);
    for (CProvince* station : stations)
        y.RemoveRadarProvince(station);
    std::unique_ptr<CUnit> made = CUnit::Create(LEVEL_NAVY);
    made->RegisterId(CUnit::TakeNewId());
    made->SetOwner(y.GetTag());
    made->SetLocation(sea);
    CUnit& fleet = y.GetUnits().Add(std::move(made));

    State().UpdateIntel();
    EXPECT_EQ(sea->GetIntelLevel(yi), 2);

    std::unique_ptr<CCombat> battle = CreateCombat(CCombat::KIND_NAVAL);
    ASSERT_NE(battle, nullptr);
    sea->AddBattle(battle.get());
    State().UpdateIntel();
    EXPECT_EQ(sea->GetIntelLevel(yi), 9);
    sea->GetBattles().RemoveValue(battle.get());
    State().UpdateIntel();
    EXPECT_EQ(sea->GetIntelLevel(yi), 2);

    fleet.SetOrder(std::make_unique<CPatrolOrder>(&fleet, sea));
    State().UpdateIntel();
    EXPECT_EQ(sea->GetIntelLevel(yi), 9);
    State().QueueProvinceUpdate(sea->GetProvinceID());
    State().UpdateQueuedProvinceIntel();
    EXPECT_EQ(sea->GetIntelLevel(yi), 9);
}

// The coverage found from the grid of province centres is, for radii from a
// few provinces to more than the map's width, exactly the provinces that one
// of the country's stations covers, across the map's wrap-around too.
TEST_P(GameTimeWorldTest, RadarCoverageIsEveryProvinceAStationCovers)
{
    const std::vector<CProvince*>& provinces = State().GetProvinces();
    CProvince* west = nullptr;
    CProvince* east = nullptr;
    for (CProvince* province : provinces)
        if (province != nullptr && province->GetProvinceID() > 0 && province->GetTemplate() != nullptr)
        {
            if (west == nullptr || province->GetTemplate()->GetCentreX() < west->GetTemplate()->GetCentreX())
                west = province;
            if (east == nullptr || province->GetTemplate()->GetCentreX() > east->GetTemplate()->GetCentreX())
                east = province;
        }
    ASSERT_NE(west, nullptr);
    CProvince* middle = provinces[provinces.size() / 2];
    ASSERT_NE(middle, nullptr);
    // x has no radar; y has three stations of levels 1 to 3.
    CCountry& x = *m_Countries[1];
    CCountry& y = *m_Countries[2];
    const int xi = x.GetTag().GetIndex();
    const int yi = y.GetTag().GetIndex();
    for (CCountry* country : {&x, &y})
    {
        std::vector<CProvince*> stations;
        for (CProvince* station : country->GetRadarProvinces())
            stations.push_back(station);
        for (CProvince* station : stations)
            country->RemoveRadarProvince(station);
    }
    const std::vector<std::pair<CProvince*, int>> placed = {{west, 1}, {east, 2}, {middle, 3}};
    for (const auto& [station, level] : placed)
    {
        station->SetRadarLevel(CFixedPoint(level));
        y.AddRadarProvince(station);
    }

    const std::int64_t width = m_Map->GetWidth();
    ASSERT_GT(width, 0);
    int wrapped = 0;
    for (const std::int64_t radius : {width / 40, width / 8, width / 2, width * 5})
    {
        // The range factor that gives a level-1 station the radius.
        const std::int64_t rangeFactor = radius * 4000;
        CRadarCoverage coverage;
        coverage.Build(provinces, State().GetCountries(), rangeFactor, width, 1);
        EXPECT_NE(std::find(coverage.GetRadarCountries().begin(), coverage.GetRadarCountries().end(), yi),
                  coverage.GetRadarCountries().end());
        int covered = 0;
        for (CProvince* province : provinces)
        {
            if (province == nullptr || province->GetTemplate() == nullptr)
                continue;
            const CProvinceTemplate& here = *province->GetTemplate();
            bool expected = false;
            for (const auto& [station, level] : placed)
            {
                const std::int64_t stationRadius = CRadarCoverage::GetRadius(level, rangeFactor);
                if (!CRadarCoverage::Covers(here, *station->GetTemplate(), stationRadius, width))
                    continue;
                expected = true;
                if (std::abs(std::int64_t{here.GetCentreX()} - station->GetTemplate()->GetCentreX()) * 4 >= stationRadius)
                    ++wrapped;
            }
            covered += expected ? 1 : 0;
            ASSERT_EQ(coverage.Reaches(yi, province->GetProvinceID()), expected)
                << "radius " << radius << " province " << province->GetProvinceID();
            ASSERT_FALSE(coverage.Reaches(xi, province->GetProvinceID()));
            std::vector<int> reaching;
            coverage.ForEachCountryReaching(province->GetProvinceID(), [&](int country) { reaching.push_back(country); });
            ASSERT_EQ(reaching, expected ? std::vector<int>{yi} : std::vector<int>()) << province->GetProvinceID();
        }
        EXPECT_GT(covered, 0) << radius;
    }
    EXPECT_GT(wrapped, 0);
}

TEST_P(GameTimeWorldTest, AFactionPartnerShowsItsProvincesAndUnits)
{
    CProvince* a = nullptr;
    CProvince* b = nullptr;
    CProvince* far = nullptr;
    ASSERT_TRUE(FindProvinces(a, b, far));
    ASSERT_FALSE(State().GetFactions().empty());
    CCountry& x = *m_Countries[1];
    CCountry& y = *m_Countries[2];
    a->ChangeOwner(x.GetTag());
    far->ChangeOwner(y.GetTag());
    State().SetLocalTag(x.GetTag());
    // A player's division stays without sub-units.
    State().SetController(y.GetTag().GetIndex(), CGameState::CONTROLLER_REMOTE_HUMAN);
    CUnit& unit = AddDivision(y, *far);
    State().UpdateIntel();
    State().HourlyTick(State().GetChecksums());
    EXPECT_LT(far->GetTemplate()->GetDisplayIntelLevel(), 9);
    EXPECT_LT(unit.GetIntelLevel(), 9);

    const int xi = x.GetTag().GetIndex();
    EXPECT_LT(far->GetIntelLevel(xi), 9);

    CFaction* faction = State().GetFactions().front();
    x.JoinFaction(faction, false, false);
    y.JoinFaction(faction, false, false);
    State().UpdateIntel();
    State().HourlyTick(State().GetChecksums());
    EXPECT_EQ(far->GetTemplate()->GetDisplayIntelLevel(), 9);
    EXPECT_EQ(unit.GetIntelLevel(), 9);
    // Once the daily lists count x among y's allies, x sees y's provinces whole.
    y.UpdateRelationsAndLists();
    State().UpdateIntel();
    EXPECT_EQ(far->GetIntelLevel(xi), 9);
}

// The access update raises the controller's level of a resource province's
// resource, only ever upwards, and the level goes with the saved country.
TEST_P(GameTimeWorldTest, ResourceProvincesGiveTheirControllerAccess)
{
    CProvince* found = nullptr;
    CProvince* b = nullptr;
    CProvince* far = nullptr;
    ASSERT_TRUE(FindProvinces(found, b, far));
    const std::vector<CStrategicResource*>& resources = CStrategicResourceDataBase::GetInstance().GetEntries();
    ASSERT_GT(resources.size(), 1u);
    const int resource = 1;
    // A province of x with the resource and a built infrastructure, which
    // gives it its weight.
    CProvinceBuilding* infrastructure = nullptr;
    for (const std::unique_ptr<CProvinceBuilding>& building : found->GetBuildings())
        if (building->GetType().GetModifierDefinition().GetIndex() == MODIFIER_INFRASTRUCTURE)
            infrastructure = building.get();
    ASSERT_NE(infrastructure, nullptr);
    infrastructure->SetSizes(CFixedPoint(2), CFixedPoint(2));
    found->ChangeOwner(m_Countries[1]->GetTag());
    found->ChangeController(m_Countries[1]->GetTag());
    m_Countries[1]->AddOwnedProvince(found);
    found->SetStrategicResource(*resources[resource]);
    State().RebuildStrategicResources(false);
    CCountry& controller = *found->GetController().GetCountry();
    ASSERT_EQ(controller.GetStrategicResources().size(), resources.size());
    const auto level = [&] { return controller.GetStrategicResources()[static_cast<std::size_t>(resource)]; };
    controller.SetStrategicResourceLevel(resource, 0);
    State().UpdateStrategicResourceAccess();
    EXPECT_GT(level(), 0);
    const int reached = level();

    // Only raised: a higher level stays.
    controller.SetStrategicResourceLevel(resource, reached + 5);
    State().UpdateStrategicResourceAccess();
    EXPECT_EQ(level(), reached + 5);

    const std::string saved = script_test::WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) {
        writer.WriteObjectMember(TOKEN_country, controller);
    });
    EXPECT_NE(saved.find("strategic_resource"), std::string::npos);
}

namespace
{
// Every unit suppresses by ten.
class CSuppressingView : public CProvinceGameView
{
public:
    CFixedPoint GetSuppressionValue(const CUnit&) const override { return CFixedPoint(10); }
};
} // namespace

// A province handed back to its owner on its day brings its garrison's
// suppression to the owner's nearby provinces whose day comes later.
TEST_P(GameTimeWorldTest, AProvinceReturnedOnItsDayAddsItsSuppressionToTheLaterOnes)
{
    CProvince* a = nullptr;
    CProvince* b = nullptr;
    CProvince* far = nullptr;
    ASSERT_TRUE(FindProvinces(a, b, far));
    CProvince& returned = a->GetProvinceID() < b->GetProvinceID() ? *a : *b;
    CProvince& later = &returned == a ? *b : *a;
    const std::vector<CCountry*> peaceful = PeacefulCountries();
    ASSERT_GE(peaceful.size(), 2u);
    CCountry& x = *peaceful[0];
    CCountry& z = *peaceful[1];
    returned.ChangeOwner(x.GetTag());
    returned.ChangeController(z.GetTag());
    later.ChangeOwner(x.GetTag());
    later.ChangeController(x.GetTag());
    AddGarrison(x, returned);

    const CProvinceGameView& live = GetProvinceGameView();
    const CSuppressingView suppressing;
    SetProvinceGameView(&suppressing);
    ASSERT_EQ(later.GetTotalSuppression().GetRaw(), 0);
    State().DailyUpdate();
    const CFixedPoint afterwards = later.GetTotalSuppression();
    SetProvinceGameView(&live);

    EXPECT_EQ(returned.GetController(), x.GetTag());
    EXPECT_GT(afterwards.GetRaw(), 0);
    EXPECT_EQ(later.GetCachedTotalSuppression(), afterwards);
}

// Every third land province is handed back on its day, each one bringing a
// garrison's suppression to the later days around it: the totals the days
// read are alike with one thread and with four.
TEST_P(GameTimeWorldTest, ProvincesReturnedThroughTheDayGiveTheLaterDaysTheSameTotalsAtEveryThreadCount)
{
    const CSuppressingView suppressing;
    const auto runDay = [&](int threads, std::vector<std::int32_t>& totals, int& returned) {
        CGameState::SetThreadSetting(threads);
        StartGame();
        const std::vector<CCountry*> peaceful = PeacefulCountries();
        ASSERT_GE(peaceful.size(), 2u);
        CCountry& x = *peaceful[0];
        CCountry& z = *peaceful[1];
        std::vector<CProvince*> handedBack;
        int land = 0;
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand())
            {
                province->ChangeOwner(x.GetTag());
                province->ChangeController((land++ % 3 == 1 ? z : x).GetTag());
                if (province->GetController() == z.GetTag())
                    handedBack.push_back(province);
            }
        for (CProvince* province : handedBack)
            AddGarrison(x, *province);
        const CProvinceGameView& live = GetProvinceGameView();
        SetProvinceGameView(&suppressing);
        State().DailyUpdate();
        SetProvinceGameView(&live);
        returned = static_cast<int>(std::count_if(handedBack.begin(), handedBack.end(),
                                                  [&x](const CProvince* p) { return p->GetController() == x.GetTag(); }));
        totals.clear();
        for (const CProvince* province : State().GetProvinces())
            totals.push_back(province != nullptr ? province->GetCachedTotalSuppression().GetRaw() : -1);
    };
    std::vector<std::int32_t> serial;
    std::vector<std::int32_t> parallel;
    int returnedSerially = 0;
    int returnedInParallel = 0;
    runDay(1, serial, returnedSerially);
    runDay(4, parallel, returnedInParallel);
    CGameState::SetThreadSetting(0);
    ASSERT_GE(returnedSerially, 2);
    EXPECT_EQ(returnedInParallel, returnedSerially);
    EXPECT_TRUE(std::any_of(serial.begin(), serial.end(), [](std::int32_t total) { return total > 0; }));
    EXPECT_EQ(parallel, serial);
}

TEST_P(GameTimeWorldTest, MonthsLowerNationalismAndYearsCountNations)
{
    const std::vector<CProvince*>& provinces = State().GetProvinces();
    ASSERT_GT(provinces.size(), 3u);
    provinces[0]->SetNationalism(CFixedPoint::FromRaw(200));
    provinces[1]->SetNationalism(CFixedPoint::FromRaw(200));
    provinces[2]->SetNationalism(CFixedPoint::FromRaw(50));
    std::vector<int> seen;
    for (int month = 0; month < 3; ++month)
    {
        State().MonthlyUpdate();
        seen.push_back(provinces[1]->GetNationalism().GetRaw());
        EXPECT_EQ(provinces[2]->GetNationalism().GetRaw(), 0);
    }
    EXPECT_EQ(seen, (std::vector<int>{117, 34, 0}));
    EXPECT_EQ(provinces[0]->GetNationalism().GetRaw(), 200);

    m_Countries[1]->AddOwnedProvince(provinces[1]);
    State().SetDate(COrvDate("1937.12.31.23"));
    State().HourlyTick(State().GetChecksums());
    EXPECT_EQ(State().GetYearsRecorded(), 1);
    const std::vector<SGraphStatisticsItem>& series = State().GetNationSizeStatistics().GetSeries();
    ASSERT_EQ(series.size(), m_Countries.size());
    EXPECT_EQ(series[0].m_Name, m_Countries[0]->GetTag().ToString());
    EXPECT_EQ(series[1].m_Y, (std::vector<int>{1}));
    EXPECT_EQ(series[1].m_X, (std::vector<int>{1938}));
}

// Units queued from worker threads go when the tick ends, each once, in
// identity order; identities that no longer resolve are passed over; a fleet
// takes the armies it carries along.
TEST_P(GameTimeWorldTest, QueuedUnitsLeaveAtTheEndOfTheTick)
{
    CProvince* a = nullptr;
    CProvince* b = nullptr;
    CProvince* far = nullptr;
    ASSERT_TRUE(FindProvinces(a, b, far));
    // Not the rebels, whose units without strength leave by themselves.
    CCountry& x = *(m_Countries[1]->GetTag().IsRebel() ? m_Countries[2] : m_Countries[1]);
    a->ChangeOwner(x.GetTag());
    State().SetController(x.GetTag().GetIndex(), CGameState::CONTROLLER_LOCAL_HUMAN);
    std::vector<CUnit*> divisions;
    for (int i = 0; i < 4; ++i)
        divisions.push_back(&AddDivision(x, *a));
    std::unique_ptr<CUnit> fleet = CUnit::Create(LEVEL_NAVY);
    fleet->RegisterId(CUnit::TakeNewId());
    fleet->SetOwner(x.GetTag());
    fleet->SetLocation(a);
    CNavy& navy = *x.GetUnits().Add(std::move(fleet)).AsNavy();
    navy.LoadArmy(*divisions[3]->AsArmy());

    const CID gone = divisions[2]->GetId();
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] {
            State().QueueUnitForRemoval(*divisions[1]);
            State().QueueUnitForRemoval(navy);
            State().QueueUnitForRemoval(*divisions[2]);
            State().QueueUnitForRemoval(*divisions[3]);
        });
    for (std::thread& thread : threads)
        thread.join();
    State().DestroyUnit(*divisions[2], false, true);
    ASSERT_EQ(x.GetUnits().GetCount(), 4);
    State().HourlyTick(State().GetChecksums());
    ASSERT_EQ(x.GetUnits().GetCount(), 1);
    EXPECT_EQ(x.GetUnits().GetUnits().front().get(), divisions[0]);
    EXPECT_EQ(CIdRegistry::GetInstance().FindById(gone), nullptr);
    EXPECT_EQ(a->GetNumberOfUnits(), 1);

    // Destroyed without its cargo, a fleet leaves its armies where they are.
    std::unique_ptr<CUnit> transport = CUnit::Create(LEVEL_NAVY);
    transport->RegisterId(CUnit::TakeNewId());
    transport->SetOwner(x.GetTag());
    transport->SetLocation(a);
    CNavy& second = *x.GetUnits().Add(std::move(transport)).AsNavy();
    second.LoadArmy(*divisions[0]->AsArmy());
    State().DestroyUnit(second, false, false);
    ASSERT_EQ(x.GetUnits().GetCount(), 1);
    EXPECT_FALSE(divisions[0]->IsCarried());
}

// The game through the local session at the top speed for the hours, with
// the threads: the hash of every hour and the saved blocks at the end. The
// preparation runs once the land is given out.
void GameTimeWorldTest::RunGame(int threads, int hours, const std::function<void(CCurrentGameState&)>& prepare,
                                std::vector<std::uint64_t>& hashes, std::string& save)
{
    CGameState::SetThreadSetting(threads);
    StartGame();
    CCurrentGameState& state = State();
    SetRandomSeed(77);
    SetRandomCount(0);
    RestoreRandom();
    state.RefreshChecksums();
    state.SetDate(COrvDate("1936.1.1"));
    state.SetLocalTag(m_Countries[1]->GetTag());
    // Every country controls a share of the land, and holds a division.
    int next = 1;
    for (CProvince* province : state.GetProvinces())
        if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand())
        {
            CCountry& country = *m_Countries[static_cast<std::size_t>(next)];
            province->ChangeOwner(country.GetTag());
            province->SetNationalism(CFixedPoint::FromRaw(province->GetProvinceID() * 10));
            // Players' divisions stay; the computer's, without sub-units, go in the first hour.
            if (country.GetUnits().GetCount() == 0)
                AddDivision(country, *province);
            if (next % 2 == 0)
                state.SetController(next, CGameState::CONTROLLER_REMOTE_HUMAN);
            next = next + 1 < static_cast<int>(m_Countries.size()) ? next + 1 : 1;
        }
    if (prepare)
        prepare(state);
    state.SetSpeed(CGameState::FASTEST_SPEED);
    state.QueueProvinceUpdate(CGameState::ALL_PROVINCES);
    while (static_cast<int>(hashes.size()) < hours)
    {
        const std::int32_t before = state.GetDate().GetHours();
        state.AdvanceClock(0.016f);
        m_Session->Update();
        if (state.GetDate().GetHours() != before)
            hashes.push_back(state.GetStateHash());
    }
    save = SavedBlocks();
}

// Forty game days: one worker thread and four give the same game.
TEST_P(GameTimeWorldTest, OneThreadAndFourGiveTheSameGame)
{
    constexpr int HOURS = 40 * 24;
    std::vector<std::uint64_t> hashes[2];
    std::string saves[2];
    const int settings[2] = {1, 4};
    for (int run = 0; run < 2; ++run)
    {
        RunGame(settings[run], HOURS, nullptr, hashes[run], saves[run]);
        EXPECT_EQ(State().GetDate(), COrvDate("1936.2.10"));
    }
    ASSERT_EQ(hashes[0].size(), hashes[1].size());
    for (std::size_t hour = 0; hour < hashes[0].size(); ++hour)
        ASSERT_EQ(hashes[0][hour], hashes[1][hour]) << hour;
    EXPECT_EQ(saves[0], saves[1]);
    // The game did move: the hash changes as the hours pass.
    EXPECT_NE(hashes[0].front(), hashes[0].back());
}

// Sixty game days cross two months: the countries' days and months run
// alike on one thread and four.
TEST_P(GameTimeWorldTest, TwoMonthsGiveTheSameGameOnOneThreadAndFour)
{
    constexpr int HOURS = 60 * 24;
    std::vector<std::uint64_t> hashes[2];
    std::string saves[2];
    const int settings[2] = {1, 4};
    for (int run = 0; run < 2; ++run)
    {
        RunGame(settings[run], HOURS, nullptr, hashes[run], saves[run]);
        EXPECT_EQ(State().GetDate(), COrvDate("1936.3.2"));
    }
    ASSERT_EQ(hashes[0].size(), hashes[1].size());
    for (std::size_t hour = 0; hour < hashes[0].size(); ++hour)
        ASSERT_EQ(hashes[0][hour], hashes[1][hour]) << hour;
    EXPECT_EQ(saves[0], saves[1]);
}

// The local country decides nothing that the others see: two games that
// differ only in it (its automated trade, stale offers, new ministers) end
// a day at one hash.
TEST_P(GameTimeWorldTest, TheLocalCountryLeavesTheDayAlike)
{
    constexpr int HOURS = 2 * 24;
    std::vector<std::uint64_t> hashes[2];
    std::string saves[2];
    for (int run = 0; run < 2; ++run)
    {
        const auto prepare = [this, run](CCurrentGameState& state) {
            state.SetLocalTag(m_Countries[static_cast<std::size_t>(run + 1)]->GetTag());
        };
        RunGame(1, HOURS, prepare, hashes[run], saves[run]);
    }
    ASSERT_EQ(hashes[0].size(), hashes[1].size());
    EXPECT_EQ(hashes[0].back(), hashes[1].back());
}

// Thirty days with lend-lease between countries at war and at peace (the
// hourly upkeep ends the latter) and technology shares, whose daily check
// and leadership upkeep run: one thread and four give the same game.
TEST_P(GameTimeWorldTest, LendLeaseAndSharesGiveTheSameGameOnOneThreadAndFour)
{
    constexpr int HOURS = 30 * 24;
    std::vector<std::uint64_t> hashes[2];
    std::string saves[2];
    const int settings[2] = {1, 4};
    const auto prepare = [this](CCurrentGameState&) {
        std::vector<CCountry*> real;
        for (CCountry* country : m_Countries)
            if (country != nullptr && country->GetTag().GetIndex() > 0 && !country->GetTag().IsRebel())
                real.push_back(country);
        ASSERT_GE(real.size(), 3u);
        CCountry& giver = *real[0];
        CCountry& receiver = *real[1];
        CCountry& peaceful = *real[2];
        CCountry& sharer = *real[2];
        giver.SetNeutrality(CFixedPoint());
        receiver.SetAtWar(true);
        receiver.SetNeighbour(giver.GetTag().GetIndex(), true, true);
        giver.StartLendLease(receiver);
        giver.StartLendLease(peaceful);
        int shared = 0;
        for (const CTechnologyCategory* category : CTechnologyDataBase::GetInstance().GetCategories())
            if (category != nullptr && category->IsValid() && category->IsTheoretical() && shared < 3)
            {
                sharer.SetAbility(category->GetIndex(), CFixedPoint::FromRaw(9000));
                sharer.AddTechnologyShare(shared % 2 == 0 ? receiver : giver, category->GetIndex());
                ++shared;
            }
        ASSERT_EQ(shared, 3);
    };
    for (int run = 0; run < 2; ++run)
        RunGame(settings[run], HOURS, prepare, hashes[run], saves[run]);
    ASSERT_EQ(hashes[0].size(), hashes[1].size());
    for (std::size_t hour = 0; hour < hashes[0].size(); ++hour)
        ASSERT_EQ(hashes[0][hour], hashes[1][hour]) << hour;
    EXPECT_EQ(saves[0], saves[1]);
}

INSTANTIATE_TEST_SUITE_P(Worlds, GameTimeWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
