#pragma once

#include <cstdio>
#include <initializer_list>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/RemoteVariable.hpp"

namespace pv {

// Shared checks behind the records' Validate(): each returns the first problem, or empty.
class BalanceValidation {
public:
    // Price and value tables hold one entry per level; a wild maximum must not allocate gigabytes.
    static constexpr int kHighestMaxLevel = 100000;

    static std::string MaxLevel(int value, const char* key) {
        if (value >= 1 && value <= kHighestMaxLevel) return {};
        return std::string(key) + " is " + std::to_string(value) + " (must be 1 to " +
               std::to_string(kHighestMaxLevel) + ")";
    }

    // Times may be zero (instant) but not negative.
    // The checks of remote variables whose meaning asks more than "a finite number, 0 or more".
    static BalanceCheck<int> MaxLevelCheck(const char* key) {
        return [key](const int& value) { return MaxLevel(value, key); };
    }
    static BalanceCheck<float> SpeedCheck(const char* key) {
        return [key](const float& value) { return Speed(value, key); };
    }
    // Per location, the cumulative experience at which each rank ends: at least one rank, each
    // threshold above the one before (a rank needing no experience would be passed at once, for ever).
    static std::string RanksExperience(const std::vector<std::vector<double>>& locations) {
        if (locations.empty()) return "has no location";
        for (size_t l = 0; l < locations.size(); ++l) {
            const auto& ranks = locations[l];
            if (ranks.empty()) return "[" + std::to_string(l) + "] has no rank";
            double before = 0;
            for (size_t r = 0; r < ranks.size(); ++r) {
                if (!(ranks[r] > before) || ranks[r] > std::numeric_limits<double>::max())
                    return "[" + std::to_string(l) + "][" + std::to_string(r) + "] is " + Number(ranks[r]) +
                           " (each must be finite and above the one before, the first above 0)";
                before = ranks[r];
            }
        }
        return {};
    }

    static std::string Time(float value, const char* key) {
        if (value >= 0 && value < std::numeric_limits<float>::infinity()) return {};
        return std::string(key) + " is " + Number(value) + " (must be 0 or more)";
    }

    static std::string Speed(float value, const char* key) {
        if (value > 0 && value < std::numeric_limits<float>::infinity()) return {};
        return std::string(key) + " is " + Number(value) + " (must be more than 0)";
    }

    // Culture-free, short: "-3", "0.25".
    static std::string Number(double value) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", value);
        return buf;
    }

    // The first non-empty problem of the list.
    static std::string First(std::initializer_list<std::string> problems) {
        for (const std::string& problem : problems)
            if (!problem.empty()) return problem;
        return {};
    }

    // The entry `index` of a per-location or per-stage list, or null with the reason in `problem`.
    template <class T>
    static const T* Entry(const std::vector<T>& list, int index, std::string_view path,
                          std::string& problem) {
        if (index < 0 || static_cast<size_t>(index) >= list.size()) {
            problem = std::string(path) + "[" + std::to_string(index) + "] does not exist (the list has " +
                      std::to_string(list.size()) + " entries)";
            return nullptr;
        }
        return &list[static_cast<size_t>(index)];
    }

    // The valid record of one stage of one location in a per-location, per-stage list, or null with the
    // reason in `problem`.
    // The names in the problem are spelled out only when there is one: this runs on every read of a
    // balance value.
    template <class Record>
    static const Record* StageRecord(const std::vector<std::vector<Record>>& lists, int location, int stage,
                                     const char* key, std::string& problem) {
        const auto* stages = Entry(lists, location, key, problem);
        if (!stages) return nullptr;
        auto path = [&] { return key + ("[" + std::to_string(location) + "]"); };
        if (stage < 0 || static_cast<size_t>(stage) >= stages->size()) return Entry(*stages, stage, path(), problem);
        const Record& record = (*stages)[static_cast<size_t>(stage)];
        std::string invalid = record.Validate();
        if (!invalid.empty()) {
            problem = path() + "[" + std::to_string(stage) + "]." + invalid;
            return nullptr;
        }
        return &record;
    }

    static std::string NotNegative(double value, const char* name) {
        if (value >= 0) return {};
        return std::string(name) + " is negative";  // NaN too: it compares false
    }

    static std::string NoNegativeEntry(const std::vector<double>& values, const char* name) {
        for (size_t i = 0; i < values.size(); ++i)
            if (!(values[i] >= 0)) return std::string(name) + "[" + std::to_string(i) + "] is negative";
        return {};
    }

    // At least one record, keyed by levels from 1, each valid.
    template <class Record>
    static std::string LevelMap(const std::map<int, Record>& records, const char* name) {
        if (records.empty()) return std::string(name) + " has no entries";
        for (const auto& [level, record] : records) {
            if (level < 1)
                return std::string(name) + " has level " + std::to_string(level) + "; levels start at 1";
            std::string problem = record.Validate();
            if (!problem.empty()) return std::string(name) + "[" + std::to_string(level) + "]." + problem;
        }
        return {};
    }
};

}  // namespace pv
