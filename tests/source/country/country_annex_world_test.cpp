// Units when their ground is taken away, on a generated world: relocation of
// cut-off units, the return of lent units, the units of an annexed country
// and of a country going into exile, and a game saved after both.

#include "country/country.h"

#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "messagehandler/message.h"
#include "messagehandler/message_type.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "source/messagehandler/recording_shell.h"
#include "tools/worldgen/loaded_world_fixture.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Fixture for unit transfers on a loaded world. SetUp strips the land provinces of owner and
// controller, so a test builds its map with HandOut, raises troops with Division and sets up
// hostilities with StartWar. It then calls one of the CCountry routines and compares who holds a
// unit, where it stands and which messages the recording shell logged.
class CountryAnnexWorldTest : public LoadedWorldTest
{
protected:
    void BeforeLoad() override { CIdRegistry::GetInstance().SetMachineId(0, 1); }
    void SetUp() override
    {
        LoadedWorldTest::SetUp();
        // A failed ASSERT leaves only the function it stands in, so a failure in the base SetUp
        // would return here normally. Without this check the loops below would run on a world that
        // did not load.
        if (HasFatalFailure())
            return;
        // Slots can be null, and the invalid and rebel tags are left out, so the tests can use
        // m_Real[0] to m_Real[2] without checking them again.
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->GetTag().IsValid() && !country->GetTag().IsRebel())
                m_Real.push_back(country);
        ASSERT_GE(m_Real.size(), 3u);
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetProvinceID() > 0 && province->GetTemplate() != nullptr &&
                province->GetTemplate()->IsLand())
                m_Land.push_back(province);
        // The tests index this list directly, up to m_Land[6], so a world with too little land
        // must stop here and not read past the end.
        ASSERT_GE(m_Land.size(), 8u);
        // The land is handed out by each test.
        for (CProvince* province : m_Land)
        {
            province->ChangeOwner(CCountryTag());
            province->ChangeController(CCountryTag());
        }
        // The loop has no break. The null test on m_Type is what keeps the first land type and not
        // the last.
        for (CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
            if (type->IsLand() && m_Type == nullptr)
                m_Type = type;
        ASSERT_NE(m_Type, nullptr);
        // From here on the game reports to m_Shell, which belongs to the fixture. TearDown has to
        // detach it before the fixture is destroyed, or the state would keep a pointer to a dead
        // object.
        State().SetInGameIdler(&m_Shell);
        State().SetDate(COrvDate("1936.6.1"));
        // Seed, count and RestoreRandom go together and put the generator at a known point. The
        // partner test repeats these three calls to rewind it to the same place.
        SetRandomSeed(4242);
        SetRandomCount(0);
        RestoreRandom();
    }
    void TearDown() override
    {
        // Peek can return null, for instance when loading failed, so the state is tested before
        // the shell is detached. This comes before the base TearDown, which works on the same
        // world.
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->SetInGameIdler(nullptr);
        LoadedWorldTest::TearDown();
    }
    static CCurrentGameState& State() { return CCurrentGameState::Get(); }

    // Every country keeps only the listed land: the first is its capital.
    void HandOut(CCountry& country, const std::vector<CProvince*>& provinces)
    {
        for (CProvince* province : provinces)
        {
            // Owner and controller are separate values. Later steps occupy a province by changing
            // the controller alone, so both have to start out equal.
            province->ChangeOwner(country.GetTag());
            province->ChangeController(country.GetTag());
        }
        // The list must not be empty, because front() is read here. Capital and acting capital
        // both become the first province, and the acting capital is where relocated units are
        // expected.
        country.SetCapital(provinces.front()->GetProvinceID());
        country.SetActingCapital(provinces.front()->GetProvinceID());
    }
    // Builds a division of one regiment of m_Type. Unit and regiment take their ids from the same
    // counter, and the country owns the result. The returned reference is good only as long as the
    // unit exists, so tests that expect its removal copy the id first.
    CUnit& Division(CCountry& country, CProvince& where)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
        unit->SetOwner(country.GetTag());
        unit->RegisterId(CUnit::TakeNewId());
        std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(TOKEN_regiment);
        subUnit->SetDefinition(*m_Type);
        // The regiment starts at full strength, which gives the relocation test a known figure to
        // take a tenth of.
        subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
        subUnit->RegisterId(CUnit::TakeNewId());
        subUnit->SetName("regiment " + std::to_string(subUnit->GetId().GetId()));
        unit->AddSubUnit(std::move(subUnit));
        unit->RecalculateStats(true);
        unit->SetName(country.GetTag().ToString() + " " + std::to_string(unit->GetId().GetId()));
        unit->SetLocation(&where);
        return country.GetUnits().Add(std::move(unit));
    }
    // Registers the war with the state first, then adds both sides. Countries named in the same
    // list fight on the same side, which is how the tests make an ally or a partner.
    CWar& StartWar(const std::vector<CCountry*>& attackers, const std::vector<CCountry*>& defenders)
    {
        CWar* war = new CWar;
        State().AddActiveWar(war);
        for (CCountry* country : attackers)
            war->AddAttacker(false, false, country->GetTag());
        for (CCountry* country : defenders)
            war->AddDefender(false, false, country->GetTag());
        // The refresh runs over all countries and not just the belligerents. It follows the last
        // AddDefender call so that the lists are built from the complete war.
        for (CCountry* country : State().GetCountries())
            if (country != nullptr)
                country->UpdateRelationsAndLists();
        return *war;
    }
    // A faction no country has joined; null when there is none.
    static CFaction* EmptyFaction()
    {
        CFaction* faction = nullptr;
        // There is no break, so when several factions are empty the last one in the database's
        // order is returned.
        for (CIdeologyGroup* group : CIdeologyDataBase::GetInstance().GetGroups())
            if (group->IsValid() && group->HasFaction() && group->GetFaction().GetNumberOfMembers() == 0)
                faction = &group->GetFaction();
        return faction;
    }
    // Two countries of the world's history neither at war nor under truce,
    // and the third; false when the world has no such pair.
    bool FindPeacefulPair(CCountry*& exile, CCountry*& holder, CCountry*& third) const
    {
        // Tries ordered pairs and stops at the first that fits. The third country is the last one
        // that is neither of the two; SetUp has made sure of at least three, so it is set whenever
        // the result is true.
        for (CCountry* a : m_Real)
            for (CCountry* b : m_Real)
            {
                const CDiplomacyStatus* status = a->GetRelation(b->GetTag().GetIndex());
                // The order of the tests matters: status may be null, and HasTruce is reached only
                // after that has been ruled out.
                if (a == b || a->IsEnemy(b->GetTag()) || status == nullptr || status->HasTruce(State().GetDate()))
                    continue;
                exile = a;
                holder = b;
                for (CCountry* c : m_Real)
                    if (c != a && c != b)
                        third = c;
                return true;
            }
        return false;
    }
    static bool Holds(const CCountry& country, const CUnit& unit) { return country.GetUnits().Contains(unit); }
    // The units the province lists as standing in it.
    static std::vector<CUnit*> Standing(const CProvince& province)
    {
        std::vector<CUnit*> standing;
        // A node can be marked as removed while it is still linked in the list, so such nodes are
        // passed over. Otherwise units that have left would still be counted as standing here.
        for (auto node = province.GetUnits().GetHead(); node != nullptr; node = node->GetNext())
            if (!node->IsRemoved())
                standing.push_back(node->GetValue());
        return standing;
    }

    std::vector<CCountry*> m_Real;
    std::vector<CProvince*> m_Land;
    const CSubUnitDefinition* m_Type = nullptr;
    CRecordingShell m_Shell;
};

