// SPDX-License-Identifier: MIT
#include "formreader/FormReader.h"

#include "formreader/FormFault.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>
#include <string>

namespace vcl {

namespace {

// Turns the text of a form definition into a tree of FormObject values, in one pass and without
// looking at what the names mean. parseFormDefinition first has the raw bytes checked, then runs a
// Parser, which pulls one token at a time from its Lexer and descends recursively through nested
// objects. The parser holds a single token of lookahead, and that token decides each branch. A
// problem at any stage is thrown as a Fault with its line, which ends the reading;
// parseFormDefinition catches it and rethrows it as an EFormError that also names the file.
struct Token
{
    // End is the default kind, so next() can return a fresh token untouched once the text is used
    // up, and does so again on any further call.
    enum class Kind { End, Identifier, Integer, String, Symbol };
    Kind kind = Kind::End;
    String text;
    long long integer = 0;
    int line = 1;
};

class Lexer
{
public:
    // Keeps a reference, not a copy, so the text must outlive the lexer.
    explicit Lexer(const String& text)
        : m_text(text)
    {
    }

    Token next()
    {
        skipBlanks();
        Token t;
        // Taken after the blanks are skipped, so the line is that of the token itself and not of
        // the gap before it.
        t.line = m_line;
        if (m_pos >= m_text.size())
            return t;
        const char c = m_text[m_pos];
        if (isIdentStart(c)) {
            t.kind = Token::Kind::Identifier;
            // Dots are taken into the name, so Font.Size is one token; expectIdentifier refuses
            // such names where a plain one is needed.
            while (m_pos < m_text.size()
                   && (isIdentStart(m_text[m_pos]) || isDigit(m_text[m_pos]) || m_text[m_pos] == '.'))
                t.text += m_text[m_pos++];
            if (t.text.back() == '.' || t.text.find("..") != String::npos)
                throw Fault{t.line, "malformed name " + inQuotes(t.text)};
            return t;
        }
        // A minus counts only with a digit right after it; alone, or before a space, it ends up as
        // an unexpected character.
        if (isDigit(c) || (c == '-' && m_pos + 1 < m_text.size() && isDigit(m_text[m_pos + 1]))) {
            t.kind = Token::Kind::Integer;
            const bool negative = c == '-';
            if (negative)
                ++m_pos;
            long long value = 0;
            while (m_pos < m_text.size() && isDigit(m_text[m_pos])) {
                value = value * 10 + (m_text[m_pos++] - '0');
                // The bound is one above the largest int, so that the digits of -2147483648 get
                // through before the sign is applied. Stopping here also keeps value far from
                // overflowing, however many digits follow.
                if (value > std::numeric_limits<int>::max() + 1LL)
                    throw Fault{t.line, "number out of range"};
            }
            if (m_pos < m_text.size() && isIdentStart(m_text[m_pos]))
                throw Fault{t.line, "malformed number"};
            t.integer = negative ? -value : value;
            // Catches the one value the loop lets through too far: 2147483648 without a minus.
            if (t.integer > std::numeric_limits<int>::max())
                throw Fault{t.line, "number out of range"};
            return t;
        }
        if (c == '\'') {
            t.kind = Token::Kind::String;
            ++m_pos;
            for (;;) {
                // A string must close on its own line. Since no newline is ever consumed here,
                // skipBlanks can remain the only place that counts lines.
                if (m_pos >= m_text.size() || m_text[m_pos] == '\n')
                    throw Fault{t.line, "unterminated string"};
                const char s = m_text[m_pos++];
                if (s == '\'') {
                    // A doubled quote stands for one quote and the string goes on: 'it''s' yields
                    // it's.
                    if (m_pos < m_text.size() && m_text[m_pos] == '\'') {
                        t.text += '\'';
                        ++m_pos;
                        continue;
                    }
                    break;
                }
                t.text += s;
            }
            return t;
        }
        // strchr also matches the terminating NUL, so a NUL byte would pass as a symbol here;
        // checkText has to refuse it before the lexer runs.
        if (std::strchr(":=[](),", c)) {
            t.kind = Token::Kind::Symbol;
            t.text = String(1, c);
            ++m_pos;
            return t;
        }
        throw Fault{t.line, "unexpected character " + inQuotes(String(1, c))};
    }

private:
    static bool isIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    void skipBlanks()
    {
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (c == '\n') {
                ++m_line;
                ++m_pos;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++m_pos;
            } else if (c == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/') {
                // Stops in front of the newline, so the next turn of the outer loop counts it.
                while (m_pos < m_text.size() && m_text[m_pos] != '\n')
                    ++m_pos;
            } else {
                return;
            }
        }
    }

