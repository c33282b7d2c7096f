#pragma once
// The province window: the province the player selected on the map, or a
// summary of several. It shows the name, picture, owner and occupier, what
// the player knows of the province (revolt risk, manpower, leadership, raw
// and strategic resources), the weather, a row per building with its pips
// and build button, the adjacencies and the countries with a claim; two
// panels open on demand, the allied co-operation panel and the covert
// operations panel; the sub-window "underground" raises partisans, spreads
// the underground and sets its mission. The shell builds the view on
// entering a game, shows it when provinces are selected and updates it each
// frame. Every change it makes to the game is a posted command.

#include "gui/observers.h"
#include "gui/reloadable.h"
#include "gui/tooltip.h"
#include "persistence/country_tag.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBuilding;
class CButton;
class CCountry;
class CGuiObject;
class CIcon;
class CInGameIdler;
class CListBox;
class COverlappingElementsBox;
class CProvince;
class CWindow;

// The staged setup's side of the window: the staged setup's manager answers
// it unless another is handed over; outside the mode it is never active and
// nothing is posted.
class IProvinceSetupHooks
{
public:
    virtual ~IProvinceSetupHooks() = default;
    virtual bool IsActive() const { return false; }
    virtual bool HasLocalPlayerConfirmed() const { return false; }
    // Remaining setup points, whole points.
    virtual std::int64_t GetPoints() const { return 0; }
    // The setup cost of one level of the building for the player's
    // deployment entry, thousandths.
    virtual std::int32_t GetLevelCost(const CBuilding&) const { return 0; }
    virtual bool MayRemove(const CBuilding&) const { return false; }
    // The level of the building the province had as the deployment stage
    // began, whole levels.
    virtual int GetSavedLevel(const CBuilding&, const CProvince&) const { return 0; }
    // Sets the building's level in the province for points.
    virtual void PostSetBuildingLevel(const CBuilding&, int /*provinceId*/, int /*level*/) {}
    // Builds (true) or destroys an underground in the province for points.
    virtual void PostSetUnderground(const CCountryTag&, int /*provinceId*/, bool /*build*/) {}
};

class CProvinceView : public CReloadableInterface
{
public:
    static constexpr const char* WINDOW_TYPE = "province_view";
    static constexpr const char* CGM_BUTTON_TYPE = "cgm_underground_build";
    static constexpr const char* CLAIM_ROW_TYPE = "prov_claims_entry";
    static constexpr const char* TOOLTIP_SCOPE = "province_view";
    static constexpr const char* UNDERGROUND = "underground";
    static constexpr const char* COVERT_OPS = "cov_ops";
    static constexpr const char* PICTURE_FOLDER = "gfx/interface/prov_pictures/provimg_";
    static constexpr const char* PICTURE_SPRITE = "GFX_terrainimg_plains";
    static constexpr const char* TERRAIN_SPRITE_PREFIX = "GFX_terrainimg_";
    // Intelligence from which the province's figures show.
    static constexpr int FULL_INTEL = 9;

    // Registers for reloads of the window's file and builds the window,
    // hidden. Without a GUI or the type the view has no window.
    explicit CProvinceView(CInGameIdler& shell);
    ~CProvinceView() override;
    CProvinceView(const CProvinceView&) = delete;
    CProvinceView& operator=(const CProvinceView&) = delete;

    // Builds the window anew, keeping the province shown; false when it
    // cannot be built.
    bool Reload() override;
    // Fills the window for the province and the shell's selection.
    void ShowProvince(CProvince& province);
    // Once a frame.
    void Update();
    // The shell shows the window (with all its children) and hides the
    // occupier's flag again where owner and controller are one.
    void ShowWindow();
    void HideWindow();
    bool IsShown() const;
    // What an element of the window explains (province_view_tooltips.cpp).
    STooltip GetTooltip(const CGuiObject* element) const;
    // Lets the staged setup's manager in; null goes back to "not active".
    void SetSetupHooks(IProvinceSetupHooks* hooks);
    // The staged setup's side the window and its building rows ask.
    IProvinceSetupHooks& Setup() const;

    // The handlers.
    void OnClose();
    void OnFlag(CButton* button);
    void OnSetCooperation();
    void OnOpenCovertOps();
    // The underground (province_view_underground.cpp).
    void OnSpawnPartisan();
    void OnSpawnUnderground();
    void OnMissionNext();
    void OnMissionPrevious(CButton* button);
    void OnCgmUndergroundBuild();

