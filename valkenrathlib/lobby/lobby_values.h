#pragma once
// How the lobby's commands and records write and read their member values,
// and the bounds a value from a peer must keep. A read that breaks a bound
// answers false; the command then refuses to run.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CByteBuffer;
class CReader;
class CWriter;

namespace LobbyValues
{
// User, channel and game names, game and channel passwords, digests.
constexpr std::size_t MAX_NAME_BYTES = 64;
// A chat line and the message of the day.
constexpr std::size_t MAX_CHAT_BYTES = 250;
// Entries of any list a command carries.
constexpr std::size_t MAX_LIST_ENTRIES = 1000;
// Stored game data, decoded (the largest packet the transport carries).
constexpr std::size_t MAX_DATA_BYTES = 32 * 1024 * 1024;

// What is wrong with a user name, or empty when nothing is: empty, longer
// than MAX_NAME_BYTES, or holding a control byte (below 0x20, or 0x7F) or
// the double quote.
std::string UserNameFault(const std::string& name);
// The text with its control bytes written as \xHH, for a terminal or a log.
std::string Printable(const std::string& text);

// A string of at most maxBytes; one line unless newlines are allowed (a
// line break then reads as "Unreadable String", which is kept).
bool ReadBoundedString(CReader& reader, std::string& value, std::size_t maxBytes, bool newlinesAllowed = false);
// The first character of the value's text less "0": 0 to 9 survive.
bool ReadDigit(CReader& reader, int& value);
void WriteDigit(CWriter& writer, int key, int value);
// A block of string tokens, each a bounded name; nothing at all when empty.
bool ReadNameList(CReader& reader, std::vector<std::string>& names);
void WriteNameList(CWriter& writer, int key, const std::vector<std::string>& names);
// A block of string tokens holding the base64 text in pieces of 254.
bool ReadData(CReader& reader, CByteBuffer& data);
void WriteData(CWriter& writer, int key, const CByteBuffer& data);

// A time as five numbers, written "2009-07-03 09:05".
struct SDateTime
{
    int m_Year = 0;
    int m_Month = 0;
    int m_Day = 0;
    int m_Hour = 0;
    int m_Minute = 0;

    bool operator==(const SDateTime&) const = default;
};
std::string FormatDateTime(const SDateTime& time);
// Split at the first two "-", the first blank and the first ":"; a text that
// does not split so, or whose pieces are not numbers, gives zeros.
SDateTime ParseDateTime(const std::string& text);
// The decimal value of a store's text; 0 for text that is no number.
int ToInt(const std::string& text);
} // namespace LobbyValues

// Records a command holds: the ones the command was made with, which it
// refers to and never deletes, or the ones it read, which it owns. A copy of
// an owning list owns copies of the records; a copy of a referring list
// refers to the same records.
template <class T>
class TLobbyRecords
{
public:
    TLobbyRecords() = default;
    explicit TLobbyRecords(std::vector<const T*> records) : m_Records(std::move(records)) {}
    TLobbyRecords(const TLobbyRecords& other) : m_Records(other.m_Records)
    {
        if (other.m_Owned.empty())
            return;
        m_Records.clear();
        for (const auto& owned : other.m_Owned)
            Add(std::make_unique<T>(*owned));
    }
    TLobbyRecords(TLobbyRecords&&) = default;
    TLobbyRecords& operator=(const TLobbyRecords&) = delete;
    TLobbyRecords& operator=(TLobbyRecords&&) = default;

    void Add(std::unique_ptr<T> record)
    {
        m_Records.push_back(record.get());
        m_Owned.push_back(std::move(record));
    }
    const std::vector<const T*>& Get() const { return m_Records; }
    std::size_t GetCount() const { return m_Records.size(); }
    bool OwnsRecords() const { return !m_Owned.empty(); }

private:
    std::vector<const T*> m_Records;
    std::vector<std::unique_ptr<T>> m_Owned;
};
