/*
 * Turns the text of a layout file into a LayoutPlan, or into one error message. parseLayout parses
 * the JSON, then lets a single Parser read the node tree and after it the timeline, copying values
 * out as they are checked. A wrong shape throws ShapeError, which ends the whole parse, while an
 * unknown type, blend, property or ease adds a warning and reading goes on. The Parser keeps the
 * place being read in where_, and most helpers quote it in their messages, so it has to be set
 * before they are called.
 */
#include "engine/layout/LayoutParser.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {
namespace {
using nlohmann::json;

// A shape error; its text says where, e.g. `node "root/title": "x" must be a number`.
struct ShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The game's layouts nest a handful of levels; a file nested deeper than
// this is refused rather than walked (each level costs stack and a path).
constexpr int kDeepestNode = 100;
// Numbers kept as whole numbers (z order, opacity, frames, colour channels)
// must lie within this much of 0, so converting them is always defined.
constexpr double kLargestWhole = 1e9;

// Serves one file. The warnings vector belongs to the caller and must outlive the Parser; where_
// carries over from one call to the next, so each new part has to replace it before reading its
// numbers.
class Parser {
public:
    explicit Parser(std::vector<std::string>& warnings) : warnings_(warnings) {}

    // parentPath: the names from the root down to the parent, for messages;
    // nullptr for the root itself. depth: 0 for the root.
    NodePlan node(const json& j, const std::string* parentPath, int depth = 0) {
        const std::string parentAt = parentPath ? "a child of node \"" + *parentPath + "\"" : "the root node";
        // The root is depth 0, so a node at depth 100 is still read and one at 101 is refused,
        // before its own children are visited.
        if (depth > kDeepestNode)
            throw ShapeError(parentAt + " is nested more than " + std::to_string(kDeepestNode) + " levels deep");
        if (!j.is_object()) throw ShapeError(parentAt + " must be an object");
        NodePlan n;
        // The name is read first because later messages quote the full path: "title" below "root"
        // becomes "root/title". Until it is known, an error can only point at the parent.
        n.name = text(j, "name", "", parentAt);
        const std::string path = parentPath ? *parentPath + "/" + n.name : n.name;
        const std::string at = "node \"" + path + "\"";
        where_ = at;
        n.kind = kind(text(j, "type", "Node", at), at);
        const bool centred = n.kind == LayoutNodeKind::Sprite || n.kind == LayoutNodeKind::ProgressBar ||
                             n.kind == LayoutNodeKind::Particle;
        const double defaultAnchor = centred ? 0.5 : 0.0;
        n.position = {number(j, "x", 0), number(j, "y", 0)};
        // Each axis falls back by itself: a Sprite that gives only "ax": 0 gets the anchor (0,
        // 0.5).
        n.anchor = {number(j, "ax", defaultAnchor), number(j, "ay", defaultAnchor)};
        // Width and height stay empty when their key is absent, which NodePlan keeps apart from a
        // written 0.
        if (j.contains("w")) n.width = number(j, "w", 0);
        if (j.contains("h")) n.height = number(j, "h", 0);
        n.scaleX = number(j, "sx", 1);
        n.scaleY = number(j, "sy", 1);
        n.rotation = number(j, "rot", 0);
        // The cast drops the fraction, so 2.9 becomes 2 and -2.9 becomes -2.
        n.z = static_cast<int>(whole(j, "z", 0));
        // Rounded first and then clamped: 127.5 gives 128, 300 gives 255 and -20 gives 0. The
        // range check in whole() keeps the cast to int defined.
        n.opacity = std::clamp(static_cast<int>(whole(j, "opacity", 255) + 0.5), 0, 255);
        n.visible = flag(j, "visible", true);
        if (j.contains("color")) n.color = color(j.at("color"), "\"color\"");
        n.texture = text(j, "tex", "", at);
        n.blend = blend(text(j, "blend", "alpha", at), at);
        n.plist = text(j, "plist", "", at);
        if (j.contains("midpoint")) n.midpoint = pair(j.at("midpoint"), "\"midpoint\"");
        if (j.contains("rate")) n.changeRate = pair(j.at("rate"), "\"rate\"");
        n.percent = number(j, "percent", 0);
        if (j.contains("children")) {
            const json& kids = j.at("children");
            if (!kids.is_array()) throw ShapeError(at + ": \"children\" must be an array");
            // Children come last because the nested call overwrites where_; a number read after
            // this loop would be blamed on the last descendant. The pointer to path is good for
            // the whole recursion, since path lives in this frame.
            for (const json& kid : kids) n.children.push_back(node(kid, &path, depth + 1));
        }
        return n;
    }

