// The country's day, month and hourly AI trade on a generated world: the
// order and the gates of the day's steps, the small steps of the day, the
// month's decay, war exhaustion and drift, and the automatic trade answers.

#include "country/country.h"

#include "country/country_day_operations.h"
#include "country/country_database.h"
#include "country/distribution_setting.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/diplomatic_action.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gamestate/pass_outbox.h"
#include "gamestate/simulation_steps.h"
#include "institutions/faction.h"
#include "institutions/minister.h"
#include "map/province.h"
#include "map/province_template.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "rules/scenario.h"
#include "ai/orv_ai.h"
#include "tools/worldgen/loaded_world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{
// Every step's name in the order of the day.
const std::vector<std::string> ALL_STEPS = {
    "CheckCapital", "UpdateTriggeredModifiers", "UpdateModifiers", "UpdateNeutrality", "SwapGovernmentInExile",
    "UpdateNationalUnity", "AddDailyManpower", "TakeUpMinistersAndLeaders", "UpdateConvoys", "DriftNeutrality",
    "UpdateSharingAndLeadership", "CheckDiplomaticStatuses", "DeleteStaleOffers", "UpdateUnits",
    "DrawDeploymentSupplies", "AddSupplyNeed", "ReturnExpeditionaryForces", "RunEconomy", "ApplySliders",
    "ClearRebelDissent", "AutomateEverything", "ClampPool", "RunAutomaticConvoys", "CheckAIStrategy",
    "UpdateMissions", "UpdateAlignment", "UpdateEspionage", "TrackBalances", "UpdateUndergrounds", "CheckRevolts",
    "HoldElection", "DistributeCabinetSeats", "SurrenderOrLeaveExile", "CapDailySupplies",
    "RecalculateFreeManpower", "BalanceSlidersByScript"};

