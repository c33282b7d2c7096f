// The current game state.

#include "gamestate/current_game_state.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "vfs/file.h"

#include <algorithm>

CCurrentGameState& CCurrentGameState::GetInstance()
{
    static CCurrentGameState state;
    return state;
}

void CCurrentGameState::Reset()
{
    *this = CCurrentGameState();
}

void CCurrentGameState::SetSpeed(int speed)
{
    m_Speed = std::clamp(speed, SLOWEST_SPEED, FASTEST_SPEED);
}

void CCurrentGameState::SetRandomChecksums(int count, int seed)
{
    if (m_Checksums.size() <= CHECKSUM_RANDOM_SEED)
        m_Checksums.resize(CHECKSUM_RANDOM_SEED + 1, 0);
    m_Checksums[CHECKSUM_RANDOM_COUNT] = count;
    m_Checksums[CHECKSUM_RANDOM_SEED] = seed;
}

void CCurrentGameState::AddHumanPlayer(const CHumanPlayer& player)
{
    m_Players.insert(m_Players.begin(), player);
}

bool CCurrentGameState::RemoveHumanPlayer(int id)
{
    const auto it = std::find_if(m_Players.begin(), m_Players.end(),
                                 [id](const CHumanPlayer& player) { return player.GetId() == id; });
    if (it == m_Players.end())
        return false;
    m_Players.erase(it);
    return true;
}

CHumanPlayer& CCurrentGameState::FindHumanPlayer(int id)
{
    for (CHumanPlayer& player : m_Players)
        if (player.GetId() == id)
            return player;
    m_NullPlayer = CHumanPlayer();
    return m_NullPlayer;
}

int CCurrentGameState::GetController(int countryIndex) const
{
    if (countryIndex < 0 || countryIndex >= static_cast<int>(m_Controllers.size()))
        return CONTROLLER_AI;
    return m_Controllers[static_cast<std::size_t>(countryIndex)];
}

void CCurrentGameState::SetController(int countryIndex, int controller)
{
    if (countryIndex < 0)
        return;
    if (countryIndex >= static_cast<int>(m_Controllers.size()))
        m_Controllers.resize(static_cast<std::size_t>(countryIndex) + 1, CONTROLLER_AI);
    m_Controllers[static_cast<std::size_t>(countryIndex)] = controller;
}

void CCurrentGameState::HandCountryToHuman(const CCountryTag& country, bool local, bool authority)
{
    SetController(country.GetIndex(), local ? CONTROLLER_LOCAL_HUMAN : CONTROLLER_REMOTE_HUMAN);
    if (authority)
        LOG(LOG_CATEGORY_GAME) << "AI has been turned off for " << country.ToString() << std::endl;
}

void CCurrentGameState::HandCountryToAI(const CCountryTag& country)
{
    SetController(country.GetIndex(), CONTROLLER_AI);
    LOG(LOG_CATEGORY_GAME) << "AI takes over control of " << country.ToString() << std::endl;
}

bool CCurrentGameState::ReadGamePlaySettingsFile(const std::string& modName)
{
    std::string path;
    if (!CGamePlaySettings::GetFilePath(modName, path))
        return false;
    if (!CFile::Exists(path))
        return true;
    return ReadPersistentFile(path, *this);
}

bool CCurrentGameState::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_gameplaysettings)
    {
        reader.ReadBlock(m_GamePlaySettings);
        return true;
    }
    reader.SkipValue();
    return true;
}
