// The console line where there is no console window.

#include "commands/console_cheat_line.h"

#include "commands/console_switch_cheats.h"
#include "core/string_helpers.h"
#include "gamestate/session_door.h"
#include "net/command.h"
#include "net/session.h"

namespace console_cheat_line
{
// The aliases of the console's command table for the cheats' words; the
// console's tests hold the two alike.
struct SCheatAlias
{
    const char* m_Alias;
    const char* m_Word;
};

constexpr SCheatAlias ALIASES[] = {
    {"ap", "alwayspartisants"},
    {"humans", "morehumans"},
    {"officers", "addofficers"},
    {"manpower", "addmanpower"},
    {"crude", "crudeoil"},
    {"rare", "rarematerials"},
    {"teleport", "teleportselectionto"},
    {"instantproduction", "instantconstruction"},
    {"inc", "instantconstruction"},
    {"inr", "instantresearch"},
};

// The cheats whose console command does more than check and post.
using FCheatTyping = SConsoleResult (*)(const CConsoleWords& arguments, const SConsoleCheatContext& context);

// A cheat's word with the function that handles its typed line in place of PostConsoleCheat.
struct SOwnTyping
{
    const char* m_Word;
    FCheatTyping m_Type;
};

constexpr SOwnTyping OWN_TYPING[] = {
    {"debug", &TypeDebugCheat},
    {"aipause", &TypeAIPause},
};

// The object that takes the replies. The reply sink is a plain function that carries no object, so
// TakeReply finds its object here; null while there is none.
CConsoleCheatLines* g_Taker = nullptr;
} // namespace console_cheat_line

// Each single space ends a word, so two spaces in a row leave an empty word between them, and an
// empty line gives one empty word. The list is never empty.
CConsoleWords SplitConsoleLine(const std::string& line)
{
    CConsoleWords words(1);
    for (const char c : line)
    {
        if (c == ' ')
            words.emplace_back();
        else
            words.back() += c;
    }
    return words;
}

const SConsoleCheat* FindConsoleCheatWord(std::string_view word)
{
    // A cheat's full word wins over an alias; "inc" is no full word here only if this lookup
    // fails, and then stands for "instantconstruction".
    if (const SConsoleCheat* cheat = FindConsoleCheat(word))
        return cheat;
    for (const console_cheat_line::SCheatAlias& alias : console_cheat_line::ALIASES)
        if (word == alias.m_Alias)
            return FindConsoleCheat(alias.m_Word);
    return nullptr;
}

// Refuses only on a client of a multiplayer game. Without a session, outside multiplayer and on
// the host it answers nothing, which lets the line run.
std::optional<SConsoleResult> RefuseConsoleOnClient(const CSession* session)
{
    if (session != nullptr && session->IsMultiplayer() && session->GetMachineId() != CCommand::HOST_MACHINE_ID)
        return SConsoleResult{false, "No cheats in MP"};
    return std::nullopt;
}

SConsoleResult TypeConsoleCheat(const CConsoleWords& words, const SConsoleCheatContext& context)
{
    const SConsoleCheat* cheat = FindConsoleCheatWord(words.empty() ? std::string_view() : words.front());
    if (cheat == nullptr)
        return {false, "Unknown command"};
    CConsoleWords arguments;
    if (words.size() > 1)
        arguments.assign(words.begin() + 1, words.end());
    // Compares the word from the cheat table and not the one typed, so a cheat reached by an alias
    // is matched too.
    for (const console_cheat_line::SOwnTyping& typing : console_cheat_line::OWN_TYPING)
        if (std::string_view(cheat->m_Word) == typing.m_Word)
            return typing.m_Type(arguments, context);
    return PostConsoleCheat(cheat->m_Word, arguments, context);
}

CConsoleCheatLines::CConsoleCheatLines()
{
    console_cheat_line::g_Taker = this;
    SetConsoleReplySink(&CConsoleCheatLines::TakeReply);
}

CConsoleCheatLines::~CConsoleCheatLines()
{
    // A later object may have taken over the replies, and its registration must outlive this one.
    if (console_cheat_line::g_Taker != this)
        return;
    console_cheat_line::g_Taker = nullptr;
    // Cleared only while it is still this class's function, so a sink set by other code stays.
    if (GetConsoleReplySink() == &CConsoleCheatLines::TakeReply)
        SetConsoleReplySink(nullptr);
}

void CConsoleCheatLines::TakeReply(const SConsoleResult& reply)
{
    if (console_cheat_line::g_Taker != nullptr)
        console_cheat_line::g_Taker->ShowReply(reply);
}

SConsoleResult CConsoleCheatLines::RunLine(const std::string& line)
{
    SConsoleResult reply;
    if (std::optional<SConsoleResult> refusal = RefuseConsoleOnClient(GetGameSession()))
        reply = *refusal;
    else
        reply = TypeConsoleCheat(SplitConsoleLine(line), GetPlayerCheatContext());
    // Shows the answer to the typing itself; what a cheat replies when its command executes comes
    // separately, through TakeReply.
    ShowReply(reply);
    return reply;
}

void CConsoleCheatLines::ShowReply(const SConsoleResult& reply)
{
    if (reply.m_Text.empty())
        return;
    for (const std::string& piece : SplitString(reply.m_Text, '\n'))
    {
        m_Lines.push_back({piece, !reply.m_Success});
        // Checked after each push, so a reply of three pieces on a full list drops the three
        // oldest lines.
        if (static_cast<int>(m_Lines.size()) > CONSOLE_OUTPUT_LIMIT)
            m_Lines.erase(m_Lines.begin());
    }
}
