/*
 * Fills one key-to-text map in layers, each load overwriting the keys it has text for, and answers
 * lookups from it. The language list and the texts come from DataManager, so its data must be in
 * place before loadTable runs; until then only the built-in texts resolve.
 */
#include "Classes/data/StringTable.h"

#include "Classes/data/DataManager.h"
#include "Classes/data/OrderedCatalogue.h"
#include "Classes/data/SettingVal.h"
#include "engine/io/Language.h"

StringTable* StringTable::Inst() {
    static StringTable* instance = new StringTable();
    return instance;
}

StringTable::StringTable() {
    texts_["str_exit_game"] = "Do you want to exit?";
    texts_["str_errcode_0"] = "Network error occurred.";
}

const std::string& StringTable::get(const std::string& key) {
    auto it = texts_.find(key);
    if (it != texts_.end()) return it->second;
    // Kept apart from texts_, so a later load can still supply the text. Repeated requests reuse
    // the first stored copy.
    return missing_.emplace(key, key).first->second;
}

void StringTable::loadSupportLang() {
    languages_.clear();
    forEachCatalogueRow(Singleton<DataManager>::instance()->getSupportLanguage(),
                        [this](const std::string&, const eng::Value& row) {
                            // Keyed by language code, so the catalogue's display order is lost and
                            // getSupportLangList returns codes in sorted order.
                            languages_[row["language_code"].asString()] = row["name"].asString();
                        });
}

void StringTable::loadStringTable(const std::string& languageCode) {
    const eng::Value& texts = Singleton<DataManager>::instance()->getString()[languageCode];
    for (const auto& [key, text] : texts.dictionaryItems()) {
        // Skipping blank texts leaves the English one showing where a translation is empty.
        if (key.empty() || !text.isString() || text.stringRef().empty()) continue;
        texts_[key] = text.stringRef();
    }
}

std::string StringTable::playerLanguage() {
    std::string lang = SettingVal::getLang();
    return lang.empty() ? eng::currentLanguageCode() : lang;
}

void StringTable::loadTable() {
    loadSupportLang();
    loadStringTable("en");
    std::string lang = playerLanguage();
    // Relies on loadSupportLang having run above; an unlisted language leaves plain English.
    if (lang != "en" && isSupportLanguage(lang)) loadStringTable(lang);
}

std::vector<std::string> StringTable::getSupportLangList() const {
    std::vector<std::string> codes;
    for (const auto& entry : languages_) codes.push_back(entry.first);
    return codes;
}
