#include "engine/layout/LayoutReader.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <utility>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/layout/internal/FileNodeLoader.h"
#include "engine/layout/internal/LayoutFileState.h"
#include "engine/layout/LayoutInterfaces.h"
#include "engine/layout/LayoutJson.h"
#include "engine/layout/internal/LayoutValues.h"
#include "engine/layout/internal/ReadContext.h"
#include "engine/layout/TimelineManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace eng {
namespace {

constexpr const char* kTag = LayoutReader::kLogTag;

// Keys that readNode handles itself. They are held back from the loader's onHandleProperty, which
// might otherwise not know them and cause an "unknown key" warning.
bool isReaderKey(const std::string& key) {
    return key == "class" || key == "name" || key == "children" || key == "properties" || key == "tracks";
}

/// "(mBtnOk)" for a named entry, so paths stay readable.
std::string nameSuffix(const Value& description) {
    const Value& name = description["name"];
    return name.isString() && !name.stringRef().empty() ? "(" + name.stringRef() + ")" : std::string();
}

/// Parser messages can span lines; a fault is always one log line.
std::string oneLine(std::string text) {
    // Line breaks become spaces first, then trailing spaces go: "a\nb\n" turns into "a b " and
    // ends as "a b".
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

/// Parses layout text; false with a one-line fault.
bool parseDocument(const std::string& text, Value& doc, std::string& fault) {
    std::string error;
    if (!layout_json::parse(text, doc, &error)) {
        fault = "not JSON (" + oneLine(error) + ")";
        return false;
    }
    return true;
}

// A parsed document with the size and modification time its file had just before it was read. Both
// must still match for the entry to be used.
struct CachedDocument {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
    Value doc;
};

// The cache is built on first use and shared by all readers. It has no lock, so calls have to stay
// on one thread.
std::unordered_map<std::string, CachedDocument>& documentCache() {
    static std::unordered_map<std::string, CachedDocument> cache;
    return cache;
}

/// The parsed document of the file at `full`, from the cache while the file is unchanged.
bool loadDocument(const std::string& full, Value& doc, std::string& fault) {
    std::error_code ec;
    // The stamp is taken before the text is read. If the file changes in between, the new text is
    // stored under the old stamp, and the next load sees a mismatch and parses again.
    const std::uintmax_t size = std::filesystem::file_size(full, ec);
    const std::filesystem::file_time_type modified =
        ec ? std::filesystem::file_time_type() : std::filesystem::last_write_time(full, ec);
    auto& cache = documentCache();
    // Without a size and time there is nothing to compare, so the cache is passed over here and at
    // the store below; the file is still read through FileUtils.
    if (!ec) {
        auto hit = cache.find(full);
        if (hit != cache.end() && hit->second.size == size && hit->second.modified == modified) {
            doc = hit->second.doc;  // shares the tree: documents are never changed once parsed
            return true;
        }
    }
    bool ok = false;
    std::string text = FileUtils::readFile(full, &ok);
    if (!ok) {
        fault = "cannot be read";
        return false;
    }
    if (!parseDocument(text, doc, fault)) {
        // A file that no longer parses must not leave its former tree behind in the cache.
        // Failures are not remembered, so a broken file is parsed again at each load.
        cache.erase(full);
        return false;
    }
    if (!ec) cache[full] = CachedDocument{size, modified, doc};
    return true;
}

// A track that passed its checks but is not in the TimelineManager yet. readNode adds it only
// after the last point where the entry can still fail, so a skipped node leaves no tracks to take
// back.
struct PendingTrack {
    std::string sequence;
    TimelineProperty property;
    std::vector<TimelineKeyframe> keys;
};

// The property decides which field of `out` is filled: vec, color, flag or frame. Single numbers
// go to vec.x, so a rotation of 90 is read back from there, and a scale given as 2 fills vec with
// (2, 2).
bool parseKeyValue(TimelineProperty property, const Value& v, TimelineValue& out) {
    using namespace layout_values;
    switch (property) {
        case TimelineProperty::Position:
            return readVec2(v, out.vec);
        case TimelineProperty::Scale:
            return readScale(v, out.vec.x, out.vec.y);
        case TimelineProperty::Rotation:
        case TimelineProperty::Opacity:
            return readFloat(v, out.vec.x);
        case TimelineProperty::Color:
            return readColor3(v, out.color);
        case TimelineProperty::Visible:
            return readBool(v, out.flag);
        case TimelineProperty::Frame:
            if (!v.isString()) return false;
            out.frame = v.stringRef();
            return true;
    }
    return false;
}

/// Checks every track of an entry before anything of it is kept; the first fault goes to ctx.
bool parseTracks(const Value& tracks, Node* node, std::vector<PendingTrack>& out, ReadContext& ctx) {
    for (const auto& timeline : tracks.dictionaryItems()) {
        const std::string where = "tracks." + timeline.first;
        if (!timeline.second.isDictionary()) {
            ctx.badValue(where, "a dictionary of properties");
            return false;
        }
        // One PendingTrack comes out per timeline and property: {"Open": {"position": [[0, [0,
        // 0]], [0.5, [100, 0]]]}} gives a single track for "Open" with two keys, at 0 and 0.5
        // seconds.
        for (const auto& prop : timeline.second.dictionaryItems()) {
            const std::string key = where + "." + prop.first;
            PendingTrack track;
            track.sequence = timeline.first;
            if (!TimelineManager::parseProperty(prop.first, track.property)) {
                ctx.badValue(key, "position, scale, rotation, opacity, color, visible or frame");
                return false;
            }
            // The check looks at the node that was really created, not at the class name in the
            // entry, so classes derived from Sprite are accepted too.
            if (track.property == TimelineProperty::Frame && !dynamic_cast<Sprite*>(node)) {
                ctx.badValue(key, "a Sprite node");
                return false;
            }
            if (!prop.second.isArray() || prop.second.empty()) {
                ctx.badValue(key, "a list of [time, value, ease] keyframes");
                return false;
            }
            for (const Value& k : prop.second.arrayItems()) {
                TimelineKeyframe frame;
                // The order of the tests matters: k[0] and k[1] are only touched once k is known
                // to be a list of two or three items. A time of 0 is fine, a negative one refuses
                // the entry.
                bool ok = k.isArray() && (k.size() == 2 || k.size() == 3) &&
                          layout_values::readFloat(k[0], frame.time) && frame.time >= 0 &&
                          parseKeyValue(track.property, k[1], frame.value);
                // The ease is optional. With two items frame.ease keeps the default of a new
                // TimelineKeyframe; with three, an unknown ease name is a fault and not a fallback
                // to that default.
                if (ok && k.size() == 3)
                    ok = k[2].isString() && TimelineManager::parseEase(k[2].stringRef(), frame.ease);
                if (!ok) {
                    ctx.badValue(key, "keyframes [time, value, ease] with a valid value and ease");
                    return false;
                }
                track.keys.push_back(std::move(frame));
            }
            out.push_back(std::move(track));
        }
    }
    return true;
}

}  // namespace

// Reading -----------------------------------------------------------------------------------------------

Node* LayoutReader::readNodeGraphFromFile(const std::string& fileName, Ref* owner) {
    // Each top-level read gets a session of its own, so a listener that reads another layout from
    // onNodeLoaded does not disturb the lists of this one.
    LayoutSession session;
    session.owner = owner;
    return readTop(session, fileName, nullptr);
}

Node* LayoutReader::readNodeGraphFromString(const std::string& text, const std::string& fileName,
                                            Ref* owner) {
    LayoutSession session;
    session.owner = owner;
    // The non-null pointer is what selects text in memory over a file. An empty string therefore
    // still counts as text and goes to the parser.
    return readTop(session, fileName, &text);
}

Node* LayoutReader::readTop(LayoutSession& session, const std::string& fileName, const std::string* text) {
    std::string fault;
    bool reported = false;
    // The RefPtr keeps the root alive through finish, which runs listener code that may release
    // other references to it.
    RefPtr<Node> root = readFile(session, fileName, fileName, text, fault, reported);
    if (!root) {
        // `reported` means a line with the node path was already logged further down, and `fault`
        // is then not filled for this caller.
        if (!reported) ENG_LOGE(kTag, "%s: %s", fileName.c_str(), fault.c_str());
        return nullptr;
    }
    finish(session);
    return root.get();  // still owned by the autorelease pool
}

Node* LayoutReader::readFile(LayoutSession& session, const std::string& fileName, const std::string& label,
                             const std::string* text, std::string& fault, bool& reported) {
    // Text in memory may have a name that resolves to no file; then the bare name is the key on
    // the stack. If it does resolve, the full path is used, so an embedded entry that points back
    // to that file is caught as a cycle.
    std::string full = FileUtils::instance().fullPathForFilename(fileName);
    if (!text && full.empty()) {
        fault = "file not found";
        return nullptr;
    }
    std::string key = full.empty() ? fileName : full;
    // The stack holds only the files open between the top one and this one, so the same cell
    // layout may be embedded many times side by side; it is refused only inside itself.
    if (std::find(session.stack.begin(), session.stack.end(), key) != session.stack.end()) {
        fault = "already being read (a layout cannot embed itself)";
        return nullptr;
    }
    // The top file is on the stack as well. With a limit of 8, a stack of 8 still lets the eighth
    // embedded level in, and a stack of 9 refuses the ninth.
    if (session.stack.size() > static_cast<size_t>(kMaxEmbedDepth)) {
        fault = "embedded more than " + std::to_string(kMaxEmbedDepth) + " layouts deep";
        return nullptr;
    }
    Value doc;
    if (text ? !parseDocument(*text, doc, fault) : !loadDocument(full, doc, fault)) return nullptr;
    // The push and pop enclose just readDocument, and the early returns above come before the
    // push, so the stack is balanced on every path.
    session.stack.push_back(key);
    Node* root = readDocument(session, fileName, label, doc, fault, reported);
    session.stack.pop_back();
    return root;
}

Node* LayoutReader::readDocument(LayoutSession& session, const std::string& fileName,
                                 const std::string& label, const Value& doc, std::string& fault,
                                 bool& reported) {
    if (!doc.isDictionary() || !doc["root"].isDictionary()) {
        fault = "no \"root\" dictionary";
        return nullptr;
    }

    // Sheets go into the frame cache before any node is made, because sprites and frame keys may
    // look up frames by name. A bad item is dropped alone and does not stop the read.
    const Value& sheets = doc["sheets"];
    if (sheets.isArray()) {
        for (const Value& sheet : sheets.arrayItems()) {
            if (sheet.isString()) {
                SpriteFrameCache::instance().addSpriteFramesWithFile(sheet.stringRef());
            } else {
                ENG_LOGE(kTag, "%s: \"sheets\" holds a name that is not a string; ignored", label.c_str());
            }
        }
    } else if (!sheets.isNull()) {
        ENG_LOGE(kTag, "%s: \"sheets\" expects a list of sheet names; ignored", label.c_str());
    }

    // This state belongs to one file, while the session is shared with embedded ones. Timelines
    // are read before the nodes because readNode asks the manager whether the timeline of a track
    // exists.
    LayoutFileState file;
    file.session = &session;
    file.fileName = fileName;
    file.label = label;
    file.manager = TimelineManager::create();
    readTimelines(file, doc["timelines"]);

    const Value& rootDescription = doc["root"];
    RefPtr<Node> root = readNode(file, rootDescription, nullptr, "root" + nameSuffix(rootDescription));
    if (!root) {
        // readNode has logged the reason by now, so callers up to readTop must not log again.
        reported = true;
        return nullptr;
    }
    // A root that is itself an embedded layout keeps that file's timelines unless this file has its own.
    auto* embedded = dynamic_cast<TimelineManager*>(root->getUserObject());
    // The root was made by an inner readDocument, which already set its user object and queued its
    // autoplay. Returning here leaves both as they are, and this file's empty manager is not
    // attached.
    if (embedded && file.manager->getSequenceNames().empty()) return root.get();
    if (embedded) {
        ENG_LOGW(kTag,
                 "%s: the root embeds a layout and has timelines of its own; the embedded ones are dropped",
                 label.c_str());
        // The inner manager was queued when its file was read. Left in the list, it would be
        // started by finish beside the manager that replaces it on the root.
        auto& autoplay = session.autoplay;
        autoplay.erase(
            std::remove_if(autoplay.begin(), autoplay.end(),
                           [embedded](const RefPtr<TimelineManager>& m) { return m.get() == embedded; }),
            autoplay.end());
    }
    root->setUserObject(file.manager.get());
    // This comes after the nodes are read, so managers of embedded files stand earlier in the list
    // and are started first.
    if (!file.manager->getAutoPlaySequenceName().empty()) session.autoplay.push_back(file.manager);
    return root.get();
}

void LayoutReader::readTimelines(LayoutFileState& file, const Value& timelines) {
    if (timelines.isNull()) return;
    if (!timelines.isDictionary()) {
        ENG_LOGE(kTag, "%s: \"timelines\" expects a dictionary; ignored", file.label.c_str());
        return;
    }
    for (const auto& entry : timelines.dictionaryItems()) {
        const std::string& name = entry.first;
        const Value& t = entry.second;
        float duration = 0;
        bool autoplay = false;
        const Value& next = t["next"];
        // Only "duration" is required: {"duration": 0.5} gives a timeline that neither starts by
        // itself nor chains. The readers return false on a wrong type, so "autoplay": 1 drops the
        // timeline instead of counting as true.
        bool ok = t.isDictionary() && layout_values::readFloat(t["duration"], duration) && duration >= 0 &&
                  (t["autoplay"].isNull() || layout_values::readBool(t["autoplay"], autoplay)) &&
                  (next.isNull() || next.isString());
        if (!ok) {
            ENG_LOGE(kTag,
                     "%s: timeline '%s' expects {\"duration\": seconds, \"autoplay\": bool, \"next\": name}; "
                     "ignored",
                     file.label.c_str(), name.c_str());
            continue;
        }
        file.manager->addSequence(name, duration, autoplay, next.asString());
    }
    // A second pass is needed because "next" may name a timeline that stands later in the
    // dictionary. A dead link is only warned about and the timeline stays; those refused above are
    // passed over by the hasSequence test.
    for (const auto& entry : timelines.dictionaryItems()) {
        const Value& next = entry.second["next"];
        if (next.isString() && !next.stringRef().empty() && file.manager->hasSequence(entry.first) &&
            !file.manager->hasSequence(next.stringRef()))
            ENG_LOGW(kTag, "%s: timeline '%s' chains into unknown timeline '%s'", file.label.c_str(),
                     entry.first.c_str(), next.stringRef().c_str());
    }
}

Node* LayoutReader::readNode(LayoutFileState& file, const Value& description, Node* parent,
                             const std::string& path) {
    LayoutSession& session = *file.session;
    // Logs and returns null in one step, so a check can end the entry with `return skip(...)`. The
    // parent then goes on with the next child.
    auto skip = [&](const std::string& why) -> Node* {
        ENG_LOGE(kTag, "%s: %s: %s; node skipped", file.label.c_str(), path.c_str(), why.c_str());
        return nullptr;
    };
    if (!description.isDictionary()) return skip("expects a dictionary");
    const Value& cls = description["class"];
    if (!cls.isString() || cls.stringRef().empty()) return skip("has no \"class\"");
    NodeLoader* loader = library_.find(cls.stringRef());
    if (!loader) return skip("unknown class '" + cls.stringRef() + "'");
    RefPtr<NodeLoader> keepLoader(loader);  // a listener may re-register classes

    const Value& name = description["name"];
    const Value& children = description["children"];
    const Value& properties = description["properties"];
    const Value& tracks = description["tracks"];
    // The shapes of the reader's own keys are checked before createNode, so such a fault costs no
    // node and no embedded read.
    if (!name.isNull() && !name.isString()) return skip("key \"name\" expects a string");
    if (!children.isNull() && !children.isArray()) return skip("key \"children\" expects a list");
    if (!properties.isNull() && !properties.isDictionary())
        return skip("key \"properties\" expects a dictionary");
    if (!tracks.isNull() && !tracks.isDictionary()) return skip("key \"tracks\" expects a dictionary");

    // What an embedded file leaves in the session is dropped again if this entry fails.
    const size_t loadedMark = session.loaded.size();
    const size_t autoplayMark = session.autoplay.size();
    ReadContext ctx(*this, file, parent, path);
    // Common exit for faults after the loader was called. For a file's root it also clears the
    // root in the file state and the manager, which would otherwise point at a node that is being
    // dropped.
    auto fail = [&](bool isRoot) -> Node* {
        session.loaded.resize(loadedMark);
        session.autoplay.resize(autoplayMark);
        if (isRoot) {
            file.root = nullptr;
            file.manager->setRootNode(nullptr);
        }
        // A fault inside an embedded file was logged there with its own path; a second line for
        // the embedding entry would only repeat it.
        if (ctx.reported_) return nullptr;
        return skip(ctx.fault().empty() ? "class '" + cls.stringRef() + "' made no node" : ctx.fault());
    };

    RefPtr<Node> node = loader->createNode(description, ctx);
    if (!node || ctx.hasFault()) return fail(false);
    // The first node created for a file is its root, as children are read further down. An
    // embedded file has a LayoutFileState of its own, so its root does not take this place.
    const bool isRoot = file.root == nullptr;
    if (isRoot) {
        // The root must be known before keys are applied, because selectors and members resolve on
        // it when there is no owner.
        file.root = node.get();
        file.manager->setRootNode(node.get());
    }

    std::vector<std::pair<int, const std::pair<const std::string, Value>*>> keys;
    for (const auto& entry : description.dictionaryItems())
        if (!isReaderKey(entry.first)) keys.emplace_back(loader->propertyRank(entry.first), &entry);
    // Lower ranks are applied first, for keys that depend on others. Equal ranks keep the order of
    // the dictionary, which is why the sort is stable.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& key : keys) {
        bool known = loader->onHandleProperty(node.get(), key.second->first, key.second->second, ctx);
        // A fault and an unknown key are different things: the first drops the node with its
        // subtree, the second is a warning and the remaining keys are still applied.
        if (ctx.hasFault()) return fail(isRoot);
        if (!known)
            ENG_LOGW(kTag, "%s: %s: unknown key \"%s\" ignored", file.label.c_str(), path.c_str(),
                     key.second->first.c_str());
    }
    std::vector<PendingTrack> pending;
    // Tracks are checked before the name is assigned, so a bad track stops the entry before the
    // target is handed a pointer to this node.
    if (!parseTracks(tracks, node.get(), pending, ctx)) return fail(isRoot);

