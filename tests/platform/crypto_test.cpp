/*
 * Checks the hashing, key derivation, cipher, random and Base64 functions that the saved level
 * record rests on. The fallible calls give back a result that tests as true or false, with a value
 * and an error text, so the tests check the result before they dereference value. Each function is
 * first held to fixed answers on its own, and the refusal tests want a reason as well as a
 * failure. The record tests at the end chain them: Base64 text is decoded, its first 8 bytes act
 * as both salt and IV, the derived key opens the rest, and the way back must give the same text.
 */
#include "platform/store/crypto.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace cc = cr::crypto;
using cc::Bytes;
using namespace std::string_literals;

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a function returning void. Bad
// hex therefore records a failure and yields empty bytes, and the calling test carries on with
// those.
Bytes Hex(std::string_view hex) {
    auto bytes = cc::HexDecode(hex);
    EXPECT_TRUE(bytes) << "bad hex in the test itself: " << hex << ": " << bytes.error;
    return bytes ? *bytes.value : Bytes{};
}

// ---- MD5 and hex ----

TEST(Md5Test, KnownDigests) {
    // data is a std::string so that a NUL inside it survives: the s literal keeps all three
    // characters of "a\0b", where a plain const char* would end after the first.
    struct Case {
        std::string data;
        const char* digest;
    };
    // MD5 appends one marker byte and an 8-byte length. 55 + 1 + 8 = 64 just fills a block, while
    // 56 bytes spill into a second one; 119 and 120 repeat that edge one block later.
    const Case cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"SD", "38F99ABBC1D339C277C0669E7BC373C0"},  // the hashed key of the saved level record
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"The quick brown fox jumps over the lazy dog", "9E107D9D372BB6826BD81D3542A419D6"},
        {"a\0b"s, "70350F6027BCE3713F6B76473084309B"},  // the whole view is hashed, not up to the first NUL
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
        // Around the 64-byte blocks: the length still fits the last block (55), needs a block of its own
        // (56, 63), or follows whole blocks (64, 65, 119, 120, 1000).
        {std::string(55, 'a'), "EF1772B6DFF9A122358552954AD0DF65"},
        {std::string(56, 'a'), "3B0C8AC703F828B04C6C197006D17218"},
        {std::string(63, 'a'), "B06521F39153D618550606BE297466D5"},
        {std::string(64, 'a'), "014842D480B571495A4A0363793F7367"},
        {std::string(65, 'a'), "C743A45E0D2E6A95CB859ADAE0248435"},
        {std::string(119, 'a'), "8A7BD0732ED6A28CE75F6DABC90E1613"},
        {std::string(120, 'a'), "5F61C0CCAD4CAC44C75FF505E1F1E537"},
        {std::string(1000, 'a'), "CABE45DCC9AE5B66BA86600CCA6B8BA8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(cc::HexUpper(cc::Md5(c.data)), c.digest);
    }
}

TEST(CryptoHex, UpperCaseTwoDigitsPerByte) {
    EXPECT_EQ(cc::HexUpper(Bytes{}), "");
    // 0x00 and 0x0f would lose their leading zero if a byte were printed without padding to two
    // digits.
    EXPECT_EQ(cc::HexUpper(Bytes{0x00, 0x0f, 0xa5, 0xf0, 0xff}), "000FA5F0FF");
}

TEST(CryptoHex, DecodeReadsBothCasesAndRefusesTheRest) {
    auto mixed = cc::HexDecode("00aBfF7e");
    ASSERT_TRUE(mixed) << mixed.error;
    EXPECT_EQ(*mixed.value, (Bytes{0x00, 0xab, 0xff, 0x7e}));
    // "0" and "abc" have an odd length. "0g" and "g0" put the bad digit in either half of a pair.
    // " 0" and "0x00" have an even length, so the length test lets them through and the digits
    // themselves must be refused, including the blank and the prefix that strtol would accept.
    for (const char* bad : {"0", "abc", "0g", "g0", " 0", "0x00"}) {
        SCOPED_TRACE(bad);
        auto r = cc::HexDecode(bad);
        EXPECT_FALSE(r);
        EXPECT_FALSE(r.error.empty());
    }
}

