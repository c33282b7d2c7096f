#pragma once
// CBrigadeBuilder: the production screen's panel that orders single land
// brigades, optionally as reserves. Every press of a sort button lists the
// highest value first; "accept" needs the country's limits to allow every
// unit of the order.

#include "screens/production/unit_build_panel.h"

class CCheckBox;

class CBrigadeBuilder final : public CUnitBuildPanel
{
public:
    static constexpr const char* WINDOW_TYPE = "brigade_builder_window";
    static constexpr const char* SELECTED_WINDOW = "selected_brigade_window";

    CBrigadeBuilder(CInGameIdler& shell, const std::string& windowType = WINDOW_TYPE);
    ~CBrigadeBuilder() override;

    void OnAccept() override;
    STooltip GetTooltip(const CGuiObject* element) const override;
    // The state of "as_reserves".
    bool IsReserve() const override;
    void OnReservesToggled() { ForgetShownType(); }
    void RefreshBrigadeList() { RefreshList(); }

protected:
    bool IsListed(const CSubUnitDefinition& type) const override;
    CStandardlistboxItem* MakeRow(const CSubUnitDefinition& type) override;
    void BindOwnElements(bool attach) override;
    void ShowSelection(const CCountry& country, const SEffectiveType& effective) override;
    void ClearSelection() override;
    const char* GetStagedRunsKey() const override { return "BRIGADES_TO_BUILD"; }
    const char* GetSelectedWindowName() const override { return SELECTED_WINDOW; }
    bool TestsAcceptAfterTotals() const override { return true; }
    bool AllowsOrder(const CCountry& country) const override;

private:
    void OnReservesBox(CCheckBox*) { OnReservesToggled(); }
    CCheckBoxObserverGlue<CBrigadeBuilder> m_ReservesGlue;
};
