#pragma once
// A message to the local player: its type, the named values its texts are
// filled with, the countries and the province it is about, and a few extras
// (a free text key for the shell, a unit, the election results). A message
// that was logged with a callback is a CFunctionMessage, which calls its
// owner back when the player activates it.

#include "persistence/country_tag.h"
#include "persistence/id.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CIdeologyData;
class CLocalisedText;
class CMessage;
class CMessageType;
class CProvince;

// A message's callback with its owner bound in: what a popup's answering
// button runs. True keeps the popup open.
using FMessageCallback = std::function<bool(CMessage&)>;

// The callback of the owner's member; empty without an owner or a member.
template <class T>
FMessageCallback BindMessageCallback(T* owner, bool (T::*callback)(CMessage&))
{
    if (owner == nullptr || callback == nullptr)
        return {};
    return [owner, callback](CMessage& message) { return (owner->*callback)(message); };
}

// The game's province of the id, where messages take their locations from:
// null for an id of 0 or below, outside the game's provinces, or without a game.
CProvince* FindMessageProvince(int id);

class CMessage
{
public:
    // (key, value) in the order added; each value may itself be a text key.
    using CTextValues = std::vector<std::pair<std::string, std::string>>;
    using CPayload = std::shared_ptr<const CIdeologyData>;

    // Without a province the message is about the capital of its country
    // (index not 0), else of its second country (index not 0); a capital of
    // 0 or outside the game's provinces is none. The date text is the game
    // date now (empty while there is no game state).
    CMessage(CMessageType* type, CTextValues textValues = {}, CProvince* province = nullptr, std::string textKey = {},
             CPayload payload = {}, const CCountryTag& country = CCountryTag(),
             const CCountryTag& secondCountry = CCountryTag(), const CID& unit = CID());
    CMessage(const CMessage&) = default;
    CMessage& operator=(const CMessage&) = default;
    CMessage(CMessage&&) noexcept = default;
    CMessage& operator=(CMessage&&) noexcept = default;
    virtual ~CMessage();

    virtual std::unique_ptr<CMessage> Clone() const;
    // What activating the message in the log or a popup does: nothing here.
    virtual bool Activate();

    const std::string& GetDateText() const { return m_DateText; }
    CMessageType* GetType() const { return m_Type; }
    const CTextValues& GetTextValues() const { return m_TextValues; }
    // The first value of the key; empty when there is none.
    std::string GetTextValue(const std::string& key) const;
    const CCountryTag& GetCountry() const { return m_Country; }
    const CCountryTag& GetSecondCountry() const { return m_SecondCountry; }
    CProvince* GetProvince() const { return m_Province; }
    bool IsDeclined() const { return m_Declined; }
    void SetDeclined(bool declined) { m_Declined = declined; }
    const std::string& GetTextKey() const { return m_TextKey; }
    const CID& GetUnit() const { return m_Unit; }
    const CPayload& GetPayload() const { return m_Payload; }

    // The province of the message, or the capital of its country or second
    // country as at construction; null when there is none.
    CProvince* FindLocation() const;
    // One parameter per text value, each a text made from the value.
    void AddTextParameters(CLocalisedText& text) const;
    // The message's line in the message log: the date text, a blank and the
    // type's "_LOG" text. A message without a date text takes the game date
    // now and keeps it, so that its line stays the same.
    void GetLogText(std::string& out);

private:
    std::string m_DateText;
    CMessageType* m_Type;
    CTextValues m_TextValues;
    CCountryTag m_Country;
    CCountryTag m_SecondCountry;
    CProvince* m_Province;
    bool m_Declined = false;
    std::string m_TextKey;
    CID m_Unit;
    CPayload m_Payload;
};

// A logged message that calls its owner back: the callback runs on the owner
// with the message itself when the player activates it. It keeps the
// message's type, text values, province, text key, countries and unit, but
// no payload: the callback reads the text key (the log's "open_diplomacy").
template <class T>
class CFunctionMessage : public CMessage
{
public:
    using CCallback = bool (T::*)(CMessage&);

    CFunctionMessage(T* owner, CCallback callback, const CMessage& message)
        : CMessage(message.GetType(), message.GetTextValues(), message.GetProvince(), message.GetTextKey(), {},
                   message.GetCountry(), message.GetSecondCountry(), message.GetUnit()),
          m_Owner(owner), m_Callback(callback)
    {
    }

    std::unique_ptr<CMessage> Clone() const override { return std::make_unique<CFunctionMessage>(*this); }
    bool Activate() override { return m_Owner != nullptr && m_Callback != nullptr && (m_Owner->*m_Callback)(*this); }

    T* GetOwner() const { return m_Owner; }
    CCallback GetCallback() const { return m_Callback; }

private:
    T* m_Owner;
    CCallback m_Callback;
};
