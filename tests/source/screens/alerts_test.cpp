// The alert strip on the tiny generated world: the kinds' tests against
// pacts, stocks, factions, conditions and units of the tests' own; the
// strip's placement, timing and tooltips; what a press opens; and that the
// generated interface holds what the strip looks up.

#include "screens/alerts/alert_manager.h"
#include "screens/alerts/alert_tests.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "country/country.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/relation.h"
#include "frontend/connect_request.h"
#include "gamestate/human_player.h"
#include "gui/icon.h"
#include "gui/position_type.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "institutions/goods_pool.h"
#include "institutions/ideology.h"
#include "institutions/law.h"
#include "institutions/victory_conditions.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "rules/goods_keys.h"
#include "rules/scenario.h"
#include "text/localised_text.h"
#include "text/text_database.h"
#include "units/deployment.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "worldgen/alert_writer.h"

#include "support/stepped_clock.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "screen_world_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Counts the places where the part begins. The search goes on one character further, so
// overlapping matches count too: "aa" is found twice in "aaa".
int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Takes the raw value in thousandths, so 3000 stands for 3. The defines are shared by all tests,
// so a change lasts beyond the test that makes it unless it is set back.
void SetDiplomacyDefine(EDiplomacyDefine define, int raw)
{
    CDefines::GetInstance().GetGroup(CDefines::GROUP_DIPLOMACY)[static_cast<std::size_t>(define)] = raw;
}

int GetDiplomacyDefine(EDiplomacyDefine define)
{
    // Raw as well, so that a value saved here can be put back unchanged.
    return CDefines::GetInstance().Get(define).GetRaw();
}

// The letters of the pact lines in a text, in order, by the generated
// texts' words.
std::string ListLetters(const std::string& text)
{
    const struct
    {
        char m_Letter;
        const char* m_Words;
    } lines[] = {{'A', "unbreakable until"}, {'B', "force balance is"}, {'C', "may be broken"},
                 {'D', "runs out on"},       {'E', "the limit is"}};
    std::string letters;
    // Walks the text position by position rather than phrase by phrase, so the letters come out in
    // the order of the lines: an "unbreakable until" followed by a "runs out on" gives "AD".
    for (std::size_t at = 0; at < text.size(); ++at)
        for (const auto& line : lines)
            if (text.compare(at, std::string(line.m_Words).size(), line.m_Words) == 0)
                letters += line.m_Letter;
    return letters;
}

// A shell whose country screens, browser and session the test sets and
// reads: what the presses ask of it.
class CAlertShell : public CInGameIdler
{
public:
    using CInGameIdler::CInGameIdler;

    // Asking for the open screen closes it and asking for another switches to it. Each request is
    // noted in m_Calls, so a test can also check the order of the calls.
    void ToggleCountryView(int screen) override
    {
        m_Calls.push_back("screen" + std::to_string(screen));
        m_OpenScreen = m_OpenScreen == screen ? -1 : screen;
        // With m_ScreensCloseBrowser set, either kind of toggle leaves the browser closed;
        // otherwise its state is untouched.
        m_Browser = m_Browser && !m_ScreensCloseBrowser;
    }
    bool IsCountryViewOpen() const override { return m_OpenScreen >= 0; }
    bool IsSessionLive() const override { return m_Live; }
    bool IsOrderOfBattleBrowserOpen() const override { return m_Browser; }
    void ToggleOrderOfBattleBrowser() override
    {
        m_Calls.push_back("browser");
        m_Browser = !m_Browser;
    }
    void CentreOnProvince(CProvince& province) override { m_Centred = province.GetProvinceID(); }

    std::vector<std::string> m_Calls;
    // -1 stands for no open screen, since 0 is a screen of its own.
    int m_OpenScreen = -1;
    // While this is false, presses on the strip must do nothing.
    bool m_Live = true;
    bool m_Browser = false;
    // A screen that opens or closes takes the browser with it.
    bool m_ScreensCloseBrowser = false;
    int m_Centred = 0;
};

