#include "tools/relayctl/json_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tavrix::tools {

using engine::EncodableList;
using engine::EncodableMap;
using engine::EncodableValue;

namespace {

constexpr int kMaxDepth = 256;

class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) { }

    JsonParseResult parse()
    {
        JsonParseResult result;
        skipSpace();
        if (!value(result.value, 0))
            return fail();
        skipSpace();
        if (m_pos != m_text.size()) {
            m_error = "unexpected text after the value";
            return fail();
        }
        result.ok = true;
        return result;
    }

private:
    std::string_view m_text;
    size_t m_pos = 0;
    std::string m_error;

    JsonParseResult fail()
    {
        JsonParseResult r;
        r.error = m_error.empty() ? "invalid JSON" : m_error;
        r.error += " at offset " + std::to_string(m_pos);
        return r;
    }

    bool error(const char* message)
    {
        if (m_error.empty())
            m_error = message;
        return false;
    }

    void skipSpace()
    {
        while (m_pos < m_text.size()
               && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\n' || m_text[m_pos] == '\r'))
            ++m_pos;
    }

    bool consume(std::string_view word)
    {
        if (m_text.substr(m_pos, word.size()) != word)
            return false;
        m_pos += word.size();
        return true;
    }

    bool value(EncodableValue& out, int depth)
    {
        if (depth > kMaxDepth)
            return error("nesting too deep");
        if (m_pos >= m_text.size())
            return error("unexpected end of input");
        const char c = m_text[m_pos];
        if (c == '{')
            return object(out, depth);
        if (c == '[')
            return array(out, depth);
        if (c == '"') {
            std::string s;
            if (!string(s))
                return false;
            out = std::move(s);
            return true;
        }
        if (consume("true")) {
            out = true;
            return true;
        }
        if (consume("false")) {
            out = false;
            return true;
        }
        if (consume("null")) {
            out = EncodableValue();
            return true;
        }
        if (consume("NaN")) {
            out = std::numeric_limits<double>::quiet_NaN();
            return true;
        }
        if (consume("Infinity")) {
            out = std::numeric_limits<double>::infinity();
            return true;
        }
        if (consume("-Infinity")) {
            out = -std::numeric_limits<double>::infinity();
            return true;
        }
        return number(out);
    }

    bool object(EncodableValue& out, int depth)
    {
        ++m_pos;  // {
        EncodableMap map;
        skipSpace();
        if (consume("}")) {
            out = std::move(map);
            return true;
        }
        for (;;) {
            skipSpace();
            if (m_pos >= m_text.size() || m_text[m_pos] != '"')
                return error("expected a string key");
            std::string key;
            if (!string(key))
                return false;
            skipSpace();
            if (!consume(":"))
                return error("expected ':'");
            skipSpace();
            EncodableValue v;
            if (!value(v, depth + 1))
                return false;
            map.set(key, std::move(v));
            skipSpace();
            if (consume("}"))
                break;
            if (!consume(","))
                return error("expected ',' or '}'");
        }
        out = std::move(map);
        return true;
    }

    bool array(EncodableValue& out, int depth)
    {
        ++m_pos;  // [
        EncodableList list;
        skipSpace();
        if (consume("]")) {
            out = std::move(list);
            return true;
        }
        for (;;) {
            skipSpace();
            EncodableValue v;
            if (!value(v, depth + 1))
                return false;
            list.push_back(std::move(v));
            skipSpace();
            if (consume("]"))
                break;
            if (!consume(","))
                return error("expected ',' or ']'");
        }
        out = std::move(list);
        return true;
    }

    bool hex4(uint32_t& out)
    {
        if (m_pos + 4 > m_text.size())
            return error("truncated \\u escape");
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = m_text[m_pos++];
            out <<= 4;
            if (h >= '0' && h <= '9')
                out |= uint32_t(h - '0');
            else if (h >= 'a' && h <= 'f')
                out |= uint32_t(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                out |= uint32_t(h - 'A' + 10);
            else
                return error("bad hex digit in \\u escape");
        }
        return true;
    }

    static void appendUtf8(std::string& s, uint32_t cp)
    {
        if (cp < 0x80) {
            s += char(cp);
        } else if (cp < 0x800) {
            s += char(0xC0 | (cp >> 6));
            s += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += char(0xE0 | (cp >> 12));
            s += char(0x80 | ((cp >> 6) & 0x3F));
            s += char(0x80 | (cp & 0x3F));
        } else {
            s += char(0xF0 | (cp >> 18));
            s += char(0x80 | ((cp >> 12) & 0x3F));
            s += char(0x80 | ((cp >> 6) & 0x3F));
            s += char(0x80 | (cp & 0x3F));
        }
    }

    bool string(std::string& out)
    {
        ++m_pos;  // opening quote
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c == '"')
                return true;
            if (static_cast<unsigned char>(c) < 0x20)
                return error("control character in string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_pos >= m_text.size())
                break;
            const char e = m_text[m_pos++];
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                uint32_t cp = 0;
                if (!hex4(cp))
                    return false;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    uint32_t low = 0;
                    if (!consume("\\u") || !hex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return error("unpaired surrogate in \\u escape");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return error("unpaired surrogate in \\u escape");
                }
                appendUtf8(out, cp);
                break;
            }
            default:
                return error("unknown escape in string");
            }
        }
        return error("unterminated string");
    }

    bool number(EncodableValue& out)
    {
        const size_t start = m_pos;
        if (m_pos < m_text.size() && m_text[m_pos] == '-')
            ++m_pos;
        auto digits = [this] {
            const size_t from = m_pos;
            while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
                ++m_pos;
            return m_pos - from;
        };
        const size_t intDigits = digits();
        if (intDigits == 0)
            return error("expected a value");
        if (intDigits > 1 && m_text[m_pos - intDigits] == '0')
            return error("leading zero in number");
        bool isDouble = false;
        if (m_pos < m_text.size() && m_text[m_pos] == '.') {
            ++m_pos;
            if (digits() == 0)
                return error("expected digits after '.'");
            isDouble = true;
        }
        if (m_pos < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
            ++m_pos;
            if (m_pos < m_text.size() && (m_text[m_pos] == '+' || m_text[m_pos] == '-'))
                ++m_pos;
            if (digits() == 0)
                return error("expected digits in exponent");
            isDouble = true;
        }
        const std::string_view literal = m_text.substr(start, m_pos - start);
        if (!isDouble) {
            int64_t i = 0;
            const auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), i);
            if (ec == std::errc() && end == literal.data() + literal.size()) {
                if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
                    out = static_cast<int32_t>(i);
                else
                    out = i;
                return true;
            }
            // Too large for a 64-bit integer: keep it as the nearest double.
        }
        double d = 0;
        const auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), d);
        if (end != literal.data() + literal.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
            return error("bad number");
        if (ec == std::errc::result_out_of_range) {
            // A negative exponent underflows towards zero, anything else overflows.
            const bool underflow =
                literal.find("e-") != std::string_view::npos || literal.find("E-") != std::string_view::npos;
            const double magnitude = underflow ? 0.0 : std::numeric_limits<double>::infinity();
            d = literal[0] == '-' ? -magnitude : magnitude;
        }
        out = d;
        return true;
    }
};

}  // namespace

JsonParseResult parseJson(std::string_view text)
{
    return Parser(text).parse();
}

std::string toJson(const EncodableValue& value)
{
    return engine::toJsonText(value, engine::JsonStyle::Compact);
}

bool containsNonFinite(const engine::EncodableValue& value)
{
    if (const auto d = value.toDouble())
        return !std::isfinite(*d);
    if (const auto* doubles = std::get_if<std::vector<double>>(&value.variant()))
        return std::any_of(doubles->begin(), doubles->end(), [](double d) { return !std::isfinite(d); });
    if (const auto* list = value.toList())
        return std::any_of(list->begin(), list->end(),
                           [](const engine::EncodableValue& v) { return containsNonFinite(v); });
    if (const auto* map = value.toMap())
        return std::any_of(map->begin(), map->end(), [](const auto& entry) { return containsNonFinite(entry.second); });
    return false;
}

}  // namespace tavrix::tools
