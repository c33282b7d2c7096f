#pragma once
// The host's console cheat as a game command: the command word, its argument
// words, the typing player's country and the unit selected there. Every
// machine re-runs the cheat's check; Execute runs its apply, and the machine
// that typed the line shows the reply in its console.

#include "commands/console_cheats.h"
#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/keywords.h"

#include <cstdint>
#include <string>
#include <vector>

class CConsoleCheatCommand : public TCommand<CConsoleCheatCommand, TOKEN_console_cheat, false>
{
public:
    // The most argument words a command carries; the table's longest usage
    // has five.
    static constexpr std::size_t MAX_ARGUMENTS = 16;
    // The longest word, in bytes.
    static constexpr std::size_t MAX_WORD_LENGTH = 256;

    CConsoleCheatCommand() = default;
    CConsoleCheatCommand(std::string word, CConsoleWords arguments, const SConsoleCheatContext& context);

    // name = "word", value = "argument" once per argument in order, country =
    // "TAG", unit = id when a unit was selected.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // The host sent it (in a game on one machine that is this machine), the
    // word names a cheat, the sizes are in bounds and the cheat's check passes.
    bool IsValid() const override;
    void Execute() override;

    const std::string& GetWord() const { return m_Word; }
    const CConsoleWords& GetArguments() const { return m_Arguments; }
    const SConsoleCheatContext& GetContext() const { return m_Context; }

private:
    std::string m_Word;
    CConsoleWords m_Arguments;
    SConsoleCheatContext m_Context;
};
