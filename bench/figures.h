// SPDX-License-Identifier: MIT
#pragma once

// Statistics over runs and the table rows that print them.

#include "run.h"

#include <string>
#include <vector>

double median(std::vector<double> v);
double minimum(const std::vector<double>& v);
// The value below which the given share (0..1) of the values lie.
double percentile(std::vector<double> v, double share);

struct Series
{
    std::string label;
    std::string path;
    std::vector<double> firstDraw, closeToExit, maxrss;
    int failures = 0;
};

void record(Series& s, const RunResult& r, bool verbose);
void printRow(const Series& s);
