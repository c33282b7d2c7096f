#pragma once
// The game's side of the tutorial's chapter files: the folder's chapter
// list, each page's effect and trigger in the scope of the chapter's
// country, and the reading of one chapter's pages for the command that runs
// a page's effect on every machine. The showing side (tutorial/) reads the
// same files for its windows and keeps one of these per page.

#include "persistence/country_tag.h"
#include "script/effect.h"
#include "script/trigger.h"

#include <memory>
#include <string>
#include <vector>

class CEventScope;
class CReader;

inline constexpr const char* TUTORIAL_FOLDER = "tutorial/";

// The chapter files of the folder (with its closing "/"): the names ending
// ".txt", sorted byte-wise, so that chapters number alike in every run and
// on every machine.
std::vector<std::string> ListTutorialChapterFiles(const std::string& folder = TUTORIAL_FOLDER);

// A page's scope: the page's country as its own, the null tag as the
// from-country, no province, no rebel faction, seed 0, its own root.
CEventScope MakeTutorialScope(const CCountryTag& country);

class CTutorialPageScript
{
public:
    explicit CTutorialPageScript(const CCountryTag& country) : m_Country(country) {}

    // "effect" and "trigger" blocks; false for every other key.
    bool ReadMember(CReader& reader, int token);

    bool HasEffect() const { return !m_Effect.GetChildren().empty(); }
    bool HasTrigger() const { return !m_Trigger.IsEmpty(); }
    // The effect once in the page's scope.
    void RunEffect() const;
    // A trigger with at least one condition that holds in the page's scope.
    bool IsTriggered() const;
    const CCountryTag& GetCountry() const { return m_Country; }

private:
    CCountryTag m_Country;
    CEffect m_Effect;
    CAndTrigger m_Trigger;
};

// The pages' scripts of one chapter file, each with the chapter's country
// as it stood when the page was read.
class CTutorialChapterScript
{
public:
    // Chapter number 1 is the first file of the list; false, and no pages,
    // when the number names no file or the file cannot be read.
    bool Load(int chapterNumber);
    int GetPageCount() const { return static_cast<int>(m_Pages.size()); }
    const CTutorialPageScript* GetPage(int index) const;

private:
    std::vector<std::unique_ptr<CTutorialPageScript>> m_Pages;
};
