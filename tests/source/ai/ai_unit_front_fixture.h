/*
 * Builds a small world for each test and takes it down again: a map written out and loaded back,
 * unit types, countries, their relations, and one agent attached to a corps headquarters. SetUp
 * runs from map to databases to ownership to agent, as later steps look up what earlier ones made.
 * Tests then add units with Make or Division, let the agent act, and read the result through
 * Posted, OfType and AttackEntry. Much of the state is global, so TearDown has to undo it before
 * the next test.
 */
#pragma once
// A military agent of GER at war with ENG on a small map, for the tests of
// what the agent derives from its operations area and does with it. The
// map, one pixel a province above a sea (9):
//
//     . 1 2 3 4 5 6 7 .      GER holds 1, 8 (its rear) and 3, 4, a, b (its
//     . 8 2 a b c d e .      front); FRA the tall 2 between them, fighting
//     9 9 9 9 9 9 9 9 9      beside GER; ENG 5, 6, 7, c, d, e, at war with GER.

#include "ai/ai_script_context.h"
#include "ai/ai_strategy.h"
#include "ai/ai_unit.h"
#include "ai/front_entry.h"
#include "ai/orv_ai.h"
#include "commands/command_registry.h"
#include "country/country_game_state.h"
#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "maths/mersenne_twister.h"
#include "net/command.h"
#include "orders/objective.h"
#include "orders/unit_plan.h"
#include "rules/modifier_key.h"
#include "source/ai/ai_call_harness.h"
#include "source/orders/land_fixture.h"
#include "unitcommands/expedition_commands.h"
#include "unitcommands/move_commands.h"
#include "unitcommands/organisation_commands.h"
#include "units/theatre.h"
#include "units/unit_kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ai_unit_front_fixture
{
// With m_Human at -1 no country index matches, so all countries count as computer-run until a test
// sets m_Human to the index of one.
class CHumanCountries : public CCountryGameState
{
public:
    bool IsHuman(int countryIndex) const override { return countryIndex == m_Human; }
    int m_Human = -1;
};

// The virtual hooks are called from SetUp, not from a constructor, so overrides in a derived
// fixture take effect. Overrides must keep the provinces, tags and brigade name that SetUp and
// Make look up.
class AIUnitFrontTest : public MapCoreTest, protected CAICallHarness
{
protected:
    static constexpr int SEA = 9;
    // Letters in the map rows carry on after 9, so a and b are 10 and 11 here, and c, d, e are 12,
    // 13, 14 below.
    static constexpr int GER_PROVINCES[] = {1, 8, 3, 4, 10, 11};
    static constexpr int ENG_PROVINCES[] = {5, 6, 7, 12, 13, 14};
    static constexpr int FRA_PROVINCE = 2;

    void SetUp() override
    {
        MapCoreTest::SetUp();
        // The province modifiers need the built-in keys' slots.
        DeleteModifierKeys();
        RegisterModifierKeys();
        SHandMap map = SHandMap::FromRows(MapRows(), 15);
        map.m_Sea = {SEA};
        // The hook has to run before WriteMap, since Load builds the provinces from what was
        // written.
        PrepareMap(map);
        WriteMap(map);
        Load();
        // Make finds this brigade by name and dereferences the result, so the name must match
        // there.
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 maximum_speed = 6 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        CIdeologyDataBase::GetInstance().Load(
            script_test::MakeTextReader("democracy = { faction = { tag = allies } liberal = { } }\n"));
        CCountryDataBase::GetInstance().Load(script_test::MakeTextReader(CountriesText()));
        // The list may hold null entries. Relation dereferences what GetRelation returns, so the
        // relations are set up before the first use below.
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country != nullptr)
                country->InitRelations();
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        // Restarting the counter keeps unit ids independent of the tests that ran before.
        CUnit::SetCounter(1);
        RegisterCommandPrototypes();
        CCurrentGameState::SetInstance(nullptr);
        SetUnitServices(&m_Clock);
        SetUnitOwners(&m_Owners);
        for (int id : GER_PROVINCES)
            Give(id, Ger());
        for (int id : ENG_PROVINCES)
            Give(id, Eng());
        Give(FRA_PROVINCE, Fra());
        // Comes after the Give calls, so that the areas are built from the finished ownership.
        BuildOwnerAreas();
        // A relation is stored per direction, so war and alliance are each set twice. Both
        // directions of the war share the one m_War.
        Relation(Ger(), Eng()).SetWar(&m_War);
        Relation(Eng(), Ger()).SetWar(&m_War);
        Relation(Ger(), Fra()).SetFightingTogether(true);
        Relation(Fra(), Ger()).SetFightingTogether(true);
        OpenCall(Ger());
        m_Headquarters = &Make(LEVEL_CORPS, 4, Ger(), false);
        // The agent is built on m_AI, so it comes after OpenCall here and goes before CloseCall in
        // TearDown.
        m_Agent = std::make_unique<CAIUnit>(*m_AI, Ger());
        m_Agent->AttachUnit(*m_Headquarters);
        // Drops whatever attaching the headquarters posted, so a test's first Posted holds only
        // its own commands.
        Posted();
        SetCountryGameState(&m_Humans);
    }
    void TearDown() override
    {
        // The agent goes first because it refers to the AI and to the headquarters, which m_Units
        // owns; the units go while the map and databases still exist.
        m_Agent.reset();
        CloseCall();
        m_Units.Clear();
        ClearOwnerAreas();
        SetCountryGameState(nullptr);
        SetUnitOwners(nullptr);
        SetUnitServices(nullptr);
        CCountryDataBase::DeleteInstance();
        CIdeologyDataBase::GetInstance().Clear();
        CSubUnitDataBase::DeleteInstance();
        MapCoreTest::TearDown();
        DeleteModifierKeys();
    }

    // The map of the picture above; a fixture may stretch it, keeping every
    // province's neighbours.
    virtual std::vector<std::string> MapRows() const { return {".1234567.", ".82abcde.", "999999999"}; }
    // Before the map is written and loaded: more seas, ports, the building types.
    virtual void PrepareMap(SHandMap& map) { (void)map; }
    // The country database; a fixture may add countries after the three.
    virtual std::string CountriesText() const
    {
        return "GER = { color = { 1 1 1 } } ENG = { color = { 2 2 2 } } FRA = { color = { 3 3 3 } }";
    }

    static CCountryTag Ger() { return CCountryDataBase::GetInstance().GetTag("GER"); }
    static CCountryTag Eng() { return CCountryDataBase::GetInstance().GetTag("ENG"); }
    static CCountryTag Fra() { return CCountryDataBase::GetInstance().GetTag("FRA"); }
    static CDiplomacyStatus& Relation(const CCountryTag& from, const CCountryTag& to)
    {
        // Gives the status as seen from the first country only; swap the arguments for the other
        // side.
        return *from.GetCountry()->GetRelation(to.GetIndex());
    }
    CProvince& Province(int id) const { return *m_Map->GetProvince(id); }
    std::vector<CProvince*> Provinces(const std::vector<int>& ids) const
    {
        std::vector<CProvince*> provinces;
        for (int id : ids)
            provinces.push_back(&Province(id));
        return provinces;
    }
    static std::vector<int> Ids(const std::vector<CProvince*>& provinces)
    {
        std::vector<int> ids;
        for (const CProvince* province : provinces)
            ids.push_back(province->GetProvinceID());
        return ids;
    }
    // Held, with roads (0.500) and a place in the owner areas.
    void Give(int id, const CCountryTag& tag)
    {
        Province(id).ChangeOwner(tag);
        Province(id).ChangeController(tag);
        Province(id).SetMaxInfrastructure(CFixedPoint(1));
        SetModifier(id, MODIFIER_INFRASTRUCTURE, 500);
    }
    // The raw value counts thousandths, so 500 is 0.500. The modifier is grown to the registered
    // key count first, so that the slot exists when it is written.
    void SetModifier(int id, int modifier, int raw)
    {
        Province(id).GetModifier().GrowToKeyCount();
        Province(id).GetModifier().SetValue(modifier, CFixedPoint::FromRaw(raw));
    }

    // The unit belongs to m_Units and the reference lasts until TearDown clears it. Without a
    // brigade the unit has no subunits, as with the headquarters.
    CUnit& Make(int level, int location, const CCountryTag& owner, bool withBrigade = true)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->SetOwner(owner);
        if (withBrigade)
        {
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(TOKEN_regiment);
            subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("infantry_brigade"));
            // The definition is set before this line because the maximum strength is asked of the
            // subunit itself; the brigade thus starts at full strength.
            subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
            unit->AddSubUnit(std::move(subUnit));
        }
        unit->RecalculateStats(true);
        unit->SetLocation(&Province(location));
        unit->RegisterId(CUnit::TakeNewId());
        return m_Units.Add(std::move(unit));
    }
    CArmy& Division(int location, const CCountryTag& owner = Ger())
    {
        return *Make(LEVEL_DIVISION, location, owner).AsArmy();
    }

    // Empties the outbox and readies it for more, so two calls in a row give the commands once and
    // then an empty list.
    CCommandList Posted()
    {
        CCommandList posted;
        m_Outbox.Flush(posted);
        m_Outbox.Reset(1);
        return posted;
    }
    // The pointers borrow from the list, so keep it in a variable while using them. The cast also
    // accepts classes derived from T, and the posted order is kept.
    template <typename T>
    static std::vector<const T*> OfType(const CCommandList& posted)
    {
        std::vector<const T*> found;
        for (const auto& command : posted)
            if (const auto* typed = dynamic_cast<const T*>(command.get()))
                found.push_back(typed);
        return found;
    }

    // Null means the province is not in the agent's attack index; find is used so that asking does
    // not add an entry.
    const SFrontEntry* AttackEntry(int id) const
    {
        const auto entry = m_Agent->m_AttackIndex.find(id);
        return entry != m_Agent->m_AttackIndex.end() ? entry->second : nullptr;
    }

    // The clock, owners and human state are installed globally by address, so TearDown resets
    // those pointers before these members die.
    CLandClock m_Clock;
    CBattleOwners m_Owners;
    CHumanCountries m_Humans;
    CWar m_War;
    COwnedUnits m_Units;
    // Not owned: it points into m_Units and is stale once that is cleared.
    CUnit* m_Headquarters = nullptr;
    std::unique_ptr<CAIUnit> m_Agent;
};
} // namespace ai_unit_front_fixture
