// The unit orders on a generated world: the blocks of identities a maker
// reserves and the units that take them, names, manpower and the levels a
// country may build; a peer's order that names another machine's block, a
// level beyond the builder's technology, experience, an upgrade, another
// country's unit or the staged setup changes nothing.

#include "commands/command_registry.h"
#include "commands/unit_construction_commands.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "institutions/technology_status.h"
#include "net/command.h"
#include "persistence/id_registry.h"
#include "persistence/lua_state.h"
#include "persistence/ref.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "support/command_streams.h"
#include "tools/worldgen/loaded_world_fixture.h"
#include "units/brigade_construction_definition.h"
#include "units/deployment.h"
#include "units/military_construction.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "worldgen/defines_writer.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// An identity's type is CID::RUN_TIME_TYPE_BASE plus the number of the machine that made it. In
// the texts edited below, 4713 is therefore a block of the host and 4714 one of player 2.
constexpr int UNIT_ORDER_HOST = CCommand::HOST_MACHINE_ID;
constexpr int UNIT_ORDER_PLAYER = 2;

// Gives each test a freshly started game, a country that can build a land brigade and a second
// country to act as ally, licence builder or stranger. The orders take their identities from the
// shared registry, so simply making one moves its counter on, even if the order is never run.
class UnitConstructionWorldTest : public LoadedWorldTest
{
protected:
    void BeforeLoad() override
    {
        // The registry is set to the host with its counter at 0, so blocks reserved by the tests
        // carry the host's type.
        CIdRegistry::GetInstance().SetMachineId(0, UNIT_ORDER_HOST);
        RegisterCommandPrototypes();
    }
    void SetUp() override
    {
        LoadedWorldTest::SetUp();
        // A fatal failure in the base set-up only leaves that function. Without this test the code
        // would go on with a world that was not loaded.
        if (HasFatalFailure())
            return;
        // The unit counter is shared by the whole process, so it is put back for each test to
        // start from the same number.
        CUnit::SetCounter(1);
        NewGameFromHistory();
        // Has to come before the brigade limit is checked at the end, since that limit is one of
        // the constants it loads.
        LoadWorldMilitaryDefines();
        for (CCountry* country : State().GetCountries())
        {
            if (country == nullptr || !country->Exists() || country->GetTag().IsRebel())
                continue;
            // The first country with a suitable land type becomes m_Country. Any other country,
            // also one passed over earlier for lack of such a type, may become m_Other, so the two
            // are never the same.
            if (m_Country == nullptr && FindLandType(*country) != nullptr)
                m_Country = country;
            else if (m_Other == nullptr)
                m_Other = country;
        }
        ASSERT_NE(m_Country, nullptr);
        ASSERT_NE(m_Other, nullptr);
        m_Land = FindLandType(*m_Country);
        // Enough manpower for the orders to be paid in full, so that the cost can be read off the
        // difference. In raw units this is 1000000, as a fixed-point 1 is 1000 raw.
        m_Country->SetManpower(CFixedPoint(1000));
        // Most orders here use two brigades, which a lower limit would refuse for a reason that is
        // not under test.
        ASSERT_GE(m_Country->GetMaxSubUnitsInUnit(), 2);
    }
    void TearDown() override
    {
        // The saved values are empty if set-up stopped before the constants were replaced, and
        // then there is nothing to put back. Otherwise they must be restored, because the defines
        // are one shared instance that outlives the test.
        if (!m_SavedMilitary.empty())
        {
            const std::span<std::int32_t> military = CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY);
            std::copy(m_SavedMilitary.begin(), m_SavedMilitary.end(), military.begin());
        }
        LoadedWorldTest::TearDown();
    }

    // Brigades per division and the other military constants of the world.
    void LoadWorldMilitaryDefines()
    {
        CLuaState lua;
        ASSERT_EQ(luaL_dostring(lua.Get(), BuildAutoexecLua().c_str()), LUA_OK);
        // The script is read into a separate set of defines and only the military group is copied
        // over, so the other groups of the shared instance keep their values. The old military
        // values are saved before they are overwritten.
        CDefines generated;
        CDefines::LoadFromLua(generated, lua.Get());
        const std::span<std::int32_t> military = CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY);
        m_SavedMilitary.assign(military.begin(), military.end());
        const std::span<const std::int32_t> values = generated.GetGroup(CDefines::GROUP_MILITARY);
        std::copy(values.begin(), values.end(), military.begin());
    }

    // A land type of at least one component that the country may build
    // without limit.
    static const CSubUnitDefinition* FindLandType(const CCountry& country)
    {
        // A remaining limit of 100 or more is taken as no limit. The model must have at least one
        // component, and the tests rely on this when they change its first level. Returns null if
        // no type fits.
        for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
            if (type->IsValid() && type->IsLand() && type->IsBuildable() &&
                country.CountMaxUnitsStillBuildable(*type) >= 100 && !GetBuildableModel(country, *type, true).empty())
                return type;
        return nullptr;
    }
    static const CSubUnitDefinition* FindNavalType()
    {
        // Whether the type can be built is not asked, since it is only used for an order that must
        // be refused. The result may be null, and the caller then leaves that check out.
        for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
            if (type->IsValid() && type->IsNaval())
                return type;
        return nullptr;
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }

    // An order for a number of like brigades, without a province (-1), without reserve status and
    // without a licence. Each call reserves a new block, so two calls with the same arguments give
    // different orders.
    CConstructUnitCommand Division(int brigades, std::int32_t amount, const CID& target = CID())
    {
        return CConstructUnitCommand(std::vector<const CSubUnitDefinition*>(brigades, m_Land), -1, amount, false,
                                     false, m_Country->GetTag(), CCountryTag(), target);
    }
    // The single order is handed its levels by the caller, while the division order works them out
    // for itself from the builder.
    CConstructSingleUnitCommand Single(std::int32_t amount)
    {
        return CConstructSingleUnitCommand(*m_Land, -1, amount, GetBuildableModel(*m_Country, *m_Land, true), false,
                                           m_Country->GetTag(), CID());
    }

    // Validity is checked after the sender is set and before anything is executed, so a refused
    // command never reaches Execute.
    static bool Run(CCommand& command, int sender = UNIT_ORDER_HOST)
    {
        command.SetSender(sender);
        if (!command.IsValid())
            return false;
        command.Execute();
        return true;
    }
    // A refusal alone is not enough: the hash of the game state is compared too, so a check that
    // changed something along the way would show.
    static void ExpectRefused(CCommand& command, int sender, const std::string& what)
    {
        const std::uint64_t before = State().GetStateHash();
        EXPECT_FALSE(Run(command, sender)) << what;
        EXPECT_EQ(State().GetStateHash(), before) << what;
    }
    // The command as a peer receives it, in the form given.
    static std::unique_ptr<CCommand> Receive(const CCommand& command, int form = CStream::TYPE_BINARY)
    {
        const std::string bytes =
            form == CStream::TYPE_TEXT ? WriteCommandText(command) : WriteCommandBinary(command);
        return ReadCommandBytes(bytes, form, "peer");
    }
    static std::unique_ptr<CCommand> Decode(const std::string& text)
    {
        return ReadCommandBytes(text, CStream::TYPE_TEXT, "peer");
    }
    // Looks the construction up by identity. The result is null if nothing has that identity or if
    // what has it is not a military construction.
    CMilitaryConstruction* Queued(const CID& id) const
    {
        CConstruction* found = CRef<CConstruction>::Resolve(id);
        return found != nullptr ? found->GetMilitary() : nullptr;
    }

    // Both countries belong to the game state and are only pointed at. They are chosen anew in
    // each set-up.
    CCountry* m_Country = nullptr;
    CCountry* m_Other = nullptr;
    const CSubUnitDefinition* m_Land = nullptr;
    std::vector<std::int32_t> m_SavedMilitary;
};

