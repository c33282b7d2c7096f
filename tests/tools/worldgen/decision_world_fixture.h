#pragma once
// A tiny generated world started as a new game, with a local session, for
// the tests of decisions, missions and their effects: helpers to write data
// files into the world's write folder, scopes of countries, and the
// countries that own land.

#include "commands/command_registry.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/new_game.h"
#include "loaded_world_fixture.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "rules/defines.h"
#include "rules/directory_settings.h"
#include "script/decision.h"
#include "script/event_scope.h"
#include "script/mission.h"
#include "support/local_session.h"
#include "support/test_screen.h"
#include "text/text_database.h"
#include "text/text_format.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class DecisionWorldTest : public LoadedWorldTest
{
protected:
    void BeforeLoad() override
    {
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        RegisterCommandPrototypes();
        CDefines::LoadFromLua(CDefines::GetInstance());
    }
    void SetUp() override
    {
        LoadedWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(
            CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
        m_Session = MakeLocalSession();
        m_View.SetSession(m_Session.get());
        CTestScreen::SetCurrent(&m_View);
        ASSERT_TRUE(StartNewGame(nullptr));
        State().RefreshChecksums();
        State().EnterGame();
    }
    void TearDown() override
    {
        CTestScreen::SetCurrent(nullptr);
        m_Session.reset();
        CTextDatabase::SetInstance(nullptr);
        CDirectorySettings::SetInstance(nullptr);
        LoadedWorldTest::TearDown();
    }

    void WriteUserFile(const std::string& path, const std::string& text) const
    {
        const std::filesystem::path file = m_User / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    static CCurrentGameState& State() { return CCurrentGameState::Get(); }
    // Countries that own a province, in index order.
    static std::vector<CCountry*> Existing()
    {
        std::vector<CCountry*> countries;
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->Exists())
                countries.push_back(country);
        return countries;
    }
    static CEventScope ScopeOf(const CCountry& country, std::int32_t seed = 7, int province = 0)
    {
        CEventScope scope(seed, nullptr);
        scope.SetCountry(country.GetTag());
        scope.SetProvince(province);
        return scope;
    }
    std::string LogText() const
    {
        std::string text;
        for (const SWorldLogLine& line : m_Log)
            text += line.m_Text;
        return text;
    }
    bool Logged(const std::string& text) const { return LogText().find(text) != std::string::npos; }
    // The data errors of the load, the new game and the test: the text
    // tables' warnings are left out, as this fixture loads the texts after
    // the map (whose check of province names then finds none) and again for
    // every test; so is the keyword table's note on a world loaded again in
    // the same process.
    std::vector<std::string> DataErrorLines() const
    {
        std::vector<std::string> lines;
        for (const SWorldLogLine& line : m_Log)
            if ((line.m_Category == LOG_CATEGORY_ERROR || line.m_Category == LOG_CATEGORY_VALKENRATH_ERROR) &&
                line.m_Text.find(" lacks a name.") == std::string::npos &&
                line.m_Text.find("provinces lacking names") == std::string::npos &&
                line.m_Text.rfind("Error on dynamic token", 0) != 0)
                lines.push_back(line.m_Text);
        return lines;
    }

    std::unique_ptr<CSession> m_Session;
    CTestScreen m_View;
};
