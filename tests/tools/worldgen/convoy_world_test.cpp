// Convoys on a generated world: their arithmetic, their routes' tests, the
// day's transport and the country's daily work, raids and their messages,
// the saved block and the lists of the provinces and areas; and the sea
// passage tests past the narrows of the inner seas.

#include "area_world_fixture.h"

#include "country/convoy.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/relation.h"
#include "gamestate/simulation_steps.h"
#include "institutions/tech_statistics.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "map/region.h"
#include "messagehandler/message_handler.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "persistence/writer.h"
#include "rules/game_state_access.h"
#include "source/messagehandler/recording_shell.h"
#include "support/fixed_raw.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
class ConvoyWorldTest : public OwnerAreaWorldTest
{
protected:
    // Routes, escorts and borders are those of seas at peace; the cases make
    // their own wars.
    EWorldStart GetWorldStart() const override { return EWorldStart::PEACE; }

    void SetUp() override
    {
        OwnerAreaWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Economy = CDefines::GetInstance().GetGroup(CDefines::GROUP_ECONOMY);
        m_SavedEconomy.assign(m_Economy.begin(), m_Economy.end());
        for (CCountry* country : Countries())
            if (country->Exists())
                m_Real.push_back(country);
        ASSERT_GE(m_Real.size(), 2u);
        ASSERT_TRUE(FindPorts());
    }
    void TearDown() override
    {
        for (CRelation* relation : m_Relations)
            State().GetDiplomacy().EndRelation(relation);
        for (CCountry* country : m_AtWar)
            country->SetAtWar(false);
        if (!m_SavedEconomy.empty())
            std::copy(m_SavedEconomy.begin(), m_SavedEconomy.end(), m_Economy.begin());
        SetSimulationSteps(nullptr);
        CTestScreen::SetCurrent(nullptr);
        State().SetInGameIdler(nullptr);
        CMessageHandler::SetInstance(nullptr);
        State().SetLocalTag(CCountryTag());
        OwnerAreaWorldTest::TearDown();
    }

    static void SetEconomy(EEconomyDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_ECONOMY)[static_cast<std::size_t>(define)] = raw;
    }

    // Two ports on the land that are no land neighbours, so that a country
    // holding only them has two owner areas.
    bool FindPorts()
    {
        std::vector<CProvince*> ports;
        for (CProvince* province : LandInPlay())
            if (GetPortSeaProvince(*province) != nullptr && province->GetNavalBaseBuilding() != nullptr)
                ports.push_back(province);
        for (CProvince* a : ports)
            for (CProvince* b : ports)
                if (a != b && !IsLandNeighbour(*a, *b))
                {
                    m_Start = a;
                    m_End = b;
                    return true;
                }
        return false;
    }
    CProvince* LandNeighbour(const CProvince& province)
    {
        for (CProvince* land : LandInPlay())
            if (IsLandNeighbour(province, *land))
                return land;
        return nullptr;
    }
    static bool IsLandNeighbour(const CProvince& a, const CProvince& b)
    {
        for (const SAdjacency& adjacency : a.GetTemplate()->GetAdjacencies())
            if (adjacency.m_Neighbour == b.GetProvinceID())
                return true;
        return false;
    }

    // The country holds only the two ports, governs from the start, and the
    // destination has a naval base of the size (capacity follows it).
    void GiveOnlyPorts(CCountry& country, int navalBase = 10000)
    {
        for (CProvince* province : LandInPlay())
        {
            province->ChangeOwner(CCountryTag());
            province->ChangeController(CCountryTag());
        }
        for (CProvince* port : {m_Start, m_End})
        {
            port->ChangeOwner(country.GetTag());
            port->ChangeController(country.GetTag());
            port->GetPool().Clear();
            port->GetThroughput().Clear();
        }
        country.SetActingCapital(m_Start->GetProvinceID());
        SetNavalBase(*m_End, navalBase);
        ASSERT_TRUE(m_Start->GetOwnerArea().IsValid());
        ASSERT_NE(&m_Start->GetOwnerArea(), &m_End->GetOwnerArea());
    }
    static void SetNavalBase(CProvince& province, int raw)
    {
        province.SetBuildingLevel(CBuildingDataBase::GetInstance().GetNavalBase(), Fixed(raw), false);
    }

    // The convoy block as a save holds it, read into a new convoy of the owner.
    static std::unique_ptr<CConvoy> Read(const CCountry& owner, const std::string& members, bool* errors = nullptr)
    {
        const std::string text = "convoy = { " + members + " }";
        CByteBuffer* buffer = new CByteBuffer(text.data(), text.size());
        CReader reader("convoy", new CTextLexer(new CMemoryStream(buffer, CStream::TYPE_TEXT, true), true));
        auto convoy = std::make_unique<CConvoy>(owner.GetTag());
        reader.NextMember();
        reader.ReadBlock(*convoy);
        if (errors != nullptr)
            *errors = reader.HasErrors();
        return convoy;
    }
    // A convoy of the country along start, the two ports' seas and the end.
    std::string RouteMembers(int transports) const
    {
        const int a = GetPortSeaProvince(*m_Start)->GetProvinceID();
        const int b = GetPortSeaProvince(*m_End)->GetProvinceID();
        return "start = " + std::to_string(m_Start->GetProvinceID()) + " end = " +
               std::to_string(m_End->GetProvinceID()) + " convoys = " + std::to_string(transports) + " path = { " +
               std::to_string(m_Start->GetProvinceID()) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
               std::to_string(m_End->GetProvinceID()) + " }";
    }
    CConvoy& AddConvoy(CCountry& owner, const std::string& members)
    {
        std::unique_ptr<CConvoy> convoy = Read(owner, members);
        EXPECT_FALSE(convoy->IsRefused());
        return owner.AddConvoy(std::move(convoy));
    }

    void Puppet(CCountry& overlord, CCountry& vassal)
    {
        auto* relation = new CVassal;
        relation->SetFirst(overlord.GetTag());
        relation->SetSecond(vassal.GetTag());
        relation->SetStartDate(State().GetDate());
        ASSERT_TRUE(State().GetDiplomacy().AddRelation(relation));
        m_Relations.push_back(relation);
        ASSERT_TRUE(vassal.IsPuppet());
    }
    void AtWar(CCountry& country)
    {
        country.SetAtWar(true);
        m_AtWar.push_back(&country);
    }
    // Unowned land cannot be taken while the game runs, and the rebels own
    // nothing: the owner goes to the country, or to another for the rebels.
    void Hold(CProvince& province, const CCountryTag& tag) const
    {
        if (!tag.IsRebel())
            province.ChangeOwner(tag);
        else if (!province.GetOwner().IsValid())
            province.ChangeOwner(m_Real.back()->GetTag());
        province.ChangeController(tag);
    }
    // A country that is neither the country's overlord nor its puppet.
    CCountry& Stranger(const CCountry& country) const
    {
        for (CCountry* other : m_Real)
            if (other != &country && !country.IsMasterOrPuppetOf(other->GetTag()))
                return *other;
        return *m_Real.back();
    }
    static bool Lists(const CProvince& province, const CConvoy& convoy)
    {
        const std::vector<CConvoy*>& convoys = const_cast<CProvince&>(province).GetConvoys();
        return std::count(convoys.begin(), convoys.end(), &convoy) == 1;
    }

    std::span<std::int32_t> m_Economy;
    std::vector<std::int32_t> m_SavedEconomy;
    std::vector<CCountry*> m_Real;
    std::vector<CRelation*> m_Relations;
    std::vector<CCountry*> m_AtWar;
    CProvince* m_Start = nullptr;
    CProvince* m_End = nullptr;
};
} // namespace

