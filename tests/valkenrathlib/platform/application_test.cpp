/*
 * Drives CApplication a frame or a window message at a time and checks what it asks of a fake
 * window, mouse, sound services and idlers, the screens it switches between. The fixture's SetUp
 * leaves an initialised application with the idler "I" entered and an empty journal, so a test
 * sees the calls it causes itself. Idlers note their calls in a shared journal, which shows the
 * order of calls across several of them. The application owns the window, the services and the
 * idlers it is given; the fixture's plain pointers to them hold as long as it keeps those objects.
 */
#include "input/keyboard.h"
#include "input/mouse.h"
#include "input/text_input_focus.h"
#include "input/win_keyboard.h"
#include "platform/application.h"
#include "platform/idler.h"
#include "platform/system.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using CJournal = std::vector<std::string>;

// A window whose queue the test fills; it records what the application asks of it.
class CFakeWindow : public CApplicationWindow
{
public:
    void Show() override { ++m_Shown; }
    void Update() override { ++m_Updated; }
    void PumpMessages(CWindowMessageHandler& handler, SWindowMessage& last) override
    {
        while (!m_Queue.empty())
        {
            // Copied because pop_front destroys the element. Taking it off before it is handled
            // lets a handler add to the queue.
            const SWindowMessage message = m_Queue.front();
            m_Queue.pop_front();
            last = message;
            handler.HandleWindowMessage(message);
        }
        // The quit comes once, after the queue has run empty, and through last alone: the handler
        // is not called for it. Posted while a message is handled, it is still delivered in the
        // same pump, behind the messages already waiting.
        if (m_QuitPosted)
        {
            m_QuitPosted = false;
            last = {MESSAGE_QUIT, 0, 0};
        }
    }
    void PostQuitMessage(int) override { m_QuitPosted = true; }
    std::int64_t DefaultProcedure(CWindowMessageHandler& handler, const SWindowMessage& message) override
    {
        m_Defaults.push_back(message);
        // Acts as the system does when a window is closed: a destroy message goes back to the
        // handler within the same call. The close is recorded first, so it stands ahead of
        // anything that the destroy brings about.
        if (message.m_Message == MESSAGE_CLOSE)
            handler.HandleWindowMessage({MESSAGE_DESTROY, 0, 0});
        return 0;
    }
    SDL_Window* GetSdlWindow() const override { return nullptr; }

    std::deque<SWindowMessage> m_Queue;
    std::vector<SWindowMessage> m_Defaults;
    bool m_QuitPosted = false;
    int m_Shown = 0;
    int m_Updated = 0;
};

class CRecordingMouse : public CNullMouse
{
public:
    bool OnMouseMessage(unsigned message, std::uint32_t wparam, std::int32_t lparam) override
    {
        m_Messages.push_back({message, wparam, lparam});
        return true;
    }
    void TrackCursor(unsigned message, std::uint32_t wparam, std::int32_t lparam) override
    {
        m_Tracked.push_back({message, wparam, lparam});
    }
    void SetSpeed(int speed) override { m_Speeds.push_back(speed); }
    void SetCursor(int index) override { m_CursorsSet.push_back(index); }
    // A fixed index that the cursor test looks for when the application sets the current cursor
    // again.
    int GetCursor() const override { return 7; }
    void SetPosition(int x, int y) override { m_Position = {x, y}; }
    void SetBounds(int width, int height) override { m_Bounds = {width, height}; }

    std::vector<SWindowMessage> m_Messages;
    std::vector<SWindowMessage> m_Tracked;
    std::vector<int> m_Speeds;
    std::vector<int> m_CursorsSet;
    // No test expects -1, so a call that was not made can be told from one that passed 0, 0.
    SMousePoint m_Position{-1, -1};
    SMousePoint m_Bounds{-1, -1};
};

// The inert system with the real keyboard and a recording mouse.
class CTestSystem : public CNullSystem
{
public:
    std::unique_ptr<CKeyboard> CreateKeyboard() override { return std::make_unique<CWinKeyboard>(); }
    // Init takes its devices from here, which is why the fixture can cast the application's mouse
    // to CRecordingMouse afterwards.
    std::unique_ptr<CMouse> CreateMouse(SDL_Window*, bool) override { return std::make_unique<CRecordingMouse>(); }
};

class CRecordingIdler : public CIdler
{
public:
    // The journal is kept by reference and must outlive the idler, since the destructor still
    // writes to it.
    CRecordingIdler(std::string name, CJournal& journal) : m_Name(std::move(name)), m_Journal(journal) {}
    ~CRecordingIdler() override { Note("deleted"); }

    void Update(bool frame) override
    {
        // The note comes before the hook runs, so whatever the hook causes stands after it in the
        // journal.
        Note(frame ? "Update" : "Update(false)");
        if (m_OnUpdate)
            m_OnUpdate();
    }
    void Init(CMouse* mouse, CKeyboard* keyboard) override
    {
        m_Mouse = mouse;
        m_Keyboard = keyboard;
        Note("Init");
    }
    void Enter() override
    {
        Note("Enter");
        if (m_OnEnter)
            m_OnEnter();
    }
    void Leave() override { Note("Leave"); }
    void AfterEnter() override { Note("AfterEnter"); }
    // Events are kept apart from the journal, so a test can show that no call was noted although
    // input arrived.
    void OnInput(const SInputEvent& event) override { m_Events.push_back(event); }

    std::function<void()> m_OnUpdate;
    std::function<void()> m_OnEnter;
    std::vector<SInputEvent> m_Events;
    CMouse* m_Mouse = nullptr;
    CKeyboard* m_Keyboard = nullptr;

private:
    void Note(const std::string& what) { m_Journal.push_back(m_Name + "." + what); }

