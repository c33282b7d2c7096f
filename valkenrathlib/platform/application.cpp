// The application object, its window procedure and the frame loop.

#include "platform/application.h"

#include "graphics/animation_registry.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/idler.h"
#include "platform/log.h"
#include "platform/sdl_window.h"
#include "platform/system.h"

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace
{
// The single-precision value nearest to 0.01, as the settings' percentages are
// scaled by it.
constexpr double PERCENT = static_cast<double>(0.01f);

// Set before the window is made and cleared by the destructor only while it still names that
// object. GetCurrent therefore answers the application made last, or null when there is none.
CApplication* g_Application = nullptr;
} // namespace

CApplicationObserver::~CApplicationObserver() = default;

// Settings are percentages and the master scales both results: master 50 with effects 80 gives
// about 0.5 * 0.8 = 0.4. Nothing is clamped, so a setting above 100 gives a factor above 1.
SFrameVolumes ComputeFrameVolumes(float masterVolume, float soundFxVolume, float musicVolume)
{
    const float master = static_cast<float>(masterVolume * PERCENT);
    SFrameVolumes volumes;
    volumes.m_Effects = static_cast<float>(soundFxVolume * PERCENT * master);
    volumes.m_Music = static_cast<float>(musicVolume * PERCENT * master);
    return volumes;
}

// Maps the setting to 1 plus four hundredths of it, cut toward zero. PERCENT lies a hair below
// 0.01, so whole results fall just short: 50 gives 2.99999996 and thus 2, while 51 gives 3.04 and
// thus 3. A setting of 0 gives 1. The range test is written negated so that a NaN, for which both
// comparisons are false, also ends in 0.
int ComputeMouseSpeed(float mouseSpeed)
{
    const double speed = mouseSpeed * PERCENT * 4.0 + 1.0;
    // A settings file may hold any float; converting one outside the int range
    // would be undefined.
    if (!(speed > static_cast<double>(std::numeric_limits<int>::min()) - 1.0 &&
          speed < static_cast<double>(std::numeric_limits<int>::max()) + 1.0))
        return 0;
    return static_cast<int>(speed);
}

// Takes the entry just past the middle of the list, or -1 when there is nothing to choose between.
// The answer is a processor number, not an index: for {2, 3, 6, 7}, n is 3 and the answer is 6;
// for two processors it is the second.
int ChooseMainThreadProcessor(const std::vector<int>& allowedProcessors)
{
    const std::size_t count = allowedProcessors.size();
    if (count <= 1)
        return -1;
    const std::size_t n = std::min(count / 2 + 1, count);
    return allowedProcessors[n - 1];
}

// Binds the calling thread, so it has to be called on the main thread. Only processors the thread
// may already use are considered, which respects a restriction set from outside. Threads started
// later by this thread inherit the single-processor mask unless they set their own. Answers -1
// when the thread was left as it was.
int PinMainThread()
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof(mask), &mask) != 0)
        return -1;
    std::vector<int> allowed;
    for (int processor = 0; processor < CPU_SETSIZE; ++processor)
        if (CPU_ISSET(processor, &mask))
            allowed.push_back(processor);
    const int processor = ChooseMainThreadProcessor(allowed);
    if (processor < 0)
        return -1;
    cpu_set_t pinned;
    CPU_ZERO(&pinned);
    CPU_SET(processor, &pinned);
    // Reports failure through its return value, a positive error number, unlike sched_getaffinity
    // with its -1.
    if (pthread_setaffinity_np(pthread_self(), sizeof(pinned), &pinned) != 0)
        return -1;
    return processor;
}

CApplication::CApplication(CSystem& system, SApplicationSettings& settings, std::string name,
                           const std::string& versionText)
    : CApplication(system, settings, std::move(name), versionText, nullptr)
{
}

