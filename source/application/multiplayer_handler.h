#pragma once
// CMultiplayerHandler: what a running multiplayer game does when the
// session loses the host, loses players or hears a machine ask to join.
//
// Every machine shows the lost-player window; only the machine that holds
// the session's authority posts the controller changes, the pause and the
// chat line, so that each runs once on every machine. A lost player's record
// stays for its return. A join request asks the host's player in a dialog
// of its own, keyed by the asking machine's id.

#include "gui/observers.h"
#include "net/session.h"
#include "persistence/country_tag.h"

#include <cstddef>
#include <string>
#include <vector>

class CInGameIdler;
class CWindow;

class CMultiplayerHandler : public CSessionInfoObserver
{
public:
    static constexpr const char* WINDOW_TYPE = "player_lost_window";
    static constexpr const char* DIALOG_TYPE = "DefaultDialog";
    // Requests waiting for an answer beyond this many are declined at once,
    // so that a peer that asks again and again cannot pile dialogs up.
    static constexpr std::size_t MAX_PENDING_REQUESTS = 8;

    struct SJoinRequest
    {
        std::string m_Name;
        int m_MachineId = 0;
    };

    // Observes the shell's session; the window comes with the first loss.
    explicit CMultiplayerHandler(CInGameIdler& shell);
    ~CMultiplayerHandler() override;
    CMultiplayerHandler(const CMultiplayerHandler&) = delete;
    CMultiplayerHandler& operator=(const CMultiplayerHandler&) = delete;

    void OnSessionChanged(int event) override;
    // A machine asks to join under the name: the host's player answers in a
    // dialog of its own, one per machine.
    void OnJoinRequest(const std::string& name, int machineId);

    void OnContinue();
    void OnSave();
    void OnHandToAI();
    // The answers of the dialog of that machine's request.
    void OnAcceptHotJoin(int machineId);
    void OnDeclineHotJoin(int machineId);

    CWindow* GetWindow() const { return m_Window; }
    const std::vector<CCountryTag>& GetHandedOverCountries() const { return m_HandedOver; }
    const std::vector<SJoinRequest>& GetPendingRequests() const { return m_Pending; }

private:
    void OnHostLost();
    void OnPlayersLost();
    void OnSessionJoinRequest();
    void PostLosses(const std::vector<CCountryTag>& countries, const std::string& description);
    void PostChatLine(const std::string& text) const;
    CWindow* MakeWindow();
    void ShowWindow(const std::string& titleKey, const std::string& description);
    void OpenJoinDialog(const SJoinRequest& request);
    // Takes the request of the machine off the list; false when none waits.
    bool TakeRequest(int machineId, SJoinRequest& request);
    void SendDecline(int machineId) const;
    CSession* GetSession() const;

    CInGameIdler& m_Shell;
    CSession* m_Session = nullptr;
    CWindow* m_Window = nullptr;
    CButtonObserverGlue<CMultiplayerHandler> m_ContinueGlue;
    CButtonObserverGlue<CMultiplayerHandler> m_SaveGlue;
    CButtonObserverGlue<CMultiplayerHandler> m_HandToAIGlue;
    std::vector<CCountryTag> m_HandedOver;
    std::vector<SJoinRequest> m_Pending;
    bool m_HostLost = false;
};
