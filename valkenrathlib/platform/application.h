#pragma once
// The engine's application object: the one window, the mouse and keyboard, the
// current application mode (an idler) and the frame loop that runs the game on
// the main thread until it quits. The game derives its application from it and
// overrides Init with its start-up.

#include "input/observer_list.h"
#include "input/text_input_focus.h"
#include "persistence/persistent.h"
#include "platform/application_services.h"
#include "platform/application_window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAnimationRegistry;
class CIdler;
class CKeyboard;
class CMouse;
class CSystem;
struct SInputEvent;

// Told about the application; the engine itself sends no notifications.
class CApplicationObserver
{
public:
    virtual ~CApplicationObserver();
};

// The volumes the frame loop gives sound and music, as fractions.
struct SFrameVolumes
{
    float m_Effects = 0.0f;
    float m_Music = 0.0f;

    bool operator==(const SFrameVolumes&) const = default;
};

// The settings are percentages scaled by the single-precision 0.01 (just below
// 0.01): master = master_volume x 0.01 in single precision; effects and music are
// their percentage x 0.01 x master, formed in double and stored in single precision.
SFrameVolumes ComputeFrameVolumes(float masterVolume, float soundFxVolume, float musicVolume);

// The mouse speed of a mouse_speed percentage: truncate(percent x 0.01 x 4 + 1) with
// the same 0.01, so exact multiples of 25 fall to the lower step (100 gives 4,
// 101 gives 5). A percentage outside the int range, or not a number, gives 0,
// which the mouse ignores as it ignores everything outside 1 to 4.
int ComputeMouseSpeed(float mouseSpeed);

// The processor the main thread is pinned to, from the processors the affinity
// mask allows (in ascending order): the n-th of them with n = count / 2 + 1
// (two allowed: the second; four: the third; eight: the fifth). -1 when no more
// than one is allowed, which leaves the thread unpinned.
int ChooseMainThreadProcessor(const std::vector<int>& allowedProcessors);

// Pins the calling thread to the processor ChooseMainThreadProcessor picks from
// the process's affinity mask. The processor, or -1 when nothing was pinned.
int PinMainThread();

class CApplication : public CPersistent, public CWindowMessageHandler
{
public:
    // Makes the window through CreateMainWindow: an SDL window with an OpenGL 3.3
    // core context. Throws CWindowException when there is no display or no such
    // context. The settings are not owned and are read again every frame.
    CApplication(CSystem& system, SApplicationSettings& settings, std::string name, const std::string& versionText);
    // The same with a window made by the caller (tests, tools); null makes the SDL window.
    CApplication(CSystem& system, SApplicationSettings& settings, std::string name, const std::string& versionText,
                 std::unique_ptr<CApplicationWindow> window);
    CApplication(const CApplication&) = delete;
    CApplication& operator=(const CApplication&) = delete;
    // Destroys the window, then deletes the devices, the requested idler and the
    // current idler.
    ~CApplication() override;

    // The application that the window procedure serves: the last one made and
    // not yet destroyed, or null.
    static CApplication* GetCurrent();

    // Reads the name from the key name.
    bool ReadMember(CReader& reader, int token) override;

    // Shows the window, makes the real keyboard and mouse through the system (the
    // mouse at (0, 0) with the settings' size as its bounds) and sets the engine
    // version to "kvnr 1.0", executable 668, data 667.
    virtual void Init();
    // Called once by Run before the first frame.
    virtual void OnBeforeRun();
    // Called by every frame that runs, just before the idler's update.
    virtual void OnFrame();
    // The engine version record.
    virtual const SApplicationVersion& GetVersion() const;
    // Whether the GUI treats the key as a command rather than text: the engine's
    // command keys (input/keyboard.h).
    virtual bool IsGuiCommandKey(int key, unsigned message) const;

    // The idler that the end of the current frame switches to; the application
    // takes it over. A request still pending is replaced (and deleted unless it is
    // the new one). Requesting the current idler makes it leave and enter again.
    // Null is refused (logged): the switch would have nothing to enter.
    void RequestIdler(CIdler* idler);
    // Deletes the current and the requested idler (before what they draw with goes).
    void ReleaseIdlers();

    // The frame loop: pins the main thread, calls OnBeforeRun and runs frames
    // until the quit message has been removed from the window's queue. Returns the
    // process's exit code, 0; the caller ends the process.
    int Run();
    // One frame of Run: sleep (100 ms while the graphics device is lost, else only
    // yield), drain the window's messages, and unless the quit message came: push
    // changed volumes, update sound, give the mouse its speed, run the idler's
    // frame, and carry out a requested switch of idler.
    void RunFrame();

