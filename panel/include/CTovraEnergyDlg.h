// CTovraEnergyDlg: the print energy dialog, ten densities from 0.85 to 1.15,
// each step sent to the print engine at once; the engine keeps the last step
// however the dialog ends.
#pragma once

#include "CTovraProgressDlg.h"

class CTovraEnergyDlg : public CTovraProgressDlg {
    DECLARE_DYNAMIC(CTovraEnergyDlg)

public:
    static constexpr int ENERGY_RANGE_MAX = 10;

    struct EnergyLevel {
        double density;
        int level;
    };

    // The level whose density equals the given one (limited to 0.85-1.15);
    // level 6 when none does.
    CTovraEnergyDlg(CWnd* parent, double density);

    // The level (the name is the callers').
    int getCurrContrastLevelIndex() const { return getProgressLevel(); }
    double getCurrEnergyLevel() const { return m_dDensity; }
    // The density of a level limited to 1-10.
    double FindEnergyLevel(int level) const;
    // Moves to the level when the engine takes its density.
    void ChangeProgressDlg(int level) override;
    // Sends a new density; false when it is the current one or the engine
    // refuses it.
    bool setDlgEnergyLevel(double density);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void LoadEnergyValueArray();

    double m_dDensity = 0;
    EnergyLevel m_EnergyTable[ENERGY_RANGE_MAX] = {};
};
