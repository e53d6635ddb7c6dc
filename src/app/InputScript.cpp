/*
 * Turns script text into commands sorted by time. Each line is split into tokens, its time and
 * verb are checked, and the verb's row in a table of forms decides how many arguments it takes.
 * Errors travel back as text, with an empty string for success. A bad line is reported with its
 * number and the lines after it are still parsed, so one pass reports on every bad line.
 */
#include "app/InputScript.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace pv {
namespace {

// Remembers the quotes because a quoted word is never taken for a keyword or a number: "540" in
// quotes is no coordinate.
struct Token {
    std::string text;
    bool quoted = false;
};

// Words split at blanks; "double quoted" words keep their blanks. A # outside quotes ends the line.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    // Parse hands in the same vector for each line, so the words of the last one must go first.
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            return true;
        } else if (c == '"') {
            // The closing quote ends the token even with no blank after it, and "" yields an empty
            // token that still counts as an argument.
            size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                error = "the quote that opens at column " + std::to_string(i + 1) + " is never closed";
                return false;
            }
            out.push_back({std::string(line.substr(i + 1, end - i - 1)), true});
            i = end + 1;
        } else {
            size_t end = i;
            // A # or a quote ends a word too, so 540#left gives 540 and then a comment.
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' &&
                   line[end] != '#' && line[end] != '"')
                ++end;
            out.push_back({std::string(line.substr(i, end - i)), false});
            i = end;
        }
    }
    return true;
}

std::optional<double> Number(const Token& token) {
    if (token.quoted || token.text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old value would reject a good
    // number. The end check below refuses leftovers, as in 3s.
    errno = 0;
    double value = std::strtod(token.text.c_str(), &end);
    if (errno != 0 || end != token.text.c_str() + token.text.size() || !std::isfinite(value))
        return std::nullopt;
    // strtod also reads hex and "nan"/"inf"; a script wants plain decimals.
    for (char c : token.text)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' ||
              c == 'E'))
            return std::nullopt;
    return value;
}

struct Form {
    const char* name;
    ScriptAction action;
    const char* usage;
    size_t minArgs, maxArgs;
};

constexpr Form kForms[] = {
    {"tap", ScriptAction::Tap, "tap X Y", 2, 2},
    {"tap-object", ScriptAction::TapObject, "tap-object \"PATH\"", 1, 1},
    {"drag", ScriptAction::Drag, "drag X1 Y1 X2 Y2 [SECONDS]", 4, 5},
    {"back", ScriptAction::Back, "back", 0, 0},
    {"pause", ScriptAction::Pause, "pause", 0, 0},
    {"resume", ScriptAction::Resume, "resume", 0, 0},
    {"clock", ScriptAction::Clock, "clock +SECONDS (or -SECONDS)", 1, 1},
};