// A unit cut off on enemy ground falls back to the acting capital at a tenth
// of its strength; one already standing there has nowhere to go and leaves.
TEST_P(CountryAnnexWorldTest, RelocationOfACutOffUnit)
{
    CCountry& a = *m_Real[0];
    CCountry& b = *m_Real[1];
    HandOut(a, {m_Land[0]});
    HandOut(b, {m_Land[4]});
    StartWar({&a}, {&b});
    // The player is the owner of the unit, so the loss is reported to the recorder. The loan test
    // below shows that a country not involved gets no message.
    State().SetLocalTag(a.GetTag());
    CUnit& cut = Division(a, *m_Land[4]);
    const CFixedPoint full = cut.GetSubUnits().front()->GetStrength();

    CCountry::RelocateUnit(a, cut);
    EXPECT_EQ(cut.GetLocation(), m_Land[0]) << "the enemy's port is no refuge";
    // The comparison is on raw integers, so the tenth is cut and not rounded: a raw 30000 becomes
    // 3000, and 30005 does too.
    EXPECT_EQ(cut.GetSubUnits().front()->GetStrength().GetRaw(), full.GetRaw() / 10);
    ASSERT_EQ(m_Shell.LoggedTypes(), (std::vector<std::string>{"SHATTERED"}));
    bool namesHome = false;
    for (const auto& [key, value] : m_Shell.m_Logged.front()->GetTextValues())
        namesHome = namesHome || (key == "NEWHOME" && value == m_Land[0]->GetName());
    EXPECT_TRUE(namesHome);

    // The id is copied while the unit still exists. After the tick the reference can no longer be
    // used, and a lookup by id is the way to see that the unit is gone.
    const CID id = cut.GetId();
    CCountry::RelocateUnit(a, cut);
    EXPECT_EQ(cut.GetLocation(), m_Land[0]) << "queued, not moved";
    // The second relocation only queued the removal, which is why the location could still be read
    // above. The hourly tick carries it out.
    State().HourlyTick(State().GetChecksums());
    EXPECT_EQ(CIdRegistry::GetInstance().FindById(id), nullptr) << "removed at the end of the hour";
}

