// The ministers' counts and estimates on the tiny world at war: the
// intelligence estimate of a country's strength, the AI's count of
// sub-units, and the production minister's raising of urgent constructions.

#include "ai/ai_agent.h"
#include "ai/ai_intel.h"
#include "ai/ai_production_minister.h"
#include "ai/ai_script_context.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"
#include "institutions/spy_presence.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "maths/mersenne_twister.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "tools/worldgen/order_of_battle_world_fixture.h"
#include "units/brigade_construction_definition.h"
#include "units/construction.h"
#include "units/military_construction.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// A military agent that wants a number of every sub-unit type.
class CWantingAgent : public CAIAgent
{
public:
    // The wanted number is the same for each type, so a total that lands in the wrong type's slot
    // can only show up for a type that is skipped or counted twice.
    CWantingAgent(const CCountryTag& country, COrvAI* owner, int each) : CAIAgent(country, owner)
    {
        // One slot per sub-unit type in the database, so the list has the same length as the
        // per-type counts the AI keeps.
        m_Wants.resize(CSubUnitDataBase::GetInstance().GetTypes().size());
        std::fill(m_Wants.begin(), m_Wants.end(), each);
    }
    // Points into the agent itself, so the list must not be used after the agent is gone.
    const std::vector<int>* GetWantedSubUnits() const override { return &m_Wants; }

private:
    std::vector<int> m_Wants;
};

class MinisterWorldTest : public OrderOfBattleWorldTest
{
protected:
    // Adds up the raw fixed-point values in 64 bits, where 1000 raw is a strength of 1. Callers
    // divide the finished sum by 1000.0, so no rounding builds up from unit to unit.
    static std::int64_t StrengthRaw(const CCountry& country)
    {
        std::int64_t sum = 0;
        for (const auto& unit : country.GetUnits().GetUnits())
            sum += unit->GetStrength().GetRaw();
        return sum;
    }
    // The level is given raw: 5000 stands for level 5. The spy presence is used unchecked, so ours
    // must already have an entry for theirs.
    static void SetSpies(CCountry& ours, const CCountry& theirs, int raw)
    {
        ours.GetSpyPresence(theirs.GetTag().GetIndex())->SetLevel(CFixedPoint::FromRaw(raw));
    }
    // Intelligence is set on the province and not on the unit, so whatever else stands there is
    // seen at the same level. Units without a location are passed over.
    static void SeeEveryUnit(const CCountry& ours, const CCountry& theirs, int level)
    {
        for (const auto& unit : theirs.GetUnits().GetUnits())
            if (CProvince* province = unit->GetLocation())
                province->SetIntelLevel(ours.GetTag().GetIndex(), level);
    }
    // Feeds text such as "status = 0.5" to the construction member by member. A failed assertion
    // here leaves only this helper; the calling test runs on with a partly read construction.
    static void ReadInto(CConstruction& construction, const char* members)
    {
        const std::unique_ptr<CReader> reader = script_test::MakeTextReader(members);
        while (reader->NextMember())
            ASSERT_TRUE(construction.ReadMember(*reader, reader->GetKey())) << members;
    }
};
} // namespace

