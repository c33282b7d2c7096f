// Fuzzes the graphics definition files: any bytes as a ".gfx" file, read into
// the type tables of a new graphics object on the recording device (with a
// search path that holds none of the pictures, meshes and fonts named), every
// type loaded, one load group loaded and unloaded, and the graphics object
// deleted. Every sprite type and bitmap font listed must be found by its name.

#include "fuzz_input.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type.h"
#include "graphics/object_type_tables.h"
#include "platform/log.h"
#include "vfs/virtual_file_system.h"

#include <filesystem>
#include <memory>
#include <string>

namespace
{
std::unique_ptr<CGraphics> MakeFuzzGraphics()
{
    static CGraphicsSettings* const settings = [] {
        SetLogger(new CNullLogger);
        const std::filesystem::path base = std::filesystem::temp_directory_path() / "korvane_fuzz_gfx";
        std::filesystem::create_directories(base);
        if (!CVirtualFileSystem::Initialise() || !CVirtualFileSystem::Mount(base.string()))
            std::abort();
        auto* made = new CGraphicsSettings;
        made->SetFullScreen(false);
        return made;
    }();
    return std::make_unique<CGraphics>(nullptr, *settings, [](const SPresentParameters& parameters, int) {
        return std::unique_ptr<CDevice>(new CRecordingDevice(parameters));
    });
}

template <class TTable>
void RequireListedFound(const TTable& table, const char* what)
{
    table.ForEach([&](const auto* type) { fuzz::Require(table.Find(type->GetName()) != nullptr, what); });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::unique_ptr<CGraphics> graphics = MakeFuzzGraphics();
    CObjectTypeTables& tables = graphics->GetTypes();
    tables.Read(*fuzz::MakeTextReader(data, size, "interface/fuzz.gfx"));
    RequireListedFound(tables.GetSpriteTypes(), "A listed sprite type is found");
    RequireListedFound(tables.GetBitmapFonts(), "A listed bitmap font is found");
    tables.LoadAllTypes();
    tables.LoadTypesOfGroup(1);
    tables.UnloadTypesOfGroup(1);
    return 0;
}