// Replaces the first match only. Nested calls with the same arguments therefore change one match
// after another, because a changed place no longer matches. A text without a match fails the test
// and comes back unchanged.
std::string ReplacedOnce(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in " << text;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}
} // namespace

TEST_P(UnitConstructionWorldTest, OrdersReserveTheirBlocksInTurnAndReadBackWhatTheyWrote)
{
    // Amount 3 of two brigades: 1 + 7 + 4 x 2; the next order follows on.
    const CConstructUnitCommand first = Division(2, 3);
    const CConstructUnitCommand second = Division(1, 1);
    // The block starts with the construction at base. Seven identities for the units follow, two
    // for each of the three and one more, then four for each brigade, one for each unit and one
    // more. So the brigades begin at base + 8 and base + 12, and the next order at base + 16.
    const std::uint32_t base = first.GetConstructionId().GetId();
    EXPECT_EQ(first.GetConstructionId().GetType(), CID::RUN_TIME_TYPE_BASE + UNIT_ORDER_HOST);
    EXPECT_EQ(first.GetFirstUnitId().GetId(), base + 1);
    ASSERT_EQ(first.GetBrigades().GetCount(), 2u);
    EXPECT_EQ(first.GetBrigades().Get()[0]->GetId().GetId(), base + 8);
    EXPECT_EQ(first.GetBrigades().Get()[1]->GetId().GetId(), base + 12);
    EXPECT_EQ(second.GetConstructionId().GetId(), base + 16);
    const CConstructSingleUnitCommand single = Single(2);
    // The second order, one unit of one brigade, took 1 + 3 + 2 = 6, so this one starts at base +
    // 22. For its two units it sets aside five identities, which puts its brigade at base + 22 + 1
    // + 5 = base + 28.
    EXPECT_EQ(single.GetConstructionId().GetId(), base + 16 + 1 + 3 + 2);
    EXPECT_EQ(single.GetBrigade().Get().front()->GetId().GetId(), base + 16 + 1 + 3 + 2 + 1 + 5);
    // Outside the bound nothing is reserved.
    for (const std::int32_t amount : {0, -1, INT_MIN, CConstructUnitCommand::MAX_AMOUNT + 1, INT_MAX})
    {
        EXPECT_TRUE(Division(1, amount).GetConstructionId().IsNull()) << amount;
        EXPECT_TRUE(Single(amount).GetFirstUnitId().IsNull()) << amount;
    }
    // The single order took 1 + 5 + 3 = 9 identities. That this order starts right after them
    // shows that none of the orders with a bad amount moved the counter.
    EXPECT_EQ(Division(1, 1).GetConstructionId().GetId(), single.GetConstructionId().GetId() + 1 + 5 + 3);

    // The brigades take the country's levels; every form writes the same.
    EXPECT_EQ(first.GetBrigades().Get()[1]->GetModel(), GetBuildableModel(*m_Country, *m_Land, true));
    // An order with every part filled in: province 3, reserve, another builder and a target unit,
    // so the round trip below also covers the values that Division leaves empty.
    CConstructUnitCommand licence(std::vector<const CSubUnitDefinition*>{m_Land}, 3, 2, true, false,
                                  m_Country->GetTag(), m_Other->GetTag(), CID(CUnit::ID_TYPE, 5));
    // Under a licence the levels come from the country that builds, not from the one that orders.
    EXPECT_EQ(licence.GetBrigades().Get()[0]->GetModel(), GetBuildableModel(*m_Other, *m_Land, false));
    // Whichever form carried the order, the comparison is made on text, so a value lost in the
    // binary form shows as a difference. The clone has to write the same text too.
    for (const CCommand* command : std::vector<const CCommand*>{&first, &licence, &single})
    {
        const std::string text = WriteCommandText(*command);
        SCOPED_TRACE(text);
        EXPECT_NE(text.find(std::string(m_Land->GetKey())), std::string::npos);
        for (const int form : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
        {
            const std::unique_ptr<CCommand> again = Receive(*command, form);
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(WriteCommandText(*again), text);
            EXPECT_EQ(WriteCommandText(*again->Clone("clone")), text);
        }
    }
}

TEST_P(UnitConstructionWorldTest, ADivisionIsQueuedNamedAndPaidForAndItsUnitsTakeTheBlocks)
{
    const std::int64_t manpower = m_Country->GetManpower().GetRaw();
    CConstructUnitCommand order = Division(2, 3);
    // The copy that was received is run, while the identities are expected as the original order
    // has them. This shows that the block travels with the order and is not reserved again on
    // arrival.
    const std::unique_ptr<CCommand> received = Receive(order);
    ASSERT_TRUE(Run(*received));
    CMilitaryConstruction* construction = Queued(order.GetConstructionId());
    ASSERT_NE(construction, nullptr);
    EXPECT_EQ(m_Country->GetConstructions().back().get(), construction);
    EXPECT_EQ(construction->GetSize(), 3);
    EXPECT_EQ(construction->GetBuilder(), m_Country->GetTag());
    // No province was named, so the construction has no place yet.
    EXPECT_EQ(construction->GetLocation(), nullptr);
    ASSERT_EQ(construction->GetBrigades().size(), 2u);
    // A formation name and one name per brigade, all in use.
    const std::string formation = construction->GetName();
    EXPECT_FALSE(formation.empty());
    for (const auto& brigade : construction->GetBrigades())
    {
        EXPECT_FALSE(brigade->GetName().empty());
        EXPECT_TRUE(m_Country->IsUnitNameUsed(brigade->GetName()));
    }
    EXPECT_TRUE(m_Country->IsUnitNameUsed(formation));
    // Each unit takes what its brigades cost, three times over.
    const std::int64_t perUnit = construction->GetManpower().GetRaw();
    EXPECT_GT(perUnit, 0);
    // Three units are charged at once when the order runs, not one at a time as they are finished.
    // The charge stops at 0, hence the maximum.
    EXPECT_EQ(m_Country->GetManpower().GetRaw(), std::max<std::int64_t>(manpower - 3 * perUnit, 0));
    EXPECT_GT(construction->GetCost().GetRaw(), 0);
    // Executed twice, its construction's identity is taken: refused, and
    // run unchecked it makes nothing.
    ExpectRefused(*received, UNIT_ORDER_HOST, "executed twice");
    const std::uint64_t hash = State().GetStateHash();
    // Execute is called without IsValid to show that it also guards by itself against an identity
    // already taken.
    received->Execute();
    EXPECT_EQ(State().GetStateHash(), hash);

    // The first unit and its deployment take the unit block's first pair,
    // its sub-units their brigades' first identities.
    ASSERT_FALSE(construction->Complete());
    // Complete has just delivered one unit and returned false because more are to come. The
    // deployment it made is the last in the country's list.
    const CDeployment& waiting = *m_Country->GetDeployments().back();
    // With the construction at B, the unit takes B + 1 and its deployment B + 2, the first pair of
    // the unit block.
    EXPECT_EQ(waiting.GetId(), CID(order.GetFirstUnitId().GetType(), order.GetFirstUnitId().GetId() + 1));
    const CUnit* unit = static_cast<const CUnitDeployment&>(waiting).GetUnit();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetId(), order.GetFirstUnitId());
    ASSERT_EQ(unit->GetSubUnits().size(), 2u);
    // Each brigade gives the first identity of its own block, here B + 8 and B + 12, so machines
    // that run the same order agree on the sub-units.
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(unit->GetSubUnits()[i]->GetId(), order.GetBrigades().Get()[i]->GetId());
    EXPECT_EQ(construction->GetSize(), 2);

    // One brigade: no formation name, and the manpower never below 0.
    m_Country->SetManpower(CFixedPoint());
    // The order is accepted although the country has no manpower left: a shortage does not make it
    // invalid. With a single brigade, the construction takes that brigade's name.
    CConstructUnitCommand lone = Division(1, 2);
    ASSERT_TRUE(Run(lone));
    const CMilitaryConstruction& single = *Queued(lone.GetConstructionId());
    EXPECT_EQ(single.GetName(), single.GetBrigades().front()->GetName());
    EXPECT_EQ(m_Country->GetManpower().GetRaw(), 0);
}