// ---- PBKDF2-HMAC-SHA1 ----

TEST(Pbkdf2Test, Rfc6070Vectors) {
    struct Case {
        std::string password;
        std::string salt;
        int iterations;
        std::size_t length;
        const char* key;
    };
    // HMAC-SHA1 gives 20 bytes a block, so the 25-byte key needs a second block cut to 5 bytes,
    // and the 16-byte key cuts the first one short. The last case has a NUL in both password and
    // salt, which must be used to their full length.
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {"pass\0word"s, "sa\0lt"s, 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password + " / " + std::to_string(c.iterations) + " iterations");
        auto key = cc::Pbkdf2HmacSha1(c.password, cc::ToBytes(c.salt), c.iterations, c.length);
        ASSERT_TRUE(key) << key.error;
        EXPECT_EQ(*key.value, Hex(c.key));
    }
}

TEST(Pbkdf2Test, RefusesArgumentsWithoutAKey) {
    const Bytes salt = cc::ToBytes("salt");
    // The count is signed, so -5 reaches the function as it is. Lengths are held as int to give
    // all three pairs one type, as the braced list needs, and are cast in the call.
    for (auto [iterations, length] : {std::pair{0, 8}, std::pair{-5, 8}, std::pair{1, 0}}) {
        SCOPED_TRACE(std::to_string(iterations) + " iterations, " + std::to_string(length) + " bytes");
        auto key = cc::Pbkdf2HmacSha1("password", salt, iterations, static_cast<std::size_t>(length));
        EXPECT_FALSE(key);
        EXPECT_FALSE(key.error.empty());
    }
}

// ---- DES-CBC ----

// Made on this machine with OpenSSL 3.0's command line:
//   printf '<plain>' | openssl enc -des-cbc -provider legacy -provider default
//       -K 133457799BBCDFF1 -iv 0011223344556677 | xxd -p -u
const Bytes DES_KEY = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
// Changing this or DES_KEY invalidates every cipher text in DES_VECTORS and the hex literal in the
// CryptoProviders test.
const Bytes DES_IV = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
// cipher has to be upper-case hex, since it is compared as text with what HexUpper returns.
struct DesVector {
    const char* plain;
    const char* cipher;
};
// 12 characters pad to 16 bytes, hence 32 hex digits in the first entry. The damaged-data test
// takes that entry by index, so reordering the table changes its input too.
const DesVector DES_VECTORS[] = {
    {"Chroma Ring!", "7D6306015F11BD1477C8F0157924B359"},
    {"ABCDEFGH", "8BDA2D61F9446D9648952BC3371123FE"},  // a full block gains a whole block of padding
    {"", "0E59800579DF9DDA"},                          // nothing at all still gives one block
};

TEST(DesTest, MatchesTheOpensslCommandLine) {
    for (const auto& v : DES_VECTORS) {
        SCOPED_TRACE(v.plain);
        auto cipher = cc::DesCbcEncrypt(DES_KEY, DES_IV, cc::ToBytes(v.plain));
        ASSERT_TRUE(cipher) << cipher.error;
        EXPECT_EQ(cc::HexUpper(*cipher.value), v.cipher);
        // Decrypts the table's cipher text rather than the one just made, so a mistake shared by
        // both directions can't cancel itself out.
        auto plain = cc::DesCbcDecrypt(DES_KEY, DES_IV, Hex(v.cipher));
        ASSERT_TRUE(plain) << plain.error;
        EXPECT_EQ(cc::ToString(*plain.value), v.plain);
    }
}

TEST(DesTest, RoundTripsEveryLengthAcrossBlockEdges) {
    // 0 to 33 covers the block edges at 8, 16, 24 and 32 with a length on either side of each.
    for (std::size_t n = 0; n <= 33; ++n) {
        SCOPED_TRACE(n);
        Bytes plain(n);
        // The cast keeps the low 8 bits: for n = 33 the last byte is 32 * 37 + 33 = 1217, stored
        // as 193. Since 37 is odd, no two bytes of one text are equal, so swapped or repeated
        // bytes would show.
        for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<std::uint8_t>(i * 37 + n);
        auto cipher = cc::DesCbcEncrypt(DES_KEY, DES_IV, plain);
        ASSERT_TRUE(cipher) << cipher.error;
        // Padding adds 1 to 8 bytes: 7 bytes become 8, but 8 become 16.
        EXPECT_EQ(cipher.value->size(), (n / 8 + 1) * 8);
        auto back = cc::DesCbcDecrypt(DES_KEY, DES_IV, *cipher.value);
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(*back.value, plain);
    }
}

