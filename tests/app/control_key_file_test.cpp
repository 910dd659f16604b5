// --control KEYFILE: a new key file (and its folders) is made private with a fresh key; an existing
// one is read, and one that holds no usable key, or that another user could read, change or swap
// (a FIFO in its place used to hang the start for good), stops the start with a message.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "control_key_file.h"
#include "refusal_text.h"
#include "scratch_folder.h"

namespace velmarch {
namespace {

namespace fs = std::filesystem;
using test::Contents;
using test::ScratchFolder;
using test::WriteText;

// Makes file readable and writable by its owner only, as a key file must be.
void MakePrivate(const fs::path& file) { fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write); }

// Follows one file through two calls: the first finds nothing and makes the key, the second must
// read that same key back. A second folder then shows that the key is not a constant.
TEST(ControlKeyFile, AMissingFileIsMadeWithAFreshPrivateKey) {
  ScratchFolder folder;
  const fs::path file = folder.Path() / "control.key";

  const ControlKeyLoad first = LoadOrCreateControlKey(file);

  ASSERT_TRUE(first) << SentenceOf(first);
  // 40 hexadecimal digits of 4 bits each make a key of 160 bits.
  EXPECT_EQ(first->size(), 40U);
  EXPECT_EQ(first->find_first_not_of("0123456789abcdef"), std::string::npos);
  // The line end belongs to the file, not to the key; the second call below has to strip it again
  // to return an equal key.
  EXPECT_EQ(Contents(file), *first + "\n");
#ifndef _WIN32
  // Compared for equality over all the permission bits, so a single extra bit for the group or for
  // others fails the test.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
#endif
  EXPECT_EQ(*LoadOrCreateControlKey(file), *first);

  ScratchFolder other;
  EXPECT_NE(*LoadOrCreateControlKey(other.Path() / "control.key"), *first);
}

TEST(ControlKeyFile, AnExistingKeyIsReadWithoutItsSurroundingWhiteSpace) {
  ScratchFolder folder;
  const fs::path file = folder.Path() / "control.key";
  // Blanks, tabs and both kinds of line end surround the key, while the signs within it must
  // survive.
  WriteText(file, "\n  s3cret-Key_for/companion \r\n\t");
  // A file written with ordinary permissions may be readable by others, and would then be refused
  // for that before its key counts.
  MakePrivate(file);

  const ControlKeyLoad load = LoadOrCreateControlKey(file);

  ASSERT_TRUE(load);
  EXPECT_EQ(*load, "s3cret-Key_for/companion");
}

// "\xEF\xBB\xBF" is the UTF-8 byte order mark; its last escape ends there because "k" is no
// hexadecimal digit. Sixteen characters is the shortest key taken, one more than the longest
// refused as too short in the test below.
TEST(ControlKeyFile, KeysAreTakenWithoutAByteOrderMarkOrWhiteSpace) {
  const struct {
    const char* what;
    std::string contents;
    std::string key;
  } cases[] = {
      {"saved by Notepad", "\xEF\xBB\xBFkey-from-notepad-42\r\n", "key-from-notepad-42"},
      {"sixteen characters", "0123456789abcdef", "0123456789abcdef"},
      {"every sign a link must carry", "+&%#=?/abcdefghijk", "+&%#=?/abcdefghijk"},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so that no key file of an earlier one is in the way.
    ScratchFolder folder;
    const fs::path file = folder.Path() / "control.key";
    WriteText(file, c.contents);
    MakePrivate(file);

    const ControlKeyLoad load = LoadOrCreateControlKey(file);

    // Must be fatal, since the next line reads the key out of the result.
    ASSERT_TRUE(load) << c.what;
    EXPECT_EQ(*load, c.key) << c.what;
  }
}

// The error is a fragment looked for within the sentence, so the text around it stays free.
struct RefusedCase {
  const char* what;
  std::string contents;
  std::string error;
};

TEST(ControlKeyFile, FilesWithoutAUsableKeyAreRefused) {
  // The rows also fix the order of the checks. "one two" has 7 characters, yet the complaint is
  // about its blank and not its length, so the characters are judged first. The 5000 letters would
  // all be valid in a key, which leaves size as the one reason to refuse them. A byte order mark
  // with a line end counts as empty once both are stripped.
  const RefusedCase cases[] = {
      {"empty", "", "is empty"},
      {"white space only", " \n\t\r\n", "is empty"},
      {"two words", "one two\n", "must hold one key of visible ASCII characters, without spaces"},
      {"control character", "key\x01key", "must hold one key of visible ASCII characters, without spaces"},
      {"not ASCII", "cl\xc3\xa9", "must hold one key of visible ASCII characters, without spaces"},
      {"huge", std::string(5000, 'k'), "is too large to be a key file"},
      {"a byte order mark only", "\xEF\xBB\xBF\r\n", "is empty"},
      {"a four-digit PIN", "1234\n", "is too short: it needs at least 16 characters"},
      {"fifteen characters", "0123456789abcde", "is too short: it needs at least 16 characters"},
  };
  for (const RefusedCase& c : cases) {
    ScratchFolder folder;
    const fs::path file = folder.Path() / "control.key";
    WriteText(file, c.contents);
    // With the permissions in order, the contents are what the refusal is about.
    MakePrivate(file);

    const ControlKeyLoad load = LoadOrCreateControlKey(file);

    EXPECT_FALSE(load) << c.what;
    EXPECT_NE(SentenceOf(load).find(c.error), std::string::npos) << c.what << ": " << SentenceOf(load);
    // An empty or unusable file is not treated like a missing one: no fresh key may be written
    // over it.
    EXPECT_EQ(Contents(file), c.contents) << c.what << ": a refused key file is left as it was";
  }
}

TEST(ControlKeyFile, AFileThatCannotBeReadOrMadeIsRefused) {
  ScratchFolder folder;

  // A folder exists at this path, so the loader tries to read it instead of making a file there.
  const ControlKeyLoad folderAsFile = LoadOrCreateControlKey(folder.Path());
  EXPECT_FALSE(folderAsFile);
  EXPECT_NE(SentenceOf(folderAsFile).find("cannot read control key file"), std::string::npos)
      << SentenceOf(folderAsFile);

  // A plain file cannot hold a folder, so making "keys" below it fails for every user, root
  // included.
  WriteText(folder.Path() / "plain", "a file where a folder should be");
  const ControlKeyLoad noFolder = LoadOrCreateControlKey(folder.Path() / "plain" / "keys" / "control.key");
  EXPECT_FALSE(noFolder);
  EXPECT_NE(SentenceOf(noFolder).find("cannot create control key file"), std::string::npos) << SentenceOf(noFolder);
  // u8string gives UTF-8 on every platform, but in C++20 its characters are char8_t, hence the
  // copy into a std::string before the comparison.
  const std::u8string unmade = (folder.Path() / "plain" / "keys").u8string();
  EXPECT_NE(SentenceOf(noFolder).find("cannot make the folder '" + std::string(unmade.begin(), unmade.end()) + "'"),
            std::string::npos)
      << SentenceOf(noFolder);
}

// Two levels are missing, "config" and "velmarch" in it, and both are checked: a private last
// folder under an open one would not do.
TEST(ControlKeyFile, MissingFoldersAreMadeForTheUserAlone) {
  ScratchFolder folder;
  const fs::path file = folder.Path() / "config" / "velmarch" / "control.key";

  const ControlKeyLoad load = LoadOrCreateControlKey(file);

  ASSERT_TRUE(load) << SentenceOf(load);
  EXPECT_EQ(Contents(file), *load + "\n");
#ifndef _WIN32
  for (const fs::path& made : {file.parent_path(), file.parent_path().parent_path()}) {
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  }
#endif
}

#ifndef _WIN32
TEST(ControlKeyFile, AKeyOtherUsersCanReadIsNoSecret) {
  for (const fs::perms extra : {fs::perms::others_read, fs::perms::group_read}) {
    ScratchFolder folder;
    const fs::path file = folder.Path() / "control.key";
    // The key has 6 characters, too few to be taken, yet the refusal must speak of other users:
    // the permissions are judged before the contents.
    WriteText(file, "s3cret\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | extra);

    const ControlKeyLoad load = LoadOrCreateControlKey(file);

    EXPECT_FALSE(load);
    EXPECT_NE(SentenceOf(load).find("other users can read it"), std::string::npos) << SentenceOf(load);
  }
}

// The user nobody, to own what another user would; making it so needs root.
constexpr uid_t kOtherUser = 65534;

// make is a plain function pointer, which takes named functions, instances of a function template
// and lambdas without captures alike.
struct UnsafeCase {
  const char* what;
  // Puts something at file; false when this user cannot (a change of owner needs root).
  bool (*make)(const fs::path& file);
  // What the refusal says; empty for a file that is taken.
  const char* error;
};

void PrintTo(const UnsafeCase& c, std::ostream* out) { *out << c.what; }

// A private key file of this user's at file.
bool PrivateKey(const fs::path& file) {
  // At 20 characters the key itself is acceptable, so a refusal can come only from what the case
  // does to the file.
  WriteText(file, "a-key-of-my-own-0123\n");
  MakePrivate(file);
  return true;
}

// A key file with extra permissions on top of the private ones.
template <fs::perms extra>
bool WithPermission(const fs::path& file) {
  PrivateKey(file);
  // The add option keeps the owner's permissions; without it the extra bit would replace them.
  fs::permissions(file, extra, fs::perm_options::add);
  return true;
}

// A link of this user's at file to a private key beside it.
bool MyLink(const fs::path& file) {
  const fs::path target = file.parent_path() / "real.key";
  PrivateKey(target);
  fs::create_symlink(target, file);
  return true;
}

// The same link, given to another user.
bool OtherUsersLink(const fs::path& file) {
  // lchown changes the owner of the link itself, where chown would follow it to the key. The group
  // of -1 leaves the group as it is. The key behind the link stays private and this user's own, so
  // the link's owner is the one thing wrong.
  return MyLink(file) && ::lchown(file.c_str(), kOtherUser, static_cast<gid_t>(-1)) == 0;
}

class UnsafeFiles : public ::testing::TestWithParam<UnsafeCase> {};

TEST_P(UnsafeFiles, AreRefusedAndLeftAsTheyWere) {
  ScratchFolder folder;
  const fs::path file = folder.Path() / "control.key";
  if (!GetParam().make(file)) GTEST_SKIP() << "only root can give a file to another user";
  // symlink_status describes a link and not its target. It is taken after make and before the
  // load, so the checks at the end can show a file that was replaced or had its permissions
  // changed.
  const fs::file_status before = fs::symlink_status(file);

  // Opening a FIFO to read normally waits for a writer, and none comes here, so this call also has
  // to return without one.
  const ControlKeyLoad load = LoadOrCreateControlKey(file);

  if (std::string(GetParam().error).empty()) {
    ASSERT_TRUE(load);
    EXPECT_EQ(*load, "a-key-of-my-own-0123");
    return;
  }
  EXPECT_FALSE(load);
  EXPECT_NE(SentenceOf(load).find("refusing control key file"), std::string::npos) << SentenceOf(load);
  EXPECT_NE(SentenceOf(load).find(GetParam().error), std::string::npos) << SentenceOf(load);
  EXPECT_EQ(fs::symlink_status(file).type(), before.type());
  EXPECT_EQ(fs::symlink_status(file).permissions(), before.permissions());
}

// The last two rows differ in who owns the link: another user's is refused, this user's own is
// followed to the key. The rows that give something away need root and are skipped for anyone
// else.
INSTANTIATE_TEST_SUITE_P(
    ControlKeyFile, UnsafeFiles,
    ::testing::Values(
        UnsafeCase{"writable by the group", WithPermission<fs::perms::group_write>, "other users can change it"},
        UnsafeCase{"writable by everyone", WithPermission<fs::perms::others_write>, "other users can change it"},
        UnsafeCase{"a FIFO", [](const fs::path& f) { return ::mkfifo(f.c_str(), 0600) == 0; },
                   "it is not a regular file"},
        UnsafeCase{"another user's file",
                   [](const fs::path& f) {
                     // Written and made private first, so that the owner is the only thing that
                     // differs from a good key file.
                     PrivateKey(f);
                     return ::chown(f.c_str(), kOtherUser, static_cast<gid_t>(-1)) == 0;
                   },
                   "it belongs to another user"},
        UnsafeCase{"another user's link to my key", OtherUsersLink, "which another user owns"},
        UnsafeCase{"my own link to my key", MyLink, ""}),
    [](const ::testing::TestParamInfo<UnsafeCase>& info) {
      std::string name;
      // GoogleTest allows letters, digits and underscores in these names, so "another user's file"
      // becomes "another_user_s_file"; descriptions that differ in signs alone would clash. The
      // cast is needed because isalnum is undefined for negative values, which a plain char can
      // hold.
      for (const char c : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });
#endif

}  // namespace
}  // namespace velmarch
