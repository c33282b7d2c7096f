#pragma once
// A human who plays in the game: name, player id (the id of the player's
// machine), the country held, whether the player is the primary human of that
// country, whether it joined a running game, and the last game date its
// machine reported.

#include "persistence/country_tag.h"

#include <cstdint>
#include <string>

class CHumanPlayer
{
public:
    static constexpr int NO_PLAYER = -1;

    // The null player: id -1, no name, no country.
    CHumanPlayer() = default;
    CHumanPlayer(std::string name, int id, bool hotJoin);

    const std::string& GetName() const { return m_Name; }
    int GetId() const { return m_Id; }
    bool IsNull() const { return m_Id == NO_PLAYER; }
    const CCountryTag& GetCountry() const { return m_Country; }
    void SetCountry(const CCountryTag& country) { m_Country = country; }
    bool IsPrimaryLocal() const { return m_PrimaryLocal; }
    void SetPrimaryLocal(bool primary) { m_PrimaryLocal = primary; }
    bool IsHotJoin() const { return m_HotJoin; }
    // The game date as hours.
    std::int32_t GetLastReportedDate() const { return m_LastReportedDate; }
    void SetLastReportedDate(std::int32_t hours) { m_LastReportedDate = hours; }

private:
    std::string m_Name;
    int m_Id = NO_PLAYER;
    CCountryTag m_Country;
    bool m_PrimaryLocal = false;
    bool m_HotJoin = false;
    std::int32_t m_LastReportedDate = 0;
};
