#pragma once
// A user row of the store as the server reads it: the positions of its
// columns in each layout, the type code of its type text, and the listed
// user record made from it.

#include <cstddef>
#include <string>
#include <vector>

class CLobbyUserInfo;

struct SUserColumns
{
    std::size_t m_Name = 1;
    std::size_t m_Password = 2;
    std::size_t m_IdleTime = 3;
    std::size_t m_Type = 4;
    std::size_t m_Status = 5;
    // -1: the layout keeps no salt.
    int m_Salt = -1;

    static SUserColumns Of(bool defaultLayout);
};

// 2 for "admin" and "administrator", 1 for "quorvex", 0 otherwise.
int LobbyUserTypeCode(const std::string& type);
// The record with seven zero ladder numbers; a row too short gives the
// record of no user.
CLobbyUserInfo LobbyUserFromRow(const std::vector<std::string>& row, bool defaultLayout);
// The ladder numbers from the columns after the default layout's user
// columns and the ladder's user column: started, finished, won, lost, drawn,
// score (a decimal cut to an integer).
void FillLadderNumbers(CLobbyUserInfo& user, const std::vector<std::string>& row);
