// Parsing text templates from the cell syntax, and rendering them.

#include "text/text_template.h"

#include "platform/log.h"
#include "text/text_format.h"
#include "text/text_parameter.h"
#include "text/text_piece.h"
#include "text/parameter_format.h"

namespace
{
// Where the parser stands: in plain text, in a marked word before its first "|", in the grammar
// words after it, in a "$" tag, or in a tag after its ":".
enum EParseState
{
    STATE_TEXT,
    STATE_WORD,
    STATE_GRAMMAR,
    STATE_TAG,
    STATE_FORMAT_TAG,
};

// The two marks are interchangeable: a word opened by one may be closed by the other.
bool IsWordMark(char c)
{
    return c == CTextTemplate::WORD_MARK || c == CTextTemplate::GRAMMAR_MARK;
}
} // namespace

CTextTemplate::CTextTemplate(CTextDatabase* database) : m_Database(database)
{
}

// Pieces are held by unique_ptr, so a copy clones each one in order. The database pointer is
// shared, not copied deeply.
CTextTemplate::CTextTemplate(const CTextTemplate& other) : m_Database(other.m_Database)
{
    m_Pieces.reserve(other.m_Pieces.size());
    for (const auto& piece : other.m_Pieces)
        m_Pieces.push_back(piece->Clone());
}

