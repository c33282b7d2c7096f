// The daily upkeep of the statuses and the use and loss of casus belli.

#include "diplomacy/casus_belli_use.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/relation.h"
#include "diplomacy_fixture.h"

namespace
{
using namespace diplomacy_test;
using UpkeepTest = CDiplomacyTest;
} // namespace

// The country whose upkeep runs first ends the alliance, and the message depends on who that is as
// seen by the local player: it ended its own, the partner ended it, or two others parted.
TEST_F(UpkeepTest, AllianceOfOneFactionEndsWithAMessageForEveryPlayer)
{
    // With GER as the local player the location is its partner ITA in both cases. For SOV, which
    // has no part in the alliance, it is GER, the country that ended it.
    const struct { const char* local; const char* updated; const char* type; const char* location; } cases[] = {
        {"GER", "GER", "MILALLWEBAN", "ITA"},
        {"GER", "ITA", "MILALLBAN", "ITA"},
        {"SOV", "GER", "MILALLBANOTHER", "GER"},
    };
    for (const auto& c : cases)
    {
        // All cases share one fixture, so the relations and the shell's log have to be emptied
        // each time. A leftover message would break the comparison with exactly one logged type.
        ResetGame();
        m_Shell.m_Logged.clear();
        State().SetLocalTag(Tag(c.local));
        Country("GER").SetActingCapital(Tag("GER").GetIndex());
        Country("ITA").SetActingCapital(Tag("ITA").GetIndex());
        Add<CAlliance>("GER", "ITA");
        // The control: upkeep on both sides leaves the alliance alone while neither country is in
        // a faction, so its end below comes from the shared faction.
        Country("ITA").UpdateDiplomaticRelations();
        Country("GER").UpdateDiplomaticRelations();
        EXPECT_TRUE(Status("GER", "ITA").HasAlliance()) << c.type;
        Country("GER").JoinFaction(&Faction("axis"), false, false);
        Country("ITA").JoinFaction(&Faction("axis"), false, false);
        // The comparison goes through std::string because both sides are character pointers, and
        // comparing those directly would compare addresses.
        const char* other = std::string(c.updated) == "GER" ? "ITA" : "GER";
        Country(c.updated).UpdateDiplomaticRelations();
        // The second country's upkeep finds the alliance gone and must not report it again. The
        // log is expected to hold one message after both updates.
        Country(other).UpdateDiplomaticRelations();
        EXPECT_FALSE(Status("ITA", "GER").HasAlliance()) << c.type;
        EXPECT_EQ(RelationCount(), 0) << c.type;
        ASSERT_EQ(m_Shell.LoggedTypes(), std::vector<std::string>{c.type});
        CMessage& message = *m_Shell.m_Logged[0];
        ASSERT_NE(message.GetProvince(), nullptr) << c.type;
        EXPECT_EQ(message.GetProvince()->GetProvinceID(), Tag(c.location).GetIndex()) << c.type;
        EXPECT_EQ(message.GetCountry(), Tag(c.updated)) << c.type;
        EXPECT_EQ(message.GetSecondCountry(), Tag(other)) << c.type;
        EXPECT_EQ(message.GetTextValue("RECIPIENT"), Tag(other).GetName()) << c.type;
        // Activated from the log, it centres the map on its location.
        m_Shell.m_Calls.clear();
        EXPECT_TRUE(message.Activate()) << c.type;
        EXPECT_EQ(m_Shell.m_Calls, std::vector<std::string>{"centre " + std::to_string(Tag(c.location).GetIndex())});
    }
}

TEST_F(UpkeepTest, GuaranteesEndFromTheGuaranteedSideAndCasusBelliLapseSilently)
{
    // GER is the player and the game is running, the conditions under which losing a casus belli
    // by other means sends WELOSECB. The empty log at the end is therefore due to the lapse being
    // silent.
    State().SetLocalTag(Tag("GER"));
    State().SetGameRunning(true);
    Add<CGuarantee>("ENG", "FRA");
    auto* casusBelli = new CCasusBelli(1);
    casusBelli->SetEndDate(COrvDate("1936.2.1.0"));
    Add<CCasusBelli>("GER", "FRA", casusBelli);
    AdvanceHours(CRelation::GUARANTEE_HOURS + 1);

    // ENG gave the guarantee, and its upkeep leaves the expired relation standing. Only the later
    // update of FRA, the guaranteed side, ends it, so the count goes 2, 1, 0 over the three
    // updates.
    Country("ENG").UpdateDiplomaticRelations();
    EXPECT_TRUE(Status("FRA", "ENG").IsGuaranteed());
    Country("GER").UpdateDiplomaticRelations();
    EXPECT_TRUE(Status("GER", "FRA").GetCasusBelli().IsEmpty());
    EXPECT_EQ(RelationCount(), 1);
    Country("FRA").UpdateDiplomaticRelations();
    EXPECT_FALSE(Status("ENG", "FRA").IsGuaranting());
    EXPECT_EQ(RelationCount(), 0);
    EXPECT_TRUE(m_Shell.m_Logged.empty());
}

