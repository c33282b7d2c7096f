#pragma once
// CMultiCancelPrompt: the question a Ctrl-cancel of a build queue row asks
// before it cancels every like construction it collected. Agreeing posts
// one cancel per construction that still exists; declining posts nothing.

#include "application/orv_dialog.h"
#include "persistence/id.h"

#include <vector>

class CInGameIdler;

class CMultiCancelPrompt : public COrvDialog
{
public:
    static constexpr const char* DIALOG_TYPE = "DefaultConfirm";

    // Centred on the screen, its description naming how many it cancels.
    CMultiCancelPrompt(CInGameIdler& shell, std::vector<CID> constructions);

    void Agree() override;
    const std::vector<CID>& GetConstructions() const { return m_Constructions; }

private:
    void Centre();

    CInGameIdler& m_Shell;
    std::vector<CID> m_Constructions;
};
