// Friend and foe on the default generated world taken up for play: puppet
// candidates, desperation, threat spread over the map, the war-entry limit
// and a pact offered and accepted by command.

#include "area_world_fixture.h"

#include "ai/ai_strategy.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/diplomatic_action_command.h"
#include "diplomacy/nap_action.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "persistence/keywords.h"
#include "persistence/writer.h"
#include "text/localised_text.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <map>
#include <memory>
#include <string>

namespace
{
class CountryDiplomacyWorldTest : public OwnerAreaWorldTest
{
protected:
    // The result maps each country's tag index to the raw threat held in its relation with the
    // actor. The relation is dereferenced without a null check, so every listed country needs one
    // with the actor, the actor itself included. Two snapshots can be compared key by key as long
    // as the country list stays the same.
    static std::map<int, int> ThreatsFrom(const CCountry& actor)
    {
        std::map<int, int> threats;
        for (const CCountry* country : Countries())
            threats[country->GetTag().GetIndex()] =
                country->GetRelation(actor.GetTag().GetIndex())->GetThreat().GetRaw();
        return threats;
    }
};
} // namespace

TEST_P(CountryDiplomacyWorldTest, StartsWithoutErrors)
{
    EXPECT_EQ(Errors(), "");
    // Every faction rule merged in, every war status known.
    for (const CCountry* country : Countries())
        if (country->GetFaction().IsValid())
        {
            // A country with a valid faction must have exactly one rule source: none would mean
            // the faction's rules were not merged, two that a merge was repeated.
            EXPECT_EQ(country->GetRules().GetSources().GetSize(), 1) << country->GetTag().ToString();
        }
}

// The two tests answer what the list holds, for every pair of countries.
TEST_P(CountryDiplomacyWorldTest, PuppetTestsAgreeWithTheList)
{
    for (const CCountry* country : Countries())
    {
        const std::vector<CCountryTag> candidates = country->GetPossiblePuppets();
        EXPECT_EQ(country->CanCreatePuppet(), !candidates.empty()) << country->GetTag().ToString();
        for (const CCountry* other : Countries())
        {
            // Tags are matched by index. The inner loop also pairs a country with itself, so the
            // single test and the list have to agree on that case too.
            const bool listed = std::any_of(candidates.begin(), candidates.end(), [other](const CCountryTag& tag) {
                return tag.GetIndex() == other->GetTag().GetIndex();
            });
            EXPECT_EQ(country->IsPossiblePuppet(other->GetTag()), listed)
                << country->GetTag().ToString() << " " << other->GetTag().ToString();
        }
        EXPECT_EQ(country->MayLiberateCountries(), !country->GetPossibleLiberations().empty());
    }
}

TEST_P(CountryDiplomacyWorldTest, DesperationOfACountryAtWar)
{
    // The capital locations must be there, because the test later changes the controller of the
    // defender's capital through that pointer. The two sides are simply the first two countries
    // that pass.
    std::vector<CCountry*> peaceful;
    for (CCountry* country : Countries())
        if (!country->IsAtWar() && country->GetCapitalLocation() != nullptr &&
            country->GetActingCapitalLocation() != nullptr && country->Exists())
            peaceful.push_back(country);
    ASSERT_GE(peaceful.size(), 2u);
    CCountry* attacker = peaceful[0];
    CCountry* defender = peaceful[1];
    EXPECT_EQ(defender->CalcDesperation().GetRaw(), 0);
    CWar* war = new CWar;
    State().AddActiveWar(war);
    war->AddAttacker(false, false, attacker->GetTag());
    war->AddDefender(false, false, defender->GetTag());
    ASSERT_TRUE(defender->IsAtWar());
    // Its capital lost, it is more desperate than before.
    const int held = defender->CalcDesperation().GetRaw();
    // Raw values count thousandths, so at war with its capital held the desperation lies between 0
    // and 1. After the loss it must lie between 0.1 and 1.1 and above the earlier value: 50
    // followed by 150 passes, 50 followed by 50 does not.
    EXPECT_GE(held, 0);
    EXPECT_LE(held, 1000);
    defender->GetCapitalLocation()->ChangeController(attacker->GetTag());
    const int lost = defender->CalcDesperation().GetRaw();
    EXPECT_GE(lost, 100);
    EXPECT_GT(lost, held);
    EXPECT_LE(lost, 1100);
}

