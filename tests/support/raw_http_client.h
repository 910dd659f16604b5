// A blocking loopback client that speaks raw bytes, so tests see exactly what the server wrote.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "test_socket.h"

namespace velmarch::test {

// One HTTP response as it came over the wire.
struct HttpResponse {
  std::string statusLine;
  std::vector<std::pair<std::string, std::string>> headers;  // in the order they were sent
  std::string body;

  // The value of the first header of this name (case-insensitive), or empty when there is none.
  std::optional<std::string> Header(std::string_view name) const;
  // The header names in wire order.
  std::vector<std::string> HeaderNames() const;
};

class RawHttpClient {
 public:
  // Connects to 127.0.0.1:port; every later read gives up after a few seconds rather than hang.
  // A receive buffer size other than 0 is set before connecting, to make a slow reader.
  explicit RawHttpClient(std::uint16_t port, int receiveBufferBytes = 0);
  ~RawHttpClient();
  RawHttpClient(const RawHttpClient&) = delete;
  RawHttpClient& operator=(const RawHttpClient&) = delete;

  bool Connected() const { return m_socket != kNoSocket; }
  // The client's end of the connection, to find the server's end by.
  NativeSocket NativeHandle() const { return m_socket; }
  // Writes all bytes; false when the connection refused them.
  bool Send(std::string_view bytes);
  // Says that nothing more will be sent, as `nc` does at the end of its input; replies still come.
  void FinishSending();
  // Reads one response: its head, then Content-Length bytes, or everything up to the close when
  // there is no length. A reply to HEAD has no body whatever its headers say.
  std::optional<HttpResponse> ReadResponse(bool replyToHead = false);
  // Reads the next Server-Sent Events message (up to its blank line) from a stream whose head has
  // already been read: chunked when the head said so, otherwise the raw bytes up to the close.
  std::optional<std::string> ReadStreamMessage();
  // Whether one of the next few stream messages is the expected one: publications close together
  // may merge into one event with the latest match, so earlier events of a burst may or may not come.
  bool StreamBrings(const std::string& expected);
  // Reads until the server closes the connection; empty optional if it stays open past the wait.
  std::optional<std::string> ReadUntilClosed();
  // True when the server closes (or resets) the connection within the wait, with nothing more sent.
  bool WaitForClose();
  // Closes with a reset instead of an orderly shutdown, as a client that crashes would.
  void Reset();
  // Sets how long one read may wait before it gives up.
  void SetReadWait(int seconds);

 private:
  // Appends what arrives next to m_pending; 0 at the close, -1 on error or when the wait ran out.
  long ReadMore();
  bool ReadExactly(std::size_t count);
  // Moves the next piece of a stream body onto m_stream; false at its end or on error.
  bool ReadStreamPiece();

  NativeSocket m_socket = kNoSocket;
  // Whether the body of the last response head read is chunked.
  bool m_chunked = false;
  std::string m_pending;
  std::string m_stream;
};

// Sends one request on a new connection and reads one response.
std::optional<HttpResponse> Exchange(std::uint16_t port, std::string_view request, bool replyToHead = false);

}  // namespace velmarch::test
