// The start and the end of battles through a recording outlet: who is told,
// what the messages carry, the last-battle losses, the land battle counts,
// liberation goodwill and the on-actions with one draw per country.

#include "source/combat/combat_fixture.h"

#include "combat/battle_report.h"
#include "combat/combatant.h"
#include "diplomacy/relation.h"
#include "gamestate/current_game_state.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type.h"
#include "script/event_scope.h"
#include "worldgen/message_type_writer.h"

#include <algorithm>

using namespace combat_test;

namespace
{
// Plain strings copied out of a message at the moment it is shown, so a test can still compare
// them long after the battle has moved on.
struct SShown
{
    std::string m_Type;
    CMessage::CTextValues m_Values;
    std::string m_First;
    std::string m_Second;
    bool m_BattleAction;
};

// The action's name with the country, the from-country and the province of its scope. The scope
// arrives by reference, so its contents are copied out during the call.
struct SFired
{
    std::string m_Action;
    std::string m_Country;
    std::string m_From;
    int m_Province;
};

// Stands in for the game's outlet and appends each call to a list, so the index in a list is the
// order of the calls. The lists are mutable because the interface's methods are const.
class CRecordingOutlet : public CBattleReportOutlet
{
public:
    void Show(CMessage message, bool withBattleAction, bool) const override
    {
        // The type is followed without a null check, so a message needs a known type; SetUp reads
        // the message types before any battle runs.
        m_Shown.push_back({message.GetType()->GetName(), message.GetTextValues(), message.GetCountry().ToString(),
                           message.GetSecondCountry().ToString(), withBattleAction});
    }
    void FireOnAction(std::string_view name, const CEventScope& scope) const override
    {
        m_Fired.push_back({std::string(name), scope.GetCountry().ToString(), scope.GetFromCountry().ToString(),
                           scope.GetProvince()});
    }
    mutable std::vector<SShown> m_Shown;
    mutable std::vector<SFired> m_Fired;
};

std::string Value(const SShown& shown, const std::string& key)
{
    for (const auto& [name, value] : shown.m_Values)
        if (name == key)
            return value;
    return "<none>";
}
} // namespace

class BattleReportTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        SetCombatServices(nullptr);
        // The outlet is registered by the address of a member, so TearDown has to unregister it
        // before the fixture is destroyed.
        SetBattleReportOutlet(&m_Outlet);
        CMessageHandler::GetInstance().ReadMessageTypes(script_test::MakeTextReader(BuildMessageTypes()));
        DeclareWar();
    }
    void TearDown() override
    {
        SetBattleReportOutlet(nullptr);
        CMessageHandler::SetInstance(nullptr);
        CombatTest::TearDown();
    }
    // GER attacks and ENG defends in province 2, the true and false of JoinSide choosing the side.
    // Each call makes new divisions and a new battle, so one test can hold several.
    CCombat& LandBattle()
    {
        CCombat& battle = NewBattle(CCombat::KIND_LAND, 2);
        battle.JoinSide(Division(1, "GER"), true);
        battle.JoinSide(Division(2, "ENG"), false);
        return battle;
    }
    static int Fought(const char* tag) { return Tag(tag).GetCountry()->GetBattlesFought(CCountry::BATTLE_LAND); }

    CRecordingOutlet m_Outlet;
};

TEST_F(BattleReportTest, ComputerAgainstComputerShowsNothingYetCountsAndFiresOnce)
{
    CCombat& battle = LandBattle();
    battle.Begin();
    EXPECT_TRUE(battle.IsStarted());
    // Counted after Begin, so the difference taken at the end covers the two EndBattle calls
    // alone.
    const int draws = GetRandomCount();
    // True gives the win to the defenders: ENG gets on_battle_won below. The second call, with the
    // opposite winner, must change nothing, or the counts would reach 2 and four actions would be
    // listed.
    battle.EndBattle(true);
    battle.EndBattle(false);
    EXPECT_TRUE(m_Outlet.m_Shown.empty());
    EXPECT_EQ(Fought("GER"), 1);
    EXPECT_EQ(Fought("ENG"), 1);
    // The winner's action comes first and the loser's second. The size is asserted so that a
    // shorter list stops the test before it is indexed.
    ASSERT_EQ(m_Outlet.m_Fired.size(), 2u);
    EXPECT_EQ(m_Outlet.m_Fired[0].m_Action, "on_battle_won");
    EXPECT_EQ(m_Outlet.m_Fired[0].m_Country, "ENG");
    EXPECT_EQ(m_Outlet.m_Fired[0].m_From, "GER");
    EXPECT_EQ(m_Outlet.m_Fired[0].m_Province, 2);
    EXPECT_EQ(m_Outlet.m_Fired[1].m_Action, "on_battle_lost");
    EXPECT_EQ(m_Outlet.m_Fired[1].m_Country, "GER");
    // One scope seed per country, whether or not an event fires.
    EXPECT_EQ(GetRandomCount() - draws, 2);
}

