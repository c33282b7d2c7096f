// The reload of an interface file while the game runs: the file read again
// into the GUI manager, then every object registered under its name.

#include "gui/fixed_window.h"
#include "gui/icon.h"
#include "gui/labelled_button.h"
#include "gui/reloadable.h"
#include "gui/window_type.h"
#include "widgets_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace gui_test;

namespace
{
// A controller that writes its name into a shared log when it reloads and
// answers what the test says; it may run an action of the test first.
class CReloadController : public CReloadableInterface
{
public:
    // The log is held by reference and has to outlive the controller. Registering in the
    // constructor means that controllers of one file reload in the order in which the test builds
    // them.
    CReloadController(std::string name, std::vector<std::string>& log, const std::string& file, bool answer = true)
        : m_Name(std::move(name)), m_Log(log), m_Answer(answer)
    {
        m_Registration.RegisterForReload(file, this);
    }
    // The name is logged before the action runs, so the log shows the order in which reloads
    // began, whatever the action does to other controllers.
    bool Reload() override
    {
        m_Log.push_back(m_Name);
        // An empty std::function throws when called, and most tests set no action.
        if (m_Action)
            m_Action();
        return m_Answer;
    }

    std::function<void()> m_Action;

private:
    std::string m_Name;
    std::vector<std::string>& m_Log;
    bool m_Answer;
    // Ends the registration when the controller is destroyed. Tests rely on this: a controller
    // that has left its scope is no longer registered. Being declared last, it is also destroyed
    // first, while the name is still alive.
    CReloadDispatcher m_Registration;
};

class ReloadTest : public WidgetsTest
{
protected:
    // Wraps the types in the guiTypes block. Empty types still give a readable file, for tests
    // that care only about the controllers.
    void WriteGui(const std::string& path, const std::string& types) { WriteBaseText(path, "guiTypes = {\n" + types + "}\n"); }

    // GoogleTest builds a new fixture for each test, so the log starts empty. Controllers local to
    // a test body are gone before it is destroyed.
    std::vector<std::string> m_Reloaded;
};
} // namespace

TEST_F(ReloadTest, ABareNameFoundOnlyUnderInterfaceIsReadThereAndReloadsThatName)
{
    WriteGui("interface/reload_bare.gui", "iconType = { name = \"reloadedIcon\" spriteType = \"GFX_button\" }\n");
    CReloadController prefixed("prefixed", m_Reloaded, "interface/reload_bare.gui");
    // Registered under the bare name that is dispatched below, yet it must not reload: the bare
    // name resolves to the file under interface/, and only controllers of that full name are
    // called.
    CReloadController bare("bare", m_Reloaded, "reload_bare.gui");
    EXPECT_EQ(m_Gui->FindType("reloadedIcon"), nullptr);
    EXPECT_TRUE(CReloadDispatcher::Dispatch("reload_bare.gui"));
    EXPECT_NE(m_Gui->FindType("reloadedIcon"), nullptr);
    EXPECT_EQ(m_Reloaded, std::vector<std::string>{"prefixed"});
}

TEST_F(ReloadTest, ControllersReloadInOrderAndAnyFalseMakesTheResultFalse)
{
    WriteGui("interface/reload_order.gui", "");
    CReloadController first("first", m_Reloaded, "interface/reload_order.gui");
    // A false answer does not stop the walk: "last" still reloads, and the false is carried into
    // the result.
    CReloadController failing("failing", m_Reloaded, "interface/reload_order.gui", false);
    CReloadController last("last", m_Reloaded, "interface/reload_order.gui");
    EXPECT_FALSE(CReloadDispatcher::Dispatch("interface/reload_order.gui"));
    EXPECT_EQ(m_Reloaded, (std::vector<std::string>{"first", "failing", "last"}));
}

TEST_F(ReloadTest, NamesWithoutControllersAndNamesOfBothKinds)
{
    // Nothing registered: true, whether or not a file was found.
    EXPECT_TRUE(CReloadDispatcher::Dispatch("interface/nothing_here.gui"));
    EXPECT_TRUE(CReloadDispatcher::Dispatch("nothing_here.txt"));
    {
        // The inner scope destroys the controller at once, so its registration must be gone by the
        // next check.
        CReloadController gone("gone", m_Reloaded, "interface/reload_gone.gui");
    }
    EXPECT_FALSE(CReloadDispatcher::IsRegistered("interface/reload_gone.gui"));
    EXPECT_TRUE(CReloadDispatcher::Dispatch("interface/reload_gone.gui"));
    EXPECT_TRUE(m_Reloaded.empty());
    // ".gui" and ".lua" in one name: an interface file, read under interface/.
    WriteGui("interface/both.lua.gui", "iconType = { name = \"bothIcon\" spriteType = \"GFX_button\" }\n");
    CReloadController both("both", m_Reloaded, "interface/both.lua.gui");
    EXPECT_TRUE(CReloadDispatcher::Dispatch("both.lua.gui"));
    EXPECT_NE(m_Gui->FindType("bothIcon"), nullptr);
    // A script name that names no file is looked for under script/.
    CReloadController script("script", m_Reloaded, "script/ai_missing.lua");
    EXPECT_TRUE(CReloadDispatcher::Dispatch("ai_missing.lua"));
    // The log is not cleared between the dispatches, so "both" is still there from the one before.
    EXPECT_EQ(m_Reloaded, (std::vector<std::string>{"both", "script"}));
}

