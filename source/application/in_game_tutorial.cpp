// The tutorial in the game screen: the shell the pages drive, the start of
// a tutorial, its frame, and the return to the front end at its end.

#include "application/in_game_idler.h"

#include "application/orv_dialog.h"
#include "commands/tutorial_effect_command.h"
#include "gui/gui.h"
#include "gamestate/current_game_state.h"
#include "net/session.h"
#include "platform/log.h"
#include "text/localised_text.h"
#include "tutorial/tutorial.h"
#include "tutorial/tutorial_chapter.h"
#include "tutorial/tutorial_shell.h"

namespace
{
// Connects a running tutorial to the game screen. UpdateTutorial starts the tutorial when the game
// state asks for one, advances its current chapter and, once it is finished, takes it down and
// requests the menu. What the tutorial wants from the game passes through a shell object that
// forwards to the idler; it holds the idler by reference, so the idler must outlive it. Page
// effects leave as session commands instead of being applied on the spot.
constexpr const char* INFO_DIALOG = "DefaultInfoDialog";

class CInGameTutorialShell : public CTutorialShell
{
public:
    explicit CInGameTutorialShell(CInGameIdler& shell) : m_Shell(shell) {}
    CGui* GetTutorialGui() const override { return m_Shell.GetGui(); }
    C3dObjectGroup* GetTutorialRoot() const override { return m_Shell.GetRootWindow(); }
    void GotoProvince(int provinceId) override { m_Shell.CentreOnProvinceById(provinceId); }
    void DoTutorialAction(const std::string& name, const std::string& text, const std::string& extra,
                          int number) override
    {
        m_Shell.DoTutorialAction(name, text, extra, number);
    }
    // A dialog over the chapter's first page; the log has the errors.
    void ShowChapterErrors(int chapter, int errors) override
    {
        CGui* gui = m_Shell.GetGui();
        if (gui == nullptr || gui->FindType(INFO_DIALOG) == nullptr)
            return;
        auto* dialog = new COrvDialog(&m_Shell, *gui, INFO_DIALOG);
        dialog->SetTitle(GetLocalisedText("TUTORIAL_CHAPTER_ERRORS"));
        dialog->SetDescription(LocalizeWithTwoParams("TUTORIAL_CHAPTER_ERRORS_DESC", "NUMBER", std::to_string(chapter),
                                                     "VALUE", std::to_string(errors)));
        m_Shell.AddUpdateable(dialog);
    }
    // Only the host posts: every machine runs the effect when it executes.
    void PostTutorialEffect(int chapter, int page) override
    {
        CSession* session = m_Shell.GetSession();
        if (session != nullptr && session->HasAuthority())
            session->PostCommand(std::make_unique<CTutorialEffectCommand>(chapter, page));
    }

private:
    CInGameIdler& m_Shell;
};
} // namespace

void CInGameIdler::StartTutorial(bool start, int chapter)
{
    // A chapter still running is stopped before its tutorial is destroyed, on a restart as well as
    // at the end. GetChapter is asked for the current index plus one, while StartChapter below
    // takes the index itself.
    if (m_Tutorial != nullptr)
        if (CTutorialChapter* current = m_Tutorial->GetChapter(m_Tutorial->GetCurrentChapter() + 1))
            current->Stop();
    m_Tutorial.reset();
    SuppressDefeatTest(start);
    if (!start)
        return;
    if (m_TutorialShell == nullptr)
        m_TutorialShell = std::make_unique<CInGameTutorialShell>(*this);
    m_Tutorial = std::make_unique<CTutorial>(m_TutorialShell.get());
    // The chapter number counts from one and the index from zero: 3 starts index 2, while 0 or a
    // negative number starts index 0.
    m_Tutorial->StartChapter(chapter < 1 ? 0 : chapter - 1);
}

void CInGameIdler::UpdateTutorial()
{
    CCurrentGameState& state = CCurrentGameState::Get();
    // The menu test keeps a tutorial that has just ended from starting again while the game state
    // still reports one.
    if (state.IsTutorial() && m_Tutorial == nullptr && !IsBackToMenuRequested())
        StartTutorial(true, state.GetTutorialNumber());
    if (m_Tutorial == nullptr)
        return;
    if (!m_Tutorial->IsFinished())
        if (CTutorialChapter* chapter = m_Tutorial->GetChapter(m_Tutorial->GetCurrentChapter() + 1))
            if (chapter->Update())
                m_Tutorial->SetFinished(true);
    // Tested again because the chapter update above may have finished the tutorial in this very
    // call.
    if (!m_Tutorial->IsFinished())
        return;
    StartTutorial(false, 0);
    RequestBackToMenu();
}

void CInGameIdler::DoTutorialAction(const std::string& name, const std::string& text, const std::string&, int number)
{
    HandleNamedCommand(name, text, 0, number);
}
