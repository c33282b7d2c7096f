// Provinces changing hands on a generated world taken up for play: the edge
// cases of owner and controller changes, capture damage, loot and evacuated
// bases; capitals and province lists; building levels, ports and the units
// shown; the province modifier, attrition and its tooltip; and a captured
// province's saved block.

#include "area_world_fixture.h"

#include "country/country.h"
#include "country/seat_regroup_hold.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "institutions/occupation_policy.h"
#include "gamestate/province_history.h"
#include "persistence/keywords.h"
#include "institutions/technology_status.h"
#include "map/terrain.h"
#include "map/area_group.h"
#include "map/building.h"
#include "map/port.h"
#include "map/province_building.h"
#include "map/unit_base_province.h"
#include "maths/mersenne_twister.h"
#include "rules/game_state_access.h"
#include "rules/modifier_key.h"
#include "rules/static_modifier.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
class CaptureWorldTest : public OwnerAreaWorldTest
{
protected:
    void TearDown() override
    {
        if (m_View != nullptr)
            SetProvinceGameView(m_View);
        m_Units.clear();
        if (m_War != nullptr)
        {
            m_AtWar.first->GetRelation(m_AtWar.second->GetTag().GetIndex())->SetWar(nullptr);
            m_AtWar.second->GetRelation(m_AtWar.first->GetTag().GetIndex())->SetWar(nullptr);
        }
        LoadedWorldTest::TearDown();
    }

    static int HistoryCount(const CProvince& province) { return province.GetHistory().GetEntryCount(); }

    static CCountry& CountryOf(const CCountryTag& tag) { return *tag.GetCountry(); }

    // Land in play that its owner holds.
    static std::vector<CProvince*> OwnedLand()
    {
        std::vector<CProvince*> owned;
        for (CProvince* province : LandInPlay())
            if (province->GetOwner().IsValid() && province->GetOwner() == province->GetController())
                owned.push_back(province);
        return owned;
    }

    // Two countries at war, the first holding more than one province; a
    // world without such a war gets one between two such countries.
    bool FindWar(CCountry*& a, CCountry*& b)
    {
        for (CCountry* country : Countries())
            for (const CCountryTag& enemy : country->GetCurrentAtWarWith())
                if (!enemy.IsRebel() && enemy.GetCountry() != nullptr && country->GetNumberOfControlledProvinces() > 1)
                {
                    a = country;
                    b = enemy.GetCountry();
                    return true;
                }
        for (CCountry* country : Countries())
            for (CCountry* other : Countries())
                if (country != other && country->GetNumberOfControlledProvinces() > 1 && other->Exists())
                {
                    a = country;
                    b = other;
                    m_War = std::make_unique<CWar>();
                    a->GetRelation(b->GetTag().GetIndex())->SetWar(m_War.get());
                    b->GetRelation(a->GetTag().GetIndex())->SetWar(m_War.get());
                    m_AtWar = {a, b};
                    return true;
                }
        return false;
    }

    CUnit& MakeUnit(int level, const CCountryTag& owner, CProvince& location)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->SetOwner(owner);
        unit->SetLocation(&location);
        m_Units.push_back(std::move(unit));
        return *m_Units.back();
    }

    static const CBuilding& Type(const char* name) { return *CBuildingDataBase::GetInstance().FindByName(name); }

    std::vector<std::unique_ptr<CUnit>> m_Units;
    const CProvinceGameView* m_View = nullptr;
    std::unique_ptr<CWar> m_War;
    std::pair<CCountry*, CCountry*> m_AtWar{nullptr, nullptr};
};

// Answers the view's questions of owners still to come as a test sets them.
class CTestView : public CProvinceGameView
{
public:
    bool IsFogOfWar() const override { return true; }
    int GetLocalCountryIndex() const override { return m_Local; }
    bool IsGameRunning() const override { return true; }
    int GetBattleKind(const CCombat& battle) const override
    {
        const auto found = m_Kinds.find(&battle);
        return found != m_Kinds.end() ? found->second : -1;
    }
    void ShowBattle(CCombat& battle) const override { m_Shown = &battle; }
    int m_Local = 0;
    std::map<const CCombat*, int> m_Kinds;
    mutable CCombat* m_Shown = nullptr;
};

