// The order framework on a row of five land provinces: the order table and
// its texts, the keys of an order and the blocks refused, the stance names,
// mission efficiency, the way home, and the air missions' two containers.

#include "source/map/map_core_fixture.h"

#include "country/country.h"
#include "country/country_database.h"
#include "institutions/tech_statistics.h"
#include "institutions/technology_status.h"
#include "map/map_province.h"
#include "map/unit_base_province.h"
#include "orders/order.h"
#include "orders/province_set.h"
#include "orders/subunit_type_count.h"
#include "persistence/id_registry.h"
#include "persistence/keyword_table.h"
#include "persistence/keywords.h"
#include "rules/modifier_key.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "worldgen/order_text_writer.h"
#include "source/orders/order_streams.h"
#include "source/orders/typed_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

using namespace order_test;

namespace
{
// The row holds provinces 1 to 5. SetUp passes one more than this to the map writer, and 6 is the
// first id that the refusal test expects an order block to reject.
constexpr int PROVINCES = 5;

} // namespace

// Each test gets a fresh map, one country GER and two sub-unit types. The country and sub-unit
// databases and the id counter are process-wide, so a test that leaves them changed would disturb
// the next one.
class OrderTest : public MapCoreTest
{
protected:
    // The order matters: the base fixture comes first, the map has to be written before Load reads
    // it, and types.txt has to be written before the sub-unit database loads it.
    void SetUp() override
    {
        MapCoreTest::SetUp();
        WriteMap(SHandMap::FromRows({"12345"}, PROVINCES + 1));
        RegisterMissionModifierKeys();
        Load();
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 }\n"
                  "interceptor = { type = air max_strength = 100 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        // Make and Germany both look up the tag GER, so the country has to exist before a test
        // creates a unit.
        CCountryDataBase::GetInstance().Load(script_test::MakeTextReader("GER = { color = { 1 1 1 } }"));
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        // The unit counter is static and outlives a test; setting it back gives every test the
        // same starting point for its unit ids.
        CUnit::SetCounter(1);
    }
    void TearDown() override
    {
        // Units go before the country and sub-unit databases they were made against; the rest is
        // taken down roughly in the reverse of SetUp, with the base fixture last.
        m_Units.Clear();
        CCountryDataBase::DeleteInstance();
        CSubUnitDataBase::DeleteInstance();
        DeleteModifierKeys();
        MapCoreTest::TearDown();
    }

    CProvince& Province(int id) const { return *m_Map->GetProvince(id); }
    // The reference points into the country database, so it must not be kept beyond TearDown,
    // which deletes that instance.
    static CCountry& Germany() { return *CCountryDataBase::GetInstance().GetTag("GER").GetCountry(); }

    // m_Units takes ownership, so the returned reference holds until m_Units is cleared. The unit
    // is given a registered id because an order finds its target unit through that id.
    CUnit& Make(int level, int location)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->SetOwner(CCountryDataBase::GetInstance().GetTag("GER"));
        unit->SetLocation(&Province(location));
        unit->RegisterId(CUnit::TakeNewId());
        return m_Units.Add(std::move(unit));
    }

    std::string WriteUnit(const CUnit& unit)
    {
        // The written marks are cleared on each call, since a test may write the same unit twice
        // and compare both texts.
        return script_test::WriteToMemory(CStream::TYPE_TEXT, [this, &unit](CWriter& writer) {
            m_Units.ClearWritten();
            writer.WriteObjectMember(CUnit::GetKeywordOfLevel(unit.GetLevel()), unit);
        });
    }

    COwnedUnits m_Units;
};

