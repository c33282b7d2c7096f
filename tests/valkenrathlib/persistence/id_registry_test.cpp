#include "persistence/id.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/ref.h"
#include "persistence/reference_object.h"
#include "script_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace script_test;

namespace
{
class CThing : public CReferenceObject
{
};

class COtherThing : public CReferenceObject
{
};

// The identity base behind another base, as in a unit.
class CFirstBase
{
public:
    virtual ~CFirstBase() = default;
    int m_Padding[3] = {1, 2, 3};
};
class CUnitLike : public CFirstBase, public CReferenceObject
{
};

std::string ClashMessage(const CID& id)
{
    return "Failed to create id " + std::to_string(id.GetId()) + " " + std::to_string(id.GetType()) +
           ". Already exists in game.\n";
}

// Every test starts from machine 1 with an empty run-time table; objects made by a
// test leave the data-file table when they are destroyed.
class IdRegistryTest : public LoggedTest
{
protected:
    void SetUp() override
    {
        LoggedTest::SetUp();
        Registry().SetMachineId(0, 1);
    }

    static CIdRegistry& Registry() { return CIdRegistry::GetInstance(); }

    int CountLines(const std::string& text) const
    {
        int count = 0;
        for (const SLogged& line : m_Log)
            if (line.m_Text == text && line.m_Category == LOG_CATEGORY_VALKENRATH_ERROR)
                ++count;
        return count;
    }
};
} // namespace

TEST_F(IdRegistryTest, RunTimeIdentitiesCarryTheMachineSlot)
{
    EXPECT_TRUE(Registry().IsInitialised());
    EXPECT_EQ(Registry().CreateId(), CID(4713, 1));
    EXPECT_EQ(Registry().CreateId(), CID(4713, 2));
    EXPECT_EQ(Registry().CreateId(), CID(4713, 3));

    // A player joining as slot 5 starts its own range.
    Registry().SetMachineId(0, 5);
    EXPECT_EQ(Registry().GetMachineId(), 5);
    EXPECT_EQ(Registry().CreateId(), CID(4717, 1));

    // A loaded save keeps counting from its counter.
    Registry().SetMachineId(100, 5);
    EXPECT_EQ(Registry().CreateId(), CID(4717, 101));
    EXPECT_EQ(Registry().ReserveIds(3), CID(4717, 102));
    EXPECT_EQ(Registry().GetCounter(), 104u);
    EXPECT_EQ(Registry().CreateId(), CID(4717, 105));
    EXPECT_EQ(Registry().ReserveIds(0), CID(4717, 106));
    EXPECT_EQ(Registry().CreateId(), CID(4717, 106));

    // The highest slot and a counter at its end: unsigned arithmetic throughout.
    Registry().SetMachineId(0xFFFFFFFFu, 0xFFFF);
    EXPECT_EQ(Registry().CreateId(), CID(4712u + 0xFFFFu, 0));
}

TEST_F(IdRegistryTest, MachineZeroSharesTheDataFileTable)
{
    Registry().SetMachineId(0, 0);
    const int dataFileBefore = Registry().GetDataFileCount();
    CThing thing;
    thing.CreateId();
    EXPECT_EQ(thing.GetId(), CID(4712, 1));
    EXPECT_EQ(Registry().GetDataFileCount(), dataFileBefore + 1);
    EXPECT_EQ(Registry().GetRunTimeCount(), 0);

    // Emptying the run-time table keeps the data-file table, this object included.
    Registry().SetMachineId(0, 1);
    EXPECT_TRUE(thing.IsRegistered());
    EXPECT_EQ(Registry().FindById(CID(4712, 1)), &thing);
}

TEST_F(IdRegistryTest, IdentitiesOnSeveralThreadsAreDistinct)
{
    constexpr int THREADS = 4;
    constexpr int PER_THREAD = 2000;
    std::vector<std::vector<uint32_t>> taken(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&taken, t] {
            for (int i = 0; i < PER_THREAD; ++i)
                taken[static_cast<std::size_t>(t)].push_back(CIdRegistry::GetInstance().CreateId().GetId());
        });
    for (std::thread& thread : threads)
        thread.join();
    std::vector<bool> seen(THREADS * PER_THREAD + 1, false);
    for (const auto& ids : taken)
        for (const uint32_t id : ids)
        {
            ASSERT_GE(id, 1u);
            ASSERT_LE(id, static_cast<uint32_t>(THREADS * PER_THREAD));
            EXPECT_FALSE(seen[id]) << id;
            seen[id] = true;
        }
    EXPECT_EQ(Registry().GetCounter(), static_cast<uint32_t>(THREADS * PER_THREAD));
}

