/*
 * Gives each unit test a freshly loaded map, sub-unit database and unit services, then takes them
 * down again in SetUp and TearDown. Tests get units either by building them or by reading script
 * text, and both ways end in one owning list, so raw pointers and references stay good until that
 * list is cleared. Defines, counters, services and the database are global, so whatever a test
 * changes there outlasts it unless it is put back.
 */
#pragma once
// The fixture of the unit tests: a small map of single-pixel land provinces
// 1 to 4 in a row, 5, 10 and 20 pixels apart, and a sea province 5 beside
// province 1; a few unit types; two countries; units made or read into a
// list of the test's own.

#include "source/map/map_core_fixture.h"
#include "source/units/subunit_fixture.h"

#include "gamestate/live_services.h"
#include "map/map_province.h"
#include "map/unit_base_province.h"
#include "persistence/keywords.h"
#include "script/event_scope.h"
#include "script/scope_world.h"
#include "units/owned_units.h"
#include "units/unit_kinds.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

// Services with a local player.
class CPlayerServices : public subunit_test::CTestServices
{
public:
    CCountryTag GetLocalPlayer() const override { return m_Player; }
    // Keeps its default tag until a test assigns one. UnitTest installs its own m_Services, so a
    // test that needs a local player has to pass an object of this kind to SetUnitServices after
    // the base SetUp.
    CCountryTag m_Player;
};

