// Dated history: insertion order and the walk between dates, the history
// grammar and its written forms, the province, country and leader entries
// with their undo, and the database's moves between dates and scenarios.

#include "gamestate/current_game_state.h"
#include "commands/setup_commands.h"
#include "gamestate/history_database.h"

#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy.h"
#include "diplomacy/diplomacy_status.h"
#include "institutions/faction.h"
#include "institutions/leader.h"
#include "institutions/occupation_policy.h"
#include "map/province.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "rules/scenario.h"
#include "rules/strategic_resource.h"
#include "source/institutions/institutions_fixture.h"
#include "support/temp_folder.h"
#include "vfs/virtual_file_system.h"

#include <fstream>

#include <memory>
#include <string>
#include <vector>

namespace
{
// An entry that writes down every apply and undo.
class CRecordingEntry : public CHistoryEntry
{
public:
    CRecordingEntry(std::string name, std::vector<std::string>& record) : m_Name(std::move(name)), m_Record(record) {}
    int GetType() const override { return TOKEN_none; }
    void Execute(bool forward) override { m_Record.push_back((forward ? "+" : "-") + m_Name); }

private:
    std::string m_Name;
    std::vector<std::string>& m_Record;
};

class CRecordingHistory : public CHistoryContainer
{
public:
    bool KeepsEntryDates() const override { return true; }
    void Add(const char* name, const char* date, std::vector<std::string>& record)
    {
        auto entry = std::make_unique<CRecordingEntry>(name, record);
        entry->SetDate(date[0] == '\0' ? CHistoryEntry::GetDefaultDate() : COrvDate(date));
        AddEntry(std::move(entry));
    }
};

class HistoryTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        CCurrentGameState::SetInstance(nullptr);
        CHistoryDataBase::SetInstance(nullptr);
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CCountryDataBase::GetInstance().Load(Reader("GER = { color = { 1 1 1 } }\nFRA = { color = { 2 2 2 } }\n"
                                                    "ITA = { color = { 3 3 3 } }\n"));
        for (int id = 0; id < 4; ++id)
            m_Provinces.push_back(std::make_unique<CProvince>(id));
        std::vector<CProvince*> provinces;
        for (const auto& province : m_Provinces)
            provinces.push_back(province.get());
        State().SetCountries(CCountryDataBase::GetInstance().GetCountries());
        State().SetProvinces(provinces);
        CDefines::GetInstance().Read(*Reader("start_date = \"1936.1.1\""));
    }
    void TearDown() override
    {
        CHistoryDataBase::SetInstance(nullptr);
        CCurrentGameState::SetInstance(nullptr);
        m_Provinces.clear();
        CInstitutionsTest::TearDown();
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }
    static CCountry& Country(const char* tag) { return *CCountryTag::FromText(tag).GetCountry(); }
    CProvince& Province(int id) { return *m_Provinces[static_cast<std::size_t>(id)]; }

    // Reads the text as a history of the container.
    static void ReadHistory(CHistoryContainer& history, const std::string& text) { history.Read(*Reader(text)); }

    std::vector<std::unique_ptr<CProvince>> m_Provinces;
};

COrvDate Date(const char* text)
{
    return COrvDate(text);
}

// Entries of one date keep their order; a later entry added with an earlier
// date lands after every entry of its date or earlier. The walk forward
// leaves out an entry at the start date, the walk back one at the end date.
TEST_F(HistoryTest, EntriesKeepDateOrderAndTheWalkHonoursItsBoundaries)
{
    std::vector<std::string> record;
    CRecordingHistory history;
    history.Add("a", "1936.1.1", record);
    history.Add("b", "1937.1.1", record);
    history.Add("c", "1936.1.1", record);
    history.Add("d", "", record);
    history.Add("e", "1935.6.1", record);
    history.ExecuteAll(true);
    EXPECT_EQ(record, (std::vector<std::string>{"+d", "+e", "+a", "+c", "+b"}));

    const struct
    {
        const char* m_From;
        const char* m_To;
        std::vector<std::string> m_Expected;
    } walks[] = {
        {"1936.1.1", "1936.1.1", {}},
        {"1935.6.1", "1936.1.1", {"+a", "+c"}},
        {"1936.1.1", "1935.6.1", {"-c", "-a"}},
        {"-1.1.1", "2.1.1", {"+d"}},
        {"2.1.1", "1937.1.1", {"+e", "+a", "+c", "+b"}},
        {"1937.1.1", "1936.1.1", {"-b"}},
    };
    for (const auto& walk : walks)
    {
        record.clear();
        history.ExecuteBetween(Date(walk.m_From), Date(walk.m_To));
        EXPECT_EQ(record, walk.m_Expected) << walk.m_From << " to " << walk.m_To;
    }
}