class CaptureTinyWorldTest : public CaptureWorldTest
{
};

class CaptureStartTest : public CaptureWorldTest
{
};
} // namespace

// Generated worlds start play with a capital and an acting capital that each
// country owns and holds, every province's modifier built and radar
// stations handed to their controllers, without an error line.
TEST_P(CaptureStartTest, PlayStartsWithCapitalsAndModifiers)
{
    EXPECT_EQ(Errors(), "");
    int radar = 0;
    for (const CCountry* country : Countries())
    {
        if (!country->Exists())
            continue;
        ASSERT_NE(country->GetCapitalLocation(), nullptr) << country->GetTag().ToString();
        EXPECT_EQ(country->GetCapitalLocation()->GetOwner(), country->GetTag());
        EXPECT_NE(country->GetActingCapital(), 0);
        radar += country->GetRadarProvinces().GetSize();
    }
    EXPECT_GT(radar, 0);
    int occupied = 0;
    for (CProvince* province : LandInPlay())
    {
        EXPECT_FALSE(province->GetModifier().GetSources().empty()) << province->GetProvinceID();
        occupied += province->GetOwner() != province->GetController() ? 1 : 0;
    }
    if (GetParam() != EWorldSize::TINY)
    {
        EXPECT_GT(occupied, 0);
    }
}

// The edge cases of a change of hands, as a table on one province each.
TEST_P(CaptureTinyWorldTest, OwnerAndControllerEdgeCases)
{
    const std::vector<CProvince*> land = OwnedLand();
    ASSERT_GE(land.size(), 2u);
    CProvince& province = *land[0];
    const CCountryTag owner = province.GetOwner();
    const CCountryTag other = land.back()->GetOwner() != owner ? land.back()->GetOwner() : CCountryTag();
    const COrvDate today = State().GetDate();
    const int before = HistoryCount(province);

    // Rebels never own; the current owner or controller again changes nothing.
    province.ChangeOwner(CCountryTag::FromText("REB"), today, true);
    province.ChangeOwner(owner, today, true);
    province.ChangeController(province.GetController(), today, true, false, false);
    EXPECT_EQ(province.GetOwner(), owner);
    EXPECT_EQ(HistoryCount(province), before);

    // Recording off: lists and areas follow, no entry and no draw.
    if (other.IsValid())
    {
        const std::int32_t draws = GetRandomCount();
        province.ChangeController(other, today, false, true, false);
        EXPECT_EQ(GetRandomCount(), draws);
        EXPECT_EQ(HistoryCount(province), before);
        EXPECT_TRUE(CountryOf(other).GetControlledProvinces().Contains(&province));
        EXPECT_EQ(province.GetOwnerArea().GetOwnerTag().GetIndex(), other.GetIndex());
        province.ChangeController(owner, today, false, true, false);
    }

    // An owner brings control to an uncontrolled province, without a
    // controller entry.
    province.ChangeController(CCountryTag(), today, false, false, true);
    EXPECT_FALSE(province.GetController().IsValid());
    province.ChangeOwner(CCountryTag(), today, false);
    province.ChangeOwner(owner, today, true);
    EXPECT_EQ(province.GetController(), owner);
    ASSERT_EQ(HistoryCount(province), before + 1);
    const CProvinceHistory& history = province.GetHistory();
    EXPECT_EQ(history.GetEntries().back()->GetType(), TOKEN_owner);
    EXPECT_EQ(history.GetEntries().back()->GetDate(), today);

    // A core added twice is one entry and one history entry; removing a core
    // the province lacks is logged and recorded nowhere.
    const CCountryTag stranger = other.IsValid() ? other : CCountryTag::FromText("REB");
    province.RemoveCore(stranger, false);
    const int entries = HistoryCount(province);
    province.AddCore(stranger, true);
    province.AddCore(stranger, true);
    EXPECT_EQ(HistoryCount(province), entries + 1);
    int cores = 0;
    for (const CCountryTag& core : province.GetCores())
        cores += core == stranger ? 1 : 0;
    EXPECT_EQ(cores, 1);
    province.RemoveCore(stranger, true);
    m_Log.clear();
    EXPECT_FALSE(province.RemoveCore(stranger, true));
    EXPECT_EQ(HistoryCount(province), entries + 2);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_EQ(ErrorLines()[0], "Failed to remove prov " + std::to_string(province.GetProvinceID()) + " as core for " +
                                   stranger.ToString() + ", it hasnt got it!\n");
}

