// SPDX-License-Identifier: MIT
#include "callgrind.h"

#include "common.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_map>

// Reads callgrind's output format: compressed names "(id) name", cost lines
// "position cost", and the line after "calls=" holding a call's inclusive cost.
Profile readProfile(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        die("cannot read " + path);
    Profile p;
    std::unordered_map<std::string, std::string> files, functions, objects;
    // Turns one name field into its text. A value such as "(12) main" stores "main" under "(12)"
    // and returns it, and a later plain "(12)" returns the stored text. A value that does not
    // begin with a parenthesis comes back unchanged, and an id not defined so far gives an empty
    // string.
    auto name = [](std::unordered_map<std::string, std::string>& table, const std::string& value) {
        if (value.size() > 1 && value[0] == '(') {
            const auto close = value.find(')');
            const std::string id = value.substr(0, close + 1);
            if (close + 1 < value.size()) {
                std::string text = value.substr(close + 1);
                if (!text.empty() && text[0] == ' ')
                    text.erase(0, 1);
                table[id] = text;
                return text;
            }
            return table[id];
        }
        return value;
    };
    std::string object, fileOfFunction, file, function, functionKey;
    // Number of position columns in front of the cost, one unless the header says "instr line".
    int positions = 1;
    bool nextIsCall = false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        const char first = line[0];
        // Cost lines begin with a position: a number, or a relative form such as "+3", "-3" or
        // "*".
        if ((first >= '0' && first <= '9') || first == '+' || first == '-' || first == '*') {
            std::istringstream fields(line);
            std::string token;
            // Positions are skipped as text, so "0x4010" and "*" need no decoding; only the first
            // cost column after them is used.
            for (int i = 0; i < positions; ++i)
                fields >> token;
            uint64_t cost = 0;
            fields >> cost;
            // A call's cost belongs to the caller's inclusive sum but not to its own work. With a
            // line "10 5" and, after "calls=", a line "12 100", the function gets self 5 and
            // inclusive 105.
            if (nextIsCall) {
                nextIsCall = false;
                p.inclusive[functionKey] += cost;
            } else {
                p.self[{object, file, function}] += cost;
                p.inclusive[functionKey] += cost;
            }
            continue;
        }
        const auto eq = line.find('=');
        const auto colon = line.find(':');
        // The colon must come before any equals sign. So "cmd: app --x=1" is a header, while
        // "fn=(3) QWidget::show" is not.
        if (colon != std::string::npos && (eq == std::string::npos || colon < eq)) {
            const std::string key = line.substr(0, colon);
            std::string value = line.substr(colon + 1);
            if (!value.empty() && value[0] == ' ')
                value.erase(0, 1);
            if (key == "positions")
                positions = value == "instr line" ? 2 : 1;
            else if (key == "summary" || key == "totals")
                p.total = std::max<uint64_t>(p.total, std::strtoull(value.c_str(), nullptr, 10));
            else if (key == "cmd")
                p.command = value;
            continue;
        }
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (key == "ob") {
            object = name(objects, value);
        } else if (key == "fl") {
            // "fl" names the function's own file. "fi" and "fe" below move only the file of the
            // cost lines that follow, as happens for inlined code.
            fileOfFunction = file = name(files, value);
        } else if (key == "fi" || key == "fe") {
            file = name(files, value);
        } else if (key == "fn") {
            function = name(functions, value);
            // A new function starts in its own file again, whatever inlined file the previous one
            // ended in.
            file = fileOfFunction;
            functionKey = function;
            // A function may occur in several blocks; emplace keeps the file and object of the
            // first.
            p.functionFile.emplace(functionKey, fileOfFunction);
            p.functionObject.emplace(functionKey, object);
        } else if (key == "cob") {
            // The called side is read only for its side effect: an id may be defined here first
            // and be used without its text in a later "ob", "fl" or "fn" line.
            name(objects, value);
        } else if (key == "cfi" || key == "cfl") {
            name(files, value);
        } else if (key == "cfn") {
            name(functions, value);
        } else if (key == "calls") {
            nextIsCall = true;
        }
    }
    // With no total in the file, the exclusive costs are summed. Inclusive costs would count
    // callees again in each caller.
    if (p.total == 0)
        for (const auto& [k, v] : p.self)
            p.total += v;
    return p;
}

// Works on the text alone and does not look at the file system: "/a/./b/../c" becomes "/a/b/../c"
// and then "/a/c". A "/../" at the very start, or one with no slash before the name in front of
// it, stays.
std::string normalPath(std::string path)
{
    for (size_t at; (at = path.find("/./")) != std::string::npos;)
        path.erase(at, 2);
    for (size_t at; (at = path.find("/../")) != std::string::npos && at > 0;) {
        const size_t start = path.rfind('/', at - 1);
        if (start == std::string::npos)
            break;
        path.erase(start, at + 3 - start);
    }
    return path;
}

// The root must be normalized and have no trailing slash. The slash after "platform" keeps a
// sibling such as "platform2" out.
bool isOwnFile(const std::string& file, const std::string& root)
{
    const std::string f = normalPath(file);
    return f.rfind(root + "/platform/", 0) == 0 || f == root + "/uKavrilent1.cpp" || f == root + "/pKavrilent1.cpp";
}

// The result is at most `width` characters, dots included, so `width` must be at least 3.
std::string shortFunction(const std::string& function, size_t width)
{
    return function.size() <= width ? function : function.substr(0, width - 3) + "...";
}

// Gives the path relative to the root, or the bare file name for files elsewhere. With an empty
// root an absolute path loses just its leading slash.
std::string shortFile(const std::string& file, const std::string& root)
{
    const std::string f = normalPath(file);
    if (f.rfind(root + "/", 0) == 0)
        return f.substr(root.size() + 1);
    return baseName(f);
}

// Cuts the parameter list, so all overloads share one stem; a name without parentheses stays
// whole.
std::string functionStem(const std::string& function)
{
    return function.substr(0, function.find('('));
}
