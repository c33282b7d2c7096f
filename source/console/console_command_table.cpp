// The console's command table and its dispatch.

#include "console/console_command_table.h"

#include "console/console_cheats.h"
#include "console/console_debug.h"
#include "console/console_diagnostics.h"
#include "console/console_local_commands.h"
#include "console/console_reload.h"

#include <array>

namespace
{
// Table order is the order of the help lists and of the look-up.
const std::array<SConsoleCommand, CONSOLE_COMMAND_COUNT> CONSOLE_COMMAND_TABLE = {
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "detailedlog",
        .m_AliasCount = 1,
        .m_Aliases = {"dl"},
        .m_Description = "Prints detailed log of entire game data (use for debugging).",
        .m_Handler = &RunDetailedLog,
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"FilePathAndName"},
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "alwayspartisants",
        .m_AliasCount = 1,
        .m_Aliases = {"ap"},
        .m_Description = "Toggles ability to always spawn partisants from undergrounds.",
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "nextsong",
        .m_Description = "Changes the currently playing soundtrack.",
        .m_Handler = &RunNextSong,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "morehumans",
        .m_AliasCount = 1,
        .m_Aliases = {"humans"},
        .m_Description = "Adds more humans",
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"num"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "window",
        .m_AliasCount = 1,
        .m_Aliases = {"wnd"},
        .m_Description = "Opens or closes the specified window",
        .m_Handler = &RunWindow,
        .m_ArgumentCount = 2,
        .m_ArgumentHelp = {"Arguments: open/close", "window gui name"},
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "randomlog",
        .m_Description = "Toggles random logging",
        .m_Handler = &RunRandomLog,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "reload",
        .m_Description = "Reloads the gui or lua file",
        .m_Handler = &RunReload,
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"file name"},
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "reloadinterface",
        .m_Description = "Reloads the entire interface",
        .m_Handler = &RunReloadInterface,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "reloadfx",
        .m_Description = "Reloads the shader",
        .m_Handler = &RunReloadFx,
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"Arguments: map/front/hierarchy/masked3dFlag or *.fx filename"},
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "reloadtexture",
        .m_Description = "Reloads the specified texture",
        .m_Handler = &RunReloadTexture,
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"texture file name"},
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "event",
        .m_Description = "Executes an event",
        .m_ArgumentCount = 2,
        .m_ArgumentHelp = {"event id", "<country_TAG/province_ID>"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "election",
        .m_Description = "Starts an election",
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "tag",
        .m_Description = "Switch control to another country",
        .m_Handler = &RunTag,
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"country_TAG"},
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "paint",
        .m_Description = "Switch to map painting mode.",
        .m_Handler = &RunPaint,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "rpaint",
        .m_Description = "Switch to region painting mode.",
        .m_Handler = &RunRegionPaint,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "cpaint",
        .m_Description = "Switch to continent painting mode.",
        .m_Handler = &RunContinentPaint,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "ipaint",
        .m_Description = "Switch to infra painting mode.",
        .m_Handler = &RunInfraPaint,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "noneutrality",
        .m_Description = "Lower down your country neutrality",
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "addofficers",
        .m_AliasCount = 1,
        .m_Aliases = {"officers"},
        .m_Description = "Adds a specified amount of officers",
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"num"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "addmanpower",
        .m_AliasCount = 1,
        .m_Aliases = {"manpower"},
        .m_Description = "Adds a specified amount of manpower",
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"num"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "nukes",
        .m_Description = "Adds a specified amount of nukes",
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"num"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = false,
        .m_Name = "weather",
        .m_Description = "Runs weather test",
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"num"},
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "revolt",
        .m_Description = "Creates revolt at specified location",
        .m_ArgumentCount = 2,
        .m_ArgumentHelp = {"<revolt type>", "province id"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "date",
        .m_Description = "Changes current date",
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"date in format yyyy.mm.dd.hh"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "money",
        .m_Description = "Adds specified amount of money",
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"amount"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "supplies",
        .m_Description = "Adds specified amount of supplies",
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"amount"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "crudeoil",
        .m_AliasCount = 1,
        .m_Aliases = {"crude"},
        .m_Description = "Adds specified amount of crude oil",
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"amount"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "fuel",
        .m_Description = "Adds specified amount of fuel",
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"amount"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "metal",
        .m_Description = "Adds specified amount of metal",
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"amount"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "energy",
        .m_Description = "Adds specified amount of energy",
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"amount"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "rarematerials",
        .m_AliasCount = 1,
        .m_Aliases = {"rare"},
        .m_Description = "Adds specified amount of rare materials",
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"amount"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "givemeall",
        .m_Description = "Adds specified amount of all resources",
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"amount"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "setnationalunity",
        .m_Description = "Sets the national unity of the provided country to the given value",
        .m_ArgumentCount = 2,
        .m_ArgumentHelp = {"country tag", "new national unity"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "teleportselectionto",
        .m_AliasCount = 1,
        .m_Aliases = {"teleport"},
        .m_Description = "Teleports currently selected unit to location",
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"province id"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "reorg",
        .m_Description = "Reorganize all friendly units at location",
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"province id"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "instantconstruction",
        .m_AliasCount = 2,
        .m_Aliases = {"instantproduction", "inc"},
        .m_Description = "Toggles instant construction",
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "instantresearch",
        .m_AliasCount = 1,
        .m_Aliases = {"inr"},
        .m_Description = "Toggles instant research",
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "fullscreen",
        .m_Description = "Toggles full screen mode",
        .m_Handler = &RunFullScreen,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "surrender",
        .m_Description = "Annex the other country",
        .m_ArgumentCount = 2,
        .m_ArgumentHelp = {"loser country tag", "winner country tag"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "tutorial",
        .m_Description = "Sets or reload tutorial",
        .m_Handler = &RunTutorial,
        .m_ArgumentCount = 2,
        .m_ArgumentHelp = {"chapter id", "<reload>"},
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "changeowner",
        .m_Description = "Change the owner of specified location",
        .m_ArgumentCount = 2,
        .m_ArgumentHelp = {"country tag", "province id"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "changecontroller",
        .m_Description = "Change the controller of specified location",
        .m_ArgumentCount = 2,
        .m_ArgumentHelp = {"country tag", "province id"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "copyprov",
        .m_Description = "Copy selected provinces ids to clipboard",
        .m_Handler = &RunCopyProvinces,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "debug",
        .m_Description = "Various debugging actions",
        .m_Handler = &RunDebug,
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"Arguments: info/profile/tooltips/assert/log_profile/textures/fow/spy/yesmen/wireframe/minzoom/render/color/save/nopopup"},
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "spawnactor",
        .m_Description = "Spawns 3d object at location",
        .m_Handler = &RunSpawnActor,
        .m_ArgumentCount = 5,
        .m_ArgumentHelp = {"actor name", "province id", "<animation>", "<gun>", "<hat>"},
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "conquerall",
        .m_Description = "Set all enemy provinces under our control.",
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"country tag", ""},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "tooltipdebug",
        .m_AliasCount = 1,
        .m_Aliases = {"tdbg"},
        .m_Description = "Toggle debug shown in game tooltip.",
        .m_Handler = &RunTooltipDebug,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "aipause",
        .m_Description = "Pause AI for specified country or for all.",
        .m_Handler = &RunAIPause,
        .m_ArgumentCount = 2,
        .m_ArgumentHelp = {"<country tag>", "<all>"},
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "guarantee",
        .m_Description = "Toggle guarantee of one country by another",
        .m_ArgumentCount = 2,
        .m_ArgumentHelp = {"country tag", "recipient country tag"},
        .m_IsCheat = true,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "printtech",
        .m_AliasCount = 1,
        .m_Aliases = {"pt"},
        .m_Description = "Prints actual technology levels to the log file.",
        .m_Handler = &RunPrintTech,
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"<nozero>"},
    },
    SConsoleCommand{
        .m_Available = false,
        .m_Name = "crash",
        .m_Description = "Simulate crashing the game",
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "lostdevice",
        .m_Description = "Makes the graphics device report lost for a number of frames.",
        .m_Handler = &RunLostDevice,
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"frames"},
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "helplog",
        .m_Description = "Print out all console commands to game.log file.",
        .m_Handler = &RunHelpLog,
    },
    SConsoleCommand{
        .m_Available = true,
        .m_Name = "help",
        .m_Description = "Print out all console commands or a specific command description.",
        .m_Handler = &RunHelp,
        .m_ArgumentCount = 1,
        .m_ArgumentHelp = {"command name"},
    },
};

