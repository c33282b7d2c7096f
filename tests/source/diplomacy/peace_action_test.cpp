// The peace offer: its terms province by province, who may offer it, the
// peace itself and who hears of it.

#include "diplomacy/peace_action.h"

#include "source/diplomacy/war_action_fixture.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace war_action_test;

// Sets up small wars on hand-made provinces, makes peace and checks who owns the land, who is
// still listed in the war and who was told. StartWar declares between the first country of each
// list and adds the others directly, so the order of the lists decides who leads a side.
// AddProvince then lays out occupied land and its cores, and MakePeace sends the offer and answers
// it in one step. Cases that need the terms or the refusal text build a CPeaceAction themselves
// and read it without sending it. The table cases call Restart before each row, so that no war
// carries over.
class PeaceActionTest : public CWarActionTest
{
protected:
    // A fresh fixture for the next case of a table; the messages of the last
    // one go with their types.
    void Restart()
    {
        m_Shell.m_Logged.clear();
        // The test framework has already run SetUp and will run TearDown once more at the end, so
        // the two calls here must stay a pair in this order.
        TearDown();
        SetUp();
    }
    std::vector<SLocalisationRow> GetTexts() const override
    {
        std::vector<SLocalisationRow> rows = CWarActionTest::GetTexts();
        const std::vector<SLocalisationRow> peace = {
            {"PEACEDESC", "offer peace"},
            {"PEACE_FACTION", "factions"},
            {"PEACE_NOT_LEADER", "not the leader"},
            {"PEACENEWWITHE", "status quo"},
            {"PEACENEWPROVUS", "we ($NATION$) give "},
            {"PEACENEWPROVTHEM", "$NATION$ gives "},
            {"PEACETO", "to $REC$"},
            {"PEACENEWDESC", "$COUNTRY$: $SELF$ | $RESULT$"},
            {"PEACENEWALLY", "all"},
            {"PEACESELF", "alone"},
            {"AND", "and "},
        };
        rows.insert(rows.end(), peace.begin(), peace.end());
        return rows;
    }
    std::string GetCountries() const override
    {
        // HOL takes no part in the wars here; it exists to hold a core that must be passed over.
        return CWarActionTest::GetCountries() + "\nHOL = { color = { 3 3 3 } }";
    }

    CProvince& AddProvince(const char* owner, const char* controller, const std::vector<const char*>& cores = {})
    {
        // The next free id equals the province's position in the state's list. With three
        // provinces present the new one gets id 3 and lands at index 3.
        const int id = static_cast<int>(State().GetProvinces().size());
        // The fixture owns the province and the state's list holds plain pointers. The object
        // lives on the heap, so references returned earlier stay valid when the vector grows.
        m_Provinces.push_back(std::make_unique<CProvince>(id));
        std::vector<CProvince*> byId = State().GetProvinces();
        byId.push_back(m_Provinces.back().get());
        State().SetProvinces(byId);
        CProvince& province = *m_Provinces.back();
        province.ChangeOwner(Tag(owner));
        province.ChangeController(Tag(controller));
        for (const char* core : cores)
            province.AddCore(Tag(core), false);
        return province;
    }
    // The attackers against the defenders; the diplomats of the declaration
    // have arrived.
    static CWar& StartWar(const std::vector<const char*>& attackers, const std::vector<const char*>& defenders)
    {
        EXPECT_TRUE(Declare(attackers.front(), defenders.front()));
        CWar& war = *WarOf(attackers.front(), defenders.front());
        // Starts at 1 because the declaration has already brought in the first country of each
        // list.
        for (std::size_t i = 1; i < attackers.size(); ++i)
            war.AddAttacker(false, false, Tag(attackers[i]));
        for (std::size_t i = 1; i < defenders.size(); ++i)
            war.AddDefender(false, false, Tag(defenders[i]));
        AdvanceHours(CDiplomaticAction::DIPLOMAT_HOURS + 1);
        return war;
    }
    static bool MakePeace(const char* actor, const char* recipient, int answer = CDiplomaticAction::ACCEPT)
    {
        CPeaceAction offer(Tag(actor), Tag(recipient));
        // An offer that does not go out is not answered. The result says that both steps went
        // through, not that peace was made: a DECLINE that is delivered also gives true.
        return Run(offer) && Answer(recipient, answer);
    }
    static std::vector<std::string> Side(const std::vector<CCountryTag>& side) { return Letters(side); }
};

