// A stage for the lobby's popups: a running screen with the shipped layouts, game data and texts, the
// play-field classes registered (the result popup's beaten monsters are play-field layouts), a fixed
// random seed, a recording audio engine and a server client whose requests never reach a server: the
// tests answer them through the client's own dispatch.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Classes/data/DataManager.h"
#include "Classes/data/InfoManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/BackBtnManager.h"
#include "Classes/frame/BaseLayer.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/RegisterNodeLoader.h"
#include "Classes/frame/TouchPriorityManager.h"
#include "Classes/frame/WaitPanel.h"
#include "Classes/game/GameNodeLoaders.h"
#include "Classes/server/MissionManager.h"
#include "Classes/server/MyUserInfo.h"
#include "Classes/server/ServerRequest.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "tests/support/StageFixture.h"
#include "tests/support/TestSupport.h"

namespace lobby_test {

/// The text of a system-font or bitmap-font label; "<not a label>" for anything else.
inline std::string labelTextOf(eng::Node* node) {
    if (auto* label = dynamic_cast<eng::Label*>(node)) return label->getString();
    if (auto* font = dynamic_cast<eng::LabelBMFont*>(node)) return font->getString();
    return "<not a label>";
}

class LobbyPopupStage : public testing_support::StageFixture {
  protected:
    void SetUp() override {
        WaitPanel::Inst()->showWaitScreen(false);
        StageFixture::SetUp();
        savedPaths_ = eng::FileUtils::instance().searchPaths();
        eng::FileUtils::instance().setSearchPaths({BC_SOURCE_RESOURCES_DIR, BC_RESOURCES_DIR});
        BackBtnManager::Inst()->clear();
        TouchPriorityManager::Inst()->reset();
        BaseLayer::resetScreenBookkeeping();
        GlobalVars::clearAll();
        MyUserInfo::clearAll();
        InfoManager::clearAll();
        DataManager::clearAll();
        MissionManager::clearAll();
        registerGameNodeLoaders(RegisterNodeLoader::Inst()->getNodeLoaderLibrary());
        eng::random::setFixedSeed(20240611);
        auto engine = std::make_unique<eng::NullAudioEngine>();
        engine->setRequireFiles(false);
        audio_ = engine.get();
        previousAudio_ = eng::AudioEngine::setInstance(std::move(engine));
        ServerRequest::Inst()->setServerUrl("http://127.0.0.1:9");

        const std::string document =
            testing_support::readFile(std::string(BC_SOURCE_RESOURCES_DIR) + "/gamedata/gamedata.json");
        ASSERT_TRUE(data()->makeGameDataFromJSon(document));
        InfoManager::Inst()->buildAllFromGameData();
        StringTable::Inst()->loadStringTable("en");

        screen_ = BaseLayer::create();
        scene()->addChild(screen_);
        stepFrames(1);
    }
    void TearDown() override {
        eng::HttpClient::instance().cancelAll(ServerRequest::Inst());
        WaitPanel::Inst()->showWaitScreen(false);
        screen_ = nullptr;
        StageFixture::TearDown();
        BackBtnManager::Inst()->clear();
        eng::random::clearFixedSeed();
        eng::FileUtils::instance().setSearchPaths(savedPaths_);
        eng::AudioEngine::setInstance(std::move(previousAudio_));
        GlobalVars::clearAll();
        MyUserInfo::clearAll();
        InfoManager::clearAll();
        DataManager::clearAll();
        MissionManager::clearAll();
    }

    static DataManager* data() { return Singleton<DataManager>::instance(); }

    /// Opens `file` over the screen the way the game opens its popups, past the pop-in's first frame.
    template <class T>
    T* open(const std::string& file, std::function<void(int)> handler = nullptr) {
        DlgMessageBox* box = DlgMessageBox::createDialog(screen_, file, false);
        if (box && handler) box->setHandler(std::move(handler));
        stepFrames(1);
        return dynamic_cast<T*>(box);
    }

    /// The request just sent never completes; the test answers it with `succ` and `payload` instead.
    void answer(const std::string& pt, bool succ,
                const Json::Value& payload = Json::Value(Json::objectValue)) {
        eng::HttpClient::instance().cancelAll(ServerRequest::Inst());
        ServerRequest::Inst()->dispatchResponse(pt, succ, succ ? 1 : 0, payload);
    }
    /// Forgets the requests sent so far (their answers never arrive).
    void dropRequests() { eng::HttpClient::instance().cancelAll(ServerRequest::Inst()); }

    /// Every node on the stage for which `match` holds, depth first.
    std::vector<eng::Node*> findAll(const std::function<bool(eng::Node*)>& match) const {
        std::vector<eng::Node*> found;
        std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
            if (match(n)) found.push_back(n);
            for (eng::Node* c : n->getChildren()) walk(c);
        };
        walk(scene_.get());
        return found;
    }
    template <class T>
    T* findFirst() const {
        auto all = findAll([](eng::Node* n) { return dynamic_cast<T*>(n) != nullptr && n->getParent(); });
        return all.empty() ? nullptr : dynamic_cast<T*>(all.back());
    }
    size_t openAdapters() const {
        return findAll([](eng::Node* n) { return dynamic_cast<DialogBaseAdapter*>(n) != nullptr; }).size();
    }

    void tapAt(eng::Vec2 point) {
        director().queueInput([point] { eng::Director::instance().touchDispatcher().touchBegan(1, point); });
        stepFrames(1);
        director().queueInput([point] { eng::Director::instance().touchDispatcher().touchEnded(1, point); });
        stepFrames(1);
    }
    void tap(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        eng::Size s = node->getContentSize();
        tapAt(node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2)));
    }
    void pressBack() {
        director().queueInput([] { eng::Director::instance().keypadDispatcher().dispatchBack(); });
        stepFrames(1);
    }

    /// How often the effect `name` was played.
    int effectPlays(const std::string& name) const {
        int n = 0;
        for (const auto& call : audio_->calls()) n += call.op == "playEffect" && call.name == name ? 1 : 0;
        return n;
    }

    BaseLayer* screen_ = nullptr;
    eng::NullAudioEngine* audio_ = nullptr;
    std::vector<std::string> savedPaths_;
    std::unique_ptr<eng::AudioEngine> previousAudio_;
};

}  // namespace lobby_test