TEST_F(IdRegistryTest, ResettingTheRunTimeTableForgetsItsObjects)
{
    CThing runTime, dataFile;
    runTime.CreateId();
    dataFile.RegisterId(CID(13, 1));
    Registry().AddNamedObject("named", &runTime);
    ASSERT_EQ(Registry().FindById(CID(4713, 1)), &runTime);

    Registry().SetMachineId(0, 2);
    EXPECT_FALSE(runTime.IsRegistered());
    EXPECT_EQ(Registry().FindById(CID(4713, 1)), nullptr);
    EXPECT_EQ(Registry().GetRunTimeCount(), 0);
    EXPECT_EQ(Registry().FindNamedObject("named"), nullptr);
    EXPECT_TRUE(dataFile.IsRegistered());
    EXPECT_EQ(Registry().FindById(CID(13, 1)), &dataFile);

    // The forgotten object registers anew and leaves cleanly.
    runTime.CreateId();
    EXPECT_EQ(runTime.GetId(), CID(4714, 1));
    EXPECT_EQ(Registry().FindById(CID(4714, 1)), &runTime);
}

// A machine given its slot by a session goes on counting where it stood,
// with every object still found: nothing handed out before moves, even at a
// counter of 0.
TEST_F(IdRegistryTest, ASlotAloneKeepsTheCounterAndTheObjects)
{
    CThing runTime;
    Registry().SetMachineSlot(3);
    EXPECT_EQ(Registry().GetCounter(), 0u);
    EXPECT_EQ(Registry().GetMachineId(), 3);
    runTime.CreateId();
    EXPECT_EQ(runTime.GetId(), CID(4715, 1));
    Registry().SetMachineSlot(2);
    EXPECT_EQ(Registry().FindById(CID(4715, 1)), &runTime);
    EXPECT_EQ(Registry().CreateId(), CID(4714, 2));
}

// A file transfer's identity is of the machine's type but from a count of
// its own: the game's counter, its next identity and the highest identities a
// save records stay as they were. A restarted counter keeps the objects.
TEST_F(IdRegistryTest, TransferIdentitiesLeaveTheGamesCounterAndHighestIdsAlone)
{
    CThing object;
    object.CreateId();
    CThing transfer;
    transfer.RegisterId(Registry().CreateTransferId());
    EXPECT_EQ(transfer.GetId(), CID(4713, CIdRegistry::FIRST_TRANSFER_ID));
    EXPECT_EQ(Registry().CreateTransferId(), CID(4713, CIdRegistry::FIRST_TRANSFER_ID + 1));
    EXPECT_EQ(Registry().GetCounter(), 1u);
    EXPECT_EQ(Registry().FindById(transfer.GetId()), &transfer);
    CIdRegistry::CHighestIds highest;
    Registry().GetHighestIds(highest);
    EXPECT_EQ(highest[1], CID(4713, 1));

    Registry().RestartCounter();
    EXPECT_EQ(Registry().GetCounter(), 0u);
    EXPECT_EQ(Registry().FindById(CID(4713, 1)), &object);
}

TEST_F(IdRegistryTest, SharedDataTypeKeepsBothAndFindsTheLater)
{
    auto first = std::make_unique<CThing>();
    auto second = std::make_unique<CThing>();
    first->RegisterId(CID(13, 5));
    second->RegisterId(CID(13, 5));
    EXPECT_EQ(CountLines("Failed to create id 5 13. Already exists in game.\n"), 1);
    EXPECT_TRUE(first->IsRegistered());
    EXPECT_TRUE(second->IsRegistered());
    EXPECT_EQ(first->GetId(), CID(13, 5));
    EXPECT_EQ(second->GetId(), CID(13, 5));
    EXPECT_EQ(Registry().FindById(CID(13, 5)), second.get());

    // Destroying the first removes its own entry, not the second's.
    first.reset();
    EXPECT_EQ(Registry().FindById(CID(13, 5)), second.get());
    second.reset();
    EXPECT_EQ(Registry().FindById(CID(13, 5)), nullptr);

    // And the other way round.
    first = std::make_unique<CThing>();
    second = std::make_unique<CThing>();
    first->RegisterId(CID(100, 5));
    second->RegisterId(CID(100, 5));
    second.reset();
    EXPECT_EQ(Registry().FindById(CID(100, 5)), first.get());
}

