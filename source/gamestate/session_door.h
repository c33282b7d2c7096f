#pragma once
// The door through which the simulation reaches the session of the running
// game. The simulation only reads it; the owner of the session opens it: the
// game views of the window program, the headless driver, a test.

class CSession;

// Whatever holds the session: a game view, or a plain holder of one.
class ISessionHolder
{
public:
    virtual ~ISessionHolder() = default;
    // Null when it holds none.
    virtual CSession* GetSession() const = 0;
};

// The session of the running game: the installed holder's; without one, the
// holder that the look-up finds (the window program's current view); else
// null.
CSession* GetGameSession();

// Installs the holder that GetGameSession asks (null removes it); not owned.
void SetSessionHolder(const ISessionHolder* holder);
const ISessionHolder* GetSessionHolder();
// The look-up asked when no holder is installed (null: none).
using FSessionHolderLookUp = const ISessionHolder* (*)();
void SetSessionHolderLookUp(FSessionHolderLookUp lookUp);

// A holder of one session, installed for its lifetime; the holder installed
// before it is installed again when it ends.
class CHeldSession final : public ISessionHolder
{
public:
    explicit CHeldSession(CSession* session);
    ~CHeldSession() override;
    CHeldSession(const CHeldSession&) = delete;
    CHeldSession& operator=(const CHeldSession&) = delete;

    CSession* GetSession() const override { return m_Session; }
    void SetSession(CSession* session) { m_Session = session; }

private:
    CSession* m_Session;
    const ISessionHolder* m_Previous;
};
