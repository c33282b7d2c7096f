#pragma once
// CBrigadeView: the floating window of one sub-unit (a land brigade, a ship
// or an air wing), opened from its row in the unit panel, at most one per
// sub-unit. It shows the model's picture, the experience badge, the model's
// name, an editable name and the statistics list taken when the view is
// built; a ship's view opens the list of the ships it sank and offers to
// make it the pride of the fleet. A name typed into the box is posted as a
// rename when the view closes; the view itself changes nothing.

#include "application/updateable.h"
#include "gui/observers.h"
#include "persistence/ref.h"

#include <string>
#include <utility>
#include <vector>

class CCountry;
class CGuiObject;
class CInGameIdler;
class CSubUnit;
class CUnitAdjuster;
class CWindow;

namespace brigade_statistics
{
using TRow = std::pair<std::string, std::string>;

// The country whose models and pictures the sub-unit shows: its builder's
// when that is a country, else its owner's.
CCountry* GetPictureCountry(const CSubUnit& subUnit);
// The nearest model's name, followed by "+*" when it is not the exact
// model; empty without a model.
std::string GetNearestModelName(const CSubUnit& subUnit);
// The model text: "(" + yellow + the nearest model's name (+ "+*" when it is
// not the exact model) + white + ")" and a line feed; without a model the
// type's name.
std::string GetModelText(const CSubUnit& subUnit);
// The rows of the list, label and value, in their order.
std::vector<TRow> GetRows(const CSubUnit& subUnit);
// The adjuster's rows: one per value that is not 0, labelled by the title.
void AddAdjusterRows(std::vector<TRow>& rows, const std::string& title, const CUnitAdjuster& adjuster);
// The name as committed: trimmed of spaces, tabs and line ends, without
// quotes or control bytes.
std::string CleanName(const std::string& typed);
} // namespace brigade_statistics

class CBrigadeView : public CUpdateable
{
public:
    static constexpr const char* WINDOW_TYPE = "brigade_view";
    static constexpr const char* ROW_TYPE = "brigade_detail";
    static constexpr const char* NAME_BOX = "subunit_name";

    CBrigadeView(CSubUnit& subUnit, CInGameIdler& shell);
    ~CBrigadeView() override;
    CBrigadeView(const CBrigadeView&) = delete;
    CBrigadeView& operator=(const CBrigadeView&) = delete;

    bool Update() override;
    bool OwnsElement(const CGuiObject* element) const override;

    void OnClose() { m_Closed = true; }
    void OnShowSunkShips();
    void OnMakePride();

    CWindow* GetWindow() const { return m_Window; }
    const CID& GetSubUnitId() const { return m_SubUnit.GetId(); }

private:
    void ShowExperience(const CSubUnit& subUnit) const;
    void SetUpNameBox(const CSubUnit& subUnit) const;
    void FillStatisticsList(const CSubUnit& subUnit) const;
    void UpdateShipButtons(const CSubUnit& subUnit) const;
    void CommitName();
    void BindButtons(bool bind);

    CButtonObserverGlue<CBrigadeView> m_CloseGlue;
    CButtonObserverGlue<CBrigadeView> m_SunkGlue;
    CButtonObserverGlue<CBrigadeView> m_PrideGlue;
    bool m_Closed = false;
    CRef<CSubUnit> m_SubUnit;
    CWindow* m_Window = nullptr;
    CInGameIdler& m_Shell;
};
