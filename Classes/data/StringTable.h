// Every user-visible text by key, in the player's language over English. A key without text shows as
// itself. Two texts are built in so that the exit question and the network error work before any game
// data has arrived, and the texts of the game data shipped with the game are read at start
// (loadShippedTexts), so the title and a message box are readable while no server answers. Once the
// table has been loaded, a key without text is logged once. Main thread only.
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
    std::vector<std::string> getSupportLangList() const;
    const std::map<std::string, std::string>& getSupportLangMap() const { return languages_; }

    /// The language loadTable puts over English: the stored option, else the device language.
    static std::string playerLanguage();

  private:
    StringTable();
    void loadLanguages(const eng::Value& section);
    void loadTexts(const eng::Value& texts);
    std::map<std::string, std::string> texts_;
    std::map<std::string, std::string> languages_;
    // Keys asked for without a text: String answers a reference to a stored copy of the key.
    std::map<std::string, std::string> missing_;
    std::set<std::string> reported_;
    bool loaded_ = false;
};
