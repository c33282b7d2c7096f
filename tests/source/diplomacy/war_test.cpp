// Wars: names, the joining and leaving of sides with the statuses kept in
// step, war goals and the saved form.

#include "diplomacy/war.h"

#include "country/country_game_state.h"
#include "diplomacy_fixture.h"

namespace
{
using namespace diplomacy_test;

class WarTest : public CDiplomacyTest
{
protected:
    std::vector<SLocalisationRow> GetTexts() const override
    {
        return {{"ST", "st"}, {"ND", "nd"}, {"RD", "rd"}, {"TH", "th"}, {"GER_ADJ", "German"},
                {"FRA_ADJ", "French"}, {"NORMAL_WAR_NAME", "$ORDER$$FIRST$-$SECOND$ War"},
                {"AGRESSION_WAR_NAME", "$ORDER$$FIRST$ War against $SECOND$"}};
    }
    // A new active war of the game state.
    static CWar& NewWar()
    {
        CWar* war = new CWar;
        State().AddActiveWar(war);
        return *war;
    }
    static std::vector<std::string> Letters(const std::vector<CCountryTag>& side)
    {
        std::vector<std::string> letters;
        for (const CCountryTag& tag : side)
            letters.push_back(tag.ToString());
        return letters;
    }
};
} // namespace

TEST_F(WarTest, OrderTextsOfNamesakes)
{
    const struct { int n; const char* text; } cases[] = {
        {1, ""}, {2, "2nd "}, {3, "3rd "}, {4, "4th "}, {11, "11th "}, {12, "12th "}, {13, "13th "},
        {21, "21st "}, {111, "111st "}, {112, "112nd "}, {113, "113rd "}, {100, "100th "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CWar::GetOrderText(c.n), c.text) << c.n;
}

TEST_F(WarTest, NamesCountTheirNamesakes)
{
    std::vector<std::string> names;
    for (int n = 0; n < 3; ++n)
    {
        CWar& war = NewWar();
        war.AddAttacker(false, false, Tag("GER"));
        war.AddDefender(false, false, Tag("FRA"));
        war.GenerateName(n != 1);
        names.push_back(war.GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"German-French War", "German War against French",
                                               "2nd German-French War"}));
    EXPECT_TRUE(State().HasWarNamed("German War against French"));
    // Ended wars count too; a side without countries takes the null country's adjective.
    CWar* ended = State().GetActiveWars().GetHead()->GetValue();
    State().RemoveWar(ended);
    State().AddPreviousWar(ended);
    EXPECT_TRUE(State().HasWarNamed("German-French War"));
    CWar& empty = NewWar();
    empty.GenerateName(true);
    const std::string none = CCountryTag().GetAdjective();
    EXPECT_EQ(empty.GetName(), none + "-" + none + " War");
}

// A text that leaves the order out cannot tell namesakes apart: the second
// war shares the name instead of searching for ever.
class WarNameWithoutOrderTest : public WarTest
{
protected:
    std::vector<SLocalisationRow> GetTexts() const override
    {
        return {{"GER_ADJ", "German"}, {"FRA_ADJ", "French"}, {"NORMAL_WAR_NAME", "$FIRST$-$SECOND$ War"}};
    }
};

TEST_F(WarNameWithoutOrderTest, NamesakesShareTheName)
{
    for (int n = 0; n < 2; ++n)
    {
        CWar& war = NewWar();
        war.AddAttacker(false, false, Tag("GER"));
        war.AddDefender(false, false, Tag("FRA"));
        war.GenerateName(true);
        EXPECT_EQ(war.GetName(), "German-French War");
    }
}