// Sets up a new game with a local player, a second country and at least one supplied unit. Tests
// of the alert rules call AlertTests directly on this state; tests of the strip first build a
// shell with MakeShell.
class AlertWorldTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {ALERT_GUI_PATH}; }

    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        // A failed assertion in the base SetUp returns only from that function, so it has to be
        // asked for here before the world is used.
        if (HasFatalFailure())
            return;
        NewGameFromHistory();
        // Takes the first two countries that exist and are not rebels, in the order of the state's
        // list.
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->GetTag().IsValid() && !country->GetTag().IsRebel() &&
                country->Exists())
            {
                if (m_Player == nullptr)
                    m_Player = country;
                else if (m_Other == nullptr)
                    m_Other = country;
            }
        ASSERT_NE(m_Player, nullptr);
        ASSERT_NE(m_Other, nullptr);
        State().SetLocalTag(m_Player->GetTag());
        // The local machine's player, whose automation the tests set.
        CHumanPlayer local("tester", m_Session->GetMachineId(), false);
        local.SetCountry(m_Player->GetTag());
        State().AddHumanPlayer(local);
        // The first province the player owns serves as the place for new armies.
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetOwner().GetIndex() == m_Player->GetTag().GetIndex())
            {
                m_Home = province;
                break;
            }
        ASSERT_NE(m_Home, nullptr);
        // FirstUnit takes the front of the unit list, so the list must not be empty. The army is
        // added before the supplies are dealt out, so it gets them too.
        if (m_Player->GetUnits().GetUnits().empty())
            AddArmy(*m_Home);
        // Full supply keeps the bad supply alert quiet until a test starves a unit itself.
        for (const std::unique_ptr<CUnit>& unit : m_Player->GetUnits().GetUnits())
            unit->SetSupplies(CFixedPoint(1));
        // Saved because the pact tests change this shared define; TearDown writes it back.
        m_SavedAhead = GetDiplomacyDefine(EDiplomacyDefine::NAP_EXPIRY_ALERT_MONTHS_AHEAD);
    }
    void TearDown() override
    {
        SetDiplomacyDefine(EDiplomacyDefine::NAP_EXPIRY_ALERT_MONTHS_AHEAD, m_SavedAhead);
        // The shell goes first, while the GUI, session and clock it was given still exist. Members
        // are destroyed in reverse order of declaration, so without this the clock would be gone
        // before the shell.
        m_Shell.reset();
        if (CCurrentGameState* state = CCurrentGameState::Peek())
        {
            // A scenario is held by pointer and may stand on a test's stack, so the state lets go
            // of it before the reset.
            state->SetScenario(nullptr);
            state->Reset();
        }
        ScreenWorldTest::TearDown();
    }

    // A shell over the test's GUI with its strip on the stepped clock.
    CAlertShell& MakeShell()
    {
        // Replaces any earlier shell, so references to the old one end here.
        m_Shell = std::make_unique<CAlertShell>(nullptr, m_Gui.get(), nullptr, false, SConnectRequest());
        m_Shell->SetTimer(&m_Clock);
        m_Shell->SetSession(m_Session.get());
        return *m_Shell;
    }
    // Needs a shell from MakeShell; before that m_Shell is null.
    CAlertManager& Strip() const { return *m_Shell->GetAlertManager(); }
    const CHumanPlayer& Player() const { return State().GetLocalHumanPlayer(); }

    // Backdates the pact from the current date, so its age in whole months is the only thing a
    // case has to state. Callers end the relation afterwards, or the next check would see two
    // pacts.
    CNap& AddPact(const CCountry& first, const CCountry& second, int monthsAgo)
    {
        auto* pact = new CNap;
        pact->SetFirst(first.GetTag());
        pact->SetSecond(second.GetTag());
        COrvDate start = State().GetDate();
        start.AddMonths(-monthsAgo);
        pact->SetStartDate(start);
        EXPECT_TRUE(State().GetDiplomacy().AddRelation(pact));
        return *pact;
    }

    // Every goods block of the day empty, then the day's loss of the goods
    // and its stock.
    void SetDay(int goods, int lossRaw, std::int64_t stockRaw) const
    {
        // Clearing all blocks removes the loss of an earlier case, so only the goods asked for can
        // run short.
        for (int block = 0; block < COUNTRY_GOODS_COUNT; ++block)
            m_Player->GetGoods(block).Clear();
        // A negative loss acts as a gain, which is how the tests make a day without shortage.
        m_Player->GetGoods(COUNTRY_GOODS_USED_TROOPS).Set(goods, CFixedPoint::FromRaw(lossRaw));
        // The stock is narrowed to 32 bits, so a case must keep its raw value within that range.
        m_Player->GetPool().Set(goods, CFixedPoint::FromRaw(static_cast<std::int32_t>(stockRaw)));
    }

    // Builds a division with one infantry brigade at the given place and hands it to the player's
    // country. The reference points to the unit the country then holds.
    CUnit& AddArmy(CProvince& location) const
    {
        std::unique_ptr<CUnit> made = CUnit::Create(LEVEL_DIVISION);
        made->SetOwner(m_Player->GetTag());
        std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(TOKEN_regiment);
        // The definition gives the unit its picture in the alert lists.
        subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("infantry_brigade"));
        made->AddSubUnit(std::move(subUnit));
        made->SetLocation(&location);
        made->RegisterId(CUnit::TakeNewId());
        return m_Player->AddUnit(std::move(made));
    }
    // Relies on SetUp having left at least one unit.
    CUnit& FirstUnit() const { return *m_Player->GetUnits().GetUnits().front(); }

    static CFaction& Faction(const char* tag) { return CIdeologyDataBase::GetInstance().GetFaction(tag); }

    CCountry* m_Player = nullptr;
    CCountry* m_Other = nullptr;
    CProvince* m_Home = nullptr;
    std::unique_ptr<CAlertShell> m_Shell;
    CSteppedClock m_Clock;
    int m_SavedAhead = 0;
};

