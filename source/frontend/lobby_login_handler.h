#pragma once
// The lobby client's login: the handler that sends the login request and
// receives the server's answer under its fixed identity, and the observers
// that hear the result. The fixed local credential is answered at once,
// without a server.

#include "gui/observable.h"
#include "lobby/lobby_handlers.h"

#include <cstdint>
#include <string>

class CSession;

class CLoginObserver
{
public:
    virtual ~CLoginObserver() = default;
    // The handler's result changed; the observer reads it from the handler.
    virtual void OnLoginChanged() = 0;
};

class CLoginObservable : public CObservable<CLoginObserver>
{
protected:
    void NotifyLoginChanged()
    {
        Notify([](CLoginObserver& observer) { observer.OnLoginChanged(); });
    }
};

class CLoginHandler : public TLoginInterface, public CLoginObservable
{
public:
    // The login results of the server, and the local one.
    enum EResult : int
    {
        RESULT_NONE = 0,
        RESULT_LOGGED_IN = 1,
        RESULT_BAD_PASSWORD = 2,
        RESULT_BAD_USER = 3,
        RESULT_LOCAL = 4,
        RESULT_BANNED = 5,
        RESULT_ALREADY_LOGGED_IN = 6,
    };
    static constexpr const char* LOCAL_CREDENTIAL = "tuvo";

    // With a session the handler registers under its fixed identity; a local
    // login has none and does not register.
    explicit CLoginHandler(CSession* session);
    ~CLoginHandler() override;
    CLoginHandler(const CLoginHandler&) = delete;
    CLoginHandler& operator=(const CLoginHandler&) = delete;

    static bool IsLocalCredential(const std::string& name, const std::string& password);

    void Login(const std::string& name, const std::string& password);
    // The server's answer (or the local one): stored, then every observer told.
    void OnLoginResult(int result, std::uint32_t userId, int userType) override;

    int GetResult() const { return m_Result; }
    int GetUserType() const { return m_UserType; }
    std::uint32_t GetUserId() const { return m_UserId; }
    const std::string& GetUserName() const { return m_UserName; }
    const std::string& GetPassword() const { return m_Password; }

private:
    int m_Result = RESULT_NONE;
    int m_UserType = 0;
    CSession* m_Session;
    std::string m_UserName;
    std::string m_Password;
    std::uint32_t m_UserId = 0;
};
