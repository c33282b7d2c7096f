#pragma once
// The quick-start screen: four buttons that start a game in one click (the
// front end binds those), the way back to the full menu, the tutorial and
// the exit.

#include "frontend/front_end_view.h"
#include "gui/observers.h"

#include <array>
#include <memory>

class CFrontEnd;
class CWindow;

class CEasymodeView : public CFrontEndView
{
public:
    CEasymodeView(CWindow& window, CFrontEnd& frontEnd);
    ~CEasymodeView() override;
    CEasymodeView(const CEasymodeView&) = delete;
    CEasymodeView& operator=(const CEasymodeView&) = delete;

    void Enter() override {}
    void Show() override;
    void Hide() override;
    void Update() override {}

    void OnToggleQuickNormal();
    void OnExit();
    void OnTutorial();

private:
    using TGlue = CButtonObserverGlue<CEasymodeView>;

    CFrontEnd& m_FrontEnd;
    CWindow& m_Window;
    std::array<std::unique_ptr<TGlue>, 3> m_Glues;
};
