// Lend-lease between countries on a generated world: both sides' records,
// the delivery test, the recipient's hourly upkeep, technology sharing and
// both through a save.

#include "country/country.h"

#include "country/convoy.h"
#include "country/country_database.h"
#include "country/lend_lease_route.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "institutions/technology.h"
#include "map/continent.h"
#include "map/province.h"
#include "map/province_template.h"
#include "messagehandler/message_type_names.h"
#include "persistence/id_registry.h"
#include "rules/defines.h"
#include "source/messagehandler/recording_shell.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "tools/worldgen/loaded_world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace
{
class LendLeaseWorldTest : public LoadedWorldTest
{
protected:
    void BeforeLoad() override { CIdRegistry::GetInstance().SetMachineId(0, 1); }
    static std::span<std::int32_t> Diplomacy() { return CDefines::GetInstance().GetGroup(CDefines::GROUP_DIPLOMACY); }
    void SetUp() override
    {
        LoadedWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->GetTag().IsValid() && !country->GetTag().IsRebel())
                m_Real.push_back(country);
        ASSERT_GE(m_Real.size(), 3u);
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand())
                m_Land.push_back(province);
        State().SetInGameIdler(&m_Shell);
        for (const int define : {static_cast<int>(EDiplomacyDefine::LEND_LEASE_NEUTRALITY_LIMIT),
                                 static_cast<int>(EDiplomacyDefine::LEND_LEASE_MAX_IC_LOW),
                                 static_cast<int>(EDiplomacyDefine::LEND_LEASE_MAX_IC_HIGH)})
            m_SavedDefines.push_back(Diplomacy()[static_cast<std::size_t>(define)]);
    }
    void TearDown() override
    {
        if (!m_SavedDefines.empty())
        {
            Diplomacy()[static_cast<std::size_t>(EDiplomacyDefine::LEND_LEASE_NEUTRALITY_LIMIT)] = m_SavedDefines[0];
            Diplomacy()[static_cast<std::size_t>(EDiplomacyDefine::LEND_LEASE_MAX_IC_LOW)] = m_SavedDefines[1];
            Diplomacy()[static_cast<std::size_t>(EDiplomacyDefine::LEND_LEASE_MAX_IC_HIGH)] = m_SavedDefines[2];
        }
        for (CCountry* country : m_Real)
            for (CCountry* other : m_Real)
                if (CDiplomacyStatus* status = country->GetRelation(other->GetTag().GetIndex());
                    status != nullptr && status->GetWar() == &m_War)
                    status->SetWar(nullptr);
        if (CCurrentGameState* state = CCurrentGameState::Peek())
        {
            state->SetInGameIdler(nullptr);
            state->SetLocalTag(CCountryTag());
        }
        LoadedWorldTest::TearDown();
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }
    static void SetDiplomacy(EDiplomacyDefine define, int raw) { Diplomacy()[static_cast<std::size_t>(define)] = raw; }
    void AtWar(CCountry& a, CCountry& b)
    {
        a.GetRelation(b.GetTag().GetIndex())->SetWar(&m_War);
        b.GetRelation(a.GetTag().GetIndex())->SetWar(&m_War);
    }
    static bool ListsAsNeighbour(const CCountry& receiver, const CCountry& giver)
    {
        if (receiver.IsNeighbour(giver.GetTag().GetIndex()))
            return true;
        for (const CCountryTag& tag : receiver.GetNeighbours())
            if (tag.GetIndex() == giver.GetTag().GetIndex())
                return true;
        return false;
    }
    // A giver and a receiver that are not neighbours, the receiver at war
    // with someone else and the giver within the neutrality limit.
    bool PrepareDeliverablePair(CCountry*& giver, CCountry*& receiver)
    {
        for (CCountry* g : m_Real)
            for (CCountry* r : m_Real)
                if (g != r && !ListsAsNeighbour(*r, *g) && !r->IsAtWarWith(g->GetTag(), nullptr))
                {
                    giver = g;
                    receiver = r;
                    g->SetNeutrality(CFixedPoint());
                    r->SetAtWar(true);
                    return true;
                }
        return false;
    }
    static CConvoy& AddLendLeaseConvoy(CCountry& owner, const CCountry& giver, int transports, int escorts)
    {
        auto convoy = std::make_unique<CConvoy>(owner.GetTag());
        convoy->SetLendLease(true, giver.GetTag());
        convoy->SetTransports(transports);
        convoy->SetEscorts(escorts);
        return owner.AddConvoy(std::move(convoy));
    }
    static int LendLeaseConvoys(const CCountry& owner)
    {
        int count = 0;
        for (const std::unique_ptr<CConvoy>& convoy : owner.GetConvoys())
            count += convoy->IsLendLease() ? 1 : 0;
        return count;
    }
    // Indices of the theoretical categories, then of one practical category.
    static void FindCategories(std::vector<int>& theoretical, int& practical)
    {
        practical = -1;
        for (const CTechnologyCategory* category : CTechnologyDataBase::GetInstance().GetCategories())
            if (category != nullptr && category->IsValid())
            {
                if (category->IsTheoretical())
                    theoretical.push_back(category->GetIndex());
                else if (practical < 0)
                    practical = category->GetIndex();
            }
    }
    static std::vector<std::pair<int, int>> Shares(const CCountry& country)
    {
        std::vector<std::pair<int, int>> shares;
        for (const STechnologyShare& share : country.GetTechnologyShares())
            shares.emplace_back(share.m_Receiver.GetIndex(), share.m_Category);
        return shares;
    }

    std::vector<CCountry*> m_Real;
    std::vector<CProvince*> m_Land;
    std::vector<std::int32_t> m_SavedDefines;
    CRecordingShell m_Shell;
    CWar m_War;
};

