/*
 * Sets up a small world at war before each test and takes it apart afterwards. SetUp loads the
 * map, the sub-unit types and the countries, hands out the provinces, sets the relations and then
 * builds the agent on its headquarters, each step using what the earlier ones loaded. Tests add
 * units through Make and its shorthands, run the agent and read what it posted through Posted or
 * Moves, both of which empty the outbox. The databases and defines are shared by the whole
 * process, so TearDown has to put them back for the next test.
 */
#pragma once
// Two countries at war and an ally on a small map, with a military agent of
// the first on a corps headquarters in 4 (its reserves start empty); for the
// agent's front and attack planners. One pixel a province:
//
//     . 1 2 3 4 5 6 7 . . . y z .     GER holds 1 and 2 (the capital's area,
//     . 1 2 3 4 5 c d                 capital 1), 4 and 5 (its front) and the
//     . . . . . . e f                 far-off y and z; FRA the 3 between,
//                                     fighting beside GER; ENG 6, 7, c to f.
// y and z lie 76 and 80 map units from 4.

#include "ai/ai_script_context.h"
#include "ai/ai_unit.h"
#include "ai/orv_ai.h"
#include "commands/command_registry.h"
#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"
#include "map/building.h"
#include "net/command.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "source/ai/ai_call_harness.h"
#include "source/orders/land_fixture.h"
#include "unitcommands/move_commands.h"
#include "unitcommands/order_commands.h"
#include "units/unit_kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ai_war_map
{
// Map characters are base 36 digits, so a is 10, c to f are 12 to 15, y is 34 and z is 35.
constexpr int FAR = 34;      // y
constexpr int FARTHER = 35;  // z
constexpr int GER_PROVINCES[] = {1, 2, 4, 5, FAR, FARTHER};
constexpr int ENG_PROVINCES[] = {6, 7, 12, 13, 14, 15};
constexpr int FRA_PROVINCE = 3;
} // namespace ai_war_map

class AIWarMapTest : public MapCoreTest, protected CAICallHarness
{
protected:
    // The sub-unit types of the test, one script.
    virtual std::string GetUnitTypes() const
    {
        // Make asks for infantry_brigade by default and dereferences the lookup, so an override
        // should keep that name or its tests must pass another type.
        return "infantry_brigade = { type = land max_strength = 10 default_organisation = 30 maximum_speed = 6 }\n";
    }

    // The building types of the test, one script; none when empty.
    virtual std::string GetBuildingTypes() const { return std::string(); }

