// The tutorial chapters' effects and triggers, and the chapter list.

#include "script/tutorial_script.h"

#include "commands/command_members.h"
#include "persistence/keywords.h"
#include "persistence/persistent.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "script/event_scope.h"
#include "vfs/virtual_file_system.h"

namespace
{
// One page block: its effect and trigger; every other key is the showing
// side's and skipped.
class CPageScriptBlock : public CPersistent
{
public:
    // Keeps only a reference, so the page must outlive the block; the caller makes both for a
    // single ReadBlock call.
    explicit CPageScriptBlock(CTutorialPageScript& page) : m_Page(page) {}
    void Write(CWriter&) const override {}
    bool ReadMember(CReader& reader, int token) override
    {
        // A key the page refuses still has its value unread, so the value is skipped here before
        // the next member is read.
        if (!m_Page.ReadMember(reader, token))
            reader.SkipValue();
        return true;
    }

private:
    CTutorialPageScript& m_Page;
};

// A chapter file as a list of members: the country as it stands at each
// page, and the pages.
class CChapterScriptFile : public CPersistent
{
public:
    explicit CChapterScriptFile(std::vector<std::unique_ptr<CTutorialPageScript>>& pages) : m_Pages(pages) {}
    void Write(CWriter&) const override {}
    bool ReadMember(CReader& reader, int token) override
    {
        if (token == TOKEN_country)
            ReadCountryMember(reader, m_Country);
        else if (token == TOKEN_page && reader.IsValueBlock())
        {
            // The page copies the country as it stands now, so a later "country" member changes
            // only the pages after it. With country A, a page, country B and a page, the first
            // runs for A and the second for B.
            auto page = std::make_unique<CTutorialPageScript>(m_Country);
            CPageScriptBlock block(*page);
            reader.ReadBlock(block);
            m_Pages.push_back(std::move(page));
        }
        else
            reader.SkipValue();
        return true;
    }

private:
    std::vector<std::unique_ptr<CTutorialPageScript>>& m_Pages;
    CCountryTag m_Country;
};
} // namespace

std::vector<std::string> ListTutorialChapterFiles(const std::string& folder)
{
    std::vector<std::string> names;
    CVirtualFileSystem::ListFiles(folder, names, ".txt");
    return names;
}

CEventScope MakeTutorialScope(const CCountryTag& country)
{
    CEventScope scope(0, nullptr);
    scope.SetCountry(country);
    scope.SetFromCountry(CCountryTag());
    return scope;
}

bool CTutorialPageScript::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_effect: reader.ReadBlock(m_Effect); return true;
    case TOKEN_trigger: reader.ReadBlock(m_Trigger); return true;
    default: return false;
    }
}

void CTutorialPageScript::RunEffect() const
{
    CEventScope scope = MakeTutorialScope(m_Country);
    // MakeTutorialScope does not call MakeRoot, so each user does so on its own scope before
    // running anything in it.
    scope.MakeRoot();
    m_Effect.Execute(scope, 0);
}

bool CTutorialPageScript::IsTriggered() const
{
    // A page without conditions never counts as triggered, whatever an empty CAndTrigger would
    // answer.
    if (!HasTrigger())
        return false;
    CEventScope scope = MakeTutorialScope(m_Country);
    scope.MakeRoot();
    return m_Trigger.IsTrue(scope);
}

bool CTutorialChapterScript::Load(int chapterNumber)
{
    // Cleared before any check, so a refused chapter number also drops the pages of an earlier
    // load.
    m_Pages.clear();
    const std::vector<std::string> files = ListTutorialChapterFiles();
    // With three files the numbers 1 to 3 pass, while 0 and 4 are refused; an empty folder refuses
    // every number.
    if (chapterNumber < 1 || chapterNumber > static_cast<int>(files.size()))
        return false;
    const std::string path = TUTORIAL_FOLDER + files[static_cast<std::size_t>(chapterNumber - 1)];
    try
    {
        CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(path));
        CChapterScriptFile file(m_Pages);
        file.Read(reader);
    }
    catch (const CFileException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "Cannot read tutorial chapter " << path << ": " << exception.GetText() << std::endl;
        // Pages completed before the failure are already in the list, so they are dropped to keep
        // a failed load empty.
        m_Pages.clear();
        return false;
    }
    return true;
}

// The index counts from 0, unlike chapter numbers. The chapter keeps ownership, and the pointer is
// good only until the next Load.
const CTutorialPageScript* CTutorialChapterScript::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_Pages[static_cast<std::size_t>(index)].get() : nullptr;
}
