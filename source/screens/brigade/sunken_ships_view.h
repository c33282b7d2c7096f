#pragma once
// CSunkenShipsView: the list of the ships one ship has sunk, in the order the
// game lost them, each row (CSunkenShipEntry) with the lost ship's name,
// counter, flag and model. The list is taken when the view opens; the view
// closes with its button or when its ship is gone.

#include "application/updateable.h"
#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "persistence/ref.h"

class CGuiObject;
class CInGameIdler;
class CSubUnit;
class CWindow;

class CSunkenShipEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "sunk_ship";

    CSunkenShipEntry(CInGameIdler& shell, const CSubUnit& lost);
};

class CSunkenShipsView : public CUpdateable
{
public:
    static constexpr const char* WINDOW_TYPE = "sunk_ships_view";

    CSunkenShipsView(CSubUnit& ship, CInGameIdler& shell);
    ~CSunkenShipsView() override;
    CSunkenShipsView(const CSunkenShipsView&) = delete;
    CSunkenShipsView& operator=(const CSunkenShipsView&) = delete;

    bool Update() override;
    bool OwnsElement(const CGuiObject* element) const override;
    void OnClose() { m_Closed = true; }

    CWindow* GetWindow() const { return m_Window; }

private:
    CButtonObserverGlue<CSunkenShipsView> m_CloseGlue;
    bool m_Closed = false;
    CRef<CSubUnit> m_Ship;
    CWindow* m_Window = nullptr;
};