// Needed transports: 1 + the whole part of length x path factor (x trade
// factor) x base / 10; never below 1. Efficiency is not capped, and a
// lend-lease convoy's is scaled by its own.
TEST_P(ConvoyWorldTest, NeededTransportsEfficiencyAndEscorts)
{
    CCountry& owner = *m_Real[0];
    GiveOnlyPorts(owner);
    SetEconomy(EEconomyDefine::CONVOY_PATH_LENGTH_MULT, 500);
    SetEconomy(EEconomyDefine::CONVOY_TRADE_WEIGHT_MULT, 250);
    const struct { int base; bool trade; int needed; } cases[] = {
        // 4 entries x 0.500 x base / 10.
        {10000, false, 3}, {20000, false, 5}, {10000, true, 1}, {0, false, 1}, {5000, false, 2},
    };
    for (const auto& c : cases)
    {
        SetNavalBase(*m_End, c.base);
        std::unique_ptr<CConvoy> convoy = Read(owner, RouteMembers(6) + (c.trade ? " trade = yes" : ""));
        EXPECT_EQ(convoy->CalculateNeededTransports(), c.needed) << c.base << " " << c.trade;
    }
    SetNavalBase(*m_End, 10000);
    std::unique_ptr<CConvoy> convoy = Read(owner, RouteMembers(6));
    EXPECT_EQ(convoy->GetEfficiency(), Fixed(2000));
    convoy->SetLendLease(true, m_Real[1]->GetTag());
    convoy->SetLendLeaseEfficiency(Fixed(400));
    EXPECT_EQ(convoy->GetEfficiency(), Fixed(800));

    // Escorts x 5 over the 4 entries, x (1 + escort efficiency); without a
    // route not divided.
    owner.GetTechnologyStatus().SetValue(TECH_ESCORT_EFFICIENCY, Fixed(500));
    convoy->SetEscorts(4);
    EXPECT_EQ(convoy->GetEscortStrength(), Fixed(7500));
    CConvoy bare(owner.GetTag());
    bare.SetEscorts(4);
    EXPECT_EQ(bare.GetEscortStrength(), Fixed(30000));
    owner.GetTechnologyStatus().SetValue(TECH_ESCORT_EFFICIENCY, CFixedPoint());

    // Escort priority: 0 at peace; at war transports / 2 + 1, +3 short of
    // the need, +4 above 10, and by the days since the last attack.
    const struct { int transports; int daysAgo; int priority; } priorities[] = {
        {12, 1000, 11}, {2, 1000, 2 + 3}, {12, 2, 11 + 5}, {12, 3, 11 + 3}, {12, 7, 11 + 1}, {12, 15, 11},
    };
    convoy->SetLendLease(false, CCountryTag());
    convoy->ComputeEscortPriority();
    EXPECT_EQ(convoy->GetDesiredEscorts(), 0);
    AtWar(owner);
    for (const auto& p : priorities)
    {
        convoy->SetTransports(p.transports);
        COrvDate attack = GetCurrentGameDate();
        attack.AddDays(-p.daysAgo);
        convoy->SetLastAttack(attack);
        convoy->ComputeEscortPriority();
        EXPECT_EQ(convoy->GetDesiredEscorts(), p.priority) << p.transports << " " << p.daysAgo;
    }
}

// The weight of a goods' cargo: 2 above a tenth of the day's income, 0.500
// below a fiftieth; the second test wins, which a negative income allows.
TEST_P(ConvoyWorldTest, CargoWeights)
{
    struct SIncome : CSimulationSteps
    {
        CFixedPoint GetDailyIncome(const CCountry&, int good) const override
        {
            return good == GOODS_MONEY ? m_Money : CFixedPoint();
        }
        CFixedPoint m_Money;
    } income;
    SetSimulationSteps(&income);
    CCountry& owner = *m_Real[0];
    GiveOnlyPorts(owner);
    for (CProvince* province : m_Start->GetOwnerArea().GetProvinces())
        province->GetCurrentProduction().Clear();
    m_Start->GetCurrentProduction().Set(GOODS_MONEY, Fixed(10000));
    const struct { int income; int daily; int value; } cases[] = {
        {1000, 150, 20000}, {1000, 50, 10000}, {1000, 10, 5000}, {-1000, -50, 5000}, {-1000, 0, 20000},
    };
    for (const auto& c : cases)
    {
        income.m_Money = Fixed(c.income);
        std::unique_ptr<CConvoy> trade =
            Read(owner, RouteMembers(1) + " trade = yes daily = { money = " + Fixed(c.daily).ToString() + " }");
        trade->ComputePotential();
        EXPECT_EQ(trade->GetPotential().Get(GOODS_MONEY), Fixed(10000));
        EXPECT_EQ(trade->GetCargoValue(), Fixed(c.value)) << c.income << " " << c.daily;
    }
    std::unique_ptr<CConvoy> lendLease = Read(owner, RouteMembers(1) + " lend_lease = yes");
    lendLease->ComputePotential();
    EXPECT_EQ(lendLease->GetCargoValue(), CFixedPoint());
}