// Undated members and dated blocks read into entries, and are written back
// as plain members and date blocks, in both forms alike. A key whose year
// is 0 is no date: it is an unknown command.
TEST_F(HistoryTest, TheGrammarReadsAndWritesDatedBlocks)
{
    CProvinceHistory history(&Province(1));
    ReadHistory(history, "owner = GER\nmanpower = 2.500\n1938.3.1 = { controller = FRA add_core = FRA }\n"
                         "0.1.1 = { manpower = 1 }\n1936.1.1 = { points = 2 }\n");
    ASSERT_EQ(history.GetEntryCount(), 5);
    EXPECT_TRUE(history.GetEntries()[0]->IsUndated());
    EXPECT_EQ(history.GetEntries()[2]->GetDate(), Date("1936.1.1"));
    EXPECT_EQ(history.GetEntries()[4]->GetType(), TOKEN_add_core);
    EXPECT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("Unknown History Command ==>'0.1.1'<==  for province: "), std::string::npos);
    EXPECT_EQ(Write(history, CStream::TYPE_TEXT),
              "owner=\"GER\"\nmanpower=2.500\n1936.1.1.0=\n{\npoints=2.000\n}\n1938.3.1.0=\n{\ncontroller=\"FRA\"\n}\n"
              "1938.3.1.0=\n{\nadd_core=\"FRA\"\n}\n");
    ExpectObjectRoundTrip(history, [this] { return std::make_unique<CProvinceHistory>(&Province(1)); });
}

// Each province entry puts back exactly what it replaced.
TEST_F(HistoryTest, ProvinceEntriesApplyAndUndoExactly)
{
    CProvince& province = Province(2);
    province.ChangeOwner(CCountryTag::FromText("GER"));
    province.ChangeController(CCountryTag::FromText("ITA"));
    province.AddCore(CCountryTag::FromText("GER"));
    province.SetManpower(CFixedPoint::FromRaw(3900), false);
    province.SetVictoryPoints(3);
    const auto snapshot = [&province] {
        std::string text = province.GetOwner().ToString() + " " + province.GetController().ToString() + " " +
                           std::to_string(province.GetCores().GetSize()) + " " + province.GetBaseManpower().ToString() +
                           " " + std::to_string(province.GetVictoryPoints()) + " " +
                           province.GetMaxProduction().Get(1).ToString() + "/" +
                           province.GetCurrentProduction().Get(1).ToString();
        return text;
    };
    const std::string before = snapshot();
    const struct
    {
        const char* m_History;
        const char* m_Applied;
    } cases[] = {
        {"manpower = 2.750", "GER ITA 1 2.750 3 0.000/0.000"},
        {"manpower = -1", "GER ITA 1 0.000 3 0.000/0.000"},
        {"points = 5.5", "GER ITA 1 3.900 5 0.000/0.000"},
        {"fuel = 10", "GER ITA 1 3.900 3 10.000/10.000"},
        {"owner = XXX", "--- --- 1 3.900 3 0.000/0.000"},
        {"owner = FRA", "FRA FRA 1 3.900 3 0.000/0.000"},
        {"add_core = GER", "GER ITA 1 3.900 3 0.000/0.000"},
        {"add_core = FRA", "GER ITA 2 3.900 3 0.000/0.000"},
        {"remove_core = GER", "GER ITA 0 3.900 3 0.000/0.000"},
        {"controller = FRA", "GER FRA 1 3.900 3 0.000/0.000"},
    };
    for (const auto& c : cases)
    {
        CProvinceHistory history(&province);
        ReadHistory(history, std::string("1939.1.1 = { ") + c.m_History + " }");
        ASSERT_EQ(history.GetEntryCount(), 1) << c.m_History;
        history.ExecuteBetween(Date("1938.1.1"), Date("1940.1.1"));
        EXPECT_EQ(snapshot(), c.m_Applied) << c.m_History;
        history.ExecuteBetween(Date("1940.1.1"), Date("1938.1.1"));
        EXPECT_EQ(snapshot(), before) << c.m_History;
    }
    EXPECT_TRUE(ErrorLines().empty());
}