TEST_F(UpkeepTest, LosingACasusBelliTellsOnlyTheHoldingPlayer)
{
    State().SetLocalTag(Tag("GER"));
    CDiplomacy& diplomacy = State().GetDiplomacy();
    // Ended while no game runs, of the null type, and spent: no message.
    diplomacy.EndRelation(Add<CCasusBelli>("GER", "FRA", new CCasusBelli(1)));
    State().SetGameRunning(true);
    diplomacy.EndRelation(Add<CCasusBelli>("GER", "FRA", new CCasusBelli(0)));
    CCasusBelli* spent = Add<CCasusBelli>("GER", "FRA", new CCasusBelli(1));
    // Spending takes separate steps: LoseCasusBelli with false handles the loss without a message,
    // RemoveRelation takes the relation out of the diplomacy, and the caller then deletes it.
    // EndRelation needs no such delete from its caller.
    LoseCasusBelli(*spent, Status("GER", "FRA"), false);
    diplomacy.RemoveRelation(spent);
    delete spent;
    diplomacy.EndRelation(Add<CCasusBelli>("SOV", "FRA", new CCasusBelli(1)));
    EXPECT_TRUE(m_Shell.m_Logged.empty());

    Country("FRA").SetCapital(Tag("FRA").GetIndex());
    // The same call as the first one in this test, which stayed silent because no game was
    // running. Now GER holds a casus belli of a real type and is the local player, so one message
    // follows, located at FRA's capital.
    diplomacy.EndRelation(Add<CCasusBelli>("GER", "FRA", new CCasusBelli(1)));
    ASSERT_EQ(m_Shell.LoggedTypes(), std::vector<std::string>{"WELOSECB"});
    EXPECT_EQ(m_Shell.m_Logged[0]->GetTextValue("ENEMY"), Tag("FRA").GetName());
    EXPECT_EQ(m_Shell.m_Logged[0]->GetProvince()->GetProvinceID(), Tag("FRA").GetIndex());
    EXPECT_TRUE(Status("GER", "FRA").GetCasusBelli().IsEmpty());
    EXPECT_EQ(RelationCount(), 0);
}

TEST_F(UpkeepTest, UsableCasusBelli)
{
    // A reference to the live status, not a snapshot: casus belli added further down show up
    // through it without asking again.
    const CDiplomacyStatus& status = Status("GER", "FRA");
    // conquer (1) needs a held casus belli; always_ok (2) does not; never_ok (3)
    // has "always" but its condition fails.
    EXPECT_FALSE(CanUseCasusBelli(1, status, Tag("GER"), Tag("FRA")));
    EXPECT_TRUE(CanUseCasusBelli(2, status, Tag("GER"), Tag("FRA")));
    EXPECT_FALSE(CanUseCasusBelli(3, status, Tag("GER"), Tag("FRA")));
    EXPECT_TRUE(IsAlwaysCasusBelliType(2));
    EXPECT_FALSE(IsAlwaysCasusBelliType(1));
    EXPECT_FALSE(IsAlwaysCasusBelliType(-1));
    EXPECT_TRUE(CanUseAnyCasusBelli(status, Tag("GER"), Tag("FRA")));

    // The first argument is the target and the second the holder, so this one ends up in GER's
    // status towards FRA. A country gets none against itself, which leaves the count at 1.
    AddCasusBelliFor(Tag("FRA"), Tag("GER"));
    AddCasusBelliFor(Tag("GER"), Tag("GER"));
    EXPECT_EQ(RelationCount(), 1);
    ASSERT_EQ(status.GetCasusBelli().GetSize(), 1);
    EXPECT_EQ(status.GetCasusBelli().GetHead()->GetValue()->GetStartDate(), State().GetDate());

    // The null type is never considered, even when held.
    CCasusBelliTypeDataBase::GetInstance().Load(Reader("conquer = { is_valid = { } }"));
    EXPECT_FALSE(CanUseCasusBelli(1, status, Tag("GER"), Tag("FRA")));
    EXPECT_FALSE(CanUseAnyCasusBelli(status, Tag("GER"), Tag("FRA")));
    EXPECT_FALSE(Status("GER", "FRA").HasHostileAgreement(Tag("GER"), Tag("FRA")));
    Add<CCasusBelli>("GER", "FRA", new CCasusBelli(1));
    EXPECT_TRUE(CanUseAnyCasusBelli(status, Tag("GER"), Tag("FRA")));
    EXPECT_TRUE(Status("GER", "FRA").HasHostileAgreement(Tag("GER"), Tag("FRA")));
}
