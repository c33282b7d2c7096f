#pragma once
// CAirBuilder: the production screen's panel that orders air wings. A sort
// button pressed again reverses its order; "accept" reads the totals of the
// frame before, and the orders' limits are left to the commands.

#include "screens/production/unit_build_panel.h"

class CAirBuilder final : public CUnitBuildPanel
{
public:
    static constexpr const char* WINDOW_TYPE = "air_builder_window";
    static constexpr const char* SELECTED_WINDOW = "selected_air_window";
    static constexpr const char* DESCRIPTION_ROW = "air_desc_entry";

    CAirBuilder(CInGameIdler& shell, const std::string& windowType = WINDOW_TYPE);

    void OnAccept() override;
    STooltip GetTooltip(const CGuiObject* element) const override;
    void RefreshAirList() { RefreshList(); }

protected:
    bool IsListed(const CSubUnitDefinition& type) const override;
    CStandardlistboxItem* MakeRow(const CSubUnitDefinition& type) override;
    void ShowSelection(const CCountry& country, const SEffectiveType& effective) override;
    void ClearSelection() override;
    const char* GetStagedRunsKey() const override { return "AIRS_TO_BUILD"; }
    const char* GetSelectedWindowName() const override { return SELECTED_WINDOW; }
};