TEST_P(MinisterWorldTest, TheFactorAndTheUncertaintyFollowOurSpies)
{
    CCountry& theirs = Strongest();
    CCountry& ours = Other(theirs);
    const struct
    {
        // The factor is a tenth of the level, and the uncertainty is 1.2 minus the factor, held
        // between 0.2 and 1. Level 5 gives 0.5 and 0.7; level 1 would give 1.1 and is cut to 1.
        // The rows at 999 and 1000 stand on either side of the bound for having no intelligence.
        int m_LevelRaw;
        float m_Factor;
        float m_Uncertainty;
        bool m_NoIntel;
    } cases[] = {
        {0, 0.0f, 1.0f, true},       {999, 0.0999f, 1.0f, true},  {1000, 0.1f, 1.0f, false},
        {5000, 0.5f, 0.7f, false},   {9000, 0.9f, 0.3f, false},   {10000, 1.0f, 0.2f, false},
    };
    for (const auto& c : cases)
    {
        SetSpies(ours, theirs, c.m_LevelRaw);
        const CAIIntel intel(ours.GetTag(), theirs.GetTag());
        const float counter = static_cast<float>(
            theirs.GetCumulativeModifier().GetValue(MODIFIER_COUNTER_INTELLIGENCE).GetRaw()) / 1000.0f;
        // Counter-intelligence is taken straight off the factor: with 0.1 of it, level 5 is
        // expected to give 0.4. The expected value is not held at zero, so at level 0 it would be
        // -0.1.
        EXPECT_NEAR(intel.GetFactor(), c.m_Factor - counter, 0.001f) << c.m_LevelRaw;
        // The table's uncertainties hold only without counter-intelligence; with it, just the
        // range from 0.2 to 1 is checked.
        if (counter == 0.0f)
            EXPECT_NEAR(intel.GetUncertaintyFactor(), c.m_Uncertainty, 0.0001f) << c.m_LevelRaw;
        EXPECT_GE(intel.GetUncertaintyFactor(), 0.2f);
        EXPECT_LE(intel.GetUncertaintyFactor(), 1.0f);
        EXPECT_EQ(intel.HasNoIntel(), c.m_NoIntel) << c.m_LevelRaw;
    }
    // The countries are swapped here: a country's count of its own army is the plain sum, whatever
    // spies the loop has set.
    EXPECT_FLOAT_EQ(CAIIntel(theirs.GetTag(), ours.GetTag()).CalculateOurMilitaryStrength(),
                    static_cast<float>(static_cast<double>(StrengthRaw(theirs)) / 1000.0));
}

// Units seen by intelligence count exactly; with uncertainty 0.2 the unseen
// part is estimated between 0.88 and 1.12 of itself; one draw per unit and
// one for the error.
TEST_P(MinisterWorldTest, TheEstimateIsExactForUnitsSeenAndBoundedForTheRest)
{
    CCountry& theirs = Strongest();
    CCountry& ours = Other(theirs);
    // Without units the total would be 0 and the bounds below would prove nothing.
    ASSERT_GT(theirs.GetUnits().GetCount(), 0);
    const double total = static_cast<double>(StrengthRaw(theirs)) / 1000.0;
    CMersenneTwister random;
    SeeEveryUnit(ours, theirs, 2);
    for (int seed = 1; seed <= 5; ++seed)
    {
        random.Seed(seed);
        // The seed must not matter when every unit is seen; the tolerance of a millionth only
        // allows for floating-point rounding.
        EXPECT_NEAR(CAIIntel(ours.GetTag(), theirs.GetTag()).CalculateTheirPercievedMilitaryStrengh(random), total,
                    total * 1e-6)
            << seed;
        CMersenneTwister counted;
        counted.Seed(seed);
        // A second generator with the same seed skips the expected draws, 11 for ten units, and
        // must then yield the same next number. This also shows that seen units use up their draw.
        counted.Advance(theirs.GetUnits().GetCount() + 1);
        EXPECT_EQ(random.Next(), counted.Next()) << "one draw per unit, then one";
    }
    SeeEveryUnit(ours, theirs, 0);
    SetSpies(ours, theirs, 10000);
    const CAIIntel intel(ours.GetTag(), theirs.GetTag());
    // The bounds below belong to an uncertainty of exactly 0.2. Counter-intelligence would raise
    // it, and then the loop is skipped.
    if (intel.GetUncertaintyFactor() == 0.2f)
        for (int seed = 1; seed <= 20; ++seed)
        {
            random.Seed(seed);
            const double estimate = intel.CalculateTheirPercievedMilitaryStrengh(random);
            // For a total of 100 the estimate may run from 87.99 to 112.01, the last hundredth
            // being slack for rounding.
            EXPECT_GE(estimate, total * 0.88 - 0.01) << seed;
            EXPECT_LE(estimate, total * 1.12 + 0.01) << seed;
        }
}

