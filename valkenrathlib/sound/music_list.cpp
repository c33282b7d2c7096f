// The playlist record of the music objects.

#include "sound/music_list.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"

// Collects a playlist from its block one key at a time and hands out track paths by index. An
// unknown key answers false, while a file name that fails to read adds no track yet still counts
// as handled.
bool CMusicList::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_dir:
        reader.ReadString(m_Folder);
        return true;
    case TOKEN_file:
    {
        std::string file;
        if (reader.ReadString(file))
            m_Files.push_back(file);
        return true;
    }
    default:
        return false;
    }
}

std::string CMusicList::GetTrack(int index) const
{
    if (index < 0 || index >= GetCount())
        return std::string();
    // Joined without a separator, so the folder must bring its own: "music/" and "a.ogg" give
    // "music/a.ogg".
    return m_Folder + m_Files[static_cast<std::size_t>(index)];
}