// A controller set on a province without owner is logged and still set;
// an unknown key is logged and adds nothing; an unknown tag keeps the null tag.
TEST_F(HistoryTest, ProvinceHistoryReportsWhatItCannotUse)
{
    CProvinceHistory history(&Province(3));
    ReadHistory(history, "controller = FRA\nfortress = 3\nowner = QQQ\n");
    ASSERT_EQ(history.GetEntryCount(), 2);
    history.ExecuteAll(true);
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("Unknown History Command ==>'fortress'<==  for province: "), std::string::npos);
    EXPECT_NE(errors[1].find("Unknown countrytag for QQQ owner-change in "), std::string::npos);
    EXPECT_NE(errors[2].find(" has no owner set when FRA is set as controller. "), std::string::npos);
    EXPECT_FALSE(Province(3).GetOwner().IsValid());
}

// Country values are clamped as their setters say and given back on undo.
TEST_F(HistoryTest, CountryEntriesApplyAndUndo)
{
    CCountry& country = Country("GER");
    country.SetManpower(CFixedPoint::FromRaw(12345));
    country.SetNationalUnity(CFixedPoint::FromRaw(50000));
    const auto snapshot = [&country] {
        return country.GetManpower().ToString() + " " + country.GetNationalUnity().ToString() + " " +
               country.GetNeutrality().ToString() + " " + std::to_string(country.GetCapital()) + " " +
               country.GetOrderOfBattleFile() + " " + (country.GetFlags().IsFlagSet("a") ? "a" : "-") +
               std::to_string(country.GetHistoricalFriends().GetSize()) +
               (country.HasDecision("d") ? "d" : "-");
    };
    const std::string before = snapshot();
    const struct
    {
        const char* m_History;
        const char* m_Applied;
    } cases[] = {
        {"manpower = -5", "0.000 50.000 50.000 0  -0-"},
        {"national_unity = 120", "12.345 100.000 50.000 0  -0-"},
        {"national_unity = 0.5", "12.345 1.000 50.000 0  -0-"},
        {"neutrality = -3", "12.345 50.000 0.000 0  -0-"},
        {"capital = 2", "12.345 50.000 50.000 2  -0-"},
        {"oob = \"GER_1936.txt\"", "12.345 50.000 50.000 0 GER_1936.txt -0-"},
        {"set_country_flag = a", "12.345 50.000 50.000 0  a0-"},
        {"historical_friend = FRA", "12.345 50.000 50.000 0  -1-"},
        {"decision = d", "12.345 50.000 50.000 0  -0d"},
    };
    for (const auto& c : cases)
    {
        CCountryHistory history(&country);
        ReadHistory(history, std::string("1939.1.1 = { ") + c.m_History + " }");
        ASSERT_EQ(history.GetEntryCount(), 1) << c.m_History;
        history.ExecuteBetween(Date("1938.1.1"), Date("1940.1.1"));
        EXPECT_EQ(snapshot(), c.m_Applied) << c.m_History;
        history.ExecuteBetween(Date("1940.1.1"), Date("1938.1.1"));
        EXPECT_EQ(snapshot(), before) << c.m_History;
    }
}