    // An embedded root keeps its own timelines; what they restore is where this entry put it.
    if (auto* own = dynamic_cast<TimelineManager*>(node->getUserObject()))
        if (own != file.manager.get()) own->rebaseNode(node.get());

    if (name.isString() && !name.stringRef().empty()) {
        node->setName(name.stringRef());
        Ref* target = ctx.target();
        // With no owner the target is the layout's root, and the root is not offered to itself as
        // a member.
        if (target && target != node.get())
            if (auto* assigner = dynamic_cast<MemberAssigner*>(target))
                assigner->onAssignMember(target, name.stringRef(), node.get());
    }

    for (const auto& prop : properties.dictionaryItems()) {
        // The loader is asked first, then the node itself, then the target. The first taker ends
        // the search, so a node that receives custom properties hides them from the owner.
        if (loader->onHandleCustomProperty(node.get(), prop.first, prop.second, ctx)) continue;
        auto* receiver = dynamic_cast<CustomPropertyReceiver*>(node.get());
        if (!receiver) receiver = dynamic_cast<CustomPropertyReceiver*>(ctx.target());
        if (receiver) {
            receiver->onAssignCustomProperty(prop.first, prop.second);
        } else {
            ENG_LOGW(kTag, "%s: %s: custom property '%s' has no receiver", file.label.c_str(), path.c_str(),
                     prop.first.c_str());
        }
    }

