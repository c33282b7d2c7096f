/*
 * Tests the name hash table, the owning database built on it, and the holder that creates a
 * database on demand. The table keeps only pointers to entries, whereas the database deletes the
 * entries it was given. Entries append their names to a shared list when destroyed, so the tests
 * can check what was deleted and in which order. Where names repeat, the entry added last must be
 * the one found.
 */
#include "persistence/database.h"
#include "persistence/hash_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Records its destruction, so the tests can see which entries a database deletes.
class CEntry
{
public:
    CEntry(std::string name, std::vector<std::string>* deleted = nullptr) : m_Name(std::move(name)), m_Deleted(deleted) {}
    // Virtual because a database of CEntry deletes derived entries through the base pointer.
    // Entries made without a list leave no record.
    virtual ~CEntry()
    {
        if (m_Deleted != nullptr)
            m_Deleted->push_back(m_Name);
    }
    const std::string& GetName() const { return m_Name; }

private:
    std::string m_Name;
    std::vector<std::string>* m_Deleted;
};

class CDerivedEntry : public CEntry
{
public:
    CDerivedEntry(std::string name, std::vector<std::string>* deleted, int* derivedDeleted)
        : CEntry(std::move(name), deleted), m_DerivedDeleted(derivedDeleted)
    {
    }
    ~CDerivedEntry() override { ++*m_DerivedDeleted; }

private:
    int* m_DerivedDeleted;
};

// An entry whose name is returned by value and found through a key of its own.
struct SValueNamed
{
    std::string m_Tag;
};
struct SValueNamedKey
{
    static std::string Get(const SValueNamed& entry) { return entry.m_Tag; }
};
} // namespace

TEST(HashTable, HashTreatsHighBytesAsNegative)
{
    // The expected hash starts at 0 and, for each character, adds its signed value and multiplies
    // by 61, wrapping at 32 bits. For "\xFF" that is -1 * 61, or 4294967235, which falls in bucket
    // 482 of 511; read as unsigned, the byte would give 15555 and another bucket.
    const struct
    {
        std::string key;
        uint32_t hash;
        uint32_t bucket;
    } cases[] = {
        {"", 0u, 0u},
        {"\xFF", 4294967235u, 482u},
        {"a", 97u * 61u, (97u * 61u) % 511u},
        {"ab", ((97u * 61u) + 98u) * 61u, (((97u * 61u) + 98u) * 61u) % 511u},
        {"\x80", static_cast<uint32_t>(-128 * 61), static_cast<uint32_t>(-128 * 61) % 511u},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(HashKey(c.key), c.hash) << c.key;
        EXPECT_EQ(GetHashBucket(c.key, 511), c.bucket) << c.key;
    }
    CHashTable<CEntry> table;
    EXPECT_EQ(table.GetBucketCount(), 511);
    EXPECT_EQ(table.GetBucket("\xFF"), 482u);
}

TEST(HashTable, FindIsExactAndLatestWins)
{
    CHashTable<CEntry> table;
    EXPECT_EQ(table.Find("a"), nullptr);
    EXPECT_EQ(table.Find(""), nullptr);

    CEntry lower("a"), upper("A"), first("dup"), second("dup"), longer("dupe"), high("\xE9t\xE9");
    // The order matters: second goes in after first, which is why "dup" must find second below.
    for (CEntry* entry : {&lower, &upper, &first, &second, &longer, &high})
        table.Add(entry);
    EXPECT_EQ(table.GetCount(), 6);
    EXPECT_EQ(table.Find("a"), &lower);
    EXPECT_EQ(table.Find("A"), &upper);
    EXPECT_EQ(table.Find("dup"), &second);
    EXPECT_EQ(table.Find("dupe"), &longer);
    EXPECT_EQ(table.Find("du"), nullptr);
    EXPECT_EQ(table.Find("\xE9t\xE9"), &high);
    // The view is two characters long with a zero at its end. It must not match "a", so the
    // comparison has to use the length and not stop at the zero.
    EXPECT_EQ(table.Find(std::string_view("a\0", 2)), nullptr);

    // Emptying the table leaves the entries alone; they are locals here, and first is added again
    // afterwards.
    table.RemoveAll();
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.Find("a"), nullptr);
    table.Add(&first);
    EXPECT_EQ(table.GetCount(), 1);
    EXPECT_EQ(table.Find("dup"), &first);
}

