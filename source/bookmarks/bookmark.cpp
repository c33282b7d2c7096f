// Start bookmarks: reading, writing and the program's list of them.

#include "bookmarks/bookmark.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "persistence/writer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/directory_settings.h"
#include "text/localised_text.h"
#include "text/player_text.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <charconv>
#include <utility>

namespace
{
constexpr const char* BOOKMARK_FILE = "/bookmarks.txt";

// The slot is a static inside the function, so it exists as soon as something asks for it,
// whatever the order in which other statics are set up.
std::unique_ptr<CBookmarkList>& BookmarkListSlot()
{
    static std::unique_ptr<CBookmarkList> instance;
    return instance;
}

// The display text of a key: the key's localised text, nothing for no key.
std::string Localise(const std::string& key)
{
    return key.empty() ? std::string() : GetLocalisedText(key);
}

// Nine characters at most keep the value within an int: the longest is 999999999. The whole field
// must be used up, so "12a" fails, and so do a leading space and a plus sign.
bool ReadField(std::string_view field, int low, int high)
{
    if (field.empty() || field.size() > 9)
        return false;
    int value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    return error == std::errc() && stop == end && value >= low && value <= high;
}
} // namespace

// The keys are written and not the localised texts, so the machine that reads the bookmark shows
// them in its own language.
void CBookmark::WriteMembers(CWriter& writer) const
{
    writer.WriteBool(TOKEN_is_cgm, m_IsCgm);
    writer.WriteStringMember(TOKEN_cgm_folder, m_CgmFolder);
    writer.WriteStringMember(TOKEN_name, m_NameKey);
    writer.WriteStringMember(TOKEN_desc, m_DescriptionKey);
    writer.WriteStringMember(TOKEN_date, m_Date.ToString());
    for (const CCountryTag& tag : m_Countries)
        writer.WriteStringMember(TOKEN_country, tag.ToString());
}

bool CBookmark::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name: ReadText(reader, m_Name, m_NameKey); return true;
    case TOKEN_desc: ReadText(reader, m_Description, m_DescriptionKey); return true;
    case TOKEN_icon: reader.ReadString(m_Icon); return true;
    case TOKEN_date: ReadDate(reader); return true;
    case TOKEN_country: ReadCountry(reader); return true;
    case TOKEN_is_cgm: reader.ReadBool(m_IsCgm); return true;
    case TOKEN_cgm_folder: reader.ReadString(m_CgmFolder); return true;
    default: return false;
    }
}

void CBookmark::Read(CReader& reader)
{
    // PostRead runs only when the block had no error.
    m_ReadErrors = true;
    // These two are cleared because RefuseUnsafeFolder only ever sets the flag and ReadCountry
    // only adds to the count.
    m_FolderRefused = false;
    m_CountryEntries = 0;
    CPersistent::Read(reader);
}

void CBookmark::PostRead()
{
    // The folder is checked here and not as it is read, because cgm_folder is written before name
    // and the log line needs the name.
    m_ReadErrors = false;
    RefuseUnsafeFolder();
}

void CBookmark::RefuseUnsafeFolder()
{
    // An empty folder means none was given and passes without a log line, although IsSafeFolder
    // itself refuses the empty string.
    if (m_CgmFolder.empty() || IsSafeFolder(m_CgmFolder))
        return;
    LOG(LOG_CATEGORY_ERROR) << "Unsafe template folder \"" << CleanPlayerText(m_CgmFolder) << "\" in bookmark "
                            << CleanPlayerText(m_Name) << std::endl;
    // The bookmark stays usable without its folder. A dropped folder is not a read error, so
    // LoadFile still keeps such a bookmark.
    m_CgmFolder.clear();
    m_FolderRefused = true;
}

void CBookmark::MakePlain()
{
    // The keys are cleaned before they are localised, so the lookup and the shown texts both come
    // from the plain keys. The name is ready before the folder check, which may log it.
    m_NameKey = CleanPlayerText(m_NameKey);
    m_DescriptionKey = CleanPlayerText(m_DescriptionKey);
    m_Name = Localise(m_NameKey);
    m_Description = Localise(m_DescriptionKey);
    m_Icon.clear();
    // Stripping can join what the first check saw apart: ".\xA7x." becomes "..".
    m_CgmFolder = CleanPlayerText(m_CgmFolder);
    RefuseUnsafeFolder();
}

