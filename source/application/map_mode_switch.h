#pragma once
// CMapModeSwitch: the in-game shell's map modes. It holds the current mode
// (copied into the map model), the stack of earlier modes that temporary
// modes push and pop, the deployment target, the theatre being edited with
// its picked provinces, and the per-mode refresh requests. Each mode's
// handler writes the mode's rendering options and marker flags, runs the
// renderer's operations for it, refreshes the province textures, marks its
// button and asks for a redraw. Without a graphical map the modes, the stack
// and the options still change; nothing is drawn.

#include "map/map_mode.h"
#include "maprender/map_mode_shell.h"
#include "persistence/id.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class CGraphicalMap;
class CMap;
class CReferenceObject;
class CSelectable;
class CSession;
class CUnit;
class CWindow;

// What the map modes read of the shell that holds them, each time they need it.
class IMapModeHost
{
public:
    virtual ~IMapModeHost() = default;
    // The window of the sixteen map-mode buttons; null while there is none.
    virtual CWindow* FindMapModeButtonWindow() const = 0;
    // The first selected object; null when nothing is selected.
    virtual CSelectable* GetSelectedObject() const = 0;
    // Where the edited theatre is posted; null for nowhere.
    virtual CSession* GetSession() const = 0;
    virtual bool IsAltKeyDown() const = 0;
};

class CMapModeSwitch : public CMapModeShell
{
public:
    static constexpr int BUTTON_COUNT = 16;
    static constexpr const char* BUTTON_PREFIX = "mapmode_";
    // The frames of a map-mode button.
    static constexpr int BUTTON_NORMAL = 1;
    static constexpr int BUTTON_SELECTED = 2;
    // The refresh flags (COrvIdler::RequestProvinceRefresh) this step reads:
    // every mode that shows game state is coloured again; the province
    // display data of the renderer's bits; every province's textures.
    static constexpr std::uint32_t REFRESH_RECOLOUR = 256;
    static constexpr std::uint32_t REFRESH_PROVINCE_BITS = 1 | 2 | 4 | 8;
    static constexpr std::uint32_t REFRESH_TEXTURES = 512;

    // The graphical map and the map model may be null. With a graphical map
    // the switch is the province manager's shell until it goes.
    CMapModeSwitch(IMapModeHost& host, CGraphicalMap* graphicalMap, CMap* map);
    ~CMapModeSwitch() override;
    CMapModeSwitch(const CMapModeSwitch&) = delete;
    CMapModeSwitch& operator=(const CMapModeSwitch&) = delete;

    // The handler of a mode with a button (0 to 13, 18, 19); false, with
    // nothing done, for any other value. A change of mode clicks.
    bool RunHandler(int mode);
    // The handler of the button's name ("mapmode_1" ...); false for a name
    // of no map-mode button.
    bool RunHandlerOfButton(const std::string& buttonName);
    // Button "mapmode_<number>" shows as the chosen one and every other as
    // normal; the trees are handed out again while the layer is drawn.
    void UpdateMapModeButtons(int number);

    // The mode without any recolouring: only the air and naval icons follow.
    void SetMapMode(int mode);
    // Map mode 0 as the shell starts: SetMapMode and every layer, render
    // mode 0, the overlay switch off.
    void ResetToTerrain();
    // The current mode coloured again, as a change of the fog of war needs;
    // nothing outside the mode table.
    void Recolour();

    // The stack: the current mode on top; the newest back through its handler
    // (17 and 8 to the theatres, modes without a handler to the terrain).
    void PushMapMode();
    void PopMapMode();
    const std::vector<MAPMODE>& GetStack() const { return m_Stack; }

    // Deployment (mode 14): the object's placements are shown over the
    // current mode; null goes back.
    void SetTargetObject(const CReferenceObject* object);
    // Looked up by its identity each time: null once it is gone.
    CReferenceObject* GetTargetObject() const;
    // The air missions' mode: only the options change.
    void SetMapModeFifteen();

    // Theatre editing (mode 17) for the unit; null ends it and posts the
    // picked provinces to the unit's theatre.
    void SetMapModeForObject(const CUnit* unit);
    // Started with the selected unit, or ended; starting without a selected
    // unit does nothing.
    void SetMapModeForSelection(bool on);
    // The editing was started by holding Alt: it ends when Alt is let go.
    void MarkStartedByAlt() { m_StartedByAlt = true; }
    bool IsStartedByAlt() const { return m_StartedByAlt; }
    // A province picked for the edited theatre (once each); ignored while no
    // theatre is edited.
    void AddTheatreProvince(int provinceId);
    // The picked provinces go to the selected unit's theatre (when it has
    // one and a province was picked) and the picks are forgotten; the
    // editing goes on.
    void PostPickedTheatreProvinces();

    // The theatres recoloured, while they are shown.
    void RefreshTheatreMapMode();
    // Asks that the mode be recomputed at the next refresh step; a request
    // for another mode than the current one, or for a mode without a
    // refresh, is cleared there without effect.
    void RequestRefresh(int mode);
    // The frame's step with the frame's province refresh requests (the
    // caller clears them afterwards).
    void RefreshMapModes(std::uint32_t refreshFlags, const std::deque<int>& refreshQueue);
    // The air mode's icons, circles and colours again while it is shown.
    void RefreshAirMode();

    int GetMode() const { return m_Mode; }

    // What the fills read.
    // The console's continent painting.
    bool IsContinentPainting() const override;
    const CUnit* GetTheatreEditUnit() const override;
    const std::vector<int>& GetTheatreEditProvinces() const override { return m_TheatreProvinces; }
    CID GetDeployedObjectId() const override { return m_TargetId; }
    bool HasSelectedUnits() const override;

private:
    void PlayClick() const;
    void ReleaseIconsLeaving(int mode);
    void SetCurrentMode(int mode);
    void WriteRenderingOptions(int mode);
    void WriteMarkerFlags(int mode);
    void CallRendererOperations(int mode);
    void RefreshTextures();
    void MarkChanged();
    // A handler's steps but the click and the buttons; modes 14 and 17 are
    // entered with these alone.
    void ApplyMode(int mode);
    void RunTheatreHandler();
    void CheckTheatreEditing();
    void EndTheatreEditing();
    void PostTheatreProvinces(const CUnit* unit);
    void ForgetTheatreEditing();
    void RunRequestedRefresh(bool& intelligenceRan);
    void ApplyRefreshFlags(std::uint32_t flags, const std::deque<int>& queue, bool& intelligenceRan);

    IMapModeHost& m_Host;
    CGraphicalMap* m_GraphicalMap;
    CMap* m_Map;
    int m_Mode = MAPMODE_TERRAIN;
    std::vector<MAPMODE> m_Stack;
    CID m_TargetId;
    // The edited unit is kept by identity: it may be destroyed while edited.
    CID m_TheatreUnitId;
    std::vector<int> m_TheatreProvinces;
    bool m_StartedByAlt = false;
    std::array<int, MAPMODE_COUNT> m_RefreshRequests{};
};
