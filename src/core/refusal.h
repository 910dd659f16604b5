// One way to say no: a Refusal (the sentence for people) and a Result (a value, or the Refusal).
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace velmarch {

// Why something was refused, as people read it: a sentence, or a clause a caller completes
// ("\"name\" is empty"). It never repeats the outside input it refuses.
struct Refusal {
  std::string sentence;

  friend bool operator==(const Refusal&, const Refusal&) = default;
};

// A value of T, or the Refusal that says why there is none.
template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : m_held(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit on purpose
  Result(Refusal refusal) : m_held(std::in_place_index<1>, std::move(refusal)) {}  // NOLINT

  // Whether there is a value.
  bool Ok() const { return m_held.index() == 0; }
  explicit operator bool() const { return Ok(); }

  // The value; only when Ok().
  T& operator*() { return Held(); }
  const T& operator*() const { return Held(); }
  T* operator->() { return &Held(); }
  const T* operator->() const { return &Held(); }

  // The refusal; only when not Ok().
  const Refusal& Why() const {
    assert(!Ok());
    return std::get<1>(m_held);
  }

  friend bool operator==(const Result&, const Result&) = default;

 private:
  T& Held() {
    assert(Ok());
    return std::get<0>(m_held);
  }
  const T& Held() const {
    assert(Ok());
    return std::get<0>(m_held);
  }

  std::variant<T, Refusal> m_held;
};

// A check with nothing to give back: it passed, or it was refused.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Refusal refusal) : m_refusal(std::move(refusal)) {}  // NOLINT: implicit on purpose

  // Whether the check passed.
  bool Ok() const { return !m_refusal.has_value(); }
  explicit operator bool() const { return Ok(); }

  // The refusal; only when not Ok().
  const Refusal& Why() const {
    assert(!Ok());
    return *m_refusal;
  }

  friend bool operator==(const Result&, const Result&) = default;

 private:
  std::optional<Refusal> m_refusal;
};

// A check that passed.
inline Result<void> Passed() { return {}; }

}  // namespace velmarch