class UnitTest : public MapCoreTest
{
protected:
    // The map and the type file must be on disk before they are loaded. A derived fixture calls
    // this first and may then load other types or install other services.
    void SetUp() override
    {
        MapCoreTest::SetUp();
        WriteMap(MakeMap());
        Load();
        std::filesystem::create_directories(m_Base / "units");
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 100 radio_strength = 1 transport_weight = 2 }\n"
                  "transport_ship = { type = naval max_strength = 100 transport_capability = 5 }\n"
                  "carrier = { type = naval max_strength = 100 carrier_size = 1 }\n"
                  "interceptor = { type = air max_strength = 100 }\n"
                  "motorised_brigade = { type = land max_strength = 100 fuel_consumption = 1 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        // Restarting the counters keeps ids from depending on which tests ran before.
        CUnit::SetCounter(1);
        CLeader::SetNextId(1);
        SetMilitary(EMilitaryDefine::RADIO_CORPS_LEADER_DISTANCE, 30000);
        SetUnitServices(&m_Services);
        // A map returned by an overriding MakeMap must therefore still hold provinces 1 to 5.
        for (int id = 1; id <= 5; ++id)
            m_Map->GetProvince(id)->InitialiseIntelLevels(3);
    }
    void TearDown() override
    {
        // Units go first, while the services and the type definitions they were built with still
        // exist.
        m_Units.Clear();
        SetUnitServices(nullptr);
        SetMilitary(EMilitaryDefine::RADIO_CORPS_LEADER_DISTANCE, 0);
        CSubUnitDataBase::DeleteInstance();
        MapCoreTest::TearDown();
    }

    // Provinces 1 to 4 stand at columns 1, 6, 11 and 21, so the distances 5, 10 and 20 count from
    // province 1. SetUp makes the call, so an override takes effect.
    virtual SHandMap MakeMap() const
    {
        SHandMap map = SHandMap::FromRows({std::string(50, '.'), ".15...2....3.........4" + std::string(28, '.')}, 6);
        map.m_Sea = {5};
        return map;
    }
    // Land provinces 1 to 4 in a row, each beside the next, above the sea 5.
    static SHandMap RowMap()
    {
        SHandMap map = SHandMap::FromRows({"11223344", "55555555"}, 6);
        map.m_Sea = {5};
        return map;
    }
    // Takes the raw value in thousandths: 30000 means 30.
    static void SetMilitary(EMilitaryDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(define)] = raw;
    }
    CCountryTag Tag(const char* letters) const { return m_Countries.GetTag(letters); }
    CProvince* Province(int id) const { return m_Map->GetProvince(id); }

    // The top-level units of the text, read for the owner into the list.
    std::vector<CUnit*> Read(const std::string& text, bool fromSave, const char* owner = "GER")
    {
        std::unique_ptr<CReader> reader = script_test::MakeTextReader(text);
        return ReadAll(*reader, fromSave, owner);
    }
    // Units of every level land in m_Units, but only the top-level ones are returned. Parents are
    // resolved after the whole text is read, since a parent may come later than its child. A
    // refused reading empties the list, including units made earlier, and returns nothing.
    std::vector<CUnit*> ReadAll(CReader& reader, bool fromSave, const char* owner = "GER")
    {
        SUnitReading reading;
        reading.m_Units = &m_Units;
        reading.m_FromSave = fromSave;
        std::vector<CUnit*> top;
        while (reader.NextMember())
            if (CUnit* unit = CUnit::ReadUnit(reader.GetKey(), reader, Tag(owner), reading))
                top.push_back(unit);
        m_Refused = reading.m_Refused;
        if (m_Refused)
        {
            m_Units.Clear();
            top.clear();
        }
        else
            for (const std::unique_ptr<CUnit>& unit : m_Units.GetUnits())
                if (CArmy* army = unit->AsArmy())
                    army->ResolvePendingParent();
        return top;
    }
    // Every top-level unit under its level keyword, as a country writes them.
    std::string WriteAll(int mode)
    {
        return script_test::WriteToMemory(mode, [this](CWriter& writer) {
            // Clears the marks of an earlier call, which would otherwise make the loop skip those
            // units.
            m_Units.ClearWritten();
            for (CUnit* unit : m_Units.GetTopLevelUnits())
                if (!unit->IsWritten() && !unit->IsCarried())
                    writer.WriteObjectMember(CUnit::GetKeywordOfLevel(unit->GetLevel()), *unit);
        });
    }
    // Adds infantry brigades without recalculating the unit's statistics; MakeWith does that once
    // its sub-units are in.
    CUnit& Make(int level, int location, int regiments = 0, const char* owner = "GER")
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->SetOwner(Tag(owner));
        for (int i = 0; i < regiments; ++i)
        {
            auto regiment = std::make_unique<CRegiment>();
            regiment->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("infantry_brigade"));
            unit->AddSubUnit(std::move(regiment));
        }
        unit->SetLocation(Province(location));
        return m_Units.Add(std::move(unit));
    }
    // A unit of the level with a regiment, ship or wing of each type named.
    CUnit& MakeWith(int level, int location, const std::vector<const char*>& types, const char* owner = "GER")
    {
        CUnit& unit = Make(level, location, 0, owner);
        const int token = level == LEVEL_NAVY ? TOKEN_ship : level == LEVEL_AIR ? TOKEN_wing : TOKEN_regiment;
        // Each name must be in the loaded type file, because the lookup result is dereferenced
        // unchecked.
        for (const char* type : types)
        {
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(token);
            subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
            unit.AddSubUnit(std::move(subUnit));
        }
        unit.RecalculateStats(true);
        return unit;
    }
    // The caller owns the leader, so clear m_Units before a leader given to a unit goes away.
    static std::unique_ptr<CLeader> MakeLeader(int type, int rank)
    {
        auto leader = std::make_unique<CLeader>();
        leader->SetType(type);
        leader->SetRank(rank);
        return leader;
    }
    // Counts lines, not occurrences: the category must match exactly, the text may stand anywhere.
    int CountLogged(unsigned category, const std::string& text) const
    {
        return static_cast<int>(std::count_if(m_Log.begin(), m_Log.end(), [&](const SLoggedLine& line) {
            return line.m_Category == category && line.m_Text.find(text) != std::string::npos;
        }));
    }

    subunit_test::CCountries m_Countries;
    subunit_test::CTestServices m_Services;
    COwnedUnits m_Units;
    bool m_Refused = false;
};