TEST_F(OrderTest, TheTableMapsTokensToIndicesAndBack)
{
    // NO_ORDER_INDEX is one past the last table entry, so it serves both as the loop bound and as
    // the answer for a token that is no order.
    for (int index = 0; index < COrder::NO_ORDER_INDEX; ++index)
    {
        const int token = COrder::GetOrderToken(index);
        EXPECT_EQ(token, FindKeyword(GetMissionKeyword(index))) << index;
        EXPECT_EQ(COrder::GetOrderIndex(token), index) << index;
        // Every class that is built carries its own token, and the table
        // knows its kind as the order itself answers it.
        if (const std::unique_ptr<COrder> order = COrder::Create(token, nullptr, nullptr))
        {
            // Create gives null for a token without a class, and such an entry is checked for its
            // token mapping only. No unit or target is passed, so construction and the kind
            // queries have to work without either.
            EXPECT_EQ(order->GetType(), token) << index;
            EXPECT_EQ(COrder::IsAirOrderType(token), order->IsAirOrder()) << index;
            EXPECT_EQ(COrder::IsNavalOrderType(token), order->IsNavalOrder()) << index;
        }
    }
    EXPECT_EQ(COrder::GetOrderIndex(TOKEN_patrol), 6);
    EXPECT_EQ(COrder::GetOrderIndex(TOKEN_air_superiority), 30);
    // Four ways to miss the table: zero, a real keyword that names no order, a number too large
    // and a negative one.
    for (const int token : {0, int{TOKEN_province}, 99999, -1})
    {
        EXPECT_EQ(COrder::GetOrderIndex(token), COrder::NO_ORDER_INDEX) << token;
        EXPECT_EQ(COrder::Create(token, nullptr, nullptr), nullptr) << token;
        EXPECT_FALSE(COrder::IsAirOrderType(token) || COrder::IsNavalOrderType(token)) << token;
    }
    // The two indices just outside the table on either side must give 0 and empty texts instead of
    // reading past it.
    for (const int index : {-1, COrder::NO_ORDER_INDEX})
    {
        EXPECT_EQ(COrder::GetOrderToken(index), 0);
        EXPECT_EQ(COrder::GetOrderName(index), "");
        EXPECT_EQ(COrder::GetOrderDescription(index), "");
    }
    // These expect bare keys, so they hold only while no order texts are installed.
    EXPECT_EQ(COrder::GetOrderName(30), "AIRSUP");
    EXPECT_EQ(COrder::GetOrderDescription(11), "AIR_CONVOY_DESC");
    EXPECT_EQ(COrder::GetOrderName(32), "ORDER_JOIN_AIR");
}

// The generated texts name every order and stance (a key without a text
// shows itself, in capitals).
TEST_F(OrderTest, TheGeneratedTextsNameEveryOrderAndStance)
{
    CTextDatabase::SetInstance(CTextDatabase::Build(BuildLocalisationTable(GetOrderTextRows()), 1));
    // One lower-case letter is taken as proof of a real text: "No orders" passes, while a bare key
    // such as "AIRSUP" fails.
    const auto named = [](const std::string& text) {
        return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    };
    for (int index = 0; index < COrder::NO_ORDER_INDEX; ++index)
    {
        EXPECT_TRUE(named(COrder::GetOrderName(index))) << index;
        EXPECT_TRUE(named(COrder::GetOrderDescription(index))) << index;
    }
    for (int stance = 0; stance <= 2; ++stance)
        EXPECT_TRUE(named(COrder::GetStanceName(stance))) << stance;
    EXPECT_EQ(COrder::GetOrderDescription(0), "No orders");
}

TEST_F(OrderTest, TheNullOrderIsNamedAndNeverSaved)
{
    CUnit& unit = Make(LEVEL_DIVISION, 2);
    // This refers to the order the unit holds now, so it is not used again once SetOrder below
    // puts another in its place.
    const COrder& none = unit.GetOrder();
    EXPECT_EQ(none.GetType(), TOKEN_none);
    EXPECT_EQ(none.GetName(), "NO_ORDERS");
    EXPECT_EQ(none.GetDescription(), "NO_ORDERS");
    EXPECT_EQ(none.GetStatusText(), "NO_ORDERS");
    EXPECT_TRUE(none.IsValid());
    EXPECT_FALSE(none.IsAssigned());
    EXPECT_EQ(none.GetKeywordToken(), TOKEN_none);
    // The search covers the whole unit block, so a unit member containing the word "none" would
    // fail this too.
    EXPECT_EQ(WriteUnit(unit).find("none"), std::string::npos);

    unit.SetOrder(std::make_unique<CTypedOrder>(&unit, TOKEN_patrol, &Province(3)));
    const std::string text = WriteUnit(unit);
    // The match starts at the line break and runs through the brace, so it also pins province as
    // the first key inside the order's block.
    EXPECT_NE(text.find("\npatrol=\n{\n\tprovince=3\n"), std::string::npos) << text;
}