    std::string m_Name;
    CJournal& m_Journal;
};

class CRecordingServices : public CFrameServices
{
public:
    explicit CRecordingServices(CSystem& system) : CFrameServices(system) {}
    bool IsGraphicsDeviceLost() override { return m_Lost; }
    void SetEffectsVolume(float volume) override { m_Effects.push_back(volume); }
    void SetMusicVolume(float volume) override { m_Music.push_back(volume); }
    void UpdateSound(double time) override { m_SoundTimes.push_back(time); }
    double GetTime() override { return m_Time; }

    bool m_Lost = false;
    // The clock stands still until a test moves it, so the times passed to UpdateSound can be
    // compared exactly.
    double m_Time = 12.5;
    std::vector<float> m_Effects;
    std::vector<float> m_Music;
    std::vector<double> m_SoundTimes;
};

class CRecordingWidget : public CTextInputWidget
{
public:
    bool IsActive() const override { return m_Active; }
    void OnMousePosition(int x, int y) override
    {
        m_Calls.push_back("position " + std::to_string(x) + "," + std::to_string(y));
    }
    void OnMouseButton(bool down) override { m_Calls.push_back(down ? "button down" : "button up"); }
    void InsertCharacter(unsigned char character) override { m_Calls.push_back("insert " + std::to_string(character)); }
    // The command is noted by its number, so "edit 2" in a test depends on the order of the values
    // in ETextEditCommand.
    void OnEditCommand(ETextEditCommand command) override { m_Calls.push_back("edit " + std::to_string(command)); }
    void CancelEdit() override { m_Calls.push_back("cancel"); }

    bool m_Active = true;
    std::vector<std::string> m_Calls;
};

// An application whose GUI may refuse F10 as a command key.
class CTestApplication : public CApplication
{
public:
    using CApplication::CApplication;
    bool IsGuiCommandKey(int key, unsigned message) const override
    {
        if (key == VK_F10 && !m_F10IsCommand)
            return false;
        return CApplication::IsGuiCommandKey(key, message);
    }
    bool m_F10IsCommand = true;
};

class ApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto window = std::make_unique<CFakeWindow>();
        // The plain pointer is taken before the window is moved into the application, as the
        // unique_ptr is empty afterwards. The services are handled in the same way.
        m_Window = window.get();
        m_App = std::make_unique<CTestApplication>(m_System, m_Settings, "Kvnr", "Kvnr v4.02", std::move(window));
        auto services = std::make_unique<CRecordingServices>(m_System);
        m_Services = services.get();
        m_App->SetFrameServices(std::move(services));
        m_App->Init();
        m_Idler = new CRecordingIdler("I", m_Journal);
        // The application takes the idler over and deletes it. The request waits for the end of a
        // frame, so one frame has to run before "I" is the current idler; its notes from being
        // entered are then cleared.
        m_App->RequestIdler(m_Idler);
        m_App->RunFrame();
        m_Journal.clear();
    }

    // The cast holds after Init. Before it the application has a plain null mouse, not a
    // CRecordingMouse.
    CRecordingMouse& Mouse() { return static_cast<CRecordingMouse&>(*m_App->GetMouse()); }
    CKeyboard& Keyboard() { return *m_App->GetKeyboard(); }

    // Sends the messages through the window's queue, as the frame loop does.
    void Send(std::initializer_list<SWindowMessage> messages)
    {
        // Each message goes straight to the handler. m_Queue is not used and no frame runs, so the
        // effects can be checked as soon as Send returns.
        for (const SWindowMessage& message : messages)
            m_App->HandleWindowMessage(message);
    }
    // Nothing releases the key, so control stays down for later messages. The press itself also
    // reaches the idler as an event, which tests either expect or clear away.
    void HoldControl() { Send({{MESSAGE_KEY_DOWN, VK_CONTROL, 1}}); }

    CTestSystem m_System;
    SApplicationSettings m_Settings;
    CJournal m_Journal;
    CFakeWindow* m_Window = nullptr;
    CRecordingServices* m_Services = nullptr;
    // Members are destroyed from the last to the first, so the application goes while the journal,
    // the settings and the system still exist. Its idlers write to the journal as they are
    // deleted, so m_App must stay below it.
    std::unique_ptr<CTestApplication> m_App;
    CRecordingIdler* m_Idler = nullptr;
};

// Restores the calling thread's processors when a test ran the frame loop.
class CAffinityGuard
{
public:
    // If the mask cannot be read, m_Saved is false and the destructor changes nothing.
    CAffinityGuard() { m_Saved = pthread_getaffinity_np(pthread_self(), sizeof(m_Mask), &m_Mask) == 0; }
    ~CAffinityGuard()
    {
        if (m_Saved)
            pthread_setaffinity_np(pthread_self(), sizeof(m_Mask), &m_Mask);
    }

private:
    cpu_set_t m_Mask{};
    bool m_Saved = false;
};

SInputEvent KeyEvent(int key, int message) { return MakeKeyboardEvent(key, message); }

// ---- The idler protocol ----

