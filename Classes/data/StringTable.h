// Every user-visible text by key, in the player's language over English. A key without text shows as
// itself. Two texts are built in, in every language the client knows, so that the exit question and the
// network error work before any game data has arrived, and the texts of the game data shipped with the
// game are read at start (loadShippedTexts), so the title and a message box are readable while no server
// answers. Once the table has been loaded, a key without text is logged once, and so is each key the
// player's language lacks (English shows for it). Loading also picks the font face of the language.
// Main thread only.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace eng {
class Value;
}

class StringTable {
  public:
    static StringTable* Inst();
    /// Shorthand for Inst()->get(key).
    static const std::string& String(const std::string& key) { return Inst()->get(key); }

    /// The text of `key`, or `key` itself. The reference stays valid until the entry is replaced.
    const std::string& get(const std::string& key);

    /// Languages, then English, then the player's language (stored option, else the device's) over it.
    void loadTable();
    void loadSupportLang();
    void loadStringTable(const std::string& languageCode);
    /// The texts of the game data shipped with the game ("gamedata/gamedata.json" on the search paths),
    /// English and the player's language over it, before any server has sent its own. A missing or
    /// broken file leaves the table as it was (logged); false then.
    bool loadShippedTexts();

    bool isSupportLanguage(const std::string& code) const { return languages_.count(code) != 0; }
    /// The game data at hand holds texts of `code` (it carries English, Korean and the language it was
    /// asked for, not every offered one); English always counts, its texts being the fallback of all.
    static bool hasTexts(const std::string& code);
    std::vector<std::string> getSupportLangList() const;
    const std::map<std::string, std::string>& getSupportLangMap() const { return languages_; }

    /// The texts that are there before any game data ("str_exit_game", "str_errcode_0") in a language the
    /// client knows; empty for another.
    static std::map<std::string, std::string> builtInTexts(const std::string& languageCode);

    /// The language loadTable puts over English: the stored option, else the device language as the
    /// best fit among the offered codes.
    static std::string playerLanguage();

  private:
    StringTable();
    void loadLanguages(const eng::Value& section);
    void loadTexts(const eng::Value& texts);
    /// Logs, once per language and key, each English text that `languageCode` lacks.
    void reportMissingTexts(const std::string& languageCode);
    std::map<std::string, std::string> texts_;
    std::map<std::string, std::string> languages_;
    // Keys asked for without a text: String answers a reference to a stored copy of the key.
    std::map<std::string, std::string> missing_;
    std::set<std::string> reported_;
    bool loaded_ = false;
};
