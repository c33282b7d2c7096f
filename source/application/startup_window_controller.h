#pragma once
// The controller of the start-up window that the placeholder mode shows: it
// asks the GUI manager for "startup_window", adds the tooltip button to it,
// makes a radio group of its three round check boxes, keeps its name field
// (an edit box that takes typing once clicked) and tells in the window's
// label what the player did. It registers under the window type's
// file, so that a reload of that file builds the window anew.

#include "gui/observers.h"
#include "gui/reloadable.h"

#include <string>

class CCheckBox;
class CEditBox;
class CGui;
class CInstantTextBox;
class CRadioButtonGroup;
class CTooltipButton;
class CWindow;

class CStartupWindowController : public CReloadableInterface
{
public:
    static constexpr const char* WINDOW_TYPE = "startup_window";
    static constexpr const char* TOOLTIP_BUTTON_TYPE = "startupTooltipButton";
    static constexpr const char* OK_BUTTON = "startupOk";
    static constexpr const char* HELP_BUTTON = "startupHelp";
    static constexpr const char* LABEL = "startupHint";
    static constexpr const char* NAME_FIELD = "startupName";
    static constexpr const char* CHOICES[3] = {"startupChoiceA", "startupChoiceB", "startupChoiceC"};

    // Builds and shows the window; nothing without its type.
    explicit CStartupWindowController(CGui& gui);
    ~CStartupWindowController() override;
    CStartupWindowController(const CStartupWindowController&) = delete;
    CStartupWindowController& operator=(const CStartupWindowController&) = delete;

    // Destroys the window and builds it again from the types read anew.
    bool Reload() override;

    CWindow* GetWindow() const { return m_Window; }
    CRadioButtonGroup* GetChoices() const { return m_Choices; }
    CTooltipButton* GetTooltipButton() const { return m_TooltipButton; }
    // Null when the window has no name field.
    CEditBox* GetNameField() const { return m_NameField; }
    // The label's text.
    std::string GetLabelText() const;
    int GetOkClicks() const { return m_OkClicks; }
    // The name of the chosen round box; empty before a choice.
    std::string GetChoice() const;
    const std::string& GetFileName() const { return m_FileName; }

private:
    void Build();
    void Release();
    void OnOk();
    void OnChoice();
    void ShowState();

    CGui& m_Gui;
    CWindow* m_Window = nullptr;
    CRadioButtonGroup* m_Choices = nullptr;
    CTooltipButton* m_TooltipButton = nullptr;
    CInstantTextBox* m_Label = nullptr;
    CEditBox* m_NameField = nullptr;
    CButtonObserverGlue<CStartupWindowController> m_OkGlue;
    CRadioButtonGroupObserverGlue<CStartupWindowController> m_ChoiceGlue;
    CReloadDispatcher m_Registration;
    std::string m_FileName;
    int m_OkClicks = 0;
};
