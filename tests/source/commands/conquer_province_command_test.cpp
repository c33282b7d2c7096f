// The conquest command as a peer would send it: only the host hands out
// land, and only a land province in play to a real country.

#include "commands/command_registry.h"
#include "commands/conquer_province_command.h"
#include "gamestate/province_history.h"
#include "net/command.h"
#include "persistence/ref.h"
#include "source/script/province_effect_fixture.h"
#include "support/command_streams.h"

#include <memory>
#include <string>

namespace
{
using province_effect_test::ProvinceEffectTest;

// Each test starts with province 1 held by GER and province 2 by ENG, and the expected owners
// below rest on that. Decode puts a command text through reading, checking and, on request,
// executing, and folds the outcome into one bool.
class ConquerProvinceCommandTest : public ProvinceEffectTest
{
protected:
    void SetUp() override
    {
        ProvinceEffectTest::SetUp();
        RegisterCommandPrototypes();
        Hold(1, "GER");
        Hold(2, "ENG");
    }

    // The command decoded from the text, checked as sent by the machine and
    // executed when valid.
    static bool Decode(const std::string& text, int sender, bool execute)
    {
        const std::unique_ptr<CCommand> command = ReadCommandBytes(text, CStream::TYPE_TEXT, "peer");
        // A text that yields no command gives the same false as a command that fails its check, so
        // a false result doesn't tell which of the two stopped it.
        if (command == nullptr)
            return false;
        // The sender must be set before IsValid, because the verdict depends on it: the same text
        // for province 2 and GER passes from the host and fails from machine 2.
        command->SetSender(sender);
        if (!command->IsValid())
            return false;
        // Without execute the game state stays as it was, so a caller can test a verdict alone.
        if (execute)
            command->Execute();
        return true;
    }
};
} // namespace

TEST_F(ConquerProvinceCommandTest, OnlyTheHostHandsOutLandInPlay)
{
    // From the fourth row on the sender is the host and just one field differs from the accepted
    // first row, so a refusal there comes from that field and not from the sender.
    const struct
    {
        const char* text;
        int sender;
        bool valid;
    } cases[] = {
        {"conquercommand={ province=2 owner=\"GER\" }", CCommand::HOST_MACHINE_ID, true},
        {"conquercommand={ province=2 owner=\"GER\" }", 2, false},
        {"conquercommand={ province=1 owner=\"GER\" }", 3, false},
        {"conquercommand={ province=2 owner=\"XXX\" }", CCommand::HOST_MACHINE_ID, false},
        {"conquercommand={ province=2 owner=\"REB\" }", CCommand::HOST_MACHINE_ID, false},
        {"conquercommand={ province=0 owner=\"GER\" }", CCommand::HOST_MACHINE_ID, false},
        {"conquercommand={ province=-4 owner=\"GER\" }", CCommand::HOST_MACHINE_ID, false},
        {"conquercommand={ province=99999 owner=\"GER\" }", CCommand::HOST_MACHINE_ID, false},
        {"conquercommand={ province=abc owner=\"GER\" }", CCommand::HOST_MACHINE_ID, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(c.text, c.sender, false), c.valid) << c.text << " from " << c.sender;
    // The accepted first row was only checked, never executed, so ENG still owns the province.
    EXPECT_EQ(Province(2).GetOwner(), Tag("ENG"));
}

TEST_F(ConquerProvinceCommandTest, TheProvinceChangesHandsAndTheHistoryKeepsIt)
{
    // Counted beforehand because the set-up may already have left entries; the test asks for
    // growth, not for an exact number.
    const int entries = Province(2).GetHistory().GetEntryCount();
    ASSERT_TRUE(Decode("conquercommand={ province=2 owner=\"GER\" }", CCommand::HOST_MACHINE_ID, true));
    EXPECT_EQ(Province(2).GetOwner(), Tag("GER"));
    EXPECT_EQ(Province(2).GetController(), Tag("GER"));
    EXPECT_GT(Province(2).GetHistory().GetEntryCount(), entries);
    // A peer's attempt to take it back is refused and changes nothing.
    EXPECT_FALSE(Decode("conquercommand={ province=2 owner=\"ENG\" }", 2, true));
    // Decode was told to execute here, but it returns at the failed check before reaching Execute.
    EXPECT_EQ(Province(2).GetOwner(), Tag("GER"));
}

TEST_F(ConquerProvinceCommandTest, UnitsAreFoundByIdentity)
{
    CUnit& unit = Make(LEVEL_DIVISION, 1, {"infantry_brigade"});
    // Addresses are compared, so the look-up has to return the very same object and not an equal
    // copy.
    EXPECT_EQ(FindObjectById(unit.GetId()), &unit);
    EXPECT_EQ(FindObjectById(CRef<CUnit>(&unit)), &unit);
    EXPECT_EQ(FindObjectById(CID()), nullptr);
    // A registered object that is no unit is not taken for one.
    EXPECT_EQ(FindObjectById(unit.GetSubUnits().front()->GetId()), nullptr);
}

TEST_F(ConquerProvinceCommandTest, RecordingSettersEnterTheHistoryAndMoveBack)
{
    CProvince& province = Province(1);
    // Passing false sets the value without recording it, so 2500 is in place before the entries
    // are counted.
    province.SetManpower(CFixedPoint::FromRaw(2500), false);
    const int entries = province.GetHistory().GetEntryCount();
    province.SetManpower(CFixedPoint::FromRaw(-700), true);
    // The negative amount is stored as zero, not as -700.
    EXPECT_EQ(province.GetBaseManpower(), CFixedPoint());
    province.SetLeadership(CFixedPoint::FromRaw(1234), true);
    province.SetRevoltRisk(CFixedPoint::FromRaw(4500), true);
    province.SetRevoltRisk(CFixedPoint::FromRaw(9000), false);
    // Three of the four setter calls since the count passed true; the second revolt risk call
    // changes the value but adds no entry.
    ASSERT_EQ(province.GetHistory().GetEntryCount(), entries + 3);
    EXPECT_EQ(province.GetBaseLeadership(), CFixedPoint::FromRaw(1234));
    EXPECT_EQ(province.GetBaseRevoltRisk(), CFixedPoint::FromRaw(9000));
    for (const auto& entry : province.GetHistory().GetEntries())
        EXPECT_EQ(entry->GetDate(), COrvDate("1938.3.1"));
    // Undone in reverse order, the recorded changes give back what they replaced.
    province.GetHistory().ExecuteAll(false);
    // The manpower went from 2500 to 0, and undoing brings back the full 2500, not 0 plus the 700
    // that was asked for.
    EXPECT_EQ(province.GetBaseManpower(), CFixedPoint::FromRaw(2500));
    EXPECT_EQ(province.GetBaseLeadership(), CFixedPoint());
}