TEST_F(ApplicationTest, FirstIdlerIsInitialisedEnteredThenUpdatedFromTheNextFrame)
{
    // A separate application is needed here because the one in the fixture already has an idler.
    // The journal is declared first so that it outlives the application.
    CJournal journal;
    auto window = std::make_unique<CFakeWindow>();
    CApplication app(m_System, m_Settings, "Kvnr", "v", std::move(window));
    app.Init();
    auto* idler = new CRecordingIdler("A", journal);
    app.RequestIdler(idler);
    EXPECT_TRUE(journal.empty()) << "the switch waits for the end of the frame";
    app.RunFrame();
    EXPECT_EQ(journal, (CJournal{"A.Init", "A.Enter", "A.AfterEnter"}));
    EXPECT_EQ(app.GetCurrentIdler(), idler);
    EXPECT_EQ(idler->m_Mouse, app.GetMouse());
    EXPECT_EQ(idler->m_Keyboard, app.GetKeyboard());
    EXPECT_FALSE(app.IsSwitchRequested());
    journal.clear();
    app.RunFrame();
    EXPECT_EQ(journal, (CJournal{"A.Update"}));
}

TEST_F(ApplicationTest, SwitchLeavesAndDeletesTheOldIdlerAfterItsLastUpdate)
{
    auto* next = new CRecordingIdler("B", m_Journal);
    // Requested from inside the frame, as screens do.
    m_Idler->m_OnUpdate = [&] { m_App->RequestIdler(next); };
    m_App->RunFrame();
    // The switch follows Update in the same frame, so the old idler is not deleted while its own
    // function is still running. It is also gone before the new one sees Init.
    EXPECT_EQ(m_Journal, (CJournal{"I.Update", "I.Leave", "I.deleted", "B.Init", "B.Enter", "B.AfterEnter"}));
    EXPECT_EQ(m_App->GetCurrentIdler(), next);
}

TEST_F(ApplicationTest, SecondRequestBeforeTheSwitchDeletesTheFirstUnentered)
{
    auto* a = new CRecordingIdler("A", m_Journal);
    auto* b = new CRecordingIdler("B", m_Journal);
    m_App->RequestIdler(a);
    m_App->RequestIdler(b);
    // The replaced idler is deleted at once. It was not entered yet, so it gets no Leave.
    EXPECT_EQ(m_Journal, (CJournal{"A.deleted"}));
    m_App->RunFrame();
    EXPECT_EQ(m_Journal,
              (CJournal{"A.deleted", "I.Update", "I.Leave", "I.deleted", "B.Init", "B.Enter", "B.AfterEnter"}));
}

TEST_F(ApplicationTest, RequestingTheSameIdlerTwiceKeepsIt)
{
    auto* a = new CRecordingIdler("A", m_Journal);
    m_App->RequestIdler(a);
    // The pending idler is asked for again. Deleting the replaced request without comparing the
    // two would leave the application with a pointer to a deleted idler.
    m_App->RequestIdler(a);
    m_App->RunFrame();
    EXPECT_EQ(m_Journal, (CJournal{"I.Update", "I.Leave", "I.deleted", "A.Init", "A.Enter", "A.AfterEnter"}));
}

TEST_F(ApplicationTest, RequestingTheCurrentIdlerLeavesAndEntersItAgain)
{
    m_App->RequestIdler(m_Idler);
    m_App->RunFrame();
    // The same object goes through the whole switch, from Leave to AfterEnter, but is not deleted
    // in between.
    EXPECT_EQ(m_Journal, (CJournal{"I.Update", "I.Leave", "I.Init", "I.Enter", "I.AfterEnter"}));
    EXPECT_EQ(m_App->GetCurrentIdler(), m_Idler);
}

TEST_F(ApplicationTest, ReplacingARequestForTheCurrentIdlerDoesNotDeleteIt)
{
    auto* a = new CRecordingIdler("A", m_Journal);
    m_App->RequestIdler(m_Idler);
    // A replaced request is otherwise deleted at once. Here it is also the running idler, which
    // must live until its last Update and its Leave.
    m_App->RequestIdler(a);
    EXPECT_TRUE(m_Journal.empty());
    m_App->RunFrame();
    EXPECT_EQ(m_Journal, (CJournal{"I.Update", "I.Leave", "I.deleted", "A.Init", "A.Enter", "A.AfterEnter"}));
}

TEST_F(ApplicationTest, DestroyingWithTheCurrentIdlerRequestedDeletesItOnce)
{
    m_App->RequestIdler(m_Idler);
    m_App.reset();
    // The idler is both current and pending, so two pointers lead to one object and it must be
    // deleted a single time. Destruction does not send Leave.
    EXPECT_EQ(m_Journal, (CJournal{"I.deleted"}));
}

TEST_F(ApplicationTest, DestroyingDeletesAPendingIdlerAndTheCurrentOne)
{
    m_App->RequestIdler(new CRecordingIdler("A", m_Journal));
    m_App.reset();
    // The pending idler goes first, then the current one.
    EXPECT_EQ(m_Journal, (CJournal{"A.deleted", "I.deleted"}));
}

TEST_F(ApplicationTest, NullRequestIsRefused)
{
    m_App->RequestIdler(nullptr);
    EXPECT_FALSE(m_App->IsSwitchRequested());
    m_App->RunFrame();
    EXPECT_EQ(m_Journal, (CJournal{"I.Update"}));
    EXPECT_EQ(m_App->GetCurrentIdler(), m_Idler);
}

TEST_F(ApplicationTest, RequestMadeWhileEnteringWaitsForTheNextFrame)
{
    auto* a = new CRecordingIdler("A", m_Journal);
    auto* b = new CRecordingIdler("B", m_Journal);
    // B is requested in the middle of the switch to A. That switch has to finish with A current
    // and must not clear the new request, which the next frame then carries out.
    a->m_OnEnter = [&] { m_App->RequestIdler(b); };
    m_App->RequestIdler(a);
    m_App->RunFrame();
    EXPECT_EQ(m_App->GetCurrentIdler(), a);
    EXPECT_TRUE(m_App->IsSwitchRequested());
    m_Journal.clear();
    m_App->RunFrame();
    EXPECT_EQ(m_Journal, (CJournal{"A.Update", "A.Leave", "A.deleted", "B.Init", "B.Enter", "B.AfterEnter"}));
}

