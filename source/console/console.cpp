// The in-game console's line handling.

#include "console/console.h"

#include "application/orv_idler.h"
#include "console/console_cheats.h"
#include "net/command.h"
#include "net/session.h"

#include <algorithm>

namespace
{
CConsole* g_ReplyConsole = nullptr;
}

CConsole::CConsole() : m_Commands(BuildConsoleCommandList())
{
    g_ReplyConsole = this;
    SetConsoleReplySink(&CConsole::TakeReply);
}

CConsole::~CConsole()
{
    if (g_ReplyConsole == this)
    {
        g_ReplyConsole = nullptr;
        SetConsoleReplySink(nullptr);
    }
}

void CConsole::TakeReply(const SConsoleResult& reply)
{
    if (g_ReplyConsole != nullptr)
        g_ReplyConsole->ShowReply(reply);
}

CConsoleWords CConsole::SplitLine(const std::string& line)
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

SConsoleResult CConsole::RunLine(const std::string& line)
{
    SConsoleResult reply;
    const CSession* session = COrvIdler::GetCurrent().GetSession();
    if (session != nullptr && session->IsMultiplayer() && session->GetMachineId() != CCommand::HOST_MACHINE_ID)
        reply = {false, "No cheats in MP"};
    else
        reply = ExecuteConsoleCommand(m_Commands, SplitLine(line));
    ShowReply(reply);
    return reply;
}

void CConsole::ShowReply(const SConsoleResult& reply)
{
    if (reply.m_Text.empty())
        return;
    std::size_t start = 0;
    while (start <= reply.m_Text.size())
    {
        const std::size_t end = std::min(reply.m_Text.find('\n', start), reply.m_Text.size());
        m_Lines.push_back({reply.m_Text.substr(start, end - start), !reply.m_Success});
        start = end + 1;
    }
    ++m_Revision;
}

std::string CConsole::GetText() const
{
    std::string text;
    for (const SLine& line : m_Lines)
    {
        if (!text.empty())
            text += "\n";
        text += line.m_Text;
    }
    return text;
}