// Lend-lease efficiency falls with the share of transports lost and comes
// back by the daily regain, up to 1.000.
TEST_P(ConvoyWorldTest, LendLeaseEfficiencyLostAndRegained)
{
    CCountry& owner = *m_Real[0];
    GiveOnlyPorts(owner);
    SetEconomy(EEconomyDefine::LL_CONVOY_EFF_IMPACT, 500);
    SetEconomy(EEconomyDefine::LL_CONVOY_EFF_REGAIN, 100);
    std::unique_ptr<CConvoy> convoy = Read(owner, RouteMembers(10) + " lend_lease = yes");
    convoy->OnAttacked(4, 0, *GetPortSeaProvince(*m_Start), m_Real[1]->GetTag());
    EXPECT_EQ(convoy->GetLendLeaseEfficiency(), Fixed(800));
    EXPECT_EQ(convoy->GetTransports(), 6);
    EXPECT_EQ(convoy->GetLendLeaseRegainDays(), 2);
    convoy->OnAttacked(6, 0, *GetPortSeaProvince(*m_Start), m_Real[1]->GetTag());
    EXPECT_EQ(convoy->GetLendLeaseEfficiency(), Fixed(300));
    // Nothing left to lose: the efficiency stays.
    convoy->OnAttacked(3, 0, *GetPortSeaProvince(*m_Start), m_Real[1]->GetTag());
    EXPECT_EQ(convoy->GetLendLeaseEfficiency(), Fixed(300));
    for (const int expected : {400, 500, 600, 700, 800, 900, 1000, 1000})
    {
        convoy->RegainLendLeaseEfficiency();
        EXPECT_EQ(convoy->GetLendLeaseEfficiency(), Fixed(expected));
    }
    convoy->SetLendLeaseEfficiency(Fixed(250));
    SetEconomy(EEconomyDefine::LL_CONVOY_EFF_REGAIN, 0);
    EXPECT_EQ(convoy->GetLendLeaseRegainDays(), 0);
    convoy->RegainLendLeaseEfficiency();
    EXPECT_EQ(convoy->GetLendLeaseEfficiency(), Fixed(250));
}

// Losses are cut to what the convoy has (a negative loss is none), the
// attacker's threat rises, and only the local player of either side hears
// of it, with the cut numbers and the start port first.
TEST_P(ConvoyWorldTest, RaidLossesAndMessages)
{
    CCountry& owner = *m_Real[0];
    CCountry& raider = *m_Real[1];
    GiveOnlyPorts(owner);
    CRecordingShell shell;
    CTestScreen::SetCurrent(&shell);
    State().SetInGameIdler(&shell);
    CMessageHandler::SetInstance(new CMessageHandler);
    CMessageHandler::GetInstance().LoadMessageTypeFiles();
    SetEconomy(EEconomyDefine::THREAT_FROM_CONVOYS_MODIFIER, 10000);
    CProvince& sea = *GetPortSeaProvince(*m_End);
    const std::string convoyName = m_Start->GetName() + " - " + m_End->GetName();
    const struct { const CCountry* local; int transports; int escorts; const char* type; const char* lost[2]; } cases[] = {
        {&owner, 99, 1, "CONVOY_ATTACK_ON_US", {"3", "1"}},
        {&raider, 1, -5, "WE_ATTACK_CONVOY", {"1", "0"}},
        {nullptr, 1, 1, nullptr, {}},
    };
    for (const auto& c : cases)
    {
        State().SetLocalTag(c.local != nullptr ? c.local->GetTag() : CCountryTag());
        shell.m_Logged.clear();
        std::unique_ptr<CConvoy> convoy = Read(owner, RouteMembers(3) + " escorts = 2");
        const CFixedPoint threat = owner.GetRelation(raider.GetTag().GetIndex())->GetThreat();
        convoy->OnAttacked(c.transports, c.escorts, sea, raider.GetTag());
        EXPECT_EQ(convoy->GetLastAttack(), GetCurrentGameDate());
        EXPECT_GT(owner.GetRelation(raider.GetTag().GetIndex())->GetThreat(), threat);
        if (c.type == nullptr)
        {
            EXPECT_TRUE(shell.m_Logged.empty());
            continue;
        }
        EXPECT_EQ(convoy->GetTransports(), 3 - std::stoi(c.lost[0]));
        EXPECT_EQ(convoy->GetEscorts(), 2 - std::stoi(c.lost[1]));
        ASSERT_EQ(shell.m_Logged.size(), 1u);
        const CMessage& message = *shell.m_Logged[0];
        EXPECT_EQ(message.GetType()->GetName(), c.type);
        EXPECT_EQ(message.GetTextValue("TRANSPORTS"), c.lost[0]);
        EXPECT_EQ(message.GetTextValue("ESCORTS"), c.lost[1]);
        EXPECT_EQ(message.GetTextValue("CONVOY"), convoyName);
        EXPECT_EQ(message.GetTextValue("PROV"), sea.GetName());
        EXPECT_EQ(message.GetTextValue("EVIL"), raider.GetName());
        EXPECT_EQ(message.GetTextValue("TITLE"), c.local->GetGovernmentTitle());
        EXPECT_EQ(message.GetProvince(), &sea);
        EXPECT_EQ(message.GetCountry(), owner.GetTag());
        EXPECT_EQ(message.GetSecondCountry(), raider.GetTag());
    }
}

// Which routes are served: held ports, trade and lend-lease between
// different areas of no enemy, others held by the owner or its puppets, and
// no sea of the route closed.
TEST_P(ConvoyWorldTest, RoutesValidAndInvalid)
{
    CCountry& owner = *m_Real[0];
    GiveOnlyPorts(owner);
    std::unique_ptr<CConvoy> supply = Read(owner, RouteMembers(1));
    supply->MakeSupplyConvoy();
    EXPECT_TRUE(supply->IsRouteValid());
    std::unique_ptr<CConvoy> trade = Read(owner, RouteMembers(1) + " trade = yes");
    EXPECT_TRUE(trade->IsRouteValid());
    // One owner area: only a convoy of supplies or fuel serves it.
    std::unique_ptr<CConvoy> sameArea = Read(owner, RouteMembers(1) + " trade = yes");
    sameArea->SetPorts(m_Start->GetProvinceID(), m_Start->GetProvinceID());
    EXPECT_FALSE(sameArea->IsRouteValid());
    sameArea->SetTrade(false);
    EXPECT_FALSE(sameArea->IsRouteValid());
    sameArea->MakeSupplyConvoy();
    EXPECT_TRUE(sameArea->IsRouteValid());

    // The destination in other hands: a puppet's port serves, another's not,
    // and a trade convoy only while that country is no enemy.
    CCountry& stranger = Stranger(owner);
    m_End->ChangeController(stranger.GetTag());
    EXPECT_FALSE(supply->IsRouteValid());
    EXPECT_TRUE(trade->IsRouteValid());
    Puppet(owner, stranger);
    EXPECT_TRUE(supply->IsRouteValid());
    MakeWar(owner, stranger);
    EXPECT_FALSE(trade->IsRouteValid());
    m_End->ChangeController(CCountryTag());
    EXPECT_FALSE(supply->IsRouteValid());
    EXPECT_FALSE(trade->IsRouteValid());
    m_End->ChangeController(owner.GetTag());

    // A sea of the route out of play, or a canal of the route whose blocker
    // an enemy holds, blocks it.
    CProvinceTemplate& sea = *GetPortSeaProvince(*m_End)->GetTemplate();
    sea.SetInPlay(false);
    EXPECT_TRUE(supply->IsRouteBlocked());
    EXPECT_FALSE(supply->IsRouteValid());
    sea.SetInPlay(true);
    CProvince* canal = State().GetProvince(CDefines::GetInstance().Get(EMapDefine::GIBRALTAR));
    CProvince* blocker = State().GetProvince(CDefines::GetInstance().Get(EMapDefine::GIBRALTAR_BLOCKER));
    ASSERT_NE(canal, nullptr);
    ASSERT_NE(blocker, nullptr);
    std::unique_ptr<CConvoy> throughCanal = Read(
        owner, "start = " + std::to_string(m_Start->GetProvinceID()) + " end = " + std::to_string(m_End->GetProvinceID()) +
                   " convoys = 1 path = { " + std::to_string(m_Start->GetProvinceID()) + " " +
                   std::to_string(canal->GetProvinceID()) + " " + std::to_string(m_End->GetProvinceID()) + " }");
    throughCanal->MakeSupplyConvoy();
    Hold(*blocker, CCountryTag::FromText("REB"));
    EXPECT_TRUE(throughCanal->IsRouteBlocked());
    EXPECT_FALSE(throughCanal->IsRouteValid());
    Hold(*blocker, owner.GetTag());
    EXPECT_FALSE(throughCanal->IsRouteBlocked());
}