// With an unbreakable period of 12 months, periods of 24 and limits of 10, 5
// and 3: the lines of a pact by its age, its balance and the side the
// player stands on.
TEST_P(AlertWorldTest, APactsLinesFollowItsPeriodsAndBalance)
{
    struct SCase
    {
        int m_MonthsAgo;
        bool m_PlayerSecond;
        int m_Ours;
        int m_Theirs;
        bool m_Holds;
        const char* m_Lines;  // the list letters in order
    };
    // With the alert beginning 3 months before the 12 unbreakable ones end, 8 months is too early
    // and 10 is within the time. The later ages each lie one month into a period: 13, 37 and 61
    // months, and 85 when all three periods of 24 are over.
    const SCase cases[] = {
        {8, false, 1, 1, false, ""},          // the alert months have not begun
        {10, false, 1, 1, true, "AD"},        // still unbreakable
        {13, true, 0, 5, true, "BED"},        // balance 0 from the second party: below every limit
        {13, false, 50, 1, true, "CD"},       // a balance above every limit
        {12 + 24 + 1, true, 0, 5, true, "BED"},  // the second period
        {12 + 48 + 1, true, 0, 5, true, "BD"},   // the third period has no later limit
        {12 + 72 + 1, true, 0, 5, true, "CD"},   // every period over
    };
    SetDiplomacyDefine(EDiplomacyDefine::NAP_UNBREAKABLE_MONTHS, 12000);
    SetDiplomacyDefine(EDiplomacyDefine::NAP_FORCE_BALANCE_RULE_MONTHS, 24000);
    SetDiplomacyDefine(EDiplomacyDefine::NAP_EXPIRY_ALERT_MONTHS_AHEAD, 3000);
    for (const SCase& test : cases)
    {
        CNap& pact = test.m_PlayerSecond ? AddPact(*m_Other, *m_Player, test.m_MonthsAgo)
                                         : AddPact(*m_Player, *m_Other, test.m_MonthsAgo);
        // The first figure always goes in first, whichever side the player is on, so the cases
        // with the player second look at the balance from the other end.
        pact.SetPowers(test.m_Ours, test.m_Theirs);
        std::vector<const CNap*> pacts;
        const SAlertResult result = AlertTests::TestNapExpiry(*m_Player, State(), &pacts);
        EXPECT_EQ(result.m_Holds, test.m_Holds) << test.m_MonthsAgo;
        EXPECT_EQ(ListLetters(result.m_Lines), test.m_Lines) << test.m_MonthsAgo << ": " << result.m_Lines;
        // The list of pacts must agree with the result: one entry when the alert holds, none when
        // it does not.
        EXPECT_EQ(pacts.size(), test.m_Holds ? 1U : 0U);
        // Taken out again so that the next case finds its own pact alone.
        State().GetDiplomacy().EndRelation(&pact);
    }
}

TEST_P(AlertWorldTest, NoPactAlertWithoutAWholeAlertMonth)
{
    // 999 thousandths are just short of one month, so the alert stays off although the pact is 30
    // months old and well past its unbreakable time.
    SetDiplomacyDefine(EDiplomacyDefine::NAP_EXPIRY_ALERT_MONTHS_AHEAD, 999);
    CNap& pact = AddPact(*m_Player, *m_Other, 30);
    std::vector<const CNap*> pacts;
    EXPECT_FALSE(AlertTests::TestNapExpiry(*m_Player, State(), &pacts).m_Holds);
    EXPECT_TRUE(pacts.empty());
    State().GetDiplomacy().EndRelation(&pact);
}