TEST_F(WarTest, JoiningKeepsEveryPairInStep)
{
    CWar& war = NewWar();
    war.AddAttacker(false, false, Tag("GER"));
    war.AddDefender(false, false, Tag("FRA"));
    war.AddDefender(false, false, Tag("ENG"));
    war.AddAttacker(false, false, Tag("ITA"));
    for (const char* attacker : {"GER", "ITA"})
        for (const char* defender : {"FRA", "ENG"})
        {
            EXPECT_EQ(Status(attacker, defender).GetWar(), &war) << attacker << defender;
            EXPECT_EQ(Status(defender, attacker).GetWar(), &war) << attacker << defender;
            EXPECT_EQ(Status(defender, attacker).GetLastWar(), State().GetDate());
        }
    EXPECT_TRUE(Status("GER", "ITA").IsFightingWarTogether() && Status("ENG", "FRA").IsFightingWarTogether());
    EXPECT_FALSE(Status("GER", "GER").IsFightingWarTogether()) << "no country fights beside itself";
    EXPECT_EQ(Letters(Country("FRA").GetCurrentAtWarWith()), (std::vector<std::string>{"GER", "ITA"}));
    EXPECT_TRUE(Country("ITA").IsAtWar() && Country("ITA").IsMobilized());
    EXPECT_TRUE(Status("GER", "FRA").HasAnyAgreement());
    EXPECT_FALSE(Status("GER", "FRA").HasFriendlyAgreement());

    // Joining twice changes nothing; the other side is not checked.
    war.AddAttacker(false, true, Tag("GER"));
    EXPECT_EQ(Letters(war.GetAttackers()), (std::vector<std::string>{"GER", "ITA"}));

    // Leaving a side one is not on still ends the statuses towards the other side.
    war.RemoveAttacker(false, Tag("SOV"));
    EXPECT_EQ(Letters(war.GetAttackers()), (std::vector<std::string>{"GER", "ITA"}));
    war.RemoveDefender(false, Tag("ENG"));
    EXPECT_EQ(Status("ENG", "GER").GetWar(), nullptr);
    EXPECT_EQ(Status("GER", "ENG").GetWar(), nullptr);
    EXPECT_FALSE(Status("ENG", "FRA").IsFightingWarTogether());
    EXPECT_FALSE(Status("ENG", "ENG").IsFightingWarTogether());
    EXPECT_FALSE(Country("ENG").IsAtWar());
    // A computer-run country at peace demobilises at once.
    EXPECT_FALSE(Country("ENG").IsMobilized());
    EXPECT_TRUE(Status("ENG", "GER").HasTruce(State().GetDate()));
    EXPECT_TRUE(ErrorLines().empty());

    war.RemoveDefender(false, Tag("SOV"));
    EXPECT_EQ(ErrorLines().size(), 2u);
}

TEST_F(WarTest, LeadersOfSides)
{
    Country("ITA").JoinFaction(&Faction("axis"), false, false);
    State().SetLocalTag(Tag("GER"));
    CWar& war = NewWar();
    war.AddDefender(false, false, Tag("FRA"));
    war.AddAttacker(false, false, Tag("GER"));
    // A non-leader asking to lead a side whose leader is no puppet is appended.
    war.AddAttacker(false, true, Tag("SOV"));
    EXPECT_EQ(Letters(war.GetAttackers()), (std::vector<std::string>{"GER", "SOV"}));
    EXPECT_TRUE(m_Shell.m_Logged.empty());
    // The faction's leader takes the lead; the player whose country led hears of it.
    war.AddAttacker(false, false, Tag("ITA"));
    EXPECT_EQ(Letters(war.GetAttackers()), (std::vector<std::string>{"ITA", "GER", "SOV"}));
    ASSERT_EQ(m_Shell.LoggedTypes(), (std::vector<std::string>{"ALLYTAKEOVER"}));
    EXPECT_EQ(m_Shell.m_Logged[0]->GetCountry(), Tag("ITA"));
    EXPECT_EQ(m_Shell.m_Logged[0]->GetSecondCountry(), Tag("GER"));

    // Defenders: take-over leads only when the leader is gone or a puppet.
    war.AddDefender(false, true, Tag("ENG"));
    EXPECT_EQ(Letters(war.GetDefenders()), (std::vector<std::string>{"FRA", "ENG"}));
}

// A faction leader that joined behind others, or led its faction only later,
// reads back in its saved place, and nobody hears of a take-over.
TEST_F(WarTest, ASavedSideKeepsItsOrderBehindAFactionLeader)
{
    State().SetLocalTag(Tag("GER"));
    CWar& war = NewWar();
    war.AddDefender(false, false, Tag("FRA"));
    war.AddAttacker(false, false, Tag("GER"));
    war.AddAttacker(false, false, Tag("SOV"));
    war.AddAttacker(false, false, Tag("ITA"));
    Country("ITA").JoinFaction(&Faction("axis"), false, false);
    m_Shell.m_Logged.clear();
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string first = Write(war, mode);
        CWar read;
        Read(read, first, mode);
        EXPECT_EQ(Letters(read.GetAttackers()), (std::vector<std::string>{"GER", "SOV", "ITA"})) << mode;
        EXPECT_EQ(Write(read, mode), first) << mode;
        EXPECT_EQ(Status("FRA", "ITA").GetWar(), &read) << mode;
    }
    EXPECT_TRUE(m_Shell.m_Logged.empty());
}