// The day's transport from the national stockpile: scaled by an efficiency
// above 1.000 before the port's capacity cuts it, only the goods shipped,
// supplies and fuel up to the destination's need, a puppet keeping 1000.000
// of each and shipping at most 99999.000.
TEST_P(ConvoyWorldTest, DailyTransportFromHome)
{
    CCountry& owner = *m_Real[0];
    CCountry& puppet = Stranger(owner);
    GiveOnlyPorts(owner);
    owner.GetGoods(COUNTRY_GOODS_CONVOYED_IN).Clear();
    owner.GetGoods(COUNTRY_GOODS_CONVOYED_OUT).Clear();
    const int capacity = m_End->GetPortCapacity().GetRaw();
    ASSERT_GT(capacity, 0);
    const struct { int transports; int money; int expected; } cases[] = {
        // Needed 1: efficiency = transports.
        {0, 100000, 0}, {1, 100, 100}, {2, 100, 200}, {3, capacity, capacity},
    };
    SetEconomy(EEconomyDefine::CONVOY_PATH_LENGTH_MULT, 0);
    for (const auto& c : cases)
    {
        m_Start->GetPool().Clear();
        m_End->GetPool().Clear();
        m_Start->GetPool().Set(GOODS_MONEY, Fixed(c.money));
        m_Start->GetPool().Set(GOODS_METAL, Fixed(c.money));
        CConvoy& convoy = AddConvoy(owner, RouteMembers(c.transports));
        convoy.SetShips(GOODS_MONEY, true);
        convoy.DailyTransport();
        EXPECT_EQ(convoy.GetDaily().Get(GOODS_MONEY), Fixed(c.expected)) << c.transports;
        EXPECT_EQ(convoy.GetDaily().Get(GOODS_METAL), CFixedPoint());
        EXPECT_EQ(m_End->GetPool().Get(GOODS_MONEY), Fixed(c.expected));
        EXPECT_EQ(m_End->GetThroughput().Get(GOODS_MONEY), Fixed(c.expected));
        EXPECT_EQ(m_Start->GetPool().Get(GOODS_MONEY), Fixed(c.money - c.expected));
        m_End->GetThroughput().Clear();
    }
    // The two areas differ: the day's statistics record it.
    EXPECT_EQ(owner.GetConvoyedOut().Get(GOODS_MONEY), Fixed(100 + 200 + capacity));
    EXPECT_EQ(owner.GetConvoyedIn().Get(GOODS_MONEY), Fixed(100 + 200 + capacity));

    // Supplies up to what the destination's areas lack, fuel not at all
    // when they hold more than they draw.
    m_Start->GetPool().Set(GOODS_SUPPLIES, Fixed(50000));
    m_Start->GetPool().Set(GOODS_FUEL, Fixed(50000));
    m_End->GetPool().Set(GOODS_SUPPLIES, CFixedPoint());
    m_End->GetPool().Set(GOODS_FUEL, Fixed(900000));
    m_End->GetDrawn().Set(GOODS_SUPPLIES, Fixed(30000));
    CFixedPoint need;
    CFixedPoint fuelNeed;
    GetAreaSupplyNeed(owner, *m_End, need, fuelNeed);
    ASSERT_GT(need, CFixedPoint());
    ASSERT_LT(fuelNeed, CFixedPoint());
    CConvoy& supply = AddConvoy(owner, RouteMembers(1));
    supply.MakeSupplyConvoy();
    supply.DailyTransport();
    EXPECT_EQ(supply.GetDaily().Get(GOODS_SUPPLIES), std::min({need, m_End->GetPortCapacity(), Fixed(50000)}));
    EXPECT_EQ(supply.GetDaily().Get(GOODS_FUEL), CFixedPoint());
    // What it delivered counts for the destination until the next transport.
    State().RebuildConvoyLists();
    EXPECT_EQ(m_End->GetLocalSupplyDeliveries(GOODS_SUPPLIES), supply.GetDaily().Get(GOODS_SUPPLIES));

    // A puppet's port: the puppet governs from it, keeps 1000.000 of each
    // goods and ships at most 99999.000.
    Puppet(owner, puppet);
    m_Start->ChangeOwner(puppet.GetTag());
    m_Start->ChangeController(puppet.GetTag());
    puppet.SetActingCapital(m_Start->GetProvinceID());
    SetNavalBase(*m_End, 1000000000);
    ASSERT_GE(m_End->GetPortCapacity(), Fixed(99999000));
    const struct { int stock; int expected; } puppetCases[] = {
        {1500000, 500000}, {900000, 0}, {200000000, 99999000},
    };
    for (const auto& c : puppetCases)
    {
        m_Start->GetPool().Set(GOODS_MONEY, Fixed(c.stock));
        CConvoy& convoy = AddConvoy(owner, RouteMembers(1));
        convoy.SetShips(GOODS_MONEY, true);
        convoy.DailyTransport();
        EXPECT_EQ(convoy.GetDaily().Get(GOODS_MONEY), Fixed(c.expected)) << c.stock;
        EXPECT_EQ(m_Start->GetPool().Get(GOODS_MONEY), Fixed(c.stock - c.expected));
    }
}

