#pragma once
// Who a call from the game into the scripts runs for: the country whose
// script it is, the stream its draws come from, and what it may do. Calls
// nest (a bound function that calls back into the scripts), so each thread
// keeps a stack of the contexts of its running calls; the innermost one is
// the current context. A call made without a context runs inside its
// caller's, or in none at all (the start-up script, the console): then
// nothing may post and draws come from the state's own generator.
//
// The game derives its own context from this class to add what posting
// needs (the outbox, the AI object).

class CMersenneTwister;

class CScriptCallContext
{
public:
    enum EMode : int
    {
        // The country's AI at work: it may post for its own country.
        MODE_AI = 0,
        // A call the main thread makes on every machine: it may post, and
        // the sender rule keeps the controlling machine's commands only.
        MODE_SERIAL = 1,
        // A question asked of another country's scripts (a diplomatic
        // score): it only answers, never posts or writes.
        MODE_SCORE = 2,
    };

    CScriptCallContext(int country, CMersenneTwister* random, EMode mode);
    virtual ~CScriptCallContext();
    CScriptCallContext(const CScriptCallContext&) = delete;
    CScriptCallContext& operator=(const CScriptCallContext&) = delete;

    // The running country's index.
    int GetCountry() const { return m_Country; }
    // Null: the state's own generator.
    CMersenneTwister* GetRandom() const { return m_Random; }
    EMode GetMode() const { return m_Mode; }
    bool MayPost() const { return m_Mode != MODE_SCORE; }
    // The context this one was pushed over, while it is pushed.
    CScriptCallContext* GetOuter() const { return m_Outer; }

    // The innermost context of the calling thread's running calls, or null.
    static CScriptCallContext* GetCurrent();
    // The stream of the current context, or null: a score context keeps the
    // stream of the call it runs inside, never one of its own.
    static CMersenneTwister* GetCurrentRandom();

    // Made the current context of the thread until Pop; a context is pushed
    // once at a time, and popped in the reverse order of pushing.
    void Push();
    void Pop();

private:
    int m_Country;
    CMersenneTwister* m_Random;
    EMode m_Mode;
    CScriptCallContext* m_Outer = nullptr;
    bool m_Pushed = false;
};
