/*
 * Parses small rebel type scripts from strings and checks the resulting database: accepted values,
 * fallbacks, duplicate names and empty input. The fixture first fills the keyword table and
 * overrides one country define, since a type without a delay of its own derives it from that
 * define. Each test then turns text into a database through Load, reads types out of it and, where
 * logging matters, inspects the lines captured in m_Log.
 */
#include "map/rebel_type.h"

#include "persistence/keyword_table.h"
#include "rules/defines.h"
#include "script/event_scope.h"
#include "script/mean_time_to_happen.h"
#include "units/subunit_definition.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace script_test;

namespace
{
// The define changed here lives in a singleton shared by the whole process, so TearDown must put
// it back or later tests would read 2500.
class RebelTypeTest : public LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        InitKeywordTable();
        // The pointer is kept so that TearDown writes back to the very slot changed here. The
        // value is in thousandths: 2500 gives 2 whole years, and 2 times 12 is the 24 months
        // expected below, not 30.
        m_Define = &CDefines::GetInstance().GetGroup(
            CDefines::GROUP_COUNTRY)[static_cast<std::size_t>(ECountryDefine::YEARS_UNTIL_BROKEN)];
        m_Saved = *m_Define;
        // 2.5 years: the months of the default delay count whole years.
        *m_Define = 2500;
    }
    void TearDown() override
    {
        *m_Define = m_Saved;
        LoggedTest::TearDown();
    }

    static std::unique_ptr<CRebelTypeDataBase> Load(const std::string& text)
    {
        auto database = std::make_unique<CRebelTypeDataBase>();
        CRebelTypeDataBase::Load(*database, MakeTextReader(text));
        return database;
    }

    int Errors() const
    {
        int count = 0;
        for (const SLogged& line : m_Log)
            count += line.m_Category == LOG_CATEGORY_ERROR;
        return count;
    }

    std::int32_t* m_Define = nullptr;
    std::int32_t m_Saved = 0;
};

// Each key's values, one type per case.
TEST_F(RebelTypeTest, KeysAndTheirValues)
{
    const struct
    {
        // Text put inside the braces of one type; the empty string leaves a type with its defaults
        // alone. It is also streamed into the checks to name the failing case.
        const char* block;
        int area;
        // For defection and independence, none means false, while yes and GER alike mean true.
        bool defection;
        bool independence;
        // A missing key gives 24 from the define, while a word without digits gives 0. Leading
        // digits are enough, as 12months gives 12; negatives pass, and a huge number stops at
        // 2147483647.
        int delay;
        bool resilient;
        bool triggeredOnly;
    } cases[] = {
        {"", CRebelType::AREA_ALL, false, false, 24, false, false},
        {"area = nation", CRebelType::AREA_NATION, false, false, 24, false, false},
        {"area = all", CRebelType::AREA_ALL, false, false, 24, false, false},
        {"area = anywhere", CRebelType::AREA_ALL, false, false, 24, false, false},
        {"defection = none independence = none", CRebelType::AREA_ALL, false, false, 24, false, false},
        {"defection = yes independence = GER", CRebelType::AREA_ALL, true, true, 24, false, false},
        {"defection = GER independence = yes", CRebelType::AREA_ALL, true, true, 24, false, false},
        {"defect_delay = 6", CRebelType::AREA_ALL, false, false, 6, false, false},
        {"defect_delay = \"12months\"", CRebelType::AREA_ALL, false, false, 12, false, false},
        {"defect_delay = -3", CRebelType::AREA_ALL, false, false, -3, false, false},
        {"defect_delay = 99999999999999", CRebelType::AREA_ALL, false, false, 2147483647, false, false},
        {"defect_delay = soon", CRebelType::AREA_ALL, false, false, 0, false, false},
        {"resilient = yes", CRebelType::AREA_ALL, false, false, 24, true, false},
        {"resilient = no", CRebelType::AREA_ALL, false, false, 24, false, false},
        {"resilient = always", CRebelType::AREA_ALL, false, false, 24, false, false},
        {"is_triggered_only = yes", CRebelType::AREA_ALL, false, false, 24, false, true},
        {"unknown_key = 3 another = { a = b }", CRebelType::AREA_ALL, false, false, 24, false, false},
    };
    for (const auto& c : cases)
    {
        const std::unique_ptr<CRebelTypeDataBase> loaded = Load(std::string("rebels = { ") + c.block + " }");
        const CRebelTypeDataBase& database = *loaded;
        ASSERT_EQ(database.GetCount(), 1) << c.block;
        const CRebelType& type = *database.GetTypes().front();
        EXPECT_EQ(type.GetArea(), c.area) << c.block;
        EXPECT_EQ(type.HasDefection(), c.defection) << c.block;
        EXPECT_EQ(type.HasIndependence(), c.independence) << c.block;
        EXPECT_EQ(type.GetDefectDelay(), c.delay) << c.block;
        EXPECT_EQ(type.IsResilient(), c.resilient) << c.block;
        EXPECT_EQ(type.IsTriggeredOnly(), c.triggeredOnly) << c.block;
        // Without a unit the rebels raise the null sub-unit type.
        EXPECT_EQ(type.GetUnit(), &CNullSubUnitDefinition::GetInstance()) << c.block;
    }
    // Nothing here clears the log between cases, so this one check covers them all, unknown keys
    // and odd words included.
    EXPECT_EQ(Errors(), 0);
}