TEST_P(UnitConstructionWorldTest, AReserveDivisionsManpowerFactorNeverFallsBelowOneTwentieth)
{
    // The technology modifier has to be 0, or it would mix into the factor and the expected
    // twentieth would be wrong.
    ASSERT_EQ(m_Country->GetTechnologyStatus().GetManpowerCostModifier(m_Land->GetIndex()).GetRaw(), 0);
    // An ordinary division of the same two brigades, run before the modifier is set, gives the
    // full cost to compare with.
    CConstructUnitCommand active = Division(2, 1);
    ASSERT_TRUE(Run(active));
    const std::int64_t full = Queued(active.GetConstructionId())->GetManpower().GetRaw();
    ASSERT_GT(full, 0);
    // A reserve modifier of -1.300 leaves a factor of -0.300, taken as 0.050.
    m_Country->GetCumulativeModifier().GrowToKeyCount();
    m_Country->GetCumulativeModifier().SetValue(MODIFIER_RESERVES_PENALTY_SIZE, CFixedPoint::FromRaw(-1300));
    // The first order was paid from the same stock, so it is filled up again and the charge for
    // the reserve can be measured from a round 1000000 raw.
    m_Country->SetManpower(CFixedPoint(1000));
    CConstructUnitCommand reserve(std::vector<const CSubUnitDefinition*>(2, m_Land), -1, 4, true, false,
                                  m_Country->GetTag(), CCountryTag(), CID());
    ASSERT_TRUE(Run(reserve));
    const CMilitaryConstruction& queued = *Queued(reserve.GetConstructionId());
    EXPECT_TRUE(queued.IsReserve());
    // The factor of 0.050 is 50 raw out of 1000. If the full cost were 2000 raw, a reserve unit
    // would cost 100, and the four ordered here would take 400 from the country.
    EXPECT_EQ(queued.GetManpower().GetRaw(), full * 50 / 1000);
    EXPECT_EQ(m_Country->GetManpower().GetRaw(), 1000000 - 4 * (full * 50 / 1000));
}

