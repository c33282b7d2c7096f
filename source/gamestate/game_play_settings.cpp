// The game-play settings: difficulty, arcade mode and the game-wide switches.

#include "gamestate/game_play_settings.h"

#include "gamestate/current_game_state.h"
#include "maths/state_hash.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "persistence/persistent_list.h"
#include "platform/log.h"
#include "vfs/virtual_file_system.h"

// A list of only { 3 } sets the difficulty to 3 and keeps the arcade value as it was.
void CGamePlaySettings::SetOptions(const std::vector<int>& options)
{
    if (options.empty())
        return;
    m_Difficulty = options[0];
    if (options.size() >= 2)
        m_Arcade = options[1];
}

// A switch that is off leaves no key behind, and reading changes only the members whose keys it
// meets. A game therefore reads back correctly only into settings whose switches are still off.
void CGamePlaySettings::WriteMembers(CWriter& writer) const
{
    WriteIntVector(writer, TOKEN_setgameplayoptions, {m_Difficulty, m_Arcade});
    if (m_FreeDiplomacy)
        writer.WriteBool(TOKEN_free_diplomacy, true);
    if (m_AlwaysSpawnPartisans)
        writer.WriteBool(TOKEN_spawn_partisan, true);
    if (m_InstantResearch)
        writer.WriteBool(TOKEN_instant_research, true);
    if (m_InstantConstruction)
        writer.WriteBool(TOKEN_instant_construction, true);
}

// Answers false before anything is read from the reader, so the caller can still deal with a key
// that is not one of these.
bool CGamePlaySettings::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_free_diplomacy)
    {
        reader.ReadBool(m_FreeDiplomacy);
        return true;
    }
    if (token == TOKEN_spawn_partisan)
    {
        reader.ReadBool(m_AlwaysSpawnPartisans);
        return true;
    }
    if (token == TOKEN_instant_research)
    {
        reader.ReadBool(m_InstantResearch);
        return true;
    }
    if (token == TOKEN_instant_construction)
    {
        reader.ReadBool(m_InstantConstruction);
        return true;
    }
    if (token != TOKEN_setgameplayoptions)
        return false;
    // Goes through SetOptions, so a short or empty list in a file keeps the values it does not
    // give.
    std::vector<int> options;
    ReadIntVector(reader, options);
    SetOptions(options);
    return true;
}

// Switches that are off are added too, as 0, unlike in the saved form. The order is part of the
// result: machines that compare hashes must add the values in the same sequence.
void CGamePlaySettings::Hash(CStateHash& hash) const
{
    hash.AddInt(m_Difficulty);
    hash.AddInt(m_Arcade);
    hash.AddInt(m_FreeDiplomacy ? 1 : 0);
    hash.AddInt(m_AlwaysSpawnPartisans ? 1 : 0);
    hash.AddInt(m_InstantResearch ? 1 : 0);
    hash.AddInt(m_InstantConstruction ? 1 : 0);
}

bool IsInstantResearchOn()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr && state->GetGamePlaySettings().IsInstantResearch();
}

bool IsInstantConstructionOn()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr && state->GetGamePlaySettings().IsInstantConstruction();
}

// An empty name gives the file at the root, and a mod named "abc" gives
// mod/abc/gameplaysettings.txt. When the name is refused, path keeps what the caller had in it.
bool CGamePlaySettings::GetFilePath(const std::string& modName, std::string& path)
{
    if (modName.empty())
    {
        path = FILE_NAME;
        return true;
    }
    if (!CVirtualFileSystem::IsPlainName(modName))
    {
        LOG(LOG_CATEGORY_ERROR) << "Mod name \"" << modName << "\" is not a folder name; " << FILE_NAME
                                << " is not read." << std::endl;
        return false;
    }
    path = "mod/" + modName + "/" + FILE_NAME;
    return true;
}
