// Reads a layout file (our JSON format) into a node tree:
//   {"sheets": ["ui/common/common.plist"],
//    "timelines": {"Default Timeline": {"duration": 1.0, "autoplay": true, "next": ""}},
//    "root": {"class": "Layer", "name": "...", "children": [...], "tracks": {...}, ...}}
// Sheets are loaded into the SpriteFrameCache first. Every entry's class is created through the
// NodeLoaderLibrary and its keys applied by the class's loader. A named node is offered to the owner
// (when one is given, else to the layout's root) as a member and takes the name; "selector" keys are
// resolved on the same target; "properties" go to the node itself when it is a CustomPropertyReceiver,
// else to the target. The file's TimelineManager becomes the root's user object; its autoplay timeline
// starts when the read is done (and moves once the root is on the stage). Finally every node that is a
// NodeLoadedListener hears onNodeLoaded, children before parents.
//
// Faults never throw and each is one line under the tag "Layout" that names the file and the node path:
// a missing file, text that is not JSON or no "root" dictionary return null (Error); an unknown class,
// a key with a value of the wrong shape, a missing or broken embedded file and a file that embeds itself
// skip that node and its subtree (Error; null when it is the root); an unknown key or an unresolved
// selector is ignored (Warn).
#pragma once

#include <string>

#include "engine/layout/LayoutDescription.h"
#include "engine/layout/NodeLoaderLibrary.h"

namespace eng {

class Node;
class Ref;
class Value;
struct LayoutFileState;
struct LayoutSession;

/// Cheap to make; one per read is fine: `LayoutReader().readNodeGraphFromFile("ui/x.ccbi", this)`.
class LayoutReader {
  public:
    static constexpr const char* kLogTag = "Layout";
    /// Embedded layouts nest at most this deep (a guard besides the cycle check).
    static constexpr int kMaxEmbedDepth = 8;

    /// Reads with the loaders of `library` (the shared one by default; not owned).
    explicit LayoutReader(NodeLoaderLibrary& library = NodeLoaderLibrary::instance()) : library_(library) {}

    /// The root of the layout `fileName` (resolved through FileUtils), autoreleased; null on a fault.
    Node* readNodeGraphFromFile(const std::string& fileName, Ref* owner = nullptr);
    /// The same from JSON text in memory; `fileName` names it in log lines (embedded files still resolve
    /// through FileUtils).
    Node* readNodeGraphFromString(const std::string& text, const std::string& fileName, Ref* owner = nullptr);

    /// What the file carries (members, tags, selectors, timelines, embedded files), without creating
    /// nodes or loading sheets, and without logging.
    LayoutDescription describe(const std::string& fileName) const;

    /// The library it creates nodes with.
    NodeLoaderLibrary& library() const { return library_; }

    /// Parsed documents are kept by full path and reused while the file's size and modification time stay
    /// the same (screens read the same cell and popup layouts again and again). Main thread only.
    static void purgeDocumentCache();
    /// Documents kept in the cache.
    static size_t documentCacheSize();

  private:
    friend class ReadContext;

    Node* readTop(LayoutSession& session, const std::string& fileName, const std::string* text);
    /// Reads one file (its text when given, else from FileUtils). Null with `fault` set (not yet logged) or
    /// `reported` (logged inside).
    Node* readFile(LayoutSession& session, const std::string& fileName, const std::string& label,
                   const std::string* text, std::string& fault, bool& reported);
    Node* readDocument(LayoutSession& session, const std::string& fileName, const std::string& label,
                       const Value& doc, std::string& fault, bool& reported);
    void readTimelines(LayoutFileState& file, const Value& timelines);
    Node* readNode(LayoutFileState& file, const Value& description, Node* parent, const std::string& path);
    bool readTracks(LayoutFileState& file, Node* node, const Value& tracks, ReadContext& ctx);
    Node* readEmbedded(LayoutFileState& from, const std::string& path, const std::string& fileName,
                       std::string& fault, bool& reported);
    void finish(LayoutSession& session);

    void describeFile(LayoutDescription& out, const std::string& fileName, const std::string& label,
                      std::vector<std::string>& stack) const;
    void describeNode(LayoutDescription& out, const std::string& fileName, const std::string& label,
                      const Value& description, const std::string& path,
                      std::vector<std::string>& stack) const;

    NodeLoaderLibrary& library_;
};

}  // namespace eng
