#include "platform/navigation/NavSettings.h"

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "platform/core/JsonFile.h"

namespace platform {

void NavSettings::LoadFile(const std::string& path) { Load(ReadJsonFile(path), path); }

void NavSettings::Load(const nlohmann::json& j, const std::string& file) {
    if (!j.is_object()) throw DataFileError(file, "/", "expected an object");
    NavSettings s = *this;
    struct Field {
        const char* name;
        float* value;
        bool positive;  // > 0, otherwise >= 0
    };
    const Field fields[] = {{"agentRadius", &s.agentRadius, false},    {"agentHeight", &s.agentHeight, true},
                            {"maxClimb", &s.maxClimb, false},          {"maxSlope", &s.maxSlope, false},
                            {"cellSize", &s.cellSize, true},           {"cellHeight", &s.cellHeight, true},
                            {"minRegionSize", &s.minRegionSize, false}, {"maxEdgeLength", &s.maxEdgeLength, false},
                            {"detailSampleDistance", &s.detailSampleDistance, false}};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const Field* f = nullptr;
        for (const Field& candidate : fields)
            if (it.key() == candidate.name) f = &candidate;
        if (!f) throw DataFileError(file, "/" + it.key(), "unknown setting");
        if (!it->is_number()) throw DataFileError(file, "/" + it.key(), "expected a number");
        const float v = it->get<float>();
        if (f->positive ? !(v > 0.0f) : !(v >= 0.0f))
            throw DataFileError(file, "/" + it.key(), f->positive ? "must be greater than 0" : "must not be negative");
        *f->value = v;
    }
    if (s.maxSlope > 90.0f) throw DataFileError(file, "/maxSlope", "must be at most 90 degrees");
    if (s.detailSampleDistance < 1.0f) throw DataFileError(file, "/detailSampleDistance", "must be at least 1");
    *this = s;
}

}  // namespace platform