TEST_F(WarTest, WarGoals)
{
    CWar& war = NewWar();
    war.AddAttacker(false, false, Tag("GER"));
    war.AddDefender(false, false, Tag("FRA"));
    war.AddDefender(false, false, Tag("ENG"));
    SetDiplomacyDefine(EDiplomacyDefine::WARGOAL_ADD_COOLDOWN, 3000);

    // The null type and a type whose condition fails are not stored.
    war.AddWarGoal(CWarGoal(), Tag("GER").GetIndex());
    war.AddWarGoal(CWarGoal("never_ok", Tag("GER"), Tag("FRA")), Tag("GER").GetIndex());
    EXPECT_TRUE(war.GetWarGoals(Tag("GER")).empty());
    EXPECT_EQ(Status("GER", "FRA").GetNextWargoalDate(), DEFAULT_DATE);
    EXPECT_FALSE(Country("GER").CanAddWarGoal(Tag("FRA"), nullptr));
    EXPECT_TRUE(Country("GER").CanAddWarGoal(Tag("FRA"), &war));

    const CWarGoal goal("always_ok", Tag("GER"), Tag("FRA"));
    EXPECT_TRUE(goal.IsValid() && goal.IsValidWithTrigger());
    EXPECT_EQ(goal.GetCBTypeTag(), "always_ok");
    EXPECT_EQ(CWarGoal().GetCBTypeTag(), "");
    war.AddWarGoal(goal, Tag("GER").GetIndex());
    war.AddWarGoal(CWarGoal("conquer", Tag("FRA"), Tag("GER")), Tag("FRA").GetIndex());
    war.AddWarGoal(CWarGoal("always_ok", Tag("ENG"), Tag("GER")), Tag("ENG").GetIndex());
    EXPECT_EQ(war.GetWarGoals(Tag("GER")).size(), 1u);
    EXPECT_EQ(war.GetWarGoals(Tag("FRA")).size(), 1u);
    EXPECT_EQ(Status("GER", "FRA").GetNextWargoalDate(), COrvDate("1936.4.1.0"));
    EXPECT_FALSE(Country("GER").CanAddWarGoal(Tag("FRA"), &war));
    EXPECT_TRUE(war.HasWarGoalAgainst(Tag("GER")));
    std::vector<CWarGoal> defenders;
    war.CollectDefenderWarGoals(defenders);
    EXPECT_EQ(defenders.size(), 2u);

    // Leaving takes the goals of the country and the goals against it.
    war.RemoveAttacker(false, Tag("GER"));
    EXPECT_TRUE(war.GetWarGoals(Tag("GER")).empty());
    EXPECT_FALSE(war.HasWarGoalAgainst(Tag("GER")));
    EXPECT_EQ(war.GetStartDate(), DEFAULT_DATE);
    EXPECT_EQ(war.GetCurrentRunningTimeInMonths(), 0);
}

