/*
 * Turns a JSON pointer script into a list of events, hands the events of one frame to a Pointer,
 * and writes the list back as JSON. Both loaders parse their input and then go through FromJson,
 * which checks every value and reports a bad one through a LoadContext, with PathScopes naming the
 * spot. The code after a Fail call relies on Fail not returning. The event list must stay sorted
 * by frame because Feed searches it by halving: Add inserts in place, while FromJson sorts once at
 * the end.
 */
#include "platform/core/ScriptedPointer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/JsonFile.h"
#include "platform/core/LoadContext.h"

namespace platform {

void ScriptedPointer::Add(uint64_t frame, PointerAction action, glm::vec2 position) {
    Event e{frame, {action, position}};
    // The upper bound puts a new event behind those already held for its frame. With frames 10,
    // 20, 20, another 20 goes in at index 3, so a press and a release added for one frame are fed
    // in that order.
    auto it = std::upper_bound(events_.begin(), events_.end(), frame,
                               [](uint64_t f, const Event& ev) { return f < ev.frame; });
    events_.insert(it, e);
}

void ScriptedPointer::Feed(uint64_t frame, Pointer& pointer) const {
    // Finds the first event of the frame and stops at the first of another, so a frame without
    // events queues nothing. No position is kept between calls: frames may be skipped or fed
    // again.
    auto it = std::lower_bound(events_.begin(), events_.end(), frame,
                               [](const Event& ev, uint64_t f) { return ev.frame < f; });
    for (; it != events_.end() && it->frame == frame; ++it) pointer.Queue(it->event);
}

ScriptedPointer ScriptedPointer::FromFile(const std::string& path) {
    return FromJson(ReadJsonFile(path), path);
}

ScriptedPointer ScriptedPointer::FromJsonText(const std::string& text, const std::string& displayName) {
    return FromJson(ParseJsonText(text, displayName), displayName);
}

ScriptedPointer ScriptedPointer::FromJson(const nlohmann::json& j, const std::string& displayName) {
    LoadContext ctx(nullptr, displayName);
    ScriptedPointer script;
    // The order of these tests matters: looking up a missing key in a const json object is
    // undefined, so contains must come first.
    if (!j.is_object() || !j.contains("events") || !j["events"].is_array())
        ctx.Fail("a pointer script holds {\"events\": [...]}");
    if (j.contains("frameTimes")) {
        PathScope st(ctx, "frameTimes");
        const auto& times = j["frameTimes"];
        if (!times.is_array()) ctx.Fail("expected an array of seconds per frame");
        // Checked before the reserve, so an oversized list fails without allocating room for it.
        if (times.size() > kMaxFrame) ctx.Fail("more than " + std::to_string(kMaxFrame) + " frames");
        script.frameTimes_.reserve(times.size());
        for (size_t i = 0; i < times.size(); ++i) {
            // An entry that is not a number becomes -1 and fails the range test below with the
            // same message.
            const double t = times[i].is_number() ? times[i].get<double>() : -1.0;
            if (!(t >= kMinFrameTime && t <= kMaxFrameTime)) {
                // The index joins the error path only on failure, so good entries of a long list
                // don't each build a scope.
                PathScope si(ctx, i);
                ctx.Fail("a frame time is a number of seconds in 0..0.25");
            }
            script.frameTimes_.push_back(static_cast<float>(t));
        }
    }
    if (j.contains("screen")) {
        PathScope ss(ctx, "screen");
        const auto& sc = j["screen"];
        auto side = [&](size_t i) {
            // Any wrong shape becomes -1, which is out of range; sc[i] is read only once the size
            // is known to be 2. A side of 540.0 passes, 540.5 fails the floor test.
            const double v = sc.is_array() && sc.size() == 2 && sc[i].is_number() ? sc[i].get<double>() : -1.0;
            if (!(v >= kMinScreenSize && v <= kMaxScreenSize) || v != std::floor(v))
                ctx.Fail("a screen is [width, height], whole pixels in 64..8192");
            return static_cast<int>(v);
        };
        script.screen_ = {side(0), side(1)};
    }
    PathScope s(ctx, "events");
    const auto& events = j["events"];
    for (size_t i = 0; i < events.size(); ++i) {
        PathScope si(ctx, i);
        const auto& e = events[i];
        if (!e.is_object()) ctx.Fail("an event must be an object");
        // Reads one number of the event. An absent optional key gives 0, but a key that is present
        // must hold a number.
        auto number = [&](const char* key, bool required) -> double {
            if (!e.contains(key)) {
                if (required) ctx.Fail(std::string("missing \"") + key + "\"");
                return 0.0;
            }
            PathScope sk(ctx, key);
            if (!e[key].is_number()) ctx.Fail("expected a number");
            return e[key].get<double>();
        };
        const double frame = number("frame", true);
        // Compared as a double before any conversion: out-of-range values never reach the cast.
        if (!(frame >= 1 && frame <= static_cast<double>(kMaxFrame)) || frame != std::floor(frame)) {
            PathScope sk(ctx, "frame");
            ctx.Fail("a frame number is a whole number >= 1, at most " + std::to_string(kMaxFrame));
        }
        if (!e.contains("action") || !e["action"].is_string()) ctx.Fail("missing \"action\" (press, move, release)");
        const std::string action = e["action"].get<std::string>();
        PointerAction a;
        if (action == "press")
            a = PointerAction::Press;
        else if (action == "move")
            a = PointerAction::Move;
        else if (action == "release")
            a = PointerAction::Release;
        else {
            PathScope sk(ctx, "action");
            ctx.Fail("unknown action '" + action + "' (press, move, release)");
        }
        // A misspelt coordinate would otherwise count as absent and quietly be read as 0.
        for (auto it = e.begin(); it != e.end(); ++it) {
            if (it.key() != "frame" && it.key() != "action" && it.key() != "x" && it.key() != "y") {
                PathScope sk(ctx, it.key());
                ctx.Fail("unknown key '" + it.key() + "'");
            }
        }
        // The test is written as a negation so that NaN fails too. A release without x and y lands
        // at (0, 0).
        auto coordinate = [&](const char* key) {
            const double v = number(key, false);
            if (!(std::abs(v) <= kMaxCoordinate)) {
                PathScope sk(ctx, key);
                ctx.Fail("a position is in -100000..100000 pixels");
            }
            return static_cast<float>(v);
        };
        const glm::vec2 pos(coordinate("x"), coordinate("y"));
        script.events_.push_back({static_cast<uint64_t>(frame), {a, pos}});
    }
    // One sort for the whole file (stable: events of a frame keep file order).
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Event& x, const Event& y) { return x.frame < y.frame; });
    return script;
}

nlohmann::json ScriptedPointer::ToJson() const {
    nlohmann::json events = nlohmann::json::array();
    for (const Event& e : events_) {
        const char* action = e.event.action == PointerAction::Press  ? "press"
                             : e.event.action == PointerAction::Move ? "move"
                                                                     : "release";
        events.push_back({{"frame", e.frame}, {"action", action}, {"x", e.event.position.x}, {"y", e.event.position.y}});
    }
    nlohmann::json out = {{"events", std::move(events)}};
    // An unset screen must be left out: 0 is below kMinScreenSize, so FromJson would refuse a file
    // that held it.
    if (screen_.x > 0) out["screen"] = {screen_.x, screen_.y};
    if (!frameTimes_.empty()) out["frameTimes"] = frameTimes_;
    return out;
}

}  // namespace platform
