// Missions and the variable and threat effects on a generated world: the
// candidates of each target kind in their order, the weighted draw and its
// walk, the start with its seeds and owner, the failure test, the texts with
// their header fall-back and the recorded owner, the saved form in either
// key order and form, and the effects' edge cases and saturation.

#include "ai/ai_strategy.h"
#include "commands/cancel_mission_command.h"
#include "commands/execute_decision_command.h"
#include "decision_world_fixture.h"
#include "diplomacy/diplomacy_status.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "persistence/keywords.h"
#include "persistence/writer.h"
#include "script/active_mission.h"
#include "script/effect.h"
#include "script/variable_effects.h"
#include "text/localised_text.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace
{
// LoadMissions here returns a database that is not the shared instance, so most draws can be
// tested without touching the game's missions. A test that needs the instance hands its database
// over itself.
class MissionTinyWorldTest : public DecisionWorldTest
{
protected:
    // A database of the missions in the text, loaded through a file.
    std::unique_ptr<CMissionDataBase> LoadMissions(const std::string& text)
    {
        WriteUserFile("mission_tests/test.txt", text);
        auto database = std::make_unique<CMissionDataBase>();
        // The check does not end the function, which has a value to return; an assertion that
        // returns early needs a void one.
        EXPECT_TRUE(database->LoadMissionFile("mission_tests/test.txt"));
        return database;
    }
    // The candidates are those the last Choose left in the database, so Choose has to run first.
    // Their order is kept, because the tests compare it.
    static std::vector<int> CandidateProvinces(const CMissionDataBase& database)
    {
        std::vector<int> provinces;
        for (const SMissionCandidate& candidate : database.GetLastCandidates())
            provinces.push_back(candidate.m_Province);
        return provinces;
    }
    static std::vector<int> CandidateCountries(const CMissionDataBase& database)
    {
        std::vector<int> countries;
        for (const SMissionCandidate& candidate : database.GetLastCandidates())
            countries.push_back(candidate.m_Country.GetIndex());
        return countries;
    }
    static bool IsLandProvince(const CProvince* province)
    {
        return province != nullptr && province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
    }
    static std::string Write(const CPersistent& object, int form)
    {
        // The writer lives in the inner block so that it is closed and destroyed before the bytes
        // are taken from the buffer.
        CByteBuffer buffer;
        {
            CWriter writer(new CMemoryStream(&buffer, form, false, true), true);
            writer.WriteObjectMember(TOKEN_active_mission, object);
            writer.Close();
        }
        return std::string(buffer.GetBytes().begin(), buffer.GetBytes().end());
    }
    static void Read(const std::string& bytes, int form, CPersistent& object)
    {
        const std::unique_ptr<CReader> reader = script_test::MakeReader(bytes, form);
        // The reader must first step onto the member's key; ReadBlock then reads the block that
        // belongs to it.
        ASSERT_TRUE(reader->NextMember());
        reader->ReadBlock(object);
    }
    static void ReadText(const std::string& text, CPersistent& object)
    {
        // The wrapper is the key that Write uses, so hand-written text and written bytes go
        // through the same Read.
        Read("active_mission = {" + text + "}", CStream::TYPE_TEXT, object);
    }
    static void RunEffects(const std::string& text, CEventScope& scope)
    {
        CEffect effects;
        const std::unique_ptr<CReader> reader = script_test::MakeTextReader("effect = { " + text + " }");
        ASSERT_TRUE(reader->NextMember());
        reader->ReadBlock(effects);
        effects.Execute(scope, 0);
    }
    // The country that owns the most provinces.
    static CCountry& Largest()
    {
        // The list is kept in a local because both iterators must come from the same vector. Of
        // countries with equally many provinces the first is taken, so repeated calls agree while
        // the ownership stays the same.
        std::vector<CCountry*> countries = Existing();
        return **std::max_element(countries.begin(), countries.end(), [](const CCountry* a, const CCountry* b) {
            return a->GetNumberOfOwnedProvinces() < b->GetNumberOfOwnedProvinces();
        });
    }
};
} // namespace

