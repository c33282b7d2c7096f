#pragma once
// The command by which a human player changes how much of the country the
// computer runs for that player: one entry of the automation list, the level
// of the production-slider or the research-slider automation, the trade
// flag, or the lock of one IC slider of the player's country. It carries no
// player: it always changes the record (or the country) of the machine that
// sent it, on every machine alike.

#include "net/command.h"
#include "persistence/keywords.h"

class CHumanPlayer;

class CSetAutomationCommand : public TCommand<CSetAutomationCommand, TOKEN_set_automation_command, true>
{
public:
    enum EField : int
    {
        FIELD_ENTRY = 0,
        FIELD_SLIDERS = 1,
        FIELD_RESEARCH_SLIDERS = 2,
        FIELD_TRADE = 3,
        // entry: the slider's place in the production screen's list.
        FIELD_SLIDER_LOCK = 4,
        FIELD_COUNT = 5,
    };
    // The levels the two slider automations take: 0 (by hand) to 3.
    static constexpr int SLIDER_LEVEL_COUNT = 4;
    // The research-slider level also sets this entry of the automation list
    // (the technology screen's): 1 unless the level is 0.
    static constexpr int TECHNOLOGY_AUTOMATION_ENTRY = 2;

    CSetAutomationCommand() = default;
    // An entry of the automation list (entry counts only for FIELD_ENTRY and
    // FIELD_SLIDER_LOCK).
    CSetAutomationCommand(EField field, int entry, int value);
    static CSetAutomationCommand ForEntry(int entry, int value) { return {FIELD_ENTRY, entry, value}; }
    static CSetAutomationCommand ForField(EField field, int value) { return {field, 0, value}; }
    static CSetAutomationCommand ForSliderLock(int position, bool locked)
    {
        return {FIELD_SLIDER_LOCK, position, locked ? 1 : 0};
    }

    // type = field, index = entry (only for an entry), value = value.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // The sender has a human player's record, the field is known and the
    // value lies in its range: 0 or 1 for an entry and the trade flag, a
    // slider level for the sliders. The entry that the save uses for the
    // automation number is refused: what it held would be gone after a load.
    bool IsValid() const override;
    // Stores the value in the sender's record. On the sender's own machine
    // the AI of the player's country takes the choice up and the country
    // screen is shown again.
    void Execute() override;

    EField GetField() const { return static_cast<EField>(m_Field); }
    int GetEntry() const { return m_Entry; }
    int GetValue() const { return m_Value; }

    // Whether the value fits the field (and the entry).
    static bool IsInRange(int field, int entry, int value);

private:
    void Store(CHumanPlayer& player) const;
    void ApplyOnPlayersMachine(const CHumanPlayer& player) const;

    int m_Field = FIELD_ENTRY;
    int m_Entry = 0;
    int m_Value = 0;
};
