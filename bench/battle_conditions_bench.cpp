// The leaf conditions on forces, battle statistics, units and battle sides in
// the large generated world: two countries at war fight 200 land battles of
// three divisions a side for three days of battle hours (made anew for each
// condition), with a sunk-ship list of 5,000 ships sunk by the first
// country's own sub-units. Each condition is tested for both sides of every
// battle (scope country, province and combatant of that side), printing the
// time per test. Field readers should stay under 50 ns and the battle leaves
// under 100 ns; the unit walks, the sunk list (one identity look-up per
// ship) and the leader list grow with their lists.

#include <benchmark/benchmark.h>

#include "combat/combat.h"
#include "combat/combat_manager.h"
#include "combat/combatant.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "map/province.h"
#include "map/province_template.h"
#include "map/terrain.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "script/event_scope.h"
#include "script/trigger.h"
#include "battle_setup.h"
#include "started_world.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/traits.h"
#include "units/unit.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// Times one script condition per benchmark argument against the state of fought battles. Each run
// puts the first two started countries at war, fights the battles in a local combat manager, turns
// both sides of each battle it then lists into an event scope, and tests one parsed leaf over
// those scopes. Divisions, battles and war are locals of the run, while the sunk ships go into the
// game state and stay for later runs. The teardown order counts: battles are cleared while their
// divisions still exist, and the relations drop the war before it leaves the stack.
constexpr std::size_t BATTLES = 200;
constexpr int SUNK_SHIPS = 5000;
constexpr int BATTLE_HOURS = 72;

// The division belongs to units once added, so the returned reference is good only while that
// container keeps it.
CUnit& MakeDivision(COwnedUnits& units, const CCountryTag& owner, CProvince& location)
{
    std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
    unit->SetOwner(owner);
    unit->RegisterId(CUnit::TakeNewId());
    for (const char* type : {"infantry_brigade", "armor_brigade"})
    {
        const CSubUnitDefinition* definition = CSubUnitDataBase::GetInstance().FindByName(type);
        // Without an armoured type the second brigade is infantry too, so a division has two
        // brigades either way.
        if (definition == nullptr)
            definition = CSubUnitDataBase::GetInstance().FindByName("infantry_brigade");
        std::unique_ptr<CSubUnit> brigade = CSubUnit::Create(TOKEN_regiment);
        brigade->SetDefinition(*definition);
        brigade->SetOwner(owner);
        brigade->SetStrength(brigade->GetMaxStrength(false, false));
        brigade->SetOrganisation(CFixedPoint(30));
        brigade->RegisterId(CUnit::TakeNewId());
        unit->AddSubUnit(std::move(brigade));
    }
    // Comes after the loop so that both brigades are in the unit when its stats are worked out.
    unit->RecalculateStats(true);
    unit->SetLocation(&location);
    return units.Add(std::move(unit));
}

// A null war ends the state of war. Each country holds its own relation to the other, so both are
// written, and a missing relation is passed over.
void SetWar(CCountry& a, CCountry& b, CWar* war)
{
    if (CDiplomacyStatus* status = a.GetRelation(b.GetTag().GetIndex()))
        status->SetWar(war);
    if (CDiplomacyStatus* status = b.GetRelation(a.GetTag().GetIndex()))
        status->SetWar(war);
    // Both relations are already changed here, so neither country refreshes its status from a
    // half-made war.
    a.UpdateWarStatus(false, false);
    b.UpdateWarStatus(false, false);
}

// The text is parsed as the body of an AND, which makes the condition a child of the returned
// root. The caller must keep the root for as long as it uses that child.
std::unique_ptr<CAndTrigger> ReadCondition(const std::string& text)
{
    auto root = std::make_unique<CAndTrigger>();
    CStream* stream = new CMemoryStream(new CByteBuffer(text.data(), text.size()), CStream::TYPE_TEXT, true);
    CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(stream, true));
    root->Read(reader);
    return root;
}

