#pragma once
// The request dialog of a trade agreement: one slider a goods sets how much
// of it flows each day and which way, the centre meaning none. Every change
// is written into the dialog's copy of the action at once, so that its
// description, its chance and the agree button show the current deal; the
// route prices the money itself.

#include "screens/diplomacy/diplomatic_request_dialog.h"

#include <array>
#include <cstdint>
#include <vector>

class CButton;
class CTradeAction;

class CTradeDiplomacyDialog : public CDiplomaticRequestDialog
{
public:
    static constexpr const char* WINDOW_TYPE = "TradeDiplomacyDialog";
    static constexpr const char* DEBT_TEXT = "debt_desc";
    static constexpr int GOODS_COUNT = 7;
    static constexpr int MONEY = 2;
    // The slider positions: the centre trades nothing.
    static constexpr std::int32_t CENTRE = 500;
    static constexpr std::int32_t LAST_POSITION = 1000;

    struct SGoodsSlider
    {
        int m_Goods;
        const char* m_Slider;
        const char* m_Value;
        const char* m_Reset;
    };
    // In the order the sliders are read each frame.
    static const std::array<SGoodsSlider, 6> SLIDERS;

    CTradeDiplomacyDialog(CInGameIdler& shell, const CDiplomaticAction& action, CDiplomacyView& view);
    ~CTradeDiplomacyDialog() override;

    // Reads the sliders, rewrites the deal when an amount moved and enables
    // agree while the deal would pass; ends as the standard dialog does.
    bool Update() override;
    void Agree() override;
    void Decline() override;
    bool IsStillValid() const override;
    // Only the agree button explains itself: why the deal cannot go, or
    // what it does.
    bool OwnsElement(const CGuiObject* element) const override;
    STooltip GetTooltip(const CGuiObject* element) const override;

    // The daily amount of a slider position, in thousandths: negative the
    // actor ships, positive the recipient does. Positions outside 0 to
    // 1,000 count as the nearer end.
    static std::int32_t AmountOf(std::int32_t position, std::int32_t maxDailyRaw);
    const CTradeAction& GetTrade() const;
    std::int32_t GetShownAmount(int goods) const { return m_LastAmounts[static_cast<std::size_t>(goods)]; }

private:
    CTradeAction& GetMutableTrade();
    // Whether the goods' amount moved; then its text shows the new one.
    bool UpdateAmount(const SGoodsSlider& slider, std::int32_t position);
    void WriteDeal();
    void RefreshDescription();
    bool IsDealPossible() const;
    void OnReset(CButton* button);
    void Detach();

    std::array<std::int32_t, GOODS_COUNT> m_LastAmounts;
    CButtonObserverGlue<CTradeDiplomacyDialog> m_ResetGlue;
    std::vector<CButton*> m_ResetButtons;
};
