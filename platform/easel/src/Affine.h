// Affine maps of the plane (y down): x' = a x + c y + e, y' = b x + d y + f.
#pragma once

#include <cmath>

namespace easel {

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Affine Translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    // Counter-clockwise as seen on the label (y grows downward).
    static Affine Rotate(double degrees)
    {
        const double r = degrees * 3.14159265358979323846 / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        cs = std::abs(cs) < 1e-12 ? 0 : cs;
        sn = std::abs(sn) < 1e-12 ? 0 : sn;
        return {cs, -sn, sn, cs, 0, 0};
    }

    void Apply(double x, double y, double& ox, double& oy) const
    {
        ox = a * x + c * y + e;
        oy = b * x + d * y + f;
    }
    // this after other: (this * other)(p) = this(other(p)).
    Affine operator*(const Affine& o) const
    {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.e + c * o.f + e,
                b * o.e + d * o.f + f};
    }
    Affine Inverse() const
    {
        const double det = a * d - b * c;
        const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * e + ic * f), -(ib * e + id * f)};
    }
    // Right angles only, with whole-dot translation: dots map onto dots.
    bool IsRightAngled() const
    {
        const auto unit = [](double v) { return v == 0 || v == 1 || v == -1; };
        return unit(a) && unit(b) && unit(c) && unit(d) && (a == 0) == (d == 0) && (b == 0) == (c == 0) &&
               (a == 0) != (b == 0) && e == std::floor(e) && f == std::floor(f);
    }
};

} // namespace easel