// A captor without a policy towards the old controller takes "civil_war"
// when its condition holds, else the first policy of the file.
TEST_P(CaptureTinyWorldTest, CaptorChoosesOccupationPolicy)
{
    const std::vector<CProvince*> land = OwnedLand();
    CProvince& province = *land[0];
    const CCountryTag owner = province.GetOwner();
    CCountry* captor = nullptr;
    for (CCountry* country : Countries())
        if (country->GetTag() != owner)
            captor = country;
    ASSERT_NE(captor, nullptr);
    CDiplomacyStatus& relation = *captor->GetRelation(owner.GetIndex());
    for (const bool civilWar : {true, false})
    {
        relation.SetOccupationPolicy(nullptr);
        if (civilWar)
            captor->GetFlags().SetFlag("civil_war");
        else
            captor->GetFlags().ClearFlag("civil_war");
        province.ChangeController(captor->GetTag(), State().GetDate(), false, false, true);
        EXPECT_EQ(relation.GetOccupationPolicy().GetKey(), civilWar ? "civil_war" : "full_occupation");
        province.ChangeController(owner, State().GetDate(), false, false, true);
    }
    EXPECT_EQ(Errors(), "");
}

// A capital taken at war loses a quarter of money to rare materials to the
// captor, supplies and fuel untouched; a peaceful transfer loots nothing.
// Each building draws once from the game's generator.
TEST_P(CaptureWorldTest, CapturedCapitalIsLooted)
{
    CCountry* loser = nullptr;
    CCountry* winner = nullptr;
    ASSERT_TRUE(FindWar(loser, winner));
    for (const bool peaceful : {true, false})
    {
        CProvince* capital = loser->GetActingCapitalLocation();
        ASSERT_NE(capital, nullptr);
        ASSERT_EQ(capital->GetController(), loser->GetTag());
        // The loser's pool is its acting capital's.
        ASSERT_EQ(&loser->GetPool(), &capital->GetPool());
        for (int good = 0; good < GOODS_TRADED_COUNT; ++good)
        {
            capital->GetPool().Set(good, CFixedPoint(1000 + good));
            winner->GetPool().Set(good, CFixedPoint());
        }
        const CGoodsPool pool = capital->GetPool();
        int built = 0;
        for (const auto& building : capital->GetBuildings())
            built += building->GetSize() > CFixedPoint() ? 1 : 0;
        const std::int32_t draws = GetRandomCount();
        capital->ChangeController(winner->GetTag(), State().GetDate(), true, false, peaceful);
        EXPECT_EQ(GetRandomCount() - draws, peaceful ? 0 : built);
        for (int good = 0; good < GOODS_TRADED_COUNT; ++good)
        {
            const std::int32_t share = good >= 2 && !peaceful ? pool.Get(good).GetRaw() * 250 / 1000 : 0;
            EXPECT_EQ(capital->GetPool().Get(good).GetRaw(), pool.Get(good).GetRaw() - share) << good;
            EXPECT_EQ(winner->GetPool().Get(good).GetRaw(), share) << good;
        }
        // The loser governs from elsewhere now; hand the capital back.
        EXPECT_NE(loser->GetActingCapital(), capital->GetProvinceID());
        capital->ChangeController(loser->GetTag(), State().GetDate(), false, false, true);
        loser->SetActingCapital(capital->GetProvinceID());
    }
}