TEST_P(UnitConstructionWorldTest, TheSingleUnitsNameIsInUseOnlyOnceTheOrderRuns)
{
    CConstructSingleUnitCommand order = Single(2);
    // The name is picked when the order is made and travels with it. Neither making nor reading
    // the order marks it as used, so an order that is never run uses up no name.
    const std::string name = order.GetBrigade().Get().front()->GetName();
    ASSERT_FALSE(name.empty());
    EXPECT_FALSE(m_Country->IsUnitNameUsed(name));
    const std::unique_ptr<CCommand> received = Receive(order);
    EXPECT_FALSE(m_Country->IsUnitNameUsed(name));
    ASSERT_TRUE(Run(*received));
    EXPECT_TRUE(m_Country->IsUnitNameUsed(name));
    const CMilitaryConstruction* construction = Queued(order.GetConstructionId());
    ASSERT_NE(construction, nullptr);
    ASSERT_EQ(construction->GetBrigades().size(), 1u);
    EXPECT_EQ(construction->GetBrigades().front()->GetName(), name);
    EXPECT_EQ(construction->GetUnitId(), order.GetFirstUnitId());
    EXPECT_EQ(construction->GetBuilder(), m_Country->GetTag());
    EXPECT_FALSE(construction->IsReserve());
    // Its construction is already in the game under the same identity, so the second run is
    // refused and leaves the state as it was.
    ExpectRefused(*received, UNIT_ORDER_HOST, "executed twice");
}

