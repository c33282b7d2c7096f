// The tutorial's chapters and the start of one.

#include "tutorial/tutorial.h"

#include "persistence/persistent.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "script/tutorial_script.h"
#include "tutorial/tutorial_chapter.h"
#include "tutorial/tutorial_page.h"

#include <algorithm>
#include <utility>

// Loads the tutorial's chapters and keeps track of the one that runs. Construction registers for
// reloads of the interface file and reads the folder; a reload drops the chapters, reads them
// again and starts the current index anew. Chapter numbers shown outside count from 1, while the
// current chapter is held from 0, hence the "+ 1" in the lookups.
CTutorial::CTutorial(CTutorialShell* shell, std::string folder) : m_Shell(shell), m_Folder(std::move(folder))
{
    m_Reload.RegisterForReload(INTERFACE_FILE, this);
    LoadChapters();
}

CTutorial::~CTutorial()
{
    m_Reload.UnregisterForReload();
    DeleteChapters();
}

bool CTutorial::Reload()
{
    // Destroying the old chapters destroys their pages, which close their own windows. The Stop
    // inside StartChapter then meets a freshly read chapter that has no page open.
    DeleteChapters();
    LoadChapters();
    StartChapter(m_CurrentChapter);
    return true;
}

void CTutorial::LoadChapters()
{
    for (const std::string& name : ListTutorialChapterFiles(m_Folder))
    {
        const std::string path = m_Folder + name;
        // The number is the count so far plus one, so the third file becomes chapter 3.
        auto chapter = std::make_unique<CTutorialChapter>(m_Shell, GetChapterCount() + 1);
        try
        {
            CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(path));
            ReadPersistentMembers(reader, *chapter);
            const std::vector<CReader::SError>& errors = reader.GetAllErrors();
            if (!errors.empty())
                LOG(LOG_CATEGORY_ERROR) << "Errors in tutorial chapter " << path << ": "
                                        << CReader::FormatErrors(errors.data(), errors.data() + errors.size())
                                        << std::endl;
            chapter->SetReadErrors(static_cast<int>(errors.size()));
        }
        catch (const CFileException& exception)
        {
            LOG(LOG_CATEGORY_ERROR) << "Cannot read tutorial chapter " << path << ": " << exception.GetText()
                                    << std::endl;
            chapter->SetReadErrors(1);
        }
        // A chapter is kept even when its file failed, so the numbers of later files do not shift.
        m_Chapters.push_back(std::move(chapter));
    }
}

void CTutorial::DeleteChapters()
{
    m_Chapters.clear();
}

void CTutorial::StartChapter(int index)
{
    m_Finished = false;
    if (CTutorialChapter* current = GetChapter(m_CurrentChapter + 1))
        current->Stop();
    if (m_Chapters.empty())
    {
        LOG(LOG_CATEGORY_ERROR) << "The tutorial folder holds no chapter: no tutorial starts" << std::endl;
        m_CurrentChapter = -1;
        m_Finished = true;
        return;
    }
    // With 5 chapters, index 9 starts the last one, at 4.
    m_CurrentChapter = std::clamp(index, 0, GetChapterCount() - 1);
    m_Chapters[static_cast<std::size_t>(m_CurrentChapter)]->Start();
}

CTutorialChapter* CTutorial::GetChapter(int number) const
{
    return number >= 1 && number <= GetChapterCount() ? m_Chapters[static_cast<std::size_t>(number - 1)].get()
                                                       : nullptr;
}

bool CTutorial::IsCurrentPageInteractive() const
{
    const CTutorialChapter* chapter = GetChapter(m_CurrentChapter + 1);
    const CTutorialPage* page = chapter != nullptr ? chapter->GetPage(chapter->GetCurrentPage()) : nullptr;
    // With no chapter or no current page the answer is true.
    return page == nullptr || page->IsInteractive();
}