// Air units of the loser at war with the captor move to the loser's nearest
// other air base, or are left without a base when there is none.
TEST_P(CaptureWorldTest, AirBasesAreEvacuated)
{
    CCountry* loser = nullptr;
    CCountry* winner = nullptr;
    ASSERT_TRUE(FindWar(loser, winner));
    const CBuilding& airBase = CBuildingDataBase::GetInstance().GetAirBase();
    std::vector<CProvince*> held(loser->GetControlledProvinces().begin(), loser->GetControlledProvinces().end());
    ASSERT_GE(held.size(), 2u);
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr)
            province->SetBuildingLevel(airBase, CFixedPoint(), false);
    CProvince& lost = *held[0];
    CProvince& kept = *held[1];
    lost.SetBuildingLevel(airBase, CFixedPoint(2), false);
    CUnit& wing = MakeUnit(LEVEL_AIR, loser->GetTag(), lost);
    wing.SetBase(&lost.GetAirBase());
    CUnit& stranded = MakeUnit(LEVEL_AIR, loser->GetTag(), lost);
    stranded.SetBase(&lost.GetAirBase());

    // No other base: the first unit is left without one.
    lost.ChangeController(winner->GetTag(), State().GetDate(), true, false, true);
    EXPECT_EQ(wing.GetBase(), nullptr);
    EXPECT_TRUE(lost.GetAirBase().GetUnits().IsEmpty());

    lost.ChangeController(loser->GetTag(), State().GetDate(), false, false, true);
    kept.SetBuildingLevel(airBase, CFixedPoint(1), false);
    wing.SetBase(&lost.GetAirBase());
    stranded.SetBase(&lost.GetAirBase());
    lost.ChangeController(winner->GetTag(), State().GetDate(), true, false, true);
    EXPECT_EQ(wing.GetBase(), &kept.GetAirBase());
    EXPECT_EQ(stranded.GetBase(), &kept.GetAirBase());
    EXPECT_EQ(kept.GetAirBase().GetUnits().GetSize(), 2);
}

// Building levels: a naval base needs a port; infrastructure across the
// areas' threshold moves the province only with recompute; a port takes in
// nothing while its naval base is wrecked.
TEST_P(CaptureTinyWorldTest, BuildingLevels)
{
    const CBuilding& naval = Type("naval_base");
    const CBuilding& roads = Type("road_network");
    // A sea province has no port of its own.
    CProvince* portless = nullptr;
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsSea() &&
            province->GetTemplate()->GetPortSeaZone() == 0)
            portless = province;
    ASSERT_NE(portless, nullptr);
    m_Log.clear();
    portless->SetBuildingLevel(naval, CFixedPoint(3), true);
    EXPECT_EQ(portless->GetNavalBaseBuilding()->GetSize(), CFixedPoint());
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_EQ(ErrorLines()[0], "Attempt to build naval base in " + std::to_string(portless->GetProvinceID()) +
                                   ". The province has no port!\n");

    CProvince* inland = OwnedLand()[0];
    CProvince* coastal = nullptr;
    for (CProvince* province : OwnedLand())
        if (province->GetPort() != nullptr && coastal == nullptr)
            coastal = province;

    // From the start level (areas kept up), through the middle level (not
    // kept up), to the last level with or without recompute.
    const struct
    {
        int m_Start;
        int m_Middle;
        int m_To;
        bool m_Recompute;
        bool m_InArea;
    } cases[] = {
        {500, 1500, 3000, false, false},
        {500, 1500, 3000, true, true},
        {3000, 3000, 500, false, true},
        {3000, 3000, 500, true, false},
    };
    for (const auto& c : cases)
    {
        inland->SetBuildingLevel(roads, CFixedPoint::FromRaw(c.m_Start), true);
        EXPECT_EQ(inland->GetOwnerArea().IsValid(), c.m_Start > 1000) << c.m_Start;
        inland->SetBuildingLevel(roads, CFixedPoint::FromRaw(c.m_Middle), false);
        inland->SetBuildingLevel(roads, CFixedPoint::FromRaw(c.m_To), c.m_Recompute);
        EXPECT_EQ(inland->GetOwnerArea().IsValid(), c.m_InArea) << c.m_To << " " << c.m_Recompute;
    }
    inland->SetBuildingLevel(roads, CFixedPoint(-2), true);
    EXPECT_EQ(inland->GetBuilding(roads.GetIndex())->GetSize(), CFixedPoint());

    ASSERT_NE(coastal, nullptr);
    coastal->SetBuildingLevel(naval, CFixedPoint(2), true);
    EXPECT_GT(coastal->GetPortCapacity(), CFixedPoint());
    coastal->GetNavalBaseBuilding()->Damage(CFixedPoint(2));
    EXPECT_EQ(coastal->GetPortCapacity(), CFixedPoint());
}