// The null idler, mouse and keyboard stand in until real ones arrive, so the handlers and RunFrame
// call through these pointers without testing them. A window passed in is used as it is; without
// one, CreateMainWindow builds it from the settings and may throw.
CApplication::CApplication(CSystem& system, SApplicationSettings& settings, std::string name,
                           const std::string& versionText, std::unique_ptr<CApplicationWindow> window)
    : m_Version(versionText),
      m_EngineVersion(versionText),
      m_CurrentIdler(std::make_unique<CNullIdler>()),
      m_Name(std::move(name)),
      m_System(system),
      m_Mouse(std::make_unique<CNullMouse>()),
      m_Keyboard(std::make_unique<CNullKeyboard>()),
      m_Settings(settings),
      m_FrameServices(std::make_unique<CFrameServices>(system)),
      m_AnimationRegistry(std::make_unique<CAnimationRegistry>())
{
    SetKeywordToken(TOKEN_none);
    if (window)
    {
        g_Application = this;
        m_Window = std::move(window);
    }
    else
        CreateMainWindow();
}

CApplication::~CApplication()
{
    // The window goes first, so that it can hand over no message once the keyboard, mouse and
    // idler are gone.
    m_Window.reset();
    if (g_Application == this)
        g_Application = nullptr;
    m_Keyboard.reset();
    m_Mouse.reset();
    // Runs after the devices are destroyed and GetCurrent has stopped naming this object, so an
    // idler's destructor may use neither. Leave is not called on the current idler here.
    ReleaseIdlers();
    FreeAnimationRegistry(*m_AnimationRegistry);
}

void CApplication::ReleaseIdlers()
{
    // A request for the current idler itself leaves it owned by the current one.
    if (m_RequestedIdler != m_CurrentIdler.get())
        delete m_RequestedIdler;
    m_RequestedIdler = nullptr;
    m_CurrentIdler.reset();
}

CApplication* CApplication::GetCurrent() { return g_Application; }

void CApplication::CreateMainWindow()
{
    // Set ahead of the window, whose constructor receives this object, so that GetCurrent already
    // answers during that construction.
    g_Application = this;
    SWindowCreation creation;
    creation.m_Name = m_Name;
    creation.m_Width = m_Settings.m_Width;
    creation.m_Height = m_Settings.m_Height;
    creation.m_FullScreen = m_Settings.m_FullScreen;
    try
    {
        m_Window = std::make_unique<CSdlWindow>(creation, *this);
    }
    catch (...)
    {
        // The object is not made, so nothing may name it.
        g_Application = nullptr;
        throw;
    }
}

// Answers false for a token it does not take, without reading anything from the reader. The window
// was created with the earlier name and is not told of the new one.
bool CApplication::ReadMember(CReader& reader, int token)
{
    if (token != TOKEN_name)
        return false;
    reader.ReadString(m_Name);
    return true;
}

// Belongs before Run: SwitchIdler gives idlers raw pointers to the mouse and keyboard, and
// replacing the devices afterwards would leave those pointers dangling. When the system supplies
// no device, the null one stays.
void CApplication::Init()
{
    m_Window->Show();
    if (std::unique_ptr<CKeyboard> keyboard = m_System.CreateKeyboard())
        m_Keyboard = std::move(keyboard);
    if (std::unique_ptr<CMouse> mouse = m_System.CreateMouse(m_Window->GetSdlWindow(), m_Settings.m_FullScreen))
        m_Mouse = std::move(mouse);
    m_Mouse->SetPosition(0, 0);
    m_Mouse->SetBounds(m_Settings.m_Width, m_Settings.m_Height);

    // Until here GetVersion answers what the constructor made from versionText; m_Version keeps
    // that.
    m_EngineVersion.m_Name = "kvnr 1.0";
    m_EngineVersion.m_MinValue = CFixedPoint();
    m_EngineVersion.m_Executable = 668;
    m_EngineVersion.m_Data = 667;
}

// Run calls this once, after the thread is pinned and before the first frame.
void CApplication::OnBeforeRun() {}

