/*
 * Passes each log line, as it is written, to the registered sinks, and lets a LogCapture gather
 * lines for later searching. Info, Warning and Error all end in Write, which builds one LogLine
 * and calls the sinks in the order they were added. The sink list and the id counter are shared by
 * the whole program.
 */
#include "engine/Log.hpp"

#include <utility>

namespace pv {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

// Built on first use, so code that runs while other globals are being set up can already log.
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}

int& NextSinkId() {
    static int next = 1;
    return next;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    // Copy: a sink may add or remove sinks while it runs.
    auto sinks = Sinks();
    for (auto& entry : sinks) entry.sink(line);
}

int Log::AddSink(Sink sink) {
    // Ids count up and are not reused, so a late RemoveSink cannot hit a newer sink.
    int id = NextSinkId()++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = Sinks();
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->id == id) {
            sinks.erase(it);
            return;
        }
    }
}

LogCapture::LogCapture() {
    // The sink keeps the address of this object, which is why it cannot be copied and why the
    // destructor removes the sink.
    _sinkId = Log::AddSink([this](const LogLine& line) { _lines.push_back(line); });
}

LogCapture::~LogCapture() { Log::RemoveSink(_sinkId); }

std::vector<std::string> LogCapture::Matching(std::string_view fragment) const {
    std::vector<std::string> out;
    for (auto& line : _lines)
        if (line.text.find(fragment) != std::string::npos) out.push_back(line.text);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const { return IndexOf(fragment) >= 0; }

int LogCapture::Count(std::string_view fragment) const { return static_cast<int>(Matching(fragment).size()); }

int LogCapture::IndexOf(std::string_view fragment) const {
    for (size_t i = 0; i < _lines.size(); ++i)
        if (_lines[i].text.find(fragment) != std::string::npos) return static_cast<int>(i);
    return -1;
}

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace pv
