// The command base, the prototype table and the readers of command lists.

#include "net/command.h"

#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "persistence/writer.h"
#include "platform/log.h"

#include <array>

CCommand::CCommand(int type) : m_RegistryKey(type)
{
}

// The source name stays empty so that a clone takes the name of the input it is read from, in
// ReadMember. A new base member must be listed here too, since TCommand::Clone copies through this
// constructor and a member left out falls back to its default.
CCommand::CCommand(const CCommand& other)
    : CPersistent(other),
      m_TargetAddress(other.m_TargetAddress),
      m_TargetPort(other.m_TargetPort),
      m_RegistryKey(other.m_RegistryKey),
      m_TickStamp(other.m_TickStamp),
      m_Asynchronous(other.m_Asynchronous),
      m_Identity(other.m_Identity),
      m_Sender(other.m_Sender)
{
}

CCommand::~CCommand() = default;

// Target address, target port, source name and registry key are not written; a receiver has the
// key from the prototype it clones.
void CCommand::WriteMembers(CWriter& writer) const
{
    writer.WriteInt(TOKEN_tickstamp, m_TickStamp);
    writer.WriteBool(TOKEN_istargetasynchronous, m_Asynchronous);
    writer.WriteUnsigned(TOKEN_identity, m_Identity);
    writer.WriteInt(TOKEN_machine, m_Sender);
}

bool CCommand::ReadMember(CReader& reader, int token)
{
    if (m_SourceName.empty())
        m_SourceName = reader.GetInputName();
    switch (token)
    {
    case TOKEN_tickstamp:
        reader.ReadUShort(m_TickStamp);
        return true;
    case TOKEN_istargetasynchronous:
        reader.ReadBool(m_Asynchronous);
        return true;
    case TOKEN_identity:
        reader.ReadUnsigned(m_Identity);
        return true;
    case TOKEN_machine:
        reader.ReadInt(m_Sender);
        return true;
    default:
        reader.SkipValue();
        return true;
    }
}

void CCommand::Execute()
{
}

// For sender 3, first id 100 and count 4, the type must be RUN_TIME_TYPE_BASE + 3 and ids 100 to
// 103 must be absent from the registry; one hit refuses the whole range.
bool CCommand::AreReservedIdsValid(const CID& first, std::uint32_t count) const
{
    if (count == 0)
        return true;
    // Without the first test the cast would turn a negative sender into a type below the base.
    if (m_Sender < 0 || first.GetType() != CID::RUN_TIME_TYPE_BASE + static_cast<std::uint32_t>(m_Sender))
        return false;
    const CIdRegistry& registry = CIdRegistry::GetInstance();
    for (std::uint32_t i = 0; i < count; ++i)
        if (registry.FindById(CID(first.GetType(), first.GetId() + i)) != nullptr)
            return false;
    return true;
}

CID CCommand::ReserveIds(std::uint32_t count)
{
    return CIdRegistry::GetInstance().ReserveIds(count);
}

namespace
{
// Chains are vectors whose front is the bucket's head; tokens are unique, so
// the order within a chain never decides a look-up.
using CBucket = std::vector<std::unique_ptr<CCommand>>;

struct SPrototypeTable
{
    std::array<CBucket, CommandPrototypes::BUCKET_COUNT> m_Buckets;
    int m_Count = 0;
};

SPrototypeTable& GetTable()
{
    // Built on the first call, so a prototype registered while static objects are still being
    // constructed finds the table ready, whatever their order.
    static SPrototypeTable table;
    return table;
}
} // namespace

namespace CommandPrototypes
{
// The cast keeps the index within 0 to 510 for negative tokens too: -1 is taken as 4294967295 and
// lands in bucket 31. Tokens 1 and 512 share bucket 1, so a look-up must still compare the key.
int GetBucket(int token)
{
    return static_cast<int>(static_cast<std::uint32_t>(token) % BUCKET_COUNT);
}

bool Register(std::unique_ptr<CCommand> prototype)
{
    // This test keeps tokens unique, on which Find and Remove rely when they stop at the first
    // match.
    if (!prototype || Find(prototype->GetRegistryKey()) != nullptr)
        return false;
    SPrototypeTable& table = GetTable();
    CBucket& bucket = table.m_Buckets[GetBucket(prototype->GetRegistryKey())];
    bucket.insert(bucket.begin(), std::move(prototype));
    ++table.m_Count;
    return true;
}

const CCommand* Find(int token)
{
    for (const auto& prototype : GetTable().m_Buckets[GetBucket(token)])
        if (prototype->GetRegistryKey() == token)
            return prototype.get();
    return nullptr;
}

int GetCount()
{
    return GetTable().m_Count;
}

// Destroys the prototype, so a pointer that Find gave for the token dangles afterwards. An unknown
// token changes nothing, the count included.
void Remove(int token)
{
    SPrototypeTable& table = GetTable();
    CBucket& bucket = table.m_Buckets[GetBucket(token)];
    for (auto it = bucket.begin(); it != bucket.end(); ++it)
        if ((*it)->GetRegistryKey() == token)
        {
            bucket.erase(it);
            --table.m_Count;
            return;
        }
}
} // namespace CommandPrototypes

std::unique_ptr<CCommand> CreateCommand(const CReader& reader, int token)
{
    const CCommand* prototype = CommandPrototypes::Find(token);
    if (prototype == nullptr)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Couldn't find command " << token << std::endl;
        return nullptr;
    }
    return prototype->Clone(reader.GetInputName());
}

CPersistent* CCommandFactory::Create(CReader& reader, int token)
{
    return CreateCommand(reader, token).release();
}

void ReadCommandList(CReader& reader, CCommandList& list, CCommandFactory& factory)
{
    for (;;)
    {
        const int next = reader.Peek();
        // The closing brace is taken here, so that a reader inside an enclosing block goes on
        // behind this list.
        if (next == TOKEN_CLOSE_BRACE || next == TOKEN_END_OF_INPUT)
        {
            reader.Take();
            return;
        }
        if (!reader.NextMember())
            return;
        std::unique_ptr<CPersistent> made(factory.Create(reader, reader.GetKey()));
        auto* command = dynamic_cast<CCommand*>(made.get());
        // Null covers an unknown token and also an object that is no command; made still owns the
        // latter and frees it before the next turn.
        if (command == nullptr)
        {
            reader.SkipValue();
            continue;
        }
        // Released only once the cast has succeeded, so that the object has one owner at a time
        // and is freed if ReadBlock throws.
        made.release();
        std::unique_ptr<CCommand> owned(command);
        reader.ReadBlock(*owned);
        list.push_back(std::move(owned));
    }
}

void WriteCommandList(CWriter& writer, const CCommandList& list)
{
    // Entries are dereferenced unchecked, so the list must hold no null.
    for (const auto& command : list)
        writer.WriteObjectMember(command->GetType(), *command);
}
