// The game's contexts of the calls into the AI scripts.

#include "ai/ai_script_context.h"

#include "gamestate/pass_outbox.h"
#include "net/command.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace
{
// Gates what a running AI script call may post or write, and carries printed lines to the
// console's thread. PostScriptCommand checks the mode and country of the thread's current context
// and puts a copy of the command into that context's outbox slot. A printed line is deferred with
// a slot or kept until the outermost context ends; ShowScriptConsoleLine then calls the sink on
// its own thread, or queues the line for ShowWaitingScriptLines. Without a sink at that moment the
// line is dropped.
std::atomic<CScriptConsoleSink> g_ScriptConsoleSink{nullptr};
std::mutex g_ScriptConsoleThreadLock;
std::thread::id g_ScriptConsoleThread;

bool IsOnScriptConsoleThread()
{
    // The thread id is not atomic; SetScriptConsoleSink writes it and the sink under this lock, so
    // both are read as one pair.
    std::lock_guard<std::mutex> guard(g_ScriptConsoleThreadLock);
    return g_ScriptConsoleSink.load() != nullptr && std::this_thread::get_id() == g_ScriptConsoleThread;
}

// Lines printed on another thread, bounded, until the main thread shows them.
constexpr std::size_t WAITING_LINE_LIMIT = 100;
std::mutex g_WaitingLinesLock;
std::deque<std::string> g_WaitingLines;

void ShowScriptConsoleLine(const std::string& line)
{
    if (g_ScriptConsoleSink.load() == nullptr)
        return;
    if (!IsOnScriptConsoleThread())
    {
        const std::lock_guard<std::mutex> guard(g_WaitingLinesLock);
        g_WaitingLines.push_back(line);
        // The oldest lines go first: with 100 waiting, the next one pushes out the first.
        while (g_WaitingLines.size() > WAITING_LINE_LIMIT)
            g_WaitingLines.pop_front();
        return;
    }
    // Loaded once into a local, so the pointer tested is the pointer called even if another thread
    // stores null in between.
    if (const CScriptConsoleSink sink = g_ScriptConsoleSink.load())
        sink(line);
}
} // namespace

CAIScriptContext::CAIScriptContext(COrvAI* ai, int country, CMersenneTwister* random, EMode mode,
                                   CPassOutbox& outbox, std::size_t slot)
    : CScriptCallContext(country, random, mode), m_AI(ai), m_Outbox(&outbox), m_Slot(slot)
{
}

CAIScriptContext::CAIScriptContext(COrvAI* ai, int country)
    : CScriptCallContext(country, GetCurrentRandom(), MODE_SCORE), m_AI(ai)
{
}

CAIScriptContext::~CAIScriptContext()
{
    for (const std::string& line : m_Lines)
        ShowScriptConsoleLine(line);
}

CAIScriptContext* CAIScriptContext::GetCurrentAI()
{
    // Null both without a context and when the innermost one is of another class; outer contexts
    // are not searched here, unlike in Print.
    return dynamic_cast<CAIScriptContext*>(GetCurrent());
}

void CAIScriptContext::Post(std::unique_ptr<CCommand> command)
{
    if (!MayPost() || m_Outbox == nullptr)
        throw std::runtime_error("this call may not post commands");
    m_Outbox->PostCommand(m_Slot, std::move(command));
}

std::uint32_t CAIScriptContext::NewIdToken()
{
    if (!MayPost() || m_Outbox == nullptr)
        return 0;
    return m_Outbox->NewIdToken(m_Slot);
}

void CAIScriptContext::LearnTokenId(std::uint32_t token, std::function<void(const CID&)> learner)
{
    // A token of 0, which NewIdToken gives where posting is refused, is ignored without an error.
    if (MayPost() && m_Outbox != nullptr && token != 0)
        m_Outbox->LearnTokenId(m_Slot, token, std::move(learner));
}

void CAIScriptContext::Print(const std::string& line)
{
    CAIScriptContext* outermost = this;
    for (CScriptCallContext* context = this; context != nullptr; context = context->GetOuter())
    {
        auto* game = dynamic_cast<CAIScriptContext*>(context);
        if (game == nullptr)
            continue;
        if (game->m_Outbox != nullptr)
        {
            game->m_Outbox->Defer(game->m_Slot, [line] { ShowScriptConsoleLine(line); });
            return;
        }
        outermost = game;
    }
    // No game context of the chain has an outbox: a line printed in a score call inside another
    // waits in the outer one, whose destructor shows it.
    outermost->m_Lines.push_back(line);
}

bool ScriptMayWrite(int country)
{
    const CAIScriptContext* context = CAIScriptContext::GetCurrentAI();
    return context != nullptr && context->MayPost() && country != 0 && context->GetCountry() == country;
}

void RequireScriptWrite(int country, const char* what)
{
    if (!ScriptMayWrite(country))
        throw std::runtime_error(std::string(what) + ": only the running country's AI may do this, outside a score");
}

void PostScriptCommand(const CCommand* command)
{
    if (command == nullptr)
        throw std::runtime_error("Post: nil is no command");
    CAIScriptContext* context = CAIScriptContext::GetCurrentAI();
    if (context == nullptr || !context->MayPost())
        throw std::runtime_error("Post: this call may not post commands");
    RequireScriptWrite(command->GetControllingCountry(), "Post: a command for another country");
    context->Post(command->Clone(std::string()));
}

void PrintScriptLine(const std::string& line)
{
    if (CAIScriptContext* context = CAIScriptContext::GetCurrentAI())
        context->Print(line);
    else
        ShowScriptConsoleLine(line);
}

void ShowWaitingScriptLines()
{
    // Taken out under the lock but shown after its release: off the console thread
    // ShowScriptConsoleLine takes the same non-recursive lock to queue the line again.
    std::deque<std::string> lines;
    {
        const std::lock_guard<std::mutex> guard(g_WaitingLinesLock);
        lines.swap(g_WaitingLines);
    }
    for (const std::string& line : lines)
        ShowScriptConsoleLine(line);
}

void SetScriptConsoleSink(CScriptConsoleSink sink)
{
    std::lock_guard<std::mutex> guard(g_ScriptConsoleThreadLock);
    g_ScriptConsoleThread = std::this_thread::get_id();
    g_ScriptConsoleSink.store(sink);
}