// A table far beyond its first size: every object is still found after the
// chains have doubled several times, an identity shared before the growth
// still finds the later holder, and leaving empties the table.
TEST_F(IdRegistryTest, ManyObjectsAreFoundAfterTheTablesGrow)
{
    const int dataFileBefore = Registry().GetDataFileCount();
    auto first = std::make_unique<CThing>();
    auto second = std::make_unique<CThing>();
    first->RegisterId(CID(13, 5));
    second->RegisterId(CID(13, 5));
    constexpr int COUNT = 40000;
    std::vector<std::unique_ptr<CThing>> dataFile;
    std::vector<std::unique_ptr<CThing>> runTime;
    for (int i = 0; i < COUNT; ++i)
    {
        dataFile.push_back(std::make_unique<CThing>());
        dataFile.back()->RegisterId(CID(static_cast<uint32_t>(20 + i % 3), static_cast<uint32_t>(i)));
        runTime.push_back(std::make_unique<CThing>());
        runTime.back()->CreateId();
    }
    EXPECT_EQ(Registry().GetDataFileCount(), dataFileBefore + 2 + COUNT);
    EXPECT_EQ(Registry().GetRunTimeCount(), COUNT);
    EXPECT_EQ(Registry().FindById(CID(13, 5)), second.get());
    for (int i = 0; i < COUNT; ++i)
    {
        ASSERT_EQ(Registry().FindById(dataFile[static_cast<std::size_t>(i)]->GetId()), dataFile[static_cast<std::size_t>(i)].get());
        ASSERT_EQ(Registry().FindById(runTime[static_cast<std::size_t>(i)]->GetId()), runTime[static_cast<std::size_t>(i)].get());
    }
    EXPECT_EQ(Registry().FindById(CID(20, static_cast<uint32_t>(COUNT + 3))), nullptr);

    second.reset();
    EXPECT_EQ(Registry().FindById(CID(13, 5)), first.get());
    const CID someId = dataFile[7]->GetId();
    dataFile.clear();
    runTime.clear();
    EXPECT_EQ(Registry().FindById(someId), nullptr);
    EXPECT_EQ(Registry().GetDataFileCount(), dataFileBefore + 1);
    EXPECT_EQ(Registry().GetRunTimeCount(), 0);
}

