#pragma once
// The tutorial screen of the front end (screen 6): six chapter buttons and
// the way back. A chapter button readies the chapter's game (its saved game
// of the tutorial folder, or a new game at its date), makes the local player
// "Mr Human" leading the chapter's country, marks the game a tutorial of
// that chapter and asks the front end to launch it; the in-game shell then
// runs the chapter.

#include "frontend/front_end_view.h"
#include "gui/observers.h"

#include <memory>
#include <string>

class CButton;
class CFrontEnd;
class CTutorial;
class CTutorialChapter;
class CWindow;

class CTutorialScreen : public CFrontEndView
{
public:
    static constexpr const char* WINDOW = "tutorial_panel";
    static constexpr const char* PLAYER_NAME = "Mr Human";
    static constexpr int CHAPTER_BUTTONS = 6;

    // The chapters of the folder (with its closing "/"), the tutorial's own
    // unless given.
    CTutorialScreen(CWindow& window, CFrontEnd& frontEnd, const std::string& folder = "tutorial/");
    ~CTutorialScreen() override;

    void Enter() override {}
    void Show() override;
    void Hide() override;
    void Update() override {}
    // Once the player and the date have reached the game state, a new game
    // is set up as the game setup's launch does; a saved game is loaded
    // already.
    bool PrepareLaunch() override;

    void OnTutorialButton(CButton* button);
    void OnBack();
    const CTutorial& GetTutorial() const { return *m_Tutorial; }
    // The chapter of a button's name: "tutorial_button_1" to "_6" give 1 to
    // 6, any other name 0.
    static int ChapterOfButton(const std::string& name);

private:
    void BindButtons(bool bind);
    bool LoadChapterSave(const CTutorialChapter& chapter);
    void PostNewGame(const CTutorialChapter& chapter);

    CFrontEnd& m_FrontEnd;
    CWindow& m_Window;
    std::unique_ptr<CTutorial> m_Tutorial;
    CButtonObserverGlue<CTutorialScreen> m_ChapterGlue;
    CButtonObserverGlue<CTutorialScreen> m_BackGlue;
    // The chapter a button asked for until its launch goes ahead (0: none),
    // and whether its new game is still to be set up.
    int m_PendingChapter = 0;
    bool m_NewGamePending = false;
};
