#pragma once
// What the host's and the client's packet fuzz targets share: the input as a
// run of transport events for a transport in memory. Each event is a kind
// byte (connect, disconnect, receive), a peer byte, a channel byte, a
// two-byte little-endian length and that many packet bytes.

#include "net/net_message.h"
#include "support/fake_transport.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fuzz
{
constexpr int NETWORK_PEERS = 4;

// The events of the input into the transport; an event cut short ends it.
inline void QueueNetworkEvents(const std::uint8_t* data, std::size_t size, CFakeTransport& transport)
{
    std::size_t at = 0;
    while (at + 5 <= size)
    {
        const int kind = data[at] % 3;
        const int peer = data[at + 1] % NETWORK_PEERS;
        const int channel = data[at + 2] % 3;
        const std::size_t length = data[at + 3] | static_cast<std::size_t>(data[at + 4]) << 8;
        at += 5;
        if (at + length > size)
            return;
        if (kind == 0)
            transport.QueueConnect(peer, 0x0200007Fu + (static_cast<std::uint32_t>(peer) << 24),
                                   static_cast<std::uint16_t>(4000 + peer));
        else if (kind == 1)
            transport.QueueDisconnect(peer);
        else
            transport.QueueReceive(peer, channel, CByteBuffer(data + at, length));
        at += length;
    }
}

// One event in the input's form.
inline void AppendNetworkEvent(std::string& input, int kind, int peer, int channel, const CByteBuffer& packet)
{
    input.push_back(static_cast<char>(kind));
    input.push_back(static_cast<char>(peer));
    input.push_back(static_cast<char>(channel));
    input.push_back(static_cast<char>(packet.GetSize() & 0xFF));
    input.push_back(static_cast<char>(packet.GetSize() >> 8));
    input.append(reinterpret_cast<const char*>(packet.GetData()), packet.GetSize());
}

inline void WriteSeed(const std::filesystem::path& folder, const char* name, const std::string& input)
{
    std::ofstream(folder / name, std::ios::binary) << input;
}
} // namespace fuzz
