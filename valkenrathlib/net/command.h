#pragma once
// Commands: every change to a running game, and every message of the chat,
// travels as a CCommand. A command writes and reads itself in the data-script
// form, is re-made on the receiving machine from its type token through the
// prototype table, says whether it may run (IsValid looks, never touches) and
// runs (Execute).
//
// The sender is the machine slot the command came from. Only an endpoint sets
// it: the local endpoint its own machine id, a host the id of the peer the
// bytes came from; whatever a payload carries under the key machine is
// overwritten before IsValid runs, so IsValid may trust it.

#include "persistence/factory.h"
#include "persistence/id.h"
#include "persistence/persistent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CReader;
class CWriter;

class CCommand : public CPersistent
{
public:
    // The tick stamp of a command that no session has stamped.
    static constexpr std::uint16_t UNSTAMPED = 0xFFFF;
    // The machine that hosts every game, keeps time and runs the computer opponent.
    static constexpr int HOST_MACHINE_ID = 1;

    explicit CCommand(int type);
    // Copies every base member but the source name, which starts empty.
    CCommand(const CCommand& other);
    CCommand& operator=(const CCommand&) = delete;
    ~CCommand() override;

    // tickstamp, istargetasynchronous, identity and machine. Every subclass
    // writes its own members and calls this, before or after them as its
    // class fixes.
    void WriteMembers(CWriter& writer) const override;
    // The base keys; any other key is passed over in silence (a block whole).
    // The first key read names the source when the source name is empty.
    bool ReadMember(CReader& reader, int token) override;

    virtual void Execute();
    virtual int GetType() const = 0;
    virtual bool IsKeptForSynch() const = 0;
    // A new command of the same class with the same members; the copy's
    // source name is empty (the argument is not stored).
    virtual std::unique_ptr<CCommand> Clone(const std::string& sourceName) const = 0;
    virtual bool IsValid() const = 0;
    // Checked when the command is posted. A command filling a unit that an
    // earlier command of the same batch makes (named by an outbox token)
    // checks all but that unit, which exists only once the batch runs.
    virtual bool IsValidAtPost() const { return IsValid(); }
    // The index of the country whose machine may send the command (the one
    // the sender rule asks about); 0 for a command that names none, which no
    // script may post.
    virtual int GetControllingCountry() const { return 0; }
    // A command that reserves identities for the objects it will create takes
    // them afresh: the outboxes of the parallel passes call it on the main
    // thread as they post, so that the identities follow the posting order
    // and not the order in which worker threads made the commands.
    virtual void ReserveIdsAtPost() {}
    // Marks the constructors of commands that take no identities when made:
    // their ReserveIdsAtPost takes them when an outbox posts the command.
    struct SIdsAtPost
    {
    };
    // An outbox token stands for an identity not taken yet: a command made
    // in a parallel pass names it where the identity goes, and the outbox,
    // posting on the main thread, gives the identity. The first command of
    // an outbox slot naming a token reserves it (ReserveTokenId); the later
    // ones of the slot take it (TakeTokenId). 0 names no token.
    virtual std::uint32_t GetIdToken() const { return 0; }
    virtual CID ReserveTokenId() { return CID(); }
    virtual void TakeTokenId(const CID& /*id*/) {}
    // Whether an outbox may have the command's endpoint prepare it on a
    // worker thread (CSessionEndpoint::Prepare) while the game stands still:
    // writing it, reading it back and IsValidAtPost read only the command
    // and the game, change nothing but the command, and take or register no
    // identity; it reserves none at post and names no token (an outbox
    // prepares none that does).
    virtual bool MayBePreparedOffThread() const { return false; }

    std::uint32_t GetTargetAddress() const { return m_TargetAddress; }
    void SetTargetAddress(std::uint32_t address) { m_TargetAddress = address; }
    std::uint16_t GetTargetPort() const { return m_TargetPort; }
    void SetTargetPort(std::uint16_t port) { m_TargetPort = port; }

