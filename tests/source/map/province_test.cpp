/*
 * Checks a province and its buildings, mostly by round trips: state is read from a script block or
 * set directly, written in text or binary form, read back and compared. Tests of one building pass
 * through a small holder block, while tests of the whole province use WriteProvince and
 * ReadProvince. The others set figures on a province that has no map behind it and check what it
 * derives from them, such as infrastructure, ownership, the state hash and the daily repair. The
 * building types must be loaded before a province is constructed, since it makes one building per
 * type. Type databases, the game view and the defines are shared between tests, so changes to them
 * must not outlast the test that makes them.
 */
#include "map/province_building.h"

#include "map/province.h"
#include "gamestate/province_history.h"
#include "map_definitions_fixture.h"
#include "source/rules/country_lookup_fixture.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "map/unit_base_province.h"
#include "maths/state_hash.h"
#include "rules/defines.h"
#include "rules/static_modifier.h"
#include "rules/strategic_resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace
{
// A block that holds one building under its type's key, as a province does.
class CBuildingHolder : public CPersistent
{
public:
    explicit CBuildingHolder(CProvinceBuilding& building) : m_Building(&building) {}
    void WriteMembers(CWriter& writer) const override
    {
        // The key is the token of the building's own type, so the same holder serves any building;
        // for the roads the text begins with "bt_roads=".
        writer.WriteObjectMember(m_Building->GetType().GetToken(), *m_Building);
    }
    bool ReadMember(CReader& reader, int token) override
    {
        if (token == m_Building->GetType().GetToken())
        {
            reader.ReadBlock(*m_Building);
            return true;
        }
        // The points member follows the building's block in the input. It is reached only if the
        // building stopped reading at its own closing brace, so it shows whether a bad block has
        // swallowed what comes after it.
        if (token == TOKEN_points)
        {
            reader.ReadInt(m_Points);
            return true;
        }
        return false;
    }
    // Starts at 0, which differs from the 7 the tests write, so a points member that was never
    // reached shows up as a failure.
    int m_Points = 0;

private:
    // Not owned: the building belongs to the province, which must outlive the holder.
    CProvinceBuilding* m_Building;
};

// Reports a running game. With this view installed a province also writes its summed modifier
// values; without a view it leaves them out.
class CRunningGame : public CProvinceGameView
{
public:
    bool IsGameRunning() const override { return true; }
};

// Gives each test a fresh province with id 0 and two known building types. The building helpers
// work on the roads alone; tests that need a second building fetch the fort by its index, 2.
class ProvinceTest : public CMapDefinitionsTest
{
protected:
    void SetUp() override
    {
        CMapDefinitionsTest::SetUp();
        // The types come before the province because its buildings are made from them in the
        // constructor. bt_roads takes index 1 and bt_fort index 2, and the tests rely on these
        // numbers.
        CBuildingDataBase::GetInstance().Load(
            Reader("bt_roads = { infrastructure = 0.1 }\nbt_fort = { fort_level = 1 }\n"));
        m_Province = std::make_unique<CProvince>(0);
    }
    void TearDown() override
    {
        // A test installs a view that lives on its own stack, so by now the pointer would refer to
        // a destroyed object. Clearing it also makes the next test start with no game running.
        SetProvinceGameView(nullptr);
        CMapDefinitionsTest::TearDown();
    }
    // Const, yet it gives a building that can be changed: the constness of the fixture does not
    // pass through the unique_ptr to the province.
    CProvinceBuilding& Roads() const { return *m_Province->GetBuilding(1); }
    std::string Write(int mode) const
    {
        CBuildingHolder holder(Roads());
        // Calls WriteMembers directly, so the bytes hold the keyed building block with no outer
        // braces around it, which is the shape Read expects.
        return script_test::WriteToMemory(mode, [&holder](CWriter& writer) { holder.WriteMembers(writer); });
    }
    // The mode must be the one the bytes were written in, as it picks the reader. The caller
    // supplies the holder so that it can look at m_Points afterwards.
    void Read(const std::string& bytes, int mode, CBuildingHolder& holder) const
    {
        std::unique_ptr<CReader> reader = mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(bytes)
                                                                       : script_test::MakeTextReader(bytes);
        holder.Read(*reader);
    }

    std::unique_ptr<CProvince> m_Province;
};
} // namespace

TEST_F(ProvinceTest, ProvinceHoldsOneBuildingPerTypeKeptAcrossResets)
{
    const CBuildingDataBase& database = CBuildingDataBase::GetInstance();
    // The count includes index 0, so the province has three buildings here although the fixture's
    // script names only two types.
    ASSERT_EQ(m_Province->GetBuildings().size(), static_cast<std::size_t>(database.GetCount()));
    for (int index = 0; index < database.GetCount(); ++index)
    {
        // Addresses are compared, not contents: a building refers to the shared type in the
        // database and to the very province that holds it.
        EXPECT_EQ(&m_Province->GetBuilding(index)->GetType(), database.GetAt(index));
        EXPECT_EQ(&m_Province->GetBuilding(index)->GetProvince(), m_Province.get());
        EXPECT_EQ(m_Province->GetBuilding(index)->GetSize(), CFixedPoint());
    }
    // An index just past the end and a negative one both give null, so callers may probe with an
    // index they have not checked.
    EXPECT_EQ(m_Province->GetBuilding(database.GetCount()), nullptr);
    EXPECT_EQ(m_Province->GetBuilding(-1), nullptr);
    EXPECT_EQ(&Roads().GetModifierDefinition(), &database.GetAt(1)->GetModifierDefinition());

    CProvinceBuilding* before = &Roads();
    // The current size comes first and the full size second, here 2 of 3, the same order as in the
    // saved form.
    Roads().SetSizes(CFixedPoint(2), CFixedPoint(3));
    m_Province->Reset();
    // The reset clears the buildings in place and does not make new ones, so a pointer to a
    // building taken before the reset still refers to it.
    EXPECT_EQ(&Roads(), before);
    EXPECT_EQ(Roads().GetSize(), CFixedPoint());
    EXPECT_EQ(Roads().GetCurrentSize(), CFixedPoint());
}