// Records the steps and does none of them.
class CRecordingDay : public CCountryDayOperations
{
public:
    // Names are kept in call order, repeats included. The tests also fill this list by hand, so
    // that Ran can be asked about a list returned by Run.
    std::vector<std::string> m_Steps;

// The pushed text is the method's own name, so a step renamed here must be renamed in ALL_STEPS
// too. The override makes the build fail if the base class changes a step's signature.
#define RECORD(NAME) \
    void NAME(CCountry&) override { m_Steps.push_back(#NAME); }
// The same for steps that also take the day's date. The date itself is not recorded.
#define RECORD_DATED(NAME) \
    void NAME(CCountry&, const COrvDate&) override { m_Steps.push_back(#NAME); }
    RECORD(CheckCapital)
    RECORD(UpdateTriggeredModifiers)
    RECORD(UpdateModifiers)
    RECORD(UpdateNeutrality)
    RECORD(SwapGovernmentInExile)
    RECORD_DATED(UpdateNationalUnity)
    RECORD_DATED(AddDailyManpower)
    RECORD_DATED(TakeUpMinistersAndLeaders)
    RECORD(UpdateConvoys)
    RECORD(DriftNeutrality)
    RECORD(UpdateSharingAndLeadership)
    RECORD(CheckDiplomaticStatuses)
    RECORD_DATED(DeleteStaleOffers)
    std::vector<CUnit*> UpdateUnits(CCountry&, const COrvDate&) override
    {
        // Written out because the macros only cover steps that return nothing.
        m_Steps.push_back("UpdateUnits");
        // The empty list is what the day gets as its units, and the order test counts on it when
        // it expects ReturnExpeditionaryForces not to run.
        return {};
    }
    RECORD(DrawDeploymentSupplies)
    RECORD(AddSupplyNeed)
    void ReturnExpeditionaryForces(CCountry&, const std::vector<CUnit*>&) override
    {
        // Written out because of the extra list parameter. The units in it are not looked at.
        m_Steps.push_back("ReturnExpeditionaryForces");
    }
    RECORD(RunEconomy)
    RECORD(ApplySliders)
    RECORD(ClearRebelDissent)
    RECORD(AutomateEverything)
    RECORD(ClampPool)
    RECORD(RunAutomaticConvoys)
    RECORD(CheckAIStrategy)
    RECORD(UpdateMissions)
    RECORD_DATED(UpdateAlignment)
    RECORD(UpdateEspionage)
    RECORD_DATED(TrackBalances)
    RECORD(UpdateUndergrounds)
    RECORD(CheckRevolts)
    RECORD(HoldElection)
    RECORD(DistributeCabinetSeats)
    RECORD_DATED(SurrenderOrLeaveExile)
    RECORD(CapDailySupplies)
    RECORD(RecalculateFreeManpower)
    RECORD(BalanceSlidersByScript)
#undef RECORD
#undef RECORD_DATED

    bool Ran(const std::string& step) const { return std::find(m_Steps.begin(), m_Steps.end(), step) != m_Steps.end(); }
};

// A trade offer with a fixed acceptance score.
class CScoredTradeOffer : public CDiplomaticAction
{
public:
    // The score is fixed for the offer's life, so the chance of acceptance does not depend on the
    // world the test runs in.
    explicit CScoredTradeOffer(int score) : m_Score(score) {}
    void Execute() override {}
    std::string CanDo() const override { return std::string(); }
    std::string GetDescription() const override { return std::string(); }
    bool IsValid() const override { return true; }
    int GetActionType() const override { return TOKEN_trade_action; }
    // The copy constructor carries over the score together with what the base class holds, so a
    // clone answers like its source.
    std::unique_ptr<CDiplomaticAction> Clone() const override { return std::make_unique<CScoredTradeOffer>(*this); }
    int GetAIAcceptance() const override { return m_Score; }
    bool IsOffer() const override { return true; }
    void OpenDialog() override {}
    std::string GetCommandKey() const override { return "SCORED_TRADE"; }

private:
    int m_Score;
};

// Every test starts from a freshly divided world: at least two countries with land, normally one
// real country without, and whatever rebels the world holds. Tests change the one shared game
// state, so what they leave in it has to be undone here or in the test itself.
class CountryDayWorldTest : public LoadedWorldTest
{
protected:
    // The land goes round the countries but the last, which keeps none.
    void SetUp() override
    {
        LoadedWorldTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without the check the
        // loops below would run on a world that may not have loaded.
        if (HasFatalFailure())
            return;
        // Candidates for land: null entries, the country of index 0 and rebels are left out.
        std::vector<CCountry*> real;
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->GetTag().GetIndex() != 0 && !country->GetTag().IsRebel())
                real.push_back(country);
        // With three countries the modulus below is 2, so two of them get land and the third gets
        // none. With one country the modulus would be 0.
        ASSERT_GE(real.size(), 3u);
        std::size_t next = 0;
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand())
            {
                // Owner and controller are set to the same country, so no province starts out
                // occupied.
                province->ChangeOwner(real[next]->GetTag());
                province->ChangeController(real[next]->GetTag());
                // With three countries next runs 0, 1, 0, 1 and never reaches 2, which keeps the
                // last country landless.
                next = (next + 1) % (real.size() - 1);
            }
    }
    void TearDown() override
    {
        // The state outlives the test, so a player or a local tag left by one test would change
        // how the next one's countries are treated. Both go before the base class tears down.
        State().GetHumanPlayers().clear();
        State().SetLocalTag(CCountryTag());
        LoadedWorldTest::TearDown();
    }
    static CCurrentGameState& State() { return CCurrentGameState::Get(); }
    // Returns the first match in index order, or null. For rebels withProvinces is ignored, as
    // they are taken with or without land. Governments in exile are passed over, so a test that
    // needs one sets the flag itself.
    static CCountry* FindCountry(bool withProvinces, bool rebels = false)
    {
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->GetTag().GetIndex() != 0 && country->GetTag().IsRebel() == rebels &&
                (rebels || country->Exists() == withProvinces) && !country->IsGovernmentInExile())
                return country;
        return nullptr;
    }
    // Runs one day with the recorder in place of the real steps and returns the names of those
    // that the gates let through.
    static std::vector<std::string> Run(CCountry& country)
    {
        CRecordingDay day;
        country.DailyUpdate(day);
        return day.m_Steps;
    }
    // Month and day both count from 0: SetDay(0, 30) is the 31st of January and SetDay(1, 0) the
    // 1st of February. Year and hour are kept.
    static void SetDay(int month, int day)
    {
        COrvDate date = State().GetDate();
        // The day goes to the first before the month changes, so the date never stands on a day
        // that the new month lacks, such as the 31st in February.
        date.SetDayOfMonth(0);
        date.SetMonth(month);
        date.SetDayOfMonth(day);
        State().SetDate(date);
    }
};
} // namespace

