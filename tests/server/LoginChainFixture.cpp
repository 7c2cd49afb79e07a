#include "tests/server/LoginChainFixture.h"

#include <json/writer.h>

#include "Classes/data/DataManager.h"
#include "Classes/data/StringTable.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/Scenes.h"
#include "Classes/server/FBManager.h"
#include "Classes/server/LobbyLoginManager.h"
#include "bridge/PeerLoop.h"
#include "engine/base/Json.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Language.h"
#include "engine/scene/Label.h"
#include "engine/social/SocialKit.h"
#include "engine/store/UserDefaults.h"
#include "protocol/Envelope.h"
#include "protocol/GameDataLanguage.h"
#include "tests/support/TestSupport.h"

namespace server_test {
namespace {

std::string shippedGameData() {
    return testing_support::readFile(std::string(BC_SOURCE_RESOURCES_DIR) + "/gamedata/gamedata.json");
}

// The shipped document as the dev server answers "settingData" for a request naming no language.
std::string servedGameData() {
    Json::Value doc;
    std::string text = shippedGameData();
    if (!protocol::parseJson(text.data(), text.size(), &doc)) return text;
    Json::StreamWriterBuilder compact;
    compact["indentation"] = "";
    compact["emitUTF8"] = true;
    return Json::writeString(compact, protocol::documentForLanguage(doc, ""));
}

// The string table lives for the process and only ever adds texts: put every text the chain loaded
// back to what a process without game data shows (the key itself, or the two built-in texts), so
// later tests see the table as they would alone.
void forgetLoadedTexts() {
    Json::Value doc;
    std::string text = shippedGameData();
    // If the shipped data cannot be parsed there is no list of keys to reset, and the table stays
    // as it is.
    if (!protocol::parseJson(text.data(), text.size(), &doc)) return;
    Json::Value reset(Json::objectValue);
    // The keys of all languages go into one flat set, so loading a single language afterwards
    // overwrites each of them.
    for (const std::string& lang : doc["string"].getMemberNames())
        if (doc["string"][lang].isObject())
            for (const std::string& key : doc["string"][lang].getMemberNames()) reset[key] = key;
    // These two come after the loop, which would otherwise replace them with their own keys.
    reset["str_exit_game"] = "Do you want to exit?";
    reset["str_errcode_0"] = "Network error occurred.";
    Json::Value strings;
    strings["string"]["en"] = reset;
    Singleton<DataManager>::instance()->makeGameDataFromJSon(ServerRequest::writeJson(strings));
    StringTable::Inst()->loadStringTable("en");
    // Cleared last, once the table has taken the texts, so that no later test finds game data made
    // of strings alone.
    DataManager::clearAll();
}

}  // namespace

void LoginChainFixture::SetUp() {
    ServerClientFixture::SetUp();
    // The user defaults (the kit's session) live in this test's own data folder.
    ASSERT_TRUE(eng::FileUtils::instance().setWritablePath(peers_.path()));
    // The tests compare English texts and expect no terms popup, so the language must not depend
    // on the machine. A test may override it again afterwards.
    eng::setLanguageOverride("en");
    eng::social::SocialKit::instance().reset();
    eng::social::SocialKit::instance().useSandboxText(sandboxJson());
    FBManager::Inst()->resetForTesting();
    answerStartUp(0);
}

void LoginChainFixture::TearDown() {
    // Let a fade finish: a screen torn down half-entered would stay registered with the services.
    pumpUntil(
        [] {
            eng::Director& d = eng::Director::instance();
            return !d.isInTransition() && d.getPendingScene() == nullptr;
        },
        3000);
    // Ends a lobby login that a failed check may have left running, before the kit and the server
    // are taken away.
    LobbyLoginManager::Inst()->end();
    forgetLoadedTexts();
    eng::social::SocialKit::instance().reset();
    eng::setLanguageOverride("");
    ServerClientFixture::TearDown();
}

// A member given in extra replaces the base member as a whole: {"me": {}} leaves no user at all,
// while {"outcomes": {"login": "cancel"}} adds an outcome and keeps the user and friends. The
// half-second timeout keeps the case where the kit never answers short.
std::string LoginChainFixture::sandboxJson(const std::string& extra) {
    eng::Value base;
    eng::parseJson(R"({
        "me": {"id": "fb_1001", "firstName": "Mina", "lastName": "Park", "userName": "mina.park",
               "accessToken": "sandbox-token-1001", "photo": "https://sandbox.example/1001.png"},
        "friends": [{"id": "fb_2001", "name": "Jun Seo", "installed": true},
                    {"id": "fb_2002", "name": "Ava Lee", "installed": true},
                    {"id": "fb_2003", "name": "Noor Ali", "installed": false}],
        "delaySeconds": 0, "timeoutSeconds": 0.5})",
                   base);
    eng::Value over;
    eng::parseJson(extra, over);
    return eng::writeJson(eng::social::SocialSandbox::merge(base, over));
}