TEST_F(ProvinceTest, SavedFormWritesCurrentSizeThenSizeAndRoundTrips)
{
    // Raw values are thousandths: 2500 is 2.500. A current size with a fraction, and different
    // from the full size, shows both the three decimals and the order of the two values.
    Roads().SetSizes(CFixedPoint::FromRaw(2500), CFixedPoint(3));
    EXPECT_EQ(Write(CStream::TYPE_TEXT), "bt_roads=\n{\n 2.500 3.000 }\n");
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string first = Write(mode);
        // Zeroed before the read, so the sizes checked below can only have come from the bytes.
        Roads().SetSizes(CFixedPoint(), CFixedPoint());
        CBuildingHolder holder(Roads());
        Read(first, mode, holder);
        EXPECT_EQ(Roads().GetCurrentSize(), CFixedPoint::FromRaw(2500));
        EXPECT_EQ(Roads().GetSize(), CFixedPoint(3));
        EXPECT_EQ(Write(mode), first);
    }
}

TEST_F(ProvinceTest, ReadsTwoValuesUpToItsOwnBraceAndKeepsSizesInBounds)
{
    struct SCase
    {
        const char* m_Text;
        int m_Current;
        int m_Size;
        bool m_Malformed;
    };
    // A current size above the full size is cut down to it without a log line: 5.000 of 2.000
    // reads as 2.000 of 2.000. Negative sizes, too few or too many values, a nested block and
    // plain words are each malformed, and then both sizes keep the 0.100 set beforehand.
    const SCase cases[] = {
        {"bt_roads = { 0.000 2.000 } points = 7", 0, 2000, false},
        {"bt_roads = { 5.000 2.000 } points = 7", 2000, 2000, false},
        {"bt_roads = { -1.000 -2.000 } points = 7", 100, 100, true},
        {"bt_roads = { 1.000 } points = 7", 100, 100, true},
        {"bt_roads = { 1.000 2.000 3.000 } points = 7", 100, 100, true},
        {"bt_roads = { 1.000 { 2.000 } } points = 7", 100, 100, true},
        {"bt_roads = { a b } points = 7", 100, 100, true},
    };
    for (const SCase& entry : cases)
    {
        // No accepted row yields 0.100, so finding 100 afterwards means the block was refused as a
        // whole, not read in part.
        Roads().SetSizes(CFixedPoint::FromRaw(100), CFixedPoint::FromRaw(100));
        m_Log.clear();
        CBuildingHolder holder(Roads());
        Read(entry.m_Text, CStream::TYPE_TEXT, holder);
        EXPECT_EQ(Roads().GetCurrentSize().GetRaw(), entry.m_Current) << entry.m_Text;
        EXPECT_EQ(Roads().GetSize().GetRaw(), entry.m_Size) << entry.m_Text;
        // Holds for the malformed rows too: even after a third value or a nested brace, reading
        // resumes behind the building's own closing brace.
        EXPECT_EQ(holder.m_Points, 7) << entry.m_Text;
        EXPECT_EQ(!m_Log.empty(), entry.m_Malformed) << entry.m_Text;
    }
}

TEST_F(ProvinceTest, SizesOutsideTheTypesLevelsAreRefusedWithTheirToken)
{
    // bt_roads keeps the default highest level, 99. The text form gives
    // decimals, the binary form raw thousandths (unsigned where they do not
    // fit a signed number).
    struct SCase
    {
        // The same pair of sizes in both forms: 99.001 as text is 99001 in binary. The binary
        // tokens carry their own type because some values need the unsigned one.
        const char* m_Text[2];
        CToken m_Binary[2];
        int m_Refused; // the index of the refused size, -1 when both are read
    };
    const auto number = [](const char* text) { return CToken(text, TOKEN_NUMBER); };
    // The rows sit at the edges. 99.000 is accepted and 99.001 refused; -0.001 is the smallest
    // step below zero; 2147483.647 and -2147483.648 are the ends of a signed 32-bit raw value;
    // 4294967295 would turn into -1 if it were forced into one. The last two rows show that 0 and
    // 99 are themselves allowed.
    const SCase cases[] = {
        {{"1.000", "4294967295"}, {number("1000"), CToken("4294967295", TOKEN_UNSIGNED)}, 1},
        {{"1.000", "2147483.647"}, {number("1000"), number("2147483647")}, 1},
        {{"1.000", "99.001"}, {number("1000"), number("99001")}, 1},
        {{"-0.001", "2.000"}, {number("-1"), number("2000")}, 0},
        {{"1.000", "-2147483.648"}, {number("1000"), number("-2147483648")}, 1},
        {{"99999999999999999999.000", "2.000"}, {CToken("3000000000", TOKEN_UNSIGNED), number("2000")}, 0},
        {{"0.000", "99.000"}, {number("0"), number("99000")}, -1},
        {{"99.000", "99.000"}, {number("99000"), number("99000")}, -1},
    };
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
        for (const SCase& entry : cases)
        {
            const bool binary = mode == CStream::TYPE_BINARY;
            std::array<CToken, 2> sizes;
            for (std::size_t i = 0; i < sizes.size(); ++i)
                sizes[i] = binary ? entry.m_Binary[i] : CToken(entry.m_Text[i], TOKEN_DECIMAL);
            // The block is put together token by token, so that values outside the range reach the
            // reader with exactly the token type chosen above. The points member at the end again
            // shows where reading resumed.
            const std::string bytes = script_test::WriteToMemory(mode,
                [this, &sizes](CWriter& writer)
                {
                    writer.WriteMemberName(Roads().GetType().GetToken());
                    writer.WriteToken(TOKEN_OPEN_BRACE);
                    for (const CToken& size : sizes)
                    {
                        writer.WriteToken(TOKEN_SPACE);
                        writer.WriteToken(size);
                    }
                    writer.WriteToken(TOKEN_SPACE);
                    writer.WriteToken(TOKEN_CLOSE_BRACE);
                    writer.WriteNewline();
                    writer.WriteInt(TOKEN_points, 7);
                });
            const std::string label = sizes[0].GetString() + " " + sizes[1].GetString() + (binary ? " binary" : " text");
            Roads().SetSizes(CFixedPoint::FromRaw(100), CFixedPoint::FromRaw(100));
            m_Log.clear();
            CBuildingHolder holder(Roads());
            Read(bytes, mode, holder);
            EXPECT_EQ(holder.m_Points, 7) << label;
            const std::vector<std::string> errors = ErrorLines();
            // Both accepted rows have a full size of 99.000, which is why one fixed value of 99000
            // can be checked for them.
            if (entry.m_Refused < 0)
            {
                EXPECT_TRUE(errors.empty()) << label;
                EXPECT_EQ(Roads().GetSize().GetRaw(), 99000) << label;
                continue;
            }
            // In most refused rows the other size is valid, yet it is not applied either: the two
            // sizes are taken together or not at all.
            EXPECT_EQ(Roads().GetSize().GetRaw(), 100) << label;
            EXPECT_EQ(Roads().GetCurrentSize().GetRaw(), 100) << label;
            ASSERT_EQ(errors.size(), 1u) << label;
            const std::string refused = sizes[static_cast<std::size_t>(entry.m_Refused)].GetString();
            // The comma after the token makes the match end where the token ends, so a longer
            // number that merely starts with the same digits does not pass.
            EXPECT_NE(errors[0].find("Malformed token: " + refused + ","), std::string::npos) << errors[0];
        }
}