// Days of stock at the day's loss: 30.000 days is listed as 31, 30.001 is
// not; a gain never is; automated sliders leave supplies and money out only.
TEST_P(AlertWorldTest, GoodsAreListedWhenTheyRunOutWithinThirtyDays)
{
    struct SCase
    {
        int m_Goods;
        int m_LossRaw;
        std::int64_t m_StockRaw;
        bool m_Automated;
        bool m_Holds;
    };
    // A loss of 1.000 a day empties a stock of 30.000 in 30 days, the last amount that is listed.
    // The automated cases have one day left, so only the automation can keep supplies and money
    // out, and metal shows that it does not cover other goods.
    const SCase cases[] = {
        {GOODS_FUEL, 1000, 30000, false, true},        {GOODS_FUEL, 1000, 30001, false, false},
        {GOODS_FUEL, -1000, 0, false, false},          {GOODS_SUPPLIES, 1000, 1000, true, false},
        {GOODS_MONEY, 1000, 1000, true, false},        {GOODS_METAL, 1000, 1000, true, true},
        {GOODS_SUPPLIES, 1000, 1000, false, true},
    };
    CHumanPlayer& player = State().GetLocalHumanPlayer();
    for (const SCase& test : cases)
    {
        SetDay(test.m_Goods, test.m_LossRaw, test.m_StockRaw);
        player.SetSliderAutomation(test.m_Automated ? 1 : 0);
        const SAlertResult result = AlertTests::TestResourcePanic(*m_Player, player);
        EXPECT_EQ(result.m_Holds, test.m_Holds) << test.m_Goods << " " << test.m_StockRaw;
        // The name must stand in the lines once, so goods are not listed twice.
        if (test.m_Holds)
            EXPECT_EQ(CountOf(result.m_Lines, GetGoodsName(test.m_Goods)), 1) << result.m_Lines;
    }
    // The day named in the text is one more than the full days of stock: 30 days give "in 31
    // days".
    SetDay(GOODS_FUEL, 1000, 30000);
    EXPECT_EQ(CountOf(AlertTests::TestResourcePanic(*m_Player, player).m_Lines, "in 31 days"), 1);
    player.SetSliderAutomation(0);
}

TEST_P(AlertWorldTest, OnlyAFactionsLeaderMayInvite)
{
    m_Other->JoinFaction(&Faction("allies"), false, false);
    m_Player->JoinFaction(&Faction("allies"), false, false);
    // Starts with an entry to show that the test empties the list itself when the player may not
    // invite.
    std::vector<CCountryTag> invitable = {m_Other->GetTag()};
    EXPECT_FALSE(AlertTests::TestCanInviteToFaction(*m_Player, State(), &invitable));
    EXPECT_TRUE(invitable.empty());
}

TEST_P(AlertWorldTest, TheFirstLawGroupIsNeverProposedAndTheLastLawNeverLeadsFurther)
{
    const std::vector<CLawGroup*>& groups = CLawDataBase::GetInstance().GetGroups();
    ASSERT_FALSE(groups.empty());
    CHumanPlayer& player = State().GetLocalHumanPlayer();
    // Every group at its last law: nothing lies beyond it.
    for (CLawGroup* group : groups)
    {
        // A group is only walked from front to back, so the law left over at the end is its last;
        // a group without laws leaves null and is passed over.
        CLaw* last = nullptr;
        for (CLaw* law : *group)
            last = law;
        if (last != nullptr)
            m_Player->SetLaw(group->GetIndex(), *last);
    }
    EXPECT_FALSE(AlertTests::TestPossibleLaw(*m_Player, player).m_Holds);
    player.SetAutomation(AlertTests::POLITICS_AUTOMATION, 1);
    EXPECT_FALSE(AlertTests::TestPossibleLaw(*m_Player, player).m_Holds);
    player.SetAutomation(AlertTests::POLITICS_AUTOMATION, 0);
    // Looks for the group's name in parentheses, so the same words within a law's own name would
    // not count.
    for (const std::string& line : ElementTooltips::Split(AlertTests::TestPossibleLaw(*m_Player, player).m_Lines, '\n'))
        EXPECT_EQ(line.find("(" + groups.front()->GetName() + ")"), std::string::npos) << line;
}

