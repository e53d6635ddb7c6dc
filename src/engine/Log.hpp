#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The one logger. Lines go to every registered sink in order; with no sink they are dropped.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every line written while it lives; tests read them back.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    // Lines whose text contains the fragment.
    std::vector<std::string> Matching(std::string_view fragment) const;
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    // Index of the first line containing the fragment, or -1.
    int IndexOf(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<LogLine> _lines;
    int _sinkId;
};

const char* LogLevelName(LogLevel level);

}  // namespace pv
