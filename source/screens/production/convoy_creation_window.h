#pragma once
// CConvoyCreationWindow: the player picks two ports of his country in turn,
// the origin and then the destination, and a new convoy between them is
// ordered. A supply convoy runs from a home port to one overseas (or to a
// home port far enough away); a resource convoy runs from an overseas port
// home. Home is the owner area of the country's acting capital. A row's
// pick is only recorded: the settings panel's update acts on it, so the
// list is never rebuilt inside a row's handler. CConvoyProvinceEntry is
// one port row.

#include "gui/listbox_item.h"
#include "gui/observers.h"

class CConvoySettings;
class CCountry;
class CInGameIdler;
class CProvince;

class CConvoyCreationWindow : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "convoy_creation_window";

    CConvoyCreationWindow(CInGameIdler& shell, CConvoySettings& settings);
    ~CConvoyCreationWindow() override;
    CConvoyCreationWindow(const CConvoyCreationWindow&) = delete;
    CConvoyCreationWindow& operator=(const CConvoyCreationWindow&) = delete;

    // Starts over at the origin step of a convoy of the kind.
    void Open(bool supply);
    // Acts on the last pick since the previous call, once.
    void ProcessPick();
    void RebuildList();
    void OnCancel();
    void Pick(CProvince& province);

    bool IsSupply() const { return m_Supply; }
    bool IsOriginStep() const { return m_OriginStep; }
    const CProvince* GetOrigin() const { return m_Origin; }

    // Whether the port may be listed at this step for a convoy of the kind.
    static bool IsEligible(const CCountry& country, const CProvince& province, bool supply, bool originStep,
                           const CProvince* origin);
    // A port of an owner with a naval base above level 0.
    static bool IsNavalBasePort(const CProvince& province);
    static bool IsAtHome(const CCountry& country, const CProvince& province);

private:
    void SetTitle(const char* key) const;

    bool m_Supply = false;
    bool m_OriginStep = true;
    CProvince* m_Origin = nullptr;
    CProvince* m_Picked = nullptr;
    CConvoySettings& m_Settings;
    CInGameIdler& m_Shell;
    bool m_Pending = false;
    CButtonObserverGlue<CConvoyCreationWindow> m_CancelGlue;
};

class CConvoyProvinceEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "convoy_province_entry";

    CConvoyProvinceEntry(CInGameIdler& shell, CConvoyCreationWindow& window, CProvince& province);
    ~CConvoyProvinceEntry() override;
    CConvoyProvinceEntry(const CConvoyProvinceEntry&) = delete;
    CConvoyProvinceEntry& operator=(const CConvoyProvinceEntry&) = delete;

    void OnSelect() { m_Owner.Pick(m_Province); }
    CProvince& GetProvince() const { return m_Province; }

private:
    CProvince& m_Province;
    CConvoyCreationWindow& m_Owner;
    CButtonObserverGlue<CConvoyProvinceEntry> m_SelectGlue;
};