// Reads the arguments of one command into `cmd`; an error text otherwise.
std::string ReadArguments(const Form& form, const std::vector<Token>& args, ScriptCommand& cmd) {
    // Past this check the fixed indexes below lie within args. A drag with three values is told
    // that it takes 4 or 5 values, not 3.
    if (args.size() < form.minArgs || args.size() > form.maxArgs)
        return std::string("'") + form.name + "' takes " +
               (form.minArgs == form.maxArgs
                    ? std::to_string(form.minArgs)
                    : std::to_string(form.minArgs) + " or " + std::to_string(form.maxArgs)) +
               (form.maxArgs == 1 ? " value" : " values") + " (" + form.usage + "), not " +
               std::to_string(args.size());
    // Yields an empty string on success, so the || chains below stop at the first bad value and
    // return its text. No upper bound is checked.
    auto coordinate = [&](size_t i, float& out) -> std::string {
        std::optional<double> v = Number(args[i]);
        if (!v) return "'" + args[i].text + "' is not a number of screen pixels (" + form.usage + ")";
        if (*v < 0) return "screen pixels start at 0, not " + args[i].text;
        out = static_cast<float>(*v);
        return {};
    };
    std::string error;
    switch (form.action) {
        case ScriptAction::Tap:
            if (!(error = coordinate(0, cmd.from.x)).empty() || !(error = coordinate(1, cmd.from.y)).empty())
                return error;
            break;
        case ScriptAction::Drag:
            if (!(error = coordinate(0, cmd.from.x)).empty() ||
                !(error = coordinate(1, cmd.from.y)).empty() || !(error = coordinate(2, cmd.to.x)).empty() ||
                !(error = coordinate(3, cmd.to.y)).empty())
                return error;
            cmd.seconds = InputScript::DefaultDragSeconds;
            if (args.size() == 5) {
                std::optional<double> s = Number(args[4]);
                if (!s || *s <= 0)
                    return "a drag lasts a number of seconds above 0, not '" + args[4].text + "'";
                cmd.seconds = *s;
            }
            break;
        case ScriptAction::TapObject:
            // An empty pair of quotes passes the count check, so it is refused here.
            if (args[0].text.empty())
                return "tap-object needs the object's path, as in tap-object \"World/Button\"";
            cmd.path = args[0].text;
            break;
        case ScriptAction::Clock: {
            std::optional<double> s = Number(args[0]);
            if (!s)
                return "the clock moves by a number of seconds, as in clock +86400, not '" + args[0].text +
                       "'";
            // The plus sign is optional: +86400 and 86400 both mean a day ahead, -3600 an hour
            // back.
            cmd.seconds = *s;
            break;
        }
        case ScriptAction::Back:
        case ScriptAction::Pause:
        case ScriptAction::Resume:
            break;
    }
    return {};
}

std::string ParseLine(const std::vector<Token>& tokens, ScriptCommand& cmd) {
    // Needs at least one token, which Parse ensures by skipping blank lines.
    if (tokens[0].text != "at" || tokens[0].quoted)
        return "a command starts with 'at TIME', as in 'at 3.5 tap 540 960', not '" + tokens[0].text + "'";
    if (tokens.size() < 2) return "'at' needs a time in seconds of game time";
    std::optional<double> at = Number(tokens[1]);
    if (!at || *at < 0) return "the time is a number of seconds of at least 0, not '" + tokens[1].text + "'";
    cmd.at = *at;
    if (tokens.size() < 3)
        return "nothing to do at " + tokens[1].text +
               " (tap, tap-object, drag, back, pause, resume or clock)";
    const Token& verb = tokens[2];
    for (const Form& form : kForms) {
        if (verb.quoted || verb.text != form.name) continue;
        cmd.action = form.action;
        // There are at least three tokens by now, so begin() + 3 is valid; for a bare verb such as
        // back it equals end() and the list is empty.
        return ReadArguments(form, std::vector<Token>(tokens.begin() + 3, tokens.end()), cmd);
    }
    return "unknown command '" + verb.text + "' (tap, tap-object, drag, back, pause, resume or clock)";
}

}  // namespace

InputScriptParseResult InputScript::Parse(std::string_view text) {
    InputScriptParseResult result;
    std::vector<Token> tokens;
    int lineNumber = 0;
    size_t start = 0;
    // start may equal the size: text that ends in a newline has one last empty line, which adds
    // nothing, and empty text goes the same way.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++lineNumber;
        start = end + 1;

        std::string error;
        // When Tokenize fails, error is already set and ParseLine is skipped; a blank or comment
        // line leaves both the tokens and the error empty.
        if (Tokenize(line, tokens, error) && !tokens.empty()) {
            ScriptCommand cmd;
            cmd.line = lineNumber;
            error = ParseLine(tokens, cmd);
            if (error.empty()) result.script._commands.push_back(std::move(cmd));
        }
        if (!error.empty()) result.errors.push_back("line " + std::to_string(lineNumber) + ": " + error);
        if (end == text.size()) break;
    }
    // The sort has to be stable so that commands with equal times stay as written, such as a tap
    // placed before a pause at 6.
    std::stable_sort(result.script._commands.begin(), result.script._commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.at < b.at; });
    return result;
}

}  // namespace pv
