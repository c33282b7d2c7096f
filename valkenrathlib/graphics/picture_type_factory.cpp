// The keywords of the picture, chart, bar, panel, water, particle and map text types.

#include "graphics/picture_type_factory.h"

#include "graphics/bar_chart_type.h"
#include "graphics/cornered_tile_sprite_type.h"
#include "graphics/flare_type.h"
#include "graphics/line_chart_type.h"
#include "graphics/map_text_types.h"
#include "graphics/panel_type.h"
#include "graphics/particle_type.h"
#include "graphics/pie_chart_type.h"
#include "graphics/primitive_type.h"
#include "graphics/progress_bar_type.h"
#include "graphics/progressbar_3d_type.h"
#include "graphics/resizeable_sprite_type.h"
#include "graphics/scrolling_sprite_type.h"
#include "persistence/keywords.h"

// Turns a definition keyword into a new, still empty type object that keeps the graphics pointer
// it was given. It only constructs: the keys are read afterwards through the type's ReadMember. A
// new type needs its header, its keyword and a case here.
CObjectType* CreatePictureType(CGraphics* graphics, int token)
{
    switch (token)
    {
    case TOKEN_corneredTileSpriteType: return new CCorneredTileSpriteType(graphics);
    case TOKEN_resizeableSpriteType: return new CResizeableSpriteType(graphics);
    case TOKEN_scrollingSprite: return new CScrollingSpriteType(graphics);
    case TOKEN_PieChartType: return new CPieChartType(graphics);
    case TOKEN_BarChartType: return new CBarChartType(graphics);
    case TOKEN_LineChartType: return new CLineChartType(graphics);
    // This keyword stands for the water surface, whose type makes water objects.
    case TOKEN_primitiveType: return new CPrimitiveType(graphics);
    case TOKEN_progressbartype: return new CProgressBarType(graphics);
    case TOKEN_progressbar3dType: return new CProgressbar3dType(graphics);
    // Both keywords make the same class, and the object is not told which one was used.
    case TOKEN_flareType:
    case TOKEN_gunSmoke: return new CFlareType(graphics);
    case TOKEN_particleType: return new CParticleType(graphics);
    case TOKEN_panelType: return new CPanelType(graphics);
    case TOKEN_mapTextType: return new CMapTextType(graphics);
    case TOKEN_animatedmaptext: return new CAnimatedMapTextType(graphics);
    // Null means that the keyword belongs to none of these types; nothing has been allocated.
    default: return nullptr;
    }
}