// Identities a power of two apart share a chain at every size of the table:
// whichever of them leaves first, the others are still found, and a chain
// emptied takes a new entry.
TEST_F(IdRegistryTest, ObjectsOfOneChainLeaveInAnyOrder)
{
    constexpr uint32_t TYPE = 300;
    const std::array<CID, 3> ids = {CID(TYPE, 7), CID(TYPE, 7 + (1u << 20)), CID(TYPE, 7 + (2u << 20))};
    std::array<int, 3> order = {0, 1, 2};
    const int before = Registry().GetDataFileCount();
    do
    {
        std::array<std::unique_ptr<CThing>, 3> things;
        for (std::size_t i = 0; i < ids.size(); ++i)
        {
            things[i] = std::make_unique<CThing>();
            things[i]->RegisterId(ids[i]);
        }
        for (const int leaving : order)
        {
            things[static_cast<std::size_t>(leaving)].reset();
            for (std::size_t i = 0; i < ids.size(); ++i)
                ASSERT_EQ(Registry().FindById(ids[i]), things[i].get()) << "identity " << i << " after " << leaving;
        }
        EXPECT_EQ(Registry().GetDataFileCount(), before);
        auto again = std::make_unique<CThing>();
        again->RegisterId(ids[1]);
        EXPECT_EQ(Registry().FindById(ids[1]), again.get());
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(IdRegistryTest, ClashAboveType100TakesANewRunTimeIdentity)
{
    const struct
    {
        CID requested;
    } cases[] = {{CID(4713, 7)}, {CID(101, 7)}, {CID(60000, 7)}};
    for (const auto& c : cases)
    {
        m_Log.clear();
        Registry().SetMachineId(0, 1);
        CThing first, second;
        first.RegisterId(c.requested);
        second.RegisterId(c.requested);
        EXPECT_EQ(CountLines(ClashMessage(c.requested)), 1) << c.requested.GetType();
        EXPECT_EQ(first.GetId(), c.requested);
        EXPECT_EQ(second.GetId(), CID(4713, 1)) << c.requested.GetType();
        EXPECT_EQ(Registry().FindById(c.requested), &first);
        EXPECT_EQ(Registry().FindById(CID(4713, 1)), &second);
    }
}

TEST_F(IdRegistryTest, RegisteringMovesAndNullTakesANewIdentity)
{
    CThing thing;
    thing.RegisterId(CID());
    EXPECT_EQ(thing.GetId(), CID(4713, 1));
    EXPECT_EQ(Registry().FindById(CID(4713, 1)), &thing);

    thing.RegisterId(CID(13, 5));
    thing.RegisterId(CID(13, 6));
    EXPECT_EQ(Registry().FindById(CID(4713, 1)), nullptr);
    EXPECT_EQ(Registry().FindById(CID(13, 5)), nullptr);
    EXPECT_EQ(Registry().FindById(CID(13, 6)), &thing);

    // Filing an object again under its own identity is no clash.
    thing.RegisterId(CID(13, 6));
    EXPECT_TRUE(m_Log.empty());
    EXPECT_EQ(thing.GetId(), CID(13, 6));
    EXPECT_EQ(Registry().FindById(CID(13, 6)), &thing);
    EXPECT_EQ(Registry().FindById(CID(6, 13)), nullptr);
}

TEST_F(IdRegistryTest, ObjectReadOverWhileRegisteredStillLeavesCleanly)
{
    // A registered object reads another identity from a save: it stays filed
    // under the old one until it registers again, and its destruction removes it.
    {
        CThing thing;
        thing.RegisterId(CID(13, 8));
        auto reader = MakeTextReader("id = { id = 9 type = 13 }");
        thing.Read(*reader);
        EXPECT_EQ(thing.GetId(), CID(13, 9));
        EXPECT_EQ(Registry().FindById(CID(13, 8)), &thing);
        EXPECT_EQ(Registry().FindById(CID(13, 9)), nullptr);
    }
    EXPECT_EQ(Registry().FindById(CID(13, 8)), nullptr);
}

TEST_F(IdRegistryTest, HighestIdsPerRunTimeType)
{
    CThing a, b, c, data;
    a.RegisterId(CID(4713, 3));
    b.RegisterId(CID(4713, 9));
    c.RegisterId(CID(4714, 2));
    data.RegisterId(CID(13, 99));
    Registry().SetMachineId(0, 0);
    CThing machineZero;
    machineZero.RegisterId(CID(4712, 4));

    auto ids = std::make_unique<CIdRegistry::CHighestIds>();
    Registry().GetHighestIds(*ids);
    // The run-time table was emptied by the change to machine 0.
    EXPECT_EQ((*ids)[0], CID(4712, 4));
    EXPECT_EQ((*ids)[1], CID(4713, 0));
    EXPECT_EQ((*ids)[4710], CID(9422, 0));

    Registry().SetMachineId(0, 1);
    a.RegisterId(CID(4713, 3));
    b.RegisterId(CID(4713, 9));
    c.RegisterId(CID(4714, 2));
    Registry().GetHighestIds(*ids);
    EXPECT_EQ((*ids)[0], CID(4712, 4));
    EXPECT_EQ((*ids)[1], CID(4713, 9));
    EXPECT_EQ((*ids)[2], CID(4714, 2));
    EXPECT_EQ((*ids)[3], CID(4715, 0));
}

TEST_F(IdRegistryTest, HighestIdsPassOverTypesBeyondTheTableFromInput)
{
    // Identities as a save or a message may carry them: types up to 65535.
    const char* inputs[] = {
        "id = { id = 4 type = 9422 }",   // the last type reported
        "id = { id = 50 type = 9423 }",  // one beyond
        "id = { id = 7 type = 65535 }",
        "id = { id = 8 idtype = 70000 }", // kept to 16 bits: 4464, a data-file type
    };
    std::vector<std::unique_ptr<CThing>> things;
    for (const char* input : inputs)
    {
        things.push_back(std::make_unique<CThing>());
        auto reader = MakeTextReader(input);
        things.back()->Read(*reader);
        things.back()->RegisterId(things.back()->GetId());
    }
    EXPECT_EQ(things[3]->GetId(), CID(4464, 8));

    auto ids = std::make_unique<CIdRegistry::CHighestIds>();
    Registry().GetHighestIds(*ids);
    for (int i = 0; i < CIdRegistry::HIGHEST_ID_COUNT; ++i)
    {
        const CID expected(4712u + static_cast<uint32_t>(i), i == 4710 ? 4u : 0u);
        ASSERT_EQ((*ids)[static_cast<std::size_t>(i)], expected) << i;
    }
    EXPECT_EQ(Registry().FindById(CID(65535, 7)), things[2].get());
}

TEST_F(IdRegistryTest, NamedObjects)
{
    CIdRegistry registry;
    EXPECT_FALSE(registry.IsInitialised());
    EXPECT_EQ(registry.FindNamedObject("a"), nullptr);
    CThing x, y, z;
    registry.AddNamedObject("a", &x);
    EXPECT_TRUE(registry.IsInitialised());
    EXPECT_EQ(registry.GetMachineId(), 0);
    registry.AddNamedObject("b", &y);
    registry.AddNamedObject("a", &z);
    EXPECT_EQ(registry.FindNamedObject("a"), &x);
    EXPECT_EQ(registry.FindNamedObject("A"), nullptr);
    EXPECT_EQ(registry.FindNamedObject("b"), &y);

    registry.RemoveNamedObject("a");  // the last of that name
    EXPECT_EQ(registry.FindNamedObject("a"), &x);
    registry.RemoveNamedObject("a");
    EXPECT_EQ(registry.FindNamedObject("a"), nullptr);
    registry.RemoveNamedObject("missing");
    EXPECT_EQ(registry.FindNamedObject("b"), &y);
}

namespace
{
// Run in a process of its own, whose registry nothing has set up: a data-file
// identity taken before the set-up is found after it, and leaves with its
// object; a run-time one is only stored, as the set-up would forget it.
[[noreturn]] void RegisterBeforeTheSetUp()
{
    CIdRegistry& registry = CIdRegistry::GetInstance();
    const bool unset = !registry.IsInitialised();
    CThing kept;
    kept.RegisterId(CID(38, 25));
    {
        CThing gone;
        gone.RegisterId(CID(38, 28));
    }
    // Machine 0's identity, kept in the data-file table once set up.
    CThing runTime;
    runTime.CreateId();
    const CID taken = runTime.GetId();
    registry.SetMachineId(0, 1);
    const bool filed = registry.FindById(CID(38, 25)) == &kept && kept.IsSurelyFoundUnder(CID(38, 25));
    const bool left = registry.FindById(CID(38, 28)) == nullptr;
    const bool stored = !runTime.IsRegistered() && taken == CID(4712, 1) && registry.FindById(taken) == nullptr;
    std::fprintf(stderr, "unset %d filed %d left %d stored %d\n", unset, filed, left, stored);
    std::fflush(stderr);
    // No exit handlers: the objects above stay as they are.
    std::_Exit(unset && filed && left && stored ? 0 : 1);
}
} // namespace

TEST(IdRegistry, ADataFileIdentityTakenBeforeTheSetUpIsFoundAfterIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RegisterBeforeTheSetUp(), ::testing::ExitedWithCode(0), "unset 1 filed 1 left 1 stored 1");
}

TEST(IdRegistry, BucketOfAnIdentity)
{
    EXPECT_EQ(CIdRegistry::GetBucket(CID(0, 0)), 0u);
    EXPECT_EQ(CIdRegistry::GetBucket(CID(13, 5)), (5u + 13u * 65536u) % 8191u);
    EXPECT_EQ(CIdRegistry::GetBucket(CID(0xFFFFFFFFu, 0xFFFFFFFFu)), (0xFFFFFFFFu + 0xFFFF0000u) % 8191u);
    // A fresh registry has no tables: nothing is found.
    CIdRegistry registry;
    EXPECT_EQ(registry.FindById(CID(13, 5)), nullptr);
    EXPECT_EQ(registry.GetDataFileCount(), 0);
}

TEST_F(IdRegistryTest, ReadIdForms)
{
    const struct
    {
        const char* text;
        CID id;
        int errors;
    } cases[] = {
        {"id = { id = 12 type = 4713 } next = 1", CID(4713, 12), 0},
        {"id = { type = 4713 id = 12 } next = 1", CID(4713, 12), 0},
        {"id = { id = 12 } next = 1", CID(0, 12), 0},
        {"id = { } next = 1", CID(0, 0), 0},
        {"id = { id = 3 idtype = 70000 } next = 1", CID(4464, 3), 0},
        {"id = { id = 3 machineid = 2 } next = 1", CID(0, 3), 0},
        {"id = { id = 3 type = abc } next = 1", CID(0, 3), 0},
        {"id = { id = 3 colour = 2 } next = 1", CID(0, 3), 1},
        {"id = { id = 4294967295 type = 65535 } next = 1", CID(65535, 4294967295u), 0},
    };
    for (const auto& c : cases)
    {
        auto reader = MakeTextReader(c.text);
        ASSERT_TRUE(reader->NextMember()) << c.text;
        ASSERT_EQ(reader->GetKey(), TOKEN_id) << c.text;
        CID id(77, 77);
        reader->ReadId(id);
        EXPECT_EQ(id, c.id) << c.text;
        EXPECT_EQ(reader->GetErrorCount(), c.errors) << c.text;
        // The enclosing block goes on right after the identity's "}".
        reader->NextMember();
        EXPECT_EQ(reader->GetKeyText(), "next") << c.text;
        EXPECT_EQ(reader->GetValueText(), "1") << c.text;
    }
}

TEST_F(IdRegistryTest, IdentityBlockRoundTrips)
{
    CThing thing;
    thing.RegisterId(CID(4713, 12));
    const std::string text = WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) { thing.WriteMembers(writer); });
    EXPECT_EQ(text, "id=\n{\nid=12\ntype=4713\n}\n");

    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string bytes = WriteToMemory(mode, [&](CWriter& writer) { thing.WriteMembers(writer); });
        auto reader = mode == CStream::TYPE_TEXT ? MakeTextReader(bytes) : MakeBinaryReader(bytes);
        CThing copy;
        copy.Read(*reader);
        EXPECT_EQ(copy.GetId(), CID(4713, 12)) << mode;
        EXPECT_FALSE(copy.IsRegistered()) << mode;
        EXPECT_FALSE(reader->HasErrors()) << mode;
        const std::string again = WriteToMemory(mode, [&](CWriter& writer) { copy.WriteMembers(writer); });
        EXPECT_EQ(again, bytes) << mode;
    }
    EXPECT_EQ(Registry().FindById(CID(4713, 12)), &thing);
}

