/*
 * Speaks HTTP over a plain socket, so that a test controls the exact bytes sent and sees how the
 * connection ends. Received bytes collect in m_pending, from which the response and stream readers
 * cut what they need and leave the rest for the next call. For event streams a second buffer,
 * m_stream, holds the body with any chunk framing removed. ReadResponse has to come before the
 * stream readers, since it removes the head and notes whether the body is chunked.
 */
#include "raw_http_client.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace velmarch::test {
namespace {

constexpr int kDefaultReadWaitSeconds = 10;

// Splits "Name: value" lines of a response head (after its status line) into pairs.
std::vector<std::pair<std::string, std::string>> ParseHeaders(std::string_view lines) {
  std::vector<std::pair<std::string, std::string>> headers;
  while (!lines.empty()) {
    const std::size_t end = lines.find("\r\n");
    // The last line has no line end, as the caller cut the head before the blank line; end is then
    // npos and substr takes all that is left.
    const std::string_view line = lines.substr(0, end);
    const std::size_t colon = line.find(':');
    std::string_view value = colon == std::string_view::npos ? std::string_view{} : line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    if (end == std::string_view::npos) break;
    lines.remove_prefix(end + 2);
  }
  return headers;
}

// Whether two header names are the same, ignoring ASCII case.
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The casts are needed because tolower is undefined for negative char values other than EOF.
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (SameName(key, name)) return value;
  }
  return std::nullopt;
}

std::vector<std::string> HttpResponse::HeaderNames() const {
  std::vector<std::string> names;
  for (const auto& header : headers) names.push_back(header.first);
  return names;
}

RawHttpClient::RawHttpClient(std::uint16_t port, int receiveBufferBytes) {
  m_socket = OpenStreamSocket();
  if (m_socket == kNoSocket) return;
  // Set before connecting, because TCP agrees on its window scaling during the handshake.
  if (receiveBufferBytes > 0) {
    setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&receiveBufferBytes),
               sizeof receiveBufferBytes);
  }
  SetReadWait(kDefaultReadWaitSeconds);
  const sockaddr_in address = Loopback(port);
  if (connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    CloseSocket(m_socket);
    m_socket = kNoSocket;
  }
}

RawHttpClient::~RawHttpClient() {
  if (m_socket != kNoSocket) CloseSocket(m_socket);
}

void RawHttpClient::SetReadWait(int seconds) { SetSendAndReceiveWait(m_socket, seconds); }

bool RawHttpClient::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const long sent = SendSome(m_socket, bytes.data(), bytes.size());
    if (sent < 0 && LastCallWasInterrupted()) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// Appends one read of at most 4096 bytes to m_pending. Returns the byte count, 0 when the peer has
// closed its side, or -1 on an error, including a read wait that ran out.
long RawHttpClient::ReadMore() {
  char chunk[4096];
  for (;;) {
    const long got = ReceiveSome(m_socket, chunk, sizeof chunk);
    if (got < 0 && LastCallWasInterrupted()) continue;
    if (got > 0) m_pending.append(chunk, static_cast<std::size_t>(got));
    return got < 0 ? -1 : got;
  }
}

// Leaves the bytes in m_pending for the caller to take and erase; more than count may be there.
bool RawHttpClient::ReadExactly(std::size_t count) {
  while (m_pending.size() < count) {
    if (ReadMore() <= 0) return false;
  }
  return true;
}

void RawHttpClient::FinishSending() { ShutdownSending(m_socket); }

