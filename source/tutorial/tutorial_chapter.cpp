// A tutorial chapter: its file's keys and the run through its pages.

#include "tutorial/tutorial_chapter.h"

#include "commands/command_members.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "tutorial/tutorial_shell.h"

// Reads one chapter file and runs its pages one after another. Start opens page 0, Update is then
// polled and moves on once the page stops running, and Stop closes whatever page is current. The
// current page is -1 before Start and equals the page count once the chapter has ended.
CTutorialChapter::CTutorialChapter(CTutorialShell* shell, int number) : m_Shell(shell), m_Number(number)
{
}

bool CTutorialChapter::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_title: m_Title = reader.ReadString(); break;
    case TOKEN_desc: m_Description = reader.ReadString(); break;
    case TOKEN_exclusive: m_Defaults.m_Exclusive = reader.ReadString() == "yes"; break;
    case TOKEN_interactive: m_Defaults.m_Interactive = reader.ReadString() == "yes"; break;
    case TOKEN_tutorial_window: m_Defaults.m_Window = reader.ReadString(); break;
    case TOKEN_save_game: m_SaveGame = reader.ReadString(); break;
    case TOKEN_country:
        ReadCountryMember(reader, m_Country);
        m_Defaults.m_Country = m_Country;
        break;
    case TOKEN_date: m_Date = COrvDate(reader.ReadString()); break;
    case TOKEN_page:
        if (reader.IsValueBlock())
        {
            // The page copies the defaults as they stand now, so exclusive, interactive,
            // tutorial_window and country affect just the pages that follow them in the file. Its
            // index is the count before it is added, so the first is 0.
            auto page = std::make_unique<CTutorialPage>(m_Shell, m_Number, GetPageCount(), m_Defaults);
            reader.ReadBlock(*page);
            m_Pages.push_back(std::move(page));
        }
        else
            reader.ReportMalformed(reader.GetKeyText());
        break;
    default: reader.ReportUnexpected(); break;
    }
    return true;
}

CTutorialPage* CTutorialChapter::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_Pages[static_cast<std::size_t>(index)].get() : nullptr;
}

void CTutorialChapter::Start()
{
    m_CurrentPage = 0;
    if (m_ReadErrors > 0)
    {
        LOG(LOG_CATEGORY_ERROR) << "Tutorial chapter " << m_Number << " starts with " << m_ReadErrors
                                << " reading error(s): pages may be missing or cut" << std::endl;
        if (m_Shell != nullptr)
            m_Shell->ShowChapterErrors(m_Number, m_ReadErrors);
    }
    if (CTutorialPage* page = GetPage(0))
        page->Open();
}

void CTutorialChapter::Stop()
{
    // After the last page the index equals the page count, so GetPage gives null and only the
    // shell's screens are reset.
    if (CTutorialPage* page = GetPage(m_CurrentPage))
        page->Close();
    if (m_Shell != nullptr)
    {
        m_Shell->DoTutorialAction("close_all", {}, {}, 0);
        m_Shell->DoTutorialAction("exclusive", "no", {}, 0);
    }
}

bool CTutorialChapter::Update()
{
    if (m_CurrentPage < 0)
        return false;
    // A chapter without pages ends here: Start sets 0, the count is 0, and the result is true.
    if (m_CurrentPage >= GetPageCount())
        return m_CurrentPage == GetPageCount();
    CTutorialPage* page = GetPage(m_CurrentPage);
    if (page->IsRunning())
        return false;
    // The old page closes before the next one opens, so their windows do not overlap.
    page->Close();
    ++m_CurrentPage;
    if (m_CurrentPage >= GetPageCount())
        return true;
    GetPage(m_CurrentPage)->Open();
    return false;
}