// A faction or a command the data does not know is logged; joining an
// unknown faction changes nothing.
TEST_F(HistoryTest, UnknownFactionsAndCountryCommandsAreLogged)
{
    CCountry& country = Country("FRA");
    CCountryHistory history(&country);
    ReadHistory(history, "join_faction = nowhere\nnot_a_command = 1\n");
    ASSERT_EQ(history.GetEntryCount(), 1);
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Unknown faction nowhere for "), std::string::npos);
    EXPECT_NE(errors[1].find("Unknown History Command ==>'not_a_command'<==  for Country"), std::string::npos);
    history.ExecuteAll(true);
    EXPECT_FALSE(country.GetFaction().IsValid());
    history.ExecuteAll(false);
    EXPECT_FALSE(country.GetFaction().IsValid());
}

// What an own history holds is written so that a save keeps it: the order of
// battle, the exile state, occupation policies, terrain and resources too.
// An entry that names nothing the data knows writes nothing and is left out,
// so the written form reads back to the same bytes.
TEST_F(HistoryTest, EntriesWriteWhatASaveMustKeep)
{
    COccupationPolicyDataBase::GetInstance().Load(Reader("harsh = { }"));
    CStrategicResourceDataBase::GetInstance().Add(new CStrategicResource("rs_oil", 1, 0));
    CCountryHistory country(&Country("GER"));
    ReadHistory(country, "1939.1.1 = { harsh = FRA oob = \"GER_1939.txt\" government_in_exile = no "
                         "ideology = nothing join_faction = nowhere }");
    ASSERT_EQ(country.GetEntryCount(), 5);
    EXPECT_EQ(Write(country, CStream::TYPE_TEXT),
              "1939.1.1.0=\n{\nharsh=\"FRA\"\n}\n1939.1.1.0=\n{\noob=\"GER_1939.txt\"\n}\n"
              "1939.1.1.0=\n{\ngovernment_in_exile=no\n}\n");
    ExpectObjectRoundTrip(country, [] { return std::make_unique<CCountryHistory>(&Country("GER")); });

    CProvinceHistory province(&Province(1));
    ReadHistory(province, "strategic_resource = rs_oil\n1939.1.1 = { strategic_resource = rs_none revolt = { size = 3 } }");
    ASSERT_EQ(province.GetEntryCount(), 3);
    EXPECT_EQ(Write(province, CStream::TYPE_TEXT), "strategic_resource=\"rs_oil\"\n");
    ExpectObjectRoundTrip(province, [this] { return std::make_unique<CProvinceHistory>(&Province(1)); });
    CStrategicResourceDataBase::SetInstance(nullptr);
}

// Skill entries set the skill and give it back; a trait of no trait makes no
// entry; loyalty and rank come back on undo.
TEST_F(HistoryTest, LeaderEntries)
{
    CLeader leader;
    leader.SetSkill(2);
    leader.SetRank(1);
    CLeaderHistory history(&leader);
    ReadHistory(history, "1939.1.1 = { skill = 4 rank = 3 loyalty = 0.500 add_trait = no_such_trait }");
    ASSERT_EQ(history.GetEntryCount(), 3);
    history.ExecuteBetween(Date("1938.1.1"), Date("1940.1.1"));
    EXPECT_EQ(leader.GetSkill(), 4);
    EXPECT_EQ(leader.GetRank(), 3);
    EXPECT_EQ(leader.GetLoyalty(), CFixedPoint::FromRaw(500));
    history.ExecuteBetween(Date("1940.1.1"), Date("1938.1.1"));
    EXPECT_EQ(leader.GetSkill(), 2);
    EXPECT_EQ(leader.GetRank(), 1);
    EXPECT_EQ(leader.GetLoyalty(), CFixedPoint());
    EXPECT_EQ(Write(history, CStream::TYPE_TEXT),
              "1939.1.1.0=\n{\nskill=4\n}\n1939.1.1.0=\n{\nrank=3\n}\n1939.1.1.0=\n{\nloyalty=0.500\n}\n");
}

