// One country made another's vassal: provinces, wars, standing relations,
// faction, alignment, government and the two new bonds.

#include "country/country.h"

#include "diplomacy/diplomacy.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "gamestate/province_history.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/minister.h"
#include "institutions/minister_type.h"
#include "persistence/id_registry.h"
#include "source/diplomacy/diplomacy_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace diplomacy_test;

// Fixture for the vassal tests. The base fixture supplies the countries, factions and diplomacy
// records; this class adds loaded governments and posts, and gives each valid country the land
// that the core, exile and faction rules work on. In the MakeVassal calls the overlord's tag comes
// first and the vassal's second.
class CountryVassalTest : public CDiplomacyTest
{
protected:
    // Keeps the definitions to what the tests look up by name: one post to fill, one minister type
    // that fits it, and two governments so that a change from one to the other can be seen.
    void LoadDefinitions() override
    {
        CGovernmentPositionDataBase::GetInstance().Load(Reader("head_of_state = { }"));
        CMinisterTypeDataBase::GetInstance().Load(Reader("plain = { }"));
        CGovernmentDataBase::GetInstance().Load(Reader("republic = { } monarchy = { }"));
    }
    // The base set-up has to run first, because the loop needs the countries and the provinces to
    // exist. A country's province is the one whose number equals the index of its tag, and later
    // tests rely on that to take a country's land away.
    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        // Each country owns its province of the fixture.
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country->GetTag().IsValid())
                State().GetProvince(country->GetTag().GetIndex())->ChangeOwner(country->GetTag());
    }

    // One more province, owned by the owner, held by the controller, with the cores.
    CProvince& AddProvince(const char* owner, const char* controller, const std::vector<const char*>& cores)
    {
        // The id is the list's size before the province is added, so it equals the position the
        // province takes at the back.
        const int id = static_cast<int>(State().GetProvinces().size());
        // Held through a pointer, so references returned earlier stay valid when a later call
        // makes the vector grow.
        m_Provinces.push_back(std::make_unique<CProvince>(id));
        // A copy of the list is extended and then handed back whole.
        std::vector<CProvince*> byId = State().GetProvinces();
        byId.push_back(m_Provinces.back().get());
        State().SetProvinces(byId);
        CProvince& province = *m_Provinces.back();
        province.ChangeOwner(Tag(owner));
        // Set after the owner, so that the requested controller stands whatever the change of
        // owner does to it.
        province.ChangeController(Tag(controller));
        for (const char* core : cores)
            province.AddCore(Tag(core), false);
        return province;
    }
    // The result of the lookup is dereferenced unchecked, so the key must be one that
    // LoadDefinitions loads. It returns the database's own object, which lets a test compare
    // addresses.
    static CGovernment& Government(const char* key) { return *CGovernmentDataBase::GetInstance().FindByName(key); }
};
} // namespace

