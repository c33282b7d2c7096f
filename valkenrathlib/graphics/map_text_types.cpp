// The map text types.

#include "graphics/map_text_types.h"

#include "graphics/graphics.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"

// Reads the settings of map texts and keeps pointers to the graphics object and its texture
// handler; neither is created here. Keys that the animated type doesn't know go on to the base
// type.
void CMapTextType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    m_TextureHandler = &graphics.GetTextureHandler();
}

bool CAnimatedMapTextType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_position: reader.ReadVector3(m_Position); return true;
    case TOKEN_scale: reader.ReadFloat(m_Scale); return true;
    case TOKEN_speed: reader.ReadFloat(m_Speed); return true;
    case TOKEN_textblock:
    {
        // The block's reading logs and clears its own errors; the flag stays.
        const int errors = reader.GetErrorCount();
        // An error flag raised earlier says nothing about this block, so only a moved count or a
        // newly raised flag is logged.
        const bool flagged = reader.HasErrors();
        reader.ReadBlock(m_TextBlock);
        if (reader.GetErrorCount() != errors || (!flagged && reader.HasErrors()))
            LOG(LOG_CATEGORY_KERNEL_DEBUG) << TEXT_BLOCK_ERROR << reader.GetPath() << std::endl;
        return true;
    }
    default: return CObjectType::ReadMember(reader, token);
    }
}