// Called in each frame that does not quit, after sound and mouse speed are brought up to date and
// before the idler's Update.
void CApplication::OnFrame() {}

const SApplicationVersion& CApplication::GetVersion() const { return m_EngineVersion; }

bool CApplication::IsGuiCommandKey(int key, unsigned message) const
{
    return IsCommandKey(key, message, *m_Keyboard);
}

// Null brings back the default services, so m_FrameServices is never empty, which RunFrame relies
// on.
void CApplication::SetFrameServices(std::unique_ptr<CFrameServices> services)
{
    m_FrameServices = services ? std::move(services) : std::make_unique<CFrameServices>(m_System);
}

// Takes ownership of the idler; the switch itself waits for the end of a frame, so an idler may
// call this from its own Update. A later request replaces a pending one: with A current, asking
// for B and then C deletes B, and A gives way to C. A null request changes nothing.
void CApplication::RequestIdler(CIdler* idler)
{
    if (!idler)
    {
        LOG(LOG_CATEGORY_ERROR) << "Application: a request for no idler was refused" << std::endl;
        return;
    }
    m_SwitchRequested = true;
    // The pending idler is deleted only if it is neither the one asked for again nor the current
    // one, which m_CurrentIdler owns.
    if (m_RequestedIdler && m_RequestedIdler != idler && m_RequestedIdler != m_CurrentIdler.get())
        delete m_RequestedIdler;
    m_RequestedIdler = idler;
}

void CApplication::PostQuitMessage(int exitCode) { m_Window->PostQuitMessage(exitCode); }

// Answers 0 however the loop ends.
int CApplication::Run()
{
    m_Window->Update();
    const int processor = PinMainThread();
    if (processor >= 0)
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Main thread runs on processor " << processor << std::endl;
    OnBeforeRun();
    // Clears a quit message left from before, which would otherwise end the loop after one frame.
    m_LastMessage = SWindowMessage();
    while (!m_Quit)
    {
        RunFrame();
        if (m_LastMessage.m_Message == MESSAGE_QUIT)
            break;
    }
    return 0;
}

// A quit message ends the frame at once: the idler gets no further Update and a pending switch is
// not made.
void CApplication::RunFrame()
{
    // With the device lost, the pause holds the loop to at most ten frames a second; otherwise it
    // only offers its time slice to other threads.
    if (m_FrameServices->IsGraphicsDeviceLost())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    else
        std::this_thread::yield();

    m_Window->PumpMessages(*this, m_LastMessage);
    if (m_LastMessage.m_Message == MESSAGE_QUIT)
    {
        m_Quit = true;
        return;
    }

    PushVolumes();
    m_FrameServices->UpdateSound(m_FrameServices->GetTime());
    m_Mouse->SetSpeed(ComputeMouseSpeed(m_Settings.m_MouseSpeed));
    OnFrame();
    m_CurrentIdler->Update(true);
    // Comes last because the switch may destroy the idler whose Update has just returned.
    if (m_SwitchRequested)
        SwitchIdler();
}

// Calls the services only for a volume that differs from the last frame's. A change of the master
// volume normally moves both.
void CApplication::PushVolumes()
{
    const SFrameVolumes volumes =
        ComputeFrameVolumes(m_Settings.m_MasterVolume, m_Settings.m_SoundFxVolume, m_Settings.m_MusicVolume);
    if (volumes.m_Effects != m_LastEffectsVolume)
        m_FrameServices->SetEffectsVolume(volumes.m_Effects);
    if (volumes.m_Music != m_LastMusicVolume)
        m_FrameServices->SetMusicVolume(volumes.m_Music);
    m_LastEffectsVolume = volumes.m_Effects;
    m_LastMusicVolume = volumes.m_Music;
}

