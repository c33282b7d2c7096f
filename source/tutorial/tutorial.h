#pragma once
// The tutorial: its chapters, one per file of the tutorial folder, numbered
// by the sorted file names, and the one that runs. The in-game shell holds
// one while a tutorial game runs; the tutorial screen holds one to list the
// chapters. A reload of the tutorial's interface file reads the chapters
// again and starts the current one anew.

#include "gui/reloadable.h"
#include "script/tutorial_script.h"

#include <memory>
#include <string>
#include <vector>

class CTutorialChapter;
class CTutorialShell;

class CTutorial : public CReloadableInterface
{
public:
    static constexpr const char* INTERFACE_FILE = "interface/tutorial.gui";

    // Reads every chapter file. The shell may be null (the chapters are
    // then only read).
    explicit CTutorial(CTutorialShell* shell, std::string folder = TUTORIAL_FOLDER);
    ~CTutorial() override;
    CTutorial(const CTutorial&) = delete;
    CTutorial& operator=(const CTutorial&) = delete;

    bool Reload() override;
    void LoadChapters();
    void DeleteChapters();
    // 0-based; clamped to the chapters. Without chapters nothing starts and
    // the tutorial is finished at once.
    void StartChapter(int index);
    // 1-based; null outside the chapters.
    CTutorialChapter* GetChapter(int number) const;
    int GetChapterCount() const { return static_cast<int>(m_Chapters.size()); }
    bool IsCurrentPageInteractive() const;

    int GetCurrentChapter() const { return m_CurrentChapter; }
    bool IsFinished() const { return m_Finished; }
    const std::string& GetFolder() const { return m_Folder; }
    void SetFinished(bool finished) { m_Finished = finished; }

private:
    CTutorialShell* m_Shell;
    std::string m_Folder;
    std::vector<std::unique_ptr<CTutorialChapter>> m_Chapters;
    int m_CurrentChapter = -1;
    bool m_Finished = false;
    CReloadDispatcher m_Reload;
};