    // The type token that the prototype table files the command under.
    int GetRegistryKey() const { return m_RegistryKey; }
    const std::string& GetSourceName() const { return m_SourceName; }
    std::uint16_t GetTickStamp() const { return m_TickStamp; }
    void SetTickStamp(std::uint16_t stamp) { m_TickStamp = stamp; }
    bool IsTargetAsynchronous() const { return m_Asynchronous; }
    void SetTargetAsynchronous(bool asynchronous) { m_Asynchronous = asynchronous; }
    std::uint32_t GetIdentity() const { return m_Identity; }
    void SetIdentity(std::uint32_t identity) { m_Identity = identity; }
    // The machine slot the command came from; 0 until an endpoint stamps it.
    int GetSender() const { return m_Sender; }
    void SetSender(int machineId) { m_Sender = machineId; }

    static int GetHostMachineId() { return HOST_MACHINE_ID; }

protected:
    bool IsSentByHost() const { return m_Sender == HOST_MACHINE_ID; }
    // The sender is the host or the machine of this player (player ids are
    // machine ids).
    bool IsSentByHostOrPlayer(int playerId) const { return IsSentByHost() || m_Sender == playerId; }
    // Whether identities reserved by the command's maker are sound: count
    // identities from first, of the sender's own run-time type, none of them
    // registered yet. A count of 0 is always sound.
    bool AreReservedIdsValid(const CID& first, std::uint32_t count) const;
    // The first of count identities that this machine reserves for objects the
    // command will create (the data constructors call it).
    static CID ReserveIds(std::uint32_t count);

private:
    std::string m_SourceName;
    std::uint32_t m_TargetAddress = 0;
    std::uint16_t m_TargetPort = 0;
    // The type token; the class's own token at construction.
    int m_RegistryKey;
    std::uint16_t m_TickStamp = UNSTAMPED;
    bool m_Asynchronous = false;
    std::uint32_t m_Identity = 0;
    int m_Sender = 0;
};

// The pattern of most command classes: the type token, whether the session
// keeps a clone for machines that join later, and Clone by copy construction.
template <class TDerived, int TOKEN, bool KEPT_FOR_SYNCH>
class TCommand : public CCommand
{
public:
    static constexpr int TYPE = TOKEN;

    TCommand() : CCommand(TOKEN) {}
    int GetType() const override { return TOKEN; }
    bool IsKeptForSynch() const override { return KEPT_FOR_SYNCH; }
    std::unique_ptr<CCommand> Clone(const std::string&) const override
    {
        return std::make_unique<TDerived>(static_cast<const TDerived&>(*this));
    }
};

// The prototype table: one prototype per type token, in 511 buckets by the
// token taken as unsigned. The table owns its prototypes until the process ends.
namespace CommandPrototypes
{
constexpr int BUCKET_COUNT = 511;

int GetBucket(int token);
// Files the prototype at the head of its bucket; false (and nothing filed)
// when its token is registered already.
bool Register(std::unique_ptr<CCommand> prototype);
const CCommand* Find(int token);
int GetCount();
// Drops the prototype of the token (tests make and drop their own kinds).
void Remove(int token);
} // namespace CommandPrototypes

// A new command of the token's class, not yet read, whose source name will be
// the reader's; null, with "Couldn't find command <token>" logged, when no
// prototype has the token.
std::unique_ptr<CCommand> CreateCommand(const CReader& reader, int token);

// The factory that reading hands to the persistent-list protocol.
class CCommandFactory : public CFactory
{
public:
    // CreateCommand; the caller owns the result.
    CPersistent* Create(CReader& reader, int token) override;
};

using CCommandList = std::vector<std::unique_ptr<CCommand>>;

// Reads commands, each its type keyword and its block, up to the closing "}"
// or the end of the input (which is taken), appending them to the list. A
// command whose token has no prototype is passed over with its whole block,
// so the commands after it are still read.
void ReadCommandList(CReader& reader, CCommandList& list, CCommandFactory& factory);
// Each command as its type keyword and its block, in list order.
void WriteCommandList(CWriter& writer, const CCommandList& list);