// Peace hands back what the other side owns, and only that.
TEST_P(CountryDiplomacyWorldTest, ControlReturnsToTheOwner)
{
    std::vector<CProvince*> held;
    CCountryTag owner;
    // Without a break the loop still keeps the first valid owner, since it assigns only while none
    // is found. The occupier loop below overwrites its result and so ends on the last country that
    // exists and is not the owner.
    for (const CProvince* province : LandInPlay())
        if (!owner.IsValid())
            owner = province->GetOwner();
    ASSERT_TRUE(owner.IsValid());
    CCountry* occupier = nullptr;
    for (CCountry* country : Countries())
        if (country->GetTag().GetIndex() != owner.GetIndex() && country->Exists())
            occupier = country;
    ASSERT_NE(occupier, nullptr);
    // At most three provinces are taken. The list cannot stay empty, because the owner was read
    // from one of these same provinces.
    for (CProvince* province : LandInPlay())
        if (province->GetOwner().GetIndex() == owner.GetIndex() && held.size() < 3)
            held.push_back(province);
    for (CProvince* province : held)
        province->ChangeController(occupier->GetTag(), State().GetDate(), false, false, true);
    // Counted while the occupation stands, so the comparison at the end shows that handing back
    // control leaves the occupier's own provinces with it.
    const int ownProvinces = occupier->GetNumberOfOwnedProvinces();
    CCountry::ReturnControlTo(*occupier, owner);
    for (const CProvince* province : held)
        EXPECT_EQ(province->GetController().GetIndex(), owner.GetIndex());
    // This looks beyond the provinces taken above: after the return, nothing the occupier still
    // controls may belong to the owner.
    for (const CProvince* province : occupier->GetControlledProvinces())
        EXPECT_NE(province->GetOwner().GetIndex(), owner.GetIndex());
    EXPECT_EQ(occupier->GetNumberOfOwnedProvinces(), ownProvinces);
    EXPECT_FALSE(occupier->GetOwnerAreaGroups().IsEmpty());
}

// Each country is threatened once by a spread: a second spread adds the same again.
TEST_P(CountryDiplomacyWorldTest, ThreatSpreadsOverTheMap)
{
    CProvince* start = nullptr;
    // The loop ends on the last land province with a valid controller other than the rebels. That
    // controller becomes the actor, so the spread starts from ground it holds.
    for (CProvince* province : LandInPlay())
        if (province->GetController().IsValid() && !province->GetController().IsRebel())
            start = province;
    ASSERT_NE(start, nullptr);
    CCountry& actor = *start->GetController().GetCountry();
    // The actor stands in the middle of the unit triangle, a third of a unit
    // from its corners, with a threat distance of one unit.
    int& threatDistance = CDefines::GetInstance().GetGroup(
        CDefines::GROUP_ALIGNMENT)[static_cast<std::size_t>(EAlignmentDefine::FACTION_THREAT_DIST)];
    // The define is changed through a reference into the shared group and would stay changed for
    // later tests in the same process. The checks before the restoring line are EXPECTs, which
    // carry on after a failure; an ASSERT there would return before the old value is put back.
    const int savedDistance = threatDistance;
    threatDistance = 1000;
    // Raw 500 and 289 are 0.5 and 0.289: half the base of a triangle with sides of one unit, and a
    // third of its height of about 0.866.
    actor.GetAlignment().SetPosition(CFixedPoint::FromRaw(500), CFixedPoint::FromRaw(289));
    const std::map<int, int> before = ThreatsFrom(actor);
    actor.SpreadThreatFromProvince(CFixedPoint::FromRaw(5000), CFixedPoint::FromRaw(1000), *start);
    const std::map<int, int> once = ThreatsFrom(actor);
    actor.SpreadThreatFromProvince(CFixedPoint::FromRaw(5000), CFixedPoint::FromRaw(1000), *start);
    const std::map<int, int> twice = ThreatsFrom(actor);
    int threatened = 0;
    for (const auto& [index, threat] : once)
    {
        EXPECT_GE(threat, 0);
        const int added = threat - before.at(index);
        // The second step must grow by as much as the first: threats of 100, 300 and 500 pass,
        // with 200 added each time. A threat that reached a ceiling during the second spread would
        // fail here.
        EXPECT_EQ(twice.at(index) - threat, added) << index;
        threatened += added > 0 ? 1 : 0;
    }
    // The actor gains no threat towards itself, though it controls the province where the spread
    // starts.
    EXPECT_EQ(once.at(actor.GetTag().GetIndex()), before.at(actor.GetTag().GetIndex()));
    EXPECT_GT(threatened, 0);
    threatDistance = savedDistance;
}

TEST_P(CountryDiplomacyWorldTest, WarEntryLimits)
{
    // The text with 0 filled in is the pattern for the opening of each tooltip. It must not be
    // empty, or empty tooltips would match it.
    const std::string threatLine = GetLocalisedTextWithParameter("VAL", "WARNE_THREAT", "0");
    ASSERT_FALSE(threatLine.empty());
    for (const CCountry* country : Countries())
        for (const CCountry* other : Countries())
        {
            if (country == other)
                continue;
            EXPECT_GE(country->GetMaxNeutralityForWarWith(other->GetTag()).GetRaw(), 0);
            const std::string tooltip = country->GetMaxNeutralityForWarWithTooltip(other->GetTag());
            // Only the first six characters are compared, so what comes later in the line, such as
            // a number other than 0, does not matter. An empty tooltip fails the check instead of
            // throwing, because position 0 is valid in an empty string.
            EXPECT_EQ(tooltip.compare(0, 6, threatLine, 0, 6), 0) << tooltip;
        }
}

