#pragma once
// The engine's part of the user's settings and the settings file itself: the
// language, the graphics options, the sound volumes, the scroll, camera, zoom
// and mouse speeds and whether events pause the game. The file is read from
// the search path (so the user folder's copy wins) and written to the write
// folder. The game's settings derive from this class and add their own keys
// after these. Loading also writes a short report on the machine to the log.

#include "graphics/graphics_settings.h"
#include "persistence/persistent.h"
#include "text/text_format.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The "gui" block: the text format (the language chooses the column of the
// localisation tables) and whether the player has chosen the language.
class CGuiSettings : public CPersistent
{
public:
    // language=l_english .. l_finnish for languages 1 to 13 (none for any other
    // index); has_set_language=yes only when set.
    void WriteMembers(CWriter& writer) const override;
    // A language keyword that names no language leaves the language as it
    // was; every other key is ignored.
    bool ReadMember(CReader& reader, int token) override;

    // The keyword of a language index, or 0 for an index without one.
    static int GetLanguageToken(std::int32_t language);
    // The language index of a keyword, or -1.
    static std::int32_t GetLanguageOfToken(int token);

    CTextFormat m_Format{CTextFormat::LANGUAGE_ENGLISH, 0, 0, 0};
    bool m_HasSetLanguage = false;
};

// What the system report says about the machine.
struct SSystemFacts
{
    std::uint64_t m_TotalMemory = 0;  // bytes
    int m_CpuSpeed = 0;               // MHz
    int m_ProcessorCount = 0;
    std::string m_Machine;            // the architecture as uname gives it
    bool m_HasOsVersion = false;
    std::string m_OsName;             // "Linux"
    std::string m_OsRelease;          // the kernel release
    std::uint32_t m_OsBuild = 0;      // the number of the kernel's build
};

class CSystemSettings : public CPersistent, public CTextSettings
{
public:
    static constexpr const char* DEFAULT_FILE_NAME = "settings.txt";
    static constexpr float DEFAULT_VOLUME = 100.0f;
    static constexpr float DEFAULT_AMBIENT_VOLUME = 50.0f;
    static constexpr float DEFAULT_SPEED = 50.0f;
    // Volumes and speeds are percents. A negative master volume switches
    // sound off, so it may go down to -100.
    static constexpr float MIN_MASTER_VOLUME = -100.0f;
    static constexpr float MAX_PERCENT = 100.0f;

    CSystemSettings();
    // A settings object whose graphics block starts from the given desktop size.
    CSystemSettings(int desktopWidth, int desktopHeight);
    // One object is the source of the text format; a copy would uninstall it.
    CSystemSettings(const CSystemSettings&) = delete;
    CSystemSettings& operator=(const CSystemSettings&) = delete;
    ~CSystemSettings() override;

    // gui, graphics, sound_fx_volume, music_volume, scroll_speed,
    // camera_rotation_speed, zoom_speed, mouse_speed, master_volume,
    // ambient_volume ("%f" each), then pause_on_event=no only when events do
    // not pause. Subclasses write their members after these.
    void WriteMembers(CWriter& writer) const override;
    // The keys above; a value out of range is brought into it. Any other key
    // is skipped (a block value whole). Both are no reading errors, but
    // problems of the file that Load logs and keeps to be shown.
    bool ReadMember(CReader& reader, int token) override;
    // The volumes, the speeds and the pause flag back to their defaults; the
    // text settings and the graphics stay.
    virtual void ResetAudioAndSpeeds();

    // Start-up: remembers the file name and reads the file when it exists on
    // the search path; a file with errors keeps what was read, except that the
    // volumes, speeds and pause flag return to their defaults. Then writes the
    // system report and lets the graphics settings check the adapter. The name
    // must be one file name (it usually comes from the command line): another
    // is logged and DEFAULT_FILE_NAME taken instead. Takes a second the first
    // time, for the processor-speed measurement.
    void Load(const std::string& fileName);
    // What the last Load could not read, each "<file>, line <n>: <message>
    // token: <token>", given once: the list is empty afterwards.
    std::vector<std::string> TakeReadProblems() { return std::move(m_ReadProblems); }
    // The name beside the settings file under which the next Save keeps the
    // file that Load could not read whole.
    std::string GetUnreadFileName() const { return m_FileName + ".unread"; }
    // Writes the members (without enclosing braces) to the file name in the
    // write folder, through a temporary file renamed over the old one. Throws
    // CFileException when the file cannot be written; the old file then stays.
    void Save() const;

