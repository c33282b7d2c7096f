// The owner areas a computer-run country ranks for a seaborne operation,
// and the area and landing tests its planners share. The map of the front
// fixture, stretched: a row of one-province ENG islands f to p in the seas
// 9, v and w, and the island u in seas of its own (s, t) that no sea joins
// to the others.
//
//     . 1 2 3 4 5 6 7 . . . . . . s s t .    GER: 1 8 (the capital's area,
//     . 8 2 a b c d e . . . . . . s s t .    port 8) and 3 4 a b (port a);
//     9 9 9 9 9 9 9 9 9 9 9 9 9 9 s s t .    FRA 2; ENG 5 6 7 c d e (its
//     v f v g v h . . . v p v . . s u t .    capital 5, ports c d e) and the
//     w w w w w w w w w w w w w w s s t .    islands.

#include "source/ai/ai_unit_front_fixture.h"

#include "ai/ai_area_tests.h"
#include "ai/ai_strategy.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "institutions/technology_status.h"
#include "map/area_border.h"
#include "map/building.h"
#include "map/owner_area.h"
#include "map/province_building.h"
#include "net/session.h"
#include "orders/objective.h"
#include "rules/date.h"
#include "source/messagehandler/recording_shell.h"
#include "support/test_screen.h"
#include "units/theatre.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using ai_unit_front_fixture::AIUnitFrontTest;

constexpr int ISLAND_F = 15;
constexpr int ISLAND_G = 16;
constexpr int ISLAND_P = 25;
constexpr int FAR_SEA = 28;
constexpr int FAR_SEA_EAST = 29;
constexpr int FAR_ISLAND = 30;
constexpr int ISLAND_SEA = 31;
constexpr int SOUTH_SEA = 32;
constexpr int PROVINCE_C = 12;
constexpr int PROVINCE_D = 13;
constexpr int PROVINCE_E = 14;
constexpr int PROVINCE_A = 10;
constexpr int ENG_CAPITAL = 5;
constexpr int GER_CAPITAL = 1;

class AIAreaTargetsTest : public AIUnitFrontTest
{
protected:
    std::vector<std::string> MapRows() const override
    {
        const std::string gap(14, '.');
        const std::string farSea = "..sst.";
        return {".1234567." + gap + farSea, ".82abcde." + gap + farSea, std::string(23, '9') + farSea,
                "vfvgvhvivjvkvlvmvnvovpv" + std::string("..sut."), std::string(23, 'w') + farSea};
    }
    void PrepareMap(SHandMap& map) override
    {
        map.m_MaxProvinces = 33;
        map.m_Sea = {SEA, ISLAND_SEA, SOUTH_SEA, FAR_SEA, FAR_SEA_EAST};
        for (int id : {8, 2, PROVINCE_A, PROVINCE_C, PROVINCE_D, PROVINCE_E})
            map.m_Positions += Port(id, IdColumn(id), 1);
        for (int id = ISLAND_F; id <= ISLAND_P; ++id)
            map.m_Positions += Port(id, 1 + 2 * (id - ISLAND_F), 3);
        map.m_Positions += Port(FAR_ISLAND, 25, 3);
        CBuildingDataBase::GetInstance().Load(script_test::MakeTextReader(
            "naval_base = { naval_capacity = 1 onmap = yes }\nair_base = { air_capacity = 1 onmap = yes }\n"));
    }
    static int IdColumn(int id)
    {
        switch (id)
        {
        case 8:
            return 1;
        case 2:
            return 2;
        default:
            return id - PROVINCE_A + 3;
        }
    }
    static std::string Port(int id, int x, int y)
    {
        return std::to_string(id) + " = { building_position = { naval_base = { x = " + std::to_string(x) +
               ".5 y = " + std::to_string(y) + ".5 } } }\n";
    }

