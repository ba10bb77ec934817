// Location of a point in the triangulation (e01saw) on the packed lists:
// the walk of point_location.h through its view PackedLists.
#include "fitting/point_location.h"
#include "zorvane/e01.h"

using zor::fitting::PackedLists;

extern "C" ZOR_API void e01saw(Integer start, double px, double py, const double x[], const double y[],
                               const Integer adj[], const Integer end[], Integer *i1, Integer *i2,
                               Integer *i3) {
    zor::fitting::locate(PackedLists{adj, end, x, y}, start, px, py, i1, i2, i3);
}
