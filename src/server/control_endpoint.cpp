#include "control_endpoint.h"

#include <event2/buffer.h>
#include <event2/event.h>
#include <event2/http.h>
#include <event2/keyvalq_struct.h>

#include <atomic>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "event_feed.h"
#include "event_timeval.h"
#include "http_replies.h"

namespace velmarch {
namespace {

// The whole request body as text.
std::string BodyOf(evhttp_request* request) {
  evbuffer* input = evhttp_request_get_input_buffer(request);
  std::string body(evbuffer_get_length(input), '\0');
  evbuffer_copyout(input, body.data(), body.size());
  return body;
}

// The request's method as the control API tells them apart.
RequestMethod MethodOf(evhttp_request* request) {
  switch (evhttp_request_get_command(request)) {
    case EVHTTP_REQ_GET: return RequestMethod::kGet;
    case EVHTTP_REQ_HEAD: return RequestMethod::kHead;
    case EVHTTP_REQ_POST: return RequestMethod::kPost;
    case EVHTTP_REQ_PUT: return RequestMethod::kPut;
    case EVHTTP_REQ_DELETE: return RequestMethod::kDelete;
    default: return RequestMethod::kOther;
  }
}

// Every request header in the order received, repeated ones included.
HeaderLines HeadersOf(evhttp_request* request) {
  HeaderLines headers;
  const evkeyvalq* input = evhttp_request_get_input_headers(request);
  for (const evkeyval* header = input->tqh_first; header != nullptr; header = header->next.tqe_next) {
    headers.emplace_back(header->key, header->value);
  }
  return headers;
}

// The client's address, or empty when the connection has gone.
std::string PeerOf(evhttp_request* request) {
  evhttp_connection* connection = evhttp_request_get_connection(request);
  if (connection == nullptr) return {};
  char* address = nullptr;
  ev_uint16_t port = 0;
  evhttp_connection_get_peer(connection, &address, &port);
  return address != nullptr ? address : "";
}

// The server's clock in milliseconds since the Unix epoch, as a deadline is written.
std::int64_t EpochMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The HTTP status that says what the operator's side made of a command.
int StatusOf(ControlVerdict verdict) {
  switch (verdict) {
    case ControlVerdict::kApplied: return 200;
    case ControlVerdict::kInvalid: return 400;
    case ControlVerdict::kConflict: return 409;
    case ControlVerdict::kStale: return 412;
    case ControlVerdict::kBusy: return 503;
    case ControlVerdict::kNotFound: return 404;
  }
  return 500;
}

// The squad lists of the match source publishes, read at that moment.
std::function<std::string()> CurrentSquads(IMatchStateSource* source) {
  return [source] { return SquadsJson(TeamsOf(source->GetMatchSnapshot().state)); };
}

// Refused keys are reported at most this often; the timer only reports what waits.
constexpr timeval kReportInterval{60, 0};

}  // namespace

// Outcomes the UI thread (or the journal's, once saved) has reached, for the server thread to answer; the wake event brings them.
struct ControlEndpoint::Completions {
  std::mutex mutex;
  std::vector<std::pair<std::shared_ptr<Pending>, ControlOutcome>> done;
  event* wake = nullptr;
};

// One command on its way. The UI thread claims it before applying it; the server thread's timer
// expires it when the UI thread has not claimed it in time. Whichever comes first decides.
class ControlEndpoint::Pending : public ControlTicket, public std::enable_shared_from_this<Pending> {
 public:
  Pending(ControlEndpoint* owner, evhttp_request* request, std::weak_ptr<Completions> completions)
      : owner(owner), request(request), m_completions(std::move(completions)) {}

  bool Claim() override { return TakeFrom(kClaimed); }
  // Hands the outcome to the server thread, from any thread; nothing when the server has gone meanwhile.
  void Complete(const ControlOutcome& outcome) override {
    const std::shared_ptr<Completions> completions = m_completions.lock();
    if (!completions) return;
    // Under the lock: the journal's thread may complete a ticket while the server is going.
    std::lock_guard lock(completions->mutex);
    if (completions->wake == nullptr) return;
    completions->done.emplace_back(shared_from_this(), outcome);
    event_active(completions->wake, EV_READ, 0);
  }
  // On the server thread: true when the UI thread has not claimed the command, which now never runs.
  bool Expire() { return TakeFrom(kExpired); }

  // Server thread only.
  ControlEndpoint* owner;
  evhttp_request* request;
  std::unique_ptr<event, EventDeleter> timer;

