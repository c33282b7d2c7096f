#pragma once
// CSpriteIcon: an icon that lays out extra sprites over its picture, in
// columns filled from the bottom up and spread over the picture's width, and
// switches their frames together with its state.

#include "gui/icon.h"

#include <string>
#include <vector>

class C2dObject;

// Where the index-th of count sprites of the sprite size stands, from the
// top-left corner of a picture of the picture size (y down). A picture lower
// than the sprite takes one sprite a column.
SGuiPoint GetIconSpriteOffset(int index, int count, SGuiPoint pictureSize, SGuiPoint spriteSize);

class CSpriteIcon : public CIcon
{
public:
    // The sprite names are the definition's sprites value, ";" between them.
    CSpriteIcon(const CGuiType* type, CGraphics* graphics, CGui* gui, const SIconDescription& description,
                const std::string& spriteNames);
    ~CSpriteIcon() override;
    CSpriteIcon(const CSpriteIcon&) = delete;
    CSpriteIcon& operator=(const CSpriteIcon&) = delete;

    // The icon's own frame, then states 0 to 3 show frames 1 to 4 on every sprite.
    void SetState(int state) override;
    // The sprites are shown with the icon and laid out again then, when the
    // pictures have their sizes.
    void Show() override;
    void Hide() override;

    // The extra sprites in the order of their names; a name without a sprite
    // type has none.
    const std::vector<C2dObject*>& GetSprites() const { return m_Sprites; }

private:
    void CreateSprites(const std::string& spriteNames);
    void LayOutSprites();

    CGraphics* m_SpriteGraphics;
    std::vector<C2dObject*> m_Sprites;
};
