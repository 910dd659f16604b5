// The journal's room on a small file system of its own (a tmpfs, which only root may mount): a
// disk without the room stops the start naming the folder, and once the room is taken a disk that
// fills up afterwards still takes every save. Used to be: saving failed mid-match on a full disk,
// recording went on, and what had been acknowledged was gone after a restart.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

#include "journal_store.h"
#include "refusal_text.h"
#include "scratch_folder.h"

namespace velmarch::test {
namespace {

namespace fs = std::filesystem;

// A tmpfs of the given size mounted on a fresh folder for the test's life.
class SmallDisk : public ::testing::Test {
 protected:
  // Mounts megabytes of disk; false, with the test skipped, where this user may not mount.
  bool Mount(int megabytes) {
    if (::geteuid() != 0) return false;
    fs::create_directory(m_disk);
    const std::string options = "size=" + std::to_string(megabytes) + "m";
    if (::mount("tmpfs", m_disk.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      m_why = std::strerror(errno);
      return false;
    }
    m_mounted = true;
    return true;
  }
  void TearDown() override {
    if (m_mounted) ::umount2(m_disk.c_str(), MNT_DETACH);
  }
  // Writes a file until the disk is full.
  void Fill() {
    std::ofstream filler(m_disk / "filler", std::ios::binary);
    const std::string block(64 * 1024, 'x');
    for (int n = 0; n < 4096 && filler.write(block.data(), block.size()); ++n) {
      filler.flush();
    }
  }
  std::string m_why = "mounting a small file system needs root";
  ScratchFolder m_folder;
  fs::path m_disk = m_folder.Path() / "disk";
  fs::path m_file = m_disk / "match.json";
  bool m_mounted = false;
};

TEST_F(SmallDisk, ADiskWithoutTheJournalsRoomStopsTheStartNamingTheFolder) {
  if (!Mount(4)) GTEST_SKIP() << m_why;
  const JournalStore::Opening opening = JournalStore::Open(m_file);
  EXPECT_FALSE(opening.store);
  EXPECT_EQ(opening.load.outcome, JournalLoad::Outcome::kFailed);
  EXPECT_EQ(opening.load.message, "there is no room for the journal " + m_file.string() + " in the folder " +
                                      m_disk.string() + " (it takes 6 MB): cannot make " + m_file.string() +
                                      ".room: No space left on device");
  // It leaves what it made for the room behind it, only the lock.
  EXPECT_FALSE(fs::exists(m_disk / "match.json.tmp"));
  EXPECT_FALSE(fs::exists(m_disk / "match.json.room"));
}

TEST_F(SmallDisk, OnceTheRoomIsTakenADiskThatFillsUpStillTakesEverySave) {
  if (!Mount(8)) GTEST_SKIP() << m_why;
  JournalStore::Opening opening = JournalStore::Open(m_file);
  ASSERT_TRUE(opening.store) << opening.load.message;
  Fill();
  // Each save about as large as a journal gets: without the room the first one already fails.
  for (const char fill : {'a', 'b', 'c', 'd'}) {
    const std::string text = "{}" + std::string(kMaxJournalBytes - 2, ' ').replace(1, 1, 1, fill);
    ASSERT_EQ(SentenceOf(opening.store->Save(text)), "") << "the save of " << fill;
    EXPECT_EQ(fs::file_size(m_file), text.size());
  }
  EXPECT_EQ(Contents(m_file).substr(0, 4), "{} d");
  EXPECT_EQ(Contents(m_disk / "match.json.prev").substr(0, 4), "{} c");
}

}  // namespace
}  // namespace velmarch::test
