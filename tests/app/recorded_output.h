// A program output that keeps what was written, for tests of what the start-up says and where.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "program_output.h"

namespace velmarch::test {

class RecordedOutput final : public IProgramOutput {
 public:
  // alignsColumns: a terminal (true) or a message box (false).
  explicit RecordedOutput(bool alignsColumns = true) : m_alignsColumns(alignsColumns) {}

  void Write(std::string_view text, bool isError) override {
    const std::lock_guard lock(m_mutex);
    (isError ? m_error : m_output) += text;
  }
  bool AlignsColumns() const override { return m_alignsColumns; }

  // Everything written to standard output so far.
  std::string Output() const {
    const std::lock_guard lock(m_mutex);
    return m_output;
  }
  // Everything written to standard error so far.
  std::string Error() const {
    const std::lock_guard lock(m_mutex);
    return m_error;
  }

 private:
  const bool m_alignsColumns;
  mutable std::mutex m_mutex;
  std::string m_output;
  std::string m_error;
};

}  // namespace velmarch::test
