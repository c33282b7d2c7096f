// The lexer base: the stream, the current token and the push-back.

#include "persistence/lexer.h"

#include "persistence/keyword_table.h"
#include "vfs/stream.h"

namespace
{
// GetPath returns a reference, so the path given without a stream must outlive the call.
const std::string NO_PATH;
}

CLexer::CLexer(CStream* stream, bool ownsStream) : m_Stream(stream), m_OwnsStream(ownsStream)
{
}

CLexer::~CLexer()
{
    if (m_OwnsStream)
        delete m_Stream;
}

bool CLexer::TakeEquals()
{
    return false;
}

int CLexer::GetLine() const
{
    return m_Stream != nullptr ? m_Stream->GetLine() : 1;
}

const std::string& CLexer::GetPath() const
{
    return m_Stream != nullptr ? m_Stream->GetPath() : NO_PATH;
}

std::string_view CLexer::MakeText() const
{
    return "";
}

void CLexer::MakePendingText() const
{
    m_Text = MakeText();
    // Later GetTokenText calls reuse the view until another token is set.
    m_TextPending = false;
}

const CToken& CLexer::GetToken() const
{
    if (m_TokenStale)
    {
        // GetTokenText runs a pending MakeText first, so a number token gets its digits here.
        m_Token.Set(m_Type, GetTokenText());
        m_TokenStale = false;
    }
    return m_Token;
}

void CLexer::InitTokenTable()
{
    InitKeywordTable();
    // Push-back, last result and failure flags stay as they were; only the current token is reset.
    SetCurrent(TOKEN_NO_TOKEN, "", true);
}

int CLexer::AddDynamicToken(std::string_view name)
{
    return AddDynamicKeyword(name);
}