// Shown units in display order, the selection kept across a removal, the
// port stepping through the player's ships first, the battle messages and
// the carrier search.
TEST_P(CaptureTinyWorldTest, UnitsPresentPortsAndBattles)
{
    CProvince* coastal = nullptr;
    for (CProvince* province : OwnedLand())
        if (province->GetPort() != nullptr && province->GetUnits().IsEmpty())
            coastal = province;
    ASSERT_NE(coastal, nullptr);
    const CCountryTag player = coastal->GetOwner();
    CCountryTag ally;
    for (const CCountry* country : Countries())
        if (country->GetTag() != player)
            ally = country->GetTag();
    ASSERT_TRUE(ally.IsValid());
    m_View = &GetProvinceGameView();
    CTestView view;
    view.m_Local = player.GetIndex();
    SetProvinceGameView(&view);

    CUnit& foreignArmy = MakeUnit(LEVEL_DIVISION, ally, *coastal);
    CUnit& shipA = MakeUnit(LEVEL_NAVY, player, *coastal);
    CUnit& army = MakeUnit(LEVEL_DIVISION, player, *coastal);
    CUnit& corps = MakeUnit(LEVEL_CORPS, player, *coastal);
    // Ships in port are listed in the port, not on the map.
    EXPECT_EQ(coastal->GetShownUnits(), (std::vector<CUnit*>{&corps, &army, &foreignArmy}));
    EXPECT_EQ(coastal->GetHiddenUnits(), (std::vector<CUnit*>{&shipA}));
    coastal->SetSelectedUnit(army);
    EXPECT_EQ(coastal->GetSelectedPosition(), 1);
    corps.SetLocation(nullptr);
    EXPECT_EQ(coastal->GetShownUnits()[static_cast<std::size_t>(coastal->GetSelectedPosition())], &army);

    // The port: ships A, B, C step B, C, A; a foreign ship goes behind.
    CPort& port = *coastal->GetPort();
    CSelection selection;
    CUnit& shipForeign = MakeUnit(LEVEL_NAVY, ally, *coastal);
    CUnit& shipB = MakeUnit(LEVEL_NAVY, player, *coastal);
    CUnit& shipC = MakeUnit(LEVEL_NAVY, player, *coastal);
    for (CUnit* expected : {&shipB, &shipC, &shipA})
    {
        CSelectionList::ClearSelection(selection);
        port.OnSelected(selection);
        ASSERT_EQ(selection.GetSize(), 1);
        EXPECT_EQ(selection.GetHead()->GetValue(), expected);
    }
    EXPECT_EQ(port.GetTail()->GetValue(), &shipForeign);
    EXPECT_EQ(port.GetName(), "port");
    EXPECT_EQ(coastal->GetName(), coastal->GetTemplate()->GetName());
    CSelectionList::ClearSelection(selection);
    for (CUnit* ship : {&shipA, &shipB, &shipC, &shipForeign})
        ship->SetLocation(nullptr);
    EXPECT_TRUE(port.IsEmpty());
    EXPECT_FALSE(port.CanBeSelected());
    port.OnSelected(selection);
    EXPECT_TRUE(selection.IsEmpty());

    // A click on an air attack message with only a land battle shows nothing.
    int land = 0;
    int air = 0;
    CCombat* landBattle = reinterpret_cast<CCombat*>(&land);
    CCombat* airBattle = reinterpret_cast<CCombat*>(&air);
    view.m_Kinds = {{landBattle, 0}, {airBattle, 3}};
    EXPECT_FALSE(coastal->OnBattleMessageClicked("AIRATTACKUS"));
    coastal->AddBattle(landBattle);
    coastal->AddBattle(landBattle);
    EXPECT_EQ(coastal->GetBattles().GetSize(), 1);
    EXPECT_FALSE(coastal->OnBattleMessageClicked("AIRATTACKUS"));
    EXPECT_TRUE(coastal->OnBattleMessageClicked("LANDBATTLE"));
    EXPECT_EQ(view.m_Shown, landBattle);
    coastal->AddBattle(airBattle);
    EXPECT_TRUE(coastal->OnBattleMessageClicked("AIRATTACKTHEM"));
    EXPECT_EQ(view.m_Shown, airBattle);
    EXPECT_TRUE(coastal->HasBattleOfKind(3));
    EXPECT_FALSE(coastal->OnBombingMessageClicked());
    coastal->GetBattles().RemoveAll();
}

