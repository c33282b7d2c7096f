// The list must keep its links, head, tail and count in step through every change,
// and removals made during a walk must wait for the purge.

#include "core/list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Walks the list both ways, checks that the links agree with head, tail and count,
// and gives the values from head to tail.
template <class T>
std::vector<T> Values(const CList<T>& list)
{
    std::vector<T> values;
    const CListNode<T>* prev = nullptr;
    for (const CListNode<T>* node = list.GetHead(); node != nullptr; node = node->GetNext())
    {
        EXPECT_EQ(node->GetPrev(), prev);
        values.push_back(node->GetValue());
        prev = node;
    }
    EXPECT_EQ(list.GetTail(), prev);
    EXPECT_EQ(list.GetSize(), static_cast<int>(values.size()));
    EXPECT_EQ(list.IsEmpty(), values.empty());
    return values;
}

using Ints = std::vector<int>;

CList<int> MakeList(const Ints& values)
{
    CList<int> list;
    for (int value : values)
        list.AddTail(value);
    return list;
}

} // namespace

TEST(List, AddAndInsertKeepOrder)
{
    CList<int> list;
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    EXPECT_EQ(list.GetSize(), 0);

    CListNode<int>* three = list.AddTail(3);
    EXPECT_EQ(list.GetHead(), three);
    EXPECT_EQ(list.GetTail(), three);
    EXPECT_EQ(three->GetValue(), 3);

    list.AddHead(1);
    CListNode<int>* five = list.AddTail(5);
    list.InsertBefore(0, list.GetHead());   // before the head: becomes the head
    list.InsertBefore(4, five);             // between 3 and 5
    list.InsertBefore(2, three);            // between 1 and 3
    list.InsertBefore(6, nullptr);          // no node: appended
    EXPECT_EQ(Values(list), (Ints{0, 1, 2, 3, 4, 5, 6}));

    CList<int> headFirst;
    CListNode<int>* only = headFirst.AddHead(7);
    EXPECT_EQ(headFirst.GetHead(), only);
    EXPECT_EQ(headFirst.GetTail(), only);
    EXPECT_EQ(Values(headFirst), Ints{7});

    std::vector<int> walked;
    for (int value : list)
        walked.push_back(value);
    EXPECT_EQ(walked, (Ints{0, 1, 2, 3, 4, 5, 6}));
}

TEST(List, RemoveFixesHeadTailAndCount)
{
    CList<int> list = MakeList({1, 2, 3, 4});
    EXPECT_FALSE(list.RemoveNode(nullptr));
    EXPECT_TRUE(list.RemoveNode(list.GetHead()));
    EXPECT_EQ(Values(list), (Ints{2, 3, 4}));
    EXPECT_TRUE(list.RemoveNode(list.GetTail()));
    EXPECT_EQ(Values(list), (Ints{2, 3}));
    list.AddTail(2);
    list.RemoveValue(2);   // the first 2 only
    EXPECT_EQ(Values(list), (Ints{3, 2}));
    list.RemoveValue(9);   // absent: nothing
    EXPECT_EQ(Values(list), (Ints{3, 2}));
    EXPECT_TRUE(list.Contains(2));
    EXPECT_FALSE(list.Contains(9));

    CList<int> single = MakeList({5});
    EXPECT_TRUE(single.RemoveNode(single.GetHead()));
    EXPECT_EQ(single.GetHead(), nullptr);
    EXPECT_EQ(single.GetTail(), nullptr);
    EXPECT_EQ(single.GetSize(), 0);

    // Removing from an empty list does nothing.
    single.RemoveValue(5);
    single.PurgeRemoved();
    EXPECT_EQ(Values(single), Ints{});
}

TEST(List, RemovalDuringWalkWaitsForPurge)
{
    CList<int> list = MakeList({1, 2, 3, 4, 5, 6, 7, 2});
    list.SetIterating(true);
    // Drop the head, the tail, two neighbours and the first 2 while walking.
    for (CListNode<int>* node = list.GetHead(); node != nullptr; node = node->GetNext())
    {
        const int value = node->GetValue();
        if (value == 1 || value == 4 || value == 5)
        {
            EXPECT_TRUE(list.RemoveNode(node));
        }
    }
    list.RemoveValue(2);
    list.RemoveValue(2);   // the second 2, not the one already marked
    list.RemoveNode(list.GetTail());   // marked twice: still one removal

    // Still linked and counted: a second walk meets the marked nodes.
    EXPECT_EQ(Values(list), (Ints{1, 2, 3, 4, 5, 6, 7, 2}));
    std::vector<bool> marks;
    for (const CListNode<int>* node = list.GetHead(); node != nullptr; node = node->GetNext())
        marks.push_back(node->IsRemoved());
    EXPECT_EQ(marks, (std::vector<bool>{true, true, false, true, true, false, false, true}));
    EXPECT_TRUE(list.Contains(1));

    list.PurgeRemoved();
    EXPECT_FALSE(list.IsIterating());
    EXPECT_EQ(Values(list), (Ints{3, 6, 7}));

    // With the flag clear, removals free at once again.
    list.RemoveValue(6);
    EXPECT_EQ(Values(list), (Ints{3, 7}));

    // Marking every node and purging empties the list.
    list.SetIterating(true);
    list.RemoveNode(list.GetHead());
    list.RemoveNode(list.GetTail());
    EXPECT_EQ(list.GetSize(), 2);
    list.PurgeRemoved();
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    EXPECT_EQ(list.GetSize(), 0);
}

