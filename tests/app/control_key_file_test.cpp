// --control KEYFILE: a new key file is made private with a fresh key; an existing one is read, and
// one that holds no usable key, or that others can read, stops the start with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "control_key_file.h"
#include "scratch_folder.h"

namespace velmarch {
namespace {

namespace fs = std::filesystem;
using test::Contents;
using test::ScratchFolder;
using test::WriteText;

// Makes file readable and writable by its owner only, as a key file must be.
void MakePrivate(const fs::path& file) { fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write); }

TEST(ControlKeyFile, AMissingFileIsMadeWithAFreshPrivateKey) {
  ScratchFolder folder;
  const fs::path file = folder.Path() / "control.key";

  const ControlKeyLoad first = LoadOrCreateControlKey(file);

  ASSERT_EQ(first.error, "");
  EXPECT_EQ(first.key.size(), 40U);
  EXPECT_EQ(first.key.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(Contents(file), first.key + "\n");
#ifndef _WIN32
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
#endif
  EXPECT_EQ(LoadOrCreateControlKey(file).key, first.key);

  ScratchFolder other;
  EXPECT_NE(LoadOrCreateControlKey(other.Path() / "control.key").key, first.key);
}

TEST(ControlKeyFile, AnExistingKeyIsReadWithoutItsSurroundingWhiteSpace) {
  ScratchFolder folder;
  const fs::path file = folder.Path() / "control.key";
  WriteText(file, "\n  s3cret-Key_for/companion \r\n\t");
  MakePrivate(file);

  const ControlKeyLoad load = LoadOrCreateControlKey(file);

  EXPECT_EQ(load.error, "");
  EXPECT_EQ(load.key, "s3cret-Key_for/companion");
}

struct RefusedCase {
  const char* what;
  std::string contents;
  std::string error;
};

TEST(ControlKeyFile, FilesWithoutAUsableKeyAreRefused) {
  const RefusedCase cases[] = {
      {"empty", "", "is empty"},
      {"white space only", " \n\t\r\n", "is empty"},
      {"two words", "one two\n", "must hold one key of visible ASCII characters, without spaces"},
      {"control character", "key\x01key", "must hold one key of visible ASCII characters, without spaces"},
      {"not ASCII", "cl\xc3\xa9", "must hold one key of visible ASCII characters, without spaces"},
      {"huge", std::string(5000, 'k'), "is too large to be a key file"},
  };
  for (const RefusedCase& c : cases) {
    ScratchFolder folder;
    const fs::path file = folder.Path() / "control.key";
    WriteText(file, c.contents);
    MakePrivate(file);

    const ControlKeyLoad load = LoadOrCreateControlKey(file);

    EXPECT_EQ(load.key, "") << c.what;
    EXPECT_NE(load.error.find(c.error), std::string::npos) << c.what << ": " << load.error;
    EXPECT_EQ(Contents(file), c.contents) << c.what << ": a refused key file is left as it was";
  }
}

TEST(ControlKeyFile, AFileThatCannotBeReadOrMadeIsRefused) {
  ScratchFolder folder;

  const ControlKeyLoad folderAsFile = LoadOrCreateControlKey(folder.Path());
  EXPECT_EQ(folderAsFile.key, "");
  EXPECT_NE(folderAsFile.error.find("cannot read control key file"), std::string::npos) << folderAsFile.error;

  const ControlKeyLoad noFolder = LoadOrCreateControlKey(folder.Path() / "missing" / "control.key");
  EXPECT_EQ(noFolder.key, "");
  EXPECT_NE(noFolder.error.find("cannot create control key file"), std::string::npos) << noFolder.error;
}

#ifndef _WIN32
TEST(ControlKeyFile, AKeyOtherUsersCanReadIsNoSecret) {
  for (const fs::perms extra : {fs::perms::others_read, fs::perms::group_read}) {
    ScratchFolder folder;
    const fs::path file = folder.Path() / "control.key";
    WriteText(file, "s3cret\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | extra);

    const ControlKeyLoad load = LoadOrCreateControlKey(file);

    EXPECT_EQ(load.key, "");
    EXPECT_NE(load.error.find("other users can read it"), std::string::npos) << load.error;
  }
}
#endif

}  // namespace
}  // namespace velmarch
