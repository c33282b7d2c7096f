#pragma once
// CAlertManager: the strip of icons along the top of the game screen that
// warns the local player. Every three seconds each of the sixteen kinds is
// tested (alert_tests.h); an icon appears when its kind starts to hold and
// goes when it stops, the strip staying packed from left to right. An icon
// shows its kind's tooltip, and a press asks the shell to open the screen
// that deals with it. The manager only reads the game.

#include "gui/observers.h"
#include "gui/tooltip.h"
#include "persistence/country_tag.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CButton;
class CClock;
class CCountry;
class CGameState;
class CGraphics;
class CGui;
class CGuiObject;
class CInGameIdler;
class CNap;
class CProvince;
class CWindow;
struct SAlertResult;

class CAlertManager
{
public:
    static constexpr int KIND_COUNT = 16;
    static constexpr const char* KEYS[KIND_COUNT] = {
        "alert_nap_expiry",         "alert_deployable_units",      "alert_troops_in_foreign_territory",
        "alert_revoltrisk_in_provinces", "alert_can_invite_to_faction", "alert_resource_panic",
        "alert_possible_law",       "alert_free_tech_slots",       "alert_wasted_ic",
        "alert_tech_far_ahead",     "alert_lack_of_troops",        "alert_bad_supply",
        "alert_national_decisions", "alert_mobilized_in_peace",    "alert_victory_conditions",
        "alert_allied_objectives"};
    // The kinds in the order of an evaluation: the decisions come last.
    static constexpr int EVALUATION_ORDER[KIND_COUNT] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 14, 12};
    static constexpr int NAP_EXPIRY = 0;
    static constexpr int DEPLOYABLE_UNITS = 1;
    static constexpr int TROOPS_IN_FOREIGN_TERRITORY = 2;
    static constexpr int REVOLT_RISK = 3;
    static constexpr int CAN_INVITE_TO_FACTION = 4;
    static constexpr int LACK_OF_TROOPS = 10;
    static constexpr int NATIONAL_DECISIONS = 12;
    static constexpr int VICTORY_CONDITIONS = 14;
    static constexpr int ALLIED_OBJECTIVES = 15;
    static constexpr double EVALUATION_SECONDS = 3.0;
    static constexpr const char* WINDOW_TYPE = "alerticon_window";
    static constexpr const char* ICON = "alerticon";
    static constexpr const char* BANNER = "alerticon_banner";
    static constexpr const char* START_POSITION = "alerticon_startposition";
    static constexpr const char* OFFSET = "alerticon_offset";
    static constexpr const char* MULTIPLAYER_OFFSET = "alerticon_mp_offset";
    static constexpr const char* SCOPE = "alert_scope";
    static constexpr const char* SOUND = "message";

    struct SAlert
    {
        int m_X = 0;
        int m_Y = 0;
        CWindow* m_Icon = nullptr;
        STooltip m_Tooltip;
        std::string m_Key;
    };

    // The strip starts at the start position, further right by the
    // multiplayer offset in a game of several machines. The shell's timer
    // gives the time, the clock while the shell has none.
    CAlertManager(CGraphics* graphics, CInGameIdler* idler, CGui* gui, const CClock* clock = nullptr);
    // Every shown icon is hidden and destroyed.
    ~CAlertManager();
    CAlertManager(const CAlertManager&) = delete;
    CAlertManager& operator=(const CAlertManager&) = delete;

    // Each frame: the shown icons are raised; at the first frame and then
    // at least three seconds apart every kind is evaluated.
    void Update();
    // The tooltip of an element of the strip (an icon or its banner); an
    // empty one for any other element.
    STooltip GetTooltip(const CGuiObject* element) const;
    void OnIconPressed(CButton* button);

    const SAlert& GetAlert(int kind) const { return m_Alerts[static_cast<std::size_t>(kind)]; }
    bool IsShown(int kind) const { return GetAlert(kind).m_Icon != nullptr; }
    int GetNextX() const { return m_NextX; }
    int GetStep() const { return m_Step; }
    // The kind an element of the strip belongs to; -1 for none.
    int FindKind(const CGuiObject* element) const;

private:
    // One kind's result of an evaluation: whether it holds and, when its
    // tooltip is to be refreshed now, the text for it.
    struct SOutcome
    {
        bool m_Evaluated = true;
        bool m_Holds = false;
        bool m_Refresh = false;
        std::string m_ListText;
    };

    double GetTime() const;
    void Evaluate();
    SOutcome EvaluateKind(int kind, const CCountry& country, const CGameState& game);
    SOutcome EvaluateListedKind(int kind, const CCountry& country, const CGameState& game);
    SOutcome EvaluateProvinces(const CCountry& country);
    SOutcome EvaluateInvitations(const CCountry& country, const CGameState& game);
    SOutcome EvaluateDecisions(const CCountry& country);
    void Apply(int kind, const SOutcome& outcome);
    void ShowAlert(int kind, const SOutcome& outcome);
    void HideAlert(int kind);
    void SetListText(int kind, const std::string& text);
    void SetCountryListText(int kind);
    SAlert& Alert(int kind) { return m_Alerts[static_cast<std::size_t>(kind)]; }

    int m_StartX = 0;
    int m_NextX = 0;
    int m_Y = 0;
    int m_Step = 0;
    CGui* m_Gui;
    CGraphics* m_Graphics;
    CInGameIdler* m_Idler;
    std::array<SAlert, KIND_COUNT> m_Alerts;
    double m_NextEvaluation = 0.0;
    CButtonObserverGlue<CAlertManager> m_PressGlue{this};
    std::array<std::vector<CCountryTag>, KIND_COUNT> m_CountryLists;
    std::vector<const CNap*> m_Pacts;
    std::vector<const CProvince*> m_Provinces;
    const CClock* m_Clock;
    std::uint32_t m_DeploymentSum = 0;
    std::size_t m_DecisionTextLength = 0;
};