TEST_P(CountryDayWorldTest, StepsRunInTheirOrderAndTheirGatesHold)
{
    // Past the null date that a country's first alignment step waits for.
    State().SetDate(COrvDate("1936.1.1"));
    CCountry* living = FindCountry(true);
    // May be null, which is why it is not asserted below and its part of the test stands behind a
    // condition.
    CCountry* landless = FindCountry(false);
    CCountry* rebels = FindCountry(false, true);
    ASSERT_NE(living, nullptr);
    ASSERT_NE(rebels, nullptr);

    const std::vector<std::string> steps = Run(*living);
    // Whatever ran came in the day's order.
    std::size_t at = 0;
    // Checks that the steps form a subsequence of ALL_STEPS: gaps are allowed, as gates may close,
    // but a step that comes too early, too late or twice fails.
    for (const std::string& step : steps)
    {
        // The search starts behind the last match. After UpdateModifiers, at position 2, it starts
        // at 3, so a CheckCapital that came later would not be found.
        const auto found = std::find(ALL_STEPS.begin() + static_cast<std::ptrdiff_t>(at), ALL_STEPS.end(), step);
        ASSERT_NE(found, ALL_STEPS.end()) << step << " out of order";
        at = static_cast<std::size_t>(found - ALL_STEPS.begin()) + 1;
    }
    // Serves only as a holder for Ran. No day is run with it.
    CRecordingDay check;
    check.m_Steps = steps;
    // Steps that an ordinary country with land must reach. Other steps may or may not run,
    // depending on the world, and are left open.
    for (const char* step : {"CheckCapital", "UpdateModifiers", "UpdateConvoys", "RunEconomy", "ApplySliders",
                             "UpdateMissions", "UpdateEspionage", "CheckRevolts", "RecalculateFreeManpower",
                             "BalanceSlidersByScript", "AutomateEverything", "DeleteStaleOffers", "UpdateAlignment"})
        EXPECT_TRUE(check.Ran(step)) << step;
    // The country is not in exile and no rebel, and the recorder returned no units, so these three
    // gates stay shut.
    for (const char* step : {"SwapGovernmentInExile", "ClearRebelDissent", "ReturnExpeditionaryForces"})
        EXPECT_FALSE(check.Ran(step)) << step;

    // Rebels get the dissent step in place of the sliders, missions, revolts and scripts of a real
    // country.
    check.m_Steps = Run(*rebels);
    EXPECT_TRUE(check.Ran("ClearRebelDissent"));
    for (const char* step : {"ApplySliders", "UpdateMissions", "CheckRevolts", "BalanceSlidersByScript"})
        EXPECT_FALSE(check.Ran(step)) << step;

    if (landless != nullptr)
    {
        // Without provinces there is no economy and nothing to revolt, yet the sliders are still
        // applied, unlike for rebels.
        check.m_Steps = Run(*landless);
        for (const char* step : {"RunEconomy", "UpdateMissions", "UpdateEspionage", "CheckRevolts", "BalanceSlidersByScript"})
            EXPECT_FALSE(check.Ran(step)) << step;
        EXPECT_TRUE(check.Ran("ApplySliders"));
    }
}

TEST_P(CountryDayWorldTest, NeutralityAndManpowerOfTheDay)
{
    CCountry& country = *FindCountry(true);
    // Raw values are thousandths, so 105000 is 105.000 and must come back to the upper limit of
    // 100.000.
    country.SetNeutrality(CFixedPoint::FromRaw(105000));
    country.ClampNeutrality();
    EXPECT_EQ(country.GetNeutrality().GetRaw(), 100000);
    // The effective value also depends on the world's modifiers, so only its range can be checked.
    EXPECT_GE(country.GetEffectiveNeutrality().GetRaw(), 0);
    EXPECT_LE(country.GetEffectiveNeutrality().GetRaw(), 100000);

    // Read once before the loop. The expected values are worked out from whatever the world gives,
    // so the test needs no fixed gain.
    const std::int64_t gain = country.GetMonthlyManpowerGain().GetRaw();
    const struct
    {
        // Counted from 0, so 0, 1 and 3 are January, February and April, one for each of the three
        // month lengths.
        int month;
        int length;
    } months[] = {{0, 31}, {1, 28}, {3, 30}};
    for (const auto& c : months)
    {
        SetDay(c.month, 10);
        // Back to zero for each month, so that the value read below is the gain of a single day.
        country.SetManpower(CFixedPoint());
        country.AddDailyManpower(State().GetDate());
        // The raw division drops the remainder: a monthly 1000 gives 32 a day in January, 35 in
        // February and 33 in April. A gain of zero or less adds nothing.
        EXPECT_EQ(country.GetManpower().GetRaw(), gain > 0 ? gain / c.length : 0) << c.month;
    }
}