TEST_P(UnitConstructionWorldTest, ACountryInExileBuildsToTheBetterOfItsOwnAndItsLeadersLevels)
{
    const std::vector<int> own = GetBuildableModel(*m_Country, *m_Land, true);
    // A faction the country is not in; its first member leads it.
    CFaction* faction = nullptr;
    // The loop does not stop at the first match, so the last faction that fits is kept.
    for (CFaction* candidate : CIdeologyDataBase::GetInstance().BuildFactionList())
        if (candidate != nullptr && candidate->IsValid() && &m_Country->GetFaction() != candidate)
            faction = candidate;
    ASSERT_NE(faction, nullptr);
    // A faction without members has no leader, so the second country joins it first and takes that
    // place.
    if (faction->GetMembers().IsEmpty())
        m_Other->JoinFaction(faction, false, false);
    CCountry* leader = faction->GetMembers().begin()->GetCountry();
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(leader, m_Country);
    m_Country->JoinFaction(faction, false, false);
    // Joining must not have pushed the leader from first place, because the levels raised below
    // are the leader's.
    ASSERT_EQ(faction->GetMembers().begin()->GetCountry(), leader);
    // The leader a level ahead in every component.
    const std::unique_ptr<CSubUnit> sample = CSubUnit::Create(TOKEN_regiment);
    sample->SetDefinition(*m_Land);
    for (std::size_t i = 0; i < sample->GetUpgrades().size(); ++i)
        if (const CTechnology* technology = sample->GetUpgrades()[i].m_Technology)
            leader->GetTechnologyStatus().SetLevelUnbounded(*technology, own[i] + 1);
    // The expected levels: one higher where a component has a technology, and the country's own
    // where it has none, as nothing was raised there.
    std::vector<int> ahead = own;
    for (std::size_t i = 0; i < ahead.size(); ++i)
        ahead[i] = sample->GetUpgrades()[i].m_Technology != nullptr ? own[i] + 1 : own[i];

    // If no component had a technology, both lists would be equal and the checks below would prove
    // nothing.
    ASSERT_NE(ahead, own);
    // Being in the faction is not enough; the leader's levels count only once the government is in
    // exile.
    EXPECT_EQ(GetBuildableModel(*m_Country, *m_Land, true), own);
    m_Country->SetGovernmentInExile(true);
    EXPECT_EQ(GetBuildableModel(*m_Country, *m_Land, true), ahead);
    // Not for another builder's designs.
    EXPECT_EQ(GetBuildableModel(*m_Country, *m_Land, false), own);
    // Both orders carry the same raised levels. The first runs while the government is in exile;
    // the second is judged after its return and refused, so the levels are checked against the
    // country as it is when the order arrives.
    CConstructSingleUnitCommand order(*m_Land, -1, 1, ahead, false, m_Country->GetTag(), CID());
    EXPECT_TRUE(Run(order));
    m_Country->SetGovernmentInExile(false);
    CConstructSingleUnitCommand home(*m_Land, -1, 1, ahead, false, m_Country->GetTag(), CID());
    ExpectRefused(home, UNIT_ORDER_HOST, "the leader's levels at home");
}