// An overseas start ships its own stock to the national stockpile of the
// destination's controller.
TEST_P(ConvoyWorldTest, DailyTransportFromOverseas)
{
    CCountry& owner = *m_Real[0];
    GiveOnlyPorts(owner);
    owner.GetGoods(COUNTRY_GOODS_CONVOYED_IN).Clear();
    owner.SetActingCapital(m_End->GetProvinceID());
    m_Start->GetPool().Set(GOODS_METAL, Fixed(7000));
    m_Start->GetPool().Set(GOODS_ENERGY, Fixed(-3000));
    CConvoy& convoy = AddConvoy(owner, RouteMembers(1));
    for (const int good : {GOODS_METAL, GOODS_ENERGY})
        convoy.SetShips(good, true);
    const CFixedPoint before = owner.GetPool().Get(GOODS_METAL);
    convoy.DailyTransport();
    EXPECT_EQ(convoy.GetDaily().Get(GOODS_METAL), Fixed(7000));
    EXPECT_EQ(convoy.GetDaily().Get(GOODS_ENERGY), CFixedPoint());
    EXPECT_EQ(owner.GetPool().Get(GOODS_METAL), before + Fixed(7000));
    EXPECT_EQ(m_Start->GetPool().Get(GOODS_METAL), CFixedPoint());
    EXPECT_EQ(owner.GetConvoyedIn().Get(GOODS_METAL), Fixed(7000));
}

// The daily work: a served convoy transports; one without transports waits;
// a route of the start alone or a blocked route is planned again (it
// leaves its old provinces' lists), an empty route never; lend-lease regains.
TEST_P(ConvoyWorldTest, DailyWorkOfTheCountry)
{
    CCountry& owner = *m_Real[0];
    GiveOnlyPorts(owner);
    SetEconomy(EEconomyDefine::LL_CONVOY_EFF_REGAIN, 50);
    CProvince* closed = nullptr;
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsSea() &&
            province != GetPortSeaProvince(*m_Start) && province != GetPortSeaProvince(*m_End))
            closed = province;
    ASSERT_NE(closed, nullptr);
    const std::string ports = "start = " + std::to_string(m_Start->GetProvinceID()) +
                              " end = " + std::to_string(m_End->GetProvinceID());
    const std::string start = std::to_string(m_Start->GetProvinceID());
    CConvoy& served = AddConvoy(owner, RouteMembers(1) + " ship = { 0 0 0 0 1 }");
    CConvoy& idle = AddConvoy(owner, RouteMembers(0) + " ship = { 0 0 0 0 1 }");
    CConvoy& alone = AddConvoy(owner, ports + " convoys = 1 path = { " + start + " }");
    CConvoy& empty = AddConvoy(owner, ports + " convoys = 1 lend_lease = yes");
    CConvoy& blocked = AddConvoy(owner, ports + " convoys = 0 path = { " + start + " " +
                                            std::to_string(closed->GetProvinceID()) + " " +
                                            std::to_string(m_End->GetProvinceID()) + " }");
    empty.SetLendLeaseEfficiency(Fixed(900));
    for (const auto& convoy : owner.GetConvoys())
        convoy->ListOnRoute();
    const std::vector<int> idleRoute = idle.GetRoute();
    const CFixedPoint money = std::min(Fixed(5000), m_End->GetPortCapacity());
    m_Start->GetPool().Set(GOODS_METAL, money);

    closed->GetTemplate()->SetInPlay(false);
    owner.UpdateConvoysDaily();
    closed->GetTemplate()->SetInPlay(true);
    EXPECT_EQ(served.GetDaily().Get(GOODS_METAL), money);
    EXPECT_EQ(idle.GetDaily().Get(GOODS_METAL), CFixedPoint());
    EXPECT_EQ(idle.GetRoute(), idleRoute);
    EXPECT_TRUE(Lists(*m_Start, idle));
    EXPECT_FALSE(Lists(*m_Start, alone));
    EXPECT_FALSE(Lists(*m_Start, blocked));
    EXPECT_FALSE(Lists(*closed, blocked));
    EXPECT_TRUE(empty.GetRoute().empty());
    EXPECT_EQ(empty.GetLendLeaseEfficiency(), Fixed(950));
    owner.UpdateConvoysDaily();
    EXPECT_EQ(empty.GetLendLeaseEfficiency(), Fixed(1000));

}

// A convoy not transported on a day delivers nothing that day: without
// transports, on an invalid route or as a trade convoy, yesterday's goods
// no longer count at its destination.
TEST_P(ConvoyWorldTest, AConvoyLeftUntransportedDeliversNothing)
{
    CCountry& owner = *m_Real[0];
    GiveOnlyPorts(owner);
    CCountry& stranger = Stranger(owner);
    const std::string delivered = " daily = { supplies = 40.000 fuel = 3.000 }";
    const struct
    {
        const char* name;
        std::string members;
        bool endHeldByStranger;
    } cases[] = {
        {"no transports", RouteMembers(0) + " ship = { 1 1 }", false},
        {"trade", RouteMembers(1) + " trade = yes ship = { 1 1 }", false},
        {"invalid route", RouteMembers(1) + " ship = { 1 1 }", true},
    };
    for (const auto& c : cases)
    {
        CConvoy& convoy = AddConvoy(owner, c.members + delivered);
        convoy.ListOnRoute();
        ASSERT_EQ(m_End->GetLocalSupplyDeliveries(GOODS_SUPPLIES), Fixed(40000)) << c.name;
        if (c.endHeldByStranger)
            m_End->ChangeController(stranger.GetTag());
        const CConvoy* address = &convoy;
        owner.UpdateConvoysDaily();
        // A trade convoy without its route, and a supply convoy to a port
        // the owner no longer holds, are disbanded by the day.
        const bool kept = std::any_of(owner.GetConvoys().begin(), owner.GetConvoys().end(),
                                      [address](const auto& held) { return held.get() == address; });
        EXPECT_EQ(kept, std::string(c.name) == "no transports") << c.name;
        if (kept)
            for (int good = 0; good < GOODS_TRADED_COUNT; ++good)
                EXPECT_EQ(convoy.GetDaily().Get(good), CFixedPoint()) << c.name << " " << good;
        EXPECT_EQ(m_End->GetLocalSupplyDeliveries(GOODS_SUPPLIES), CFixedPoint()) << c.name;
        EXPECT_EQ(m_End->GetLocalSupplyDeliveries(GOODS_FUEL), CFixedPoint()) << c.name;
        // Out of the way of the next case.
        m_End->ChangeController(owner.GetTag());
        if (kept)
        {
            convoy.SetTransports(0);
            convoy.SetTrade(true);
        }
    }

    // The day's update drives the convoys: a served one moves the metal.
    m_Start->GetPool().Set(GOODS_METAL, Fixed(5000));
    CConvoy& served = AddConvoy(owner, RouteMembers(1) + " ship = { 0 0 0 0 1 }");
    served.ListOnRoute();
    for (int hour = 0; hour < COrvDate::HOURS_PER_DAY; ++hour)
        State().HourlyTick(State().GetChecksums());
    EXPECT_GT(served.GetDaily().Get(GOODS_METAL), CFixedPoint());
    EXPECT_GT(m_End->GetPool().Get(GOODS_METAL), CFixedPoint());
}

