#pragma once
// The GUI benchmarks' graphics: their data folder mounted, and a graphics
// object on the recording device with the types of "interface/bench.gfx".

#include "graphics/device/recording_device.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "mounted_files.h"
#include "vfs/virtual_file_system.h"

#include <filesystem>
#include <memory>

namespace bench
{
// Mounts folder/base and folder/user and makes the graphics object; device
// is set to the recording device it draws on.
inline std::unique_ptr<CGraphics> MakeRecordingGraphics(const std::filesystem::path& folder,
                                                        CGraphicsSettings& settings, CRecordingDevice*& device)
{
    MountBenchFolders(folder);
    settings.SetFullScreen(false);
    auto graphics = std::make_unique<CGraphics>(nullptr, settings, [&device](const SPresentParameters& p, int) {
        device = new CRecordingDevice(p);
        return std::unique_ptr<CDevice>(device);
    });
    graphics->GetTypes().ReadFile("interface/bench.gfx");
    graphics->GetTypes().LoadAllTypes();
    return graphics;
}
} // namespace bench
