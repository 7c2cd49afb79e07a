#include "Classes/data/StringTable.h"

#include "Classes/data/DataManager.h"
#include "Classes/data/GameLanguage.h"
#include "Classes/data/OrderedCatalogue.h"
#include "Classes/data/SettingVal.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/LocalizedText.h"
#include "engine/scene/Scene.h"

namespace {
const char* const kTag = "StringTable";
}

StringTable* StringTable::Inst() {
    static StringTable* instance = new StringTable();
    return instance;
}

StringTable::StringTable() {
    texts_["str_exit_game"] = "Do you want to exit?";
    texts_["str_errcode_0"] = "Network error occurred.";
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
    languages_.clear();
    forEachCatalogueRow(Singleton<DataManager>::instance()->getSupportLanguage(),
                        [this](const std::string&, const eng::Value& row) {
                            languages_[row["language_code"].asString()] = row["name"].asString();
                        });
}

void StringTable::loadStringTable(const std::string& languageCode) {
    const eng::Value& texts = Singleton<DataManager>::instance()->getString()[languageCode];
    for (const auto& [key, text] : texts.dictionaryItems()) {
        if (key.empty() || !text.isString() || text.stringRef().empty()) continue;
        texts_[key] = text.stringRef();
    }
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
