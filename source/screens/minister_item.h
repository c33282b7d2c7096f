#pragma once
// A row of a list of the government's positions: the position's title and
// the minister who holds it in the player's country (or the row's own
// candidate), with his personality in that position, its effects, his
// ideology's colour and his portrait. A position nobody holds shows "???".
// The election popup lists the cabinet in these rows; the politics screen
// builds its cabinet and its minister chooser from the same class.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "gui/tooltip.h"

#include <string>

class C3dObjectGroup;
class CButton;
class CGuiObject;
class CGovernmentPosition;
class CGui;
class CMinister;
class COrvIdler;
class CPoliticsView;

class CMinisterItem : public CStandardlistboxItem
{
public:
    static constexpr const char* TITLE = "title";
    static constexpr const char* NAME = "name";
    static constexpr const char* PERSONALITY = "personality";
    static constexpr const char* ABILITY = "ability";
    static constexpr const char* LEGEND_COLOUR = "legend_color";
    static constexpr const char* PHOTO = "photo";
    // What a row without a minister shows.
    static constexpr const char* UNKNOWN = "???";
    static constexpr const char* PORTRAIT_FOLDER = "gfx/pictures/portraits/";
    static constexpr const char* PORTRAIT_FRAME = "GFX_empty_position";
    static constexpr const char* REPLACE = "replace_minister";

    // The row window of the type; "title" shows the position's name. A view
    // of null is a row of another screen than the politics screen; a
    // minister of null shows the position's holder (a cabinet row).
    CMinisterItem(CGui* gui, C3dObjectGroup* parent, const std::string& typeName, COrvIdler* idler,
                  CPoliticsView* view, const CGovernmentPosition& position, const CMinister* minister,
                  bool cabinetRow);
    ~CMinisterItem() override;
    CMinisterItem(const CMinisterItem&) = delete;
    CMinisterItem& operator=(const CMinisterItem&) = delete;

    // The row shows the minister anew, once he differs from the one it
    // showed; a cabinet row's button follows whether another eligible
    // minister exists at every refresh.
    void Refresh() override;
    void DestroyWindow() override;
    // The ideology over the colour, or why the post cannot be changed over
    // the disabled button; nothing else.
    STooltip GetTooltip(const CGuiObject* element) const;

    const CGovernmentPosition& GetGovernmentPosition() const { return m_Position; }
    CPoliticsView* GetView() const { return m_View; }
    // The minister the last refresh showed; null before the first.
    const CMinister* GetShownMinister() const { return m_ShownMinister; }

private:
    void SetUpReplaceButton();
    void UpdateReplaceButton() const;
    // The cabinet row's press opens the post's chooser, the candidate's
    // appoints him; without the politics screen neither does anything.
    void OnReplacePressed();
    void Detach();
    const CMinister& FindMinisterToShow() const;
    void ShowMinister(const CMinister& minister);
    void ShowNobody();
    void ShowPortrait(const CMinister& minister);
    void SetText(const char* name, const std::string& text);

    CGui* m_Gui;
    COrvIdler* m_Idler;
    const CGovernmentPosition& m_Position;
    CPoliticsView* m_View;
    const CMinister* m_Minister;
    const CMinister* m_ShownMinister = nullptr;
    bool m_CabinetRow;
    CButton* m_Replace = nullptr;
    CButtonObserverGlue<CMinisterItem> m_Glue;
};