    const String& m_text;
    size_t m_pos = 0;
    int m_line = 1;
};

class Parser
{
public:
    // Loads the first token, so that m_token is the next unconsumed one whenever a parse method
    // starts. The lexer can therefore throw a Fault from this constructor.
    explicit Parser(const String& text)
        : m_lexer(text)
    {
        advance();
    }

    FormObject parseDocument()
    {
        FormObject root = parseObject();
        if (m_token.kind != Token::Kind::End)
            throw Fault{m_token.line, "text after the form's final 'end'"};
        return root;
    }

private:
    void advance() { m_token = m_lexer.next(); }

    // Keywords are ordinary identifiers compared with exact case; they are special only where this
    // is asked.
    bool isWord(const char* word) const { return m_token.kind == Token::Kind::Identifier && m_token.text == word; }

    String expectIdentifier(const char* what)
    {
        if (m_token.kind != Token::Kind::Identifier || m_token.text.find('.') != String::npos)
            throw Fault{m_token.line, String("expected ") + what};
        // Copied before advance() overwrites the token.
        String text = m_token.text;
        advance();
        return text;
    }

    void expectSymbol(const char* symbol)
    {
        if (m_token.kind != Token::Kind::Symbol || m_token.text != symbol)
            throw Fault{m_token.line, String("expected '") + symbol + "'"};
        advance();
    }

    // Expects the current token to be 'object' and leaves the one after the matching 'end'
    // current. A nested object consumes its own 'end', so the loop here only meets the one that
    // closes this object.
    FormObject parseObject()
    {
        if (!isWord("object"))
            throw Fault{m_token.line, "expected 'object'"};
        FormObject object;
        object.line = m_token.line;
        advance();
        object.name = expectIdentifier("a control name after 'object'");
        expectSymbol(":");
        object.className = expectIdentifier("a class name after ':'");
        std::set<String> seen;
        for (;;) {
            if (m_token.kind == Token::Kind::End)
                throw Fault{m_token.line,
                            "missing 'end' of " + inQuotes(object.name) + " (line " + std::to_string(object.line)
                                + ")"};
            if (isWord("end")) {
                object.endLine = m_token.line;
                advance();
                return object;
            }
            if (isWord("object")) {
                object.children.push_back(parseObject());
                continue;
            }
            if (m_token.kind != Token::Kind::Identifier)
                throw Fault{m_token.line, "expected a property, 'object' or 'end'"};
            FormProperty property;
            property.name = m_token.text;
            property.line = m_token.line;
            // Duplicates are judged per object and by the full dotted name: Font.Name and
            // Font.Size may stand together, and a child may repeat its parent's names.
            if (!seen.insert(property.name).second)
                throw Fault{property.line, inQuotes(property.name) + " is set twice"};
            advance();
            expectSymbol("=");
            property.value = parseValue();
            object.properties.push_back(std::move(property));
        }
    }