TEST(HashTable, CollidingKeysShareABucketAndStayApart)
{
    // With a single bucket every key collides, so only the name comparison separates them.
    CHashTable<CEntry> table(1);
    CEntry a("alpha"), b("beta"), c("gamma");
    table.Add(&a);
    table.Add(&b);
    table.Add(&c);
    EXPECT_EQ(table.Find("alpha"), &a);
    EXPECT_EQ(table.Find("beta"), &b);
    EXPECT_EQ(table.Find("gamma"), &c);
    // A missing name makes the search walk the whole chain and still end with null.
    EXPECT_EQ(table.Find("delta"), nullptr);
}

TEST(HashTable, GrowsWithItsEntriesAndTheLatestStillWins)
{
    // Far more entries than the starting buckets: a table that kept 511
    // buckets would walk chains of hundreds of nodes per look-up.
    constexpr int COUNT = 200000;
    std::vector<CEntry> entries;
    entries.reserve(COUNT);
    // The table will hold addresses into this vector, so it is filled completely before the first
    // Add; growing it later could move the entries.
    for (int i = 0; i < COUNT; ++i)
        entries.emplace_back("KEY_" + std::to_string(i));
    // Entries of one name added before, between and after the growths.
    CEntry early("twice"), late("twice"), single("once"), lastOfThree("thrice");
    std::vector<CEntry> thrice(2, CEntry("thrice"));

    CHashTable<CEntry> table;
    table.Add(&early);
    table.Add(&thrice[0]);
    for (int i = 0; i < COUNT; ++i)
    {
        table.Add(&entries[static_cast<std::size_t>(i)]);
        // By now the table has outgrown its first 511 buckets, so the three entries named "thrice"
        // go in at different table sizes. Moving the chains must not disturb their order.
        if (i == 3000)
            table.Add(&thrice[1]);
        if (i == COUNT / 2)
            table.Add(&single);
    }
    table.Add(&late);
    table.Add(&lastOfThree);

    // The six extra entries are two named "twice", three named "thrice" and one named "once";
    // entries of the same name are each counted.
    EXPECT_EQ(table.GetCount(), COUNT + 6);
    // Shows that the table grew far enough to keep its average load within the limit; the next
    // line bounds the worst chain.
    EXPECT_GE(table.GetBucketCount() * CHashTable<CEntry>::MAX_LOAD, table.GetCount());
    EXPECT_LE(table.GetLongestChain(), 24);
    // Sampling every 997th entry keeps the test quick; the last entry and the first missing name
    // are checked separately.
    for (int i = 0; i < COUNT; i += 997)
        EXPECT_EQ(table.Find("KEY_" + std::to_string(i)), &entries[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(table.Find("KEY_" + std::to_string(COUNT - 1)), &entries.back());
    EXPECT_EQ(table.Find("KEY_" + std::to_string(COUNT)), nullptr);
    EXPECT_EQ(table.Find("twice"), &late);
    EXPECT_EQ(table.Find("thrice"), &lastOfThree);
    EXPECT_EQ(table.Find("once"), &single);

    // Emptied, the grown table takes entries again.
    table.RemoveAll();
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.Find("once"), nullptr);
    table.Add(&early);
    EXPECT_EQ(table.Find("twice"), &early);
}

TEST(HashTable, GrownBucketCountsRiseOddUntilTheyStop)
{
    EXPECT_EQ(GetGrownBucketCount(511), 1021u);
    uint32_t count = 511;
    int steps = 0;
    // The end of growth is a count that maps to itself, so the loop runs until the function
    // returns its own input.
    for (uint32_t next = GetGrownBucketCount(count); next != count; next = GetGrownBucketCount(count))
    {
        EXPECT_GT(next, count);
        EXPECT_EQ(next % 2, 1u) << next;
        // Computed in 64 bits because nine times a large count would overflow 32. For 511 the
        // limit is 1149, and the step to 1021 stays under it.
        EXPECT_LE(static_cast<std::uint64_t>(next), static_cast<std::uint64_t>(count) * 9 / 4) << next;
        count = next;
        // Keeps the test from looping forever if the counts never settle.
        ASSERT_LT(++steps, 64);
    }
    // The last count still holds every entry an int can count at the largest load.
    EXPECT_GT(static_cast<std::uint64_t>(count) * CHashTable<CEntry>::MAX_LOAD, static_cast<std::uint64_t>(INT32_MAX));
    EXPECT_EQ(GetGrownBucketCount(UINT32_MAX), UINT32_MAX);
}

TEST(HashTable, KeyReturnedByValue)
{
    CHashTable<SValueNamed, SValueNamedKey> table;
    SValueNamed ger{"GER"}, eng{"ENG"};
    table.Add(&ger);
    table.Add(&eng);
    EXPECT_EQ(table.Find("GER"), &ger);
    EXPECT_EQ(table.Find("ENG"), &eng);
    // Keys returned by value are matched in exact case too.
    EXPECT_EQ(table.Find("ger"), nullptr);
}

TEST(DataBase, KeepsReadingOrderAndFindsByName)
{
    std::vector<std::string> deleted;
    int derivedDeleted = 0;
    {
        // The inner scope makes the database's destructor run before the deletion list is
        // inspected.
        CDataBase<CEntry> base;
        EXPECT_EQ(base.GetCount(), 0);
        EXPECT_EQ(base.FindByName("infantry"), nullptr);
        EXPECT_EQ(base.GetTable().GetBucketCount(), 511);

        const char* names[] = {"zeta", "infantry", "armour", "infantry", "Armour"};
        std::vector<CEntry*> added;
        for (const char* name : names)
        {
            // The database takes ownership of the entry; the pointers kept here serve only for
            // comparison and are not deleted by the test.
            added.push_back(new CEntry(name, &deleted));
            base.Add(added.back());
        }
        base.Add(new CDerivedEntry("derived", &deleted, &derivedDeleted));
        // Null is ignored, so the count below is 6: five named entries and the derived one.
        base.Add(nullptr);

        ASSERT_EQ(base.GetCount(), 6);
        for (std::size_t i = 0; i < added.size(); ++i)
        {
            EXPECT_EQ(base.GetEntries()[i], added[i]) << i;
            EXPECT_EQ(base.GetAt(static_cast<int>(i)), added[i]) << i;
            EXPECT_EQ(base.GetIndex(added[i]), static_cast<int>(i)) << i;
        }
        EXPECT_EQ(base.GetAt(-1), nullptr);
        EXPECT_EQ(base.GetAt(6), nullptr);
        EXPECT_EQ(base.FindByName("zeta"), added[0]);
        // Both entries of this name keep their places in the list, but the look-up gives the later
        // one, at index 3.
        EXPECT_EQ(base.FindByName("infantry"), added[3]);
        EXPECT_EQ(base.FindByName("armour"), added[2]);
        EXPECT_EQ(base.FindByName("Armour"), added[4]);
        EXPECT_EQ(base.FindByName("ARMOUR"), nullptr);
        EXPECT_EQ(base.FindByName("derived")->GetName(), "derived");
        EXPECT_TRUE(deleted.empty());
    }
    // Both entries named infantry are deleted, the derived one through its own destructor.
    const std::vector<std::string> expected = {"zeta", "infantry", "armour", "infantry", "Armour", "derived"};
    EXPECT_EQ(deleted, expected);
    EXPECT_EQ(derivedDeleted, 1);
}

TEST(DataBase, ClearDeletesEntriesAndAcceptsNewOnes)
{
    std::vector<std::string> deleted;
    CDataBase<CEntry> base;
    base.Add(new CEntry("a", &deleted));
    base.Add(new CEntry("b", &deleted));
    base.Clear();
    // Entries are deleted in the order they were added. The look-up table must be emptied along
    // with them, or the search for "a" below would reach a deleted entry.
    EXPECT_EQ(deleted, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(base.GetCount(), 0);
    EXPECT_EQ(base.GetTable().GetCount(), 0);
    EXPECT_EQ(base.FindByName("a"), nullptr);

    base.Add(new CEntry("c", &deleted));
    EXPECT_EQ(base.FindByName("c"), base.GetAt(0));
}

namespace
{
class CTestDataBase : public CDataBase<CEntry>
{
};
} // namespace

TEST(DataBase, HolderMakesOnFirstUseAndDeletesEntries)
{
    std::vector<std::string> deleted;
    {
        CDataBaseHolder<CTestDataBase> holder;
        EXPECT_FALSE(holder.HasInstance());
        CTestDataBase& first = holder.GetInstance();
        EXPECT_TRUE(holder.HasInstance());
        EXPECT_EQ(&holder.GetInstance(), &first);
        first.Add(new CEntry("kept until reset", &deleted));

        holder.DeleteInstance();
        EXPECT_FALSE(holder.HasInstance());
        EXPECT_EQ(deleted, (std::vector<std::string>{"kept until reset"}));
        // Deleting again with no instance does nothing, and the next GetInstance makes a fresh
        // database.
        holder.DeleteInstance();

        // Nothing deletes this instance explicitly; the holder's own destruction at the end of the
        // scope must do it, entry included.
        holder.GetInstance().Add(new CEntry("deleted at exit", &deleted));
    }
    EXPECT_EQ(deleted, (std::vector<std::string>{"kept until reset", "deleted at exit"}));
}