TEST_P(LendLeaseWorldTest, BothSidesStartAndStopTogether)
{
    CCountry& giver = *m_Real[0];
    CCountry& receiver = *m_Real[1];
    CCountry& other = *m_Real[2];

    giver.StartLendLease(receiver);
    giver.GetLendLeaseGiven()[0].m_Share = CFixedPoint::FromRaw(1500);
    giver.StartLendLease(receiver);
    giver.StartLendLease(giver);
    ASSERT_EQ(giver.GetLendLeaseGiven().size(), 1u);
    EXPECT_EQ(giver.GetLendLeaseGiven()[0].m_Share, CFixedPoint::FromRaw(1500));
    EXPECT_EQ(giver.GetLendLeaseGiven()[0].m_Effectiveness, CFixedPoint());
    ASSERT_EQ(receiver.GetLendLeaseReceived(false).size(), 1u);
    EXPECT_EQ(receiver.GetLendLeaseReceived(false)[0].m_Source, giver.GetTag());
    EXPECT_TRUE(giver.IsGivingLendLeaseToTarget(receiver.GetTag()));
    EXPECT_TRUE(receiver.HasActiveLendLeaseFrom(giver.GetTag()));
    EXPECT_FALSE(giver.HasActiveLendLeaseFrom(receiver.GetTag()));
    EXPECT_TRUE(giver.HasActiveLendLeaseToAnyone());
    EXPECT_TRUE(receiver.HasActiveLendLeaseFromAnyone());
    EXPECT_FALSE(receiver.HasActiveLendLeaseToAnyone());

    // A new recipient at 0.500 beside one at 1.500 gets a quarter.
    giver.StartLendLease(other);
    EXPECT_EQ(giver.GetLendLeaseShare(other.GetTag().GetIndex()), CFixedPoint::FromRaw(250));
    EXPECT_EQ(giver.GetLendLeaseShare(receiver.GetTag().GetIndex()), CFixedPoint::FromRaw(750));

    // Stopping disbands the giver's convoy into the recipient's pools, and
    // the received total never falls below 0.
    receiver.AddLendLeaseReceived(CFixedPoint::FromRaw(4000), giver.GetTag().GetIndex());
    EXPECT_EQ(receiver.GetLendLeaseIncome(), CFixedPoint::FromRaw(4000));
    receiver.SetLendLeaseIncome(CFixedPoint::FromRaw(2500));
    AddLendLeaseConvoy(receiver, other, 1, 1);
    AddLendLeaseConvoy(receiver, giver, 3, 2);
    receiver.SetTransports(10);
    receiver.SetEscorts(1);
    giver.RemoveLendLeaseTo(receiver.GetTag().GetIndex());
    EXPECT_FALSE(giver.IsGivingLendLeaseToTarget(receiver.GetTag()));
    EXPECT_TRUE(giver.IsGivingLendLeaseToTarget(other.GetTag()));
    EXPECT_TRUE(receiver.GetLendLeaseReceived(false).empty());
    EXPECT_EQ(receiver.GetLendLeaseIncome(), CFixedPoint());
    EXPECT_EQ(receiver.GetTransports(), 13);
    EXPECT_EQ(receiver.GetEscorts(), 3);
    ASSERT_EQ(LendLeaseConvoys(receiver), 1);
    EXPECT_EQ(receiver.GetConvoys().back()->GetLendLeaseTarget(), other.GetTag());
    // Stopping what is not there changes nothing.
    giver.RemoveLendLeaseTo(receiver.GetTag().GetIndex());
    EXPECT_EQ(giver.GetLendLeaseGiven().size(), 1u);

    // The effectiveness stays within 0 to 1.000.
    giver.SetLendLeaseEffectiveness(other.GetTag(), CFixedPoint::FromRaw(2000));
    EXPECT_EQ(giver.GetLendLeaseGiven()[0].m_Effectiveness, CFixedPoint::FromRaw(1000));
    giver.SetLendLeaseEffectiveness(other.GetTag(), CFixedPoint::FromRaw(-5));
    EXPECT_EQ(giver.GetLendLeaseGiven()[0].m_Effectiveness, CFixedPoint());

    giver.ClearLendLease();
    EXPECT_FALSE(giver.HasActiveLendLeaseToAnyone());
}