// Moving the history without a scenario goes back to the start date and
// forward again; a scenario's overrides lie on top of the start date, and
// choosing scenario B after A takes A's overrides away first.
TEST_F(HistoryTest, TheDatabaseMovesBetweenDatesAndScenarios)
{
    CHistoryDataBase& database = CHistoryDataBase::GetInstance();
    database.Load();
    CCountry& country = Country("ITA");
    ReadHistory(*database.GetCountryHistory(country.GetTag().GetIndex()),
                "manpower = 10\n1937.1.1 = { manpower = 20 }\n1941.1.1 = { manpower = 40 }\n");
    CScenario first("A");
    CScenario second("B");
    auto overrideOf = [&country](int manpower) {
        auto history = std::make_unique<CCountryHistory>(&country);
        ReadHistory(*history, "1938.1.1 = { manpower = " + std::to_string(manpower) + " }");
        return history;
    };
    database.GetScenarioHistory(&first).m_CountryOverrides.push_back(overrideOf(100));
    database.GetScenarioHistory(&second).m_CountryOverrides.push_back(overrideOf(200));

    database.MoveToDate(Date("2.1.1"), Date("-1.1.1"));
    database.MoveToDate(Date("1936.1.1"), Date("2.1.1"));
    EXPECT_EQ(country.GetManpower(), CFixedPoint::FromRaw(10000));
    database.MoveToDate(Date("1942.1.1"), Date("1936.1.1"));
    EXPECT_EQ(country.GetManpower(), CFixedPoint::FromRaw(40000));
    m_Log.clear();
    database.MoveToDate(Date("1937.6.1"), Date("1942.1.1"));
    EXPECT_EQ(country.GetManpower(), CFixedPoint::FromRaw(20000));
    EXPECT_EQ(LogLines(LOG_CATEGORY_GAME), (std::vector<std::string>{"Executing History from 1942.1.1.0 to  1936.1.1.0\n",
                                                                      "Executing History from 1936.1.1.0 to  1937.6.1.0\n"}));

    State().SetScenario(&first);
    database.MoveToDate(Date("1939.1.1"), Date("1937.6.1"));
    EXPECT_EQ(country.GetManpower(), CFixedPoint::FromRaw(100000));
    EXPECT_EQ(database.GetAppliedScenario(), &first);
    State().SetScenario(&second);
    database.MoveToDate(Date("1939.1.1"), Date("1939.1.1"));
    EXPECT_EQ(country.GetManpower(), CFixedPoint::FromRaw(200000));
    State().SetScenario(nullptr);
    database.MoveToDate(Date("1936.1.1"), Date("1939.1.1"));
    EXPECT_EQ(country.GetManpower(), CFixedPoint::FromRaw(10000));
}

// The setup's date command moves the world with the history from the date
// the game state stands at, forward and back, and then sets the date.
TEST_F(HistoryTest, TheHistoricalDateCommandMovesTheHistory)
{
    CHistoryDataBase& database = CHistoryDataBase::GetInstance();
    database.Load();
    CCountry& country = Country("ITA");
    ReadHistory(*database.GetCountryHistory(country.GetTag().GetIndex()),
                "manpower = 10\n1937.1.1 = { manpower = 20 }\n1941.1.1 = { manpower = 40 }\n");
    database.MoveToDate(Date("2.1.1"), Date("-1.1.1"));
    database.MoveToDate(Date("1936.1.1"), Date("2.1.1"));
    State().SetDate(Date("1936.1.1"));

    const struct
    {
        const char* date;
        int manpower;
    } moves[] = {{"1942.1.1", 40}, {"1937.6.1", 20}, {"1937.6.1", 20}, {"1936.2.1", 10}, {"1941.1.1", 40}};
    for (const auto& move : moves)
    {
        CSetHistoryDate(Date(move.date)).Execute();
        EXPECT_EQ(State().GetDate(), Date(move.date));
        EXPECT_EQ(country.GetManpower(), CFixedPoint(move.manpower)) << move.date;
    }
}

