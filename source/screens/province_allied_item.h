#pragma once
// An allied co-operation row of the province window: an ally's flag and
// name and a check box that makes the province an objective the player and
// the ally pursue together. Checking or unchecking it posts the change; the
// row shows the change once the command has run and the window fills the
// row again.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "persistence/country_tag.h"

class C3dObjectGroup;
class CCheckBox;
class CInGameIdler;
class CProvince;

class CAlliedItem : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "allied_coop_item";
    static constexpr const char* FLAG = "flag";
    static constexpr const char* NAME = "country_name";
    static constexpr const char* CHECK_BOX = "objective";

    CAlliedItem(CInGameIdler& shell, C3dObjectGroup* parent);
    ~CAlliedItem() override;
    CAlliedItem(const CAlliedItem&) = delete;
    CAlliedItem& operator=(const CAlliedItem&) = delete;
    void DestroyWindow() override;

    // The ally and whether the province is already their common objective.
    // An unmarked row stays checked while its box holds a check made while
    // it was locked.
    void Set(const CProvince& province, bool marked, const CCountryTag& ally);
    void OnChecked();
    void OnUnchecked();

    const CCountryTag& GetAlly() const { return m_Ally; }
    CCheckBox* GetCheckBox() const { return m_CheckBox; }

private:
    void Post(bool active);
    void DetachCheckBox();

    CInGameIdler& m_Shell;
    CCountryTag m_Ally;
    int m_ProvinceId = 0;
    CCheckBox* m_CheckBox = nullptr;
    CCheckBoxObserverGlue<CAlliedItem> m_Glue;
};