// Capital choice and the acting capital.
TEST_P(CaptureWorldTest, CapitalAndActingCapital)
{
    CCountry* country = nullptr;
    for (CCountry* candidate : Countries())
        if (candidate->GetNumberOfOwnedProvinces() >= 2 &&
            (country == nullptr || candidate->GetNumberOfOwnedProvinces() > country->GetNumberOfOwnedProvinces()))
            country = candidate;
    ASSERT_NE(country, nullptr);
    std::vector<CProvince*> owned(country->GetOwnedProvinces().begin(), country->GetOwnedProvinces().end());
    // A core with manpower 1 beats a non-core with manpower 5: 2 x 100 to 6.
    CProvince& core = *owned[0];
    CProvince& rich = *owned[1];
    for (CProvince* province : owned)
    {
        province->SetManpower(CFixedPoint(), false);
        province->AddCore(country->GetTag(), false);
    }
    rich.RemoveCore(country->GetTag(), false);
    rich.SetManpower(CFixedPoint(5), false);
    core.SetManpower(CFixedPoint(1), false);
    country->SetCapital(0);
    m_Log.clear();
    country->CheckCapital();
    EXPECT_EQ(country->GetCapital(), core.GetProvinceID());
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_EQ(ErrorLines()[0], country->GetTag().ToString() + " has NO capital defined.\n");
    // A capital another country owns is replaced quietly.
    country->SetCapital(rich.GetProvinceID());
    core.SetManpower(CFixedPoint(9), false);
    m_Log.clear();
    CProvince* foreign = nullptr;
    for (CProvince* province : LandInPlay())
        if (province->GetOwner() != country->GetTag())
            foreign = province;
    ASSERT_NE(foreign, nullptr);
    country->SetCapital(foreign->GetProvinceID());
    country->CheckCapital();
    EXPECT_EQ(country->GetCapital(), core.GetProvinceID());
    EXPECT_TRUE(ErrorLines().empty());
    // Ids beyond the map become 0; an owned province is added once.
    country->SetActingCapital(1 << 30);
    EXPECT_EQ(country->GetActingCapital(), 0);
    country->AddOwnedProvince(&core);
    EXPECT_EQ(country->GetNumberOfOwnedProvinces(), static_cast<int>(owned.size()));
    country->UpdateActingCapital();
    EXPECT_NE(country->GetActingCapital(), 0);
}

// A seat that moves leaves the blockaded port share and the supply sources
// of the access groups as a game taken up at that moment builds them (a
// fresh count and group build changes nothing); under a hold the groups are
// built when the last hold ends, or at its Regroup.
TEST_P(CaptureTinyWorldTest, MovedActingCapitalCountsAndRegroupsAsALoadedGame)
{
    const auto state = [] {
        std::vector<int> values;
        for (const CCountry* country : Countries())
            values.insert(values.end(), {country->GetActingCapital(), country->GetBlockadedPortShare().GetRaw()});
        for (const CAreaGroup* group : GetAccessAreaGroupList())
            values.insert(values.end(), {group->GetSupplySource(), static_cast<int>(group->GetAreas().size())});
        for (const CProvince* province : LandInPlay())
            values.push_back(province->GetSupplySource());
        return values;
    };
    const auto asLoaded = [] {
        RebuildAreaGroups();
        for (CCountry* country : Countries())
            country->UpdateBlockadedPortShare();
    };
    std::vector<std::pair<CCountry*, int>> seats;
    std::vector<CProvince*> blockaded;
    for (CCountry* country : Countries())
        if (country->GetNumberOfOwnedProvinces() >= 2)
        {
            seats.emplace_back(country, country->GetActingCapital());
            // Every port but the seat's is blockaded: the share turns with the seat.
            for (CProvince* province : country->GetOwnedProvinces())
                if (province->GetProvinceID() != country->GetActingCapital() && !province->IsPortBlockaded())
                {
                    province->SetPortBlockaded(true);
                    blockaded.push_back(province);
                }
        }
    ASSERT_FALSE(seats.empty());
    asLoaded();
    int moves = 0;
    for (const auto& [country, first] : seats)
        for (const CProvince* seat : std::vector<CProvince*>(country->GetOwnedProvinces().begin(),
                                                             country->GetOwnedProvinces().end()))
        {
            country->SetActingCapital(seat->GetProvinceID());
            const std::vector<int> running = state();
            asLoaded();
            EXPECT_EQ(running, state()) << country->GetTag().ToString() << " seated in " << seat->GetProvinceID();
            ++moves;
        }
    EXPECT_GT(moves, 0);
    {
        CSeatRegroupHold outer;
        {
            CSeatRegroupHold inner;
            for (const auto& [country, first] : seats)
                country->SetActingCapital(first);
        }
    }
    const std::vector<int> afterHolds = state();
    asLoaded();
    EXPECT_EQ(afterHolds, state());
    for (CProvince* province : blockaded)
        province->SetPortBlockaded(false);
    asLoaded();
}

