#pragma once
// The program's application on the tiny generated world in a real window, as
// the window tests of the game's modes share it: the world mounted with a
// user folder of its own as the write folder, the command classes filed, the
// application made, started and run for its first frames, and everything
// let go again in the order the program's end lets it go. Where no window
// can be made (no display) there is no application, and the skip reason
// says why; a world that cannot be set up is a problem, which fails a test.

#include "application/orv_application.h"

#include "commands/command_registry.h"
#include "gamestate/first_game.h"
#include "gamestate/game_logs.h"
#include "persistence/id_registry.h"
#include "persistence/lua_state.h"
#include "platform/exception.h"
#include "platform/linux_system.h"
#include "platform/log.h"
#include "rules/directory_settings.h"
#include "rules/game_settings.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "support/display_retry.h"
#include "support/golden_frame.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "tools/worldgen/generated_world_fixture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// The game the window tests of the game's modes open on: the default
// country's new game, launched by the front end at once.
inline SFirstGameOptions StraightIntoTheGame()
{
    SFirstGameOptions options;
    options.m_Requested = true;
    return options;
}

class CTinyWorldApplication
{
public:
    // readTexts: the world's texts are read first, as the program's entry
    // reads them; without them every text shows its key. The program opens
    // on the front end, which launches the first game's options at once
    // when they ask for a game (SFirstGameOptions() stays on the front end); a user folder given is used and kept, else one
    // of its own is made and removed at the end.
    // With gameLogs the program's log files are written under logs/ of the
    // user folder, as the program's entry writes them. Another world than
    // the tiny one may be asked for.
    CTinyWorldApplication(const char* userFolderPrefix, int width, int height, bool readTexts,
                          const SFirstGameOptions& firstGame = StraightIntoTheGame(),
                          const std::filesystem::path& userFolder = std::filesystem::path(), bool gameLogs = false,
                          EWorldSize size = EWorldSize::TINY)
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        const SGeneratedWorld& world = GetGeneratedWorld(size);
        if (!world.m_Written)
        {
            m_Problem = "no world: " + world.m_Error;
            return;
        }
        m_OwnsUserFolder = userFolder.empty();
        m_UserFolder = m_OwnsUserFolder ? MakeTemporaryFolder(userFolderPrefix) : userFolder;
        if (m_UserFolder.empty() || !CVirtualFileSystem::Initialise() ||
            !CVirtualFileSystem::Mount((world.m_Folder / "data").string()) ||
            !CVirtualFileSystem::MountWriteFolder(m_UserFolder.string()))
        {
            m_Problem = "the world cannot be mounted";
            return;
        }
        // The program's start-up files the command classes before the game
        // posts any; without them no command survives the local endpoint.
        RegisterCommandPrototypes();
        // As the start-up, the program makes run-time identities as machine
        // 1, the host, until a session gives it another id; the identities
        // made so far stay registered.
        CIdRegistry::GetInstance().SetMachineSlot(1);
        if (gameLogs && !InstallGameLogs(""))
        {
            m_Problem = "the game's log files cannot be opened";
            return;
        }
        if (readTexts)
            CTextDatabase::SetInstance(
                CTextDatabase::Build(CTextDatabase::GatherTables(CDirectorySettings::Get().GetTextTableFolders()),
                                     CTextFormat::LANGUAGE_ENGLISH));
        m_MesaLeaks = std::make_unique<golden_frame::CMesaLeaksIgnored>();
        m_System = std::make_unique<CLinuxSystem>();
        m_Settings = std::make_unique<CSettings>(width, height);
        m_Settings->GetGraphics().SetFullScreen(false);
        try
        {
            m_App = display_retry::MakeWindowRetrying(
                [&] { return std::make_unique<COrvApplication>(*m_System, *m_Settings); });
        }
        catch (const CWindowException& e)
        {
            m_SkipReason = "No window can be made here: " + e.GetDescription();
            return;
        }
        m_App->SetFirstGame(firstGame);
        m_App->Init();
        RunFrames(4);
    }

    ~CTinyWorldApplication()
    {
        m_App.reset();
        m_Settings.reset();
        m_System.reset();
        CSound::SetInstance(nullptr);
        CMusic::SetInstance(nullptr);
        ReleaseLuaState();
        // The log files are files of the file system: they close first.
        ResetLogging();
        CVirtualFileSystem::Shutdown();
        CTextDatabase::SetInstance(nullptr);
        m_MesaLeaks.reset();
        if (m_OwnsUserFolder && !m_UserFolder.empty())
        {
            std::error_code error;
            std::filesystem::remove_all(m_UserFolder, error);
        }
    }

    CTinyWorldApplication(const CTinyWorldApplication&) = delete;
    CTinyWorldApplication& operator=(const CTinyWorldApplication&) = delete;

    // Null without a window or when the world could not be set up.
    COrvApplication* Get() const { return m_App.get(); }
    const std::string& GetProblem() const { return m_Problem; }
    const std::string& GetSkipReason() const { return m_SkipReason; }
    // The write folder.
    const std::filesystem::path& GetUserFolder() const { return m_UserFolder; }

    void RunFrames(int count)
    {
        for (int frame = 0; frame < count; ++frame)
            m_App->RunFrame();
    }

private:
    std::string m_Problem;
    std::string m_SkipReason;
    std::filesystem::path m_UserFolder;
    bool m_OwnsUserFolder = true;
    std::unique_ptr<golden_frame::CMesaLeaksIgnored> m_MesaLeaks;
    std::unique_ptr<CLinuxSystem> m_System;
    std::unique_ptr<CSettings> m_Settings;
    std::unique_ptr<COrvApplication> m_App;
};