TEST_F(CountryVassalTest, AFormerEnemyBecomesAnAlliedVassalAtTheHighestRelation)
{
    // ENG is the sole attacker here, so its leaving empties that side. The pointer is still read
    // after the call, where GER must remain a defender.
    CWar* war = new CWar;
    State().AddActiveWar(war);
    war->AddAttacker(false, false, Tag("ENG"));
    war->AddDefender(false, false, Tag("GER"));
    war->AddDefender(false, false, Tag("FRA"));
    // Each direction has its own record. The two start at different values, -150 and -200, and
    // both must end at 200, so raising just one of them would fail.
    Status("GER", "ENG").SetValue(CFixedPoint(-150));
    Status("ENG", "GER").SetValue(CFixedPoint(-200));
    // Standing relations of the vassal in either record all end.
    Add<CGuarantee>("ENG", "SOV");
    Add<CNap>("ITA", "ENG");
    auto* casusBelli = new CCasusBelli(1);
    casusBelli->SetEndDate(COrvDate("1937.1.1"));
    Add<CCasusBelli>("SOV", "ENG", casusBelli);
    Add<CGuarantee>("SOV", "ITA");  // not the vassal's: it stays
    // The governments differ beforehand, so the later comparison can hold only if the vassal took
    // over the overlord's.
    Country("GER").SetGovernment(Government("monarchy"));
    Country("ENG").SetGovernment(Government("republic"));
    // X and Y get different values, 1 and 0.250, so swapped or half-copied coordinates would show.
    Country("GER").GetAlignment().SetPosition(CFixedPoint(1), CFixedPoint::FromRaw(250));

    ASSERT_TRUE(CCountry::MakeVassal(Tag("GER"), Tag("ENG")));

    EXPECT_FALSE(war->IsPartOfWar(Tag("ENG")));
    EXPECT_TRUE(war->IsDefender(Tag("GER")));
    EXPECT_FALSE(Status("GER", "ENG").HasWar());
    EXPECT_FALSE(Country("ENG").IsAtWar());
    EXPECT_EQ(Status("GER", "ENG").GetValue(), CFixedPoint(200));
    EXPECT_EQ(Status("ENG", "GER").GetValue(), CFixedPoint(200));
    EXPECT_TRUE(Status("GER", "ENG").IsChanged());
    EXPECT_TRUE(Status("ENG", "GER").HasAlliance());
    // The bond reads differently from each end: GER's record towards ENG says overlord, ENG's
    // towards GER says vassal.
    EXPECT_TRUE(Status("GER", "ENG").IsOverlord());
    EXPECT_TRUE(Status("ENG", "GER").IsVassal());
    EXPECT_TRUE(Country("ENG").IsPuppet());
    EXPECT_EQ(Country("ENG").GetOverlord(), Tag("GER"));
    EXPECT_EQ(&Country("ENG").GetGovernment(), &Government("monarchy"));
    EXPECT_EQ(Country("ENG").GetAlignment().GetX(), CFixedPoint(1));
    EXPECT_EQ(Country("ENG").GetAlignment().GetY(), CFixedPoint::FromRaw(250));

    // The alliance, the vassal bond and the guarantee of others are all that stand.
    EXPECT_EQ(RelationCount(), 3);
    EXPECT_FALSE(Status("ENG", "SOV").IsGuaranting());
    EXPECT_FALSE(Status("ITA", "ENG").HasNap());
    EXPECT_TRUE(Status("SOV", "ENG").GetCasusBelli().IsEmpty());
    EXPECT_TRUE(Status("SOV", "ITA").IsGuaranting());
    // A country cannot be its own vassal, and an invalid tag cannot be an overlord. Both are
    // refused through the return value.
    EXPECT_FALSE(CCountry::MakeVassal(Tag("GER"), Tag("GER")));
    EXPECT_FALSE(CCountry::MakeVassal(CCountryTag(), Tag("GER")));
}

// The vassal's posts are filled again under its new government, held ones
// included.
TEST_F(CountryVassalTest, TheVassalFillsItsPostsAgain)
{
    CIdRegistry::GetInstance().SetMachineId(0, 1);
    CCountry& england = Country("ENG");
    // This read defines both ministers by id; the next one names 42 by its bare id and so has to
    // follow it. Both are of the type loaded for the post, so either could hold it.
    england.Read(*Reader("ministers = { 41 = { name = \"Held\" ideology = liberal head_of_state = plain }\n"
                         "42 = { name = \"Pooled\" ideology = nazi head_of_state = plain } }"));
    england.Read(*Reader("ministers = { 42 }"));
    const int head = CGovernmentPositionDataBase::GetInstance().FindByName("head_of_state")->GetIndex();
    england.SetMinister(head, *england.GetHistoricalMinisters().GetHead()->GetValue());
    Country("GER").SetGovernment(Government("monarchy"));

    ASSERT_TRUE(CCountry::MakeVassal(Tag("GER"), Tag("ENG")));
    // The post was occupied before the call, so the other name shows that the holder was replaced
    // and not merely that an empty post was filled.
    EXPECT_EQ(england.GetMinister(head).GetMinisterName(), "Pooled");
}

