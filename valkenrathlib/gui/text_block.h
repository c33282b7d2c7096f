#pragma once
// CTextBlock: the persistent description of a piece of formatted text (font,
// colour, text, rectangle, alignment). It is only read; writing it gives an
// empty block.

#include "core/color.h"
#include "persistence/persistent.h"
#include "persistence/point.h"

#include <string>

class CTextBlock : public CPersistent
{
public:
    CTextBlock();
    CTextBlock(const CTextBlock&) = default;
    CTextBlock& operator=(const CTextBlock&) = default;
    ~CTextBlock() override;

    // Unknown keys are passed over without a report.
    bool ReadMember(CReader& reader, int token) override;

    const CColor& GetColor() const { return m_Color; }
    const std::string& GetFont() const { return m_Font; }
    const std::string& GetText() const { return m_Text; }
    const CPoint<int>& GetPosition() const { return m_Position; }
    const CPoint<int>& GetSize() const { return m_Size; }
    int GetFormat() const { return m_Format; }
    void SetText(std::string text) { m_Text = std::move(text); }

private:
    // The colour block { r g b [a] }: channels above 1 are 0 to 255 values;
    // the fourth value is alpha as written.
    void ReadColor(CReader& reader);

    CColor m_Color;
    std::string m_Font;
    std::string m_Text;
    CPoint<int> m_Position;
    CPoint<int> m_Size;
    int m_Format = 0;
};
