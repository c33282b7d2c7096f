// User rows of the lobby store.

#include "lobby/lobby_user_rows.h"

#include "lobby/lobby_user_info.h"
#include "lobby/lobby_values.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr std::size_t LADDER_STARTED_COLUMN = 7;
constexpr std::size_t LADDER_SCORE_COLUMN = 12;
} // namespace

SUserColumns SUserColumns::Of(bool defaultLayout)
{
    if (defaultLayout)
        return SUserColumns();
    return SUserColumns{5, 6, 9, 7, 8, 10};
}

int LobbyUserTypeCode(const std::string& type)
{
    if (type == "admin" || type == "administrator")
        return 2;
    return type == "quorvex" ? 1 : 0;
}

CLobbyUserInfo LobbyUserFromRow(const std::vector<std::string>& row, bool defaultLayout)
{
    const SUserColumns columns = SUserColumns::Of(defaultLayout);
    if (row.size() <= std::max({columns.m_Name, columns.m_IdleTime, columns.m_Type, columns.m_Status}))
        return CLobbyUserInfo();
    return CLobbyUserInfo(row[columns.m_Name], LobbyValues::ToInt(row[0]), LobbyUserTypeCode(row[columns.m_Type]),
                          LobbyValues::ToInt(row[columns.m_IdleTime]) == 1, row[columns.m_Status] == "ban" ? 1 : 0);
}

void FillLadderNumbers(CLobbyUserInfo& user, const std::vector<std::string>& row)
{
    if (row.size() <= LADDER_SCORE_COLUMN)
        return;
    int* numbers[] = {&user.m_Started, &user.m_Finished, &user.m_Won, &user.m_Lost, &user.m_Drawn, &user.m_Score};
    for (std::size_t i = 0; i < std::size(numbers); ++i)
        *numbers[i] = LobbyValues::ToInt(row[LADDER_STARTED_COLUMN + i]);
}