TEST_P(CountryDayWorldTest, StaleOffersGoAfterFourDaysOnlyWhereTheComputerAnswers)
{
    CCountry& country = *FindCountry(true);
    const COrvDate today = State().GetDate();
    // The ages lie on both sides of the limit of four days, so exactly one of the two offers has
    // to go.
    for (const int daysOld : {5, 3})
    {
        auto offer = std::make_unique<CScoredTradeOffer>(50);
        COrvDate date = today;
        // Ages are made in hours: five days back is -120.
        date.AddHours(-daysOld * 24);
        offer->SetDate(date);
        // The country takes over the offer, so the pointer is empty afterwards and the date has to
        // be set before.
        country.AddIncomingProposal(std::move(offer));
    }
    ASSERT_EQ(country.GetIncomingProposals().size(), 2u);
    EXPECT_TRUE(country.MayDeleteStaleOffers());
    country.DeleteStaleOffers(today);
    // The offer of three days stays.
    ASSERT_EQ(country.GetIncomingProposals().size(), 1u);

    // A human's country keeps its offers, on the player's own machine and on
    // the others alike: what the player handed to the computer is only in
    // the record of the player's own machine, which the others do not see.
    const int index = country.GetTag().GetIndex();
    // The 7 is the number by which FindHumanPlayer finds the record again in the loop below.
    CHumanPlayer player("far", 7, false);
    player.SetCountry(country.GetTag());
    State().AddHumanPlayer(player);
    // Takes all four pairs of controller and automation. The answer has to be the same in each, or
    // machines that see different automation settings would delete different offers and their
    // games would drift apart.
    for (const int controller : {CGameState::CONTROLLER_REMOTE_HUMAN, CGameState::CONTROLLER_LOCAL_HUMAN})
        for (const int automation : {0, 1})
        {
            State().SetController(index, controller);
            // Set through the state's record, which is the one the country can see.
            State().FindHumanPlayer(7).SetAutomation(COrvAI::AUTOMATION_DIPLOMACY, automation);
            EXPECT_FALSE(country.MayDeleteStaleOffers()) << controller << " " << automation;
        }
    // The player's record still names this country, with automation on. The controller alone turns
    // the answer round.
    State().SetController(index, CGameState::CONTROLLER_AI);
    EXPECT_TRUE(country.MayDeleteStaleOffers());
}

TEST_P(CountryDayWorldTest, AutomaticTradeAnswersDrawFromSeedOne)
{
    CCountry& country = *FindCountry(true);
    const struct
    {
        int score;
        // Three offers go in for each case, yet a score of 50 yields two answers and a score of 40
        // yields three.
        std::vector<int> answers;
    } cases[] = {{50, {CDiplomaticAction::ACCEPT, CDiplomaticAction::DECLINE}},
                 {40, {CDiplomaticAction::DECLINE, CDiplomaticAction::ACCEPT, CDiplomaticAction::DECLINE}}};
    for (const auto& c : cases)
    {
        // The offers of the case before are still waiting, so without this the second case would
        // hold six instead of three.
        country.ClearIncomingProposals();
        for (int i = 0; i < 3; ++i)
            country.AddIncomingProposal(std::make_unique<CScoredTradeOffer>(c.score));
        // The answers come back as commands and nothing is carried out yet, so the offers must
        // still be there, unanswered, afterwards.
        const std::vector<std::unique_ptr<CCommand>> answers = country.MakeAutomaticTradeAnswers();
        EXPECT_EQ(answers.size(), c.answers.size()) << c.score;
        // The offers wait for the answers' commands.
        ASSERT_EQ(country.GetIncomingProposals().size(), 3u);
        for (const auto& offer : country.GetIncomingProposals())
            EXPECT_EQ(offer->GetAnswer(), CDiplomaticAction::PROPOSE);
    }

    // Without automated trade the local player's offers get no answer.
    State().SetLocalTag(country.GetTag());
    CPassOutbox outbox;
    // One slot is enough, as the call below writes to slot 0 from this thread only.
    outbox.Reset(1);
    // Three offers of the last case are still waiting, so an empty outbox comes from the closed
    // gate and not from a lack of offers.
    country.AnswerTradeOffersAutomatically(outbox, 0);
    CCommandList posted;
    // Posted commands only become visible in a list after the flush.
    outbox.Flush(posted);
    EXPECT_EQ(posted.size(), 0u);
}