// ---- Quitting ----

TEST_F(ApplicationTest, QuitPostedInAFrameEndsTheLoopInTheNextOneBeforeAnyUpdate)
{
    CAffinityGuard guard;
    int frames = 0;
    // The third frame posts the quit and still runs to its end. The fourth finds the quit while
    // pumping messages and stops before Update, so the count stays at 3.
    m_Idler->m_OnUpdate = [&] {
        if (++frames == 3)
            m_App->PostQuitMessage();
    };
    EXPECT_EQ(m_App->Run(), 0);
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(m_App->IsQuitting());
    EXPECT_EQ(m_App->GetLastMessage().m_Message, MESSAGE_QUIT);
    // Counts the window's updates from SetUp to the end of Run: one in total, although several
    // frames ran.
    EXPECT_EQ(m_Window->m_Updated, 1);
}

TEST_F(ApplicationTest, ClosingTheWindowDestroysItAndQuits)
{
    CAffinityGuard guard;
    // A key waiting behind the close still reaches the idler: the quit comes last.
    m_Window->m_Queue = {{MESSAGE_CLOSE, 0, 0}, {MESSAGE_KEY_DOWN, VK_ESCAPE, 1}};
    // The close gets default processing, which sends a destroy; that posts the quit, and the fake
    // hands it over once the queue is empty. All of this happens in one pump, ahead of any Update.
    EXPECT_EQ(m_App->Run(), 0);
    EXPECT_TRUE(m_Journal.empty()) << "no frame of the idler ran";
    EXPECT_EQ(m_Idler->m_Events, (std::vector<SInputEvent>{KeyEvent(VK_ESCAPE, MESSAGE_KEY_DOWN)}));
    ASSERT_FALSE(m_Window->m_Defaults.empty());
    EXPECT_EQ(m_Window->m_Defaults.front().m_Message, MESSAGE_CLOSE);
}

// ---- Initialisation ----

TEST_F(ApplicationTest, InitShowsTheWindowMakesTheDevicesAndSetsTheEngineVersion)
{
    CFakeWindow* window = new CFakeWindow;
    m_Settings.m_Width = 800;
    m_Settings.m_Height = 600;
    CApplication app(m_System, m_Settings, "Kvnr", "Kvnr v4.02", std::unique_ptr<CApplicationWindow>(window));
    // The newest application becomes the current one even though the fixture's is still alive.
    EXPECT_EQ(CApplication::GetCurrent(), &app);
    EXPECT_EQ(app.GetVersion().m_Name, "Kvnr v4.02");
    EXPECT_EQ(app.GetVersion().m_Executable, 0);
    // Until Init the devices are null objects rather than null pointers, so they can be called
    // without a check.
    EXPECT_NE(dynamic_cast<CNullMouse*>(app.GetMouse()), nullptr);
    EXPECT_NE(dynamic_cast<CNullKeyboard*>(app.GetKeyboard()), nullptr);

    app.Init();
    EXPECT_EQ(window->m_Shown, 1);
    EXPECT_NE(dynamic_cast<CWinKeyboard*>(app.GetKeyboard()), nullptr);
    auto* mouse = dynamic_cast<CRecordingMouse*>(app.GetMouse());
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->m_Position, (SMousePoint{0, 0}));
    EXPECT_EQ(mouse->m_Bounds, (SMousePoint{800, 600}));

    // Init changes what GetVersion returns to the engine's version. The name given to the
    // constructor stays available from GetReleaseVersion.
    SApplicationVersion engine("kvnr 1.0");
    engine.m_Executable = 668;
    engine.m_Data = 667;
    EXPECT_EQ(app.GetVersion(), engine);
    EXPECT_EQ(app.GetReleaseVersion(), SApplicationVersion("Kvnr v4.02"));
}

TEST_F(ApplicationTest, TheCurrentApplicationIsForgottenWhenDestroyed)
{
    EXPECT_EQ(CApplication::GetCurrent(), m_App.get());
    m_App.reset();
    EXPECT_EQ(CApplication::GetCurrent(), nullptr);
}

// ---- Volumes, sound and mouse speed ----

TEST(FrameVolumes, PercentagesAreScaledInSinglePrecision)
{
    // The master volume scales both others: 50 for master and 50 for music give 0.5 * 0.5 = 0.25.
    // The floats are compared exactly, so a change in the precision or in the order of the
    // multiplications shows.
    const struct
    {
        float master, effects, music;
        float expectedEffects, expectedMusic;
    } cases[] = {
        {100, 100, 100, 1.0f, 1.0f},
        {50, 100, 50, 0.5f, 0.25f},
        {0, 100, 100, 0.0f, 0.0f},
        // The factor lies just below 0.01, so these fall one step below 0.3 and 0.4.
        {100, 30, 70, 0.29999998211860657f, 0.699999988079071f},
        {80, 50, 25, 0.3999999761581421f, 0.19999998807907104f},
    };
    for (const auto& c : cases)
    {
        const SFrameVolumes volumes = ComputeFrameVolumes(c.master, c.effects, c.music);
        EXPECT_EQ(volumes.m_Effects, c.expectedEffects) << c.master << " " << c.effects;
        EXPECT_EQ(volumes.m_Music, c.expectedMusic) << c.master << " " << c.music;
    }
}