// Later messages copy the local country's parameters as the last report
// left them: a battle the player stays out of renews them, shows nothing.
TEST_F(BattleReportTest, ABattleWithoutThePlayerRenewsHisTextsAndShowsNothing)
{
    // FRA takes no part in the battle but is the local player here.
    m_Clock.m_Player = Tag("FRA");
    const CCountry& france = *Tag("FRA").GetCountry();
    // Starting from no parameters at all proves that those found after Begin were put there by it.
    ASSERT_TRUE(france.GetTextParameters().empty());
    CCombat& battle = LandBattle();
    battle.Begin();
    const CCountry::CTextParameters& texts = france.GetTextParameters();
    const auto name = std::find_if(texts.begin(), texts.end(), [](const auto& text) { return text.first == "COUNTRY"; });
    ASSERT_NE(name, texts.end());
    EXPECT_EQ(name->second, france.GetName());
    battle.EndBattle(true);
    EXPECT_TRUE(m_Outlet.m_Shown.empty());
    EXPECT_EQ(m_Outlet.m_Fired.size(), 2u);
}

TEST_F(BattleReportTest, TheLocalPlayerIsToldOfTheStartAndTheEnd)
{
    // ENG defends in LandBattle, so the player is the one attacked and the start arrives as
    // ATTACKUS, with the attacker as first country and the player as second.
    m_Clock.m_Player = Tag("ENG");
    CCombat& battle = LandBattle();
    battle.Begin();
    ASSERT_EQ(m_Outlet.m_Shown.size(), 1u);
    const SShown& start = m_Outlet.m_Shown[0];
    EXPECT_EQ(start.m_Type, "ATTACKUS");
    EXPECT_EQ(start.m_First, "GER");
    EXPECT_EQ(start.m_Second, "ENG");
    EXPECT_TRUE(start.m_BattleAction);
    EXPECT_EQ(Value(start, "MESSENGER"), "MESSAGE_HEAD_MARS");
    // Compared with each other and not with a fixed text: for a single defending division the
    // total and the unit line agree.
    EXPECT_EQ(Value(start, "DEFTOTAL"), Value(start, "DEFUNIT"));
    EXPECT_NE(Value(start, "ATTDETAIL").find("@GER"), std::string::npos);
    EXPECT_NE(Value(start, "DEFDETAIL"), "<none>");

    // The defenders win, so the report is worded from the player's view: RESULT_WON for ENG,
    // RESULT_LOSS for the other side.
    battle.EndBattle(true);
    ASSERT_EQ(m_Outlet.m_Shown.size(), 2u);
    const SShown& end = m_Outlet.m_Shown[1];
    EXPECT_EQ(end.m_Type, "LANDBATTLEOVER");
    // Unlike the start message, the end message carries the player's country in both places.
    EXPECT_EQ(end.m_First, "ENG");
    EXPECT_EQ(end.m_Second, "ENG");
    EXPECT_FALSE(end.m_BattleAction);
    EXPECT_EQ(Value(end, "WINORLOSE"), "YOU_WON");
    EXPECT_EQ(Value(end, "RESULT"), "RESULT_WON");
    EXPECT_EQ(Value(end, "OTHERRESULT"), "RESULT_LOSS");
    // No round is fought between Begin and EndBattle, so both sides still show the same number and
    // an exhaustion of 0.00.
    EXPECT_EQ(Value(end, "USNUM"), "10");
    EXPECT_EQ(Value(end, "THEIRNUM"), "10");
    EXPECT_EQ(Value(end, "OUREXHAUSTION"), "WE: \xA7Y" "0.00\xA7W%");
    EXPECT_EQ(Value(end, "ENEMYEXHAUSTION"), Value(end, "OUREXHAUSTION"));

    // A side that lost everything before the start: no message.
    m_Outlet.m_Shown.clear();
    CCombat& empty = NewBattle(CCombat::KIND_LAND, 3);
    // No unit joins as defender, so that side is empty when Begin runs, although the player is
    // still ENG.
    empty.JoinSide(Division(3, "GER"), true);
    empty.Begin();
    EXPECT_TRUE(m_Outlet.m_Shown.empty());
}