    for (PendingTrack& track : pending) {
        if (!file.manager->hasSequence(track.sequence)) {
            ENG_LOGW(kTag, "%s: %s: track for unknown timeline '%s' ignored", file.label.c_str(),
                     path.c_str(), track.sequence.c_str());
            continue;
        }
        file.manager->addTrack(track.sequence, node.get(), track.property, std::move(track.keys));
    }

    // The loader may name another node than its own to hold children. That container is passed as
    // their parent and is the node they are added to.
    Node* container = loader->childContainer(node.get());
    const Value::ArrayType& items = children.arrayItems();
    for (size_t i = 0; i < items.size(); ++i) {
        // The index is the place in the file, also when earlier siblings were skipped: the third
        // child named mBtnOk of the root gets "root/children[2](mBtnOk)".
        std::string childPath = path + "/children[" + std::to_string(i) + "]" + nameSuffix(items[i]);
        if (Node* child = readNode(file, items[i], container, childPath)) container->addChild(child);
    }

    // Queued after the child loop, which is what puts children before their parents. Each record
    // carries the root and manager of the file the node stands in, not those of the outermost
    // layout.
    if (auto* listener = dynamic_cast<NodeLoadedListener*>(node.get()))
        session.loaded.push_back({node, listener, file.root, file.manager});
    return node.get();
}

