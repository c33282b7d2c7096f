#pragma once
// The end-of-game screen: the mode that follows a finished game, with no map.
// It shows how the three factions of the world war ended (their members,
// victory conditions and progress), the result line with the winner, and the
// player's country, plays the victory or the defeat theme, and its one
// button, "Exit", sets a fresh game state up and asks for the front end.
// The screen is built once on entering and stays as built.

#include "application/back_end_result.h"
#include "application/orv_idler.h"
#include "gui/observers.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class C3dObjectGroup;
class CCamera;
class CFaction;
class CGraphicalMap;
class CGraphics;
class CGui;
class CMapCamera;
class CStandardlistboxItem;
class COrvApplication;
class CVictoryConditionManager;
class CWindow;

class CBackEndIdler : public COrvIdler
{
public:
    static constexpr const char* WINDOW_TYPE = "back_end";
    static constexpr const char* MEMBER_ROW_TYPE = "backend_faction_member_entry";
    static constexpr const char* CONDITION_ROW_TYPE = "end_vc_entry";
    static constexpr const char* EXIT_BUTTON = "Exit";
    // The factions of the world war, in the order of the screen's columns.
    static constexpr std::array<const char*, CBackEndResult::FACTION_COUNT> FACTION_NAMES = {"allies", "axis",
                                                                                            "comintern"};
    // A condition's background: frame 2 once fulfilled, else frame 1.
    static constexpr int OPEN_CONDITION_FRAME = 1;
    static constexpr int FULFILLED_CONDITION_FRAME = 2;
    // The screen's own lens; the map camera keeps its own.
    static constexpr float FIELD_OF_VIEW = 0.785f;
    static constexpr float NEAR_PLANE = 8.0f;
    static constexpr float FAR_PLANE = 250.0f;
    static constexpr std::uint32_t CLEAR_COLOUR = 0xFF000000;

    // The application (may be null in tests: no session, no map and no
    // front end to return to), the graphics object and the GUI manager, none
    // owned. The map and the game state are told that no in-game shell is
    // the view any more, game messages are switched off and the screen's
    // clock starts.
    CBackEndIdler(COrvApplication* application, CGraphics* graphics, CGui* gui);
    ~CBackEndIdler() override;

    // The queued input to the GUI, then the frame drawn.
    void Update(bool frame) override;
    // Builds the screen from the finished game.
    void Enter() override;
    void Leave() override;
    // Queued for the next frame's dispatch.
    void OnInput(const SInputEvent& event) override;

    // The "Exit" button: a fresh game state from history, the GUI's input
    // let go, and the front end requested from the application.
    void OnExit();
    // The screen drawn into the back buffer, not shown; false without a device.
    bool DrawFrame();

    CGui* GetGui() const override { return m_Gui; }
    CGraphics* GetGraphics() const { return m_Graphics; }
    COrvApplication* GetApplication() const { return m_Application; }
    CGraphicalMap* GetGraphicalMap() const;
    C3dObjectGroup* GetRootWindow() const { return m_RootWindow.get(); }
    CMapCamera* GetCamera() const { return m_MapCamera.get(); }
    // The screen camera, made on the first entry; null before.
    CCamera* GetScreenCamera() const { return m_ScreenCamera; }
    // The "back_end" window; null before entering and without its type.
    CWindow* GetWindow() const { return m_Window; }
    // The result shown; empty before entering.
    const std::optional<CBackEndResult>& GetResult() const { return m_Result; }

    // The application's session; the base's without an application.
    CSession* GetSession() const override;
    const CClock* GetTimer() const override { return m_Clock.get(); }
    SGameViewport GetViewport() const override;

private:
    // What the screen shows of one faction column.
    struct SColumn
    {
        const CFaction* m_Faction = nullptr;
        SFactionStanding m_Standing;
    };

    void CreateScreenCamera();
    void ShowPlayerCountry() const;
    SColumn FillColumn(const char* factionName);
    void FillMembers(const CFaction& faction);
    // The faction's conditions as rows; answers how many are fulfilled.
    int FillConditions(const CFaction& faction) const;
    void ShowResult(const std::array<SColumn, CBackEndResult::FACTION_COUNT>& columns);
    // The position of the player's country's faction; NO_FACTION outside them.
    int FindPlayerPosition(const std::array<SColumn, CBackEndResult::FACTION_COUNT>& columns) const;
    void PlayTheme(const char* path) const;
    void DispatchInput();
    void Render();

    void SetText(const std::string& element, const std::string& text) const;
    void SetFrame(const std::string& element, int frame) const;
    void ShowIcon(const std::string& element, bool shown) const;

    COrvApplication* m_Application;
    CGraphics* m_Graphics;
    CGui* m_Gui;
    std::unique_ptr<CClock> m_Clock;
    CWindow* m_Window = nullptr;
    std::vector<SInputEvent> m_Events;
    std::unique_ptr<C3dObjectGroup> m_RootWindow;
    CCamera* m_ScreenCamera = nullptr;
    std::unique_ptr<CMapCamera> m_MapCamera;
    CButtonObserverGlue<CBackEndIdler> m_ExitGlue;
    // The member boxes' rows: a box deletes no row of its own accord.
    std::vector<std::unique_ptr<CStandardlistboxItem>> m_MemberRows;
    std::optional<CBackEndResult> m_Result;
    bool m_ExitRequested = false;
};