TEST_F(ProvinceTest, DamageLowersTheCurrentSizeNotBelowZero)
{
    Roads().SetSizes(CFixedPoint(2), CFixedPoint(3));
    // Traced through: 2.000 less 0.500 is 1.500 and marks the building; 5 more would go below zero
    // and stops at 0, which is still a change; a last hit on a current size of 0 changes nothing
    // and so leaves the mark off.
    Roads().Damage(CFixedPoint::FromRaw(500));
    EXPECT_EQ(Roads().GetCurrentSize(), CFixedPoint::FromRaw(1500));
    EXPECT_TRUE(Roads().IsChanged());
    Roads().SetChanged(false);
    Roads().Damage(CFixedPoint(5));
    EXPECT_EQ(Roads().GetCurrentSize(), CFixedPoint());
    EXPECT_TRUE(Roads().IsChanged());
    Roads().SetChanged(false);
    Roads().Damage(CFixedPoint(1));
    EXPECT_FALSE(Roads().IsChanged());
    // Damage touches only the current size. The full size stays at 3, as the level that a repair
    // can work back up to.
    EXPECT_EQ(Roads().GetSize(), CFixedPoint(3));
}

// The hour asks a province for its changed buildings by a count that every
// change of a building's mark keeps: repeated marks, damage, and the monthly
// sum that clears every built building's mark but leaves an unbuilt one's,
// and the reset before a game is loaded, which clears them all.
TEST_F(ProvinceTest, TheHourSeesExactlyTheBuildingsMarkedChanged)
{
    CProvinceBuilding& fort = *m_Province->GetBuilding(2);
    // GetHourlyWork gives a set of bits, so only the modifiers bit is tested and other work for
    // the hour does not disturb the check.
    const auto modifiersDue = [this] {
        return (m_Province->GetHourlyWork() & CProvince::HOURLY_MODIFIERS) != 0;
    };
    EXPECT_FALSE(modifiersDue());
    // Marking the roads twice must count once. After the fort is marked as well the count is 2,
    // and clearing the roads once brings it to 1, so work is still due for the fort alone.
    Roads().SetChanged(true);
    Roads().SetChanged(true);
    fort.SetChanged(true);
    Roads().SetChanged(false);
    EXPECT_TRUE(modifiersDue());
    fort.SetChanged(false);
    // Clearing a mark that is already off must not lower the count again, or a later mark on
    // another building would be cancelled out and its change missed by the hour.
    fort.SetChanged(false);
    EXPECT_FALSE(modifiersDue());

    Roads().SetSizes(CFixedPoint(2), CFixedPoint(2));
    Roads().Damage(CFixedPoint(1));
    // The fort has size 0 here and is marked by hand, while the roads are built and marked by
    // their damage. That difference decides which mark the sum below clears.
    fort.SetChanged(true);
    EXPECT_TRUE(modifiersDue());
    m_Province->UpdateStaticModifiers();
    EXPECT_FALSE(Roads().IsChanged());
    EXPECT_TRUE(fort.IsChanged());
    EXPECT_TRUE(modifiersDue());
    fort.SetChanged(false);
    EXPECT_FALSE(modifiersDue());

    // A reset, as before a game is loaded, leaves no mark from the game before.
    Roads().SetSizes(CFixedPoint(2), CFixedPoint(2));
    Roads().Damage(CFixedPoint(1));
    fort.SetChanged(true);
    m_Province->Reset();
    EXPECT_FALSE(Roads().IsChanged());
    EXPECT_FALSE(fort.IsChanged());
    EXPECT_FALSE(modifiersDue());
}

namespace
{
// Writes the members alone, without a key or braces for the province itself, so the result can be
// given straight to ReadProvince.
std::string WriteProvince(const CProvince& province, int mode)
{
    return script_test::WriteToMemory(mode, [&province](CWriter& writer) { province.WriteMembers(writer); });
}

// Reading does not reset the province first: members missing from the bytes keep their values, and
// repeated keys such as core add to what is there. Tests that need a clean start call Reset or use
// a new province.
void ReadProvince(CProvince& province, const std::string& bytes, int mode)
{
    std::unique_ptr<CReader> reader = mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(bytes)
                                                                   : script_test::MakeTextReader(bytes);
    province.Read(*reader);
}
} // namespace

