// SPDX-License-Identifier: MIT
#pragma once

// Reading callgrind's output, and the names it holds.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

struct Profile
{
    uint64_t total = 0;
    std::string command;
    // Exclusive cost per (object, file of the instructions, function).
    struct Key
    {
        std::string object, file, function;
        bool operator<(const Key& o) const
        {
            return std::tie(object, file, function) < std::tie(o.object, o.file, o.function);
        }
    };
    std::map<Key, uint64_t> self;
    // Inclusive cost per function (callees' costs as callgrind recorded
    // them; recursion counts more than once).
    std::map<std::string, uint64_t> inclusive;
    std::map<std::string, std::string> functionFile; // function -> its own file (fl)
    std::map<std::string, std::string> functionObject;
};

Profile readProfile(const std::string& path);
std::string normalPath(std::string path);
bool isOwnFile(const std::string& file, const std::string& root);
std::string shortFunction(const std::string& function, size_t width);
std::string shortFile(const std::string& file, const std::string& root);
std::string functionStem(const std::string& function);
