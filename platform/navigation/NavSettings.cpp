/*
 * Checks navigation settings against two tables of name, member and range, and fills them from
 * JSON. LoadFile parses the file and hands it to Load, which looks each key up in the tables,
 * writes the values to a copy, runs Check on that copy and only then assigns it to *this. Check
 * tests the same ranges for settings made in code and adds the one rule that joins two fields. A
 * new field needs a table row, or Load refuses its key as unknown.
 */
#include "platform/navigation/NavSettings.h"

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "platform/core/JsonFile.h"

namespace platform {

namespace {

template <class T>
struct Range {
    const char* name;
    T NavSettings::*value;
    T min, max;
};

// One table per kind for the file reader and the in-code check.
constexpr Range<float> kRanges[] = {
    {"agentRadius", &NavSettings::agentRadius, 0.0f, 50.0f},
    {"agentHeight", &NavSettings::agentHeight, 0.01f, 100.0f},
    {"maxClimb", &NavSettings::maxClimb, 0.0f, 100.0f},
    {"maxSlope", &NavSettings::maxSlope, 0.0f, 90.0f},
    {"cellSize", &NavSettings::cellSize, 0.01f, 100.0f},
    {"cellHeight", &NavSettings::cellHeight, 0.01f, 100.0f},
    {"minRegionSize", &NavSettings::minRegionSize, 0.0f, 1000.0f},
    {"maxEdgeLength", &NavSettings::maxEdgeLength, 0.0f, 1000.0f},
    {"detailSampleDistance", &NavSettings::detailSampleDistance, 1.0f, 1000.0f},
};
// Whole numbers: counts and levels.
constexpr Range<int> kWholeRanges[] = {
    {"crowdedAgents", &NavSettings::crowdedAgents, 0, 4096},
    {"crowdedAvoidanceQuality", &NavSettings::crowdedAvoidanceQuality, 0, 3},
};

// Recast erodes by a byte-sized distance of twice the radius in cells.
constexpr float kMaxRadiusCells = 127.0f;

template <class T>
std::string Number(T v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

template <class T>
std::string Between(const Range<T>& r) {
    return "must be between " + Number(r.min) + " and " + Number(r.max);
}

// Checked as a double: a conversion of 1e300 to the field's type is undefined.
template <class T>
bool InRange(const Range<T>& r, double v) {
    // NaN fails both comparisons and so counts as out of range.
    return v >= static_cast<double>(r.min) && v <= static_cast<double>(r.max);
}

template <class T, size_t N>
const Range<T>* Find(const Range<T> (&table)[N], const std::string& name) {
    for (const Range<T>& r : table)
        if (name == r.name) return &r;
    return nullptr;
}

template <class T, size_t N>
std::optional<NavSettings::Problem> FirstOutOfRange(const NavSettings& s, const Range<T> (&table)[N]) {
    for (const Range<T>& r : table)
        if (!InRange(r, static_cast<double>(s.*r.value))) return NavSettings::Problem{std::string("/") + r.name, Between(r)};
    return std::nullopt;
}

}  // namespace

std::optional<NavSettings::Problem> NavSettings::Check() const {
    if (auto problem = FirstOutOfRange(*this, kRanges)) return problem;
    if (auto problem = FirstOutOfRange(*this, kWholeRanges)) return problem;
    // The range check above has already made cellSize at least 0.01, so the division is sound.
    // With cellSize 0.25 a radius of 31.75 is exactly 127 cells and passes, while 31.8 gives
    // 127.2, rounds up to 128 and is refused.
    if (std::ceil(agentRadius / cellSize) > kMaxRadiusCells)
        return Problem{"/agentRadius", "must be at most " + Number(kMaxRadiusCells) + " cells of cellSize (" +
                                           Number(cellSize * kMaxRadiusCells) + ")"};
    return std::nullopt;
}

void NavSettings::LoadFile(const std::string& path) { Load(ReadJsonFile(path), path); }

void NavSettings::Load(const nlohmann::json& j, const std::string& file) {
    if (!j.is_object()) throw DataFileError(file, "/", "expected an object");
    // Starting from the current values lets keys missing from the file keep theirs, and an
    // exception part way through loses only the copy.
    NavSettings s = *this;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string field = "/" + it.key();
        const Range<float>* real = Find(kRanges, it.key());
        const Range<int>* whole = Find(kWholeRanges, it.key());
        if (!real && !whole) throw DataFileError(file, field, "unknown setting");
        if (!it->is_number()) throw DataFileError(file, field, "expected a number");
        const double v = it->get<double>();
        if (real) {
            if (!InRange(*real, v)) throw DataFileError(file, field, Between(*real));
            s.*real->value = static_cast<float>(v);
        } else {
            if (!InRange(*whole, v)) throw DataFileError(file, field, Between(*whole));
            // For crowdedAgents 200.5 passes the range test and is refused here, while 200.0 is
            // accepted.
            if (v != std::floor(v)) throw DataFileError(file, field, "must be a whole number");
            s.*whole->value = static_cast<int>(v);
        }
    }
    // Catches pairs that are fine one by one: agentRadius 1.5 and cellSize 0.01 are both in range
    // but make about 150 cells.
    if (auto problem = s.Check()) throw DataFileError(file, problem->field, problem->text);
    *this = s;
}

}  // namespace platform