TEST_F(PeaceActionTest, WithNothingToHandOverOccupiedLandGoesBack)
{
    StartWar({"GER"}, {"FRA"});
    CProvince& occupied = AddProvince("FRA", "GER");
    CPeaceAction offer(Tag("GER"), Tag("FRA"));
    // The province has no cores, so nobody on GER's side can claim it and the terms name no land.
    EXPECT_EQ(offer.GetPeaceTermsText(), "status quo");
    EXPECT_EQ(offer.CanDo(), "offer peace");
    ASSERT_TRUE(MakePeace("GER", "FRA"));
    EXPECT_EQ(occupied.GetOwner(), Tag("FRA"));
    EXPECT_EQ(occupied.GetController(), Tag("FRA"));
    EXPECT_FALSE(Status("GER", "FRA").HasWar());
    EXPECT_FALSE(Status("FRA", "GER").HasWar());
}

// Occupied land passes to the occupier's side when a country of that side
// holds a core on it: to the party when the party holds it, else to the
// first core holder of the side. The owner's own cores never count.
TEST_F(PeaceActionTest, CoreHoldersOfTheOtherSideTakeOccupiedLand)
{
    StartWar({"GER", "ITA"}, {"FRA"});
    // GER has no core here, but it controls the land and its ally ITA has one. That is enough for
    // the side, and the party GER receives the province.
    CProvince& heldByGerman = AddProvince("FRA", "GER", {"FRA", "ITA"});
    // Held by ITA, which is not the party, so the cores decide. HOL is outside the war and is
    // skipped, which leaves GER. GER is ahead of ITA both in this core list and among the
    // attackers, so the case does not tell those two orders apart.
    CProvince& heldByItalian = AddProvince("FRA", "ITA", {"HOL", "GER", "ITA"});
    CProvince& ownCoreOnly = AddProvince("FRA", "GER", {"FRA"});
    // The rule works in the other direction too: FRA occupies land of ITA and has a core on it, so
    // the attackers lose it.
    CProvince& italianLost = AddProvince("ITA", "FRA", {"FRA"});
    CPeaceAction offer(Tag("GER"), Tag("FRA"));
    EXPECT_EQ(offer.GetPeaceTermsText(),
              "we (ITA) give " + italianLost.GetName() + "\xA7W to FRA\n" + "FRA gives " + heldByGerman.GetName() +
                  " and " + heldByItalian.GetName() + "\xA7W to GER\n")
        << "the attackers' losses first, then the defenders' by receiver";
    ASSERT_TRUE(MakePeace("GER", "FRA"));
    EXPECT_EQ(heldByGerman.GetOwner(), Tag("GER"));
    EXPECT_EQ(heldByItalian.GetOwner(), Tag("GER")) << "the first core holder of the side";
    EXPECT_EQ(ownCoreOnly.GetOwner(), Tag("FRA"));
    EXPECT_EQ(ownCoreOnly.GetController(), Tag("FRA"));
    EXPECT_EQ(italianLost.GetOwner(), Tag("FRA"));
}

TEST_F(PeaceActionTest, WhoLeavesTheWar)
{
    struct SCase
    {
        std::vector<const char*> m_Attackers;
        std::vector<const char*> m_Defenders;
        std::vector<std::string> m_AttackersLeft;
        std::vector<std::string> m_DefendersLeft;
    };
    // Two against two empties both lists. Where one side has a single country, that country leaves
    // and the larger side stays listed.
    const SCase cases[] = {
        {{"GER", "ITA"}, {"FRA", "ENG"}, {}, {}},
        {{"GER"}, {"FRA", "ENG"}, {}, {"FRA", "ENG"}},
        {{"GER", "ITA"}, {"FRA"}, {"GER", "ITA"}, {}},
    };
    for (const SCase& test : cases)
    {
        Restart();
        CWar& war = StartWar(test.m_Attackers, test.m_Defenders);
        ASSERT_TRUE(MakePeace("GER", "FRA"));
        // The war object is still readable after the peace, which is how the remaining lists can
        // be checked.
        EXPECT_EQ(Side(war.GetAttackers()), test.m_AttackersLeft);
        EXPECT_EQ(Side(war.GetDefenders()), test.m_DefendersLeft);
    }
}

