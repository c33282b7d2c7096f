#pragma once
// CConvoyDetails: the panel beside the production screen that shows one
// convoy of the player's country: its ports, transports against those it
// needs, escorts, the owner's running convoys and free ships, and what it
// carries a day. Plus and minus move transports and escorts (ten with
// Ctrl), the goods boxes choose the cargo, "cancel" dissolves the convoy;
// each is a command to the session. A convoy that has gone closes the
// panel.

#include "gui/observers.h"
#include "screens/production/side_panel.h"
#include "gui/tooltip.h"
#include "persistence/ref.h"

#include <array>
#include <cstdint>
#include <string>

class CButton;
class CCheckBox;
class CConvoy;
class CInGameIdler;
class CWindow;

class CConvoyDetails : public CSidePanel
{
public:
    static constexpr const char* WINDOW_TYPE = "convoy_details";
    static constexpr int CTRL_STEP = 10;

    CConvoyDetails(CInGameIdler& shell, std::string windowType);
    ~CConvoyDetails() override;
    CConvoyDetails(const CConvoyDetails&) = delete;
    CConvoyDetails& operator=(const CConvoyDetails&) = delete;

    void Show();
    void Update();
    STooltip GetTooltip(const CGuiObject* element) const;

    void SetConvoy(CConvoy* convoy);
    // The convoy shown, when it still exists.
    CConvoy* GetConvoy();
    void OnCancelConvoy();
    void OnEscortsPlus();
    void OnEscortsMinus();
    void OnTransportsPlus();
    void OnTransportsMinus();
    void OnCargoChanged(CCheckBox*);

    // What a press posts; 0 posts nothing.
    static int GetPlusAmount(int pool, int step);
    static int GetMinusAmount(int onBoard, int step);
    // Never more than the convoy lacks or the pool holds, and never below 0.
    static int GetTransportsPlusAmount(int assigned, int needed, int pool, int step);

private:
    void BindElements(bool attach) override;
    int GetStep() const;
    void SetText(const char* name, const std::string& text) const;
    void SetButtonEnabled(const char* name, bool enabled) const;
    CCheckBox* FindBox(const char* name) const;
    void PostShips(bool escorts, int amount);

    CRef<CConvoy> m_Convoy;
    bool m_ConvoyGone = false;
    std::array<CButtonObserverGlue<CConvoyDetails>, 6> m_ButtonGlues;
    CCheckBoxObserverGlue<CConvoyDetails> m_CargoGlue;
};
