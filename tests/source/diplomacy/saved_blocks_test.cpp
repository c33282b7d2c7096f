// The game state's diplomacy, war and undeclared war blocks through a save
// and a load, in both written forms.

#include "diplomacy/relation.h"
#include "diplomacy/undeclared_war.h"
#include "diplomacy/war.h"
#include "diplomacy_fixture.h"

namespace
{
using namespace diplomacy_test;
using SavedBlocksTest = CDiplomacyTest;

// Writes both blocks into one stream in the order diplomacy, then wars. The whole text can then be
// read back through the game state and compared as a single string.
std::string WriteBlocks(int mode)
{
    return script_test::WriteToMemory(mode, [](CWriter& writer) {
        CCurrentGameState::Get().WriteDiplomacy(writer);
        CCurrentGameState::Get().WriteWars(writer);
    });
}
} // namespace

TEST_F(SavedBlocksTest, BlocksReadBackByteForByte)
{
    Add<CAlliance>("GER", "ITA");
    Add<CCasusBelli>("SOV", "FRA", new CCasusBelli(2));
    Add<CNap>("GER", "SOV");
    auto* active = new CWar;
    // Each war is handed to the state before it gets its sides and name, and the state keeps the
    // pointer from then on. The test deletes none of them.
    State().AddActiveWar(active);
    active->AddAttacker(false, false, Tag("GER"));
    active->AddAttacker(false, false, Tag("ITA"));
    active->AddDefender(false, false, Tag("FRA"));
    active->GenerateName(true);
    active->AddWarGoal(CWarGoal("always_ok", Tag("GER"), Tag("FRA")), Tag("GER").GetIndex());
    auto* previous = new CWar;
    State().AddPreviousWar(previous);
    previous->SetName("Old War");
    previous->AddAttacker(false, false, Tag("ENG"));
    auto* undeclared = new CUndeclaredWar;
    State().AddUndeclaredWar(undeclared);
    undeclared->AddAttacker(Tag("SOV"));
    undeclared->AddDefender(Tag("ENG"));
    // The date moves on after everything has been created, so the saved start dates differ from
    // the current one and cannot match by accident.
    State().SetDate(COrvDate("1936.6.1.0"));

    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        // The binary pass starts from what the text pass read back, so it also shows that nothing
        // was lost in between.
        const std::string first = WriteBlocks(mode);
        ResetGame();
        EXPECT_TRUE(State().GetActiveWars().IsEmpty() && State().GetUndeclaredWars().IsEmpty()) << mode;
        // The statuses hold their own pointers to wars, so a reset has to clear those as well as
        // the lists.
        EXPECT_FALSE(Status("ENG", "SOV").GetUndeclaredWar() != nullptr) << mode;
        Read(State(), first, mode);
        EXPECT_EQ(WriteBlocks(mode), first) << mode;
        ASSERT_EQ(State().GetActiveWars().GetSize(), 1) << mode;
        const CWar* war = State().GetActiveWars().GetHead()->GetValue();
        // FRA and ITA stand on opposite sides, and their status must point at the same object as
        // the list, not at a copy.
        EXPECT_EQ(Status("FRA", "ITA").GetWar(), war) << mode;
        EXPECT_TRUE(State().HasWarNamed("Old War")) << mode;
        EXPECT_NE(Status("ENG", "SOV").GetUndeclaredWar(), nullptr) << mode;
        EXPECT_TRUE(Status("ITA", "GER").HasAlliance() && Status("GER", "SOV").HasNap()) << mode;
        EXPECT_EQ(Status("SOV", "FRA").GetCasusBelli().GetSize(), 1) << mode;
    }
    EXPECT_TRUE(ErrorLines().empty());
}
