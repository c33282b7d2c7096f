#pragma once
// CTradeItem: a row of the production screen's trade list, one per trade
// agreement of the player's country: the partner's flag and name, the goods
// the partner sends ("sales_box") and those the player sends
// ("purchase_box"), the mark of a suspended agreement and "cancel", which
// asks in a CTradeCancelConfirm before the agreement is ended by a
// diplomatic action. The row keeps its own copy of the agreement, so an
// agreement ended meanwhile is never read.

#include "application/orv_dialog.h"
#include "diplomacy/trade_route.h"
#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "persistence/country_tag.h"

#include <vector>

class CIcon;
class CInGameIdler;
class COverlappingElementsBox;
struct STooltip;

class CTradeItem : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "production_trade_item";
    static constexpr const char* GOODS_ROW_TYPE = "production_trade_goods";
    static constexpr const char* ICON_SUFFIX = "_trade_icon";
    // The suspension mark stands this far right of its box.
    static constexpr int INACTIVE_OFFSET = 32;

    CTradeItem(CInGameIdler& shell, const CTradeRoute& agreement);
    ~CTradeItem() override;
    CTradeItem(const CTradeItem&) = delete;
    CTradeItem& operator=(const CTradeItem&) = delete;

    void Refresh() override;
    // Takes the live agreement's suspension into the row's copy; the view
    // calls it only for the agreement the row was made for.
    void Follow(const CTradeRoute& live) { m_Agreement.CopyFrom(live); }
    void Show() override;
    void DestroyWindow() override;
    STooltip GetTooltip(const CGuiObject* element) const;
    void OnCancel();

    const CTradeRoute& GetAgreement() const { return m_Agreement; }
    const CCountryTag& GetPartner() const { return m_Partner; }
    // The goods of an icon name: "<goods>_trade_icon"; -1 for any other.
    static int GoodsOfIcon(const std::string& name);

private:
    void AddGoods(int goods, bool fromSide);
    COverlappingElementsBox* FindBox(const char* name) const;
    void EmptyBoxes();
    bool IsPlayerTo() const;

    CInGameIdler& m_Shell;
    CTradeRoute m_Agreement;
    CButtonObserverGlue<CTradeItem> m_CancelGlue;
    std::vector<const CIcon*> m_FromIcons;
    std::vector<const CIcon*> m_ToIcons;
    CCountryTag m_Partner;
};

// "Do you want to end this trade?": agreeing posts the cancelling trade
// action of the player's country with the partner for the copy it holds.
class CTradeCancelConfirm : public COrvDialog
{
public:
    static constexpr const char* DIALOG_TYPE = "DefaultConfirm";

    CTradeCancelConfirm(CInGameIdler& shell, const CTradeRoute& agreement);

    void Agree() override;

private:
    CInGameIdler& m_Shell;
    CTradeRoute m_Agreement;
};

// The other country of the agreement, seen from the player's.
const CCountryTag& GetTradePartner(const CTradeRoute& agreement, const CCountryTag& player);