    void SetUp() override
    {
        AIUnitFrontTest::SetUp();
        if (HasFatalFailure())
            return;
        LoadTypes(false);
        for (int id = ISLAND_F; id <= ISLAND_P; ++id)
            Give(id, Eng());
        Give(FAR_ISLAND, Eng());
        BuildOwnerAreas();
        Ger().GetCountry()->SetActingCapital(GER_CAPITAL);
        Eng().GetCountry()->SetActingCapital(ENG_CAPITAL);
        for (const CCountryTag& tag : {Ger(), Eng(), Fra()})
        {
            tag.GetCountry()->UpdateWarStatus(false, true);
            tag.GetCountry()->UpdateRelationsAndLists();
        }
        SetNavalBase(8, 1);
        SetNavalBase(PROVINCE_A, 1);
        CCurrentGameState::Get().GetAlliedObjectives().Reset(CCountryDataBase::GetInstance().GetCountryCount());
        CCurrentGameState::Get().SetDate(COrvDate("1944.1.1"));
    }
    void TearDown() override
    {
        for (const CCountryTag& tag : {Ger(), Eng()})
            tag.GetCountry()->GetUnits().Clear();
        m_EnglishAI.reset();
        AIUnitFrontTest::TearDown();
    }

    // An infantry brigade weighs 1, a transport carries 3: two carry four
    // brigades, one does not.
    void LoadTypes(bool assaultShipsActive)
    {
        WriteReal(m_Base / "units" / "types.txt",
                  std::string("infantry_brigade = { type = land max_strength = 10 maximum_speed = 6 "
                               "transport_weight = 1 }\n"
                               "transport_ship = { type = naval transport = yes max_strength = 100 "
                               "maximum_speed = 10 range = 500 transport_capability = 3 }\n"
                               "assault_ship = { type = naval max_strength = 100 maximum_speed = 10 range = 500") +
                      (assaultShipsActive ? " }\n" : " active = no }\n"));
        CSubUnitDataBase::DeleteInstance();
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        for (const CCountryTag& tag : {Ger(), Eng()})
            tag.GetCountry()->GetTechnologyStatus().ResetUnlocks();
    }

    void SetNavalBase(int id, int size)
    {
        Province(id).GetNavalBaseBuilding()->SetSizes(CFixedPoint(size), CFixedPoint(size));
        Province(id).GetOwnerArea().UpdateBaseLists();
        Province(id).GetOwnerArea().UpdateFlags();
    }
    // A fleet of transports of the country, in its own unit list.
    void Lift(int ships, const CCountryTag& owner = Ger())
    {
        std::unique_ptr<CUnit> fleet = CUnit::Create(LEVEL_NAVY);
        fleet->SetOwner(owner);
        for (int i = 0; i < ships; ++i)
        {
            std::unique_ptr<CSubUnit> ship = CSubUnit::Create(TOKEN_ship);
            ship->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("transport_ship"));
            ship->SetStrength(CFixedPoint(100));
            fleet->AddSubUnit(std::move(ship));
        }
        fleet->RecalculateStats(true);
        fleet->SetLocation(&Province(8));
        fleet->RegisterId(CUnit::TakeNewId());
        owner.GetCountry()->GetUnits().Add(std::move(fleet));
    }
    COwnerArea& Area(int id) const { return Province(id).GetOwnerArea(); }

    // The live entries: (first province of the area, score).
    std::vector<std::pair<int, int>> Scored() const
    {
        std::vector<std::pair<int, int>> entries;
        for (const auto* node = m_AI->GetScoredAreas().GetHead(); node != nullptr; node = node->GetNext())
            if (!node->IsRemoved())
                entries.emplace_back(node->GetValue().m_Area->GetFirstProvinceId(), node->GetValue().m_Score);
        return entries;
    }
    std::vector<int> ScoredAreas() const
    {
        std::vector<int> areas;
        for (const auto& [area, score] : Scored())
            areas.push_back(area);
        return areas;
    }
    static std::vector<int> FirstProvinces(const CList<COwnerArea*>& areas)
    {
        std::vector<int> ids;
        for (const auto* node = areas.GetHead(); node != nullptr; node = node->GetNext())
            if (!node->IsRemoved())
                ids.push_back(node->GetValue()->GetFirstProvinceId());
        return ids;
    }
    std::vector<int> Rejected() const { return FirstProvinces(m_AI->GetRejectedAreas()); }

    static void Ask(int province, const CCountryTag& setter, const CCountryTag& ally)
    {
        CCurrentGameState::Get().GetAlliedObjectives().AddAlliedObjective(province, setter.GetIndex(),
                                                                          ally.GetIndex());
    }
    static void JoinAllies(const CCountryTag& tag)
    {
        tag.GetCountry()->JoinFaction(&CIdeologyDataBase::GetInstance().GetFaction("allies"), false, false);
    }
    COrvAI& EnglishAI()
    {
        m_EnglishAI = std::make_unique<COrvAI>(Eng(), Eng().GetIndex());
        m_EnglishAI->SetInControl(true);
        return *m_EnglishAI;
    }

    std::unique_ptr<COrvAI> m_EnglishAI;
};

