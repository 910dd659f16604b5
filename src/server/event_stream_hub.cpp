#include "event_stream_hub.h"

#include <event2/buffer.h>
#include <event2/bufferevent.h>
#include <event2/event.h>
#include <event2/http.h>
#include <event2/http_struct.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "event_feed.h"
#include "nonblocking_send.h"
#include "orderly_close.h"
#include "process_setup.h"
#include "server_sent_event.h"
#include "vanished_peer.h"

namespace velmarch {
namespace {

// The writes of a broadcast in one turn of the loop, after which the loop answers other clients (a
// command's reply, a /state poller) before the broadcast goes on: a command that arrives during a
// broadcast to thousands then waits for a slice, not for all of it. A turn costs a few microseconds.
constexpr auto kSliceTime = std::chrono::microseconds(50);

// The subscribers the limits allow, bounded by the descriptors the process may open (each stream
// holds one) less those kept for other clients.
std::size_t StreamCapacity(const ZqWebServerLimits& limits) {
  const std::size_t descriptors = OpenFileLimit();
  const std::size_t forStreams =
      descriptors > limits.descriptorsKeptFromStreams ? descriptors - limits.descriptorsKeptFromStreams : 0;
  return std::min(limits.maxEventStreams, forStreams);
}

// The head of a reply that is the last on its connection. The client's own Connection header goes:
// after an HTTP/1.0 "keep-alive" the library would add its own and a "Content-Length".
ReplyHead LastOnConnection(evhttp_request* request, const ReplyHead& head) {
  evhttp_remove_header(evhttp_request_get_input_headers(request), "Connection");
  ReplyHead last = head;
  last.closeConnection = true;
  return last;
}

// How often a stream that asked for it gets the server's clock.
constexpr timeval kHeartbeatInterval{1, 0};

// The data of a heartbeat: the server's clock in milliseconds since the Unix epoch.
std::string HeartbeatData() {
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  return "{\"serverTime\":" + std::to_string(now.count()) + "}";
}

// The events a null pointer stands for: none.
const MatchEvents& EventsOrNone(const std::shared_ptr<const MatchEvents>& events) {
  static const MatchEvents none;
  return events ? *events : none;
}

// The stream message that carries one change of an event.
std::string_view ChangeMessageName(EventChangeKind kind) {
  switch (kind) {
    case EventChangeKind::kRecorded: return "matchEvent";
    case EventChangeKind::kEdited: return "matchEventEdited";
    case EventChangeKind::kDeleted: return "matchEventDeleted";
  }
  return "matchEvent";
}

// Empties a container and gives back the room it kept for the most it ever held, which erasing and
// clearing keep.
template <typename Container>
void Release(Container& container) {
  Container().swap(container);
}

// The bytes of both forms of a stream message.
std::size_t MessageBytes(const std::shared_ptr<SharedBytes>& chunk, const std::shared_ptr<SharedBytes>& bare) {
  return (chunk ? chunk->View().size() : 0) + (bare ? bare->View().size() : 0);
}

}  // namespace

void EventStreamHub::EventDeleter::operator()(event* e) const { event_free(e); }

EventStreamHub::EventStreamHub(event_base* base, const ZqWebServerLimits& limits,
                               std::function<MatchStreamDocument()> currentMatch)
    : m_limits(limits),
      m_capacity(StreamCapacity(limits)),
      m_currentMatch(std::move(currentMatch)),
      m_retryJitter(std::random_device{}()),
      m_wake(event_new(base, -1, 0, &EventStreamHub::OnWake, this)),
      m_publicationDue(event_new(base, -1, 0, &EventStreamHub::OnPublicationDue, this)),
      m_allGone(event_new(base, -1, 0, &EventStreamHub::OnAllGone, this)),
      m_refresh(event_new(base, -1, EV_PERSIST, &EventStreamHub::OnRefresh, this)),
      m_nextSlice(event_new(base, -1, 0, &EventStreamHub::OnNextSlice, this)),
      m_heartbeat(event_new(base, -1, EV_PERSIST, &EventStreamHub::OnHeartbeat, this)) {
  // An interval of 0 or less means no events between publications: libevent would fire a zero
  // timer once at once, and a negative one on every pass of the loop.
  if (m_refresh && m_limits.streamKeepAliveSeconds > 0) {
    const timeval interval{m_limits.streamKeepAliveSeconds, 0};
    event_add(m_refresh.get(), &interval);
  }
}

EventStreamHub::~EventStreamHub() {
  for (const auto& [connection, subscriber] : m_subscribers) {
    evhttp_connection_set_closecb(connection, nullptr, nullptr);
    // A chunked stream that just stops reads as broken to the client; its last chunk ends it.
    if (subscriber.request->chunked) {
      evbuffer_add(bufferevent_get_output(evhttp_connection_get_bufferevent(connection)), "0\r\n\r\n", 5);
    }
    CloseAfterSending(connection);
  }
}

bool EventStreamHub::Ready() const {
  return m_wake && m_publicationDue && m_allGone && m_refresh && m_nextSlice && m_heartbeat;
}

void EventStreamHub::Subscribe(evhttp_request* request, const ReplyHead& head, bool heartbeat) {
  if (m_subscribers.size() >= m_capacity) {
    TurnAway(request, head);
    return;
  }
  if (m_queued->bytes > m_limits.maxStreamQueuedBytes) {
    RefuseWhileFull(request, head);
    return;
  }
  // Read before the stream starts: should the match not be readable, the request is still a plain
  // one that can be answered with an error.
  const MatchStreamDocument current = m_currentMatch();
  // The others are brought to these events first, so that the list the new one gets is theirs and
  // every later change reaches all of them alike.
  CatchUp(current);
  const std::string id = std::to_string(current.match.revision);
  const StreamMessage first = Framed(ServerSentEvent("match", current.match.body, id));
  // A stream has no length and is the last reply on its connection, so it says "Connection: close".
  // A 1.1 stream is chunked either way.
  AddReplyHeaders(request, LastOnConnection(request, head));
  // The library dates an HTTP/1.1 reply itself, after the Transfer-Encoding it adds.
  if (request->minor == 0) AddDateHeader(request);
  evhttp_send_reply_start(request, HTTP_OK, "OK");
  // A stream is quiet on the client's side for its whole life, so the idle limit must not cut it:
  // only a write that the client leaves unread for too long ends it.
  evhttp_connection* connection = evhttp_request_get_connection(request);
  const timeval writeTimeout{m_limits.idleTimeoutSeconds, 0};
  bufferevent* socket = evhttp_connection_get_bufferevent(connection);
  bufferevent_set_timeouts(socket, nullptr, &writeTimeout);
  // The library keeps reading a stream only to notice the close; whatever else a client sends is
  // never consumed, so stop reading at a small bound instead of buffering it without end.
  bufferevent_setwatermark(socket, EV_READ, 0, m_limits.maxStreamInputBytes);
  // A subscriber that vanishes without a close would otherwise keep its place for many minutes.
  DetectVanishedPeer(bufferevent_getfd(socket), m_limits);
  evhttp_connection_set_closecb(connection, &EventStreamHub::OnConnectionClosed, this);
  m_subscribers.emplace(connection, Subscriber{request, ++m_lastSerial});
  // The list is the same bytes for every subscriber that joins at these events; it counts against
  // this one's bound from its next message on.
  if (!Queue(socket, request, first) || (m_sentEvents && !Queue(socket, request, SentEventList(id)))) {
    Drop(connection);
    return;
  }
  if (!heartbeat) return;
  // The first beat goes at once, so the client knows the server's clock before its first command.
  if (m_heartbeatSubscribers.empty()) event_add(m_heartbeat.get(), &kHeartbeatInterval);
  m_heartbeatSubscribers.insert(connection);
  if (!Send(connection, request, Framed(ServerSentEvent("heartbeat", HeartbeatData())))) Drop(connection);
}

// A subscriber past the capacity gets a whole stream that carries only the delay after which to
// reconnect. An EventSource gives up for good on any status but 200, and honours this on a 200.
void EventStreamHub::TurnAway(evhttp_request* request, const ReplyHead& head) {
  const std::string retry = "retry: " + std::to_string(RetryMilliseconds()) + "\n\n";
  SendReply(request, LastOnConnection(request, head), [&retry] { return retry; });
}

// A subscriber that would join while the queues hold more than their bound is told to come back in
// a few seconds, whole seconds as Retry-After counts them.
void EventStreamHub::RefuseWhileFull(evhttp_request* request, const ReplyHead& head) {
  const int seconds = (RetryMilliseconds() + 999) / 1000;
  SendStatusReply(request, HTTP_SERVUNAVAIL, LastOnConnection(request, head), {},
                  {{"Retry-After", std::to_string(seconds)}});
}

// The reconnection delay for one subscriber turned away, with its random share of the jitter.
int EventStreamHub::RetryMilliseconds() {
  std::uniform_int_distribution<int> jitter(0, std::max(0, m_limits.streamRetryJitterMilliseconds));
  return m_limits.streamRetryMilliseconds + jitter(m_retryJitter);
}

ServerHoldings EventStreamHub::Holdings() const {
  ServerHoldings holdings;
  holdings.subscribers = m_subscribers.size();
  holdings.subscriberPlaces =
      m_subscribers.bucket_count() + m_heartbeatSubscribers.bucket_count() + m_outgoingTo.capacity();
  holdings.keptMessageBytes = m_eventList.size() +
                              MessageBytes(m_eventListMessage.chunk, m_eventListMessage.bare) +
                              MessageBytes(m_outgoing.chunk, m_outgoing.bare);
  holdings.queuedBytes = m_queued->bytes;
  return holdings;
}

void EventStreamHub::Wake() {
  if (m_wake) event_active(m_wake.get(), EV_TIMEOUT, 0);
}

// A wake comes with the change a command made, and the command's reply is on its way to the loop: a
// zero timer, unlike an activation, runs only after the loop's next look at its sockets, so the reply
// leaves before the broadcast begins.
void EventStreamHub::OnWake(evutil_socket_t /*socket*/, short /*events*/, void* hub) {
  auto* self = static_cast<EventStreamHub*>(hub);
  if (self->m_subscribers.empty() || event_pending(self->m_publicationDue.get(), EV_TIMEOUT, nullptr)) return;
  const timeval now{0, 0};
  event_add(self->m_publicationDue.get(), &now);
}

// Publishes the current match, or marks it waiting behind a broadcast of events under way.
void EventStreamHub::OnPublicationDue(evutil_socket_t /*socket*/, short /*events*/, void* hub) {
  auto* self = static_cast<EventStreamHub*>(hub);
  if (self->m_subscribers.empty()) return;
  if (self->EventsUnderWay()) {
    self->m_publicationWaiting = true;
    return;
  }
  self->Publish(self->m_currentMatch());
}

// The periodic full match: it keeps proxies from closing a quiet stream, and it corrects a viewer
// whose clock has drifted or whose server's clock was stepped since the last publication.
void EventStreamHub::OnRefresh(evutil_socket_t socket, short events, void* hub) { OnWake(socket, events, hub); }

// Sends current to every subscriber: its document, then one message for each change of its events
// since the last publication, built once for all of them. Every message carries the revision.
void EventStreamHub::Publish(const MatchStreamDocument& current) {
  const std::string id = std::to_string(current.match.revision);
  std::string messages = ServerSentEvent("match", current.match.body, id);
  bool carriesEvents = false;
  if (current.events != m_sentEvents) {
    for (const EventChange& change : EventChanges(EventsOrNone(m_sentEvents), EventsOrNone(current.events))) {
      messages += ServerSentEvent(ChangeMessageName(change.kind), EventJson(change.event), id);
      carriesEvents = true;
    }
    m_sentEvents = current.events;
  }
  Broadcast(Framed(std::move(messages)), carriesEvents);
}

// Publishes current before a new subscriber joins at its events, unless they are those sent last.
// While a broadcast of events is under way it cannot be cut short, so the publication follows it
// and the new subscriber joins at the events of that broadcast.
void EventStreamHub::CatchUp(const MatchStreamDocument& current) {
  if (current.events == m_sentEvents) return;
  if (EventsUnderWay()) {
    m_publicationWaiting = true;
    return;
  }
  if (m_subscribers.empty()) {
    m_sentEvents = current.events;
    return;
  }
  Publish(current);
}

// Whether some subscribers are still to get a broadcast that carries events.
bool EventStreamHub::EventsUnderWay() const { return m_outgoingCarriesEvents && !m_outgoingTo.empty(); }

// The message with the list of the events sent last, made again only when they or the id change.
const EventStreamHub::StreamMessage& EventStreamHub::SentEventList(const std::string& id) {
  if (m_listedEvents != m_sentEvents || !m_eventListMessage.chunk) {
    m_eventList = EventsJson(EventsOrNone(m_sentEvents));
    m_listedEvents = m_sentEvents;
    m_listedId.clear();
  }
  if (m_listedId != id || !m_eventListMessage.chunk) {
    m_eventListMessage = Framed(ServerSentEvent("matchEvents", m_eventList, id));
    m_listedId = id;
  }
  return m_eventListMessage;
}

// One message in both of its forms, each to be shared by every subscriber of its kind.
EventStreamHub::StreamMessage EventStreamHub::Framed(std::string bare) const {
  char size[20];
  std::snprintf(size, sizeof size, "%zx\r\n", bare.size());
  std::string chunk = size + bare + "\r\n";
  return {std::make_shared<SharedBytes>(std::move(chunk), m_queued),
          std::make_shared<SharedBytes>(std::move(bare), m_queued)};
}

// The library calls this when a subscriber's connection goes away, whoever ended it.
void EventStreamHub::OnConnectionClosed(evhttp_connection* connection, void* hub) {
  auto* self = static_cast<EventStreamHub*>(hub);
  const auto it = self->m_subscribers.find(connection);
  if (it == self->m_subscribers.end()) return;
  evhttp_request* request = it->second.request;
  self->Forget(connection);
  // When the client hung up, the library detaches the unfinished reply from the connection and
  // leaves it to us; ending it frees it. Otherwise the connection frees it itself.
  if (evhttp_request_get_connection(request) == nullptr) evhttp_send_reply_end(request);
}

// Starts sending message to every subscriber; a broadcast of a match document alone still under way
// gives way to it, as the newer match supersedes the older one.
void EventStreamHub::Broadcast(StreamMessage message, bool carriesEvents) {
  m_outgoing = std::move(message);
  m_outgoingCarriesEvents = carriesEvents;
  m_outgoingTo.clear();
  for (const auto& [connection, subscriber] : m_subscribers) m_outgoingTo.push_back({connection, subscriber.serial});
  SendSlice();
}

// Sends the broadcast to the next slice of subscribers, and comes back for the rest after the loop
// has looked at its sockets.
void EventStreamHub::SendSlice() {
  std::vector<evhttp_connection*> behind;
  const auto end = std::chrono::steady_clock::now() + kSliceTime;
  while (!m_outgoingTo.empty() && std::chrono::steady_clock::now() < end) {
    const Recipient recipient = m_outgoingTo.back();
    m_outgoingTo.pop_back();
    // One that left meanwhile is skipped, and so is a new one that took its address: it started with
    // a newer match and with the events this broadcast brings.
    const auto subscriber = m_subscribers.find(recipient.connection);
    if (subscriber != m_subscribers.end() && subscriber->second.serial == recipient.serial &&
        !Send(recipient.connection, subscriber->second.request, m_outgoing)) {
      behind.push_back(recipient.connection);
    }
  }
  for (evhttp_connection* connection : behind) Drop(connection);
  if (!m_outgoingTo.empty()) {
    // A zero timer, unlike an activation, runs only after the loop's next look at its sockets.
    const timeval now{0, 0};
    event_add(m_nextSlice.get(), &now);
    return;
  }
  if (m_publicationWaiting) {
    m_publicationWaiting = false;
    Wake();
  }
}

// Sends the server's clock to every stream that asked for it; the timer stops once none is left.
void EventStreamHub::OnHeartbeat(evutil_socket_t /*socket*/, short /*events*/, void* hub) {
  auto* self = static_cast<EventStreamHub*>(hub);
  const StreamMessage beat = self->Framed(ServerSentEvent("heartbeat", HeartbeatData()));
  std::vector<evhttp_connection*> behind;
  for (evhttp_connection* connection : self->m_heartbeatSubscribers) {
    if (!self->Send(connection, self->m_subscribers.at(connection).request, beat)) behind.push_back(connection);
  }
  for (evhttp_connection* connection : behind) self->Drop(connection);
  if (self->m_heartbeatSubscribers.empty()) event_del(self->m_heartbeat.get());
}

void EventStreamHub::OnNextSlice(evutil_socket_t /*socket*/, short /*events*/, void* hub) {
  static_cast<EventStreamHub*>(hub)->SendSlice();
}

// Sends the message to one subscriber; false when the subscriber has fallen too far behind. The
// library would take a loop turn and two changes of the socket's watch for each write; with
// thousands of subscribers that was most of a publication's cost, so a subscriber that has read
// everything gets its bytes at once, and only what the kernel cannot take waits for the loop.
bool EventStreamHub::Send(evhttp_connection* connection, evhttp_request* request, const StreamMessage& message) const {
  bufferevent* socket = evhttp_connection_get_bufferevent(connection);
  // What the subscriber left unread decides, the list it joined with included, not the size of the
  // message: the list of a long match may alone pass the bound, and must still reach a new subscriber.
  if (evbuffer_get_length(bufferevent_get_output(socket)) > m_limits.maxStreamBacklogBytes) return false;
  return Queue(socket, request, message);
}

// Hands one subscriber the message: what the kernel takes at once when nothing waits before it, and
// the rest as a reference to the bytes every subscriber shares. False when the library fails.
bool EventStreamHub::Queue(bufferevent* socket, evhttp_request* request, const StreamMessage& message) {
  const std::shared_ptr<SharedBytes>& piece = request->chunked ? message.chunk : message.bare;
  const std::string_view bytes = piece->View();
  const bool nothingWaits = evbuffer_get_length(bufferevent_get_output(socket)) == 0;
  const std::size_t sent = nothingWaits ? SendWithoutWaiting(bufferevent_getfd(socket), bytes) : 0;
  if (sent == bytes.size()) return true;
  return piece->QueueTo(bufferevent_get_output(socket), sent) && bufferevent_enable(socket, EV_WRITE) == 0;
}

// Closes one subscriber's connection at once, with whatever it has not read.
void EventStreamHub::Drop(evhttp_connection* connection) {
  Forget(connection);
  evhttp_connection_set_closecb(connection, nullptr, nullptr);
  // Frees the unfinished reply with the connection.
  evhttp_connection_free(connection);
}

// Takes a subscriber that has gone or is going off the lists; once the last has gone, what the
// subscribers held goes back to the system after the library has freed their connections.
void EventStreamHub::Forget(evhttp_connection* connection) {
  m_subscribers.erase(connection);
  m_heartbeatSubscribers.erase(connection);
  if (!m_subscribers.empty()) return;
  const timeval now{0, 0};
  event_add(m_allGone.get(), &now);
}

// Frees the messages and the lists' room kept for subscribers and returns the freed memory, unless
// one came meanwhile. The lists keep room for the most subscribers they held until they are made anew.
void EventStreamHub::OnAllGone(evutil_socket_t /*socket*/, short /*events*/, void* hub) {
  auto* self = static_cast<EventStreamHub*>(hub);
  if (!self->m_subscribers.empty()) return;
  self->m_eventListMessage = {};
  self->m_eventList = std::string();
  self->m_listedEvents.reset();
  Release(self->m_subscribers);
  Release(self->m_heartbeatSubscribers);
  // Whoever a broadcast under way has still to reach has gone as well: its next slice finds none.
  Release(self->m_outgoingTo);
  self->m_outgoing = {};
  ReturnFreedMemory();
}

}  // namespace velmarch
