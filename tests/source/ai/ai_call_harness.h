#pragma once
// A country's computer opponent running inside its own call, as the hourly
// pass runs it: what it posts waits in a one-slot outbox until the test takes
// it, names each command in a word and executes it as the host would.

#include "ai/ai_script_context.h"
#include "ai/orv_ai.h"
#include "gamestate/pass_outbox.h"
#include "maths/mersenne_twister.h"
#include "net/command.h"
#include "persistence/country_tag.h"

#include <functional>
#include <memory>
#include <string>

class CAICallHarness
{
protected:
    // The AI object of the country, in control, with its call pushed.
    void OpenCall(const CCountryTag& country)
    {
        m_AI = std::make_unique<COrvAI>(country, country.GetIndex());
        m_AI->SetInControl(true);
        m_Outbox.Reset(1);
        m_Context = std::make_unique<CAIScriptContext>(m_AI.get(), country.GetIndex(), &m_Random,
                                                       CScriptCallContext::MODE_AI, m_Outbox, 0);
        m_Context->Push();
    }
    void CloseCall()
    {
        m_Context.reset();
        m_AI.reset();
    }

    // The commands posted since the last take, one word each (joined by
    // spaces), each executed after it was named when the host finds it valid.
    std::string TakePosted(const std::function<std::string(const CCommand&)>& word)
    {
        CCommandList posted;
        m_Outbox.Flush(posted);
        m_Outbox.Reset(1);
        std::string text;
        for (const auto& command : posted)
        {
            if (!text.empty())
                text += " ";
            text += word(*command);
            command->SetSender(CCommand::HOST_MACHINE_ID);
            if (command->IsValid())
                command->Execute();
        }
        return text;
    }

    std::unique_ptr<COrvAI> m_AI;
    CPassOutbox m_Outbox;
    CMersenneTwister m_Random;
    std::unique_ptr<CAIScriptContext> m_Context;
};