// A source reached by sea sends its surplus to the capital on the convoys
// that come to it from the capital's area: each carries its efficiency's
// share of the port's capacity, all of them the capacity at most; a convoy
// that ends elsewhere carries nothing back.
TEST_P(ConvoyWorldTest, ASourceReachedBySeaShipsItsSurplusHome)
{
    CCountry& owner = *m_Real[0];
    // 4 entries x 0.500 x 5 / 10: two transports needed.
    GiveOnlyPorts(owner, 5000);
    SetEconomy(EEconomyDefine::CONVOY_PATH_LENGTH_MULT, 500);
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr)
            province->SetSupplySource(0);
    m_End->SetSupplySource(m_End->GetProvinceID());
    State().RecomputeSupplyDistances();
    State().RefreshSupplyOrder();
    ASSERT_EQ(m_End->GetSupplyDistance(), 0);
    const int capacity = m_End->GetPortCapacity().GetRaw();
    ASSERT_GT(capacity, 10);

    CConvoy& first = AddConvoy(owner, RouteMembers(0));
    ASSERT_EQ(first.CalculateNeededTransports(), 2);
    CConvoy& second = AddConvoy(owner, RouteMembers(0));
    State().RebuildConvoyLists();
    const struct
    {
        int firstTransports;
        int secondTransports;
        bool reversed;
        int stock;
        int shipped;
    } cases[] = {
        {0, 0, false, 3 * capacity, 0},
        {2, 0, false, capacity / 2, capacity / 2},
        {2, 0, false, 3 * capacity, capacity},
        {1, 0, false, 3 * capacity, capacity / 2},
        {1, 1, false, 3 * capacity, 2 * (capacity / 2)},
        {5, 0, false, 3 * capacity, capacity},
        {2, 0, true, 3 * capacity, 0},
    };
    for (const auto& c : cases)
    {
        first.SetTransports(c.firstTransports);
        second.SetTransports(c.secondTransports);
        first.SetPorts(c.reversed ? m_End->GetProvinceID() : m_Start->GetProvinceID(),
                       c.reversed ? m_Start->GetProvinceID() : m_End->GetProvinceID());
        for (CProvince* port : {m_Start, m_End})
        {
            port->GetPool().Clear();
            port->GetPoolCopy().Clear();
        }
        m_End->GetPool().Set(GOODS_SUPPLIES, Fixed(c.stock));
        m_End->GetPool().Set(GOODS_FUEL, Fixed(c.stock));
        owner.GetGoods(COUNTRY_GOODS_BACK_TO_STOCKPILE).Clear();
        State().DistributeSupplies();
        for (const int good : {GOODS_SUPPLIES, GOODS_FUEL})
        {
            EXPECT_EQ(m_Start->GetPool().Get(good), Fixed(c.shipped)) << c.firstTransports << " " << good;
            EXPECT_EQ(m_End->GetPool().Get(good), Fixed(c.stock - c.shipped)) << c.firstTransports << " " << good;
            EXPECT_EQ(owner.GetGoods(COUNTRY_GOODS_BACK_TO_STOCKPILE).Get(good), Fixed(c.shipped));
        }
    }
}

// The hourly lists: every route province lists the convoy once, the start's
// area lists it departing and the destination's arriving; a new route and a
// deleted convoy leave them.
TEST_P(ConvoyWorldTest, ListsFollowTheRoutes)
{
    CCountry& owner = *m_Real[0];
    GiveOnlyPorts(owner);
    CConvoy& convoy = AddConvoy(owner, RouteMembers(1));
    const std::vector<int> route = convoy.GetRoute();
    State().RebuildConvoyLists();
    State().RebuildConvoyLists();
    for (const int id : route)
        EXPECT_TRUE(Lists(*State().GetProvince(id), convoy)) << id;
    const auto count = [&convoy](const std::vector<CConvoy*>& list) {
        return std::count(list.begin(), list.end(), &convoy);
    };
    EXPECT_EQ(count(m_Start->GetOwnerArea().GetDepartingConvoys()), 1);
    EXPECT_EQ(count(m_End->GetOwnerArea().GetArrivingConvoys()), 1);
    EXPECT_EQ(count(m_Start->GetOwnerArea().GetArrivingConvoys()), 0);

    // A route planned again: the provinces list exactly the new route once
    // the lists are rebuilt.
    convoy.RebuildRoute();
    State().RebuildConvoyLists();
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr)
            EXPECT_EQ(Lists(*province, convoy), std::count(convoy.GetRoute().begin(), convoy.GetRoute().end(),
                                                           province->GetProvinceID()) > 0)
                << province->GetProvinceID();

    // A war re-plans every convoy's route.
    CConvoy& second = AddConvoy(owner, RouteMembers(1));
    second.ListOnRoute();
    owner.OnWarStatusChanged();
    EXPECT_FALSE(Lists(*m_Start, second));

    // Deleted, it is in no list.
    CConvoy& doomed = AddConvoy(owner, RouteMembers(1));
    State().RebuildConvoyLists();
    const CConvoy* address = &doomed;
    owner.ResetFromHistory();
    for (const CProvince* province : State().GetProvinces())
        if (province != nullptr)
        {
            const std::vector<CConvoy*>& list = const_cast<CProvince*>(province)->GetConvoys();
            EXPECT_EQ(std::count(list.begin(), list.end(), address), 0);
            const std::vector<CConvoy*>& leaving = province->GetOwnerArea().GetDepartingConvoys();
            EXPECT_EQ(std::count(leaving.begin(), leaving.end(), address), 0);
        }
}

