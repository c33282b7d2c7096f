/*
 * Builds one small, fully known world before each test and takes it apart afterwards, so that a
 * condition written as script text can be checked against fixed facts. Text goes through
 * ReadCondition into a trigger tree, which is then evaluated or described in a scope made by In.
 * Map, countries, buildings, texts and modifier keys are reached through shared instances, so the
 * order of set-up and teardown matters.
 */
#pragma once
// A small map for the province conditions, with fixed texts:
//
//   11223344      land 1 to 6, sea 7; 1 borders 2 and 5, 5 borders 1, 6
//   55667777      and 2; 6 borders 7.
//
// GER owns 1 to 4 (capital 1) and ENG owns 5 (capital 5); 6 has no owner.
// ENG occupies 2. Cores: GER on 1 and 5, ENG on 5, REB on 3. Continents:
// europe (1 to 4) and asia (5); 6 lies on none. Regions: west (1, 5) and
// east (3, 4). Building types "fort" and "factory". Units are added with
// AddUnit and taken out again at the end.

#include "source/map/map_core_fixture.h"

#include "country/country.h"
#include "country/country_database.h"
#include "map/map_province.h"
#include "rules/modifier_key.h"
#include "script/event_scope.h"
#include "script/trigger.h"
#include "text/text_database.h"
#include "units/unit.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "worldgen/localisation_writer.h"

#include <memory>
#include <string>
#include <vector>

class CProvinceTriggerTest : public MapCoreTest
{
protected:
    // Ids run from 0 to 7: 0 serves as "no province", 1 to 6 are land and 7 is sea.
    static constexpr int PROVINCE_COUNT = 8;

    void SetUp() override
    {
        MapCoreTest::SetUp();
        SetTexts();
        RegisterModifierKeys();
        CBuildingDataBase::GetInstance().Load(
            script_test::MakeTextReader("fort = { max_level = 10 }\nfactory = { max_level = 10 }\n"));
        SHandMap map = SHandMap::FromRows({"11223344", "55667777"}, PROVINCE_COUNT);
        map.m_Sea = {7};
        map.m_Continents = "europe = { 1 2 3 4 }\nasia = { 5 }\n";
        map.m_Regions = "west = { 1 5 }\neast = { 3 4 }\n";
        WriteMap(map);
        // The steps below dereference provinces, so a failed load ends SetUp here and gtest skips
        // the test body.
        ASSERT_TRUE(Load().IsLoaded());
        // Has to precede the first Tag call, since letters that name no loaded country give the
        // null tag. SOV gets no land, core or capital, which makes it the landless country of the
        // tests: "capital = 0" holds for it.
        CCountryDataBase::GetInstance().Load(script_test::MakeTextReader(
            "GER = { color = { 1 1 1 } } ENG = { color = { 2 2 2 } } SOV = { color = { 3 3 3 } } "
            "REB = { color = { 4 4 4 } }"));
        for (int id : {1, 2, 3, 4})
            Province(id)->ChangeOwner(Tag("GER"));
        Province(5)->ChangeOwner(Tag("ENG"));
        // ChangeOwner alone leaves the owner in control, as in 1, so the occupation is set after
        // it.
        Province(2)->ChangeController(Tag("ENG"));
        Country("GER").SetCapital(1);
        Country("ENG").SetCapital(5);
        Province(1)->AddCore(Tag("GER"));
        // A core of a country other than the owner: defecting rebels in 5 are expected to choose
        // GER.
        Province(5)->AddCore(Tag("GER"));
        Province(5)->AddCore(Tag("ENG"));
        Province(3)->AddCore(Tag("REB"));
        // In every scope from In, "this" is therefore GER and "from" is ENG.
        m_Scope.SetCountry(Tag("GER"));
        m_Scope.SetFromCountry(Tag("ENG"));
        // Last, so that ErrorLines reports only what the test itself causes.
        m_Log.clear();
    }
    void TearDown() override
    {
        // The lists hold bare pointers to units owned by m_UnitObjects, so they are emptied before
        // the units are destroyed.
        for (int id = 0; id < PROVINCE_COUNT; ++id)
            Province(id)->GetUnits().Clear();
        m_UnitObjects.clear();
        CCountryDataBase::DeleteInstance();
        DeleteModifierKeys();
        MapCoreTest::TearDown();
    }

