// Our own SHA-1, HMAC-SHA1, PBKDF2 and DES-CBC held byte for byte against OpenSSL's, over inputs that sit on
// either side of every block edge, and against the published test vectors. OpenSSL is only the oracle here:
// the game does not load it.

#include "platform/native/des.h"
#include "platform/native/sha1.h"
#include "platform/store/crypto.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/provider.h>

#include <string>
#include <vector>

namespace {

namespace cc = cr::crypto;
using cc::Bytes;

Bytes Hex(std::string_view hex) {
    auto bytes = cc::HexDecode(hex);
    EXPECT_TRUE(bytes) << "bad hex in the test itself: " << hex;
    return bytes ? *bytes.value : Bytes{};
}

// Bytes that differ from position to position and from length to length.
Bytes Pattern(std::size_t n, unsigned seed = 1) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 131 + seed * 29 + (i >> 3));
    return b;
}

// Lengths on both sides of DES's 8-byte and SHA-1's 64-byte blocks (55/56 is where SHA-1's length field
// stops fitting in the last block), and a few KB.
const std::size_t LENGTHS[] = {0, 1, 7, 8, 9, 15, 16, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 4099};

Bytes OpensslSha1(std::span<const std::uint8_t> data) {
    Bytes out(20);
    unsigned int n = 0;
    EXPECT_EQ(EVP_Digest(data.data(), data.size(), out.data(), &n, EVP_sha1(), nullptr), 1);
    return out;
}

Bytes OpensslHmac(std::span<const std::uint8_t> key, std::span<const std::uint8_t> data) {
    Bytes out(20);
    unsigned int n = 0;
    static const std::uint8_t none = 0;  // OpenSSL wants an address even for an empty key
    EXPECT_NE(HMAC(EVP_sha1(), key.empty() ? &none : key.data(), static_cast<int>(key.size()), data.data(),
                   data.size(), out.data(), &n),
              nullptr);
    return out;
}

Bytes Of(const cc::Sha1Digest& d) { return Bytes(d.begin(), d.end()); }

TEST(Sha1Oracle, MatchesOpensslAtEveryBlockEdgeWholeAndInPieces) {
    for (std::size_t n : LENGTHS) {
        SCOPED_TRACE(n);
        const Bytes data = Pattern(n);
        const Bytes expected = OpensslSha1(data);
        EXPECT_EQ(Of(cc::Sha1Of(data)), expected);
        // Fed in uneven pieces, so partial blocks are carried over between updates.
        for (std::size_t piece : {1u, 7u, 63u, 65u}) {
            cc::Sha1 sha;
            for (std::size_t at = 0; at < n; at += piece)
                sha.Update(std::span(data).subspan(at, std::min(piece, n - at)));
            EXPECT_EQ(Of(sha.Finish()), expected) << "in pieces of " << piece;
        }
    }
}