TEST_F(WarTest, SavedWarsRelinkTheStatuses)
{
    CWar& war = NewWar();
    war.AddAttacker(false, false, Tag("GER"));
    war.AddAttacker(false, false, Tag("ITA"));
    war.AddDefender(false, false, Tag("FRA"));
    war.SetName("German-French War");
    war.SetLimited(true);
    war.SetRevolutionary(true);
    war.SetActionDate(COrvDate("1936.1.1.0"));
    war.SetOriginalAttacker(Tag("GER"));
    war.SetOriginalDefender(Tag("FRA"));
    war.AddWarGoal(CWarGoal("always_ok", Tag("ITA"), Tag("FRA")), Tag("ITA").GetIndex());
    war.AddWarGoal(CWarGoal("always_ok", Tag("GER"), Tag("FRA")), Tag("GER").GetIndex());
    EXPECT_EQ(Write(war, CStream::TYPE_TEXT),
              "name=\"German-French War\"\nlimited=yes\nattacker=\"GER\"\nattacker=\"ITA\"\ndefender=\"FRA\"\n"
              "revolutionary_war=yes\naction=\"1936.1.1.0\"\noriginal_attacker=\"GER\"\noriginal_defender=\"FRA\"\n"
              "war_goal=\n{\ncasus_belli=\"always_ok\"\nactor=\"GER\"\nreceiver=\"FRA\"\n}\n"
              "war_goal=\n{\ncasus_belli=\"always_ok\"\nactor=\"ITA\"\nreceiver=\"FRA\"\n}\n");

    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string first = Write(war, mode);
        CWar read;
        Read(read, first, mode);
        EXPECT_EQ(Write(read, mode), first) << mode;
        EXPECT_EQ(Status("FRA", "ITA").GetWar(), &read) << mode;
        EXPECT_EQ(Status("GER", "FRA").GetWar(), &read) << mode;
    }
    EXPECT_TRUE(ErrorLines().empty());

    CWar broken;
    Read(broken,
         "name = \"Broken\" attacker = GER defender = XYZ defender = FRA peace = yes attacker = FRA\n"
         "war_goal = { casus_belli = always_ok actor = XYZ receiver = FRA }\n"
         "war_goal = { casus_belli = 2 actor = GER receiver = FRA }\n"
         "history = { 1936.1.1 = { add_attacker = GER } }",
         CStream::TYPE_TEXT);
    EXPECT_EQ(Letters(broken.GetDefenders()), (std::vector<std::string>{"FRA"}));
    // On both sides it would be at war with itself.
    EXPECT_EQ(Letters(broken.GetAttackers()), (std::vector<std::string>{"GER"}));
    EXPECT_EQ(Status("FRA", "FRA").GetWar(), nullptr);
    ASSERT_EQ(broken.GetWarGoals(Tag("GER")).size(), 1u);
    EXPECT_EQ(broken.GetWarGoals(Tag("GER"))[0].GetCBTypeTag(), "always_ok");
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0], "Unknown country tag for defender XYZ in war - Broken\n");
    EXPECT_EQ(errors[1], "Unknown statement peace in war -Broken\n");
    EXPECT_EQ(errors[2].rfind("Dropped attacker FRA in war - Broken (", 0), 0u) << errors[2];
    EXPECT_NE(errors[2].find(", line 1): it is on the other side already"), std::string::npos) << errors[2];
    // The statuses point at live wars only.
    broken.RemoveDefender(false, Tag("FRA"));
    war.RemoveDefender(false, Tag("FRA"));
}