    CWindow* GetWindow() const { return m_Window; }
    CButton* GetCgmButton() const { return m_CgmButton; }
    // The province shown, looked up again; null before the first.
    CProvince* GetProvince() const;
    const CCountryTag& GetOwnerTag() const { return m_OwnerTag; }
    const CCountryTag& GetControllerTag() const { return m_ControllerTag; }
    CGuiObject* GetKeptHidden() const { return m_KeptHidden; }
    int GetMissionFrame() const { return m_MissionFrame; }
    int GetAlliedObjectiveCount() const { return m_AlliedObjectiveCount; }

    // The province the underground actions are for: the shown one, or the
    // first selected province that qualifies; null for none.
    CProvince* GetUndergroundProvince() const;
    bool CanSpawnPartisans(const CProvince& province) const;
    bool CanSpawnUnderground(const CProvince& province) const;

private:
    void BindObservers();
    void LabelButtons();
    void BuildCgmButton();
    void ReleaseCgmButton();
    void FillBuildingRows();
    void ShowSummary(int count);
    void ShowSingle(CProvince& province);
    void ShowFlags(const CProvince& province);
    void ShowPicture(const CProvince& province);
    void ShowFigures(const CProvince& province, int intel);
    void ShowStrategicResource(const CProvince& province);
    void ShowAdjacencies(const CProvince& province);
    void ShowClaims(const CProvince& province);
    void UpdateAlliedObjectives(const CProvince& province);
    void RebuildAlliedObjectiveFlags(const std::vector<int>* countries);
    void UpdateWeather(const CProvince& province);
    void UpdateUnderground();
    void ShowUndergroundPanel(const CProvince& province);
    void SetCgmButtonVisible(bool visible);
    // The mission button takes its frame and the mission goes out.
    void PostMission();
    // The player's intelligence level on the province; -1 when the
    // province's table has no entry for the player.
    int GetIntel(const CProvince& province) const;
    std::string GetGoodsText(const CProvince& province, int good, int intel) const;
    const std::vector<int>* FindAlliedObjective(int provinceId) const;
    CCountry* GetPlayer() const;
    CWindow* FindSubWindow(const char* name) const;
    void SetText(const char* name, const std::string& text) const;
    void ShowElement(const char* name, bool shown) const;
    void ShowSubWindow(const char* name, bool shown) const;
    bool IsVisibleElement(CWindow* window, const char* name) const;
    // The tooltips' steps (province_view_tooltips.cpp).
    bool FindRuleTooltip(const CGuiObject& element, const CProvince& province, STooltip& tooltip) const;
    void GetBuildingTooltip(STooltip& tooltip, const char* list, const CGuiObject& element) const;
    std::string GetCgmCostText(std::int32_t levelCost) const;
    std::string GetResourceBreakdown(const CProvince& province, int good) const;
    STooltip GetAdjacencyTooltip(const CProvince& province, const CGuiObject& element) const;
    std::string GetSpawnTooltip(const CProvince& province, bool partisans, STooltip& tooltip) const;

    CInGameIdler& m_Shell;
    CReloadDispatcher m_Reload;
    CWindow* m_Window = nullptr;
    int m_ProvinceId = 0;
    CGuiObject* m_KeptHidden = nullptr;
    int m_AlliedObjectiveCount = 0;
    CCountryTag m_OwnerTag;
    CCountryTag m_ControllerTag;
    int m_MissionFrame = 3;
    CButton* m_CgmButton = nullptr;
    IProvinceSetupHooks* m_SetupHooks = nullptr;
    // The staged setup's manager, unless hooks were handed over.
    std::unique_ptr<IProvinceSetupHooks> m_StagedSetupHooks;
    CButtonObserverGlue<CProvinceView> m_CloseGlue{this};
    CButtonObserverGlue<CProvinceView> m_CooperationGlue{this};
    CButtonObserverGlue<CProvinceView> m_CovertOpsGlue{this};
    CButtonObserverGlue<CProvinceView> m_FlagGlue{this};
    CButtonObserverGlue<CProvinceView> m_SpawnPartisanGlue{this};
    CButtonObserverGlue<CProvinceView> m_SpawnUndergroundGlue{this};
    CButtonObserverGlue<CProvinceView> m_MissionGlue{this};
    CButtonObserverGlue<CProvinceView> m_UndergroundCloseGlue{this};
    CButtonObserverGlue<CProvinceView> m_CgmGlue{this};
};
