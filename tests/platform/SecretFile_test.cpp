/*
 * Checks which files ReadSecretFile accepts and what it reports when it refuses one. Each test
 * gets its own temporary directory, where Write makes the file with the bytes and mode under test.
 * Results are judged by the ok flag and the secret, and some refusals also by their error text.
 */
#include "platform/SecretFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class SecretFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zirc-secret-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string Write(const std::string& bytes, mode_t mode) {
        const std::string path = (dir_ / "pw").string();
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the chmod, which sets the mode whatever the umask is.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        ::chmod(path.c_str(), mode);
        return path;
    }

    std::filesystem::path dir_;
};

TEST_F(SecretFileTest, OwnerOnlyFileIsReadWithoutItsLineEnd) {
    const std::pair<const char*, const char*> cases[] = {
        {"s3cret\n", "s3cret"},
        {"s3cret\r\n", "s3cret"},
        {"s3cret", "s3cret"},
        {"with blanks \n\n", "with blanks "},
    };
    for (const mode_t mode : {0600, 0400}) {
        for (const auto& [bytes, secret] : cases) {
            const platform::SecretRead r = platform::ReadSecretFile(Write(bytes, mode));
            EXPECT_TRUE(r.ok) << r.error;
            EXPECT_EQ(r.secret, secret);
        }
    }
}

TEST_F(SecretFileTest, GroupOrOthersAccessIsRefusedWithoutShowingTheSecret) {
    // Each mode keeps the owner's read and write and adds at least one right for group or others;
    // 0610 adds only the group's execute bit.
    for (const mode_t mode : {0640, 0604, 0620, 0602, 0644, 0610}) {
        const std::string path = Write("s3cret\n", mode);
        const platform::SecretRead r = platform::ReadSecretFile(path);
        EXPECT_FALSE(r.ok) << std::oct << mode;
        EXPECT_TRUE(r.secret.empty());
        EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("chmod 600"), std::string::npos) << r.error;
        // The directory pattern spells "secret" with an e, so the path in the message does not
        // trip this check.
        EXPECT_EQ(r.error.find("s3cret"), std::string::npos) << r.error;
    }
}

TEST_F(SecretFileTest, FilesThatAreNoPasswordAreRefused) {
    // The explicit length 5 keeps the NUL and the b after it, which a plain literal would lose.
    for (const std::string& bytes :
         {std::string(), std::string("\n\r\n"), std::string("one\ntwo\n"), std::string("nul\0b", 5),
          std::string(4097, 'x')}) {
        const platform::SecretRead r = platform::ReadSecretFile(Write(bytes, 0600));
        EXPECT_FALSE(r.ok) << bytes.size();
        EXPECT_TRUE(r.secret.empty());
    }
    EXPECT_FALSE(platform::ReadSecretFile((dir_ / "missing").string()).ok);
    EXPECT_FALSE(platform::ReadSecretFile(dir_.string()).ok);
}

// As for ssh keys: a file another user owns could have been put there by that user.
TEST_F(SecretFileTest, AFileOfAnotherUserIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    const std::string path = Write("s3cret\n", 0600);
    // The mode alone would be accepted, so the owner is the one reason left to refuse.
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    const platform::SecretRead r = platform::ReadSecretFile(path);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("owned by another user"), std::string::npos) << r.error;
}

} // namespace