// The expected lists are built here by plain walks over the world and compared element by element,
// so the order of the candidates counts as well as their number. The order matters because the
// weighted draw walks it.
TEST_P(MissionTinyWorldTest, CandidatesOfEachKindInTheirOrder)
{
    const CCountry& country = Largest();
    const int own = country.GetTag().GetIndex();
    const std::vector<CProvince*>& provinces = State().GetProvinces();

    std::vector<int> owned;
    for (const CProvince* province : country.GetOwnedProvinces())
        owned.push_back(province->GetProvinceID());
    // A province that borders several owned ones is listed once, at the place where it is first
    // met. Sea, unowned and own provinces and impassable borders are left out.
    std::vector<int> neighbours;
    for (const int id : owned)
        for (const SAdjacency& adjacency : provinces[static_cast<std::size_t>(id)]->GetTemplate()->GetAdjacencies())
        {
            const CProvince* next = provinces[static_cast<std::size_t>(adjacency.m_Neighbour)];
            if (adjacency.m_Type != ADJACENCY_IMPASSABLE && IsLandProvince(next) && next->GetOwner().GetIndex() != 0 &&
                next->GetOwner().GetIndex() != own &&
                std::find(neighbours.begin(), neighbours.end(), adjacency.m_Neighbour) == neighbours.end())
                neighbours.push_back(adjacency.m_Neighbour);
        }
    std::vector<int> empty;
    std::vector<int> seas;
    // Unowned land and seas are gathered by rising province number, starting at 1 because 0 stands
    // for no province.
    for (std::size_t id = 1; id < provinces.size(); ++id)
    {
        if (IsLandProvince(provinces[id]) && provinces[id]->GetOwner().GetIndex() == 0)
            empty.push_back(static_cast<int>(id));
        if (provinces[id] != nullptr && provinces[id]->GetTemplate() != nullptr && provinces[id]->GetTemplate()->IsSea())
            seas.push_back(static_cast<int>(id));
    }
    std::vector<int> enemyProvinces;
    std::vector<int> enemies;
    // The two enemy lists are filtered differently: the provinces come from each enemy in the
    // order of the wars, while as a country an enemy counts only if it exists.
    for (const CCountryTag& enemy : country.GetCurrentAtWarWith())
    {
        for (const CProvince* province : State().GetCountry(enemy.GetIndex())->GetOwnedProvinces())
            enemyProvinces.push_back(province->GetProvinceID());
        if (State().GetCountry(enemy.GetIndex())->Exists())
            enemies.push_back(enemy.GetIndex());
    }
    std::vector<int> landed;
    for (const CCountryTag& tag : country.GetNeighbours())
        if (tag.GetIndex() != own && State().GetCountry(tag.GetIndex())->Exists())
            landed.push_back(tag.GetIndex());
    // Empty lists would match empty candidates and show nothing, so the three that this world must
    // fill are checked first.
    EXPECT_FALSE(neighbours.empty());
    EXPECT_FALSE(seas.empty());
    EXPECT_FALSE(landed.empty());
    // The live strategy's rival and threat lists, in their order.
    const auto strategyCountries = [&](const std::vector<CAIStrategy::SGoal>& goals)
    {
        std::vector<int> listed;
        for (const CAIStrategy::SGoal& goal : goals)
            if (goal.m_Country.GetIndex() != own && State().GetCountry(goal.m_Country.GetIndex())->Exists())
                listed.push_back(goal.m_Country.GetIndex());
        return listed;
    };
    const std::vector<int> rivals = strategyCountries(country.GetAIStrategy().GetRivals());
    const std::vector<int> threats = strategyCountries(country.GetAIStrategy().GetThreats());

    // A province kind names the drawing country with each province, and a country kind names
    // province 0 with each country. The kind "none" gives a single candidate, the country itself
    // with province 0.
    const struct
    {
        const char* type;
        std::vector<int> provinces;
        std::vector<int> countries;
    } cases[] = {
        {"none", {0}, {own}},
        {"our_provinces", owned, std::vector<int>(owned.size(), own)},
        {"neighbor_provinces", neighbours, std::vector<int>(neighbours.size(), own)},
        {"empty_provinces", empty, std::vector<int>(empty.size(), own)},
        {"enemy_provinces", enemyProvinces, std::vector<int>(enemyProvinces.size(), own)},
        {"sea_zones", seas, std::vector<int>(seas.size(), own)},
        {"neighbor_countries", std::vector<int>(landed.size(), 0), landed},
        {"rival_countries", std::vector<int>(rivals.size(), 0), rivals},
        {"threat_countries", std::vector<int>(threats.size(), 0), threats},
        {"war_countries", std::vector<int>(enemies.size(), 0), enemies},
    };
    // A condition of the country alone is tested once for all provinces;
    // one that may read the province, for each: both give the same list.
    for (const auto& c : cases)
        for (const char* allow : {"always = yes", "OR = { always = yes has_province_flag = sample_never_set }"})
        {
            const auto database =
                LoadMissions(std::string("m = { type = ") + c.type + " allow = { " + allow + " } }");
            // The loaded mission stands at index 1 of the list. The first letter tells the two
            // conditions apart: 'a' for "always = yes", 'O' for the one that asks for a province
            // flag and so has to be tested per province.
            EXPECT_EQ(database->GetMissions()[1]->IsProvinceFree(), allow[0] == 'a') << allow;
            CEventScope scope = ScopeOf(country);
            // The empty name excludes no mission. What is drawn does not matter here; the call is
            // made for the candidates it leaves behind.
            database->Choose(scope, "");
            EXPECT_EQ(CandidateProvinces(*database), c.provinces) << c.type << " " << allow;
            EXPECT_EQ(CandidateCountries(*database), c.countries) << c.type << " " << allow;
        }
    // A province that changes hands between two draws changes the empty
    // provinces of the second.
    const auto unowned = LoadMissions("m = { type = empty_provinces }");
    // Any owned province would do for the change of hands; the first one is at hand.
    CProvince& given = *provinces[static_cast<std::size_t>(owned.front())];
    std::vector<int> withGiven = empty;
    // The empty provinces come by rising number, so the given one is inserted at its sorted place
    // and not at the end.
    withGiven.insert(std::upper_bound(withGiven.begin(), withGiven.end(), owned.front()), owned.front());
    // The first round draws with the province still owned, the second after it lost its owner, the
    // third after it came back. One database serves all three, so a list remembered from an
    // earlier draw would show up. The last round also leaves the world as it was.
    for (const bool owns : {true, false, true})
    {
        // A default tag has index 0 and makes the province unowned.
        given.ChangeOwner(owns ? country.GetTag() : CCountryTag());
        CEventScope drawn = ScopeOf(country);
        unowned->Choose(drawn, "");
        EXPECT_EQ(CandidateProvinces(*unowned), owns ? empty : withGiven) << owns;
    }

    // The excluded name and a failing "allow" leave no candidate, and the
    // scope as it was.
    const auto database = LoadMissions("m = { type = our_provinces } n = { allow = { always = no } }");
    CEventScope scope = ScopeOf(country);
    // "m" is excluded by name and "n" refused by its condition, so the null mission comes back.
    EXPECT_FALSE(database->Choose(scope, "m")->IsOrdinary());
    EXPECT_EQ(scope.GetProvince(), 0);
    EXPECT_EQ(scope.GetCountry(), country.GetTag());
}

