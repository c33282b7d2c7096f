#pragma once
// A call into a country's AI from outside its hourly pass: a command that
// runs, or the strategy's word on a rebuilt theatre, both on the main
// thread. Unless the country's own call is running already, it opens one
// with the country's main stream, and what the AI posts meanwhile leaves by
// an outbox of its own when the call ends, behind the commands running now.

#include <memory>

class CAIScriptContext;
class COrvAI;
class CPassOutbox;

class CAIOwnCall
{
public:
    explicit CAIOwnCall(COrvAI& ai);
    ~CAIOwnCall();
    CAIOwnCall(const CAIOwnCall&) = delete;
    CAIOwnCall& operator=(const CAIOwnCall&) = delete;

private:
    std::unique_ptr<CPassOutbox> m_Outbox;
    std::unique_ptr<CAIScriptContext> m_Context;
};