// Three quarters of another faction's conditions make the alert, and its
// tooltip names the faction; without conditions nothing is near victory.
TEST_P(AlertWorldTest, AFactionNearVictoryByItsShareOfConditions)
{
    constexpr const char* CONDITIONS = "allies = { A1 = { } A2 = { } A3 = { } A4 = { } }\n"
                                       "axis = { X1 = { } X2 = { } X3 = { } X4 = { } }\n"
                                       "comintern = { C1 = { } }\n";
    // The player stands in another faction than the axis, whose progress is the one being
    // measured.
    m_Player->JoinFaction(&Faction("allies"), false, false);
    CVictoryConditionManager& manager = State().GetVictoryConditions();
    manager.Load(*script_test::MakeTextReader(CONDITIONS));
    const int axis = manager.FindFaction(Faction("axis"));
    // The index is used to fetch conditions below, so a missing faction must stop the test.
    ASSERT_GE(axis, 0);
    CVictoryConditionManager::CChoices choices;
    // All four axis conditions are chosen, each named by its text and date, so that the cases can
    // vary only the required number and how many are fulfilled.
    for (const auto& condition : manager.GetConditions(axis))
        choices.emplace_back(condition->GetName(), condition->GetDate().ToString());
    manager.SetChosen(Faction("axis"), choices);
    struct SCase
    {
        int m_Count;
        int m_Fulfilled;
        bool m_Holds;
    };
    // Three of 4 is exactly three quarters and holds, 2 of 3 is about 67 percent and does not.
    // With nothing to choose there is no share at all, even with four fulfilled.
    for (const SCase& test : {SCase{4, 3, true}, SCase{3, 2, false}, SCase{4, 4, true}, SCase{0, 4, false}})
    {
        manager.SetNumberToChoose(test.m_Count);
        int count = 0;
        // Marks the first m_Fulfilled conditions and clears the rest, so nothing is left over from
        // the case before.
        for (const auto& condition : manager.GetConditions(axis))
            condition->SetFulfilled(count++ < test.m_Fulfilled);
        EXPECT_EQ(AlertTests::TestVictoryConditions(*m_Player, State()), test.m_Holds) << test.m_Count;
        const STooltip tooltip = AlertTests::BuildVictoryConditionsTooltip(*m_Player, State());
        // The first text is there in every case; only the second depends on a faction being near
        // victory.
        EXPECT_FALSE(tooltip.m_Texts[0].empty());
        EXPECT_EQ(CountOf(tooltip.m_Texts[1], Faction("axis").GetName()), test.m_Holds ? 1 : 0) << test.m_Count;
    }
}

TEST_P(AlertWorldTest, TheUnitListsStopAtTwentyLinesWithOneMarker)
{
    CProvince& home = *FirstUnit().GetLocation();
    for (const std::unique_ptr<CUnit>& unit : m_Player->GetUnits().GetUnits())
        unit->SetSupplies(CFixedPoint(1));
    // Two more than the cap, all at half supply, to show that the marker appears once and not once
    // for each unit left out.
    for (int i = 0; i < 22; ++i)
        AddArmy(home).SetSupplies(CFixedPoint::FromRaw(500));
    const SAlertResult result = AlertTests::TestBadSupply(*m_Player);
    EXPECT_TRUE(result.m_Holds);
    // Twenty line breaks for twenty unit lines mean the marker adds no break of its own.
    EXPECT_EQ(CountOf(result.m_Lines, "\n"), AlertTests::LINE_CAP);
    EXPECT_EQ(CountOf(result.m_Lines, "& ..."), 1);
    // The hex escape ends at the i, which is no hex digit, so the picture's name follows the
    // single byte A3.
    EXPECT_EQ(CountOf(result.m_Lines, "\xA3infantry_brigade "), AlertTests::LINE_CAP);
}

// A waiting unit's line shows its first sub-unit's picture; a unit without
// a typed sub-unit is named alone; the identities add up.
TEST_P(AlertWorldTest, WaitingDeploymentsAreListedWithTheirPictures)
{
    // A start value other than zero shows that the sum is set afresh and not added to what the
    // caller passes.
    std::uint32_t sum = 7;
    EXPECT_FALSE(AlertTests::TestDeployableUnits(*m_Player, &sum).m_Holds);
    EXPECT_EQ(sum, 0U);
    CUnit& typed = AddArmy(*m_Home);
    // AddArmy puts the unit in the field; releasing it gives the ownership back so that a
    // deployment can take it.
    std::unique_ptr<CUnit> typedUnit = m_Player->ReleaseUnit(typed);
    // Has no sub-unit, so there is no picture to show in its line.
    std::unique_ptr<CUnit> bare = CUnit::Create(LEVEL_DIVISION);
    bare->SetOwner(m_Player->GetTag());
    bare->SetName("Bare division");
    const CDeployment& first =
        m_Player->AddDeployment(std::make_unique<CUnitDeployment>(m_Player->GetTag(), std::move(typedUnit)));
    const CDeployment& second =
        m_Player->AddDeployment(std::make_unique<CUnitDeployment>(m_Player->GetTag(), std::move(bare)));
    const SAlertResult result = AlertTests::TestDeployableUnits(*m_Player, &sum);
    EXPECT_TRUE(result.m_Holds);
    EXPECT_EQ(result.m_Lines, "\xA3infantry_brigade " + first.GetName() + "\n" + second.GetName() + "\n");
    // The sum covers both deployments, whether or not they have a picture.
    EXPECT_EQ(sum, first.GetId().GetId() + second.GetId().GetId());
}