TEST_F(CountryVassalTest, FactionsFollowTheOverlord)
{
    // The overlord's side decides each row. In the second, the vassal leaves the allies although
    // the overlord has no faction to offer; in the last, a vassal without a faction is brought
    // into the axis.
    const struct
    {
        const char* overlordFaction;  // null: none
        const char* vassalFaction;
        const char* expected;
    } cases[] = {
        {nullptr, nullptr, nullptr},
        {nullptr, "allies", nullptr},
        {"axis", "allies", "axis"},
        {"axis", nullptr, "axis"},
    };
    for (const auto& c : cases)
    {
        // Each case ends with a vassal bond in place, so the next one needs a new game. The member
        // lists are emptied and both countries put in the null faction before anyone joins, so no
        // membership carries over.
        ResetGame();
        Faction("axis").ClearMembers();
        Faction("allies").ClearMembers();
        for (const char* letters : {"GER", "ENG"})
            Country(letters).JoinFaction(&CNullFaction::GetInstance(), false, false);
        if (c.overlordFaction != nullptr)
            Country("GER").JoinFaction(&Faction(c.overlordFaction), false, false);
        if (c.vassalFaction != nullptr)
            Country("ENG").JoinFaction(&Faction(c.vassalFaction), false, false);
        ASSERT_TRUE(CCountry::MakeVassal(Tag("GER"), Tag("ENG")));
        const CFaction& faction = Country("ENG").GetFaction();
        if (c.expected == nullptr)
            EXPECT_FALSE(faction.IsValid()) << faction.GetName();
        else
            EXPECT_EQ(&faction, &Faction(c.expected));
        // Membership is kept on two sides, the country's faction and the faction's member list.
        // This checks the list, which must not keep ENG after its faction has changed.
        EXPECT_FALSE(Faction("allies").IsMember(Tag("ENG")));
    }
}

TEST_F(CountryVassalTest, CoreProvincesChangeHandsUnlessAThirdCountryHoldsThem)
{
    // ITA shares the overlord's faction, so a province it holds is treated like one GER holds. FRA
    // and SOV are not put in the axis and stand for third countries.
    Country("GER").JoinFaction(&Faction("axis"), false, false);
    Country("ITA").JoinFaction(&Faction("axis"), false, false);
    CProvince& ownCore = AddProvince("ENG", "ENG", {"GER"});
    // A core of both countries: the overlord's claim wins and GER becomes owner as well as
    // controller.
    CProvince& heldByOverlord = AddProvince("ENG", "GER", {"GER", "ENG"});
    CProvince& heldByThird = AddProvince("ENG", "FRA", {"GER"});
    // Without a core of GER the province stays ENG's, and the occupier gives control back. The
    // same goes for the partner's hold below, but not for SOV's.
    CProvince& vassalCoreHeldByOverlord = AddProvince("ENG", "GER", {"ENG"});
    CProvince& vassalCoreHeldByPartner = AddProvince("ENG", "ITA", {"ENG"});
    CProvince& vassalCoreHeldByThird = AddProvince("ENG", "SOV", {"ENG"});

    ASSERT_TRUE(CCountry::MakeVassal(Tag("GER"), Tag("ENG")));

    const struct { const CProvince* province; const char* owner; const char* controller; } expected[] = {
        {&ownCore, "GER", "GER"},
        {&heldByOverlord, "GER", "GER"},
        {&heldByThird, "ENG", "FRA"},
        {&vassalCoreHeldByOverlord, "ENG", "ENG"},
        {&vassalCoreHeldByPartner, "ENG", "ENG"},
        {&vassalCoreHeldByThird, "ENG", "SOV"},
    };
    for (const auto& e : expected)
    {
        EXPECT_EQ(e.province->GetOwner(), Tag(e.owner)) << e.province->GetProvinceID();
        EXPECT_EQ(e.province->GetController(), Tag(e.controller)) << e.province->GetProvinceID();
    }
    // The changes are dated and recorded in the provinces' histories.
    EXPECT_GT(ownCore.GetHistory().GetEntryCount(), 0);
    // The countries' own lists of provinces must agree with the owner stored in the province.
    EXPECT_FALSE(Country("ENG").GetOwnedProvinces().Contains(&ownCore));
    EXPECT_TRUE(Country("GER").GetOwnedProvinces().Contains(&ownCore));
}

