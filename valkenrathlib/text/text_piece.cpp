// Rendering of the pieces of text templates.

#include "text/text_piece.h"

#include "platform/log.h"
#include "text/parameter_format.h"
#include "text/text_database.h"
#include "text/text_parameter.h"

namespace
{
// A parameter that the text asks for but the table lacks: logged, and shown
// so that the gap is visible on screen.
std::string MissingParameter(const std::string& name)
{
    LOG(LOG_CATEGORY_KERNEL_DEBUG) << "Failed to find text key " << name << std::endl;
    // This text replaces only the one piece, so the rest of the template still renders: "Hi $X$!"
    // without X gives "Hi NO_TEXT_FOR_KEY X!".
    return "NO_TEXT_FOR_KEY " + name;
}
} // namespace

CTextPiece::~CTextPiece() = default;

CTextFormat CTextPiece::GetGrammaticalFormat() const
{
    return CTextFormat();
}

// Agreement pieces inherit this empty version too, so the parameter whose grammar they read is not
// reported by CTextTemplate::GetParameterNames.
void CTextPiece::AddParameterNames(std::vector<std::string>&) const
{
}

std::unique_ptr<CTextPiece> CLiteralTextPiece::Clone() const
{
    return std::make_unique<CLiteralTextPiece>(*this);
}

std::string CLiteralTextPiece::Render(const CTextParameterTable&, const CTextFormat&) const
{
    return m_Text;
}

// The language of the given format is dropped; only number, case and gender belong to the word.
CWordTextPiece::CWordTextPiece(std::string text, const CTextFormat& format)
    : m_Text(std::move(text)), m_Format(CTextFormat::LANGUAGE_ANY, format.m_Number, format.m_Case, format.m_Gender)
{
}

std::unique_ptr<CTextPiece> CWordTextPiece::Clone() const
{
    return std::make_unique<CWordTextPiece>(*this);
}

std::string CWordTextPiece::Render(const CTextParameterTable&, const CTextFormat&) const
{
    return m_Text;
}

std::string CWordTextPiece::GetSourceText() const
{
    const std::string grammar = m_Format.ToText();
    if (grammar.empty())
        return m_Text;
    // Both ends get WORD_MARK, although the parser also accepts GRAMMAR_MARK there.
    std::string text(1, CTextTemplate::WORD_MARK);
    text += m_Text;
    text += '|';
    text += grammar;
    text += CTextTemplate::WORD_MARK;
    return text;
}

std::unique_ptr<CTextPiece> CParameterTextPiece::Clone() const
{
    return std::make_unique<CParameterTextPiece>(*this);
}

std::string CParameterTextPiece::Render(const CTextParameterTable& parameters, const CTextFormat& requested) const
{
    const CTextParameter* parameter = parameters.Find(m_Name);
    if (parameter == nullptr)
        return MissingParameter(m_Name);
    // The requested format goes on to the parameter, which chooses its own text for it.
    return parameter->ToText(requested);
}

CFormattedParameterTextPiece::CFormattedParameterTextPiece(std::string name, std::string format)
    : m_Name(std::move(name)), m_Format(std::move(format))
{
}

std::unique_ptr<CTextPiece> CFormattedParameterTextPiece::Clone() const
{
    return std::make_unique<CFormattedParameterTextPiece>(*this);
}

// An integer ignores the requested format, while a text parameter is rendered in it before it is
// formatted. The size tests keep a lone "%" from being indexed past its end; it falls through to
// the unknown format text, and so does "%5d", whose second character is neither "d" nor "s".
std::string CFormattedParameterTextPiece::Render(const CTextParameterTable& parameters,
                                                 const CTextFormat& requested) const
{
    const CTextParameter* parameter = parameters.Find(m_Name);
    if (parameter == nullptr)
        return MissingParameter(m_Name);
    // Only the character after "%" decides what the parameter is read as.
    if (m_Format.size() >= 2 && m_Format[1] == 'd')
        return CParameterFormat::FormatInteger(m_Format, parameter->ToInteger());
    if (m_Format.size() >= 2 && m_Format[1] == 's')
        return CParameterFormat::FormatText(m_Format, parameter->ToText(requested));
    return CParameterFormat::UnknownFormatText(m_Format);
}

CAgreementTextPiece::CAgreementTextPiece(CTextDatabase* database, std::string key, std::string name)
    : m_Database(database), m_Key(std::move(key)), m_Name(std::move(name))
{
}

// The copy shares the database pointer. The piece does not own the database, so a database given
// here must outlive the piece and its clones.
std::unique_ptr<CTextPiece> CAgreementTextPiece::Clone() const
{
    return std::make_unique<CAgreementTextPiece>(*this);
}

std::string CAgreementTextPiece::Render(const CTextParameterTable& parameters, const CTextFormat& requested) const
{
    // Without a database of its own the piece looks up the global one at each render, not when it
    // is built.
    CTextDatabase& database = m_Database != nullptr ? *m_Database : CTextDatabase::Get();
    // The lookup comes before the parameter check, so the key's entry is made even when the
    // parameter turns out to be missing.
    const CTextEntry& entry = database.FindOrCreateEntry(m_Key);
    const CTextParameter* parameter = parameters.Find(m_Name);
    if (parameter == nullptr)
        return MissingParameter(m_Name);
    const CTextFormat grammar = parameter->GetGrammaticalFormat(requested);
    // Only number, case and gender come from the parameter; the language stays the one the caller
    // asked for. The entry gets the same table, so tags inside its text can use the same
    // parameters.
    return entry.Render(parameters, CTextFormat(requested.m_Language, grammar.m_Number, grammar.m_Case, grammar.m_Gender));
}
