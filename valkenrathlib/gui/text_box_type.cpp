// Text element types: their keys, and the text blocks of a text box type.

#include "gui/text_box_type.h"

#include "gui/orientation.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"

// Reads the text element types from their blocks and prepares them for use. ReadMember stores the
// keys a type knows in its fields and passes the others on to CGuiType. Texts are localised as
// they are read, whereas an orientation is kept by name until Resolve, so m_OrientationCode stays
// 0 before that. A text box type also gathers nested text blocks, which are built apart and join
// the type once they have been read without errors.
CTextBoxType::CTextBoxType(CGraphics* graphics, CGui* gui) : m_Graphics(graphics), m_Gui(gui)
{
}

CTextBoxType::~CTextBoxType() = default;

bool CTextBoxType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_borderSize: ReadPoint(reader, m_BorderSize); return true;
    case TOKEN_textureFile: reader.ReadString(m_TextureFile); return true;
    case TOKEN_font: reader.ReadString(m_Font); return true;
    case TOKEN_text: m_Text = LocaliseGuiText(reader.ReadString()); return true;
    case TOKEN_maxWidth: reader.ReadInt(m_MaxWidth); return true;
    case TOKEN_maxHeight: reader.ReadInt(m_MaxHeight); return true;
    case TOKEN_position: ReadPoint(reader, m_Position); return true;
    case TOKEN_fixedsize: reader.ReadBool(m_FixedSize); return true;
    case TOKEN_orientation: reader.ReadString(m_Orientation); return true;
    case TOKEN_format: ReadGuiFormat(reader, m_Format); return true;
    // May occur several times: each good block is appended, where a repeated font or text replaces
    // the earlier one.
    case TOKEN_textblock: ReadTextBlock(reader); return true;
    default: return CGuiType::ReadMember(reader, token);
    }
}

void CTextBoxType::ReadTextBlock(CReader& reader)
{
    // Only this block's own errors count: an error earlier in the file must
    // not drop every later block. They stay collected, so the type's block
    // reports them with the file and the line.
    const int errorsBefore = reader.GetErrorCount();
    // Owned locally until the end, so the early return below frees a block that failed.
    auto block = std::make_unique<CTextBlock>();
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        // The value still has to be consumed, or the reader would meet it again as the next member
        // of the type.
        reader.SkipValue();
    }
    else
    {
        // The loop stops in front of the closing brace; the Take after it consumes that brace, so
        // that the type's own block goes on behind it.
        while (reader.NextMemberOfBlock())
            block->ReadMember(reader, reader.GetKey());
        reader.Take();
    }
    if (reader.GetErrorCount() > errorsBefore)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Error reading textblock in file " << reader.GetPath();
        return;
    }
    m_TextBlocks.push_back(std::move(block));
}

void CTextBoxType::Resolve(const CGuiTypeTable&)
{
    // The table is not needed, as this type refers to no other type. m_Orientation must have been
    // read by now.
    m_OrientationCode = OrientationFromName(m_Orientation);
}

CInstantTextBoxType::CInstantTextBoxType(CGraphics* graphics, CGui* gui) : m_Graphics(graphics), m_Gui(gui)
{
}

bool CInstantTextBoxType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_font: reader.ReadString(m_Font); return true;
    case TOKEN_text: m_Text = LocaliseGuiText(reader.ReadString()); return true;
    // Widths are 16-bit: a larger value keeps its low 16 bits.
    case TOKEN_maxWidth: reader.ReadUShort(m_MaxWidth); return true;
    // Read as 16 bits like the width, so 65537 would be kept as 1.
    case TOKEN_maxHeight: reader.ReadUShort(m_MaxHeight); return true;
    case TOKEN_position: ReadPoint(reader, m_Position); return true;
    case TOKEN_borderSize: ReadPoint(reader, m_BorderSize); return true;
    case TOKEN_fixedsize: reader.ReadBool(m_FixedSize); return true;
    case TOKEN_orientation: reader.ReadString(m_Orientation); return true;
    // The extra argument 2 is passed here alone; CTextBoxType reads its format with the default.
    case TOKEN_format: ReadGuiFormat(reader, m_Format, 2); return true;
    case TOKEN_allwaystransparent: reader.ReadBool(m_AlwaysTransparent); return true;
    // Accepted but not stored, as this type has no texture field. Without this case the key would
    // go to CGuiType instead.
    case TOKEN_textureFile: reader.SkipValue(); return true;
    default: return CGuiType::ReadMember(reader, token);
    }
}

void CInstantTextBoxType::Resolve(const CGuiTypeTable&)
{
    m_OrientationCode = OrientationFromName(m_Orientation);
}

CEditBoxType::CEditBoxType(CGraphics* graphics, CGui* gui) : m_Gui(gui), m_Graphics(graphics)
{
}

bool CEditBoxType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_borderSize: ReadPoint(reader, m_BorderSize); return true;
    case TOKEN_cursor: ReadPoint(reader, m_Cursor); return true;
    case TOKEN_textureFile: reader.ReadString(m_TextureFile); return true;
    case TOKEN_font: reader.ReadString(m_Font); return true;
    case TOKEN_text: m_Text = LocaliseGuiText(reader.ReadString()); return true;
    case TOKEN_position: ReadPoint(reader, m_Position); return true;
    case TOKEN_size: ReadPoint(reader, m_Size); return true;
    case TOKEN_orientation: reader.ReadString(m_Orientation); return true;
    // Formats, maximum sizes and text blocks are not keys of an edit box, so they end up here with
    // the rest.
    default: return CGuiType::ReadMember(reader, token);
    }
}

void CEditBoxType::Resolve(const CGuiTypeTable&)
{
    m_OrientationCode = OrientationFromName(m_Orientation);
}
