// The console's command history and its file.

#include "console/console_history.h"

#include "core/string_helpers.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"

// Keeps confirmed console lines in memory, newest at the front, and lets the player step through
// them with a cursor. Memory and file are separate: Add does not write the file and AppendToFile
// does not touch the entries, so a caller wanting both must call both.
void CConsoleHistory::LoadText(const std::string& text)
{
    const std::vector<std::string> pieces = SplitString(text, '\n');
    // Read backwards because the file is oldest first: "a\nb\n" gives b at index 0 and a at index
    // 1.
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece)
        if (!piece->empty())
            m_Entries.push_back(TrimWhiteSpace(*piece));
    m_Cursor = NOT_BROWSING;
}

void CConsoleHistory::LoadFile()
{
    if (!CFile::Exists(FILE_NAME))
        return;
    try
    {
        CFile file(CStream::TYPE_BINARY, FILE_NAME, false);
        CByteBuffer bytes;
        if (!file.ReadAll(bytes))
            return;
        LoadText(std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize()));
    }
    catch (const CFileException& e)
    {
        LOG(LOG_CATEGORY_ERROR) << "The console history could not be read: " << e.GetDescription() << std::flush;
    }
}

bool CConsoleHistory::AppendToFile(const std::string& line)
{
    try
    {
        CFile file(CStream::TYPE_BINARY, FILE_NAME, true, "+");
        file.WriteString(line + "\n");
        return true;
    }
    catch (const CFileException& e)
    {
        LOG(LOG_CATEGORY_ERROR) << "The console history could not be written: " << e.GetDescription()
                                << std::flush;
        return false;
    }
}

void CConsoleHistory::Add(const std::string& line)
{
    m_Entries.push_front(line);
    if (Count() > MAX_ENTRIES)
        m_Entries.pop_back();
    // The new front entry shifts every index by one, so an old cursor would point at a different
    // line.
    m_Cursor = NOT_BROWSING;
}

bool CConsoleHistory::ShowOlder(std::string& shown)
{
    // Also covers an empty history: the cursor is -1 and Count() - 1 is -1, so nothing is read.
    if (m_Cursor >= Count() - 1)
        return false;
    shown = At(++m_Cursor);
    return true;
}

bool CConsoleHistory::ShowNewer(std::string& shown)
{
    if (m_Cursor == NOT_BROWSING)
        return false;
    --m_Cursor;
    shown = m_Cursor == NOT_BROWSING ? std::string() : At(m_Cursor);
    return true;
}
