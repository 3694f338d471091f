#pragma once
// Public keys shipped as PEM asset files. Every failure to use one (missing
// file, unreadable file, not a PEM public key, wrong key kind) is a
// PublicKeyError with a message saying which file and why.

#include <stdexcept>

namespace tavrix {

class PublicKeyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace tavrix
