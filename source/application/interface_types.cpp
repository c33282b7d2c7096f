// Start-up's reading of the interface's object types.
#include "application/interface_types.h"

#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "rules/directory_settings.h"

int ReadInterfaceTypes(CGraphics& graphics)
{
    // The files must be read first, since LoadAllTypes works on the tables they fill.
    const int files = ReadInterfaceTypeFiles(graphics);
    graphics.GetTypes().LoadAllTypes();
    return files;
}

int ReadInterfaceTypeFiles(CGraphics& graphics)
{
    const std::vector<std::string> files = CDirectorySettings::Get().ListFiles(
        DIRECTORY_INTERFACE, "", ".gfx", CDirectorySettings::LIST_BASE_FIRST);
    CObjectTypeTables& types = graphics.GetTypes();
    for (const std::string& path : files)
        types.ReadFile(path);
    // Counts the files listed, whatever ReadFile made of each; an empty folder gives 0.
    return static_cast<int>(files.size());
}
