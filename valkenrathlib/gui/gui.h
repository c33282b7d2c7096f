#pragma once
// The GUI manager: the one object through which the game makes and drives its
// interface. It reads the interface definition files into its table of
// element types, makes widgets from the types by name, owns every widget it
// made (an owner kills a widget; the next dispatch deletes it) and once per
// frame routes the frame's keyboard and mouse events to the widgets, runs
// their updates and moves the keyboard focus.

#include "gui/gui_type.h"
#include "gui/gui_type_table.h"
#include "persistence/persistent.h"
#include "platform/idler.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class C3dButton;
class CCheckBox;
class CEditBox;
class CGraphicalObject;
class CGuiObject;
class CGuiTextBox;
class CIcon;
class CInstantTextBox;
class CKeyboard;
class CLabelledButton;
class CListBox;
class CMouse;
struct SMousePoint;
class CMouseListener;
class COverlappingElementsBox;
class CRadioButtonGroup;
class CScrollbar;
class CScrollbarGroup;
class CScrollingArea;
class CSpriteButton;
class CTextBuffer;
class CTooltipButton;
class CWindow;
class C3dObjectGroup;

class CGui : public CPersistent, public CGuiTypeFactory
{
public:
    // The new manager becomes the current one.
    explicit CGui(CGraphics* graphics);
    // Kills and then destroys every widget, last first.
    ~CGui() override;
    // The manager made last, until it is destroyed; null before and after.
    static CGui* GetCurrent();

    // The frame's dispatch: deletes the widgets killed since the last one,
    // offers each keyboard event to the focused widget and then to the
    // visible widgets front-most first, each mouse event to the widgets under
    // the mouse, runs Update on every visible widget and hands the focus to
    // the last widget that asked for it. Consumed events leave the list; the
    // rest stay in order for the caller.
    virtual void DispatchInput(CMouse* mouse, CKeyboard* keyboard, std::vector<SInputEvent>& events);
    // One keyboard event of the key (or character) and message, dispatched alone.
    virtual void DispatchKey(CMouse* mouse, CKeyboard* keyboard, int key, int message);

    // Widgets by type name. Each looks the type up without regard to case,
    // builds the widget at screen size and enters it into the live list; a
    // name without a type of the kind is logged once and gives null.
    CLabelledButton* CreateTypeButton(std::string_view typeName);
    CSpriteButton* CreateButton(std::string_view typeName);
    CCheckBox* CreateCheckBox(std::string_view typeName);
    CRadioButtonGroup* CreateRadioButtonGroup(std::string_view typeName);
    CScrollbarGroup* CreateScrollbarGroup(std::string_view typeName);
    CScrollbar* CreateScrollbar(std::string_view typeName, int ownerValue);
    // With a window, the button is the window's: its sprite stands in the
    // window's draw list, its tooltip box is its own and hangs in the window,
    // and the window lists the button under the type name.
    CTooltipButton* CreateButtonVariant(std::string_view typeName, CWindow* window = nullptr);
    CWindow* CreateWindow(std::string_view typeName);
    CWindow* CreateWindowIn(std::string_view typeName, C3dObjectGroup* parent);
    CScrollingArea* CreateScrollingArea(std::string_view windowTypeName);
    CEditBox* CreateEditBox(std::string_view typeName);
    // A missing type gives a box of "defaultTextBox" that says so.
    CGuiTextBox* CreateTextBox(std::string_view typeName);
    // As CreateTextBox, but a missing type gives null and no stand-in box.
    CGuiTextBox* CreateTextBoxOfType(std::string_view typeName);
    CInstantTextBox* CreateInstantTextBox(std::string_view typeName);
    COverlappingElementsBox* CreateOverlappingElementsBox(std::string_view typeName);
    // The mesh goes into the scene, or without one into the root group.
    C3dButton* Create3dButton(std::string_view typeName, C3dObjectGroup* scene = nullptr);
    CIcon* CreateIcon(std::string_view typeName, int ownerValue);
    CListBox* CreateListBox(std::string_view typeName);
    // A new text buffer in the "fps" font that shares the manager's
    // clipboard text; the caller owns it.
    CTextBuffer* CreateTextBuffer();

    // The manager owns the widget from now on.
    virtual void AddElement(CGuiObject* element);
    // The greatest value among the live widgets, at least -1.
    float GetMaxValue() const;
    std::string GetClipboardText() const { return m_ClipboardText; }
    // The click sound of buttons whose type and sprite name none; empty: none.
    const std::string& GetDefaultClickSound() const { return m_DefaultClickSound; }
    void SetDefaultClickSound(const std::string& name) { m_DefaultClickSound = name; }
    void SetClipboardText(const std::string& text) { m_ClipboardText = text; }
    // The clipboard text that the text buffers made here share.
    std::string* GetClipboard() { return &m_ClipboardText; }
    // Destroys every widget at once and ends the current dispatch: the rest
    // of it offers and updates nothing. The types stay.
    virtual void Clear();
    // Calls Kill on every widget; the next dispatch runs no updates.
    void KillAll();
    // The old focus loses it, the new one gains it (also when it is the same).
    // Every element forgets the mouse over it, as a change of screen needs.
    void ResetInputState();
    virtual void SetFocus(CGuiObject* element);
    CGuiObject* GetFocus() const { return m_Focus; }
    // Whether the keyboard belongs to a widget: a visible one holds the
    // focus. A hidden focus is passed over by the dispatch, so it owns no
    // keys (the map's arrow keys, for one, are then the camera's).
    bool HasVisibleFocus() const;
    // A widget is being hidden: when it holds the focus, or holds the widget
    // that does (a window and its children), the focus is given up.
    void ReleaseFocusOnHide(const CGuiObject* hidden);
    // What no widget consumed: Tab moves the focus; a mouse event while a
    // button is down drops it.
    virtual void HandleUnclaimedEvent(SInputEvent& event);
    // Makes the first widget of that type name (or a child of one) modal and
    // turns modal mode on; nothing changes when there is none.
    virtual void MakeModal(const std::string& typeName);
    bool IsModalMode() const { return m_Modal; }