TEST(List, CopiesAreIndependentAndInOrder)
{
    CList<std::string> original;
    original.AddTail("alpha");
    original.AddTail("beta");
    original.AddTail("gamma");

    CList<std::string> copy(original);
    copy.GetHead()->GetValue() = "changed";
    copy.RemoveNode(copy.GetTail());
    EXPECT_EQ(Values(original), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    EXPECT_EQ(Values(copy), (std::vector<std::string>{"changed", "beta"}));

    // Assignment drops the old nodes, marked ones included, and clears the flag.
    copy.SetIterating(true);
    copy.RemoveNode(copy.GetHead());
    copy = original;
    EXPECT_FALSE(copy.IsIterating());
    EXPECT_EQ(Values(copy), Values(original));

    CList<std::string> empty;
    copy.SetIterating(true);
    copy = empty;
    EXPECT_FALSE(copy.IsIterating());
    EXPECT_EQ(Values(copy), std::vector<std::string>{});

    // Assigning or appending a list to itself must not lose or loop on its values.
    CList<std::string>& same = original;
    original = same;
    EXPECT_EQ(Values(original), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    original.AddTailList(original);
    EXPECT_EQ(Values(original),
              (std::vector<std::string>{"alpha", "beta", "gamma", "alpha", "beta", "gamma"}));

    CList<std::string> moved(std::move(original));
    EXPECT_EQ(moved.GetSize(), 6);
    EXPECT_EQ(original.GetSize(), 0);
    EXPECT_EQ(original.GetHead(), nullptr);
}

namespace
{

struct CCounted
{
    explicit CCounted(int& deaths) : m_Deaths(deaths) {}
    virtual ~CCounted() { ++m_Deaths; }
    int& m_Deaths;
};

struct CDerivedCounted : CCounted
{
    using CCounted::CCounted;
    ~CDerivedCounted() override { ++m_Deaths; }
};

} // namespace

TEST(List, DeleteAllDeletesOwnedElements)
{
    int deaths = 0;
    CList<CCounted*> list;
    list.AddTail(new CCounted(deaths));
    list.AddTail(nullptr);
    list.AddTail(new CDerivedCounted(deaths));   // deleted through the virtual destructor
    list.SetIterating(true);
    list.RemoveNode(list.GetHead());             // marked nodes still own their element
    list.DeleteAll();
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_FALSE(list.IsIterating());
}

namespace
{

struct CPair
{
    int m_Type;
    int m_Id;
    bool operator==(const CPair&) const = default;
};

} // namespace

TEST(List, PairsFoundByWords)
{
    CList<CPair> list;
    list.AddTail({1, 10});
    CListNode<CPair>* second = list.AddTail({2, 20});
    list.AddTail({3, 30});
    CListNode<CPair>* fourth = list.AddTail({2, 20});

    EXPECT_TRUE(list.FindValueId({99, 30}));    // only the second word counts
    EXPECT_FALSE(list.FindValueId({3, 99}));

    EXPECT_EQ(list.FindFrom({2, 20}, list.GetHead()), second);
    EXPECT_EQ(list.FindFrom({2, 20}, second->GetNext()), fourth);
    EXPECT_EQ(list.FindFrom({9, 20}, list.GetHead()), nullptr);   // both words count
    EXPECT_EQ(list.FindFrom({1, 10}, second), nullptr);           // not before the start
    EXPECT_EQ(list.FindFrom({1, 10}, nullptr), nullptr);
}

// Every change of the nodes raises the change count, so that what was worked
// out at one count may be kept while it stays; reading never raises it.
TEST(List, EveryChangeOfTheNodesRaisesTheChangeCount)
{
    CList<int> list = MakeList({1, 2, 3});
    CList<int> other = MakeList({9});
    struct SChange
    {
        const char* m_Name;
        std::function<void()> m_Change;
    };
    const std::vector<SChange> changes = {
        {"add tail", [&] { list.AddTail(4); }},
        {"add head", [&] { list.AddHead(0); }},
        {"insert in the middle", [&] { list.InsertBefore(7, list.GetHead()->GetNext()); }},
        {"insert before the head", [&] { list.InsertBefore(8, list.GetHead()); }},
        {"insert at the end", [&] { list.InsertBefore(5, nullptr); }},
        {"remove a value", [&] { list.RemoveValue(7); }},
        {"remove a node", [&] { list.RemoveNode(list.GetTail()); }},
        {"mark during a walk", [&] { list.SetIterating(true); list.RemoveNode(list.GetHead()); }},
        {"purge", [&] { list.PurgeRemoved(); }},
        {"swap", [&] { list.Swap(other); }},
        {"swap back", [&] { list.Swap(other); }},
        {"copy in", [&] { list = other; }},
        {"move in", [&] { list = MakeList({5, 6}); }},
        {"remove all", [&] { list.RemoveAll(); }},
    };
    for (const SChange& change : changes)
    {
        const std::uint64_t before = list.GetChangeCount();
        change.m_Change();
        EXPECT_GT(list.GetChangeCount(), before) << change.m_Name;
    }
    // The list swapped with counts its own change too.
    const std::uint64_t otherBefore = other.GetChangeCount();
    list.Swap(other);
    EXPECT_GT(other.GetChangeCount(), otherBefore);

    const std::uint64_t still = list.GetChangeCount();
    EXPECT_TRUE(list.Contains(9));
    EXPECT_EQ(Values(list), (Ints{9}));
    for (int& value : list)
        value = 10;
    EXPECT_EQ(list.GetChangeCount(), still);
}