// The loader reads every history file of a folder: two files of one
// province both add to its history in name order, a file named in lower
// case finds its tag, a file of no tag is logged, a country without a file
// is logged, a file not ending in ".txt" is not read, and the leader files
// set the counter of the next load.
TEST_F(HistoryTest, TheLoaderReadsEveryFileOfTheFolder)
{
    CTempFolder folder("history_loader");
    ASSERT_TRUE(folder.IsMade());
    const auto write = [&folder](const std::string& path, const std::string& text) {
        const std::filesystem::path file = folder.GetPath() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    };
    write("history/provinces/west/2 - B.txt", "manpower = 2\n");
    write("history/provinces/west/2 - A.txt", "manpower = 1\n");
    write("history/provinces/east/9 - Nowhere.txt", "manpower = 9\n");
    write("history/countries/ger - Germany.txt", "capital = 1\n");
    write("history/countries/ITA.txt", "capital = 2\n");
    write("history/countries/ITA.txt.bak", "capital = 9\n"); // an editor's copy, not read
    write("history/countries/QQQ - Nobody.txt", "capital = 3\n");
    write("history/leaders/GER.txt", "5 = { name = \"A\" country = GER type = land }\n"
                                     "12 = { name = \"B\" country = GER type = sea history = { 1938.1.1 = { rank = 2 } } }\n"
                                     "0 = { name = \"C\" country = GER }\n");
    struct SMounted
    {
        ~SMounted() { CVirtualFileSystem::Shutdown(); }
    } mounted;
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    ASSERT_TRUE(CVirtualFileSystem::Mount(folder.GetPath().string()));
    CHistoryDataBase& database = CHistoryDataBase::GetInstance();
    database.Load();

    const CProvinceHistory& province = *database.GetProvinceHistory(2);
    ASSERT_EQ(province.GetEntryCount(), 2);
    database.MoveToDate(Date("2.1.1"), Date("-1.1.1"));
    EXPECT_EQ(Province(2).GetBaseManpower(), CFixedPoint::FromRaw(2000));
    EXPECT_EQ(Country("GER").GetCapital(), 1);
    EXPECT_EQ(Country("ITA").GetCapital(), 2);
    EXPECT_EQ(database.GetLeaderCount(), 2);
    EXPECT_EQ(database.GetLeaderCounter(), 13u);
    // The files fill the pool; a leader serves from its first promotion.
    EXPECT_EQ(Country("GER").GetLeaderPool().size(), 2u);
    EXPECT_TRUE(Country("GER").GetLeaders().empty());
    database.MarkActiveLeaders(Date("1937.6.1"));
    Country("GER").CollectActiveLeaders();
    ASSERT_EQ(Country("GER").GetLeaders().size(), 1u);
    EXPECT_EQ(Country("GER").GetLeaders()[0]->GetName(), "A");
    Country("GER").ActivateLeadersOn(Date("1937.12.31"));
    EXPECT_EQ(Country("GER").GetLeaders().size(), 1u);
    Country("GER").ActivateLeadersOn(Date("1938.1.1"));
    Country("GER").ActivateLeadersOn(Date("1938.1.1"));
    ASSERT_EQ(Country("GER").GetLeaders().size(), 2u);
    EXPECT_EQ(Country("GER").GetLeaders()[1]->GetName(), "B");
    EXPECT_TRUE(Country("GER").GetLeaders()[1]->IsActive());
    std::string errors;
    for (const std::string& line : ErrorLines())
        errors += line;
    EXPECT_NE(errors.find("Unknown history file in country database - history/countries/QQQ - Nobody.txt"),
              std::string::npos);
    EXPECT_NE(errors.find("FRA - "), std::string::npos);
    EXPECT_NE(errors.find(" is missing a history file."), std::string::npos);
    EXPECT_NE(errors.find("Leader id 0 out of range"), std::string::npos);
    EXPECT_EQ(errors.find("GER - "), std::string::npos);

    // The next load deletes the leaders of this one and registers its own.
    database.Clear();
    database.Load();
    EXPECT_EQ(database.GetLeaderCount(), 2);
    EXPECT_TRUE(Country("GER").GetLeaders().empty());
    ASSERT_EQ(Country("GER").GetLeaderPool().size(), 2u);
    EXPECT_EQ(CIdRegistry::GetInstance().FindById(CID(CHistoryDataBase::LEADER_ID_TYPE, 12)),
              Country("GER").GetLeaderPool()[1]);
}
} // namespace