TEST_F(IdRegistryTest, UnknownKeyOfAReferenceObjectIsReported)
{
    CThing thing;
    auto reader = MakeTextReader("name = x id = { id = 2 type = 13 }");
    thing.Read(*reader);
    EXPECT_EQ(thing.GetId(), CID(13, 2));
    ASSERT_EQ(m_Log.size(), 1u);
    EXPECT_NE(m_Log[0].m_Text.find("Unexpected token: name"), std::string::npos) << m_Log[0].m_Text;
}

TEST_F(IdRegistryTest, ReferencesResolveThroughTheRegistry)
{
    CRef<CThing> empty(nullptr);
    EXPECT_TRUE(empty.IsNull());
    EXPECT_EQ(empty.GetId(), CID());
    EXPECT_EQ(empty.GetName(), "");
    EXPECT_EQ(empty.Get(), nullptr);

    auto thing = std::make_unique<CThing>();
    thing->SetName("First Army");
    thing->RegisterId(CID(41, 3));
    CRef<CThing> ref(thing.get());
    EXPECT_EQ(ref.GetId(), CID(41, 3));
    EXPECT_EQ(ref.GetName(), "First Army");
    EXPECT_EQ(ref.GetCached(), thing.get());
    EXPECT_EQ(ref.Get(), thing.get());

    // An object of another class under the identity is not taken for this one.
    EXPECT_EQ(CRef<COtherThing>::Resolve(CID(41, 3)), nullptr);
    CRef<COtherThing> wrongClass;
    wrongClass.SetId(CID(41, 3));
    EXPECT_EQ(wrongClass.Get(), nullptr);

    thing.reset();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(ref.GetCached(), nullptr);
    EXPECT_EQ(ref.GetName(), "First Army");

    // The identity base lies behind another base.
    CUnitLike unit;
    unit.CreateId();
    CRef<CUnitLike> unitRef(&unit);
    EXPECT_EQ(unitRef.GetId(), CID(4713, 1));
    EXPECT_EQ(unitRef.Get(), &unit);
    EXPECT_EQ(CRef<CReferenceObject>::Resolve(CID(4713, 1)), static_cast<CReferenceObject*>(&unit));
}

