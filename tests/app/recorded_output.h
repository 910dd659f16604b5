// A program output that keeps what was written, for tests of what the start-up says and where.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "program_output.h"

namespace velmarch::test {

class RecordedOutput final : public IProgramOutput {
 public:
  // inABox: stands for a message box (the stacked layout) rather than a terminal.
  explicit RecordedOutput(bool inABox = false) : m_inABox(inABox) {}

  void Write(std::string_view text, bool isError) override {
    const std::lock_guard lock(m_mutex);
    (isError ? m_error : m_output) += text;
  }
  // Kept apart from the errors that may open a box, so tests can tell which way a line went.
  void WriteNotice(std::string_view text) override {
    const std::lock_guard lock(m_mutex);
    m_notices += text;
  }
  void WriteLaidOut(std::string_view columns, std::string_view stacked) override {
    Write(m_inABox ? stacked : columns, false);
  }
  bool OutputIsTerminal() const override { return terminal; }

  // What OutputIsTerminal says.
  bool terminal = false;

  // Everything written to standard output so far.
  std::string Output() const {
    const std::lock_guard lock(m_mutex);
    return m_output;
  }
  // Every notice of background work so far.
  std::string Notices() const {
    const std::lock_guard lock(m_mutex);
    return m_notices;
  }
  // Everything written to standard error so far.
  std::string Error() const {
    const std::lock_guard lock(m_mutex);
    return m_error;
  }

 private:
  const bool m_inABox;
  mutable std::mutex m_mutex;
  std::string m_output;
  std::string m_error;
  std::string m_notices;
};

}  // namespace velmarch::test
