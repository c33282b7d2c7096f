#pragma once
// One value per ideology for one country: its party organisation or its party
// popularity, with the last monthly change of each value and a breakdown of
// the changes by kind, saved as one `data` block.

#include "maths/fixed_point.h"
#include "persistence/persistent.h"

#include <array>
#include <string>
#include <vector>

class CIdeology;

class CIdeologyData : public CPersistent
{
public:
    // The kinds of change a breakdown entry sums.
    enum EKind : int
    {
        KIND_EVENTS = 1,
        KIND_HISTORY = 2,
        KIND_SPIES = 3,
        KIND_PARTY = 4,
        KIND_COUNT = 5,
    };

    // One zero value per ideology of the database (the null ideology included).
    CIdeologyData();
    // The same for a given number of ideologies.
    explicit CIdeologyData(int ideologyCount);

    // data = { v v ... }: nothing when there are no values.
    void WriteMembers(CWriter& writer) const override;
    // `data` fills the entries from index 0 and drops what is beyond them;
    // other keys are skipped silently.
    bool ReadMember(CReader& reader, int token) override;

    int GetCount() const { return static_cast<int>(m_Values.size()); }
    CFixedPoint GetValue(const CIdeology& ideology) const;
    // 0 outside the entries.
    CFixedPoint GetValueAt(int index) const;
    CFixedPoint GetLastChange(int index) const;
    void SetLastChange(int index, CFixedPoint change);
    CFixedPoint GetBreakdown(int index, int kind) const;
    // The sum of the values of the real ideologies (index 1 and up).
    CFixedPoint CalculateTotalSum() const;
    // A negative value is ignored; otherwise it becomes the value and is added
    // to the breakdown of the kind.
    void SetValue(const CIdeology& ideology, CFixedPoint value, int kind);
    void SetValueAt(int index, CFixedPoint value, int kind);
    // The real ideologies' values as shares of their sum (about 1.000 in all),
    // or as percentages; nothing when the sum is 0. Entry 0 never changes.
    void Normalise();
    void NormaliseToPercent();
    // The first real ideology of the greatest value; null with fewer than two entries.
    CIdeology* GetLeadingIdeology() const;
    void ResetBreakdown();
    // The change lines of the politics screen's popularity tooltip.
    std::string GetPopularityText(const CIdeology& ideology) const;

private:
    void Scale(std::int64_t numerator, CFixedPoint sum);

    std::vector<CFixedPoint> m_Values;
    std::vector<CFixedPoint> m_LastChanges;
    std::vector<std::array<CFixedPoint, KIND_COUNT>> m_Breakdown;
};
