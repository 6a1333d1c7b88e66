/*
 * Writes JSON so that a small edit leaves most of a file's text untouched. JsonLayout::Scan
 * records the byte range of every value in the old text; WriteReadableJson then walks the new
 * value beside the old one, copies the old bytes wherever the two are equal and formats just what
 * differs. Changed containers keep their old one-line or multi-line form where they had one.
 * ParseOrderedJson keeps keys in file order, and FloatValue gives floats their short form before
 * they are stored.
 */
#include "platform/editor/ReadableJson.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/JsonFile.h"

namespace platform::editor {

namespace {

using Json = nlohmann::ordered_json;
using Span = JsonLayout::Span;

// A scanner over text already known to be valid JSON.
class Scanner {
public:
    // Holds a reference, so the text must outlive the scanner and must not be moved while
    // scanning.
    explicit Scanner(const std::string& t) : t_(t) {}
    // Returns the half-open byte range of the next value with its children inside. For {"a": [1,
    // 2]} the root is 0..13 with key "a", its item is 6..12, and that item's own items are 7..8
    // and 10..11.
    Span Value() {
        Skip();
        Span s;
        s.begin = i_;
        const char c = t_[i_];
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++i_;
            Skip();
            while (i_ < t_.size() && t_[i_] != close) {
                if (c == '{') {
                    const size_t k = i_;
                    String();
                    // The key is parsed to resolve its escapes, so that it compares equal to the
                    // key in the parsed document.
                    s.keys.push_back(Json::parse(t_.substr(k, i_ - k)).get<std::string>());
                    Skip();
                    ++i_;  // ':'
                }
                s.items.push_back(Value());
                Skip();
                if (i_ < t_.size() && t_[i_] == ',') ++i_;
                Skip();
            }
            // Steps over the closing bracket; an empty container comes straight here with no
            // items.
            ++i_;
        } else if (c == '"') {
            String();
        } else {
            while (i_ < t_.size() && t_[i_] != ',' && t_[i_] != '}' && t_[i_] != ']' && !std::isspace(static_cast<unsigned char>(t_[i_])))
                ++i_;
        }
        s.end = i_;
        return s;
    }

private:
    void Skip() {
        while (i_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[i_]))) ++i_;
    }
    void String() {
        ++i_;
        while (i_ < t_.size() && t_[i_] != '"') i_ += t_[i_] == '\\' ? 2 : 1;
        ++i_;
    }
    const std::string& t_;
    size_t i_ = 0;
};

bool IsNumberRow(const Json& j) {
    if (!j.is_array() || j.empty()) return false;
    for (const auto& e : j)
        if (!e.is_number()) return false;
    return true;
}

// Counts nested non-empty containers: 0 for a scalar or [], 1 for [1], 2 for {"a": [1]}.
int Depth(const Json& j) {
    if (!j.is_structured() || j.empty()) return 0;
    int d = 0;
    for (const auto& e : j) d = std::max(d, Depth(e));
    return d + 1;
}

// With the replace handler, invalid UTF-8 is written as the replacement character instead of
// making dump throw.
std::string Scalar(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

void OneLine(const Json& j, std::string& out) {
    if (j.is_object() && !j.empty()) {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            out += Scalar(Json(it.key())) + ": ";
            OneLine(it.value(), out);
        }
        out += '}';
    } else if (j.is_array() && !j.empty()) {
        out += '[';
        for (size_t i = 0; i < j.size(); ++i) {
            if (i) out += ", ";
            OneLine(j[i], out);
        }
        out += ']';
    } else {
        out += Scalar(j);
    }
}

// Length of the unfinished last line in bytes. Emit calls it after the indentation and key are
// written, so both count toward the line width.
size_t Column(const std::string& out) {
    const size_t nl = out.rfind('\n');
    return nl == std::string::npos ? out.size() : out.size() - nl - 1;
}

// For each element of now, the element of before it replaces (-1: new).
// Equal elements pair first, in order, so an inserted or removed element
// leaves the text of the others as it was; what is left pairs by position
// between them (an element that changed).
std::vector<int> PairElements(const Json& now, const Json& before) {
    std::vector<int> pair(now.size(), -1);
    std::vector<bool> used(before.size(), false);
    // k moves past each match, which keeps the pairs in rising order; an element moved ahead of
    // its old neighbours can therefore leave them without an equal partner.
    size_t k = 0;
    for (size_t i = 0; i < now.size(); ++i) {
        for (size_t m = k; m < before.size(); ++m) {
            if (before[m] == now[i]) {
                pair[i] = static_cast<int>(m);
                used[m] = true;
                k = m + 1;
                break;
            }
        }
    }
    // Between matched neighbours, leftovers pair in order if their types agree. From [A, B, C] to
    // [A, X, C], X may take B's place at index 1; from [A, C] to [A, X, C] the range lo..hi is
    // empty and X stays new.
    int lo = 0;
    for (size_t i = 0; i < now.size(); ++i) {
        if (pair[i] >= 0) {
            lo = pair[i] + 1;
            continue;
        }
        int hi = static_cast<int>(before.size());
        for (size_t n = i + 1; n < now.size(); ++n)
            if (pair[n] >= 0) {
                hi = pair[n];
                break;
            }
        for (int m = lo; m < hi; ++m)
            if (!used[static_cast<size_t>(m)] && before[static_cast<size_t>(m)].type() == now[i].type()) {
                pair[i] = m;
                used[static_cast<size_t>(m)] = true;
                lo = m + 1;
                break;
            }
    }
    return pair;
}

class Writer {
public:
    // Without an earlier layout the indentation is two spaces.
    Writer(const JsonLayout* prev) : prev_(prev), unit_(prev ? prev->IndentUnit() : 2) {}