TEST_F(ProvinceTest, DefaultProvinceWritesOnlyFlagsPointsAndWeather)
{
    // Flags, points and weather are written even when they hold nothing but defaults. The weather
    // block is empty although the pressure is 1013, so its members are left out at their own
    // defaults, not just at zero.
    const std::string defaults = "flags=\n{\n}\npoints=0\n\nweather=\n{\n}\n";
    EXPECT_EQ(WriteProvince(*m_Province, CStream::TYPE_TEXT), defaults);
    EXPECT_EQ(m_Province->GetUnderGroundAction(), UNDERGROUND_ACTION_NONE);
    EXPECT_EQ(m_Province->GetLastConvoyAttack(), COrvDate());
    EXPECT_EQ(m_Province->GetWeather().GetPressure(), CFixedPoint(1013));
    // The weather and both bases point back to the province that contains them, so the link is
    // checked by address.
    EXPECT_EQ(m_Province->GetWeather().GetProvince(), m_Province.get());
    EXPECT_EQ(m_Province->GetAirBase().GetProvince(), m_Province.get());
    EXPECT_EQ(m_Province->GetNavalBase().GetProvince(), m_Province.get());
    EXPECT_EQ(m_Province->GetLatitude(), CFixedPoint());
    EXPECT_TRUE(m_Province->CanBeSelected());

    // A second reset brings back the same defaults from a province full of state.
    CStaticModifierDataBase::GetInstance().Add(new CStaticModifier("mod_flood"));
    ReadProvince(*m_Province,
                 "weather = { pressure = 990 frozen = 1 } modifier = { modifier = \"mod_flood\" date = \"1939.1.1.0\" } "
                 "points = 3 drawn = { money = 1 }",
                 CStream::TYPE_TEXT);
    m_Province->GetModifier().SetValue(MODIFIER_FORT_LEVEL, CFixedPoint(2));
    m_Province->SetSupplySource(4);
    m_Province->SetSeason(3);
    m_Province->SetPortBlockaded(true);
    m_Province->SetSelected(true);
    // Called after the drawn goods have been read, so that the reset is also tried on a province
    // whose daily pools have been swapped.
    m_Province->SwapDailyPools();
    // Makes sure there is a timed modifier to lose; otherwise the empty list after the reset would
    // prove nothing.
    ASSERT_EQ(m_Province->GetTimedModifiers().size(), 1u);
    m_Province->Reset();
    EXPECT_EQ(WriteProvince(*m_Province, CStream::TYPE_TEXT), defaults);
    EXPECT_TRUE(m_Province->GetTimedModifiers().empty());
    EXPECT_TRUE(m_Province->GetModifier().IsZero());
    EXPECT_EQ(m_Province->GetSupplySource(), 0);
    EXPECT_EQ(m_Province->GetSeason(), 0);
    EXPECT_FALSE(m_Province->IsPortBlockaded());
    EXPECT_FALSE(m_Province->IsSelected());
    EXPECT_EQ(m_Province->GetLastDrawn().Get(GOODS_MONEY), CFixedPoint());
    CStaticModifierDataBase::SetInstance(nullptr);
}

TEST_F(ProvinceTest, InfrastructureAndFortLevelsFromTheModifier)
{
    struct SCase
    {
        int m_Infrastructure;
        int m_Local;
        int m_Global;
        int m_Expected;
    };
    // The result is the infrastructure times one plus the local and global values, held between
    // 0.010 and 1.000. So 0.500 with 0.200 and 0.300 gives 0.500 * 1.500 = 0.750, and 0.900 with
    // 0.500 gives 1.350, cut to 1.000. The row of 2000000000s has a sum and a product that do not
    // fit 32 bits and must still end at the upper limit instead of wrapping round.
    const SCase cases[] = {
        {500, 0, 0, 500},        {500, 200, 300, 750},     {0, 0, 0, 10},
        {-800, 0, 0, 10},        {900, 500, 0, 1000},      {2000000000, 2000000000, 2000000000, 1000},
        {500, -2000, 0, 10},     {1, 0, 0, 10},
    };
    CProvinceModifier& modifier = m_Province->GetModifier();
    for (const SCase& entry : cases)
    {
        modifier.SetValue(MODIFIER_INFRASTRUCTURE, CFixedPoint::FromRaw(entry.m_Infrastructure));
        modifier.SetValue(MODIFIER_LOCAL_INFRASTRUCTURE, CFixedPoint::FromRaw(entry.m_Local));
        modifier.SetValue(MODIFIER_GLOBAL_INFRASTRUCTURE, CFixedPoint::FromRaw(entry.m_Global));
        EXPECT_EQ(m_Province->GetInfrastructure().GetRaw(), entry.m_Expected) << entry.m_Infrastructure;
    }
    // Levels are cut towards zero: 2.999 is level 2, and -1.999 is -1, where rounding down would
    // give -2.
    modifier.SetValue(MODIFIER_FORT_LEVEL, CFixedPoint::FromRaw(2999));
    modifier.SetValue(MODIFIER_COASTAL_FORT_LEVEL, CFixedPoint::FromRaw(-1999));
    EXPECT_EQ(m_Province->GetFortLevel(), 2);
    EXPECT_EQ(m_Province->GetCoastalFortLevel(), -1);
}

TEST_F(ProvinceTest, TimedModifiersKeepTheirOrderAndDropUnknownModifiers)
{
    CStaticModifierDataBase::GetInstance().Add(new CStaticModifier("mod_flood"));
    CStaticModifierDataBase::GetInstance().Add(new CStaticModifier("mod_fire"));
    // The dates run backwards on purpose, 1940 before 1939: the order of the input is kept and
    // nothing is sorted by date. mod_lost is in no database, so its entry is dropped while the
    // entries on either side of it stay.
    ReadProvince(*m_Province,
                 "modifier = { modifier = \"mod_fire\" date = \"1940.2.3.0\" } "
                 "modifier = { modifier = \"mod_lost\" date = \"1940.2.3.0\" } "
                 "modifier = { modifier = \"mod_flood\" date = \"1939.1.1.0\" }",
                 CStream::TYPE_TEXT);
    ASSERT_EQ(m_Province->GetTimedModifiers().size(), 2u);
    EXPECT_EQ(m_Province->GetTimedModifiers()[0].GetModifier()->GetTag(), "mod_fire");
    EXPECT_EQ(m_Province->GetTimedModifiers()[1].GetModifier()->GetTag(), "mod_flood");
    const std::string text = WriteProvince(*m_Province, CStream::TYPE_TEXT);
    EXPECT_NE(text.find("weather=\n{\n}\nmodifier=\n{\nmodifier=\"mod_fire\"\ndate=\"1940.2.3.0\"\n}\n"
                        "modifier=\n{\nmodifier=\"mod_flood\""),
              std::string::npos)
        << text;
    CStaticModifierDataBase::SetInstance(nullptr);
}

