#pragma once
// A user as the lobby lists it: name, type, whether logged in, whether
// banned and, when known, the ladder standing. The user's id is kept but
// never sent.

#include "persistence/persistent.h"

#include <string>

class CLobbyUserInfo : public CPersistent
{
public:
    static constexpr int NO_SCORE = -1;

    // No ladder numbers: they are all NO_SCORE and not sent.
    CLobbyUserInfo();
    // A listed user, whose seven ladder numbers start at 0.
    CLobbyUserInfo(std::string name, int id, int type, bool loggedIn, int status);

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsOutOfBounds() const { return m_OutOfBounds; }

    bool operator==(const CLobbyUserInfo& other) const;

    std::string m_Name;
    int m_Id = 0;
    int m_Type = 0;
    bool m_LoggedIn = false;
    int m_Status = 0;
    int m_Started = NO_SCORE;
    int m_Finished = NO_SCORE;
    int m_Won = NO_SCORE;
    int m_Lost = NO_SCORE;
    int m_Drawn = NO_SCORE;
    int m_Score = NO_SCORE;
    int m_Rank = NO_SCORE;

private:
    bool m_OutOfBounds = false;
};