TEST_F(BattleReportTest, LiberationGoodwillForAlliedWinnersOnly)
{
    // FRA owns the province, is allied to ENG and at war with GER.
    CAlliance alliance;
    // Relations are one-way, so the alliance is entered in both. They keep a pointer to the local
    // object above, which is why the end of the test sets both back to null.
    Tag("FRA").GetCountry()->GetRelation(Tag("ENG").GetIndex())->SetAlliance(&alliance);
    Tag("ENG").GetCountry()->GetRelation(Tag("FRA").GetIndex())->SetAlliance(&alliance);
    DeclareWar("GER", "FRA");
    // The owner is changed, not the controller: the goodwill is about whose province was won back.
    Province(2).ChangeOwner(Tag("FRA"));
    CCombat& battle = LandBattle();
    // FRA fights beside ENG, so the winning side holds the owner itself and its ally.
    battle.JoinSide(Division(2, "FRA"), false);
    battle.EndBattle(true);
    // The goodwill of 5 is entered in both directions between owner and ally, while FRA's relation
    // with the beaten GER stays at zero.
    EXPECT_EQ(Tag("FRA").GetCountry()->GetRelation(Tag("ENG").GetIndex())->GetValue(), CFixedPoint(5));
    EXPECT_EQ(Tag("ENG").GetCountry()->GetRelation(Tag("FRA").GetIndex())->GetValue(), CFixedPoint(5));
    EXPECT_EQ(Tag("FRA").GetCountry()->GetRelation(Tag("GER").GetIndex())->GetValue(), CFixedPoint());
    // The losers get nothing when they win elsewhere.
    CCombat& other = LandBattle();
    // False lets the attackers win. GER is now a winner in a province owned by FRA, but at war
    // with it and not allied, so the relation stays at zero.
    other.EndBattle(false);
    EXPECT_EQ(Tag("FRA").GetCountry()->GetRelation(Tag("GER").GetIndex())->GetValue(), CFixedPoint());
    // Clears both directions before the alliance goes out of scope; the first letter of the tag
    // picks the partner, F for FRA giving ENG and otherwise FRA.
    for (const char* tag : {"FRA", "ENG"})
        Tag(tag).GetCountry()->GetRelation(Tag(tag[0] == 'F' ? "ENG" : "FRA").GetIndex())->SetAlliance(nullptr);
}

TEST_F(BattleReportTest, ANavalEndWithoutSunkShipsReadsNone)
{
    m_Clock.m_Player = Tag("GER");
    CCombat& battle = NewBattle(CCombat::KIND_NAVAL, 5);
    battle.JoinSide(Fleet("GER"), true);
    battle.JoinSide(Fleet("ENG"), false);
    // The battle ends without Begin, so the one message below is the end report. False makes the
    // attacker GER, here the player, the winner.
    battle.EndBattle(false);
    ASSERT_EQ(m_Outlet.m_Shown.size(), 1u);
    const SShown& end = m_Outlet.m_Shown[0];
    EXPECT_EQ(end.m_Type, "NAVALBATTLEOVER");
    // SHIPS puts two line breaks before its list, THEIRSHIP has none; both fall back to NONE when
    // no ship was sunk.
    EXPECT_EQ(Value(end, "SHIPS"), "\n\nNONE");
    EXPECT_EQ(Value(end, "THEIRSHIP"), "NONE");
    EXPECT_EQ(Value(end, "OTHERRESULT"), "COMBAT_FLEE");
    EXPECT_EQ(Value(end, "WINNER"), "COMBAT_WINNERTYPE_OUR");
    ASSERT_EQ(m_Outlet.m_Fired.size(), 2u);
    EXPECT_EQ(m_Outlet.m_Fired[0].m_Action, "on_naval_battle_won");
    EXPECT_EQ(m_Outlet.m_Fired[0].m_Country, "GER");
    // Fought reads the land counter, which a naval battle must leave alone.
    EXPECT_EQ(Fought("GER"), 0);
}

TEST_F(BattleReportTest, ABattleFoughtOutAtOnceNeitherStartsNorEndsAReport)
{
    m_Clock.m_Player = Tag("GER");
    CCombat& battle = LandBattle();
    // Has to be set before Begin, which would otherwise send the start message to GER.
    battle.SetResolvedAtOnce(true);
    const int draws = GetRandomCount();
    battle.Begin();
    battle.EndBattle(true);
    // Begin still marks the battle as started, but EndBattle leaves it without the ended mark,
    // shows and fires nothing and takes no random draw.
    EXPECT_TRUE(battle.IsStarted());
    EXPECT_FALSE(battle.IsEnded());
    EXPECT_TRUE(m_Outlet.m_Shown.empty());
    EXPECT_TRUE(m_Outlet.m_Fired.empty());
    EXPECT_EQ(GetRandomCount(), draws);
}
