#include "platform/navigation/NavSettings.h"

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "platform/core/JsonFile.h"

namespace platform {

namespace {

struct Range {
    const char* name;
    float NavSettings::*value;
    float min, max;
};

// One table for the file reader and the in-code check.
constexpr Range kRanges[] = {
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

struct WholeRange {
    const char* name;
    int NavSettings::*value;
    int min, max;
};

constexpr WholeRange kWholeRanges[] = {
    {"crowdedAgents", &NavSettings::crowdedAgents, 0, 4096},
    {"crowdedAvoidanceQuality", &NavSettings::crowdedAvoidanceQuality, 0, 3},
};

// Recast erodes by a byte-sized distance of twice the radius in cells.
constexpr float kMaxRadiusCells = 127.0f;

std::string Number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

std::optional<NavSettings::Problem> NavSettings::Check() const {
    for (const Range& r : kRanges) {
        const float v = this->*r.value;
        if (!(v >= r.min && v <= r.max))
            return Problem{std::string("/") + r.name, "must be between " + Number(r.min) + " and " + Number(r.max)};
    }
    for (const WholeRange& r : kWholeRanges) {
        const int v = this->*r.value;
        if (v < r.min || v > r.max)
            return Problem{std::string("/") + r.name,
                           "must be between " + std::to_string(r.min) + " and " + std::to_string(r.max)};
    }
    if (std::ceil(agentRadius / cellSize) > kMaxRadiusCells)
        return Problem{"/agentRadius", "must be at most " + Number(kMaxRadiusCells) + " cells of cellSize (" +
                                           Number(cellSize * kMaxRadiusCells) + ")"};
    return std::nullopt;
}

void NavSettings::LoadFile(const std::string& path) { Load(ReadJsonFile(path), path); }

void NavSettings::Load(const nlohmann::json& j, const std::string& file) {
    if (!j.is_object()) throw DataFileError(file, "/", "expected an object");
    NavSettings s = *this;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const Range* r = nullptr;
        for (const Range& candidate : kRanges)
            if (it.key() == candidate.name) r = &candidate;
        const WholeRange* whole = nullptr;
        for (const WholeRange& candidate : kWholeRanges)
            if (it.key() == candidate.name) whole = &candidate;
        if (!r && !whole) throw DataFileError(file, "/" + it.key(), "unknown setting");
        if (!it->is_number()) throw DataFileError(file, "/" + it.key(), "expected a number");
        if (whole) {
            const double v = it->get<double>();
            if (!(v >= whole->min && v <= whole->max))
                throw DataFileError(file, "/" + it.key(),
                                    "must be between " + std::to_string(whole->min) + " and " +
                                        std::to_string(whole->max));
            if (v != std::floor(v)) throw DataFileError(file, "/" + it.key(), "must be a whole number");
            s.*whole->value = static_cast<int>(v);
            continue;
        }
        // Range-checked as a double: a float conversion of 1e300 is undefined.
        const double v = it->get<double>();
        if (!(v >= r->min && v <= r->max))
            throw DataFileError(file, "/" + it.key(), "must be between " + Number(r->min) + " and " + Number(r->max));
        s.*r->value = static_cast<float>(v);
    }
    if (auto problem = s.Check()) throw DataFileError(file, problem->field, problem->text);
    *this = s;
}

}  // namespace platform