// Joins and leaves recorded in the history are dated today, a join of a
// country on the side already records nothing; the war's start and end
// dates and its running time come from the dated entries, and the saved
// war carries them.
TEST_F(WarTest, RecordedHistoryDatesTheWar)
{
    CWar& war = NewWar();
    war.SetName("War");
    war.AddAttacker(true, false, Tag("GER"));
    war.AddDefender(true, false, Tag("FRA"));
    war.AddAttacker(true, false, Tag("GER"));
    AdvanceHours(24 * 100);
    const COrvDate left = State().GetDate();
    war.RemoveDefender(true, Tag("FRA"));
    EXPECT_EQ(war.GetHistory().GetEntryCount(), 3);
    EXPECT_EQ(war.GetStartDate(), COrvDate("1936.1.1.0"));
    EXPECT_EQ(war.GetEndDate(), left);
    EXPECT_EQ(war.GetCurrentRunningTimeInMonths(), 3);
    EXPECT_EQ(Write(war, CStream::TYPE_TEXT),
              "name=\"War\"\nlimited=no\nattacker=\"GER\"\naction=\"1.1.1.0\"\noriginal_attacker=\"---\"\n"
              "original_defender=\"---\"\nhistory=\n{\n1936.1.1.0=\n{\n\tadd_attacker=\"GER\"\n}\n"
              "1936.1.1.0=\n{\n\tadd_defender=\"FRA\"\n}\n" + left.ToString() +
                  "=\n{\n\trem_defender=\"FRA\"\n}\n}\n");
    ExpectObjectRoundTrip(war, [] { return std::make_unique<CWar>(); });

    // A war that was never dated has no start.
    CWar& undated = NewWar();
    undated.GetHistory().Read(*Reader("name = \"Undated\" add_attacker = GER"));
    EXPECT_EQ(undated.GetStartDate(), DEFAULT_DATE);
    EXPECT_EQ(undated.GetEndDate(), DEFAULT_DATE);
    EXPECT_EQ(undated.GetCurrentRunningTimeInMonths(), 0);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(WarTest, WarStatusAndMobilisation)
{
    struct SHumans : CCountryGameState
    {
        bool IsHuman(int index) const override { return index == m_Human; }
        int m_Human = 0;
    } humans;
    humans.m_Human = Tag("ENG").GetIndex();
    SetCountryGameState(&humans);
    const CStaticModifier* mobilisation = CStaticModifierDataBase::GetInstance().FindByName("initial_mobilization");
    const auto count = [mobilisation](const char* letters) {
        int n = 0;
        for (const CTimedModifier* modifier : Country(letters).GetTimedModifiers())
            n += modifier->GetModifier() == mobilisation ? 1 : 0;
        return n;
    };

    CWar& first = NewWar();
    first.AddAttacker(false, false, Tag("GER"));
    first.AddDefender(false, false, Tag("FRA"));
    first.AddDefender(false, false, Tag("ENG"));
    CWar& second = NewWar();
    second.AddAttacker(false, false, Tag("GER"));
    second.AddDefender(false, false, Tag("SOV"));
    // Enemies in database order; a second war adds no second mobilisation.
    EXPECT_EQ(Letters(Country("GER").GetCurrentAtWarWith()), (std::vector<std::string>{"ENG", "SOV", "FRA"}));
    EXPECT_EQ(count("GER"), 1);

    // A human's country keeps its mobilisation at peace until the shell starts
    // a game that is not being loaded.
    first.RemoveDefender(false, Tag("ENG"));
    EXPECT_FALSE(Country("ENG").IsAtWar());
    EXPECT_TRUE(Country("ENG").IsMobilized());
    Country("ENG").UpdateWarStatus(true, true);
    EXPECT_TRUE(Country("ENG").IsMobilized());
    Country("ENG").UpdateWarStatus(true, false);
    EXPECT_FALSE(Country("ENG").IsMobilized());
    EXPECT_EQ(count("ENG"), 0);
    SetCountryGameState(nullptr);
}

// A war ends with the last pair that fights it: once no attacker and
// defender see each other at war through it (a side left it, or their
// statuses went to another war), the day's check moves it to the previous
// wars and the sides still listed leave it in its history; a war still
// fought stays.
TEST_F(WarTest, AWarEndsWithTheLastPairThatFightsIt)
{
    CWar& fought = NewWar();
    fought.AddAttacker(false, false, Tag("SOV"));
    fought.AddDefender(false, false, Tag("ENG"));
    CWar& emptied = NewWar();
    emptied.AddAttacker(false, false, Tag("GER"));
    emptied.AddAttacker(false, false, Tag("ITA"));
    emptied.AddDefender(false, false, Tag("FRA"));
    emptied.RemoveDefender(true, Tag("FRA"));
    // The statuses of both pairs were taken over by a second war.
    CWar& overtaken = NewWar();
    overtaken.AddAttacker(false, false, Tag("SOV"));
    overtaken.AddDefender(false, false, Tag("FRA"));
    CWar& other = NewWar();
    other.AddAttacker(false, false, Tag("SOV"));
    other.AddDefender(false, false, Tag("FRA"));
    ASSERT_EQ(Status("SOV", "FRA").GetWar(), &other);

    State().EndUnfoughtWars();
    std::vector<const CWar*> active;
    for (const CWar* war : State().GetActiveWars())
        active.push_back(war);
    std::vector<const CWar*> previous;
    for (const CWar* war : State().GetPreviousWars())
        previous.push_back(war);
    EXPECT_EQ(active, (std::vector<const CWar*>{&fought, &other}));
    EXPECT_EQ(previous, (std::vector<const CWar*>{&emptied, &overtaken}));
    EXPECT_TRUE(emptied.GetAttackers().empty() && emptied.GetDefenders().empty());
    EXPECT_TRUE(overtaken.GetAttackers().empty() && overtaken.GetDefenders().empty());
    // FRA's leaving, then GER and ITA, dated today.
    EXPECT_EQ(emptied.GetHistory().GetEntryCount(), 3);
    EXPECT_FALSE(Status("GER", "ITA").IsFightingWarTogether());
    // The pairs of the running wars are untouched.
    EXPECT_EQ(Status("ENG", "SOV").GetWar(), &fought);
    EXPECT_EQ(Status("FRA", "SOV").GetWar(), &other);
    EXPECT_TRUE(Country("FRA").IsAtWar() && Country("ENG").IsAtWar());
    other.RemoveDefender(false, Tag("FRA"));
    fought.RemoveDefender(false, Tag("ENG"));
}
