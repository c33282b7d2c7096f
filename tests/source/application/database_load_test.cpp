// The database load phase on the tiny generated world: the steps in order
// with their progress texts and time lines, the common files of a mod that
// extends or replaces the common folder, and the failure path that stops
// the phase at a missing file. Then the start-up's game data and a new game
// from history.

#include "gamestate/database_load.h"

#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "gamestate/game_startup.h"
#include "gamestate/history_database.h"
#include "gamestate/new_game.h"
#include "graphics/loading_screen.h"
#include "map/map.h"
#include "persistence/id_registry.h"
#include "persistence/persistent.h"
#include "platform/clock.h"
#include "platform/exception.h"
#include "platform/system.h"
#include "rules/defines.h"
#include "rules/directory_settings.h"
#include "rules/scenario.h"
#include "script/event.h"
#include "script/event_manager.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "tools/worldgen/generated_world_fixture.h"
#include "units/owned_units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
class CRecordingScreen : public CLoadingScreen
{
public:
    void DrawLoadingText(const std::string& text, bool advancePicture) override
    {
        m_Texts.push_back(text + (advancePicture ? " +" : ""));
    }
    std::vector<std::string> m_Texts;
};

class CMessageBoxSystem : public CNullSystem
{
public:
    void ShowMessageBox(const std::string& title, const std::string& text) override
    {
        m_Boxes.emplace_back(title, text);
    }
    std::vector<std::pair<std::string, std::string>> m_Boxes;
};

class DatabaseLoadTest : public GeneratedWorldTest
{
protected:
    void SetUp() override
    {
        GeneratedWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Root = MakeTemporaryFolder("database_load");
        ASSERT_FALSE(m_Root.empty());
        std::filesystem::create_directories(m_Root / "user");
        std::filesystem::create_directories(m_Root / "mods");
        ASSERT_TRUE(CVirtualFileSystem::Mount((m_Root / "mods").string()));
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder((m_Root / "user").string()));
        ASSERT_TRUE(CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
        // Ministers, leaders and units register their identities.
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        UnloadDatabases();
        m_Log.clear();
    }
    void TearDown() override
    {
        ReleaseGameState();
        m_Map.reset();
        UnloadDatabases();
        CDirectorySettings::SetInstance(nullptr);
        CTextDatabase::SetInstance(nullptr);
        std::error_code error;
        if (!m_Root.empty())
            std::filesystem::remove_all(m_Root, error);
        GeneratedWorldTest::TearDown();
    }

    // A mod named testmod whose mod file names the common folder with the
    // mode's keyword, and the given common files copied from the world.
    void InstallMod(const char* mode, const std::vector<std::string>& files)
    {
        const std::filesystem::path common = m_Root / "mods" / "mod" / "testmod" / "common";
        std::filesystem::create_directories(common);
        for (const std::string& file : files)
            std::filesystem::copy_file(m_DataFolder / "common" / file, common / file);
        {
            std::ofstream modFile(m_Root / "mods" / "testmod.txt");
            modFile << "name = \"testmod\"\n" << mode << " = common\n";
        }
        auto settings = std::make_unique<CDirectorySettings>();
        ASSERT_TRUE(ReadPersistentFile("testmod.txt", *settings));
        CDirectorySettings::SetInstance(std::move(settings));
    }

    std::vector<std::string> Lines(unsigned category, const std::string& prefix = "") const
    {
        std::vector<std::string> lines;
        for (const SWorldLogLine& line : m_Log)
            if (line.m_Category == category && line.m_Text.rfind(prefix, 0) == 0)
                lines.push_back(line.m_Text.substr(0, line.m_Text.find_last_not_of('\n') + 1));
        return lines;
    }
    // A load repeated in one process registers the building keywords again,
    // which the data does not cause.
    std::string Errors() const
    {
        std::string errors;
        for (const std::string& line : ErrorLines())
            if (line.rfind("Error on dynamic token", 0) != 0)
                errors += line;
        return errors;
    }
    bool Logged(const std::string& text) const
    {
        const std::vector<std::string> setup = Lines(LOG_CATEGORY_SETUP);
        return std::find(setup.begin(), setup.end(), text) != setup.end();
    }