// Sea lift for four brigades comes first. An island with a naval base of 2
// starts at 2 x 10 + 51 and its base adds 2 x 8; the draw is 0 here and no
// distance on this small map divides the score. GER leaves islands alone
// before 1944.
TEST_F(AIAreaTargetsTest, IslandsScoreByTheirNavalBasesOnceTheLiftSuffices)
{
    using Entries = std::vector<std::pair<int, int>>;
    SetNavalBase(ISLAND_F, 2);
    Lift(1);
    m_AI->EvaluateAreaTargets(nullptr);
    EXPECT_TRUE(Scored().empty()) << "one transport carries three brigades";
    EXPECT_TRUE(Rejected().empty());

    Lift(1);
    m_AI->EvaluateAreaTargets(nullptr);
    EXPECT_EQ(Scored(), (Entries{{ISLAND_F, 2 * 10 + 51 + 2 * 8}}));

    CCurrentGameState::Get().SetDate(COrvDate("1943.12.31"));
    m_AI->EvaluateAreaTargets(nullptr);
    EXPECT_EQ(Scored(), (Entries{{ISLAND_F, -99 + 2 * 8}}));
}

// An enemy area beside one of our ports is left to the land war in the
// whole-country pass, and an island that no sea joins to ours is out of
// reach: both wait among the rejected areas, which a pass for one agent
// skips too, until the month empties them. The agent's pass then weighs the
// area beside our port.
TEST_F(AIAreaTargetsTest, RejectedAreasWaitUntilTheMonthEmptiesThem)
{
    Lift(2);
    SetNavalBase(PROVINCE_C, 1);
    SetNavalBase(FAR_ISLAND, 1);
    m_AI->EvaluateAreaTargets(nullptr);
    EXPECT_TRUE(Scored().empty());
    EXPECT_EQ(Rejected(), (std::vector<int>{ENG_CAPITAL, FAR_ISLAND}));

    // Our own province 4 is no target.
    m_Headquarters->GetPlan().SetObjectives(
        {CObjective(PROVINCE_C, 10, 0, false), CObjective(FAR_ISLAND, 10, 0, false), CObjective(4, 10, 0, false)});
    m_AI->EvaluateAreaTargets(m_Agent.get());
    EXPECT_TRUE(Scored().empty());
    EXPECT_EQ(Rejected(), (std::vector<int>{ENG_CAPITAL, FAR_ISLAND})) << "each once";

    m_AI->GetRejectedAreas().RemoveAll();
    m_AI->EvaluateAreaTargets(m_Agent.get());
    EXPECT_EQ(ScoredAreas(), (std::vector<int>{ENG_CAPITAL}));
    EXPECT_EQ(Rejected(), (std::vector<int>{FAR_ISLAND}));

    CAIUnit idle(*m_AI, Ger());
    m_AI->EvaluateAreaTargets(&idle);
    EXPECT_TRUE(Scored().empty()) << "an agent without a unit has no targets";
}

TEST_F(AIAreaTargetsTest, TheTenBestAreasAreKept)
{
    Lift(2);
    for (int id = ISLAND_F; id <= ISLAND_P; ++id)
        SetNavalBase(id, id - ISLAND_F + 1);
    m_AI->EvaluateAreaTargets(nullptr);
    std::vector<int> expected;
    for (int id = ISLAND_P; id > ISLAND_F; --id)
        expected.push_back(id);
    EXPECT_EQ(ScoredAreas(), expected);
}

// An enemy area an ally asked for heads the list at 100,001 and more; a
// friend's area it asked for is a staging area at 10,500 less 5 a province,
// doubled for the friend's capital area; an island below a tenth of the best
// goes.
TEST_F(AIAreaTargetsTest, AreasAlliesAskForLeadTheList)
{
    Lift(2);
    SetNavalBase(ISLAND_F, 2);
    SetNavalBase(ISLAND_G, 2);
    SetNavalBase(2, 1);
    Fra().GetCountry()->SetActingCapital(2);
    Relation(Ger(), Fra()).SetMilitaryAccess(true);
    Ask(ISLAND_G, Fra(), Ger());
    Ask(2, Fra(), Ger());
    m_AI->UpdateAlliedObjectives();
    m_AI->EvaluateAreaTargets(nullptr);
    EXPECT_EQ(Scored(), (std::vector<std::pair<int, int>>{{ISLAND_G, 100001 + 2 * 8}, {2, 2 * (10500 - 5)}}));
}