bool CBookmark::IsSafeFolder(const std::string& folder)
{
    for (const char c : folder)
    {
        // The cast matters where char is signed: a byte such as 0xE9 would be negative, fall below
        // 0x20 and be refused as a control byte.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    // Two dots are refused anywhere in the text, so "a..b" fails as well as "../a".
    if (folder.find("..") != std::string::npos)
        return false;
    // Only the verdict of NormalisePath is used. The normalised text is thrown away and the folder
    // keeps its own spelling.
    std::string normalised;
    return CVirtualFileSystem::NormalisePath(folder, normalised);
}

bool CBookmark::IsDateText(const std::string& text)
{
    // The ranges stand in the order year, month, day, hour, and the loop index picks the pair.
    static constexpr int LOW[] = {-99999999, 1, 1, 0};
    static constexpr int HIGH[] = {99999999, 12, 31, 23};
    std::string_view rest(text);
    for (int field = 0; field < 4; ++field)
    {
        const std::size_t dot = rest.find('.');
        // For "1936.13" the first pass takes 1936 and the second finds 13 above 12 and fails.
        // "1936" alone passes, as the first field has no dot after it. "1936." fails on the empty
        // field behind the dot.
        if (!ReadField(rest.substr(0, dot), LOW[field], HIGH[field]))
            return false;
        if (dot == std::string_view::npos)
            return true;
        rest.remove_prefix(dot + 1);
    }
    // Reached when the fourth field is followed by another dot, so a text with five fields is no
    // date.
    return false;
}

void CBookmark::ReadText(CReader& reader, std::string& display, std::string& key)
{
    // The reader fills display first; the text is then kept as the key and display is replaced by
    // its localised form. When the read fails the key stays as it was.
    if (!reader.ReadString(display))
        return;
    key = display;
    if (!key.empty())
        display = GetLocalisedText(key);
}

void CBookmark::ReadCountry(CReader& reader)
{
    std::string text;
    if (!reader.ReadString(text))
        return;
    // Counted before the tag is checked: three country members with one unknown tag give a count
    // of 3 and two countries.
    ++m_CountryEntries;
    const CCountryTag tag = CCountryTag::FromText(text);
    if (tag.IsValid())
        m_Countries.push_back(tag);
    else
        LOG(LOG_CATEGORY_ERROR) << "Bad tag " << CleanPlayerText(text) << " in bookmark " << CleanPlayerText(m_Name)
                                << std::endl;
}

void CBookmark::ReadDate(CReader& reader)
{
    std::string text;
    if (!reader.ReadString(text))
        return;
    // The text is checked before FromString sees it. A malformed one leaves m_Date untouched and
    // is reported through the reader, so it counts as an error of the block.
    if (IsDateText(text))
        m_Date.FromString(text);
    else
        reader.ReportMalformed(text);
}

CBookmarkList::~CBookmarkList()
{
    for (int half = 0; half < HALF_COUNT; ++half)
        Clear(static_cast<EHalf>(half));
}

CBookmarkList& CBookmarkList::GetInstance()
{
    std::unique_ptr<CBookmarkList>& instance = BookmarkListSlot();
    if (!instance)
        instance = std::make_unique<CBookmarkList>();
    return *instance;
}

void CBookmarkList::SetInstance(std::unique_ptr<CBookmarkList> list)
{
    // The old list is destroyed here, so a reference taken earlier from GetInstance must not be
    // used after this call.
    BookmarkListSlot() = std::move(list);
}

void CBookmarkList::Clear(EHalf half)
{
    m_Halves[half].RemoveAll();
}

void CBookmarkList::Load(const std::vector<std::string>& paths)
{
    // Both halves are emptied before the first file, as each file may add to either of them.
    Clear(HALF_NORMAL);
    Clear(HALF_STAGED_SETUP);
    for (const std::string& path : paths)
        LoadFile(path);
}

void CBookmarkList::LoadFile(const std::string& path)
{
    // An empty path, a missing file and a CFileException while opening all leave the reader null,
    // so they share one log line and the remaining files are still read.
    std::unique_ptr<CReader> reader;
    try
    {
        if (!path.empty() && CFile::Exists(path))
            reader = std::make_unique<CReader>(CReader::UNNAMED_SESSION, new CTextLexer(path));
    }
    catch (const CFileException&)
    {
    }
    if (!reader)
    {
        LOG(LOG_CATEGORY_ERROR) << "Failed to open file " << path << std::endl;
        return;
    }
    // The key before each block names nothing; the block's own reader
    // reports its errors with the line and the token, and reading goes on
    // after the block.
    std::string key;
    while (ReadNextNamedBlock(*reader, key))
    {
        // A new bookmark for every block, so that countries and other members of one block do not
        // carry over into the next.
        CBookmark bookmark;
        reader->ReadBlock(bookmark);
        // The half is chosen by the bookmark's own is_cgm and not by the file it stood in, so a
        // staged one in the common file still goes to the staged half.
        if (bookmark.HasReadErrors())
            LOG(LOG_CATEGORY_ERROR) << "Failed to read bookmark in " << path << std::endl;
        else
            m_Halves[bookmark.IsCgm() ? HALF_STAGED_SETUP : HALF_NORMAL].AddTail(bookmark);
    }
}

std::vector<std::string> GetStartBookmarkPaths()
{
    // The order counts: Load reads the paths in turn and adds at the tail, so the common folder's
    // bookmarks come first within each half.
    const CDirectorySettings& folders = CDirectorySettings::Get();
    return {folders.GetFilePath(DIRECTORY_COMMON, BOOKMARK_FILE), folders.GetFilePath(DIRECTORY_CGM, BOOKMARK_FILE)};
}
