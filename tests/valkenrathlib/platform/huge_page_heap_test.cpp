/*
 * Checks the text rules behind asking glibc for huge pages: what is added to an existing tunable
 * string, and whether the kernel's mode line allows it. Every case is a literal string, so the
 * expected answers do not depend on the machine.
 */
#include "platform/huge_page_heap.h"

#include <gtest/gtest.h>

#include <string>

TEST(HugePageHeap, TheTunableJoinsTheUsersOwnAndNeverOverrulesThem)
{
    struct SCase
    {
        const char* m_Current;
        std::string m_Expected;
    };
    const SCase cases[] = {
        {nullptr, "glibc.malloc.hugetlb=1"},
        {"", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.arena_max=2", "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1"},
        // The user's own choice stands, the pages turned off included.
        {"glibc.malloc.hugetlb=0", ""},
        {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=2", ""},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(AddHugePageTunable(c.m_Current), c.m_Expected) << (c.m_Current != nullptr ? c.m_Current : "null");
}

TEST(HugePageHeap, OnlyAKernelThatGrantsThePagesIsAsked)
{
    // All three mode words appear in every line; only the bracketed one decides.
    EXPECT_TRUE(AllowsHugePages("always [madvise] never\n"));
    EXPECT_TRUE(AllowsHugePages("[always] madvise never\n"));
    EXPECT_FALSE(AllowsHugePages("always madvise [never]\n"));
    // No such file: a kernel without transparent huge pages.
    EXPECT_FALSE(AllowsHugePages(""));
}
