#include "osd_json.h"

#include <cctype>
#include <charconv>
#include <set>

namespace tavrix::monitorsim {

std::string osdToJson(const OsdState& state)
{
    std::string out = "{\n";
    const auto settings = osdSettings();
    for (std::size_t i = 0; i < settings.size(); ++i) {
        out += "  \"";
        out += settings[i].key;
        out += "\": " + std::to_string(state.get(settings[i].code));
        out += i + 1 < settings.size() ? ",\n" : "\n";
    }
    out += "}\n";
    return out;
}

namespace {

// A strict reader for exactly the subset written above: one object whose
// values are whole numbers.
class FlatObjectReader {
public:
    explicit FlatObjectReader(std::string_view text) : m_text(text) { }

    template <typename OnMember>
    std::string read(OnMember onMember)
    {
        if (!consume('{'))
            return fail("expected '{'");
        if (!consume('}')) {
            do {
                std::string key;
                if (!readString(key))
                    return fail("expected a quoted setting name");
                if (!consume(':'))
                    return fail("expected ':' after \"" + key + "\"");
                long long value = 0;
                if (const std::string problem = readInteger(value); !problem.empty())
                    return fail("value of \"" + key + "\": " + problem);
                onMember(key, value);
            } while (consume(','));
            if (!consume('}'))
                return fail("expected ',' or '}'");
        }
        skipSpace();
        if (m_pos != m_text.size())
            return fail("unexpected text after the object");
        return {};
    }

private:
    std::string fail(const std::string& what) const { return what + " at offset " + std::to_string(m_pos); }
    void skipSpace()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }
    bool consume(char c)
    {
        skipSpace();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool readString(std::string& out)
    {
        if (!consume('"'))
            return false;
        while (m_pos < m_text.size() && m_text[m_pos] != '"') {
            if (m_text[m_pos] == '\\' || static_cast<unsigned char>(m_text[m_pos]) < 0x20)
                return false;  // setting names never need escapes
            out += m_text[m_pos++];
        }
        return consume('"');
    }
    // Empty on success, else what is wrong with the number.
    std::string readInteger(long long& out)
    {
        skipSpace();
        const char* first = m_text.data() + m_pos;
        const char* last = m_text.data() + m_text.size();
        auto [end, ec] = std::from_chars(first, last, out);
        if (end == first)
            return "not a number";
        if (end != last && (*end == '.' || *end == 'e' || *end == 'E'))
            return "not a whole number";
        if (ec == std::errc::result_out_of_range)
            return *first == '-' ? "number too small" : "number too large";
        m_pos += static_cast<std::size_t>(end - first);
        return {};
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

const OsdSetting* findByKey(const std::string& key)
{
    for (const auto& s : osdSettings())
        if (key == s.key)
            return &s;
    return nullptr;
}

}  // namespace

OsdJsonResult osdFromJson(std::string_view text)
{
    OsdJsonResult result;
    OsdState state = OsdState::factory();
    std::set<std::string> seen;
    const std::string error = FlatObjectReader(text).read([&](const std::string& key, long long value) {
        const OsdSetting* setting = findByKey(key);
        if (!setting) {
            result.warnings.push_back("unknown setting \"" + key + "\" ignored");
            return;
        }
        if (!seen.insert(key).second)
            result.warnings.push_back("setting \"" + key + "\" given twice, the last one counts");
        if (value < 0 || value > 255 || !acceptsValue(*setting, static_cast<unsigned>(value))) {
            result.warnings.push_back("\"" + key + "\" = " + std::to_string(value) + " is out of range, factory value "
                                      + std::to_string(setting->factory) + " used");
            state.set(setting->code, setting->factory);
            return;
        }
        state.set(setting->code, static_cast<std::uint8_t>(value));
    });
    if (!error.empty()) {
        result.error = error;
        result.warnings.clear();
        return result;
    }
    result.state = state;
    return result;
}

}  // namespace tavrix::monitorsim
