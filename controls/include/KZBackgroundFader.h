// KZBackgroundFader: the dimming layer that a window lays over its own
// controls while a pop-up opened from it is up. The owner counts how often
// it is disabled and shows or hides the layer; the layer only covers its
// parent, shows and hides. Made from dialog template 6098.
#pragma once

#include "gadgetry/CEDialog.h"

class KZBackgroundFader : public CEDialog {
    DECLARE_DYNAMIC(KZBackgroundFader)

public:
    static constexpr UINT IDD = 6098;

    KZBackgroundFader();
    ~KZBackgroundFader() override;

    BOOL OnInitDialog() override;
    // Shown, the layer lies above every sibling; hidden, below them all, so
    // that they take taps again.
    void Visible(bool show) override;
    using CEControl::Visible;
    // Covers the parent's client area with a pixel to spare on every side;
    // the owner calls it again after its own size changes.
    void CoverParent();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()
};