// The province modifier: land and sea, timed modifiers for good and for 0
// days, removal waiting for the rebuild, and a port blockade applying
// "blockaded"; attrition in a friendly province and its one-line tooltip.
TEST_P(CaptureTinyWorldTest, ModifierRebuild)
{
    const auto applied = [](const CProvince& province, const char* name) {
        for (const CModifier* source : province.GetModifier().GetSources())
            if (const auto* modifier = dynamic_cast<const CStaticModifier*>(source))
                if (modifier->GetTag() == name)
                    return true;
        return false;
    };
    CProvince& land = *OwnedLand()[0];
    EXPECT_TRUE(applied(land, "land_province"));
    EXPECT_NE(applied(land, "coastal"), applied(land, "non_coastal"));
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsSea())
        {
            province->UpdateStaticModifiers();
            EXPECT_TRUE(applied(*province, "sea_zone"));
            EXPECT_EQ(applied(*province, "coastal_sea"), province->GetTemplate()->IsCoastalSea());
            break;
        }

    const CStaticModifier& coastal = *CStaticModifierDataBase::GetInstance().FindByName("coastal");
    land.AddTimedModifier("coastal", -1);
    land.AddTimedModifier("coastal", 0);
    land.AddTimedModifier("no such modifier", 5);
    ASSERT_EQ(land.GetTimedModifiers().size(), 2u);
    EXPECT_LT(land.GetTimedModifiers()[0].GetDate(), YEAR_TWO_DATE);
    const CFixedPoint withTwo = land.GetModifier().GetValue(MODIFIER_LOCAL_MANPOWER_MODIFIER);
    SetCurrentGameDate(COrvDate::FromHours(State().GetDate().GetHours() + 1));
    land.UpdateStaticModifiers();
    EXPECT_EQ(land.GetTimedModifiers().size(), 1u);
    land.RemoveTimedModifier(coastal);
    EXPECT_TRUE(land.GetTimedModifiers().empty());
    EXPECT_EQ(land.GetModifier().GetValue(MODIFIER_LOCAL_MANPOWER_MODIFIER),
              withTwo - coastal.GetValue(MODIFIER_LOCAL_MANPOWER_MODIFIER));
    land.UpdateStaticModifiers();
    EXPECT_EQ(land.GetModifier().GetValue(MODIFIER_LOCAL_MANPOWER_MODIFIER),
              withTwo - coastal.GetValue(MODIFIER_LOCAL_MANPOWER_MODIFIER) * CFixedPoint(2));
    land.AddTimedModifier("coastal", 1 << 30);
    EXPECT_EQ(land.GetTimedModifiers().back().GetDate().GetHours(), INT32_MAX);
    SetCurrentGameDate(State().GetDate());

    land.SetPortBlockaded(true);
    land.UpdateStaticModifiers();
    EXPECT_TRUE(applied(land, "blockaded"));
    land.SetPortBlockaded(false);
    land.UpdateStaticModifiers();

    // A unit of the owner in its own province away from any front suffers
    // nothing, and its tooltip is the single friendly line.
    CUnit& unit = MakeUnit(LEVEL_DIVISION, land.GetOwner(), land);
    if (!land.IsFrontProvince(false))
    {
        EXPECT_EQ(land.GetAttrition(unit), CFixedPoint());
        EXPECT_EQ(land.GetAttritionTooltip(unit), "IN_FRIENDLY_FOR_ATT");
    }
}

