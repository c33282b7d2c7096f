// List rows and the choice over them.

#include "gui/choice.h"
#include "gui/listbox_item.h"
#include "platform/exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A row without a manager, and so without a window.
class CBareRow : public CStandardlistboxItem
{
public:
    // Null for both pointers means that no window is built, so the name given here is not looked
    // up by these tests.
    CBareRow() : CStandardlistboxItem(nullptr, nullptr, "rowWindow") {}
};

class CLoggingOptionObserver : public COptionObserver
{
public:
    // Logs before it removes, so an observer that removes itself still leaves an entry. The
    // removal happens while the row is in the middle of notifying its observers.
    void OnSelected(COption* option) override
    {
        m_Log.push_back("selected");
        if (m_RemoveOnSelected != nullptr)
            option->RemoveObserver(m_RemoveOnSelected);
    }
    void OnDeselected(COption*) override { m_Log.push_back("deselected"); }
    std::vector<std::string> m_Log;
    COptionObserver* m_RemoveOnSelected = nullptr;
};

class CCountingChoiceObserver : public CChoiceObserver
{
public:
    void OnChoiceChanged(CChoice*) override { ++m_Changes; }
    int m_Changes = 0;
};

// Owns the rows, while a choice gets plain pointers to them. Each test declares it before the
// choice, so the rows are destroyed after the choice.
struct SRows
{
    explicit SRows(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Rows.push_back(std::make_unique<CBareRow>());
    }
    CBareRow* operator[](int i) const { return m_Rows[static_cast<std::size_t>(i)].get(); }
    std::vector<std::unique_ptr<CBareRow>> m_Rows;
};
} // namespace

TEST(ListRows, SelectNotifiesEveryTimeAndSetSelectedNobody)
{
    CBareRow row;
    CLoggingOptionObserver observer;
    row.AddObserver(&observer);
    // The second call changes nothing in the row, yet it notifies again. SetSelected changes the
    // flag without telling anyone.
    row.Select();
    row.Select();
    EXPECT_EQ(observer.m_Log, (std::vector<std::string>{"selected", "selected"}));
    row.SetSelected(false);
    EXPECT_FALSE(row.IsSelected());
    row.SetSelected(true);
    EXPECT_TRUE(row.IsSelected());
    EXPECT_EQ(observer.m_Log.size(), 2u);
    row.Deselect();
    EXPECT_EQ(observer.m_Log.back(), "deselected");
}

TEST(ListRows, ObserverRemovedDuringOnSelectedLeavesTheWalkIntact)
{
    CBareRow row;
    CLoggingOptionObserver first;
    CLoggingOptionObserver second;
    CLoggingOptionObserver third;
    row.AddObserver(&first);
    row.AddObserver(&second);
    row.AddObserver(&third);
    // The first observer removes one the walk has not reached yet, and the second removes itself
    // while it is being called. So the third must hear nothing, and of the three only the first
    // stays registered.
    first.m_RemoveOnSelected = &third;
    second.m_RemoveOnSelected = &second;
    row.Select();
    EXPECT_EQ(first.m_Log.size(), 1u);
    EXPECT_EQ(second.m_Log.size(), 1u);
    EXPECT_TRUE(third.m_Log.empty());
    EXPECT_EQ(row.GetObserverCount(), 1u);
}

TEST(ListRows, WithoutAWindowEveryOperationDoesNothing)
{
    const int liveBefore = COption::GetLiveCount();
    {
        CBareRow row;
        EXPECT_EQ(COption::GetLiveCount(), liveBefore + 1);
        EXPECT_EQ(row.GetWindow(), nullptr);
        // The position is not remembered without a window, which is why GetPosition reads 0, 0
        // further down. The shown flag, in contrast, is the row's own.
        row.SetPosition({10, 20});
        row.ShowObject();
        EXPECT_TRUE(row.IsShown());
        row.Hide();
        EXPECT_FALSE(row.IsShown());
        row.Show();
        EXPECT_TRUE(row.IsShown());
        EXPECT_EQ(row.GetSize(), (SGuiPoint{0, 0}));
        EXPECT_EQ(row.GetPosition(), (SGuiPoint{0, 0}));
        EXPECT_EQ(row.GetWindowDrawParent(), nullptr);
        // Guards against a match of null with null: the row has no window, and a null object is
        // still not part of it.
        EXPECT_FALSE(row.ContainsObject(nullptr));
        row.AttachToDrawList(nullptr);
        row.Reinsert();
        row.SetWindowName("name");
        row.DestroyWindow();
        CLoggingOptionObserver observer;
        row.AddObserver(&observer);
        // Destroyed with an observer registered: nobody hears of it.
    }
    EXPECT_EQ(COption::GetLiveCount(), liveBefore);
}