    // The current text format of every localised text, once installed.
    CTextFormat GetTextFormat() const override { return m_Gui.m_Format; }
    // Makes this object the source of the current text format (SetTextSettings);
    // the destructor uninstalls it.
    void InstallTextSettings();

    CGraphicsSettings& GetGraphics() { return m_Graphics; }
    const CGraphicsSettings& GetGraphics() const { return m_Graphics; }
    CGuiSettings& GetGuiSettings() { return m_Gui; }
    const CGuiSettings& GetGuiSettings() const { return m_Gui; }
    std::int32_t GetLanguage() const { return m_Gui.m_Format.m_Language; }
    // Languages 1 to 13; any other index is refused (false).
    bool SetLanguage(std::int32_t language);

    float GetMasterVolume() const { return m_MasterVolume; }
    float GetSoundFxVolume() const { return m_SoundFxVolume; }
    float GetMusicVolume() const { return m_MusicVolume; }
    float GetAmbientVolume() const { return m_AmbientVolume; }
    float GetScrollSpeed() const { return m_ScrollSpeed; }
    float GetCameraRotationSpeed() const { return m_CameraRotationSpeed; }
    float GetZoomSpeed() const { return m_ZoomSpeed; }
    float GetMouseSpeed() const { return m_MouseSpeed; }
    bool GetPauseOnEvent() const { return m_PauseOnEvent; }
    // Each setter brings the value into its range as reading does.
    void SetMasterVolume(float volume);
    void SetSoundFxVolume(float volume);
    void SetMusicVolume(float volume);
    void SetAmbientVolume(float volume);
    void SetScrollSpeed(float speed);
    void SetCameraRotationSpeed(float speed);
    void SetZoomSpeed(float speed);
    void SetMouseSpeed(float speed);
    void SetPauseOnEvent(bool pause) { m_PauseOnEvent = pause; }

    std::string GetModName() const { return m_ModName; }
    // For the program's entry, which knows the active mod.
    void SetModName(const std::string& name) { m_ModName = name; }
    const std::string& GetFileName() const { return m_FileName; }

    // The system report.
    // The facts of this machine (sysinfo, uname and the processor count; the
    // processor speed is measured once per process).
    static SSystemFacts GatherSystemFacts();
    // The report's lines without line ends, in order: memory, processor speed,
    // processor count, processor type, and the operating system when known.
    static std::vector<std::string> FormatSystemReport(const SSystemFacts& facts);
    // The lines of this machine's report to the log (category 3).
    static void WriteSystemReport();
    // Megabytes as the report gives them: (bytes + 16,777,215) >> 20 with the
    // low four bits cleared, computed in 64 bits so that large memories count.
    static std::uint64_t GetReportedMemoryMegabytes(std::uint64_t bytes);
    // The time-stamp counter's ticks over one second of the monotonic clock,
    // in whole MHz; blocks the thread for that second. 0 where the processor
    // has no such counter.
    static int MeasureCpuSpeed();

protected:
    // A problem of the file that is no reading error: logged and kept for
    // TakeReadProblems.
    void NoteReadProblem(const CReader& reader, const char* what, std::string_view token);

private:
    void ReadUnreadBytes();
    // Throws CFileException when the kept file cannot be written.
    void KeepUnreadFile() const;

    CGraphicsSettings m_Graphics;
    CGuiSettings m_Gui;
    float m_MasterVolume = DEFAULT_VOLUME;
    float m_SoundFxVolume = DEFAULT_VOLUME;
    float m_MusicVolume = DEFAULT_VOLUME;
    float m_AmbientVolume = DEFAULT_AMBIENT_VOLUME;
    float m_ScrollSpeed = DEFAULT_SPEED;
    float m_CameraRotationSpeed = DEFAULT_SPEED;
    float m_ZoomSpeed = DEFAULT_SPEED;
    float m_MouseSpeed = DEFAULT_SPEED;
    bool m_PauseOnEvent = true;
    std::string m_ModName;
    std::string m_FileName = DEFAULT_FILE_NAME;
    bool m_TextSettingsInstalled = false;
    std::vector<std::string> m_ReadProblems;
    // The bytes of a file read with problems, until a save keeps them beside it.
    mutable std::string m_UnreadBytes;
};