    std::shared_ptr<TimelineData> timeline(const json& j, const std::string& file) {
        auto data = std::make_shared<TimelineData>();
        data->file = file;
        // A missing timeline arrives here as null, just like a written null, and gives data
        // without animations or tracks. The file name is already set, so later log lines can still
        // name the file.
        if (j.is_null()) return data;
        where_ = "timeline";
        if (!j.is_object()) throw ShapeError("\"timeline\" must be an object");
        data->fps = number(j, "fps", 60);
        // Timeline::advance multiplies elapsed time by fps, so 0 would freeze playback and a
        // negative rate would run it away from the end of its range.
        if (data->fps <= 0) throw ShapeError("timeline: \"fps\" must be above 0");
        data->duration = static_cast<int>(whole(j, "duration", 0));
        for (const json& a : array(j, "animations")) {
            where_ = "timeline animation";
            if (!a.is_object()) throw ShapeError("timeline: each animation must be an object");
            AnimationRange range;
            range.name = text(a, "name", "", where_);
            range.start = static_cast<int>(whole(a, "start", 0));
            range.end = static_cast<int>(whole(a, "end", 0));
            if (range.end < range.start)
                throw ShapeError("timeline: animation \"" + range.name + "\" ends before it starts");
            // The written duration is only a lower bound: with "duration": 30, an animation ending
            // at 60 and a last key at 75, the result is 75.
            data->duration = std::max(data->duration, range.end);
            data->animations.push_back(std::move(range));
        }
        for (const json& t : array(j, "tracks")) {
            if (auto track = this->track(t)) {
                // The last key is also the latest one because track() has sorted them. A track
                // that was ignored does not lengthen the timeline.
                if (!track->keys.empty())
                    data->duration = std::max(data->duration, static_cast<int>(track->keys.back().frame));
                data->tracks.push_back(std::move(*track));
            }
        }
        return data;
    }

private:
    std::vector<std::string>& warnings_;
    std::string where_;  // for number/flag messages

    // Gives nullopt for an unknown property, after a warning and without looking at the keys, so
    // malformed keys there do not fail the file. For a known property a bad key throws.
    std::optional<Track> track(const json& t) {
        if (!t.is_object()) throw ShapeError("timeline: each track must be an object");
        Track track;
        track.path = text(t, "path", "", "timeline track");
        where_ = "timeline track \"" + track.path + "\"";
        const std::string property = text(t, "property", "", where_);
        const auto known = propertyNamed(property);
        if (!known) {
            warnings_.push_back(where_ + " has unknown property \"" + property + "\"; track ignored");
            return std::nullopt;
        }
        track.property = *known;
        where_ += " " + property;
        track.segments = splitPath(track.path);
        for (const json& k : array(t, "keys")) track.keys.push_back(key(k, track.property));
        // sampleTrack does a binary search and needs keys ordered by frame. The sort is stable so
        // that keys sharing a frame keep their file order: with A and then B at frame 10, the
        // value runs towards A and becomes B at 10.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const Keyframe& l, const Keyframe& r) { return l.frame < r.frame; });
        return track;
    }