TEST_P(UnitConstructionWorldTest, HostileUnitOrdersAreRefused)
{
    const CSubUnitDefinition* naval = FindNavalType();
    // The unit needs its identity and its owner before it is handed over. AddUnit takes ownership
    // and the reference stays usable, so an order can name the unit as its target.
    CUnit& foreignUnit = [this]() -> CUnit& {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
        unit->RegisterId(CUnit::TakeNewId());
        unit->SetOwner(m_Other->GetTag());
        return m_Other->AddUnit(std::move(unit));
    }();
    const std::vector<int> model = GetBuildableModel(*m_Country, *m_Land, true);
    // Three bad models, each differing from a sound one in a single way: the first level one too
    // high, the first level negative, and the last component missing.
    std::vector<int> beyond = model;
    beyond.front() += 1;
    std::vector<int> negative = model;
    negative.front() = -1;
    std::vector<int> shorter(model.begin(), model.end() - 1);

    using TChange = std::function<void(CCommand&)>;
    // Finds the first brigade of either kind of order, so that one table serves both. The static
    // cast holds because only these two kinds are passed in.
    const auto brigade = [](CCommand& command) -> CBrigadeConstructionDefinition& {
        if (auto* division = dynamic_cast<CConstructUnitCommand*>(&command))
            return *division->GetBrigades().Get().front();
        return *static_cast<CConstructSingleUnitCommand&>(command).GetBrigade().Get().front();
    };
    // A row spoils the order in one of several ways: by replacing a piece of its text, by changing
    // the decoded command, by its sender, or by its target. An empty m_From leaves the text alone
    // and a null m_Change leaves the command alone.
    const struct
    {
        const char* m_What;
        std::string m_From;
        std::string m_To;
        TChange m_Change;
        int m_Sender;
    } cases[] = {
        {"a peer", "", "", nullptr, UNIT_ORDER_PLAYER},
        {"amount 0", "amount=2", "amount=0", nullptr, UNIT_ORDER_HOST},
        {"amount INT_MIN", "amount=2", "amount=-2147483648", nullptr, UNIT_ORDER_HOST},
        {"amount above the bound", "amount=2", "amount=1001", nullptr, UNIT_ORDER_HOST},
        {"amount INT_MAX", "amount=2", "amount=2147483647", nullptr, UNIT_ORDER_HOST},
        {"the null country", "country=\"" + m_Country->GetTag().ToString() + "\"", "country=\"---\"", nullptr,
         UNIT_ORDER_HOST},
        {"another machine's block", "type=4713", "type=4714", nullptr, UNIT_ORDER_HOST},
        {"no such province", "province=-1", "province=99999", nullptr, UNIT_ORDER_HOST},
        {"the staged setup", "amount=2", "amount=2 is_cgm=yes", nullptr, UNIT_ORDER_HOST},
        {"another country's unit", "", "", nullptr, UNIT_ORDER_HOST},
        {"a level beyond technology", "", "",
         [&](CCommand& command) { brigade(command).SetModel(beyond); }, UNIT_ORDER_HOST},
        {"a negative level", "", "", [&](CCommand& command) { brigade(command).SetModel(negative); },
         UNIT_ORDER_HOST},
        {"a level missing", "", "", [&](CCommand& command) { brigade(command).SetModel(shorter); },
         UNIT_ORDER_HOST},
        {"experience", "", "",
         [&](CCommand& command) { brigade(command).SetExperience(CFixedPoint::FromRaw(50000)); }, UNIT_ORDER_HOST},
        {"an upgrade", "", "", [&](CCommand& command) { brigade(command).SetUpgradingFrom(*m_Land); },
         UNIT_ORDER_HOST},
    };
    for (const bool division : {true, false})
        for (const auto& c : cases)
        {
            const std::string what = std::string(division ? "division: " : "single: ") + c.m_What;
            std::unique_ptr<CCommand> made;
            // The target is fixed when an order is made, so this row is recognised by its name and
            // not by a change to the text. The other rows have no target.
            const bool foreignTarget = std::string(c.m_What) == "another country's unit";
            const CID target = foreignTarget ? foreignUnit.GetId() : CID();
            if (division)
                made = std::make_unique<CConstructUnitCommand>(Division(1, 2, target));
            else
                made = std::make_unique<CConstructSingleUnitCommand>(*m_Land, -1, 2, model, false,
                                                                     m_Country->GetTag(), target);
            std::string text = WriteCommandText(*made);
            if (!c.m_From.empty())
                text = ReplacedOnce(text, c.m_From, c.m_To);
            const std::unique_ptr<CCommand> command = Decode(text);
            ASSERT_NE(command, nullptr) << what;
            // Changed after decoding, as these values belong to the brigade object and are easier
            // to set there than in the text.
            if (c.m_Change)
                c.m_Change(*command);
            ExpectRefused(*command, c.m_Sender, what);
        }
    // Unchanged, the same orders pass.
    const std::unique_ptr<CCommand> soundDivision = Decode(WriteCommandText(Division(1, 2)));
    EXPECT_TRUE(Run(*soundDivision));
    const std::unique_ptr<CCommand> soundSingle = Decode(WriteCommandText(Single(2)));
    EXPECT_TRUE(Run(*soundSingle));

    // The division's own rules: no brigade, mixed kinds, more brigades than
    // a division holds, a licence from a peer.
    CConstructUnitCommand none(std::vector<const CSubUnitDefinition*>{}, -1, 1, false, false, m_Country->GetTag(),
                               CCountryTag(), CID());
    ExpectRefused(none, UNIT_ORDER_HOST, "no brigade");
    // A generated world may have no naval type, and then there is nothing to mix in.
    if (naval != nullptr)
    {
        CConstructUnitCommand mixed(std::vector<const CSubUnitDefinition*>{m_Land, naval}, -1, 1, false, false,
                                    m_Country->GetTag(), CCountryTag(), CID());
        ExpectRefused(mixed, UNIT_ORDER_HOST, "a ship in a division");
    }
    // The limit itself is allowed: one brigade more is refused, exactly the limit passes.
    CConstructUnitCommand crowded = Division(m_Country->GetMaxSubUnitsInUnit() + 1, 1);
    ExpectRefused(crowded, UNIT_ORDER_HOST, "more brigades than a division holds");
    CConstructUnitCommand full = Division(m_Country->GetMaxSubUnitsInUnit(), 1);
    EXPECT_TRUE(Run(full));

    // A player who holds the country orders for it, from his own block; the
    // licence with another builder comes from the host alone.
    CHumanPlayer player("Anna", UNIT_ORDER_PLAYER, false);
    // From here on a player holds the country, and this changes who may order for it.
    player.SetCountry(m_Country->GetTag());
    State().AddHumanPlayer(player);
    CConstructUnitCommand hostBlock = Division(1, 1);
    // One order is refused from both sides: the player may not use the host's block, and the host
    // may not order for a country that a player holds.
    ExpectRefused(hostBlock, UNIT_ORDER_PLAYER, "the host's block from the player");
    ExpectRefused(hostBlock, UNIT_ORDER_HOST, "the host for a player's country");
    // An order of one brigade names its block three times, for the construction, the units and the
    // brigade. All three must be moved to player 2, or the order would still name a block of the
    // host.
    const std::string playerText = ReplacedOnce(ReplacedOnce(ReplacedOnce(WriteCommandText(Division(1, 1)), "type=4713",
                                                                          "type=4714"),
                                                             "type=4713", "type=4714"),
                                                "type=4713", "type=4714");
    const std::unique_ptr<CCommand> fromPlayer = Decode(playerText);
    ASSERT_NE(fromPlayer, nullptr);
    EXPECT_TRUE(Run(*fromPlayer, UNIT_ORDER_PLAYER)) << playerText;
    CConstructUnitCommand licence(std::vector<const CSubUnitDefinition*>{m_Land}, -1, 1, false, false,
                                  m_Country->GetTag(), m_Other->GetTag(), CID());
    const std::string licenceText = WriteCommandText(licence);
    const std::unique_ptr<CCommand> forgedLicence =
        Decode(ReplacedOnce(ReplacedOnce(ReplacedOnce(licenceText, "type=4713", "type=4714"), "type=4713", "type=4714"),
                            "type=4713", "type=4714"));
    // Its block is the player's own by now, so the refusal comes from the licence.
    ExpectRefused(*forgedLicence, UNIT_ORDER_PLAYER, "a licence from the player");
    // From the host the licence is accepted exactly when the building country has the unit
    // available. The generated world decides that, so the test asks for it and does not expect a
    // fixed answer.
    EXPECT_EQ(Run(licence, UNIT_ORDER_HOST), m_Other->GetTechnologyStatus().IsUnitAvailable(*m_Land));
    State().RemoveHumanPlayer(UNIT_ORDER_PLAYER);
}

