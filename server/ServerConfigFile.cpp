#include "server/ServerConfigFile.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace devserver {
namespace {

std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string where(const std::string& path, int line) {
    return path + ":" + std::to_string(line) + ": ";
}

// A value's comment starts at a `#` or `;` outside quotes; a quoted value loses its quotes.
bool cleanValue(const std::string& raw, std::string* value) {
    std::string text = trim(raw);
    if (!text.empty() && (text[0] == '"' || text[0] == '\'')) {
        const size_t end = text.find(text[0], 1);
        if (end == std::string::npos) return false;
        const std::string rest = trim(text.substr(end + 1));
        if (!rest.empty() && rest[0] != '#' && rest[0] != ';') return false;
        *value = text.substr(1, end - 1);
        return true;
    }
    const size_t comment = text.find_first_of("#;");
    *value = trim(comment == std::string::npos ? text : text.substr(0, comment));
    return true;
}

}  // namespace

bool readConfigEntries(const std::string& text, const std::string& path, std::vector<ConfigEntry>* entries,
                       std::string* error) {
    std::istringstream in(text);
    std::string raw;
    std::set<std::string> seen;
    for (int line = 1; std::getline(in, raw); ++line) {
        const std::string content = trim(raw);
        if (content.empty() || content[0] == '#' || content[0] == ';') continue;
        if (content[0] == '[') {
            if (content == "[server]" || content == "[bubbleclimb-server]") continue;
            *error = where(path, line) + "unknown section " + content + " (only [server] is read)";
            return false;
        }
        const size_t equals = content.find('=');
        if (equals == std::string::npos) {
            *error = where(path, line) + "not a setting: expected name = value";
            return false;
        }
        ConfigEntry entry;
        entry.line = line;
        entry.name = trim(content.substr(0, equals));
        std::replace(entry.name.begin(), entry.name.end(), '_', '-');
        const bool nameOk = !entry.name.empty() && entry.name[0] != '-' &&
                            std::all_of(entry.name.begin(), entry.name.end(), [](unsigned char c) {
                                return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
                            });
        if (!nameOk) {
            *error = where(path, line) + "not a setting name: '" + entry.name + "'";
            return false;
        }
        if (!cleanValue(content.substr(equals + 1), &entry.value)) {
            *error =
                where(path, line) + "the value of " + entry.name + " has an unclosed quote or trails text";
            return false;
        }
        if (!seen.insert(entry.name).second) {
            *error = where(path, line) + entry.name + " is set twice";
            return false;
        }
        entries->push_back(std::move(entry));
    }
    return true;
}

bool applyConfigEntries(const std::vector<ConfigEntry>& entries, const std::string& path,
                        const std::function<void(CLI::App&)>& define, std::string* error) {
    // Names that are no setting of a running server.
    static const std::set<std::string> notSettings{"help", "version", "config", "print-config"};
    for (const ConfigEntry& entry : entries) {
        CLI::App app;
        define(app);
        const CLI::Option* option = app.get_option_no_throw("--" + entry.name);
        if (!option || notSettings.count(entry.name)) {
            *error = where(path, entry.line) + "unknown setting '" + entry.name + "'";
            return false;
        }
        // A switch takes true/false (also yes/no, on/off, 1/0) as `--name=value`.
        std::vector<std::string> args{"--" + entry.name + "=" + entry.value};
        if (option->get_expected_max() != 0) args = {"--" + entry.name, entry.value};
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        try {
            app.parse(reversed);
        } catch (const CLI::ParseError& e) {
            *error = where(path, entry.line) + "bad value '" + entry.value + "' for " + entry.name + ": " +
                     e.what();
            return false;
        }
    }
    return true;
}

}  // namespace devserver
