// Downloads through the desktop content proxy from a loopback server, and the profile-picture loader
// built on it: reports on the main thread only, files only inside the cache folder, no partial files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bridge/KTImageDownloader.h"
#include "bridge/KTImageSprite.h"
#include "bridge/KwGameContentProxy.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Node.h"
#include "tests/bridge/BridgeTestVm.h"
#include "tests/bridge/PeerTestServer.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using bridge_test::PeerFolders;
using bridge_test::PeerTestServer;

struct Report {
    std::string url;
    uint64_t done, total;
    DownloadState state;
    std::thread::id thread;
};

// Registers itself for exactly its own lifetime, so the shared proxy holds no pointer to it once
// the fixture is gone.
class RecordingProxyHandler : public KwGameContentProxyHandler {
  public:
    RecordingProxyHandler() { KwGameContentProxy::sharedInstance()->addHandler(this); }
    ~RecordingProxyHandler() override { KwGameContentProxy::sharedInstance()->removeHandler(this); }
    void onKwGameContentProxyDownloadState(const char* url, uint64_t done, uint64_t total,
                                           DownloadState state) override {
        reports.push_back({url ? url : "(null)", done, total, state, std::this_thread::get_id()});
    }
    // Any state but downloading counts as the end, failure included, so callers check the outcome
    // separately with last().
    bool finished(const std::string& url) const {
        for (const Report& r : reports)
            if (r.url == url && r.state != KwGameContentProxy::kStateDownloading) return true;
        return false;
    }
    DownloadState last(const std::string& url) const {
        // Zero is the answer when nothing was reported for the address; otherwise the latest
        // report wins, as they are kept in order of arrival.
        DownloadState s = 0;
        for (const Report& r : reports)
            if (r.url == url) s = r.state;
        return s;
    }
    std::vector<Report> reports;
};

// A folder that does not exist gives an empty list, so a download that never created the cache
// passes as leaving no files. Paths are relative to dir and folders themselves are not listed.
std::vector<std::string> filesUnder(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::exists(dir, ec)) return out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), dir).string());
    return out;
}

class ContentProxyTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server.started()); }
    // True means the download was accepted and came to an end, not that it succeeded. A refused
    // one returns at once, without waiting for a report that would not come.
    bool fetch(const std::string& url, const std::string& path = "") {
        return proxy->download(url, path, false) &&
               bridge_test::drainUntil([&] { return handler.finished(url); });
    }

    // The order of these members matters: the folders are set before the handler touches the
    // proxy, and destruction runs backwards, so the handler is removed first and the folders are
    // deleted last.
    PeerFolders folders;
    PeerTestServer server;
    RecordingProxyHandler handler;
    KwGameContentProxy* proxy = KwGameContentProxy::sharedInstance();
};