// The own history is written between the buildings and the points, reads
// back to the same bytes in both forms, and a block replaces the entries
// already held. A malformed entry is logged with the file, its token and its
// line, and reading goes on; the reset empties the history.
TEST_F(ProvinceTest, OwnHistoryIsSavedAndReadBack)
{
    // The country tags in the block are looked up while it is read, so the countries have to exist
    // first. The log is cleared after that, leaving only the lines of the read itself to compare.
    CTestCountries countries;
    ClearLog();
    const std::string block = "history = {\nowner = \"GER\"\n1936.1.1 = { manpower = 2.500 }\n1937.1.1 = 5\n"
                              "1938.5.1 = { add_core = \"ENG\" controller = \"ENG\" }\n}\npoints = 4";
    ReadProvince(*m_Province, block, CStream::TYPE_TEXT);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"Error: \"Malformed token: 5, near line: 4\n\" in file: "
                                                     "\"memory.txt\" near line: 5\n"});
    EXPECT_EQ(m_Province->GetVictoryPoints(), 4);
    // One entry per effect, not per date: the owner, the manpower, and two from the 1938 block,
    // which holds both a core and a controller. The 1937 entry adds none.
    EXPECT_EQ(m_Province->GetHistory().GetEntryCount(), 4);
    EXPECT_FALSE(m_Province->GetOwner().IsValid()) << "the own history is a record, not applied";

    const std::string text = WriteProvince(*m_Province, CStream::TYPE_TEXT);
    // The two effects of 1938.5.1 come back as two blocks under the same date, and every date
    // gains its hour. The text therefore differs from the input, and the round trip below starts
    // from what the province itself wrote.
    EXPECT_NE(text.find("history=\n{\nowner=\"GER\"\n1936.1.1.0=\n{\n\tmanpower=2.500\n}\n1938.5.1.0=\n{\n"
                        "\tadd_core=\"ENG\"\n}\n1938.5.1.0=\n{\n\tcontroller=\"ENG\"\n}\n}\npoints=4\n"),
              std::string::npos)
        << text;
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string first = WriteProvince(*m_Province, mode);
        CProvince copy(0);
        ReadProvince(copy, first, mode);
        EXPECT_EQ(WriteProvince(copy, mode), first) << mode;
        // Read a second time, the block replaces what the first one gave.
        ReadProvince(copy, first, mode);
        EXPECT_EQ(copy.GetHistory().GetEntryCount(), 4) << mode;
    }
    m_Province->Reset();
    EXPECT_TRUE(m_Province->GetHistory().IsEmpty());
    EXPECT_EQ(WriteProvince(*m_Province, CStream::TYPE_TEXT).find("history"), std::string::npos);
}

TEST_F(ProvinceTest, MembersAreWrittenOnlyAwayFromTheirDefaults)
{
    struct SCase
    {
        const char* m_Text;
        const char* m_Key;
        bool m_Written;
    };
    // The defaults are not all zero. An underground action of 0 is written while 2 is not, since 2
    // is the default. A convoy attack dated anywhere in year 1 counts as none, so 1.12.30 is left
    // out and 2.1.1 is kept. A manpower of -1 is not written, but a nationalism of -1 is.
    const SCase cases[] = {
        {"underground_action = 2", "underground_action", false},
        {"underground_action = 0", "underground_action", true},
        {"last_convoy_attack = \"1.1.1.0\"", "last_convoy_attack", false},
        {"last_convoy_attack = \"1.12.30.0\"", "last_convoy_attack", false},
        {"last_convoy_attack = \"2.1.1.0\"", "last_convoy_attack", true},
        {"pool = { supplies = 0 }", "pool", false},
        {"pool = { metal = 1.5 }", "pool", true},
        // The supply flow's snapshot: saved only where it differs from the pool.
        {"pool = { metal = 1.5 }", "pool_copy", false},
        {"pool = { metal = 1.5 } pool_copy = { metal = 1.5 }", "pool_copy", false},
        {"pool = { metal = 1.5 } pool_copy = { metal = 1 }", "pool_copy", true},
        {"pool = { metal = 1.5 } pool_copy = { }", "pool_copy", true},
        {"bt_roads = { 0.000 0.000 }", "bt_roads", false},
        {"manpower = -1", "manpower", false},
        {"nationalism = -1", "nationalism", true},
        {"capital = yes", "capital", true},
        {"capital = yes capital = no", "capital", false},
        {"out_of_supply_days = 3", "out_of_supply_days", true},
    };
    for (const SCase& entry : cases)
    {
        // Needed in each round, since a read adds to the state before it and the pool of one row
        // would otherwise decide whether pool_copy is written in the next.
        m_Province->Reset();
        ReadProvince(*m_Province, entry.m_Text, CStream::TYPE_TEXT);
        const std::string text = WriteProvince(*m_Province, CStream::TYPE_TEXT);
        // The equals sign is part of the search, so looking for "pool=" does not find
        // "pool_copy=".
        EXPECT_EQ(text.find(std::string(entry.m_Key) + "=") != std::string::npos, entry.m_Written)
            << entry.m_Text << "\n" << text;
    }
}