 private:
  static constexpr int kWaiting = 0;
  static constexpr int kClaimed = 1;
  static constexpr int kExpired = 2;
  bool TakeFrom(int next) {
    int expected = kWaiting;
    return m_state.compare_exchange_strong(expected, next);
  }
  std::atomic<int> m_state{kWaiting};
  const std::weak_ptr<Completions> m_completions;
};

void ControlEndpoint::EventDeleter::operator()(event* e) const { event_free(e); }

ControlEndpoint::ControlEndpoint(event_base* base, ControlSettings settings, std::string serverName,
                                 std::function<MatchDocument()> currentMatch, IMatchStateSource* source,
                                 std::chrono::milliseconds replyTimeout, std::size_t maxBodyBytes,
                                 RefusedKeyLog::Reporter reportRefusedKeys)
    : m_settings(std::move(settings)),
      m_serverName(std::move(serverName)),
      m_policy{m_settings.key, maxBodyBytes, std::move(currentMatch), CurrentSquads(source)},
      m_replyTimeout(replyTimeout),
      m_completions(std::make_shared<Completions>()),
      m_wake(event_new(base, -1, 0, &ControlEndpoint::OnCompleted, this)),
      m_refusedKeys(std::move(reportRefusedKeys)),
      m_reportDue(event_new(base, -1, EV_PERSIST, &ControlEndpoint::OnReportDue, this)) {
  m_completions->wake = m_wake.get();
  if (m_reportDue) event_add(m_reportDue.get(), &kReportInterval);
}

ControlEndpoint::~ControlEndpoint() {
  // Tickets still held by the UI thread find no server from here on.
  const std::shared_ptr<Completions> completions = std::move(m_completions);
  {
    std::lock_guard lock(completions->mutex);
    completions->wake = nullptr;
  }
  for (const std::shared_ptr<Pending>& pending : m_pending) {
    pending->timer.reset();
    // A reply frees a request whose client has already gone; the library frees the others' with their
    // connections.
    Send(pending->request, ErrorReply(503, "The program is stopping; the command may not have been applied."));
  }
  m_pending.clear();
}

bool ControlEndpoint::Ready() const { return m_wake != nullptr && m_reportDue != nullptr; }

// A request whose handling fails in any way is answered 500 and the server goes on.
void ControlEndpoint::Handle(evhttp_request* request, const std::string& path) {
  try {
    Decide(request, path);
  } catch (const std::exception&) {
    Send(request, ErrorReply(500, "The server could not handle the request; nothing was changed."));
  }
}

// Reads the request, decides, and answers it or hands its command to the UI thread.
void ControlEndpoint::Decide(evhttp_request* request, const std::string& path) {
  const ControlRequest read{MethodOf(request), path,          HeadersOf(request),
                            BodyOf(request),   PeerOf(request), EpochMilliseconds()};
  const ControlDecision decision = DecideControl(read, m_policy);
  if (decision.keyRefused) m_refusedKeys.Refused(read.peer, RefusedKeyLog::Clock::now());
  if (decision.command) {
    Submit(request, *decision.command);
  } else {
    Send(request, decision.reply);
  }
}

// Hands the command over and starts the wait for its outcome.
void ControlEndpoint::Submit(evhttp_request* request, const ControlCommand& command) {
  auto pending = std::make_shared<Pending>(this, request, m_completions);
  pending->timer.reset(evtimer_new(event_get_base(m_wake.get()), &ControlEndpoint::OnExpired, pending.get()));
  if (!pending->timer) {
    Send(request, ErrorReply(503, "The server cannot take commands right now."));
    return;
  }
  const timeval delay = ToTimeval(m_replyTimeout);
  evtimer_add(pending->timer.get(), &delay);
  m_pending.insert(pending);
  try {
    m_settings.target->SubmitControl(command, pending);
  } catch (...) {
    // Never handed on, so never answered through the ticket: the caller answers.
    m_pending.erase(pending);
    throw;
  }
}

// Answers every command whose outcome the UI thread has handed over.
void ControlEndpoint::OnCompleted(evutil_socket_t, short, void* argument) {
  auto* endpoint = static_cast<ControlEndpoint*>(argument);
  std::vector<std::pair<std::shared_ptr<Pending>, ControlOutcome>> done;
  {
    std::lock_guard lock(endpoint->m_completions->mutex);
    done.swap(endpoint->m_completions->done);
  }
  for (const auto& [pending, outcome] : done) endpoint->Reply(*pending, outcome);
}

// The UI thread did not take the command in time: it is answered 503 and never applied. One it has
// taken is being applied at this moment, and its outcome is on its way.
void ControlEndpoint::OnExpired(evutil_socket_t, short, void* argument) {
  auto* pending = static_cast<Pending*>(argument);
  if (!pending->Expire()) return;
  pending->owner->Reply(
      *pending, Refused(ControlVerdict::kBusy, "The dialog did not apply the command in time; nothing was changed."));
}

// Reports the refused keys that arrived since the last report.
void ControlEndpoint::OnReportDue(evutil_socket_t, short, void* argument) {
  static_cast<ControlEndpoint*>(argument)->m_refusedKeys.Flush(RefusedKeyLog::Clock::now());
}

void ControlEndpoint::Reply(Pending& pending, const ControlOutcome& outcome) {
  pending.timer.reset();
  if (outcome.verdict != ControlVerdict::kApplied) {
    Send(pending.request, ErrorReply(StatusOf(outcome.verdict), outcome.refusal.sentence));
  } else {
    try {
      Send(pending.request, MatchReply(m_policy.currentMatch(), outcome.eventId));
    } catch (const std::exception&) {
      Send(pending.request, ErrorReply(500, "The command was applied, but the match could not be read."));
    }
  }
  m_pending.erase(pending.shared_from_this());
}

// A reply of the control API: never readable by another origin, never cached.
void ControlEndpoint::Send(evhttp_request* request, const ControlReply& reply) {
  SendStatusReply(request, reply.status,
                  {.serverName = m_serverName, .contentType = "application/json", .allowAnyOrigin = false,
                   .noStore = true},
                  reply.body, reply.headers);
}

}  // namespace velmarch