TEST_F(ReloadTest, NamesOutsideTheSearchPathReadNothing)
{
    // Registered under exactly the first name of the list, so an empty log at the end shows that
    // Dispatch refuses the name before it looks for controllers.
    CReloadController climbing("climbing", m_Reloaded, "../interface/x.gui");
    for (const char* name : {"../interface/x.gui", "/etc/x.gui", "interface/../../x.gui", "interface\\..\\x.gui", "c:x.gui"})
    {
        // Cleared for each name, so that exactly one error line is counted per refusal.
        m_Log.clear();
        EXPECT_FALSE(CReloadDispatcher::Dispatch(name)) << name;
        EXPECT_EQ(ErrorLines().size(), 1u) << name;
    }
    EXPECT_TRUE(m_Reloaded.empty());
}

TEST_F(ReloadTest, AControllerDestroyedByAnEarlierReloadIsPassedOver)
{
    WriteGui("interface/reload_walk.gui", "");
    auto second = std::make_unique<CReloadController>("second", m_Reloaded, "interface/reload_walk.gui");
    CReloadController first("first", m_Reloaded, "interface/reload_walk.gui");
    // On the heap, so that the action of first can destroy it in the middle of the dispatch.
    auto third = std::make_unique<CReloadController>("third", m_Reloaded, "interface/reload_walk.gui");
    // Registered in the order second, first, third; first destroys third.
    first.m_Action = [&third]() { third.reset(); };
    // The walk must not call the destroyed controller, and its absence does not turn the result
    // false.
    EXPECT_TRUE(CReloadDispatcher::Dispatch("interface/reload_walk.gui"));
    EXPECT_EQ(m_Reloaded, (std::vector<std::string>{"second", "first"}));
}

TEST_F(ReloadTest, AWindowBuiltBeforeTheReloadKeepsWorkingUntilItsControllerRebuildsIt)
{
    const std::string before = R"(windowType = {
        name = "reloadWindow"
        size = { x = 100 y = 100 }
        background = "reloadBg"
        guiButtonType = { name = "reloadBg" spriteType = "GFX_button" }
        guiButtonType = { name = "reloadButton" spriteType = "GFX_button" position = { x = 10 y = 10 } }
    })";
    WriteGui("interface/reload_window.gui", before);
    // No controller is registered yet, so this dispatch only reads the types that the first window
    // is built from.
    ASSERT_TRUE(CReloadDispatcher::Dispatch("interface/reload_window.gui"));
    CWindow* window = m_Gui->CreateWindow("reloadWindow");
    ASSERT_NE(window, nullptr);
    window->Show();
    // Kept for its address alone, which is compared with the new type after the reload.
    const CWindowType* oldType = window->GetWindowType();
    // The controller rebuilds its window from the new types.
    CReloadController controller("controller", m_Reloaded, "interface/reload_window.gui");
    CWindow* rebuilt = nullptr;
    // Runs inside Dispatch, after the new file has been read. The old window must still find
    // "reloadButton", a name the new file no longer has, and must survive a frame before it is
    // destroyed and replaced.
    controller.m_Action = [&]() {
        // The old window still reads its old types.
        EXPECT_EQ(window->GetWindowType()->GetName(), "reloadWindow");
        EXPECT_NE(window->FindButton("reloadButton"), nullptr);
        Frame();
        window->Destroy();
        rebuilt = m_Gui->CreateWindow("reloadWindow");
    };
    std::string after = before;
    // 12 is the length of "reloadButton". Only the button's name changes, so finding the old or
    // the new name tells which types a window was built from.
    after.replace(after.find("reloadButton"), 12, "renamedButton");
    WriteGui("interface/reload_window.gui", after);
    EXPECT_TRUE(CReloadDispatcher::Dispatch("interface/reload_window.gui"));
    EXPECT_NE(m_Gui->FindType("reloadWindow"), oldType);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->FindButton("reloadButton"), nullptr);
    EXPECT_NE(rebuilt->FindButton("renamedButton"), nullptr);
    // Further frames check that the GUI still runs with the old window destroyed and the new one
    // in its place.
    Frame();
    Frame();
}