TEST_P(CountryAnnexWorldTest, ALentUnitReturnsToItsOwner)
{
    CCountry& owner = *m_Real[0];
    CCountry& borrower = *m_Real[1];
    CCountry& third = *m_Real[2];
    HandOut(owner, {m_Land[0]});
    HandOut(borrower, {m_Land[4]});
    CUnit& lent = Division(owner, *m_Land[4]);
    // ReleaseUnit gives up ownership and AddUnit passes it to the borrower, so the unit is the
    // same object throughout and the reference stays usable. The date lies after the fixture's
    // 1936.6.1, so the loan has not run out.
    const auto lend = [&] {
        borrower.AddUnit(owner.ReleaseUnit(lent));
        lent.SetExpeditionary(owner.GetTag(), COrvDate("1937.1.1"));
    };
    lend();
    ASSERT_EQ(borrower.GetExpeditionaryUnits(), std::vector<CUnit*>{&lent});

    State().SetLocalTag(third.GetTag());
    CCountry::ReturnExpeditionaryForces(owner, lent);
    EXPECT_TRUE(Holds(owner, lent));
    EXPECT_FALSE(Holds(borrower, lent));
    EXPECT_TRUE(borrower.GetExpeditionaryUnits().empty());
    EXPECT_FALSE(lent.GetExpeditionaryOwner().IsValid());
    // Returning a unit changes who holds it and not where it stands: it is still in the borrower's
    // province.
    EXPECT_EQ(lent.GetLocation(), m_Land[4]);
    EXPECT_TRUE(m_Shell.LoggedTypes().empty()) << "a third country's player hears nothing";

    // Lending again works only because the first return put the unit back in the owner's list,
    // from which ReleaseUnit takes it.
    lend();
    State().SetLocalTag(owner.GetTag());
    CCountry::ReturnExpeditionaryForces(owner, lent);
    // The whole log is compared, which also relies on the first return having logged nothing.
    EXPECT_EQ(m_Shell.LoggedTypes(), (std::vector<std::string>{"EXPRETURNEDWE"}));
}

