// A node that shows a picture downloaded from a URL (a friend's profile picture): once the picture is
// there it fills the parent's content size; when it cannot be had, the "friendship_q.png" frame shows.
// A sandbox (the desktop host) keeps its players' pictures among its own resources instead
// (setPhotoFolder): their addresses are resource names under that folder, shown without any download.
#pragma once

#include <string>

#include "bridge/KTImageDownloadInfo.h"
#include "engine/scene/Node.h"

/// Main thread only.
class KTImageSprite : public eng::Node {
  public:
    static constexpr const char* kPlaceholderFrame = "friendship_q.png";

    /// An empty sprite (autoreleased) that shows nothing until setUrl.
    static KTImageSprite* create();
    /// When `parent` is not null: a new sprite added to it, loading `url`. Null otherwise.
    static KTImageSprite* createWithKTInfo(eng::Node* parent, const std::string& url);
    /// As createWithKTInfo, after removing the pictures an earlier call put under `parent` (a reused list
    /// row); its other children, such as a placeholder drawn under the picture, stay.
    static KTImageSprite* replaceIn(eng::Node* parent, const std::string& url);
    /// The square profile picture of `userId`: the picture base address, the id, "/picture?type=square".
    static std::string photoUrl(const std::string& userId);
    /// Where profile pictures come from (the Graph API at start).
    static void setPhotoBaseUrl(const std::string& base);
    static const std::string& photoBaseUrl();
    /// Profile pictures from a resource folder ("sandbox/photos/"): photoUrl answers the folder, the id
    /// and ".png", and such an address is read through the file roots (which refuse names that leave
    /// them), never downloaded. Empty: back to photoBaseUrl.
    static void setPhotoFolder(const std::string& folder);

    KTImageSprite() = default;
    ~KTImageSprite() override;
    const char* className() const override { return "KTImageSprite"; }

    /// Queues the picture at `url`; an empty URL shows the placeholder at once.
    void setUrl(const std::string& url);
    /// The outcome for `url` (null for none).
    void onKTImgDownloadCompleted(const char* url, bool ok);
    /// Whether the sprite still waits for its picture.
    bool isQueued() const { return queued_; }

    /// Leaving the stage gives up the wait: the picture does not come if the sprite is added again.
    void onExit() override;

  private:
    /// Fills the parent with the picture file at `path`, or the placeholder when there is none.
    void showPicture(const std::string& path);
    /// The picture file as a sprite; null when it cannot be loaded.
    eng::Node* loadPicture(const std::string& path) const;
    void leaveQueue();

    KTImageDownloadInfo info_;
    bool queued_ = false;
};
