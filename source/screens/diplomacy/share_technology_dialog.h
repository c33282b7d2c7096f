#pragma once
// The dialog in which the player shares research with another country: the
// fields of theory in which the actor may lend the recipient its knowledge,
// one to pick, and what sharing costs. Agree posts the share-research action
// with the chosen field; the dialog reads the abilities once, when it opens.
//
// CCategoryItem is one field of the dialog's list: its check box picks it,
// and the dialog keeps at most one picked.

#include "gui/listbox_item.h"
#include "screens/diplomacy/diplomatic_request_dialog.h"

#include <memory>
#include <string>

class CCheckBox;
class CDiplomacyView;
class CDiplomaticAction;
class CInGameIdler;
class CListBox;
class CShareTechnologyAction;
class CShareTechnologyDialog;
class CTechnologyCategory;

class CCategoryItem : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "share_tech_category_entry";
    static constexpr const char* CHECK_BOX = "select_frame";

    // ours and theirs: the abilities in thousandths.
    CCategoryItem(CInGameIdler& shell, CShareTechnologyDialog& dialog, const CTechnologyCategory& category, int ours,
                  int theirs);
    ~CCategoryItem() override;
    CCategoryItem(const CCategoryItem&) = delete;
    CCategoryItem& operator=(const CCategoryItem&) = delete;
    void DestroyWindow() override;

    // Toggles: picks the row, or gives up the row the dialog has picked.
    void Select() override;
    // Unpicked, its box shown unchecked.
    void Deselect() override;
    bool IsSelected() const override { return m_Selected; }

    const CTechnologyCategory& GetCategory() const { return m_Category; }
    CCheckBox* GetCheckBox() const { return m_CheckBox; }

private:
    void Detach();

    CShareTechnologyDialog& m_Dialog;
    const CTechnologyCategory& m_Category;
    CCheckBox* m_CheckBox = nullptr;
    CCheckBoxObserverGlue<CCategoryItem> m_Glue;
    bool m_Selected = false;
};

class CShareTechnologyDialog : public CDiplomaticRequestDialog
{
public:
    static constexpr const char* WINDOW_TYPE = "ShareTechnologyDialog";
    static constexpr const char* LIST = "tech_list";

    // The action: the share form of the share-research action; any other
    // leaves the list empty.
    CShareTechnologyDialog(const CDiplomaticAction& action, CInGameIdler& shell, CDiplomacyView& view);
    ~CShareTechnologyDialog() override;

    // Posts the share of the picked field when it is still possible; closes.
    void Agree() override;
    // Rebuilds the action list while the recipient is still selected; closes.
    void Decline() override;
    // While the diplomacy screen is open and this is its newest request dialog.
    bool IsStillValid() const override;

    // A row's choice: the earlier pick unchecked, the row picked.
    void OnRowSelected(CCategoryItem& row);
    // The row unpicked when it was the dialog's pick.
    void OnRowDeselected(CCategoryItem& row);

    const CCategoryItem* GetSelectedRow() const { return m_SelectedRow; }
    CListBox* GetList() const;
    const CShareTechnologyAction* GetAction() const { return m_Action.get(); }

private:
    void FillCategories();
    void RefreshDescription();

    CCategoryItem* m_SelectedRow = nullptr;
    std::unique_ptr<CShareTechnologyAction> m_Action;
};

// An ability as a row shows it: the colour code, then the whole units, truncated.
std::string AbilityText(const char* colour, int abilityRaw);
