// Parameters of localised texts and their tables.

#include "text/text_parameter.h"

#include "core/string_helpers.h"
#include "text/text_database.h"
#include "text/text_piece.h"

CTextParameter::~CTextParameter() = default;

CTextFormat CTextParameter::GetGrammaticalFormat(const CTextFormat&) const
{
    return CTextFormat();
}

CTextParameterTable::CTextParameterTable(const CTextParameterTable& other)
{
    m_Rows.reserve(other.m_Rows.size());
    for (const auto& [name, parameter] : other.m_Rows)
        m_Rows.emplace_back(name, parameter->Clone());
}

CTextParameterTable& CTextParameterTable::operator=(const CTextParameterTable& other)
{
    if (this != &other)
    {
        CTextParameterTable copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CTextParameterTable::~CTextParameterTable() = default;

void CTextParameterTable::Add(std::string name, std::unique_ptr<CTextParameter> parameter)
{
    if (parameter)
        m_Rows.emplace_back(std::move(name), std::move(parameter));
}

const CTextParameter* CTextParameterTable::Find(std::string_view name) const
{
    for (const auto& [rowName, parameter] : m_Rows)
        if (rowName == name)
            return parameter.get();
    return nullptr;
}

void AddTextParameter(CTextParameterTable& table, const std::string& name, std::unique_ptr<CTextParameter> parameter)
{
    table.Add(name, std::move(parameter));
}

std::unique_ptr<CTextParameter> CStringTextParameter::Clone() const
{
    return std::make_unique<CStringTextParameter>(m_Value);
}

std::string CStringTextParameter::ToText(const CTextFormat&) const
{
    return m_Value;
}

std::int32_t CStringTextParameter::ToInteger() const
{
    return StringToInt(m_Value);
}

std::unique_ptr<CTextParameter> CIntTextParameter::Clone() const
{
    return std::make_unique<CIntTextParameter>(m_Value);
}

CTextFormat CIntTextParameter::GetGrammaticalFormat(const CTextFormat&) const
{
    if (m_Value == 1)
        return CTextFormat();
    return CTextFormat(CTextFormat::LANGUAGE_ANY, CTextFormat::NUMBER_PLURAL, 0, 0);
}

std::string CIntTextParameter::ToText(const CTextFormat&) const
{
    return std::to_string(m_Value);
}

std::unique_ptr<CTextParameter> CLocalisedTextParameter::Clone() const
{
    return std::make_unique<CLocalisedTextParameter>(m_Entry, m_Parameters);
}

CTextFormat CLocalisedTextParameter::GetGrammaticalFormat(const CTextFormat& requested) const
{
    if (m_Entry == nullptr)
        return CTextFormat();
    const CTextVariant* variant = m_Entry->ChooseVariant(requested);
    if (variant == nullptr || variant->GetTemplate().GetPieceCount() != 1)
        return CTextFormat();
    return variant->GetTemplate().GetPiece(0).GetGrammaticalFormat();
}

std::string CLocalisedTextParameter::ToText(const CTextFormat& requested) const
{
    if (m_Entry == nullptr)
        return std::string();
    return m_Entry->Format(m_Parameters, requested);
}
