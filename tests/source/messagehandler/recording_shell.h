#pragma once
// An in-game shell for the tests of messages: it keeps what the message log
// receives and records, in order, every other call a message makes of it.

#include "map/province.h"
#include "messagehandler/message.h"
#include "messagehandler/message_type.h"
#include "support/test_screen.h"
#include "units/unit.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CRecordingShell : public CTestScreen
{
public:
    void AddMessageToLog(std::unique_ptr<CMessage> message) override
    {
        m_Calls.push_back("log " + message->GetType()->GetName());
        m_Logged.push_back(std::move(message));
    }
    void ShowMapText(CProvince& province, const std::string& text) override
    {
        m_Calls.push_back("map " + std::to_string(province.GetProvinceID()) + " " + text);
    }
    void CenterMapOn(CProvince& province) override
    {
        m_Calls.push_back("centre " + std::to_string(province.GetProvinceID()));
    }
    void ClearSelection() override { m_Calls.push_back("clear selection"); }
    void SelectUnit(CUnit& unit) override { m_Calls.push_back("select " + std::to_string(unit.GetId().GetId())); }
    bool GoToMessageSubject(CMessage& message) override
    {
        m_Calls.push_back("subject " + message.GetTextKey());
        return true;
    }
    // A shown popup is recorded with its window type; its callback is kept.
    bool ShowMessagePopup(const CMessage&, const char* window, std::function<bool(CMessage&)> callback) override
    {
        if (!m_ShowsPopups)
            return false;
        m_Calls.push_back(std::string("popup ") + window);
        m_PopupCallbacks.push_back(std::move(callback));
        return true;
    }
    bool IsMultiplayer() const override { return m_Multiplayer; }
    bool IsHostLost() const override { return m_HostLost; }
    bool IsPaused() const override { return m_Paused; }
    void PauseWithText(bool, const std::string& playerName) override
    {
        m_Calls.push_back("pause " + playerName);
        m_Paused = true;
    }

    // The type names of the logged messages, in order.
    std::vector<std::string> LoggedTypes() const
    {
        std::vector<std::string> types;
        for (const auto& message : m_Logged)
            types.push_back(message->GetType()->GetName());
        return types;
    }

    // Whether the shell has the popup windows.
    bool m_ShowsPopups = true;
    bool m_Multiplayer = false;
    bool m_HostLost = false;
    bool m_Paused = false;
    std::vector<std::string> m_Calls;
    std::vector<std::unique_ptr<CMessage>> m_Logged;
    // The callbacks the shown popups were given, in order.
    std::vector<std::function<bool(CMessage&)>> m_PopupCallbacks;
};