// Orders made on a player's machine leave the same game on the host and on a
// machine whose own counter stands elsewhere; the queued constructions come
// back from a save as they were.
TEST_P(UnitConstructionWorldTest, OrdersFromAPlayerLeaveEqualGamesThatSaveAndLoadAlike)
{
    // The index is kept because the country is looked up again after each load; m_Country was
    // taken from the game before it.
    const int country = m_Country->GetTag().GetIndex();
    const auto hold = [](CCountry& held) {
        CHumanPlayer player("Anna", UNIT_ORDER_PLAYER, false);
        player.SetCountry(held.GetTag());
        State().AddHumanPlayer(player);
    };
    hold(*m_Country);
    const auto save = [](bool binary) {
        const std::vector<std::uint8_t> bytes = State().WriteSavedGame(binary);
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string start = save(true);
    // The registry acts as player 2's machine while the orders are made, so their blocks carry
    // that player's type and start from a counter of 1000.
    CIdRegistry::GetInstance().SetMachineId(1000, UNIT_ORDER_PLAYER);
    const std::string packets[] = {WriteCommandBinary(Division(2, 3)), WriteCommandBinary(Single(2))};

    std::string saves[2];
    std::uint64_t hashes[2] = {};
    for (int machine = 0; machine < 2; ++machine)
    {
        std::string error;
        // Both passes start from the same bytes, so a difference at the end can come only from the
        // machine's own registry.
        ASSERT_TRUE(State().LoadSavedGameBytes(std::vector<std::uint8_t>(start.begin(), start.end()), "start", error))
            << error;
        // The first pass runs as the host with its counter at 3000, the second as machine 3 at
        // 500. If executing an order took an identity from the local counter, the saves would
        // differ.
        CIdRegistry::GetInstance().SetMachineId(machine == 0 ? 3000 : 500, machine == 0 ? UNIT_ORDER_HOST : 3);
        for (const std::string& packet : packets)
        {
            std::unique_ptr<CCommand> read = ReadCommandBytes(packet, CStream::TYPE_BINARY);
            ASSERT_NE(read, nullptr);
            read->SetSender(UNIT_ORDER_PLAYER);
            ASSERT_TRUE(read->IsValid()) << machine << " " << read->GetType();
            read->Execute();
        }
        EXPECT_EQ(State().GetCountry(country)->GetConstructions().size(), 2u);
        // The text save shows where two games part, and the hash is compared as well.
        saves[machine] = save(false);
        hashes[machine] = State().GetStateHash();
    }
    EXPECT_EQ(saves[0], saves[1]);
    EXPECT_EQ(hashes[0], hashes[1]);
    // The game still holds the result of the second pass, hence hashes[1]. Each form must load to
    // the same hash and write the same bytes again.
    for (const bool binary : {false, true})
    {
        const std::string written = save(binary);
        std::string error;
        ASSERT_TRUE(State().LoadSavedGameBytes(std::vector<std::uint8_t>(written.begin(), written.end()), "again",
                                               error))
            << error;
        EXPECT_EQ(save(binary), written) << binary;
        EXPECT_EQ(State().GetStateHash(), hashes[1]) << binary;
    }
    // The registry is shared, so it is set back to the host, with a counter above those used in
    // this test.
    CIdRegistry::GetInstance().SetMachineId(4000, UNIT_ORDER_HOST);
}

// The tests take a world size as parameter, and the smallest is enough for them, so each runs
// once.
INSTANTIATE_TEST_SUITE_P(Worlds, UnitConstructionWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
