// Messages to the local player: their location, their log line.

#include "messagehandler/message.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "messagehandler/message_type.h"
#include "rules/date_text.h"
#include "text/localised_text.h"
#include "text/text_format.h"

namespace
{
// Messages resolve their province and date when they are built, so that the map and the log can
// use them later. The constructor stores its arguments, then FindLocation picks the given province
// or falls back to a capital through CapitalOf and FindMessageProvince. The log line is formatted
// only on request, from the type's name and the text values.
CProvince* CapitalOf(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr ? FindMessageProvince(country->GetCapital()) : nullptr;
}
} // namespace

CProvince* FindMessageProvince(int id)
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr && id > 0 ? state->GetProvince(id) : nullptr;
}

CMessage::CMessage(CMessageType* type, CTextValues textValues, CProvince* province, std::string textKey,
                   CPayload payload, const CCountryTag& country, const CCountryTag& secondCountry, const CID& unit)
    : m_Type(type), m_TextValues(std::move(textValues)), m_Country(country), m_SecondCountry(secondCountry),
      m_Province(province), m_TextKey(std::move(textKey)), m_Unit(unit), m_Payload(std::move(payload))
{
    // Runs in the body because FindLocation reads the province and both countries, which must be
    // set first.
    m_Province = FindLocation();
    if (const CCurrentGameState* state = CCurrentGameState::Peek())
        m_DateText = ToLongText(state->GetDate());
}

CMessage::~CMessage() = default;

// The copy shares the payload, which is held by a shared pointer to const data.
std::unique_ptr<CMessage> CMessage::Clone() const
{
    return std::make_unique<CMessage>(*this);
}

bool CMessage::Activate()
{
    return false;
}

std::string CMessage::GetTextValue(const std::string& key) const
{
    for (const auto& [name, value] : m_TextValues)
        if (name == key)
            return value;
    return std::string();
}

CProvince* CMessage::FindLocation() const
{
    if (m_Province != nullptr)
        return m_Province;
    // The first country with an index other than 0 settles the answer. If its capital is not found
    // the result is null, and the second country is not tried.
    if (m_Country.GetIndex() != 0)
        return CapitalOf(m_Country);
    if (m_SecondCountry.GetIndex() != 0)
        return CapitalOf(m_SecondCountry);
    return nullptr;
}

void CMessage::AddTextParameters(CLocalisedText& text) const
{
    for (const auto& [name, value] : m_TextValues)
        text.SetParameter(name, CLocalisedText(value));
}

void CMessage::GetLogText(std::string& out)
{
    // The text key is built from the type's name, so INVADEDUS gives INVADEDUS_LOG. The message
    // must have a type here.
    CLocalisedText text(m_Type->GetName() + "_LOG");
    AddTextParameters(text);
    if (m_DateText.empty())
        m_DateText = ToLongText(CCurrentGameState::Get().GetDate());
    out = m_DateText + " " + text.Format(GetCurrentTextFormat());
}