// The counts of the production queue (times the size), of the units and
// their deployments, and of the military agents' wants; transport ships are
// not wanted by a country without a naval base.
TEST_P(MinisterWorldTest, SubUnitsAreCountedFromTheQueueTheUnitsAndTheAgents)
{
    CCountry& country = Strongest();
    const CSubUnitDataBase& types = CSubUnitDataBase::GetInstance();
    const CSubUnitDefinition* land = nullptr;
    for (const CSubUnitDefinition* type : types.GetTypes())
        if (type->IsLand() && land == nullptr)
            land = type;
    ASSERT_NE(land, nullptr);
    auto construction = std::make_unique<CMilitaryConstruction>();
    construction->AddBrigade(CBrigadeConstructionDefinition(country.GetTag(), CID(), *land));
    construction->SetSize(3);
    country.AddConstruction(std::move(construction));

    COrvAI ai(country.GetTag(), country.GetTag().GetIndex());
    auto* agent = new CWantingAgent(country.GetTag(), &ai, 2);
    ai.AddUnitAgent(agent);
    // The counts read below are filled by this call, so the construction and the agent have to be
    // in place before it.
    ai.CountSubUnits();
    EXPECT_TRUE(ai.HasFilledProdQueue());

    std::vector<int> production(types.GetTypes().size(), 0);
    // Counted afresh from the queue: a construction of size 3 with two brigades of one type adds 6
    // to that type. Items that are not military are left out.
    for (const auto& item : country.GetConstructions())
        if (const CMilitaryConstruction* military = item->GetMilitary())
            for (const auto& brigade : military->GetBrigades())
                production[static_cast<std::size_t>(brigade->GetType().GetIndex())] += item->GetSize();
    std::vector<int> deployed(types.GetTypes().size(), 0);
    for (const auto& unit : country.GetUnits().GetUnits())
        for (const auto& subUnit : unit->GetSubUnits())
            ++deployed[static_cast<std::size_t>(subUnit->GetType().GetIndex())];
    for (std::size_t type = 0; type < production.size(); ++type)
    {
        EXPECT_EQ(ai.GetProductionSubUnitCounts()[type], production[type]) << type;
        EXPECT_GE(ai.GetDeployedSubUnitCounts()[type], deployed[type]) << "deployments add to the units' " << type;
    }
    // Keeps the comparison above from passing on zeros alone, since the construction queued here
    // is one brigade at size 3.
    EXPECT_GE(ai.GetProductionSubUnitCounts()[static_cast<std::size_t>(land->GetIndex())], 3);

    bool hasNavalBase = false;
    for (const COwnerArea* area : country.GetOwnerAreas())
        hasNavalBase = hasNavalBase || !area->GetNavalBasePorts().empty();
    const CSubUnitDefinition* transport = types.FindByName("transport_ship");
    for (std::size_t type = 0; type < production.size(); ++type)
    {
        // If the database has no such type, nothing is skipped, and the null test comes first so
        // the index is never read from a null pointer.
        const bool skipped = transport != nullptr && !hasNavalBase && type == static_cast<std::size_t>(transport->GetIndex());
        EXPECT_EQ(ai.GetTheatreSubUnitNeedCounts()[type], skipped ? 0 : 2) << type;
    }
}