namespace
{
// What a rebuild of a country's relations and pacts writes: its lists, its
// force counts, its pacts' balances and its strategy.
std::string RebuiltFacts(const CCountry& country)
{
    std::string text = country.GetTag().ToString() + " threat " + country.GetHighestThreat().ToString();
    for (const CCountryTag& tag : country.GetNeighbours())
        text += " " + tag.ToString();
    // The "c" prefix keeps these tags apart from the plain neighbours, so a tag that moved from
    // one list to the other would change the text.
    for (const CCountryTag& tag : country.GetLists().m_ControllerNeighbours)
        text += " c" + tag.ToString();
    text += " brigades " + std::to_string(country.GetBrigadeTotal().GetRaw()) + " strength " +
            std::to_string(country.GetStrengthRatingTotal().GetRaw());
    for (const CCountry* other : CCountryDataBase::GetInstance().GetCountries())
        if (other != nullptr && other != &country)
            if (const CDiplomacyStatus* status = country.GetRelation(other->GetTag().GetIndex()))
                if (const CNap* pact = status->GetPact())
                    text += " pact " + other->GetTag().ToString() + " " + std::to_string(pact->GetBalance().GetRaw());
    CByteBuffer buffer;
    {
        // The stream points at the buffer, so the writer is closed and goes out of scope before
        // the bytes are read.
        CWriter writer(new CMemoryStream(&buffer, CStream::TYPE_TEXT, false, true), true);
        writer.WriteObjectMember(TOKEN_ai, country.GetAIStrategy());
        writer.Close();
    }
    return text + "\n" + std::string(buffer.GetBytes().begin(), buffer.GetBytes().end());
}
} // namespace

// The acceptance rebuilds both countries as its last step, so the command
// leaves them as a second rebuild would: with the strategies re-evaluated by
// the first one, the pacts' balances and every list.
TEST_P(CountryDiplomacyWorldTest, AnAcceptedPactLeavesNothingForASecondRebuild)
{
    CCountry* actor = nullptr;
    CCountry* recipient = nullptr;
    for (CCountry* country : Countries())
        for (const CCountryTag& tag : country->GetNeighbours())
        {
            CCountry* neighbour = tag.GetCountry();
            // The actor is tested first, so the first fitting pair stays although both loops run
            // on. The neighbour is checked for null before it is used, and the pact action itself
            // must be valid for the pair.
            if (actor == nullptr && neighbour != nullptr && neighbour->Exists() && !tag.IsRebel() &&
                !country->GetTag().IsRebel() && !country->IsAtWar() && !neighbour->IsAtWar() &&
                CNapAction(country->GetTag(), tag).IsValid())
            {
                actor = country;
                recipient = neighbour;
            }
        }
    ASSERT_NE(actor, nullptr);
    // Both strategies have aged past their re-evaluation.
    COrvDate later = State().GetDate();
    later.AddDays(30);
    State().SetDate(later);
    for (CCountry* country : {actor, recipient})
        country->ChangeDiplomaticInfluence(CFixedPoint(10));

    CDiplomaticActionCommand(std::make_unique<CNapAction>(actor->GetTag(), recipient->GetTag())).Execute();
    // Exactly one proposal may be waiting, so that entry 0 is the offer just made. It is cloned
    // because the list holds its own object, while the command takes ownership of the one it is
    // given.
    ASSERT_EQ(recipient->GetIncomingProposals().size(), 1u);
    std::unique_ptr<CDiplomaticAction> answer = recipient->GetIncomingProposals()[0]->Clone();
    answer->SetAnswer(CDiplomaticAction::ACCEPT);
    CDiplomaticActionCommand(std::move(answer)).Execute();
    ASSERT_NE(actor->GetRelation(recipient->GetTag().GetIndex())->GetPact(), nullptr);
    // The dates show that the acceptance itself re-evaluated both strategies, and did not leave
    // that to the refresh below.
    EXPECT_EQ(actor->GetAIStrategy().GetLastEvaluation(), later);
    EXPECT_EQ(recipient->GetAIStrategy().GetLastEvaluation(), later);

    // Hash and facts are taken before the extra refresh and compared after it. The hash tells that
    // something changed, while the facts show in the failure message which value did.
    const std::uint64_t hash = State().GetStateHash();
    const std::string facts = RebuiltFacts(*actor) + RebuiltFacts(*recipient);
    actor->RefreshRelations();
    recipient->RefreshRelations();
    EXPECT_EQ(State().GetStateHash(), hash);
    EXPECT_EQ(RebuiltFacts(*actor) + RebuiltFacts(*recipient), facts);
}

INSTANTIATE_TEST_SUITE_P(Default, CountryDiplomacyWorldTest, ::testing::Values(EWorldSize::DEFAULT), WorldSizeTestName);