TEST_F(OrderTest, AFreshOrderWritesItsDefaults)
{
    const CTypedOrder order(nullptr, TOKEN_patrol);
    // The whole text is compared, blank lines included, so this also shows that an order without a
    // target writes neither a province nor a target key.
    EXPECT_EQ(WriteOrder(order, CStream::TYPE_TEXT),
              "stance=1\nstart_date=\"1.1.1.0\"\ndeath_date=\"1.1.1.0\"\nreturn_to_base=no\n\ntime=2\npriority=0\n"
              "stop=-1.000\n\n");
}

TEST_F(OrderTest, AFullOrderRoundTrips)
{
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        CTypedOrder order(nullptr, TOKEN_patrol, &Province(4));
        // Most values set here differ from the defaults, such as priority -5 against 0, so a key
        // lost on the way shows up.
        order.SetTargetId(CID(4713, 77));
        order.SetReturnToBase(true);
        order.SetPriority(-5);
        order.SetStance(COrder::STANCE_PASSIVE);
        // Fixed-point values keep three decimals, so raw 450 stands for 0.450.
        order.SetStop(CFixedPoint::FromRaw(450));
        order.SetDates(COrvDate("1940.5.10.6"), COrvDate("1941.1.2.3"));
        order.SetTime(COrder::TIME_NIGHT);
        const std::string written = WriteOrder(order, mode);

        CTypedOrder read(nullptr, TOKEN_patrol);
        const std::unique_ptr<CReader> reader = MakeReader(written, mode);
        read.Read(*reader);
        EXPECT_FALSE(reader->HasErrors()) << mode;
        EXPECT_FALSE(read.WasRefused());
        EXPECT_EQ(read.GetTargetProvince(), &Province(4));
        EXPECT_EQ(read.GetTargetId(), CID(4713, 77));
        EXPECT_TRUE(read.IsReturningToBase());
        EXPECT_EQ(read.GetPriority(), -5);
        EXPECT_EQ(read.GetStance(), COrder::STANCE_PASSIVE);
        EXPECT_EQ(read.GetStop().GetRaw(), 450);
        EXPECT_EQ(read.GetStartDate(), COrvDate("1940.5.10.6"));
        EXPECT_EQ(read.GetEndDate(), COrvDate("1941.1.2.3"));
        EXPECT_EQ(read.GetTime(), COrder::TIME_NIGHT);
        // Writing the order again compares the full block and so catches a key that no getter
        // above covers.
        EXPECT_EQ(WriteOrder(read, mode), written) << mode;
    }
}

TEST_F(OrderTest, UntrustedBlocksAreRefused)
{
    const struct
    {
        const char* m_Text;
        // Refusal and reader errors are separate results: a number out of range sets both, while a
        // word where a number belongs, as in "time = night", only reports an error. Unknown keys,
        // even whole blocks, are skipped with neither.
        bool m_Refused;
        bool m_Errors;
    } cases[] = {
        {"province = 6", true, true},
        {"province = -1", true, true},
        {"stance = 3", true, true},
        {"stance = -1", true, true},
        {"time = 3", true, true},
        {"time = night", false, true},
        {"time = 0x1 stance = 0 province = 5", false, false},
        {"unknown_key = 5 other = { a b } target = { id = 1 type = 2 }", false, false},
    };
    for (const auto& c : cases)
    {
        // Refusal is remembered in the order and errors in the reader, so every case needs new
        // ones.
        CTypedOrder order(nullptr, TOKEN_patrol);
        const std::unique_ptr<CReader> reader = script_test::MakeTextReader(c.m_Text);
        order.Read(*reader);
        EXPECT_EQ(order.WasRefused(), c.m_Refused) << c.m_Text;
        EXPECT_EQ(reader->HasErrors(), c.m_Errors) << c.m_Text;
        // A refused value is not taken.
        EXPECT_TRUE(order.GetStance() >= 0 && order.GetStance() <= 2) << c.m_Text;
        // Time starts at 2 in a fresh order, so after "time = 3" it must still lie within 0 to 2.
        EXPECT_TRUE(order.GetTime() >= 0 && order.GetTime() <= 2) << c.m_Text;
    }
}