Node* LayoutReader::readEmbedded(LayoutFileState& from, const std::string& path, const std::string& fileName,
                                 std::string& fault, bool& reported) {
    // The label names the whole chain for log lines, such as "cell.json (in list.json at
    // root/children[0])", while the plain fileName is what gets resolved.
    std::string label = fileName + " (in " + from.fileName + " at " + path + ")";
    std::string inner;
    Node* root = readFile(*from.session, fileName, label, nullptr, inner, reported);
    if (!root && !reported) fault = "embedded layout '" + fileName + "': " + inner;
    return root;
}

void LayoutReader::finish(LayoutSession& session) {
    // Autoplay timelines start before any listener is called, so onNodeLoaded finds them started
    // and can run another one in their place.
    for (const RefPtr<TimelineManager>& manager : session.autoplay)
        manager->runAnimationsForSequenceNamed(manager->getAutoPlaySequenceName());
    for (const LayoutSession::Loaded& loaded : session.loaded)
        loaded.listener->onNodeLoaded(loaded.root.get(), loaded.manager.get());
}

void LayoutReader::purgeDocumentCache() {
    // A read in progress is not harmed by this, as readFile holds a Value of its own for the
    // document.
    documentCache().clear();
}

size_t LayoutReader::documentCacheSize() {
    return documentCache().size();
}

