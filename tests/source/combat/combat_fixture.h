/*
 * Builds a small, repeatable world for battle tests and takes it down again. SetUp writes and
 * loads the map, fills the unit and country databases, then installs the clock, the unit owners
 * and the recorder as global services and resets ids, defines and random draws. Tests then create
 * units through Make and battles through AddBattle, and both return references to objects the
 * fixture keeps. TearDown drops battles before the units they refer to, and units before the
 * databases behind them.
 */
#pragma once
// The fixture of the battle tests: land provinces 1 to 4 in a row above a sea
// province 5, GER, ENG and FRA with relations (at peace until a test declares
// war), a clock with a local player, a few unit types, the battles' answers
// to the units installed, and the battles' owners recorded. The test kind of
// land battle deploys every unit into the front and fires one draw per enemy
// unit, as the land rounds will.

#include "source/map/map_core_fixture.h"

#include "combat/combat.h"
#include "combat/combat_kinds.h"
#include "combat/combat_services.h"
#include "combat/combat_tactic.h"
#include "combat/combatant_kinds.h"
#include "combat/combat_unit_owners.h"
#include "combat/unit_battles.h"
#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "institutions/leader.h"
#include "institutions/tech_statistics.h"
#include "map/map_province.h"
#include "maths/mersenne_twister.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace combat_test
{
// Answers the units' questions from two public members, so a test changes the date or the player
// by plain assignment and the next query sees it.
class CUnitClock : public CUnitServices
{
public:
    COrvDate GetDate() const override { return m_Date; }
    bool IsGameRunning() const override { return true; }
    CCountryTag GetLocalPlayer() const override { return m_Player; }
    COrvDate m_Date = COrvDate("1940.5.10.6");
    CCountryTag m_Player;
};

// What the battles told their owners.
class CRecordingServices : public CCombatServices
{
public:
    // The interface's methods are const, so the records they fill have to be mutable.
    void ReportStart(CCombat&) const override { ++m_Starts; }
    void ReportEnd(CCombat&, bool attackerLost) const override { m_Ends.push_back(attackerLost); }
    void RecordLandRound(const CCombat&) const override { ++m_LandRounds; }
    void DestroyUnit(CUnit& unit) const override { m_Destroyed.push_back(&unit); }
    mutable int m_Starts = 0;
    // One entry per ended battle, in order, true when the attacker lost.
    mutable std::vector<bool> m_Ends;
    mutable int m_LandRounds = 0;
    // Only the pointers are noted. The units are not deleted here and stay with their owner.
    mutable std::vector<CUnit*> m_Destroyed;
};

// A land side that deploys every unit into the front and, each hour, hits
// every enemy unit with a drawn blow and aims its first sub-unit at the
// enemy's first; a dice of 9 marks the surprise modifier.
class CTestLandSide : public CLandCombatant
{
public:
    using CLandCombatant::CLandCombatant;
    void Deploy() override
    {
        // Assigning replaces the old front, so deploying again does not list a unit twice.
        GetFront().assign(GetUnits().begin(), GetUnits().end());
        SetDeployed(true);
    }
    void Fight(CCombatant& enemy) override
    {
        for (CUnit* unit : enemy.GetUnits())
        {
            // The draw is taken even when the blow comes out as 0, so the number of draws depends
            // on the enemy's unit count alone. A draw of 13 gives blow 3, passed on as raw 300 and
            // raw 3000.
            const int blow = GetRandom() % 5;
            unit->DistributeDamage(CFixedPoint::FromRaw(blow * 100), CFixedPoint::FromRaw(blow * 1000));
            // Either side may have no unit, or a unit without sub-units, and front() on an empty
            // list is undefined. The target is set anew for each enemy unit, so the last one that
            // has sub-units wins.
            if (!GetUnits().IsEmpty() && !GetUnits().GetHead()->GetValue()->GetSubUnits().empty() &&
                !unit->GetSubUnits().empty())
                GetUnits().GetHead()->GetValue()->GetSubUnits().front()->SetCombatTarget(
                    unit->GetSubUnits().front()->GetId());
        }
        // Passing the comparison itself also clears the flag in a round whose dice is not 9.
        SetModifierFlag(28, GetDice() == 9);
    }
};

class CTestLandCombat : public CLandCombat
{
public:
    void CreateCombatants() override
    {
        // Both sides refer back to this battle. They do not exist until this is called, so call it
        // before any unit joins.
        SetCombatants(std::make_unique<CTestLandSide>(*this, true), std::make_unique<CTestLandSide>(*this, false));
    }
};

class CombatTest : public MapCoreTest
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        // The digits are province ids: 1 to 4 take two columns each in the top row, and 5 fills
        // the row below, so it touches all four.
        SHandMap map = SHandMap::FromRows({"11223344..", "5555555555"}, 6);
        map.m_Sea = {5};
        WriteMap(map);
        Load();
        std::filesystem::create_directories(m_Base / "units");
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 soft_attack = 2 hard_attack = 1 "
                  "toughness = 3 defensiveness = 4 maximum_speed = 6 }\n"
                  "armor_brigade = { type = land max_strength = 10 soft_attack = 6 hard_attack = 5 "
                  "toughness = 4 defensiveness = 3 maximum_speed = 8 }\n"
                  "destroyer = { type = naval max_strength = 100 maximum_speed = 10 }\n"
                  "interceptor = { type = air max_strength = 100 maximum_speed = 300 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        CCountryDataBase::GetInstance().Load(
            script_test::MakeTextReader("GER = { color = { 1 1 1 } } ENG = { color = { 2 2 2 } } "
                                        "FRA = { color = { 3 3 3 } }"));
        // The list can hold null slots. Relations are set up after the whole load, because
        // DeclareWar looks them up by the other country's index.
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country != nullptr)
                country->InitRelations();
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        // Ids start from the same number in each test, whatever ran before.
        CUnit::SetCounter(1);
        // These globals point at members of the fixture, so TearDown must unset them before the
        // fixture is destroyed.
        SetUnitServices(&m_Clock);
        SetUnitOwners(&GetCombatUnitOwners());
        SetCombatServices(&m_Services);
        SetMilitary(EMilitaryDefine::TACTIC_SWAP_FREQUENCEY, 4000);
        SetMilitary(EMilitaryDefine::INITIATIVE_PICK_COUNTER_ADVANTAGE_FACTOR, 500);
        SetMilitary(EMilitaryDefine::AGGRESSIVNESS_SELECTION_IMPACT, 250);
        // Seed and count are set first and RestoreRandom then applies them, so each test begins at
        // draw 0 of the same sequence.
        SetRandomSeed(1234);
        SetRandomCount(0);
        RestoreRandom();
    }
    void TearDown() override
    {
        // Battles go first because their sides still point to units, and the provinces' battle
        // lists are emptied while the map is still loaded.
        m_Battles.clear();
        m_Units.Clear();
        CUnitBattles::GetInstance().Clear();
        for (int id = 1; id <= 5; ++id)
            Province(id).GetBattles().Clear();
        SetCombatServices(nullptr);
        SetUnitOwners(nullptr);
        SetUnitServices(nullptr);
        // The defines live in a singleton that outlasts the test, so values set in SetUp would
        // leak into the next one.
        for (EMilitaryDefine define :
             {EMilitaryDefine::TACTIC_SWAP_FREQUENCEY, EMilitaryDefine::INITIATIVE_PICK_COUNTER_ADVANTAGE_FACTOR,
              EMilitaryDefine::AGGRESSIVNESS_SELECTION_IMPACT})
            SetMilitary(define, 0);
        CCombatTacticDataBase::DeleteInstance();
        CCountryDataBase::DeleteInstance();
        CSubUnitDataBase::DeleteInstance();
        MapCoreTest::TearDown();
    }

    static void SetMilitary(EMilitaryDefine define, int raw)
    {
        // The enum value is the index within the military group, and the number is stored raw,
        // without scaling.
        CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(define)] = raw;
    }
    CProvince& Province(int id) const { return *m_Map->GetProvince(id); }
    static CCountryTag Tag(const char* letters) { return CCountryDataBase::GetInstance().GetTag(letters); }
    void DeclareWar(const char* a = "GER", const char* b = "ENG")
    {
        // Each country holds its own relation to the other, so both must be set, and making peace
        // means clearing both. This does not call OnWarStatusChanged; a test that needs it calls
        // it itself.
        Tag(a).GetCountry()->GetRelation(Tag(b).GetIndex())->SetWar(&m_War);
        Tag(b).GetCountry()->GetRelation(Tag(a).GetIndex())->SetWar(&m_War);
    }
    void LoadTactics(const std::string& text)
    {
        CCombatTacticDataBase::GetInstance().Load(script_test::MakeTextReader(text));
    }

    // Creates a unit at full strength with organisation 50 and hands it to m_Units. The types must
    // be names already loaded, since the lookup result is dereferenced unchecked.
    CUnit& Make(int level, int location, const char* owner, const std::vector<const char*>& types)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->SetOwner(Tag(owner));
        unit->RegisterId(CUnit::TakeNewId());
        // A division matches neither test and so gets regiments, as does any level other than navy
        // and air.
        const int key = level == LEVEL_NAVY ? TOKEN_ship : level == LEVEL_AIR ? TOKEN_wing : TOKEN_regiment;
        for (const char* type : types)
        {
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(key);
            subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
            subUnit->SetOrganisation(CFixedPoint(50));
            subUnit->RegisterId(CUnit::TakeNewId());
            // Named, so that reading the unit back gives it no new name.
            subUnit->SetName(std::string(type) + " " + std::to_string(subUnit->GetId().GetId()));
            unit->AddSubUnit(std::move(subUnit));
        }
        // The totals come from the sub-units, so this has to follow the last AddSubUnit.
        unit->RecalculateStats(true);
        unit->SetLocation(&Province(location));
        return m_Units.Add(std::move(unit));
    }
    CLeader& Lead(CUnit& unit, int rank, int skill)
    {
        // The fixture keeps the leader and the unit is only given a reference. The leader takes
        // the unit's owner as its country, so the owner must be set before.
        CLeader& leader = *m_Leaders.emplace_back(std::make_unique<CLeader>());
        leader.SetRank(rank);
        leader.SetSkill(skill);
        leader.SetCountry(unit.GetOwner());
        unit.SetLeader(leader);
        return leader;
    }
    CUnit& Division(int location, const char* owner) { return Make(LEVEL_DIVISION, location, owner, {"infantry_brigade"}); }
    CUnit& Fleet(const char* owner) { return Make(LEVEL_NAVY, 5, owner, {"destroyer", "destroyer"}); }
    CUnit& Wing(int location, const char* owner) { return Make(LEVEL_AIR, location, owner, {"interceptor"}); }

    CCombat& AddBattle(std::unique_ptr<CCombat> battle, int location)
    {
        battle->SetLocation(&Province(location));
        m_Battles.push_back(std::move(battle));
        // The battle is held by pointer, so this reference stays valid when the vector grows.
        return *m_Battles.back();
    }
    CCombat& NewBattle(int kind, int location) { return AddBattle(CreateCombat(kind), location); }
    CCombat& NewTestLandBattle(int location)
    {
        auto battle = std::make_unique<CTestLandCombat>();
        battle->CreateCombatants();
        return AddBattle(std::move(battle), location);
    }
    // The battle under its kind's key, as the combat manager writes it.
    static std::string WriteBattle(const CCombat& battle, int mode)
    {
        return script_test::WriteToMemory(mode, [&battle](CWriter& writer) {
            writer.WriteObjectMember(battle.GetSaveKey(), battle);
        });
    }
    static std::unique_ptr<CReader> MakeReader(const std::string& bytes, int mode)
    {
        return mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(bytes) : script_test::MakeTextReader(bytes);
    }
    static void ReadBattle(CCombat& battle, const std::string& bytes, int mode)
    {
        std::unique_ptr<CReader> reader = MakeReader(bytes, mode);
        // The reader must stand on the battle's key before its block can be read. A failed ASSERT
        // leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(reader->NextMember());
        ASSERT_EQ(reader->GetKey(), battle.GetSaveKey());
        reader->ReadBlock(battle);
    }
    int CountLogged(const std::string& text) const
    {
        int count = 0;
        // Counts lines, not occurrences: a line that holds the text twice adds 1.
        for (const SLoggedLine& line : m_Log)
            count += line.m_Text.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    CUnitClock m_Clock;
    CRecordingServices m_Services;
    // The relations point to this object, so the country database is deleted in TearDown, before
    // the members go.
    CWar m_War;
    // Outlive the units they command.
    std::vector<std::unique_ptr<CLeader>> m_Leaders;
    // Members are destroyed in reverse order, so declaring leaders, units and battles in this
    // order frees the battles first and the leaders last.
    COwnedUnits m_Units;
    std::vector<std::unique_ptr<CCombat>> m_Battles;
};
} // namespace combat_test