// Kinds that start to hold together stand side by side in evaluation order;
// the gap of one that stops closes, and the next goes after the last.
TEST_P(AlertWorldTest, TheStripStaysPackedInEvaluationOrder)
{
    CAlertShell& shell = MakeShell();
    CHumanPlayer& player = State().GetLocalHumanPlayer();
    // The automation and the gain in fuel below keep other kinds quiet, so that those the test
    // raises are easier to follow.
    for (int area = 1; area <= 3; ++area)
        player.SetAutomation(area, 1);
    player.SetSliderAutomation(1);
    SetDay(GOODS_FUEL, -1000, 0);
    Strip().Update();
    // Whatever already holds in this world stands to the left. The places are therefore measured
    // from the next free one instead of from the strip's start.
    const int baseX = Strip().GetNextX();
    const int step = Strip().GetStep();
    EXPECT_GT(step, 0);

    // Three seconds after the first update the next evaluation is due.
    m_Clock.m_Seconds = 3.0;
    // Three causes for three kinds: short supply for 11, mobilisation in peace for 13 and the
    // allied objective for 15. They should take baseX, baseX + step and baseX + 2 * step.
    FirstUnit().SetSupplies(CFixedPoint::FromRaw(100));
    m_Player->ToggleMobilization(true);
    State().AddAlliedObjective(FirstUnit().GetLocation()->GetProvinceID(), m_Other->GetTag().GetIndex(),
                               m_Player->GetTag().GetIndex());
    Strip().Update();
    ASSERT_TRUE(Strip().IsShown(11) && Strip().IsShown(15));
    ASSERT_FALSE(m_Player->IsAtWar()) << "the player's country is mobilised in peace";
    ASSERT_TRUE(Strip().IsShown(13));
    EXPECT_EQ(Strip().GetAlert(13).m_X, baseX + step);
    EXPECT_EQ(Strip().GetAlert(15).m_X, baseX + 2 * step);
    m_Player->ToggleMobilization(false);
    // Only 2.9 seconds have passed since the evaluation at 3.0, so the ended mobilisation must not
    // show yet.
    m_Clock.m_Seconds = 5.9;
    Strip().Update();
    EXPECT_TRUE(Strip().IsShown(13)) << "no evaluation before three seconds";
    m_Clock.m_Seconds = 6.0;
    Strip().Update();
    EXPECT_FALSE(Strip().IsShown(13));
    // Kind 15 moves one step left into the gap that 13 leaves.
    EXPECT_EQ(Strip().GetAlert(15).m_X, baseX + step);
    // Fuel now falls with no stock left, which raises kind 5.
    SetDay(GOODS_FUEL, 1000, 0);
    m_Clock.m_Seconds = 9.0;
    Strip().Update();
    ASSERT_TRUE(Strip().IsShown(5));
    // Shown alerts keep their places, so a newcomer goes to the end even though its number 5 is
    // lower than 11 and 15.
    EXPECT_EQ(Strip().GetAlert(5).m_X, Strip().GetAlert(15).m_X + step);
    EXPECT_EQ(Strip().GetNextX(), Strip().GetAlert(5).m_X + step);
    EXPECT_FALSE(Strip().IsShown(CAlertManager::REVOLT_RISK));
    // The strip grows only sideways; all icons share one height.
    for (int kind : {5, 11})
        EXPECT_EQ(Strip().GetAlert(kind).m_Y, Strip().GetAlert(15).m_Y);
    (void)shell;
}