// The modifier as last summed travels with a running game's save, and so
// does a pending sum: a building changed since marks the loaded province for
// the next hour.
TEST_F(ProvinceTest, TheSumAndAPendingSumTravelWithTheSave)
{
    ReadProvince(*m_Province, "bt_roads = { 2.000 3.000 }", CStream::TYPE_TEXT);
    // Before a game is taken up nothing is summed for play.
    EXPECT_EQ(WriteProvince(*m_Province, CStream::TYPE_TEXT).find("modifier_values"), std::string::npos);
    // Lives on the stack of the test and is only pointed to, so it has to stay in scope while
    // provinces are written below. TearDown removes the pointer.
    const CRunningGame running;
    SetProvinceGameView(&running);
    m_Province->GetModifier().SetValue(MODIFIER_FORT_LEVEL, CFixedPoint(2));
    m_Province->GetModifier().SetValue(MODIFIER_LOCAL_REVOLT_RISK, CFixedPoint::FromRaw(-500));
    for (const bool changed : {false, true})
    {
        Roads().SetChanged(changed);
        const std::string text = WriteProvince(*m_Province, CStream::TYPE_TEXT);
        // The revolt risk comes out before the fort level although it was set after it: the order
        // is that of the modifiers, not of the calls. Values of zero do not appear.
        EXPECT_NE(text.find("modifier_values=\n{\nlocal_revolt_risk=-0.500\nfort_level=2.000\n}\n"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("buildings_changed=yes") != std::string::npos, changed) << text;
        for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
        {
            // Has another id than the province that was written, so equal bytes also show that the
            // id is not part of the members.
            CProvince copy(1);
            const std::string bytes = WriteProvince(*m_Province, mode);
            ReadProvince(copy, bytes, mode);
            EXPECT_EQ(WriteProvince(copy, mode), bytes) << mode;
            EXPECT_TRUE(copy.GetModifier().HasSameValues(m_Province->GetModifier())) << mode;
            // The save keeps a single yes for the whole province, not which building was changed,
            // so the check is only that some building of the copy is marked.
            EXPECT_EQ(std::any_of(copy.GetBuildings().begin(), copy.GetBuildings().end(),
                                  [](const auto& building) { return building->IsChanged(); }),
                      changed)
                << mode;
            // The saved sum can be taken once. The first call says there is one to keep, and the
            // second says it is used up, so a later sum is not mistaken for a loaded one.
            EXPECT_TRUE(copy.TakeSavedModifier()) << mode;
            EXPECT_FALSE(copy.TakeSavedModifier()) << mode;
        }
    }
    // A province of an older save has no sum to keep; a sum made since the
    // read replaces the saved one.
    CProvince older(1);
    ReadProvince(older, "bt_roads = { 2.000 3.000 }", CStream::TYPE_TEXT);
    EXPECT_FALSE(older.TakeSavedModifier());
    CProvince summed(1);
    ReadProvince(summed, WriteProvince(*m_Province, CStream::TYPE_TEXT), CStream::TYPE_TEXT);
    summed.UpdateStaticModifiers();
    EXPECT_FALSE(summed.TakeSavedModifier());
}

TEST_F(ProvinceTest, InfrastructureBuildingSetsTheMaximumInfrastructure)
{
    // Roads of size 10 at 0.1 infrastructure each give the maximum of 1.000. The read alone must
    // bring this about, as no sum is called for here.
    ReadProvince(*m_Province, "bt_roads = { 10.000 10.000 } bt_fort = { 1.000 2.000 }", CStream::TYPE_TEXT);
    EXPECT_EQ(m_Province->GetMaxInfrastructure(), CFixedPoint(1));
    EXPECT_EQ(m_Province->GetBuilding(2)->GetSize(), CFixedPoint(2));
    m_Province->Reset();
    EXPECT_EQ(m_Province->GetMaxInfrastructure(), CFixedPoint());
}

TEST_F(ProvinceTest, RichProvinceRoundTripsByteForByte)
{
    CTestCountries countries;
    CStaticModifierDataBase::GetInstance().Add(new CStaticModifier("mod_flood"));
    CStaticModifierDataBase::GetInstance().Add(new CStaticModifier("mod_fire"));
    m_Log.clear();
    // Nearly every member is given a value away from its default, and the pools hold different
    // goods or amounts, so two pools mixed up on writing or reading would show in the result.
    ReadProvince(*m_Province,
                 "flags = { seen = yes } underground_action = 1 capital = yes manpower = 2.5 leadership = 0.25 "
                 "revolt_risk = 3 bt_roads = { 2.500 3.000 } bt_fort = { 1.000 1.000 } points = 5 nationalism = 4 "
                 "pool = { supplies = 10 money = 2 } pool_copy = { supplies = 4 } throughput = { fuel = 1 } last_throughput = { crude_oil = 2 } "
                 "drawn = { metal = 3 } last_drawn = { energy = 4 } supply_requirement = { fuel = 7 } current_producing = { rare_materials = 5 } "
                 "max_producing = { supplies = 6 } owner = \"GER\" controller = \"SOV\" core = \"GER\" "
                 "core = \"ENG\" underground_owner = \"ENG\" last_convoy_attack = \"1937.3.4.5\" out_of_supply_days = 6 "
                 "weather = { humidity = 40.5 pressure = 1000 temperature = -3 cloud_coverage = 0.25 } "
                 "modifier = { modifier = \"mod_flood\" date = \"1939.1.1.0\" } "
                 "modifier = { modifier = \"mod_fire\" date = \"1938.5.6.7\" }",
                 CStream::TYPE_TEXT);
    // Adds a failure for each logged line and carries on, so one run names every key that was not
    // understood.
    for (const script_test::SLogged& line : m_Log)
        ADD_FAILURE() << line.m_Text;
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string first = WriteProvince(*m_Province, mode);
        CProvince copy(1);
        ReadProvince(copy, first, mode);
        EXPECT_EQ(WriteProvince(copy, mode), first) << mode;
        // Equal bytes alone would miss a member that was never written in the first place, as it
        // would be absent from both sides. These checks compare some values with the input itself.
        EXPECT_EQ(copy.GetBuilding(1)->GetCurrentSize(), CFixedPoint::FromRaw(2500));
        EXPECT_TRUE(copy.IsCapitalNear());
        EXPECT_EQ(copy.GetPoolCopy().Get(0), CFixedPoint(4));
        EXPECT_EQ(copy.GetSupplyRequirement().Get(GOODS_FUEL), CFixedPoint(7));
        EXPECT_EQ(copy.GetLastConvoyAttack(), m_Province->GetLastConvoyAttack());
        EXPECT_EQ(copy.GetWeather().GetHumidity(), CFixedPoint::FromRaw(40500));
        EXPECT_EQ(copy.GetTimedModifiers().size(), 2u);
    }
    CStaticModifierDataBase::SetInstance(nullptr);
}