// Between two frames, after the old idler's last Update. Leave may request yet
// another idler; the request taken is the one pending after Leave.
void CApplication::SwitchIdler()
{
    m_CurrentIdler->Leave();
    CIdler* next = m_RequestedIdler;
    // Ownership moves on to m_CurrentIdler below. When the current idler itself was requested, it
    // is kept and entered again.
    m_RequestedIdler = nullptr;
    if (next && next != m_CurrentIdler.get())
        m_CurrentIdler.reset(next);
    // Cleared before Init and Enter, so a request made in either sets it again and is served at
    // the end of the next frame.
    m_SwitchRequested = false;
    m_CurrentIdler->Init(m_Mouse.get(), m_Keyboard.get());
    m_CurrentIdler->Enter();
    m_CurrentIdler->AfterEnter();
}

// Both devices see every message before it is dispatched, including those the procedure later
// drops, so what the handlers ask of them already takes this message into account.
std::int64_t CApplication::HandleWindowMessage(const SWindowMessage& message)
{
    m_Keyboard->TrackKeyState(message.m_Message, message.m_WParam, message.m_LParam);
    m_Mouse->TrackCursor(message.m_Message, message.m_WParam, message.m_LParam);
    return WindowProcedure(message);
}

// Equal minimum and maximum sizes keep the window from being resized by dragging. A width of 0 or
// less leaves the record as the caller filled it.
std::int64_t CApplication::OnGetMinMaxInfo(SMinMaxInfo* info)
{
    if (!info)
        return DefaultProcedure({MESSAGE_GET_MIN_MAX_INFO, 0, 0});
    // The window's client area is the settings' size; SDL adds its frame itself.
    if (m_Settings.m_Width > 0)
    {
        info->m_MinTrackWidth = m_Settings.m_Width;
        info->m_MinTrackHeight = m_Settings.m_Height;
        info->m_MaxTrackWidth = m_Settings.m_Width;
        info->m_MaxTrackHeight = m_Settings.m_Height;
    }
    return 0;
}

// An empty size keeps the previous bounds.
void CApplication::OnWindowResized(int width, int height)
{
    if (width > 0 && height > 0)
        m_Mouse->SetBounds(width, height);
}

// Needs m_Window, which is null until the window's constructor has returned and again once its
// destruction begins.
std::int64_t CApplication::DefaultProcedure(const SWindowMessage& message)
{
    return m_Window->DefaultProcedure(*this, message);
}

// A requested idler receives no input until SwitchIdler has made it current.
void CApplication::SendInputEvent(const SInputEvent& event) { m_CurrentIdler->OnInput(event); }

bool CApplication::IsControlHeld() const { return m_Keyboard->IsKeyStateDown(VK_CONTROL); }