TEST_P(AlertWorldTest, TheIconAndItsBannerGiveTheKindsTooltip)
{
    MakeShell();
    FirstUnit().SetSupplies(CFixedPoint::FromRaw(100));
    Strip().Update();
    ASSERT_TRUE(Strip().IsShown(11));
    // What an alert holds is a small window with the icon and the banner as two separate elements,
    // so each has to lead to the tooltip by itself.
    const CWindow* window = Strip().GetAlert(11).m_Icon;
    const CIcon* icon = window->FindIcon(CAlertManager::ICON);
    const CIcon* banner = window->FindIcon(CAlertManager::BANNER);
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(icon->GetTooltipScope(), CAlertManager::SCOPE);
    const STooltip byIcon = m_Shell->GetElementTooltip(icon);
    const STooltip byBanner = m_Shell->GetElementTooltip(banner);
    // The first text is the kind's fixed one and the second is built from the state, which is why
    // it must name the starving unit.
    EXPECT_EQ(byIcon.m_Texts[0], ElementTooltips::Render("alert_bad_supply_instant"));
    EXPECT_EQ(byBanner.m_Texts[0], byIcon.m_Texts[0]);
    EXPECT_EQ(byBanner.m_Texts[1], byIcon.m_Texts[1]);
    EXPECT_NE(byIcon.m_Texts[1].find(FirstUnit().GetName()), std::string::npos) << byIcon.m_Texts[1];
}

TEST_P(AlertWorldTest, InAScenarioOnlyTheFactionAlertsWork)
{
    MakeShell();
    // Stands on the stack while the state keeps a pointer to it, so the pointer is cleared at the
    // end of the test.
    CScenario scenario("A");
    State().SetScenario(&scenario);
    // Would raise the bad supply alert outside a scenario; here it must stay hidden.
    FirstUnit().SetSupplies(CFixedPoint::FromRaw(100));
    State().AddAlliedObjective(FirstUnit().GetLocation()->GetProvinceID(), m_Other->GetTag().GetIndex(),
                               m_Player->GetTag().GetIndex());
    Strip().Update();
    // Goes through every kind, so one that still shows up in a scenario fails with its number.
    for (int kind = 0; kind < CAlertManager::KIND_COUNT; ++kind)
        EXPECT_EQ(Strip().IsShown(kind), kind == CAlertManager::ALLIED_OBJECTIVES) << kind;
    State().SetScenario(nullptr);
}

TEST_P(AlertWorldTest, TheMultiplayerStripStartsFurtherRight)
{
    // The cast gives null both for a missing name and for an element of another type, and the
    // assertions catch either.
    const auto* start = dynamic_cast<const CPositionType*>(m_Gui->FindType(CAlertManager::START_POSITION));
    const auto* shift = dynamic_cast<const CPositionType*>(m_Gui->FindType(CAlertManager::MULTIPLAYER_OFFSET));
    ASSERT_NE(start, nullptr);
    ASSERT_NE(shift, nullptr);
    for (bool multiplayer : {false, true})
    {
        CInGameIdler shell(nullptr, m_Gui.get(), nullptr, multiplayer, SConnectRequest());
        shell.SetTimer(&m_Clock);
        // Read before the first update, when no alert has taken a place yet, so this is the bare
        // start of the strip.
        EXPECT_EQ(shell.GetAlertManager()->GetNextX(),
                  start->GetPosition().m_X + (multiplayer ? shift->GetPosition().m_X : 0));
        FirstUnit().SetSupplies(CFixedPoint::FromRaw(100));
        // The first update evaluates at once, without waiting for three seconds to pass.
        shell.GetAlertManager()->Update();
        ASSERT_TRUE(shell.GetAlertManager()->IsShown(11));
        // The multiplayer shift moves the strip sideways only; the height is that of the start
        // position.
        EXPECT_EQ(shell.GetAlertManager()->GetAlert(11).m_Y, start->GetPosition().m_Y);
    }
}

