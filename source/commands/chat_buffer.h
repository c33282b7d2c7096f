#pragma once
// A chat buffer: lines of chat that a window shows. The in-game chat buffer
// is registered under a fixed identity; commands find a buffer by identity,
// checked for its class.

#include "net/command.h"
#include "persistence/id.h"
#include "persistence/keywords.h"
#include "persistence/ref.h"
#include "persistence/reference_object.h"

#include <string>

class CChatBuffer : public CReferenceObject
{
public:
    static constexpr CID INGAME_ID{22, 26};

    virtual void AddLine(const std::string& line) = 0;

    // Writes "user> text" into a chat buffer. Only the host sends it.
    class CWriteToChatBuffer : public TCommand<CWriteToChatBuffer, TOKEN_writetochatbuffer, true>
    {
    public:
        CWriteToChatBuffer() = default;
        CWriteToChatBuffer(const CID& buffer, std::string text, std::string user);
        void WriteMembers(CWriter& writer) const override;
        bool ReadMember(CReader& reader, int token) override;
        // Sent by the host, and the buffer is registered on this machine.
        bool IsValid() const override;
        void Execute() override;

    private:
        CID m_Buffer;
        std::string m_Text;
        std::string m_User;
    };
};
