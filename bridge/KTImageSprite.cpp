#include "bridge/KTImageSprite.h"

#include <vector>

#include "bridge/BridgeSettings.h"
#include "bridge/KTImageDownloader.h"
#include "bridge/KwGameContentProxy.h"
#include "bridge/PeerTexts.h"
#include "engine/io/FileUtils.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture2D.h"

namespace {

std::string& photoBase() {
    static std::string base = bridge::kGraphApiBaseUrl;
    return base;
}

std::string& photoFolder() {
    static std::string folder;
    return folder;
}

bool isLocalPhoto(const std::string& url) {
    const std::string& folder = photoFolder();
    return !folder.empty() && url.compare(0, folder.size(), folder) == 0;
}

}  // namespace

KTImageSprite* KTImageSprite::create() {
    return eng::autoreleased(new KTImageSprite());
}

KTImageSprite* KTImageSprite::createWithKTInfo(eng::Node* parent, const std::string& url) {
    if (!parent) return nullptr;
    KTImageSprite* sprite = create();
    // Added before setUrl: an empty URL is answered at once, and the placeholder appears only if a
    // parent is already there.
    parent->addChild(sprite);
    sprite->setUrl(url);
    return sprite;
}

KTImageSprite* KTImageSprite::replaceIn(eng::Node* parent, const std::string& url) {
    if (!parent) return nullptr;
    // Removing a child changes the parent's own list, so the loop walks a copy, whose references
    // also keep the nodes alive meanwhile.
    std::vector<eng::RefPtr<eng::Node>> children(parent->getChildren().begin(), parent->getChildren().end());
    for (const eng::RefPtr<eng::Node>& child : children)
        if (dynamic_cast<KTImageSprite*>(child.get())) child->removeFromParent(true);
    return createWithKTInfo(parent, url);
}

std::string KTImageSprite::photoUrl(const std::string& userId) {
    if (!photoFolder().empty()) return photoFolder() + userId + ".png";
    return photoBase() + userId + "/picture?type=square";
}

void KTImageSprite::setPhotoFolder(const std::string& folder) {
    photoFolder() = folder;
}

void KTImageSprite::setPhotoBaseUrl(const std::string& base) {
    photoBase() = base;
}

const std::string& KTImageSprite::photoBaseUrl() {
    return photoBase();
}

KTImageSprite::~KTImageSprite() {
    leaveQueue();
}

void KTImageSprite::setUrl(const std::string& url) {
    leaveQueue();
    if (url.empty()) {
        onKTImgDownloadCompleted(nullptr, false);
        return;
    }
    if (isLocalPhoto(url)) {
        showPicture(eng::FileUtils::instance().fullPathForFilename(url));
        return;
    }
    info_.owner = this;
    info_.url = url;
    info_.callback = &KTImageSprite::onKTImgDownloadCompleted;
    queued_ = true;
    KTImageDownloader::Inst()->enqueueDownloadInfo(info_);
}

void KTImageSprite::onKTImgDownloadCompleted(const char* url, bool ok) {
    queued_ = false;
    std::string path;
    if (ok && url && url[0]) {
        path =
            bridge::checkedDownloadedFilePath(KwGameContentProxy::sharedInstance()->getFilePathFromUrl(url));
    }
    showPicture(path);
}

void KTImageSprite::showPicture(const std::string& path) {
    eng::Node* parent = getParent();
    if (!parent) return;
    eng::Node* picture = path.empty() ? nullptr : loadPicture(path);
    if (picture) {
        const eng::Size& box = parent->getContentSize();
        const eng::Size& image = picture->getContentSize();
        picture->setAnchorPoint(eng::Vec2(0, 0));
        picture->setPosition(0, 0);
        picture->setScale(box.width / image.width, box.height / image.height);
        addChild(picture);
        return;
    }
    eng::Sprite* placeholder = eng::Sprite::createWithSpriteFrameName(kPlaceholderFrame);
    placeholder->setAnchorPoint(eng::Vec2(0, 0));
    placeholder->setPosition(-3, -4);
    addChild(placeholder);
}

void KTImageSprite::onExit() {
    leaveQueue();
    eng::Node::onExit();
}

void KTImageSprite::leaveQueue() {
    // Lets onExit and the destructor both call this, and avoids creating the downloader for a
    // sprite that never queued.
    if (!queued_) return;
    KTImageDownloader::Inst()->dequeueDownloadInfo(info_);
    queued_ = false;
}

eng::Node* KTImageSprite::loadPicture(const std::string& path) const {
    // The file is a full path in the proxy's cache, outside the resource roots, so it is loaded directly
    // rather than through the texture cache (which resolves resource names only).
    eng::Renderer* renderer = eng::Director::exists() ? eng::Director::instance().renderer() : nullptr;
    eng::BackendTexture backend;
    if (renderer) {
        backend = renderer->loadTexture(path);
    } else if (!eng::NullRenderer::readPngSize(path, backend.width, backend.height)) {
        // Discards whatever a failed read left in the size fields.
        backend = eng::BackendTexture();
    }
    if (!backend.valid()) return nullptr;
    eng::RefPtr<eng::Texture2D> texture = eng::make<eng::Texture2D>(path, backend, renderer);
    return eng::Sprite::createWithTexture(texture.get());
}