    // orig/span: the value this one replaces, when there is one.
    void Emit(const Json& j, const Json* orig, const Span* span, int indent, bool trailingComma, std::string& out) {
        // This comes first so that equal values keep their spacing and number spelling: 1.0 in the
        // file compares equal to 1 and stays 1.0. The span must belong to orig, or the wrong bytes
        // would be copied.
        if (orig && span && j == *orig) {
            out.append(prev_->Text(), span->begin, span->end - span->begin);
            return;
        }
        const bool sameKind = orig && span && orig->type() == j.type();
        if (!j.is_structured() || j.empty()) {
            out += j.is_object() ? "{}" : j.is_array() ? "[]" : Scalar(j);
            return;
        }
        bool inlined = false;
        // A row of numbers, such as a position, goes on one line whatever its length or former
        // layout.
        if (IsNumberRow(j)) {
            inlined = true;
        } else if (sameKind) {
            // One line if the old text had no line break inside the value. With no break up to the
            // end of the text, find gives npos, which also passes the test. The width is not
            // checked here.
            inlined = prev_->Text().find('\n', span->begin) >= span->end;
        } else {
            std::string line;
            OneLine(j, line);
            // A new value goes on one line if it nests at most two levels and fits, counting the
            // comma that will follow it.
            inlined = Depth(j) <= 2 && Column(out) + line.size() + (trailingComma ? 1 : 0) <= kLineWidth;
        }
        if (inlined) {
            OneLine(j, out);
            return;
        }
        const bool object = j.is_object();
        std::vector<int> pairs;
        if (sameKind && !object) pairs = PairElements(j, *orig);
        out += object ? "{\n" : "[\n";
        size_t i = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++i) {
            out.append(static_cast<size_t>(indent + unit_), ' ');
            const Json* childOrig = nullptr;
            const Span* childSpan = nullptr;
            if (sameKind) {
                if (object) {
                    // Members are matched by key, so moving one keeps its text. For a key written
                    // twice the last span wins, as the last value does in the parser.
                    for (size_t k = 0; k < span->keys.size(); ++k)
                        if (span->keys[k] == it.key()) {
                            childSpan = &span->items[k];
                            childOrig = &(*orig)[it.key()];
                        }
                } else if (pairs[i] >= 0) {
                    childSpan = &span->items[static_cast<size_t>(pairs[i])];
                    childOrig = &(*orig)[static_cast<size_t>(pairs[i])];
                }
            }
            if (object) out += Scalar(Json(it.key())) + ": ";
            const bool last = i + 1 == j.size();
            // An unmatched child passes null pointers and is laid out as a new value; a matched
            // one repeats the same choice between copying and formatting one level deeper.
            Emit(it.value(), childOrig, childSpan, indent + unit_, !last, out);
            if (!last) out += ',';
            out += '\n';
        }
        out.append(static_cast<size_t>(indent), ' ');
        out += object ? '}' : ']';
    }

private:
    const JsonLayout* prev_;
    int unit_;
};

}  // namespace

JsonLayout JsonLayout::Scan(std::string text, Json value) {
    JsonLayout l;
    // The text is moved into place before scanning, because the scanner refers to it. Spans are
    // offsets rather than pointers, so they stay valid when the layout is moved.
    l.text_ = std::move(text);
    l.value_ = std::move(value);
    Scanner s(l.text_);
    l.root_ = s.Value();
    // The first indented line gives the file's unit of indentation.
    for (size_t p = l.text_.find('\n'); p != std::string::npos && p + 1 < l.text_.size(); p = l.text_.find('\n', p + 1)) {
        size_t n = 0;
        while (p + 1 + n < l.text_.size() && l.text_[p + 1 + n] == ' ') ++n;
        if (n > 0) {
            // A file whose first indented line has four spaces gives 4; more than 8 counts as 8.
            // If no line starts with a space, indent_ keeps its default.
            l.indent_ = static_cast<int>(std::min<size_t>(n, 8));
            break;
        }
    }
    return l;
}

std::string WriteReadableJson(const Json& j, const JsonLayout* previous) {
    std::string out;
    Writer w(previous);
    if (previous) {
        const Span& r = previous->Root();
        // Whatever surrounds the root value, such as the final newline or its absence, is copied
        // from the old text.
        out.append(previous->Text(), 0, r.begin);
        w.Emit(j, &previous->Value(), &r, 0, false, out);
        out.append(previous->Text(), r.end, std::string::npos);
        return out;
    }
    w.Emit(j, nullptr, nullptr, 0, false, out);
    out += '\n';
    return out;
}

Json ParseOrderedJson(const std::string& text, const std::string& displayName) {
    Json j;
    try {
        j = Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw DataFileError(displayName, "", std::string("invalid JSON: ") + e.what());
    }
    // The depth check uses a second parse into the unordered type; it runs after the first so that
    // malformed text is already reported as a DataFileError.
    if (!JsonNestingFits(nlohmann::json::parse(text)))
        throw DataFileError(displayName, "", "the file nests deeper than " + std::to_string(kMaxJsonNesting) + " levels");
    return j;
}

Json FloatValue(float v) {
    // JSON has no form for infinity or NaN, so both become 0.
    if (!std::isfinite(v)) return 0;
    // Whole numbers become integers, so 2.0f is written as 2. The bound keeps the cast well inside
    // int64_t.
    if (v == std::trunc(v) && std::fabs(v) < 1e9f) return static_cast<int64_t>(v);
    char buf[32];
    // to_chars gives the shortest digits that read back as the same float. Widening 0.1f directly
    // would put 0.10000000149011612 in the file.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::stod(std::string(buf, r.ptr));
}

}  // namespace platform::editor
