#pragma once
// Secret entries in the plain preference store: the key is hidden behind its MD5 digest (32 upper-case
// hex digits) and the value is stored DES-encrypted with the build's password (see DESEncryption).
// Holds no state besides the store it works on.

#include <array>
#include <string>
#include <string_view>

namespace cr {

class PrefsStore;

class SecurePrefs {
public:
    static constexpr std::size_t PASS_LENGTH = 20;

    explicit SecurePrefs(PrefsStore& store) : store_(store) {}

    // Writes the encrypted value under the digest of the key. Not saved: call Save. A failure of the
    // cipher is logged and nothing is written.
    void SetString(std::string_view key, std::string_view value);
    // The decrypted text of the digest key (empty when it does not decrypt). Without the digest key,
    // the plain text stored under the key itself, unhashed (empty when absent): how an entry written
    // in the clear is still read.
    std::string GetString(std::string_view key) const;
    // GetString(key) when HasKey(key), otherwise the fallback.
    std::string GetString(std::string_view key, std::string_view fallback) const;
    // Whether the store holds the digest key.
    bool HasKey(std::string_view key) const;
    // Asks the plain store to keep its values.
    bool Save();

    // MD5 of the text's bytes as 32 upper-case hex digits, in digest order.
    static std::string GenerateMD5(std::string_view text);
    // The store password: 20 characters, the first with the build's start code, each next one the
    // previous code plus the build's step. Built once per run.
    static const std::array<char, PASS_LENGTH>& Pass();
    static std::string PassText() { return std::string(Pass().data(), Pass().size()); }

private:
    PrefsStore& store_;
};

}  // namespace cr
