#pragma once
// The go-to box: the player types a province's number or the beginning of
// its name, case and accents folded, and the box lists the provinces that
// match; Enter, the "goto" button or a listed province moves the map camera
// there. The shell builds one hidden box with the game screen.

#include "application/updateable.h"
#include "gui/listbox_item.h"
#include "gui/observers.h"

#include <string>
#include <vector>

class C3dObjectGroup;
class CButton;
class CEditBox;
class CGui;
class CInGameIdler;
class CListBox;
class CWindow;

// Lower case in the game's code page, then every accented letter plain.
std::string FoldProvinceText(const std::string& text);

// One listed province: its name on the row's "game" button, whose clicks
// go to the box.
class CGotoProvinceItem : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "save_game_entry";
    static constexpr const char* BUTTON = "game";

    CGotoProvinceItem(CGui* gui, C3dObjectGroup* parent, int provinceId, const std::string& name,
                      CButtonObserver& clicks);
    ~CGotoProvinceItem() override;
    CGotoProvinceItem(const CGotoProvinceItem&) = delete;
    CGotoProvinceItem& operator=(const CGotoProvinceItem&) = delete;
    void DestroyWindow() override;

    int GetProvinceId() const { return m_ProvinceId; }
    const std::string& GetName() const { return m_Name; }
    CButton* GetButton() const { return m_Button; }

private:
    void LetGoOfButton();

    int m_ProvinceId;
    std::string m_Name;
    CButtonObserver& m_Clicks;
    CButton* m_Button = nullptr;
};

class CGotoBox : public CUpdateable
{
public:
    static constexpr const char* WINDOW_TYPE = "goto_box";
    static constexpr int NO_PROVINCE = -1;

    explicit CGotoBox(CInGameIdler& shell);
    ~CGotoBox() override;
    CGotoBox(const CGotoBox&) = delete;
    CGotoBox& operator=(const CGotoBox&) = delete;

    // A row clicked in the last frame is taken here, once its click is over.
    bool Update() override;

    // In front and shown, the edit box with the keyboard.
    void Open();
    // Hidden; the typed text and the list stay.
    void Cancel();
    void Go() { JumpToProvince(); }
    bool IsVisible() const;

    // The rows for the typed text: its number, then the provinces whose
    // names begin with it; "goto" is enabled for a number or a whole name.
    void RefreshList();
    // The picked province, else the typed number when it is a province,
    // else the first province whose name begins with the text; then the box
    // empties and hides.
    void JumpToProvince();
    // The clicked row's province is taken at the next update.
    void OnProvincePicked(CButton* button);

    CWindow* GetWindow() const { return m_Window; }
    CListBox* GetList() const;
    CEditBox* GetEdit() const;
    CButton* GetGoButton() const;
    // The listed province ids, in list order.
    std::vector<int> GetListedProvinces() const;

private:
    void AddRow(int provinceId, const std::string& name);
    void ClearList();
    void TakePick(int provinceId, const std::string& name);
    void AttachGlue(bool attach);
    static int ProvinceCount();
    static int TypedProvince(const std::string& folded);

    CInGameIdler& m_Shell;
    CButtonObserverGlue<CGotoBox> m_GoGlue;
    CButtonObserverGlue<CGotoBox> m_CancelGlue;
    CTextBufferObserverGlue<CGotoBox> m_EditGlue;
    CButtonObserverGlue<CGotoBox> m_RowGlue;
    CWindow* m_Window = nullptr;
    int m_PickedProvince = NO_PROVINCE;
    // A row's click waiting for the next update: deleting the rows while
    // the row's button tells its observers would pull the button away.
    int m_PendingPick = NO_PROVINCE;
    std::string m_PendingName;
};
