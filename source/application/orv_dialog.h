#pragma once
// The accept-or-decline dialogs of the game: COrvDialog, the short-lived job
// the idler updates each frame, and COrvDialogGui, the window it owns, built
// from a dialog window type with its title, description, agree and decline
// buttons and country shields.

#include "application/updateable.h"
#include "gui/fixed_window.h"
#include "gui/observers.h"
#include "core/ternary.h"

#include <string>
#include <string_view>
#include <vector>

class CButton;
class CCountryTag;
class CGui;
class CIcon;
class COrvDialogGuiType;
class COrvIdler;

class COrvDialogGui : public CFixedWindow
{
public:
    // Builds the window and its shields; the window stands at the type's
    // position taken as an offset from the screen centre.
    COrvDialogGui(CGraphics* graphics, CGui* gui, const COrvDialogGuiType& type, C3dObjectGroup* parent);

    void SetTitle(const std::string& text);
    // The text with every white colour code turned into the blue one.
    void SetDescription(const std::string& text);
    void SetLeftShield(const CCountryTag& tag);
    void SetRightShield(const CCountryTag& tag);
    void HideShields();
    void SetAgreeText(const std::string& text);
    void SetDeclineText(const std::string& text);
    CButton* GetAgreeButton() const;
    CButton* GetDeclineButton() const;
    // The shield of that name, or null.
    CIcon* FindShield(const std::string& name) const { return m_Shields.Find(name); }

    // The window above every other top-level window, its shields above it.
    void BringToFront() override;
    void Destroy() override;

    // The description text with every "§W" turned into "§b".
    static std::string RecolourDescription(std::string text);

private:
    void BuildShields(const COrvDialogGuiType& type);
    void SetShield(const char* name, const CCountryTag& tag);

    CTernary<CIcon*> m_Shields;
    std::vector<std::string> m_ShieldNames;
    CButtonObserverGlue<COrvDialogGui> m_BackgroundGlue;
};

// Moves a dialog's button (labelled or plain) to the height y, its x kept.
void MoveButtonToTop(CGuiObject* button, int y);

class COrvDialog : public CUpdateable
{
public:
    // Builds and shows the window of the named dialog type and hooks its
    // buttons. A name without a dialog type is reported; the dialog then has
    // no window and closes at its first update. The dialog takes the
    // keyboard: the focus leaves the widget behind it that had it.
    COrvDialog(COrvIdler* idler, CGui& gui, std::string_view typeName);
    // The focus goes back to the widget that had it when the dialog opened,
    // when that one is still there, shown, and nothing took the focus since.
    ~COrvDialog() override;
    COrvDialog(const COrvDialog&) = delete;
    COrvDialog& operator=(const COrvDialog&) = delete;

    // False once closed or no longer valid; shows or hides the window as
    // ShouldBeVisible says.
    bool Update() override;
    bool OwnsElement(const CGuiObject* element) const override;

    virtual bool ShouldBeVisible() const { return true; }
    virtual void Agree() { m_Closed = true; }
    virtual void Decline() { m_Closed = true; }
    virtual bool IsStillValid() const { return true; }

    // The window's top-left corner on the screen; x and y are taken as
    // signed 16-bit values.
    void SetPosition(int x, int y);
    void BringToFront();
    // The corner as SetPosition takes it.
    SGuiPoint GetPosition() const;
    void Show();
    void Hide();
    void SetTitle(const std::string& text);
    void SetDescription(const std::string& text);

    COrvDialogGui* GetWindow() const { return m_Window; }
    bool IsClosed() const { return m_Closed; }

protected:
    COrvIdler* GetIdler() const { return m_Idler; }
    CGui* GetGui() const { return m_Gui; }
    void Close() { m_Closed = true; }
    // The observers through which "AgreeButton" and "DeclineButton" answer;
    // a derived dialog may hang them on other buttons, and takes them off
    // those again before the window goes.
    CButtonObserver& GetAgreeObserver() { return m_AgreeGlue; }
    CButtonObserver& GetDeclineObserver() { return m_DeclineGlue; }

private:
    void GiveFocusBack();
    void OnAgreePressed() { Agree(); }
    void OnDeclinePressed() { Decline(); }

    COrvDialogGui* m_Window = nullptr;
    CGui* m_Gui;
    // Compared only, never followed, until it is found among the live widgets.
    const CGuiObject* m_FocusBefore = nullptr;
    COrvIdler* m_Idler;
    CButtonObserverGlue<COrvDialog> m_AgreeGlue;
    CButtonObserverGlue<COrvDialog> m_DeclineGlue;
    bool m_Closed = false;
};
