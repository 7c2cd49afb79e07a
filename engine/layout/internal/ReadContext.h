// What a loader sees of the read in progress: the file and node path (for messages), the owner and
// target of member binding, the parent-to-be, the file's timeline manager, and the reader's services
// (fault reporting, selector resolution, embedding another layout). One context per node.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"

namespace eng {

class LayoutReader;
class Node;
class Ref;
class TimelineManager;
struct LayoutFileState;

class ReadContext {
  public:
    ReadContext(const ReadContext&) = delete;
    ReadContext& operator=(const ReadContext&) = delete;

    /// The layout file being read, as the caller named it.
    const std::string& fileName() const;
    /// Where the node sits in the file: "root/children[2](mBtnOk)".
    const std::string& nodePath() const { return path_; }
    /// The owner passed to the reader (may be null).
    Ref* owner() const;
    /// Where members, selectors and custom properties go: the owner, else the layout's root (null while the
    /// root itself is being created).
    Ref* target() const;
    /// The node the current one will be added to; null for the layout's root.
    Node* parent() const { return parent_; }
    /// The parent's content size; the design size for the layout's root.
    Size parentSize() const;
    TimelineManager* timelineManager() const;
    LayoutReader& reader() const { return reader_; }

    /// Records that `key` holds a value of the wrong shape. The reader logs one Error and skips the node.
    /// Always answers true, so a loader can `return ctx.badValue(...)` as "handled".
    bool badValue(const std::string& key, const std::string& expected);
    /// Records any other reason the node cannot be made.
    void fail(const std::string& reason);
    bool hasFault() const { return !fault_.empty() || reported_; }
    const std::string& fault() const { return fault_; }

    /// The target's callable for `selectorName`; empty (after one Warn naming file and node) when the target
    /// resolves nothing.
    std::function<void(Ref* sender)> resolveSelector(const std::string& selectorName);

    /// Reads the layout `fileName` with the same owner, for a node that embeds it. Null when it cannot be
    /// read; the fault is then reported once (here or inside the embedded file) and the node is skipped.
    Node* readEmbeddedLayout(const std::string& fileName);

  private:
    friend class LayoutReader;
    ReadContext(LayoutReader& reader, LayoutFileState& file, Node* parent, std::string path)
        : reader_(reader), file_(file), parent_(parent), path_(std::move(path)) {}

    LayoutReader& reader_;
    LayoutFileState& file_;
    Node* parent_;
    std::string path_;
    std::string fault_;
    bool reported_ = false;  // the fault was logged where it happened (inside an embedded file)
};

}  // namespace eng
