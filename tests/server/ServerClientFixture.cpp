/*
 * Starts a test with emptied player and data singletons, a layer on the running scene and a
 * loopback server that the client is pointed at, and reads back the dialogs on that layer. The
 * layer goes in before the client is used because dialogs attach to the screen. The client
 * outlives the fixture, so TearDown takes the handler off and cancels open requests before the
 * server stops and the members are destroyed.
 */
#include "tests/server/ServerClientFixture.h"

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/WaitPanel.h"
#include "Classes/server/MyUserInfo.h"
#include "engine/io/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Label.h"

namespace server_test {
namespace {

// inDialog stays true for the whole subtree once a DlgCommonMsgBox has been passed, so a label
// nested deeper in the box is found as well.
void collectDialogTexts(const eng::Node* node, bool inDialog, std::vector<std::string>* out) {
    for (const eng::Node* child : node->getChildren()) {
        bool dialog = inDialog || std::string(child->className()) == "DlgCommonMsgBox";
        if (dialog && std::string(child->className()) == "Label" && child->getName() == "mLblTxt")
            out->push_back(static_cast<const eng::Label*>(child)->getString());
        collectDialogTexts(child, dialog, out);
    }
}

}  // namespace

void ServerClientFixture::SetUp() {
    StageFixture::SetUp();
    eng::FileUtils::instance().setSearchPaths({BC_SOURCE_RESOURCES_DIR, BC_RESOURCES_DIR});
    MyUserInfo::clearAll();
    InfoManager::clearAll();
    DataManager::clearAll();
    GlobalVars::clearAll();
    GlobalVars::nowMigrationCompleted = false;

    layer_ = BaseLayer::create();
    scene()->addChild(layer_);
    stepFrames(1);

    ASSERT_TRUE(server_.start());
    client()->setServerUrl(server_.baseUrl());
    eng::HttpClient::Settings settings;
    settings.caBundlePath = server_.caFile();
    settings.connectTimeoutMs = 3000;
    settings.totalTimeoutMs = 5000;
    eng::HttpClient::instance().setSettings(settings);
    client()->addHandler(&handler_);
}

void ServerClientFixture::TearDown() {
    client()->deleteHandler(&handler_);
    eng::HttpClient::instance().cancelAll(client());
    WaitPanel::Inst()->showWaitScreen(false);
    server_.stop();
    StageFixture::TearDown();
}

std::vector<std::string> ServerClientFixture::openDialogTexts() const {
    std::vector<std::string> texts;
    if (layer_) collectDialogTexts(layer_, false, &texts);
    return texts;
}

bool ServerClientFixture::waitScreenShown() const {
    return WaitPanel::Inst()->currentWaitNode() != nullptr;
}

}  // namespace server_test
