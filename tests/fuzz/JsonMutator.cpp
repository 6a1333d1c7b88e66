// A JSON-aware mutator for every target: half of the mutations parse the
// input and change one value in a way byte flips rarely reach (a number set
// to an extreme, a subtree copied elsewhere, a member dropped, a value of
// another type), so inputs stay valid JSON and get past the parser to the
// readers and the code that uses what they read. The other half, and every
// input that does not parse, get libFuzzer's own byte mutations.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/JsonFile.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using nlohmann::json;

// Numbers that drive work, memory or conversions to their limits.
const double kExtremes[] = {0.0,   -0.0,  -1.0,         1.0,        0.5,         1e-30,     1e-7,
                            1e7,   1e30,  3e38,         -3e38,      1e300,       2147483647, 2147483648.0,
                            -2147483649.0, 4294967296.0, 1.8446744073709552e19, 16777217.0, 100000.0, 0.001};

// Every value of the document, parents before children (at most a bound).
std::vector<json*> Values(json& root) {
    std::vector<json*> out{&root};
    for (size_t i = 0; i < out.size() && out.size() < 20000; ++i)
        if (out[i]->is_structured())
            for (auto& child : *out[i]) out.push_back(&child);
    return out;
}

bool Mutate(json& doc, std::minstd_rand& rng) {
    std::vector<json*> values = Values(doc);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    json& v = *values[pick(values.size())];
    switch (pick(7)) {
        case 0:  // an extreme number, where a number is
            if (!v.is_number()) return false;
            v = kExtremes[pick(std::size(kExtremes))];
            return true;
        case 1:  // any value becomes an extreme number
            v = kExtremes[pick(std::size(kExtremes))];
            return true;
        case 2: {  // a copy of another subtree (nesting, repeated objects)
            const json copy = *values[pick(values.size())];
            if (v.is_array()) v.push_back(copy);
            else v = copy;
            return true;
        }
        case 3:  // drop one member or element
            if (!v.is_structured() || v.empty()) return false;
            if (v.is_object()) v.erase(std::next(v.begin(), static_cast<long>(pick(v.size()))).key());
            else v.erase(pick(v.size()));
            return true;
        case 4:  // a value of another type
            switch (pick(5)) {
                case 0: v = nullptr; break;
                case 1: v = json::array(); break;
                case 2: v = json::object(); break;
                case 3: v = "x"; break;
                default: v = !v.is_boolean() || !v.get<bool>(); break;
            }
            return true;
        case 5:  // a string another string of the document has (names, types, ids)
            if (!v.is_string()) return false;
            for (int tries = 0; tries < 8; ++tries) {
                const json& other = *values[pick(values.size())];
                if (other.is_string()) {
                    v = other;
                    return true;
                }
            }
            return false;
        default:  // repeat an array's elements many times (counts, lists)
            if (!v.is_array() || v.empty()) return false;
            for (size_t n = v.size(), k = 0; k < n * 7 && v.size() < 4096; ++k) v.push_back(v[k % n]);
            return true;
    }
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    std::minstd_rand rng(seed);
    if (rng() % 2) {
        try {
            json doc = json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
            // Deep documents stay with the byte mutations: copying them here
            // would only grow them.
            if (!doc.is_discarded() && platform::JsonNestingFits(doc)) {
                for (int tries = 0; tries < 4; ++tries) {
                    if (!Mutate(doc, rng)) continue;
                    const std::string text = doc.dump();
                    if (text.size() > maxSize) break;
                    std::memcpy(data, text.data(), text.size());
                    return text.size();
                }
            }
        } catch (const json::exception&) {
            // Not ours to judge here: the byte mutations take this input.
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}