TEST_P(MissionTinyWorldTest, TheDrawWalksTenTimesTheWeights)
{
    // T = 3.5: m = 35, x = (r mod 35) x 1000, less 10000, 20000, 5000.
    const std::vector<SMissionCandidate> candidates = {
        {nullptr, CCountryTag(), 0, 1000}, {nullptr, CCountryTag(), 0, 2000}, {nullptr, CCountryTag(), 0, 500}};
    // The first weight that brings x below 0 is taken. Draw 29: 29000 - 10000 = 19000, less 20000
    // is below 0, so index 1. Draw 30: 30000 - 10000 - 20000 = 0, which is not below 0, so the
    // walk goes on to index 2. A negative draw keeps its negative remainder and takes the first at
    // once. The largest draw leaves the remainder 22 and takes index 1.
    const struct
    {
        std::int32_t draw;
        std::size_t taken;
    } cases[] = {{0, 0},  {9, 0},  {10, 1}, {29, 1}, {30, 2}, {34, 2}, {35, 0},
                 {-1, 0}, {-34, 0}, {std::numeric_limits<std::int32_t>::max(), 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CMissionDataBase::PickCandidate(candidates, 3500, c.draw), c.taken) << c.draw;

    // Below a total of 0.1 the first is taken without a draw; from 0.1 on
    // the game's generator is drawn once.
    const CCountry& country = Largest();
    // Each weight is 1 x 0.04, and the total of 0.08 stays below the limit of 0.1.
    const auto small = LoadMissions(R"(
a = { chance = { factor = 1 modifier = { factor = 0.04 always = yes } } }
b = { chance = { factor = 1 modifier = { factor = 0.04 always = yes } } }
)");
    const auto big = LoadMissions("a = { } b = { chance = { factor = 3 } }");
    for (int round = 0; round < 3; ++round)
    {
        CEventScope scope = ScopeOf(country);
        // The count tells how often the game's generator was drawn. It has to match between
        // machines and loaded games, so an extra or a missing draw matters even when the choice is
        // the same.
        const std::int32_t count = GetRandomCount();
        EXPECT_EQ(small->Choose(scope, "")->GetName(), "a");
        EXPECT_EQ(GetRandomCount(), count);
        big->Choose(scope, "");
        EXPECT_EQ(GetRandomCount(), count + 1);
    }
    // With a fixed generator state the same draw takes the same candidate.
    const CMersenneTwister saved = GetGlobalRandomGenerator();
    CEventScope first = ScopeOf(country);
    const std::string chosen = big->Choose(first, "")->GetName();
    // Putting the copied state back repeats the draw from the same point. The second choice gets a
    // scope of its own, so nothing is carried over from the first.
    GetGlobalRandomGenerator() = saved;
    CEventScope second = ScopeOf(country);
    EXPECT_EQ(big->Choose(second, "")->GetName(), chosen);
}

TEST_P(MissionTinyWorldTest, StartAbortTextsAndTheRecordedOwner)
{
    CCountry& country = Largest();
    // "friend" will be excluded by name and "late" is never allowed, which leaves "held" as the
    // one mission that can be started.
    CMissionDataBase* database = LoadMissions(R"(
held = { type = our_provinces success = { } }
friend = { type = neighbor_countries abort = { } }
late = { allow = { always = no } abort = { year = 1900 } }
)").release();
    // The instance takes the database over, because CActiveMission looks its missions up there and
    // not in a database passed to it.
    CMissionDataBase::SetInstance(database);

    // A province target: the scope keeps the holder, "this" is the holder.
    CActiveMission mission;
    EXPECT_FALSE(mission.IsOrdinary());
    const std::int32_t count = GetRandomCount();
    mission.Start("friend", country.GetTag());
    // One of the three draws is the choice, as in the test of the draw above; the other two fit
    // the two scopes, each of which carries a seed of its own.
    EXPECT_EQ(GetRandomCount(), count + 3);
    ASSERT_TRUE(mission.IsOrdinary());
    EXPECT_NE(mission.GetMission().GetName(), "friend");
    EXPECT_EQ(mission.GetStartDate(), State().GetDate());
    // The root is a pointer to the parent scope inside the same object, which is why copying needs
    // the checks below.
    EXPECT_EQ(mission.GetScope().GetRoot(), &mission.GetParentScope());
    EXPECT_EQ(mission.GetParentScope().GetCountry(), country.GetTag());
    EXPECT_EQ(mission.GetMission().GetName(), "held");
    EXPECT_NE(mission.GetScope().GetProvince(), 0);
    EXPECT_EQ(mission.GetOwner(), country.GetTag());
    // "held" has no abort block and its target has land, so neither way to fail applies.
    EXPECT_FALSE(mission.IsAborted());

    // A copy roots its scope in its own parent.
    const CActiveMission copy(mission);
    // A plain copy of the pointer would still lead to the parent of the original, and would
    // outlive it when the original goes first.
    EXPECT_EQ(copy.GetScope().GetRoot(), &copy.GetParentScope());
    CActiveMission assigned;
    // Assignment is a different path from the copy constructor and has to root the scope anew as
    // well.
    assigned = mission;
    EXPECT_EQ(assigned.GetScope().GetRoot(), &assigned.GetParentScope());

    // A target country without land fails the mission, an abort that holds too.
    const CCountry* landless = nullptr;
    // A world in which each country has land leaves the pointer null, and the check of the
    // vanished target is then skipped.
    for (const CCountry* other : State().GetCountries())
        if (other != nullptr && other->GetTag().GetIndex() > 0 && !other->Exists())
            landless = other;
    // The saved forms below share this parent: the holder, whatever the target is.
    const std::string parent = " parent_scope = { country = \"" + std::string(country.GetTag().GetLetters()) + "\" }";
    if (landless != nullptr)
    {
        CActiveMission vanished;
        ReadText("type = \"friend\" scope = { country = \"" + std::string(landless->GetTag().GetLetters()) + "\" }" +
                     parent,
                 vanished);
        EXPECT_TRUE(vanished.IsAborted());
    }
    CActiveMission late;
    // "late" cannot be drawn, so it is read from its saved form. Its target is the holder, which
    // has land, so the failure can come from the abort block alone.
    ReadText("type = \"late\" scope = { country = \"" + std::string(country.GetTag().GetLetters()) + "\" }" + parent,
             late);
    EXPECT_TRUE(late.IsAborted());

    // The recorded owner names the province's owner at the start, whoever
    // holds it now; a mission without a header of its own takes its holder's.
    CMissionDataBase::SetInstance(nullptr);
    // The sample missions read below belong to the game's own files, so these have to be loaded
    // before the texts are read.
    CMissionDataBase::GetInstance().LoadMissions();
    // The first existing country that is not the holder, so that the recorded owner and the
    // present one have different names.
    const CCountry& other = *Existing()[Existing()[0] == &country ? 1 : 0];
    const int capital = country.GetCapital();
    CActiveMission held;
    // The province is the holder's capital, but the saved owner names the other country. A text
    // made from the present owner would name the wrong one.
    ReadText("type = \"sample_mission_hold_province\" owner = \"" + std::string(other.GetTag().GetLetters()) +
                 "\" scope = { country = \"" + std::string(country.GetTag().GetLetters()) +
                 "\" province = " + std::to_string(capital) + " }" + parent,
             held);
    const std::string desc = held.GetDescText();
    EXPECT_NE(desc.find(other.GetTag().GetName()), std::string::npos) << desc;
    // The full stop ties the search to the place where the owner's name ends a sentence; the check
    // on '$' finds placeholders left unreplaced.
    EXPECT_EQ(desc.find(country.GetTag().GetName() + "."), std::string::npos) << desc;
    EXPECT_EQ(desc.find('$'), std::string::npos) << desc;
    EXPECT_EQ(held.GetTitleText(), "Mission: Hold province");
    const std::string first(Existing().front()->GetTag().GetLetters());
    CActiveMission fallback;
    // No country is taken from the recorded owner here: holder and target are the same, so the
    // header can name that one alone.
    ReadText("type = \"sample_mission_hold_province\" scope = { country = \"" + first +
                 "\" } parent_scope = { country = \"" + first + "\" }",
             fallback);
    EXPECT_EQ(fallback.GetHeaderText(), "The mission of " + GetLocalisedText(Existing().front()->GetTag().GetName()));
    CActiveMission own;
    ReadText("type = \"sample_mission_stability\" scope = { country = \"" + first + "\" } parent_scope = { country = \"" +
                 first + "\" }",
             own);
    EXPECT_EQ(own.GetHeaderText(), "Orders for " + Existing().front()->GetTag().GetName());
}

TEST_P(MissionTinyWorldTest, TheSavedFormInEitherOrderAndForm)
{
    CCountry& country = Largest();
    CActiveMission mission;
    // Start until a province target is chosen, for a recorded owner.
    for (int tries = 0; tries < 50 && mission.GetOwner().GetIndex() == 0; ++tries)
        mission.Start("", country.GetTag());
    // Only a mission is insisted on. If fifty starts chose no province target, the round trip runs
    // without a recorded owner.
    ASSERT_TRUE(mission.IsOrdinary());
    for (const int form : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        // Equal bytes after a second writing show that nothing written was lost in reading. The
        // checks after it cover what the bytes cannot show, such as the root pointer, which has to
        // lead into the object that was read.
        const std::string written = Write(mission, form);
        CActiveMission read;
        Read(written, form, read);
        EXPECT_EQ(Write(read, form), written);
        // Both missions come from the same database, so the name must lead back to the very same
        // object.
        EXPECT_EQ(&read.GetMission(), &mission.GetMission());
        EXPECT_EQ(read.GetScope().GetRoot(), &read.GetParentScope());
        EXPECT_EQ(read.GetScope().GetRandomStateValue(), mission.GetScope().GetRandomStateValue());
        EXPECT_EQ(read.GetStartDate(), mission.GetStartDate());
        EXPECT_EQ(read.GetOwner(), mission.GetOwner());
    }
    // The parent first and the type last read the same.
    const std::string tag(country.GetTag().GetLetters());
    CActiveMission forward;
    CActiveMission backward;
    ReadText("type = \"sample_mission_stability\" scope = { country = \"" + tag + "\" seed = 5 } parent_scope = { "
             "country = \"" + tag + "\" seed = 6 } start_date = \"1936.2.3\"",
             forward);
    // With the type last and the parent before the scope, nothing in the reader may rely on the
    // type or the scope being known already.
    ReadText("start_date = \"1936.2.3\" parent_scope = { country = \"" + tag + "\" seed = 6 } scope = { country = \"" +
                 tag + "\" seed = 5 } type = \"sample_mission_stability\"",
             backward);
    EXPECT_EQ(Write(forward, CStream::TYPE_TEXT), Write(backward, CStream::TYPE_TEXT));
    EXPECT_EQ(backward.GetScope().GetRoot(), &backward.GetParentScope());
    // The scope keeps its own seed, 5, and does not take over the parent's 6, which was read
    // before it.
    EXPECT_EQ(backward.GetScope().GetRandomStateValue(), 5u);

    // An unknown name gives the null mission, logged.
    m_Log.clear();
    // The log is emptied first, so that the message looked for must come from this read.
    CActiveMission unknown;
    ReadText("type = \"no_such_mission\" scope = { country = \"" + tag + "\" }", unknown);
    EXPECT_FALSE(unknown.IsOrdinary());
    EXPECT_TRUE(Logged("Unknown mission 'no_such_mission'")) << LogText();

    // The country saves its mission.
    country.GetActiveMission() = mission;
    const std::vector<std::uint8_t> saved = State().WriteSavedGame(false);
    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(saved, "mission.sav", error)) << error;
    EXPECT_EQ(State().WriteSavedGame(false), saved);
    // The mission is taken from the loaded state by index, and not through the reference from
    // before the load.
    const CActiveMission& loaded = State().GetCountry(country.GetTag().GetIndex())->GetActiveMission();
    EXPECT_EQ(&loaded.GetMission(), &mission.GetMission());
    EXPECT_EQ(loaded.GetScope().GetRoot(), &loaded.GetParentScope());
}

