#pragma once
// CMessageDialog: the popup of a message whose type asks for one. Its window
// ("DefaultPopup", "CombatStartPopup" or "ElectionResultPopup") takes its
// texts from the type's localisation keys filled with the message's values;
// the standard layout stacks the header, the lines and the combat details
// and puts the buttons under them, the election layout fills a chart of the
// vote and the two lists of the government's positions. Either way it
// offers one close button, or two choice buttons of which one runs the
// callback, stands a little further down and right than the popup before it
// and comes to the front. A right click on any of its buttons opens the
// settings window of the message's type.
//
// The popup keeps raw pointers to the in-game shell and, in the callback,
// to its owner: it is one of the shell's updateables, which the shell
// deletes when the game is left, so it never outlives them.

#include "application/orv_dialog.h"
#include "messagehandler/message.h"
#include "persistence/point.h"

#include <string>

class CButton;
class CGuiObject;
class CMessageHandler;

class CMessageDialog : public COrvDialog
{
public:
    // The elements and position types the layouts use.
    static constexpr const char* HEADER = "Header";
    static constexpr const char* LINE_PREFIX = "Line";
    static constexpr int LINE_COUNT = 6;
    static constexpr const char* DIVIDER = "combatstart_divider";
    static constexpr const char* DETAIL_LEFT_1 = "Line_left_1";
    static constexpr const char* DETAIL_RIGHT_1 = "Line_right_1";
    static constexpr const char* DETAIL_LEFT_2 = "Line_left_2";
    static constexpr const char* DETAIL_RIGHT_2 = "Line_right_2";
    static constexpr const char* AGREE_BUTTON = "AgreeButton";
    static constexpr const char* DECLINE_BUTTON = "DeclineButton";
    static constexpr const char* CENTRE_OK = "CenterOK";
    static constexpr const char* TITLE = "Title";
    static constexpr const char* DESCRIPTION = "Description";
    static constexpr const char* RESULT_CHART = "result_chart";
    static constexpr const char* MINISTER_LIST_1 = "minister_list1";
    static constexpr const char* MINISTER_LIST_2 = "minister_list2";
    static constexpr const char* MINISTER_ROW = "minister_entry2";
    static constexpr const char* BOTTOM_BUTTON_POSITION = "popup_bottom_button_pos";
    static constexpr const char* LINE_DISTANCE = "popup_textline_dist";
    static constexpr const char* SECOND_LINE_DISTANCE = "popup_textline_dist_two";
    static constexpr const char* SETTINGS_WINDOW = "MessageSettingWindow";
    // The name the window and its elements are given.
    static constexpr const char* GROUP_NAME = "message_dialog";
    // Each popup stands this many pixels further on than the one before.
    static constexpr int CASCADE_STEP = 10;
    // What the placement adds below the cascaded position.
    static constexpr int PLACEMENT_DROP = 40;
    // How much lower than the standard layout the election puts its buttons.
    static constexpr int ELECTION_BUTTON_DROP = 17;

    // Builds the window of the type, lays it out by the message type's popup
    // style and shows it; the callback (empty for none) is what the choice
    // button runs. A window type the interface lacks leaves the popup without
    // a window: it closes at its first update.
    CMessageDialog(const CMessage& message, COrvIdler* shell, CGui& gui, FMessageCallback callback,
                   const char* windowType);
    ~CMessageDialog() override;

    // Shown while the staged setup mode is not running.
    bool ShouldBeVisible() const override { return IsShown(); }
    bool IsShown() const;

    // The choice button: the message, declined flag cleared, goes to the
    // callback; the popup closes when the callback answers false.
    void OnAgree();
    // A right click on a button: the settings window of the message's type
    // joins the shell's updateables; the popup stays as it is.
    void OnSettings(CButton* button);

    const CMessage& GetMessage() const { return m_Message; }
    // Whether the message's type pauses the game with its popup.
    bool PausesTheGame() const;
    // Whether the other popup shows a message of the same type about the
    // same countries and province.
    bool HasTheSubjectOf(const CMessageDialog& other) const;
    // The shell answers for the popup's elements (the election chart's
    // slices and minister rows).
    STooltip GetTooltip(const CGuiObject* element) const override;

    // A slice of the election chart: the share in thousandths of a percent,
    // at least one percent, rounded to the nearest percent with a half going
    // to the even neighbour.
    static int GetElectionSlice(int thousandths);
    // Where one coordinate of a window of the extent stands so that it ends
    // at the screen's edge rather than past it; 0 when it is larger than the
    // screen.
    static int FitOnScreen(int start, int extent, int screen);

private:
    // The standard layout (popup style 0) and the election's (style 3).
    void Layout();
    void LayoutMessagePopup();
    void AddSettingsHandler();
    // The six lines from the header's foot down, an empty one leaving no
    // gap; the foot of the last one.
    int PlaceLines(int top) const;
    // The divider and the combat details from the foot down; the new foot.
    int PlaceCombatDetails(int top) const;
    // The frame's foot goes to frameBottom, the buttons to buttonTop.
    void PlaceFrameAndButtons(int frameBottom, int buttonTop) const;
    void WireButtons(const std::string& typeName);
    void ShowShields() const;
    void FillElectionChart() const;
    void FillMinisterLists() const;
    // The next step of the handler's cascade, kept on the screen.
    void Cascade(CMessageHandler& handler);
    CGuiObject* FindFrameButton() const;
    // The position type of the name; (0, 0) when the interface lacks it.
    static CPoint<int> FindPosition(const CGui* gui, const char* name);

    CMessage m_Message;
    CButtonObserverGlue<CMessageDialog> m_ActionGlue;
    CButtonObserverGlue<CMessageDialog> m_SettingsGlue;
    FMessageCallback m_Callback;
    // The buttons the glues were hung on, to take them off again.
    CButton* m_ActionButton = nullptr;
    CButton* m_CloseButton = nullptr;
};
