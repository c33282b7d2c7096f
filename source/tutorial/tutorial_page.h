#pragma once
// One page of a tutorial chapter: its windows with their texts, the screen
// actions it takes as it opens, its effect and trigger. A text page shows
// one tutorial window with a Next button; an interactive page shows three
// task windows (the task, its hint, and the task done) and ends on Next.

#include "gui/observers.h"
#include "persistence/country_tag.h"
#include "persistence/persistent.h"
#include "script/tutorial_script.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CButton;
class CReader;
class CTutorialShell;
class CWindow;

class CTutorialPage : public CPersistent
{
public:
    static constexpr int SLOT_COUNT = 10;
    static constexpr int TEXT_COUNT = 10;
    static constexpr int TASK_WINDOWS = 3;

    struct SWindowSlot
    {
        std::string m_Type;
        std::string m_Text;
        std::int16_t m_X = 0;
        std::int16_t m_Y = 0;
        std::int16_t m_Width = 0;
        std::int16_t m_Height = 0;
    };
    struct SArgument
    {
        std::string m_Name;
        std::string m_Key;
    };
    // The chapter's values as they stand when the page's block is read.
    struct SDefaults
    {
        std::string m_Window;
        bool m_Exclusive = false;
        bool m_Interactive = false;
        CCountryTag m_Country;
    };

    // The shell may be null: such a page is only read.
    CTutorialPage(CTutorialShell* shell, int chapterNumber, int index, const SDefaults& defaults);
    ~CTutorialPage() override;
    CTutorialPage(const CTutorialPage&) = delete;
    CTutorialPage& operator=(const CTutorialPage&) = delete;

    // Tutorial files are only read.
    void Write(CWriter&) const override {}
    // Every page key; an unknown key is reported and skipped.
    bool ReadMember(CReader& reader, int token) override;

    void Open();
    // Once a frame: keeps the windows in front and reads the trigger; true
    // while the page is not done.
    bool IsRunning();
    void Close();
    void OnNext();
    void OnHint();

    bool IsDone() const { return m_Done; }
    bool IsInteractive() const { return m_Interactive; }
    bool IsExclusive() const { return m_Exclusive; }
    const std::string& GetTutorialWindowType() const { return m_TutorialWindowType; }
    const std::string& GetText(int number) const { return m_Texts[static_cast<std::size_t>(number - 1)]; }
    const std::vector<std::string>& GetPanels() const { return m_Panels; }
    int GetWindowCount() const { return m_WindowCount; }
    const SWindowSlot& GetWindowSlot(int slot) const { return m_Windows[static_cast<std::size_t>(slot)]; }
    const SArgument& GetArgument(int slot) const { return m_Arguments[static_cast<std::size_t>(slot)]; }
    int GetArgumentCount() const { return m_ArgumentCount; }
    std::int16_t GetPositionX() const { return m_X; }
    std::int16_t GetPositionY() const { return m_Y; }
    const CTutorialPageScript& GetScript() const { return m_Script; }
    CWindow* GetTutorialWindow() const { return m_TutorialWindow; }
    CWindow* GetWindow(int slot) const { return m_Handles[static_cast<std::size_t>(slot)]; }

private:
    bool ReadWindowMember(CReader& reader, int token);
    void ReadArguments(CReader& reader);
    void LogIgnored(const CReader& reader, const char* what) const;
    std::string RenderWithArguments(const std::string& key) const;

    void OpenTaskWindows();
    void OpenTextWindow();
    void TakeScreenActions();
    void OpenSlotWindows();
    void Action(const std::string& name, const std::string& text = {}, const std::string& extra = {},
                int number = 0);
    CButton* FindButtonOf(const CWindow* window, const char* name) const;
    bool IsHeld(const CWindow* window) const;
    void Attach(CWindow* window, const char* button, CButtonObserverGlue<CTutorialPage>& glue);

    CTutorialShell* m_Shell;
    int m_ChapterNumber;
    int m_Index;
    CTutorialPageScript m_Script;
    std::string m_TutorialWindowType;
    std::int16_t m_X = 0;
    std::int16_t m_Y = 0;
    std::int16_t m_Width = 0;
    std::int16_t m_Height = 0;
    std::array<std::string, TEXT_COUNT> m_Texts;
    std::vector<std::string> m_Panels;
    std::vector<std::string> m_WindowsToClose;
    bool m_Interactive;
    bool m_Exclusive;
    int m_SelectProvince = -1;
    int m_GotoProvince = -1;
    std::string m_MapMode;
    int m_Zoom = 0;
    int m_WindowCount = 0;
    std::array<SWindowSlot, SLOT_COUNT> m_Windows;
    int m_ArgumentCount = 0;
    std::array<SArgument, SLOT_COUNT> m_Arguments;
    int m_SelectUnits = -1;
    std::array<CWindow*, SLOT_COUNT> m_Handles = {};
    bool m_Done = false;
    CWindow* m_TutorialWindow = nullptr;
    CButtonObserverGlue<CTutorialPage> m_NextGlue;
    CButtonObserverGlue<CTutorialPage> m_HintGlue;
};
