// The game's dialog base and its window.

#include "application/orv_dialog.h"

#include "application/element_tooltips.h"

#include "application/orv_gui.h"
#include "graphics/2d_object.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/icon_type.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/element_texts.h"
#include "gui/sprite_button.h"
#include "mapobjects/shield_object.h"
#include "persistence/country_tag.h"
#include "platform/log.h"

namespace
{
// Builds accept-or-decline windows from dialog types and runs each as a job whose Update returns
// false once it is finished. A dialog finds its type by name, creates the window, hooks two glue
// observers to the buttons and takes the keyboard focus; its destructor unhooks them, destroys the
// window and hands the focus back. The window fills a table of shields by name while it is
// constructed, and the later shield calls look their icons up there. A dialog whose type is
// missing has no window, so its methods test the window pointer first.
constexpr const char* LEFT_SHIELD = "LeftShield";
constexpr const char* RIGHT_SHIELD = "RightShield";

// The graphics object's screen size wins over the GUI's; with neither, the centre is (0, 0).
// Halves are cut to whole pixels, so 1366 by 767 gives (683, 383).
SGuiPoint ScreenCentre(const CGraphics* graphics, const CGui* gui)
{
    int width = 0;
    int height = 0;
    if (graphics != nullptr)
    {
        width = graphics->GetScreenWidth();
        height = graphics->GetScreenHeight();
    }
    else if (gui != nullptr)
    {
        width = gui->GetScreenWidth();
        height = gui->GetScreenHeight();
    }
    return {static_cast<std::int16_t>(width / 2), static_cast<std::int16_t>(height / 2)};
}

// Without a GUI the placement keeps its default area and carries only the parent.
SWindowPlacement PlacementUnder(C3dObjectGroup* parent, const CGui* gui)
{
    SWindowPlacement placement;
    placement.m_Parent = parent;
    if (gui != nullptr)
    {
        placement.m_AreaWidth = gui->GetPlacementWidth();
        placement.m_AreaHeight = gui->GetPlacementHeight();
    }
    return placement;
}
} // namespace

void MoveButtonToTop(CGuiObject* button, int y)
{
    const auto top = static_cast<std::int16_t>(y);
    // The two button classes are moved through different calls, hence the casts. A null pointer or
    // another kind of widget fails both casts and is left alone.
    if (auto* labelled = dynamic_cast<CLabelledButton*>(button))
        labelled->SetLayoutPosition({labelled->GetLayoutPosition().m_X, top});
    else if (auto* sprite = dynamic_cast<CSpriteButton*>(button))
        sprite->MoveTo({sprite->GetLayoutPosition().m_X, top});
}

COrvDialogGui::COrvDialogGui(CGraphics* graphics, CGui* gui, const COrvDialogGuiType& type, C3dObjectGroup* parent)
    : CFixedWindow(graphics, gui, type, PlacementUnder(parent, gui)), m_BackgroundGlue(this)
{
    BuildShields(type);
    if (CSpriteButton* background = GetBackground())
    {
        background->SetObjectSize(
            {static_cast<std::int16_t>(type.m_Size.m_X), static_cast<std::int16_t>(type.m_Size.m_Y)});
        // The glue is a member of this window, so Destroy has to take it off the background again.
        m_BackgroundGlue.m_OnPress = &COrvDialogGui::BringToFront;
        background->AddObserver(&m_BackgroundGlue);
    }
    // The type's position is an offset from the screen centre, whatever the
    // type's orientation says.
    const SGuiPoint centre = ScreenCentre(graphics, gui);
    // On a 1024 by 768 screen the centre is (512, 384), so a type position of (-200, -150) puts
    // the corner at (312, 234).
    SetPosition({static_cast<std::int16_t>(centre.m_X + type.m_Position.m_X),
                 static_cast<std::int16_t>(centre.m_Y + type.m_Position.m_Y)});
}