// Describing --------------------------------------------------------------------------------------------

LayoutDescription LayoutReader::describe(const std::string& fileName) const {
    LayoutDescription out;
    out.file = fileName;
    std::vector<std::string> stack;
    describeFile(out, fileName, fileName, stack);
    return out;
}

void LayoutReader::describeFile(LayoutDescription& out, const std::string& fileName, const std::string& label,
                                std::vector<std::string>& stack) const {
    // Only the outermost file sets `ok`. It tells that this file could be opened and has a root;
    // `errors` may still hold faults from nodes and embedded files.
    const bool top = stack.empty();
    std::string full = FileUtils::instance().fullPathForFilename(fileName);
    if (full.empty()) {
        out.errors.push_back(label + ": file not found");
        return;
    }
    if (std::find(stack.begin(), stack.end(), full) != stack.end()) {
        out.errors.push_back(label + ": already being read (a layout cannot embed itself)");
        return;
    }
    if (stack.size() > static_cast<size_t>(kMaxEmbedDepth)) {
        out.errors.push_back(label + ": embedded too deep");
        return;
    }
    Value doc;
    std::string fault;
    if (!loadDocument(full, doc, fault)) {
        out.errors.push_back(label + ": " + fault);
        return;
    }
    if (!doc.isDictionary() || !doc["root"].isDictionary()) {
        out.errors.push_back(label + ": no \"root\" dictionary");
        return;
    }
    if (top) out.ok = true;
    for (const Value& sheet : doc["sheets"].arrayItems())
        if (sheet.isString()) out.sheets.push_back(sheet.stringRef());
    // Timelines are listed without the checks of readTimelines, so an entry that a real read would
    // ignore can still show up here.
    for (const auto& entry : doc["timelines"].dictionaryItems()) {
        LayoutTimelineInfo info;
        info.file = fileName;
        info.name = entry.first;
        info.duration = entry.second["duration"].asFloat();
        info.autoplay = entry.second["autoplay"].isBool() && entry.second["autoplay"].asBool();
        info.next = entry.second["next"].isString() ? entry.second["next"].stringRef() : std::string();
        out.timelines.push_back(std::move(info));
    }
    stack.push_back(full);
    const Value& root = doc["root"];
    describeNode(out, fileName, label, root, "root" + nameSuffix(root), stack);
    stack.pop_back();
}