    bool AreShortcutKeysOn() const { return m_ShortcutKeys; }
    void SetShortcutKeys(bool on) { m_ShortcutKeys = on; }
    bool IsFromFocus() const { return m_FromFocus; }
    void SetFromFocus(bool fromFocus) { m_FromFocus = fromFocus; }
    CGuiObject* GetObjectUnderMouse() const { return m_UnderMouse; }
    void SetObjectUnderMouse(CGuiObject* element) { m_UnderMouse = element; }
    // A widget the mouse pass reached at that place from the end of its hits.
    // The pass reports the top-most hit first, each later one at a lower
    // place, so the first widget a pass offers is the one the pointer rests
    // on and stays the object under the mouse; a place not below the last
    // one offered begins a new pass.
    void OfferObjectUnderMouse(CGuiObject* element, int place);
    CKeyboard* GetKeyboard() const { return m_Keyboard; }
    const std::vector<CGuiObject*>& GetElements() const { return m_Elements; }
    // A widget being destroyed: no reference to it stays behind.
    void Forget(const CGuiObject* element);
    CGui(const CGui&) = delete;
    CGui& operator=(const CGui&) = delete;

    // The manager is only read: both write operations do nothing.
    void Write(CWriter& writer) const override;
    void WriteMembers(CWriter& writer) const override;
    // guitypes opens a block of element definitions; every other top-level
    // key is passed over, its whole value skipped, without a report.
    bool ReadMember(CReader& reader, int token) override;
    // Reads the current member's block of element definitions into the table,
    // each made by the factory for its kind keyword. Of two types of one name
    // the later one in the file is found.
    static void ReadTypeBlock(CReader& reader, CGuiTypeTable& table, CGuiTypeFactory& factory);
    // A new, empty type for each kind keyword that guitypes accepts, with the
    // reader's path as its source file.
    CGuiType* CreateType(CReader& reader, int token) override;
    // Resolves every type of the table in ascending order of the lowered
    // names; runs after the last file of a load and after every reload.
    void ResolveTypes();

    // The type of that name (without regard to case), or null.
    CGuiType* FindType(std::string_view name) const { return m_Types.Find(name); }
    const CGuiTypeTable& GetTypes() const { return m_Types; }
    CGraphics* GetGraphics() const { return m_Graphics; }

    // The screen size that full-screen window types take when resolved.
    void SetScreenSize(int width, int height);
    // The screen has a new size: it is set, and every widget placed against
    // the screen is placed again by its orientation.
    void ChangeScreenSize(int width, int height);
    int GetScreenWidth() const { return m_ScreenWidth; }
    int GetScreenHeight() const { return m_ScreenHeight; }

    // The size of the area that widgets made here are placed in.
    int GetPlacementWidth() const;
    int GetPlacementHeight() const;
    // The parent of windows made without one.
    C3dObjectGroup* GetRootGroup() const { return m_RootGroup.get(); }

protected:
    // The type of the kind by name, or null after one log line per name.
    template <class T>
    T* FindTypeOfKind(std::string_view name, const char* kind);

private:
    void DeleteKilled();
    void HitTest(CMouse* mouse);
    void HitTestAt(const SMousePoint& point);
    void FillKeyboardTargets();
    void OfferKey(SInputEvent& copy, CMouse* mouse, std::size_t index);
    void OfferMouse(SInputEvent& copy, CMouse* mouse, std::size_t index);
    void UpdateElements(CMouse* mouse);
    void MoveFocusTo(CGuiObject* candidate);
    bool MoveFocusToNextTabStop();
    void DestroyDoomed();

    CGraphics* m_Graphics;
    CGuiTypeTable m_Types;
    int m_ScreenWidth = 0;
    int m_ScreenHeight = 0;

    bool m_ShortcutKeys = true;
    bool m_FromFocus = false;
    bool m_Modal = false;
    bool m_Abort = false;
    bool m_SkipUpdate = true;
    bool m_Dispatching = false;
    bool m_TargetsFilled = false;
    std::vector<CGuiObject*> m_Elements;
    std::vector<CGuiObject*> m_KeyboardTargets;
    std::vector<CMouseListener*> m_ListenerScratch;
    // Events consumed in this dispatch, by index.
    std::vector<char> m_Removed;
    // Widgets that Clear took out during a dispatch: destroyed when it ends,
    // since one of them may be the widget whose input is running.
    std::vector<CGuiObject*> m_Doomed;
    std::string m_ClipboardText;
    std::string m_DefaultClickSound;
    std::unique_ptr<C3dObjectGroup> m_RootGroup;
    CGuiObject* m_UnderMouse = nullptr;
    int m_LastOfferedPlace = -1;
    CGuiObject* m_Focus = nullptr;
    CKeyboard* m_Keyboard = nullptr;
    std::vector<SInputEvent> m_OwnEvents;
    mutable std::unordered_set<std::string> m_ReportedNames;
};
