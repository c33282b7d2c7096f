#pragma once
// CCreditsScreen: the front end's credits. It rolls the lines of
// "interface/credits.txt" upwards through its window, 20 units a second in
// 35 text slots 20 units apart, a line that starts with "§" in the bold
// style without that byte; a slot that leaves the top takes the next line at
// the foot of the column, and once the lines are used up every slot parks,
// hidden, above the window. "back_button" returns to the main menu.

#include "frontend/front_end_view.h"
#include "gui/observers.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class C3dObjectGroup;
class CClock;
class CFrontEnd;
class CGui;
class CGuiTextBox;
class CWindow;

class CCreditsScreen : public CFrontEndView
{
public:
    static constexpr const char* FILE_NAME = "interface/credits.txt";
    static constexpr const char* WINDOW_TYPE = "CreditsWindow";
    static constexpr const char* TEXT_TYPE = "CreditsText";
    static constexpr const char* BOLD_TEXT_TYPE = "CreditsTextBold";
    static constexpr const char* BACK_BUTTON = "back_button";
    static constexpr int SLOT_COUNT = 35;
    static constexpr float SPEED = 20.0f;
    static constexpr float LINE_STEP = 20.0f;
    static constexpr int UPPER_LIMIT = -86;
    static constexpr int LOWER_LIMIT = 220;
    // Where a slot rests once the lines are used up.
    static constexpr int PARKED = UPPER_LIMIT - 100;

    struct SLine
    {
        std::string m_Text;
        bool m_Bold = false;
        bool operator==(const SLine&) const = default;
    };
    struct SSlot
    {
        CGuiTextBox* m_Box = nullptr;
        float m_X = 0.0f;
        float m_Y = 0.0f;
    };

    // The clock times the scroll; the screen owns it.
    CCreditsScreen(CFrontEnd& frontEnd, CGui& gui, C3dObjectGroup* parent, std::unique_ptr<CClock> clock);
    ~CCreditsScreen() override;
    CCreditsScreen(const CCreditsScreen&) = delete;
    CCreditsScreen& operator=(const CCreditsScreen&) = delete;

    // Reads the file anew (an earlier visit's lines, slots and window go
    // first) and fills the slots from the foot of the window.
    void Enter() override;
    void Show() override {}
    void Hide() override;
    void Update() override;
    void OnBack();

    // The file's lines: split at line feeds (a carriage return before one is
    // kept), a last line without one taken whole, "§" first marks bold.
    static std::vector<SLine> SplitLines(const std::string& text);

    const std::vector<SLine>& GetLines() const { return m_Lines; }
    const std::array<SSlot, SLOT_COUNT>& GetSlots() const { return m_Slots; }
    CWindow* GetWindow() const { return m_Window; }

private:
    void Clear();
    bool ReadFile();
    void FillSlots();
    // The next line's box in its style, its text set; an empty text past
    // the last line.
    CGuiTextBox* MakeBox();
    void StepSlot(SSlot& slot, float distance);

    CFrontEnd& m_FrontEnd;
    CGui& m_Gui;
    C3dObjectGroup* m_Parent;
    CButtonObserverGlue<CCreditsScreen> m_BackGlue;
    std::unique_ptr<CClock> m_Clock;
    double m_LastTime = 0.0;
    std::vector<SLine> m_Lines;
    std::size_t m_NextLine = 0;
    std::array<SSlot, SLOT_COUNT> m_Slots{};
    CWindow* m_Window = nullptr;
};
