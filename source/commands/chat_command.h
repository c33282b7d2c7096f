#pragma once
// The command that delivers one chat message record to a chat buffer on
// every machine. The record is written last, as a block under its own type
// token; a command in which another key follows the record is refused, so a
// record is never lost or replaced in silence. On execution the sender's user
// name and country come from the machine slot that sent the command, never
// from the record, and the texts lose their escape bytes.

#include "commands/chat_buffer.h"
#include "gui/chat_message.h"
#include "net/command.h"
#include "persistence/keywords.h"
#include "persistence/ref.h"

#include <memory>

class CChatCommand : public TCommand<CChatCommand, TOKEN_chatmessage, false>
{
public:
    // The registry's prototype: no target, no record.
    CChatCommand() = default;
    // Takes over the record.
    CChatCommand(std::unique_ptr<CChatMessage> record, CChatBuffer& target);
    // Copies the base members and the target, with a clone of the record.
    CChatCommand(const CChatCommand& other);

    // The base members, chatbuffer, then the record's block.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // The target exists, and no key followed the record.
    bool IsValid() const override;
    void Execute() override;

    const CChatMessage* GetRecord() const { return m_Record.get(); }
    const CID& GetTargetId() const { return m_Target.GetId(); }

private:
    // The record as the sender's machine may have it shown.
    std::unique_ptr<CChatMessage> MakeDelivered() const;

    CRef<CChatBuffer> m_Target;
    std::unique_ptr<CChatMessage> m_Record;
    bool m_KeyAfterRecord = false;
};
