#pragma once
// Diplomatic actions: one country's act or offer towards another. An action
// never changes the game itself; it travels inside a diplomatic action command
// (diplomatic_action_command.h), which every machine executes in session order,
// and a copy of it waits in the recipient's incoming proposals until the same
// action comes back with its answer set.
//
// Queries (everything const) may run on the AI's worker threads: they read the
// game and keep no scratch members.

#include "persistence/country_tag.h"
#include "persistence/persistent.h"
#include "rules/date.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class CDiplomaticActionCommand;

class CDiplomaticAction : public CPersistent
{
public:
    // The answer: a new offer or a one-sided act, declined, accepted. An action
    // may give a further value a meaning of its own.
    enum EAnswer : int
    {
        PROPOSE = 0,
        DECLINE = 1,
        ACCEPT = 2,
        // The expeditionary force's recall and return: acts of the actor that
        // are sent back to it.
        ANSWERED_ACT = 3,
    };
    // The hours a diplomat travels: no second proposal that needs one goes to
    // the same recipient before they have passed.
    static constexpr int DIPLOMAT_HOURS = 168;

    // The factory's empty action: null tags, the default dates, answer 0, value yes.
    CDiplomaticAction() = default;
    // The actor's new action: answer 0, value yes, both dates today.
    CDiplomaticAction(const CCountryTag& actor, const CCountryTag& recipient);
    CDiplomaticAction(const CDiplomaticAction&) = default;
    CDiplomaticAction& operator=(const CDiplomaticAction&) = delete;

    // type, actor, recipient, date, value, last_command_date; a subclass
    // writes these first, then its own, and reads its own keys before handing
    // the rest here.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    // A new command that owns a clone of this action; this action's last
    // command date becomes today. The caller posts it.
    std::unique_ptr<CDiplomaticActionCommand> MakeCommand();

    // Carries the action out on every machine, reading the answer: 0 a
    // one-sided act (or nothing for an offer), 2 the acceptance, 1 the refusal.
    virtual void Execute() = 0;
    // The text of the command key followed by "TITLE".
    virtual std::string GetTitle() const;
    // The tooltip: the first reason why the actor may not act now, or the
    // description of what it will do.
    virtual std::string CanDo() const = 0;
    virtual std::string GetDescription() const = 0;
    // The hard conditions under which the action can still take effect.
    virtual bool IsValid() const = 0;
    // Whether the actor may choose it now (a human's command must pass it):
    // the base asks that actor and recipient differ; actions add costs and limits.
    virtual bool IsSelectable() const;
    // The rules that no sender may skip, tested with every command that
    // carries the action (war on oneself, the rebels, truces, ...). The base
    // has none beyond the command's own.
    virtual bool KeepsStandingRules() const { return true; }
    // The type token: the factory makes the class from it, the save and the
    // command write the action under it.
    virtual int GetActionType() const = 0;
    // A new action of the same class and members; its last command date is its date.
    virtual std::unique_ptr<CDiplomaticAction> Clone() const = 0;
    // The computer recipient's willingness to accept, in per cent.
    virtual int GetAIAcceptance() const = 0;
    // Whether the action asks the recipient for an answer.
    virtual bool IsOffer() const = 0;
    // On the human recipient's machine: the answer dialog of an unanswered
    // action; nothing where the action has none.
    virtual void OpenDialog() = 0;
    // The localisation stem of the action and its form ("ALLIANCE").
    virtual std::string GetCommandKey() const = 0;
    // Whether a new proposal sends a diplomat, so that the en-route rule holds.
    virtual bool NeedsDiplomat() const { return true; }

    const CCountryTag& GetActor() const { return m_Actor; }
    void SetActor(const CCountryTag& actor) { m_Actor = actor; }
    const CCountryTag& GetRecipient() const { return m_Recipient; }
    void SetRecipient(const CCountryTag& recipient) { m_Recipient = recipient; }
    int GetAnswer() const { return m_Answer; }
    void SetAnswer(int answer) { m_Answer = answer; }
    const COrvDate& GetDate() const { return m_Date; }
    void SetDate(const COrvDate& date) { m_Date = date; }
    const COrvDate& GetLastCommandDate() const { return m_LastCommandDate; }
    void SetLastCommandDate(const COrvDate& date) { m_LastCommandDate = date; }
    bool GetValue() const { return m_Value; }
    void SetValue(bool value) { m_Value = value; }
    // Set once the local screen has opened the action's answer dialog, so
    // that it opens once; local to this machine, never written or copied.
    bool IsDialogOpened() const { return m_DialogOpened; }
    void SetDialogOpened(bool opened) { m_DialogOpened = opened; }
    // Set when the action's last change of state was the rebuild of its
    // actor's and recipient's relations and pacts, so that its command need
    // not run the same rebuild again; cleared by the command before the
    // action runs. Local to the run, never written or copied.
    bool HasRebuiltBothLast() const { return m_RebuiltBothLast; }
    void ClearRebuiltBothLast() { m_RebuiltBothLast = false; }

