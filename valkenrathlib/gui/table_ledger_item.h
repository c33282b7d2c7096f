#pragma once
// CTableLedgerItem: one cell of a ledger table: the text it shows, the value
// its column sorts by, and what is drawn beside the text (a country's
// shield, an icon or button, a strip of flags, a tooltip). A cell is a plain
// value: copies carry every field.

#include <cstdint>
#include <string>
#include <vector>

class CTableLedgerItem
{
public:
    // How a cell sorts, in the order that different kinds sort among
    // themselves.
    enum EKind : int
    {
        KIND_INTEGER = 0,
        KIND_NUMBER = 1,
        KIND_TEXT = 2,
        KIND_ICON = 3,
    };

    // An empty text cell.
    CTableLedgerItem();
    // A text cell with the shield of the country of that index; -1: none.
    CTableLedgerItem(const std::string& text, int shieldFrame);
    // A text cell with an icon (a button type when iconIsButton); with an
    // empty text it sorts by the icon's key.
    CTableLedgerItem(const std::string& text, const std::string& iconKey, bool iconIsButton);
    // "%.1f" of the value, or with percent the value x 100 truncated and
    // "%"; sorts by the unscaled value.
    CTableLedgerItem(float value, bool percent, const std::string& iconKey);
    CTableLedgerItem(int value, const std::string& iconKey);

    int GetCountry() const { return m_Country; }
    int GetShieldFrame() const { return m_Country; }
    const std::string& GetText() const { return m_Text; }
    const std::string& GetIcon() const { return m_Icon; }
    const std::string& GetSecondText() const { return m_SecondText; }
    const std::string& GetExtraText() const { return m_ExtraText; }
    const std::string& GetTooltip() const { return m_Tooltip; }
    const std::string& GetRowKey() const { return m_RowKey; }
    bool IsIconGuiType() const { return m_IconIsGuiType; }
    std::uint8_t GetPageFlag() const { return m_PageFlag; }
    bool HasFlagList() const { return m_HasFlagList; }
    const std::vector<std::int32_t>& GetFlagList() const { return m_FlagList; }
    bool IsPercent() const { return m_Percent; }
    float GetRealValue() const { return m_RealValue; }
    std::int32_t GetIntegerValue() const { return m_IntegerValue; }
    EKind GetKind() const;

    void Assign(const CTableLedgerItem& other) { *this = other; }
    void SetRowKey(const std::string& key) { m_RowKey = key; }
    void SetTooltip(const std::string& tooltip) { m_Tooltip = tooltip; }
    void SetExtraText(const std::string& text) { m_ExtraText = text; }
    void SetSecondText(const std::string& text) { m_SecondText = text; }
    void SetPageFlag(std::uint8_t flag) { m_PageFlag = flag; }
    // The cell shows the flags of these countries instead of its text.
    void SetFlagList(std::vector<std::int32_t> flags);

    // By this cell's kind: integers, else numbers, else texts, else icon
    // keys; strings byte by byte as unsigned values, a prefix first.
    bool IsLessThan(const CTableLedgerItem& other) const;
    bool IsGreaterThan(const CTableLedgerItem& other) const;
    // A total order over cells of every kind: different kinds by their
    // kind, the same kind by value (a NaN after every number); negative,
    // zero or positive.
    int Compare(const CTableLedgerItem& other) const;

private:
    std::string m_Text;
    float m_RealValue = 0.0f;
    std::int32_t m_IntegerValue = 0;
    std::string m_Icon;
    std::string m_SecondText;
    std::string m_ExtraText;
    std::string m_Tooltip;
    std::uint8_t m_PageFlag = 0;
    std::int32_t m_Country = -1;
    std::string m_RowKey;
    std::vector<std::int32_t> m_FlagList;
    bool m_SortByText = true;
    bool m_IntegerCell = false;
    bool m_RealCell = false;
    bool m_Percent = false;
    bool m_HasFlagList = false;
    bool m_IconIsGuiType = false;
};

// The text of a number cell: "%.1f", or with percent the value x 100
// truncated toward zero and "%".
std::string FormatLedgerNumber(float value, bool percent);