    // Packs the value into the form its property needs: up to three numbers with unused places 0,
    // or text for a texture. Timeline's applyTrack unpacks the same layout, so the two switches
    // must change together.
    Keyframe key(const json& k, TrackProperty property) {
        if (!k.is_object()) throw ShapeError(where_ + ": each key must be an object");
        if (!k.contains("value")) throw ShapeError(where_ + ": a key has no \"value\"");
        Keyframe key;
        key.frame = whole(k, "frame", 0);
        const json& v = k.at("value");
        switch (property) {
            case TrackProperty::Position: {
                Vec2 p = pair(v, "\"value\"");
                key.numbers = {p.x, p.y, 0};
                break;
            }
            case TrackProperty::Scale: {
                // A single number scales both ways.
                Vec2 s = v.is_number() ? Vec2{v.get<double>(), v.get<double>()} : pair(v, "\"value\"");
                key.numbers = {s.x, s.y, 0};
                break;
            }
            case TrackProperty::Rotation:
            case TrackProperty::Opacity:
                if (!v.is_number()) throw ShapeError(where_ + ": \"value\" must be a number");
                // An opacity becomes a whole number when it is applied.
                if (property == TrackProperty::Opacity && !fitsWhole(v.get<double>())) outOfRange("\"value\"");
                key.numbers = {v.get<double>(), 0, 0};
                break;
            case TrackProperty::Color: {
                Color3 c = color(v, "\"value\"");
                key.numbers = {double(c.r), double(c.g), double(c.b)};
                break;
            }
            case TrackProperty::Visible:
                if (!v.is_boolean()) throw ShapeError(where_ + ": \"value\" must be true or false");
                // Stored as 1 or 0; applyTrack reads it back by comparing with 0.5.
                key.numbers = {v.get<bool>() ? 1.0 : 0.0, 0, 0};
                break;
            case TrackProperty::Texture:
                if (!v.is_string()) throw ShapeError(where_ + ": \"value\" must be a picture name");
                key.text = v.get<std::string>();
                break;
        }
        const std::string easeName = text(k, "ease", "linear", where_);
        if (easeName == "linear")
            key.ease = KeyEase::Linear;
        else if (easeName == "hold")
            key.ease = KeyEase::Hold;
        else if (easeName == "inOut")
            key.ease = KeyEase::InOut;
        else
            warnings_.push_back(where_ + ": unknown ease \"" + easeName + "\"; linear used");
        return key;
    }

    static std::optional<TrackProperty> propertyNamed(const std::string& name) {
        if (name == "position") return TrackProperty::Position;
        if (name == "scale") return TrackProperty::Scale;
        if (name == "rotation") return TrackProperty::Rotation;
        if (name == "opacity") return TrackProperty::Opacity;
        if (name == "color") return TrackProperty::Color;
        if (name == "visible") return TrackProperty::Visible;
        if (name == "texture") return TrackProperty::Texture;
        return std::nullopt;
    }

    // Empty pieces are dropped, so "a//b/" gives {a, b}. An empty path gives no segments, which
    // Timeline takes to mean the node it runs on. The loop ends because begin moves past the final
    // piece to size + 1.
    static std::vector<std::string> splitPath(const std::string& path) {
        std::vector<std::string> out;
        std::size_t begin = 0;
        while (begin <= path.size()) {
            std::size_t end = path.find('/', begin);
            if (end == std::string::npos) end = path.size();
            if (end > begin) out.push_back(path.substr(begin, end - begin));
            begin = end + 1;
        }
        return out;
    }

    // Matching is case-sensitive. An unknown type keeps its place in the tree with its children,
    // so the rest of the layout still loads.
    LayoutNodeKind kind(const std::string& type, const std::string& at) {
        if (type == "Node") return LayoutNodeKind::Node;
        if (type == "Sprite") return LayoutNodeKind::Sprite;
        if (type == "Particle") return LayoutNodeKind::Particle;
        if (type == "Bone") return LayoutNodeKind::Bone;
        if (type == "ProgressBar") return LayoutNodeKind::ProgressBar;
        warnings_.push_back(at + " has unknown type \"" + type + "\"; loaded as a plain Node");
        return LayoutNodeKind::Node;
    }

    Blend blend(const std::string& name, const std::string& at) {
        if (name == "add" || name == "additive") return Blend::Additive;
        if (name != "alpha" && name != "normal")
            warnings_.push_back(at + " has unknown blend \"" + name + "\"; alpha used");
        return Blend::Alpha;
    }