TEST_F(ApplicationTest, VolumesArePushedOnTheFirstFrameAndThenOnlyWhenTheyChange)
{
    // With the master at 0 both results are 0, so the first push cannot come from a comparison
    // with a stored 0.
    m_Settings.m_MasterVolume = 0.0f;
    CApplication app(m_System, m_Settings, "Kvnr", "v", std::make_unique<CFakeWindow>());
    auto services = std::make_unique<CRecordingServices>(m_System);
    CRecordingServices& pushes = *services;
    app.SetFrameServices(std::move(services));

    // Init was not called and there is no idler; a frame must run with the null devices as well.
    app.RunFrame();
    EXPECT_EQ(pushes.m_Effects, (std::vector<float>{0.0f})) << "the first frame pushes even 0";
    EXPECT_EQ(pushes.m_Music, (std::vector<float>{0.0f}));
    app.RunFrame();
    EXPECT_EQ(pushes.m_Effects.size(), 1u);
    EXPECT_EQ(pushes.m_Music.size(), 1u);

    m_Settings.m_MasterVolume = 50.0f;
    m_Settings.m_MusicVolume = 50.0f;
    // The effects are now held at 0 by their own setting instead of the master. The settings have
    // changed but the result has not, and it is the result that decides about a push.
    m_Settings.m_SoundFxVolume = 0.0f;
    app.RunFrame();
    EXPECT_EQ(pushes.m_Effects, (std::vector<float>{0.0f})) << "effects stayed 0";
    EXPECT_EQ(pushes.m_Music, (std::vector<float>{0.0f, 0.25f}));
}

TEST_F(ApplicationTest, EveryFrameUpdatesSoundWithTheClockAndGivesTheMouseItsSpeed)
{
    // The frame run by SetUp has already left an entry in both lists.
    m_Services->m_SoundTimes.clear();
    Mouse().m_Speeds.clear();
    m_Settings.m_MouseSpeed = 100.0f;
    m_Services->m_Time = 3.25;
    m_App->RunFrame();
    m_Settings.m_MouseSpeed = 25.0f;
    m_App->RunFrame();
    EXPECT_EQ(m_Services->m_SoundTimes, (std::vector<double>{3.25, 3.25}));
    // 100 percent gives 4 and 25 percent gives 1, so the setting is read anew in each frame.
    EXPECT_EQ(Mouse().m_Speeds, (std::vector<int>{4, 1}));
}

TEST(MouseSpeed, StepsOfTwentyFivePercentFallToTheLowerStep)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // A value just above a multiple of 25 belongs to the next speed: 75 gives 3 and 76 gives 4,
    // while 0 gives 1 as 25 does. NaN, the infinities and values beyond the range of an int give
    // 0, because converting such a float to an int is undefined.
    const struct
    {
        float percent;
        int speed;
    } cases[] = {
        {0, 1}, {25, 1}, {25.5f, 2}, {50, 2}, {75, 3}, {76, 4}, {100, 4}, {101, 5}, {-100, -2},
        {nan, 0}, {infinity, 0}, {-infinity, 0}, {1e30f, 0}, {-1e30f, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputeMouseSpeed(c.percent), c.speed) << c.percent;
}

TEST_F(ApplicationTest, LostDeviceSleepsAFrame)
{
    m_Services->m_Lost = true;
    // The sleep is tested against a lower limit alone, since a busy machine can stretch it.
    // steady_clock does not jump when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    m_App->RunFrame();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(95));
}

// ---- Processor affinity ----

TEST(MainThreadProcessor, ChoosesTheAllowedProcessorPastTheMiddle)
{
    // The result is the entry at index size / 2, so six processors give index 3, which is 7 in the
    // last row. It is a processor number and not an index: {4, 6} gives 6. With fewer than two
    // there is nothing to choose and the answer is -1.
    const struct
    {
        std::vector<int> allowed;
        int processor;
    } cases[] = {
        {{}, -1},          {{3}, -1},          {{0, 1}, 1},        {{4, 6}, 6},
        {{0, 1, 2}, 1},    {{0, 1, 2, 3}, 2},  {{0, 1, 2, 3, 4, 5, 6, 7}, 4},
        {{1, 3, 5, 7, 9, 11}, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseMainThreadProcessor(c.allowed), c.processor) << c.allowed.size();
}

TEST(MainThreadProcessor, PinsTheCallingThreadToTheChosenProcessor)
{
    // Pinning lasts beyond the call. Without the guard, later tests in this thread would keep
    // running on the one processor.
    CAffinityGuard guard;
    cpu_set_t before;
    ASSERT_EQ(sched_getaffinity(0, sizeof(before), &before), 0);
    const int processor = PinMainThread();
    cpu_set_t after;
    ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof(after), &after), 0);
    // The test may itself be limited to a single processor. Then PinMainThread has no choice and
    // the checks below do not apply.
    if (CPU_COUNT(&before) <= 1)
    {
        EXPECT_EQ(processor, -1);
        return;
    }
    ASSERT_GE(processor, 0);
    EXPECT_EQ(CPU_COUNT(&after), 1);
    EXPECT_TRUE(CPU_ISSET(processor, &after));
}

// ---- The window procedure ----

