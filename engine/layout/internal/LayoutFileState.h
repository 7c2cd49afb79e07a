// Internal to the layout reader: the state of one read (shared by embedded files) and of one file.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/layout/TimelineManager.h"
#include "engine/scene/Node.h"

namespace eng {

class NodeLoadedListener;

struct LayoutSession {
    Ref* owner = nullptr;
    std::vector<std::string> stack;  // full paths of the files being read, outermost first
    struct Loaded {
        RefPtr<Node> node;
        NodeLoadedListener* listener;
        RefPtr<Node> root;
        RefPtr<TimelineManager> manager;
    };
    std::vector<Loaded> loaded;                     // listeners, children before parents
    std::vector<RefPtr<TimelineManager>> autoplay;  // managers with an autoplay timeline, in read order
};

struct LayoutFileState {
    LayoutSession* session = nullptr;
    std::string fileName;
    std::string label;     // the file name, plus where it is embedded, for log lines
    Node* root = nullptr;  // set as soon as the root node exists
    RefPtr<TimelineManager> manager;
};

}  // namespace eng
