// Ternary trees: case-blind look-up of whole names only, the later value of a
// name winning, the balanced order of a batch, and the in-order walk.

#include "core/ternary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using CIntTree = CTernary<int*, 0>;

// The low/high shape of a tree of one-character names: "c(l,h)".
std::string Shape(const CTernaryTree::SNode* node)
{
    if (node == nullptr)
        return "";
    std::string text(1, static_cast<char>(node->m_Character));
    if (node->m_Low != nullptr || node->m_High != nullptr)
        text += "(" + Shape(node->m_Low) + "," + Shape(node->m_High) + ")";
    return text;
}

std::vector<std::string> Names(const CTernary<std::string*>& tree)
{
    std::vector<std::string> names;
    tree.ForEach([&names](std::string* name) { names.push_back(*name); });
    return names;
}

TEST(Ternary, FindsWholeNamesWithoutRegardToCase)
{
    int yes = 502, ye = 1, yesterday = 3, upper = 7;
    CIntTree tree;
    EXPECT_EQ(tree.Find("yes"), nullptr);
    EXPECT_EQ(tree.GetRoot(), nullptr);

    tree.Insert("yes", &yes);
    tree.Insert(std::string("YesterDay"), &yesterday);
    tree.Insert("\xC0x", &upper);
    for (const char* name : {"yes", "YES", "Yes", "yEs"})
        EXPECT_EQ(tree.Find(name), &yes) << name;
    EXPECT_EQ(tree.Find(std::string("YESTERDAY")), &yesterday);
    // A look-up may name a slice of a longer text.
    EXPECT_EQ(tree.Find(std::string_view("yesterday", 3)), &yes);

    // Nodes exist for "ye", but no name ends there.
    EXPECT_EQ(tree.Find("ye"), nullptr);
    EXPECT_EQ(tree.Find("yess"), nullptr);
    EXPECT_EQ(tree.Find("y"), nullptr);
    tree.Insert("ye", &ye);
    EXPECT_EQ(tree.Find("YE"), &ye);
    EXPECT_EQ(tree.Find("yes"), &yes);

    // Only A to Z are lowered: bytes above 127 compare exactly.
    EXPECT_EQ(tree.Find("\xC0X"), &upper);
    EXPECT_EQ(tree.Find("\xE0x"), nullptr);

    EXPECT_EQ(tree.Find(""), nullptr);
    EXPECT_EQ(tree.Find(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(tree.GetCount(), 4);
}

TEST(Ternary, LaterValueWinsAndCountsAgain)
{
    int first = 1, second = 2;
    CIntTree tree;
    tree.Insert("Name", &first);
    tree.Insert("nAME", &second);
    EXPECT_EQ(tree.Find("name"), &second);
    EXPECT_EQ(tree.GetCount(), 2);

    tree.Insert("", &first);
    tree.Insert(static_cast<const char*>(nullptr), &first);
    EXPECT_EQ(tree.GetCount(), 2);
}

TEST(Ternary, BatchInsertsMiddleFirst)
{
    const struct
    {
        const char* names; // in the order given to the batch
        const char* shape;
    } cases[] = {
        // Sorted first, then positions 3,1,5,0,2,4,6.
        {"gfedcba", "d(b(a,c),f(e,g))"},
        // Positions 5,2,8,1,3,7,9,0,4,6.
        {"abcdefghij", "f(c(b(a,),d(,e)),i(h(g,),j))"},
        {"ab", "b(a,)"},
        {"a", "a"},
        // Sorting goes by unsigned bytes: 0xC0 sorts last, so b is the middle.
        {"\xC0" "ba", "b(a(\xC0,),)"},
    };
    for (const auto& c : cases)
    {
        const std::string names = c.names;
        std::vector<int> values(names.size());
        CIntTree tree;
        tree.BeginBatch();
        for (size_t i = 0; i < names.size(); ++i)
            tree.Insert(std::string(1, names[i]), &values[i]);
        EXPECT_TRUE(tree.IsInBatch());
        EXPECT_EQ(tree.GetRoot(), nullptr);
        EXPECT_EQ(tree.Find(std::string(1, names[0])), nullptr);
        tree.EndBatch();

        EXPECT_FALSE(tree.IsInBatch());
        EXPECT_EQ(Shape(tree.GetRoot()), c.shape) << c.names;
        EXPECT_EQ(tree.GetCount(), static_cast<int>(names.size()));
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(tree.Find(std::string(1, names[i])), &values[i]) << c.names << " " << i;
    }
}

TEST(Ternary, EmptyBatchAndRemoveAll)
{
    int a = 1, b = 2;
    CIntTree tree;
    tree.Insert("alpha", &a);
    const CTernaryTree::SNode* root = tree.GetRoot();
    tree.BeginBatch();
    tree.EndBatch();
    EXPECT_EQ(tree.GetRoot(), root);
    EXPECT_EQ(tree.GetCount(), 1);
    EXPECT_EQ(tree.Find("ALPHA"), &a);

    // Names still waiting in a batch go with the tree.
    tree.BeginBatch();
    tree.Insert("beta", &b);
    tree.RemoveAll();
    EXPECT_EQ(tree.GetRoot(), nullptr);
    EXPECT_EQ(tree.GetCount(), 0);
    tree.EndBatch();
    EXPECT_EQ(tree.Find("beta"), nullptr);
    EXPECT_EQ(tree.Find("alpha"), nullptr);

    tree.Insert("beta", &b);
    EXPECT_EQ(tree.Find("Beta"), &b);
    EXPECT_EQ(tree.GetCount(), 1);
}

TEST(Ternary, WalksInOrderOfLoweredNames)
{
    std::vector<std::string> values = {"b", "A", "c", "ab", "aB2", "Z"};
    CTernary<std::string*> tree;
    for (std::string& value : values)
        tree.Insert(value, &value);
    EXPECT_EQ(Names(tree), (std::vector<std::string>{"A", "ab", "aB2", "b", "c", "Z"}));

    CTernary<std::string*> empty;
    EXPECT_TRUE(Names(empty).empty());
}

TEST(Ternary, LargeSetsAndLongNames)
{
    // A sorted batch of many names stays findable in any case.
    const int count = 3000;
    std::vector<int> ids(count);
    CIntTree tree;
    tree.BeginBatch();
    for (int i = 0; i < count; ++i)
    {
        ids[i] = i;
        tree.Insert("keyword_" + std::to_string(i), &ids[i]);
    }
    tree.EndBatch();
    EXPECT_EQ(tree.GetCount(), count);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(tree.Find("KEYWORD_" + std::to_string(i)), &ids[i]) << i;

    // A name as long as a hostile saved game may hold: deleting and walking
    // the deep chain must not exhaust the stack.
    int deep = 0;
    CIntTree chain;
    const std::string longName(200000, 'q');
    chain.Insert(longName, &deep);
    chain.Insert(longName.substr(0, 1000), &deep);
    EXPECT_EQ(chain.Find(longName), &deep);
    int visited = 0;
    chain.ForEach([&visited](int*) { ++visited; });
    EXPECT_EQ(visited, 2);
    chain.RemoveAll();
    chain.Insert(longName, &deep);
}

// A set that owns its values, as flag and variable sets do.
class COwningTree : public CTernary<int*>
{
public:
    ~COwningTree() override { RemoveAll(); }
    void RemoveAll() override
    {
        ForEach([](int* value) { delete value; });
        CTernary<int*>::RemoveAll();
    }
};

TEST(Ternary, DerivedSetOwnsItsValues)
{
    COwningTree tree;
    tree.Insert("one", new int(1));
    tree.Insert("two", new int(2));
    CTernaryTree& base = tree;
    base.RemoveAll();
    EXPECT_EQ(tree.Find("one"), nullptr);
    tree.Insert("three", new int(3));
    EXPECT_EQ(*tree.Find("THREE"), 3);
}
} // namespace