void LayoutReader::describeNode(LayoutDescription& out, const std::string& fileName, const std::string& label,
                                const Value& description, const std::string& path,
                                std::vector<std::string>& stack) const {
    if (!description.isDictionary()) {
        out.errors.push_back(label + ": " + path + ": expects a dictionary");
        return;
    }
    const Value& cls = description["class"];
    // As in a real read, a node of unknown class ends the walk into its subtree, so its children
    // are not listed.
    NodeLoader* loader = cls.isString() ? library_.find(cls.stringRef()) : nullptr;
    if (!loader) {
        out.errors.push_back(label + ": " + path + ": unknown class '" + cls.asString() + "'");
        return;
    }
    LayoutNodeInfo info;
    info.file = fileName;
    info.path = path;
    info.className = cls.stringRef();
    info.name = description["name"].isString() ? description["name"].stringRef() : std::string();
    info.hasTag = layout_values::readInt(description["tag"], info.tag);
    // readInt leaves the tag alone when it fails, so the "no tag" value is set here for a missing
    // key as well as for one like 1.5.
    if (!info.hasTag) info.tag = Node::kInvalidTag;
    info.selector = description["selector"].isString() ? description["selector"].stringRef() : std::string();
    for (const auto& prop : description["properties"].dictionaryItems())
        info.properties.push_back(prop.first);
    if (dynamic_cast<FileNodeLoader*>(loader)) {
        const Value& file = description["file"];
        info.embeds = file.asString();
        // Copied and not moved, because info.embeds is needed below. Adding the node first lists
        // the embedding entry ahead of the nodes of the file it embeds.
        out.nodes.push_back(info);
        if (info.embeds.empty()) {
            out.errors.push_back(label + ": " + path + ": key \"file\" expects a layout file name");
        } else {
            describeFile(out, info.embeds, info.embeds + " (in " + fileName + " at " + path + ")", stack);
        }
    } else {
        out.nodes.push_back(std::move(info));
    }
    // An embedding entry can have children of its own; they follow the nodes of the embedded file.
    const Value::ArrayType& items = description["children"].arrayItems();
    for (size_t i = 0; i < items.size(); ++i)
        describeNode(out, fileName, label, items[i],
                     path + "/children[" + std::to_string(i) + "]" + nameSuffix(items[i]), stack);
}

}  // namespace eng