TEST(DesTest, RefusesKeysVectorsAndCipherTextsOfTheWrongSize) {
    const Bytes block(8, 0x11);
    struct Case {
        const char* what;
        Bytes key, iv, cipher;
    };
    const Case cases[] = {
        {"7-byte key", Bytes(7, 1), block, block},  {"9-byte key", Bytes(9, 1), block, block},
        {"no key", Bytes{}, block, block},          {"7-byte IV", block, Bytes(7, 1), block},
        {"16-byte IV", block, Bytes(16, 1), block}, {"empty cipher text", block, block, Bytes{}},
        {"7-byte cipher text", block, block, Bytes(7, 1)}, {"9-byte cipher text", block, block, Bytes(9, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto plain = cc::DesCbcDecrypt(c.key, c.iv, c.cipher);
        EXPECT_FALSE(plain);
        EXPECT_FALSE(plain.error.empty());
        // Encryption takes plain text of arbitrary length, so the empty, 7-byte and 9-byte texts
        // would be legal input for it. The rows with an 8-byte text are those with a bad key or
        // IV, which encryption must refuse as well.
        if (c.cipher.size() == 8) {
            auto cipher = cc::DesCbcEncrypt(c.key, c.iv, c.cipher);
            EXPECT_FALSE(cipher);
            EXPECT_FALSE(cipher.error.empty());
        }
    }
}

// The padding is what gives a wrong key away, and a garbled last block can end in valid padding by
// chance, roughly once in 256. Another key or vector put in here may therefore decrypt without an
// error and fail the test.
TEST(DesTest, WrongKeyOrDamagedDataFailsWithAReason) {
    const Bytes cipher = Hex(DES_VECTORS[0].cipher);
    Bytes damaged = cipher;
    damaged.back() ^= 0x01;  // garbles the last block and with it the padding
    struct Case {
        const char* what;
        Bytes key, data;
    };
    const Case cases[] = {
        {"wrong key", Hex("0123456789ABCDEF"), cipher},
        {"damaged last block", DES_KEY, damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto plain = cc::DesCbcDecrypt(c.key, DES_IV, c.data);
        EXPECT_FALSE(plain);
        // Looks for the word in the message to tell this failure from a refused size, so rewording
        // the error text breaks the test.
        EXPECT_NE(plain.error.find("padding"), std::string::npos) << plain.error;
    }
}

// Several threads may save and load at once; no call may disturb another's state.
TEST(DesTest, ThreadsDoNotDisturbEachOther) {
    // One counter per thread: each thread writes its own element and the vector isn't resized, so
    // no lock is needed.
    std::vector<int> wrong(8, 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < wrong.size(); ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs. wrong
        // can be captured by reference, as the joins below come before it goes out of scope.
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 200; ++i) {
                const Bytes plain = cc::ToBytes("record " + std::to_string(t) + "/" + std::to_string(i));
                auto cipher = cc::DesCbcEncrypt(DES_KEY, DES_IV, plain);
                // When encryption fails, back takes over the failed result, so the next line
                // counts it without dereferencing a missing value.
                auto back = cipher ? cc::DesCbcDecrypt(DES_KEY, DES_IV, *cipher.value) : cipher;
                if (!back || *back.value != plain) ++wrong[t];
                if (cc::HexUpper(cc::Md5("SD")) != "38F99ABBC1D339C277C0669E7BC373C0") ++wrong[t];
            }
        });
    }
    // Joining comes before the counters are read; reading them earlier would race with the
    // threads.
    for (auto& thread : threads) thread.join();
    for (std::size_t t = 0; t < wrong.size(); ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

// The record's crypto is our own: a system without OpenSSL's modules (or without OpenSSL) still reads and
// writes it. In a fresh process with the module search path pointed at an empty place, as the old build
// needed OpenSSL's legacy module for DES.
TEST(CryptoProviders, TheRecordNeedsNoOpensslModules) {
    // This style runs the test program anew for the child, whereas the fast style forks the
    // current process with whatever earlier tests have loaded into it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in the child, so the changed environment doesn't reach later tests. Its
    // outcome travels back as the exit code, and the error texts go to stderr, which gtest prints
    // if the code isn't 0. The empty pattern matches whatever was written there.
    EXPECT_EXIT(
        {
            ::setenv("OPENSSL_MODULES", "/nonexistent/chromaring-no-modules", 1);
            auto cipher = cc::DesCbcEncrypt(DES_KEY, DES_IV, cc::ToBytes("x"));
            auto plain = cc::DesCbcDecrypt(DES_KEY, DES_IV, Hex("0E59800579DF9DDA"));
            auto key = cc::Pbkdf2HmacSha1("password", cc::ToBytes("salt"), 1, 20);
            auto random = cc::RandomBytes(8);
            const bool desWorks = cipher && plain && *plain.value == Bytes{};
            const bool pbkdf2Works = key && *key.value == Hex("0c0420aeb2698345cf5eac70bf2d83c965ad8ee6");
            std::cerr << cipher.error << plain.error << key.error << random.error << '\n';
            std::exit(desWorks && pbkdf2Works && random ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---- random bytes ----

TEST(CryptoRandom, GivesTheCountAskedForAndFreshBytesEachTime) {
    // Asking for 0 bytes is a success with an empty value, not an error.
    for (std::size_t n : {0u, 1u, 8u, 1000u}) {
        auto bytes = cc::RandomBytes(n);
        ASSERT_TRUE(bytes) << bytes.error;
        EXPECT_EQ(bytes.value->size(), n);
    }
    // Two equal 16-byte draws, or 64 zero bytes, would happen by chance once in 2^128 runs or fewer.
    auto a = cc::RandomBytes(16), b = cc::RandomBytes(16), c = cc::RandomBytes(64);
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(*a.value, *b.value);
    EXPECT_NE(*c.value, Bytes(64, 0));
}

// ---- Base64 ----

TEST(Base64Test, EncodesAndDecodesTheStandardTable) {
    struct Case {
        Bytes bytes;
        const char* text;
    };
    // One leftover byte ends in "==", two end in "=". The bytes fb ef be split into four 6-bit
    // groups of 62 and give "++++", and ff ff ff gives four of 63 and "////", which covers the two
    // signs where URL-safe Base64 differs.
    const Case cases[] = {
        {cc::ToBytes(""), ""},           {cc::ToBytes("f"), "Zg=="},         {cc::ToBytes("fo"), "Zm8="},
        {cc::ToBytes("foo"), "Zm9v"},    {cc::ToBytes("foob"), "Zm9vYg=="},  {cc::ToBytes("fooba"), "Zm9vYmE="},
        {cc::ToBytes("foobar"), "Zm9vYmFy"},
        {Bytes{0xfb, 0xff}, "+/8="},     {Bytes{0xfb, 0xef, 0xbe}, "++++"},  {Bytes{0xff, 0xff, 0xff}, "////"},
        {Bytes{0x00}, "AA=="},           {Bytes{0x00, 0x00, 0x00, 0x00}, "AAAAAA=="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(cc::Base64Encode(c.bytes), c.text);
        auto decoded = cc::Base64Decode(c.text);
        ASSERT_TRUE(decoded) << decoded.error;
        EXPECT_EQ(*decoded.value, c.bytes);  // exact length: padding never turns into extra zero bytes
    }
}

TEST(Base64Test, RoundTripsEveryByteValueAtEveryTailLength) {
    Bytes all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    // 253, 254 and 255 leave tails of 1, 2 and 0 bytes after the groups of three; 256 brings in
    // the last byte value, 255.
    for (std::size_t cut = 253; cut <= 256; ++cut) {
        const Bytes bytes(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(cut));
        auto decoded = cc::Base64Decode(cc::Base64Encode(bytes));
        ASSERT_TRUE(decoded) << decoded.error;
        EXPECT_EQ(*decoded.value, bytes);
    }
}

TEST(Base64Test, RefusesInvalidText) {
    // Texts such as " Zm9" and "Zm9\t" are four characters long, so a length check alone doesn't
    // catch them. In "Zg==Zg==" each group is valid by itself, but padding may stand just at the
    // very end.
    const std::string cases[] = {
        "Zg",         "Zg=",        "Zm9vY",     // length not a multiple of 4
        "Z===",       "====",       "=Zm9",       "Zm=v",     "Zg==Zg==",  // '=' where it cannot be
        "Zm9vYmFy====",                           // more padding than a group can have
        "Zm9v\n",     "Zm 9v",      "Zm9v YmFy",  " Zm9",     "Zm9\t",     "Zm9v\r\nYmFy",  // white space
        "Zm-v",       "Zm_v",       "Zm9.",       "Zm9\x80",  "Zm\0v"s,    // outside the standard alphabet
    };
    for (const auto& text : cases) {
        // PrintToString escapes the NUL, tab and line breaks, which would garble the trace if
        // printed raw.
        SCOPED_TRACE(testing::PrintToString(text));
        auto decoded = cc::Base64Decode(text);
        EXPECT_FALSE(decoded);
        EXPECT_FALSE(decoded.error.empty());
    }
}

// ---- the saved level record ----

nlohmann::json ReadSharedVectors() {
    // The macro has to expand to a string literal, because it is joined to the path at compile
    // time.
    const char* path = CHROMARING_SHARED_DIR "/vectors/secure-record.json";
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot open " << path;
    // With exceptions turned off, an unreadable or malformed file gives a discarded value.
    // is_object() is false for it, so the callers stop at their first ASSERT.
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(CryptoSecureRecord, MatchesTheSharedKnownAnswers) {
    const nlohmann::json vectors = ReadSharedVectors();
    ASSERT_TRUE(vectors.is_object());
    const std::string password = vectors.at("password").get<std::string>();
    const auto& records = vectors.at("records");
    // Without this an empty list would pass, as the loop would check nothing.
    ASSERT_FALSE(records.empty());
    for (const auto& record : records) {
        const std::string plaintext = record.at("plaintext").get<std::string>();
        const std::string storedBase64 = record.at("stored_base64").get<std::string>();
        SCOPED_TRACE(storedBase64);
        const Bytes iv = Hex(record.at("iv_hex").get<std::string>());

        // The IV doubles as the salt, and 8 bytes is the length of a DES key.
        auto key = cc::Pbkdf2HmacSha1(password, iv, 1000, 8);
        ASSERT_TRUE(key) << key.error;
        EXPECT_EQ(*key.value, Hex(record.at("key_hex").get<std::string>()));

        auto stored = cc::Base64Decode(storedBase64);
        ASSERT_TRUE(stored) << stored.error;
        // Guards the first(8) and subspan(8) below, which are undefined on a shorter span, and
        // requires some cipher text after the IV.
        ASSERT_GT(stored.value->size(), 8u);
        const std::span<const std::uint8_t> all(*stored.value);
        EXPECT_EQ(Bytes(all.begin(), all.begin() + 8), iv);
        auto plain = cc::DesCbcDecrypt(*key.value, all.first(8), all.subspan(8));
        ASSERT_TRUE(plain) << plain.error;
        EXPECT_EQ(cc::ToString(*plain.value), plaintext);

        // Reusing the record's IV makes the output repeatable. A 12-character text, for example,
        // gives 8 + 16 = 24 bytes, which is 32 Base64 characters.
        auto cipher = cc::DesCbcEncrypt(*key.value, iv, cc::ToBytes(plaintext));
        ASSERT_TRUE(cipher) << cipher.error;
        Bytes written = iv;
        written.insert(written.end(), cipher.value->begin(), cipher.value->end());
        EXPECT_EQ(cc::Base64Encode(written), storedBase64);
    }
}

TEST(CryptoSecureRecord, DigestKeyOfTheRecordName) {
    const nlohmann::json vectors = ReadSharedVectors();
    ASSERT_TRUE(vectors.is_object());
    EXPECT_EQ(cc::HexUpper(cc::Md5("SD")), vectors.at("digest_key_for_SD").get<std::string>());
}

}  // namespace