void COrvDialogGui::BuildShields(const COrvDialogGuiType& type)
{
    // The list keeps every name in the type's order, even one that gets no icon below; looking
    // such a name up in m_Shields gives null, which the other methods test for.
    m_ShieldNames = type.GetShieldNames();
    for (const std::string& name : m_ShieldNames)
    {
        // The dialog type's own child comes before a type of the same name known to the whole GUI.
        const CGuiType* found = type.FindChildType(name);
        if (found == nullptr && GetGui() != nullptr)
            found = GetGui()->FindType(name);
        // The cast also gives null for a null pointer, so a missing type and a type of another
        // kind end in the same log entry, and the window goes on without that shield.
        const auto* iconType = dynamic_cast<const CIconType*>(found);
        if (iconType == nullptr)
        {
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Shield " << name << " of dialog " << type.GetName()
                                               << " has no icon type" << std::endl;
            continue;
        }
        CIcon* shield = iconType->CreateIcon(nullptr, 0, type.m_Size.m_X, type.m_Size.m_Y);
        if (shield == nullptr)
            continue;
        if (GetGui() != nullptr)
            GetGui()->AddElement(shield);
        shield->Show();
        AddElement(name, shield);
        m_Shields.Insert(name, shield);
    }
}

void COrvDialogGui::SetTitle(const std::string& text) { SetElementText(*this, "Title", text); }

void COrvDialogGui::SetDescription(const std::string& text)
{
    SetElementText(*this, "Description", RecolourDescription(text));
}

std::string COrvDialogGui::RecolourDescription(std::string text)
{
    // The escape ends before the W, which is no hexadecimal digit, so the text is two bytes: 0xA7
    // and the letter.
    static const std::string white = "\xA7W";
    // Each pass overwrites one W and so removes one match, which ends the loop although the search
    // restarts from the front. In "§WYes §Wno" the matches are at 0 and 6, giving "§bYes §bno"
    // with the length unchanged.
    for (std::size_t at = text.find(white); at != std::string::npos; at = text.find(white))
        text[at + 1] = 'b';
    return text;
}

void COrvDialogGui::SetShield(const char* name, const CCountryTag& tag)
{
    CIcon* shield = m_Shields.Find(name);
    if (shield == nullptr)
        return;
    // This also brings back a shield that HideShields put away.
    shield->Show();
    // A country's shield shows its flag; another picture shows the frame of
    // the country's index.
    if (dynamic_cast<const CShieldObject*>(shield->GetDrawingObject()) != nullptr)
        shield->SetCountryIndex(tag.GetIndex());
    else
        shield->SetObjectParameter(tag.GetIndex());
}

void COrvDialogGui::SetLeftShield(const CCountryTag& tag) { SetShield(LEFT_SHIELD, tag); }
void COrvDialogGui::SetRightShield(const CCountryTag& tag) { SetShield(RIGHT_SHIELD, tag); }

void COrvDialogGui::HideShields()
{
    // Only the left and right shields are hidden; a type may list shields under other names, and
    // those stay as they are.
    for (const char* name : {LEFT_SHIELD, RIGHT_SHIELD})
        if (CIcon* shield = m_Shields.Find(name))
            shield->Hide();
}

void COrvDialogGui::SetAgreeText(const std::string& text) { SetButtonLabel(GetAgreeButton(), text); }
void COrvDialogGui::SetDeclineText(const std::string& text) { SetButtonLabel(GetDeclineButton(), text); }

// Null when the window has no such button or it is not a CButton; a dialog type may leave either
// button out, so callers test the result.
CButton* COrvDialogGui::GetAgreeButton() const { return dynamic_cast<CButton*>(FindButton("AgreeButton")); }
CButton* COrvDialogGui::GetDeclineButton() const { return dynamic_cast<CButton*>(FindButton("DeclineButton")); }

void COrvDialogGui::BringToFront()
{
    // The base class raises the window first, then the shields are raised within it. They are
    // taken in the type's order, so the last one listed ends on top.
    CFixedWindow::BringToFront();
    // The shields hang in the window's drawing object: moving them to the end
    // of its list keeps them above every other element of the window.
    for (const std::string& name : m_ShieldNames)
        if (CIcon* shield = m_Shields.Find(name))
            if (CGraphicalObject* object = shield->GetDrawingObject())
                if (CGraphicalObject* parent = object->GetParent())
                {
                    // The parent was fetched beforehand because the object has to go back under
                    // the same one after leaving it.
                    object->Detach();
                    object->AttachTo(parent);
                }
}

void COrvDialogGui::Destroy()
{
    CSpriteButton* background = GetBackground();
    // A background already killed is not touched; otherwise the observer comes off before the
    // window that contains it goes.
    if (background != nullptr && !background->IsKilled())
        background->RemoveObserver(&m_BackgroundGlue);
    CFixedWindow::Destroy();
}