// One condition per keyword and named form, naming the world's definitions.
std::vector<std::string> Conditions(const std::string& terrain)
{
    const CSubUnitDataBase& types = CSubUnitDataBase::GetInstance();
    // "always" doubles as the mark for "nothing found yet": the first group with index 1 or more
    // replaces it, later groups leave it alone, and with no such group the last condition reads
    // "always = yes".
    std::string category = "always";
    for (const SUnitGroup& group : types.GetUnitGroups())
        if (group.m_Index >= 1 && category == "always")
            category = group.m_Name;
    const std::vector<CTrait*>& traits = CTraitDataBase::GetInstance().GetEntries();
    const std::string trait = traits.size() > 1 ? traits.back()->GetKey() : std::string("none");
    // The position in this list is the benchmark argument, so a new entry also needs
    // CONDITION_COUNT raised, or the last one is never run.
    return {
        "total_amount_of_divisions = 10",
        "total_amount_of_brigades = 10",
        "infantry_brigade = 10",
        "infantry_brigade = this",
        "total_amount_of_ships = 5",
        "total_amount_of_planes = 5",
        "num_of_convoys = 1",
        "total_sunk_by_us = 100",
        "total_of_ours_sunk = 100",
        "strat_convoy_impact = 0.1",
        "strat_allies_impact = 0.1",
        "strat_bomb_impact = 0.1",
        "total_sea_battles = 1",
        "total_offensives = 1",
        "total_we_bomb = 1",
        "total_defensives = 1",
        "land_battles_fought = 1",
        "air_battles_fought = 1",
        "naval_battles_fought = 1",
        "last_battle_winner_losses = 100",
        "last_battle_loser_losses = 100",
        "last_air_battle_winner_losses = 100",
        "last_air_battle_loser_losses = 100",
        "last_naval_battle_winner_losses = 100",
        "last_naval_battle_loser_losses = 100",
        "unit_in_battle = yes",
        "unit_has_leader = yes",
        "out_of_supply_days = 2",
        "has_leader = \"Nobody Known\"",
        "brigade_in_combat = \"Nobody Known\"",
        "brigade_exist = \"Nobody Known\"",
        "is_attacker = yes",
        "frontage_full = yes",
        "reserves = yes",
        "skill_advantage = 1",
        "skill = 2",
        "trait = " + trait,
        "terrain = " + terrain,
        "province_temperature = 10",
        "has_combat_modifier = BM_RIVER_PENALTY",
        "is_convoy = no",
        "is_winner = yes",
        "has_armour_unit = yes",
        "has_combined_arms = yes",
        "enemy_ic_ratio = 0.5",
        category + " = yes",
    };
}

// Must equal the length of the list in Conditions: a larger number would index past its end.
constexpr int CONDITION_COUNT = 46;

// The sunk ships, added once for the program: the defender's, each sunk by a
// sub-unit of a country's own forces, which live as long as the game.
void AddSunkShips(CCountry& attacker, const CCountry& defender)
{
    // The benchmark function runs many times, at least once per condition. Without this flag each
    // run would add its ships again and the list would no longer have a fixed length.
    static bool s_Added = false;
    if (s_Added)
        return;
    s_Added = true;
    const CSubUnitDefinition* naval = nullptr;
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        if (naval == nullptr && type->IsNaval())
            naval = type;
    // The attacker's sub-units, or those of the first country that fields any.
    std::vector<const CSubUnit*> sinkers;
    // The attacker comes first so that its own sub-units are preferred; meeting it again among the
    // started countries does no harm.
    std::vector<const CCountry*> owners = {&attacker};
    for (const CCountry* country : StartedCountries())
        owners.push_back(country);
    for (const CCountry* owner : owners)
    {
        for (const std::unique_ptr<CUnit>& unit : owner->GetUnits().GetUnits())
            for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
                sinkers.push_back(subUnit.get());
        if (!sinkers.empty())
            break;
    }
    // A game without forces yet: the attacker raises 50 divisions of its own.
    if (sinkers.empty())
    {
        // Relies on the caller having checked that there are land provinces, as front() of an
        // empty list is undefined.
        CProvince& home = *battle_setup::LandProvinces().front();
        // These divisions go into the attacker's own forces, not into a container local to the
        // run, because the ships keep pointing at their sub-units after the run. They yield 100
        // sinkers, two from each division.
        for (int n = 0; n < 50; ++n)
            for (const std::unique_ptr<CSubUnit>& subUnit :
                 MakeDivision(attacker.GetUnits(), attacker.GetTag(), home).GetSubUnits())
                sinkers.push_back(subUnit.get());
    }
    // With no naval type in the definitions the loop adds nothing and the sunk list stays as it
    // was.
    for (int n = 0; naval != nullptr && n < SUNK_SHIPS; ++n)
    {
        std::unique_ptr<CSubUnit> ship = CSubUnit::Create(TOKEN_ship);
        ship->SetDefinition(*naval);
        ship->SetOwner(defender.GetTag());
        // Deals the ships out in turn: with 100 sinkers, ship 250 goes to sinker 50, and each
        // sinker ends with 50 of the 5,000.
        ship->SetSunkBy(sinkers.empty() ? nullptr : sinkers[static_cast<std::size_t>(n) % sinkers.size()]);
        CCurrentGameState::Get().AddSunkShip(std::move(ship));
    }
}