    void SetUp() override
    {
        MapCoreTest::SetUp();
        DeleteModifierKeys();
        RegisterModifierKeys();
        if (const std::string buildings = GetBuildingTypes(); !buildings.empty())
            CBuildingDataBase::GetInstance().Load(script_test::MakeTextReader(buildings));
        // Every row must come to the 48 columns of the blank one: 8 + 15 + 2 + 23. This puts 4 in
        // column 4 and y in column 23, 19 pixels apart, which at 4 map units a pixel gives the 76
        // above.
        const std::string gap(15, '.');
        const std::string tail(23, '.');
        const std::string blank(48, '.');
        SHandMap map = SHandMap::FromRows({blank, ".1234567" + gap + "yz" + tail, ".12345cd" + gap + ".." + tail,
                                           "......ef" + gap + ".." + tail},
                                          36);
        WriteMap(map);
        Load();
        WriteReal(m_Base / "units" / "types.txt", GetUnitTypes());
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        CCountryDataBase::GetInstance().Load(
            script_test::MakeTextReader("GER = { color = { 1 1 1 } } ENG = { color = { 2 2 2 } } "
                                        "FRA = { color = { 3 3 3 } }"));
        // Runs once all three countries are loaded, since a relation is looked up by the other
        // country's index. The list can hold null entries.
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country != nullptr)
                country->InitRelations();
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CUnit::SetCounter(1);
        RegisterCommandPrototypes();
        CCurrentGameState::SetInstance(nullptr);
        SetUnitServices(&m_Clock);
        SetUnitOwners(&m_Owners);
        for (int id : ai_war_map::GER_PROVINCES)
            Give(id, Ger());
        for (int id : ai_war_map::ENG_PROVINCES)
            Give(id, Eng());
        Give(ai_war_map::FRA_PROVINCE, Fra());
        // Follows the last Give, because the areas depend on who owns each province.
        BuildOwnerAreas();
        Ger().GetCountry()->SetActingCapital(1);
        SetWar(Ger(), Eng());
        Relation(Ger(), Fra()).SetFightingTogether(true);
        Relation(Fra(), Ger()).SetFightingTogether(true);
        OpenCall(Ger());
        m_Headquarters = &Make(LEVEL_CORPS, 4, Ger(), false);
        m_Agent = std::make_unique<CAIUnit>(*m_AI, Ger());
        m_Agent->AttachUnit(*m_Headquarters);
        // Starts the reserves empty, so that the list holds just what a test puts there through
        // Reserve.
        m_Agent->m_ReserveDivisions.clear();
        // Throws away whatever the setup posted, so a test's first take starts with its own
        // commands.
        Posted();
    }
    void TearDown() override
    {
        // The defines outlive the fixture, so a penalty set by one test would otherwise carry over
        // into the next.
        SetStackingPenalty(0);
        // The agent refers to the headquarters and to m_AI, so it goes before the call is closed
        // and the units are cleared.
        m_Agent.reset();
        CloseCall();
        m_Units.Clear();
        ClearOwnerAreas();
        // Both registered pointers lead to members of this fixture and would dangle once it is
        // destroyed.
        SetUnitOwners(nullptr);
        SetUnitServices(nullptr);
        CCountryDataBase::DeleteInstance();
        CSubUnitDataBase::DeleteInstance();
        MapCoreTest::TearDown();
        DeleteModifierKeys();
    }

    static CCountryTag Ger() { return CCountryDataBase::GetInstance().GetTag("GER"); }
    static CCountryTag Eng() { return CCountryDataBase::GetInstance().GetTag("ENG"); }
    static CCountryTag Fra() { return CCountryDataBase::GetInstance().GetTag("FRA"); }
    // Relations are one-way: GER's view of ENG is a separate object from ENG's view of GER, so a
    // mutual state has to be set on both.
    static CDiplomacyStatus& Relation(const CCountryTag& from, const CCountryTag& to)
    {
        return *from.GetCountry()->GetRelation(to.GetIndex());
    }
    void SetWar(const CCountryTag& a, const CCountryTag& b)
    {
        Relation(a, b).SetWar(&m_War);
        Relation(b, a).SetWar(&m_War);
    }
    static void SetStackingPenalty(int raw)
    {
        // Writes the raw number straight into the define's slot, without converting it to fixed
        // point.
        CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(
            EMilitaryDefine::BASE_STACKING_PENALTY)] = raw;
    }
    CProvince& Province(int id) const { return *m_Map->GetProvince(id); }
    std::vector<CProvince*> Provinces(const std::vector<int>& ids) const
    {
        std::vector<CProvince*> provinces;
        for (int id : ids)
            provinces.push_back(&Province(id));
        return provinces;
    }
    void Give(int id, const CCountryTag& tag)
    {
        // Owner and controller change together, so the province does not count as occupied.
        Province(id).ChangeOwner(tag);
        Province(id).ChangeController(tag);
        Province(id).SetMaxInfrastructure(CFixedPoint(1));
    }
    void SetFort(int id, int level)
    {
        // The modifier needs room for the fort key before a value can be stored under it.
        Province(id).GetModifier().GrowToKeyCount();
        Province(id).GetModifier().SetValue(MODIFIER_FORT_LEVEL, CFixedPoint(level));
    }

    // The defaults of 10 strength and 30 organisation match the script's maximums, giving a
    // brigade at full state. m_Units owns the result, so the reference holds until TearDown clears
    // them.
    CUnit& Make(int level, int location, const CCountryTag& owner, bool withBrigade = true, int strength = 10,
                int organisation = 30, const std::string& type = "infantry_brigade")
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->SetOwner(owner);
        if (withBrigade)
        {
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(TOKEN_regiment);
            subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            subUnit->SetStrength(CFixedPoint(strength));
            subUnit->SetOrganisation(CFixedPoint(organisation));
            unit->AddSubUnit(std::move(subUnit));
        }
        // Comes after the brigade is added, so that the unit's figures include it.
        unit->RecalculateStats(true);
        unit->SetLocation(&Province(location));
        unit->RegisterId(CUnit::TakeNewId());
        return m_Units.Add(std::move(unit));
    }
    CArmy& Division(int location, const CCountryTag& owner = Ger())
    {
        return *Make(LEVEL_DIVISION, location, owner).AsArmy();
    }
    CArmy& Reserve(int location)
    {
        CArmy& division = Division(location);
        // Enters the division in the agent's list directly; it is not placed under the
        // headquarters.
        m_Agent->m_ReserveDivisions.push_back(&division);
        return division;
    }

    // Takes the commands without executing them, then resets the outbox, so each call returns just
    // those posted since the previous one.
    CCommandList Posted()
    {
        CCommandList posted;
        m_Outbox.Flush(posted);
        m_Outbox.Reset(1);
        return posted;
    }
    // The moves posted since the last take, plain or strategic: (unit, province).
    std::vector<std::pair<const CUnit*, int>> Moves()
    {
        // Keeps the order of posting: a unit sent to 5 gives (unit, 5). Any other command fails
        // the test but the loop goes on, and as the outbox is emptied, a second call does not see
        // the same moves.
        std::vector<std::pair<const CUnit*, int>> moves;
        for (const auto& command : Posted())
            if (const auto* move = dynamic_cast<const CMoveCommand*>(command.get()))
                moves.emplace_back(move->GetUnit().GetCached(), move->GetProvince());
            else if (const auto* order = dynamic_cast<const CSetOrderCommand*>(command.get()))
                moves.emplace_back(order->GetUnit().GetCached(), order->GetProvince());
            else
                ADD_FAILURE() << "not a move: " << command->GetType();
        return moves;
    }

    CLandClock m_Clock;
    CBattleOwners m_Owners;
    CWar m_War;
    COwnedUnits m_Units;
    // Not owned here: it points into m_Units.
    CUnit* m_Headquarters = nullptr;
    std::unique_ptr<CAIUnit> m_Agent;
};