TEST_F(ProvinceTest, OwnerControllerAndCoresFollowTheHandOverRules)
{
    CTestCountries countries;
    // Only one core results from three: "ger" is the same country as "GER" in another case, and
    // XYZ is no known country.
    ReadProvince(*m_Province, "owner = \"GER\" core = \"GER\" core = \"ger\" core = \"XYZ\"", CStream::TYPE_TEXT);
    EXPECT_EQ(m_Province->GetOwner().ToString(), "GER");
    EXPECT_EQ(m_Province->GetController().ToString(), "GER") << "an owner brings control";
    ASSERT_EQ(m_Province->GetCores().GetSize(), 1);

    // Read on top of the state above, where GER owns and controls. The rebels take control, but
    // the owner line that follows is refused, so GER stays the owner.
    ReadProvince(*m_Province, "controller = \"REB\" owner = \"REB\"", CStream::TYPE_TEXT);
    EXPECT_EQ(m_Province->GetController().ToString(), "REB");
    EXPECT_EQ(m_Province->GetOwner().ToString(), "GER") << "rebels never own";

    m_Province->Reset();
    EXPECT_FALSE(m_Province->GetOwner().IsValid());
    EXPECT_FALSE(m_Province->GetController().IsValid());
    EXPECT_TRUE(m_Province->GetCores().IsEmpty());
    // With no owner at all the rebels still do not become one by taking control, unlike the
    // ordinary country in the next read.
    ReadProvince(*m_Province, "controller = \"REB\"", CStream::TYPE_TEXT);
    EXPECT_FALSE(m_Province->GetOwner().IsValid());
    ReadProvince(*m_Province, "controller = \"SOV\"", CStream::TYPE_TEXT);
    EXPECT_EQ(m_Province->GetOwner().ToString(), "SOV") << "a country taking an unowned province owns it";
    // A tag of no known country clears the owner but leaves the controller alone, so a province
    // can be controlled without being owned.
    ReadProvince(*m_Province, "owner = \"XYZ\"", CStream::TYPE_TEXT);
    EXPECT_FALSE(m_Province->GetOwner().IsValid());
    EXPECT_EQ(m_Province->GetController().ToString(), "SOV");
}

TEST_F(ProvinceTest, RemovingACoreByAReferenceIntoTheCoreList)
{
    CTestCountries countries;
    ReadProvince(*m_Province, "core = \"GER\" core = \"SOV\"", CStream::TYPE_TEXT);
    ASSERT_EQ(m_Province->GetCores().GetSize(), 2);
    // The tag lives in the node the removal unlinks; the sanitizers catch a read after it.
    EXPECT_TRUE(m_Province->RemoveCore(m_Province->GetCores().GetHead()->GetValue()));
    ASSERT_EQ(m_Province->GetCores().GetSize(), 1);
    EXPECT_EQ(m_Province->GetCores().GetHead()->GetValue().ToString(), "SOV");
    // The same removal with the second argument set, this time on the only node left, so the list
    // must end up empty.
    EXPECT_TRUE(m_Province->RemoveCore(m_Province->GetCores().GetHead()->GetValue(), true));
    EXPECT_TRUE(m_Province->GetCores().IsEmpty());
}

TEST_F(ProvinceTest, StrategicResourceIsSavedByItsKey)
{
    EXPECT_FALSE(m_Province->GetStrategicResource().IsValid());
    CStrategicResourceDataBase::GetInstance().Add(new CStrategicResource("rs_oil", 1, 0));
    // No resource has the key rs_gold, so the province stays without one. The known key in the
    // next read then sets it.
    ReadProvince(*m_Province, "strategic_resource = \"rs_gold\"", CStream::TYPE_TEXT);
    EXPECT_FALSE(m_Province->GetStrategicResource().IsValid());
    ReadProvince(*m_Province, "strategic_resource = \"rs_oil\"", CStream::TYPE_TEXT);
    EXPECT_EQ(m_Province->GetStrategicResource().GetTag(), "rs_oil");
    EXPECT_NE(WriteProvince(*m_Province, CStream::TYPE_TEXT).find("strategic_resource=\"rs_oil\""), std::string::npos);
    m_Province->Reset();
    EXPECT_FALSE(m_Province->GetStrategicResource().IsValid());
    CStrategicResourceDataBase::SetInstance(nullptr);
}

TEST_F(ProvinceTest, IntelLevelsAreSizedPerCountryAndZeroBeyondThem)
{
    // Nothing has been sized yet, and a question about any country must still get 0, not a read
    // outside the storage.
    EXPECT_EQ(m_Province->GetIntelLevel(CCountryTag("GER", 1)), 0);
    // Room for three countries means indices 0 to 2. SOV at 2 is the last that fits; setting REB
    // at 3 has no effect, and reading at 3 or at 300 gives 0.
    m_Province->InitialiseIntelLevels(3);
    m_Province->SetIntelLevel(CCountryTag("SOV", 2), 6);
    m_Province->SetIntelLevel(CCountryTag("REB", 3), 6);
    EXPECT_EQ(m_Province->GetIntelLevel(CCountryTag("SOV", 2)), 6);
    EXPECT_EQ(m_Province->GetIntelLevel(CCountryTag("REB", 3)), 0);
    EXPECT_EQ(m_Province->GetIntelLevel(CCountryTag("XXX", 300)), 0);
    m_Province->Reset();
    EXPECT_EQ(m_Province->GetIntelLevel(CCountryTag("SOV", 2)), 0);
}