TEST_P(CountryDayWorldTest, MonthlyDecayAndWarExhaustion)
{
    CCountry& country = *FindCountry(true);
    // A reference into the live rules: what is assigned through it counts for the whole program
    // until the saved value is put back.
    std::int32_t& decay =
        CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY)[static_cast<std::size_t>(ECountryDefine::BASE_TECH_DECAY)];
    const std::int32_t savedDecay = decay;
    // The expected numbers hold only without a decay modifier on category 0. The check stands
    // before the first change to the rule, so leaving here leaves the rule untouched.
    ASSERT_EQ(country.GetDecay(0).GetRaw(), 0) << "the world gives the category a decay modifier";
    const struct
    {
        int baseDecay;
        std::int64_t refitShare; // of each of the two sliders, 15-bit fraction
        // A base of -100 takes a tenth: 10000 becomes 9000. Two shares of 16384 make 32768, a
        // whole, and cancel the decay. Two of 8192 make a half, which leaves a twentieth and gives
        // 9500. A positive base does not raise the ability.
        int expected;            // from an ability of 10.000 with no decay modifier
    } cases[] = {{-100, 0, 9000}, {-100, 16384, 10000}, {-100, 8192, 9500}, {100, 0, 10000}};
    for (const auto& c : cases)
    {
        decay = c.baseDecay;
        // Sliders 4 and 5 count together, so both get the share of the case.
        country.GetProductionSlider(4).SetShare(CFixedPoint64::FromRaw(c.refitShare));
        country.GetProductionSlider(5).SetShare(CFixedPoint64::FromRaw(c.refitShare));
        // The decay works on the stored ability, so it starts from 10.000 again in each case.
        country.SetAbility(0, CFixedPoint::FromRaw(10000));
        country.DecayPracticalAbilities();
        // An EXPECT and not an ASSERT, so that a failing case still reaches the line that restores
        // the rule.
        EXPECT_EQ(country.GetOwnAbility(0).GetRaw(), c.expected) << c.baseDecay << " " << c.refitShare;
    }
    decay = savedDecay;

    // At peace the month's exhaustion turns into neutrality.
    country.GetCumulativeModifier().SetValue(MODIFIER_WAR_EXHAUSTION, CFixedPoint::FromRaw(3500));
    // A maximum far above the month's 3.500, so that the limit plays no part.
    country.GetCumulativeModifier().SetValue(MODIFIER_MAX_WAR_EXHAUSTION, CFixedPoint::FromRaw(100000));
    // A world may start this country at war or with exhaustion left over, and then the numbers
    // below would not hold.
    if (!country.IsAtWar() && country.GetWarExhaustion().GetRaw() == 0)
    {
        country.SetNeutrality(CFixedPoint::FromRaw(10000));
        country.AccumulateWarExhaustion();
        EXPECT_EQ(country.GetWarExhaustion().GetRaw(), 0);
        // The 3.500 of the month goes on top of the 10.000 set above, while the exhaustion itself
        // stays at 0.
        EXPECT_EQ(country.GetNeutrality().GetRaw(), 13500);
    }
    CCountry& rebels = *FindCountry(false, true);
    rebels.GetCumulativeModifier().SetValue(MODIFIER_WAR_EXHAUSTION, CFixedPoint::FromRaw(3000));
    rebels.AccumulateWarExhaustion();
    // Rebels gather no exhaustion, whatever their modifier says.
    EXPECT_EQ(rebels.GetWarExhaustion().GetRaw(), 0);
}

