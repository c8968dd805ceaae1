// SPDX-License-Identifier: MIT
#pragma once

// Small helpers shared by the benchmark's parts.

#include <cstddef>
#include <string>

double nowMs();
[[noreturn]] void die(const std::string& message);
bool writeAll(int fd, const void* data, size_t size);
bool readAll(int fd, void* data, size_t size);
std::string baseName(const std::string& path);
std::string makeTempDir(const char* stem);
void removeTree(const std::string& dir);