// The comparison is exact and case-sensitive, with no matching of prefixes: "ap" finds
// alwayspartisants through its alias, while "AP" and "always" find nothing.
bool Matches(const SConsoleCommand& command, const std::string& word)
{
    if (word == command.m_Name)
        return true;
    // Alias slots past m_AliasCount hold null pointers, and comparing a std::string with a null
    // pointer is undefined, so the count must not exceed the aliases filled in. The second bound
    // keeps a count above MAX_ALIASES from reading beyond the array.
    for (int i = 0; i < command.m_AliasCount && i < SConsoleCommand::MAX_ALIASES; ++i)
        if (word == command.m_Aliases[i])
            return true;
    return false;
}

// Gives two lines for one command. For money the text is "money [amount]", a line break, then " -
// Adds specified amount of money". ShowReply splits at the break, so the console shows them as two
// lines.
std::string HelpEntry(const SConsoleCommand& command)
{
    return FormatConsoleCommandUsage(command) + "\n - " + command.m_Description;
}
} // namespace

// The pointers lead into the constant table, which lasts as long as the program, so whoever holds
// the list owns none of the records and must not delete them. Each call makes a separate list over
// the same records.
CConsoleCommandList BuildConsoleCommandList()
{
    CConsoleCommandList list;
    // The table's size is fixed by CONSOLE_COMMAND_COUNT, so a new record needs a higher count or
    // the table does not compile. A count that is too high compiles but adds default records with
    // an empty name, which an empty word would then match.
    list.reserve(CONSOLE_COMMAND_COUNT);
    // The loop variable must be a reference: with a copy, the address pushed would be that of a
    // local gone after each pass.
    for (const SConsoleCommand& command : CONSOLE_COMMAND_TABLE)
        list.push_back(&command);
    return list;
}