    // A missing key counts as an empty list, but a written null is an error. The empty array is
    // static because callers iterate over the returned reference after this function has ended.
    const json& array(const json& j, const char* key) {
        static const json empty = json::array();
        if (!j.contains(key)) return empty;
        const json& a = j.at(key);
        if (!a.is_array()) throw ShapeError(where_ + ": \"" + key + "\" must be an array");
        return a;
    }

    // The fallback stands in only for a missing key; a null or a quoted number throws.
    double number(const json& j, const char* key, double fallback) {
        if (!j.contains(key)) return fallback;
        const json& v = j.at(key);
        if (!v.is_number()) throw ShapeError(where_ + ": \"" + key + "\" must be a number");
        return v.get<double>();
    }

    // Numbers kept as whole numbers are refused outside kLargestWhole.
    static bool fitsWhole(double v) { return std::abs(v) <= kLargestWhole; }
    [[noreturn]] void outOfRange(const std::string& what) const {
        throw ShapeError(where_ + ": " + what + " is out of range (at most 1e9 either side of 0)");
    }
    // Checks the range but does not round: 2.9 comes back as 2.9, and the caller decides whether
    // to truncate or round it.
    double whole(const json& j, const char* key, double fallback) {
        const double v = number(j, key, fallback);
        if (!fitsWhole(v)) outOfRange(std::string("\"") + key + "\"");
        return v;
    }

    bool flag(const json& j, const char* key, bool fallback) {
        if (!j.contains(key)) return fallback;
        const json& v = j.at(key);
        if (!v.is_boolean()) throw ShapeError(where_ + ": \"" + key + "\" must be true or false");
        return v.get<bool>();
    }

    // Takes the place as an argument instead of using where_, because a node's name is read while
    // where_ still describes something read earlier.
    static std::string text(const json& j, const char* key, const char* fallback, const std::string& at) {
        if (!j.contains(key)) return fallback;
        const json& v = j.at(key);
        if (!v.is_string()) throw ShapeError(at + ": \"" + key + "\" must be a string");
        return v.get<std::string>();
    }

    Vec2 pair(const json& v, const std::string& what) {
        // The size test must come before the indexing, since reading past the end of a const json
        // array is undefined.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            throw ShapeError(where_ + ": " + what + " must be two numbers");
        return {v[0].get<double>(), v[1].get<double>()};
    }

    Color3 color(const json& v, const std::string& what) {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            throw ShapeError(where_ + ": " + what + " must be three numbers 0..255");
        // All three channels are checked before any is converted, as casting a double that does
        // not fit an int is undefined. Within the limit, values are rounded and clamped: 300 gives
        // 255 and -20 gives 0.
        for (const json& c : v)
            if (!fitsWhole(c.get<double>())) outOfRange(what);
        auto channel = [](const json& c) {
            return static_cast<unsigned char>(std::clamp(static_cast<int>(c.get<double>() + 0.5), 0, 255));
        };
        return {channel(v[0]), channel(v[1]), channel(v[2])};
    }
};
}  // namespace

// Does not throw for broken input: JSON syntax errors and ShapeErrors both end up in the catch
// below as the error text.
LayoutParseResult parseLayout(const std::string& text, const std::string& file) {
    LayoutParseResult result;
    try {
        const json doc = json::parse(text);
        if (!doc.is_object()) throw ShapeError("the document must be an object");
        if (!doc.contains("root")) throw ShapeError("no \"root\" node");
        Parser parser(result.warnings);
        LayoutPlan plan;
        plan.file = file;
        plan.root = parser.node(doc.at("root"), nullptr);
        plan.timeline = parser.timeline(doc.contains("timeline") ? doc.at("timeline") : json(), file);
        result.plan = std::move(plan);
    } catch (const std::exception& e) {
        // Warnings gathered before the failure are dropped, so the caller gets either a plan with
        // its warnings or an error alone.
        result.plan.reset();
        result.warnings.clear();
        result.error = e.what();
    }
    return result;
}

}  // namespace engine
