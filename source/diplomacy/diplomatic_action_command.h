#pragma once
// The command that carries a diplomatic action to every machine: a new act or
// offer (answer 0) from the machine that controls the actor, or the answer to
// an open offer from the machine that controls the recipient. Every machine
// keeps each country's open offers, so every machine decides alike whether an
// answer answers an offer really made.

#include "net/command.h"
#include "persistence/keywords.h"

#include <memory>

class CDiplomaticAction;

class CDiplomaticActionCommand : public CCommand
{
public:
    static constexpr int TYPE = TOKEN_diplomaticactioncommand;

    // The registry's prototype and a command about to be read: no action.
    CDiplomaticActionCommand();
    explicit CDiplomaticActionCommand(std::unique_ptr<CDiplomaticAction> action);
    // The copy's action keeps the last command date of the action it copies.
    CDiplomaticActionCommand(const CDiplomaticActionCommand& other);
    ~CDiplomaticActionCommand() override;

    // The base members, then the action under its type keyword.
    void WriteMembers(CWriter& writer) const override;
    // The first key that names an action type makes the action, which reads
    // its block; a second one is malformed and spoils the command. The base
    // keys go to the base; any other key is an unknown action: logged, its
    // value skipped, the command spoilt. A spoilt command drops its action
    // and reads nothing more. Nothing is validated while reading.
    bool ReadMember(CReader& reader, int token) override;

    int GetType() const override { return TYPE; }
    bool IsKeptForSynch() const override { return false; }
    std::unique_ptr<CCommand> Clone(const std::string& sourceName) const override;
    // A real actor and recipient that differ; the sender by the answer (0 and
    // 3 the actor's machine, 1 and 2 the recipient's, nothing else); an answer
    // only to an open offer of the recipient equal to it; a human's own act
    // selectable as its screen would have it; then IsValidAtOnce.
    bool IsValid() const override;
    // The actor for an act or offer, the recipient for an answer; 0 without
    // an action or for any other answer.
    int GetControllingCountry() const override;
    // On every machine: a new act or offer takes today's date; an answer takes
    // its offer off the recipient's list. Then the action runs and a copy goes
    // to the recipient's list (a new one) or the actor's (an answer), whose
    // relations are then rebuilt.
    void Execute() override;

    // The action's own validity, its standing rules and the diplomat's
    // journey, without the sender: for a command executed at once inside
    // another execution or an effect.
    bool IsValidAtOnce() const;
    // Executes it when IsValidAtOnce holds; whether it ran.
    bool ExecuteAtOnce();

    // Null for an empty command.
    const CDiplomaticAction* GetAction() const { return m_Action.get(); }

private:
    bool IsSentByController() const;
    bool AnswersOpenOffer() const;
    bool PassesHumanChoice() const;
    void Spoil();

    std::unique_ptr<CDiplomaticAction> m_Action;
    // A read that met a second action or an unknown key: never valid.
    bool m_Spoilt = false;
};