TEST_F(AIAreaTargetsTest, AnAreaThatGoesLeavesEveryList)
{
    Lift(2);
    SetNavalBase(ISLAND_F, 2);
    SetNavalBase(FAR_ISLAND, 1);
    auto* root = new CAIUnit(*m_AI, Ger());
    m_AI->AddUnitAgent(root);
    root->m_TheatreAreas = {&Area(ISLAND_F), &Area(4)};
    m_AI->EvaluateAreaTargets(nullptr);
    AbandonLandingArea(*m_AI, Area(ISLAND_G));
    AbandonLandingArea(*m_AI, Area(ISLAND_G));
    ASSERT_EQ(ScoredAreas(), (std::vector<int>{ISLAND_F}));
    ASSERT_EQ(Rejected(), (std::vector<int>{FAR_ISLAND, ISLAND_G})) << "abandoned once";

    m_AI->ForgetArea(Area(ISLAND_F));
    m_AI->ForgetArea(Area(FAR_ISLAND));
    EXPECT_TRUE(Scored().empty());
    EXPECT_EQ(Rejected(), (std::vector<int>{ISLAND_G}));
    EXPECT_EQ(root->m_TheatreAreas, (std::vector<COwnerArea*>{&Area(4)}));

    // A reader walking the list keeps its node until it is done.
    m_AI->EvaluateAreaTargets(nullptr);
    CList<COrvAI::SScoredArea>& scored = m_AI->GetScoredAreas();
    scored.SetIterating(true);
    m_AI->ForgetArea(Area(ISLAND_F));
    ASSERT_EQ(scored.GetSize(), 1);
    EXPECT_TRUE(scored.GetHead()->IsRemoved());
    scored.PurgeRemoved();
    EXPECT_TRUE(scored.IsEmpty());
}

// A junior faction member under full computer control needs industry for
// any target but its own areas, and then transports.
TEST_F(AIAreaTargetsTest, JuniorMembersNeedIndustryAndTransports)
{
    JoinAllies(Eng());
    JoinAllies(Ger());
    CCountry& germany = *Ger().GetCountry();
    germany.SetTotalIC(40);
    EXPECT_TRUE(IsValidAreaTarget(*m_AI, Area(4))) << "own area";
    EXPECT_FALSE(IsValidAreaTarget(*m_AI, Area(ISLAND_F))) << "IC 40";
    germany.SetTotalIC(60);
    EXPECT_FALSE(IsValidAreaTarget(*m_AI, Area(ISLAND_F))) << "IC 60 without transports";
    Lift(1);
    EXPECT_TRUE(IsValidAreaTarget(*m_AI, Area(ISLAND_F))) << "IC 60 with transports";
    germany.SetTotalIC(40);
    m_AI->SetInControl(false);
    EXPECT_TRUE(IsValidAreaTarget(*m_AI, Area(ISLAND_F))) << "IC 40 for the player's own country";
}

// For an "allies" country the capital area of a major enemy in a faction
// needs assault ships, or another country at war with the enemy on its
// borders.
TEST_F(AIAreaTargetsTest, AlliesNeedAssaultShipsForAMajorEnemysCapital)
{
    JoinAllies(Eng());
    JoinAllies(Ger());
    Ger().GetCountry()->SetMaxIC(150);
    COrvAI& english = EnglishAI();
    EXPECT_FALSE(IsValidAreaTarget(english, Area(GER_CAPITAL)));
    EXPECT_TRUE(IsValidAreaTarget(english, Area(4))) << "not the capital's area";

    LoadTypes(true);
    EXPECT_TRUE(IsValidAreaTarget(english, Area(GER_CAPITAL))) << "assault ships";
    LoadTypes(false);

    CWar war;
    Relation(Fra(), Ger()).SetWar(&war);
    Relation(Ger(), Fra()).SetWar(&war);
    EXPECT_TRUE(IsValidAreaTarget(english, Area(GER_CAPITAL))) << "FRA fights GER";
    Relation(Fra(), Ger()).SetWar(nullptr);
    Relation(Ger(), Fra()).SetWar(nullptr);

    Ger().GetCountry()->SetMaxIC(50);
    EXPECT_TRUE(IsValidAreaTarget(english, Area(GER_CAPITAL))) << "a minor";
}