    std::filesystem::path m_Root;
    std::unique_ptr<CMap> m_Map;
    CNullClock m_Clock;
    CMessageBoxSystem m_System;
};

TEST_P(DatabaseLoadTest, TheStepsRunInOrderWithTheirTextsAndTimeLines)
{
    CRecordingScreen screen;
    CDatabaseLoadPhase phase(m_Clock, &screen, m_System);
    phase.Run();
    m_Map = phase.TakeMap();
    ASSERT_NE(m_Map, nullptr);
    EXPECT_TRUE(m_Map->IsLoaded());
    EXPECT_EQ(Errors(), "");
    EXPECT_TRUE(m_System.m_Boxes.empty());

    const std::vector<std::string> times = {"Loading Databases <0>", "units&techh database <0>",
                                            "country database <0>", "final pass of databases <0>",
                                            "Loading History Database <0>"};
    // The map writes its own time lines, "It takes ...".
    std::vector<std::string> phaseTimes = Lines(LOG_CATEGORY_TIMING);
    std::erase_if(phaseTimes, [](const std::string& line) { return line.rfind("It takes", 0) == 0; });
    EXPECT_EQ(phaseTimes, times);
    const std::vector<std::string> memory = Lines(LOG_CATEGORY_MEMORY);
    ASSERT_EQ(memory.size(), 2u);
    EXPECT_EQ(memory[0].rfind("Used RAM before databases loaded [", 0), 0u);
    EXPECT_EQ(memory[1].rfind("Used RAM before Map Logics [", 0), 0u);
    // The map's own text shows only while its caches are rebuilt.
    std::erase(screen.m_Texts, "Calculating paths...");
    EXPECT_EQ(screen.m_Texts,
              (std::vector<std::string>{"Loading databases...", "Preparing the map...",
                                        "Loading units, technologies and countries...", "Loading history... +"}));
    for (const char* line : {"IdeologyDataBase Initialized", "Static Modifiers Initialized", "Map Initialized",
                             "CSubUnitDataBase  Initialized", "CountryDatabase Initialized",
                             "Casus Belli Types Initialized", "CombatTactics Initialized", "History Initialized"})
        EXPECT_TRUE(Logged(line)) << line;
    const std::vector<std::string> statics = Lines(LOG_CATEGORY_SETUP, "Static Modifiers Initialized");
    EXPECT_EQ(statics.size(), 1u);

    // The scenarios are listed, the history read and the game state made.
    EXPECT_GT(CScenarioList::GetInstance().GetCount(), 0);
    EXPECT_GT(CHistoryDataBase::GetInstance().GetLeaderCount(), 0);
    EXPECT_NE(CCurrentGameState::Peek(), nullptr);

    std::vector<int> without;
    for (const CDatabaseLoadPhase::SStepInfo& step : CDatabaseLoadPhase::GetSteps())
        if (!step.m_HasLoader)
            without.push_back(step.m_Number);
    EXPECT_EQ(CDatabaseLoadPhase::GetSteps().size(), 33u);
    EXPECT_EQ(without, (std::vector<int>{32}));

    // The world's model files load without an error line, and every country
    // has its models.
    for (const std::string& line : Lines(LOG_CATEGORY_ERROR))
        for (const char* error : {"model file", "is not a valid tech", "Unknown technology type", "Not all technologies"})
            EXPECT_EQ(line.find(error), std::string::npos) << line;
    const CCountry* country = CCountryDataBase::GetInstance().GetCountryByIndex(1);
    ASSERT_NE(country, nullptr);
    EXPECT_NE(country->GetHistoricalModels(1), nullptr);
}

TEST_P(DatabaseLoadTest, AModThatExtendsTheCommonFolderGivesOnlyItsOwnFiles)
{
    const CDatabaseLoadPhase::CommonFileTable base = CDatabaseLoadPhase::BuildCommonFileTable(CDirectorySettings::Get());
    EXPECT_EQ(base[CDatabaseLoadPhase::COMMON_TECHNOLOGY], "common/technology.txt");
    EXPECT_EQ(base[CDatabaseLoadPhase::COMMON_COVERT_OPS], "common/covert_ops.txt");

    InstallMod("extend", {"laws.txt"});
    const CDatabaseLoadPhase::CommonFileTable extended =
        CDatabaseLoadPhase::BuildCommonFileTable(CDirectorySettings::Get());
    for (int file = 0; file < CDatabaseLoadPhase::COMMON_FILE_COUNT; ++file)
        EXPECT_EQ(extended[file], file == CDatabaseLoadPhase::COMMON_LAWS ? "mod/testmod/common/laws.txt"
                                                                          : base[file])
            << file;
}

