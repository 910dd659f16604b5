#include "journal_store.h"

#include <system_error>
#include <utility>

#include "durable_file.h"

namespace velmarch {
namespace {

namespace fs = std::filesystem;

// file's name with suffix added, beside it.
fs::path Beside(const fs::path& file, const char* suffix) {
  fs::path path = file;
  path += suffix;
  return path;
}

bool Exists(const fs::path& path) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(path, ignored));
}

// Opens or makes path as creation says and takes bytes of room for it; or why not.
Result<void> MakeRoom(const fs::path& path, SystemFile::Creation creation, std::uint64_t bytes, SystemFile::Room room) {
  SystemFile opened = SystemFile::Create(path, creation, 0644);
  if (opened.Result() != SystemFile::Outcome::kOpened) return Refusal{opened.Error()};
  const Result<void> reserved = opened.Reserve(bytes, room);
  const Result<void> closed = opened.Close();
  return reserved ? closed : reserved;
}

// The folder of file for a message, "." for a bare name.
std::string FolderText(const fs::path& file) {
  return file.has_parent_path() ? PathText(file.parent_path()) : std::string(".");
}

}  // namespace

JournalStore::JournalStore(fs::path file, SystemFile lock) : m_file(std::move(file)), m_lock(std::move(lock)) {}

JournalStore::Opening JournalStore::Open(const fs::path& file) {
  const auto failed = [](std::string message) {
    return Opening{{JournalLoad::Outcome::kFailed, {}, std::move(message)}, nullptr};
  };
  if (const Result<void> writable = CheckJournalFolder(file); !writable) return failed(writable.Why().sentence);
  // Before anything is read: a second program must not set aside or restore what the first keeps.
  SystemFile lock = SystemFile::Create(Beside(file, ".lock"), SystemFile::Creation::kKeep, 0644);
  const Result<SystemFile::Lock> locked =
      lock.Result() == SystemFile::Outcome::kOpened ? lock.TryLock() : Refusal{lock.Error()};
  if (!locked) return failed("cannot lock the journal " + PathText(file) + ": " + locked.Why().sentence);
  if (*locked == SystemFile::Lock::kInUse) {
    return failed("the journal " + PathText(file) + " is in use by another Velmarch");
  }
  Opening opening{LoadJournal(file), nullptr};
  if (opening.load.outcome == JournalLoad::Outcome::kFailed) return opening;
  std::unique_ptr<JournalStore> store(new JournalStore(file, std::move(lock)));
  Result<void> room = Passed();
  for (const fs::path& kept : {file, PreviousPathFor(file)}) {
    if (!Exists(kept)) continue;
    if (room = MakeRoom(kept, SystemFile::Creation::kKeep, kMaxJournalBytes, SystemFile::Room::kBeyondEnd); !room) {
      break;
    }
  }
  if (room) room = store->TakeRoom();
  if (!room) {
    std::error_code ignored;
    fs::remove(TemporaryPathFor(file), ignored);
    fs::remove(Beside(file, ".room"), ignored);
    return failed("there is no room for the journal " + PathText(file) + " in the folder " + FolderText(file) +
                  " (it takes " + std::to_string(3 * kMaxJournalBytes / (1024 * 1024)) + " MB): " + room.Why().sentence);
  }
  opening.store = std::move(store);
  return opening;
}

Result<void> JournalStore::TakeRoom() {
  const fs::path room = Beside(m_file, ".room");
  // The room of the files not there yet is given back first, so the new temporary file can take it.
  std::error_code ignored;
  fs::remove(room, ignored);
  const Result<void> temporary =
      MakeRoom(TemporaryPathFor(m_file), SystemFile::Creation::kReplace, kMaxJournalBytes, SystemFile::Room::kBeyondEnd);
  if (!temporary) return Refusal{"cannot make " + PathText(TemporaryPathFor(m_file)) + ": " + temporary.Why().sentence};
  m_temporaryReady = true;
  const int missing = static_cast<int>(!Exists(m_file)) + static_cast<int>(!Exists(PreviousPathFor(m_file)));
  if (missing == 0) return Passed();
  const Result<void> held =
      MakeRoom(room, SystemFile::Creation::kReplace, missing * std::uint64_t{kMaxJournalBytes}, SystemFile::Room::kAsSize);
  if (held) return Passed();
  return Refusal{"cannot make " + PathText(room) + ": " + held.Why().sentence};
}

Result<void> JournalStore::WriteTemporary(std::string_view text) {
  const fs::path temporary = TemporaryPathFor(m_file);
  if (text.size() > kMaxJournalBytes) {
    return Refusal{"the match takes more than " + std::to_string(kMaxJournalBytes) + " bytes"};
  }
  // Written once: whatever happens next, the following save makes the file afresh.
  m_temporaryReady = false;
  SystemFile opened = SystemFile::Create(temporary, SystemFile::Creation::kKeep, 0644);
  if (opened.Result() != SystemFile::Outcome::kOpened) {
    return Refusal{"cannot open " + PathText(temporary) + ": " + opened.Error()};
  }
  const Result<void> written = opened.WriteAndFlush(text);
  const Result<void> closed = opened.Close();
  const Result<void>& outcome = written ? closed : written;
  if (outcome) return Passed();
  return Refusal{"cannot write " + PathText(temporary) + ": " + outcome.Why().sentence};
}

Result<void> JournalStore::Save(std::string_view text) {
  if (!m_temporaryReady) {
    if (Result<void> room = TakeRoom(); !m_temporaryReady) return room;
  }
  if (Result<void> written = WriteTemporary(text); !written) return written;
  if (Exists(m_file)) {
    if (Result<void> kept = RenameOver(m_file, PreviousPathFor(m_file)); !kept) return kept;
  }
  if (Result<void> placed = RenameOver(TemporaryPathFor(m_file), m_file); !placed) return placed;
  if (Result<void> flushed = FlushFolderOf(m_file); !flushed) return flushed;
  // The save is kept; room that cannot be taken now is taken, or found missing, by the next save.
  static_cast<void>(TakeRoom());
  return Passed();
}

}  // namespace velmarch
