// Where an installed program finds its files: everything is relative to its own executable, so a prefix
// can be moved as a whole. An install puts the programs in <prefix>/bin and their read-only files in
// <prefix>/share/bubbleclimb (resources/, generated/ art, the peers' jar, a sample server config). A program
// run from the build tree finds no such folder beside it and keeps the build tree's own paths.
// Thread-safe; nothing here throws.
#pragma once

#include <string>
#include <vector>

namespace protocol {

/// The folder that holds the running executable (from /proc/self/exe); "" when it cannot be read.
std::string executableDir();

/// <prefix>/share/bubbleclimb for an executable in <prefix>/bin, when that folder exists; else "".
std::string installedShareDir();

/// The resource roots in the order they are tried: the installed resources/ and generated/ when the
/// program is installed, else `buildTreeRoots` (the source and build folders the build compiled in).
std::vector<std::string> resourceRoots(const std::vector<std::string>& buildTreeRoots);

}  // namespace protocol
