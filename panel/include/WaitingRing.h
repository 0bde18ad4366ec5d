// WaitingRing: the ring of 16 dots in the top right corner of the LCD that
// the waiting message dialogs and the status screen turn while the printer
// works: one dot a tick is erased, all 16 in turn, then drawn back one a
// tick, and so on. A tick repaints the current dot only; a full repaint
// shows the ring as far as it has turned.
#pragma once

#include "mfc/Geometry.h"

class CDC;

namespace tovra {

class WaitingRing {
public:
    static constexpr int POINTS = 16;
    enum Phase { STOPPED = -1, ERASING = 0, DRAWING = 1 };

    // drawnAtStart: the dots show before the first pass erases them (the
    // waiting icon is a black square); otherwise the ring starts blank.
    explicit WaitingRing(bool drawnAtStart);

    // The square the ring turns in: (116, 1)-(132, 16), the dots' origin.
    static CRect Area();

    int Phase() const { return m_phase; }
    int Point() const { return m_point; }

    // Not turning: a full paint leaves the dots to what lies below.
    void Stop();
    // Halts the turning where it is: the next tick erases from this dot.
    void Pause() { m_phase = STOPPED; }
    // From stopped the first tick starts erasing at the current dot; then
    // each tick moves on one dot, and after the last the phase flips.
    void Tick();

    // Whether a paint of the area needs nothing but the current dot.
    bool OnlyDotIn(const RECT& paint) const;
    void PaintDot(CDC& dc) const;
    // Every dot as far as the ring has turned; nothing while stopped.
    void PaintTurned(CDC& dc) const;

private:
    static void PaintDot(CDC& dc, int point, bool black);

    bool m_drawnAtStart;
    bool m_drawnOnce;  // a drawing pass was completed
    int m_phase = STOPPED;
    int m_point = 0;
};

} // namespace tovra