// Without the partner flag no unit of the annexed country survives, those
// it lent out included; units lent to it go back to their owners.
TEST_P(CountryAnnexWorldTest, AnAnnexedCountryLosesItsUnits)
{
    CCountry& annexer = *m_Real[0];
    CCountry& victim = *m_Real[1];
    CCountry& lender = *m_Real[2];
    HandOut(annexer, {m_Land[0]});
    HandOut(victim, {m_Land[4], m_Land[5]});
    HandOut(lender, {m_Land[6]});
    Division(victim, *m_Land[4]);
    Division(victim, *m_Land[5]);
    // The helper shares m_Land[4] with one of the victim's own divisions, so the check on that
    // province shows that one leaves while the other remains.
    CUnit& helper = Division(lender, *m_Land[4]);
    victim.AddUnit(lender.ReleaseUnit(helper));
    helper.SetExpeditionary(lender.GetTag(), COrvDate("1937.1.1"));
    // A division the victim lent to the lender comes home and goes with the rest.
    CUnit& away = Division(victim, *m_Land[6]);
    lender.AddUnit(victim.ReleaseUnit(away));
    away.SetExpeditionary(victim.GetTag(), COrvDate("1937.1.1"));

    // Taken after the setup, so that only draws made by Annex itself would change the count.
    const std::uint64_t draws = GetRandomCount();
    CCountry::Annex(annexer, false, victim.GetTag());
    EXPECT_EQ(victim.GetUnits().GetCount(), 0);
    // No unit goes to the null country, which no save holds, and with
    // nobody to take them no draw is made for them.
    EXPECT_EQ(State().GetCountry(0)->GetUnits().GetCount(), 0);
    EXPECT_EQ(GetRandomCount(), draws);
    // The province's list and the country's list are separate records of a unit. The checks here
    // and below read both, since a unit dropped from one alone would leave them in disagreement.
    EXPECT_EQ(Standing(*m_Land[4]), std::vector<CUnit*>{&helper});
    EXPECT_TRUE(Standing(*m_Land[5]).empty());
    EXPECT_TRUE(Holds(lender, helper));
    EXPECT_FALSE(helper.GetExpeditionaryOwner().IsValid());
    EXPECT_FALSE(lender.GetUnits().Contains(away));
    EXPECT_TRUE(lender.GetExpeditionaryUnits().empty());
    EXPECT_TRUE(victim.GetExpeditionaryUnits().empty());
    EXPECT_EQ(m_Land[4]->GetOwner(), annexer.GetTag());
    EXPECT_EQ(m_Land[5]->GetController(), annexer.GetTag());
}

// With the flag, a unit on ground a partner holds goes to that partner on an
// even draw of the game's generator, and leaves the game on an odd one.
TEST_P(CountryAnnexWorldTest, PartnersTakeUnitsOnAnEvenDraw)
{
    CCountry& annexer = *m_Real[0];
    CCountry& victim = *m_Real[1];
    CCountry& partner = *m_Real[2];
    HandOut(annexer, {m_Land[0]});
    HandOut(victim, {m_Land[4]});
    HandOut(partner, {m_Land[6]});
    StartWar({&annexer}, {&victim, &partner});
    // Eight units make it likely that both outcomes occur. The two ASSERTs on taken make sure of
    // it, as a run with one outcome would prove nothing.
    constexpr int COUNT = 8;
    std::vector<CUnit*> units;
    for (int i = 0; i < COUNT; ++i)
        units.push_back(&Division(victim, *m_Land[6]));

    std::vector<bool> even;
    // Reads ahead the numbers Annex is going to draw, one for a unit. The generator is then
    // rewound to count 0, so the forecast fits only if nothing since SetUp has drawn a number.
    for (int i = 0; i < COUNT; ++i)
        even.push_back(GetRandom() % 2 == 0);
    SetRandomSeed(4242);
    SetRandomCount(0);
    RestoreRandom();
    CCountry::Annex(annexer, true, victim.GetTag());
    ASSERT_EQ(victim.GetUnits().GetCount(), 0);
    int taken = 0;
    for (int i = 0; i < COUNT; ++i)
        taken += even[static_cast<std::size_t>(i)] ? 1 : 0;
    ASSERT_GT(taken, 0);
    ASSERT_LT(taken, COUNT);
    // Compares the number taken and not which units they were. With three even draws among the
    // eight, the partner would have to hold three.
    EXPECT_EQ(partner.GetUnits().GetCount(), taken);
    for (const std::unique_ptr<CUnit>& unit : partner.GetUnits().GetUnits())
        EXPECT_EQ(unit->GetOwner(), partner.GetTag());
}

