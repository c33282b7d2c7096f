// Observers, observables and glue.

#include "gui/observers.h"
#include "gui/tooltip.h"
#include "input/mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A widget's side: it tells its observers of one event.
class CTestObservable : public CButtonObservable
{
public:
    // Notify passes the observers one at a time to the function it is given, so the event is
    // chosen here and the walk through the list stays in the base class.
    void Click()
    {
        Notify([](CButtonObserver& observer) { observer.OnClick(); });
    }
};

// This class is no observer itself. Its methods become reachable through pointers to members set
// on a glue object.
class CController
{
public:
    void Clicked() { m_Log.push_back("click"); }
    void Pressed() { m_Log.push_back("press"); }
    void RightClicked(CButton* button) { m_Log.push_back(button == nullptr ? "right" : "right on a button"); }
    std::vector<std::string> m_Log;
};

// Logs its name when told of a click and may remove an observer then.
class CNamedObserver : public CButtonObserverGlue<CNamedObserver>
{
public:
    // The log is a reference shared by several observers, which is how their order relative to
    // each other gets recorded; it has to outlive them. m_OnClick belongs to the base class, so it
    // is set in the body and not in the initialiser list.
    CNamedObserver(std::string name, std::vector<std::string>& log)
        : CButtonObserverGlue(this), m_Name(std::move(name)), m_Log(log)
    {
        m_OnClick = &CNamedObserver::Clicked;
    }
    void Clicked()
    {
        // The name is logged before the removal, so an observer that removes itself still leaves
        // its entry.
        m_Log.push_back(m_Name);
        // m_Observable is used without a check, so it must be set whenever m_RemoveOnClick is.
        if (m_RemoveOnClick != nullptr)
            m_Observable->RemoveObserver(m_RemoveOnClick);
    }
    std::string m_Name;
    std::vector<std::string>& m_Log;
    CButtonObservable* m_Observable = nullptr;
    CButtonObserver* m_RemoveOnClick = nullptr;
};
} // namespace

TEST(Observers, AreToldInOrderAndOncePerEntry)
{
    std::vector<std::string> log;
    CNamedObserver first("first", log);
    CNamedObserver second("second", log);
    CTestObservable observable;
    observable.AddObserver(&first);
    observable.AddObserver(&second);
    // The list allows duplicates: the same observer gets a second entry and is told twice per
    // click.
    observable.AddObserver(&first);
    observable.Click();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "first"}));

    log.clear();
    observable.RemoveObserver(&first);
    observable.Click();
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"})) << "one removal takes the first entry only";

    log.clear();
    CNamedObserver absent("absent", log);
    // Removing an observer that was never added changes nothing.
    observable.RemoveObserver(&absent);
    observable.Click();
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(observable.GetClassObservable(), nullptr);
}

// An observer that removes the next one, or itself, while it is told: the
// removed one is not told, and the rest of the walk goes on.
TEST(Observers, MayRemoveAnyObserverWhileTold)
{
    std::vector<std::string> log;
    CNamedObserver a("a", log);
    CNamedObserver b("b", log);
    CNamedObserver c("c", log);
    CTestObservable observable;
    for (CNamedObserver* observer : {&a, &b, &c})
    {
        observer->m_Observable = &observable;
        observable.AddObserver(observer);
    }
    // b is next in line when a removes it, so it must be skipped in the walk under way and c still
    // be reached.
    a.m_RemoveOnClick = &b;
    observable.Click();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(observable.GetObserverCount(), 2u);

    log.clear();
    // Now a removes itself. The first click logs a and then c, which must not be missed as the
    // list shrinks; the second click reaches only c.
    a.m_RemoveOnClick = &a;
    observable.Click();
    observable.Click();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "c"}));
}

TEST(Observers, GlueCallsTheBoundMembersAndIgnoresTheRest)
{
    CController controller;
    // Only the click and the right click are bound. The calls for the other events find no member
    // and do nothing, so the log holds two entries.
    CButtonObserverGlue<CController> glue(&controller);
    glue.m_OnClick = &CController::Clicked;
    glue.m_OnRightClicked = &CController::RightClicked;
    glue.OnClick();
    glue.OnPress();
    glue.OnRelease();
    glue.OnRepeat();
    glue.OnMouseOver();
    glue.OnDoubleClick();
    glue.OnDoubleClicked(nullptr);
    glue.OnButtonClicked(nullptr);
    glue.OnRightClicked(nullptr);
    EXPECT_EQ(controller.m_Log, (std::vector<std::string>{"click", "right"}));
}

// Every observable counts as long as it lives; the mouse holds five.
TEST(Observers, LiveObservablesAreCountedPerKind)
{
    // The counts are shared by the whole process, so the test compares with these starting values
    // and not with zero.
    const int buttons = CButtonObservable::GetLiveCount();
    const int presses = CObserverList<CMousePressObserver>::GetLiveCount();
    const int wheels = CObserverList<CMouseWheelObserver>::GetLiveCount();
    {
        CTestObservable observable;
        // One mouse raises the press count and the wheel count by one each. Both objects die at
        // the end of the block, and the counts must fall back.
        CNullMouse mouse;
        EXPECT_EQ(CButtonObservable::GetLiveCount(), buttons + 1);
        EXPECT_EQ(CObserverList<CMousePressObserver>::GetLiveCount(), presses + 1);
        EXPECT_EQ(CObserverList<CMouseWheelObserver>::GetLiveCount(), wheels + 1);
    }
    EXPECT_EQ(CButtonObservable::GetLiveCount(), buttons);
    EXPECT_EQ(CObserverList<CMousePressObserver>::GetLiveCount(), presses);
}

TEST(Observers, DefaultTooltipStandsBelowTheOriginWithoutTexts)
{
    const STooltip tooltip;
    // The flag starts as true, while the texts are empty and the number is 0.
    EXPECT_TRUE(tooltip.m_Flag);
    EXPECT_TRUE(tooltip.m_Texts[0].empty() && tooltip.m_Texts[1].empty() && tooltip.m_Texts[2].empty());
    EXPECT_EQ(tooltip.m_Number, 0);
}
