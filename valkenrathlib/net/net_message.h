#pragma once
// What travels between the machines of a game, as bytes: the eight-byte
// control message with an optional payload, the command packet, the
// kept-command list that a joining machine receives with the game state, and
// the version record. Everything here is encoding and decoding over byte
// buffers; the endpoints send and receive them.
//
// Received bytes are untrusted: a control message shorter than 8 bytes, and a
// command packet with an unknown type token, a value cut short or bytes after
// the command, decode to nothing (logged), never to a half-read object.

#include "net/command.h"
#include "vfs/byte_buffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class CVersion;

// Channel 0 carries commands, channel 1 control messages and their payloads.
constexpr int COMMAND_CHANNEL = 0;
constexpr int CONTROL_CHANNEL = 1;
constexpr int CHANNEL_COUNT = 2;
constexpr int CONTROL_HEADER_SIZE = 8;

enum EControlMessage : std::uint32_t
{
    MESSAGE_MACHINE_ID_ASSIGNED = 0,
    MESSAGE_SUCCESSOR_ADDRESS = 1,
    MESSAGE_MACHINE_JOINED = 2,
    MESSAGE_MACHINE_LEFT = 3,
    MESSAGE_TICK_RESET = 4,
    MESSAGE_TICK_HEARTBEAT = 5,
    MESSAGE_SUCCESSOR_ID = 7,
    MESSAGE_CONNECTION_REQUEST = 8,
    MESSAGE_REJOIN_REQUEST = 9,
    MESSAGE_REJOIN_REFUSED = 11,
    MESSAGE_TYPE_REQUEST = 12,
    MESSAGE_VERSION_REQUEST = 13,
    MESSAGE_HOT_JOIN_REQUEST = 14,
    MESSAGE_HOT_JOIN_ACCEPTED = 15,
    MESSAGE_HOT_JOIN_DECLINED = 16,
    MESSAGE_GAME_TYPE = 17,
    MESSAGE_GAME_STATE = 18,
    MESSAGE_MACHINE_KICKED = 19,
    MESSAGE_BANNED = 20,
    MESSAGE_VERSION_INFO = 21,
    MESSAGE_GAME_STATUS = 23,
    MESSAGE_GAME_INFO_REQUEST = 24,
    MESSAGE_CHECK_VERSION = 25,
    // Both ways between a host and a machine with a machine id, value 0 and
    // no payload: the sender is still there.
    MESSAGE_KEEP_ALIVE = 26,
};

struct SControlMessage
{
    std::uint32_t m_Type = 0;
    // An IPv4 address travels as the raw address word, never converted.
    std::int32_t m_Value = 0;
    CByteBuffer m_Payload;
};

// A command message that the lobby server's endpoint received from a peer and
// keeps until it is read: where it came from, its bytes, and the name of the
// session that reads it. The sender's machine id is the one its connection
// was given, never one the bytes claim; the bytes are unread, and whoever
// reads them checks them.
struct SReceivedCommand
{
    SReceivedCommand(CByteBuffer payload, std::string sourceName)
        : m_Payload(std::move(payload)), m_SourceName(std::move(sourceName))
    {
    }

    std::uint32_t m_SenderAddress = 0;
    std::uint16_t m_SenderPort = 0;
    int m_SenderMachineId = 0;
    CByteBuffer m_Payload;
    std::string m_SourceName;
};

// The header, type then value, both little-endian, then the payload bytes.
CByteBuffer EncodeControlMessage(std::uint32_t type, std::int32_t value, const CByteBuffer& payload = CByteBuffer());
// False, logged and nothing filled, for fewer than 8 bytes; otherwise the
// header and the bytes after it as the payload.
bool DecodeControlMessage(const std::uint8_t* bytes, std::size_t size, SControlMessage& message);

// The command's binary form: its type token as the key, its block as the value.
CByteBuffer WriteCommandPacket(const CCommand& command);
// The command of a packet, read by a reader named after the receiving
// session; null, logged, when the token has no prototype, the bytes end
// early or bytes follow the command.
std::unique_ptr<CCommand> ReadCommandPacket(const std::uint8_t* bytes, std::size_t size, const std::string& sourceName);
// The same, reading the packet's bytes in place instead of a copy of them;
// the packet is left as it was.
std::unique_ptr<CCommand> ReadCommandPacket(CByteBuffer& packet, const std::string& sourceName);

// The payload of the game-state message: commandlist = { the commands }; no
// bytes at all for an empty list.
CByteBuffer WriteKeptCommandList(const CCommandList& commands);
// Appends the commands of such a payload to the list (none for no bytes);
// false (and the list as it was) when the payload is cut short.
bool ReadKeptCommandList(const CByteBuffer& payload, const std::string& sourceName, CCommandList& commands);
// The whole game-state message {18, 0} with the kept commands behind it: 8
// bytes when the list is empty.
CByteBuffer MakeGameStateMessage(const CCommandList& commands);

// The payload of the version message: version = { the record }.
CByteBuffer WriteVersionRecord(const CVersion& version);
bool ReadVersionRecord(const CByteBuffer& payload, CVersion& version);

// The payload of the hot-join request: the player's name as one string value.
CByteBuffer WriteStringPayload(const std::string& text);
bool ReadStringPayload(const CByteBuffer& payload, std::string& text);
