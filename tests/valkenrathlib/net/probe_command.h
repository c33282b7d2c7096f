#pragma once
// Commands for the tests of the command base and the session: each records
// its execution, its validity is a member, and a hook may run inside Execute.

#include "net/command.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SProbeRun
{
    int m_Value;
    std::uint32_t m_Identity;
    int m_Sender;
    std::string m_Source;
};

struct SProbeLog
{
    static std::vector<SProbeRun>& Runs()
    {
        static std::vector<SProbeRun> runs;
        return runs;
    }
    static std::function<void(int)>& Hook()
    {
        static std::function<void(int)> hook;
        return hook;
    }
};

template <class TDerived, int TOKEN, bool KEPT>
class TProbeCommand : public TCommand<TDerived, TOKEN, KEPT>
{
public:
    TProbeCommand() = default;
    explicit TProbeCommand(int value, bool valid = true) : m_Value(value), m_Valid(valid) {}

    void WriteMembers(CWriter& writer) const override
    {
        CCommand::WriteMembers(writer);
        writer.WriteInt(TOKEN_value, m_Value);
        writer.WriteBool(TOKEN_option, m_Valid);
        if (!m_Padding.empty())
            writer.WriteStringMember(TOKEN_text, m_Padding);
    }
    bool ReadMember(CReader& reader, int token) override
    {
        switch (token)
        {
        case TOKEN_value: reader.ReadInt(m_Value); return true;
        case TOKEN_option: reader.ReadBool(m_Valid); return true;
        case TOKEN_text: m_Padding = reader.ReadString(); return true;
        default: return CCommand::ReadMember(reader, token);
        }
    }
    bool IsValid() const override { return m_Valid; }
    void Execute() override
    {
        SProbeLog::Runs().push_back({m_Value, this->GetIdentity(), this->GetSender(), this->GetSourceName()});
        if (SProbeLog::Hook())
            SProbeLog::Hook()(m_Value);
    }
    int GetValue() const { return m_Value; }
    // Text that only makes the command's packet as large as a test needs.
    void SetPadding(std::string padding) { m_Padding = std::move(padding); }

private:
    int m_Value = 0;
    bool m_Valid = true;
    std::string m_Padding;
};

// Kept for synchronisation.
class CProbeCommand : public TProbeCommand<CProbeCommand, TOKEN_x, true>
{
public:
    using TProbeCommand::TProbeCommand;
};

// 511 tokens after the first: the same bucket.
class CProbeTwinCommand : public TProbeCommand<CProbeTwinCommand, TOKEN_success, false>
{
public:
    using TProbeCommand::TProbeCommand;
};

// Registers both probes for the test's life and empties the run log.
class CProbePrototypes
{
public:
    CProbePrototypes()
    {
        CommandPrototypes::Register(std::make_unique<CProbeCommand>());
        CommandPrototypes::Register(std::make_unique<CProbeTwinCommand>());
        SProbeLog::Runs().clear();
        SProbeLog::Hook() = nullptr;
    }
    ~CProbePrototypes()
    {
        CommandPrototypes::Remove(CProbeCommand::TYPE);
        CommandPrototypes::Remove(CProbeTwinCommand::TYPE);
        SProbeLog::Hook() = nullptr;
    }
    CProbePrototypes(const CProbePrototypes&) = delete;
    CProbePrototypes& operator=(const CProbePrototypes&) = delete;
};