TEST(Choice, SingleModeKeepsOneAndTheLoserHearsNothing)
{
    SRows rows(3);
    CChoice choice;
    for (int i = 0; i < 3; ++i)
        choice.Append(rows[i]);
    choice.SetSingleChoice(true);
    CCountingChoiceObserver changes;
    choice.AddObserver(&changes);
    CLoggingOptionObserver firstRow;
    rows[0]->AddObserver(&firstRow);

    // Selecting row 2 takes the selection from row 0 silently. Row 0's observer therefore has one
    // entry and no "deselected", and the choice reports two changes, not three.
    rows[0]->Select();
    rows[2]->Select();
    EXPECT_EQ(choice.GetSelected(), (CChoice::TOptions{rows[2]}));
    EXPECT_FALSE(rows[0]->IsSelected());
    EXPECT_EQ(firstRow.m_Log, (std::vector<std::string>{"selected"}));
    EXPECT_EQ(changes.m_Changes, 2);
}

TEST(Choice, MultipleModeNotifiesOncePerChange)
{
    SRows rows(3);
    CChoice choice;
    EXPECT_TRUE(choice.GetSelected().empty());
    for (int i = 0; i < 3; ++i)
        choice.Append(rows[i]);
    CCountingChoiceObserver changes;
    choice.AddObserver(&changes);
    // Selecting 0, selecting 1 and deselecting 0 are three changes and leave row 1 selected.
    rows[0]->Select();
    rows[1]->Select();
    rows[0]->Deselect();
    EXPECT_EQ(changes.m_Changes, 3);
    EXPECT_EQ(choice.GetSelected(), (CChoice::TOptions{rows[1]}));
    EXPECT_FALSE(rows[2]->IsSelected());
}

TEST(Choice, SingleChoiceWithSeveralSelectedThrowsAndKeepsTheMode)
{
    SRows rows(2);
    CChoice choice;
    choice.Append(rows[0]);
    choice.Append(rows[1]);
    rows[0]->Select();
    rows[1]->Select();
    try
    {
        // Two rows are selected, so single mode could not hold its rule of at most one. The call
        // throws and the mode stays as it was.
        choice.SetSingleChoice(true);
        FAIL() << "no exception";
    }
    catch (const CChoiceException& exception)
    {
        EXPECT_EQ(exception.GetSourceFile(), "choice");
        EXPECT_EQ(exception.GetLine(), 250);
        EXPECT_EQ(exception.GetDescription(), "Error: Single Choice set while multiple choices selected.");
    }
    EXPECT_FALSE(choice.IsSingleChoice());
    // Turning single mode off is allowed with two rows selected. Once one of them is deselected,
    // turning it on works too.
    choice.SetSingleChoice(false);
    rows[1]->Deselect();
    choice.SetSingleChoice(true);
    EXPECT_TRUE(choice.IsSingleChoice());
}

TEST(Choice, InsertsAtBothEndsAndRemoves)
{
    SRows rows(5);
    CChoice choice;
    // The order grows as 0, 1, then 0, 1, 2, then 3, 0, 1, 2, and a null anchor puts the last row
    // at the end: 3, 0, 1, 2, 4.
    choice.Append(rows[0]);
    choice.Append(rows[1]);
    choice.InsertAfter(rows[2], rows[1]);
    choice.InsertBefore(rows[3], rows[0]);
    choice.InsertAfter(rows[4], nullptr);
    EXPECT_EQ(choice.GetOptions(), (CChoice::TOptions{rows[3], rows[0], rows[1], rows[2], rows[4]}));
    choice.Remove(rows[0]);
    // Removing a row that is no longer there does nothing, so the count goes from 5 to 4 and no
    // further.
    choice.Remove(rows[0]);
    EXPECT_EQ(choice.Count(), 4);
    // The choice registers itself as an observer on its rows and has to take itself off again, or
    // a removed row would keep calling it.
    EXPECT_EQ(rows[0]->GetObserverCount(), 0u);
    // Drops the given row and all that follow it: 3, 1, 2, 4 becomes 3, 1.
    choice.RemoveFrom(rows[2]);
    EXPECT_EQ(choice.GetOptions(), (CChoice::TOptions{rows[3], rows[1]}));
    EXPECT_EQ(rows[4]->GetObserverCount(), 0u);
    choice.Clear();
    EXPECT_EQ(choice.Count(), 0);
    EXPECT_EQ(rows[1]->GetObserverCount(), 0u);
}

TEST(Choice, ClearFromInsideOnSelectedIsSafe)
{
    SRows rows(2);
    CChoice choice;
    choice.Append(rows[0]);
    choice.Append(rows[1]);
    class CClearing : public CChoiceObserver
    {
    public:
        // Runs inside the row's own notification: the row tells the choice, the choice tells this
        // observer, and Clear then takes the choice off the row whose observers are still being
        // walked.
        void OnChoiceChanged(CChoice* changed) override { changed->Clear(); }
    } clearing;
    choice.AddObserver(&clearing);
    rows[0]->Select();
    EXPECT_EQ(choice.Count(), 0);
    EXPECT_EQ(rows[0]->GetObserverCount(), 0u);
}
