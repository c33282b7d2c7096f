#pragma once
// One chapter of the tutorial, read from one file of the tutorial folder:
// its title, the country the player leads, where its game starts (a saved
// game of the folder, or the scenario at a date) and its pages in order.

#include "persistence/country_tag.h"
#include "persistence/persistent.h"
#include "rules/date.h"
#include "tutorial/tutorial_page.h"

#include <memory>
#include <string>
#include <vector>

class CTutorialShell;

class CTutorialChapter : public CPersistent
{
public:
    static constexpr const char* DEFAULT_DATE = "1936.4.29";

    CTutorialChapter(CTutorialShell* shell, int number);

    void Write(CWriter&) const override {}
    bool ReadMember(CReader& reader, int token) override;

    // Opens the first page; a chapter without pages has ended at once.
    void Start();
    // Closes the current page and the open screens.
    void Stop();
    // Once a frame: true when the chapter has ended.
    bool Update();

    const std::string& GetTitle() const { return m_Title; }
    const std::string& GetDescription() const { return m_Description; }
    std::string GetSaveGame() const { return m_SaveGame; }
    const CCountryTag& GetCountry() const { return m_Country; }
    const COrvDate& GetDate() const { return m_Date; }
    int GetPageCount() const { return static_cast<int>(m_Pages.size()); }
    int GetCurrentPage() const { return m_CurrentPage; }
    CTutorialPage* GetPage(int index) const;
    // The errors its file was read with: a chapter that has any says so
    // when it starts.
    void SetReadErrors(int count) { m_ReadErrors = count; }
    int GetReadErrors() const { return m_ReadErrors; }

private:
    CTutorialShell* m_Shell;
    int m_Number;
    std::string m_Title;
    std::string m_Description;
    CTutorialPage::SDefaults m_Defaults;
    std::string m_SaveGame;
    CCountryTag m_Country;
    COrvDate m_Date{DEFAULT_DATE};
    std::vector<std::unique_ptr<CTutorialPage>> m_Pages;
    int m_CurrentPage = -1;
    int m_ReadErrors = 0;
};