TEST_F(ApplicationTest, MouseButtonsReachTheMouseAndTheIdler)
{
    // Buttons pressed in the window's frame give the same events as those inside it, and a turn of
    // the wheel is reported as a pressed button.
    const struct
    {
        unsigned message;
        int action;
        int button;
    } cases[] = {
        {MESSAGE_LEFT_BUTTON_DOWN, INPUT_ACTION_PRESSED, INPUT_BUTTON_LEFT},
        {MESSAGE_NC_LEFT_BUTTON_DOWN, INPUT_ACTION_PRESSED, INPUT_BUTTON_LEFT},
        {MESSAGE_LEFT_BUTTON_UP, INPUT_ACTION_RELEASED, INPUT_BUTTON_LEFT},
        {MESSAGE_NC_LEFT_BUTTON_UP, INPUT_ACTION_RELEASED, INPUT_BUTTON_LEFT},
        {MESSAGE_LEFT_BUTTON_DOUBLE_CLICK, INPUT_ACTION_DOUBLE_CLICK, INPUT_BUTTON_LEFT},
        {MESSAGE_RIGHT_BUTTON_DOWN, INPUT_ACTION_PRESSED, INPUT_BUTTON_RIGHT},
        {MESSAGE_RIGHT_BUTTON_UP, INPUT_ACTION_RELEASED, INPUT_BUTTON_RIGHT},
        {MESSAGE_RIGHT_BUTTON_DOUBLE_CLICK, INPUT_ACTION_DOUBLE_CLICK, INPUT_BUTTON_RIGHT},
        {MESSAGE_MIDDLE_BUTTON_DOWN, INPUT_ACTION_PRESSED, INPUT_BUTTON_MIDDLE},
        {MESSAGE_MIDDLE_BUTTON_UP, INPUT_ACTION_RELEASED, INPUT_BUTTON_MIDDLE},
        {MESSAGE_MIDDLE_BUTTON_DOUBLE_CLICK, INPUT_ACTION_DOUBLE_CLICK, INPUT_BUTTON_MIDDLE},
        {MESSAGE_MOUSE_WHEEL, INPUT_ACTION_PRESSED, INPUT_BUTTON_WHEEL},
    };
    for (const auto& c : cases)
    {
        // The recorders are emptied for each row, so the comparisons below also show that the
        // message caused no second call.
        Mouse().m_Messages.clear();
        Mouse().m_Tracked.clear();
        m_Idler->m_Events.clear();
        const SWindowMessage message{c.message, MK_LBUTTON, MakeLParam(10, 20)};
        EXPECT_EQ(m_App->HandleWindowMessage(message), 0);
        EXPECT_EQ(Mouse().m_Tracked, (std::vector<SWindowMessage>{message})) << c.message;
        EXPECT_EQ(Mouse().m_Messages, (std::vector<SWindowMessage>{message})) << c.message;
        // The expected event is built from the same mouse object, so what it takes from the mouse
        // agrees with the actual event.
        EXPECT_EQ(m_Idler->m_Events, (std::vector<SInputEvent>{MakeMouseEvent(m_App->GetMouse(), c.action, c.button)}))
            << c.message;
    }
    EXPECT_TRUE(m_Window->m_Defaults.empty());
}

TEST_F(ApplicationTest, LeftButtonDownOnTheCaptionAlsoGetsDefaultProcessing)
{
    // The second message carries MK_RBUTTON, which has the same value as the caption hit test in
    // the Windows API. The check looks at that parameter for both kinds of left button, so two
    // default calls are expected.
    Send({{MESSAGE_NC_LEFT_BUTTON_DOWN, HIT_TEST_CAPTION, 0}, {MESSAGE_LEFT_BUTTON_DOWN, MK_RBUTTON, 0}});
    ASSERT_EQ(m_Window->m_Defaults.size(), 2u);
    EXPECT_EQ(m_Window->m_Defaults[0].m_Message, MESSAGE_NC_LEFT_BUTTON_DOWN);
    EXPECT_EQ(m_Idler->m_Events.size(), 2u);
}

TEST_F(ApplicationTest, FocusedWidgetTakesTheLeftButtonAndTheMouseMoves)
{
    CRecordingWidget widget;
    m_App->GetTextInputFocus().SetWidget(&widget);
    // The two coordinates are signed 16-bit halves of one number. Dragging past the left edge
    // gives -5, which would turn into 65531 if it were read as unsigned.
    Send({{MESSAGE_LEFT_BUTTON_DOWN, MK_LBUTTON, MakeLParam(1, 2)},
          {MESSAGE_MOUSE_MOVE, MK_LBUTTON, MakeLParam(-5, 7)},
          {MESSAGE_LEFT_BUTTON_UP, 0, MakeLParam(1, 2)},
          {MESSAGE_RIGHT_BUTTON_DOWN, MK_RBUTTON, 0}});
    EXPECT_EQ(widget.m_Calls, (std::vector<std::string>{"button down", "position -5,7", "button up"}));
    // The three are the two left button messages and the right one. The move does not go through
    // OnMouseMessage.
    EXPECT_EQ(Mouse().m_Messages.size(), 3u) << "the mouse still learns of the buttons";
    EXPECT_EQ(m_Idler->m_Events,
              (std::vector<SInputEvent>{MakeMouseEvent(m_App->GetMouse(), INPUT_ACTION_PRESSED, INPUT_BUTTON_RIGHT)}));

    // A widget that is not active leaves everything to the idler.
    widget.m_Active = false;
    widget.m_Calls.clear();
    m_Idler->m_Events.clear();
    Send({{MESSAGE_LEFT_BUTTON_DOWN, MK_LBUTTON, 0}, {MESSAGE_MOUSE_MOVE, 0, MakeLParam(3, 4)}});
    EXPECT_TRUE(widget.m_Calls.empty());
    // The single event is the button press; a mouse move makes none.
    EXPECT_EQ(m_Idler->m_Events.size(), 1u);
}

