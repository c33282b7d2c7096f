// The font interface's keys and the operations a font may leave undone.

#include "graphics/font.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"

// Keys other than these two are answered with false and are not passed on to CObjectType.
bool CFont::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_name:
    {
        std::string name;
        reader.ReadString(name);
        SetName(name);
        return true;
    }
    case TOKEN_effect:
        reader.ReadBool(m_TextEffects);
        return true;
    default:
        return false;
    }
}

// The empty bodies here and below let a font leave the operation out. They write nothing, so
// result, width and height keep what the caller put in them.
void CFont::DrawText3d(std::string_view, int, int, const SVector3&, const SVector3&, const SVector3&, float, float, int,
                       int)
{
}

void CFont::FitText(std::string_view, std::string&, int, int, int, int) {}

void CFont::MeasureText(std::string_view, int, int, int, int, std::int16_t&, std::int16_t&) {}

void CFont::WrapText(std::string_view, std::string&, int, int, int, int, bool, bool) {}
