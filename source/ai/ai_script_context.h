#pragma once
// The game's context of a call into the AI scripts: beside the running
// country, its stream and its mode, the country's AI object and the outbox
// slot its posts go to. Scripts act only through it: a post, a write of the
// AI object's own data or a console line is allowed, refused or deferred
// here, so that a script acts only for its own country and the game stays
// the same at any thread count.

#include "persistence/script_call_context.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCommand;
class CID;
class COrvAI;
class CPassOutbox;

class CAIScriptContext : public CScriptCallContext
{
public:
    // AI or serial mode: what the scripts post goes into the slot of the outbox.
    CAIScriptContext(COrvAI* ai, int country, CMersenneTwister* random, EMode mode, CPassOutbox& outbox,
                     std::size_t slot);
    // Score mode for the AI object (null for none) of the country: it posts
    // nothing and draws from the stream of the call it runs inside.
    CAIScriptContext(COrvAI* ai, int country);
    // The console lines that wait here are shown now (see PrintScriptLine).
    ~CAIScriptContext() override;

    COrvAI* GetAI() const { return m_AI; }
    // The game's innermost context of the thread, or null.
    static CAIScriptContext* GetCurrentAI();

    // Into the slot; only for a context that may post.
    void Post(std::unique_ptr<CCommand> command);
    // A new outbox token of the slot for an identity its commands share
    // (gamestate/pass_outbox.h); 0 for a context that may not post.
    std::uint32_t NewIdToken();
    // The learner hears the token's identity when the slot is flushed.
    void LearnTokenId(std::uint32_t token, std::function<void(const CID&)> learner);

private:
    friend void PrintScriptLine(const std::string& line);
    // The line waits in the nearest context with an outbox (shown when that
    // is flushed), else in the outermost context (shown when that ends).
    void Print(const std::string& line);

    COrvAI* m_AI;
    CPassOutbox* m_Outbox = nullptr;
    std::size_t m_Slot = 0;
    std::vector<std::string> m_Lines;
};

// Whether the running call may write for the country: it runs in the game's
// context of that country, and not in score mode.
bool ScriptMayWrite(int country);
// The same as a script error (std::runtime_error) when not.
void RequireScriptWrite(int country, const char* what);

// Posts a copy of the command into the running country's outbox. A script
// error for nil, outside a context, in score mode, and for a command whose
// controlling country is not the running one.
void PostScriptCommand(const CCommand* command);

// A line for the in-game console: it reaches the console on the main thread
// after the call or the pass; without a console it is dropped.
void PrintScriptLine(const std::string& line);
// The console's line sink, set on the main thread by the in-game shell when it
// has a console (null: none).
using CScriptConsoleSink = void (*)(const std::string& line);
void SetScriptConsoleSink(CScriptConsoleSink sink);
// The lines that other threads printed, shown on the sink's thread (the
// shell's console step each frame); without a sink they were dropped.
void ShowWaitingScriptLines();