TEST_F(ApplicationTest, KeyDownsReachTheIdlerOnlyForCommandKeysOrWithControl)
{
    // The arrow and F1 are command keys and arrive as key events. VK_A is a text key, so nothing
    // happens until its character message comes.
    Send({{MESSAGE_KEY_DOWN, VK_LEFT, 1}, {MESSAGE_KEY_DOWN, VK_A, 1}, {MESSAGE_KEY_DOWN, VK_F1, 1}});
    EXPECT_EQ(m_Idler->m_Events, (std::vector<SInputEvent>{KeyEvent(VK_LEFT, MESSAGE_KEY_DOWN),
                                                           KeyEvent(VK_F1, MESSAGE_KEY_DOWN)}));
    EXPECT_TRUE(Keyboard().WasPressed(VK_LEFT));
    EXPECT_FALSE(Keyboard().WasPressed(VK_A)) << "a text key is left to its character";

    m_Idler->m_Events.clear();
    HoldControl();
    Send({{MESSAGE_KEY_DOWN, VK_A, 1}});
    // With control held the text key arrives as a key event. The first event is the press of
    // control itself.
    EXPECT_EQ(m_Idler->m_Events, (std::vector<SInputEvent>{KeyEvent(VK_CONTROL, MESSAGE_KEY_DOWN),
                                                           KeyEvent(VK_A, MESSAGE_KEY_DOWN)}));
    EXPECT_TRUE(Keyboard().WasPressed(VK_A));
    EXPECT_TRUE(m_Window->m_Defaults.empty());
}

TEST_F(ApplicationTest, CharactersReachTheIdlerExceptCommandCharactersAndWithControl)
{
    // Tab is the one character of the four that is dropped, while 13 gets through. 0xA7 must
    // arrive as 167 and not as a negative char.
    Send({{MESSAGE_CHAR, 'a', 1}, {MESSAGE_CHAR, VK_TAB, 1}, {MESSAGE_CHAR, 13, 1}, {MESSAGE_CHAR, 0xA7, 1}});
    EXPECT_EQ(m_Idler->m_Events, (std::vector<SInputEvent>{KeyEvent('a', MESSAGE_CHAR), KeyEvent(13, MESSAGE_CHAR),
                                                           KeyEvent(0xA7, MESSAGE_CHAR)}));
    HoldControl();
    m_Idler->m_Events.clear();
    // With control held the key press has already reached the idler, so its character would be a
    // second event for one stroke.
    Send({{MESSAGE_CHAR, 'a', 1}});
    EXPECT_TRUE(m_Idler->m_Events.empty());
}

TEST_F(ApplicationTest, FocusedWidgetTakesKeysAndCharacters)
{
    CRecordingWidget widget;
    m_App->GetTextInputFocus().SetWidget(&widget);
    Send({{MESSAGE_KEY_DOWN, VK_LEFT, 1},
          {MESSAGE_KEY_DOWN, VK_BACK, 1},
          {MESSAGE_KEY_DOWN, VK_A, 1},
          {MESSAGE_CHAR, 'a', 1},
          {MESSAGE_CHAR, 13, 1},
          {MESSAGE_CHAR, 8, 1},
          {MESSAGE_CHAR, 14, 1},
          {MESSAGE_KEY_DOWN, VK_ESCAPE, 1}});
    // Eight messages make five calls. VK_A waits for its character, and the characters 13 and 8
    // are dropped; the backspace was already handled as a key, so one stroke edits once. 14 is no
    // such exception and is inserted.
    EXPECT_EQ(widget.m_Calls, (std::vector<std::string>{"edit 2", "edit 5", "insert 97", "insert 14", "cancel"}));
    EXPECT_TRUE(m_Idler->m_Events.empty());
    EXPECT_TRUE(Keyboard().WasPressed(VK_A)) << "the keyboard still sees the keys";
}

TEST_F(ApplicationTest, SystemKeys)
{
    const std::int32_t alt = static_cast<std::int32_t>(KEY_DATA_ALT_DOWN | 1u);
    // Return counts with alt held and otherwise gets default processing. When the GUI refuses F10,
    // control still lets it through as itself, while alt turns it into an event for key 13, the
    // same as alt with return.
    const struct
    {
        bool f10IsCommand;
        bool control;
        SWindowMessage message;
        std::vector<SInputEvent> events;
        bool defaultProcessing;
    } cases[] = {
        {true, false, {MESSAGE_SYSTEM_KEY_DOWN, VK_RETURN, alt}, {KeyEvent(13, MESSAGE_SYSTEM_KEY_DOWN)}, false},
        {true, false, {MESSAGE_SYSTEM_KEY_DOWN, VK_RETURN, 1}, {}, true},
        {true, false, {MESSAGE_SYSTEM_KEY_DOWN, VK_F10, 1}, {KeyEvent(VK_F10, MESSAGE_SYSTEM_KEY_DOWN)}, false},
        {false, false, {MESSAGE_SYSTEM_KEY_DOWN, VK_F10, 1}, {}, true},
        {false, true, {MESSAGE_SYSTEM_KEY_DOWN, VK_F10, 1}, {KeyEvent(VK_F10, MESSAGE_SYSTEM_KEY_DOWN)}, false},
        {false, false, {MESSAGE_SYSTEM_KEY_DOWN, VK_F10, alt}, {KeyEvent(13, MESSAGE_SYSTEM_KEY_DOWN)}, false},
        {true, false, {MESSAGE_SYSTEM_KEY_DOWN, VK_A, alt}, {}, true},
        // Alt itself reaches the idler and the system alike.
        {true, false, {MESSAGE_SYSTEM_KEY_DOWN, VK_MENU, alt}, {KeyEvent(VK_MENU, MESSAGE_SYSTEM_KEY_DOWN)}, true},
    };
    for (const auto& c : cases)
    {
        // Builds the fixture anew for each row, so a held control key or a recorded press does not
        // reach the next one. Assigning m_App destroys the application of the row before.
        SetUp();
        m_App->m_F10IsCommand = c.f10IsCommand;
        if (c.control)
            HoldControl();
        // HoldControl has put an event of its own into the list.
        m_Idler->m_Events.clear();
        Send({c.message});
        EXPECT_EQ(m_Idler->m_Events, c.events) << c.message.m_WParam << " " << c.message.m_LParam;
        EXPECT_EQ(m_Window->m_Defaults.size(), c.defaultProcessing ? 1u : 0u)
            << c.message.m_WParam << " " << c.message.m_LParam;
        // A key left to default processing is not recorded as pressed. That holds for Alt too,
        // although the idler does receive it.
        EXPECT_EQ(Keyboard().WasPressed(static_cast<int>(c.message.m_WParam)), !c.defaultProcessing)
            << c.message.m_WParam;
    }
}

