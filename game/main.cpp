// The program's entry: the shared start-up road (file system, system object,
// logs, intro movies, settings, texts), then the application, the video
// checks, its start-up and its frame loop until the game quits.

#include "application/orv_application.h"
#include "gamestate/game_startup.h"
#include "graphics/sdl_adapter_probe.h"
#include "graphics/system_font.h"
#include "platform/clock.h"
#include "platform/exception.h"
#include "platform/huge_page_heap.h"
#include "platform/linux_system.h"
#include "platform/log.h"
#include "rules/game_settings.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace
{
// An error that ends the program: the log, the message box and the console.
void ReportFatal(CSystem& system, const std::string& text)
{
    LOG(LOG_CATEGORY_ERROR) << "Start-up failed: " << text << std::endl;
    system.ShowMessageBox("Error", text);
    std::fprintf(stderr, "The game stopped: %s\n", text.c_str());
}
} // namespace

int main(int argc, char** argv)
{
    RestartWithHugePageHeap(argv);
    SStartupOptions options = ParseStartupArguments(std::vector<std::string>(argv + 1, argv + argc));
    options.m_PlayIntroMovies = true;
    // The settings' detection tests the adapter with a context of its own.
    CSdlAdapterProbe adapterProbe;
    CGraphicsSettings::SetAdapterProbe(&adapterProbe);
    SStartupResult started = StartUpProgram(options, std::make_unique<CLinuxSystem>());
    if (started.m_Outcome == EStartupOutcome::LISTED)
    {
        std::fputs(started.m_Message.c_str(), stdout);
        return 0;
    }
    if (started.m_Outcome == EStartupOutcome::FAILED)
    {
        std::fprintf(stderr, "%s\n", started.m_Message.c_str());
        return 1;
    }
    // The window's system font draws the texts of the language read.
    CSystemFont::SetLanguage(CSettings::GetInstance().GetLanguage());

    CSystem& system = *CSystem::GetInstance();
    const CClock& clock = *started.m_Clock;
    CSettings& settings = CSettings::GetInstance();

    int exitCode = 1;
    try
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Creating application..." << std::endl;
        auto application = std::make_unique<COrvApplication>(system, settings);
        application->SetFirstGame(options.m_FirstGame);
        application->SetPositionEditorRequested(options.m_PositionEditor);
        application->SetTimedFrames(options.m_TimedFrames);
        const CGraphicsSettings& graphics = settings.GetGraphics();
        if (CheckVideoHardware(graphics.GetVideoMemory(), graphics.GetPixelShaderVersion(), system))
        {
            LOG(LOG_CATEGORY_TIMING) << "\n***>  Total loadtime before app init " << clock.GetTime() - started.m_StartTime
                                     << " seconds.\n"
                                     << std::endl;
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Init Application..." << std::endl;
            application->Init();
            LOG(LOG_CATEGORY_TIMING) << "\n***>  Total loadtime after app init " << clock.GetTime() - started.m_StartTime
                                     << " seconds.\n"
                                     << std::endl;
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Run Application..." << std::endl;
            exitCode = application->Run();
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "The frame loop has ended" << std::endl;
        }
        // Released on every path, the failed video check among them.
        application.reset();
    }
    catch (const CWindowException& e)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << e.GetDescription() << std::endl;
        std::fprintf(stderr, "The game cannot open its window: %s\n", e.GetDescription().c_str());
        exitCode = 1;
    }
    catch (const CException& e)
    {
        // A load that failed ends the program with its error: the game never
        // goes on with half-loaded data.
        ReportFatal(system, e.GetDescription());
        exitCode = 1;
    }
    catch (const std::exception& e)
    {
        ReportFatal(system, e.what());
        exitCode = 1;
    }
    started.m_Clock.reset();
    ShutDownProgram();
    CGraphicsSettings::SetAdapterProbe(nullptr);
    return exitCode;
}