std::int64_t CApplication::WindowProcedure(const SWindowMessage& message)
{
    switch (message.m_Message)
    {
    case MESSAGE_DESTROY:
        PostQuitMessage(0);
        return 0;
    // Any other value leaves m_Active unchanged.
    case MESSAGE_ACTIVATE:
        if (message.m_WParam == ACTIVATE_INACTIVE)
            m_Active = false;
        else if (message.m_WParam == ACTIVATE_ACTIVE || message.m_WParam == ACTIVATE_CLICK_ACTIVE)
            m_Active = true;
        return DefaultProcedure(message);
    case MESSAGE_ACTIVATE_APPLICATION:
    case MESSAGE_SET_CURSOR:
        m_Mouse->SetCursor(m_Mouse->GetCursor());
        return 0;
    case MESSAGE_GET_MIN_MAX_INFO:
        // A message carries no record; the window asks through OnGetMinMaxInfo.
        return OnGetMinMaxInfo(nullptr);
    case MESSAGE_SIZE:
    {
        // Width is in the low 16 bits and height in the high 16: 0x03000400 means 1024 by 768.
        const std::uint32_t size = static_cast<std::uint32_t>(message.m_LParam);
        OnWindowResized(static_cast<int>(LowWord(size)), static_cast<int>(HighWord(size)));
        return DefaultProcedure(message);
    }
    case MESSAGE_LEFT_BUTTON_DOWN:
    case MESSAGE_NC_LEFT_BUTTON_DOWN:
        // The caption hit-test (for the client message: the right button alone
        // held) also gets the default processing, so the window can be dragged.
        if (message.m_WParam == HIT_TEST_CAPTION)
            DefaultProcedure(message);
        return OnMouseButton(message, INPUT_ACTION_PRESSED, INPUT_BUTTON_LEFT);
    case MESSAGE_LEFT_BUTTON_UP:
    case MESSAGE_NC_LEFT_BUTTON_UP:
        return OnMouseButton(message, INPUT_ACTION_RELEASED, INPUT_BUTTON_LEFT);
    case MESSAGE_LEFT_BUTTON_DOUBLE_CLICK:
        return OnMouseButton(message, INPUT_ACTION_DOUBLE_CLICK, INPUT_BUTTON_LEFT);
    case MESSAGE_RIGHT_BUTTON_DOWN:
        return OnMouseButton(message, INPUT_ACTION_PRESSED, INPUT_BUTTON_RIGHT);
    case MESSAGE_RIGHT_BUTTON_UP:
        return OnMouseButton(message, INPUT_ACTION_RELEASED, INPUT_BUTTON_RIGHT);
    case MESSAGE_RIGHT_BUTTON_DOUBLE_CLICK:
        return OnMouseButton(message, INPUT_ACTION_DOUBLE_CLICK, INPUT_BUTTON_RIGHT);
    case MESSAGE_MIDDLE_BUTTON_DOWN:
        return OnMouseButton(message, INPUT_ACTION_PRESSED, INPUT_BUTTON_MIDDLE);
    case MESSAGE_MIDDLE_BUTTON_UP:
        return OnMouseButton(message, INPUT_ACTION_RELEASED, INPUT_BUTTON_MIDDLE);
    case MESSAGE_MIDDLE_BUTTON_DOUBLE_CLICK:
        return OnMouseButton(message, INPUT_ACTION_DOUBLE_CLICK, INPUT_BUTTON_MIDDLE);
    // A wheel turn is reported as a press that no release follows.
    case MESSAGE_MOUSE_WHEEL:
        return OnMouseButton(message, INPUT_ACTION_PRESSED, INPUT_BUTTON_WHEEL);
    case MESSAGE_MOUSE_MOVE:
        if (m_TextInputFocus.IsActive())
        {
            // The words are read as signed, since a position can lie left of or above the origin:
            // 0xFFFB is -5, not 65531. Without text focus a move sends no event; TrackCursor has
            // already seen it.
            const std::uint32_t position = static_cast<std::uint32_t>(message.m_LParam);
            m_TextInputFocus.GetWidget()->OnMousePosition(SignedLowWord(position), SignedHighWord(position));
        }
        return 0;
    case MESSAGE_KEY_DOWN:
        return OnKeyDown(message);
    case MESSAGE_CHAR:
        return OnCharacter(message);
    case MESSAGE_SYSTEM_KEY_DOWN:
        return OnSystemKeyDown(message);
    default:
        return DefaultProcedure(message);
    }
}

// Only left presses and releases are diverted to the text widget; a left double click and the
// other buttons reach the idler even while text has the focus.
std::int64_t CApplication::OnMouseButton(const SWindowMessage& message, int action, int button)
{
    // The text widget takes the left button's presses and releases; the mouse
    // still learns of them.
    const bool left = button == INPUT_BUTTON_LEFT && action != INPUT_ACTION_DOUBLE_CLICK;
    if (left && m_TextInputFocus.IsActive())
    {
        m_TextInputFocus.GetWidget()->OnMouseButton(action == INPUT_ACTION_PRESSED);
        m_Mouse->OnMouseMessage(message.m_Message, message.m_WParam, message.m_LParam);
        return 0;
    }
    // The mouse takes the message first because the event is then built from it.
    m_Mouse->OnMouseMessage(message.m_Message, message.m_WParam, message.m_LParam);
    SendInputEvent(MakeMouseEvent(m_Mouse.get(), action, button));
    return 0;
}

