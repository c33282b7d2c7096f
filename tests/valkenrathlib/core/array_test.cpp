// The array grows by half its capacity, keeps values whole through growth, and never
// touches memory outside itself for a bad index.

#include "core/array.h"
#include "maths/fixed_point.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Array, GrowsByHalfOfItsCapacity)
{
    CArrayInt array;
    EXPECT_EQ(array.GetSize(), 0);
    EXPECT_EQ(array.data(), nullptr);
    EXPECT_EQ(array.capacity(), 0u);

    std::vector<std::size_t> capacities;
    for (int i = 0; i < 14; ++i)
    {
        array.push_back(i);
        if (capacities.empty() || capacities.back() != array.capacity())
            capacities.push_back(array.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<std::size_t>{1, 2, 3, 4, 6, 9, 13, 19}));
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(array.GetAt(i), i);

    array.reserve(40);   // exactly as asked
    EXPECT_EQ(array.capacity(), 40u);
    array.resize(50);    // at least to the size needed
    EXPECT_EQ(array.capacity(), 60u);
    EXPECT_EQ(array.GetSize(), 50);
    EXPECT_EQ(array.GetAt(49), 0);
}

namespace
{

std::vector<std::string> Values(const CArray<std::string>& array)
{
    return std::vector<std::string>(array.begin(), array.end());
}

} // namespace

TEST(Array, InsertEraseAndSelfReference)
{
    CArray<std::string> array;
    array.push_back("b");
    array.insert(array.begin(), "a");
    array.insert(array.end(), "d");
    array.insert(array.begin() + 2, "c");
    EXPECT_EQ(Values(array), (std::vector<std::string>{"a", "b", "c", "d"}));
    ASSERT_EQ(array.capacity(), array.size());

    // Values taken from the array itself, once while the storage moves and once while
    // the elements shift.
    array.push_back(array[0]);
    array.insert(array.begin(), array.back());
    EXPECT_EQ(Values(array), (std::vector<std::string>{"a", "a", "b", "c", "d", "a"}));

    EXPECT_EQ(*array.erase(array.begin() + 1), "b");
    EXPECT_EQ(array.erase(array.begin() + 1, array.begin() + 3), array.begin() + 1);
    const auto afterLast = array.erase(array.end() - 1);
    EXPECT_EQ(afterLast, array.end());
    EXPECT_EQ(Values(array), (std::vector<std::string>{"a", "d"}));

    CArray<std::string> copy(array);
    copy.SetAt(0, "z");
    EXPECT_EQ(Values(array), (std::vector<std::string>{"a", "d"}));
    EXPECT_EQ(Values(copy), (std::vector<std::string>{"z", "d"}));
    array = copy;
    const CArray<std::string>& same = array;
    array = same;
    EXPECT_EQ(Values(array), (std::vector<std::string>{"z", "d"}));

    array.clear();
    EXPECT_EQ(array.GetSize(), 0);
}

TEST(Array, BadIndexTouchesNothing)
{
    CArrayFloat array;
    array.push_back(1.5f);
    array.push_back(2.5f);

    const int bad[] = {-1, 2, 1000, -2147483647 - 1};
    for (int index : bad)
    {
        EXPECT_FALSE(array.IsValidIndex(index)) << index;
        // A caller's error: fails an assertion in a debug build; elsewhere writes nothing
        // and reads a default value.
        EXPECT_DEBUG_DEATH(EXPECT_FALSE(array.SetAt(index, 9.0f)), "out of range") << index;
        EXPECT_DEBUG_DEATH(EXPECT_EQ(array.GetAt(index), 0.0f), "out of range") << index;
    }
    EXPECT_TRUE(array.IsValidIndex(1));
    EXPECT_TRUE(array.SetAt(1, 3.5f));
    EXPECT_EQ(array.GetAt(0), 1.5f);
    EXPECT_EQ(array.GetAt(1), 3.5f);
    EXPECT_EQ(array.GetSize(), 2);

    CArrayInt empty;
    EXPECT_DEBUG_DEATH(empty.pop_back(), "empty");
    EXPECT_DEBUG_DEATH(empty.erase(empty.begin()), "out of range");
    EXPECT_EQ(empty.GetSize(), 0);
}

TEST(Array, FixedPointInstances)
{
    CArrayFix fix;
    fix.push_back(CFixedPoint::FromRaw(1500));
    EXPECT_TRUE(fix.SetAt(0, CFixedPoint::FromRaw(-250)));
    EXPECT_EQ(fix.GetAt(0).GetRaw(), -250);

    CArrayFix64 fix64;
    fix64.resize(3);
    EXPECT_EQ(fix64.GetSize(), 3);
    EXPECT_TRUE(fix64.SetAt(2, CFixedPoint64(7)));
    EXPECT_TRUE(fix64.GetAt(2) == CFixedPoint64(7));
    EXPECT_TRUE(fix64.GetAt(0) == CFixedPoint64());
}