TEST_P(CountryDayWorldTest, MonthlyDriftLeavesBothRecordsEqual)
{
    // Starts at 1 because index 0 is the null country. All countries finish their month before
    // anything is compared, as a later country's update may still move a relation that it shares
    // with an earlier one.
    for (std::size_t index = 1; index < State().GetCountries().size(); ++index)
        if (CCountry* country = State().GetCountries()[index])
            country->MonthlyUpdate();
    for (const CCountry* a : State().GetCountries())
        for (const CCountry* b : State().GetCountries())
        {
            // Countries without land are left out, so the equality is asked only of pairs that
            // both exist.
            if (a == nullptr || b == nullptr || a == b || !a->Exists() || !b->Exists())
                continue;
            const CDiplomacyStatus* ab = a->GetRelation(b->GetTag().GetIndex());
            const CDiplomacyStatus* ba = b->GetRelation(a->GetTag().GetIndex());
            // A pair may have no record in one direction or in both, and then there is nothing to
            // compare.
            if (ab != nullptr && ba != nullptr)
                EXPECT_EQ(ab->GetValue(), ba->GetValue()) << a->GetTag().ToString() << b->GetTag().ToString();
        }
}
// The day's move of national unity from a modifier of +3.000 a month (a
// thirtieth a day) or of -1.000, the lowest it counts with: damped beyond 49
// and 51 points by the root of the distance from 50.
TEST_P(CountryDayWorldTest, NationalUnityDampedAwayFromTheMiddle)
{
    CCountry& country = *FindCountry(true);
    // The effect modifier would change the size of the move, so it is set to zero and the table's
    // modifier stands alone.
    country.GetCumulativeModifier().SetValue(MODIFIER_NATIONAL_UNITY_EFFECT, CFixedPoint());
    // Strategic warfare moves unity as well. The table holds only if its three impacts add up to
    // nothing.
    ASSERT_EQ(country.GetStrategicWarfare().GetConvoyImpact().GetRaw() +
                  country.GetStrategicWarfare().GetAlliesImpact().GetRaw() +
                  country.GetStrategicWarfare().GetBombingImpact().GetRaw(),
              0);
    const struct
    {
        int unity;
        int modifier;
        // In raw thousandths, +3000 moves unity by 99 a day, so 50500 becomes 50599. At 60000 a
        // third of that is left, 33. A modifier of -1000 takes 34, so 48000 becomes 47966, and at
        // 30000 a quarter takes 9.
        int expected;
    } cases[] = {
        {48000, -1000, 47966}, // root of 2 is 1
        {30000, -1000, 29991}, // root of 20 is 4
        {50500, -1000, 50466}, // no damping between 49 and 51
        {50500, -3000, 50466}, // raised to -1.000
        {50500, 3000, 50599},
        {48000, 3000, 48099},  // towards the middle: undamped
        {60000, 3000, 60033},  // root of 10 is 3
    };
    for (const auto& c : cases)
    {
        // The update changes the stored unity, so each case sets its own start.
        country.SetNationalUnity(CFixedPoint::FromRaw(c.unity));
        country.GetCumulativeModifier().SetValue(MODIFIER_NATIONAL_UNITY, CFixedPoint::FromRaw(c.modifier));
        country.UpdateNationalUnityDaily(State().GetDate());
        EXPECT_EQ(country.GetNationalUnity().GetRaw(), c.expected) << c.unity << " " << c.modifier;
    }
}

// The balance averages come on the 31st and again on the 1st: the second
// time the tracker holds one day's balance only, so the average is 0.
TEST_P(CountryDayWorldTest, BalanceAveragesOnTheThirtyFirstAndTheFirst)
{
    CCountry& country = *FindCountry(true);
    // A reference to the country's real pool, so additions show up in the daily balance at once
    // and have to be taken back at the end.
    CGoodsPool& produced = country.GetGoods(COUNTRY_GOODS_HOME_PRODUCED);
    // The world's own balance is unknown, so the expected values are given relative to it.
    const std::int64_t base = country.GetDailyBalance(GOODS_SUPPLIES).GetRaw();
    SetDay(0, 25);
    country.TrackBalancesDaily(State().GetDate());
    SetDay(0, 29);
    // Raises the second tracked balance by 2.000 over the first, so that the average differs from
    // both.
    produced.AddRaw(GOODS_SUPPLIES, 2000);
    ASSERT_EQ(country.GetDailyBalance(GOODS_SUPPLIES).GetRaw(), base + 2000);
    country.TrackBalancesDaily(State().GetDate());
    SetDay(0, 30);
    // Makes sure the date really is the 31st, on which the averages are due.
    ASSERT_EQ(State().GetDate().GetDayOfMonth(), 30);
    country.TrackBalancesDaily(State().GetDate());
    // The mean of base and base + 2000, the balances of the first two tracked days.
    EXPECT_EQ(country.GetSupplyBalance().m_Average, base + 1000);
    SetDay(1, 0);
    ASSERT_EQ(State().GetDate().GetDayOfMonth(), 0);
    country.TrackBalancesDaily(State().GetDate());
    EXPECT_EQ(country.GetSupplyBalance().m_Average, 0);
    // Returns the pool to what it held before the test.
    produced.AddRaw(GOODS_SUPPLIES, -2000);
}

