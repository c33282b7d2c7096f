#pragma once
// The user's options for the whole game: the engine's settings (language,
// graphics, sound, speeds) and the game's own (map drawing, the last
// multiplayer entries, the lobby server, automatic saves, the front-end mode,
// the camera mode, the message-log categories and the open outliner sections),
// all in the one settings file. Most readers want the text format with which
// localised texts are rendered.

#include "core/list.h"
#include "files/system_settings.h"
#include "rules/map_rendering_options.h"

#include <array>
#include <cstdint>
#include <string>

class CSettings : public CSystemSettings
{
public:
    // The automatic-save interval.
    enum EInterval : std::int32_t
    {
        INTERVAL_NEVER = 0,
        INTERVAL_WEEKLY = 1,
        INTERVAL_MONTHLY = 2,
        INTERVAL_HALFYEAR = 3,
        INTERVAL_YEARLY = 4,
        INTERVAL_FIVE_YEAR = 5,
        INTERVAL_COUNT = 6,
    };

    static constexpr int CATEGORY_COUNT = 6;
    // The lobby server of a development set-up: the lobby runs on this machine.
    static constexpr const char* DEFAULT_SERVER_ADDRESS = "127.0.0.1";
    // A server address of this text never replaces the one held.
    static constexpr const char* LOCAL_HOST = "localhost";
    // The lobby server's port when serveradress names none.
    static constexpr std::uint16_t DEFAULT_LOBBY_PORT = 1635;

    // The program's one instance, made with the defaults on the first call and
    // installed as the source of the text format; deleted at exit.
    static CSettings& GetInstance();

    // The defaults; the graphics start from the desktop size when the video
    // subsystem runs, else from 1024 x 768.
    CSettings();
    // With the given desktop size (tests).
    CSettings(int desktopWidth, int desktopHeight);
    ~CSettings() override;

    // "NEVER", "WEEKLY", "MONTHLY", "HALFYEAR", "YEARLY", "FIVE_YEAR" for 0 to
    // 5; the empty text for any other value.
    static const char* IntervalToString(std::int32_t interval);
    // The interval of one of those texts (exact case), or -1 for any other text.
    static std::int32_t StringToInterval(const std::string& text);

    // The engine's members, then mapRenderingOptions, lastplayer, lasthost,
    // serveradress, debug_saves, autosave, simple, use_legacy_camera,
    // categories, and outliner unless the list is empty.
    void WriteMembers(CWriter& writer) const override;
    // The game's keys; every other key goes to the engine's settings.
    bool ReadMember(CReader& reader, int token) override;

    CMapRenderingOptions& GetMapRenderingOptions() { return m_MapRenderingOptions; }
    const CMapRenderingOptions& GetMapRenderingOptions() const { return m_MapRenderingOptions; }
    const std::string& GetLastPlayer() const { return m_LastPlayer; }
    void SetLastPlayer(const std::string& name) { m_LastPlayer = name; }
    const std::string& GetLastHost() const { return m_LastHost; }
    void SetLastHost(const std::string& host) { m_LastHost = host; }
    const std::string& GetServerAddress() const { return m_ServerAddress; }
    void SetServerAddress(const std::string& address) { m_ServerAddress = address; }
    // serveradress may end in ":port", the lobby server's port.
    std::uint16_t GetLobbyPort() const { return m_LobbyPort; }
    void SetLobbyPort(std::uint16_t port) { m_LobbyPort = port; }
    // Months between debug saves; 0 is off.
    std::int32_t GetDebugSaves() const { return m_DebugSaves; }
    void SetDebugSaves(std::int32_t months) { m_DebugSaves = months < 0 ? 0 : months; }
    std::int32_t GetAutosave() const { return m_Autosave; }
    // An interval outside 0 to 5 is refused (false).
    bool SetAutosave(std::int32_t interval);
    bool IsSimple() const { return m_Simple; }
    void SetSimple(bool simple) { m_Simple = simple; }
    bool UseLegacyCamera() const { return m_UseLegacyCamera; }
    void SetUseLegacyCamera(bool legacy) { m_UseLegacyCamera = legacy; }
    std::array<std::int32_t, CATEGORY_COUNT>& GetCategories() { return m_Categories; }
    const std::array<std::int32_t, CATEGORY_COUNT>& GetCategories() const { return m_Categories; }
    // The numbers of the open outliner sections, for the outliner to change in place.
    CList<int>& GetOutliner() { return m_Outliner; }
    const CList<int>& GetOutliner() const { return m_Outliner; }

private:
    CMapRenderingOptions m_MapRenderingOptions;
    std::string m_LastPlayer;
    std::string m_LastHost;
    std::string m_ServerAddress = DEFAULT_SERVER_ADDRESS;
    std::uint16_t m_LobbyPort = DEFAULT_LOBBY_PORT;
    std::int32_t m_DebugSaves = 0;
    std::int32_t m_Autosave = INTERVAL_YEARLY;
    CList<int> m_Outliner;
    bool m_Simple = true;
    // Every message category shown until the player hides one.
    static_assert(CATEGORY_COUNT == 6);
    std::array<std::int32_t, CATEGORY_COUNT> m_Categories = {1, 1, 1, 1, 1, 1};
    bool m_UseLegacyCamera = false;
};

