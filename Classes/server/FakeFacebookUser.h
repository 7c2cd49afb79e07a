// The guest identity: an id made once per installation and kept in the platform store, a fixed name
// and the guest token the game server knows.
#pragma once

#include <string>

class FakeFacebookUser {
  public:
    static FakeFacebookUser* Inst();

    /// The stored guest id; the first call on an installation makes one ("<local time>_<random>"). An id
    /// stored by an earlier version (a shorter number) keeps working.
    std::string getUserId();
    /// The number part of a new guest id: 40 decimal digits carrying 128 random bits, from the operating
    /// system's source, or from the engine's generators while a fixed seed makes runs repeat.
    static std::string makeGuestNumber();
    std::string getName() const { return "It's Me"; }
    std::string getAccToken() const;
    /// The secret that proves this installation holds its guest id (64 hex digits, 256 bits from the
    /// operating system's source even under a fixed seed), made and stored on first use; an installation
    /// from before secrets gets one then, which the server binds to its guest id at the next login.
    std::string getGuestSecret();
    std::string getFbUserName() const { return "fb_singleuser"; }

  private:
    FakeFacebookUser() = default;
};