TEST_F(ContentProxyTest, ADownloadReportsOnlyWhenTheMainThreadDrainsTheQueue) {
    const std::string url = server.url("/pic.png");
    ASSERT_TRUE(proxy->download(url, "", false));
    // The transfer ends on a worker thread; its reports wait for the main thread.
    for (int i = 0; i < 100 && server.hits("/pic.png") == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A hit only shows that the request reached the server, which the loop awaits for up to 100 x
    // 5 ms. This pause gives the transfer time to end, so the empty list below shows reports being
    // held back rather than not yet made.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(handler.reports.empty());
    ASSERT_TRUE(bridge_test::drainUntil([&] { return handler.finished(url); }));

    const uint64_t size = bridge_test::testPng().size();
    // At least one progress report and the final one; how many come between them is not fixed.
    ASSERT_GE(handler.reports.size(), 2u);
    EXPECT_EQ(handler.reports.front().state, KwGameContentProxy::kStateDownloading);
    EXPECT_EQ(handler.reports.back().state, KwGameContentProxy::kStateDownloaded);
    EXPECT_EQ(handler.reports.back().done, size);
    EXPECT_EQ(handler.reports.back().total, size);
    for (const Report& r : handler.reports) {
        EXPECT_EQ(r.thread, bridge_test::mainThread());
        EXPECT_EQ(r.url, url);
    }

    std::string file = proxy->getFilePathFromUrl(url);
    EXPECT_EQ(fs::path(file).parent_path(), fs::path(folders.cache()));
    EXPECT_EQ(testing_support::readFile(file), bridge_test::testPng());
    EXPECT_EQ(proxy->getContentSize(url), static_cast<int>(size));
    EXPECT_EQ(proxy->getDownloadedSize(url), static_cast<int>(size));

    // Asked again, the cached file answers without another request.
    handler.reports.clear();
    // The reports had to be cleared first: with the old ones finished() would already be true, and
    // fetch() would return without draining anything.
    ASSERT_TRUE(fetch(url));
    EXPECT_EQ(handler.last(url), KwGameContentProxy::kStateCached);
    EXPECT_EQ(server.hits("/pic.png"), 1);
    EXPECT_TRUE(proxy->deleteFile(url));
    EXPECT_EQ(proxy->getFilePathFromUrl(url), "");
}

TEST_F(ContentProxyTest, AFailedDownloadReportsFailureAndLeavesNoFile) {
    for (const char* path : {"/missing", "/broken"}) {
        const std::string url = server.url(path);
        ASSERT_TRUE(fetch(url)) << path;
        DownloadState state = handler.last(url);
        // The exact failure state is left open; what counts is that it is final and not one that
        // offers a file.
        EXPECT_FALSE(KwGameContentProxy::isAvailable(state)) << path << " state " << state;
        EXPECT_NE(state, KwGameContentProxy::kStateDownloading) << path;
        EXPECT_EQ(proxy->getFilePathFromUrl(url), "") << path;
    }
    // Looks at the folder itself, because a partial file under another name would not show through
    // getFilePathFromUrl().
    EXPECT_TRUE(filesUnder(folders.cache()).empty());
}

TEST_F(ContentProxyTest, NamedDownloadsStayInsideTheCacheFolder) {
    const std::string url = server.url("/other.png");
    // Each name is refused by download() itself, before any report. "a/../../evil.png" climbs out
    // only at its second step, while "a//b.png" and "./x.png" would stay inside the folder and are
    // refused all the same.
    for (const char* name :
         {"../evil.png", "/tmp/evil.png", "a/../../evil.png", "a//b.png", "./x.png", "a\\b.png"}) {
        EXPECT_FALSE(proxy->download(url, name, false)) << name;
    }
    EXPECT_FALSE(proxy->download("file:///etc/passwd", "", false));
    EXPECT_FALSE(proxy->download("not a url", "", false));
    ASSERT_TRUE(fetch(url, "friends/photo.png"));
    EXPECT_EQ(proxy->getFilePathFromUrl(url), folders.cache() + "/friends/photo.png");
    // Searches the test's whole folder and not just the cache, so a file written beside the cache
    // would show up as an extra entry.
    EXPECT_EQ(filesUnder(folders.dir().path()), std::vector<std::string>{"cache/friends/photo.png"});
}

TEST_F(ContentProxyTest, CancelledDownloadsReportNothingMoreAndLeaveNoFile) {
    const std::string url = server.url("/slow.png");
    ASSERT_TRUE(proxy->download(url, "", false));
    EXPECT_TRUE(proxy->cancelAllDownloads());
    // The condition is never true, so this simply drains for 700 ms, and the false it returns is
    // of no interest. Late reports get their chance to arrive before the checks.
    bridge_test::drainUntil([] { return false; }, 700);
    EXPECT_FALSE(handler.finished(url));
    EXPECT_TRUE(filesUnder(folders.cache()).empty());
}

/// Parents of profile pictures: a box of 16 x 8 on a running stage.
eng::RefPtr<eng::Node> pictureBox() {
    eng::RefPtr<eng::Node> box = eng::make<eng::Node>();
    box->setContentSize(eng::Size(16, 8));
    // The box has no parent to pass the call down, so it is entered by hand.
    box->onEnter();
    return box;
}

class PictureTest : public ContentProxyTest {
  protected:
    void TearDown() override {
        // The downloader is shared between tests, so requests still waiting are dropped here
        // before they can reach the next one.
        KTImageDownloader::Inst()->cancelAllDownloads();
        eng::AutoreleasePool::instance().drain();  // the sprites go while the engine is still up
    }
    // Both parts are needed: between two downloads nothing may be running while sprites still wait
    // in the queue.
    bool idle() {
        return !KTImageDownloader::Inst()->isBusy() && KTImageDownloader::Inst()->queuedCount() == 0;
    }
};

TEST_F(PictureTest, SpritesWaitingForOneUrlAreServedByOneDownload) {
    eng::RefPtr<eng::Node> boxes[4] = {pictureBox(), pictureBox(), pictureBox(), pictureBox()};
    // The slow picture is asked for first, so the three sprites that share an address gather in
    // the queue behind it.
    KTImageSprite* first = KTImageSprite::createWithKTInfo(boxes[0].get(), server.url("/slow.png"));
    std::vector<KTImageSprite*> shared;
    for (int i = 1; i < 4; ++i)
        shared.push_back(KTImageSprite::createWithKTInfo(boxes[i].get(), server.url("/pic.png")));
    // Nothing has been drained yet, and the count takes in all four sprites, the first one
    // included.
    EXPECT_EQ(KTImageDownloader::Inst()->queuedCount(), 4u);
    ASSERT_TRUE(bridge_test::drainUntil([&] { return idle(); }));

    EXPECT_EQ(server.hits("/slow.png"), 1);
    EXPECT_EQ(server.hits("/pic.png"), 1);
    for (KTImageSprite* s : shared) {
        ASSERT_EQ(s->getChildrenCount(), 1u);
        eng::Node* picture = s->getChildren()[0];
        EXPECT_FLOAT_EQ(picture->getScaleX(), 2.0f);  // 8 x 4 picture filling 16 x 8
        EXPECT_FLOAT_EQ(picture->getScaleY(), 2.0f);
        EXPECT_EQ(picture->getPosition(), eng::Vec2(0, 0));
        EXPECT_FALSE(s->isQueued());
    }
    EXPECT_EQ(first->getChildrenCount(), 1u);
    // Without a parent no sprite is made, even for an address that loads well.
    EXPECT_EQ(KTImageSprite::createWithKTInfo(nullptr, server.url("/pic.png")), nullptr);
}

TEST_F(PictureTest, AFailedOrEmptyPictureShowsThePlaceholder) {
    eng::RefPtr<eng::Node> box = pictureBox(), emptyBox = pictureBox();
    KTImageSprite* failed = KTImageSprite::createWithKTInfo(box.get(), server.url("/missing"));
    KTImageSprite* empty = KTImageSprite::createWithKTInfo(emptyBox.get(), "");
    ASSERT_TRUE(bridge_test::drainUntil([&] { return idle(); }));
    for (KTImageSprite* s : {failed, empty}) {
        ASSERT_EQ(s->getChildrenCount(), 1u);
        // The position and the scale of 1 tell the placeholder from a loaded picture, which sits
        // at (0, 0) and is scaled to the box.
        EXPECT_EQ(s->getChildren()[0]->getPosition(), eng::Vec2(-3, -4));
        EXPECT_FLOAT_EQ(s->getChildren()[0]->getScaleX(), 1.0f);
    }
}

// A sandbox keeps its players' pictures among its resources: shown at once, with no download, and a
// name that would leave the roots shows the placeholder.
TEST_F(PictureTest, TheSandboxsPicturesAreItsOwnFilesAndNeverDownloaded) {
    testing_support::TempDir root;
    root.write("sandbox/photos/100000000000101.png", bridge_test::testPng());
    eng::FileUtils& files = eng::FileUtils::instance();
    const std::vector<std::string> paths = files.searchPaths();
    files.setSearchPaths({root.path()});
    KTImageSprite::setPhotoFolder("sandbox/photos/");
    EXPECT_EQ(KTImageSprite::photoUrl("100000000000101"), "sandbox/photos/100000000000101.png");

    eng::RefPtr<eng::Node> box = pictureBox(), missingBox = pictureBox(), outsideBox = pictureBox();
    KTImageSprite* shown =
        KTImageSprite::createWithKTInfo(box.get(), KTImageSprite::photoUrl("100000000000101"));
    KTImageSprite* missing = KTImageSprite::createWithKTInfo(missingBox.get(), KTImageSprite::photoUrl("42"));
    KTImageSprite* outside =
        KTImageSprite::createWithKTInfo(outsideBox.get(), KTImageSprite::photoUrl("../../../etc/passwd"));
    EXPECT_EQ(KTImageDownloader::Inst()->queuedCount(), 0u) << "nothing is fetched";
    ASSERT_EQ(shown->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(shown->getChildren()[0]->getScaleX(), 2.0f) << "the 8 x 4 picture fills the box";
    for (KTImageSprite* s : {missing, outside}) {
        ASSERT_EQ(s->getChildrenCount(), 1u);
        EXPECT_EQ(s->getChildren()[0]->getPosition(), eng::Vec2(-3, -4)) << "the placeholder";
    }
    KTImageSprite::setPhotoFolder("");
    EXPECT_NE(KTImageSprite::photoUrl("7").find("/7/picture?type=square"), std::string::npos);
    files.setSearchPaths(paths);
}

TEST_F(PictureTest, ASpriteThatLeavesBeforeItsTurnIsNeverServed) {
    eng::RefPtr<eng::Node> runningBox = pictureBox(), leavingBox = pictureBox();
    KTImageSprite::createWithKTInfo(runningBox.get(), server.url("/slow.png"));
    // The extra reference keeps the sprite usable after removeFromParent(), when its parent no
    // longer holds it.
    eng::RefPtr<KTImageSprite> leaving(
        KTImageSprite::createWithKTInfo(leavingBox.get(), server.url("/other.png")));
    leaving->removeFromParent();
    EXPECT_FALSE(leaving->isQueued());
    ASSERT_TRUE(bridge_test::drainUntil([&] { return idle(); }));
    // Its picture must not even be requested; fetching it and then dropping the result would fail
    // here.
    EXPECT_EQ(server.hits("/other.png"), 0);
    EXPECT_EQ(leaving->getChildrenCount(), 0u);
}

}  // namespace