    FormValue parseValue()
    {
        FormValue value;
        switch (m_token.kind) {
        case Token::Kind::Integer:
            value.kind = FormValue::Kind::Integer;
            value.integer = m_token.integer;
            advance();
            return value;
        case Token::Kind::String:
            value.kind = FormValue::Kind::String;
            value.text = m_token.text;
            advance();
            return value;
        case Token::Kind::Identifier:
            // Without this, a property lacking its value would swallow the 'end' or 'object' that
            // follows it, and the nesting would go wrong from there on.
            if (isWord("object") || isWord("end"))
                break;
            value.kind = FormValue::Kind::Identifier;
            value.text = m_token.text;
            advance();
            return value;
        case Token::Kind::Symbol:
            if (m_token.text == "[") {
                value.kind = FormValue::Kind::Set;
                advance();
                if (m_token.kind == Token::Kind::Symbol && m_token.text == "]") {
                    advance();
                    return value;
                }
                for (;;) {
                    // After a comma a name is required, so [a, b,] is refused, while the empty set
                    // was already accepted above.
                    value.items.push_back(expectIdentifier("a name in the set"));
                    if (m_token.kind == Token::Kind::Symbol && m_token.text == ",") {
                        advance();
                        continue;
                    }
                    expectSymbol("]");
                    return value;
                }
            }
            if (m_token.text == "(") {
                value.kind = FormValue::Kind::Strings;
                advance();
                // The strings follow one another without commas, and () gives an empty list.
                while (m_token.kind == Token::Kind::String) {
                    value.items.push_back(m_token.text);
                    advance();
                }
                expectSymbol(")");
                return value;
            }
            break;
        case Token::Kind::End: break;
        }
        throw Fault{m_token.line, "expected a value"};
    }

    Lexer m_lexer;
    Token m_token;
};

// Where the first byte lies that does not begin a well-formed UTF-8
// sequence (no overlong form, no surrogate, nothing past U+10FFFF), or npos.
// Written out here since the reader runs on every platform, and C++ offers
// no UTF-8 check of its own.
size_t invalidUtf8(const String& text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const unsigned char b = bytes[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t length;
        unsigned char low = 0x80, high = 0xbf; // the second byte's range
        // 0xc0 and 0xc1 are left out because they could only begin overlong forms of ASCII
        // characters. They reach the last branch, as do stray continuation bytes and anything
        // above 0xf4.
        if (b >= 0xc2 && b <= 0xdf) {
            length = 2;
        } else if (b >= 0xe0 && b <= 0xef) {
            length = 3;
            if (b == 0xe0)
                low = 0xa0; // overlong
            else if (b == 0xed)
                high = 0x9f; // surrogates
        } else if (b >= 0xf0 && b <= 0xf4) {
            length = 4;
            if (b == 0xf0)
                low = 0x90; // overlong
            else if (b == 0xf4)
                high = 0x8f; // past U+10FFFF
        } else {
            return i;
        }
        // The length is tested first, which keeps the reads of this and the following bytes inside
        // the text when a sequence is cut off at its end.
        if (i + length > size || bytes[i + 1] < low || bytes[i + 1] > high)
            return i;
        for (size_t k = 2; k < length; ++k)
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xbf)
                return i;
        i += length;
    }
    return String::npos;
}

int lineAt(const String& text, size_t pos)
{
    return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(pos), '\n'));
}

// A NUL or a broken sequence is named by its line; of the two, the earlier
// line's fault, the NUL first within one line.
void checkText(const String& text)
{
    // Needs its own search, since a NUL is well-formed UTF-8 and invalidUtf8 steps over it.
    const size_t nul = text.find('\0');
    const size_t broken = invalidUtf8(text);
    if (nul == String::npos && broken == String::npos)
        return;
    // A missing fault gets the largest int as its line and so loses the comparison; the return
    // above ensures that at least one line is real.
    const int nulLine = nul == String::npos ? std::numeric_limits<int>::max() : lineAt(text, nul);
    const int brokenLine = broken == String::npos ? std::numeric_limits<int>::max() : lineAt(text, broken);
    if (nulLine <= brokenLine)
        throw Fault{nulLine, "contains a NUL character"};
    throw Fault{brokenLine, "not valid UTF-8"};
}

} // namespace

// Returns the whole tree or throws; a partly read form is never handed out. The message has the
// form name:3: expected a value.
FormObject parseFormDefinition(const String& text, const String& fileName)
{
    try {
        checkText(text);
        return Parser(text).parseDocument();
    } catch (const Fault& fault) {
        throw EFormError(fileName + ":" + std::to_string(fault.line) + ": " + fault.message);
    }
}

} // namespace vcl
