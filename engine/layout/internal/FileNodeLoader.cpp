#include "engine/layout/internal/FileNodeLoader.h"

#include "engine/layout/internal/ReadContext.h"

namespace eng {

Node* FileNodeLoader::createNode(const Value& description, ReadContext& ctx) {
    const Value& file = description["file"];
    if (!file.isString() || file.stringRef().empty()) {
        ctx.badValue("file", "a layout file name");
        return nullptr;
    }
    return ctx.readEmbeddedLayout(file.stringRef());
}

bool FileNodeLoader::onHandleProperty(Node* node, const std::string& name, const Value& value,
                                      ReadContext& ctx) {
    if (name == "file") return true;  // used by createNode
    return NodeLoader::onHandleProperty(node, name, value, ctx);
}

}  // namespace eng