// The state hash packs a province's figures several to a round: a change of
// each, the first and the last of the packed ones, each pool, both sizes of a
// building and an intel level past the first round, changes the hash.
TEST_F(ProvinceTest, EveryHashedFigureChangesTheHash)
{
    CProvince& province = *m_Province;
    // Enough levels for index 37 to exist, as changed in the last row; a level outside the range
    // would be ignored and leave the hash as it was.
    province.InitialiseIntelLevels(40);
    // Starts a new hash at every call, so two results differ only if the province itself has
    // changed.
    const auto hashOf = [&province] {
        CStateHash hash;
        province.Hash(hash);
        return hash.Get();
    };
    const CFixedPoint one = CFixedPoint::FromRaw(1000);
    const struct
    {
        // The name identifies the row in a failure, since the change itself is a function and
        // cannot be printed.
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"underground action", [&] { province.SetUnderGroundAction(UNDERGROUND_ACTION_SPREAD); }},
        {"manpower", [&] { province.SetManpower(one, false); }},
        {"radar", [&] { province.SetRadarLevel(one); }},
        {"theatre", [&] { province.SetTheatre(CID(3, 17)); }},
        {"season", [&] { province.SetSeason(2); }},
        {"supply pass", [&] { province.SetSupplyPassValue(5); }},
        {"humidity", [&] { province.GetWeather().SetHumidity(one); }},
        {"cloud cover", [&] { province.GetWeather().SetCloudCoverage(one); }},
        {"core", [&] { province.AddCore(CCountryTag("SOV", 2)); }},
        {"pool", [&] { province.GetPool().Set(GOODS_OIL, one); }},
        {"last throughput", [&] { province.GetLastThroughput().Set(GOODS_RAREMAT, one); }},
        {"max production", [&] { province.GetMaxProduction().Set(GOODS_RAREMAT, one); }},
        {"building size", [&] { Roads().SetSizes(CFixedPoint(), one); }},
        {"building current size", [&] { Roads().SetSizes(one, one); }},
        {"intel level", [&] { province.SetIntelLevel(37, 4); }},
    };
    // The changes pile up, and each is compared with the hash just before it. That is why the
    // building size row comes first: it gives 0 of 1.000, and the next row then moves only the
    // current size, to 1.000 of 1.000.
    for (const auto& c : changes)
    {
        const std::uint64_t before = hashOf();
        c.change();
        EXPECT_NE(hashOf(), before) << c.name;
    }
}

// The day repairs a repaired type's damage by its step, up to the size, and
// clears the changed mark of what it leaves whole; a type that is not
// repaired keeps its damage. A whole level regained counts the modifiers
// again, which clears the marks of the built buildings.
TEST_F(ProvinceTest, TheDayRepairsDamageAndClearsTheMarkOfWholeBuildings)
{
    // Replaces the fixture's types with ones that differ in repair, so the province is made anew
    // afterwards to get its buildings from them.
    CBuildingDataBase::GetInstance().Load(
        Reader("bt_roads = { infrastructure = 0.1 repair = yes }\nbt_fort = { fort_level = 1 repair = no }\n"));
    m_Province = std::make_unique<CProvince>(0);
    // A reference into the shared defines, so setting it changes the speed for every later test
    // too. The old value is kept and written back at the end.
    std::int32_t& speed = CDefines::GetInstance().GetGroup(
        CDefines::GROUP_ECONOMY)[static_cast<std::size_t>(EEconomyDefine::BUILDING_REPAIR_SPEED)];
    const std::int32_t before = speed;
    speed = 1000;
    // The step: 0.1 and the infrastructure, at the speed of 1.
    const std::int32_t step = 100 + m_Province->GetInfrastructure().GetRaw();
    CProvinceBuilding& fort = *m_Province->GetBuilding(2);
    // In the row of the regained level, 2990 + 110 is cut to 3000. That takes the roads from level
    // 2 to level 3, so the modifiers are summed and the fort loses its mark as well, though it is
    // still damaged. In the last row the fort has size 0 and keeps its mark.
    const struct
    {
        const char* label;
        std::int32_t current;
        std::int32_t size;
        bool marked;
        std::int32_t repaired;
        bool roadsMarked;
        bool fortMarked;
    } cases[] = {
        {"whole", 3000, 3000, false, 3000, false, false},
        {"whole, marked", 3000, 3000, true, 3000, false, true},
        {"damaged", 1000, 3000, false, 1000 + step, true, false},
        {"a level regained", 2990, 3000, true, 3000, false, false},
        {"unbuilt, marked", 0, 0, true, 0, false, true},
    };
    for (const auto& c : cases)
    {
        // Both buildings get the same figures, so any difference after the day comes from the
        // repair flag of their types.
        for (CProvinceBuilding* building : {&Roads(), &fort})
        {
            building->SetSizes(CFixedPoint::FromRaw(c.current), CFixedPoint::FromRaw(c.size));
            // Set after the sizes, so the mark at the start of the day is the one the row asks
            // for, whatever the change of sizes did to it.
            building->SetChanged(c.marked);
        }
        m_Province->DailyUpdate();
        EXPECT_EQ(Roads().GetCurrentSize().GetRaw(), c.repaired) << c.label;
        EXPECT_EQ(Roads().GetSize().GetRaw(), c.size) << c.label;
        EXPECT_EQ(Roads().IsChanged(), c.roadsMarked) << c.label;
        // The fort is not repaired, so its current size must still be the one it was given, in the
        // damaged rows too.
        EXPECT_EQ(fort.GetCurrentSize().GetRaw(), c.current) << c.label;
        EXPECT_EQ(fort.IsChanged(), c.fortMarked) << c.label;
    }
    speed = before;
}