// Areas of war partners are left alone when they border a large enemy area
// in a war a computer leads, or when any partner's area counts.
TEST_F(AIAreaTargetsTest, TargetAreasAreWarPartnersAreas)
{
    bool marked = false;
    EXPECT_FALSE(IsTargetArea(*Ger().GetCountry(), Area(ENG_CAPITAL), marked, true)) << "an enemy's";
    EXPECT_TRUE(IsTargetArea(*Ger().GetCountry(), Area(2), marked, true)) << "FRA fights beside GER";
    EXPECT_FALSE(IsTargetArea(*Ger().GetCountry(), Area(2), marked, false)) << "no large enemy area beside it";
    EXPECT_FALSE(marked);
    EXPECT_FALSE(IsTargetArea(*Ger().GetCountry(), GetNullOwnerArea(), marked, true));
}

// Beside province a's area: the enemy coast nearest to a by sea, never FRA's
// (no war) nor a province without a coast (ENG's 5 touches a's area but has
// none), and 34 farther for each hostile regiment.
TEST_F(AIAreaTargetsTest, AnotherLandingIsTheNearestEnemyCoast)
{
    const auto seaDistance = [this](int id) {
        return static_cast<float>(Province(id).GetNavalDistance(PROVINCE_A).GetRaw()) / 1000.0F;
    };
    std::vector<int> coast = {PROVINCE_C, PROVINCE_D, PROVINCE_E};
    std::sort(coast.begin(), coast.end(), [&](int a, int b) { return seaDistance(a) < seaDistance(b); });
    const int nearest = coast[0];
    const int next = coast[1];
    ASSERT_LT(seaDistance(2), seaDistance(nearest)) << "FRA's coast lies nearer still";
    EXPECT_EQ(ChooseOtherLandingProvince(*m_AI, Province(PROVINCE_A)), &Province(nearest));

    Division(nearest, Eng());
    Division(nearest, Eng());
    ASSERT_LT(seaDistance(next), seaDistance(nearest) + 68.0F);
    EXPECT_EQ(ChooseOtherLandingProvince(*m_AI, Province(PROVINCE_A)), &Province(next));

    EXPECT_EQ(ChooseOtherLandingProvince(*m_AI, Province(ISLAND_F)), nullptr) << "an island has no neighbours";
}

// The game state's AI objects: what they keep of an area goes before the
// area is destroyed (the island's area goes when its control changes hands),
// and the country's own AI tells which areas an allied request makes targets.
class AIAreaTargetsGameTest : public AIAreaTargetsTest
{
protected:
    void SetUp() override
    {
        AIAreaTargetsTest::SetUp();
        m_Shell.SetSession(&m_Session);
        CTestScreen::SetCurrent(&m_Shell);
    }
    void TearDown() override
    {
        CCurrentGameState& state = CCurrentGameState::Get();
        for (const CCountryTag& tag : {Ger(), Eng()})
            state.TurnOffAI(false, tag, tag.GetIndex());
        CTestScreen::SetCurrent(nullptr);
        AIAreaTargetsTest::TearDown();
    }
    static COrvAI& TakeOver(const CCountryTag& tag)
    {
        CCurrentGameState::Get().AITakeOver(tag, tag.GetIndex());
        return *CCurrentGameState::Get().FindAI(tag.GetIndex());
    }

    CRecordingShell m_Shell;
    CSession m_Session{CSession::INITIAL_SESSION_NAME, CSession::INITIAL_ADDRESS_TEXT,
                       CSessionConfiguration::MODE_LOCAL, CSession::INITIAL_PORT, CSession::INITIAL_PEER_LIMIT, 0, 0,
                       CVersion()};
};

TEST_F(AIAreaTargetsGameTest, TheAIObjectsForgetADestroyedArea)
{
    COrvAI& english = TakeOver(Eng());
    COrvAI& german = TakeOver(Ger());
    AbandonLandingArea(english, Area(ISLAND_F));
    AbandonLandingArea(english, Area(ISLAND_G));
    Lift(2);
    SetNavalBase(ISLAND_F, 2);
    german.EvaluateAreaTargets(nullptr);
    ASSERT_FALSE(german.GetScoredAreas().IsEmpty());
    Province(ISLAND_F).ChangeController(Ger());
    EXPECT_EQ(FirstProvinces(english.GetRejectedAreas()), (std::vector<int>{ISLAND_G}));
    for (const auto* node = german.GetScoredAreas().GetHead(); node != nullptr; node = node->GetNext())
        EXPECT_TRUE(node->IsRemoved()) << "the island was the only target";
}