void BM_BattleCondition(benchmark::State& bench)
{
    SLoadedWorld& world = GetStartedWorld("battle_conditions_bench");
    if (!world.m_Ready)
    {
        bench.SkipWithError(world.m_Error.c_str());
        return;
    }
    const std::vector<CCountry*> countries = StartedCountries();
    const std::vector<CProvince*> lands = battle_setup::LandProvinces();
    // Each battle takes a land province of its own, so lands[i] below needs at least BATTLES
    // entries.
    if (countries.size() < 2 || lands.size() < BATTLES)
    {
        bench.SkipWithError("fewer than two countries or 200 land provinces");
        return;
    }
    CCountry& attacker = *countries[0];
    CCountry& defender = *countries[1];
    AddSunkShips(attacker, defender);
    CWar war;
    SetWar(attacker, defender, &war);
    {
        // Declared before the manager, so the divisions are destroyed after it. They number 1,200:
        // 200 battles of two sides with three each.
        COwnedUnits units;
        CCombatManager manager;
        for (std::size_t i = 0; i < BATTLES; ++i)
        {
            CProvince& province = *lands[i];
            CUnit* first[2] = {nullptr, nullptr};
            for (int side = 0; side < 2; ++side)
                for (int n = 0; n < 3; ++n)
                {
                    CUnit& unit = MakeDivision(units, (side == 0 ? attacker : defender).GetTag(), province);
                    if (n == 0)
                        first[side] = &unit;
                }
            // Only the first division of each side is named here; the other two already stand in
            // the same province.
            manager.CreateCombat(province, CCombat::KIND_LAND, *first[0], first[1]);
        }
        for (int hour = 0; hour < BATTLE_HOURS; ++hour)
            manager.Update();

        std::string terrain = "plains";
        std::vector<CEventScope> scopes;
        for (const CCombat* battle : manager.GetBattles())
        {
            // The last battle with a terrain decides the key for the terrain condition, so that
            // key need not match the other battles. "plains" serves when none has one.
            if (battle->GetTerrain() != nullptr)
                terrain = battle->GetTerrain()->GetKey();
            for (const CCombatant* side : {&battle->GetAttacker(), &battle->GetDefender()})
            {
                // The scope is built on a combatant of the manager's battle, so the scopes are
                // used only before the manager is cleared.
                CEventScope scope(0, side);
                scope.SetCountry(side->IsAttacker() ? attacker.GetTag() : defender.GetTag());
                scope.SetFromCountry(side->IsAttacker() ? defender.GetTag() : attacker.GetTag());
                scope.SetProvince(battle->GetLocation() != nullptr ? battle->GetLocation()->GetProvinceID() : 0);
                scopes.push_back(scope);
            }
        }
        // Waits until the vector has stopped growing, since a push_back may move the scopes to new
        // memory.
        for (CEventScope& scope : scopes)
            scope.MakeRoot();

        const std::string text = Conditions(terrain)[static_cast<std::size_t>(bench.range(0))];
        const std::unique_ptr<CAndTrigger> condition = ReadCondition(text);
        // The leaf is tested directly, which keeps the cost of the enclosing AND out of the time.
        const CTrigger& leaf = *condition->GetChildren().front();
        int held = 0;
        for (auto _ : bench)
        {
            for (const CEventScope& scope : scopes)
                held += leaf.IsTrue(scope) ? 1 : 0;
        }
        // Gives the results a visible use, so that the compiler can't drop the tests.
        benchmark::DoNotOptimize(held);
        // The label is the keyword alone: "infantry_brigade = 10" and "infantry_brigade = this"
        // both show as "infantry_brigade", and only the argument tells them apart.
        bench.SetLabel(text.substr(0, text.find(' ')));
        // The inverted rate gives time divided by iterations times scopes: 400 scopes tested in 20
        // microseconds per iteration come out as 50 ns per test.
        bench.counters["per_test"] = benchmark::Counter(static_cast<double>(scopes.size()),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
        bench.counters["scopes"] = static_cast<double>(scopes.size());
        bench.counters["battles"] = static_cast<double>(manager.GetBattles().GetSize());
        bench.counters["sunk"] = static_cast<double>(CCurrentGameState::Get().GetSunkShips().size());
        bench.counters["own_units"] = static_cast<double>(attacker.GetUnits().GetCount());
        bench.counters["error_lines"] = world.m_ErrorLines;
        manager.Clear();
    }
    SetWar(attacker, defender, nullptr);
}
} // namespace

// DenseRange includes both ends, hence the minus one: arguments 0 to 45.
BENCHMARK(BM_BattleCondition)->DenseRange(0, CONDITION_COUNT - 1);