TEST(Sha1Oracle, PublishedDigests) {
    const struct {
        std::string data;
        const char* digest;
    } cases[] = {
        {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {"", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
        {std::string(1000000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data.substr(0, 20));
        EXPECT_EQ(cc::HexUpper(cc::Sha1Of(cc::ToBytes(c.data))), c.digest);
    }
}

TEST(HmacSha1Oracle, MatchesOpensslForShortBlockSizedAndLongKeys) {
    // 64 is a whole block; a longer key is hashed first.
    for (std::size_t keyLength : {0u, 1u, 20u, 63u, 64u, 65u, 100u}) {
        const Bytes key = Pattern(keyLength, 7);
        const cc::HmacSha1 mac(key);
        for (std::size_t n : LENGTHS) {
            SCOPED_TRACE(std::to_string(keyLength) + "-byte key, " + std::to_string(n) + " bytes");
            const Bytes data = Pattern(n);
            EXPECT_EQ(Of(mac.Mac(data)), OpensslHmac(key, data));
        }
        // The keyed states are reused, not used up: the same message twice gives the same tag.
        EXPECT_EQ(Of(mac.Mac(Pattern(9))), Of(mac.Mac(Pattern(9))));
    }
}

TEST(HmacSha1Oracle, Rfc2202Vectors) {
    const struct {
        Bytes key, data;
        const char* mac;
    } cases[] = {
        {Bytes(20, 0x0b), cc::ToBytes("Hi There"), "B617318655057264E28BC0B6FB378C8EF146BE00"},
        {cc::ToBytes("Jefe"), cc::ToBytes("what do ya want for nothing?"), "EFFCDF6AE5EB2FA2D27416D5F184DF9C259A7C79"},
        {Bytes(20, 0xaa), Bytes(50, 0xdd), "125D7342B9AC11CD91A39AF48AA17B4F63F175D3"},
        {Hex("0102030405060708090A0B0C0D0E0F10111213141516171819"), Bytes(50, 0xcd),
         "4C9007F4026250C6BC8414F9BF50C86C2D7235DA"},
        {Bytes(20, 0x0c), cc::ToBytes("Test With Truncation"), "4C1A03424B55E07FE7F27BE1D58BB9324A9A5A04"},
        {Bytes(80, 0xaa), cc::ToBytes("Test Using Larger Than Block-Size Key - Hash Key First"),
         "AA4AE5E15272D00E95705637CE8A3B55ED402112"},
        {Bytes(80, 0xaa), cc::ToBytes("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data"),
         "E8E99D0F45237D786D6BBAA7965C7808BBFF1A91"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mac);
        EXPECT_EQ(cc::HexUpper(cc::HmacSha1(c.key).Mac(c.data)), c.mac);
    }
}

TEST(Pbkdf2Oracle, MatchesOpensslAcrossPasswordsSaltsRoundsAndLengths) {
    const std::string passwords[] = {"", "p", "password", std::string(64, 'x'), std::string(70, 'y')};
    const Bytes salts[] = {Bytes{}, Pattern(1), Pattern(8), Pattern(64)};
    for (const std::string& password : passwords) {
        for (const Bytes& salt : salts) {
            // 20 is one digest; 21 and 41 need a second and third block, with a cut last one.
            for (int iterations : {1, 2, 1000}) {
                for (std::size_t length : {1u, 8u, 20u, 21u, 41u}) {
                    SCOPED_TRACE(std::to_string(password.size()) + "-byte password, " + std::to_string(salt.size()) +
                                 "-byte salt, " + std::to_string(iterations) + " rounds, " + std::to_string(length));
                    Bytes expected(length);
                    static const std::uint8_t none = 0;
                    ASSERT_EQ(PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()),
                                                     salt.empty() ? &none : salt.data(), static_cast<int>(salt.size()),
                                                     iterations, static_cast<int>(length), expected.data()),
                              1);
                    auto key = cc::Pbkdf2HmacSha1(password, salt, iterations, length);
                    ASSERT_TRUE(key) << key.error;
                    EXPECT_EQ(*key.value, expected);
                }
            }
        }
    }
}

// ---- DES-CBC ----

// DES lives in OpenSSL's legacy provider; loaded once into the default context for the whole program.
const EVP_CIPHER* OpensslDesCbc() {
    static EVP_CIPHER* cipher = [] {
        OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER_load(nullptr, "default");
        return EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
    }();
    return cipher;
}

// Nothing when OpenSSL refuses (bad padding on the way back).
std::optional<Bytes> OpensslDes(bool encrypt, const Bytes& key, const Bytes& iv, const Bytes& in) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    Bytes out(in.size() + 8);
    int n = 0, last = 0;
    bool ok = EVP_CipherInit_ex2(ctx, OpensslDesCbc(), key.data(), iv.data(), encrypt ? 1 : 0, nullptr) == 1 &&
              (in.empty() || EVP_CipherUpdate(ctx, out.data(), &n, in.data(), static_cast<int>(in.size())) == 1) &&
              EVP_CipherFinal_ex(ctx, out.data() + n, &last) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return std::nullopt;
    out.resize(static_cast<std::size_t>(n + last));
    return out;
}