std::optional<HttpResponse> RawHttpClient::ReadResponse(bool replyToHead) {
  std::size_t headEnd;
  while ((headEnd = m_pending.find("\r\n\r\n")) == std::string::npos) {
    if (ReadMore() <= 0) return std::nullopt;
  }
  const std::string head = m_pending.substr(0, headEnd);
  // Bytes after the blank line stay buffered: they belong to the body or to the next response on
  // this connection.
  m_pending.erase(0, headEnd + 4);
  HttpResponse response;
  const std::size_t statusEnd = head.find("\r\n");
  response.statusLine = head.substr(0, statusEnd);
  if (statusEnd != std::string::npos) response.headers = ParseHeaders(std::string_view(head).substr(statusEnd + 2));
  m_chunked = response.Header("Transfer-Encoding") == "chunked";
  // A reply to HEAD may state a Content-Length without sending a body, so waiting for one would
  // only time out. Returning here also leaves a stream's body unread for ReadStreamMessage.
  if (replyToHead) return response;
  if (const auto length = response.Header("Content-Length")) {
    const auto count = static_cast<std::size_t>(std::strtoull(length->c_str(), nullptr, 10));
    if (!ReadExactly(count)) return std::nullopt;
    response.body = m_pending.substr(0, count);
    m_pending.erase(0, count);
    return response;
  }
  // Without a length, the body ends where the connection does.
  auto rest = ReadUntilClosed();
  if (!rest) return std::nullopt;
  response.body = std::move(*rest);
  return response;
}

bool RawHttpClient::ReadStreamPiece() {
  if (!m_chunked) {
    if (m_pending.empty() && ReadMore() <= 0) return false;
    m_stream += m_pending;
    m_pending.clear();
    return true;
  }
  std::size_t lineEnd;
  while ((lineEnd = m_pending.find("\r\n")) == std::string::npos) {
    if (ReadMore() <= 0) return false;
  }
  // For "5\r\nhello\r\n" strtoull stops at the line end and gives 5. The size line is erased, 7
  // bytes are awaited, 5 go to m_stream and all 7 leave m_pending. A size of 0 marks the end of
  // the stream.
  const auto size = static_cast<std::size_t>(std::strtoull(m_pending.c_str(), nullptr, 16));
  m_pending.erase(0, lineEnd + 2);
  if (size == 0 || !ReadExactly(size + 2)) return false;
  m_stream.append(m_pending, 0, size);
  m_pending.erase(0, size + 2);
  return true;
}

bool RawHttpClient::StreamBrings(const std::string& expected) {
  // Messages before the expected one are consumed and dropped; after eight that differ it gives
  // up, so a busy stream cannot keep the test here.
  for (int message = 0; message < 8; ++message) {
    const auto event = ReadStreamMessage();
    if (!event) return false;
    if (*event == expected) return true;
  }
  return false;
}

std::optional<std::string> RawHttpClient::ReadStreamMessage() {
  std::size_t end;
  // Chunks and messages need not line up: a message may span several pieces, and one piece may
  // hold several messages, so the remainder stays in m_stream.
  while ((end = m_stream.find("\n\n")) == std::string::npos) {
    if (!ReadStreamPiece()) return std::nullopt;
  }
  std::string message = m_stream.substr(0, end + 2);
  m_stream.erase(0, end + 2);
  return message;
}

std::optional<std::string> RawHttpClient::ReadUntilClosed() {
  for (;;) {
    const long got = ReadMore();
    // A reset counts as a close too. After any other error the bytes read so far stay in
    // m_pending.
    if (got == 0 || (got < 0 && LastCallMetAReset())) break;
    if (got < 0) return std::nullopt;
  }
  std::string all = std::move(m_pending);
  m_pending.clear();
  return all;
}

bool RawHttpClient::WaitForClose() {
  const auto rest = ReadUntilClosed();
  // Bytes left unread from before count as well, so this is true only if nothing was pending and
  // nothing more came before the close.
  return rest && rest->empty();
}

void RawHttpClient::Reset() {
  // Has to precede the close, which it turns into a reset. Clearing m_socket afterwards keeps the
  // destructor from closing the descriptor again.
  SetAbortiveClose(m_socket);
  CloseSocket(m_socket);
  m_socket = kNoSocket;
}

std::optional<HttpResponse> Exchange(std::uint16_t port, std::string_view request, bool replyToHead) {
  RawHttpClient client(port);
  if (!client.Connected() || !client.Send(request)) return std::nullopt;
  return client.ReadResponse(replyToHead);
}

}  // namespace velmarch::test
