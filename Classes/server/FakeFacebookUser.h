// The guest identity: an id made once per installation and kept in the platform store, a fixed name
// and the guest token the game server knows.
#pragma once

#include <string>

class FakeFacebookUser {
  public:
    static FakeFacebookUser* Inst();

    /// The stored guest id; the first call on an installation makes one ("<local time>_<random>").
    std::string getUserId();
    std::string getName() const { return "It's Me"; }
    std::string getAccToken() const;
    std::string getFbUserName() const { return "fb_singleuser"; }

  private:
    FakeFacebookUser() = default;
};
