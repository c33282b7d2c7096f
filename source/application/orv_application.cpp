// The game's application object and its start-up.

#include "application/orv_application.h"

#include "application/data_checksum.h"
#include "bookmarks/bookmark.h"
#include "application/game_startup.h"
#include "application/graphical_map.h"
#include "application/interface_types.h"
#include "application/orv_direct_sound.h"
#include "application/map_view_idler.h"
#include "application/placeholder_idler.h"
#include "files/version.h"
#include "graphics/graphics.h"
#include "map/map.h"
#include "mapobjects/orv_graphics.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/clock.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "platform/system.h"
#include "rules/game_settings.h"
#include "sound/music.h"
#include "sound/sound.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace
{
// The volumes the start-up pushed last; -1 so that the first start-up pushes both.
float g_LastStartEffectsVolume = -1.0f;
float g_LastStartMusicVolume = -1.0f;

// A duration line: the text, the seconds since the phase start, ">"; the phase
// start moves to now.
void LogDuration(const char* text, const CClock& clock, double& phaseStart)
{
    const double now = clock.GetTime();
    LOG(LOG_CATEGORY_TIMING) << text << (now - phaseStart) << ">" << std::endl;
    phaseStart = now;
}
} // namespace

SApplicationSettings COrvApplication::MakeApplicationSettings(const CSystemSettings& settings)
{
    SApplicationSettings application;
    application.m_Width = settings.GetGraphics().GetWidth();
    application.m_Height = settings.GetGraphics().GetHeight();
    application.m_FullScreen = settings.GetGraphics().IsFullScreen();
    application.m_MasterVolume = settings.GetMasterVolume();
    application.m_SoundFxVolume = settings.GetSoundFxVolume();
    application.m_MusicVolume = settings.GetMusicVolume();
    application.m_MouseSpeed = settings.GetMouseSpeed();
    return application;
}

COrvApplication::COrvApplication(CSystem& system, CSettings& settings)
    : COrvApplication(system, settings, nullptr)
{
}

COrvApplication::COrvApplication(CSystem& system, CSettings& settings, std::unique_ptr<CApplicationWindow> window)
    : SOrvApplicationSettingsHolder{MakeApplicationSettings(settings)},
      CApplication(system, m_ApplicationSettings, NAME, VERSION_TEXT, std::move(window)),
      m_GameSettings(settings),
      m_Clock(system.CreateClock()),
      m_GameData(std::make_unique<CGameData>())
{
    // Until Init starts the engine, the game's version record reads "Kvnr 1.0".
    GetEngineVersion() = SApplicationVersion("Kvnr 1.0");
}

COrvApplication::~COrvApplication()
{
    // The idlers draw through the graphics object, which goes before the window.
    ReleaseIdlers();
    m_GraphicalMap.reset();
    m_Graphics.reset();
    CBookmarkList::SetInstance(nullptr);
    m_GameData.reset();
    m_Clock.reset();
    CMusic::SetInstance(nullptr);
    CSound::SetInstance(nullptr);
}

void COrvApplication::Init()
{
    const std::vector<std::string> bookmarkFiles = GetStartBookmarkPaths();
    m_Clock->Start();
    double phaseStart = m_Clock->GetTime();

    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "App Init" << std::endl;
    CApplication::Init();
    CreateGraphics();

    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Sound..." << std::endl;
    InitSound();
    LogDuration("Initiliasing Music & Sound<", *m_Clock, phaseStart);

    m_GameData->Load(*m_Clock, GetLoadingScreen(), GetSystem());
    LoadSoundEffects();
    LogDuration("****> databases was total of <", *m_Clock, phaseStart);
    // The flags need the countries, and the game font and the shields the atlas.
    if (m_Graphics)
        m_Graphics->LoadFlags();
    LogDuration("Flags loaded <", *m_Clock, phaseStart);

    CreateGraphicalMap();
    LogDuration("World map built <", *m_Clock, phaseStart);

    // The front end takes this place once it exists.
    RequestIdler(CMapViewIdler::CreateStartIdler(*this, m_Graphics.get(), m_GraphicalMap.get()));
    LogDuration("Idler Initialised <", *m_Clock, phaseStart);
    CreateDataChecksum();
    CBookmarkList::GetInstance().Load(bookmarkFiles);
}

void COrvApplication::CreateGraphics()
{
    SDL_Window* window = GetWindow() ? GetWindow()->GetSdlWindow() : nullptr;
    if (window == nullptr)
        return;
    m_Graphics = std::make_unique<COrvGraphics>(window, m_GameSettings.GetGraphics());
    if (m_Graphics->HasDevice())
    {
        ReadInterfaceTypes(*m_Graphics);
        return;
    }
    // Everything after this point draws: without a device the game cannot run.
    const char* const text = "Failed to create a graphics device.\nExiting.";
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text, window);
    m_Graphics.reset();
    throw CWindowException(__FILE__, __LINE__, "No graphics device could be created");
}

void COrvApplication::CreateGraphicalMap()
{
    const CMap* map = CMap::GetInstance();
    if (m_Graphics == nullptr || !m_Graphics->HasDevice() || map == nullptr || !map->IsLoaded())
        return;
    // The game's loading screen comes with its graphics object.
    m_GraphicalMap = std::make_unique<CGraphicalMap>(*m_Graphics, *map, GetLoadingScreen());
}

void COrvApplication::CreateDataChecksum()
{
    SApplicationVersion& record = GetReleaseVersionRecord();
    CVersion version(record.m_Name);
    version.SetData(record.m_Data);
    ::CreateDataChecksum(version, *m_Clock, GetLoadingScreen());
    record.m_Data = version.GetData();
}

CGraphics* COrvApplication::GetGraphics() const { return m_Graphics.get(); }

CLoadingScreen* COrvApplication::GetLoadingScreen() const { return m_Graphics.get(); }

void COrvApplication::LoadSoundEffects()
{
    // A missing file throws from the lexer and ends the start-up, as a
    // missing database file does; a bad entry is logged and passed over.
    CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(SOUND_DEFINITIONS_FILE));
    CSound::GetInstance()->LoadDefinitions(reader);
}

void COrvApplication::InitSound()
{
    if (m_GameSettings.GetMasterVolume() < 0.0f)
    {
        LOG(LOG_CATEGORY_SETUP) << "Sound disabled (mastervolume is set to a negative value in settings.txt)."
                                << std::endl;
        CMusic::SetInstance(std::make_unique<CNullMusic>());
        CSound::SetInstance(std::make_unique<CNullSound>());
    }
    else
    {
        try
        {
            CMusic::SetInstance(GetSystem().CreateMusic());
            CSound::SetInstance(std::make_unique<COrvDirectSound>());
        }
        catch (const CSoundException&)
        {
            // The music object made before the failure stays.
            CSound::SetInstance(std::make_unique<CNullSound>());
            LOG(LOG_CATEGORY_SETUP) << "Failed to initialize sound. Sound card not installed." << std::endl;
        }
    }

    const float master = m_GameSettings.GetMasterVolume() * 0.01f;
    const float effects = master * (m_GameSettings.GetSoundFxVolume() * 0.01f);
    const float music = master * (m_GameSettings.GetMusicVolume() * 0.01f);
    if (effects != g_LastStartEffectsVolume)
        CSound::GetInstance()->SetEffectsVolume(effects);
    if (music != g_LastStartMusicVolume)
        CMusic::GetInstance()->SetVolume(music);
    g_LastStartEffectsVolume = effects;
    g_LastStartMusicVolume = music;

    CSound::GetInstance()->Update(static_cast<float>(m_Clock->GetTime()));
}
