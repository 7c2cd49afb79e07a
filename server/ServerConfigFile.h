// The server's settings file: the same settings as its flags, one `name = value` a line (INI or TOML:
// `#` and `;` start comments, values may be quoted, `true`/`false` for switches, a `[server]` heading
// is allowed). A name is a flag's long name without its dashes; `_` and `-` are the same.
//
// Failure rules: the first bad line refuses the whole file, and the message names the file and line
// (an unknown name, a bad value, a line that is not `name = value`, a name given twice). Flags given on
// the command line win over the file. Not thread-safe: used once at start-up.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

namespace devserver {

struct ConfigEntry {
    int line = 0;
    std::string name;  ///< the flag's long name, with `-` between words
    std::string value;
};

/// Splits a settings file's text into entries; false with "PATH:LINE: why" in `error` at the first
/// line that is not a setting.
bool readConfigEntries(const std::string& text, const std::string& path, std::vector<ConfigEntry>* entries,
                       std::string* error);

/// Applies `entries` through the options that `define` adds to a CLI11 app (each entry is parsed as
/// `--name value` by a fresh app, so the options' checks apply). The caller parses the command line
/// after this, so its flags win. False with "PATH:LINE: why" at the first unknown name or bad value.
bool applyConfigEntries(const std::vector<ConfigEntry>& entries, const std::string& path,
                        const std::function<void(CLI::App&)>& define, std::string* error);

}  // namespace devserver
