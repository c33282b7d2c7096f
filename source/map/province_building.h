#pragma once
// The building of one type in one province: the level built (its size) and
// the level usable now (its current size, lowered by damage and raised by
// repair). A province holds one per building type, at the type's index.

#include "map/building.h"

class CProvince;

class CProvinceBuilding : public CModifierEntry
{
public:
    // Takes the type's modifier definition, with the value 0.
    CProvinceBuilding(CBuilding& type, CProvince& province);
    ~CProvinceBuilding() override;

    // The saved form: the current size and the size as two bare numbers.
    void WriteMembers(CWriter& writer) const override;
    // Reads the two numbers up to the block's own "}". Any other shape, and a
    // size outside 0 to the type's highest level, is reported as malformed and
    // skipped whole, leaving the building alone.
    void Read(CReader& reader) override;

    CBuilding& GetType() const { return *m_Type; }
    CProvince& GetProvince() const { return *m_Province; }
    CFixedPoint GetSize() const { return m_Size; }
    CFixedPoint GetCurrentSize() const { return m_CurrentSize; }
    // Both sizes; negatives become 0 and the current size is kept within the size.
    void SetSizes(CFixedPoint currentSize, CFixedPoint size);
    bool IsChanged() const { return m_Changed; }
    // The province counts its changed buildings: every change of the mark
    // goes through here.
    void SetChanged(bool changed);

    // Lowers the current size by the amount, not below 0; marks the building
    // changed when the current size moved.
    void Damage(CFixedPoint amount);

private:
    CBuilding* m_Type;
    CProvince* m_Province;
    CFixedPoint m_Size;
    CFixedPoint m_CurrentSize;
    bool m_Changed = false;
};