TEST_F(OrderTest, AUnitFromASaveRefusesABadOrderBlock)
{
    for (const bool bad : {false, true})
    {
        // Passes the settings in and carries the result out: m_Refused is set while the unit is
        // read.
        SUnitReading reading;
        reading.m_Units = &m_Units;
        reading.m_FromSave = true;
        // The block is called none, the null order's own keyword, which is read although it is
        // never written. Stance 7 is out of range; 0 is valid and differs from the 1 that a fresh
        // typed order starts with.
        const std::unique_ptr<CReader> reader = script_test::MakeTextReader(
            std::string("division = { name = \"A\" location = 2 none = { stance = ") + (bad ? "7" : "0") + " } }");
        // Steps onto the division key, which ReadUnit takes as its first argument.
        ASSERT_TRUE(reader->NextMember());
        const CUnit* unit = CUnit::ReadUnit(reader->GetKey(), *reader, CCountryDataBase::GetInstance().GetTag("GER"),
                                            reading);
        EXPECT_EQ(reading.m_Refused, bad);
        EXPECT_EQ(unit == nullptr, bad);
        if (unit != nullptr)
            EXPECT_EQ(unit->GetOrder().GetStance(), COrder::STANCE_AGGRESSIVE);
        m_Units.Clear();
    }
}

TEST_F(OrderTest, TheTargetIdentityResolvesOnlyToAUnit)
{
    CUnit& target = Make(LEVEL_NAVY, 1);
    CRegiment regiment;
    // The regiment is registered like a unit, so its id does lead to an object, just not to a
    // unit.
    regiment.RegisterId(CID(4712, 900));
    CTypedOrder order(nullptr, TOKEN_patrol);
    EXPECT_EQ(order.GetTargetUnit(), nullptr);
    order.SetTargetId(target.GetId());
    EXPECT_EQ(order.GetTargetUnit(), &target);
    // GetTargetUnit therefore has to check the kind of what it finds and answer null here, not
    // hand back a regiment as a unit.
    order.SetTargetId(regiment.GetId());
    EXPECT_EQ(order.GetTargetUnit(), nullptr);
}

TEST_F(OrderTest, StanceNames)
{
    EXPECT_EQ(COrder::GetStanceName(0), "STAN_AGRESSIVE");
    EXPECT_EQ(COrder::GetStanceName(1), "STAN_DEFENSIVE");
    EXPECT_EQ(COrder::GetStanceName(2), "STAN_PASSIVE");
    // The count is cumulative. It is still 0 after the three valid stances and grows by one for
    // each bad index, which returns an empty name.
    EXPECT_EQ(CountLogged("Getting name of non-existant stance"), 0);
    EXPECT_EQ(COrder::GetStanceName(3), "");
    EXPECT_EQ(CountLogged("Getting name of non-existant stance"), 1);
    EXPECT_EQ(COrder::GetStanceName(-1), "");
    EXPECT_EQ(CountLogged("Getting name of non-existant stance"), 2);
}

TEST_F(OrderTest, MissionEfficiencyAddsTheModifierToTechnology)
{
    CTechStatistics technology;
    technology.Read(*script_test::MakeTextReader("none = { efficiency = 0.1 reduction_modifier = -0.3 }\n"
                                                 "support_attack = { efficiency = 0.5 reduction_modifier = -0.2 }\n"));
    // With a factor of 1 the country receives the file's values unchanged.
    Germany().GetTechnologyStatus().AddScaled(technology, CFixedPoint(1));
    // Key 0 gets a large value on purpose: were it wrongly added for order index 0, the result
    // would be 9100 instead of 100.
    Germany().GetCumulativeModifier().SetValue(GetMissionModifierKey(0), CFixedPoint::FromRaw(9000));
    Germany().GetCumulativeModifier().SetValue(GetMissionModifierKey(1), CFixedPoint::FromRaw(250));
    CUnit& unit = Make(LEVEL_DIVISION, 2);

    const CTypedOrder support(&unit, TOKEN_support_attack);
    // Technology gives 0.5, raw 500, and the country modifier 250, together 750. The reduction
    // modifier below comes from technology alone, -0.2 or raw -200.
    EXPECT_EQ(COrder::GetMissionEfficiency(support).GetRaw(), 750);
    EXPECT_EQ(COrder::GetReductionModifier(support).GetRaw(), -200);
    // Order index 0 has no modifier of its own.
    EXPECT_EQ(COrder::GetMissionEfficiency(unit.GetOrder()).GetRaw(), 100);
    EXPECT_EQ(COrder::GetReductionModifier(unit.GetOrder()).GetRaw(), -300);
    // No owner country, and a type outside the table.
    EXPECT_EQ(COrder::GetMissionEfficiency(CTypedOrder(nullptr, TOKEN_support_attack)).GetRaw(), 0);
    EXPECT_EQ(COrder::GetMissionEfficiency(CTypedOrder(&unit, TOKEN_province)).GetRaw(), 0);

    // Adding 500 to INT_MAX would overflow, so the sum has to stop at the largest value and not
    // wrap to a negative one.
    Germany().GetCumulativeModifier().SetValue(GetMissionModifierKey(1), CFixedPoint::FromRaw(INT_MAX));
    EXPECT_EQ(COrder::GetMissionEfficiency(support).GetRaw(), INT_MAX);
}

