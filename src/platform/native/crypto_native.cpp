// The desktop implementation of crypto.h, all our own code: MD5, SHA-1 with PBKDF2 and DES are small, and a
// start that reads a level record then loads no crypto library at all (libcrypto's loading, its providers
// and algorithm fetches were most of that start's cost).

#include "platform/store/crypto.h"
#include "platform/native/des.h"
#include "platform/native/md5.h"
#include "platform/native/sha1.h"

#include <sys/random.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

namespace cr::crypto {
namespace {

// One constant serves as key length, initialisation vector length and block size, as DES has 8
// bytes for each.
constexpr std::size_t DES_BLOCK = 8;

// Checks what both directions share; empty when the arguments are fine.
std::string DesArgumentsWrong(bool encrypt, std::span<const std::uint8_t> key8, std::span<const std::uint8_t> iv8,
                              std::span<const std::uint8_t> input) {
    if (key8.size() != DES_BLOCK) return "a DES key has 8 bytes, not " + std::to_string(key8.size());
    if (iv8.size() != DES_BLOCK)
        return "a DES initialisation vector has 8 bytes, not " + std::to_string(iv8.size());
    // Only decryption needs whole blocks: 12 bytes leave a remainder of 4 and are refused, while
    // plain text may have any length, even none.
    if (!encrypt && (input.empty() || input.size() % DES_BLOCK != 0))
        return "DES cipher text must be a whole number of 8-byte blocks, not " + std::to_string(input.size()) +
               " bytes";
    // Leaves room for one more block within the range of int, so the longest input accepted is
    // 2147483639 bytes. Subtracting from the limit, not adding to the size, keeps the comparison
    // from wrapping.
    if (input.size() > static_cast<std::size_t>(INT_MAX) - DES_BLOCK)
        return "DES input of " + std::to_string(input.size()) + " bytes is too long";
    return {};
}

// Fills out from the kernel's random source; /dev/urandom where getrandom(2) is missing (old kernels,
// some sandboxes). Empty when every byte was filled, else why not.
std::string FillRandom(std::span<std::uint8_t> out) {
    std::size_t filled = 0;
    int lastErrno = 0;
    while (filled < out.size()) {
        // The kernel may hand over fewer bytes than asked for, so each round asks for the rest,
        // starting after what is already filled.
        const ssize_t got = ::getrandom(out.data() + filled, out.size() - filled, 0);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            // A signal interrupted the call before it gave anything; that is no failure, so it is
            // tried again.
            continue;
        } else {
            // A return of 0 sets no errno, so EIO stands in to give the message a reason.
            lastErrno = got < 0 ? errno : EIO;
            break;
        }
    }
    if (filled == out.size()) return {};
    // Copied into a string now, because the calls below can change errno and strerror may reuse
    // its buffer.
    const std::string getrandomWhy = std::strerror(lastErrno);

    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "getrandom failed (" + getrandomWhy + ") and /dev/urandom cannot be opened (" +
                       std::strerror(errno) + ")";
    // Carries on from filled, so bytes getrandom already delivered are kept and only the gap is
    // read.
    while (filled < out.size()) {
        const ssize_t got = ::read(fd, out.data() + filled, out.size() - filled);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            // A read of 0 means end of file, where errno says nothing. The reason is taken before
            // close, which could overwrite errno.
            const std::string why = got < 0 ? std::strerror(errno) : "it ended";
            ::close(fd);
            return "getrandom failed (" + getrandomWhy + ") and /dev/urandom cannot be read (" + why + ")";
        }
    }
    ::close(fd);
    return {};
}

}  // namespace

std::array<std::uint8_t, 16> Md5(std::string_view data) { return PlainMd5(data); }

// Refuses fewer than one iteration and a zero-length key here, before the derivation runs. An
// empty password or salt is passed on as an empty span.
Result<Bytes> Pbkdf2HmacSha1(std::string_view password, std::span<const std::uint8_t> salt, int iterations,
                             std::size_t length) {
    if (iterations < 1)
        return Result<Bytes>::Fail("PBKDF2 needs at least one iteration, not " + std::to_string(iterations));
    if (length == 0) return Result<Bytes>::Fail("PBKDF2 cannot derive a key of 0 bytes");
    const auto passwordBytes = std::span(reinterpret_cast<const std::uint8_t*>(password.data()), password.size());
    return Result<Bytes>::Ok(PlainPbkdf2HmacSha1(passwordBytes, salt, iterations, length));
}

Result<Bytes> DesCbcEncrypt(std::span<const std::uint8_t> key8, std::span<const std::uint8_t> iv8,
                            std::span<const std::uint8_t> plain) {
    if (std::string why = DesArgumentsWrong(true, key8, iv8, plain); !why.empty())
        return Result<Bytes>::Fail(std::move(why));
    // first<DES_BLOCK>() turns a span of run-time length into one of fixed length and is undefined
    // on a shorter span, so the length check above must come before it.
    return Result<Bytes>::Ok(PlainDesCbcEncrypt(key8.first<DES_BLOCK>(), iv8.first<DES_BLOCK>(), plain));
}

Result<Bytes> DesCbcDecrypt(std::span<const std::uint8_t> key8, std::span<const std::uint8_t> iv8,
                            std::span<const std::uint8_t> cipher) {
    if (std::string why = DesArgumentsWrong(false, key8, iv8, cipher); !why.empty())
        return Result<Bytes>::Fail(std::move(why));
    auto plain = PlainDesCbcDecrypt(key8.first<DES_BLOCK>(), iv8.first<DES_BLOCK>(), cipher);
    // No result means the padding did not fit after decryption. That alone cannot tell a wrong key
    // from damaged data, so the message names both.
    if (!plain) return Result<Bytes>::Fail("DES-CBC decryption failed: wrong key or damaged data (bad padding)");
    return Result<Bytes>::Ok(std::move(*plain));
}

Result<Bytes> RandomBytes(std::size_t n) {
    Bytes bytes(n);
    if (n == 0) return Result<Bytes>::Ok(std::move(bytes));
    // On failure the buffer, perhaps partly filled and otherwise still zero, is dropped; the
    // caller gets the reason and never a half-random result.
    if (std::string why = FillRandom(bytes); !why.empty()) return Result<Bytes>::Fail("no random bytes: " + why);
    return Result<Bytes>::Ok(std::move(bytes));
}

}  // namespace cr::crypto
