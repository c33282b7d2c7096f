// Sound definitions and the table from sound names to ids.

#include "sound/sound_configurator.h"

#include "core/ternary.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "sound/sound.h"

#include <deque>

namespace
{
// The names of every definition read in this process; ids are held in a
// deque so that the tree's pointers to them stay valid as it grows.
struct SNameTable
{
    CTernary<int*> m_Tree;
    std::deque<int> m_Ids;
    int m_NextId = 0;
};

SNameTable& NameTable()
{
    // The table is built on the first call, so it is ready for callers that run before main as
    // well.
    static SNameTable table;
    return table;
}
} // namespace

CSoundConfigurator::CSoundConfigurator(const std::string& name, CSound* target) : m_Name(name), m_Target(target)
{
}

bool CSoundConfigurator::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_file:
    {
        std::string file;
        // A failed read leaves m_File as it was, yet the token still counts as handled.
        if (reader.ReadString(file))
            m_File = ResolveFile(file);
        return true;
    }
    case TOKEN_volume:
        reader.ReadInt(m_Volume);
        return true;
    case TOKEN_pitch:
        reader.ReadInt(m_Pitch);
        return true;
    case TOKEN_pan:
        reader.ReadInt(m_Pan);
        return true;
    case TOKEN_voicetype:
    {
        std::string type;
        if (reader.ReadString(type))
            m_MultiVoice = type != "single";
        return true;
    }
    default:
        return false;
    }
}

void CSoundConfigurator::PostRead()
{
    SNameTable& table = NameTable();
    CSound* sound = m_Target != nullptr ? m_Target : CSound::GetInstance();
    const int id = table.m_NextId;
    // The load comes before the name check, so a repeated name still loads its sound and uses up
    // an id. With "horn" read twice into an empty table, ids 0 and 1 are loaded, GetSound gives 0
    // and the next id is 2.
    sound->LoadSound(id, m_File, m_MultiVoice);
    if (table.m_Tree.Find(m_Name) != nullptr)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Duplicate sound: " << m_Name << std::endl;
    }
    else
    {
        table.m_Ids.push_back(id);
        // The tree keeps a pointer, so it must get the address of the deque's element; the local
        // id is gone when this method returns.
        table.m_Tree.Insert(m_Name, &table.m_Ids.back());
    }
    sound->SetDefinitionVolume(static_cast<float>(m_Volume), id);
    if (m_Pitch != NO_PITCH)
        sound->SetFrequency(id, m_Pitch);
    if (m_Pan != 0)
        sound->SetPan(id, m_Pan);
    // Raised before the message below, so the logged number is one above the sound's own id: the
    // first sound has id 0 and logs 1.
    ++table.m_NextId;
    LOG(LOG_CATEGORY_KERNEL_DEBUG) << "Loaded sound " << m_File << ' ' << table.m_NextId << ' ' << m_Volume
                                   << std::endl;
}

std::string CSoundConfigurator::ResolveFile(const std::string& file) const
{
    return file;
}

int CSoundConfigurator::GetSound(const std::string& name, bool logMissing)
{
    const int* id = NameTable().m_Tree.Find(name);
    if (id != nullptr)
        return *id;
    if (logMissing)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Sound " << name << " not found." << std::endl;
    return -1;
}

int CSoundConfigurator::GetNextId()
{
    return NameTable().m_NextId;
}

void CSoundConfigurator::PlayUnlessPlaying(const std::string& name)
{
    const int id = GetSound(name, true);
    CSound* sound = CSound::GetInstance();
    // GetSound gives -1 for a missing name, and the test of id keeps that value from reaching
    // IsPlaying.
    if (sound != nullptr && id >= 0 && !sound->IsPlaying(id))
        sound->PlayOnce(id);
}
