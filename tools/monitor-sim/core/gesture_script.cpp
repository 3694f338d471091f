#include "gesture_script.h"

#include <charconv>
#include <sstream>

namespace tavrix::monitorsim {

namespace {

constexpr unsigned kMaxWaitMs = 3'600'000;

enum class Number { Ok, NotANumber, TooLarge };

Number parseNumber(std::string_view text, unsigned& out)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (text.empty() || end != text.data() + text.size())
        return Number::NotANumber;
    return ec == std::errc::result_out_of_range ? Number::TooLarge : Number::Ok;
}

// "MS" or "MS.FFF": whole milliseconds and up to three decimals, as microseconds.
Number parseMilliseconds(std::string_view text, std::chrono::microseconds& out)
{
    const auto point = text.find('.');
    unsigned whole = 0;
    const Number parsed = parseNumber(text.substr(0, point), whole);
    if (parsed != Number::Ok)
        return parsed;
    unsigned fraction = 0;
    if (point != std::string_view::npos) {
        const std::string_view decimals = text.substr(point + 1);
        if (decimals.empty() || decimals.size() > 3 || parseNumber(decimals, fraction) != Number::Ok)
            return Number::NotANumber;
        for (size_t digits = decimals.size(); digits < 3; ++digits)
            fraction *= 10;
    }
    if (whole > kMaxWaitMs || (whole == kMaxWaitMs && fraction > 0))
        return Number::TooLarge;
    out = std::chrono::milliseconds(whole) + std::chrono::microseconds(fraction);
    return Number::Ok;
}

std::vector<std::string> splitWords(std::string_view line)
{
    std::istringstream in{std::string(line)};
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

}  // namespace

bool parseContacts(std::span<const std::string> words, std::vector<Contact>& out, std::string& error)
{
    out.clear();
    for (const auto& word : words) {
        const auto comma = word.find(',');
        unsigned x = 0;
        unsigned y = 0;
        const Number parsedX =
            comma == std::string::npos ? Number::NotANumber : parseNumber(std::string_view(word).substr(0, comma), x);
        const Number parsedY =
            comma == std::string::npos ? Number::NotANumber : parseNumber(std::string_view(word).substr(comma + 1), y);
        if (parsedX == Number::NotANumber || parsedY == Number::NotANumber) {
            error = "\"" + word + "\" is not a contact X,Y";
            return false;
        }
        if (parsedX == Number::TooLarge || parsedY == Number::TooLarge || x > kMaxTouchUnit || y > kMaxTouchUnit) {
            error = "contact " + word + " is outside the panel (0.." + std::to_string(kMaxTouchUnit) + ")";
            return false;
        }
        out.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)});
    }
    error = validateContacts(out);
    return error.empty();
}

bool parseStep(std::span<const std::string> words, ScriptStep& out, std::string& error)
{
    if (words.empty()) {
        error = "empty command";
        return false;
    }
    const std::string& name = words[0];
    const auto args = words.subspan(1);
    const auto noArgs = [&](ScriptStep::Kind kind) {
        if (!args.empty()) {
            error = "\"" + name + "\" takes no arguments";
            return false;
        }
        out.kind = kind;
        out.contacts.clear();
        return true;
    };
    if (name == "plug")
        return noArgs(ScriptStep::Kind::Plug);
    if (name == "unplug")
        return noArgs(ScriptStep::Kind::Unplug);
    if (name == "release")
        return noArgs(ScriptStep::Kind::Touch);
    if (name == "touch") {
        if (args.empty()) {
            error = "\"touch\" needs at least one contact X,Y (use \"release\" for none)";
            return false;
        }
        out.kind = ScriptStep::Kind::Touch;
        return parseContacts(args, out.contacts, error);
    }
    if (name == "wait") {
        const std::string range = " (0.." + std::to_string(kMaxWaitMs) + ")";
        const Number parsed = args.size() == 1 ? parseMilliseconds(args[0], out.wait) : Number::NotANumber;
        if (parsed == Number::NotANumber) {
            error = "\"wait\" needs one number of milliseconds" + range;
            return false;
        }
        if (parsed == Number::TooLarge) {
            error = "\"wait " + args[0] + "\": number too large" + range;
            return false;
        }
        out.kind = ScriptStep::Kind::Wait;
        return true;
    }
    error = "unknown command \"" + name + "\"";
    return false;
}

ScriptParse parseScript(std::string_view text)
{
    ScriptParse result;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const auto eol = text.find('\n', pos);
        std::string_view line = text.substr(pos, eol == std::string_view::npos ? text.npos : eol - pos);
        pos = eol == std::string_view::npos ? text.size() + 1 : eol + 1;
        ++lineNo;
        if (const auto hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const auto words = splitWords(line);
        if (words.empty())
            continue;
        ScriptStep step;
        step.line = lineNo;
        std::string error;
        if (!parseStep(words, step, error)) {
            result.steps.clear();
            result.error = "line " + std::to_string(lineNo) + ": " + error;
            return result;
        }
        result.steps.push_back(std::move(step));
    }
    return result;
}

std::string playScript(std::span<const ScriptStep> steps, ScriptPlayer& player)
{
    std::chrono::microseconds elapsed{0};
    for (const auto& step : steps) {
        if (step.kind == ScriptStep::Kind::Wait) {
            elapsed += step.wait;
            player.waitUntil(elapsed);
            continue;
        }
        if (auto error = player.perform(step); !error.empty())
            return "line " + std::to_string(step.line) + ": " + error;
    }
    return {};
}

}  // namespace tavrix::monitorsim
