// The combat tactics of a generated world: loaded in the application's order
// without an error line, named as the generator wrote them, with their
// counters, and found by the technologies that name them.

#include "combat/combat_tactic.h"
#include "gamestate/database_load.h"
#include "institutions/technology.h"
#include "map/map.h"
#include "support/temp_folder.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "tools/worldgen/generated_world_fixture.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/combat_tactic_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Loads the databases of a generated world in two phases, before and after its map is created, and
// compares the tactics with the generator's names and the technologies' value tables. The
// databases, the texts and the write folder are process-wide, so the fixture empties the databases
// on both sides of a test.
class CombatWorldTest : public GeneratedWorldTest
{
protected:
    void SetUp() override
    {
        GeneratedWorldTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_User.IsMade());
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.GetPath().string()));
        ASSERT_TRUE(CTextDatabase::Load(STextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
        UnloadDatabases();
    }
    void TearDown() override
    {
        // The map goes while the databases are still loaded, so its destructor does not meet
        // emptied ones.
        m_Map.reset();
        UnloadDatabases();
        CTextDatabase::SetInstance(nullptr);
        GeneratedWorldTest::TearDown();
    }

    CTempFolder m_User{"combat_world_user"};
    std::unique_ptr<CMap> m_Map;
};

TEST_P(CombatWorldTest, TacticsLoadAndTechnologiesResolveThem)
{
    LoadDatabasesBeforeMap();
    m_Map.reset(CMap::CreateMap(nullptr));
    ASSERT_TRUE(m_Map->IsLoaded());
    LoadDatabasesAfterMap();
    std::vector<std::string> errors = ErrorLines();
    // The first message must match whole, line break included; the second only by its beginning. A
    // line of another kind fails the test.
    std::erase_if(errors, [](const std::string& line) {
        return line == "Empty key \"\" found.\n" || line.rfind("Error on dynamic token", 0) == 0;
    });
    EXPECT_EQ(errors, std::vector<std::string>());

    const CCombatTacticDataBase& tactics = CCombatTacticDataBase::GetInstance();
    const std::vector<std::string> names = GetCombatTacticNames();
    // Index 0 holds an entry that the generator does not name, so tactic i pairs with name i - 1.
    // The assertion is fatal because the loop indexes the names by this count.
    ASSERT_EQ(tactics.GetCount(), static_cast<int>(names.size()) + 1);
    int countered = 0;
    for (int i = 1; i < tactics.GetCount(); ++i)
    {
        const CCombatTactic& tactic = tactics.GetByIndex(i);
        EXPECT_EQ(tactic.GetKey(), names[static_cast<std::size_t>(i - 1)]);
        EXPECT_NE(tactic.GetName(), tactic.GetKey()) << "no text for " << tactic.GetKey();
        EXPECT_GT(tactic.GetBaseWeight().GetRaw(), 0);
        countered += tactic.GetCounterIndex() > 0 ? 1 : 0;
        // A counter index of 0 means no counter, and the list of counters must then be empty too.
        EXPECT_EQ(tactic.GetCounterIndex() > 0, !tactic.GetCounteredBy().empty()) << tactic.GetKey();
    }
    EXPECT_GE(countered, 4);

    int valued = 0;
    for (const CTechnology* technology : GetTechnologies().GetTechnologyList())
    {
        const std::vector<CFixedPoint>& values = technology->GetTacticValues();
        // Each technology has a slot for each tactic, the one at index 0 included.
        EXPECT_EQ(values.size(), static_cast<std::size_t>(tactics.GetCount()));
        valued += static_cast<int>(std::count_if(values.begin(), values.end(),
                                                 [](CFixedPoint value) { return value.GetRaw() > 0; }));
    }
    EXPECT_GT(valued, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, CombatWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
