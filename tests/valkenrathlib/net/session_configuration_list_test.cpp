// The list of session configurations: order kept through append, assign and
// removal (read forwards and backwards, so a broken back link shows), the
// host search, and removal while locked.

#include "net/session_configuration_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
CSessionConfiguration Game(const std::string& name, const std::string& addressText = "10.0.0.1", int port = 1000,
                           std::uint32_t address = 167772161u)
{
    return CSessionConfiguration(name, addressText, port, "game", address, 0, CSessionConfiguration::MODE_HOST, 0,
                                 CVersion("v"), false);
}

// The session names from the head, checked against those from the tail.
std::vector<std::string> Names(const CSessionConfigurationList& list)
{
    std::vector<std::string> forwards;
    for (const CSessionConfigurationNode* node = list.GetHead(); node != nullptr; node = node->GetNext())
        forwards.push_back(node->GetConfiguration().GetSessionName());
    // Follows the back links from the tail and inserts at the front, which yields head-to-tail
    // order again. Nodes marked as removed are not filtered out in either direction.
    std::vector<std::string> backwards;
    for (const CSessionConfigurationNode* node = list.GetTail(); node != nullptr; node = node->GetPrevious())
        backwards.insert(backwards.begin(), node->GetConfiguration().GetSessionName());
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_EQ(forwards, backwards);
    EXPECT_EQ(static_cast<int>(forwards.size()), list.GetCount());
    return forwards;
}

// Gives each entry its own port, counting up from 1000, so entries of one call are different hosts
// to Find: "b" in a, b, c has port 1001. A second call would start at 1000 again.
void Fill(CSessionConfigurationList& list, const std::vector<std::string>& names)
{
    int port = 1000;
    for (const std::string& name : names)
        list.Append(Game(name, "10.0.0.1", port++));
}
} // namespace

TEST(SessionConfigurationList, AppendAssignAndClearKeepOrderAndCopy)
{
    CSessionConfigurationList list;
    EXPECT_TRUE(Names(list).empty());
    Fill(list, {"a", "b", "c"});
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));

    CSessionConfigurationList other;
    Fill(other, {"old", "older"});
    // The target already holds two entries, so this also shows that Assign replaces the contents
    // and does not add to them.
    other.Assign(list);
    EXPECT_EQ(Names(other), (std::vector<std::string>{"a", "b", "c"}));
    // Copies: changing the source changes nothing in the target.
    list.GetHead()->GetConfiguration().SetSessionName("changed");
    EXPECT_EQ(other.GetHead()->GetConfiguration().GetSessionName(), "a");
    EXPECT_NE(other.GetHead(), list.GetHead());

    // Assigning a list to itself must not clear the entries before they are copied.
    other.Assign(other);
    EXPECT_EQ(Names(other), (std::vector<std::string>{"a", "b", "c"}));
    const CSessionConfigurationList copy(other);
    EXPECT_EQ(Names(copy), (std::vector<std::string>{"a", "b", "c"}));

    other.Clear();
    EXPECT_TRUE(Names(other).empty());
    // Both ends have to be null after Clear, otherwise the next Append would link the new node to
    // a deleted one.
    EXPECT_EQ(other.GetHead(), nullptr);
    EXPECT_EQ(other.GetTail(), nullptr);
    other.Append(Game("again"));
    EXPECT_EQ(Names(other), (std::vector<std::string>{"again"}));
}