TEST(DesOracle, MatchesOpensslBothWaysForEveryLengthAndKind) {
    ASSERT_NE(OpensslDesCbc(), nullptr) << "OpenSSL's legacy provider is needed for the oracle";
    const struct {
        const char* what;
        Bytes key;
    } keys[] = {
        {"odd parity set", Hex("133457799BBCDFF1")},
        {"parity bits cleared", Hex("123456789ABCDEF0")},
        {"all ones", Hex("FFFFFFFFFFFFFFFF")},
        // The four weak keys: encryption is its own inverse.
        {"weak 0101...", Hex("0101010101010101")},
        {"weak FEFE...", Hex("FEFEFEFEFEFEFEFE")},
        {"weak 1F1F0E0E", Hex("1F1F1F1F0E0E0E0E")},
        {"weak E0E0F1F1", Hex("E0E0E0E0F1F1F1F1")},
        {"semi-weak 01FE...", Hex("01FE01FE01FE01FE")},
    };
    const Bytes iv = Hex("0011223344556677");
    for (const auto& k : keys) {
        for (std::size_t n : LENGTHS) {
            SCOPED_TRACE(std::string(k.what) + ", " + std::to_string(n) + " bytes");
            const Bytes plain = Pattern(n, 3);
            auto ours = cc::DesCbcEncrypt(k.key, iv, plain);
            ASSERT_TRUE(ours) << ours.error;
            const auto theirs = OpensslDes(true, k.key, iv, plain);
            ASSERT_TRUE(theirs);
            EXPECT_EQ(*ours.value, *theirs);
            auto back = cc::DesCbcDecrypt(k.key, iv, *theirs);
            ASSERT_TRUE(back) << back.error;
            EXPECT_EQ(*back.value, plain);
        }
    }
}

// A key differing only in its parity bits (the low bit of each byte) is the same DES key.
TEST(DesOracle, ParityBitsDoNotChangeTheKey) {
    const Bytes iv = Hex("F0E1D2C3B4A59687");
    const Bytes plain = Pattern(21);
    auto withParity = cc::DesCbcEncrypt(Hex("133457799BBCDFF1"), iv, plain);
    auto without = cc::DesCbcEncrypt(Hex("123456789ABCDEF0"), iv, plain);
    ASSERT_TRUE(withParity && without);
    EXPECT_EQ(*withParity.value, *without.value);
}

// Damaged padding: refused by both, for every way the last block can be wrong.
TEST(DesOracle, RefusesTheSamePaddingsAsOpenssl) {
    const Bytes key = Hex("133457799BBCDFF1"), iv = Hex("0011223344556677");
    const cc::Des des(std::span<const std::uint8_t, 8>(key.data(), 8));
    // Plain last blocks, encrypted as they are (no padding added), then decrypted with padding checked.
    const struct {
        const char* what;
        Bytes last;
        bool valid;
    } cases[] = {
        {"one byte of padding", Hex("4142434445464701"), true},
        {"a whole block of padding", Hex("0808080808080808"), true},
        {"padding byte 0", Hex("4142434445464700"), false},
        {"padding byte 9", Hex("4142434445464709"), false},
        {"padding byte 0xFF", Hex("41424344454647FF"), false},
        {"three bytes of padding", Hex("4142434445030303"), true},
        {"three claimed, one differs", Hex("4142434445020303"), false},
        {"eight claimed, first differs", Hex("0708080808080808"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // CBC with a zero IV on one block is the plain block encryption.
        std::uint64_t block = 0;
        for (std::uint8_t b : c.last) block = (block << 8) | b;
        const std::uint64_t sealed = des.Encrypt(block ^ 0x0011223344556677ull);
        Bytes cipher(8);
        for (int i = 0; i < 8; ++i) cipher[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sealed >> (56 - 8 * i));
        auto ours = cc::DesCbcDecrypt(key, iv, cipher);
        const auto theirs = OpensslDes(false, key, iv, cipher);
        EXPECT_EQ(static_cast<bool>(ours), c.valid) << ours.error;
        EXPECT_EQ(theirs.has_value(), c.valid);
        if (ours && theirs) {
            EXPECT_EQ(*ours.value, *theirs);
        }
    }
}

// Known answers of the block cipher itself.
TEST(DesOracle, KnownAnswerBlocks) {
    const struct {
        const char *key, *plain, *cipher;
    } cases[] = {
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
        {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const Bytes key = Hex(c.key), plain = Hex(c.plain), cipher = Hex(c.cipher);
        const cc::Des des(std::span<const std::uint8_t, 8>(key.data(), 8));
        std::uint64_t p = 0, x = 0;
        for (int i = 0; i < 8; ++i) {
            p = (p << 8) | plain[static_cast<std::size_t>(i)];
            x = (x << 8) | cipher[static_cast<std::size_t>(i)];
        }
        EXPECT_EQ(des.Encrypt(p), x);
        EXPECT_EQ(des.Decrypt(x), p);
    }
}

}  // namespace
