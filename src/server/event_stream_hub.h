// The /events subscribers of one running server, and the push of each match update to all of them:
// the match document with every publication, each of the match's events once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <event2/util.h>

#include "feed_routes.h"
#include "match_events.h"
#include "http_replies.h"
#include "server_holdings.h"
#include "server_limits.h"
#include "shared_bytes.h"

struct bufferevent;
struct event;
struct event_base;
struct evhttp_connection;
struct evhttp_request;

namespace velmarch {

class EventStreamHub {
 public:
  // Bounded by limits' stream fields and by the descriptors the process may open; currentMatch gives
  // the data and the id of a match event and the events beside it, and runs on the server thread.
  EventStreamHub(event_base* base, const ZqWebServerLimits& limits, std::function<MatchStreamDocument()> currentMatch);
  // Ends every stream properly (a chunked one with its last chunk) and closes it. Runs once the
  // server thread has ended.
  ~EventStreamHub();
  EventStreamHub(const EventStreamHub&) = delete;
  EventStreamHub& operator=(const EventStreamHub&) = delete;

  // False when the library could not make the hub's events.
  bool Ready() const;
  // Turns a GET /events into a stream with head's headers that starts with the current match, then
  // the list of its events when it has any, and ends only with its connection (announced by
  // "Connection: close"). Once the hub is full the subscriber gets a complete stream that asks it
  // only to come back after a few seconds; once the bytes queued for all subscribers pass their
  // bound, 503 with Retry-After. A stream with heartbeat also gets the server's clock every second,
  // by which its client notices silence.
  void Subscribe(evhttp_request* request, const ReplyHead& head, bool heartbeat);
  // Makes the server thread push the current match, and what changed in its events, to every
  // subscriber; callable from any thread. The broadcast starts after the loop's next look at its
  // sockets, so that a command's reply made meanwhile leaves first.
  void Wake();
  // What the hub keeps for subscribers now (its share of the holdings); runs on the server thread.
  ServerHoldings Holdings() const;

 private:
  struct EventDeleter {
    void operator()(event* e) const;
  };
  // One or more stream messages as each kind of stream carries them, made once and queued to every
  // subscriber by reference: a chunk over HTTP/1.1, bare over HTTP/1.0.
  struct StreamMessage {
    std::shared_ptr<SharedBytes> chunk;
    std::shared_ptr<SharedBytes> bare;
  };
  // A subscriber's unfinished reply, and the number that tells it from a later subscriber whose
  // connection the library happens to make at the same address.
  struct Subscriber {
    evhttp_request* request;
    std::uint64_t serial;
  };
  struct Recipient {
    evhttp_connection* connection;
    std::uint64_t serial;
  };

  static void OnWake(evutil_socket_t socket, short events, void* hub);
  static void OnPublicationDue(evutil_socket_t socket, short events, void* hub);
  static void OnAllGone(evutil_socket_t socket, short events, void* hub);
  static void OnRefresh(evutil_socket_t socket, short events, void* hub);
  static void OnConnectionClosed(evhttp_connection* connection, void* hub);
  static void OnNextSlice(evutil_socket_t socket, short events, void* hub);
  static void OnHeartbeat(evutil_socket_t socket, short events, void* hub);
  void TurnAway(evhttp_request* request, const ReplyHead& head);
  void RefuseWhileFull(evhttp_request* request, const ReplyHead& head);
  int RetryMilliseconds();
  void Publish(const MatchStreamDocument& current);
  void CatchUp(const MatchStreamDocument& current);
  bool EventsUnderWay() const;
  const StreamMessage& SentEventList(const std::string& id);
  void Broadcast(StreamMessage message, bool carriesEvents);
  void SendSlice();
  StreamMessage Framed(std::string bare) const;
  bool Send(evhttp_connection* connection, evhttp_request* request, const StreamMessage& message) const;
  static bool Queue(bufferevent* socket, evhttp_request* request, const StreamMessage& message);
  void Drop(evhttp_connection* connection);
  void Forget(evhttp_connection* connection);

  const ZqWebServerLimits m_limits;
  const std::size_t m_capacity;
  std::function<MatchStreamDocument()> m_currentMatch;
  // Each subscriber's connection and the unfinished reply that is its stream.
  std::unordered_map<evhttp_connection*, Subscriber> m_subscribers;
  std::uint64_t m_lastSerial = 0;
  // The subscribers that asked for the heartbeat, a subset of m_subscribers kept apart so that the
  // match broadcast to all of them costs nothing more.
  std::unordered_set<evhttp_connection*> m_heartbeatSubscribers;
  std::minstd_rand m_retryJitter;
  // The broadcast under way and the subscribers still to get it, served a slice per loop turn. One
  // that carries events is never cut short, as a newer match would cut a match document short: a
  // publication meanwhile waits for its end.
  StreamMessage m_outgoing;
  std::vector<Recipient> m_outgoingTo;
  bool m_outgoingCarriesEvents = false;
  bool m_publicationWaiting = false;
  // The events as the last publication left them: every subscriber has them, or gets them with the
  // broadcast under way. Null while the match has none.
  std::shared_ptr<const MatchEvents> m_sentEvents;
  // Their list as a new subscriber gets it, made once for all who join while they and the revision
  // hold, and queued to each of them by reference.
  std::shared_ptr<const MatchEvents> m_listedEvents;
  std::string m_eventList;
  std::string m_listedId;
  StreamMessage m_eventListMessage;
  // What the subscribers' queues hold of the shared messages.
  std::shared_ptr<QueuedBytesLedger> m_queued = std::make_shared<QueuedBytesLedger>();
  std::unique_ptr<event, EventDeleter> m_wake;
  std::unique_ptr<event, EventDeleter> m_publicationDue;
  std::unique_ptr<event, EventDeleter> m_allGone;
  std::unique_ptr<event, EventDeleter> m_refresh;
  std::unique_ptr<event, EventDeleter> m_nextSlice;
  std::unique_ptr<event, EventDeleter> m_heartbeat;
};

}  // namespace velmarch
