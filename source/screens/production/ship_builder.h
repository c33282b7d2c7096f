#pragma once
// CShipBuilder: the production screen's panel that orders ships. The
// selected type is shown as a preview ship whose technologies the player
// may set to older models; the chosen levels travel with the order, and a
// carrier may take its carrier air groups with it. A sort button pressed
// again reverses its order; "accept" reads the totals of the frame before.

#include "screens/production/unit_build_panel.h"

#include <memory>
#include <vector>

class CCheckBox;
class CShip;
class CTechnology;

class CShipBuilder final : public CUnitBuildPanel
{
public:
    static constexpr const char* WINDOW_TYPE = "ship_builder_window";
    static constexpr const char* SELECTED_WINDOW = "selected_ship_window";
    static constexpr const char* MODEL_WINDOW = "shipbuild_model_selection";

    CShipBuilder(CInGameIdler& shell, const std::string& windowType = WINDOW_TYPE);
    ~CShipBuilder() override;

    // Also closes the model selection, as construction leaves it.
    bool Reload() override;
    void Show() override;
    void Update() override;
    void OnAccept() override;
    void RefreshShipList() { RefreshList(); }

    void OpenModelSelection(const CTechnology& technology, int level, int row);
    void ChangeModel(int row, int level);
    void CloseModelSelection();
    bool IsModelSelectionOpen() const { return m_ModelSelectionOpen; }
    const std::vector<int>& GetChosenLevels() const { return m_ChosenLevels; }
    const CShip* GetPreviewShip() const { return m_Preview.get(); }
    CWindow* GetModelWindow() const;
    bool AddsCarrierAirGroups() const;
    // The first type marked is_cag; null without one.
    static const CSubUnitDefinition* FindCarrierAirGroupType();
    // carrier_size's whole part.
    static int CountCarrierAirGroups(const CSubUnitDefinition& type);

protected:
    bool IsListed(const CSubUnitDefinition& type) const override;
    CStandardlistboxItem* MakeRow(const CSubUnitDefinition& type) override;
    void BindOwnElements(bool attach) override;
    void ShowSelection(const CCountry& country, const SEffectiveType& effective) override;
    void ClearSelection() override;
    const char* GetStagedRunsKey() const override { return "NAVIES_TO_BUILD"; }
    const char* GetSelectedWindowName() const override { return SELECTED_WINDOW; }

private:
    SEffectiveType BuildPreview(const CCountry& country, bool& due);
    void AddCarrierAirGroupCosts(const CCountry& country, bool staged);
    void ShowModels(const CCountry& country);
    void ShowModelWindow(bool shown) const;

    CButtonObserverGlue<CShipBuilder> m_BackGlue;
    CCheckBoxObserverGlue<CShipBuilder> m_CarrierGlue;
    std::unique_ptr<CShip> m_Preview;
    std::vector<int> m_ChosenLevels;
    int m_ModelRow = -1;
    bool m_ModelSelectionOpen = false;
};