// In a scenario the NCO slider holds no share and no slider script runs.
TEST_P(CountryDayWorldTest, ScenarioZeroesTheNCOShareAndRunsNoScripts)
{
    State().SetDate(COrvDate("1936.1.1"));
    CCountry& country = *FindCountry(true);
    // A quarter of the whole of 32768, so that the zero found below has to come from the
    // distribution.
    country.GetLeadershipSlider(LEADERSHIP_SLIDER_NCO).SetShare(CFixedPoint64::FromRaw(8192));
    // Lives on this function's stack while the state holds its address, so the state must let go
    // of it before the test ends.
    CScenario scenario("sample");
    State().SetScenario(&scenario);
    CRecordingDay day;
    country.DailyUpdate(day);
    EXPECT_FALSE(day.Ran("BalanceSlidersByScript"));
    EXPECT_FALSE(day.Ran("SwapGovernmentInExile"));
    EXPECT_TRUE(day.Ran("ApplySliders"));
    // Called directly, because the recording day carries out none of its steps.
    country.DistributeDailyBudgets();
    EXPECT_EQ(country.GetLeadershipSlider(LEADERSHIP_SLIDER_NCO).GetShare().GetRaw(), 0);
    // Ends the scenario. From here on the same country must pass the script gate again.
    State().SetScenario(nullptr);
    EXPECT_TRUE(Run(country).size() > 0);
    CRecordingDay full;
    country.DailyUpdate(full);
    EXPECT_TRUE(full.Ran("BalanceSlidersByScript"));
}

// A government in exile that leads its faction leaves it and ends its exile
// on a day without a surrender; a member that does not lead, or a leader
// that is no government in exile, stays.
TEST_P(CountryDayWorldTest, ExileLeavingItsFaction)
{
    const std::vector<CFaction*>& factions = State().GetFactions();
    CFaction* faction = nullptr;
    // The faction must have no members, because the test relies on the first country to join
    // becoming its leader. With several empty ones the last is taken.
    for (CFaction* candidate : factions)
        if (candidate != nullptr && candidate->IsValid() && candidate->GetNumberOfMembers() == 0)
            faction = candidate;
    if (faction == nullptr)
        GTEST_SKIP() << "no empty faction in this world";
    std::vector<CCountry*> landed;
    // Takes countries at peace and outside a faction, so that no war and no earlier membership
    // decides the outcome.
    for (CCountry* country : State().GetCountries())
        if (country != nullptr && country->GetTag().GetIndex() != 0 && !country->GetTag().IsRebel() &&
            country->Exists() && !country->IsAtWar() && !country->GetFaction().IsValid())
            landed.push_back(country);
    ASSERT_GE(landed.size(), 2u);
    CCountry& leader = *landed[0];
    CCountry& member = *landed[1];
    const struct
    {
        bool leaderInExile;
        bool memberInExile;
        bool leaderStays;
        bool memberStays;
    } cases[] = {{true, false, false, true}, {false, true, true, true}, {false, false, true, true}};
    for (const auto& c : cases)
    {
        // The order matters: whoever joins the empty faction first leads it, which the assertion
        // below confirms.
        leader.JoinFaction(faction, false, false);
        member.JoinFaction(faction, false, false);
        ASSERT_EQ(faction->GetFactionLeader(), leader.GetTag());
        leader.SetGovernmentInExileFlag(c.leaderInExile);
        member.SetGovernmentInExileFlag(c.memberInExile);
        // The member goes first, while the leader still leads. In the first case the leader leaves
        // in its own step, and the member would then be judged in a faction without it.
        member.RunDailySurrenderStep(State().GetDate());
        leader.RunDailySurrenderStep(State().GetDate());
        // Compares addresses, so it asks for this very faction and not for one that merely looks
        // alike.
        EXPECT_EQ(&leader.GetFaction() == faction, c.leaderStays) << c.leaderInExile;
        // False in all three cases: in the first the leader's exile has just ended, in the others
        // it never had one.
        EXPECT_EQ(leader.IsGovernmentInExile(), c.leaderInExile && c.leaderStays);
        EXPECT_EQ(&member.GetFaction() == faction, c.memberStays) << c.memberInExile;
        EXPECT_EQ(member.IsGovernmentInExile(), c.memberInExile);
        for (CCountry* country : {&member, &leader})
        {
            // The leader of the first case is already out, so only a country still in a faction
            // leaves. The faction has to be empty again before the next case.
            if (country->GetFaction().IsValid())
                country->LeaveFaction(false);
            country->SetGovernmentInExileFlag(false);
        }
    }
}

