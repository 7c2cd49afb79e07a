#include "Classes/data/StringTable.h"

#include "Classes/data/DataManager.h"
#include "Classes/data/GameLanguage.h"
#include "Classes/data/OrderedCatalogue.h"
#include "Classes/data/SettingVal.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Language.h"
#include "engine/scene/Director.h"
#include "engine/scene/LocalizedText.h"
#include "engine/scene/Scene.h"

namespace {
const char* const kTag = "StringTable";
const char* const kShippedGameData = "gamedata/gamedata.json";
}  // namespace

StringTable* StringTable::Inst() {
    static StringTable* instance = new StringTable();
    return instance;
}

std::map<std::string, std::string> StringTable::builtInTexts(const std::string& languageCode) {
    // The same words as the game data's, in every language the client knows.
    static const std::map<std::string, std::pair<const char*, const char*>> texts = {
        {"en", {"Do you want to exit?", "Network error occurred."}},
        {"ko", {"게임을 종료하시겠습니까?", "네트워크 오류가 발생했습니다."}},
        {"ja", {"ゲームを終了しますか？", "通信エラーが発生しました。"}},
        {"zh-Hans", {"确定要退出游戏吗？", "网络出错了。"}},
        {"zh-Hant", {"確定要離開遊戲嗎？", "網路發生錯誤。"}},
        {"es", {"¿Quieres salir del juego?", "Error de conexión."}},
        {"fr", {"Voulez-vous quitter le jeu\u00a0?", "Erreur de réseau."}},
        {"de", {"Möchtest du das Spiel beenden?", "Netzwerkfehler."}},
        {"pt-BR", {"Quer sair do jogo?", "Erro de conexão."}},
    };
    auto it = texts.find(languageCode);
    if (it == texts.end()) return {};
    return {{"str_exit_game", it->second.first}, {"str_errcode_0", it->second.second}};
}

StringTable::StringTable() {
    texts_ = builtInTexts("en");
    // Before any game data the device's language decides (the stored option when there is one); the
    // game data's list of offered languages is not known yet, so the client's own list stands in.
    std::string lang = SettingVal::getLang();
    if (lang.empty()) lang = game_language::deviceLanguage(game_language::knownCodes());
    for (const auto& [key, text] : builtInTexts(lang)) texts_[key] = text;
    if (!builtInTexts(lang).empty()) game_language::applyFont(lang);
    // Layout labels that name a key read their text from this table.
    eng::localized_text::setLookup([](const std::string& key) { return String(key); });
}

const std::string& StringTable::get(const std::string& key) {
    auto it = texts_.find(key);
    if (it != texts_.end()) return it->second;
    auto entry = missing_.emplace(key, key).first;
    // Before the first load every key but the built-in two is missing; after it, a missing key is a
    // fault in the game data, named once so the log does not fill with it every frame.
    if (loaded_ && !key.empty() && reported_.insert(key).second) {
        ENG_LOGW(kTag, "no text for key '%s'; it shows as the key", key.c_str());
    }
    return entry->second;
}

void StringTable::loadSupportLang() {
    loadLanguages(Singleton<DataManager>::instance()->getSupportLanguage());
}

void StringTable::loadLanguages(const eng::Value& section) {
    languages_.clear();
    forEachCatalogueRow(section, [this](const std::string&, const eng::Value& row) {
        languages_[row["language_code"].asString()] = row["name"].asString();
    });
}

void StringTable::loadStringTable(const std::string& languageCode) {
    loadTexts(Singleton<DataManager>::instance()->getString()[languageCode]);
}

void StringTable::loadTexts(const eng::Value& texts) {
    for (const auto& [key, text] : texts.dictionaryItems()) {
        if (key.empty() || !text.isString() || text.stringRef().empty()) continue;
        texts_[key] = text.stringRef();
    }
}

bool StringTable::loadShippedTexts() {
    const eng::FileUtils& files = eng::FileUtils::instance();
    if (!files.isFileExist(kShippedGameData)) {
        ENG_LOGW(kTag, "no shipped game data (%s); texts show as keys until a server sends its own",
                 kShippedGameData);
        return false;
    }
    eng::Value document;
    std::string error;
    if (!eng::parseJson(files.getStringFromFile(kShippedGameData), document, &error) ||
        !document.isDictionary()) {
        ENG_LOGW(kTag, "the shipped game data is not readable (%s); texts show as keys", error.c_str());
        return false;
    }
    loadLanguages(document["support_language"]);
    const eng::Value& texts = document["string"];
    loadTexts(texts["en"]);
    const std::string lang = playerLanguage();
    const bool offered = lang != "en" && isSupportLanguage(lang);
    if (offered) loadTexts(texts[lang]);
    game_language::applyFont(offered ? lang : "en");
    if (eng::Director::exists()) eng::localized_text::refresh(eng::Director::instance().getRunningScene());
    return true;
}

std::string StringTable::playerLanguage() {
    std::string lang = SettingVal::getLang();
    return lang.empty() ? game_language::deviceLanguage(Inst()->getSupportLangList()) : lang;
}

bool StringTable::hasTexts(const std::string& code) {
    if (code == "en") return true;
    const eng::Value& texts = Singleton<DataManager>::instance()->getString()[code];
    return texts.isDictionary() && !texts.dictionaryItems().empty();
}

void StringTable::reportMissingTexts(const std::string& languageCode) {
    const eng::Value& all = Singleton<DataManager>::instance()->getString();
    const eng::Value& texts = all[languageCode];
    for (const auto& [key, english] : all["en"].dictionaryItems()) {
        if (key.empty() || !english.isString()) continue;
        const eng::Value& text = texts[key];
        if (text.isString() && !text.stringRef().empty()) continue;
        if (reported_.insert(languageCode + "\n" + key).second)
            ENG_LOGW(kTag, "language '%s' has no text for key '%s'; it shows in English",
                     languageCode.c_str(), key.c_str());
    }
}

void StringTable::loadTable() {
    loadSupportLang();
    loadStringTable("en");
    std::string lang = playerLanguage();
    const bool offered = lang != "en" && isSupportLanguage(lang);
    if (offered) {
        loadStringTable(lang);
        reportMissingTexts(lang);
    }
    game_language::applyFont(offered ? lang : "en");
    loaded_ = true;
    // A screen already on the stage (the title, or any screen at a language change) shows the new texts.
    if (eng::Director::exists()) eng::localized_text::refresh(eng::Director::instance().getRunningScene());
}

std::vector<std::string> StringTable::getSupportLangList() const {
    std::vector<std::string> codes;
    for (const auto& entry : languages_) codes.push_back(entry.first);
    return codes;
}