// Records marked unavailable are found as well, and callers decide what to do with them:
// ExecuteConsoleCommand refuses them, while GetConsoleCommandHelp still describes them. The result
// points into the table and stays valid after the list is gone.
const SConsoleCommand* FindConsoleCommand(const CConsoleCommandList& list, const std::string& word)
{
    // Name and aliases of one record are tested before the next record is looked at, so if two
    // records shared a word, the earlier one would win even if it matched by alias and the later
    // one by name.
    for (const SConsoleCommand* command : list)
        if (Matches(*command, word))
            return command;
    return nullptr;
}

// The tests run in a fixed order: unknown word, unavailable command, missing action, and only then
// the run itself. Each failure returns a reply with m_Success false and a text for the console.
// The number of arguments is not compared with m_ArgumentCount, so too few or too many words still
// reach the cheat or handler.
SConsoleResult ExecuteConsoleCommand(const CConsoleCommandList& list, const CConsoleWords& words)
{
    // Calling front() on an empty vector is undefined, so an empty word list is looked up as an
    // empty word. No record has an empty name or alias, so that ends as an unknown command, as
    // does a blank line typed in the console.
    const SConsoleCommand* command = FindConsoleCommand(list, words.empty() ? std::string() : words.front());
    if (command == nullptr)
        return {false, "Unknown command"};
    // Comes before the test for a missing action because the unavailable records, weather and
    // crash, have neither a handler nor the cheat flag. With the two tests swapped, typing
    // "weather" would report a missing action instead.
    if (!command->m_Available)
        return {false, "Command available only for developers."};
    // The cheats in the table have no handler, so a null handler counts as missing only for the
    // other commands. Past this line a command that is not a cheat has a handler that can be
    // called.
    if (!command->m_IsCheat && command->m_Handler == nullptr)
        return {false, "Console Error - command has missing action."};
    CConsoleWords arguments;
    // The command word itself is left out. "event 5 GER" passes "5" and "GER"; "help" alone passes
    // an empty list. Since the splitter keeps empty words, "event  5" with two blanks passes an
    // empty word first and "5" second.
    if (words.size() > 1)
        arguments.assign(words.begin() + 1, words.end());
    // The table name is passed instead of the typed word, so that an alias leads to the same
    // cheat: "manpower 100" is posted as "addmanpower" with the argument "100". The flag is tested
    // before the handler, so a record with both would run as a cheat and its handler would not be
    // called.
    if (command->m_IsCheat)
        return PostConsoleCheat(command->m_Name, arguments);
    // Runs before this function returns, and the handler's result becomes the reply unchanged.
    return command->m_Handler(arguments);
}

