// Complex arithmetic: the exported routines of chapter a02.
//
// Each routine is the inline operation of frame/complex.h, which the complex
// kernels call directly, so both compute the same bits. None checks its
// arguments or reports anything.
#include "frame/complex.h"
#include "zorvane/a02.h"

extern "C" ZOR_API Complex a02bac(double re, double im) { return zor::cx::make(re, im); }

extern "C" ZOR_API double a02bbc(Complex z) { return z.re; }

extern "C" ZOR_API double a02bcc(Complex z) { return z.im; }

extern "C" ZOR_API Complex a02cac(Complex a, Complex b) { return zor::cx::add(a, b); }

extern "C" ZOR_API Complex a02cbc(Complex a, Complex b) { return zor::cx::sub(a, b); }

extern "C" ZOR_API Complex a02ccc(Complex a, Complex b) { return zor::cx::mul(a, b); }

extern "C" ZOR_API Complex a02cdc(Complex a, Complex b) { return zor::cx::div(a, b); }

extern "C" ZOR_API Complex a02cec(Complex z) { return zor::cx::neg(z); }

extern "C" ZOR_API Complex a02cfc(Complex z) { return zor::cx::conj(z); }

extern "C" ZOR_API Integer a02cgc(Complex a, Complex b) { return zor::cx::eq(a, b); }

extern "C" ZOR_API Integer a02chc(Complex a, Complex b) { return zor::cx::ne(a, b); }

extern "C" ZOR_API double a02dac(Complex z) { return zor::cx::arg(z); }

extern "C" ZOR_API double a02dbc(Complex z) { return zor::cx::abs(z); }

extern "C" ZOR_API Complex a02dcc(Complex z) { return zor::cx::sqrt(z); }

extern "C" ZOR_API Complex a02ddc(Complex z, Integer n) { return zor::cx::ipow(z, n); }

extern "C" ZOR_API Complex a02dec(Complex z, double x) { return zor::cx::rpow(z, x); }

extern "C" ZOR_API Complex a02dfc(Complex z, Complex w) { return zor::cx::cpow(z, w); }

extern "C" ZOR_API Complex a02dgc(Complex z) { return zor::cx::log(z); }

extern "C" ZOR_API Complex a02dhc(Complex z) { return zor::cx::exp(z); }

extern "C" ZOR_API Complex a02djc(Complex z) { return zor::cx::sin(z); }

extern "C" ZOR_API Complex a02dkc(Complex z) { return zor::cx::cos(z); }

extern "C" ZOR_API Complex a02dlc(Complex z) { return zor::cx::tan(z); }

extern "C" ZOR_API Complex a02eic(Complex z, double x) { return zor::cx::scale(z, x); }

// The same product as a02eic: a real product does not depend on the order
// of its factors.
extern "C" ZOR_API Complex a02ejc(Complex z, double x) { return zor::cx::scale(z, x); }