TEST_F(ApplicationTest, ActivationFollowsTheWordParameter)
{
    // The low half of the word holds the activation and the high half tells whether the window is
    // minimised. With a high half other than 0 the state stays as it was: 0x00010001 does not
    // activate and 0x00010000 does not deactivate.
    const struct
    {
        std::uint32_t word;
        bool before;
        bool after;
    } cases[] = {
        {0, true, false}, {1, false, true}, {2, false, true}, {0x00010001u, false, false}, {0x00010000u, true, true},
    };
    for (const auto& c : cases)
    {
        // Brings the application into the row's starting state; the default call that this causes
        // is cleared before the message under test.
        Send({{MESSAGE_ACTIVATE, c.before ? 1u : 0u, 0}});
        m_Window->m_Defaults.clear();
        Send({{MESSAGE_ACTIVATE, c.word, 0}});
        EXPECT_EQ(m_App->IsActive(), c.after) << c.word;
        EXPECT_EQ(m_Window->m_Defaults.size(), 1u);
    }
}

TEST_F(ApplicationTest, ActivationAndSetCursorReapplyTheMouseCursor)
{
    Send({{MESSAGE_ACTIVATE_APPLICATION, 1, 0}, {MESSAGE_SET_CURSOR, 0, 0}});
    // 7 is what the fake's GetCursor returns, so the list shows the current cursor set again once
    // for each message.
    EXPECT_EQ(Mouse().m_CursorsSet, (std::vector<int>{7, 7}));
    EXPECT_TRUE(m_Window->m_Defaults.empty());
}

TEST_F(ApplicationTest, DestroyPostsTheQuitMessage)
{
    Send({{MESSAGE_DESTROY, 0, 0}});
    EXPECT_TRUE(m_Window->m_QuitPosted);
    // The next pump delivers the quit and the frame ends there, so the idler gets no Update.
    m_App->RunFrame();
    EXPECT_TRUE(m_App->IsQuitting());
    EXPECT_TRUE(m_Journal.empty());
}

TEST_F(ApplicationTest, OtherMessagesAreTrackedAndGetDefaultProcessing)
{
    Send({{MESSAGE_SIZE, 0, MakeLParam(640, 480)}, {MESSAGE_KEY_DOWN, VK_SHIFT, 1}, {MESSAGE_KEY_UP, VK_SHIFT, 1},
          {MESSAGE_MOUSE_LEAVE, 0, 0}});
    // The press of shift is missing because it was taken as a command key. Its release gets
    // default processing, yet the keyboard must still note it, as the check of the key state
    // shows.
    EXPECT_EQ(m_Window->m_Defaults,
              (std::vector<SWindowMessage>{{MESSAGE_SIZE, 0, MakeLParam(640, 480)}, {MESSAGE_KEY_UP, VK_SHIFT, 1},
                                           {MESSAGE_MOUSE_LEAVE, 0, 0}}));
    EXPECT_EQ(Mouse().m_Tracked.size(), 4u);
    EXPECT_EQ(Mouse().m_Bounds, (SMousePoint{640, 480})) << "a new client size bounds the mouse";
    EXPECT_FALSE(Keyboard().IsKeyStateDown(VK_SHIFT));
    Send({{MESSAGE_KEY_DOWN, VK_SHIFT, 1}});
    EXPECT_TRUE(Keyboard().IsKeyStateDown(VK_SHIFT));
}

TEST_F(ApplicationTest, WindowKeepsTheSettingsSize)
{
    m_Settings.m_Width = 1280;
    m_Settings.m_Height = 720;
    SMinMaxInfo info;
    // With equal smallest and largest sizes the window cannot be resized by dragging.
    EXPECT_EQ(m_App->OnGetMinMaxInfo(&info), 0);
    EXPECT_EQ(info.m_MinTrackWidth, 1280);
    EXPECT_EQ(info.m_MaxTrackWidth, 1280);
    EXPECT_EQ(info.m_MinTrackHeight, 720);
    EXPECT_EQ(info.m_MaxTrackHeight, 720);

    // A width of 0 gives no size to hold the window to, although the height is still 720, so the
    // info keeps its default of 0.
    m_Settings.m_Width = 0;
    SMinMaxInfo untouched;
    m_App->OnGetMinMaxInfo(&untouched);
    EXPECT_EQ(untouched.m_MaxTrackWidth, 0);
    EXPECT_TRUE(m_Window->m_Defaults.empty());
    // With no info to fill in, the message falls to default processing, which the calls before it
    // did not use.
    m_App->OnGetMinMaxInfo(nullptr);
    EXPECT_EQ(m_Window->m_Defaults.size(), 1u);
}
} // namespace
