#pragma once
// The identity of a game object that others refer to in files and messages:
// a type word and an id word. Types up to 4712 come from data files; objects
// made while the game runs get the type 4712 + the id of the machine that made them.

#include <cstdint>

class CReader;
class CWriter;

class CID
{
public:
    // The highest type of the data-file identities, and the base of the run-time types.
    static constexpr uint32_t RUN_TIME_TYPE_BASE = 4712;

    constexpr CID() = default;
    constexpr CID(uint32_t type, uint32_t id) : m_Type(type), m_Id(id) {}

    constexpr uint32_t GetType() const { return m_Type; }
    constexpr uint32_t GetId() const { return m_Id; }
    void SetType(uint32_t type) { m_Type = type; }
    void SetId(uint32_t id) { m_Id = id; }

    constexpr bool IsNull() const { return m_Type == 0 && m_Id == 0; }
    // Identities of the data-file table; run-time identities of machine 0 (type
    // 4712) live there too.
    constexpr bool IsDataFileType() const { return m_Type <= RUN_TIME_TYPE_BASE; }

    constexpr bool operator==(const CID& other) const { return m_Type == other.m_Type && m_Id == other.m_Id; }
    constexpr bool operator!=(const CID& other) const { return !(*this == other); }

private:
    uint32_t m_Type = 0;
    uint32_t m_Id = 0;
};
