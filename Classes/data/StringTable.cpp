#include "Classes/data/StringTable.h"

#include "Classes/data/DataManager.h"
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
    if (lang != "en" && isSupportLanguage(lang)) loadTexts(texts[lang]);
    if (eng::Director::exists()) eng::localized_text::refresh(eng::Director::instance().getRunningScene());
    return true;
}

std::string StringTable::playerLanguage() {
    std::string lang = SettingVal::getLang();
    return lang.empty() ? eng::currentLanguageCode() : lang;
}

void StringTable::loadTable() {
    loadSupportLang();
    loadStringTable("en");
    std::string lang = playerLanguage();
    if (lang != "en" && isSupportLanguage(lang)) loadStringTable(lang);
    loaded_ = true;
    // A screen already on the stage (the title, or any screen at a language change) shows the new texts.
    if (eng::Director::exists()) eng::localized_text::refresh(eng::Director::instance().getRunningScene());
}

std::vector<std::string> StringTable::getSupportLangList() const {
    std::vector<std::string> codes;
    for (const auto& entry : languages_) codes.push_back(entry.first);
    return codes;
}