COrvDialog::COrvDialog(COrvIdler* idler, CGui& gui, std::string_view typeName)
    : m_Gui(&gui), m_Idler(idler), m_AgreeGlue(this), m_DeclineGlue(this)
{
    // The glue calls private forwarders, which call the virtual Agree and Decline, so an override
    // in a derived dialog is what a click runs.
    m_AgreeGlue.m_OnClick = &COrvDialog::OnAgreePressed;
    m_DeclineGlue.m_OnClick = &COrvDialog::OnDeclinePressed;
    const auto* type = dynamic_cast<const COrvDialogGuiType*>(gui.FindType(typeName));
    if (type == nullptr)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "No dialog type " << typeName << std::endl;
        // No exception is thrown here: the object stays usable without a window, and Update
        // reports it finished.
        m_Closed = true;
        return;
    }
    m_Window = new COrvDialogGui(gui.GetGraphics(), &gui, *type, gui.GetRootGroup());
    m_Window->SetTooltipScope(ElementTooltips::DIALOG_SCOPE);
    gui.AddElement(m_Window);
    m_Window->Show();
    // The old focus is remembered only when there was one; otherwise m_FocusBefore stays null and
    // GiveFocusBack does nothing.
    if (gui.GetFocus() != nullptr)
    {
        m_FocusBefore = gui.GetFocus();
        gui.SetFocus(nullptr);
    }
    if (CButton* agree = m_Window->GetAgreeButton())
        agree->AddObserver(&m_AgreeGlue);
    if (CButton* decline = m_Window->GetDeclineButton())
        decline->AddObserver(&m_DeclineGlue);
}

COrvDialog::~COrvDialog()
{
    // Without a window the constructor returned before hooking buttons or taking the focus, so
    // there is nothing to undo.
    if (m_Window == nullptr)
        return;
    // The glue objects are members of this dialog and die with it, so the buttons must drop their
    // pointers to them first.
    if (CButton* agree = m_Window->GetAgreeButton())
        agree->RemoveObserver(&m_AgreeGlue);
    if (CButton* decline = m_Window->GetDeclineButton())
        decline->RemoveObserver(&m_DeclineGlue);
    m_Window->Destroy();
    GiveFocusBack();
}

void COrvDialog::GiveFocusBack()
{
    if (m_FocusBefore == nullptr || m_Gui == nullptr || m_Gui->GetFocus() != nullptr)
        return;
    // The remembered widget may have been deleted while the dialog was open, so its address is
    // only matched against the GUI's current elements, and the element from that list is the one
    // used.
    for (CGuiObject* element : m_Gui->GetElements())
        if (element == m_FocusBefore)
        {
            if (!element->IsKilled() && element->IsVisible())
                m_Gui->SetFocus(element);
            return;
        }
}

bool COrvDialog::Update()
{
    // An invalid dialog ends here without its window being touched.
    if (!IsStillValid())
        return false;
    if (m_Window != nullptr)
    {
        // Show and Hide are called only when the state has to change, not on every update.
        const bool visible = ShouldBeVisible();
        if (visible && !m_Window->IsVisible())
            m_Window->Show();
        else if (!visible && m_Window->IsVisible())
            m_Window->Hide();
    }
    return !m_Closed;
}

bool COrvDialog::OwnsElement(const CGuiObject* element) const
{
    // Null is turned away first, since it would otherwise equal the background of a window that
    // has none.
    if (element == nullptr || m_Window == nullptr)
        return false;
    return element == m_Window || element == m_Window->GetBackground() || m_Window->IsSame(element);
}

void COrvDialog::SetPosition(int x, int y)
{
    // Values outside the 16-bit range wrap: an x of 40000 becomes -25536.
    if (m_Window != nullptr)
        m_Window->SetPosition({static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
}

void COrvDialog::BringToFront()
{
    if (m_Window != nullptr)
        m_Window->BringToFront();
}

SGuiPoint COrvDialog::GetPosition() const { return m_Window != nullptr ? m_Window->GetLayoutPosition() : SGuiPoint{}; }

void COrvDialog::Show()
{
    // A dialog that should not be visible ignores the request.
    if (m_Window != nullptr && ShouldBeVisible())
        m_Window->Show();
}

void COrvDialog::Hide()
{
    // This lasts only until the next Update, which shows the window again while ShouldBeVisible is
    // true; a dialog that must stay hidden overrides that method.
    if (m_Window != nullptr)
        m_Window->Hide();
}

void COrvDialog::SetTitle(const std::string& text)
{
    if (m_Window != nullptr)
        m_Window->SetTitle(text);
}

void COrvDialog::SetDescription(const std::string& text)
{
    if (m_Window != nullptr)
        m_Window->SetDescription(text);
}
