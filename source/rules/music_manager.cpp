// The game's songs and the choice of the next one.

#include "rules/music_manager.h"

#include "maths/mersenne_twister.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "script/event_scope.h"
#include "vfs/virtual_file_system.h"

#include <ctime>

namespace
{
// Reads song blocks from text files into a list and picks one song at a time by a weighted random
// draw, holding back recent picks. LoadSongFiles opens a reader for each file and passes it to
// Load, which appends to m_Songs; ChooseNextSong walks that list and notes its pick in
// m_RecentSongs. The recent list holds bare pointers to songs owned by m_Songs, so a listed song
// must stay alive. The shared manager lives in a function-local static that GetInstance fills and
// SetInstance replaces.
std::unique_ptr<CMusicManager>& Current()
{
    static std::unique_ptr<CMusicManager> current;
    return current;
}

void LogReaderErrors(CReader& reader)
{
    LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error: \"" << reader.GetErrorText() << "\" in file: \"" << reader.GetPath()
                                       << "\" near line: " << reader.GetLine() << std::endl;
    reader.ClearErrors();
}
} // namespace

bool CSong::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name:
        reader.ReadString(m_Name);
        return true;
    case TOKEN_chance:
        reader.ReadBlock(m_Chance);
        return true;
    default:
        reader.SkipValue();
        return true;
    }
}

bool CSong::IsValidName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (const char c : name)
    {
        // Plain char may be signed; as an unsigned byte, 0xE9 compares as 233 and is caught by the
        // upper bound.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte >= 128 || c == '/' || c == '\\' || c == ':')
            return false;
    }
    return true;
}

CMusicManager::CMusicManager() = default;

CMusicManager::~CMusicManager() = default;

CMusicManager* CMusicManager::GetInstance()
{
    std::unique_ptr<CMusicManager>& current = Current();
    if (current == nullptr)
        current = std::make_unique<CMusicManager>();
    return current.get();
}

void CMusicManager::SetInstance(std::unique_ptr<CMusicManager> manager)
{
    std::unique_ptr<CMusicManager>& current = Current();
    // Handing in the manager already installed makes two owners of one object. Releasing the
    // argument leaves the static as the single owner; the move below would delete the object and
    // keep a dangling pointer.
    if (manager.get() == current.get())
    {
        (void)manager.release();
        return;
    }
    current = std::move(manager);
}

void CMusicManager::Load(std::unique_ptr<CReader> reader)
{
    if (reader == nullptr)
        return;
    while (reader->Peek() != TOKEN_END_OF_INPUT)
    {
        if (!reader->NextMember())
            break;
        if (reader->GetKey() != TOKEN_song)
        {
            reader->SkipValue();
            continue;
        }
        auto song = std::make_unique<CSong>();
        // Taken before the block is read, because by the time the name is checked the reader has
        // moved past the song.
        const int line = reader->GetLine();
        if (!reader->ReadBlock(*song))
        {
            LogReaderErrors(*reader);
            continue;
        }
        if (!CSong::IsValidName(song->GetName()))
        {
            LOG(LOG_CATEGORY_ERROR) << "Song with invalid file name \"" << song->GetName() << "\" in file "
                                    << reader->GetPath() << " - line " << line << std::endl;
            continue;
        }
        m_Songs.push_back(std::move(song));
    }
    // The count is the whole list, not this reader's share: files with 3 and 4 songs log 3, then
    // 7.
    LOG(LOG_CATEGORY_SETUP) << "Loaded " << m_Songs.size() << " songs." << std::endl;
}

void CMusicManager::LoadSongFiles()
{
    std::vector<std::string> names;
    CVirtualFileSystem::ListFiles(MUSIC_FOLDER, names, SONG_FILE_SUFFIX);
    for (const std::string& name : names)
    {
        std::unique_ptr<CReader> reader;
        try
        {
            reader = std::make_unique<CReader>(CReader::UNNAMED_SESSION,
                                               new CTextLexer(std::string(MUSIC_FOLDER) + "/" + name));
        }
        catch (const CFileException&)
        {
            // The file system has logged why.
            continue;
        }
        Load(std::move(reader));
    }
}

std::string CMusicManager::ChooseNextSong(const CEventScope& scope)
{
    return ChooseNextSong(scope, static_cast<std::int32_t>(std::time(nullptr)));
}

std::string CMusicManager::ChooseNextSong(const CEventScope& scope, std::int32_t seed)
{
    CMersenneTwister generator;
    generator.Seed(seed);
    CSong* best = nullptr;
    CFixedPoint bestValue;
    for (const std::unique_ptr<CSong>& song : m_Songs)
    {
        if (m_RecentSongs.Contains(song.get()))
            continue;
        // Recent songs are passed over without a draw, so a seed repeats a choice only with the
        // same songs, recent list and scope.
        const std::int32_t r = generator.Next();
        const CFixedPoint weight = song->GetChance().GetValue(scope);
        // Multiplying by ONE turns the whole number into a raw fixed-point value. With r = 7 the
        // factor is 5 + 2 = 7, so a weight of 2 scores 14.
        const CFixedPoint value = weight * CFixedPoint::FromRaw((5 + r % 5) * CFixedPoint::ONE);
        if (value > bestValue)
        {
            best = song.get();
            bestValue = value;
        }
    }
    // Runs after the loop, so the oldest entry was still held back from this choice. A list of 5
    // grows to 6 below; a list of 6 drops to 5 and returns to 6. The trim also happens when
    // nothing was chosen, which frees one song for the next call.
    if (m_RecentSongs.GetSize() > RECENT_LIMIT)
        m_RecentSongs.RemoveNode(m_RecentSongs.GetHead());
    if (best == nullptr)
        return std::string();
    m_RecentSongs.AddTail(best);
    return std::string(MUSIC_FOLDER) + "/" + best->GetName();
}

const CSong* CMusicManager::GetSong(int index) const
{
    if (index < 0 || index >= GetSongCount())
        return nullptr;
    return m_Songs[static_cast<std::size_t>(index)].get();
}