// The hourly rebuild keeps the lists it finds unchanged: after every kind
// of change of convoys, routes, ports and areas they are exactly (order
// included) what a rebuild of every list makes.
TEST_P(ConvoyWorldTest, KeptListsMatchAFreshRebuild)
{
    CCountry& owner = *m_Real[0];
    CCountry& other = Stranger(owner);
    GiveOnlyPorts(owner);
    const auto snapshot = [] {
        std::vector<std::vector<CConvoy*>> lists;
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr)
            {
                lists.push_back(province->GetConvoys());
                if (province->GetOwnerArea().IsValid())
                {
                    lists.push_back(province->GetOwnerArea().GetDepartingConvoys());
                    lists.push_back(province->GetOwnerArea().GetArrivingConvoys());
                }
            }
        return lists;
    };
    ASSERT_NE(LandNeighbour(*m_End), nullptr);
    CConvoy* first = nullptr;
    CConvoy* second = nullptr;
    const struct
    {
        const char* change;
        std::function<void()> make;
    } steps[] = {
        {"nothing", [] {}},
        {"a convoy", [&] { first = &AddConvoy(owner, RouteMembers(1)); }},
        {"another country's convoy on the same seas", [&] { second = &AddConvoy(other, RouteMembers(1)); }},
        {"nothing", [] {}},
        {"a province's list loses one", [&] { m_Start->RemoveConvoy(first); }},
        {"a sea's list loses one", [&] { GetPortSeaProvince(*m_End)->RemoveConvoy(second); }},
        {"an area's list loses one", [&] { m_End->GetOwnerArea().RemoveConvoy(*first); }},
        {"an area's list gains one", [&] { m_Start->GetOwnerArea().AddArrivingConvoy(*second); }},
        {"ports reversed", [&] { first->SetPorts(m_End->GetProvinceID(), m_Start->GetProvinceID()); }},
        {"route planned again", [&] { first->RebuildRoute(); }},
        {"the end port's area takes in a neighbour", [&] { Hold(*LandNeighbour(*m_End), owner.GetTag()); }},
        {"the end port held by nobody", [&] {
             m_End->ChangeOwner(CCountryTag());
             m_End->ChangeController(CCountryTag());
         }},
        {"the end port taken again", [&] { Hold(*m_End, owner.GetTag()); }},
        {"the end port changes hands", [&] { Hold(*m_End, other.GetTag()); }},
        {"a third convoy", [&] { AddConvoy(owner, RouteMembers(2)); }},
        {"a convoy deleted", [&] { other.RemoveConvoy(*second); }},
        {"nothing", [] {}},
    };
    for (const auto& step : steps)
    {
        step.make();
        State().RebuildConvoyLists();
        const auto kept = snapshot();
        State().ForgetConvoyLists();
        State().RebuildConvoyLists();
        EXPECT_EQ(kept, snapshot()) << step.change;
    }
    EXPECT_TRUE(Lists(*GetPortSeaProvince(*m_Start), *first));
}

// A convoy with everything set goes through the saved game and back to the
// same bytes, text and binary, and its route lists it at once; a block with
// a port or path outside the map, a negative count or a taken identity
// fails the load, and the game saves as before.
TEST_P(ConvoyWorldTest, SavedBlockRoundTripsAndHostileBlocksFail)
{
    CCountry& owner = *m_Real[0];
    GiveOnlyPorts(owner);
    CConvoy& convoy = AddConvoy(owner, RouteMembers(4) + " escorts = 2 trade = yes ship = { 1 0 1 0 1 0 1 } "
                                                         "last_attack = \"1938.2.3.4\" lend_lease = yes "
                                                         "daily = { money = 1.500 metal = 2.250 } "
                                                         "lendlease_targets = \"" +
                                                         m_Real[1]->GetTag().ToString() + "\"");
    convoy.RegisterId(State().MakeConvoyId());
    const CID id = convoy.GetId();
    // The first load settles what else of the game a save changes; from
    // then on the game reads back to the same bytes.
    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(State().WriteSavedGame(false), "convoys", error)) << error;
    for (const bool binary : {false, true})
    {
        const std::vector<std::uint8_t> first = State().WriteSavedGame(binary);
        ASSERT_TRUE(State().LoadSavedGameBytes(first, "convoys", error)) << error;
        ASSERT_EQ(owner.GetConvoys().size(), 1u);
        const CConvoy& read = *owner.GetConvoys()[0];
        EXPECT_EQ(read.GetTransports(), 4);
        EXPECT_EQ(read.GetEscorts(), 2);
        EXPECT_TRUE(read.IsForTradeRoute() && read.IsLendLease() && read.Ships(GOODS_RAREMAT));
        EXPECT_FALSE(read.Ships(GOODS_FUEL));
        EXPECT_EQ(read.GetLendLeaseTarget(), m_Real[1]->GetTag());
        EXPECT_EQ(read.GetDaily().Get(GOODS_METAL), Fixed(2250));
        EXPECT_EQ(read.GetLastAttack().ToString(), "1938.2.3.4");
        EXPECT_EQ(read.GetId(), id);
        EXPECT_EQ(read.GetRoute().size(), 4u);
        for (const int id : read.GetRoute())
            EXPECT_TRUE(Lists(*State().GetProvince(id), read)) << id;
        EXPECT_TRUE(State().WriteSavedGame(binary) == first) << binary;
    }

    const std::vector<std::uint8_t> before = State().WriteSavedGame(false);
    const std::string text(before.begin(), before.end());
    const std::size_t block = text.find("\nconvoy=\n{") + 1;
    ASSERT_NE(block, 0u);
    const std::size_t blockEnd = text.find("\n}", text.find("lendlease_targets", block)) + 2;
    const std::string wholeBlock = text.substr(block, blockEnd - block);
    const auto replaced = [&](const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from, block);
        return at < blockEnd ? text.substr(0, at) + to + text.substr(at + from.size()) : std::string();
    };
    const std::string start = "\n\tstart=" + std::to_string(m_Start->GetProvinceID()) + "\n";
    const struct { const char* what; std::string save; } hostile[] = {
        {"path past the map", replaced("\tpath=\n\t{\n", "\tpath=\n\t{\n99999 ")},
        {"start outside", replaced(start, "\n\tstart=0\n")},
        {"negative transports", replaced("\n\tconvoys=4\n", "\n\tconvoys=-4\n")},
        {"identity twice", text.substr(0, blockEnd) + "\n" + wholeBlock + text.substr(blockEnd)},
    };
    for (const auto& h : hostile)
    {
        ASSERT_FALSE(h.save.empty()) << h.what;
        std::string error;
        EXPECT_FALSE(State().LoadSavedGameBytes(std::vector<std::uint8_t>(h.save.begin(), h.save.end()), "hostile",
                                                error))
            << h.what;
        EXPECT_TRUE(State().WriteSavedGame(false) == before) << h.what;
    }

    // Fewer than seven ship flags leave the rest 0; more are dropped.
    std::unique_ptr<CConvoy> shortShips = Read(owner, "ship = { 1 1 }");
    EXPECT_TRUE(shortShips->ShipsSupplies() && shortShips->ShipsFuel());
    EXPECT_FALSE(shortShips->Ships(GOODS_MONEY));
    bool errors = false;
    std::unique_ptr<CConvoy> longShips = Read(owner, "ship = { 0 0 0 0 0 0 1 1 1 }", &errors);
    EXPECT_FALSE(errors);
    EXPECT_TRUE(longShips->Ships(GOODS_RAREMAT));
    EXPECT_FALSE(longShips->Ships(7));
}

