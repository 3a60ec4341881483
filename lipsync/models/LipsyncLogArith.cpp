#include "lipsync/models/LipsyncLogArith.h"
#include "lipsync/frontend/LipsyncShell.h"
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <utility>

namespace lipsync_log_arith {

// e^diff, with the run time's domain and range errors reported as the fatal 9.
double CheckedExp(double diff, const char* operation, const char* failure) {
    errno = 0;
    const double z = std::exp(diff);
    if (errno == EDOM || errno == ERANGE) {
        std::perror(operation);
        ReportFatalError(9, failure);
    }
    return z;
}

}  // namespace lipsync_log_arith

double LAdd(double x, double y) {
    if (x < y) std::swap(x, y);
    if (x < kLogSmall) return kLogZero;  // both impossible: the sum stays log zero, not log zero + ln 2
    const double diff = y - x;
    if (diff < kMinLogExp) return x < kLogSmall ? kLogZero : x;
    const double z = lipsync_log_arith::CheckedExp(diff, "LAdd", "LAdd: exp op failed");
    return x + std::log(1.0 + z);
}

double LSub(double x, double y) {
    if (x < y) ReportFatalError(9, "LSub: result -ve");
    const double diff = y - x;
    if (diff < kMinLogExp) return x < kLogSmall ? kLogZero : x;
    const double z = lipsync_log_arith::CheckedExp(diff, "LSub", "LSub: exp op failed");
    const double w = 1.0 - z;
    return w < kMinLogArg ? kLogZero : x + std::log(w);
}

double LExp(double x) {
    return x < kLogSmall ? 0.0 : std::exp(x);
}