    // Posts the quit message: the frame loop ends at the end of the frame in which
    // it is removed. The game's quit commands call this.
    void PostQuitMessage(int exitCode = 0);

    // A message from the window's queue: the keyboard and the mouse see it first
    // (their system key state and cursor), then the window procedure.
    std::int64_t HandleWindowMessage(const SWindowMessage& message) override;
    // The window procedure: turns the window's messages into input events for the
    // current idler, or into input for the text widget that holds the focus.
    // System key-downs reach the idler for F10, Alt with Enter and the Alt key
    // itself (the map screen edits a theatre while Alt is held).
    std::int64_t WindowProcedure(const SWindowMessage& message);
    // The window cannot be resized: both tracking sizes are the settings' size.
    std::int64_t OnGetMinMaxInfo(SMinMaxInfo* info) override;
    // The window's client area has a new size all the same (a window manager
    // that ignores the tracking sizes): the mouse's bounds take it. The game
    // lays its screen out anew.
    virtual void OnWindowResized(int width, int height);

    // The text widget that holds the keyboard focus; set its widget to give it.
    CTextInputFocus& GetTextInputFocus() { return m_TextInputFocus; }
    // Replaces the calls of the frame loop into graphics and sound; null restores
    // the defaults.
    void SetFrameServices(std::unique_ptr<CFrameServices> services);

    void AddObserver(CApplicationObserver* observer) { m_Observers.Add(observer); }
    void RemoveObserver(CApplicationObserver* observer) { m_Observers.Remove(observer); }

    const std::string& GetName() const { return m_Name; }
    const SApplicationVersion& GetReleaseVersion() const { return m_Version; }
    CIdler* GetCurrentIdler() const { return m_CurrentIdler.get(); }
    CIdler* GetRequestedIdler() const { return m_RequestedIdler; }
    bool IsSwitchRequested() const { return m_SwitchRequested; }
    CMouse* GetMouse() const { return m_Mouse.get(); }
    CKeyboard* GetKeyboard() const { return m_Keyboard.get(); }
    CApplicationWindow* GetWindow() const { return m_Window.get(); }
    CSystem& GetSystem() const { return m_System; }
    // The animation instances of the skeletal mesh objects; made empty with
    // the application, its name table filled by no one yet.
    CAnimationRegistry& GetAnimationRegistry() const { return *m_AnimationRegistry; }
    SApplicationSettings& GetSettings() const { return m_Settings; }
    bool IsQuitting() const { return m_Quit; }
    bool IsActive() const { return m_Active; }
    const SWindowMessage& GetLastMessage() const { return m_LastMessage; }

protected:
    // Makes the SDL window from the name and the settings; the constructor calls it.
    void CreateMainWindow();
    SApplicationVersion& GetEngineVersion() { return m_EngineVersion; }
    // The first version record, whose data number the data checksum adds to.
    SApplicationVersion& GetReleaseVersionRecord() { return m_Version; }

private:
    void SendInputEvent(const SInputEvent& event);
    std::int64_t OnMouseButton(const SWindowMessage& message, int action, int button);
    std::int64_t OnKeyDown(const SWindowMessage& message);
    std::int64_t OnCharacter(const SWindowMessage& message);
    std::int64_t OnSystemKeyDown(const SWindowMessage& message);
    std::int64_t DefaultProcedure(const SWindowMessage& message);
    bool IsControlHeld() const;
    void PushVolumes();
    void SwitchIdler();

    SApplicationVersion m_Version;
    SApplicationVersion m_EngineVersion;
    CTextInputFocus m_TextInputFocus;
    std::unique_ptr<CIdler> m_CurrentIdler;
    bool m_SwitchRequested = false;
    std::string m_Name;
    std::unique_ptr<CApplicationWindow> m_Window;
    CSystem& m_System;
    // Owned; may be the current idler, which is then owned once, by m_CurrentIdler.
    CIdler* m_RequestedIdler = nullptr;
    std::unique_ptr<CMouse> m_Mouse;
    std::unique_ptr<CKeyboard> m_Keyboard;
    SApplicationSettings& m_Settings;
    bool m_Quit = false;
    bool m_Active = true;
    SWindowMessage m_LastMessage;
    std::unique_ptr<CFrameServices> m_FrameServices;
    std::unique_ptr<CAnimationRegistry> m_AnimationRegistry;
    CObserverList<CApplicationObserver> m_Observers;
    // The volumes pushed last; -1 so that the first frame always pushes.
    float m_LastEffectsVolume = -1.0f;
    float m_LastMusicVolume = -1.0f;
};
