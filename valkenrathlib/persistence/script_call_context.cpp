// The contexts of the calls into the scripts, one stack per thread.

#include "persistence/script_call_context.h"

#include <cassert>

namespace
{
// Links the contexts of one thread into a stack through their m_Outer pointers, with the innermost
// in a thread-local pointer. Push puts a context over the current one, and Pop makes the one below
// current again.
thread_local CScriptCallContext* g_CurrentScriptContext = nullptr;
} // namespace

CScriptCallContext::CScriptCallContext(int country, CMersenneTwister* random, EMode mode)
    : m_Country(country), m_Random(random), m_Mode(mode)
{
}

CScriptCallContext::~CScriptCallContext()
{
    // Destroyed while still pushed, the context would leave the thread's pointer dangling.
    if (m_Pushed)
        Pop();
}

CScriptCallContext* CScriptCallContext::GetCurrent()
{
    return g_CurrentScriptContext;
}

CMersenneTwister* CScriptCallContext::GetCurrentRandom()
{
    const CScriptCallContext* context = g_CurrentScriptContext;
    return context != nullptr ? context->m_Random : nullptr;
}

void CScriptCallContext::Push()
{
    assert(!m_Pushed);
    m_Outer = g_CurrentScriptContext;
    g_CurrentScriptContext = this;
    m_Pushed = true;
}

void CScriptCallContext::Pop()
{
    assert(m_Pushed && g_CurrentScriptContext == this);
    g_CurrentScriptContext = m_Outer;
    m_Outer = nullptr;
    m_Pushed = false;
}
