#pragma once
// The base of the dialogs in which the local player answers another
// country's diplomatic proposal: the dialog's own copy of the proposed
// action, the answers posted as commands, the rule by which an unanswered
// proposal expires, and the sound that announces a new one.

#include "application/orv_dialog.h"

#include <memory>
#include <string>

class CDiplomaticAction;
class COrvDate;

class CDiplomacyDialog : public COrvDialog
{
public:
    // The confirmations' frame with room for a title of three lines.
    static constexpr const char* WINDOW_TYPE = "DiplomacyAnswerDialog";
    static constexpr const char* OFFER_SOUND = "diplomaticoffer";
    static constexpr const char* LOG_SOURCE = "diplomacydialogs";
    // Title and description together may stand this high before the window grows.
    static constexpr int FIT_HEIGHT = 400;
    // The window grows by the text's height less this.
    static constexpr int FIT_BASE = 170;
    static constexpr int EXPIRY_MONTHS = 2;

    // Builds the window over a copy of the action; the caller keeps its own.
    // The key bound to "AgreeButton" is taken off: a proposal is accepted by
    // a click only.
    CDiplomacyDialog(COrvIdler& idler, const CDiplomaticAction& action);
    ~CDiplomacyDialog() override;

    // An answered copy ends at once and posts nothing; an open one declines
    // what has expired or become impossible, then answers as the dialog base does.
    bool Update() override;
    // The copy's answer (2, 1) goes out as a command; the dialog is done.
    void Agree() override;
    void Decline() override;
    // Whether the proposal stays open; an expired or impossible one is
    // declined here. The base rule: two months after the proposal, then the
    // action's validity.
    virtual bool IsActive();
    // Plays the arrival sound unless it is playing already.
    void PlayOfferSound() const;

    const CDiplomaticAction& GetAction() const { return *m_Action; }

    // How much the window grows for a title and description of that height.
    static int GetGrowth(int textHeight);

protected:
    // The construction protocol: shields, description, title and button
    // labels of an open proposal; for an answered copy one log line and the
    // window type's texts. Then the window fits the text.
    void Present(const std::string& description, const char* notAProposalLog);
    // Shields, title and labels without the fit, for a member with a layout of its own.
    bool PresentTexts(const std::string& description, const char* notAProposalLog);
    // Declines and answers false; the expiry rules' failed tests end here.
    bool DeclineExpired();
    // Whether the current date lies later than the proposal date moved on.
    bool IsPastMonths(int months) const;
    bool IsPastHours(int hours) const;
    bool IsUnanswered() const;
    // The text box's y position and the height of its laid-out text.
    int GetTextTop(const char* name) const;
    int GetTextHeight(const char* name) const;
    void MoveButtonsTo(int y);

private:
    void Answer(int answer);
    void FitToText();

    COrvIdler* m_Owner;
    std::unique_ptr<CDiplomaticAction> m_Action;
};