// The hour's AI-trade slice: the countries of the range of hours 0 and 23,
// each once, the same at one thread and at four, with the same state after.
TEST_P(CountryDayWorldTest, TradeSlicesOfTheFirstAndLastHourAtOneAndFourThreads)
{
    // Notes who trades and then passes the call on to the real step.
    class CRecordingTrade : public CSimulationSteps
    {
    public:
        void UpdateAITrade(CCountry& country, CPassOutbox& outbox, unsigned slot) override
        {
            {
                // With four threads the calls come at the same time. The lock covers the list
                // alone and is released before the trade itself, so the trades can still overlap.
                const std::lock_guard<std::mutex> lock(m_Lock);
                m_Traded.push_back(country.GetTag().GetIndex());
            }
            // The real trade has to run, or the state hashes below would say nothing about it.
            CSimulationSteps::UpdateAITrade(country, outbox, slot);
        }
        std::mutex m_Lock;
        std::vector<int> m_Traded;
    };
    // Every run is loaded from these bytes, so one thread and four start from the same state.
    const std::vector<std::uint8_t> start = State().WriteSavedGame(true);
    const int count = static_cast<int>(State().GetCountries().size());
    for (const int hour : {0, 23})
    {
        const auto [first, last] = CGameState::GetAITradeRange(count, hour);
        std::vector<int> expected;
        // The range is half open: last already belongs to the next slice.
        for (int index = first; index < last; ++index)
        {
            const CCountry* country = State().GetCountries()[static_cast<std::size_t>(index)];
            // Null entries, rebels and countries without land fall into the range but do not
            // trade.
            if (country != nullptr && !country->GetTag().IsRebel() && country->Exists())
                expected.push_back(index);
        }
        std::vector<std::uint64_t> hashes;
        for (const int threads : {1, 4})
        {
            std::string error;
            ASSERT_TRUE(State().LoadSavedGameBytes(start, "start", error)) << error;
            State().EnterGame();
            COrvDate date = State().GetDate();
            // Steps forward to the wanted hour and never back. From 5 to 0 it is 19 hours, from 0
            // to 23 it is 23, and from an hour to itself 0.
            date.AddHours((hour - date.GetHour() + 24) % 24);
            State().SetDate(date);
            CRecordingTrade steps;
            // The hook points to a local object, so it is taken out again before the object goes
            // out of scope.
            SetSimulationSteps(&steps);
            CGameState::SetThreadSetting(threads);
            State().HourlyUpdate();
            CGameState::SetThreadSetting(0);
            SetSimulationSteps(nullptr);
            // Threads add their countries in no fixed order. Sorting keeps duplicates, so a
            // country that traded twice still breaks the comparison.
            std::sort(steps.m_Traded.begin(), steps.m_Traded.end());
            EXPECT_EQ(steps.m_Traded, expected) << hour << " " << threads;
            hashes.push_back(State().GetStateHash());
        }
        // The first hash is from one thread, the second from four. A difference means that the
        // result depends on how the threads ran.
        EXPECT_EQ(hashes[0], hashes[1]) << hour;
    }
}
// Runs each test once, on the tiny world. A test that needs more than three countries or an empty
// faction has to check for it.
INSTANTIATE_TEST_SUITE_P(Worlds, CountryDayWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
