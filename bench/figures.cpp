// SPDX-License-Identifier: MIT
#include "figures.h"

#include "common.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Collects the results of single runs into a series and prints each series as a table row of
// medians and minima. record() appends to three vectors together, so equal indexes belong to the
// same run. The statistics give NAN for an empty vector, and those that sort take their argument
// by value, so the series keeps its run order.
double median(std::vector<double> v)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double minimum(const std::vector<double>& v)
{
    return v.empty() ? NAN : *std::min_element(v.begin(), v.end());
}

double percentile(std::vector<double> v, double share)
{
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    // Interpolates between neighbours: for 10 values and a share of 0.9 the position is 8.1, a
    // tenth of the way from v[8] to v[9].
    const double at = share * double(v.size() - 1);
    const size_t low = size_t(at);
    // With a share of 1, or a single value, `low` is already the last index.
    const size_t high = std::min(low + 1, v.size() - 1);
    return v[low] + (at - double(low)) * (v[high] - v[low]);
}

void record(Series& s, const RunResult& r, bool verbose)
{
    // A failed run adds no figures, so the count printed at the end of a row is that of successful
    // runs.
    if (!r.ok) {
        ++s.failures;
        std::fprintf(stderr, "  %s: run failed: %s\n", s.label.c_str(), r.error.c_str());
        return;
    }
    s.firstDraw.push_back(r.firstDrawMs);
    s.closeToExit.push_back(r.closeToExitMs);
    s.maxrss.push_back(r.maxrssMiB);
    if (verbose)
        std::printf("  %-9s first drawing %8.2f ms  close to exit %8.2f ms  peak RSS %7.2f MiB\n", s.label.c_str(),
                    r.firstDrawMs, r.closeToExitMs, r.maxrssMiB);
}

void printRow(const Series& s)
{
    std::printf("%-9s %-16s %8.2f %8.2f   %8.2f %8.2f   %8.2f %8.2f   %3zu", s.label.c_str(), baseName(s.path).c_str(),
                median(s.firstDraw), minimum(s.firstDraw), median(s.closeToExit), minimum(s.closeToExit),
                median(s.maxrss), minimum(s.maxrss), s.firstDraw.size());
    if (s.failures)
        std::printf("  (%d failed)", s.failures);
    std::printf("\n");
}