TEST_F(OrderTest, ReturnToBaseGivesThePlainPathHome)
{
    CUnit& unit = Make(LEVEL_AIR, 4);
    CTypedOrder order(&unit, TOKEN_patrol);

    // Without a base the order is still marked as returning, but there is nowhere to plan a path
    // to.
    COrder::ReturnToBase(order);
    EXPECT_TRUE(order.IsReturningToBase());
    EXPECT_TRUE(unit.GetPath().empty());

    unit.SetBase(&Province(1).GetAirBase());
    COrder::ReturnToBase(order);
    // An assertion, since calling back() on an empty path would be undefined. The last entry of a
    // path is its destination.
    ASSERT_TRUE(unit.HasPath());
    EXPECT_EQ(unit.GetPath().back(), 1);

    // At the base nothing is searched: the path stays.
    const std::vector<int> path = unit.GetPath();
    // The old path is deliberately left on the unit, so a new search or a clearing at the base
    // would show as a difference.
    unit.SetLocation(&Province(1));
    COrder::ReturnToBase(order);
    EXPECT_EQ(unit.GetPath(), path);
}

TEST_F(OrderTest, TheProvinceSetKeepsInsertionOrderAndDuplicates)
{
    // Only two buckets, so the provinces added below are bound to collide.
    CProvinceSet set(2);
    for (const int id : {3, 1, 4, 3})
        set.Add(&Province(id));
    set.Add(nullptr);
    // Province 3 counts twice and null is dropped, which gives four entries.
    EXPECT_EQ(set.GetCount(), 4);
    EXPECT_EQ(set.GetProvinces(), (std::vector<CProvince*>{&Province(3), &Province(1), &Province(4), &Province(3)}));
    // 1 and 3 share a bucket; 5 shares it without being in the set.
    EXPECT_TRUE(set.Contains(&Province(1)) && set.Contains(&Province(3)) && set.Contains(&Province(4)));
    EXPECT_FALSE(set.Contains(&Province(5)) || set.Contains(&Province(2)) || set.Contains(nullptr));
    // Clearing has to empty the buckets as well as the list, or Contains would still find province
    // 3.
    set.Clear();
    EXPECT_EQ(set.GetCount(), 0);
    EXPECT_FALSE(set.Contains(&Province(3)));
}

TEST_F(OrderTest, TheTypeCountHasOneEntryPerSubUnitType)
{
    CSubUnitTypeCount counts;
    EXPECT_EQ(counts.GetTypeCount(), CSubUnitDataBase::GetInstance().GetTypeCount());
    EXPECT_TRUE(counts.IsEmpty());
    // The result is used without a null check and relies on the types.txt written in SetUp.
    const int interceptor = CSubUnitDataBase::GetInstance().FindByName("interceptor")->GetIndex();
    // A negative count is stored and can be read back, yet the set still counts as empty: only an
    // entry above zero changes that.
    counts.Set(interceptor, -2);
    // One index below the range and one just past it. Both writes must be ignored; had either 5
    // been stored, IsEmpty would turn false.
    counts.Set(-1, 5);
    counts.Set(counts.GetTypeCount(), 5);
    EXPECT_TRUE(counts.IsEmpty());
    EXPECT_EQ(counts.Get(interceptor), -2);
    counts.Set(interceptor, 1);
    EXPECT_FALSE(counts.IsEmpty());
    EXPECT_EQ(counts.Get(interceptor), 1);
    EXPECT_EQ(counts.Get(-1), 0);
}