// The mod replaces the common folder but lacks the minister types: the phase
// stops there, after the files before it, with the error line and the box.
TEST_P(DatabaseLoadTest, AModThatReplacesTheCommonFolderAndLacksAFileStopsThePhase)
{
    InstallMod("replace", {"ideologies.txt", "technology.txt", "static_modifiers.txt", "event_modifiers.txt"});
    const CDatabaseLoadPhase::CommonFileTable table = CDatabaseLoadPhase::BuildCommonFileTable(CDirectorySettings::Get());
    EXPECT_EQ(table[CDatabaseLoadPhase::COMMON_BUILDINGS], "mod/testmod/common/buildings.txt");

    CDatabaseLoadPhase phase(m_Clock, nullptr, m_System);
    EXPECT_THROW(phase.Run(), CFileException);
    EXPECT_EQ(phase.GetMap(), nullptr);
    EXPECT_TRUE(Logged("Static Modifiers Initialized"));
    EXPECT_FALSE(Logged("MinisterTypeDataBase Initialized"));
    EXPECT_FALSE(Logged("GovernmentPositionDataBase Initialized"));
    EXPECT_TRUE(Lines(LOG_CATEGORY_TIMING).empty());
    const std::vector<std::string> errors = Lines(LOG_CATEGORY_ERROR, "File exception:\n");
    ASSERT_EQ(errors.size(), 1u);
    ASSERT_EQ(m_System.m_Boxes.size(), 1u);
    EXPECT_EQ(m_System.m_Boxes[0].first, "File exception!");
    EXPECT_EQ(m_System.m_Boxes[0].second, errors[0]);
}

// The start-up's game data stands at the start date; a new game from history
// gives the countries their units.
TEST_P(DatabaseLoadTest, TheStartUpSetsTheGameUpAndANewGameStartsFromHistory)
{
    {
        CGameData data;
        data.Load(m_Clock, nullptr, m_System);
        ASSERT_NE(data.GetMap(), nullptr);
        // Without the renderer the start-up stamps the rebuilt caches.
        EXPECT_FALSE(data.GetMap()->IsStale(data.GetMap()->GetStamp()));
        CCurrentGameState& state = CCurrentGameState::Get();
        EXPECT_EQ(state.GetDate(), CDefines::GetInstance().GetStartDate());

        state.SetRebelCounter(5);
        EXPECT_TRUE(StartNewGame(nullptr));
        EXPECT_EQ(state.GetRebelCounter(), 1);
        EXPECT_EQ(state.GetDate(), CDefines::GetInstance().GetStartDate());
        EXPECT_EQ(state.GetScenario(), nullptr);
        int units = 0;
        for (const CCountry* country : state.GetCountries())
            if (country != nullptr)
                units += country->GetUnits().GetCount();
        EXPECT_GT(units, 0);
        EXPECT_EQ(Errors(), "");
    }
    // The data released itself in order.
    EXPECT_EQ(CCurrentGameState::Peek(), nullptr);
    EXPECT_EQ(CMap::GetInstance(), nullptr);
}

// The events' effects point into the databases (a technology, a law, a
// building): the databases go with every event, which the next start-up
// reads again.
TEST_P(DatabaseLoadTest, UnloadingTheDatabasesLetsTheEventsGo)
{
    CGameData data;
    data.Load(m_Clock, nullptr, m_System);
    const CEventManager& events = CEventManager::GetInstance();
    ASSERT_FALSE(events.GetCountryEvents().empty());
    const int id = events.GetCountryEvents().front()->GetEventId();
    ASSERT_NE(events.FindEvent(id), nullptr);
    ReleaseGameState();
    UnloadDatabases();
    EXPECT_TRUE(events.GetCountryEvents().empty());
    EXPECT_TRUE(events.GetProvinceEvents().empty());
    EXPECT_EQ(events.FindEvent(id), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Worlds, DatabaseLoadTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