// The same game is played with one thread and with four, and then again from the save of the first
// run's middle. The hash after each hour must agree in all three.
TEST_P(MissionTinyWorldTest, MissionsAndDecisionsAgreeAcrossThreadsAndSaves)
{
    constexpr int HOURS = 60 * 24;
    constexpr int HALF = 30 * 24;
    std::vector<std::uint64_t> hashes[2];
    std::vector<std::uint8_t> half;
    std::vector<std::uint8_t> full[2];
    // The rules' own commands run with the session's update after each hour;
    // each game starts with a session of its own.
    const auto freshSession = [this] {
        // The view is pointed at the new session straight after the old one is replaced, before
        // anything uses it.
        m_Session = MakeLocalSession();
        m_View.SetSession(m_Session.get());
    };
    for (int run = 0; run < 2; ++run)
    {
        CGameState::SetThreadSetting(run == 0 ? 1 : 4);
        freshSession();
        StartGameState();
        // Seed and count are set before the new game begins, since its start and the mission draws
        // use the generator. Both runs then differ in the thread setting alone.
        SetRandomSeed(53);
        SetRandomCount(0);
        ASSERT_TRUE(StartNewGame(nullptr));
        State().RefreshChecksums();
        State().EnterGame();
        for (CCountry* country : Existing())
        {
            country->GetActiveMission().Start("", country->GetTag());
            CExecuteDecisionCommand take("sample_ease_tension", ScopeOf(*country));
            // A command is judged by its sender, so the host's id is set before validity is asked.
            take.SetSender(CCommand::HOST_MACHINE_ID);
            ASSERT_TRUE(take.IsValid());
            take.Execute();
        }
        // A cancelled mission stays out of the draws, in the loaded game too.
        CCountry& first = *Existing().front();
        CCancelMissionCommand cancel(first.GetTag());
        cancel.SetSender(CCommand::HOST_MACHINE_ID);
        // The country may have drawn no mission, and then there is nothing to cancel. The check
        // after it makes sure that a cancellation is on record all the same.
        if (cancel.IsValid())
            cancel.Execute();
        EXPECT_FALSE(first.GetLastCancelledMission().empty());
        for (int hour = 0; hour < HOURS; ++hour)
        {
            // The save is made at hour 720 before that hour's tick, so the loaded game goes on
            // with hour 720 itself. The second run makes no save at this point, and the equal
            // hashes show that saving changes nothing.
            if (hour == HALF && run == 0)
                half = State().WriteSavedGame(true);
            State().HourlyTick(State().GetChecksums());
            m_Session->Update();
            // The hash is taken after the tick and after the session has run its commands. The
            // loaded game below has to keep this order for its hashes to be comparable.
            hashes[run].push_back(State().GetStateHash());
        }
        full[run] = State().WriteSavedGame(false);
    }
    // The loaded game further down plays under this setting, which is neither of the two above,
    // and must match the first run all the same.
    CGameState::SetThreadSetting(0);
    // The comparison stops at the first hour that differs, which is the one to look into: later
    // hours differ as a consequence.
    for (int hour = 0; hour < HOURS; ++hour)
        ASSERT_EQ(hashes[0][static_cast<std::size_t>(hour)], hashes[1][static_cast<std::size_t>(hour)]) << hour;
    // The saves are compared inside the check, so that a failure does not print two whole games.
    EXPECT_TRUE(full[0] == full[1]);

    std::string error;
    freshSession();
    ASSERT_TRUE(State().LoadSavedGameBytes(half, "day thirty", error)) << error;
    State().EnterGame();
    for (int hour = HALF; hour < HOURS; ++hour)
    {
        // From here on each hour repeats the steps of the first run, and its hash is held against
        // the one recorded for the same hour.
        State().HourlyTick(State().GetChecksums());
        m_Session->Update();
        ASSERT_EQ(State().GetStateHash(), hashes[0][static_cast<std::size_t>(hour)]) << hour;
    }
    EXPECT_TRUE(State().WriteSavedGame(false) == full[0]);
    const std::vector<std::string> errors = DataErrorLines();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_P(MissionTinyWorldTest, VariableAndThreatEffects)
{
    CCountry& country = *Existing()[0];
    CCountry& other = *Existing()[1];
    CEventScope scope = ScopeOf(country);
    scope.MakeRoot();
    RunEffects("set_variable = { which = a value = 1.5 } change_variable = { which = b value = -2.25 }", scope);
    // Raw values are thousandths: 1.5 reads as 1500. Changing "b", which was never set, starts
    // from 0 and gives -2250.
    EXPECT_EQ(country.GetVariables().GetVariable("a").GetRaw(), 1500);
    EXPECT_EQ(country.GetVariables().GetVariable("b").GetRaw(), -2250);
    RunEffects("set_variable = { which = big value = 2000000 } change_variable = { which = big value = 1000000 }"
               "set_variable = { which = low value = -2000000 } change_variable = { which = low value = -1000000 }",
               scope);
    // 2000000 + 1000000 would be 3000000000 in thousandths, more than 32 bits can hold. The sum
    // stops at the limit and does not wrap to the other sign; the negative case does the same at
    // the lower limit.
    EXPECT_EQ(country.GetVariables().GetVariable("big").GetRaw(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(country.GetVariables().GetVariable("low").GetRaw(), std::numeric_limits<std::int32_t>::min());
    // A scope without a country changes nothing.
    CEventScope nobody(1, nullptr);
    RunEffects("set_variable = { which = a value = 9 }", nobody);
    EXPECT_EQ(country.GetVariables().GetVariable("a").GetRaw(), 1500);

    // One named country: -50 against 20 leaves 0; a positive amount has no cap.
    CDiplomacyStatus& felt = *other.GetRelation(country.GetTag().GetIndex());
    // The threat is held in the relation of the other country towards the acting one, so "who"
    // names the country that feels it and not the one that is feared.
    const std::string who(other.GetTag().GetLetters());
    felt.SetThreat(CFixedPoint(20));
    RunEffects("threat = { who = " + who + " value = -50 }", scope);
    EXPECT_EQ(felt.GetThreat().GetRaw(), 0);
    // The key "which" is read like "who". The amount itself is cut to the largest value on
    // reading, and adding 5 to a threat already there must not overflow.
    RunEffects("threat = { which = " + who + " value = 99999999999 } threat = { who = " + who + " value = 5 }", scope);
    EXPECT_EQ(felt.GetThreat().GetRaw(), std::numeric_limits<std::int32_t>::max());
    // "all" lowers the threat every other country feels.
    felt.SetThreat(CFixedPoint(30));
    RunEffects("threat = { who = all value = -1 }", scope);
    // The fall is checked without its exact size; the next effect then drives the threat to its
    // floor of 0.
    EXPECT_LT(felt.GetThreat().GetRaw(), 30000);
    RunEffects("threat = { who = all value = -99999999999 }", scope);
    EXPECT_EQ(felt.GetThreat().GetRaw(), 0);

    // Leading spaces and a plus sign are accepted, and reading stops at the first character that
    // is not part of the number, so "+4x" gives 4000. Text without a number gives 0, and numbers
    // too large stop at the 32-bit limits.
    const struct
    {
        const char* text;
        std::int32_t amount;
    } amounts[] = {{"12", 12000},        {" -3", -3000}, {"+4x", 4000}, {"abc", 0},
                   {"99999999999", std::numeric_limits<std::int32_t>::max()},
                   {"-99999999999", std::numeric_limits<std::int32_t>::min()}};
    for (const auto& c : amounts)
        EXPECT_EQ(CThreatEffect::ParseAmount(c.text), c.amount) << c.text;

    // Descriptions: 0 or less removes, "all" names all countries.
    CThreatEffect all;
    const std::unique_ptr<CReader> reader = script_test::MakeTextReader("threat = { who = all value = -2 }");
    // The effect is read here without being executed, because the description is asked of the
    // effect alone.
    ASSERT_TRUE(reader->NextMember());
    reader->ReadBlock(all);
    EXPECT_TRUE(all.IsAll());
    const std::string removed = all.GetDescription(scope, "", 0);
    EXPECT_NE(removed.find("less threat"), std::string::npos) << removed;
    EXPECT_NE(removed.find(GetLocalisedText("ALL")), std::string::npos) << removed;
    // An effect that was never read has the amount 0, which is described as removing threat.
    CThreatEffect zero;
    EXPECT_NE(zero.GetDescription(scope, "", 0).find("less threat"), std::string::npos);
}

TEST_P(MissionTinyWorldTest, TheCancelCommandChecksItsSenderAndCancels)
{
    const std::vector<CCountry*> countries = Existing();
    CCountry& computer = *countries[0];
    CCountry& human = *countries[1];
    CCountry& idle = *countries[2];
    State().AddHumanPlayer(CHumanPlayer("other", 2, false));
    // The player has the id 2. The country is given to him and then marked as remotely controlled
    // by a human, so that the command can tell it from one led by the computer.
    State().FindHumanPlayer(2).SetCountry(human.GetTag());
    State().SetController(human.GetTag().GetIndex(), CGameState::CONTROLLER_REMOTE_HUMAN);
    computer.GetActiveMission().Start("", computer.GetTag());
    human.GetActiveMission().Start("", human.GetTag());
    ASSERT_TRUE(computer.GetActiveMission().IsOrdinary());
    ASSERT_TRUE(human.GetActiveMission().IsOrdinary());
    // This country stays without a mission, so that a sender who could otherwise cancel for it is
    // refused for that reason.
    idle.GetActiveMission() = CActiveMission();
    // Sender 1 is the host and speaks for the computer's countries; a human's country answers to
    // its own player and not to the host. No mission or no country makes the command invalid even
    // from the host.
    const struct
    {
        const char* name;
        CCountryTag country;
        int sender;
        bool may;
    } cases[] = {
        {"host for the computer", computer.GetTag(), 1, true}, {"player for the computer", computer.GetTag(), 2, false},
        {"own player", human.GetTag(), 2, true},               {"host for a player", human.GetTag(), 1, false},
        {"no mission", idle.GetTag(), 1, false},               {"no country", CCountryTag(), 1, false},
    };
    for (const auto& c : cases)
    {
        CCancelMissionCommand command(c.country);
        command.SetSender(c.sender);
        // Neither question carries the command out, so the missions are still there for the
        // cancellation below.
        EXPECT_EQ(command.MayCancel(), c.may) << c.name;
        EXPECT_EQ(command.IsValid(), c.may) << c.name;
    }
    // The player cancels his own mission: it is remembered with today's date.
    const std::string name = human.GetActiveMission().GetMission().GetName();
    CCancelMissionCommand cancel(human.GetTag());
    cancel.SetSender(2);
    ASSERT_TRUE(cancel.IsValid());
    cancel.Execute();
    EXPECT_FALSE(human.GetActiveMission().IsOrdinary());
    EXPECT_EQ(human.GetLastCancelledMission(), name);
    EXPECT_EQ(human.GetLastMission(), name);
    EXPECT_EQ(human.GetLastMissionCancel(), State().GetDate());
    // The same command is no longer valid once it has run, so a repeated one finds nothing to
    // cancel and cannot overwrite the record with the null mission.
    EXPECT_FALSE(cancel.IsValid());
}

INSTANTIATE_TEST_SUITE_P(Tiny, MissionTinyWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