// Constructions below 0.98 are raised when the country is desperate and a
// land unit is fewer than 120 days from done; never at or above 0.98, and
// never when the status is 0 (no progress to count days by).
TEST_P(MinisterWorldTest, UrgentLandUnitsAreRaisedWhenTheCountryIsDesperate)
{
    CCountry* fighting = nullptr;
    // The enemy list and the core provinces must not be empty: further down the first enemy is
    // given every core to make the country desperate.
    for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
        if (fighting == nullptr && country->IsAtWar() && !country->GetCurrentAtWarWith().empty() &&
            !country->GetCoreProvinces().IsEmpty())
            fighting = country;
    ASSERT_NE(fighting, nullptr) << "the world starts at war";
    CCountry& country = *fighting;
    const CSubUnitDefinition* land = nullptr;
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        if (type->IsLand() && land == nullptr)
            land = type;
    ASSERT_NE(land, nullptr);
    COrvAI ai(country.GetTag(), country.GetTag().GetIndex());
    auto& minister = *dynamic_cast<CAIProductionMinister*>(ai.GetMinister(COrvAI::MINISTER_PRODUCTION));
    // Queues one construction with the given members, runs the minister over it and returns how
    // many commands were posted.
    const auto raised = [&](const char* members) {
        // Clears the queue first, so the commands counted can only come from the construction
        // added below.
        while (!country.GetConstructions().empty())
            country.RemoveConstruction(*country.GetConstructions().front());
        auto construction = std::make_unique<CMilitaryConstruction>();
        construction->AddBrigade(CBrigadeConstructionDefinition(country.GetTag(), CID(), *land));
        ReadInto(*construction, members);
        country.AddConstruction(std::move(construction));
        CMersenneTwister random;
        CPassOutbox outbox;
        outbox.Reset(1);
        {
            CAIScriptContext context(&ai, country.GetTag().GetIndex(), &random, CScriptCallContext::MODE_AI, outbox, 0);
            context.Push();
            // The tick in the minister's hour of a refreshing day caches the desperation.
            COrvDate date = CCurrentGameState::Get().GetDate();
            // Steps forward an hour at a time until both the country's own tick hour and a
            // refreshing day are met. A date that already fits is kept.
            while ((country.GetTag().GetIndex() + CAIProductionMinister::HOUR_OFFSET) % 24 != COrvAI::GetTickHour(date) ||
                   date.GetDayOfMonth() % CAIProductionMinister::DESPERATION_DAYS != 0)
                date.AddHours(1);
            CCurrentGameState::Get().SetDate(date);
            // The tick must come before the queue is prioritised, which goes by the desperation
            // cached here; otherwise a change of controllers between two calls would go unnoticed.
            minister.Tick();
            minister.PrioritizeBuildQueue();
        }
        CCommandList posted;
        // Flushed only after the script context's block has ended, into a list where the commands
        // are counted and their type checked.
        outbox.Flush(posted);
        for (const auto& command : posted)
            EXPECT_EQ(command->GetType(), TOKEN_priority);
        return posted.size();
    };
    // Days left are the missing progress divided by the status: (100 - 50) / 0.5 = 100, under the
    // limit of 120. With progress 30 it is 70 / 0.5 = 140, too far off.
    const char* const nearlyDone = "status = 0.5 duration = 100 progress = 50";
    // Desperate means strictly above 0.6, so a raw 600 is not enough. If the world already starts
    // above that, this check is left out.
    if (!(static_cast<float>(country.CalcDesperation().GetRaw()) / 1000.0f > 0.6f))
        EXPECT_EQ(raised(nearlyDone), 0u) << "not desperate";

    // Every core held by the enemy: desperate.
    for (CProvince* province : country.GetCoreProvinces())
        province->ChangeController(country.GetCurrentAtWarWith().front());
    // Computed afresh from the new controllers; the minister's cached value follows at the next
    // tick inside the helper.
    ASSERT_GT(country.CalcDesperation().GetRaw(), 600);
    const struct
    {
        const char* m_Members;
        std::size_t m_Raised;
    } cases[] = {
        {nearlyDone, 1},                                    // 100 days left
        {"status = 0.5 duration = 100 progress = 30", 0},  // 140 days left
        {"status = 0.98 duration = 100 progress = 90", 0},
        {"status = 0 duration = 100 progress = 90", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(raised(c.m_Members), c.m_Raised) << c.m_Members;
    EXPECT_GT(minister.GetDesperation(), 0.6f);
}

// Parameterised tests run only through an instantiation; this one runs the four above on the tiny
// world.
INSTANTIATE_TEST_SUITE_P(Tiny, MinisterWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