// A province after a capture (damaged buildings, a timed modifier, a new
// controller) writes the same block after it is read back, text and binary.
TEST_P(CaptureWorldTest, CapturedProvinceRoundTrips)
{
    CCountry* loser = nullptr;
    CCountry* winner = nullptr;
    ASSERT_TRUE(FindWar(loser, winner));
    CProvince& province = *loser->GetControlledProvinces().GetHead()->GetValue();
    province.AddTimedModifier("coastal", 30);
    province.ChangeController(winner->GetTag(), State().GetDate(), true, false, false);
    for (const auto& building : province.GetBuildings())
        if (building->GetSize() > CFixedPoint())
            building->Damage(CFixedPoint::FromRaw(500));
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string first =
            script_test::WriteToMemory(mode, [&province](CWriter& writer) { province.WriteMembers(writer); });
        province.Reset();
        std::unique_ptr<CReader> reader = mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(first)
                                                                       : script_test::MakeTextReader(first);
        province.Read(*reader);
        EXPECT_EQ(province.GetController(), winner->GetTag());
        EXPECT_EQ(province.GetTimedModifiers().size(), 1u);
        const std::string second =
            script_test::WriteToMemory(mode, [&province](CWriter& writer) { province.WriteMembers(writer); });
        EXPECT_EQ(first, second) << mode;
    }
}

// The attrition tooltip of a unit in hostile land, line by line against the
// formula's terms (the texts' keys stand for their missing translations).
TEST_P(CaptureTinyWorldTest, HostileAttritionTooltip)
{
    CProvince& province = *OwnedLand()[0];
    CCountryTag stranger;
    for (const CCountry* country : Countries())
        if (!CountryOf(province.GetOwner()).IsFriend(country->GetTag(), true))
            stranger = country->GetTag();
    ASSERT_TRUE(stranger.IsValid());
    CUnit& unit = MakeUnit(LEVEL_DIVISION, stranger, province);
    province.UpdateStaticModifiers();
    // Calm, mild weather adds no attrition.
    province.GetWeather().Reset();
    const CFixedPoint infrastructure = CFixedPoint(1) - province.GetInfrastructure();
    const CFixedPoint terrain = province.GetTemplate()->GetTerrain()->GetAttrition();
    std::string expected = "IN_HOSTILE_FOR_ATT\n" +
                           province.GetModifier().GetBreakdownText(MODIFIER_ATTRITION, CFixedPoint(1)) + "\n";
    if (infrastructure != CFixedPoint())
        expected += "ATTR_INFRA: \xA7R+" + ThousandthsToString(infrastructure.GetRaw(), 2) + "\xA7!\n";
    if (terrain > CFixedPoint())
        expected += province.GetTemplate()->GetTerrain()->GetName() + ": \xA7R+" +
                    ThousandthsToString(terrain.GetRaw(), 2) + "\xA7!\n";
    const CFixedPoint technology = CountryOf(stranger).GetTechnologyStatus().GetValue(TECH_MAXIMUM_ATTRITION);
    if (technology != CFixedPoint())
        expected += "\nATTR_TECH: " + std::string(technology > CFixedPoint() ? "\xA7R+" : "\xA7G") +
                    ThousandthsToString((technology * CFixedPoint(100)).GetRaw(), 2) + "%\xA7!\n";
    const CFixedPoint total = province.GetAttrition(unit);
    const CFixedPoint sum = province.GetModifier().GetValue(MODIFIER_ATTRITION) + infrastructure +
                            std::max(terrain, CFixedPoint());
    EXPECT_EQ(total, std::max(sum * (CFixedPoint(1) + technology), CFixedPoint()));
    expected += "\n\xA7YTERRAIN_ATTRITION\xA7!" + std::string(total > CFixedPoint() ? "\xA7R+" : "") +
                ThousandthsToString(total.GetRaw(), 2) + "%\xA7!";
    EXPECT_EQ(province.GetAttritionTooltip(unit), expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CaptureStartTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE),
                         WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Sizes, CaptureWorldTest, ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT),
                         WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Tiny, CaptureTinyWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
