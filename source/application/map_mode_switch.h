#pragma once
// CMapModeSwitch: the shell's part of the map modes until the in-game shell
// has its own map modes: the current mode with its stack of earlier modes, the continent
// painting, the theatre being edited, the object being deployed and the
// selection test. A switch plays the click, releases the icons of the mode
// left, stores the mode in itself and the map, writes the mode's layer mask,
// render map mode and per-mode byte, hides the overlays, runs the fill (with
// the air and naval icons), hands the colours to the views textures and
// marks the map for redraw.

#include "maprender/map_mode_shell.h"

#include <vector>

class CGraphicalMap;
class CMap;

class CMapModeSwitch : public CMapModeShell
{
public:
    // The switch installs itself as the province manager's shell; the map
    // is the game's map the mode is copied into (may be null).
    CMapModeSwitch(CGraphicalMap& graphicalMap, CMap* map);
    ~CMapModeSwitch() override;
    CMapModeSwitch(const CMapModeSwitch&) = delete;
    CMapModeSwitch& operator=(const CMapModeSwitch&) = delete;

    // The switch to the mode; a value that is no mode is refused (false).
    bool SwitchTo(int mode);
    // The current mode goes on the stack first.
    bool PushAndSwitch(int mode);
    // Pops the last mode and switches to where it returns (the theatre edit
    // to the theatres, a mode without an entry of its own to the terrain);
    // false with an empty stack.
    bool GoBack();
    // The theatres mode's refresh: its fill and the textures, only while it
    // is the current mode.
    void RefreshTheatres();
    // Deploys the object: the deployment mode with its identity. Leaving it
    // with no object returns to the previous mode.
    void EnterDeployment(const CID& object);
    void LeaveDeployment();
    // Edits the head-quarters unit's theatre over the chosen provinces.
    void EnterTheatreEdit(const CUnit* headquarters, const std::vector<int>& provinces);
    // The air mode's circles again after the selection changed.
    void RefreshAreaCircles();

    int GetMode() const { return m_Mode; }
    const std::vector<int>& GetStack() const { return m_Stack; }
    void SetContinentPainting(bool on) { m_ContinentPainting = on; }
    void SetSelectedUnits(bool selected) { m_SelectedUnits = selected; }

    // What the fills read.
    bool IsContinentPainting() const override { return m_ContinentPainting; }
    const CUnit* GetTheatreEditUnit() const override { return m_EditedHeadquarters; }
    const std::vector<int>& GetTheatreEditProvinces() const override { return m_EditedProvinces; }
    CID GetDeployedObjectId() const override { return m_Deployed; }
    bool HasSelectedUnits() const override { return m_SelectedUnits; }

private:
    void PlayClick() const;
    void ReleaseModeObjects(int mode);
    void WriteRenderingOptions(int mode);
    void RefreshTextures();

    CGraphicalMap& m_GraphicalMap;
    CMap* m_Map;
    int m_Mode = 0;
    std::vector<int> m_Stack;
    bool m_ContinentPainting = false;
    bool m_SelectedUnits = false;
    const CUnit* m_EditedHeadquarters = nullptr;
    std::vector<int> m_EditedProvinces;
    CID m_Deployed;
};
