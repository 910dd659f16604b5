#include "control_endpoint.h"

#include <event2/buffer.h>
#include <event2/event.h>
#include <event2/http.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "bearer_token.h"
#include "event_timeval.h"
#include "http_replies.h"

namespace velmarch {
namespace {

constexpr std::string_view kControlPrefix = "/control/";

// The sentence a refusal carries, as a JSON object.
std::string ErrorBody(const std::string& error) { return nlohmann::json{{"error", error}}.dump(); }

// The whole request body as text.
std::string BodyOf(evhttp_request* request) {
  evbuffer* input = evhttp_request_get_input_buffer(request);
  std::string body(evbuffer_get_length(input), '\0');
  evbuffer_copyout(input, body.data(), body.size());
  return body;
}

}  // namespace

// Outcomes the UI thread has reached, for the server thread to answer; the wake event brings them.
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
  // Hands the outcome to the server thread; nothing when the server has gone meanwhile.
  void Complete(const ControlOutcome& outcome) override {
    const std::shared_ptr<Completions> completions = m_completions.lock();
    if (!completions) return;
    {
      std::lock_guard lock(completions->mutex);
      completions->done.emplace_back(shared_from_this(), outcome);
    }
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
                                 std::function<std::string()> matchJson, std::chrono::milliseconds replyTimeout,
                                 std::size_t maxBodyBytes)
    : m_settings(std::move(settings)),
      m_serverName(std::move(serverName)),
      m_matchJson(std::move(matchJson)),
      m_replyTimeout(replyTimeout),
      m_maxBodyBytes(maxBodyBytes),
      m_completions(std::make_shared<Completions>()),
      m_wake(event_new(base, -1, 0, &ControlEndpoint::OnCompleted, this)) {
  m_completions->wake = m_wake.get();
}

ControlEndpoint::~ControlEndpoint() {
  // Tickets still held by the UI thread find no server from here on.
  const std::shared_ptr<Completions> completions = std::move(m_completions);
  for (const std::shared_ptr<Pending>& pending : m_pending) {
    pending->timer.reset();
    // A reply frees a request whose client has already gone; the library frees the others' with their
    // connections.
    SendError(pending->request, 503, "The program is stopping; the command may not have been applied.");
  }
  m_pending.clear();
}

bool ControlEndpoint::Ready() const { return m_wake != nullptr; }

// In order: the command's path (404), the method (405), the key (401), the body's size (413) and its
// form (400); then the command goes to the UI thread.
void ControlEndpoint::Handle(evhttp_request* request, std::string_view path) {
  const auto target = ControlTargetNamed(path.substr(std::min(path.size(), kControlPrefix.size())));
  if (!path.starts_with(kControlPrefix) || !target) {
    SendError(request, 404, "There is no control command at " + std::string(path) + ".");
    return;
  }
  if (evhttp_request_get_command(request) != EVHTTP_REQ_POST) {
    evhttp_add_header(evhttp_request_get_output_headers(request), "Allow", "POST");
    SendError(request, 405, "Control commands are sent with POST.");
    return;
  }
  const char* authorization = evhttp_find_header(evhttp_request_get_input_headers(request), "Authorization");
  if (!CarriesBearerKey(authorization, m_settings.key)) {
    evhttp_add_header(evhttp_request_get_output_headers(request), "WWW-Authenticate", "Bearer");
    SendError(request, 401, "The control key is missing or wrong: send it as \"Authorization: Bearer <key>\".");
    return;
  }
  if (evbuffer_get_length(evhttp_request_get_input_buffer(request)) > m_maxBodyBytes) {
    SendError(request, 413, "The body is larger than " + std::to_string(m_maxBodyBytes) + " bytes.");
    return;
  }
  const ControlParse parse = ParseControlCommand(*target, BodyOf(request));
  if (!parse.command) {
    SendError(request, 400, parse.error);
    return;
  }
  Submit(request, *parse.command);
}

// Hands the command over and starts the wait for its outcome.
void ControlEndpoint::Submit(evhttp_request* request, const ControlCommand& command) {
  auto pending = std::make_shared<Pending>(this, request, m_completions);
  pending->timer.reset(evtimer_new(event_get_base(m_wake.get()), &ControlEndpoint::OnExpired, pending.get()));
  if (!pending->timer) {
    SendError(request, 503, "The server cannot take commands right now.");
    return;
  }
  const timeval delay = ToTimeval(m_replyTimeout);
  evtimer_add(pending->timer.get(), &delay);
  m_pending.insert(pending);
  m_settings.target->SubmitControl(command, pending);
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
  pending->owner->Reply(*pending, {503, "The dialog did not apply the command in time; nothing was changed."});
}

void ControlEndpoint::Reply(Pending& pending, const ControlOutcome& outcome) {
  pending.timer.reset();
  if (outcome.status == 200) {
    SendJson(pending.request, 200, m_matchJson());
  } else {
    SendError(pending.request, outcome.status, outcome.error);
  }
  m_pending.erase(pending.shared_from_this());
}

void ControlEndpoint::SendError(evhttp_request* request, int status, const std::string& error) {
  SendJson(request, status, ErrorBody(error));
}

// A reply of the control API: never readable by another origin, never cached.
void ControlEndpoint::SendJson(evhttp_request* request, int status, const std::string& body) {
  SendStatusReply(request, status, {.serverName = m_serverName, .contentType = "application/json",
                                    .allowAnyOrigin = false, .noStore = true},
                  body);
}

}  // namespace velmarch
