// The program's entry: the shared start-up road (file system, system object,
// logs, settings), then the application, its start-up and its frame loop
// until the window is closed.

#include "application/game_startup.h"
#include "application/orv_application.h"
#include "graphics/sdl_adapter_probe.h"
#include "platform/clock.h"
#include "platform/exception.h"
#include "platform/linux_system.h"
#include "platform/log.h"
#include "rules/game_settings.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const SStartupOptions options = ParseStartupArguments(std::vector<std::string>(argv + 1, argv + argc));
    // The settings' detection tests the adapter with a context of its own.
    CSdlAdapterProbe adapterProbe;
    CGraphicsSettings::SetAdapterProbe(&adapterProbe);
    const SStartupResult started = StartUpProgram(options, std::make_unique<CLinuxSystem>());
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

    CSystem& system = *CSystem::GetInstance();
    // The entry's clock: start-up is timed from here.
    const std::unique_ptr<CClock> clock = system.CreateClock();
    clock->Start();
    const double startTime = clock->GetTime();
    CSettings& settings = CSettings::GetInstance();
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << COrvApplication::VERSION_TEXT << std::endl;

    int exitCode = 1;
    try
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Creating application..." << std::endl;
        const auto application = std::make_unique<COrvApplication>(system, settings);
        LOG(LOG_CATEGORY_TIMING) << "\n***>  Total loadtime before app init " << clock->GetTime() - startTime
                                 << " seconds.\n"
                                 << std::endl;
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Init Application..." << std::endl;
        application->Init();
        LOG(LOG_CATEGORY_TIMING) << "\n***>  Total loadtime after app init " << clock->GetTime() - startTime
                                 << " seconds.\n"
                                 << std::endl;
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Run Application..." << std::endl;
        exitCode = application->Run();
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "The frame loop has ended" << std::endl;
    }
    catch (const CWindowException& e)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << e.GetDescription() << std::endl;
        std::fprintf(stderr, "The game cannot open its window: %s\n", e.GetDescription().c_str());
    }
    catch (const CException& e)
    {
        // A load that failed ends the program with its error: the game never
        // goes on with half-loaded data.
        LOG(LOG_CATEGORY_ERROR) << "Start-up failed: " << e.GetDescription() << std::endl;
        std::fprintf(stderr, "The game stopped: %s\n", e.GetDescription().c_str());
    }
    ShutDownProgram();
    CGraphicsSettings::SetAdapterProbe(nullptr);
    return exitCode;
}