namespace
{
// An alliance from 1936.1.1 to 1938.5.1 stands between the dates only and
// comes back when the history moves back; relation values are clamped, an
// end sets the remembered value, and moving back restores the values in
// turn, each value marking its status changed. An unknown block is skipped
// whole.
TEST_F(HistoryTest, DiplomaticAgreementsBeginAndEndWithTheirDates)
{
    CHistoryDataBase& database = CHistoryDataBase::GetInstance();
    database.Load();
    CDiplomacyFile text(database.GetDiplomaticHistory());
    text.Read(*Reader("unknown = { alliance = { first = \"GER\" second = \"ITA\" } }\n"
                      "alliance = { first = \"GER\" second = \"FRA\" start_date = \"1936.1.1\" "
                      "end_date = \"1938.5.1\" }\n"
                      "relation = { first = \"GER\" second = \"ITA\" start_date = \"1936.1.1\" "
                      "end_date = \"1937.1.1\" value = 50 }\n"
                      "relation = { first = \"FRA\" second = \"ITA\" start_date = \"1936.6.1\" value = 250 }\n"));
    ASSERT_EQ(database.GetDiplomaticHistory().GetEntryCount(), 5);
    const int fra = Country("FRA").GetTag().GetIndex();
    const int ita = Country("ITA").GetTag().GetIndex();
    CDiplomacyStatus& alliance = *Country("GER").GetRelation(fra);
    CDiplomacyStatus& relation = *Country("GER").GetRelation(ita);
    relation.SetValue(CFixedPoint::FromRaw(10000));
    relation.SetChanged(false);
    EXPECT_TRUE(State().GetDiplomacy().GetRelations().IsEmpty());

    const struct
    {
        const char* from;
        const char* to;
        bool allied;
        int value;
        int clamped;
    } moves[] = {
        {"1935.1.1", "1936.3.1", true, 50000, 0},      {"1936.3.1", "1937.6.1", true, 0, 200000},
        {"1937.6.1", "1939.1.1", false, 0, 200000},    {"1939.1.1", "1937.6.1", true, 0, 200000},
        {"1937.6.1", "1936.12.1", true, 50000, 200000}, {"1936.12.1", "1935.1.1", false, 10000, 0},
    };
    for (const auto& move : moves)
    {
        SCOPED_TRACE(std::string(move.from) + " to " + move.to);
        database.GetDiplomaticHistory().ExecuteBetween(Date(move.from), Date(move.to));
        EXPECT_EQ(alliance.HasAlliance(), move.allied);
        EXPECT_EQ(State().GetDiplomacy().GetRelations().IsEmpty(), !move.allied);
        EXPECT_EQ(relation.GetValue(), CFixedPoint::FromRaw(move.value));
        EXPECT_EQ(Country("FRA").GetRelation(ita)->GetValue(), CFixedPoint::FromRaw(move.clamped));
    }
    // Only the first country's status towards the second changes, and is marked.
    EXPECT_TRUE(relation.IsChanged());
    EXPECT_FALSE(Country("ITA").GetRelation(Country("GER").GetTag().GetIndex())->IsChanged());

    // The entries up to the date pass to the game state's diplomacy.
    database.GetDiplomaticHistory().ExecuteBetween(Date("1935.1.1"), Date("1936.3.1"));
    database.MoveHistoryToGameState(Date("1936.3.1"));
    EXPECT_EQ(State().GetDiplomacy().GetHistory().GetEntryCount(), 2);
    EXPECT_EQ(database.GetDiplomaticHistory().GetEntryCount(), 3);
    EXPECT_TRUE(alliance.HasAlliance());
}
} // namespace