void LoginChainFixture::answerStartUp(int tutorialStep) {
    server_.answerFrame("settingData", true, 1, Json::Value(servedGameData()));
    Json::Value keys;
    keys["privateKey"] = "pk-test";
    keys["publicKey"] = "pub-test";
    server_.answerFrame("registerUser", true, 1, keys);
    Json::Value info;
    info["serverTime"] = 1700000000;
    server_.answerFrame("gameInfo", true, 1, info);
    Json::Value me;
    me["gold"] = 1200;
    me["diamond"] = 7;
    me["gameTutorialFinished"] = tutorialStep;
    server_.answerFrame("myInfo", true, 1, me);
    server_.answerFrame("friendPublicInfo", true, 1, Json::Value(Json::objectValue));
}

TitleMainLayer* LoginChainFixture::startTitle() {
    eng::Scene* scene = TitleScene::scene();
    director().replaceScene(scene);
    // The replaced scene is pending at first. Frames have to run before the title is the running
    // layer and can be returned.
    stepFrames(2);
    return runningTitle();
}

void LoginChainFixture::drainPeers() {
    bridge::drainPeerCallbacks();
}

TitleMainLayer* LoginChainFixture::runningTitle() {
    // The cast gives null both when no layer runs and when the running one is another screen.
    return dynamic_cast<TitleMainLayer*>(BaseLayer::getRunningLayer());
}

std::string LoginChainFixture::runningScreen() {
    BaseLayer* layer = BaseLayer::getRunningLayer();
    return layer ? layer->className() : "";
}

std::vector<std::string> LoginChainFixture::receivedNames() const {
    std::vector<std::string> names;
    for (const auto& r : server_.received()) names.push_back(r.envelope.pt);
    return names;
}

Json::Value LoginChainFixture::lastReceived(const std::string& pt) const {
    Json::Value data;
    // Goes through the whole record and lets later matches overwrite earlier ones, so after two
    // logins the second one's data is returned.
    for (const auto& r : server_.received())
        if (r.envelope.pt == pt) data = r.envelope.data;
    return data;
}

namespace {
// Searches depth-first and hands inDialog down, so a label counts at any depth below a message
// box, while an equally named label elsewhere on the screen is skipped.
void collectTexts(const eng::Node* node, bool inDialog, std::vector<std::string>* out) {
    for (const eng::Node* child : node->getChildren()) {
        bool dialog = inDialog || std::string(child->className()) == "DlgCommonMsgBox";
        if (dialog && child->getName() == "mLblTxt")
            if (auto* label = dynamic_cast<const eng::Label*>(child)) out->push_back(label->getString());
        collectTexts(child, dialog, out);
    }
}
}  // namespace

namespace {
// Tests a child before its own subtree and takes children in order. The starting node itself is
// not compared.
eng::Node* findIn(eng::Node* node, const std::string& className) {
    for (eng::Node* child : node->getChildren()) {
        if (className == child->className()) return child;
        if (eng::Node* found = findIn(child, className)) return found;
    }
    return nullptr;
}
}  // namespace

eng::Node* findOnStage(const std::string& className) {
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    return scene ? findIn(scene, className) : nullptr;
}

std::vector<std::string> LoginChainFixture::dialogTextsOnScreen() {
    std::vector<std::string> texts;
    if (eng::Scene* scene = eng::Director::instance().getRunningScene()) collectTexts(scene, false, &texts);
    return texts;
}

bool LoginChainFixture::loginButtonsShown(TitleMainLayer* title) {
    namespace L = layout_contract::title;
    if (!title) return false;
    eng::Node* guest = title->getMemberNode(L::mBtnGuestLogin);
    eng::Node* facebook = title->getMemberNode(L::mBtnFacebookLogin);
    eng::Node* loading = title->getMemberNode(L::mLoadingRoot);
    // A missing node counts as "not shown", and the null checks come first so that isVisible() is
    // not called on null.
    return guest && facebook && loading && guest->isVisible() && facebook->isVisible() &&
           !loading->isVisible();
}

}  // namespace server_test