// However a theatre comes to keep an area, listing it or facing it with a
// front, the area going takes it out of the theatre, whichever country the
// theatre belongs to and whether or not the computer plays that country.
struct STheatreHoldCase
{
    const char* m_Name;
    void (*m_Hold)(CTheatre& theatre, CProvince& island, CProvince& beside);
};

void PrintTo(const STheatreHoldCase& value, std::ostream* out)
{
    *out << value.m_Name;
}

std::unique_ptr<CAreaBorder> FrontFacing(CProvince& province, const COwnerArea& faced)
{
    auto front = std::make_unique<CAreaBorder>();
    front->GetProvinces().push_back(&province);
    front->SetFront(true);
    front->SetFacedArea(&faced);
    return front;
}

const STheatreHoldCase THEATRE_HOLD_CASES[] = {
    {"listed_areas",
     [](CTheatre& theatre, CProvince& island, CProvince& beside) {
         theatre.AddProvince(island);
         theatre.AddProvince(beside);
         theatre.RebuildAreas();
     }},
    {"taken_border",
     [](CTheatre& theatre, CProvince& island, CProvince& beside) {
         theatre.TakeBorder(FrontFacing(beside, island.GetOwnerArea()), false);
     }},
    {"added_front",
     [](CTheatre& theatre, CProvince& island, CProvince& beside) {
         theatre.AddFront(FrontFacing(beside, island.GetOwnerArea()), false);
     }},
};

class AIAreaTheatreHoldTest : public AIAreaTargetsGameTest, public ::testing::WithParamInterface<STheatreHoldCase>
{
};

TEST_P(AIAreaTheatreHoldTest, EveryTheatreKeepingADestroyedAreaForgetsIt)
{
    TakeOver(Eng());
    for (const CCountryTag& tag : {Fra(), Eng()})
    {
        auto theatre = std::make_unique<CTheatre>(tag);
        theatre->RegisterId(CID(CTheatre::ID_TYPE, static_cast<std::uint32_t>(700 + tag.GetIndex())));
        GetParam().m_Hold(*theatre, Province(ISLAND_F), Province(ISLAND_G));
        tag.GetCountry()->GetAIStrategy().AddTheatre(std::move(theatre));
    }
    Province(ISLAND_F).ChangeController(Ger());
    for (const CCountryTag& tag : {Fra(), Eng()})
    {
        const CTheatre& theatre = *tag.GetCountry()->GetAIStrategy().GetTheatres().back();
        for (const COwnerArea* area : theatre.GetAreas())
            EXPECT_EQ(area, &Area(ISLAND_G)) << tag.ToString();
        for (const std::unique_ptr<CAreaBorder>& front : theatre.GetFronts())
            EXPECT_EQ(front->GetFacedArea(), nullptr) << tag.ToString();
    }
}

INSTANTIATE_TEST_SUITE_P(Holds, AIAreaTheatreHoldTest, ::testing::ValuesIn(THEATRE_HOLD_CASES),
                         [](const ::testing::TestParamInfo<STheatreHoldCase>& info) { return info.param.m_Name; });

// An area holding an allied objective, or beside one held by an enemy, is a
// target area, and the answer is marked.
TEST_F(AIAreaTargetsGameTest, AlliedRequestsMakeTargetAreas)
{
    COrvAI& german = TakeOver(Ger());
    Relation(Ger(), Fra()).SetMilitaryAccess(true);
    Ask(ENG_CAPITAL, Fra(), Ger());
    german.UpdateAlliedObjectives();
    bool marked = false;
    EXPECT_FALSE(IsTargetArea(*Ger().GetCountry(), Area(GER_CAPITAL), marked, false));
    EXPECT_FALSE(marked);
    EXPECT_TRUE(IsTargetArea(*Ger().GetCountry(), Area(4), marked, false)) << "beside ENG's asked-for area";
    EXPECT_TRUE(marked);
}
} // namespace