TEST_F(RebelTypeTest, SmartReinforcingConvertingAndWeights)
{
    const std::unique_ptr<CRebelTypeDataBase> loaded =
        Load("a = { smart = yes reinforcing = yes auto_convert = yes spawn_chance = { factor = 3 } }\n"
             "b = { smart = no reinforcing = maybe }\n");
    const CRebelTypeDataBase& database = *loaded;
    ASSERT_EQ(database.GetCount(), 2);
    const CRebelType& a = *database.Find("a");
    const CRebelType& b = *database.Find("b");
    EXPECT_TRUE(a.IsSmart() && a.IsReinforcing() && a.IsAutoConvert());
    // The three flags of b are false for different reasons: the word no, the unrecognised word
    // maybe, and a key left out.
    EXPECT_FALSE(b.IsSmart() || b.IsReinforcing() || b.IsAutoConvert());
    const CEventScope scope(0, nullptr);
    // Raw weights are in thousandths, so a factor of 3 reads 3000.
    EXPECT_EQ(CRebelType::GetWeight(a.GetSpawnChance(), scope).GetRaw(), 3000);
    // A type without the block weighs 1.000.
    EXPECT_EQ(CRebelType::GetWeight(b.GetSpawnChance(), scope).GetRaw(), 1000);
    EXPECT_EQ(a.GetNameKey(), "a_name");
    EXPECT_EQ(a.GetDescKey(), "a_desc");
    EXPECT_EQ(a.GetArmyKey(), "a_army");
    EXPECT_EQ(a.GetTitleKey(), "a_title");
}

// A second type of a name is logged and left out; the first is found.
TEST_F(RebelTypeTest, ADuplicateNameKeepsTheFirst)
{
    const std::unique_ptr<CRebelTypeDataBase> loaded = Load("a = { defect_delay = 1 }\nb = { }\na = { defect_delay = 2 }\n");
    const CRebelTypeDataBase& database = *loaded;
    ASSERT_EQ(database.GetCount(), 2);
    EXPECT_EQ(database.Find("a")->GetDefectDelay(), 1);
    // Index 1 holds b, so types keep file order and the dropped second a takes no slot.
    EXPECT_EQ(database.GetTypes()[1]->GetName(), "b");
    EXPECT_EQ(Errors(), 1);
    EXPECT_EQ(database.Find("c"), nullptr);
}

TEST_F(RebelTypeTest, AnEmptyFileGivesNoTypeAndNoLine)
{
    const std::unique_ptr<CRebelTypeDataBase> loaded = Load("");
    const CRebelTypeDataBase& database = *loaded;
    EXPECT_EQ(database.GetCount(), 0);
    // Stricter than Errors(): a line of any category would fail here.
    EXPECT_TRUE(m_Log.empty());
}

// A malformed triggered-only value is reported by the reader and leaves false.
TEST_F(RebelTypeTest, MalformedTriggeredOnly)
{
    const std::unique_ptr<CRebelTypeDataBase> loaded = Load("a = { is_triggered_only = perhaps }");
    const CRebelTypeDataBase& database = *loaded;
    // The bad value costs only the flag; the type itself stays in the database.
    ASSERT_EQ(database.GetCount(), 1);
    EXPECT_FALSE(database.Find("a")->IsTriggeredOnly());
}
} // namespace
