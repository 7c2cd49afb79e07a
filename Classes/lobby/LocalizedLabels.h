// Labels that show a string-table text by key, and texts of the game data used as formats. A screen lists
// its labels once and applies the list when it enters and again whenever the player picks another
// language, so a screen that is open when the language changes shows the new one at once.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class MemberNodeMap;

namespace localized_labels {

/// The notification posted after the texts of another language were loaded.
constexpr const char* kLanguageChanged = "LanguageChanged";

struct Entry {
    const char* member;
    const char* key;
};

/// Sets each listed member label to the text of its key; missing members are skipped.
void apply(const MemberNodeMap& members, const std::vector<Entry>& entries);

/// Calls `refresh` after every later language change, until forget(observer).
void observe(const void* observer, std::function<void()> refresh);
void forget(const void* observer);
/// Loads the stored language's texts and pictures over English, shows them on every keyed label of the
/// stage and in the catalogue's names and descriptions, then tells every observer.
void reloadLanguage();

/// A format text from the game data filled with integers: each %d takes the next value, %% is a
/// percent sign, and every other mark is copied as written, so a text cannot read values it was not given.
std::string formatInts(const std::string& format, std::initializer_list<int> values);

}  // namespace localized_labels
