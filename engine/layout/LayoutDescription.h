// What a layout file carries, listed without creating a node: for checks that every member, tag,
// selector and timeline the code looks up exists. Embedded layouts are followed; their entries name
// the file they come from.
#pragma once

#include <string>
#include <vector>

namespace eng {

/// One node entry of a layout file.
struct LayoutNodeInfo {
    std::string file;  // the layout file the node is written in
    std::string path;  // "root/children[2](mBtnOk)"
    std::string className;
    std::string name;  // "" when unnamed
    bool hasTag = false;
    int tag = -1;
    std::string selector;                 // "" when none
    std::vector<std::string> properties;  // names of its custom properties
    std::string embeds;                   // for a File node: the layout it embeds
};

/// One timeline of a layout file.
struct LayoutTimelineInfo {
    std::string file;
    std::string name;
    float duration = 0;
    bool autoplay = false;
    std::string next;
};

/// The answer of LayoutReader::describe.
struct LayoutDescription {
    /// The file described, as named.
    std::string file;
    /// The file was found, parsed and has a root dictionary.
    bool ok = false;
    /// Every fault a read would report (unknown classes, missing or cyclic embeds, broken documents);
    /// value types are only checked by a real read.
    std::vector<std::string> errors;
    std::vector<std::string> sheets;
    std::vector<LayoutNodeInfo> nodes;          // depth first, embedded layouts in place
    std::vector<LayoutTimelineInfo> timelines;  // the file's own first, then those of embedded layouts

    /// The first node named `name` (embedded files included); null when none.
    const LayoutNodeInfo* findMember(const std::string& name) const {
        for (const LayoutNodeInfo& n : nodes)
            if (n.name == name) return &n;
        return nullptr;
    }
    bool hasMember(const std::string& name) const { return findMember(name) != nullptr; }
    /// Whether any node, embedded files included, carries the tag or the selector.
    bool hasTag(int tag) const {
        for (const LayoutNodeInfo& n : nodes)
            if (n.hasTag && n.tag == tag) return true;
        return false;
    }
    bool hasSelector(const std::string& selector) const {
        for (const LayoutNodeInfo& n : nodes)
            if (n.selector == selector) return true;
        return false;
    }
    /// Looks at the top file's own timelines only when `ownOnly`.
    bool hasTimeline(const std::string& name, bool ownOnly = true) const {
        for (const LayoutTimelineInfo& t : timelines)
            if (t.name == name && (!ownOnly || t.file == file)) return true;
        return false;
    }
};

}  // namespace eng