// Going into exile: a unit an ally's ground holds stays, one on enemy ground
// is lost unless an ally lent it, in which case it goes home to the ally.
TEST_P(CountryAnnexWorldTest, UnitsOfACountryGoingIntoExile)
{
    CCountry& exile = *m_Real[0];
    CCountry& ally = *m_Real[1];
    CCountry& enemy = *m_Real[2];
    HandOut(exile, {m_Land[0]});
    HandOut(ally, {m_Land[4]});
    HandOut(enemy, {m_Land[6]});
    CDiplomacyStatus* status = exile.GetRelation(ally.GetTag().GetIndex());
    ASSERT_NE(status, nullptr);
    StartWar({&exile, &ally}, {&enemy});
    CUnit& safe = Division(exile, *m_Land[4]);
    CUnit& lost = Division(exile, *m_Land[6]);
    CUnit& lent = Division(ally, *m_Land[6]);
    exile.AddUnit(ally.ReleaseUnit(lent));
    lent.SetExpeditionary(ally.GetTag(), COrvDate("1937.1.1"));
    const CID lostId = lost.GetId();

    exile.SetGovernmentInExile(true);
    EXPECT_TRUE(Holds(exile, safe));
    EXPECT_EQ(safe.GetLocation(), m_Land[4]);
    // The unit is gone as soon as the call returns, with no hourly tick, unlike the queued removal
    // in the relocation test.
    EXPECT_EQ(CIdRegistry::GetInstance().FindById(lostId), nullptr);
    EXPECT_TRUE(Holds(ally, lent));
    EXPECT_FALSE(lent.GetExpeditionaryOwner().IsValid());
    // Here the lent unit moves as well as changing hands, because it stood on enemy ground. In the
    // loan test, where there was no war, it stayed in place.
    EXPECT_EQ(lent.GetLocation(), m_Land[4]) << "sent home to its lender's acting capital";
}

// The exile returns as the vassal of the holder of its capital once the
// holder holds half of what it owns: 2 of 4 provinces, not 1 of 4.
TEST_P(CountryAnnexWorldTest, AnExileReturnsAsTheHoldersVassal)
{
    CCountry* exilePointer = nullptr;
    CCountry* holderPointer = nullptr;
    CCountry* third = nullptr;
    ASSERT_TRUE(FindPeacefulPair(exilePointer, holderPointer, third));
    CCountry& exile = *exilePointer;
    CCountry& holder = *holderPointer;
    HandOut(holder, {m_Land[6]});
    HandOut(exile, {m_Land[0], m_Land[1], m_Land[2], m_Land[3]});
    CFaction* faction = EmptyFaction();
    ASSERT_NE(faction, nullptr);
    // The holder has to join a faction the exile is not in. While both are outside all factions
    // they count as belonging together, and the swap would be refused.
    holder.JoinFaction(faction, false, false);
    exile.SetGovernmentInExile(true);
    // Only control passes to the holder. The exile still owns all four provinces, so the share is
    // measured against four.
    m_Land[0]->ChangeController(holder.GetTag());
    State().SetLocalTag(third->GetTag());
    // Permission and share are separate conditions: the swap is allowed at 1 of 4, yet calling it
    // changes nothing until half is reached.
    ASSERT_TRUE(exile.MaySwapGovernmentInExile());
    exile.SwapGovernmentInExile();
    EXPECT_TRUE(exile.IsGovernmentInExile()) << "1 of 4";

    m_Land[1]->ChangeController(holder.GetTag());
    exile.SwapGovernmentInExile();
    EXPECT_FALSE(exile.IsGovernmentInExile()) << "2 of 4";
    EXPECT_TRUE(exile.GetRelation(holder.GetTag().GetIndex())->IsVassal());
    // The acting capital is back in the old capital although the holder still controls that
    // province.
    EXPECT_EQ(exile.GetActingCapital(), m_Land[0]->GetProvinceID());
    const std::vector<std::string> logged = m_Shell.LoggedTypes();
    // Searches the log instead of comparing it whole, so other messages sent along the way do not
    // matter. The player is the third country and gets the bystander's version.
    EXPECT_NE(std::find(logged.begin(), logged.end(), "GIESWAPOTHER"), logged.end());
}

