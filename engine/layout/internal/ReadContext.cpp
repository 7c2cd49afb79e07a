#include "engine/layout/internal/ReadContext.h"

#include "engine/base/Log.h"
#include "engine/layout/internal/LayoutFileState.h"
#include "engine/layout/LayoutInterfaces.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/Director.h"

namespace eng {

const std::string& ReadContext::fileName() const {
    return file_.fileName;
}

Ref* ReadContext::owner() const {
    return file_.session->owner;
}

Ref* ReadContext::target() const {
    if (file_.session->owner) return file_.session->owner;
    return file_.root;
}

Size ReadContext::parentSize() const {
    if (parent_) return parent_->getContentSize();
    return Director::instance().getWinSize();
}

TimelineManager* ReadContext::timelineManager() const {
    return file_.manager.get();
}

bool ReadContext::badValue(const std::string& key, const std::string& expected) {
    if (fault_.empty()) fault_ = "key \"" + key + "\" expects " + expected;
    return true;
}

void ReadContext::fail(const std::string& reason) {
    if (fault_.empty()) fault_ = reason;
}

std::function<void(Ref*)> ReadContext::resolveSelector(const std::string& selectorName) {
    std::function<void(Ref*)> fn;
    Ref* t = target();
    if (auto* resolver = dynamic_cast<SelectorResolver*>(t))
        fn = resolver->onResolveSelector(t, selectorName);
    if (!fn)
        ENG_LOGW(LayoutReader::kLogTag, "%s: %s: selector '%s' is not resolved by its target",
                 file_.label.c_str(), path_.c_str(), selectorName.c_str());
    return fn;
}

Node* ReadContext::readEmbeddedLayout(const std::string& fileName) {
    bool reported = false;
    std::string fault;
    Node* node = reader_.readEmbedded(file_, path_, fileName, fault, reported);
    if (!node) {
        if (reported) {
            reported_ = true;
        } else {
            fail(fault.empty() ? "embedded layout '" + fileName + "' could not be read" : fault);
        }
    }
    return node;
}

}  // namespace eng