// A press of the unit alerts selects, in turn, each unit that passes after
// the one the unit view shows, and centres on it; one of a screen's alerts
// toggles the screen; nothing happens while the session is not live.
TEST_P(AlertWorldTest, PressesOpenTheirScreenOrCycleTheUnits)
{
    CAlertShell& shell = MakeShell();
    CProvince& home = *FirstUnit().GetLocation();
    // The braces are evaluated from left to right, so the vector has the order in which the armies
    // joined the country. The other units are fully supplied, which makes shortUnits[0] the first
    // to pass.
    std::vector<CUnit*> shortUnits = {&AddArmy(home), &AddArmy(home), &AddArmy(home)};
    for (CUnit* unit : shortUnits)
        unit->SetSupplies(CFixedPoint::FromRaw(200));
    // Without a game screen no unit view shows a unit: the walk starts at
    // the first unit.
    shell.ToggleAlert("alert_bad_supply");
    ASSERT_EQ(shell.GetSelectionCount(), 1);
    EXPECT_EQ(shell.GetSelectedObject(), shortUnits[0]);
    EXPECT_EQ(shell.m_Centred, home.GetProvinceID());

    shell.ToggleAlert("alert_possible_law");
    // Opening the screen drops the unit that the press before had selected.
    EXPECT_EQ(shell.GetSelectionCount(), 0);
    EXPECT_EQ(shell.m_OpenScreen, CInGameIdler::POLITICS_SCREEN);
    shell.ToggleAlert("alert_possible_law");
    EXPECT_EQ(shell.m_OpenScreen, -1) << "a second press closes the politics screen";
    shell.ToggleAlert("alert_wasted_ic");
    EXPECT_EQ(shell.m_OpenScreen, CInGameIdler::PRODUCTION_SCREEN);

    Strip().Update();
    ASSERT_TRUE(Strip().IsShown(11));
    auto* icon = Strip().GetAlert(11).m_Icon->FindIcon(CAlertManager::ICON);
    // Cleared so that the count below can only come from the press on the icon.
    shell.ClearSelection();
    shell.m_Live = false;
    // The alert is still shown, so only the dead session can keep this press from selecting a
    // unit.
    Strip().OnIconPressed(icon);
    EXPECT_EQ(shell.GetSelectionCount(), 0);
    shell.m_Live = true;
    Strip().OnIconPressed(icon);
    EXPECT_EQ(shell.GetSelectionCount(), 1);
}

TEST_P(AlertWorldTest, TheDeploymentPressKeepsTheSelectedUnitAndTheBrowser)
{
    CAlertShell& shell = MakeShell();
    // Selected beforehand, because closing a screen or opening the browser could otherwise lose it
    // unnoticed.
    shell.AddToSelection(FirstUnit());
    shell.m_OpenScreen = CInGameIdler::DIPLOMACY_SCREEN;
    shell.m_Browser = true;
    // The awkward case: closing the diplomacy screen takes the open browser with it, so the press
    // has to open the browser again.
    shell.m_ScreensCloseBrowser = true;
    shell.ToggleAlert("alert_deployable_units");
    EXPECT_EQ(shell.m_OpenScreen, -1);
    EXPECT_EQ(shell.GetSelectedObject(), &FirstUnit());
    // The order matters. Screen first leaves the browser closed and the second call opens it;
    // browser first would close it, and the screen would keep it closed.
    EXPECT_EQ(shell.m_Calls, (std::vector<std::string>{"screen0", "browser"}));
    EXPECT_TRUE(shell.m_Browser);
}

// Every element, position type and text the strip looks up is in the
// generated files, with its kind.
TEST_P(AlertWorldTest, TheInterfaceHoldsTheStrip)
{
    // Creates the window as the strip would, just to look inside, and destroys it again.
    CWindow* window = m_Gui->CreateWindow(CAlertManager::WINDOW_TYPE);
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->FindIcon(CAlertManager::ICON), nullptr);
    EXPECT_NE(window->FindIcon(CAlertManager::BANNER), nullptr);
    window->Destroy();
    for (const char* name :
         {CAlertManager::START_POSITION, CAlertManager::OFFSET, CAlertManager::MULTIPLAYER_OFFSET})
        EXPECT_NE(dynamic_cast<const CPositionType*>(m_Gui->FindType(name)), nullptr) << name;
    // The texts used by the tooltips' lines are named one by one; the loops below add those whose
    // names are put together from parts.
    std::vector<std::string> keys = {"RES_OUT_IN_X_DAYS", "POSSIBLE_LAW", "POSSIBLE_WASTED", "TECH_AHEAD",
                                     "VC_ALERT",          "VC_DANGER",    "AO_ALERT",        "OL_AO_THEY_REQUEST",
                                     "OL_AO_DEFEND",      "OL_AO_ATTACK", "AND"};
    // Each kind needs two texts, one shown at once and one after a delay, so a new kind without
    // both fails here.
    for (const char* key : CAlertManager::KEYS)
        for (const char* suffix : {"_instant", "_delayed"})
            keys.push_back(std::string(key) + suffix);
    for (const char* list : {"A", "B", "C", "D", "E"})
        keys.push_back(std::string("alert_nap_expiry_delayed_list_") + list);
    for (const std::string& key : keys)
    {
        const CLocalisedText text(key);
        // The entry is checked for null before it is asked whether it is defined.
        EXPECT_TRUE(text.GetEntry() != nullptr && text.GetEntry()->IsDefined()) << key;
    }
}

// Parameterised tests run only once they are given values; all of them use the tiny world.
INSTANTIATE_TEST_SUITE_P(Worlds, AlertWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