    // Every text key of the province conditions as a short marker; the
    // parameters show where they go.
    static void SetTexts()
    {
        // Names without a row appear as their key: province 1 reads "PROV1" and the unknown
        // building reads "castle".
        std::vector<SLocalisationRow> rows = {
            {"ANY_ALL", "All"}, {"GER", "Germany"}, {"GER_ADJ", "German"}, {"ENG", "England"},
            {"ENG_ADJ", "English"}, {"SOV", "Soviet Union"}, {"SOV_ADJ", "Soviet"}, {"REB", "Rebels"},
            {"REB_ADJ", "Rebel"}, {"europe", "Europe"}, {"asia", "Asia"}, {"west", "The West"},
            {"fort", "Fort"}, {"factory", "Factory"}, {"ITS_OWNER", "its owner"},
            {"IS_COUNTRY_CORE", "core of $COUNTRYADJ$"}, {"IS_NOT_COUNTRY_CORE", "no core of $COUNTRYADJ$"},
            {"HAVE_MORE_UNITS_IN_THAN", "units in $PROVINCE$ >= "},
            {"HAVE_LESS_UNITS_IN_THAN", "units in $PROVINCE$ < "},
            {"HAVE_UNITS_IN", "$COUNTRY$ in $PROVINCE$"}, {"HAVE_NO_UNITS_IN", "$COUNTRY$ not in $PROVINCE$"},
            {"COUNTRY_HAS_UNITS_IN_PROVINCE_TRIGGER", "$COUNTRY$ has units in $PROVINCE$"},
            {"COUNTRY_HAS_NO_UNITS_IN_PROVINCE_TRIGGER", "$COUNTRY$ has no units in $PROVINCE$"},
            {"HAVE_A_X_INY", "has $X$ in $Y$"}, {"DONT_HAVE_A_X_INY", "lacks $X$ in $Y$"},
        };
        // These keys take no parameters and become their own name in brackets, so "owns = 1"
        // starts with "<OWNS>". The spelling, CONTINET included, must match the key the conditions
        // look up.
        for (const char* key :
             {"OWNS", "DO_NOT_OWN", "HAVE_CONTROL_OVER", "HAVENT_CONTROL_OVER", "HAVE_CORE_IN", "HAVENT_CORE",
              "OWNED_BY", "NOT_OWNED_BY", "CONTROLLED_BY", "NOT_CONTROLLED_BY", "THE_CAPITAL_IS", "THE_CAPITAL_IS_NOT",
              "IS_CAPITAL", "IS_NOT_CAPITAL", "PROVINCE_IS", "PROVINCE_IS_NOT", "IS_EMPTY", "IS_NOT_EMPTY",
              "HAVE_EMPTY_ADJACENT_PROVINCE", "HAVE_NO_EMPTY_ADJACENT_PROVINCE", "HAVE_A_PORT_IN", "HAVE_NOT_A_IN",
              "HAVE_BLOCKADE_IN", "HAVE_NO_BLOCKADED", "BUILDING_AT_LEAST", "BUILDING_LOWER_THAN",
              "IS_ON_THE_CONTINET", "IS_NOT_ON_THE_CONTINET", "IS_IN_REGION", "IS_NOT_IN_THE_REGION",
              "REVOLT_RISK_HIGHER_THAN", "REVOLT_RISK_LOWER_THAN", "PURE_REVOLT_RISK_HIGHER_THAN",
              "PURE_REVOLT_RISK_LOWER_THAN", "NATIONALISM_HIGHER_THAN", "NATIONALISM_LOWER_THAN"})
            rows.push_back({key, std::string("<") + key + ">"});
        CTextDatabase::SetInstance(CTextDatabase::Build(BuildLocalisationTable(rows), 1));
    }

    static CCountryTag Tag(const char* letters) { return CCountryTag::FromText(letters); }
    // Only for loaded countries, as the pointer is followed unchecked.
    static CCountry& Country(const char* letters) { return *Tag(letters).GetCountry(); }
    CProvince* Province(int id) const { return m_Map->GetProvince(id); }
    static const CBuilding& Building(const char* name) { return *CBuildingDataBase::GetInstance().FindByName(name); }

    // An army of the country standing in the province's unit list.
    void AddUnit(int province, const char* owner)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
        unit->SetOwner(Tag(owner));
        Province(province)->GetUnits().AddTail(unit.get());
        // Moving the pointer leaves the unit at its address, so the list entry stays valid. The
        // newest unit is at the back, where tests fetch it to give it an id.
        m_UnitObjects.push_back(std::move(unit));
    }

    static std::unique_ptr<CAndTrigger> ReadCondition(const std::string& text)
    {
        // Each condition in the text becomes a child of this root, so with several of them all
        // must hold.
        auto root = std::make_unique<CAndTrigger>();
        root->Read(*script_test::MakeTextReader(text));
        return root;
    }
    // The scope with its province; 0 for none.
    CEventScope In(int province) const
    {
        // A copy, so a test may alter the result without touching m_Scope.
        CEventScope scope = m_Scope;
        scope.SetProvince(province);
        scope.MakeRoot();
        return scope;
    }
    bool Holds(const std::string& text, int province) const { return ReadCondition(text)->IsTrue(In(province)); }
    // The text of the condition's only leaf in the province's scope.
    std::string Text(const std::string& text, int province, bool negated = false) const
    {
        const std::unique_ptr<CAndTrigger> root = ReadCondition(text);
        // Asks the child and not the root, so the text must hold at least one condition. With
        // negated set, "owns = 1" gives "<DO_NOT_OWN>" in place of "<OWNS>".
        return root->GetChildren().front()->GetDescription(In(province), negated, 0);
    }
    std::vector<std::string> ErrorLines() const
    {
        std::vector<std::string> lines;
        // Keeps the order of logging, so the first entry belongs to the first bad condition read.
        for (const SLoggedLine& line : m_Log)
            if (line.m_Category == LOG_CATEGORY_VALKENRATH_ERROR || line.m_Category == LOG_CATEGORY_ERROR)
                lines.push_back(line.m_Text);
        return lines;
    }

    CEventScope m_Scope{0, nullptr};
    std::vector<std::unique_ptr<CUnit>> m_UnitObjects;
};