TEST_P(LendLeaseWorldTest, TheMostAGiverMayLendFollowsItsNeutrality)
{
    CCountry& giver = *m_Real[0];
    SetDiplomacy(EDiplomacyDefine::LEND_LEASE_MAX_IC_LOW, 100);
    SetDiplomacy(EDiplomacyDefine::LEND_LEASE_MAX_IC_HIGH, 500);
    SetDiplomacy(EDiplomacyDefine::LEND_LEASE_NEUTRALITY_LIMIT, 50000);
    giver.SetTotalIC(40);
    giver.SetEffectiveNeutrality(CFixedPoint::FromRaw(25000));
    EXPECT_EQ(giver.GetMaxLendLeaseFraction(), CFixedPoint());
    EXPECT_EQ(giver.GetMaxLendLease(), CFixedPoint());
    giver.StartLendLease(*m_Real[1]);
    EXPECT_EQ(giver.GetMaxLendLeaseFraction(), CFixedPoint::FromRaw(300));
    EXPECT_EQ(giver.GetMaxLendLease(), CFixedPoint::FromRaw(12000));
    giver.SetEffectiveNeutrality(CFixedPoint::FromRaw(80000));
    EXPECT_EQ(giver.GetMaxLendLeaseFraction(), CFixedPoint::FromRaw(100));
    // A huge IC saturates instead of wrapping.
    giver.SetTotalIC(2'000'000'000);
    EXPECT_EQ(giver.GetMaxLendLease().GetRaw(), INT32_MAX);
}

TEST_P(LendLeaseWorldTest, TheDeliveryTestTakesTheFirstRuleThatApplies)
{
    CCountry* giver = nullptr;
    CCountry* receiver = nullptr;
    ASSERT_TRUE(PrepareDeliverablePair(giver, receiver));
    const int limit = 40000;
    SetDiplomacy(EDiplomacyDefine::LEND_LEASE_NEUTRALITY_LIMIT, limit);
    const int giverIndex = giver->GetTag().GetIndex();
    std::string text;
    const auto Route = [&](ELendLeaseWording wording) { return GetLendLeaseRouteType(*giver, *receiver, wording, &text); };

    // A neighbour at the limit may give; one above it may not.
    receiver->SetNeighbour(giverIndex, true, true);
    giver->SetNeutrality(CFixedPoint::FromRaw(limit));
    EXPECT_EQ(Route(ELendLeaseWording::REQUEST), LEND_LEASE_ROUTE_NEIGHBOURS);
    EXPECT_EQ(text, GetLocalisedText("LEND_LEASE_ALLOWED_NEIGHBOUR"));
    giver->SetNeutrality(CFixedPoint::FromRaw(limit + 1));
    EXPECT_EQ(Route(ELendLeaseWording::OFFER), LEND_LEASE_ROUTE_NONE);
    CLocalisedText neutral("ACT_LENDLEASE_OUR_NEUTRALITY");
    neutral.SetParameter("LIMIT", "40");
    neutral.SetParameter("VAL", "40.001");
    EXPECT_EQ(text, neutral.Format(GetCurrentTextFormat()));
    giver->SetNeutrality(CFixedPoint());

    // A receiver at peace, or at war with the giver, gets nothing.
    receiver->SetAtWar(false);
    EXPECT_EQ(Route(ELendLeaseWording::REQUEST), LEND_LEASE_ROUTE_NONE);
    EXPECT_EQ(text, GetLocalisedText("ACT_LENDLEASE_ONLY_AT_WAR"));
    EXPECT_EQ(Route(ELendLeaseWording::OFFER), LEND_LEASE_ROUTE_NONE);
    EXPECT_EQ(text, GetLocalisedText("ACT_LENDLEASE_THEM_ONLY_AT_WAR"));
    receiver->SetAtWar(true);
    AtWar(*receiver, *giver);
    EXPECT_EQ(Route(ELendLeaseWording::REQUEST), LEND_LEASE_ROUTE_NONE);
    EXPECT_EQ(text, GetLocalisedText("WEWAR"));
    receiver->GetRelation(giverIndex)->SetWar(nullptr);
    giver->GetRelation(receiver->GetTag().GetIndex())->SetWar(nullptr);

    // An exile on either side refuses before anything else.
    receiver->SetGovernmentInExile(true);
    EXPECT_EQ(Route(ELendLeaseWording::REQUEST), LEND_LEASE_ROUTE_NONE);
    receiver->SetGovernmentInExile(false);

    // Neighbours pass before the continents; capitals on one continent need
    // no naval base; on two continents both sides need naval bases.
    receiver->SetNeighbour(giverIndex, false, false);
    CProvince* first = nullptr;
    CProvince* sameContinent = nullptr;
    CProvince* otherContinent = nullptr;
    for (CProvince* province : m_Land)
        if (province->GetContinent() != nullptr)
        {
            if (first == nullptr)
                first = province;
            else if (province->GetContinent()->GetName() == first->GetContinent()->GetName())
                sameContinent = sameContinent != nullptr ? sameContinent : province;
            else
                otherContinent = otherContinent != nullptr ? otherContinent : province;
        }
    ASSERT_NE(sameContinent, nullptr);
    giver->SetCapital(first->GetProvinceID());
    receiver->SetCapital(sameContinent->GetProvinceID());
    EXPECT_EQ(Route(ELendLeaseWording::REQUEST), LEND_LEASE_ROUTE_OVERLAND);
    EXPECT_EQ(text, GetLocalisedText("LEND_LEASE_ALLOWED_TELEPORT"));
    receiver->SetNeighbour(giverIndex, true, true);
    EXPECT_EQ(Route(ELendLeaseWording::REQUEST), LEND_LEASE_ROUTE_NEIGHBOURS);
    receiver->SetNeighbour(giverIndex, false, false);
    if (otherContinent != nullptr)
    {
        receiver->SetCapital(otherContinent->GetProvinceID());
        const bool bases = !giver->GetNavalBases().empty() && !receiver->GetNavalBases().empty();
        EXPECT_EQ(Route(ELendLeaseWording::REQUEST), bases ? LEND_LEASE_ROUTE_CONVOY : LEND_LEASE_ROUTE_NONE);
        if (!bases)
            EXPECT_EQ(text, GetLocalisedText("LEND_LEASE_NOT_ALLOWED"));
    }
}

TEST_P(LendLeaseWorldTest, TheHourlyUpkeepEndsALostRouteOnceAndFillsTheOthers)
{
    CCountry* lost = nullptr;
    CCountry* receiver = nullptr;
    ASSERT_TRUE(PrepareDeliverablePair(lost, receiver));
    CCountry* near = nullptr;
    for (CCountry* country : m_Real)
        if (country != lost && country != receiver && !receiver->IsAtWarWith(country->GetTag(), nullptr))
            near = country;
    ASSERT_NE(near, nullptr);
    near->SetNeutrality(CFixedPoint());
    receiver->SetNeighbour(near->GetTag().GetIndex(), true, true);
    lost->SetNeutrality(CFixedPoint::FromRaw(
        CDefines::GetInstance().Get(EDiplomacyDefine::LEND_LEASE_NEUTRALITY_LIMIT).GetRaw() + 1));
    State().SetLocalTag(receiver->GetTag());

    lost->StartLendLease(*receiver);
    near->StartLendLease(*receiver);
    AddLendLeaseConvoy(*receiver, *near, 2, 0);
    const int transports = receiver->GetTransports();
    receiver->UpdateLendLeaseConvoys();
    // The lost giver leaves both lists in this hour with one message; the
    // walk goes on to the next giver, which needs no convoy across a border.
    EXPECT_FALSE(lost->IsGivingLendLeaseToTarget(receiver->GetTag()));
    ASSERT_EQ(receiver->GetLendLeaseReceived(false).size(), 1u);
    EXPECT_EQ(receiver->GetLendLeaseReceived(false)[0].m_Source, near->GetTag());
    EXPECT_EQ(m_Shell.LoggedTypes(), std::vector<std::string>{MESSAGE_LENDREVOKE});
    ASSERT_EQ(near->GetLendLeaseGiven().size(), 1u);
    EXPECT_EQ(near->GetLendLeaseGiven()[0].m_Effectiveness, CFixedPoint::FromRaw(1000));
    EXPECT_EQ(LendLeaseConvoys(*receiver), 0);
    EXPECT_EQ(receiver->GetTransports(), transports + 2);

    receiver->UpdateLendLeaseConvoys();
    EXPECT_EQ(m_Shell.LoggedTypes().size(), 1u);
    EXPECT_TRUE(near->IsGivingLendLeaseToTarget(receiver->GetTag()));
}

TEST_P(LendLeaseWorldTest, ARecipientDrawsEachCategoryFromOneSource)
{
    std::vector<int> theoretical;
    int practical = -1;
    FindCategories(theoretical, practical);
    ASSERT_GE(theoretical.size(), 3u);
    CCountry& s = *m_Real[0];
    CCountry& t = *m_Real[1];
    CCountry& r = *m_Real[2];
    const int c1 = theoretical[0];
    const int c2 = theoretical[1];

    s.AddTechnologyShare(s, c1);
    EXPECT_TRUE(s.GetTechnologyShares().empty());
    s.AddTechnologyShare(r, c1);
    s.AddTechnologyShare(r, c1);
    EXPECT_EQ(Shares(s), (std::vector<std::pair<int, int>>{{r.GetTag().GetIndex(), c1}}));
    EXPECT_EQ(r.GetAbilitySource(c1), s.GetTag());
    ASSERT_NE(s.GetSharedCategory(r.GetTag()), nullptr);
    EXPECT_EQ(s.GetSharedCategory(r.GetTag())->GetIndex(), c1);
    EXPECT_EQ(s.GetSharedCategory(t.GetTag()), nullptr);

    // The second source takes the category over; the first lists r no more.
    t.AddTechnologyShare(r, c1);
    EXPECT_EQ(r.GetAbilitySource(c1), t.GetTag());
    EXPECT_TRUE(s.GetTechnologyShares().empty());
    t.StopSharingWith(r.GetTag());
    EXPECT_FALSE(r.GetAbilitySource(c1).IsValid());

    // Two categories from s, one taken over by t: s gives up both.
    s.AddTechnologyShare(r, c1);
    s.AddTechnologyShare(r, c2);
    t.AddTechnologyShare(r, c2);
    EXPECT_TRUE(s.GetTechnologyShares().empty());
    EXPECT_EQ(r.GetAbilitySource(c2), t.GetTag());
    EXPECT_FALSE(r.GetAbilitySource(c1).IsValid());

    // Shares made in any order stand by receiver, then category.
    t.StopSharingWith(r.GetTag());
    s.AddTechnologyShare(t, c2);
    s.AddTechnologyShare(r, c2);
    s.AddTechnologyShare(t, c1);
    s.AddTechnologyShare(r, c1);
    const int low = std::min(r.GetTag().GetIndex(), t.GetTag().GetIndex());
    const int high = std::max(r.GetTag().GetIndex(), t.GetTag().GetIndex());
    const std::vector<std::pair<int, int>> ordered = {
        {low, std::min(c1, c2)}, {low, std::max(c1, c2)}, {high, std::min(c1, c2)}, {high, std::max(c1, c2)}};
    EXPECT_EQ(Shares(s), ordered);
}

TEST_P(LendLeaseWorldTest, TheDailyCheckDropsSharesThatNoLongerHold)
{
    std::vector<int> theoretical;
    int practical = -1;
    FindCategories(theoretical, practical);
    ASSERT_GE(theoretical.size(), 3u);
    ASSERT_GE(practical, 0);
    CCountry& s = *m_Real[0];
    CCountry& r = *m_Real[1];
    CCountry& q = *m_Real[2];
    // Both receivers own land.
    for (CCountry* receiver : {&r, &q})
        if (receiver->GetNumberOfOwnedProvinces() == 0)
            for (CProvince* province : m_Land)
                if (province->GetOwner().GetIndex() != r.GetTag().GetIndex() &&
                    province->GetOwner().GetIndex() != q.GetTag().GetIndex())
                {
                    province->ChangeOwner(receiver->GetTag());
                    break;
                }
    ASSERT_GE(r.GetNumberOfOwnedProvinces(), 1);
    ASSERT_GE(q.GetNumberOfOwnedProvinces(), 1);
    const int kept = theoretical[0];
    const int caught = theoretical[1];
    for (const int category : {kept, caught, practical, theoretical[2]})
    {
        s.SetAbility(category, CFixedPoint::FromRaw(5000));
        r.SetAbility(category, CFixedPoint::FromRaw(1000));
        q.SetAbility(category, CFixedPoint::FromRaw(1000));
    }
    s.AddTechnologyShare(r, kept);
    s.AddTechnologyShare(q, caught);
    s.AddTechnologyShare(q, theoretical[2]);
    s.UpdateAbilitySharing();
    EXPECT_EQ(s.GetTechnologyShares().size(), 3u);

    // Caught up (equal) ends every share with that receiver.
    q.SetAbility(caught, CFixedPoint::FromRaw(5000));
    s.UpdateAbilitySharing();
    EXPECT_EQ(Shares(s), (std::vector<std::pair<int, int>>{{r.GetTag().GetIndex(), kept}}));
    EXPECT_FALSE(q.GetAbilitySource(theoretical[2]).IsValid());
    EXPECT_FALSE(q.GetAbilitySource(caught).IsValid());

    // A practical category never stays shared.
    s.AddTechnologyShare(q, practical);
    EXPECT_EQ(q.GetAbilitySource(practical), s.GetTag());
    s.UpdateAbilitySharing();
    EXPECT_EQ(Shares(s), (std::vector<std::pair<int, int>>{{r.GetTag().GetIndex(), kept}}));
    EXPECT_FALSE(q.GetAbilitySource(practical).IsValid());

    // A receiver that owns no province loses its shares.
    for (CProvince* province : m_Land)
        if (province->GetOwner().GetIndex() == r.GetTag().GetIndex())
            province->ChangeOwner(s.GetTag());
    ASSERT_EQ(r.GetNumberOfOwnedProvinces(), 0);
    s.UpdateAbilitySharing();
    EXPECT_TRUE(s.GetTechnologyShares().empty());
    EXPECT_FALSE(r.GetAbilitySource(kept).IsValid());
}

TEST_P(LendLeaseWorldTest, LendLeaseAndSharesLiveThroughASave)
{
    std::vector<int> theoretical;
    int practical = -1;
    FindCategories(theoretical, practical);
    ASSERT_GE(theoretical.size(), 2u);
    CCountry& g = *m_Real[0];
    CCountry& r = *m_Real[1];
    CCountry& o = *m_Real[2];
    g.StartLendLease(r);
    g.StartLendLease(o);
    g.GetLendLeaseGiven()[0].m_Share = CFixedPoint::FromRaw(700);
    g.SetLendLeaseEffectiveness(r.GetTag(), CFixedPoint::FromRaw(600));
    r.AddLendLeaseReceived(CFixedPoint::FromRaw(1234), g.GetTag().GetIndex());
    o.AddTechnologyShare(r, theoretical[1]);
    g.AddTechnologyShare(r, theoretical[0]);
    g.AddTechnologyShare(o, theoretical[1]);
    const std::vector<std::pair<int, int>> given = Shares(g);
    const std::vector<std::pair<int, int>> others = Shares(o);

    for (const bool binary : {false, true})
    {
        const std::vector<std::uint8_t> first = State().WriteSavedGame(binary);
        std::string error;
        ASSERT_TRUE(State().LoadSavedGameBytes(first, "lendlease", error)) << error;
        EXPECT_EQ(State().WriteSavedGame(binary), first) << binary;
        CCountry& loadedGiver = *CCountryDataBase::GetInstance().GetCountryByIndex(g.GetTag().GetIndex());
        CCountry& loadedOther = *CCountryDataBase::GetInstance().GetCountryByIndex(o.GetTag().GetIndex());
        CCountry& loadedReceiver = *CCountryDataBase::GetInstance().GetCountryByIndex(r.GetTag().GetIndex());
        EXPECT_EQ(Shares(loadedGiver), given) << binary;
        EXPECT_EQ(Shares(loadedOther), others) << binary;
        ASSERT_EQ(loadedGiver.GetLendLeaseGiven().size(), 2u);
        EXPECT_EQ(loadedGiver.GetLendLeaseGiven()[0].m_Share, CFixedPoint::FromRaw(700));
        EXPECT_EQ(loadedGiver.GetLendLeaseGiven()[0].m_Effectiveness, CFixedPoint::FromRaw(600));
        EXPECT_EQ(loadedReceiver.GetLendLeaseIncome(), CFixedPoint::FromRaw(1234));
    }
}

// A save that names a share twice, the receiver itself or no country, and
// lend-lease to the giver itself or twice, keeps one of each.
TEST_P(LendLeaseWorldTest, ASaveWithRepeatedOrSelfEntriesKeepsOneOfEach)
{
    std::vector<int> theoretical;
    int practical = -1;
    FindCategories(theoretical, practical);
    ASSERT_GE(theoretical.size(), 1u);
    CCountry& g = *m_Real[0];
    CCountry& r = *m_Real[1];
    const int c = theoretical[0];
    g.StartLendLease(r);
    g.AddTechnologyShare(r, c);
    const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
    std::string text(bytes.begin(), bytes.end());
    const std::string gi = std::to_string(g.GetTag().GetIndex());
    const std::string ri = std::to_string(r.GetTag().GetIndex());
    const auto Extend = [&text](const std::string& key, const std::string& extra) {
        const std::size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << key;
        const std::size_t close = text.find('}', at);
        ASSERT_NE(close, std::string::npos);
        text.insert(close, " " + extra + " ");
    };
    Extend("shared_technologies", gi + " " + std::to_string(c) + " " + ri + " " + std::to_string(c) + " 30000 " +
                                      std::to_string(c) + " " + gi + " 100000");
    Extend("lendlease_targets", ri + " " + gi);
    Extend("lend_lease_from", gi + " " + ri);
    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(std::vector<std::uint8_t>(text.begin(), text.end()), "repeated", error))
        << error;
    const CCountry& loadedGiver = *CCountryDataBase::GetInstance().GetCountryByIndex(g.GetTag().GetIndex());
    const CCountry& loadedReceiver = *CCountryDataBase::GetInstance().GetCountryByIndex(r.GetTag().GetIndex());
    EXPECT_EQ(Shares(loadedGiver), (std::vector<std::pair<int, int>>{{r.GetTag().GetIndex(), c}}));
    ASSERT_EQ(loadedGiver.GetLendLeaseGiven().size(), 1u);
    EXPECT_EQ(loadedGiver.GetLendLeaseGiven()[0].m_Target, r.GetTag());
    ASSERT_EQ(loadedReceiver.GetLendLeaseReceived(false).size(), 1u);
    EXPECT_EQ(loadedReceiver.GetLendLeaseReceived(false)[0].m_Source, g.GetTag());
}

INSTANTIATE_TEST_SUITE_P(Worlds, LendLeaseWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
