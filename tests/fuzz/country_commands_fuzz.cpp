// Fuzzes the production, unit order, convoy and slider commands as a peer
// sends them to a running game of the tiny world: the first byte is the
// sender's machine slot, the rest one binary command packet. A command of
// these classes is checked and, when sound, executed; whatever it does must
// leave the game whole. The game runs on from input to input, as a session would.

#include "commands/command_registry.h"
#include "commands/construction_commands.h"
#include "commands/convoy_commands.h"
#include "commands/create_unit_command.h"
#include "commands/distribution_commands.h"
#include "commands/queue_commands.h"
#include "commands/theatre_commands.h"
#include "commands/unit_construction_commands.h"
#include "fuzz_input.h"
#include "country/country.h"
#include "fuzz_world.h"
#include "map/building.h"
#include "net/net_message.h"
#include "persistence/id_registry.h"
#include "persistence/keyword_table.h"
#include "units/brigade_construction_definition.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <string>

namespace
{
// The classes under test; the others need a session or a front end.
constexpr std::array COUNTRY_COMMAND_TOKENS = {
    TOKEN_constructbuilding, TOKEN_cancel_unit, TOKEN_priority, TOKEN_deploy_unit, TOKEN_construct_convoy,
    TOKEN_create_convoy, TOKEN_cancel_convoy, TOKEN_modify_escorts, TOKEN_modify_transports,
    TOKEN_change_resources_in_convoy, TOKEN_auto_supply_convoy, TOKEN_auto_resource_convoy,
    TOKEN_auto_maintain_convoy, TOKEN_change_lendlease, TOKEN_lendlease_cancel, TOKEN_change_investment,
    TOKEN_change_leadership, TOKEN_create_unit, TOKEN_alter_theatre_command, TOKEN_add_theatre_command,
    TOKEN_remove_theatre_command, TOKEN_buildunit, TOKEN_construct_single_unit,
};

bool IsUnderTest(int token)
{
    for (const int under : COUNTRY_COMMAND_TOKENS)
        if (under == token)
            return true;
    return false;
}

void WriteCountryCommandSeed(const std::filesystem::path& path, const CCommand& command)
{
    const CByteBuffer bytes = WriteCommandPacket(command);
    std::ofstream(path, std::ios::binary) << char(CCommand::HOST_MACHINE_ID)
                                          << std::string(reinterpret_cast<const char*>(bytes.GetData()),
                                                         bytes.GetSize());
}

// A division of two brigades (as many as a division holds, at least one) and
// a single unit of the first land type the country may build, at its levels.
void WriteUnitOrderSeeds(const std::filesystem::path& folder, const CCountryTag& country)
{
    const CCountry* owner = country.GetCountry();
    if (owner == nullptr)
        return;
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        if (type->IsValid() && type->IsLand() && type->IsBuildable() && owner->CountMaxUnitsStillBuildable(*type) > 0)
        {
            const std::size_t brigades = std::clamp(owner->GetMaxSubUnitsInUnit(), 1, 2);
            WriteCountryCommandSeed(folder / "division.packet",
                                    CConstructUnitCommand(std::vector<const CSubUnitDefinition*>(brigades, type), 1, 2,
                                                          false, false, country, CCountryTag(), CID()));
            WriteCountryCommandSeed(folder / "single_unit.packet",
                                    CConstructSingleUnitCommand(*type, 1, 1, GetBuildableModel(*owner, *type, true),
                                                                false, country, CID()));
            return;
        }
}

// One packet of each class from the host, with members that name the
// world's first country and provinces.
void WriteCountryCommandSeeds(const std::filesystem::path& folder)
{
    const CCountryTag first = CCountryTag::FromText("GER");
    for (const int token : COUNTRY_COMMAND_TOKENS)
        if (const CCommand* prototype = CommandPrototypes::Find(token))
            WriteCountryCommandSeed(folder / (GetTokenText(token) + std::string(".packet")), *prototype->Clone("seed"));
    WriteCountryCommandSeed(folder / "investment.packet",
                            CChangeInvestmentCommand(std::vector<std::int64_t>{1, 1, 2, 0, 0, 0}, first));
    WriteCountryCommandSeed(folder / "leadership.packet", CChangeLeadershipCommand(1.0f, 1.0f, 1.0f, 1.0f, first));
    WriteCountryCommandSeed(folder / "building.packet",
                            CConstructBuildingCommand(first, CBuildingDataBase::GetInstance().GetAt(1), 1, 3));
    WriteCountryCommandSeed(folder / "route.packet", CCreateConvoyCommand(1, 2, true));
    WriteCountryCommandSeed(folder / "convoy.packet", CConstructConvoyCommand(2, true, first));
    WriteCountryCommandSeed(folder / "army.packet",
                            CCreateUnitCommand(first, 1, CCreateUnitCommand::KIND_ARMY, -1, false));
    WriteCountryCommandSeed(folder / "theatre.packet", CAddTheatreCommand(first, std::make_unique<CTheatre>(first)));
    WriteUnitOrderSeeds(folder, first);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // This machine is the host: the blocks the seeds' makers reserve are his.
    CIdRegistry::GetInstance().SetMachineId(0, CCommand::HOST_MACHINE_ID);
    fuzz::CWorld::LoadTiny();
    fuzz::CWorld::StartNewGame();
    RegisterCommandPrototypes();
    fuzz::WriteSeedsWhenAsked(WriteCountryCommandSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return -1;
    const auto command = ReadCommandPacket(data + 1, size - 1, "peer");
    if (!command || !IsUnderTest(command->GetType()))
        return -1;
    command->SetSender(data[0] % 5);
    if (command->IsValid())
        command->Execute();
    return 0;
}
