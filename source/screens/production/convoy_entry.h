#pragma once
// CConvoyEntry: a row of the production screen's convoy list, for a convoy
// of the player's country or a partner's lend-lease convoy to it: the route
// coloured by the convoy's state, its transports against those it needs (or
// a partner convoy's efficiency), the lend-lease label with the other
// country's flag, and the goods it carries. "select" opens the convoy
// details on it; a partner's convoy cannot be selected.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "persistence/ref.h"

#include <string>

class CConvoy;
class CConvoyDetails;
class CInGameIdler;
struct STooltip;

class CConvoyEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "convoy_entry";

    CConvoyEntry(CInGameIdler& shell, CConvoyDetails& details, CConvoy& convoy);
    ~CConvoyEntry() override;
    CConvoyEntry(const CConvoyEntry&) = delete;
    CConvoyEntry& operator=(const CConvoyEntry&) = delete;

    void Refresh() override;
    void OnSelect();
    STooltip GetTooltip() const;

    // The colour code of the convoy's state: red without a working route or
    // transports, yellow below full efficiency, green at it.
    static std::string GetStateColour(const CConvoy& convoy);
    // Efficiency (thousandths) x 100 as a per cent text with the decimals.
    static std::string FormatEfficiency(const CConvoy& convoy, int decimals);

private:
    void SetText(const char* name, const std::string& text) const;
    void ShowCargo(const CConvoy& convoy) const;
    void ShowLendLeaseLabel(const CConvoy* convoy) const;
    bool IsPartnerConvoy(const CConvoy& convoy) const;
    std::string GetLendLeaseTooltip(const CConvoy& convoy, std::string& description) const;
    static std::string GetCargoTooltip(const CConvoy& convoy);

    CInGameIdler& m_Shell;
    CConvoyDetails& m_Details;
    mutable CRef<CConvoy> m_Convoy;
    CButtonObserverGlue<CConvoyEntry> m_SelectGlue;
};