// The look-up an object may skip: wherever it says it is surely found under
// an identity, FindById gives it there. Objects of a shared type lose the
// promise while one of them hides another, and get it back when the hidden
// one leaves; a read-over identity or an emptied table is never promised.
TEST_F(IdRegistryTest, SurelyFoundUnderAgreesWithTheLookUp)
{
    std::vector<std::unique_ptr<CThing>> things;
    const auto checkPromises = [&things](const char* step) {
        for (const std::unique_ptr<CThing>& thing : things)
            for (const CID& id : {CID(13, 5), CID(13, 6), CID(13, 9), CID(4713, 5), thing->GetId()})
                if (thing->IsSurelyFoundUnder(id))
                    EXPECT_EQ(Registry().FindById(id), thing.get()) << step;
    };
    for (int i = 0; i < 4; ++i)
        things.push_back(std::make_unique<CThing>());
    things[0]->RegisterId(CID(13, 5));
    things[1]->RegisterId(CID(13, 6));
    things[2]->RegisterId(CID(4713, 5));
    checkPromises("distinct");
    EXPECT_TRUE(things[0]->IsSurelyFoundUnder(CID(13, 5)));
    EXPECT_TRUE(things[2]->IsSurelyFoundUnder(CID(4713, 5)));
    EXPECT_FALSE(things[0]->IsSurelyFoundUnder(CID(13, 6)));
    EXPECT_FALSE(things[3]->IsSurelyFoundUnder(things[3]->GetId()));

    things[3]->RegisterId(CID(13, 5));
    checkPromises("shared");
    EXPECT_FALSE(things[0]->IsSurelyFoundUnder(CID(13, 5)));
    EXPECT_FALSE(things[1]->IsSurelyFoundUnder(CID(13, 6)));
    EXPECT_TRUE(things[2]->IsSurelyFoundUnder(CID(4713, 5)));

    // The hiding one leaves: the hidden one is found again, and promised.
    things[3].reset();
    things.erase(things.begin() + 3);
    checkPromises("hider left");
    EXPECT_TRUE(things[0]->IsSurelyFoundUnder(CID(13, 5)));
    EXPECT_TRUE(things[1]->IsSurelyFoundUnder(CID(13, 6)));

    // The hidden one leaves instead.
    things.push_back(std::make_unique<CThing>());
    things[3]->RegisterId(CID(13, 6));
    things[1].reset();
    things.erase(things.begin() + 1);
    checkPromises("hidden left");
    EXPECT_TRUE(things[0]->IsSurelyFoundUnder(CID(13, 5)));
    EXPECT_TRUE(things[2]->IsSurelyFoundUnder(CID(13, 6)));

    // Three of one identity, the middle one leaving first.
    things.push_back(std::make_unique<CThing>());
    things.push_back(std::make_unique<CThing>());
    things[3]->RegisterId(CID(13, 5));
    things[4]->RegisterId(CID(13, 5));
    things[3].reset();
    things.erase(things.begin() + 3);
    checkPromises("middle left");
    EXPECT_FALSE(things[3]->IsSurelyFoundUnder(CID(13, 5)));
    things[3].reset();
    things.erase(things.begin() + 3);
    checkPromises("all but one left");
    EXPECT_TRUE(things[0]->IsSurelyFoundUnder(CID(13, 5)));

    // Read over: the object is still filed under the old identity only.
    auto reader = MakeTextReader("id = { id = 9 type = 13 }");
    things[0]->Read(*reader);
    checkPromises("read over");
    EXPECT_FALSE(things[0]->IsSurelyFoundUnder(CID(13, 9)));
    EXPECT_TRUE(things[0]->IsSurelyFoundUnder(CID(13, 5)));

    // Emptying the run-time table forgets its objects.
    Registry().SetMachineId(0, 1);
    checkPromises("reset");
    EXPECT_FALSE(things[1]->IsSurelyFoundUnder(CID(4713, 5)));
}