CTextTemplate& CTextTemplate::operator=(const CTextTemplate& other)
{
    if (this != &other)
    {
        // The clone is finished before this object changes, so an exception while cloning leaves
        // the old pieces in place. The assignment below is the move assignment, which is why it
        // does not call this operator again.
        CTextTemplate copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// The moves and the destructor are defaulted here because the header only declares CTextPiece, and
// unique_ptr needs the full type to delete one.
CTextTemplate::CTextTemplate(CTextTemplate&&) noexcept = default;
CTextTemplate& CTextTemplate::operator=(CTextTemplate&&) noexcept = default;
CTextTemplate::~CTextTemplate() = default;

void CTextTemplate::AddPiece(std::unique_ptr<CTextPiece> piece)
{
    // A null piece is dropped, so the loops over m_Pieces can dereference without a check.
    if (piece)
        m_Pieces.push_back(std::move(piece));
}

// One pass over the bytes with a state and the start of the current segment. For "Hi $NAME$!" the
// "$" at 3 flushes "Hi " and sets start to 4, the "$" at 8 makes a parameter piece from "NAME" and
// sets start to 9, and "!" is added after the loop as the rest.
CTextTemplate CTextTemplate::Parse(const std::string& text, CTextDatabase* database)
{
    CTextTemplate result(database);
    EParseState state = STATE_TEXT;
    std::size_t start = 0;
    std::string word;
    CTextFormat wordFormat;
    std::string name;
    bool agreement = false;

    // The segment is the text from start up to the current character.
    auto segment = [&](std::size_t i) { return text.substr(start, i - start); };
    auto flush = [&](std::size_t i) {
        if (i > start)
            result.AddPiece(std::make_unique<CLiteralTextPiece>(segment(i)));
    };
    // Here name holds the key and the segment holds the parameter name. An empty parameter name
    // adds no piece, but the flag is cleared either way so that the next tag starts as a plain
    // one.
    auto closeAgreement = [&](std::size_t i) {
        if (i > start)
            result.AddPiece(std::make_unique<CAgreementTextPiece>(database, name, segment(i)));
        agreement = false;
    };

    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        // Inside this switch, "continue" goes to the next character and lets the segment grow,
        // while "break" reaches the line after the switch that starts a new segment. A new case
        // must pick the right one.
        switch (state)
        {
        case STATE_TEXT:
            if (c == '\\')
            {
                // Skipping the next character keeps it from being seen as a mark. This happens in
                // plain text only; in words and tags a backslash is an ordinary character. After a
                // backslash at the very end the loop simply stops, and the rest is added below.
                ++i;  // the escaped character stays in the segment as plain text
                continue;
            }
            if (IsWordMark(c))
            {
                flush(i);
                // Cleared here because the grammar state tests whether word is empty, and a word
                // left from an earlier mark would otherwise be added again.
                word.clear();
                state = STATE_WORD;
            }
            else if (c == '$')
            {
                flush(i);
                state = STATE_TAG;
            }
            else
                continue;
            break;

        case STATE_WORD:
            if (IsWordMark(c))
            {
                if (i > start)
                    result.AddPiece(std::make_unique<CWordTextPiece>(segment(i), wordFormat));
                // Reset after each word so that its grammar does not carry over to the next one.
                wordFormat = CTextFormat();
                state = STATE_TEXT;
            }
            else if (c == '|')
            {
                if (i > start)
                    word = segment(i);
                state = STATE_GRAMMAR;
            }
            else
                continue;
            break;

        case STATE_GRAMMAR:
            if (c == '|')
            {
                // Grammar words add up in wordFormat: in "men|PLURAL|X" the "|" before X applies
                // PLURAL and the closing mark applies X. Empty ones are skipped.
                if (i > start)
                    wordFormat.ApplyGrammarWord(segment(i));
            }
            else if (IsWordMark(c))
            {
                if (i > start)
                    wordFormat.ApplyGrammarWord(segment(i));
                if (!word.empty())
                    result.AddPiece(std::make_unique<CWordTextPiece>(word, wordFormat));
                wordFormat = CTextFormat();
                state = STATE_TEXT;
            }
            else
                continue;
            break;

        case STATE_TAG:
            // After a "#" the colon is no longer special and becomes part of the parameter name.
            if (c == ':' && !agreement)
            {
                name = segment(i);
                state = STATE_FORMAT_TAG;
            }
            else if (c == '#')
            {
                name = segment(i);
                agreement = true;
            }
            else if (c == '$' && !agreement)
            {
                // An empty tag "$$" adds nothing.
                if (i > start)
                    result.AddPiece(std::make_unique<CParameterTextPiece>(segment(i)));
                state = STATE_TEXT;
            }
            else if (c == '$')
            {
                closeAgreement(i);
                state = STATE_TEXT;
            }
            else
                continue;
            break;

        case STATE_FORMAT_TAG:
            if (c == '#')
                agreement = true;
            else if (c == '$' && !agreement)
            {
                if (i > start)
                {
                    const std::string format = segment(i);
                    // The segment is not empty here, so the first character exists.
                    if (format[0] == '%')
                    {
                        // An unsupported format is only reported; the piece is still added, and
                        // its output is decided at render time.
                        if (CParameterFormat::Classify(format) == CParameterFormat::KIND_UNSUPPORTED)
                            LOG(LOG_CATEGORY_VALKENRATH_ERROR)
                                << "TEXT ERROR: Unsupported format in $" << name << ":" << format << "$" << std::endl;
                        result.AddPiece(std::make_unique<CFormattedParameterTextPiece>(name, format));
                    }
                    else
                        result.AddPiece(std::make_unique<CLiteralTextPiece>("UNKNOWN TEXT FORMAT"));
                }
                state = STATE_TEXT;
            }
            else if (c == '$')
            {
                closeAgreement(i);
                state = STATE_TEXT;
            }
            else
                continue;
            break;
        }
        // Every mark handled above ends the segment; the backslash never gets here.
        start = i + 1;
    }

    // What follows the last mark is still pending. When a tag or word was left open, its opening
    // mark is already consumed, so "$AB" gives the literal "AB" and a log line.
    if (text.size() > start)
    {
        const std::string rest = text.substr(start);
        result.AddPiece(std::make_unique<CLiteralTextPiece>(rest));
        if (state != STATE_TEXT)
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "TEXT ERROR: The tag for $" << rest << "  " << std::endl;
    }
    return result;
}

std::string CTextTemplate::Render(const CTextParameterTable& parameters, const CTextFormat& requested) const
{
    std::string text;
    for (const auto& piece : m_Pieces)
        text += piece->Render(parameters, requested);
    return text;
}

std::vector<std::string> CTextTemplate::GetParameterNames() const
{
    std::vector<std::string> names;
    for (const auto& piece : m_Pieces)
        piece->AddParameterNames(names);
    return names;
}

std::string CTextTemplate::GetSourceText() const
{
    std::string text;
    for (const auto& piece : m_Pieces)
        text += piece->GetSourceText();
    return text;
}