TEST_F(PeaceActionTest, WhoMayOffer)
{
    StartWar({"GER", "ITA"}, {"FRA"});
    CPeaceAction fromSecond(Tag("ITA"), Tag("FRA"));
    EXPECT_FALSE(fromSecond.IsSelectable()) << "not the first attacker, no faction";
    EXPECT_EQ(fromSecond.CanDo(), "not the leader");
    EXPECT_TRUE(CPeaceAction(Tag("GER"), Tag("FRA")).IsSelectable());

    // The same offer was open two lines earlier. Leading the side no longer helps GER once both
    // parties belong to factions.
    Join("GER", "axis");
    Join("FRA", "allies");
    CPeaceAction factions(Tag("GER"), Tag("FRA"));
    EXPECT_FALSE(factions.IsSelectable());
    EXPECT_EQ(factions.CanDo(), "factions");
}

TEST_F(PeaceActionTest, TheDescriptionSaysWhetherTheWholeSideMakesPeace)
{
    StartWar({"GER", "ITA"}, {"FRA"});
    // GER is the first attacker and speaks for its side; ITA, the second, can settle for itself
    // alone. No land is occupied, so both texts end in "status quo".
    EXPECT_EQ(CPeaceAction(Tag("FRA"), Tag("GER")).GetDescription(), "GER: all | status quo");
    EXPECT_EQ(CPeaceAction(Tag("FRA"), Tag("ITA")).GetDescription(), "ITA: alone | status quo");
    CPeaceAction withdrawn(Tag("FRA"), Tag("GER"));
    withdrawn.SetValue(false);
    EXPECT_EQ(withdrawn.GetDescription(), "");
}

// The actor's player and players still among the attackers hear of it,
// the defenders' do not; the attackers and the defenders that left have
// their war status settled.
TEST_F(PeaceActionTest, WhoHearsOfThePeace)
{
    struct SCase
    {
        const char* m_Local;
        bool m_Hears;
    };
    for (const SCase test : {SCase{"GER", true}, SCase{"ITA", true}, SCase{"FRA", false}, SCase{"ENG", false}})
    {
        Restart();
        StartWar({"GER", "ITA"}, {"FRA"});
        State().SetLocalTag(Tag(test.m_Local));
        // Cleared after the war has started, so messages of the declaration are not in the log.
        m_Shell.m_Logged.clear();
        // The flags are lowered first because the start of the war may have raised them;
        // afterwards a raised flag comes from the peace.
        for (const char* tag : {"GER", "ITA", "FRA"})
            Country(tag).SetWarStatusChanged(false);
        ASSERT_TRUE(MakePeace("GER", "FRA"));
        const std::vector<std::string> logged = Logged();
        // Counts one message type instead of comparing the whole log, so other messages of the
        // peace do not matter.
        EXPECT_EQ(std::count(logged.begin(), logged.end(), "PEACEACCEPT"), test.m_Hears ? 1 : 0) << test.m_Local;
        EXPECT_TRUE(Country("GER").HasWarStatusChanged());
        EXPECT_TRUE(Country("ITA").HasWarStatusChanged());
        EXPECT_TRUE(Country("FRA").HasWarStatusChanged()) << "the defender that left is settled too";
    }
}

TEST_F(PeaceActionTest, ARefusalAndALateAcceptance)
{
    StartWar({"GER"}, {"FRA"});
    State().SetLocalTag(Tag("GER"));
    m_Shell.m_Logged.clear();
    ASSERT_TRUE(MakePeace("GER", "FRA", CDiplomaticAction::DECLINE));
    EXPECT_EQ(Logged(), (std::vector<std::string>{"PEACEDECLINE"}));
    EXPECT_TRUE(Status("GER", "FRA").HasWar());

    // The first offer's diplomat has to arrive before the pair can exchange another.
    AdvanceHours(CDiplomaticAction::DIPLOMAT_HOURS + 1);
    CPeaceAction offer(Tag("GER"), Tag("FRA"));
    ASSERT_TRUE(Run(offer));
    // GER is the lone attacker, so its removal ends the war while the offer still waits for an
    // answer. The acceptance must then fail and log nothing.
    WarOf("GER", "FRA")->RemoveAttacker(false, Tag("GER"));
    m_Shell.m_Logged.clear();
    EXPECT_FALSE(Answer("FRA", CDiplomaticAction::ACCEPT)) << "the war has ended";
    EXPECT_TRUE(Logged().empty());
}

} // namespace