    // An unanswered offer: IsOffer and answer 0.
    bool IsOpenOffer() const { return IsOffer() && m_Answer == PROPOSE; }
    // Whether the answer is to this very offer: the same class and the same
    // written form but for the answer and the last command date.
    bool IsAnswerTo(const CDiplomaticAction& offer) const;
    // The action's written block, as the save and the network see it.
    std::string ToText() const;

protected:
    // The tooltip's common reasons, in the order most actions test them; empty
    // when none holds. ENROUTE only for an action that needs a diplomat.
    std::string GetCommonRefusal() const;
    // "DIP_NO_INFL" with the cost shown with the decimals given, or empty when
    // the actor's influence covers it.
    std::string GetInfluenceRefusal(int costRaw, int decimals) const;
    // "DIP_INFLUENCECOST" with the cost shown with the decimals given.
    static std::string GetInfluenceCostText(int costRaw, int decimals);
    bool AreAtWar() const;
    // "WEWAR" for a peaceful action while the two are at war; empty otherwise.
    std::string GetPeaceRefusal() const;
    // Shows the message of the type to the local player at the acting capital
    // of the country concerned: that country's text parameters with ACTOR,
    // RECIPIENT and MESSENGER ("MESSAGE_HEAD_MARS" for war, else
    // "MESSAGE_HEAD_CHAN").
    void ShowActionMessage(const char* messageType, const CCountryTag& concerned, bool war = false) const;
    // The same message of a peaceful action with further text parameters after
    // the common ones.
    using CExtraTexts = std::vector<std::pair<std::string, std::string>>;
    void ShowActionMessage(const char* messageType, const CCountryTag& concerned, const CExtraTexts& extra) const;
    // Plays "diplomaticsuccess" or "diplomaticfailure" when an answer comes
    // back to the local player as actor.
    void PlayAnswerSound() const;
    // A peaceful act's message by viewpoint: the local player as actor sees
    // the first type at the recipient's acting capital, as recipient the
    // second and anybody else the third, both at the actor's.
    void ShowViewpointMessage(const char* ours, const char* theirs, const char* others,
                              const CExtraTexts& extra = {}) const;
    // Plays the interface sound when the local player is the actor.
    void PlayActorSound(const char* sound) const;
    // Rebuilds the relations and lists of the actor and then the recipient
    // and re-evaluates their pacts.
    void RebuildActorAndRecipient() const;
    // The same rebuild as the action's last change of state.
    void RebuildActorAndRecipientLast() const;
    // While a game runs, every province redraws its relations.
    static void RefreshActionMap();
    // The message with the messenger of war or of peace and further text
    // parameters after the common ones.
    void ShowMessageWith(const char* messageType, const CCountryTag& concerned, bool war,
                         const CExtraTexts& extra) const;

    // For Clone: the copy's last command date is its date.
    template <class T>
    static std::unique_ptr<CDiplomaticAction> CloneOf(const T& action)
    {
        auto copy = std::make_unique<T>(action);
        copy->m_LastCommandDate = copy->m_Date;
        copy->m_DialogOpened = false;
        copy->m_RebuiltBothLast = false;
        return copy;
    }

private:
    CCountryTag m_Actor;
    CCountryTag m_Recipient;
    int m_Answer = PROPOSE;
    COrvDate m_Date;
    COrvDate m_LastCommandDate;
    bool m_Value = true;
    bool m_DialogOpened = false;
    mutable bool m_RebuiltBothLast = false;
};

// The family's null object: no type, never valid, selectable or an offer; its
// title is its one text member, empty.
class CNullDiplomaticAction final : public CDiplomaticAction
{
public:
    void Execute() override {}
    std::string GetTitle() const override { return m_Title; }
    std::string CanDo() const override { return {}; }
    std::string GetDescription() const override { return {}; }
    bool IsValid() const override { return false; }
    bool IsSelectable() const override { return false; }
    int GetActionType() const override { return 0; }
    std::unique_ptr<CDiplomaticAction> Clone() const override { return std::make_unique<CNullDiplomaticAction>(); }
    int GetAIAcceptance() const override { return 0; }
    bool IsOffer() const override { return false; }
    void OpenDialog() override {}
    std::string GetCommandKey() const override { return {}; }

private:
    std::string m_Title;
};