// A node matches on address text, port and address together; the session
// name and the rest do not count.
TEST(SessionConfigurationList, FindMatchesTheHostFromTheHeadOrFromANode)
{
    CSessionConfigurationList list;
    list.Append(Game("first"));
    list.Append(Game("other", "10.0.0.2", 1000, 167772162u));
    list.Append(Game("second"));

    CSessionConfigurationNode* first = list.Find(Game("any name"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetConfiguration().GetSessionName(), "first");
    // The search includes the node it starts from. To reach the next match a caller has to pass
    // that node's GetNext(), as the search for "second" does.
    EXPECT_EQ(list.Find(Game("x"), first), first);
    CSessionConfigurationNode* second = list.Find(Game("x"), first->GetNext());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetConfiguration().GetSessionName(), "second");
    EXPECT_EQ(list.Find(Game("x"), list.GetTail()), second);

    // Each probe differs from "first" and "second" in exactly one of the three compared parts, so
    // a comparison that left one out would find a node and name the culprit in the failure text.
    const struct
    {
        const char* what;
        CSessionConfiguration probe;
    } misses[] = {
        {"address text", Game("x", "10.0.0.9")},
        {"port", Game("x", "10.0.0.1", 1001)},
        {"address", Game("x", "10.0.0.1", 1000, 1u)},
    };
    for (const auto& miss : misses)
        EXPECT_EQ(list.Find(miss.probe), nullptr) << miss.what;

    CSessionConfigurationList elsewhere;
    elsewhere.Append(Game("first"));
    // The start node would itself match the probe, but it belongs to another list, so the search
    // has to give null.
    EXPECT_EQ(list.Find(Game("x"), elsewhere.GetHead()), nullptr);
    EXPECT_EQ(CSessionConfigurationList().Find(Game("x")), nullptr);
}

TEST(SessionConfigurationList, RemoveUnlinksHeadMiddleAndTail)
{
    CSessionConfigurationList list;
    Fill(list, {"a", "b", "c", "d"});
    // The removals go through a middle node, the head and the tail, so each kind of relinking is
    // checked by Names in both directions.
    EXPECT_TRUE(list.Remove(list.GetHead()->GetNext()));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_TRUE(list.Remove(list.GetHead()));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"c", "d"}));
    EXPECT_TRUE(list.Remove(list.GetTail()));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"c"}));
    // The last node is head and tail at once, so removing it has to reset both ends.
    EXPECT_TRUE(list.Remove(list.GetTail()));
    EXPECT_TRUE(Names(list).empty());
    EXPECT_EQ(list.GetHead(), nullptr);

    // Null and a node of another list are refused with false, and the other list keeps its node.
    EXPECT_FALSE(list.Remove(nullptr));
    CSessionConfigurationList other;
    other.Append(Game("x"));
    EXPECT_FALSE(list.Remove(other.GetHead()));
    EXPECT_EQ(other.GetCount(), 1);
}

// While locked a removal only marks the node: it stays linked and counted,
// searches and copies pass it over, and the purge after the unlock deletes it.
TEST(SessionConfigurationList, RemoveWhileLockedMarksUntilThePurge)
{
    CSessionConfigurationList list;
    Fill(list, {"a", "b", "c"});
    CSessionConfigurationNode* b = list.GetHead()->GetNext();
    // The copy describes the host at port 1001, which no other node has. When Find later gives
    // null for it, the mark on b is the only reason.
    const CSessionConfiguration probe = b->GetConfiguration();

    list.Lock();
    EXPECT_TRUE(list.IsLocked());
    EXPECT_TRUE(list.Remove(b));
    // Removing a marked node again still reports success, but it is purged only once, as the count
    // of 1 further down shows.
    EXPECT_TRUE(list.Remove(b));
    EXPECT_TRUE(b->IsRemoved());
    EXPECT_FALSE(list.GetHead()->IsRemoved());
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list.Find(probe), nullptr);
    CSessionConfigurationList copy;
    copy.Assign(list);
    EXPECT_EQ(Names(copy), (std::vector<std::string>{"a", "c"}));
    // A purge during the lock deletes nothing and reports 0, so node pointers held under the lock
    // stay usable.
    EXPECT_EQ(list.PurgeRemoved(), 0);
    EXPECT_EQ(list.GetCount(), 3);

    list.Unlock();
    EXPECT_FALSE(list.IsLocked());
    // Returns how many nodes it deleted. From here on b points to a deleted node and must not be
    // used.
    EXPECT_EQ(list.PurgeRemoved(), 1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(list.PurgeRemoved(), 0);
}