// With text focus the key goes to the widget's side and never to the idler. Without it, a plain
// letter is dropped here and sent by OnCharacter, while Control with that letter is sent here and
// dropped there, so neither arrives twice.
std::int64_t CApplication::OnKeyDown(const SWindowMessage& message)
{
    const int key = static_cast<int>(message.m_WParam);
    if (m_TextInputFocus.IsActive())
    {
        m_TextInputFocus.OnKeyDown(key);
        m_Keyboard->OnKeyMessage(message.m_Message, message.m_WParam, message.m_LParam);
        return 0;
    }
    // Other keys are text, which arrives as characters.
    if (IsGuiCommandKey(key, MESSAGE_KEY_DOWN) || IsControlHeld())
    {
        SendInputEvent(MakeKeyboardEvent(key, MESSAGE_KEY_DOWN));
        m_Keyboard->OnKeyMessage(message.m_Message, message.m_WParam, message.m_LParam);
    }
    return 0;
}

// The Control test comes before the focus test, so a shortcut's character is not typed into the
// text widget either.
std::int64_t CApplication::OnCharacter(const SWindowMessage& message)
{
    // Control with a letter is a shortcut, which arrived as its key down.
    if (IsControlHeld())
        return 0;
    const int character = static_cast<int>(message.m_WParam);
    if (m_TextInputFocus.IsActive())
    {
        m_TextInputFocus.OnCharacter(message.m_WParam);
        m_Keyboard->OnKeyMessage(message.m_Message, message.m_WParam, message.m_LParam);
        return 0;
    }
    // Tested only without text focus, so a focused widget still receives such characters.
    if (IsGuiCommandKey(character, MESSAGE_CHAR))
        return 0;
    SendInputEvent(MakeKeyboardEvent(character, MESSAGE_CHAR));
    m_Keyboard->OnKeyMessage(message.m_Message, message.m_WParam, message.m_LParam);
    return 0;
}

// Does not look at the text focus: these keys reach the idler even while a widget takes text. F10
// as a command, or with Control, goes as F10 and wins over the Alt case below.
std::int64_t CApplication::OnSystemKeyDown(const SWindowMessage& message)
{
    const bool alt = (static_cast<std::uint32_t>(message.m_LParam) & KEY_DATA_ALT_DOWN) != 0;
    const int key = static_cast<int>(message.m_WParam);
    if (key == VK_F10 && (IsGuiCommandKey(VK_F10, MESSAGE_SYSTEM_KEY_DOWN) || IsControlHeld()))
    {
        SendInputEvent(MakeKeyboardEvent(VK_F10, MESSAGE_SYSTEM_KEY_DOWN));
        m_Keyboard->OnKeyMessage(MESSAGE_SYSTEM_KEY_DOWN, VK_F10, message.m_LParam);
        return 0;
    }
    // Alt pressed alone reaches the idler too: the map screen edits a theatre
    // while it is held.
    if (key == VK_MENU)
        SendInputEvent(MakeKeyboardEvent(VK_MENU, MESSAGE_SYSTEM_KEY_DOWN));
    // Alt with Enter, and Alt with F10 when F10 is no command, reach the idler as
    // Alt with Enter.
    if ((key == VK_RETURN || key == VK_F10) && alt)
    {
        // The idler is told Enter even for Alt with F10, while the keyboard gets the message with
        // the key really pressed.
        SendInputEvent(MakeKeyboardEvent(VK_RETURN, MESSAGE_SYSTEM_KEY_DOWN));
        m_Keyboard->OnKeyMessage(message.m_Message, message.m_WParam, message.m_LParam);
        return 0;
    }
    // Alt alone also ends here, after its event was sent, as does F10 without Alt when it is no
    // command.
    return DefaultProcedure(message);
}
