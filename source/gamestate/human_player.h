#pragma once
// A human who plays in the game: name, player id (the id of the player's
// machine), the country held, whether the player is the primary human of that
// country, how much of the country the computer runs for the player, whether
// the player joined a running game, and the last game date its machine
// reported.

#include "persistence/country_tag.h"
#include "rules/date.h"

#include <array>
#include <string>

class CReader;
class CWriter;

class CHumanPlayer
{
public:
    static constexpr int NO_PLAYER = -1;
    // One automation entry per area of the country screens; 1: the computer
    // runs that area for the player.
    static constexpr int AUTOMATION_COUNT = 7;
    static constexpr int DEFAULT_AUTOMATION_NUMBER = 7;
    // The entry of the saved automation list that carries the automation number.
    static constexpr int AUTOMATION_NUMBER_ENTRY = 5;

    // The null player: id -1, no name, no country.
    CHumanPlayer() = default;
    // A new player; its last reported date is the current game date.
    CHumanPlayer(std::string name, int id, bool hotJoin);

    const std::string& GetName() const { return m_Name; }
    int GetId() const { return m_Id; }
    // A player who comes back plays from the machine it came back on.
    void SetId(int id) { m_Id = id; }
    bool IsNull() const { return m_Id == NO_PLAYER; }
    const CCountryTag& GetCountry() const { return m_Country; }
    void SetCountry(const CCountryTag& country) { m_Country = country; }
    bool IsPrimaryLocal() const { return m_PrimaryLocal; }
    void SetPrimaryLocal(bool primary) { m_PrimaryLocal = primary; }
    bool IsHotJoin() const { return m_HotJoin; }
    const COrvDate& GetLastReportedDate() const { return m_LastReportedDate; }
    void SetLastReportedDate(const COrvDate& date) { m_LastReportedDate = date; }

    int GetSliderAutomation() const { return m_SliderAutomation; }
    void SetSliderAutomation(int automation) { m_SliderAutomation = automation; }
    int GetResearchSliderAutomation() const { return m_ResearchSliderAutomation; }
    void SetResearchSliderAutomation(int automation) { m_ResearchSliderAutomation = automation; }
    bool IsTradeAutomated() const { return m_TradeAutomation; }
    void SetTradeAutomation(bool automated) { m_TradeAutomation = automated; }
    const std::array<int, AUTOMATION_COUNT>& GetAutomation() const { return m_Automation; }
    // Outside the entries: 0.
    int GetAutomation(int area) const;
    // Outside the entries: nothing changes.
    void SetAutomation(int area, int value);
    int GetAutomationNumber() const { return m_AutomationNumber; }
    void SetAutomationNumber(int number) { m_AutomationNumber = number; }

    // The local player's automation in a single-player save: ai (the list
    // with the automation number in place of entry 5), automate_trade,
    // automate_sliders, automate_tech_sliders.
    void WriteAutomation(CWriter& writer) const;
    // Those keys, and `controller` (every value stored, unchecked, as the
    // older form of the list). From `ai`, entries whose value is 0 or 1 are
    // stored, others keep their value; entry 5 is the automation number
    // whatever its value. A list of another length than the automation list
    // is reported as malformed and stores nothing. False for any other key.
    bool ReadAutomationMember(CReader& reader, int token);

private:
    void ReadAutomationList(CReader& reader, bool checked);

    std::string m_Name;
    int m_Id = NO_PLAYER;
    CCountryTag m_Country;
    bool m_PrimaryLocal = false;
    int m_SliderAutomation = 0;
    int m_ResearchSliderAutomation = 0;
    bool m_TradeAutomation = false;
    bool m_HotJoin = false;
    std::array<int, AUTOMATION_COUNT> m_Automation{};
    int m_AutomationNumber = DEFAULT_AUTOMATION_NUMBER;
    COrvDate m_LastReportedDate;
};