TEST_P(CountryAnnexWorldTest, AnExileStaysWhileAnEnemyOrAFriendHoldsItsCapital)
{
    CCountry* exilePointer = nullptr;
    CCountry* holderPointer = nullptr;
    CCountry* third = nullptr;
    ASSERT_TRUE(FindPeacefulPair(exilePointer, holderPointer, third));
    CCountry& exile = *exilePointer;
    CCountry& holder = *holderPointer;
    HandOut(holder, {m_Land[6]});
    HandOut(exile, {m_Land[0], m_Land[1]});
    m_Land[0]->ChangeController(holder.GetTag());
    exile.SetGovernmentInExile(true);
    EXPECT_FALSE(exile.MaySwapGovernmentInExile()) << "outside every faction both count as one faction";
    CFaction* faction = EmptyFaction();
    ASSERT_NE(faction, nullptr);
    holder.JoinFaction(faction, false, false);
    EXPECT_TRUE(exile.MaySwapGovernmentInExile());
    exile.JoinFaction(faction, false, false);
    EXPECT_FALSE(exile.MaySwapGovernmentInExile()) << "a member of its own faction holds it";
    // The exile leaves the faction before the war starts. This brings back the situation in which
    // the swap was allowed, so the refusal below can come only from the war.
    exile.LeaveFaction(false);
    StartWar({&holder}, {&exile});
    EXPECT_FALSE(exile.MaySwapGovernmentInExile()) << "an enemy holds it";
}

// After an annexation and an exile the game saves and reads back as itself.
TEST_P(CountryAnnexWorldTest, ASaveAfterAnAnnexationAndAnExile)
{
    CCountry& annexer = *m_Real[0];
    CCountry& victim = *m_Real[1];
    CCountry& exile = *m_Real[2];
    HandOut(annexer, {m_Land[0]});
    HandOut(victim, {m_Land[4], m_Land[5]});
    HandOut(exile, {m_Land[6]});
    Division(victim, *m_Land[4]);
    Division(exile, *m_Land[6]);
    CCountry::Annex(annexer, false, victim.GetTag());
    exile.SetGovernmentInExile(true);
    // The binary round starts from the game that the text round has just loaded, so it also covers
    // a state that came out of a save.
    for (const bool binary : {false, true})
    {
        const std::vector<std::uint8_t> first = State().WriteSavedGame(binary);
        std::string error;
        ASSERT_TRUE(State().LoadSavedGameBytes(first, "annexed", error)) << error;
        // Written again after loading, the save has to match byte for byte. A value lost or
        // reordered on reading would show up here.
        EXPECT_EQ(State().WriteSavedGame(binary), first) << binary;
        // The country is looked up in the state after the load, so the flag tested is the one that
        // came through the save.
        EXPECT_TRUE(State().GetCountry(exile.GetTag().GetIndex())->IsGovernmentInExile());
        EXPECT_FALSE(State().GetCountry(victim.GetTag().GetIndex())->Exists());
    }
}

// The suite is parameterised by world size and runs on the tiny world only.
INSTANTIATE_TEST_SUITE_P(Worlds, CountryAnnexWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