// Builds the line from the record alone. The instantconstruction record gives
// "instantconstruction(instantproduction,inc)", and crudeoil gives "crudeoil(crude) [amount]".
std::string FormatConsoleCommandUsage(const SConsoleCommand& command)
{
    std::string usage = command.m_Name;
    // Without aliases the round brackets are left out too, so fuel gives "fuel [amount]".
    if (command.m_AliasCount > 0)
    {
        usage += "(";
        for (int i = 0; i < command.m_AliasCount && i < SConsoleCommand::MAX_ALIASES; ++i)
        {
            // The comma goes before each alias but the first, so none trails before the closing
            // bracket.
            if (i > 0)
                usage += ",";
            usage += command.m_Aliases[i];
        }
        usage += ")";
    }
    // The count decides what is shown, not the number of texts filled in: conquerall has two texts
    // but a count of 1, so its line ends after "[country tag]". A count above the texts filled in
    // would append a null pointer, which is undefined. The std::string is needed because two
    // character pointers cannot be added.
    for (int i = 0; i < command.m_ArgumentCount && i < SConsoleCommand::MAX_ARGUMENTS; ++i)
        usage += std::string(" [") + command.m_ArgumentHelp[i] + "]";
    return usage;
}

// Takes a name or an alias, so "rare" describes rarematerials. Availability is not tested:
// "weather" gets its help here although both lists leave it out.
std::string GetConsoleCommandHelp(const CConsoleCommandList& list, const std::string& word)
{
    const SConsoleCommand* command = FindConsoleCommand(list, word);
    // A failed look-up comes back as ordinary text, so a caller that must tell the two cases apart
    // has to call FindConsoleCommand itself.
    return command != nullptr ? HelpEntry(*command) : "Command not found";
}

// With the full list this gives 52 lines, since weather and crash are skipped out of the 54
// records. An empty list gives an empty text, which ShowReply would not show.
std::string ListConsoleCommands(const CConsoleCommandList& list)
{
    std::string text;
    for (const SConsoleCommand* command : list)
    {
        if (!command->m_Available)
            continue;
        // The break goes before each entry but the first, so the text does not end in a newline
        // and splitting it gives no empty last line. This works because a usage line begins with
        // the command's name and so is not empty.
        if (!text.empty())
            text += "\n";
        text += FormatConsoleCommandUsage(*command);
    }
    return text;
}

// Follows the same order and the same skipping as ListConsoleCommands, but each entry takes two
// lines, the usage and the description, so the full list gives 104 lines. Shown in the console,
// the text counts against OUTPUT_LIMIT line by line, and the earliest entries are the first to be
// dropped.
std::string ListConsoleCommandsWithHelp(const CConsoleCommandList& list)
{
    std::string text;
    for (const SConsoleCommand* command : list)
    {
        // Skipping before the separator is added keeps an unavailable command from leaving an
        // empty line in the text.
        if (!command->m_Available)
            continue;
        if (!text.empty())
            text += "\n";
        // HelpEntry puts a break inside the entry but none at its end, so the separator above is
        // the only one between two commands.
        text += HelpEntry(*command);
    }
    return text;
}
