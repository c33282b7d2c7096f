#pragma once
// The request dialog of a production licence: the recipient's designs worth
// licensing, one to tick, the parallel and serial runs, and the price per
// unit as a share of the actor's money. The dialog's copy of the action
// follows every choice; agree posts it.
//
// CTechMember is one design of the list: its box picks it, and is disabled
// while the runs would cost more manpower than the buyer has.

#include "gui/listbox_item.h"
#include "persistence/country_tag.h"
#include "screens/diplomacy/diplomatic_request_dialog.h"

#include <cstdint>
#include <vector>

class CButton;
class CCheckBox;
class CLicenceTechnologyAction;
class CLicenceTechnologyDialog;
class CListBox;
class CSubUnitDefinition;

class CTechMember : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "prod_share_entry";
    static constexpr const char* CHECK_BOX = "select_frame";

    CTechMember(CInGameIdler& shell, CLicenceTechnologyDialog& dialog, const CSubUnitDefinition& design,
                const CCountryTag& buyer, const CCountryTag& seller);
    ~CTechMember() override;
    CTechMember(const CTechMember&) = delete;
    CTechMember& operator=(const CTechMember&) = delete;
    void DestroyWindow() override;

    // The box ticked by the player: the dialog's design.
    void Select() override;
    // The box unticked: the dialog holds no design.
    void OnUntick();
    // Unticked by the dialog, unless the box is disabled.
    void Untick();
    // The box disabled while that many units cost more manpower than the
    // buyer has, enabled while less.
    void RefreshFor(std::int64_t units);
    // The design's name, or its manpower cost when it cannot be afforded;
    // then its statistics as the seller builds it.
    STooltip GetTooltip() const;

    const CSubUnitDefinition& GetDesign() const { return m_Design; }
    CCheckBox* GetCheckBox() const { return m_CheckBox; }
    bool IsBoxEnabled() const { return m_BoxEnabled; }

private:
    void Detach();
    void SetBoxEnabled(bool enabled);

    CLicenceTechnologyDialog& m_Dialog;
    const CSubUnitDefinition& m_Design;
    CCountryTag m_Buyer;
    CCountryTag m_Seller;
    CCheckBox* m_CheckBox = nullptr;
    CCheckBoxObserverGlue<CTechMember> m_Glue;
    bool m_BoxEnabled = true;
};

class CLicenceTechnologyDialog : public CDiplomaticRequestDialog
{
public:
    static constexpr const char* WINDOW_TYPE = "LicenceDialog";
    static constexpr const char* LIST = "tech_list";
    static constexpr const char* MONEY_SLIDER = "money_slider";
    static constexpr std::int32_t MIN_RUNS = 1;
    static constexpr std::int32_t MAX_RUNS = 99;

    CLicenceTechnologyDialog(CInGameIdler& shell, const CDiplomaticAction& action, CDiplomacyView& view);
    ~CLicenceTechnologyDialog() override;

    // Rows, price, texts and the copy follow the game and the choices;
    // agree is enabled while the copy would pass.
    bool Update() override;
    void Agree() override;
    void Decline() override;
    bool IsStillValid() const override;
    STooltip GetTooltip(const CGuiObject* element) const override;

    void SelectDesign(CTechMember& row);
    void ClearDesign();

    // The price per unit the slider position offers out of the money, in
    // thousandths, between 0 and the largest price a licence may carry.
    static std::int32_t PriceOf(std::int32_t position, std::int64_t moneyRaw);
    // Whether a country may build the design: it is real, buildable by it,
    // not a capital ship, the seller can still build one, and the buyer
    // builds no stronger version of it.
    static bool IsOffered(const CSubUnitDefinition& design, const CCountry& buyer, const CCountry& seller);
    // The manpower that many units of the design cost the country.
    static std::int64_t ManpowerCostRaw(const CCountry& country, const CSubUnitDefinition& design,
                                        std::int64_t units);

    const CLicenceTechnologyAction& GetLicence() const;
    const CSubUnitDefinition* GetDesign() const { return m_Design; }
    std::int32_t GetParallel() const { return m_Parallel; }
    std::int32_t GetSerial() const { return m_Serial; }
    std::int32_t GetPrice() const { return m_Price; }
    CListBox* GetList() const;

private:
    CLicenceTechnologyAction& GetMutableLicence();
    std::int32_t ReadPrice() const;
    void FillList();
    void Refresh();
    bool CanAgree() const;
    void OnRunButton(CButton* button);
    void EnableButton(const char* name, bool enabled) const;
    void Detach();

    std::int32_t m_Parallel = MIN_RUNS;
    std::int32_t m_Serial = MIN_RUNS;
    std::int32_t m_Price = 0;
    const CSubUnitDefinition* m_Design = nullptr;
    CButtonObserverGlue<CLicenceTechnologyDialog> m_RunGlue;
    std::vector<CButton*> m_RunButtons;
};