// The passage past the narrows: open at peace; into or out of the inner
// seas closed only while enemies (the rebels count) hold both the Gibraltar
// and the Suez blocker; into or out of the Black Sea closed while an enemy
// holds its blocker; never between two zones of the same side.
TEST_P(ConvoyWorldTest, SeaPassagePastTheNarrows)
{
    const auto seasOf = [](const CRegion* region) {
        std::vector<CProvince*> seas;
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsSea() &&
                province->GetFirstRegion() == region)
                seas.push_back(province);
        return seas;
    };
    const std::vector<CProvince*> middle = seasOf(CMap::GetMediterraneanRegion());
    const std::vector<CProvince*> black = seasOf(CMap::GetBlackSeaRegion());
    ASSERT_FALSE(middle.empty());
    ASSERT_FALSE(black.empty());
    CProvince* outer = nullptr;
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsSea() &&
            province->GetFirstRegion() != CMap::GetMediterraneanRegion() &&
            province->GetFirstRegion() != CMap::GetBlackSeaRegion())
            outer = province;
    ASSERT_NE(outer, nullptr);

    CCountry& country = *m_Real[0];
    CCountry& enemy = Stranger(country);
    std::vector<CProvince*> land = LandInPlay();
    ASSERT_GE(land.size(), 3u);
    CProvince& g = *land[0];
    CProvince& s = *land[1];
    CProvince& k = *land[2];
    const CCountryTag rebels = CCountryTag::FromText("REB");
    MakeWar(country, enemy);
    const auto hold = [&](const CCountryTag& gTag, const CCountryTag& sTag, const CCountryTag& kTag) {
        Hold(g, gTag);
        Hold(s, sTag);
        Hold(k, kTag);
    };
    const CCountryTag us = country.GetTag();
    const CCountryTag them = enemy.GetTag();
    const struct { CCountryTag g, s, k; CProvince* from; CProvince* to; bool blocked; } cases[] = {
        {them, them, us, outer, middle[0], true},    {them, rebels, us, middle[0], outer, true},
        {us, them, us, outer, middle[0], false},     {them, CCountryTag(), us, outer, middle[0], false},
        {us, us, them, middle[0], black[0], true},   {us, us, them, black[0], outer, true},
        {them, them, them, middle[0], middle.back(), false}, {them, them, them, black[0], black.back(), false},
        {us, us, rebels, outer, black[0], true},     {us, us, us, outer, black[0], false},
    };
    for (const auto& c : cases)
    {
        hold(c.g, c.s, c.k);
        EXPECT_EQ(CCountry::IsPassageBlocked(country, *c.from, *c.to, &g, &s, &k), c.blocked)
            << c.from->GetProvinceID() << " " << c.to->GetProvinceID() << " " << c.g.ToString() << c.s.ToString()
            << c.k.ToString();
    }
    EXPECT_FALSE(CCountry::IsPassageBlocked(country, *outer, *middle[0], nullptr, nullptr, nullptr));

    // Two areas of the country with naval-base ports reach each other while
    // the narrows are friendly, at war or not; an area without one is
    // reached only at peace.
    GiveOnlyPorts(country);
    AtWar(country);
    for (const EMapDefine define : {EMapDefine::GIBRALTAR_BLOCKER, EMapDefine::SUEZ_BLOCKER, EMapDefine::BLACKSEA_BLOCKER})
        Hold(*State().GetProvince(CDefines::GetInstance().Get(define)), us);
    SetNavalBase(*m_Start, 10000);
    for (CProvince* port : {m_Start, m_End})
        port->GetOwnerArea().UpdateBaseLists();
    const COwnerArea& home = m_Start->GetOwnerArea();
    const COwnerArea& away = m_End->GetOwnerArea();
    ASSERT_FALSE(home.GetNavalBasePorts().empty());
    ASSERT_FALSE(away.GetNavalBasePorts().empty());
    COwnerArea portless;
    EXPECT_TRUE(CCountry::CanReachAreaBySea(country, home, away));
    EXPECT_TRUE(CCountry::CanReachAreaBySea(country, home, home));
    EXPECT_FALSE(CCountry::CanReachAreaBySea(country, home, portless));
    country.SetAtWar(false);
    EXPECT_TRUE(CCountry::CanReachAreaBySea(country, home, portless));
}

// With the defines' blockers: peace passes everywhere; a land destination
// behind a closed narrow is still reached through an open sea neighbour in
// play, not through an out-of-play one.
TEST_P(ConvoyWorldTest, ProvinceRegionBorderThroughNeighbours)
{
    CCountry& country = *m_Real[0];
    CCountry& enemy = Stranger(country);
    const auto innerSea = [](const CProvince& p) {
        return p.GetFirstRegion() == CMap::GetMediterraneanRegion() || p.GetFirstRegion() == CMap::GetBlackSeaRegion();
    };
    // A land port on the inner seas with a sea neighbour outside them.
    CProvince* port = nullptr;
    CProvince* inner = nullptr;
    CProvince* outer = nullptr;
    for (CProvince* land : LandInPlay())
    {
        CProvince* sea = GetPortSeaProvince(*land);
        if (sea == nullptr || !innerSea(*sea))
            continue;
        for (const SAdjacency& adjacency : land->GetTemplate()->GetAdjacencies())
        {
            CProvince* n = State().GetProvince(adjacency.m_Neighbour);
            if (n != nullptr && n->GetTemplate()->IsSea() && !innerSea(*n) && adjacency.m_Type != ADJACENCY_IMPASSABLE)
            {
                port = land;
                inner = sea;
                outer = n;
            }
        }
    }
    if (port == nullptr)
        GTEST_SKIP() << "no port of the inner seas borders another sea";

    EXPECT_TRUE(CCountry::CheckProvinceRegionBorder(country, *outer, *inner, false)) << "at peace";
    AtWar(country);
    MakeWar(country, enemy);
    for (const EMapDefine define : {EMapDefine::GIBRALTAR_BLOCKER, EMapDefine::SUEZ_BLOCKER, EMapDefine::BLACKSEA_BLOCKER})
        Hold(*State().GetProvince(CDefines::GetInstance().Get(define)), enemy.GetTag());
    EXPECT_FALSE(CCountry::CheckProvinceRegionBorder(country, *outer, *inner, false));
    EXPECT_FALSE(CCountry::CheckProvinceRegionBorder(country, *outer, *port, false));
    EXPECT_TRUE(CCountry::CheckProvinceRegionBorder(country, *outer, *port, true));
    // Sea neighbours out of play do not count.
    std::vector<CProvinceTemplate*> taken;
    for (const SAdjacency& adjacency : port->GetTemplate()->GetAdjacencies())
    {
        CProvince* n = State().GetProvince(adjacency.m_Neighbour);
        if (n != nullptr && n->GetTemplate()->IsSea() && !innerSea(*n) && n->GetTemplate()->IsInPlay())
        {
            n->GetTemplate()->SetInPlay(false);
            taken.push_back(n->GetTemplate());
        }
    }
    EXPECT_FALSE(CCountry::CheckProvinceRegionBorder(country, *outer, *port, true));
    for (CProvinceTemplate* definition : taken)
        definition->SetInPlay(true);
}

INSTANTIATE_TEST_SUITE_P(Worlds, ConvoyWorldTest, ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT),
                         WorldSizeTestName);
