#pragma once
// The started world as the screens' benchmarks show it: the country with the
// most units taken as the local player's, and the game's graphics on the
// recording device with a GUI manager that read the core interface file and
// the screen's own files.

#include "started_world.h"

#include "application/interface_types.h"
#include "application/orv_gui.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "mapobjects/orv_graphics.h"
#include "persistence/persistent.h"
#include "units/owned_units.h"
#include "worldgen/gui_writer.h"

#include <initializer_list>
#include <memory>

struct SWorldInterface
{
    CGraphicsSettings m_Settings{1024, 768};
    std::unique_ptr<COrvGraphics> m_Graphics;
    std::unique_ptr<COrvGui> m_Gui;
};

// The orders of battle read, the country with the most units becomes the
// local player's; null when no country has any.
inline CCountry* TakeStrongestCountry()
{
    CCountry* strongest = nullptr;
    for (CCountry* country : StartedCountries())
    {
        country->LoadOrderOfBattle();
        if (country->GetTag().GetIndex() != 0 &&
            (strongest == nullptr || country->GetUnits().GetCount() > strongest->GetUnits().GetCount()))
            strongest = country;
    }
    if (strongest == nullptr || strongest->GetUnits().GetCount() == 0)
        return nullptr;
    CCurrentGameState::Get().SetLocalTag(strongest->GetTag());
    return strongest;
}

// False when a file did not read.
inline bool ReadWorldInterface(SWorldInterface& made, std::initializer_list<const char*> files)
{
    made.m_Settings.SetFullScreen(false);
    made.m_Graphics = std::make_unique<COrvGraphics>(nullptr, made.m_Settings,
                                                     [](const SPresentParameters& parameters, int) {
                                                         return std::unique_ptr<CDevice>(new CRecordingDevice(parameters));
                                                     });
    ReadInterfaceTypes(*made.m_Graphics);
    made.m_Gui = std::make_unique<COrvGui>(made.m_Graphics.get());
    made.m_Gui->SetScreenSize(1024, 768);
    bool read = ReadPersistentFile(CORE_GUI_PATH, *made.m_Gui);
    for (const char* file : files)
        read = read && ReadPersistentFile(file, *made.m_Gui);
    made.m_Gui->ResolveTypes();
    return read;
}
