/*
 * Checks locks that are matched by name: objects built with equal names share one re-entrant
 * section, and a registry counts the objects using each name. A re-entrant lock does not refuse
 * its own holder, so exclusion is probed from a second thread. The registry and the logger belong
 * to the whole process, so the last test has to clean up after itself.
 */
#include "platform/log.h"
#include "platform/named_lock.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
// Runs f on another thread and gives its answer.
template <class F>
bool OnOtherThread(F f)
{
    bool answer = false;
    // The join comes before the read of answer, so a plain bool is enough.
    std::thread([&] { answer = f(); }).join();
    return answer;
}

} // namespace

TEST(NamedLock, SameNameExcludesOtherThreads)
{
    CNamedLock first("test.exclude");
    CNamedLock second("test.exclude");
    CNamedLock other("test.exclude.other");
    EXPECT_EQ(second.GetName(), "test.exclude");

    first.Lock();
    EXPECT_FALSE(OnOtherThread([&] { return second.TryLock(); }));
    // The thread that takes the lock must also release it, as nobody else can once it has ended.
    EXPECT_TRUE(OnOtherThread([&] {
        const bool taken = other.TryLock();
        if (taken)
            other.Unlock();
        return taken;
    }));
    // Re-entrant for the holder, and one Unlock per Lock.
    EXPECT_TRUE(second.TryLock());
    // The depth goes from two to one, so the first Lock still keeps other threads out.
    second.Unlock();
    EXPECT_FALSE(OnOtherThread([&] { return second.TryLock(); }));
    // An Unlock from a thread that does not hold the lock leaves it held.
    OnOtherThread([&] {
        second.Unlock();
        return true;
    });
    EXPECT_FALSE(OnOtherThread([&] { return second.TryLock(); }));

    first.Unlock();
    EXPECT_TRUE(OnOtherThread([&] {
        const bool taken = second.TryLock();
        if (taken)
            second.Unlock();
        return taken;
    }));
}

TEST(NamedLock, SeparateObjectsOfOneNameSerialiseWork)
{
    constexpr int THREADS = 4;
    constexpr int ROUNDS = 20000;
    long long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
    {
        threads.emplace_back([&counter] {
            // Each thread builds its own object; only the name ties them to one section.
            CNamedLock lock("test.counter");
            for (int i = 0; i < ROUNDS; ++i)
            {
                lock.Lock();
                // The counter is not atomic, so two threads inside at once could read the same
                // value and lose an increment. With exclusion, 4 times 20000 gives exactly 80000.
                const long long seen = counter;
                counter = seen + 1;
                lock.Unlock();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counter, static_cast<long long>(THREADS) * ROUNDS);
    EXPECT_EQ(GetNamedLockCount("test.counter"), 0);
}

TEST(NamedLock, SectionLivesWhileAnyLockOfItsNameLives)
{
    auto first = std::make_unique<CNamedLock>("test.lifetime");
    auto second = std::make_unique<CNamedLock>("test.lifetime");
    EXPECT_EQ(GetNamedLockCount("test.lifetime"), 2);

    second->Lock();
    first.reset();
    EXPECT_EQ(GetNamedLockCount("test.lifetime"), 1);
    // A lock made now still shares the section the survivor holds.
    CNamedLock third("test.lifetime");
    EXPECT_FALSE(OnOtherThread([&] { return third.TryLock(); }));
    second->Unlock();
    second.reset();
    // Only third is left to be counted.
    EXPECT_EQ(GetNamedLockCount("test.lifetime"), 1);
}

TEST(NamedLock, WarnsOnceWhenMadeBeforeTheRegistry)
{
    std::vector<std::string> lines;
    SetDefaultLogSink(new CRecordingLogger(&lines));
    SetLogger(new CLogRouter);
    const bool existed = NamedLockRegistryExists();

    // With no registry, the first lock below has to create one and warn; the second finds it there
    // and stays silent.
    DeleteNamedLockRegistry();
    {
        CNamedLock early("test.early");
        CNamedLock later("test.later");
    }
    EXPECT_TRUE(NamedLockRegistryExists());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "0:Warning: Critical section created before system initialized. Memory may leak. \n");

    lines.clear();
    CreateNamedLockRegistry();
    CNamedLock afterSystem("test.after");
    EXPECT_TRUE(lines.empty());

    if (!existed)
        DeleteNamedLockRegistry();
    ResetLogging();
}