// A country left without land leaves its wars and its faction when a game is
// taken up; a government in exile keeps both, and so does a country with land.
TEST_F(CountryVassalTest, DeadCountriesLeaveTheirWarsAndFactions)
{
    // GER stands alone against two countries that both lose their land. They differ in the exile
    // flag, which is what decides who stays in the war.
    CWar* war = new CWar;
    State().AddActiveWar(war);
    war->AddAttacker(false, false, Tag("GER"));
    war->AddDefender(false, false, Tag("ENG"));
    war->AddDefender(false, false, Tag("FRA"));
    for (const char* letters : {"ENG", "FRA"})
        Country(letters).JoinFaction(&Faction("allies"), false, false);
    // Exile comes with the peace, before the last province is lost.
    Country("FRA").SetGovernmentInExileFlag(true);
    // The fixture gave each of these countries a single province, so this one change leaves both
    // without land.
    for (const char* letters : {"ENG", "FRA"})
        State().GetProvince(Tag(letters).GetIndex())->ChangeOwnerAndController(Tag("GER"), State().GetDate(), false,
                                                                               false, true);

    State().RemoveDeadCountries();
    EXPECT_FALSE(war->IsPartOfWar(Tag("ENG")));
    EXPECT_FALSE(Country("ENG").GetFaction().IsValid());
    EXPECT_FALSE(Faction("allies").IsMember(Tag("ENG")));
    EXPECT_TRUE(war->IsDefender(Tag("FRA")));
    EXPECT_EQ(&Country("FRA").GetFaction(), &Faction("allies"));
    // FRA's staying keeps an enemy in the war, and GER, which has land, is still on its side of
    // it.
    EXPECT_TRUE(war->IsAttacker(Tag("GER")));
}

// A faction member leaves its faction as its last province changes hands,
// not while it keeps land, and a government in exile stays.
TEST_F(CountryVassalTest, AMemberLosingItsLastProvinceLeavesItsFaction)
{
    // Three outcomes of the same loss: ENG still has a second province, FRA has nothing left, and
    // ITA has nothing left but is in exile.
    for (const char* letters : {"ENG", "FRA", "ITA"})
        Country(letters).JoinFaction(&Faction("allies"), false, false);
    CProvince& second = AddProvince("ENG", "ENG", {"ENG"});
    // The flag has to be set before the province goes, because the faction is left during the
    // change of owner itself, with no later clean-up call.
    Country("ITA").SetGovernmentInExileFlag(true);
    for (const char* letters : {"ENG", "FRA", "ITA"})
        State().GetProvince(Tag(letters).GetIndex())->ChangeOwnerAndController(Tag("GER"), State().GetDate(), false,
                                                                               false, true);
    EXPECT_EQ(&Country("ENG").GetFaction(), &Faction("allies"));
    EXPECT_FALSE(Country("FRA").GetFaction().IsValid());
    EXPECT_FALSE(Faction("allies").IsMember(Tag("FRA")));
    EXPECT_EQ(&Country("ITA").GetFaction(), &Faction("allies"));

    // The same kind of change that left ENG in the faction a moment ago now takes its last land,
    // and this time it leaves.
    second.ChangeOwnerAndController(Tag("GER"), State().GetDate(), false, false, true);
    EXPECT_FALSE(Country("ENG").GetFaction().IsValid());
    EXPECT_TRUE(Faction("allies").IsMember(Tag("ITA")));
}

TEST_F(CountryVassalTest, FiredEventsAreFoundByBothWords)
{
    State().GetEventRecords().AddFired(CID(7, 3));
    ASSERT_NE(State().FindFiredEvent(CID(7, 3)), nullptr);
    EXPECT_EQ(*State().FindFiredEvent(CID(7, 3)), CID(7, 3));
    // The words are compared in order: 7, 3 does not match 3, 7.
    EXPECT_EQ(State().FindFiredEvent(CID(3, 7)), nullptr);
    // A second word larger by exactly the bucket count leaves the same remainder as 3 when divided
    // by that count. Falling into the same bucket must therefore not be enough; the whole id has
    // to match.
    EXPECT_EQ(State().FindFiredEvent(CID(7, 3 + CEventRecords::FIRED_BUCKET_COUNT)), nullptr);
}
