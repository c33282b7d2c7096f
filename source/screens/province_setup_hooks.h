#pragma once
// The province window's staged-setup side as the staged setup's manager
// answers it: the mode, the player's confirmation, the deployment points
// left and prices, and the undergrounds it posts.

#include "screens/province_view.h"

class CInGameIdler;

class CStagedSetupProvinceHooks final : public IProvinceSetupHooks
{
public:
    explicit CStagedSetupProvinceHooks(CInGameIdler& shell) : m_Shell(shell) {}

    bool IsActive() const override;
    bool HasLocalPlayerConfirmed() const override;
    std::int64_t GetPoints() const override;
    std::int32_t GetLevelCost(const CBuilding& building) const override;
    bool MayRemove(const CBuilding& building) const override;
    int GetSavedLevel(const CBuilding& building, const CProvince& province) const override;
    void PostSetBuildingLevel(const CBuilding& building, int provinceId, int level) override;
    void PostSetUnderground(const CCountryTag& country, int provinceId, bool build) override;

private:
    CInGameIdler& m_Shell;
};
